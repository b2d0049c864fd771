/*
 * Turns the owner's answers into a painted sheet. UpdateSize fits the paper to the window and sets
 * the zoom and origin. UpdatePanels then makes one panel per page of the current sheet, and
 * UpdatePanelsPosition lays them out through TPreviewSheetValues, which lets the owner's events
 * override the page setup. The three must run in that order, as UpdateAndRepaint does, because
 * panels take the zoom when built or reused and the layout needs both. Resizing hides the panels
 * and leaves their rebuilding to a short timer. Painting only draws what is already laid out.
 */
#include "print/preview/print_preview.h"

#include <algorithm>
#include <cstdlib>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "core/app/guarded_connect.h"
#include "formdef/drawing/scaler.h"
#include "formdef/figures/figure_definition.h"
#include "formdef/forms/formul_definition.h"
#include "platform/exceptions.h"
#include "print/printers/paper_printer.h"
#include "print/sheets/sheet_layout.h"
#include "print/sheets/sheet_page_panel.h"
#include "print/views/page_panel.h"

namespace blankor::print {

namespace {

constexpr QStringView kUnit = u"UGorv2VCLFormulsViewers";
// In pixels, for each axis on its own: a release 3 right and 3 down of the press is still a click,
// one 4 right is not.
constexpr int kClickTolerance = 3;
constexpr QColor kPaper(0xF6, 0xF6, 0xF6);

// Holds the busy cursor for its life, however the work ends.
class TBusyCursor {
 public:
  TBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
  // Qt stacks override cursors, so a copy would restore twice and take away a cursor set
  // elsewhere.
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
};

}  // namespace

// The sheet values of the page setup, replaced by the owner's answers.
class TGorv2VCLCustomPrintDocumentViewer::TPreviewSheetValues : public TSheetValues {
 public:
  // The setup is asked from the owner here, once per object, so one layout pass works on one setup
  // even though PagesSetup() may answer differently later.
  TPreviewSheetValues(TGorv2VCLCustomPrintDocumentViewer& Viewer, qsizetype SheetIndex)
      : TSheetValues(Viewer.PagesSetup(), SheetIndex, Viewer.DualPagesMode()), V(Viewer) {}

  // The setup's own angle goes in as the starting value, so a handler that leaves it alone changes
  // nothing. The scale and the small page angle below work the same way.
  int32_t LargePageAngle() override {
    int32_t angle = TSheetValues::LargePageAngle();
    if (V.OnGetLargePageAngle)
      V.OnGetLargePageAngle(&V, angle);
    return angle;
  }
  TScaleXY LargePageScale() override {
    TScaleXY scale = TSheetValues::LargePageScale();
    if (V.OnGetLargePageScale)
      V.OnGetLargePageScale(&V, scale);
    return scale;
  }
  int32_t SmallPageAngle(qsizetype SmallPage) override {
    int32_t angle = TSheetValues::SmallPageAngle(SmallPage);
    if (V.OnGetPageAngle)
      V.OnGetPageAngle(&V, SmallPage, angle);
    return angle;
  }
  // Method shapes only the starting value; the handler is not told which scale method is in use.
  TPoint PageMargins(qsizetype SmallPage, TPageScaleMethod Method) override {
    return Answered(V.OnGetPageMargins, SmallPage, TSheetValues::PageMargins(SmallPage, Method));
  }
  TPoint PageMarginsCorrect(qsizetype SmallPage) override {
    return Answered(V.OnGetPageMarginsCorrect, SmallPage,
                    TSheetValues::PageMarginsCorrect(SmallPage));
  }

 private:
  // Left and top start from Value, so a handler may replace just one of them and the other keeps
  // the setup's margin.
  TPoint Answered(const TGetPageMarginsEvent& Event, qsizetype SmallPage, TPoint Value) {
    if (!Event)
      return Value;
    int32_t left = Value.x();
    int32_t top = Value.y();
    Event(&V, SmallPage, left, top);
    return {left, top};
  }

  TGorv2VCLCustomPrintDocumentViewer& V;
};

TGorv2VCLCustomPrintDocumentViewer::TGorv2VCLCustomPrintDocumentViewer(QWidget* AOwner)
    : QWidget(AOwner) {
  // Without this a child widget would show its parent's background, and the grey set below would
  // not appear around the paper.
  setAutoFillBackground(true);
  QPalette grey = palette();
  grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
  setPalette(grey);
  // The button must be held for half a second before the move cursor shows, so a plain click does
  // not make it flicker.
  FCursorTimer.setInterval(500);
  FCursorTimer.setSingleShot(true);
  core::GuardedConnect(&FCursorTimer, &QTimer::timeout, this, [this] { CursorTimerTimer(); });
  // Each resize restarts this timer, so dragging the window edge costs one rebuild, 50 ms after
  // the last change, rather than one per event.
  FUpdateTimer.setInterval(50);
  FUpdateTimer.setSingleShot(true);
  core::GuardedConnect(&FUpdateTimer, &QTimer::timeout, this, [this] {
    UpdatePanels();
    UpdatePanelsPosition();
    update();
  });
}

// The panels were given this widget as their device, so they go first, while it is still whole.
// The release gives back the one reference taken by Printer() or SetPrinter.
TGorv2VCLCustomPrintDocumentViewer::~TGorv2VCLCustomPrintDocumentViewer() {
  FPagePanels.clear();
  if (FPrinter != nullptr)
    FPrinter->ReleaseRef();
}

// Asks the owner on each call and falls back when the handler leaves the pointer null. The result
// can change with the owner's state or the dual mode, so use the reference at once and do not keep
// it.
TPagesSetup& TGorv2VCLCustomPrintDocumentViewer::PagesSetup() {
  TPagesSetup* answered = nullptr;
  if (OnGetPagesSetup)
    OnGetPagesSetup(this, answered);
  return answered != nullptr ? *answered : BasicPagesSetup();
}

// Clears the single and the dual setup together, so a later change of mode cannot bring back one
// made for earlier forms.
void TGorv2VCLCustomPrintDocumentViewer::ClearBasicPagesSetup() {
  FBasicPagesSetup[0].Clear();
  FBasicPagesSetup[1].Clear();
}

int32_t TGorv2VCLCustomPrintDocumentViewer::GetMaxPageNum() const {
  return print::GetMaxPageNum(FVCLFormuls, FDualPagesMode, FFormulDataIndex);
}

TSheetFormulList TGorv2VCLCustomPrintDocumentViewer::GetFormulList(int32_t SheetNumber) const {
  return print::GetFormulList(FVCLFormuls, SheetNumber, FDualPagesMode, FFormulDataIndex, 1);
}

// Starts from the basic setup, not from PagesSetup(), so a setup answered by the owner plays no
// part here.
std::unique_ptr<TPagesSetup> TGorv2VCLCustomPrintDocumentViewer::CreateOrgPagesSetup(
    const QList<int32_t>& SheetNumbers) {
  return print::CreateOrgPagesSetup(BasicPagesSetup(), FVCLFormuls, FDualPagesMode,
                                    FFormulDataIndex, SheetNumbers);
}

bool TGorv2VCLCustomPrintDocumentViewer::OnlyDataLayer() const {
  return IsOnlyDataLayer(FVisibleLayersSymbols);
}

// Adds to the caller's list without emptying it first. A panel without a page definition, or a
// form without a design, adds nothing.
void TGorv2VCLCustomPrintDocumentViewer::GetLayers(QStringList* ALayers,
                                                   bool AVisiblePanelsOnly) const {
  platform::Assert(ALayers != nullptr, kUnit);
  if (AVisiblePanelsOnly) {
    for (const auto& panel : FPagePanels)
      if (formdef::TGorv2PageDefinition* page = panel->PageDefinition())
        AppendPageLayers(*page, *ALayers);
    return;
  }
  if (FVCLFormuls.isNull())
    return;
  for (qsizetype i = 0; i < FVCLFormuls->FormulDefCount(); ++i) {
    formdef::TGorv2FormulDesign* design = FVCLFormuls->GetFormulDef(i)->FormulDesign();
    for (int32_t j = 0; design != nullptr && j < design->PageDefCount(); ++j)
      AppendPageLayers(*design->GetPageDefinition(j), *ALayers);
  }
}

// Any index out of range gives null, including the -1 that IndexOfPanel returns. The panel stays
// owned here and may be gone after the next UpdatePanels.
TSheetPagePanel* TGorv2VCLCustomPrintDocumentViewer::PagePanels(qsizetype Index) const {
  return Index >= 0 && Index < PagePanelsCount() ? FPagePanels[size_t(Index)].get() : nullptr;
}

// Both values are zeroed first, so without a handler, or with one that sets only one of them, the
// caller gets 0 and not a leftover.
void TGorv2VCLCustomPrintDocumentViewer::PageToPrint(int32_t& APageNum, int32_t& APageIndex) {
  APageNum = 0;
  APageIndex = 0;
  if (OnGetPageToPrint)
    OnGetPageToPrint(this, APageNum, APageIndex);
}

// A panel is the same only if document, page definition, page number and the simulating flag all
// agree; the document's ID is compared without regard to case.
qsizetype TGorv2VCLCustomPrintDocumentViewer::IndexOfPanel(const QString& FormulDataID,
                                                           int32_t PageDefID, int32_t PageNum,
                                                           bool Simulating) const {
  for (qsizetype i = 0; i < PagePanelsCount(); ++i) {
    const TSheetPagePanel& panel = *FPagePanels[size_t(i)];
    if (panel.FormulDataID().compare(FormulDataID, Qt::CaseInsensitive) == 0 &&
        panel.Simulating() == Simulating && panel.PageDefID() == PageDefID &&
        panel.PageNum() == PageNum)
      return i;
  }
  return -1;
}

void TGorv2VCLCustomPrintDocumentViewer::DropPanelsNotIn(const TSheetFormulList& List) {
  // Runs backwards so that an erase moves only panels already checked.
  for (qsizetype i = PagePanelsCount() - 1; i >= 0; --i) {
    const TSheetPagePanel& panel = *FPagePanels[size_t(i)];
    const bool listed =
        panel.PageDefinition() != nullptr &&
        panel.FormulDataID().compare(List.FormulDataID, Qt::CaseInsensitive) == 0 &&
        (panel.Simulating() ||
         std::any_of(List.Pages.begin(), List.Pages.end(), [&](const TSheetFormulPage& page) {
           return page.PageID == panel.PageDefID();
         }));
    if (!listed)
      FPagePanels.erase(FPagePanels.begin() + i);
  }
}

// Entry must be a valid index into List.Pages, and List.Definition must be set. The zoom is copied
// into the panel, so UpdateSize has to come before this.
std::unique_ptr<TSheetPagePanel> TGorv2VCLCustomPrintDocumentViewer::NewPanel(
    const TSheetFormulList& List, qsizetype Entry) {
  const TSheetFormulPage& page = List.Pages[Entry];
  TSheetPageSource source{FVCLFormuls,
                          List.Definition->Symbol(),
                          List.Definition->Version(),
                          List.FormulDataID,
                          page.PageID,
                          page.Number,
                          false};
  if (page.PageID == 0) {
    // An empty half takes its partner's size.
    source.Simulating = true;
    // For pages with IDs 7 and 0, entry 1 is the empty half: its partner is entry 0, so it is
    // built on definition 7. With the halves swapped, entry 0 looks at entry 1. With no partner
    // the ID stays 0.
    const qsizetype partner = Entry == 0 ? 1 : Entry - 1;
    source.PageDefID = partner < List.Pages.size() ? List.Pages[partner].PageID : 0;
  }
  auto panel = std::make_unique<TSheetPagePanel>(source);
  panel->SetDevice(this);
  panel->SetScaleX(FScaleX);
  panel->SetScaleY(FScaleY);
  panel->SetVisibleLayersSymbols(FVisibleLayersSymbols);
  panel->SetFieldsCorrectID(FieldCorrectIDFor(List.FormulDataID));
  return panel;
}

QString TGorv2VCLCustomPrintDocumentViewer::FieldCorrectIDFor(const QString& FormulDataID) {
  return OnlyDataLayer() ? BasicPagesSetup().GetFieldCorrectID(FormulDataID) : QString();
}

void TGorv2VCLCustomPrintDocumentViewer::UpdateFieldCorrect() {
  for (const auto& panel : FPagePanels)
    panel->SetFieldsCorrectID(FieldCorrectIDFor(panel->FormulDataID()));
}

// Keeps panels that still belong to the sheet, so their pages need not be made again, and builds
// the rest. Without forms it returns early and leaves the present panels alone.
void TGorv2VCLCustomPrintDocumentViewer::UpdatePanels() {
  if (FVCLFormuls.isNull())
    return;
  int32_t pageNum = 0;
  int32_t pageIndex = 0;
  PageToPrint(pageNum, pageIndex);
  const TSheetFormulList list =
      print::GetFormulList(FVCLFormuls, pageNum, FDualPagesMode, FFormulDataIndex, pageNum);
  DropPanelsNotIn(list);
  std::vector<std::unique_ptr<TSheetPagePanel>> shown;
  for (qsizetype e = 0; e < list.Pages.size(); ++e) {
    const TSheetFormulPage& page = list.Pages[e];
    // An empty half gets a panel only in dual mode; an entry numbered 0 gets none in either mode.
    if ((page.PageID == 0 && !FDualPagesMode) || page.Number == 0)
      continue;
    // Built even when an old panel will be reused, because an empty half learns its definition and
    // simulating flag only in NewPanel, and the search needs both.
    std::unique_ptr<TSheetPagePanel> fresh = NewPanel(list, e);
    const qsizetype reused =
        IndexOfPanel(list.FormulDataID, fresh->PageDefID(), page.Number, fresh->Simulating());
    if (reused >= 0) {
      fresh = std::move(FPagePanels[size_t(reused)]);
      // The slot is null after the move and has to go at once: IndexOfPanel dereferences each slot
      // on the next round. It also means that an old panel is reused at most once.
      FPagePanels.erase(FPagePanels.begin() + reused);
      fresh->SetScaleX(FScaleX);
      fresh->SetScaleY(FScaleY);
    }
    shown.push_back(std::move(fresh));
  }
  // Old panels not taken over are destroyed here, and the new order follows the list.
  FPagePanels = std::move(shown);
}

// Needs the panels from UpdatePanels and the zoom and origin from UpdateSize. Only the sheet's
// index is used here, to find its values in the page setup.
void TGorv2VCLCustomPrintDocumentViewer::UpdatePanelsPosition() {
  if (FPagePanels.empty())
    return;
  const TBusyCursor busy;
  int32_t pageNum = 0;
  int32_t pageIndex = 0;
  PageToPrint(pageNum, pageIndex);
  QList<TSheetPagePanel*> panels;
  for (const auto& panel : FPagePanels)
    panels.append(panel.get());
  TSheetLayoutContext context;
  context.DualPagesMode = FDualPagesMode;
  context.Margins = PrinterMargins();
  context.Device = this;
  context.Zoom = {FScaleX, FScaleY};
  context.Origin = FSheetOrigin;
  context.OnlyData = OnlyDataLayer();
  TPreviewSheetValues values(*this, pageIndex);
  LayoutSheet(panels, context, values);
  for (const auto& panel : FPagePanels)
    panel->SetVisibleLayersSymbols(FVisibleLayersSymbols);
}

// The paper, the printable area and the centring all convert through here at the effective zoom,
// so they stay aligned with each other.
formdef::TSize TGorv2VCLCustomPrintDocumentViewer::SheetPixels(int32_t Width,
                                                               int32_t Height) const {
  const formdef::TGorv2Scaler scaler(float(FScaleX), float(FScaleY), this);
  return scaler.LogToPix(formdef::TSize{Width, Height});
}

// Not const, because PrinterMargins makes the printer on first use.
QRect TGorv2VCLCustomPrintDocumentViewer::SheetRect() {
  const TPrinterMargins m = PrinterMargins();
  const formdef::TSize sheet = SheetPixels(m.sheetWidth, m.sheetHeight);
  return QRect(FSheetOrigin, QSize(sheet.cx, sheet.cy));
}

// One shared pixel is enough to count as on the sheet. Hidden panels are skipped, so between a
// resize and the timer's rebuild the answer is false.
bool TGorv2VCLCustomPrintDocumentViewer::PageOffSheet() {
  const QRect sheet = SheetRect();
  return std::any_of(FPagePanels.begin(), FPagePanels.end(), [&](const auto& panel) {
    return panel->Visible() && !panel->Simulating() && !panel->Bounds().intersects(sheet);
  });
}

void TGorv2VCLCustomPrintDocumentViewer::UpdateSize() {
  const TPrinterMargins m = PrinterMargins();
  // A printer that cannot be measured gives zeros; returning here avoids dividing by them and
  // keeps the last zoom and origin.
  if (m.sheetWidth == 0 || m.sheetHeight == 0)
    return;
  // The window's width over the sheet's natural width in pixels, at 2540 hundredths of a
  // millimetre to the inch. A 21000 x 29700 sheet at 96 dpi is about 794 x 1123 pixels, so an 800
  // x 600 window gives 1.01 and 0.53. The smaller one lets the whole sheet fit, and a user zoom of
  // 100 makes it about 53 percent.
  const double fx = width() / (logicalDpiX() * double(m.sheetWidth) / 2540);
  const double fy = height() / (logicalDpiY() * double(m.sheetHeight) / 2540);
  const double f = std::min(fx, fy);
  FScaleX = f * FPrintScaleX;
  FScaleY = f * FPrintScaleY;
  const formdef::TSize sheet = SheetPixels(m.sheetWidth, m.sheetHeight);
  // Centres the sheet; the origin turns negative once the zoomed sheet is larger than the window.
  FSheetOrigin = QPoint((width() - sheet.cx) / 2, (height() - sheet.cy) / 2);
}

void TGorv2VCLCustomPrintDocumentViewer::UpdatePrinter() {
  try {
    UpdateSize();
  } catch (...) {
    // A printer that fails to measure leaves the zoom as it was.
  }
}

// With ARepaint every panel is rebuilt and the widget is painted before the call returns. Without
// it matching panels are reused and painting waits for the event loop.
void TGorv2VCLCustomPrintDocumentViewer::UpdateAndRepaint(bool ARepaint) {
  UpdatePrinter();
  if (ARepaint)
    FPagePanels.clear();  // new panels record their pages afresh
  UpdatePanels();
  UpdatePanelsPosition();
  if (ARepaint)
    repaint();
  else
    update();
}

TKEMOLIBCustomPrinter* TGorv2VCLCustomPrintDocumentViewer::Printer() {
  if (FPrinter == nullptr) {
    // FPrinter must be set before UpdatePrinter runs, since measuring comes back into Printer()
    // and would otherwise make another one without end.
    FPrinter = new TKEMOLIBPrinter;
    FPrinter->AddRef();
    UpdatePrinter();
  }
  return FPrinter;
}

// Null is accepted: the old printer is released and the next call to Printer() makes a paper
// printer. Setting the same printer again does nothing.
void TGorv2VCLCustomPrintDocumentViewer::SetPrinter(TKEMOLIBCustomPrinter* Value) {
  if (HoldPrinter(FPrinter, Value) && FPrinter != nullptr)
    UpdatePrinter();
}

TPrinterMargins TGorv2VCLCustomPrintDocumentViewer::PrinterMargins() {
  TKEMOLIBCustomPrinter* printer = Printer();
  platform::Assert(printer != nullptr, kUnit);
  try {
    return printer->GetPrinterMargins();
  } catch (...) {
    return {};
  }
}

// Unlike PrinterMargins, this lets the printer's exceptions through to the caller.
TPrinterOrientation TGorv2VCLCustomPrintDocumentViewer::PrinterOrientation() {
  TKEMOLIBCustomPrinter* printer = Printer();
  platform::Assert(printer != nullptr, kUnit);
  return printer->GetOrientation();
}

// Does not measure again: zoom and origin fit the previous orientation until UpdateSize runs, for
// instance through UpdateAndRepaint.
void TGorv2VCLCustomPrintDocumentViewer::SetPrinterOrientation(TPrinterOrientation Value) {
  TKEMOLIBCustomPrinter* printer = Printer();
  platform::Assert(printer != nullptr, kUnit);
  printer->SetOrientation(Value);
}

// Puts one set on all panels now shown, whatever their document. Panels built later take theirs
// from FieldCorrectIDFor, and UpdateFieldCorrect replaces this one with each document's own.
void TGorv2VCLCustomPrintDocumentViewer::SetFieldCorrectID(const QString& Value) {
  FFieldCorrectID = Value;
  for (const auto& panel : FPagePanels)
    panel->SetFieldsCorrectID(Value);
}

// The panels and both basic setups belong to the old forms, so they are dropped before
// UpdatePanels builds from the new ones. With null it builds nothing and the sheet stays empty.
void TGorv2VCLCustomPrintDocumentViewer::SetVCLFormuls(TGorv2VCLFormuls* Value) {
  if (Value == FVCLFormuls)
    return;
  FVCLFormuls = Value;
  FPagePanels.clear();
  ClearBasicPagesSetup();
  UpdatePanels();
}

// OnlyDataLayer() follows the new value at once, but the correction sets already on the panels
// change only with UpdateFieldCorrect.
void TGorv2VCLCustomPrintDocumentViewer::SetVisibleLayersSymbols(const QString& Value) {
  FVisibleLayersSymbols = Value;
  for (const auto& panel : FPagePanels)
    panel->SetVisibleLayersSymbols(Value);
}

// Draws from back to front: paper, printable area, then the pages, so a page covers the dashed
// frame where they overlap.
void TGorv2VCLCustomPrintDocumentViewer::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const TPrinterMargins m = PrinterMargins();
  const QRect sheet = SheetRect();
  painter.setPen(kPaper);
  painter.setBrush(kPaper);
  painter.drawRect(sheet);
  const formdef::TSize corner = SheetPixels(m.LeftMarg, m.TopMarg);
  const formdef::TSize area = SheetPixels(m.sheetAreaW, m.sheetAreaH);
  painter.setPen(QPen(Qt::red, 1, Qt::DashLine));
  painter.setBrush(Qt::white);
  painter.drawRect(QRect(FSheetOrigin + QPoint(corner.cx, corner.cy), QSize(area.cx, area.cy)));
  for (const auto& panel : FPagePanels)
    if (panel->Visible())
      panel->PaintAt(painter, panel->Bounds().topLeft(), &sheet);  // only what the paper gets
  // Ended before the event, because a handler may open its own painter on this widget and Qt
  // allows only one at a time.
  painter.end();
  if (OnPaint)
    OnPaint(this);
}

void TGorv2VCLCustomPrintDocumentViewer::resizeEvent(QResizeEvent* event) {
  FUpdateTimer.stop();
  QWidget::resizeEvent(event);
  FUpdateTimer.start();
  // Their bounds fit the old size. The paper follows the window at once through UpdateSize, while
  // the pages wait for the timer.
  for (const auto& panel : FPagePanels)
    panel->SetVisible(false);
  UpdateSize();
}

void TGorv2VCLCustomPrintDocumentViewer::CursorTimerTimer() {
  if (FIsMouseDown)
    setCursor(FMovePageCursor);
}

void TGorv2VCLCustomPrintDocumentViewer::mousePressEvent(QMouseEvent* event) {
  FIsMouseDown = true;
  FMousePointStart = event->position().toPoint();
  FCursorTimer.start();
}

void TGorv2VCLCustomPrintDocumentViewer::mouseReleaseEvent(QMouseEvent* event) {
  FCursorTimer.stop();
  unsetCursor();
  // Qt sends a double click in place of the second press, so the release after it finds no button
  // down and stops here. A double click thus raises OnMouseClick once, then OnDblClick.
  if (!FIsMouseDown)
    return;
  FIsMouseDown = false;
  const QPoint moved = event->position().toPoint() - FMousePointStart;
  if (std::abs(moved.x()) <= kClickTolerance && std::abs(moved.y()) <= kClickTolerance &&
      OnMouseClick) {
    bool used = false;
    // Reports where the button went down, not where it came up.
    OnMouseClick(this, FMousePointStart, used);
  }
}

void TGorv2VCLCustomPrintDocumentViewer::mouseDoubleClickEvent(QMouseEvent*) {
  if (OnDblClick)
    OnDblClick(this);
}

void TGorv2VCLCustomPrintDocumentViewer::wheelEvent(QWheelEvent* event) {
  if (OnMouseScroll)
    OnMouseScroll(this, event->modifiers(), event->buttons(), event->angleDelta().y());
  // Accepted even without a handler, so the wheel does not also scroll a parent widget.
  event->accept();
}

}  // namespace blankor::print
