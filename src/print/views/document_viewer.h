// A scrolling view of the pages of one or more filled-in documents, each in
// its own page panel, in rows of a fixed number of columns at a fixed zoom
// or at the zoom that fits the widest row to the width; all pages turned by
// one angle and drawn in the chosen layers; moved by dragging, the wheel and
// the page and arrow keys. A short click is reported to the owner.
#pragma once

#include <cstdint>
#include <functional>

#include <QAbstractScrollArea>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include "print/views/page_panel.h"
#include "print/views/viewer_layout.h"

namespace blankor::print {

// The panels in display order; it does not own them.
class TPagePanelList {
 public:
  qsizetype Add(TGorv2VCLCustomPagePanel* APanel);
  void Insert(qsizetype Index, TGorv2VCLCustomPagePanel* APanel);
  void Delete(qsizetype Index);
  qsizetype Remove(TGorv2VCLCustomPagePanel* APanel);
  void Move(qsizetype CurIndex, qsizetype NewIndex);
  qsizetype IndexOf(const TGorv2VCLCustomPagePanel* APanel) const;
  qsizetype Count() const { return FList.size(); }
  void Clear() { FList.clear(); }
  TGorv2VCLCustomPagePanel* GetItems(qsizetype Index) const { return FList.at(Index); }

 private:
  QList<TGorv2VCLCustomPagePanel*> FList;
};

class TGorv2VCLCustomDocumentViewer;

using TMouseClickEvent =
    std::function<void(TGorv2VCLCustomDocumentViewer* Sender, QPoint ClickPoint, bool& Used)>;

class TGorv2VCLCustomDocumentViewer : public QAbstractScrollArea {
 public:
  explicit TGorv2VCLCustomDocumentViewer(QWidget* AOwner = nullptr);
  ~TGorv2VCLCustomDocumentViewer() override;

  int32_t AnglePages() const { return FAnglePage; }
  // Takes effect at the next UpdatePanels.
  void SetAnglePages(int32_t Value) { FAnglePage = Value; }
  int ColumnPageCount() const { return FColumnPageCount; }
  void SetColumnPageCount(int Value) { FColumnPageCount = std::max(1, Value); }
  TGorv2VCLFormuls* Formuls() const { return FFormuls.data(); }
  void SetFormuls(TGorv2VCLFormuls* Value);
  Qt::CursorShape MovePageCursor() const { return FMovePageCursor; }
  void SetMovePageCursor(Qt::CursorShape Value) { FMovePageCursor = Value; }
  bool PageLabelsVisible() const { return FPageLabelsVisible; }
  void SetPageLabelsVisible(bool Value);
  const QString& PagesSpecification() const { return FPagesSpecification; }
  void SetPagesSpecification(const QString& Value) { FPagesSpecification = Value; }
  int PanelsMarginX() const { return FPanelsMarginX; }
  void SetPanelsMarginX(int Value) { FPanelsMarginX = Value; }
  int PanelsMarginY() const { return FPanelsMarginY; }
  void SetPanelsMarginY(int Value) { FPanelsMarginY = Value; }
  // Per cent; -1 fits the widest row to the width.
  double Scale() const { return FScale; }
  void SetScale(double Value) { FScale = Value; }
  // Empty at first: all layers of all loaded definitions.
  const QString& VisibleLayersSymbols();
  void SetVisibleLayersSymbols(const QString& Value);

  qsizetype PagePanelsCount() const { return FPagePanels.Count(); }
  TGorv2VCLCustomPagePanel* PagePanels(qsizetype Index) const {
    return FPagePanels.GetItems(Index);
  }
  void SetPagePanels(qsizetype Index, TGorv2VCLCustomPagePanel* APanel);
  qsizetype AddPagePanel(TGorv2VCLCustomPagePanel* APanel, qsizetype NewIndex = -1);
  void RemovePagePanel(TGorv2VCLCustomPagePanel* APanel);
  // Removes it and frees it when the viewer made it.
  void DropPagePanel(TGorv2VCLCustomPagePanel* APanel);

  // "symbol=caption" lines, each once.
  void GetLayers(QStringList* ALayers, bool AVisiblePanelsOnly);
  void Repaint();
  virtual void RepaintAll();
  virtual void RepaintElements(const formdef::TGorv2BasicGraphList& AElements);
  virtual void RepaintModifiedElements() {}
  virtual void UpdatePanels();
  virtual void UpdatePanelsPosition();

  TMouseClickEvent OnMouseClick;

 protected:
  virtual void DoMouseClick(QPoint AClickPoint, bool& Used);
  // The viewport's point for a panel's.
  void MouseDown(QPoint APoint);
  virtual void MouseMove(QPoint APoint, Qt::MouseButtons AButtons);
  void MouseUp(QPoint APoint);
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  // The panel under a viewport point; none between pages.
  TGorv2VCLCustomPagePanel* PanelAt(QPoint APoint) const;

 private:
  QList<TPanelExtent> MeasureAt(double AScale) const;
  void ApplyFitScale();
  // Places the panels at the current scroll positions; the content bottom.
  TPlacement PlaceAll();
  void MoveTimerTimer();
  TGorv2VCLCustomPagePanel* FindPanel(const QString& ADataID, int32_t APageID) const;

  int32_t FAnglePage = 0;
  int FColumnPageCount = 1;
  QTimer FCursorTimer;
  QPointer<TGorv2VCLFormuls> FFormuls;
  struct {
    bool FIsMouseDown = false;
    QPoint FMousePoint;
    QPoint FMousePointStart;
  } FMouseData;
  Qt::CursorShape FMovePageCursor = Qt::ClosedHandCursor;
  QTimer FMoveTimer;
  bool FPageLabelsVisible = false;
  TPagePanelList FPagePanels;
  QString FPagesSpecification;
  int FPanelsMarginX = 0;
  int FPanelsMarginY = 0;
  double FScale = 0;
  QTimer FUpdateTimer;
  QString FVisibleLayersSymbols;
  // The widest row at the panels' own zoom, for the horizontal range.
  int FWidestRow = 0;
};

}  // namespace blankor::print
