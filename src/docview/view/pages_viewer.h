// The scrolling surface that shows the pages of one or more documents in
// rows with a caption above each page. It zooms, scrolls by keys, wheel and
// drag, is the top editor controller of its pages, and chooses between
// precise and fast text fitting by timing its own painting.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPointF>
#include <QTimer>

#include "calc/doc/pelvor_interfaces.h"
#include "docview/view/editor_controller.h"
#include "docview/view/pages_layout.h"
#include "docview/view/suggestion_words.h"

namespace blankor::docview {

class TFMDokument;
class TFMRysownik;
class TPageCaption;

// The caption of one page slot and the page it was made for.
struct TRPVCaptions {
  std::unique_ptr<TPageCaption> LabelCaption;
  TFMRysownik* Rysownik = nullptr;
};

class TFMPagesViewer : public QGraphicsView, public IFMEditorController {
 public:
  explicit TFMPagesViewer(QWidget* parent = nullptr);
  ~TFMPagesViewer() override;

  // Documents.
  TFMDokument* DodajNowyDokument(int32_t DokIndex = -1);
  void UsunDokument(int32_t DokIndex);
  void RemoveMarkedDokuments(bool All, bool ACalculate);
  int32_t DokumentyCount() const { return static_cast<int32_t>(FDokumenty.size()); }
  TFMDokument* GetDokument(int32_t Index) const;
  TFMDokument* DokumentByID(const QString& AID) const;
  // Puts the documents in the given order; documents it does not name keep
  // their order after those it names.
  void SortDokumenty(const std::vector<TFMDokument*>& Order);
  int32_t RysownikCount() const;
  TFMRysownik* GetRysownik(int32_t index) const;

  // Settings passed to every document.
  void SetEditing(bool Value);
  void SetEditingReadOnly(bool Value);
  bool EditingReadOnly() const { return FEditingReadOnly; }
  // The editing mode, not whether an editor is open (IsEditing).
  bool Editing() const { return FEditing; }
  void SetFieldRectCreating(bool Value);
  void SetFieldRectVisible(bool Value);
  void SetFontForEditor(IUserFontForEditor* Value);
  void SetSuggestionWords(const TSuggestionWordsEvents& Value);
  bool DetailedErrors() const { return FDetailedErrors; }
  void SetDetailedErrors(bool Value);
  QPointF PageScale() const { return FPageScale; }
  void SetPageScale(QPointF Value) { FPageScale = Value; }
  int32_t PagesColumnsCount() const { return FPagesColumnsCount; }
  void SetPagesColumnsCount(int32_t Value) { FPagesColumnsCount = Value; }
  TPVRealignType RealignType() const { return FRealignType; }
  void SetRealignType(TPVRealignType Value) { FRealignType = Value; }
  bool AllPreciseFitText() const { return FAllPreciseFitText; }
  // Pages fitted fast wait to be drawn precisely again.
  bool RefitPending() const { return Timer1.isActive(); }
  void SetAllPreciseFitText(bool Value) { FAllPreciseFitText = Value; }

  // Layout and scrolling.
  void Realign();
  void RealignPages();
  void UpdateLabels() { Realign(); }
  // The caption of a page slot, or null.
  QString CaptionText(int32_t pageIndex) const;
  QRectF PageRect(TFMRysownik* page) const;
  void ScrollBy(QPointF delta);
  void ScrollToRysownik(TFMRysownik* ARysownik);
  void ScrollToFieldEditor(IMainFieldEditor* AFieldEditor);
  TFMRysownik* FindRysownikByPoint(QPointF APoint) const;
  TFMRysownik* FindRysownikInView() const;
  bool IsRysownikInView(TFMRysownik* ARysownik) const;
  void SetActiveLayers(const QStringList& LayersSymbol);
  void UpdateallControlPositionAndVisible();
  // The pages take the size of what stands out of them (a sub-field
  // frame): at once when fast, else a second after the last call.
  bool UpdateSizeWithPodrysownicy(bool fast) override;
  bool SizeUpdatePending() const { return Timer2 && Timer2->isActive(); }
  void AktualizujTekstyWDokumentach();

  // IFMEditorController.
  IMainFieldEditor* GetFieldEditor() override;
  IFMEditorController* GetTopEditorControler() override;
  IFMEditorController* GetParentEditorControler() override { return nullptr; }
  bool GetPreciseFitText() override { return FPreciseFitText; }
  // Across pages: the editing page first, then the field it reports on the
  // document's other pages, then the pages of the other documents.
  bool GoToNextEdit(IFieldRectangle* CurrentFieldRect, bool Previous, bool Loop,
                    IntfPtr<calc::IPelvor_DataField>& FoundNextDataField) override;
  bool DataFieldExists(calc::IPelvor_DataField* ADataField) override;
  void SetPreciseFitText(bool Value) override;
  bool IsEditing() override;
  // The open editor's field shows its sub-fields in a frame whose page edits one.
  bool IsEditingInRamka();
  void LoadEditor() override;
  void SaveEditor() override;
  void SetHideMode(bool Value) override;
  bool StartEditor(IFieldRectangle* AFieldRectangle, bool StartByMouse,
                   bool OpenContextMenu) override;
  bool StopEditor(bool always) override;
  void TakeOverMousePress(QPointF scenePoint) override;
  TFieldRectangle* GetNextFieldRectangleByDataField(TFieldRectangle* ACurrentFieldRectangle,
                                                    calc::IPelvor_DataField* ADataField,
                                                    bool APrevious);
  // The page, or the drawing nested in one, whose editor is open.
  TFMRysownik* FocusedRysownik() const;
  // Tab from the field that holds the focus; true when the key was used.
  bool DialogTab(bool Previous);
  // The viewer's settings and events, given to another viewer.
  void AssignTo(TFMPagesViewer& Dest) const;

  // Events of the documents, with the viewer as their sender.
  std::function<void(TFMPagesViewer*, TFMDokument*, calc::IPelvor_DataField*)> OnAfterCalculate;
  std::function<void(TFMDokument*)> OnErrorsUpdate;
  std::function<void(TFMPagesViewer*, TFMDokument*)> OnLoadDaneStale;
  std::function<bool(TFMPagesViewer*)> OnCanStopEditor;
  std::function<void(TFMPagesViewer*)> OnAfterStartEditor;
  std::function<void(TFMPagesViewer*)> OnAfterStopEditor;
  std::function<void(TFMPagesViewer*, TFMDokument*)> OnChangeEditorValue;
  std::function<void(TFMPagesViewer*)> OnEditorMenuUpdate;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  // The captions of the document's pages go; those of the pages that stay
  // are kept in page order, so that the next layout makes none again.
  void DropCaptionsOf(const TFMDokument& document);
  void ApplyPageItems(const std::vector<PageLayoutItem>& items,
                      const std::vector<TFMRysownik*>& pages);
  void OnAfterPaintRysownik(TFMRysownik* page);
  // What waited on the pages the viewer is about to show runs first.
  void RefreshPagesInSight();
  void Timer1Timer();
  int32_t IndexOfRysownik(const TFMRysownik* page) const;
  TFMDokument* DokumentOf(const TFMRysownik* page) const;
  bool GoToFieldInDokument(int32_t editing, bool Previous,
                           IntfPtr<calc::IPelvor_DataField>& FoundNextDataField);
  void Timer2Timer();
  void Timer3Timer();
  // The fitting mode is held while the content moves.
  void HoldFitting(const std::function<void()>& work);
  void RefreshMouseOver();
  double BarWidth() const;

  bool FAllPreciseFitText = true;
  std::vector<TRPVCaptions> FCaptions;
  bool FDetailedErrors = false;
  std::vector<std::unique_ptr<TFMDokument>> FDokumenty;
  bool FEditing = false;
  bool FEditingReadOnly = false;
  bool FFieldRectCreating = false;
  bool FFieldRectVisible = false;
  IntfPtr<IUserFontForEditor> FFontForEditor = DefaultFontForEditor();
  TSuggestionWordsEvents FSuggestionWords;
  QPoint FMousedownPoint;
  bool FMousePressed = false;
  bool FMouseMoveMode = false;
  QPointF FPageScale{1, 1};
  int32_t FPagesColumnsCount = 1;
  bool FPreciseFitText = false;
  int32_t FPreciseFitTextLock = 0;
  bool FPrzeliczAllPreciseFitText = false;
  TPVRealignType FRealignType = TPVRealignType::pvrt_HorzFitVertOrg;
  bool NoRealign = false;
  bool NoUpdateVertScrollbarValue = false;
  QElapsedTimer FPaintClock;
  qint64 FLastPaintNs = 0;
  QTimer Timer1;
  std::unique_ptr<QTimer> Timer2;
  std::unique_ptr<QTimer> Timer3;
  IMainFieldEditor* FFieldEditorToScroll = nullptr;
  // Last, so that it goes first: freeing it moves the scroll bars, and the
  // handlers that follow reach the timers and lists above.
  QGraphicsScene FScene;
};

}  // namespace blankor::docview
