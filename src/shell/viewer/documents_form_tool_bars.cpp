// The three small tool bars of a viewer window that pop up under their
// buttons: the page layout, printing and the find tree. One timer hides a
// bar once the mouse (layout, printing) or the focus (find tree) has left it.
#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "core/app/guarded_connect.h"
#include "docview/panels/go_to_tree.h"
#include "docview/view/dokument.h"
#include "docview/view/field_rectangle.h"
#include "docview/view/pages_viewer.h"
#include "docview/view/rysownik.h"
#include "docview/view/view_seams.h"
#include "shell/viewer/documents_form.h"
#include "shell/viewer/find_tool_bar.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;
using docview::TPVRealignType;

namespace {

// The timer's own interval doubles as the closing state. At 100 ms it polls while the pointer or
// focus is on the bar; a longer interval means a tick has already found it gone, and the next tick
// that still finds it gone closes the bar.
constexpr int kToolBarNear = 100;
constexpr int kToolBarLinger = 1500;
constexpr int kFocusLeftGrace = 200;
constexpr int kMaxColumns = 6;

QToolButton* NewBarButton(QWidget* bar, const QString& name, const QString& text) {
  auto* button = new QToolButton(bar);
  button->setObjectName(name);
  button->setText(text);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The bar must have its layout before the first button is made, since the button is placed
  // through it.
  bar->layout()->addWidget(button);
  return button;
}

// The strip's action that holds the widget.
QAction* ActionOf(QToolBar& bar, QWidget* widget) {
  // Yields null when the widget isn't on the strip; QToolBar::insertWidget then appends at the end
  // instead of inserting.
  for (QAction* action : bar.actions())
    if (bar.widgetForAction(action) == widget)
      return action;
  return nullptr;
}

// The selection of an edit or memo, else nothing.
struct TSelection {
  int start = 0;
  int length = 0;
};

// QTextEdit and QPlainTextEdit have no common base that offers textCursor(), hence the template.
// False means the widget is of another class and selection is untouched, so the caller can try the
// next class.
template <class TEdit>
bool ReadCursor(QWidget* widget, TSelection& selection) {
  auto* edit = qobject_cast<TEdit*>(widget);
  if (!edit)
    return false;
  const QTextCursor cursor = edit->textCursor();
  selection = {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
  return true;
}

template <class TEdit>
bool WriteCursor(QWidget* widget, const TSelection& selection) {
  auto* edit = qobject_cast<TEdit*>(widget);
  if (!edit)
    return false;
  // textCursor() hands out a copy, so the edit's caret doesn't move until setTextCursor. The first
  // setPosition drops the anchor, the second drags the caret: start 3 and length 5 select 3 to 8,
  // while length 0 just places the caret.
  QTextCursor cursor = edit->textCursor();
  cursor.setPosition(selection.start);
  cursor.setPosition(selection.start + selection.length, QTextCursor::KeepAnchor);
  edit->setTextCursor(cursor);
  return true;
}

// With nothing selected, start is the caret position and length is 0. A widget that is none of the
// three edit classes gives 0 and 0, and RestoreSelection does nothing to it.
TSelection SelectionOf(QWidget* widget) {
  TSelection selection;
  if (auto* line = qobject_cast<QLineEdit*>(widget)) {
    // QLineEdit reports selectionStart() as -1 without a selection, so the caret position is taken
    // instead.
    if (line->hasSelectedText())
      selection = {line->selectionStart(), line->selectionLength()};
    else
      selection.start = line->cursorPosition();
    return selection;
  }
  if (!ReadCursor<QTextEdit>(widget, selection))
    ReadCursor<QPlainTextEdit>(widget, selection);
  return selection;
}

void RestoreSelection(QWidget* widget, const TSelection& selection) {
  if (auto* line = qobject_cast<QLineEdit*>(widget)) {
    line->setSelection(selection.start, selection.length);
    return;
  }
  if (!WriteCursor<QTextEdit>(widget, selection))
    WriteCursor<QPlainTextEdit>(widget, selection);
}

// Accepts null because the find bar is created on first use. isHidden() tells whether the bar
// itself was hidden, so an open bar still counts as shown while its window isn't visible.
bool Shown(const QWidget* bar) {
  return bar && !bar->isHidden();
}

}  // namespace

void TDocumentsForm::BuildPopUpToolBars() {
  bPrintMenu = new QToolButton(ErrorStatusPanel);
  bPrintMenu->setObjectName(u"bPrintMenu"_s);
  bPrintMenu->setArrowType(Qt::DownArrow);
  bPrintMenu->setToolTip(u"Drukuj, Twórz PDF, Wyślij jako PDF"_s);
  ErrorStatusPanel->insertWidget(ActionOf(*ErrorStatusPanel, bGoto), bPrintMenu);
  core::GuardedConnect(bPrintMenu, &QToolButton::clicked, this, [this] { bPrintMenuClick(); });

  // Its commands are the printing's.
  PrintToolBar = new QFrame(this);
  PrintToolBar->setObjectName(u"PrintToolBar"_s);
  PrintToolBar->setFrameShape(QFrame::StyledPanel);
  PrintToolBar->setAutoFillBackground(true);
  // The layout installs itself on the frame, and NewBarButton relies on it.
  new QHBoxLayout(PrintToolBar);
  const auto printButton = [this](const QString& name, const QString& text, TPrintType type) {
    core::GuardedConnect(NewBarButton(PrintToolBar, name, text), &QToolButton::clicked, this,
                         [this, type] { PrintAs(type); });
  };
  printButton(u"bToPrint"_s, u"Drukuj"_s, TPrintType::pt_ToPrinter);
  printButton(u"bToPDF"_s, u"Twórz PDF"_s, TPrintType::pt_ToPDF);
  printButton(u"bToPDFViaEmail"_s, u"Wyślij jako PDF"_s, TPrintType::pt_ToPDFViaEmail);
  core::GuardedConnect(bPrint, &QToolButton::clicked, this, [this] { Print(); });
  // Without an explicit hide, a child made before its window is shown would appear together with
  // the window.
  PrintToolBar->hide();

  core::GuardedConnect(bGoto, &QToolButton::clicked, this, [this] { bGotoClick(); });
  // The signal covers the whole application, so the handler also hears of focus moves that have
  // nothing to do with the find tree and must filter them.
  core::GuardedConnect(qApp, &QApplication::focusChanged, &FAliveGuard,
                       [this](QWidget* old, QWidget* now) { TreeViewToolBarExit(old, now); });

  ToolBarTimer.setInterval(kToolBarNear);
  core::GuardedConnect(&ToolBarTimer, &QTimer::timeout, this, [this] { ToolbarTimerTimer(); });
}

// Creates the bar on first call, so even HideFindToolBar may be what builds it. Code that only
// asks whether it is open tests TreeViewToolBar through Shown instead.
TFindToolBar& TDocumentsForm::FindToolBar() {
  if (!TreeViewToolBar) {
    TreeViewToolBar = new TFindToolBar(this);
    if (FScaledFont)
      TreeViewToolBar->setFont(*FScaledFont);
    TreeViewToolBar->OnGo = [this](core::TKemoLibTreeNode* Node) {
      bGotoTreeViewToobarClick(Node);
    };
    TreeViewToolBar->OnCancel = [this] { HideFindToolBar(); };
  }
  return *TreeViewToolBar;
}

// Opens one bar at a time, as the bars share the timer and its interval. The others are closed
// first because closing stops the timer and resets the precise fit, which would undo the steps
// below. The bar needs its final size beforehand, since its width decides its place.
void TDocumentsForm::ShowPopUpToolBar(QWidget* Bar, QWidget* Button) {
  HideToolBars();
  ActivePagesViewer()->SetPreciseFitText(true);
  // Bars are children of the form, so the place is computed in form coordinates. In a window 800
  // wide, a bar of 200 under a button centred at 760 would start at 660 and is held at 600. The
  // inner max keeps the upper bound from falling below 0, which std::clamp doesn't allow; a bar
  // wider than the window starts at 0.
  const QPoint below = Button->mapTo(this, QPoint(Button->width() / 2, Button->height()));
  // Centred under its button, as far as the window lets it.
  Bar->move(std::clamp(below.x() - Bar->width() / 2, 0, std::max(0, width() - Bar->width())),
            below.y());
  Bar->show();
  Bar->raise();
  ToolBarTimer.setInterval(kToolBarNear);
  ToolBarTimer.start();
}

// Stops the shared timer and puts the precise fit back to the viewer's AllPreciseFitText, undoing
// the forced true of ShowPopUpToolBar.
void TDocumentsForm::HidePopUpToolBar(QWidget* Bar) {
  Bar->hide();
  ToolBarTimer.stop();
  ActivePagesViewer()->SetPreciseFitText(ActivePagesViewer()->AllPreciseFitText());
}

// Folds the realign type into two independent checks: pvrt_HorzOrgVertFit sets both,
// pvrt_HorzOrgVertOrg just the first, pvrt_HorzFitVertFit just the second, and other types
// neither.
void TDocumentsForm::SetRealignChecksFromViewer() {
  const TPVRealignType type = ActivePagesViewer()->RealignType();
  cRealignProportional->setChecked(type == TPVRealignType::pvrt_HorzOrgVertOrg ||
                                   type == TPVRealignType::pvrt_HorzOrgVertFit);
  cRealignVertFit->setChecked(type == TPVRealignType::pvrt_HorzFitVertFit ||
                              type == TPVRealignType::pvrt_HorzOrgVertFit);
}

void TDocumentsForm::ShowRealignToolBar() {
  SzybkoZamknijRealignToolbar = false;
  SetRealignChecksFromViewer();
  // Index 0 has a button too, so FColumnButtons must hold kMaxColumns + 1 entries.
  for (int columns = 0; columns <= kMaxColumns; ++columns)
    FColumnButtons[columns]->setChecked(columns == ActivePagesViewer()->PagesColumnsCount());
  RealignToolBar->adjustSize();
  ShowPopUpToolBar(RealignToolBar, bRealignMenu);
}

void TDocumentsForm::HideRealignToolBar() {
  HidePopUpToolBar(RealignToolBar);
}

void TDocumentsForm::ShowPrintToolBar() {
  SzybkoZamknijPrintToolBar = false;
  PrintToolBar->adjustSize();
  ShowPopUpToolBar(PrintToolBar, bPrintMenu);
}

void TDocumentsForm::HidePrintToolBar() {
  HidePopUpToolBar(PrintToolBar);
}

void TDocumentsForm::ShowFindToolBar() {
  SzybkoZamknijTreeViewToolbar = false;
  // Must come before the bar takes the focus at the end of this method. A widget already
  // remembered is kept.
  if (!FFocusBeforeTreeViewOpen)
    RememberFocusBeforeFindToolBar();
  TFindToolBar& bar = FindToolBar();
  ShowPopUpToolBar(&bar, bGoto);
  // A bar too wide or too low for the window is made to fit.
  const QWidget* client = centralWidget();
  // Width is cut to the window's and the bottom to that of the central widget, with the top left
  // in place. A bar of 900 in a window of 800 was put at 0 and now fills the width exactly.
  QRect place = bar.geometry();
  place.setWidth(std::min(place.width(), width()));
  const int bottom = client->mapTo(this, QPoint(0, client->height())).y();
  if (place.bottom() > bottom)
    place.setBottom(bottom);
  bar.setGeometry(place);
  bar.bCollapseTreeviewToolBar->show();
  bar.bGotoTreeViewToobar->setDefault(true);
  bar.eFindTreeViewToolBar->setFocus(Qt::PopupFocusReason);
}

// Closes the bar, then hands the focus on: to the remembered widget with its selection if there is
// one, else to the open field editor, else to the viewer. Hiding comes before the focus moves,
// because TreeViewToolBarExit ignores a hidden bar and would otherwise call back into this method.
void TDocumentsForm::HideFindToolBar() {
  TFindToolBar& bar = FindToolBar();
  bar.bGotoTreeViewToobar->setDefault(false);
  HidePopUpToolBar(&bar);
  docview::TFMPagesViewer* viewer = ActivePagesViewer();
  docview::IMainFieldEditor* editor = viewer->GetFieldEditor();
  if (editor) {
    // The editor's keys come through its page view.
    viewer->setFocus(Qt::OtherFocusReason);
    editor->SetFocus(true);
  }
  if (QWidget* focus = FFocusBeforeTreeViewOpen) {
    focus->setFocus(Qt::OtherFocusReason);
    RestoreSelection(focus, {FFocusBeforeTreeViewOpenSelStart, FFocusBeforeTreeViewOpenSelLength});
    ForgetFocusBeforeFindToolBar();
  } else if (!editor) {
    viewer->setFocus(Qt::OtherFocusReason);
  }
}

void TDocumentsForm::RememberFocusBeforeFindToolBar() {
  QWidget* focus = QApplication::focusWidget();
  // Leaves the memory as it was when nothing has the focus, or when it lies outside this form or
  // inside the find bar itself, which is no place to return to.
  if (!focus || !isAncestorOf(focus) || (TreeViewToolBar && TreeViewToolBar->isAncestorOf(focus)))
    return;
  FFocusBeforeTreeViewOpen = focus;
  const TSelection selection = SelectionOf(focus);
  FFocusBeforeTreeViewOpenSelStart = selection.start;
  FFocusBeforeTreeViewOpenSelLength = selection.length;
}

void TDocumentsForm::ForgetFocusBeforeFindToolBar() {
  FFocusBeforeTreeViewOpen = nullptr;
}

void TDocumentsForm::HideToolBars() {
  if (Shown(RealignToolBar))
    HideRealignToolBar();
  if (Shown(PrintToolBar))
    HidePrintToolBar();
  if (Shown(TreeViewToolBar))
    HideFindToolBar();
}

void TDocumentsForm::bRealignMenuClick() {
  if (RealignToolBar->isHidden())
    ShowRealignToolBar();
  else
    HideRealignToolBar();
}

void TDocumentsForm::bPrintMenuClick() {
  if (PrintToolBar->isHidden())
    ShowPrintToolBar();
  else
    HideToolBars();
}

void TDocumentsForm::bGotoClick() {
  docview::TFMPagesViewer* viewer = ActivePagesViewer();
  // The button toggles: a second click closes the bar. A viewer with no documents has no tree to
  // open.
  if (viewer->DokumentyCount() == 0 || Shown(TreeViewToolBar)) {
    HideFindToolBar();
    return;
  }
  FindToolBar().OpenTree(*viewer, TFindToolBar::TFindTree::Fields);
  ShowFindToolBar();
}

void TDocumentsForm::OpenPagesFindTree() {
  FindToolBar().OpenTree(*ActivePagesViewer(), TFindToolBar::TFindTree::Pages);
  ShowFindToolBar();
}

// The node's symbol decides what type its element is cast to, so both must agree. A null node or
// an unknown symbol scrolls nowhere but still closes the bar.
void TDocumentsForm::bGotoTreeViewToobarClick(core::TKemoLibTreeNode* Node) {
  docview::TFMPagesViewer* viewer = ActivePagesViewer();
  if (Node && Node->Symbol() == docview::kGoToFieldNode) {
    auto* field = static_cast<docview::TFieldRectangle*>(Node->Element());
    viewer->ScrollToRysownik(field->Rysownik());
    if (viewer->StartEditor(field, false, false))
      if (docview::IMainFieldEditor* editor = viewer->GetFieldEditor())
        viewer->ScrollToFieldEditor(editor);
  } else if (Node && Node->Symbol() == docview::kGoToPageNode) {
    viewer->ScrollToRysownik(static_cast<docview::TFMRysownik*>(Node->Element()));
  } else if (Node && Node->Symbol() == docview::kGoToFormNode) {
    auto* document = static_cast<docview::TFMDokument*>(Node->Element());
    // A document without a single Rysownik has nothing to scroll to.
    if (document->RysownikCount() > 0)
      viewer->ScrollToRysownik(document->GetRysownik(0));
  }
  // Forgotten before hiding, so the focus goes to the editor just started or to the viewer.
  // Cancelling skips this step and so returns to the earlier widget.
  ForgetFocusBeforeFindToolBar();
  HideFindToolBar();
}

// Closes at once when the focus passes from inside the bar to another widget of the application.
// With Now null, as when another application is activated, the timer decides instead.
void TDocumentsForm::TreeViewToolBarExit(QWidget* Old, QWidget* Now) {
  if (Shown(TreeViewToolBar) && Old && Now && TreeViewToolBar->isAncestorOf(Old) &&
      !TreeViewToolBar->isAncestorOf(Now))
    HideFindToolBar();
}

void TDocumentsForm::ToolbarTimerTimer() {
  const QPoint mouse = mapFromGlobal(QCursor::pos());
  // Handles one mouse-driven bar per tick. Once the pointer is off it, the first tick stretches
  // the interval from 100 to 1500 ms and the next hides the bar, unless the pointer is back by
  // then. A bar never entered thus closes about 1600 ms after opening. With closeQuickly the first
  // tick outside already hides it.
  const auto tickUnderMouse = [&](QWidget* bar, bool closeQuickly, void (TDocumentsForm::*hide)()) {
    if (!Shown(bar))
      return;
    if (bar->geometry().contains(mouse))
      ToolBarTimer.setInterval(kToolBarNear);
    else if (closeQuickly || ToolBarTimer.interval() != kToolBarNear)
      (this->*hide)();
    else
      ToolBarTimer.setInterval(kToolBarLinger);
  };
  tickUnderMouse(RealignToolBar, SzybkoZamknijRealignToolbar, &TDocumentsForm::HideRealignToolBar);
  tickUnderMouse(PrintToolBar, SzybkoZamknijPrintToolBar, &TDocumentsForm::HidePrintToolBar);
  if (!Shown(TreeViewToolBar))
    return;
  // The find tree follows the focus, not the pointer. Focus inside keeps the 100 ms polling and
  // cancels a pending close.
  if (QWidget* focus = QApplication::focusWidget(); focus && TreeViewToolBar->isAncestorOf(focus)) {
    ToolBarTimer.setInterval(kToolBarNear);
    return;
  }
  // Same two-step close with a shorter wait: the first tick without focus grants 200 ms, the
  // second closes the bar.
  if (SzybkoZamknijTreeViewToolbar || ToolBarTimer.interval() != kToolBarNear)
    HideFindToolBar();
  else
    ToolBarTimer.setInterval(kFocusLeftGrace);
}

}  // namespace blankor::shell
