// The error strip of a viewer window: the button that counts errors,
// informations and hidden messages, the error list it opens, hiding and
// showing messages again, links that reach a field, and the quick-info
// panel over the window.
#include <algorithm>
#include <set>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/app/guarded_connect.h"
#include "docview/panels/error_box.h"
#include "docview/panels/error_box_fill.h"
#include "docview/services/shell_services.h"
#include "docview/view/dokument.h"
#include "docview/view/pages_viewer.h"
#include "docview/view/view_seams.h"
#include "shell/params/application_params.h"
#include "shell/viewer/documents_form.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;
using calc::TPelvor_ErrorRange;

namespace {

// Runs the error list and the message panel of the viewer window. FillErrorBox rebuilds the list
// from the application parameters and from the active viewer's documents with their relatives,
// then updates the counting button and, if the list is open, its height. Requests through
// WypelnijOknoBledow are gathered by a timer, so several become one refill. Hiding a message
// changes the documents' hide lists, or the global list when no document has data, and then asks
// for a refill. Separately, ShowFastInfo puts a message over a veil, and HideFastInfoPanel fades
// both away.
constexpr int kLeastErrorListHeight = 10;

// A kind of hint that can be switched off as a whole. ID is the key looked up in the hide lists;
// the two texts form the entry that FillErrorBox adds while the kind is hidden.
struct THintCategory {
  QString ID;
  QString Title;
  QString Description;
};

// Built on the first call and shared from then on, so the returned reference stays valid.
const std::vector<THintCategory>& HintCategories() {
  static const std::vector<THintCategory> categories{
      {u"errGlobal!NOTESExits"_s, u"Wszystkie informacje w polach o notatkach"_s,
       u"Jeśli edytowane lub wyróżnione pole posiada notatkę, to jej treść zostanie wyświetlona "
       u"w \"dymku\" obok pola."_s},
      {u"errGlobal!SUMExists"_s, u"Wszystkie informacje w polach o wypełnieniu sumatora"_s,
       u"Są to wyświetlane w \"dymku\" obok edytowanych i wyróżnionych pól składniki sumatora."_s},
      {u"errGlobal!NoEditResField"_s,
       u"Wszystkie informacje w polach o wypełnieniu pola obliczanego"_s,
       u"Są to informacje wyświetlane w \"dymku\" obok otwartego pola, które zawiera wyniki "
       u"obliczeń, przypominąjące aby bez potrzeby nie edytować pól wynikowych. Jeśli obliczenia "
       u"w tym polu zostały zablokowane przez użytkownika, to informacja przypomina tylko o tym "
       u"fakcie."_s},
      {u"errGlobal!EditSubfields"_s,
       u"Wszystkie informacje w polach o wypełnieniu danych szczegółowych"_s,
       u"Są to informacje wyświetlane w \"dymku\" do edytowanego pola posiadającego \"podpola\" "
       u"przypominające o możliwości wypełnienia podpól z danymi uszczegóławiającymi "
       u"obliczenia."_s},
  };
  return categories;
}

// Colours are style sheet values, and an empty Background means that no fill is written. Style
// holds a single word, so a look is either italic or bold, never both.
struct TStripLook {
  QString Background;
  QString Text;
  QString Style;
};

// Maps the range of the error box to the look of its button. Information alone is italic and the
// highest range alone is bold; a value outside the enumeration gives empty strings.
TStripLook StripLookOf(TPelvor_ErrorRange range) {
  switch (range) {
    case TPelvor_ErrorRange::er_none:
      // No fill of its own: the button as the style draws it.
      return {QString(), u"#000000"_s, u"normal"_s};
    case TPelvor_ErrorRange::er_info:
      return {u"#FFFFFF"_s, u"#00008B"_s, u"italic"_s};
    case TPelvor_ErrorRange::er_Low:
      return {u"#FFF0F0"_s, u"#800000"_s, u"normal"_s};
    case TPelvor_ErrorRange::er_Mid:
      return {u"#FFE3C7"_s, u"#000000"_s, u"normal"_s};
    case TPelvor_ErrorRange::er_High:
      return {u"#FF6347"_s, u"#FFFFFF"_s, u"bold"_s};
  }
  return {};
}

constexpr int kSplitterHandle = 4;
// The panel opacity below which the veil starts to fade along with it; see HideFastInfoPanel.
constexpr double kVeilOpacity = 0.7;

// Returns the same effect on each call, which matters because the fade animation stays bound to
// the one it was created with. A widget holds one graphics effect and owns it, so installing this
// one replaces an effect of another kind.
QGraphicsOpacityEffect* OpacityOf(QWidget& widget) {
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget.graphicsEffect());
  if (!effect) {
    effect = new QGraphicsOpacityEffect(&widget);
    effect->setOpacity(1);
    widget.setGraphicsEffect(effect);
  }
  return effect;
}

// One flag for the whole process, so suppression applies to each viewer window, not just to the
// one that set it.
bool& FastInfoSuppression() {
  static bool suppressed = false;
  return suppressed;
}

// A style sheet set again polishes the widget and all it holds anew, and
// lays them out again, even when its text is the same.
void SetStyleSheetWhenChanged(QWidget& widget, const QString& sheet) {
  if (widget.styleSheet() != sheet)
    widget.setStyleSheet(sheet);
}

}  // namespace

// Affects later ShowFastInfo calls only: a message already on screen stays there.
void TDocumentsForm::SetFastInfoSuppressed(bool Value) {
  FastInfoSuppression() = Value;
}

bool TDocumentsForm::FastInfoSuppressed() {
  return FastInfoSuppression();
}

// The order of the two addWidget calls fixes the indexes: 0 is the error list, 1 the tabs and
// pages. The stretch factors here and the sizes set in UpdateTopAreaHeight depend on that order.
QSplitter* TDocumentsForm::BuildErrorListSplitter() {
  ErrorSplitter = new QSplitter(Qt::Vertical, this);
  ErrorSplitter->setObjectName(u"ErrorSplitter"_s);
  // Together with the minimum height below, this keeps a drag from shrinking the open list to
  // nothing; it is closed through the button instead.
  ErrorSplitter->setChildrenCollapsible(false);
  ErrorSplitter->setHandleWidth(kSplitterHandle);
  auto* below = new QWidget(ErrorSplitter);
  auto* column = new QVBoxLayout(below);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(TabControlLayout);
  column->addWidget(FMLayout, 1);
  ErrorSplitter->addWidget(ErrorScrollBox);
  ErrorSplitter->addWidget(below);
  // A larger window gives its room to the pages.
  ErrorSplitter->setStretchFactor(0, 0);
  ErrorSplitter->setStretchFactor(1, 1);
  ErrorScrollBox->setMinimumHeight(kLeastErrorListHeight);
  // splitterMoved reports a dragged handle and not a setSizes call, so the flag records the user's
  // choice and not the window's own measuring.
  core::GuardedConnect(ErrorSplitter, &QSplitter::splitterMoved, this,
                       [this] { FErrorListDragged = true; });
  return ErrorSplitter;
}

// Expects the scroll area, buttons, check boxes and message panel to exist already; it joins them
// to their handlers and starts with the list's contents still empty.
void TDocumentsForm::BuildErrorBox() {
  ErrorBox = new docview::TFMErrorBox(ErrorScrollBox);
  ErrorBox->setObjectName(u"ErrorBox"_s);
  ErrorBox->SetAutoHeight(true);
  // The box sets its own height from its entries; its width follows the
  // scroll area's.
  ErrorScrollBox->setWidget(ErrorBox);
  ErrorScrollBox->setWidgetResizable(false);
  ErrorScrollBox->setFrameShape(QFrame::NoFrame);
  ErrorScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The viewport and the box are the two objects that ErrorBoxRectangleResize tells apart, so both
  // need the filter.
  ErrorScrollBox->viewport()->installEventFilter(this);
  ErrorBox->installEventFilter(this);
  ErrorBox->OnHideError = [this](QObject*, const QString& ID, bool Hide) {
    ErrorBoxHideError(ID, Hide);
  };
  ErrorBox->OnGotoLink = [this](QObject*, const QString& Link) { ErrorBoxGotoLink(Link); };
  // A changed entry forces a new measure only when the box falls below the least height.
  ErrorBox->OnChangeError = [this](QObject*) {
    if (ErrorBox->height() < kLeastErrorListHeight)
      UpdateTopAreaHeight();
  };
  bOpenErrorBox->setCheckable(true);
  // Bound to clicked rather than toggled: OpenErrorBox calls setChecked itself, and that would
  // raise toggled again.
  core::GuardedConnect(bOpenErrorBox, &QPushButton::clicked, this,
                       [this] { OpenErrorBox(bOpenErrorBox->isChecked()); });
  core::GuardedConnect(cAllErrors, &QCheckBox::toggled, this, [this] { cAllErrorsChange(); });
  core::GuardedConnect(cShowHide, &QCheckBox::toggled, this, [this] { cShowHideChange(); });
  cShowHide->setEnabled(false);
  FastInfoPanel->installEventFilter(this);
  FastInfoLabel->installEventFilter(this);
  // Stopping the timer makes it fire once per request. The height flag is reset as it is read, so
  // it does not carry over to the next refill.
  core::GuardedConnect(&TimerWypelnijOknoBledow, &QTimer::timeout, this, [this] {
    TimerWypelnijOknoBledow.stop();
    FillErrorBox(std::exchange(FWypelnijOknoBledowAlwaysUpdateHeight, false));
  });
}

// Each call starts the wait anew, and a wish to update the height is kept until the refill. Calls
// with true and then false before the timeout end in a single FillErrorBox(true).
void TDocumentsForm::WypelnijOknoBledow(bool AlwaysUpdateHeight) {
  FWypelnijOknoBledowAlwaysUpdateHeight |= AlwaysUpdateHeight;
  TimerWypelnijOknoBledow.start();
}

void TDocumentsForm::FillErrorBox(bool AlwaysUpdateHeight) {
  // A refill done now makes the waiting one needless.
  TimerWypelnijOknoBledow.stop();
  ErrorBox->Clear();
  ErrorBox->SetHideErrors(QString());
  QStringList hidden;
  docview::IGorv5DaneDokumentu* firstData = nullptr;

  // Application-wide messages come first and are listed even when no document is open.
  if (TParametryAplikacji* params = GetParametryAplikacji())
    for (int32_t i = 0; i < params->ErrorCount(); ++i) {
      const IntfPtr<calc::IPelvor_Error> error = params->Errors(i);
      ErrorBox->AddError(error->ID(), error->Text(), error->Range(), error->Extended(),
                         error->URL());
    }

  docview::TFMPagesViewer* active = ActivePagesViewer();
  std::set<docview::IGorv5DaneDokumentu*> visited;
  // Adds one document and then its relatives. The set of visited data objects keeps a document
  // from being listed twice and ends the walk when a child leads back to its parent.
  std::function<void(docview::TFMDokument*)> addDocument = [&](docview::TFMDokument* shown) {
    docview::IGorv5DaneDokumentu* data = shown ? shown->DaneDokumentu() : nullptr;
    if (!data || !visited.insert(data).second)
      return;
    // Editing must be allowed by both the active viewer and the document; if either is closed or
    // read-only, the entries are filled as read-only.
    const bool readOnly = !active->Editing() || active->EditingReadOnly() || !shown->Editing() ||
                          shown->EditingReadOnly();
    docview::IGorv5DefinicjaFormularza* definition = shown->DefFormularza();
    docview::FillErrorBoxForDocument(definition, data, *ErrorBox, true, readOnly);
    const IntfPtr<calc::IPelvor_Doc> doc = data->GetPelvor_Doc();
    // Most fields have neither errors nor notes: those are passed over
    // before their value is asked for.
    const int32_t fields = doc->DataFieldCount();
    for (int32_t i = 0; i < fields; ++i) {
      const IntfPtr<calc::IPelvor_DataField> field = doc->GetDataFields(i);
      if (field->ErrorCount() == 0 && field->GetNotes().isEmpty())
        continue;
      // Fields holding a truth value are left out here even when they carry errors or notes.
      const IntfPtr<calc::IPelvor_Value> value = field->GetFieldValue();
      if (value && value->ValueType() == calc::TPelvor_ValueType::vt_Bool)
        continue;
      docview::FillErrorBoxForField(definition, data, *ErrorBox, field.get(), true, true, readOnly);
    }
    hidden << data->GetHideErrorList(false);
    if (!firstData)
      firstData = data;
    for (int32_t i = 0; i < doc->ParentDocCount(); ++i)
      addDocument(FindFMDok(doc->GetParentDoc(i).get()));
    for (int32_t i = 0; i < doc->ChildDocCount(); ++i)
      addDocument(FindFMDok(doc->GetChildDoc(i).get()));
  };
  for (int32_t i = 0; i < active->DokumentyCount(); ++i)
    addDocument(active->GetDokument(i));

  // Hint kinds are listed only while hidden, which gives the user an entry from which to show them
  // again. The first document found decides; the global list is asked only when there is no
  // document data, matching where ErrorBoxHideError stores the choice.
  docview::IGlobalnaListaUkrytychBledow* global = docview::GetGlobalnaListaUkrytychBledow();
  for (const THintCategory& category : HintCategories()) {
    const bool hides =
        firstData ? firstData->IsHideError(category.ID) : global && global->IsID(category.ID);
    if (hides)
      ErrorBox->AddError(category.ID, category.Title, TPelvor_ErrorRange::er_none,
                         category.Description);
  }
  if (!firstData && global)
    hidden = QStringList{global->AsText()};
  // Set once all entries and all documents' lists are gathered, and before the status panel counts
  // what is visible and what is hidden.
  ErrorBox->SetHideErrors(hidden.join(u"\r\n"_s));

  UpdateErrorsStatusPanel();
  if (!ErrorScrollBox->isHidden()) {
    // The entries are laid out before the height is read, since the comparison needs the box's new
    // height.
    ErrorBox->Arrange();
    if (AlwaysUpdateHeight || ErrorBox->height() < kLeastErrorListHeight)
      UpdateTopAreaHeight();
  }
}

// Errors are what remains after informations and entries without a range. With 10 entries, 7 of
// them visible, of which 2 are informations and 1 has no range, the button shows 4 errors, 2
// informations and 3 hidden.
void TDocumentsForm::UpdateErrorsStatusPanel() {
  const int all = ErrorBox->Count();
  const int visible = ErrorBox->ErrorCount(true);
  const int infos = ErrorBox->ErrorCount(true, {TPelvor_ErrorRange::er_info});
  const int plain = ErrorBox->ErrorCount(true, {TPelvor_ErrorRange::er_none});
  const int errors = visible - infos - plain;
  const int hiddenCount = all - visible;
  cShowHide->setEnabled(hiddenCount > 0);
  if (hiddenCount == 0 && cShowHide->isChecked()) {
    // Unchecking would otherwise call cShowHideChange, which refills the box and comes back here.
    // As the signal is blocked, the box is told directly on the line after.
    const QSignalBlocker quiet(cShowHide);
    cShowHide->setChecked(false);
    ErrorBox->SetHidenVisible(false);
  }
  bOpenErrorBox->setText(
      u"Błędy: %1, Informacje: %2, Ukryte: %3"_s.arg(errors).arg(infos).arg(hiddenCount));
  const TStripLook look = StripLookOf(ErrorBox->ErrorRange());
  const QString fill =
      look.Background.isEmpty() ? QString() : u"background-color: %1; "_s.arg(look.Background);
  // The selector names the button, so the look does not spread to other widgets. For er_High the
  // rule reads background-color #FF6347, color #FFFFFF, font-style normal and font-weight bold.
  SetStyleSheetWhenChanged(
      *bOpenErrorBox,
      u"QPushButton#bOpenErrorBox { %1color: %2; font-style: %3; font-weight: %4; }"_s.arg(
          fill, look.Text, look.Style == u"italic"_s ? u"italic"_s : u"normal"_s,
          look.Style == u"bold"_s ? u"bold"_s : u"normal"_s));
  // The splitter handle takes the same fill, so it matches the button; an empty fill leaves the
  // rule without content.
  SetStyleSheetWhenChanged(*ErrorSplitter, u"QSplitter#ErrorSplitter::handle { %1}"_s.arg(fill));
  const int32_t columns = ActivePagesViewer()->PagesColumnsCount();
  if (columns > 0)
    bRealignMenu->setText(u"Układ: %1"_s.arg(columns));
}

// Also called from code, hence the setChecked that keeps the button in step. The list must be
// shown and arranged before the measuring, because UpdateTopAreaHeight returns early for a hidden
// list and reads the height of the box.
void TDocumentsForm::OpenErrorBox(bool Visible) {
  bOpenErrorBox->setChecked(Visible);
  ErrorScrollBox->setVisible(Visible);
  if (Visible)
    ErrorBox->Arrange();
  UpdateTopAreaHeight();
  bOpenErrorBox->setToolTip(Visible ? u"Zwiń listę błędów"_s : u"Pokaż listę błędów"_s);
}

// The viewer switches first, because FillErrorBox lists what its documents then report; the
// decision to open or close the list comes last, as it rests on the new entries.
void TDocumentsForm::cAllErrorsChange() {
  ActivePagesViewer()->SetDetailedErrors(cAllErrors->isChecked());
  FillErrorBox(true);
  AfterErrorCheckChange();
}

void TDocumentsForm::cShowHideChange() {
  ErrorBox->SetHidenVisible(cShowHide->isChecked());
  FillErrorBox(true);
  AfterErrorCheckChange();
}

// Asking for all errors always opens the list. Otherwise an open or closed list stays as it is
// while there are entries to show, and closes when there are none.
void TDocumentsForm::AfterErrorCheckChange() {
  if (cAllErrors->isChecked()) {
    OpenErrorBox(true);
    return;
  }
  // Read after the refill, which may itself have unchecked cShowHide when nothing was hidden any
  // more.
  const int entries = ErrorBox->ErrorCount(!cShowHide->isChecked());
  if (entries > 0) {
    if (ErrorBox->height() < kLeastErrorListHeight)
      UpdateTopAreaHeight();
    return;
  }
  OpenErrorBox(false);
}

// Applies the choice to each document from AllDokuments that has data, not just to those of the
// active viewer. The global list is changed only if there was no such document.
void TDocumentsForm::ErrorBoxHideError(const QString& ID, bool Hide) {
  bool anyData = false;
  for (docview::TFMDokument* document : docview::AllDokuments()) {
    if (!document->DaneDokumentu())
      continue;
    anyData = true;
    if (Hide)
      document->AddHideError(ID);
    else
      document->RemoveHideError(ID);
  }
  if (!anyData)
    if (docview::IGlobalnaListaUkrytychBledow* global = docview::GetGlobalnaListaUkrytychBledow()) {
      if (Hide)
        global->Add(ID);
      else
        global->Remove(ID);
    }
  // The refill is left to the timer because this runs inside a callback of ErrorBox, and
  // FillErrorBox clears that very box.
  WypelnijOknoBledow(false);
  ActivePagesViewer()->AktualizujTekstyWDokumentach();
}

// Understands two kinds of link: a command, and a document ID with a field name. A command that no
// registered handler accepts goes on to be tried as a field link.
void TDocumentsForm::ErrorBoxGotoLink(const QString& Link) {
  if (Link.left(4).toUpper() == u"CMD:"_s) {
    // The command keeps its prefix: "cmd:Open&a=1" gives the command "cmd:Open" and the parameters
    // "a=1". Without an ampersand the parameters are empty.
    const qsizetype amp = Link.indexOf(u'&');
    const QString command = amp < 0 ? Link : Link.left(amp);
    const QString params = amp < 0 ? QString() : Link.mid(amp + 1);
    if (GotoRegisteredCMDProc_(command, params))
      return;
  }
  docview::TFMPagesViewer* active = ActivePagesViewer();
  const qsizetype hash = Link.indexOf(u'#');
  if (hash >= 0) {
    // Split at the first hash sign: "doc7#P_10" asks for field "P_10" in the document "doc7".
    const QString documentID = Link.left(hash);
    const QString field = Link.mid(hash + 1);
    const auto tryViewer = [&](docview::TFMPagesViewer* viewer) {
      std::vector<docview::TFMDokument*> candidates;
      for (int32_t i = 0; i < viewer->DokumentyCount(); ++i) {
        docview::TFMDokument* shown = viewer->GetDokument(i);
        // The same document may be shown more than once. Those being edited go to the front: with
        // a, b and c where only b is edited, the order tried is b, a, c.
        if (shown->DaneDokumentu() && shown->DaneDokumentu()->GetID() == documentID)
          candidates.insert(shown->IsEditing() ? candidates.begin() : candidates.end(), shown);
      }
      for (docview::TFMDokument* shown : candidates) {
        shown->StopEditor(true);
        // A view that cannot open the field is passed over and the next candidate is tried; the
        // viewer is made active only after a success.
        if (!shown->OpenEditor(field, false))
          continue;
        SetActivePagesViewer(viewer);
        if (docview::IMainFieldEditor* editor = viewer->GetFieldEditor()) {
          viewer->ScrollToFieldEditor(editor);
          // The click was on the strip: what the user types next is the field's.
          viewer->setFocus(Qt::OtherFocusReason);
          editor->SetFocus(false);
        }
        return true;
      }
      return false;
    };
    // The active viewer is tried first, so the user is not moved to another one when the field can
    // be opened where they are.
    if (tryViewer(active))
      return;
    std::vector<docview::TFMPagesViewer*> others{FPagesViewer};
    others.insert(others.end(), FPagesViewers.begin(), FPagesViewers.end());
    for (docview::TFMPagesViewer* viewer : others)
      if (viewer != active && tryViewer(viewer))
        return;
  }
  // Reached when no field was opened, be it for lack of a hash sign or of a match; the link then
  // merely closes the current editor.
  active->StopEditor(true);
}

// The list takes what its entries need, at most a quarter of the area it
// shares with the pages; the splitter then lets the user change that.
void TDocumentsForm::UpdateTopAreaHeight() {
  // A new measure ends the effect of an earlier drag: from here on the list follows its contents
  // again.
  FErrorListDragged = false;
  if (ErrorScrollBox->isHidden())
    return;
  // With a splitter 800 high and a box of 120, wanted is 121 and below the quarter of 200, so the
  // list gets 121 and the pages 679. A box of 500 is cut to 200. With a splitter of only 20 the
  // quarter is 5, and the least height of 10 wins.
  const int quarter = ErrorSplitter->height() / 4;
  const int wanted = ErrorBox->height() + 1;
  const int h = std::max(kLeastErrorListHeight, wanted < quarter ? wanted : quarter);
  ErrorSplitter->setSizes({h, std::max(0, ErrorSplitter->height() - h)});
}

void TDocumentsForm::ErrorBoxRectangleResize(QObject* Watched) {
  if (Watched == ErrorScrollBox->viewport()) {
    // Only the width follows the viewport; the height is passed back unchanged because the box
    // works it out from its entries.
    ErrorBox->resize(ErrorScrollBox->viewport()->width(), ErrorBox->height());
    return;
  }
  // A list the user sized keeps its height until the next full measure;
  // otherwise it follows what it holds, growing and shrinking.
  if (Watched == ErrorBox &&
      (ErrorBox->height() < kLeastErrorListHeight ||
       (!FErrorListDragged && ErrorScrollBox->height() != ErrorBox->height() + 1)))
    UpdateTopAreaHeight();
}

// A click on the label hides the message at once, unless FNoShowFastInfoMouseHide forbids it. A
// click elsewhere asks for the fade, which HideFastInfoPanel refuses while the OK button is
// showing.
void TDocumentsForm::FastInfoClick(QObject* Watched) {
  if (Watched == FastInfoLabel) {
    if (FNoShowFastInfoMouseHide)
      return;
    // Timer and fade are stopped first, so that neither goes on working on a panel that is already
    // hidden.
    FShowFastInfoTimer.stop();
    if (FFastInfoFade)
      FFastInfoFade->stop();
    FastInfoPanel->hide();
    HideVeil();
    return;
  }
  HideFastInfoPanel(true, false);
}

// Across the top of the window, as high as its word-wrapped text needs.
void TDocumentsForm::PlaceFastInfoPanel() {
  // The height depends on both the text and the parent's width, so this must run after the text is
  // set.
  const int width = FastInfoPanel->parentWidget()->width();
  const int height = FastInfoPanel->hasHeightForWidth() ? FastInfoPanel->heightForWidth(width)
                                                        : FastInfoPanel->sizeHint().height();
  FastInfoPanel->setGeometry(0, 0, width, height);
}

// A fade leaves the veil's opacity low; putting it back to 1 keeps the next message from starting
// with a faint veil.
void TDocumentsForm::HideVeil() {
  MilkRectangle->hide();
  VeilOpacity()->setOpacity(1);
}

// A negative Time sets no timer, and the message gets an OK button unless Ok is true. Zero starts
// the timer at 5 milliseconds, and a positive value is the wait in milliseconds.
void TDocumentsForm::ShowFastInfo(const QString& AText, bool Ok, int32_t Time) {
  if (FastInfoSuppressed())
    return;
  // A good-news message does not push aside one that still waits for its OK; a message with Ok
  // false does replace it.
  if (Ok && FastInfoPanel->isVisible() && FastInfoButtonOK->isVisible())
    return;
  FastInfoPanel->hide();
  // A fade still running from the last message would hide the new one when it finished.
  if (FFastInfoFade)
    FFastInfoFade->stop();
  FNoShowFastInfoMouseHide = false;
  if (AText.isEmpty())
    return;
  FastInfoLabel->setText(AText);
  FastInfoLabel->setToolTip(AText);
  FastInfoPanel->setStyleSheet(Ok ? u"#FastInfoPanel { background-color: #c8f0c8; }"_s
                                  : u"#FastInfoPanel { background-color: #f5c0c0; }"_s);
  // An earlier fade ends at 0, and without this reset the panel would be shown fully transparent.
  FastInfoOpacity()->setOpacity(1);
  FastInfoPanel->show();
  FastInfoPanel->raise();
  // Hidden by default, so that only the branch for a negative Time can bring it back. The mouse
  // settings further down read this state and must come after it.
  FastInfoButtonOK->hide();
  FShowFastInfoTimer.stop();
  if (Time == 0) {
    FShowFastInfoTimer.setInterval(5);
    FShowFastInfoTimer.start();
  } else if (Time < 0) {
    FastInfoButtonOK->setVisible(!Ok);
  } else {
    FShowFastInfoTimer.setInterval(Time);
    FShowFastInfoTimer.start();
  }
  // Only a message that waits for its OK keeps the page from the mouse; a
  // notice lets every click through to the page at once, its own panel too.
  MilkRectangle->setAttribute(Qt::WA_TransparentForMouseEvents, FastInfoButtonOK->isHidden());
  FastInfoPanel->setAttribute(Qt::WA_TransparentForMouseEvents, FastInfoButtonOK->isHidden());
  PlaceFastInfoPanel();
  MilkRectangle->setGeometry(MilkRectangle->parentWidget()->rect());
  VeilOpacity()->setOpacity(1);
  MilkRectangle->show();
  // Raising the veil puts it above the panel as well, so the panel has to be raised once more
  // after it.
  MilkRectangle->raise();
  FastInfoPanel->raise();
  // Lets waiting events, painting among them, run before the caller goes on, so the message can
  // appear even if long work follows. Other handlers may run here too, so the window's state can
  // differ on return.
  for (int i = 0; i < 10; ++i)
    QCoreApplication::processEvents();
}

// A press of the button always passes. Any other call passes only with Always set and the OK
// button hidden, so a message that waits for its OK is not closed by a mere click or timer.
void TDocumentsForm::HideFastInfoPanel(bool Always, bool IsButton) {
  if (!((IsButton || FastInfoButtonOK->isHidden()) && (Always || IsButton)))
    return;
  FShowFastInfoTimer.stop();
  // A panel that is not on screen needs no fade: panel and veil are put away at once.
  if (!FastInfoPanel->isVisible()) {
    FastInfoPanel->hide();
    HideVeil();
    return;
  }
  // Created on first use and kept, so its signals are connected only once.
  if (!FFastInfoFade) {
    FFastInfoFade = new QPropertyAnimation(FastInfoOpacity(), "opacity", this);
    FFastInfoFade->setDuration(1000);
    FFastInfoFade->setStartValue(1.0);
    FFastInfoFade->setEndValue(0.0);
    // The veil fades with the panel once the panel is the fainter.
    core::GuardedConnect(FFastInfoFade, &QPropertyAnimation::valueChanged, this,
                         [this](const QVariant& value) {
                           // Dividing by 0.7 holds the veil at full strength until the panel falls
                           // below that value. At a panel opacity of 0.84 the quotient is 1.2 and
                           // is cut to 1; at 0.35 the veil stands at 0.5.
                           const double panel = value.toDouble();
                           if (panel <= 0)
                             HideVeil();
                           else
                             VeilOpacity()->setOpacity(std::min(1.0, panel / kVeilOpacity));
                         });
    core::GuardedConnect(FFastInfoFade, &QPropertyAnimation::finished, this, [this] {
      FastInfoPanel->hide();
      HideVeil();
    });
  }
  // A fade already under way is stopped, so that the delayed start begins again from full opacity.
  FFastInfoFade->stop();
  core::GuardedSingleShot(100, FFastInfoFade, [fade = FFastInfoFade] { fade->start(); });
}

QGraphicsOpacityEffect* TDocumentsForm::FastInfoOpacity() {
  return OpacityOf(*FastInfoPanel);
}

// Over the veil's own 0.7 of white.
QGraphicsOpacityEffect* TDocumentsForm::VeilOpacity() {
  return OpacityOf(*MilkRectangle);
}

}  // namespace blankor::shell
