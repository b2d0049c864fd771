/*
 * Shows the pages of several documents in one scrollable, zoomable scene and routes editing, Tab
 * and mouse dragging to them. Realign collects the pages in document order, has LayoutPages
 * compute their places and applies these to pages and captions; resizing, zooming and size changes
 * of sub-drawings lead to it. Page indexes run through the documents in list order, and the page
 * that edits is searched for anew on each call. Text fitting switches between precise and fast:
 * paint times decide the mode, a lock holds it still while content moves, and Timer1 brings
 * precision back once painting is quiet. Scrolling to an editor is deferred through Timer3.
 */
#include "docview/view/pages_viewer.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <QApplication>
#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include "core/app/guarded_connect.h"
#include "docview/data/document_data.h"
#include "docview/view/dokument.h"
#include "docview/view/field_rectangle.h"
#include "docview/view/page_navigation.h"
#include "docview/view/ramka_podpol.h"
#include "docview/view/rysownik.h"

namespace blankor::docview {
namespace {

// This gives 16.1 of the 23 in the band; the remaining 6.9 stay free above the caption.
constexpr double kCaptionHeight = 0.7 * kCaptionBandHeight;
constexpr TAlphaColor kCaptionBackground = 0xFFFFFFE0;
constexpr double kMaxZoom = 5.0;
constexpr double kMinZoom = 0.01;
// One notch of a wheel (a delta of 120) zooms by a fifth, as the original
// did; other deltas zoom in proportion, in the wheel's direction.
constexpr double kWheelZoomPerUnit = 0.2 / 120;
// Paint times above which texts are fitted fast: while fitting precisely,
// and while already fitting fast.
constexpr qint64 kPreciseBudgetNs = 130'000'000;
constexpr qint64 kFastBudgetNs = 17'000'000;
// A sub-field frame opened and closed in quick turns re-lays the pages once.
constexpr int kSizeUpdateDelayMs = 1000;

}  // namespace

// The caption above a page.
class TPageCaption : public QGraphicsItem {
 public:
  TPageCaption() {
    // A press on a caption is not taken by it, so the viewer can start a drag there.
    setAcceptedMouseButtons(Qt::NoButton);
    FFont.setPixelSize(static_cast<int>(0.75 * kCaptionHeight));
    FFont.setBold(true);
  }

  const QString& Text() const { return FText; }
  // Every realign gives every caption its text again; an unchanged one
  // keeps its place in the scene's index.
  void SetText(const QString& text) {
    // The flag lets a first call with an empty text through, which would otherwise equal the
    // initial text and leave the width at 0.
    if (FMeasured && text == FText)
      return;
    // Qt needs this call before the bounding rectangle changes, or the scene's index keeps the old
    // one.
    prepareGeometryChange();
    FMeasured = true;
    FText = text;
    const QFontMetricsF metrics(FFont);
    // Two percent and the width of one W are added as slack, so the text is not cut at the right
    // edge.
    FWidth = 1.02 * metrics.horizontalAdvance(text) + metrics.horizontalAdvance(u'W');
  }
  QRectF boundingRect() const override { return {0, 0, FWidth, kCaptionHeight}; }
  void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
    painter->fillRect(boundingRect(), ToQColor(kCaptionBackground));
    painter->setFont(FFont);
    painter->setPen(Qt::black);
    painter->drawText(boundingRect(), Qt::AlignLeft | Qt::AlignVCenter, FText);
  }

 private:
  QString FText;
  QFont FFont{QStringLiteral("Arial")};
  double FWidth = 0;
  bool FMeasured = false;
};

TFMPagesViewer::TFMPagesViewer(QWidget* parent) : QGraphicsView(parent) {
  setScene(&FScene);
  setFrameShape(QFrame::NoFrame);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setBackgroundBrush(QColor(0xE0, 0xE0, 0xE0));
  setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
  setMouseTracking(true);
  Timer1.setInterval(kFitTimerInterval);
  core::GuardedConnect(&Timer1, &QTimer::timeout, [this] { Timer1Timer(); });
}

TFMPagesViewer::~TFMPagesViewer() {
  // The editor is closed while its document and page still exist. Captions and documents go next,
  // before the scene is destroyed as a member, because a scene deletes the items still in it and
  // the captions belong to their slots.
  StopEditor(true);
  FCaptions.clear();
  while (!FDokumenty.empty())
    FDokumenty.pop_back();
}

// Creates a document with the viewer's current settings and puts it at DokIndex; a negative index,
// or one at or past the end, appends. The event handlers look up the viewer's own handler when
// they fire, so one assigned to the viewer later still reaches documents made earlier. They
// capture the viewer, which owns the document. Realign is not called here.
TFMDokument* TFMPagesViewer::DodajNowyDokument(int32_t DokIndex) {
  auto document = std::make_unique<TFMDokument>();
  document->SetFontForEditor(FFontForEditor.get());
  document->SetSuggestionWords(FSuggestionWords);
  document->SetPagesMargins(QMarginsF(10, 10, 10, 10));
  document->SetParentControl(&FScene, this);
  document->SetFieldRectCreating(FFieldRectCreating);
  document->SetFieldRectVisible(FFieldRectVisible);
  document->SetDetailedErrors(FDetailedErrors);
  document->SetEditing(FEditing);
  document->SetEditingReadOnly(FEditingReadOnly);
  document->OnAfterCalculate = [this](TFMDokument*, TFMDokument* sender,
                                      calc::IPelvor_DataField* field) {
    if (OnAfterCalculate)
      OnAfterCalculate(this, sender, field);
  };
  document->OnErrorsUpdate = [this](TFMDokument* sender) {
    if (OnErrorsUpdate)
      OnErrorsUpdate(sender);
  };
  document->OnLoadDaneStale = [this](TFMDokument* sender) {
    if (OnLoadDaneStale)
      OnLoadDaneStale(this, sender);
  };
  document->OnCanStopEditor = [this](TFMDokument*) {
    // Without a handler, closing the editor is allowed.
    return !OnCanStopEditor || OnCanStopEditor(this);
  };
  document->OnAfterStartEditor = [this](TFMDokument*) {
    if (OnAfterStartEditor)
      OnAfterStartEditor(this);
  };
  document->OnAfterStopEditor = [this](TFMDokument*) {
    if (OnAfterStopEditor)
      OnAfterStopEditor(this);
  };
  document->OnChangeEditorValue = [this](TFMDokument* sender) {
    if (OnChangeEditorValue)
      OnChangeEditorValue(this, sender);
  };
  document->OnEditorMenuUpdate = [this](TFMDokument*) {
    if (OnEditorMenuUpdate)
      OnEditorMenuUpdate(this);
  };
  // Taken before the move, after which the local pointer is empty.
  TFMDokument* made = document.get();
  if (DokIndex < 0 || DokIndex >= DokumentyCount())
    FDokumenty.push_back(std::move(document));
  else
    FDokumenty.insert(FDokumenty.begin() + DokIndex, std::move(document));
  return made;
}

void TFMPagesViewer::UsunDokument(int32_t DokIndex) {
  if (DokIndex < 0 || DokIndex >= DokumentyCount())
    return;
  // The captions go first, because the document is still needed to list its pages.
  DropCaptionsOf(*FDokumenty[DokIndex]);
  FDokumenty.erase(FDokumenty.begin() + DokIndex);
}

// A caption's page is compared, never reached: it may be gone already.
void TFMPagesViewer::DropCaptionsOf(const TFMDokument& document) {
  std::set<const TFMRysownik*> pages;
  for (int32_t i = 0; i < document.RysownikCount(); ++i)
    pages.insert(document.GetRysownik(i));
  // Later slots move down and stay in step with the pages that remain.
  std::erase_if(FCaptions, [&pages](const TRPVCaptions& caption) {
    return caption.LabelCaption && pages.contains(caption.Rysownik);
  });
}

// Removes the marked documents, or all of them, and first unlinks their calculation documents from
// parents and children, so that the remaining ones keep no link to a document that is going away.
void TFMPagesViewer::RemoveMarkedDokuments(bool All, bool ACalculate) {
  const bool anyMarked = std::any_of(FDokumenty.begin(), FDokumenty.end(),
                                     [](const auto& document) { return document->ToDelete(); });
  if (!All && !anyMarked)
    return;
  // Running backwards keeps the lower indexes valid after an erase. The clamp covers a list that
  // became shorter by more than one in a single round.
  for (int32_t i = DokumentyCount() - 1; i >= 0; i = std::min(i - 1, DokumentyCount() - 1)) {
    TFMDokument& document = *FDokumenty[i];
    if (!All && !document.ToDelete())
      continue;
    if (IGorv5DaneDokumentu* data = document.DaneDokumentu()) {
      const IntfPtr<calc::IPelvor_Doc> doc = data->GetPelvor_Doc();
      if (doc) {
        const bool detailed = doc->GetCheckAllErrors();
        // Each removal shortens the list, so these loops count down as well.
        for (int32_t k = doc->ParentDocCount() - 1; k >= 0; --k)
          doc->GetParentDoc(k)->RemoveChildDoc(doc.get(), ACalculate, detailed);
        for (int32_t k = doc->ChildDocCount() - 1; k >= 0; --k)
          doc->RemoveChildDoc(doc->GetChildDoc(k).get(), ACalculate, detailed);
      }
    }
    DropCaptionsOf(document);
    FDokumenty.erase(FDokumenty.begin() + i);
  }
}

void TFMPagesViewer::SortDokumenty(const std::vector<TFMDokument*>& Order) {
  const auto rank = [&Order](const std::unique_ptr<TFMDokument>& document) {
    // A document missing from Order gets the rank Order.size(). Such documents tie, and the stable
    // sort keeps them behind the listed ones in their old order.
    const auto found = std::find(Order.begin(), Order.end(), document.get());
    return found - Order.begin();
  };
  std::stable_sort(FDokumenty.begin(), FDokumenty.end(),
                   [&rank](const auto& a, const auto& b) { return rank(a) < rank(b); });
}

TFMDokument* TFMPagesViewer::GetDokument(int32_t Index) const {
  return Index >= 0 && Index < DokumentyCount() ? FDokumenty[Index].get() : nullptr;
}

TFMDokument* TFMPagesViewer::DokumentByID(const QString& AID) const {
  for (const std::unique_ptr<TFMDokument>& document : FDokumenty)
    if (document->DaneDokumentu() != nullptr && document->DaneDokumentu()->GetID() == AID)
      return document.get();
  return nullptr;
}

int32_t TFMPagesViewer::RysownikCount() const {
  int32_t count = 0;
  for (const std::unique_ptr<TFMDokument>& document : FDokumenty)
    count += document->RysownikCount();
  return count;
}

// Turns an index over the whole viewer into a page of one document: with documents of 2 and 3
// pages, index 3 becomes page 1 of the second. An index outside the range gives null.
TFMRysownik* TFMPagesViewer::GetRysownik(int32_t index) const {
  for (const std::unique_ptr<TFMDokument>& document : FDokumenty) {
    if (index < document->RysownikCount())
      return index >= 0 ? document->GetRysownik(index) : nullptr;
    index -= document->RysownikCount();
  }
  return nullptr;
}

void TFMPagesViewer::SetEditing(bool Value) {
  FEditing = Value;
  for (const auto& document : FDokumenty)
    document->SetEditing(Value);
}

void TFMPagesViewer::SetEditingReadOnly(bool Value) {
  if (Value == FEditingReadOnly)
    return;
  FEditingReadOnly = Value;
  for (const auto& document : FDokumenty)
    document->SetEditingReadOnly(Value);
}

void TFMPagesViewer::SetFieldRectCreating(bool Value) {
  FFieldRectCreating = Value;
  for (const auto& document : FDokumenty)
    document->SetFieldRectCreating(Value);
}

void TFMPagesViewer::SetFieldRectVisible(bool Value) {
  FFieldRectVisible = Value;
  for (const auto& document : FDokumenty)
    document->SetFieldRectVisible(Value);
}

void TFMPagesViewer::SetFontForEditor(IUserFontForEditor* Value) {
  FFontForEditor = Value;
  for (const auto& document : FDokumenty)
    document->SetFontForEditor(Value);
}

void TFMPagesViewer::SetSuggestionWords(const TSuggestionWordsEvents& Value) {
  FSuggestionWords = Value;
  for (const auto& document : FDokumenty)
    document->SetSuggestionWords(Value);
}

void TFMPagesViewer::SetDetailedErrors(bool Value) {
  if (Value == FDetailedErrors)
    return;
  FDetailedErrors = Value;
  for (const auto& document : FDokumenty)
    if (document->DetailedErrors() != Value) {
      // The errors are tested again under the new setting before the texts are refreshed.
      // Documents that already have the setting are spared both.
      document->SetDetailedErrors(Value);
      document->TestingErrors();
      document->AktualizujTekstyWDokumentach();
    }
}

// Comes from the style and not from the bar, so it is known while the bar is hidden. The layout
// sets this width aside either way, so a bar that appears does not change the page widths.
double TFMPagesViewer::BarWidth() const {
  return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

// Lays out all pages again and restores the scroll position in proportion. NoRealign blocks
// re-entry: changing the scroll bar policy can resize the view, and resizeEvent calls this method.
void TFMPagesViewer::Realign() {
  if (NoRealign)
    return;
  NoRealign = true;
  const int32_t pageCount = RysownikCount();
  // Pages have gone, so the captions are built afresh instead of being matched slot by slot.
  if (static_cast<int32_t>(FCaptions.size()) > pageCount)
    FCaptions.clear();
  // Asks the next paintEvent to measure itself and choose the fitting mode for the moves that
  // follow.
  FPrzeliczAllPreciseFitText = true;
  QScrollBar* bar = verticalScrollBar();
  const double value0 = bar->value();
  // The bar's maximum plus the visible height is the height of the old content, the base for
  // rescaling the position below.
  const double maximum0 = bar->maximum() + viewport()->height();
  if (pageCount == 0) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSceneRect(0, 0, 0, 0);
    NoRealign = false;
    return;
  }
  std::vector<PageLayoutItem> items;
  std::vector<TFMRysownik*> pages;
  for (int32_t d = 0; d < DokumentyCount(); ++d)
    for (int32_t p = 0; p < FDokumenty[d]->RysownikCount(); ++p) {
      TFMRysownik* page = FDokumenty[d]->GetRysownik(p);
      page->OnAfterPaint = [this](TFMRysownik* painted) { OnAfterPaintRysownik(painted); };
      items.push_back({d, page->OriginalWidth(), page->OriginalHeight()});
      pages.push_back(page);
    }
  // This has to come before the lock, which turns the call into a no-op. Under HoldFitting the
  // lock is already held and the mode stays as it was set there.
  SetPreciseFitText(FAllPreciseFitText);
  ++FPreciseFitTextLock;
  const TPagesLayoutParams params{static_cast<double>(width()),
                                  static_cast<double>(height()),
                                  BarWidth(),
                                  FPagesColumnsCount,
                                  FRealignType,
                                  FPageScale.x(),
                                  kShowPageCaptions};
  const double contentHeight = LayoutPages(items, params);
  ApplyPageItems(items, pages);
  const bool needsBar = height() < contentHeight;
  setVerticalScrollBarPolicy(needsBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  // Pages zoomed wider than the view are reached by scrolling sideways
  // (drag, or an editor scrolled into view), without a bar.
  double contentWidth = width() - BarWidth();
  for (const PageLayoutItem& item : items)
    contentWidth = std::max(contentWidth, item.X + item.Width);
  // The scene is at least as high as the viewport, so short content stays at the top with nothing
  // to scroll.
  setSceneRect(0, 0, contentWidth, std::max<double>(contentHeight, viewport()->height()));
  // Content that grows from 2000 to 3000 while scrolled to 500 ends up at 750, so about the same
  // place stays in sight.
  if (maximum0 > 0 && !NoUpdateVertScrollbarValue)
    bar->setValue(static_cast<int>(std::lround(contentHeight / maximum0 * value0)));
  --FPreciseFitTextLock;
  NoRealign = false;
  // The new layout may have moved the edited field out of sight.
  if (IMainFieldEditor* editor = GetFieldEditor())
    ScrollToFieldEditor(editor);
  UpdateallControlPositionAndVisible();
}

void TFMPagesViewer::UpdateallControlPositionAndVisible() {
  for (const std::unique_ptr<TFMDokument>& document : FDokumenty)
    for (int32_t p = 0; p < document->RysownikCount(); ++p)
      document->GetRysownik(p)->UpdateAllControlsPosition();
}

// Has the pages adapt to their sub-drawings, at once when fast, otherwise a second after the last
// request, since each call restarts the timer. The result is false either way, as the caller
// learns nothing of a later change.
bool TFMPagesViewer::UpdateSizeWithPodrysownicy(bool fast) {
  if (fast) {
    Timer2Timer();
    return false;
  }
  if (!Timer2) {
    Timer2 = std::make_unique<QTimer>();
    Timer2->setSingleShot(true);
    Timer2->setInterval(kSizeUpdateDelayMs);
    core::GuardedConnect(Timer2.get(), &QTimer::timeout, this, [this] { Timer2Timer(); });
  }
  Timer2->start();
  return false;
}

void TFMPagesViewer::Timer2Timer() {
  // An immediate run also cancels the one still waiting.
  if (Timer2)
    Timer2->stop();
  bool changed = false;
  // The page's call stands first in the expression; behind "changed ||" it would be skipped once
  // one page had changed.
  for (int32_t i = 0; i < RysownikCount(); ++i)
    changed = GetRysownik(i)->UpdateSizeWithPodrysownicy(false) || changed;
  if (changed)
    Realign();
  if (TFMRysownik* page = FocusedRysownik())
    ScrollToFieldEditor(page->GetFieldEditor());
}

void TFMPagesViewer::RealignPages() {
  // The former value is put back instead of false, so a caller that had already set the flag keeps
  // it.
  const bool kept = NoUpdateVertScrollbarValue;
  NoUpdateVertScrollbarValue = true;
  Realign();
  NoUpdateVertScrollbarValue = kept;
}

// Items and pages run in parallel: items[i] holds the place of pages[i]. A caption slot belongs to
// one page; if another page has come to that index, through an inserted or sorted document, the
// slot gets a new caption.
void TFMPagesViewer::ApplyPageItems(const std::vector<PageLayoutItem>& items,
                                    const std::vector<TFMRysownik*>& pages) {
  if (kShowPageCaptions)
    FCaptions.resize(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    const PageLayoutItem& item = items[i];
    TFMRysownik* page = pages[i];
    page->SetSize(item.Width, item.Height);
    if (kShowPageCaptions) {
      TRPVCaptions& slot = FCaptions[i];
      if (!slot.LabelCaption || slot.Rysownik != page) {
        // Assigning destroys the former caption, and a destroyed item leaves its scene by itself.
        slot.LabelCaption = std::make_unique<TPageCaption>();
        slot.Rysownik = page;
        FScene.addItem(slot.LabelCaption.get());
      }
      TPageCaption* caption = slot.LabelCaption.get();
      // A page without a positive number keeps the caption it has, which for a new one is empty.
      if (page->PageNumber() > 0) {
        TFMDokument* document = page->Dokument();
        const QString name = !page->TabCaption().isEmpty()
                                 ? page->TabCaption()
                                 : (document != nullptr ? document->GetShortCaption() : QString());
        // The second page of five reads "Name #str.2/5", where the name is the page's tab caption
        // or else the document's short one.
        caption->SetText(name + QStringLiteral(" #str.") + QString::number(page->PageNumber()) +
                         u'/' +
                         QString::number(document != nullptr ? document->RysownikCount() : 0));
      }
      // The caption's lower edge touches the top of the page.
      caption->setPos(item.X, item.Y - kCaptionHeight);
    }
    if (page->pos() != QPointF(item.X, item.Y))
      page->setPos(item.X, item.Y);
  }
}

QString TFMPagesViewer::CaptionText(int32_t pageIndex) const {
  if (pageIndex < 0 || pageIndex >= static_cast<int32_t>(FCaptions.size()) ||
      !FCaptions[pageIndex].LabelCaption)
    return {};
  return FCaptions[pageIndex].LabelCaption->Text();
}

QRectF TFMPagesViewer::PageRect(TFMRysownik* page) const {
  return page->sceneBoundingRect();
}

// The delta is the way the content moves, not the bar: a drag 30 pixels down lowers the bar's
// value by 30. Callers that want to go further down pass a negative y.
void TFMPagesViewer::ScrollBy(QPointF delta) {
  verticalScrollBar()->setValue(verticalScrollBar()->value() -
                                static_cast<int>(std::lround(delta.y())));
  horizontalScrollBar()->setValue(horizontalScrollBar()->value() -
                                  static_cast<int>(std::lround(delta.x())));
}

void TFMPagesViewer::ScrollToRysownik(TFMRysownik* ARysownik) {
  if (ARysownik == nullptr)
    return;
  const double band = kShowPageCaptions ? kCaptionBandHeight : 0;
  const double hValue = horizontalScrollBar()->isVisible() ? horizontalScrollBar()->value() : 0;
  const double vValue = verticalScrollBar()->isVisible() ? verticalScrollBar()->value() : 0;
  // Vertically the current value cancels out: a page at y 623 gives a bar value of 600, which
  // leaves its caption band of 23 in sight.
  ScrollBy({-(ARysownik->x() - hValue), -(ARysownik->y() - vValue - band)});
}

// Only remembers the editor and starts a short timer, so the scrolling happens after the current
// event, with the layout settled. A later call replaces the target, and null drops it.
void TFMPagesViewer::ScrollToFieldEditor(IMainFieldEditor* AFieldEditor) {
  FFieldEditorToScroll = AFieldEditor;
  if (!Timer3) {
    Timer3 = std::make_unique<QTimer>();
    Timer3->setSingleShot(true);
    Timer3->setInterval(1);
    core::GuardedConnect(Timer3.get(), &QTimer::timeout, [this] { Timer3Timer(); });
  }
  Timer3->start();
}

void TFMPagesViewer::Timer3Timer() {
  // This runs inside the timer's own signal, so the timer must not be deleted directly. Releasing
  // it also empties Timer3, and the next request creates a new one.
  Timer3.release()->deleteLater();
  IMainFieldEditor* editor = FFieldEditorToScroll;
  FFieldEditorToScroll = nullptr;
  // The remembered editor may have been closed meanwhile. It is compared with the open one before
  // anything is read from it.
  if (editor == nullptr || editor != GetFieldEditor() || editor->Fieldrectangle() == nullptr)
    return;
  QRectF V = viewport()->rect();
  QRectF F =
      mapFromScene(AsFieldRectangle(editor->Fieldrectangle())->sceneBoundingRect()).boundingRect();
  // A divisor: 20 leaves a margin of a twentieth of the height, 100 one of a hundredth.
  double d = 20;
  double extra = 0;
  // The field comes into view with its frame of sub-fields, by a smaller margin.
  if (const TRamkaPodpol* frame = editor->RamkaPodpol(); frame != nullptr && frame->isVisible()) {
    F |= mapFromScene(frame->sceneBoundingRect()).boundingRect();
    d = 100;
  } else {
    extra = 0.25 * viewport()->height();
  }
  // From here on V is the area the field should lie in: a viewport of 1000 by 800 without a frame
  // gives 50 to 950 across and 40 to 760 down.
  V.adjust(V.width() / 20, V.height() / d, -V.width() / 20, -V.height() / d);
  const QRectF I = V & F;
  double dx = 0, dy = 0;
  // An overlap narrower than the field means that part of it is out of sight.
  if (I.width() != F.width()) {
    // A field that fits ends a twentieth of V inside its right edge: with V from 50 to 950 and a
    // field ending at 1100, dx is -1050 + 900 - 45 = -195, and the field ends at 905. One wider
    // than V is placed by its left edge instead, so its start is shown.
    dx = V.width() >= F.width() ? V.left() - F.right()
                                : V.left() - F.right() - (V.width() - F.width());
    if (dx != 0)
      dx = V.width() + dx - V.width() / 20;
  }
  if (I.height() != F.height()) {
    // The same downwards, with a quarter of the viewport kept free below the field. With V from 40
    // to 760 and that quarter being 200, the field's lower edge comes to 760 - 36 - 200 = 524.
    dy = V.height() >= F.height() ? V.top() - (F.bottom() + extra)
                                  : V.top() - F.bottom() - (V.height() - F.height());
    if (dy != 0)
      dy = V.height() + dy - V.height() / d;
  }
  if (dx != 0 || dy != 0)
    ScrollBy({dx, dy});
}

TFMRysownik* TFMPagesViewer::FindRysownikByPoint(QPointF APoint) const {
  const QPointF content = mapToScene(APoint.toPoint());
  for (int32_t i = 0; i < RysownikCount(); ++i)
    if (GetRysownik(i)->sceneBoundingRect().contains(content))
      return GetRysownik(i);
  return nullptr;
}

bool TFMPagesViewer::IsRysownikInView(TFMRysownik* ARysownik) const {
  const double middle = mapToScene(viewport()->rect().center()).y();
  // A page counts as in view when it reaches the strip 46 above to 46 below the middle of the
  // viewport. The huge width takes the horizontal position out of the test.
  const QRectF band(-1e9, middle - 2 * kCaptionBandHeight, 2e9, 4 * kCaptionBandHeight);
  return ARysownik != nullptr && ARysownik->sceneBoundingRect().intersects(band);
}

TFMRysownik* TFMPagesViewer::FindRysownikInView() const {
  for (int32_t i = 0; i < RysownikCount(); ++i)
    if (IsRysownikInView(GetRysownik(i)))
      return GetRysownik(i);
  return nullptr;
}

void TFMPagesViewer::SetActiveLayers(const QStringList& LayersSymbol) {
  for (int32_t i = 0; i < RysownikCount(); ++i)
    GetRysownik(i)->SetActiveLayers(&LayersSymbol);
}

void TFMPagesViewer::AktualizujTekstyWDokumentach() {
  if (!FDokumenty.empty())
    FDokumenty.front()->AktualizujTekstyWDokumentach();
}

TFMRysownik* TFMPagesViewer::FocusedRysownik() const {
  // Depth first: a drawing nested in a page edits its own fields.
  std::vector<TFMRysownik*> pending;
  // Pushed in reverse, because the stack gives back the last one first; the first page is thus
  // looked at first. The nested pages below are pushed the same way.
  for (int32_t i = RysownikCount() - 1; i >= 0; --i)
    pending.push_back(GetRysownik(i));
  while (!pending.empty()) {
    TFMRysownik* page = pending.back();
    pending.pop_back();
    if (page->IsEditing())
      return page;
    const std::vector<TFMRysownik*> nested = page->NestedPages();
    pending.insert(pending.end(), nested.rbegin(), nested.rend());
  }
  return nullptr;
}

IMainFieldEditor* TFMPagesViewer::GetFieldEditor() {
  TFMRysownik* page = FocusedRysownik();
  return page != nullptr ? page->GetFieldEditor() : nullptr;
}

// The viewer may itself sit under another controller; the climb ends at the one without a parent.
IFMEditorController* TFMPagesViewer::GetTopEditorControler() {
  IFMEditorController* top = this;
  while (IFMEditorController* up = top->GetParentEditorControler())
    top = up;
  return top;
}

bool TFMPagesViewer::IsEditing() {
  return GetFieldEditor() != nullptr;
}

// Sets the fitting mode of the viewer and its pages, unless the lock is held. Choosing the fast
// mode starts Timer1, which later returns the pages to precise fitting.
void TFMPagesViewer::SetPreciseFitText(bool Value) {
  if (FPreciseFitTextLock > 0)
    return;
  FPreciseFitText = Value;
  if (!Value) {
    Timer1.setInterval(kFitTimerInterval);
    Timer1.start();
  }
  for (int32_t i = 0; i < RysownikCount(); ++i) {
    TFMRysownik* page = GetRysownik(i);
    if (page->GetPreciseFitText() == Value)
      continue;
    page->SetPreciseFitText(Value);
    // Precise pages report after painting so that a slow one can be switched back; fast pages have
    // nothing to report.
    if (Value)
      page->OnAfterPaint = [this](TFMRysownik* painted) { OnAfterPaintRysownik(painted); };
    else
      page->OnAfterPaint = nullptr;
  }
}

void TFMPagesViewer::OnAfterPaintRysownik(TFMRysownik* page) {
  // The clock started with the whole paint event, so time spent on pages painted earlier counts
  // too. It is not valid until the first paint event.
  if (page->GetPreciseFitText() && FPaintClock.isValid() &&
      FPaintClock.nsecsElapsed() > kPreciseBudgetNs) {
    page->SetPreciseFitText(false);
    // Refitted once painting has been quiet.
    Timer1.setInterval(kFitTimerInterval);
    Timer1.start();
  }
}

// Returns the pages to precise fitting, one visible page per tick. After each of these the
// interval drops to 1 ms and control goes back to the event loop, so input is handled between
// pages. Pages out of sight are switched in passing, as they cost no painting now.
void TFMPagesViewer::Timer1Timer() {
  FPreciseFitText = true;
  const QRectF shown = mapToScene(viewport()->rect()).boundingRect();
  for (int32_t i = 0; i < RysownikCount(); ++i) {
    TFMRysownik* page = GetRysownik(i);
    if (page->GetPreciseFitText())
      continue;
    // Without its report the page is not switched back to fast when this precise painting takes
    // long.
    page->OnAfterPaint = nullptr;
    page->SetPreciseFitText(true);
    if (page->isVisible() && page->sceneBoundingRect().intersects(shown)) {
      page->update();
      Timer1.setInterval(1);
      return;
    }
  }
  // Every page is drawn precisely now and stays so while the viewer is
  // idle; the content's next move fits fast again when painting is slow.
  FPreciseFitTextLock = 0;
  Timer1.stop();
  Timer1.setInterval(kFitTimerInterval);
}

// Opens the editor of a field on one of the viewer's pages or in a sub-field frame. A rectangle
// found in neither gives false.
bool TFMPagesViewer::StartEditor(IFieldRectangle* AFieldRectangle, bool StartByMouse,
                                 bool OpenContextMenu) {
  for (int32_t i = 0; i < RysownikCount(); ++i) {
    TFMRysownik* page = GetRysownik(i);
    for (int32_t k = 0; k < page->FieldRectangleCount(); ++k) {
      if (page->GetFieldRectangle(k) != AFieldRectangle)
        continue;
      // An editor open on another field is closed first, possibly on another page. If it refuses,
      // the new one does not open; an editor already on this field is left alone.
      if (IMainFieldEditor* open = GetFieldEditor();
          open != nullptr && open->Fieldrectangle() != AFieldRectangle && !StopEditor(false))
        return false;
      const bool started = page->StartEditor(AFieldRectangle, StartByMouse, OpenContextMenu);
      if (started)
        ScrollToFieldEditor(page->GetFieldEditor());
      return started;
    }
  }
  // A sub-field in the frame of a page's edited field opens on the frame's page.
  TFieldRectangle* field = AsFieldRectangle(AFieldRectangle);
  TFMRysownik* framePage = field != nullptr ? field->Rysownik() : nullptr;
  for (int32_t i = 0; framePage != nullptr && i < RysownikCount(); ++i) {
    // Frame pages are not in the viewer's page list, so the owner is found by asking each page for
    // its frame.
    const TRamkaPodpol* frame = GetRysownik(i)->RamkaPodpol();
    if (frame != nullptr && frame->MainRysownik() == framePage)
      return framePage->StartEditor(AFieldRectangle, StartByMouse, OpenContextMenu);
  }
  return false;
}

bool TFMPagesViewer::IsEditingInRamka() {
  const IMainFieldEditor* editor = GetFieldEditor();
  const TRamkaPodpol* frame = editor != nullptr ? editor->RamkaPodpol() : nullptr;
  return frame != nullptr && frame->MainRysownik() != nullptr && frame->MainRysownik()->IsEditing();
}

bool TFMPagesViewer::StopEditor(bool always) {
  TFMRysownik* page = FocusedRysownik();
  // With no open editor there is nothing to refuse, so the answer is true.
  return page == nullptr || page->StopEditor(always);
}

void TFMPagesViewer::LoadEditor() {
  if (TFMRysownik* page = FocusedRysownik())
    page->LoadEditor();
}

void TFMPagesViewer::SaveEditor() {
  if (TFMRysownik* page = FocusedRysownik())
    page->SaveEditor();
}

void TFMPagesViewer::SetHideMode(bool Value) {
  if (TFMRysownik* page = FocusedRysownik())
    page->SetHideMode(Value);
}

bool TFMPagesViewer::DataFieldExists(calc::IPelvor_DataField* ADataField) {
  return GetNextFieldRectangleByDataField(nullptr, ADataField, false) != nullptr;
}

TFieldRectangle* TFMPagesViewer::GetNextFieldRectangleByDataField(
    TFieldRectangle* ACurrentFieldRectangle, calc::IPelvor_DataField* ADataField, bool APrevious) {
  return NextFieldRectangleOnPages(
      RysownikCount(), [this](int32_t index) { return GetRysownik(index); }, ACurrentFieldRectangle,
      ADataField, APrevious);
}

// Compares addresses only. Null, and a drawing nested in a page, give -1.
int32_t TFMPagesViewer::IndexOfRysownik(const TFMRysownik* page) const {
  for (int32_t i = 0; i < RysownikCount(); ++i)
    if (GetRysownik(i) == page)
      return i;
  return -1;
}

TFMDokument* TFMPagesViewer::DokumentOf(const TFMRysownik* page) const {
  return page != nullptr ? page->Dokument() : nullptr;
}

// Looks on the pages of the editing page's document for the field that page could not reach, and
// edits it or the next one after it. On failure FoundNextDataField holds the wanted field again.
bool TFMPagesViewer::GoToFieldInDokument(int32_t editing, bool Previous,
                                         IntfPtr<calc::IPelvor_DataField>& FoundNextDataField) {
  TFMDokument* document = DokumentOf(GetRysownik(editing));
  const IntfPtr<calc::IPelvor_DataField> wanted = FoundNextDataField;
  const int32_t count = RysownikCount();
  // Also ends the loops below at the first page of a neighbouring document.
  const auto inDocument = [&](int32_t i) {
    return i >= 0 && i < count && DokumentOf(GetRysownik(i)) == document;
  };
  // Forward: the following pages of the document, then the preceding ones,
  // then the editing page; backward: the preceding, then the following, then
  // the document from its start.
  std::vector<int32_t> order;
  const auto following = [&] {
    for (int32_t i = editing + 1; inDocument(i); ++i)
      order.push_back(i);
  };
  const auto preceding = [&] {
    for (int32_t i = editing - 1; inDocument(i); --i)
      order.push_back(i);
  };
  // In a document on pages 4 to 7 with page 5 editing, forward gives 6, 7, 4, 5 and backward gives
  // 4, 6, 7 and then 4, 5, 6, 7.
  if (!Previous) {
    following();
    preceding();
    order.push_back(editing);
  } else {
    preceding();
    following();
    for (int32_t i = 0; i < count; ++i)
      if (inDocument(i))
        order.push_back(i);
  }
  for (const int32_t i : order) {
    FoundNextDataField = wanted;
    TFMRysownik* page = GetRysownik(i);
    TFieldRectangle* rectangle = page->FieldRectangleByDataField(wanted.get());
    if (rectangle == nullptr)
      continue;
    // The result stands even when it is false: a refusal by the open editor would be met on the
    // other pages too.
    if (IsEditableForNavigation(*wanted))
      return StartEditor(rectangle, false, false);
    // The field is shown but cannot be edited, so the page steps on from its overlay. What it
    // reports is dropped, since the search stays with the wanted field.
    IntfPtr<calc::IPelvor_DataField> next;
    if (page->GoToNextEdit(rectangle, Previous, false, next))
      return true;
  }
  FoundNextDataField = wanted;
  return false;
}

// Moves the editor one field on, trying wider circles in turn: the editing page, the rest of its
// document for the field that page reported, the pages of other documents in the step's direction
// and, with Loop, all pages from the far end. The first success wins and is scrolled into view.
// Without an open editor nothing happens and the answer is false.
bool TFMPagesViewer::GoToNextEdit(IFieldRectangle* CurrentFieldRect, bool Previous, bool Loop,
                                  IntfPtr<calc::IPelvor_DataField>& FoundNextDataField) {
  FoundNextDataField = nullptr;
  // The page in the viewer's order that holds the open editor.
  TFMRysownik* focused = FocusedRysownik();
  // A nested drawing has no index in the viewer, so the climb goes on to the outermost page.
  for (QGraphicsItem* up = focused != nullptr ? focused->parentItem() : nullptr; up != nullptr;
       up = up->parentItem())
    if (auto* outer = dynamic_cast<TFMRysownik*>(up))
      focused = outer;
  const int32_t editing = IndexOfRysownik(focused);
  if (editing < 0)
    return false;
  const auto done = [this] {
    if (IMainFieldEditor* editor = GetFieldEditor())
      ScrollToFieldEditor(editor);
    return true;
  };
  if (GetRysownik(editing)->GoToNextEdit(CurrentFieldRect, Previous, Loop, FoundNextDataField))
    return done();
  if (FoundNextDataField && GoToFieldInDokument(editing, Previous, FoundNextDataField))
    return done();
  // No current overlay is given, because the edited one lies on a different page. The field
  // reported is of no use here and is dropped.
  const auto tryPage = [this, Previous](int32_t i) {
    IntfPtr<calc::IPelvor_DataField> found;
    return GetRysownik(i)->GoToNextEdit(nullptr, Previous, false, found);
  };
  const int32_t count = RysownikCount();
  TFMDokument* document = DokumentOf(GetRysownik(editing));
  if (!Previous) {
    for (int32_t i = editing + 1; i < count; ++i)
      if (DokumentOf(GetRysownik(i)) != document && tryPage(i))
        return done();
  } else {
    for (int32_t i = editing - 1; i >= 0; --i)
      if (DokumentOf(GetRysownik(i)) != document && tryPage(i))
        return done();
  }
  if (!Loop)
    return false;
  StopEditor(false);
  // With three pages, forward tries 0, 1, 2 and backward 2, 1, 0.
  for (int32_t k = 0; k < count; ++k)
    if (tryPage(Previous ? count - 1 - k : k))
      return done();
  return false;
}

bool TFMPagesViewer::DialogTab(bool Previous) {
  // The focus is usually inside an editor that sits in an overlay, so the overlay is looked for
  // among the item's parents. Without one the answer is false and Tab keeps its usual meaning.
  QGraphicsItem* focused = FScene.focusItem();
  TFieldRectangle* rectangle = nullptr;
  for (QGraphicsItem* up = focused; up != nullptr && rectangle == nullptr; up = up->parentItem())
    rectangle = dynamic_cast<TFieldRectangle*>(up);
  IFMEditorController* controller = rectangle != nullptr ? rectangle->EditorControler() : nullptr;
  if (controller == nullptr)
    return false;
  IntfPtr<calc::IPelvor_DataField> found;
  // The step is asked of the topmost controller, so it can leave the page or frame it starts in,
  // and it wraps at the end.
  return controller->GetTopEditorControler()->GoToNextEdit(rectangle, Previous, true, found);
}

// Passes on settings, handlers and widget state, but no documents. Qt hides a widget whose parent
// changes, so the caller has to show Dest.
void TFMPagesViewer::AssignTo(TFMPagesViewer& Dest) const {
  Dest.setParent(parentWidget());
  Dest.SetPageScale(FPageScale);
  Dest.SetRealignType(FRealignType);
  Dest.SetPagesColumnsCount(FPagesColumnsCount);
  Dest.SetFieldRectCreating(FFieldRectCreating);
  Dest.SetFieldRectVisible(FFieldRectVisible);
  Dest.SetEditingReadOnly(FEditingReadOnly);
  Dest.SetEditing(FEditing);
  Dest.OnAfterCalculate = OnAfterCalculate;
  Dest.OnErrorsUpdate = OnErrorsUpdate;
  Dest.OnLoadDaneStale = OnLoadDaneStale;
  Dest.OnCanStopEditor = OnCanStopEditor;
  Dest.OnAfterStartEditor = OnAfterStartEditor;
  Dest.OnAfterStopEditor = OnAfterStopEditor;
  Dest.OnChangeEditorValue = OnChangeEditorValue;
  Dest.OnEditorMenuUpdate = OnEditorMenuUpdate;
  Dest.setGeometry(geometry());
  Dest.setHorizontalScrollBarPolicy(horizontalScrollBarPolicy());
  Dest.setVerticalScrollBarPolicy(verticalScrollBarPolicy());
  Dest.setEnabled(isEnabled());
  Dest.setCursor(cursor());
  Dest.setContextMenuPolicy(contextMenuPolicy());
}

bool TFMPagesViewer::event(QEvent* event) {
  // Tab moves between fields before the scene can move its own focus.
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Shift+Tab can arrive as Backtab or as Tab with the modifier, and both go back.
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
        DialogTab(key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier))) {
      event->accept();
      return true;
    }
  }
  return QGraphicsView::event(event);
}

// Lets a press that an item received continue as a drag of the view: it sets the state
// mousePressEvent would have set, so the move and release handlers carry on from here.
void TFMPagesViewer::TakeOverMousePress(QPointF scenePoint) {
  FMousedownPoint = mapFromScene(scenePoint);
  FMousePressed = true;
  FMouseMoveMode = false;
  viewport()->setCursor(Qt::SizeAllCursor);
}

// Runs work that moves the content under one fixed fitting mode, chosen from the last measured
// paint. The mode is set before the lock, as a locked call has no effect, and once more after it
// for pages that changed during the work. The lock is a counter, so nested holds are possible.
void TFMPagesViewer::HoldFitting(const std::function<void()>& work) {
  FPrzeliczAllPreciseFitText = true;
  SetPreciseFitText(FAllPreciseFitText);
  ++FPreciseFitTextLock;
  work();
  --FPreciseFitTextLock;
  SetPreciseFitText(FAllPreciseFitText);
}

void TFMPagesViewer::keyPressEvent(QKeyEvent* event) {
  // A focused item, such as an open editor, gets the keys first; paging applies without one.
  if (FScene.focusItem() != nullptr) {
    QGraphicsView::keyPressEvent(event);
    return;
  }
  const double h = viewport()->height();
  QScrollBar* bar = verticalScrollBar();
  switch (event->key()) {
    case Qt::Key_Down:
      // Negative, because the content moves up when the view goes down.
      ScrollBy({0, -h / 10});
      break;
    case Qt::Key_Up:
      ScrollBy({0, h / 10});
      break;
    case Qt::Key_PageDown:
      ScrollBy({0, -h});
      break;
    case Qt::Key_PageUp:
      ScrollBy({0, h});
      break;
    case Qt::Key_Home:
      if (event->modifiers() & Qt::ControlModifier) {
        if (IMainFieldEditor* editor = GetFieldEditor())
          ScrollToFieldEditor(editor);
      } else {
        bar->setValue(0);
      }
      break;
    case Qt::Key_End:
      bar->setValue(bar->maximum());
      break;
    default:
      QGraphicsView::keyPressEvent(event);
      return;
  }
  event->accept();
}

void TFMPagesViewer::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (!(event->modifiers() & Qt::ControlModifier)) {
    // One notch of 120 scrolls 24 pixels.
    verticalScrollBar()->setValue(verticalScrollBar()->value() - delta / 5);
    event->accept();
    return;
  }
  const double zoom = FPageScale.x();
  bool changed = false;
  if (delta > 0 && zoom < kMaxZoom) {
    // A notch in multiplies by 1.2 and a notch out divides by 1.2, so the two cancel. The limit is
    // tested before the step: a zoom of 4.9 still goes to 5.88, and only then stops.
    FPageScale = {zoom * (1 + delta * kWheelZoomPerUnit), 1};
    changed = true;
  } else if (delta < 0 && zoom > kMinZoom) {
    FPageScale = {zoom / (1 - delta * kWheelZoomPerUnit), 1};
    changed = true;
  }
  if (changed)
    Realign();
  event->accept();
}

void TFMPagesViewer::mousePressEvent(QMouseEvent* event) {
  // The scene sees the press first. If an item took it, the press belongs to that item and no drag
  // of the view begins.
  QGraphicsView::mousePressEvent(event);
  if (FScene.mouseGrabberItem() != nullptr || FDokumenty.empty())
    return;
  FMousedownPoint = event->position().toPoint();
  FMousePressed = event->button() == Qt::LeftButton;
  FMouseMoveMode = false;
  if (FMousePressed)
    viewport()->setCursor(Qt::SizeAllCursor);
}

void TFMPagesViewer::mouseMoveEvent(QMouseEvent* event) {
  QGraphicsView::mouseMoveEvent(event);
  if (!FMousePressed)
    return;
  // The button was let go where the view got no release event, so the drag ends here.
  if (!(event->buttons() & Qt::LeftButton)) {
    FMousePressed = FMouseMoveMode = false;
    viewport()->unsetCursor();
    return;
  }
  const QPoint point = event->position().toPoint();
  const QPoint moved = point - FMousedownPoint;
  // Up to 3 pixels of movement still count as a click, which mouseReleaseEvent treats differently
  // from a drag.
  if (!FMouseMoveMode &&
      (std::abs(moved.x()) > kDragThreshold || std::abs(moved.y()) > kDragThreshold))
    FMouseMoveMode = true;
  if (FMouseMoveMode) {
    ScrollBy(QPointF(moved));
    // ScrollBy takes a step and not the whole distance, so the next step is measured from here.
    FMousedownPoint = point;
  }
}

void TFMPagesViewer::mouseReleaseEvent(QMouseEvent* event) {
  QGraphicsView::mouseReleaseEvent(event);
  // A click on a page outside its fields leaves the field.
  if (FMousePressed && !FMouseMoveMode && FindRysownikByPoint(event->position()) != nullptr)
    StopEditor(false);
  viewport()->unsetCursor();
  FMousePressed = false;
  FMouseMoveMode = false;
}

void TFMPagesViewer::RefreshPagesInSight() {
  for (const std::unique_ptr<TFMDokument>& document : FDokumenty)
    for (int32_t p = 0; p < document->RysownikCount(); ++p)
      if (TFMRysownik* page = document->GetRysownik(p);
          page->RefreshWaitsForVisibility() && page->InSightOf(*this))
        page->RefreshWhenShown();
}

void TFMPagesViewer::paintEvent(QPaintEvent* event) {
  // Done before the clock starts, so the refresh is not counted as painting time.
  RefreshPagesInSight();
  FPaintClock.start();
  // A pending refit waits until painting has been quiet.
  if (!FPreciseFitText || Timer1.isActive())
    Timer1.start();
  QGraphicsView::paintEvent(event);
  FLastPaintNs = FPaintClock.nsecsElapsed();
  if (FPrzeliczAllPreciseFitText) {
    // The bar for returning to precise is higher than for staying there: a precise paint of 40 ms
    // keeps the precise mode, while a fast one of 40 ms exceeds 17 ms and stays fast. This keeps
    // the mode from swinging to and fro.
    FAllPreciseFitText = FLastPaintNs <= 0 || (FPreciseFitText ? FLastPaintNs < kPreciseBudgetNs
                                                               : FLastPaintNs < kFastBudgetNs);
    FPrzeliczAllPreciseFitText = false;
  }
}

void TFMPagesViewer::resizeEvent(QResizeEvent* event) {
  // When Realign itself caused this resize, by showing or hiding the bar, its inner call returns
  // at once.
  HoldFitting([&] {
    QGraphicsView::resizeEvent(event);
    Realign();
  });
}

void TFMPagesViewer::showEvent(QShowEvent* event) {
  QGraphicsView::showEvent(event);
  // The editor of a page gets the focus it lost while the viewer was hidden.
  for (int32_t i = 0; i < RysownikCount(); ++i) {
    TFMRysownik* page = GetRysownik(i);
    IMainFieldEditor* editor = page->GetFieldEditor();
    // Inside a frame of sub-fields the focus goes back to the sub-field.
    const TRamkaPodpol* frame = editor != nullptr ? editor->RamkaPodpol() : nullptr;
    if (frame != nullptr && frame->MainRysownik() != nullptr &&
        frame->MainRysownik()->GetFieldEditor() != nullptr)
      editor = frame->MainRysownik()->GetFieldEditor();
    // An editor that still has the focus is not given it again.
    if (page->IsEditing() && editor != nullptr && !editor->IsEditorFocused())
      editor->SetFocus(true);
    page->RefreshWhenShown();
  }
  UpdateallControlPositionAndVisible();
}

void TFMPagesViewer::scrollContentsBy(int dx, int dy) {
  // Scrolling repaints in quick succession, so the mode is held during the move and then set from
  // the last measured paint.
  HoldFitting([&] { QGraphicsView::scrollContentsBy(dx, dy); });
}

}  // namespace blankor::docview
