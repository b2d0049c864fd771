// Zoom of the pages and scale of the window's own controls, the page
// layout tool bar that pops up under its button, the go-to page menu and
// the window's keyboard short-cuts.
#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

#include "core/app/guarded_connect.h"
#include "core/app/guarded_slot.h"
#include "core/text/text_utils.h"
#include "docview/view/dokument.h"
#include "docview/view/pages_viewer.h"
#include "docview/view/rysownik.h"
#include "docview/view/view_seams.h"
#include "shell/viewer/documents_form.h"
#include "shell/viewer/find_tool_bar.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;
using docview::TPVRealignType;

namespace {

// Zooming goes by a factor, so a step in and a step out cancel: 1 becomes 1.2, then 1.44, and
// divides back the same way. bLoupeClick tests the limits before it steps, so the scale it asks
// for may pass them: from 1, the ninth step in asks for about 5.16.
constexpr double kZoomStep = 1.2;
constexpr double kMaxZoom = 5;
constexpr double kMinZoom = 0.01;
constexpr double kScaleStep = 0.1;
constexpr double kMinScale = 1.0;
constexpr double kMaxScale = 1.5;
constexpr int kMaxColumns = 6;
constexpr int kPageMenuCaptionLength = 25;

// The flags are independent: Proportional picks the horizontal half of the type, VertFit the
// vertical half.
TPVRealignType RealignTypeOf(bool Proportional, bool VertFit) {
  if (Proportional && VertFit)
    return TPVRealignType::pvrt_HorzOrgVertFit;
  if (Proportional)
    return TPVRealignType::pvrt_HorzOrgVertOrg;
  if (VertFit)
    return TPVRealignType::pvrt_HorzFitVertFit;
  return TPVRealignType::pvrt_HorzFitVertOrg;
}

// Page i of the viewer, counted over all its documents.
docview::TFMRysownik* PageAt(const docview::TFMPagesViewer& viewer, int32_t index) {
  // An index outside the pages gives null, so callers may pass a key's or menu item's number
  // unchecked but must test the result.
  return index >= 0 && index < viewer.RysownikCount() ? viewer.GetRysownik(index) : nullptr;
}

QToolButton* NewBarButton(QToolBar* bar, const QString& name, const QString& text) {
  auto* button = new QToolButton(bar);
  button->setObjectName(name);
  button->setText(text);
  bar->addWidget(button);
  return button;
}

}  // namespace

// Has to run after ErrorStatusPanel and the loupe and size buttons exist, and before UpdateScale
// or GotoPageMenu, which use what is created here without a null test.
void TDocumentsForm::BuildRealignToolBar() {
  bScaleType->setText(u"1:1"_s);
  bScaleType->setToolTip(u"Rzeczywisty rozmiar"_s);
  bRealignMenu = NewBarButton(ErrorStatusPanel, u"bRealignMenu"_s, u"Układ"_s);
  bGotoPage = NewBarButton(ErrorStatusPanel, u"bGotoPage"_s, u"Strony"_s);
  FGotoPageMenu = new QMenu(this);
  FGotoPageMenu->setObjectName(u"GotoPageMenu"_s);

  core::GuardedConnect(bLoupeInc, &QToolButton::clicked, this,
                       [this] { bLoupeClick(TLoupe::ZoomIn); });
  core::GuardedConnect(bLoupeDec, &QToolButton::clicked, this,
                       [this] { bLoupeClick(TLoupe::ZoomOut); });
  core::GuardedConnect(bScaleType, &QToolButton::clicked, this,
                       [this] { bLoupeClick(TLoupe::ActualSize); });
  core::GuardedConnect(sbSizeInc, &QToolButton::clicked, this, [this] { sbSizeIncClick(); });
  core::GuardedConnect(sbSizeDec, &QToolButton::clicked, this, [this] { sbSizeDecClick(); });
  core::GuardedConnect(bRealignMenu, &QToolButton::clicked, this, [this] { bRealignMenuClick(); });
  core::GuardedConnect(bGotoPage, &QToolButton::clicked, this, [this] { bGotoPageClick(); });

  RealignToolBar = new QFrame(this);
  RealignToolBar->setObjectName(u"RealignToolBar"_s);
  RealignToolBar->setFrameShape(QFrame::StyledPanel);
  RealignToolBar->setAutoFillBackground(true);
  auto* row = new QHBoxLayout(RealignToolBar);
  // Column count 0 has a button of its own, so there are seven. Auto-exclusive buttons with one
  // parent form a group: checking one unchecks the others.
  for (int columns = 0; columns <= kMaxColumns; ++columns) {
    auto* button = new QToolButton(RealignToolBar);
    button->setObjectName(u"SpeedButton%1"_s.arg(columns));
    button->setText(columns == 0 ? u"---"_s : QString::number(columns));
    button->setCheckable(true);
    button->setAutoExclusive(true);
    row->addWidget(button);
    FColumnButtons.push_back(button);
    core::GuardedConnect(button, &QToolButton::clicked, this,
                         [this, columns] { mColClick(columns); });
  }
  cRealignProportional = new QCheckBox(u" %"_s, RealignToolBar);
  cRealignProportional->setObjectName(u"cRealignProportional"_s);
  cRealignProportional->setToolTip(u"Zachowaj proporcje"_s);
  cRealignVertFit = new QCheckBox(u"↕"_s, RealignToolBar);
  cRealignVertFit->setObjectName(u"cRealignVertFit"_s);
  cRealignVertFit->setToolTip(u"Dopasuj do wysokości"_s);
  row->addWidget(cRealignProportional);
  row->addWidget(cRealignVertFit);
  // Unlike toggled, clicked is not emitted by setChecked, so setting the boxes from code starts no
  // new layout. Either box sends both states, as the type depends on the pair.
  for (QCheckBox* box : {cRealignProportional, cRealignVertFit})
    core::GuardedConnect(box, &QCheckBox::clicked, this, [this] {
      bRealignTypeClick(cRealignProportional->isChecked(), cRealignVertFit->isChecked());
    });
  RealignToolBar->hide();
}

// Only the horizontal scale is read and stepped; the vertical one is passed as 1. At a limit the
// method returns before Realign, so the pages are not laid out again for nothing.
void TDocumentsForm::bLoupeClick(TLoupe Loupe) {
  docview::TFMPagesViewer* viewer = ActivePagesViewer();
  const double zoom = viewer->PageScale().x();
  switch (Loupe) {
    case TLoupe::ZoomIn:
      if (zoom >= kMaxZoom)
        return;
      viewer->SetPageScale({zoom * kZoomStep, 1});
      break;
    case TLoupe::ZoomOut:
      if (zoom <= kMinZoom)
        return;
      viewer->SetPageScale({zoom / kZoomStep, 1});
      break;
    case TLoupe::ActualSize:
      viewer->SetPageScale({1, 1});
      break;
  }
  viewer->Realign();
}

void TDocumentsForm::sbSizeIncClick() {
  // Adding 0.1 repeatedly is inexact, so the limit is tested with half a step of tolerance: about
  // 1.4 is below 1.45 and steps to about 1.5, which is not and stays.
  if (FScale.x() < kMaxScale - kScaleStep / 2) {
    const double s = FScale.x() + kScaleStep;
    FScale = QPointF(s, s);
    UpdateScale();
  }
  UpdateMenu();
}

void TDocumentsForm::sbSizeDecClick() {
  if (FScale.x() > kMinScale + kScaleStep / 2) {
    const double s = FScale.x() - kScaleStep;
    FScale = QPointF(s, s);
    UpdateScale();
  }
  UpdateMenu();
}

void TDocumentsForm::UpdateScale() {
  const double s = FScale.x();
  docview::PageViewSettings().PanelScale = QPointF(s, s);
  FScaledFont = font();
  // The size comes from the application's font, not from the controls' present one, so repeated
  // calls do not compound: with 10 points and a scale of 1.2 it is 12 each time.
  FScaledFont->setPointSizeF(QApplication::font().pointSizeF() * s);
  const QList<QWidget*> parts{ErrorStatusPanel, ErrorScrollBox, TabControlLayout, RealignToolBar,
                              PrintToolBar};
  for (QWidget* part : parts)
    part->setFont(*FScaledFont);
  // This bar may be absent; the parts listed above must exist by now.
  if (TreeViewToolBar)
    TreeViewToolBar->setFont(*FScaledFont);
  UpdateTopAreaHeight();
  ActivePagesViewer()->Realign();
}

void TDocumentsForm::bRealignTypeClick(bool Proportional, bool VertFit) {
  SzybkoZamknijRealignToolbar = true;
  docview::TFMPagesViewer* viewer = ActivePagesViewer();
  const TPVRealignType type = RealignTypeOf(Proportional, VertFit);
  // An unchanged type costs no new layout, but the flag above is set and the menu updated all the
  // same.
  if (type != viewer->RealignType()) {
    viewer->SetRealignType(type);
    viewer->Realign();
  }
  UpdateMenu();
}

// Refilled at each call, as documents and pages may have changed. Clearing deletes the actions the
// menu owns, so no pointer to an earlier item may be kept.
QMenu* TDocumentsForm::GotoPageMenu() {
  FGotoPageMenu->clear();
  FillGotoPageMenu(*FGotoPageMenu);
  return FGotoPageMenu;
}

// The short-cuts are shown only: the window's keys reach the pages.
void TDocumentsForm::FillGotoPageMenu(QMenu& Menu) {
  docview::TFMPagesViewer* viewer = ActivePagesViewer();
  const bool several = viewer->DokumentyCount() > 1;
  // The index runs on across documents while p starts again in each: after a document of three
  // pages, the next one's first page reads "str.1" with its caption, yet carries index 3, the
  // number PageAt expects.
  int32_t index = 0;
  for (int32_t d = 0; d < viewer->DokumentyCount(); ++d) {
    docview::TFMDokument* document = viewer->GetDokument(d);
    for (int32_t p = 0; p < document->RysownikCount(); ++p, ++index) {
      // The page number is filled in before the caption, so a percent sign in the caption is not
      // taken for a place marker.
      const QString text = several ? u"str.%1 - %2"_s.arg(p + 1).arg(core::ShortenText(
                                         document->GetShortCaption(), kPageMenuCaptionLength, 0))
                                   : u"str.%1"_s.arg(index + 1);
      QAction* item = Menu.addAction(text);
      if (index < 10) {
        item->setShortcut(QKeySequence(u"Ctrl+%1"_s.arg((index + 1) % 10)));
        item->setShortcutContext(Qt::WidgetShortcut);
      }
      item->setData(index);
      core::GuardedConnect(item, &QAction::triggered, this,
                           [this, index] { PagesListItemOnClick(index); });
    }
  }
}

void TDocumentsForm::bGotoPageClick() {
  // This call refills the menu as well as testing it, so it must come before the popup.
  if (GotoPageMenu()->isEmpty())
    return;
  FGotoPageMenu->popup(bGotoPage->mapToGlobal(QPoint(0, bGotoPage->height())));
}

void TDocumentsForm::ScrollActiveViewerToPage(int32_t Index) {
  docview::TFMPagesViewer* viewer = ActivePagesViewer();
  if (docview::TFMRysownik* page = PageAt(*viewer, Index))
    viewer->ScrollToRysownik(page);
}

// True means the key was used up; false lets it travel on. Both keyPressEvent and the event filter
// rely on this.
bool TDocumentsForm::HandleWindowKey(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers();
  const bool ctrl = mods & Qt::ControlModifier;
  const bool shift = mods & Qt::ShiftModifier;
  const bool keypad = mods & Qt::KeypadModifier;
  const int key = event->key();
  if (!ctrl)
    return false;
  if (!keypad && key == Qt::Key_0) {
    OpenPagesFindTree();
    return true;
  }
  if (!keypad && key >= Qt::Key_1 && key <= Qt::Key_9) {
    // Ctrl+3 asks for index 2. With no such page the key is reported as unused.
    docview::TFMRysownik* page = PageAt(*ActivePagesViewer(), key - Qt::Key_1);
    if (!page)
      return false;
    ActivePagesViewer()->ScrollToRysownik(page);
    return true;
  }
  // Where plus is typed as Shift with the equals key, either key code may arrive, so both count
  // with Shift. Without Shift, equals means actual size below.
  if ((keypad && key == Qt::Key_Plus) || (shift && (key == Qt::Key_Plus || key == Qt::Key_Equal))) {
    bLoupeClick(TLoupe::ZoomIn);
    return true;
  }
  if (key == Qt::Key_Minus) {
    bLoupeClick(TLoupe::ZoomOut);
    return true;
  }
  if (!shift && key == Qt::Key_Equal) {
    bLoupeClick(TLoupe::ActualSize);
    return true;
  }
  const int tabs = TabControl->count();
  if (key == Qt::Key_Tab && !shift && tabs > 0) {
    TabControl->setCurrentIndex((TabControl->currentIndex() + 1) % tabs);
    return true;
  }
  if ((key == Qt::Key_Backtab || (key == Qt::Key_Tab && shift)) && tabs > 0) {
    // Adding the tab count keeps the dividend from going negative: from tab 0 of 3 the result is
    // 2. The test for tabs also prevents a division by zero.
    TabControl->setCurrentIndex((TabControl->currentIndex() - 1 + tabs) % tabs);
    return true;
  }
  return false;
}

void TDocumentsForm::keyPressEvent(QKeyEvent* event) {
  if ((event->modifiers() & Qt::AltModifier) && event->key() == Qt::Key_F3) {
    TabControlPopupMenuRemoveClick();
    event->accept();
    return;
  }
  if (HandleWindowKey(event)) {
    event->accept();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

bool TDocumentsForm::eventFilter(QObject* watched, QEvent* event) {
  bool filtered = false;
  // The result starts as false, so if the guarded body ends before assigning it, the event counts
  // as not filtered.
  core::RunGuarded([&] { filtered = FilterWindowEvent(watched, event); });
  return filtered;
}

bool TDocumentsForm::FilterWindowEvent(QObject* watched, QEvent* event) {
  // Ctrl+Tab would move the focus before the window saw it.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & Qt::ControlModifier) &&
        (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && HandleWindowKey(key))
      return true;
  }
  // Returning here uses up the click and also keeps it from reaching HideToolBars below, which
  // other presses trigger without being used up.
  if (event->type() == QEvent::MouseButtonPress &&
      (watched == FastInfoPanel || watched == FastInfoLabel)) {
    FastInfoClick(watched);
    return true;
  }
  if (event->type() == QEvent::MouseButtonPress)
    HideToolBars();
  if (event->type() == QEvent::Resize && watched == MilkRectangle->parentWidget()) {
    MilkRectangle->setGeometry(MilkRectangle->parentWidget()->rect());
    PlaceFastInfoPanel();
  }
  // Also reached for the parent of MilkRectangle, as the branch above does not return.
  if (event->type() == QEvent::Resize)
    ErrorBoxRectangleResize(watched);
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace blankor::shell
