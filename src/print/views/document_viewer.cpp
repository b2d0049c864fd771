/*
 * Shows the pages of a set of documents as child panels of a scrolling viewport and lets the user
 * pan, scroll and click them. UpdatePanels turns the page choice into an ordered panel list,
 * reusing panels where it can; UpdatePanelsPosition then settles the scale, the scroll ranges and
 * the geometry, so it has to follow a change of panels. PlaceAll derives each position from the
 * scroll bar values, which makes those values the one record of where the view stands. Mouse
 * events on panels and on the bare viewport are brought to viewport coordinates and meet in
 * MouseDown, MouseMove and MouseUp. Those three share FMouseData and two timers, and end in either
 * a drag or a DoMouseClick.
 */
#include "print/views/document_viewer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include "core/app/guarded_connect.h"
#include "core/app/wait_cursor.h"
#include "formdef/figures/figure_definition.h"
#include "formdef/forms/formul_data.h"
#include "formdef/forms/formul_definition.h"
#include "formdef/graphics/graphic_attributes.h"
#include "formdef/graphics/graphic_element.h"
#include "formdef/painter/formul_design.h"
#include "formdef/painter/page_painter.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"
#include "print/views/pages_specification.h"

namespace blankor::print {
namespace {

constexpr QStringView kUnit = u"UGorv2VCLFormulsViewers";
// The intervals are in milliseconds, the click tolerance in pixels.
constexpr int kUpdateInterval = 50;
constexpr int kCursorInterval = 500;
constexpr int kMoveInterval = 50;
constexpr int kClickTolerance = 3;
// Dynamic property set on panels that UpdatePanels creates; DropPagePanel deletes a panel only if
// it carries this mark.
constexpr const char* kOwnedByViewer = "ownedByViewer";

// Each page gets a single number, so UpdatePanels makes no clones for default pages; pages flagged
// empty are left out.
QList<TPageChoice> DefaultPages(formdef::TGorv2FormulDefinition& ADefinition) {
  QList<TPageChoice> pages;
  for (int32_t i = 0; i < ADefinition.DefaultPageCount(); ++i) {
    const formdef::TRDefaultPage page = ADefinition.DefaultPage(i);
    if (!page.EmptyPage)
      pages.append({QString::number(page.ID), {page.PageNum}});
  }
  return pages;
}

// The result points into AChoices, so it holds only while that list is neither changed nor
// destroyed. Null means the document is not chosen.
const TDocumentChoice* ChoiceOf(const QList<TDocumentChoice>& AChoices, const QString& AID) {
  for (const TDocumentChoice& choice : AChoices)
    if (choice.DocumentID.compare(AID, Qt::CaseInsensitive) == 0)
      return &choice;
  return nullptr;
}

// toInt yields 0 for text that is not a number, so an ID of 0 is refused; otherwise a malformed
// entry would match a panel without a page.
bool ListsPage(const TDocumentChoice& AChoice, int32_t APageID) {
  for (const TPageChoice& page : AChoice.Pages)
    if (page.PageID.toInt() == APageID && APageID != 0)
      return true;
  return false;
}

}  // namespace

// --- TPagePanelList ---

qsizetype TPagePanelList::Add(TGorv2VCLCustomPagePanel* APanel) {
  FList.append(APanel);
  return FList.size() - 1;
}

// An index past the end appends: with 3 panels, index 10 becomes 3. AddPagePanel therefore asks
// IndexOf for the real position afterwards.
void TPagePanelList::Insert(qsizetype Index, TGorv2VCLCustomPagePanel* APanel) {
  FList.insert(std::clamp<qsizetype>(Index, 0, FList.size()), APanel);
}

void TPagePanelList::Delete(qsizetype Index) {
  FList.removeAt(Index);
}

// Returns the former index, or -1 when the panel was not listed, which RemovePagePanel uses to
// stop early.
qsizetype TPagePanelList::Remove(TGorv2VCLCustomPagePanel* APanel) {
  const qsizetype index = FList.indexOf(APanel);
  if (index >= 0)
    FList.removeAt(index);
  return index;
}

// Only the target is clamped; CurIndex must be a valid position, and so the list must not be
// empty.
void TPagePanelList::Move(qsizetype CurIndex, qsizetype NewIndex) {
  FList.move(CurIndex, std::clamp<qsizetype>(NewIndex, 0, FList.size() - 1));
}

qsizetype TPagePanelList::IndexOf(const TGorv2VCLCustomPagePanel* APanel) const {
  return FList.indexOf(APanel);
}

// --- TGorv2VCLCustomDocumentViewer ---

TGorv2VCLCustomDocumentViewer::TGorv2VCLCustomDocumentViewer(QWidget* AOwner)
    : QAbstractScrollArea(AOwner) {
  // The timers are members and are destroyed before the QWidget base deletes its children, so
  // having a parent does not get them deleted twice.
  for (QTimer* timer : {&FUpdateTimer, &FCursorTimer, &FMoveTimer})
    timer->setParent(this);
  FUpdateTimer.setInterval(kUpdateInterval);
  FCursorTimer.setInterval(kCursorInterval);
  FMoveTimer.setInterval(kMoveInterval);
  // The layout and cursor timers fire once per start; the move timer keeps repeating, so scrolling
  // goes on while the pointer rests outside the viewport.
  FUpdateTimer.setSingleShot(true);
  FCursorTimer.setSingleShot(true);
  core::GuardedConnect(&FUpdateTimer, &QTimer::timeout, this, [this] { UpdatePanelsPosition(); });
  core::GuardedConnect(&FCursorTimer, &QTimer::timeout, this,
                       [this] { viewport()->setCursor(FMovePageCursor); });
  core::GuardedConnect(&FMoveTimer, &QTimer::timeout, this, [this] { MoveTimerTimer(); });
  viewport()->installEventFilter(this);
  setFocusPolicy(Qt::StrongFocus);
}

TGorv2VCLCustomDocumentViewer::~TGorv2VCLCustomDocumentViewer() {
  // The panels are children of the viewport. Left to Qt, they would die after FPagePanels is gone,
  // and their destroyed handlers would still reach for that list. Each drop shortens the list,
  // which ends the loop.
  while (FPagePanels.Count() > 0)
    DropPagePanel(FPagePanels.GetItems(FPagePanels.Count() - 1));
}

// Hands the new source to the existing panels only; choosing pages for it takes a call to
// UpdatePanels.
void TGorv2VCLCustomDocumentViewer::SetFormuls(TGorv2VCLFormuls* Value) {
  if (Value == FFormuls)
    return;
  FFormuls = Value;
  for (qsizetype i = 0; i < FPagePanels.Count(); ++i)
    FPagePanels.GetItems(i)->SetVCLFormuls(Value);
}

void TGorv2VCLCustomDocumentViewer::SetPageLabelsVisible(bool Value) {
  if (std::exchange(FPageLabelsVisible, Value) == Value)
    return;
  UpdatePanels();
  UpdatePanelsPosition();
  Repaint();
}

const QString& TGorv2VCLCustomDocumentViewer::VisibleLayersSymbols() {
  // An empty string stands for "not chosen yet" and is replaced by the symbols of the layers in
  // the definitions. Each entry is cut at its first equals sign, so "A=Frame" gives "A".
  if (FVisibleLayersSymbols.isEmpty()) {
    QStringList layers;
    GetLayers(&layers, false);
    QStringList symbols;
    for (const QString& layer : layers)
      symbols.append(layer.section(u'=', 0, 0));
    platform::TStringList list;
    for (const QString& symbol : symbols)
      list.Add(symbol);
    FVisibleLayersSymbols = list.CommaText();
  }
  return FVisibleLayersSymbols;
}

void TGorv2VCLCustomDocumentViewer::SetVisibleLayersSymbols(const QString& Value) {
  FVisibleLayersSymbols = Value;
  // Reading back through the getter turns an empty Value into the full layer list before the
  // panels receive it.
  const QString layers = VisibleLayersSymbols();
  for (qsizetype i = 0; i < FPagePanels.Count(); ++i)
    FPagePanels.GetItems(i)->SetVisibleLayersSymbols(layers);
}

// Replaces the panel at Index, or appends when Index is at or past the end. The old panel goes
// first, so the new one can take the same position; Index must not be negative.
void TGorv2VCLCustomDocumentViewer::SetPagePanels(qsizetype Index,
                                                  TGorv2VCLCustomPagePanel* APanel) {
  if (Index < FPagePanels.Count() && FPagePanels.GetItems(Index) == APanel)
    return;
  if (Index < FPagePanels.Count())
    DropPagePanel(FPagePanels.GetItems(Index));
  AddPagePanel(APanel, Index);
}

// Registers a panel or moves one already listed, so calling it again for the same panel makes no
// second connection. A negative NewIndex appends a new panel and leaves a listed one where it is.
// Returns the position the panel ended up at.
qsizetype TGorv2VCLCustomDocumentViewer::AddPagePanel(TGorv2VCLCustomPagePanel* APanel,
                                                      qsizetype NewIndex) {
  platform::Assert(APanel != nullptr, kUnit);
  qsizetype index = FPagePanels.IndexOf(APanel);
  if (index < 0) {
    if (NewIndex < 0)
      index = FPagePanels.Add(APanel);
    else {
      FPagePanels.Insert(NewIndex, APanel);
      index = FPagePanels.IndexOf(APanel);
    }
    // A panel deleted elsewhere takes itself off the list. By then it is partly destroyed, so the
    // handler uses the pointer only for comparison.
    core::GuardedConnect(APanel, &QObject::destroyed, this,
                         [this, APanel] { FPagePanels.Remove(APanel); });
    APanel->installEventFilter(this);
  } else if (NewIndex >= 0 && NewIndex != index) {
    FPagePanels.Move(index, NewIndex);
    index = FPagePanels.IndexOf(APanel);
  }
  APanel->SetVCLFormuls(Formuls());
  // Qt hides a widget when its parent changes; PlaceAll shows it again once it has a position.
  if (APanel->parentWidget() != viewport())
    APanel->setParent(viewport());
  APanel->AppendFieldsRectangle();
  return index;
}

// Undoes the connection and the event filter set by AddPagePanel, so the panel can be added again
// without a doubled handler. It does not delete the panel.
void TGorv2VCLCustomDocumentViewer::RemovePagePanel(TGorv2VCLCustomPagePanel* APanel) {
  if (FPagePanels.Remove(APanel) < 0)
    return;
  disconnect(APanel, &QObject::destroyed, this, nullptr);
  APanel->removeEventFilter(this);
}

// The panel leaves the list before it is deleted, so its destroyed handler is already
// disconnected. Panels supplied from outside are only taken off the list.
void TGorv2VCLCustomDocumentViewer::DropPagePanel(TGorv2VCLCustomPagePanel* APanel) {
  RemovePagePanel(APanel);
  if (APanel->property(kOwnedByViewer).toBool())
    delete APanel;
}

// With AVisiblePanelsOnly the layers come from the listed panels, otherwise from the page
// definitions of each document definition, shown or not. Entries are added to ALayers, which is
// not cleared here.
void TGorv2VCLCustomDocumentViewer::GetLayers(QStringList* ALayers, bool AVisiblePanelsOnly) {
  if (AVisiblePanelsOnly) {
    for (qsizetype i = 0; i < FPagePanels.Count(); ++i)
      FPagePanels.GetItems(i)->GetLayers(ALayers);
    return;
  }
  platform::Assert(ALayers != nullptr, kUnit);
  if (FFormuls.isNull())
    return;
  for (qsizetype i = 0; i < FFormuls->FormulDefCount(); ++i) {
    formdef::TGorv2FormulDesign* design = FFormuls->GetFormulDef(i)->FormulDesign();
    // A definition without a design adds nothing: the null test is part of the loop condition.
    for (int32_t j = 0; design != nullptr && j < design->PageDefCount(); ++j)
      AppendPageLayers(*design->GetPageDefinition(j), *ALayers);
  }
}

void TGorv2VCLCustomDocumentViewer::Repaint() {
  viewport()->update();
  for (qsizetype i = 0; i < FPagePanels.Count(); ++i)
    FPagePanels.GetItems(i)->update();
}

// Unlike Repaint, this has each page painter update itself before the panel is redrawn, for when
// the page content and not just its exposure has changed.
void TGorv2VCLCustomDocumentViewer::RepaintAll() {
  for (qsizetype i = 0; i < FPagePanels.Count(); ++i) {
    TGorv2VCLCustomPagePanel* panel = FPagePanels.GetItems(i);
    if (formdef::TGorv2PagePainter* painter = panel->PagePainter())
      painter->Update();
    panel->update();
  }
}

void TGorv2VCLCustomDocumentViewer::RepaintElements(
    const formdef::TGorv2BasicGraphList& AElements) {
  for (qsizetype i = 0; i < FPagePanels.Count(); ++i)
    FPagePanels.GetItems(i)->RepaintElements(AElements, false);
}

// Both the document and the page must match, as one page ID can occur in several documents.
// Document IDs are compared without regard to case, as in ChoiceOf.
TGorv2VCLCustomPagePanel* TGorv2VCLCustomDocumentViewer::FindPanel(const QString& ADataID,
                                                                   int32_t APageID) const {
  for (qsizetype i = 0; i < FPagePanels.Count(); ++i) {
    TGorv2VCLCustomPagePanel* panel = FPagePanels.GetItems(i);
    if (panel->FormulDataID().compare(ADataID, Qt::CaseInsensitive) == 0 &&
        panel->PageDefID() == APageID)
      return panel;
  }
  return nullptr;
}

// Works in three steps: build the wanted choices, drop panels that no longer fit them, then create
// or reuse a panel for each page in order. It sets no geometry; new panels stay hidden until
// PlaceAll runs. Without a document source the present panels are left alone.
void TGorv2VCLCustomDocumentViewer::UpdatePanels() {
  if (FFormuls.isNull())
    return;
  const QString layers = VisibleLayersSymbols();
  QList<TDocumentChoice> choices;
  if (!FPagesSpecification.isEmpty()) {
    choices = ReadPagesSpecification(FPagesSpecification);
    for (TDocumentChoice& choice : choices) {
      formdef::TGorv2FormulData* document = FFormuls->FormulDataByID(choice.DocumentID);
      // A document named without pages gets its default ones; an unknown document keeps an empty
      // list and shows nothing.
      if (choice.Pages.isEmpty() && document != nullptr && document->FormulDefinition() != nullptr)
        choice.Pages = DefaultPages(*document->FormulDefinition());
    }
  } else
    for (qsizetype i = 0; i < FFormuls->FormulDataCount(); ++i) {
      formdef::TGorv2FormulData* document = FFormuls->GetFormulData(i);
      formdef::TGorv2FormulDefinition* definition = document->FormulDefinition();
      choices.append({document->DataID(),
                      definition == nullptr ? QList<TPageChoice>{} : DefaultPages(*definition)});
    }
  // Runs backwards because dropping a panel shifts those after it.
  for (qsizetype i = FPagePanels.Count() - 1; i >= 0; --i) {
    TGorv2VCLCustomPagePanel* panel = FPagePanels.GetItems(i);
    const TDocumentChoice* choice = ChoiceOf(choices, panel->FormulDataID());
    if (panel->FormulDef() == nullptr || choice == nullptr ||
        !ListsPage(*choice, panel->PageDefID()))
      DropPagePanel(panel);
  }
  // Counts placed panels only, so skipped documents and pages leave no gaps. Passing it to
  // AddPagePanel inserts new panels and moves reused ones into the order of the choices.
  qsizetype k = 0;
  for (const TDocumentChoice& choice : choices) {
    formdef::TGorv2FormulData* document = FFormuls->FormulDataByID(choice.DocumentID);
    formdef::TGorv2FormulDefinition* definition =
        document == nullptr ? nullptr : document->FormulDefinition();
    if (definition == nullptr)
      continue;
    for (const TPageChoice& page : choice.Pages) {
      const int32_t pageID = page.PageID.toInt();
      if (pageID == 0 || definition->PageDefByID(pageID) == nullptr)
        continue;
      for (qsizetype j = 0; j < page.Numbers.size(); ++j) {
        const int32_t number = page.Numbers[j];
        // The first number shows the page itself, each further one a clone with an ID of its own:
        // numbers 1 and 2 give the page as 1 and its clone as 2. The separate ID matters because
        // FindPanel would otherwise return the same panel for both.
        const int32_t shownID = j == 0 ? pageID : definition->ClonePageDefinition(pageID, 0, true);
        if (shownID == 0 || number == 0)
          continue;
        TGorv2VCLCustomPagePanel* panel = FindPanel(document->DataID(), shownID);
        if (panel == nullptr) {
          panel = new TGorv2VCLPagePanel(viewport());
          panel->setProperty(kOwnedByViewer, true);
          panel->hide();
          panel->SetPageDefID(shownID);
          panel->SetFormulDefSymbol(definition->Symbol());
          panel->SetFormulDefVersion(definition->Version());
          panel->SetVCLFormuls(Formuls());
          panel->SetMarginX(FPanelsMarginX);
          panel->SetMarginY(FPanelsMarginY);
          panel->SetFormulDataID(document->DataID());
          panel->SetVisibleLayersSymbols(layers);
        }
        // A fixed zoom reaches the panels already shown too.
        if (FScale > 0) {
          panel->SetScaleX(FScale);
          panel->SetScaleY(FScale);
        }
        panel->SetRotateAngle(FAnglePage);
        panel->SetPageNum(number);
        // Comes after the scale, angle and number are set, so the painter is updated with the new
        // values, for reused panels as well.
        panel->UpdatePagePainter();
        AddPagePanel(panel, k++);
      }
    }
  }
}

// Measures the panels at a trial scale without changing them, so ApplyFitScale can try several
// scales before it commits to one.
QList<TPanelExtent> TGorv2VCLCustomDocumentViewer::MeasureAt(double AScale) const {
  QList<TPanelExtent> extents;
  const formdef::TScaleXY scale = formdef::ScaleXY(AScale, AScale);
  for (qsizetype i = 0; i < FPagePanels.Count(); ++i) {
    TGorv2VCLCustomPagePanel* panel = FPagePanels.GetItems(i);
    const formdef::TRect window = panel->GetWindowRect(scale);
    extents.append({window.Width(), window.Height(), panel->GetRect(scale).Width()});
  }
  return extents;
}

// Finds the scale at which the rows fill the width. A visible vertical bar's width is added back
// first, so the result does not depend on whether the bar happens to be shown. With a 17 pixel
// bar, a viewport of 783 counts as 800 before the margins; if the content then proves too tall,
// the bar is taken off again and the scale is computed anew for 783.
void TGorv2VCLCustomDocumentViewer::ApplyFitScale() {
  const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  int available = viewport()->width() - kLayoutLeft - kLayoutRight +
                  (verticalScrollBar()->isVisible() ? barWidth : 0);
  const auto measure = [this](double scale) { return MeasureAt(scale); };
  double scale = FitScaleToWidth(available, measure, FColumnPageCount);
  const int height = ContentHeight(MeasureAt(scale), FColumnPageCount);
  const int availableHeight =
      viewport()->height() + (horizontalScrollBar()->isVisible() ? barWidth : 0);
  // With nothing of any width to fit, the panels keep the scale they have.
  if (MeasureRows(MeasureAt(scale), FColumnPageCount).Width == 0)
    return;
  if (height > availableHeight) {
    available -= barWidth;
    scale = FitScaleToWidth(available, measure, FColumnPageCount);
  }
  for (qsizetype i = 0; i < FPagePanels.Count(); ++i) {
    FPagePanels.GetItems(i)->SetScaleX(scale);
    FPagePanels.GetItems(i)->SetScaleY(scale);
  }
}

// Positions the panels from the current scroll values and changes neither scales nor ranges, so
// scrollContentsBy can call it on each scroll step. At a vertical value of 200 the layout starts
// 200 pixels above kLayoutTop.
TPlacement TGorv2VCLCustomDocumentViewer::PlaceAll() {
  QList<QSize> sizes;
  QList<TPanelExtent> extents;
  for (qsizetype i = 0; i < FPagePanels.Count(); ++i) {
    TGorv2VCLCustomPagePanel* panel = FPagePanels.GetItems(i);
    const formdef::TScaleXY scale = formdef::ScaleXY(panel->ScaleX(), panel->ScaleY());
    const formdef::TRect window = panel->GetWindowRect(scale);
    sizes.append(QSize(window.Width() + 1, window.Height() + 1));
    extents.append({window.Width(), window.Height(), panel->GetRect(scale).Width()});
  }
  FWidestRow = MeasureRows(extents, FColumnPageCount).Width;
  const QPoint origin(kLayoutLeft - horizontalScrollBar()->value(),
                      kLayoutTop - verticalScrollBar()->value());
  const TPlacement placement =
      PlacePanels(sizes, FColumnPageCount, origin, FScale == -1, viewport()->width());
  for (qsizetype i = 0; i < FPagePanels.Count(); ++i) {
    FPagePanels.GetItems(i)->setGeometry(placement.Panels[i]);
    FPagePanels.GetItems(i)->show();
  }
  return placement;
}

// The order matters: the fit scale decides the panel sizes, the first PlaceAll measures the
// content, the ranges follow from that, and the second PlaceAll uses the scroll values the new
// ranges allow.
void TGorv2VCLCustomDocumentViewer::UpdatePanelsPosition() {
  if (FPagePanels.Count() == 0)
    return;
  FUpdateTimer.stop();
  core::BeginWaitCursor();
  // A scale of -1 means fit to width; a positive one was already applied to the panels by
  // UpdatePanels.
  if (FScale == -1)
    ApplyFitScale();
  const int vertical = verticalScrollBar()->value();
  const int horizontal = horizontalScrollBar()->value();
  const TPlacement placement = PlaceAll();
  // The placement is shifted up by the scroll value, so adding it back gives the full height. At
  // value 200 with a bottom of 900 the content is 1100 high, and a viewport of 600 leaves a
  // maximum of 500.
  const int verticalRange = vertical + placement.ContentBottom;
  const int horizontalRange = horizontal + FWidestRow + (FScale == -1 ? kLayoutRight : 0);
  // A range of the whole content, shown less the client's extent.
  {
    // A smaller range can clamp the current value, which would call PlaceAll through
    // scrollContentsBy while the ranges are half set. The PlaceAll after this block applies the
    // clamped values instead.
    const QSignalBlocker blockV(verticalScrollBar());
    const QSignalBlocker blockH(horizontalScrollBar());
    verticalScrollBar()->setRange(0, std::max(0, verticalRange - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    horizontalScrollBar()->setRange(0, std::max(0, horizontalRange - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
  }
  PlaceAll();
  // Cancels a layout that a resize may have queued while this one ran.
  FUpdateTimer.stop();
  core::EndWaitCursor();
}

// The distances are ignored because PlaceAll computes positions from the bar values and does not
// shift the panels step by step.
void TGorv2VCLCustomDocumentViewer::scrollContentsBy(int, int) {
  PlaceAll();
}

// Each resize restarts the timer, so a run of them leads to one layout, 50 milliseconds after the
// last.
void TGorv2VCLCustomDocumentViewer::resizeEvent(QResizeEvent* event) {
  FUpdateTimer.stop();
  QAbstractScrollArea::resizeEvent(event);
  FUpdateTimer.start();
}

// APoint is in viewport coordinates, like the geometry of the viewport's children. If panels
// overlap, the first in the list wins; null means the point lies between them.
TGorv2VCLCustomPagePanel* TGorv2VCLCustomDocumentViewer::PanelAt(QPoint APoint) const {
  for (qsizetype i = 0; i < FPagePanels.Count(); ++i)
    if (FPagePanels.GetItems(i)->geometry().contains(APoint))
      return FPagePanels.GetItems(i);
  return nullptr;
}

void TGorv2VCLCustomDocumentViewer::DoMouseClick(QPoint AClickPoint, bool& Used) {
  if (OnMouseClick)
    OnMouseClick(this, AClickPoint, Used);
}

void TGorv2VCLCustomDocumentViewer::MouseDown(QPoint APoint) {
  FMouseData.FIsMouseDown = true;
  FMouseData.FMousePoint = FMouseData.FMousePointStart = APoint;
  // Holding the button still for half a second shows the move cursor; moving the pointer shows it
  // at once.
  FCursorTimer.start();
}

// Pans so that the page follows the pointer: going from x 300 to 290 raises the horizontal value
// by 10. Outside the viewport it only records the point and leaves the scrolling to the timer.
void TGorv2VCLCustomDocumentViewer::MouseMove(QPoint APoint, Qt::MouseButtons) {
  if (!FMouseData.FIsMouseDown)
    return;
  FMoveTimer.stop();
  if (!viewport()->rect().contains(APoint))
    FMoveTimer.start();
  if (APoint != FMouseData.FMousePointStart && viewport()->cursor().shape() != FMovePageCursor)
    viewport()->setCursor(FMovePageCursor);
  if (!FMoveTimer.isActive()) {
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + FMouseData.FMousePoint.x() -
                                    APoint.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() + FMouseData.FMousePoint.y() -
                                  APoint.y());
  }
  FMouseData.FMousePoint = APoint;
}

// Scrolls on in the direction of the drag by twice the distance past the edge, on each tick: a
// pointer 10 pixels left of the viewport adds 20. MouseMove refreshes the point, and a move back
// inside stops the timer.
void TGorv2VCLCustomDocumentViewer::MoveTimerTimer() {
  const QPoint p = FMouseData.FMousePoint;
  const QRect client = viewport()->rect();
  QScrollBar* horizontal = horizontalScrollBar();
  QScrollBar* vertical = verticalScrollBar();
  if (p.x() < 0)
    horizontal->setValue(horizontal->value() + 2 * -p.x());
  if (p.y() < 0)
    vertical->setValue(vertical->value() + 2 * -p.y());
  if (p.x() > client.right())
    horizontal->setValue(horizontal->value() - 2 * (p.x() - client.right()));
  if (p.y() > client.bottom())
    vertical->setValue(vertical->value() - 2 * (p.y() - client.bottom()));
}

// Decides between click and drag by the distance from press to release alone: 3 pixels on both
// axes is still a click, 4 on either is not. The click is reported at the press point.
void TGorv2VCLCustomDocumentViewer::MouseUp(QPoint APoint) {
  FCursorTimer.stop();
  FMoveTimer.stop();
  viewport()->unsetCursor();
  FMouseData.FMousePoint = APoint;
  FMouseData.FIsMouseDown = false;
  const QPoint moved = APoint - FMouseData.FMousePointStart;
  if (std::abs(moved.x()) <= kClickTolerance && std::abs(moved.y()) <= kClickTolerance) {
    bool used = false;
    DoMouseClick(FMouseData.FMousePointStart, used);
  }
  // Runs after the click handler, so a child widget that took the focus there keeps it.
  QWidget* focused = QApplication::focusWidget();
  if (focused == nullptr || !isAncestorOf(focused))
    setFocus();
}

// Panels would otherwise receive the mouse themselves. Consuming press, move and release here and
// mapping them to the viewport lets one drag run across panels and gaps in a single coordinate
// system, even as the panels move beneath it.
bool TGorv2VCLCustomDocumentViewer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == viewport()) {
    if (event->type() == QEvent::KeyPress) {
      // Keys that reach the viewport are handled as if the viewer itself had the focus.
      keyPressEvent(static_cast<QKeyEvent*>(event));
      return true;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
  }
  auto* panel = qobject_cast<QWidget*>(watched);
  const auto viewportPoint = [&](QMouseEvent* mouse) {
    return panel->mapTo(viewport(), mouse->position().toPoint());
  };
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      MouseDown(viewportPoint(static_cast<QMouseEvent*>(event)));
      return true;
    case QEvent::MouseMove:
      MouseMove(viewportPoint(static_cast<QMouseEvent*>(event)),
                static_cast<QMouseEvent*>(event)->buttons());
      return true;
    case QEvent::MouseButtonRelease:
      MouseUp(viewportPoint(static_cast<QMouseEvent*>(event)));
      return true;
    default:
      return QAbstractScrollArea::eventFilter(watched, event);
  }
}

void TGorv2VCLCustomDocumentViewer::mousePressEvent(QMouseEvent* event) {
  MouseDown(event->position().toPoint());
}

void TGorv2VCLCustomDocumentViewer::mouseMoveEvent(QMouseEvent* event) {
  MouseMove(event->position().toPoint(), event->buttons());
}

void TGorv2VCLCustomDocumentViewer::mouseReleaseEvent(QMouseEvent* event) {
  MouseUp(event->position().toPoint());
}

// Page keys scroll by a full viewport height, arrows by a tenth: 60 pixels for a height of 600.
// The scroll bars keep the result within their range.
void TGorv2VCLCustomDocumentViewer::keyPressEvent(QKeyEvent* event) {
  QScrollBar* vertical = verticalScrollBar();
  const int height = viewport()->height();
  switch (event->key()) {
    case Qt::Key_PageUp:
      vertical->setValue(vertical->value() - height);
      break;
    case Qt::Key_PageDown:
      vertical->setValue(vertical->value() + height);
      break;
    case Qt::Key_Up:
      vertical->setValue(vertical->value() - height / 10);
      break;
    case Qt::Key_Down:
      vertical->setValue(vertical->value() + height / 10);
      break;
    default:
      QAbstractScrollArea::keyPressEvent(event);
  }
}

// The wheel angle is used directly as pixels, so a usual notch of 120 scrolls by 120; a positive
// angle, the wheel turned away from the user, scrolls up.
void TGorv2VCLCustomDocumentViewer::wheelEvent(QWheelEvent* event) {
  if (viewport()->rect().contains(event->position().toPoint()))
    verticalScrollBar()->setValue(verticalScrollBar()->value() - event->angleDelta().y());
}

}  // namespace blankor::print
