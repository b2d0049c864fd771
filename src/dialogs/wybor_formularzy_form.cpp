/*
 * Lets the user filter a shared list of forms by section, search text and switches, tick some of
 * them, and hand the choice to the owner through callbacks, either as a dialog of its own or
 * embedded in another window. The shared FFormsList holds the ticks; the rows of FormsListBox are
 * a filtered view whose items carry indexes into it. Changes of section, switch or search text go
 * through EditFindTimer, and UpdateFormsListBox then refills the rows. While rows are filled by
 * code, FListBoxChangeCheckLock keeps their change signals from being written back. The section
 * tree has to be filled before the rows, because the filter reads the selected section.
 */
#include "dialogs/wybor_formularzy_form.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/app/events_manager.h"
#include "core/app/guarded_connect.h"
#include "core/app/message_boxes.h"
#include "core/ui/elided_label.h"
#include "dialogs/chooser_controls.h"
#include "dialogs/context_bar.h"
#include "dialogs/date_periods.h"
#include "dialogs/dialog_services.h"
#include "dialogs/wybor_kontekstu_form.h"
#include "platform/message_box.h"
#include "platform/wide_text.h"
#include "shell/kart_manager_events.h"

namespace blankor::dialogs {

using namespace Qt::StringLiterals;
using docview::TXJQSectionFormsTreeNode;

namespace {

// Remembered from one window to the next.
bool RememberedOstatnio = false;
bool RememberedOffLineOnly = false;

// Index of the form in *FFormsList. It differs from the row number once a filter is on: row 0 may
// stand for entry 7.
constexpr int kIndexRole = Qt::UserRole + 1;
constexpr int kListRows = 15;
// A TShade stored as int, written by FillFormsListItem and read back by the delegate when it
// paints.
constexpr int kShadeRole = Qt::UserRole + 2;
// Bare pointer to a node inside FSectionFormsTree, so a tree item may be used only while that tree
// exists.
constexpr int kSectionRole = Qt::UserRole + 3;

// How a form's item is coloured: not to be had off-line, a newer module to
// be had, or as usual.
enum class TShade { Normal, OnLineOnly, NewerModule };

// The off-line test comes first, so a form that is not available off-line is OnLineOnly even when
// a newer module exists. Either a version state other than mva_aktualny or an older module time is
// enough for NewerModule.
TShade ShadeOf(modules::IFormParam_ver1_0& form) {
  if (!form.GetOffLine())
    return TShade::OnLineOnly;
  if (form.ModuleVersionActual() != modules::TModuleVersionActual::mva_aktualny ||
      form.GetModuleTime() < form.GetNewModuleTime())
    return TShade::NewerModule;
  return TShade::Normal;
}

// Colours a row's text by its shade; each shade has a lighter tone for selected rows, to stay
// readable on the highlight.
class TFormsItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const bool selected = option->state & QStyle::State_Selected;
    QColor colour;
    switch (static_cast<TShade>(index.data(kShadeRole).toInt())) {
      case TShade::OnLineOnly:
        colour = selected ? QColor(0xD2, 0xD2, 0xD2) : QColor(0x80, 0x80, 0x80);
        break;
      case TShade::NewerModule:
        colour = selected ? QColor(0xD2, 0xFF, 0xD2) : QColor(0x80, 0x80, 0x00);
        break;
      case TShade::Normal:
        return;
    }
    // Selected rows are drawn with HighlightedText and the others with Text, so both roles get the
    // colour chosen above.
    option->palette.setColor(QPalette::Text, colour);
    option->palette.setColor(QPalette::HighlightedText, colour);
  }
  // The width is the style's own, while the height is fixed at 17 pixels whatever the font.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), 17};
  }
};

}  // namespace

// The three Build methods come first, since the settings below use the widgets they create. The
// list starts as an empty vector, not null, because later code dereferences FFormsList without a
// test.
TWyborFormularzyForm::TWyborFormularzyForm(IntfPtr<modules::IMainFormXJQMan_ver1_0> formsManager,
                                           QWidget* owner)
    : QDialog(owner),
      FFormsManager(std::move(formsManager)),
      FFormsList(std::make_shared<std::vector<TRFormsList>>()) {
  setWindowTitle(u"Wybór formularzy"_s);
  setSizeGripEnabled(true);
  resize(780, 560);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(BuildContextAndDates());
  layout->addWidget(BuildSearchRow());
  layout->addWidget(BuildTreeAndList(), 1);

  EditFindTimer.setInterval(250);
  EditFindTimer.setSingleShot(true);
  core::GuardedConnect(&EditFindTimer, &QTimer::timeout, this, [this] { EditFindTimerFired(); });

  // Creation: the remembered switches, the first period and the dates.
  c_Ostatnio->setChecked(RememberedOstatnio);
  // setChecked does not emit clicked, so restoring the switches starts no refresh of the list.
  c_offlineOnly->setChecked(RememberedOffLineOnly);
  const QDate today = QDate::currentDate();
  // Setting the combo box from code does not emit activated, hence the explicit UpdateEDataDok
  // below, which derives the end date from the period.
  SetComboPeriod(*cbDataDok, InitialDocDatePeriod(today));
  // The range starts on 1 January of the current year; opened on 15 May 2024, it would show 1
  // January 2024.
  e_DataOd->setDate(QDate(today.year(), 1, 1));
  e_DataWypelnienia->setDate(today);
  UpdateEDataDok();
  ContextBar->LayoutFor(FDataArea);
  // The registration holds this object, so the destructor has to remove the same method and object
  // pair.
  GetKartManagerEvents().AddEvent(
      core::MakeNotifyEvent<&TWyborFormularzyForm::KartManagerEventsNotify>(this));
}

// Unregisters first, so that the event manager can't call a destroyed window. The child widgets
// still exist while this body runs, so the switches can be read here for the next window.
TWyborFormularzyForm::~TWyborFormularzyForm() {
  GetKartManagerEvents().RemoveEvent(
      core::MakeNotifyEvent<&TWyborFormularzyForm::KartManagerEventsNotify>(this));
  RememberedOstatnio = c_Ostatnio->isChecked();
  RememberedOffLineOnly = c_offlineOnly->isChecked();
}

// Builds the top panel on a grid of seven columns: the context bar takes five and the check box
// two in row 0, and the date controls fill columns 0 to 6 of row 1. UpdateControls hides the whole
// panel when the chooser is embedded.
QWidget* TWyborFormularzyForm::BuildContextAndDates() {
  pTop0 = new QWidget(this);
  pTop0->setAutoFillBackground(true);
  QPalette white = pTop0->palette();
  white.setColor(QPalette::Window, Qt::white);
  pTop0->setPalette(white);
  auto* grid = new QGridLayout(pTop0);
  grid->setContentsMargins(6, 4, 6, 4);

  ContextBar = new TContextBar(pTop0);
  ContextBar->OnChoose = [this] { KontekstClick(); };
  ContextBar->OnClear = [this] { SetDataArea(QString()); };
  ContextBar->OnInfo = [this] { ContextBar->ShowInfo(DataArea()); };
  ContextBar->OnQuick = [this] {
    if (ContextBar->AskForCardFileParams())
      UpdateControls();
  };
  c_LoadDaneStale = BoldWhenChecked(new QCheckBox(u"&Pobierz dane"_s, pTop0));
  const QString fromCardFile =
      u"Pobiera dane stałe z kartoteki (wybranej we właściwościach programu)"_s;
  c_LoadDaneStale->setToolTip(fromCardFile);
  c_LoadDaneStale->setChecked(true);
  core::GuardedConnect(c_LoadDaneStale, &QCheckBox::clicked, this,
                       [this] { LoadDaneStaleClick(); });
  grid->addWidget(ContextBar, 0, 0, 1, 5);
  grid->addWidget(c_LoadDaneStale, 0, 5, 1, 2);

  c_DataDok = BoldWhenChecked(new QCheckBox(u"Pobierz da&tę"_s, pTop0));
  c_DataDok->setToolTip(fromCardFile);
  c_DataDok->setChecked(true);
  cbDataDok = new QComboBox(pTop0);
  // The items have to stay in the order of TDocDatePeriod, because UpdateEDataDok casts the
  // current index straight to that type.
  cbDataDok->addItems({u"Poprzedni miesiąc"_s, u"Poprzedni kwartał"_s, u"Bieżący miesiąc"_s,
                       u"Dzisiaj"_s, u"Dowolna data"_s});
  e_DataOd = DateEdit(pTop0);
  e_DataOd->setMinimumDate(QDate(1990, 1, 1));
  e_DataDok = DateEdit(pTop0);
  c_DataWypel = BoldWhenChecked(new QCheckBox(u"Data &wypełnienia:"_s, pTop0));
  c_DataWypel->setToolTip(fromCardFile);
  c_DataWypel->setChecked(true);
  e_DataWypelnienia = DateEdit(pTop0);
  grid->addWidget(c_DataDok, 1, 0);
  grid->addWidget(cbDataDok, 1, 1);
  grid->addWidget(new QLabel(u"od"_s, pTop0), 1, 2, Qt::AlignRight);
  grid->addWidget(e_DataOd, 1, 3);
  grid->addWidget(e_DataDok, 1, 4);
  grid->addWidget(c_DataWypel, 1, 5);
  grid->addWidget(e_DataWypelnienia, 1, 6);
  grid->setColumnStretch(4, 1);

  // The period and the end date drive each other. No loop arises: activated comes from the user's
  // choice alone, and UpdateEDataDok silences the date field while it sets it.
  core::GuardedConnect(cbDataDok, &QComboBox::activated, this, [this] { UpdateEDataDok(); });
  core::GuardedConnect(e_DataDok, &QDateEdit::dateChanged, this, [this] { UpdateCBDataDok(); });
  core::GuardedConnect(c_DataDok, &QCheckBox::clicked, this, [this] {
    UpdateControls();
    if (c_DataDok->isChecked())
      cbDataDok->setFocus();
  });
  core::GuardedConnect(c_DataWypel, &QCheckBox::clicked, this, [this] {
    UpdateControls();
    if (c_DataWypel->isChecked())
      e_DataWypelnienia->setFocus();
  });
  return pTop0;
}

// Builds the search row. OKButton and CancelButton change their role when the chooser is embedded,
// which SetAsChild arranges.
QWidget* TWyborFormularzyForm::BuildSearchRow() {
  pMid = new QWidget(this);
  auto* row = new QHBoxLayout(pMid);
  row->setContentsMargins(6, 4, 6, 4);
  auto* findLabel = new QLabel(u"&Szukaj"_s, pMid);
  EditFind = new QLineEdit(pMid);
  findLabel->setBuddy(EditFind);
  b_EditFindClear = ClearButton(pMid, u"czyści pole szukania"_s);
  OKButton = new QPushButton(u"Twórz nowe"_s, pMid);
  OKButton->setDefault(true);
  CancelButton = new QPushButton(u"Anuluj"_s, pMid);
  b_Actual = new QPushButton(u"Aktualizuj spis"_s, pMid);
  auto* download = new QLabel(u"Pobieraj\nz internetu:"_s, pMid);
  c_DownloadMissing = BoldWhenChecked(new QCheckBox(u"brakujące"_s, pMid));
  c_DownloadCurrent = BoldWhenChecked(new QCheckBox(u"nowsze"_s, pMid));
  auto* downloads = new QVBoxLayout;
  downloads->setSpacing(0);
  downloads->addWidget(c_DownloadMissing);
  downloads->addWidget(c_DownloadCurrent);
  row->addWidget(findLabel);
  row->addWidget(EditFind, 1);
  row->addWidget(b_EditFindClear);
  row->addWidget(OKButton);
  row->addWidget(CancelButton);
  row->addWidget(b_Actual);
  row->addWidget(download);
  row->addLayout(downloads);

  core::GuardedConnect(EditFind, &QLineEdit::textChanged, this, [this] { EditFindChange(); });
  core::GuardedConnect(b_EditFindClear, &QToolButton::clicked, EditFind, &QLineEdit::clear);
  core::GuardedConnect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
  core::GuardedConnect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
  core::GuardedConnect(b_Actual, &QPushButton::clicked, this, [this] { ActualClick(); });
  // The filter sees keys before the line edit does, so the list can be worked from the keyboard
  // while the focus stays in the search field.
  EditFind->installEventFilter(this);
  return pMid;
}

// Builds the section tree on the left and the forms list on the right, and connects both to the
// delayed refresh.
QWidget* TWyborFormularzyForm::BuildTreeAndList() {
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  TreeView = new QTreeWidget(splitter);
  TreeView->setHeaderHidden(true);
  auto* right = new QWidget(splitter);
  auto* column = new QVBoxLayout(right);
  column->setContentsMargins(0, 0, 0, 0);
  auto* header = new QHBoxLayout;
  l_Node = new core::TElidedLabel(right);
  QFont bold = l_Node->font();
  bold.setBold(true);
  l_Node->setFont(bold);
  c_Ostatnio = BoldWhenChecked(new QCheckBox(u"Ostatnio otwierane"_s, right));
  c_Ostatnio->setVisible(false);
  c_offlineOnly = BoldWhenChecked(new QCheckBox(u"Tylko \"off-line\""_s, right));
  SpeedButton2 = ClearButton(right, u"Czyści filtr i zaznaczenia"_s);
  header->addWidget(l_Node, 1);
  header->addWidget(c_Ostatnio);
  header->addWidget(c_offlineOnly);
  header->addWidget(SpeedButton2);
  column->addLayout(header);
  FormsListBox = new QListWidget(right);
  FormsListBox->setItemDelegate(new TFormsItemDelegate(FormsListBox));
  ShowAtLeastRows(*FormsListBox, kListRows);
  FormsListBox->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* clearAll = new QAction(u"Czyść filtr i zaznaczenia"_s, FormsListBox);
  FormsListBox->addAction(clearAll);
  column->addWidget(FormsListBox, 1);
  // This button and the note below are children of the list box without a layout, so CenterActual1
  // has to place them by hand.
  b_Actual1 = new QPushButton(u"Pobierz"_s, FormsListBox);
  b_Actual1->setVisible(false);
  l_FormsFolderNote = new QLabel(FormsListBox);
  l_FormsFolderNote->setObjectName(u"l_FormsFolderNote"_s);
  // The note includes a folder path; as plain text, characters in it can't be taken for markup.
  l_FormsFolderNote->setTextFormat(Qt::PlainText);
  l_FormsFolderNote->setWordWrap(true);
  l_FormsFolderNote->setAlignment(Qt::AlignCenter);
  l_FormsFolderNote->setVisible(false);
  splitter->addWidget(TreeView);
  splitter->addWidget(right);
  splitter->setSizes({230, 550});

  // Each change restarts the 250 ms single shot, so walking quickly through several sections
  // refills the list once, after the last one.
  core::GuardedConnect(TreeView, &QTreeWidget::currentItemChanged, this,
                       [this] { EditFindTimer.start(); });
  for (QCheckBox* box : {c_offlineOnly, c_Ostatnio})
    core::GuardedConnect(box, &QCheckBox::clicked, this, [this, box] {
      EditFindTimer.start();
      if (box == c_Ostatnio)
        EditFind->setFocus();
    });
  core::GuardedConnect(SpeedButton2, &QToolButton::clicked, this,
                       [this] { ClearFilterAndChecks(); });
  core::GuardedConnect(clearAll, &QAction::triggered, this, [this] { ClearFilterAndChecks(); });
  // itemChanged reports changes of item data made by code as well as by the user, so code that
  // changes rows sets the lock or blocks the list's signals.
  core::GuardedConnect(FormsListBox, &QListWidget::itemChanged, this,
                       [this] { FormsListBoxClickCheck(); });
  // A click on a row's check box can raise itemChanged as well as itemClicked, so OnSelect may be
  // called more than once for one click and its handler should bear that.
  core::GuardedConnect(FormsListBox, &QListWidget::itemClicked, this, [this] { FireSelect(); });
  core::GuardedConnect(FormsListBox, &QListWidget::itemDoubleClicked, this,
                       [this] { FormsListBoxDblClick(); });
  core::GuardedConnect(b_Actual1, &QPushButton::clicked, this, [this] { ActualClick(); });
  TreeView->installEventFilter(this);
  return splitter;
}

// The list is shared with the caller, not copied, so ticks made here show up there. Passing the
// same pointer again does nothing, even if its contents changed; for changed ticks there is
// ShowFormsListChecks. Null is replaced by an empty list.
void TWyborFormularzyForm::SetFormsList(TFormsList value) {
  if (value == FFormsList)
    return;
  // The old rows go before the list is swapped, because their indexes belong to the old list.
  FormsListBox->clear();
  TreeView->clear();
  FFormsList = value ? std::move(value) : std::make_shared<std::vector<TRFormsList>>();
  // A hidden window waits: showEvent finds the list box empty and fills it then.
  if (isVisible()) {
    UpdateFormsTreeView();
    UpdateFormsListBox();
  }
}

// Without a profile there is no history to filter by, so the switch for recently opened forms is
// hidden.
void TWyborFormularzyForm::SetUserProfile(IntfPtr<store::IPelvor_UserProfile> value) {
  FUserProfile = std::move(value);
  c_Ostatnio->setVisible(static_cast<bool>(FUserProfile));
}

// The context "*" is kept in FDataArea but reported as empty, so callers see it as no context.
QString TWyborFormularzyForm::DataArea() const {
  return FDataArea == u"*"_s ? QString() : FDataArea;
}

// Keeps the first context of the value. For "*" the caption, the layout and the card data switch
// stay as they are; otherwise the bar is brought in line with the new context.
void TWyborFormularzyForm::SetDataArea(const QString& value) {
  FDataArea = FirstContextOf(value);
  if (FDataArea == u"*"_s)
    return;
  ContextBar->ShowCaptionFor(FDataArea, value);
  ContextBar->LayoutFor(FDataArea);
  // Card data can't be loaded without a context, and UpdateControls, which applies the same rule,
  // is not called from here.
  if (FDataArea.isEmpty())
    c_LoadDaneStale->setChecked(false);
}

bool TWyborFormularzyForm::DownloadMissignForm() const {
  return c_DownloadMissing->isChecked();
}
void TWyborFormularzyForm::SetDownloadMissignForm(bool value) {
  c_DownloadMissing->setChecked(value);
}
bool TWyborFormularzyForm::DownloadCurrentForm() const {
  return c_DownloadCurrent->isChecked();
}
void TWyborFormularzyForm::SetDownloadCurrentForm(bool value) {
  c_DownloadCurrent->setChecked(value);
}

// True if at least one of card data, document date or fill-in date is to be taken over. Which of
// them is for LoadingDaneStaleOnlyDates to narrow down.
bool TWyborFormularzyForm::LoadingDaneStale() const {
  return c_LoadDaneStale->isChecked() || c_DataWypel->isChecked() || c_DataDok->isChecked();
}

// Looks at the card data switch alone, so it is also true with both date switches off. Ask
// LoadingDaneStale first: with the three switches off it gives false while this gives true.
bool TWyborFormularzyForm::LoadingDaneStaleOnlyDates() const {
  return !c_LoadDaneStale->isChecked();
}

void TWyborFormularzyForm::SetLoadingDaneStaleOnlyDates(bool value) {
  c_LoadDaneStale->setChecked(!value);
}

void TWyborFormularzyForm::UpdateEDataDok() {
  const auto period = static_cast<TDocDatePeriod>(cbDataDok->currentIndex());
  // Without the blocker, dateChanged would run UpdateCBDataDok, which works out a period from the
  // new date and could replace the one the user has just picked.
  const QSignalBlocker quiet(e_DataDok);
  e_DataDok->setDate(DateForPeriod(period, e_DataDok->date(), QDate::currentDate()));
}

// The way back: a date typed by the user selects the period that PeriodOfDate finds for it as of
// today.
void TWyborFormularzyForm::UpdateCBDataDok() {
  SetComboPeriod(*cbDataDok, PeriodOfDate(e_DataDok->date(), QDate::currentDate()));
}

// Brings visibility and enabled states in line with the mode, the card file manager, the context
// and the date switches. It can be called repeatedly; call it after a change to one of these.
void TWyborFormularzyForm::UpdateControls() {
  const bool kartManager = static_cast<bool>(GetKartManager());
  ContextBar->b_Kontekst->setVisible(!FIsChildMode);
  pTop0->setVisible(!FIsChildMode);
  if (!FIsChildMode) {
    ContextBar->b_Kontekst->setEnabled(kartManager);
    c_LoadDaneStale->setEnabled(kartManager);
    // The quick context panel stands in when there is no card file manager.
    ContextBar->p_QKontekst->setVisible(!kartManager);
    if (kartManager && !FDataArea.isEmpty() && FDataArea != u"*"_s)
      ContextBar->b_KontekstInfo->setVisible(KartManagerOffers(kart_caps::Viewing));
  }
  // isVisibleTo asks whether the button would show if this window were shown; isVisible would be
  // false as long as the window is hidden. Embedded, the button is hidden and the switch follows
  // it.
  c_LoadDaneStale->setVisible(ContextBar->b_Kontekst->isVisibleTo(this));
  if (DataArea().isEmpty())
    c_LoadDaneStale->setChecked(false);
  cbDataDok->setEnabled(c_DataDok->isChecked());
  e_DataDok->setEnabled(c_DataDok->isChecked());
  e_DataOd->setEnabled(c_DataDok->isChecked());
  e_DataWypelnienia->setEnabled(c_DataWypel->isChecked());
}

// The chooser gets a copy of the context, so a cancelled choice leaves FDataArea untouched.
void TWyborFormularzyForm::KontekstClick() {
  if (UpdateContextsList(false) == nullptr)
    return;
  QString chosen = FDataArea;
  if (ChooseContext(this, chosen, false)) {
    SetDataArea(chosen);
    EditFind->setFocus();
  }
}

// Ticking the box without a context opens the context chooser at once; if none is chosen, the tick
// is taken back. That setChecked does not emit clicked, so this method is not entered again.
void TWyborFormularzyForm::LoadDaneStaleClick() {
  if (!c_LoadDaneStale->isChecked() || !DataArea().isEmpty())
    return;
  KontekstClick();
  if (DataArea().isEmpty())
    c_LoadDaneStale->setChecked(false);
}

// A deleted subject may be the context: it is looked up again, and the
// context goes when the card file no longer has it.
void TWyborFormularzyForm::KartManagerEventsNotify(void* sender) {
  // The void pointer is first cast to TKemoLIBEventsManager, then down to the derived class. A
  // single cast straight to the derived class could yield a wrong address if the base does not lie
  // at its start.
  auto& events = *static_cast<shell::TKartManagerEventsImpl*>(
      static_cast<core::TKemoLIBEventsManager*>(sender));
  const bool changed = events.Holds(TKartManagerEventID::eid_RecordChange);
  const bool deleted = events.Holds(TKartManagerEventID::eid_Delete);
  if (deleted && !DataArea().isEmpty()) {
    const IntfPtr<IKarotekaPodmiotowQuickAccess_Intf> access = GetQuickAccess();
    // The local copy keeps the UTF-16 buffer passed to Locate alive for the duration of the call.
    const QString context = DataArea();
    // A missing quick access counts like a subject that isn't found: the context is cleared, and a
    // record change in the same notification is not looked at.
    if (!access || access->Locate(reinterpret_cast<const char16_t*>(context.utf16())) == 0) {
      SetDataArea(QString());
      return;
    }
  }
  if (changed) {
    // Setting the same context again rebuilds the caption, which the changed record may have
    // altered.
    SetDataArea(FDataArea);
    UpdateControls();
  }
}

// Checks the right to create documents in the context, then leaves the rest to the owner's
// handler. The window is not closed here. The permissions are compared as ordered values, so those
// from kup_Create upwards pass.
void TWyborFormularzyForm::OKButtonClick() {
  if (GetUserPermission(DataArea()) < TKartotekaUserPermission::kup_Create) {
    core::MessageBoxByIcon(u"Zalogowany użytkownik "_s + MakeLoginCaption(DataArea()) +
                               u" nie ma uprawnień do tworzenia nowych dokumentów w kontekstach."_s,
                           platform::MB_ICONINFORMATION);
    return;
  }
  if (OnUserAction)
    OnUserAction(this, TUserAction::ua_OkClick);
}

// Embedded, this button acts as "Dalej": it calls OnNext and closes nothing.
void TWyborFormularzyForm::CancelButtonClick() {
  if (!FIsChildMode) {
    if (OnUserAction)
      OnUserAction(this, TUserAction::ua_CancelClick);
    reject();
  } else if (OnNext) {
    OnNext(this);
  }
}

// Asks for a refresh of the forms list by setting a flag and closing the dialog. Embedded, the
// surrounding dialog is closed instead; if the window around is not a QDialog, just the flag is
// set. The owner has to read the flag before the next showing, since showEvent resets it.
void TWyborFormularzyForm::ActualClick() {
  FUpdateFormListNow = true;
  auto* containing = FIsChildMode ? qobject_cast<QDialog*>(window()) : this;
  if (containing != nullptr)
    containing->reject();
}

void TWyborFormularzyForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FUpdateFormListNow = false;
  EditFind->setFocus();
  EditFind->selectAll();
  // Rows from an earlier showing are kept. When there are none, the tree is filled first, because
  // the list is filtered by its selected section.
  if (FormsListBox->count() == 0) {
    UpdateFormsTreeView();
    UpdateFormsListBox();
  }
  UpdateControls();
}

// Esc and closing the window end here without passing CancelButtonClick, so the owner is told
// here. ua_CancelClick is sent whatever the result code is.
void TWyborFormularzyForm::done(int result) {
  QDialog::done(result);
  if (OnUserAction)
    OnUserAction(this, TUserAction::ua_CancelClick);
}

// Embedded, Esc and Enter belong to the window around it.
void TWyborFormularzyForm::keyPressEvent(QKeyEvent* event) {
  if (FIsChildMode && (event->key() == Qt::Key_Escape || IsEnterKey(*event))) {
    // An ignored key event travels on to the parent widget, whereas QDialog's own handler would
    // take Esc as a reject of this embedded widget.
    event->ignore();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TWyborFormularzyForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  CenterActual1();
}

// Centres the button in the list and puts the note above it. In a list of 550 by 300 the centre is
// (274, 149); a button of 80 by 24 has its own centre at (39, 11) and so moves to (235, 138). A
// note 32 high then starts at y = 138 - 32 - 10 = 96 and is 530 wide.
void TWyborFormularzyForm::CenterActual1() {
  b_Actual1->adjustSize();
  const QRect area = FormsListBox->rect();
  b_Actual1->move(area.center() - b_Actual1->rect().center());
  // The note above the button, within the list's width.
  const int width = std::max(0, area.width() - 20);
  // The text wraps, so its height follows from the width and has to be asked for again after a
  // resize or a new text.
  const int height = l_FormsFolderNote->heightForWidth(width);
  l_FormsFolderNote->setGeometry(area.left() + 10, b_Actual1->y() - height - 10, width, height);
}

void TWyborFormularzyForm::SetFormsFolder(const QString& folder) {
  FFormsFolder = folder;
  UpdateFolderNote();
}

// The note appears when the whole list is empty and a folder is known; a filter that finds nothing
// does not bring it up.
void TWyborFormularzyForm::UpdateFolderNote() {
  const bool said = FFormsList && FFormsList->empty() && !FFormsFolder.isEmpty();
  // Two cases are told apart for the user: the folder exists but holds no forms, or there is no
  // such folder.
  if (said)
    l_FormsFolderNote->setText(
        QFileInfo(FFormsFolder).isDir()
            ? u"Folder formularzy nie zawiera żadnych formularzy:\n%1"_s.arg(FFormsFolder)
            : u"Nie znaleziono folderu formularzy:\n%1"_s.arg(FFormsFolder));
  l_FormsFolderNote->setVisible(said);
  // Comes after setText, as the note's height depends on the text.
  CenterActual1();
}

// Serves two widgets: the tree, whose focus switches the title between normal and bold, and the
// search field, whose keys control the list.
bool TWyborFormularzyForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TreeView &&
      (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    QFont font = l_Node->font();
    font.setBold(event->type() == QEvent::FocusOut);
    l_Node->setFont(font);
  }
  if (watched == EditFind) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
      SetSearchFocusColour(*EditFind, FIsChildMode && EditFind->hasFocus());
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      // Tested before the general search keys. Embedded, Enter is consumed even without an OnNext
      // handler, so it does not reach the window around and press a button there.
      if (FIsChildMode && IsEnterKey(*key)) {
        if (OnNext)
          OnNext(this);
        return true;
      }
      if (SearchFieldKey(*key, *FormsListBox, [this] { ToggleCurrentCheck(); }))
        return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Rebuilds the tree view and selects its first section. The caller has to call UpdateFormsListBox
// afterwards, since no refresh is left pending.
void TWyborFormularzyForm::UpdateFormsTreeView() {
  // The section tree is built once and then kept, so the date passed is that of the first filling.
  if (!FSectionFormsTree)
    FSectionFormsTree = docview::CreateSectionFormsTree(
        FFormsManager.get(), FOnlineExists, platform::DateToDateTime(QDate::currentDate()));
  {
    // Clearing and selecting would otherwise emit currentItemChanged and start the refresh timer.
    const QSignalBlocker quiet(TreeView);
    TreeView->clear();
    c_offlineOnly->setVisible(FOnlineExists);
    for (qsizetype i = 0; i < FSectionFormsTree->NodeCount(); ++i)
      AddSectionNodes(TreeView->invisibleRootItem(), *FSectionFormsTree->GetNodes(i));
    if (QTreeWidgetItem* first = TreeView->topLevelItem(0)) {
      // Its children keep the state they had.
      first->setExpanded(true);
      TreeView->setCurrentItem(first);
    }
  }
  // Drops a refresh started earlier, for instance by the clear() in SetFormsList, as the callers
  // refill the list themselves.
  EditFindTimer.stop();
}

// Adds the node and then, by recursion, its children under the new item. The node is passed by
// reference because its address is stored in the item.
void TWyborFormularzyForm::AddSectionNodes(QTreeWidgetItem* parent,
                                           const TXJQSectionFormsTreeNode& node) {
  auto* item = new QTreeWidgetItem(parent, {node.Value().Section});
  // Stored as const void*, the type SelectedSection asks for; value() with a different type could
  // give null.
  item->setData(0, kSectionRole, QVariant::fromValue(static_cast<const void*>(&node)));
  for (qsizetype i = 0; i < node.NodeCount(); ++i)
    AddSectionNodes(item, *node.GetNodes(i));
}

// Null when no section is current, as with an empty tree.
const TXJQSectionFormsTreeNode* TWyborFormularzyForm::SelectedSection() const {
  const QTreeWidgetItem* item = TreeView->currentItem();
  if (item == nullptr)
    return nullptr;
  return static_cast<const TXJQSectionFormsTreeNode*>(
      item->data(0, kSectionRole).value<const void*>());
}

// Refills the rows from the shared list and writes the active filters into the title: searching
// for abc with the off-line switch on gives "abc", the section path, then the off-line suffix.
// Ticks come from the list, so refiltering does not lose them.
void TWyborFormularzyForm::UpdateFormsListBox() {
  const TXJQSectionFormsTreeNode* section = SelectedSection();
  const QString search = EditFind->text();
  QString title = GetNodePath(section);
  // A search of blanks alone is left out of the title, though the filter still gets the text as
  // typed.
  if (!search.trimmed().isEmpty())
    title = u'"' + search + u"\" "_s + title;
  if (c_offlineOnly->isChecked())
    title += u", tylko \"off-line\""_s;
  if (c_Ostatnio->isChecked())
    title += u", ostatnio otwierane"_s;
  l_Node->SetFullText(title);

  TFormsListFilter filter;
  filter.SearchText = search;
  filter.OnlyOffLine = c_offlineOnly->isChecked();
  // The filter takes a bare pointer, so this reference has to live until FilterFormsList has run.
  IntfPtr<store::IPelvor_HistoryList> recent;
  if (FUserProfile && c_Ostatnio->isChecked())
    recent = FUserProfile->GetHistoryOpenedForms();
  filter.Recent = recent.get();

  // Without the lock, storing the index in a new item would emit itemChanged before its tick is
  // set. FormsListBoxClickCheck would then read the row as unticked and write Checked = false over
  // a ticked entry.
  FListBoxChangeCheckLock = true;
  FormsListBox->setUpdatesEnabled(false);
  FormsListBox->clear();
  QListWidgetItem* current = nullptr;
  for (const TFormsListItem& shown : FilterFormsList(*FFormsList, section, filter)) {
    auto* item = new QListWidgetItem(shown.Text, FormsListBox);
    FillFormsListItem(*item, shown.Index);
    // The row is found again by symbol, not by number, because its position changes with the
    // filter. The first match wins.
    if (current == nullptr && !LastSelectSymbol.isEmpty() &&
        (*FFormsList)[shown.Index].FParam->GetSymbol() == LastSelectSymbol)
      current = item;
  }
  FormsListBox->setUpdatesEnabled(true);
  if (current != nullptr)
    FormsListBox->setCurrentItem(current);
  FListBoxChangeCheckLock = false;
  // The download button is offered when there are no forms at all, not when a search merely finds
  // none.
  b_Actual1->setVisible(FFormsList->empty() && !filter.OnlyOffLine);
  UpdateFolderNote();
}

// Copies ticks from the shared list to the rows, the opposite way to FormsListBoxClickCheck. It is
// for callers that changed Checked themselves; OnSelect is not fired.
void TWyborFormularzyForm::ShowFormsListChecks() {
  FListBoxChangeCheckLock = true;
  for (int row = 0; row < FormsListBox->count(); ++row) {
    QListWidgetItem* item = FormsListBox->item(row);
    const bool checked = (*FFormsList)[item->data(kIndexRole).toUInt()].Checked;
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  }
  FListBoxChangeCheckLock = false;
}

// The index has to be valid in *FFormsList, and the caller has to hold the lock, since these
// setters emit itemChanged for an item already in the list.
void TWyborFormularzyForm::FillFormsListItem(QListWidgetItem& item, int index) {
  const TRFormsList& entry = (*FFormsList)[static_cast<std::size_t>(index)];
  item.setData(kIndexRole, index);
  item.setData(kShadeRole, static_cast<int>(ShadeOf(*entry.FParam)));
  item.setFlags(item.flags() | Qt::ItemIsUserCheckable);
  item.setCheckState(entry.Checked ? Qt::Checked : Qt::Unchecked);
}

void TWyborFormularzyForm::EditFindChange() {
  SearchTextChanged(*EditFind, LastEditFindText, EditFindTimer);
}

void TWyborFormularzyForm::EditFindTimerFired() {
  // ClearFilterAndChecks calls this directly, so a shot still pending is dropped to avoid a second
  // refill.
  EditFindTimer.stop();
  // Saved before the rows are cleared. With no current row the old symbol stays, so a form hidden
  // by one search becomes current again when a later search shows it.
  if (FormsListBox->currentItem() != nullptr)
    LastSelectSymbol = GetSelectedFormSymbol();
  UpdateFormsListBox();
}

// Copies the ticks of the rows shown into the shared list. Entries hidden by the filter are not
// touched and keep their ticks.
void TWyborFormularzyForm::FormsListBoxClickCheck() {
  if (FListBoxChangeCheckLock)
    return;
  for (int row = 0; row < FormsListBox->count(); ++row) {
    const QListWidgetItem* item = FormsListBox->item(row);
    (*FFormsList)[item->data(kIndexRole).toUInt()].Checked = item->checkState() == Qt::Checked;
  }
  FireSelect();
}

// A double click ticks the form and, in a window of its own, goes on as if OK were pressed, with
// the same permission check. Embedded, it stops at the tick.
void TWyborFormularzyForm::FormsListBoxDblClick() {
  QListWidgetItem* item = FormsListBox->currentItem();
  if (item == nullptr || !(item->flags() & Qt::ItemIsEnabled))
    return;
  {
    // The blocker keeps FormsListBoxClickCheck from running, so the shared entry is set by hand
    // below.
    const QSignalBlocker quiet(FormsListBox);
    item->setCheckState(Qt::Checked);
  }
  (*FFormsList)[item->data(kIndexRole).toUInt()].Checked = true;
  if (!FIsChildMode)
    OKButton->click();
}

// Called for a key in the search field. The list needs a current row here. The entry is changed
// first and the row follows it, with signals blocked so that OnSelect is fired once.
void TWyborFormularzyForm::ToggleCurrentCheck() {
  QListWidgetItem* item = FormsListBox->currentItem();
  TRFormsList& entry = (*FFormsList)[item->data(kIndexRole).toUInt()];
  entry.Checked = !entry.Checked;
  {
    const QSignalBlocker quiet(FormsListBox);
    item->setCheckState(entry.Checked ? Qt::Checked : Qt::Unchecked);
  }
  FireSelect();
}

// Sets the current form's tick to the given state instead of flipping it. Without a current row
// nothing happens and OnSelect is not fired.
void TWyborFormularzyForm::CheckSelected(bool check) {
  QListWidgetItem* item = FormsListBox->currentItem();
  if (item == nullptr)
    return;
  const auto index = item->data(kIndexRole).toUInt();
  if (index >= FFormsList->size())
    return;
  (*FFormsList)[index].Checked = check;
  {
    const QSignalBlocker quiet(FormsListBox);
    item->setCheckState(check ? Qt::Checked : Qt::Unchecked);
  }
  FireSelect();
}

QString TWyborFormularzyForm::GetSelectedFormSymbol() const {
  const QListWidgetItem* item = FormsListBox->currentItem();
  if (item == nullptr)
    return {};
  return (*FFormsList)[item->data(kIndexRole).toUInt()].FParam->GetSymbol();
}

// The current row and its symbol go first; otherwise EditFindTimerFired would save the symbol and
// select the form again.
void TWyborFormularzyForm::ClearFilterAndChecks() {
  FormsListBox->setCurrentItem(nullptr);
  LastSelectSymbol.clear();
  LastEditFindText.clear();
  {
    // The field is cleared silently, which is why LastEditFindText is reset by hand above.
    const QSignalBlocker quiet(EditFind);
    EditFind->clear();
  }
  c_offlineOnly->setChecked(false);
  // Selecting the section may start the timer; the direct call to EditFindTimerFired below stops
  // it and refills the list at once.
  if (QTreeWidgetItem* first = TreeView->topLevelItem(0))
    TreeView->setCurrentItem(first);
  // Runs over the shared list, not the rows, so forms hidden by the filter lose their ticks too.
  for (TRFormsList& entry : *FFormsList)
    entry.Checked = false;
  EditFindTimerFired();
  FireSelect();
}

// Keeps the ticks, unlike ClearFilterAndChecks. The field's signal is not blocked, so the change
// takes the usual path through EditFindChange.
void TWyborFormularzyForm::ClearFilterAndCurrent() {
  FormsListBox->setCurrentItem(nullptr);
  LastSelectSymbol.clear();
  EditFind->clear();
}

bool TWyborFormularzyForm::HasSearchOrCurrent() const {
  return !EditFind->text().isEmpty() || FormsListBox->currentItem() != nullptr;
}

void TWyborFormularzyForm::FireSelect() {
  if (OnSelect)
    OnSelect(this);
}

// Embeds the chooser in the given parent or, with null, turns it back into a dialog. Embedded, it
// belongs to the parent and is destroyed with it; afterwards it has no parent, so the caller has
// to see to its lifetime.
void TWyborFormularzyForm::SetAsChild(QWidget* parent, bool visible) {
  if (parent != nullptr) {
    // Set before setVisible, because showEvent calls UpdateControls, which reads the mode.
    FIsChildMode = true;
    setParent(parent, Qt::Widget);
    if (parent->layout() != nullptr)
      parent->layout()->addWidget(this);
    OKButton->setDefault(false);
    OKButton->setVisible(false);
    CancelButton->setVisible(false);
    CancelButton->setText(u"Dalej"_s);
    CancelButton->setDefault(true);
    // setParent hides a widget, so its visibility has to be set again afterwards; the same holds
    // for the other branch.
    setVisible(visible);
  } else {
    FIsChildMode = false;
    // Done while parentWidget() still gives the old parent; after setParent(nullptr) its layout
    // could no longer be reached from here.
    if (parentWidget() != nullptr && parentWidget()->layout() != nullptr)
      parentWidget()->layout()->removeWidget(this);
    setParent(nullptr, Qt::Dialog);
    setVisible(visible);
    CancelButton->setDefault(false);
    CancelButton->setText(u"Anuluj"_s);
    OKButton->setDefault(true);
    // The focus colour is used in embedded mode, so one left over from it is taken off.
    SetSearchFocusColour(*EditFind, false);
    OKButton->setVisible(true);
    CancelButton->setVisible(true);
  }
  UpdateControls();
}

}  // namespace blankor::dialogs
