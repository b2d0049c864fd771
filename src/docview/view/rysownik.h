// One drawn page of a document on the pages viewer, or a drawing nested in
// a page. It is built from a drawing definition in two passes (the field
// overlays and the page size first, the drawing at the first paint), keeps
// its light shapes in a paint list it paints itself, and places the field
// overlays over the fields as child items. Page units are the definition's
// units divided by 10; the viewer gives the page its size.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QGraphicsObject>
#include <QMarginsF>
#include <QStringList>
#include <QTimer>

#include <blankor/intf_ptr.h>

#include "docview/view/editor_controller.h"
#include "docview/view/field_rectangle.h"
#include "docview/view/main_shape.h"
#include "docview/view/page_notes.h"
#include "docview/view/suggestion_words.h"
#include "docview/view/view_seams.h"

class QGraphicsView;

namespace blankor::docview {

class IGorv5DaneDokumentu;
class TFMDokument;
class TFMFigura;
class TGorv5ElementGraficznyZlozony;
class TPageBuilder;
class TPodrysownik;
class TRamkaPodpol;

// A paint-list entry: a light shape or a nested drawing.
struct TPaintEntry {
  IntfPtr<TMainShape> Shape;
  TFMFigura* Figure = nullptr;
};

class TFMRysownik : public QGraphicsObject, public IFMEditorController, public IElementGraficzny {
 public:
  explicit TFMRysownik(QGraphicsItem* parent = nullptr);
  ~TFMRysownik() override;

  // QGraphicsItem: the page in its own units.
  QRectF boundingRect() const override { return {0, 0, FOriginalWidth, FOriginalHeight}; }
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

  // IInterface: pages are owned by their document, not counted.
  HRESULT QueryInterface(const TGUID& iid, void** obj) noexcept override;
  int32_t _AddRef() noexcept override { return -1; }
  int32_t _Release() noexcept override { return -1; }
  // IElementGraficzny.
  void AddFreeNotify(IFreeNotification*) override {}
  void RemoveFreeNotify(IFreeNotification*) override {}
  int32_t GetID() override;
  QWidget* GetParentForm() override;
  QString GetText() override { return FText; }
  bool GetVisible() override { return isVisible(); }
  void SetColor(TAlphaColor) override {}
  void SetFontFamily(const QString&) override {}
  void SetFontStyle(TFontStyles) override {}
  IGorv5ElementGraficzny* GraphicSource() override { return FGraphicSource; }
  QString LayerSymbol() override;
  void RecalcAbsolute() override;
  void RecalcUpdateRect() override;
  void SetActiveLayers(const QStringList* ALayers) override;
  void SetNewScene(QGraphicsItem* AScene) override;
  void SetText(const QString& Value) override;
  void SetVisible(bool Value) override { setVisible(Value); }

  // IFMEditorController.
  IMainFieldEditor* GetFieldEditor() override { return FFieldEditor.get(); }
  IFMEditorController* GetTopEditorControler() override;
  IFMEditorController* GetParentEditorControler() override;
  bool GetPreciseFitText() override { return FPreciseFitText; }
  bool GoToNextEdit(IFieldRectangle* CurrentFieldRect, bool Previous, bool Loop,
                    IntfPtr<calc::IPelvor_DataField>& FoundNextDataField) override;
  bool DataFieldExists(calc::IPelvor_DataField* ADataField) override;
  void SetPreciseFitText(bool Value) override;
  bool IsEditing() override { return FFieldEditor != nullptr; }
  void LoadEditor() override;
  void SaveEditor() override;
  void SetHideMode(bool Value) override;
  bool StartEditor(IFieldRectangle* AFieldRectangle, bool StartByMouse,
                   bool OpenContextMenu) override;
  bool StopEditor(bool always) override;
  void TakeOverMousePress(QPointF scenePoint) override;
  // The page's unscaled size grows over its visible sub-drawings (a
  // sub-field frame standing out of it); true when it changed.
  bool UpdateSizeWithPodrysownicy(bool fast) override;
  // The editor's Escape and its menu's "close": the controller above closes it.
  void EscapeEditor();
  // A right click opens the editor with its context menu.
  void FieldRectangleMouseDown(TFieldRectangle* AFieldRectangle, Qt::MouseButton Button);
  // The first overlay that shows the field or one of whose sub-fields it is.
  TFieldRectangle* FieldRectangleByDataField(calc::IPelvor_DataField* ADataField);
  TFieldRectangle* GetNextFieldRectangleByDataField(TFieldRectangle* ACurrentFieldRectangle,
                                                    calc::IPelvor_DataField* ADataField,
                                                    bool APrevious);

  // The definition and the build.
  TGorv5ElementGraficznyZlozony* DefinicjaRysunku() const { return FDefinicjaRysunku.get(); }
  void SetDefinicjaRysunku(TGorv5ElementGraficznyZlozony* Value);
  void ClearDrawing();
  // Completes the build up to the drawing.
  void TworzRysunek();
  int32_t BuildPass() const { return FTworzRysunek_Przebieg; }

  TFMDokument* Dokument() const { return FDokument; }
  void SetDokument(TFMDokument* Value);
  IGorv5DaneDokumentu* DaneDokumentu() const;
  void BindFieldRectangles();
  void SetParentControl(IFMEditorController* value) { FParentControl = value; }

  bool Editing() const { return FEditing; }
  void SetEditing(bool Value);
  bool EditingReadOnly() const { return FEditingReadOnly; }
  void SetEditingReadOnly(bool Value);
  bool FieldRectCreating() const { return FFieldRectCreating; }
  void SetFieldRectCreating(bool Value);
  bool FieldRectVisible() const { return FFieldRectVisible; }
  virtual void SetFieldRectVisible(bool Value);
  IUserFontForEditor* FontForEditor() const { return FFontForEditor.get(); }
  void SetFontForEditor(IUserFontForEditor* value) { FFontForEditor = value; }
  QMarginsF Margins() const { return FMargins; }
  void SetMargins(QMarginsF value) { FMargins = value; }
  void SetID(int32_t value) { FID = value; }
  int32_t PageNumber() const;
  const QString& TabCaption() const { return FTabCaption; }
  void SetTabCaption(const QString& value) { FTabCaption = value; }

  // The page's unscaled size, and the size the viewer gives it.
  qreal OriginalWidth() const { return FOriginalWidth; }
  qreal OriginalHeight() const { return FOriginalHeight; }
  qreal Width() const { return FWidth; }
  qreal Height() const { return FHeight; }
  void SetSize(qreal width, qreal height);
  // After a build changed the page's unscaled size: the page keeps its
  // width and its proportions, and asks its viewer to lay the pages out
  // again.
  void KeepProportionsAfterBuild();

  // Layers and filters.
  const QStringList& ActiveLayers() const { return FActiveLayers; }
  void ApplyActiveLayers();
  void UpdateVisible();
  int32_t VisibleElement(bool AVisible, int32_t AID);

  // Texts and fills of the field overlays; asked while the page is hidden,
  // they wait until it shows. Fills also wait while the page lies outside
  // what its viewer on screen shows, until the viewer paints it.
  void AktualizujTekstyElementow(bool Force);
  void UpdateFillRect();
  bool RefreshWaitsForVisibility() const {
    return FAktualizujTekstyElementowGdyVisible || FUpdateFillRectGdyVisible;
  }
  // Runs what waited while the page was hidden or out of sight; its viewer
  // calls it when it shows again and before it paints the page.
  void RefreshWhenShown();
  // Neither the page, a parent item nor its viewer is hidden.
  bool IsShown() const;
  // The view's visible area reaches the page.
  bool InSightOf(const QGraphicsView& view) const;
  // Panels and the editor placed again over the fields.
  void UpdateAllControlsPosition();
  virtual void FieldRectangleClick(TFieldRectangle* AFieldRectangle);

  // The sub-field frame: shown under the editor of a field with sub-fields,
  // right away when the editor was opened by the mouse, else a moment later
  // (the pending step), and then entered at its first sub-field.
  TRamkaPodpol* RamkaPodpol() const { return FRamkaPodpol.get(); }
  // The rectangle (the edited one when null) shows a field with sub-fields
  // whose definition declares a frame.
  bool HasRamkaPodpol(TFieldRectangle* AFieldRectangle = nullptr);
  // CheckOnly: whether the editor's field would get a frame; otherwise the
  // frame is given the editor and shown.
  bool PrepareRamkaPodpol(IMainFieldEditor* AEditor, bool CheckOnly);
  void ShowRamkaPodpol(bool Immediate);
  bool RamkaPodpolStepPending() const { return timer1 && timer1->isActive(); }
  void RamkaPodpolTimer();
  const std::vector<TPodrysownik*>& Podrysownicy() const { return FPodrysownicy; }
  // The pages of the visible sub-drawings.
  std::vector<TFMRysownik*> SubDrawingPages() const;

  int32_t FieldRectangleCount() const { return static_cast<int32_t>(FListaFieldRectangle.size()); }
  TFieldRectangle* GetFieldRectangle(int32_t index) const { return FListaFieldRectangle[index]; }
  std::vector<TFMRysownik*> NestedPages() const;
  const std::vector<TPaintEntry>& PaintList() const { return FMainShapeList; }
  // -1 when the shape is not in the paint list.
  int32_t IndexOfShape(const TMainShape* shape) const;
  void InsertShape(int32_t index, TMainShape* shape);
  void RemoveShape(const TMainShape* shape);
  const std::vector<IntfPtr<IElementGraficzny>>& Elements() const { return FElementyGraficzne; }
  // Paints the paint list on a canvas in this page's coordinates.
  void PaintShapes(TShapeCanvas& canvas);

  // The suggestion words of the text editors, asked of the viewer window.
  TSuggestionWordsEvents SuggestionWords;
  QString GetDictionaryStrings(const QString& DataLinkSymbols, bool& WordsSeparate, bool& Exists) {
    return docview::GetDictionaryStrings(SuggestionWords, this, DataLinkSymbols, WordsSeparate,
                                         Exists);
  }
  void SaveDictionaryStrings(const QString& DataLinkSymbols, const QString& Strings) {
    docview::SaveDictionaryStrings(SuggestionWords, this, DataLinkSymbols, Strings);
  }
  void DeleteDictionaryStrings(const QString& DataLinkSymbols, const QString& Strings) {
    docview::DeleteDictionaryStrings(SuggestionWords, this, DataLinkSymbols, Strings);
  }
  // The footer text applied and its labels (page_notes.h).
  TPageFooter Footer;

  std::function<void(TFMRysownik*)> OnAfterPaint;
  std::function<bool(TFMRysownik*)> OnCanStopEditor;
  std::function<void(TFMRysownik*)> OnAfterStartEditor;
  std::function<void(TFMRysownik*)> OnAfterStopEditor;
  // Handed to every editor: a value was accepted, its menu was brought up to date.
  std::function<void(TFMRysownik*)> OnChangeEditorValue;
  std::function<void(TFMRysownik*)> OnEditorMenuUpdate;

 protected:
  // Steps of StartEditor after the editor open elsewhere was stopped: the
  // editor is made and, for a field with sub-fields, the frame step follows.
  bool OpenFieldEditor(TFieldRectangle* AFieldRectangle, bool StartByMouse, bool OpenContextMenu);
  void FreeRamkaPodpolStep() { timer1.reset(); }

  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
  QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

 private:
  friend class TPageBuilder;
  friend class TPodrysownik;
  void ApplyScale();
  void CreateRamkaPodpol();
  // Back on the field while its frame's page edits: that editor closes and
  // the field's own editor shows again.
  bool ReturnToEditor(TFieldRectangle* AFieldRectangle, bool OpenContextMenu);
  bool CreateFieldEditor(TFieldRectangle* AFieldRectangle, bool StartByMouse, bool OpenContextMenu);
  void ForEachNestedPage(const std::function<void(TFMRysownik&)>& visit);
  void ForEachSubDrawingPage(const std::function<void(TFMRysownik&)>& visit);
  // An editor is open on the page or on a drawing nested in it.
  bool EditsWithin() const;
  bool OutOfSight() const;

  QStringList FActiveLayers{QStringLiteral("All")};
  bool FCanMouseMove = false;
  IntfPtr<TGorv5ElementGraficznyZlozony> FDefinicjaRysunku;
  TFMDokument* FDokument = nullptr;
  bool FEditing = false;
  bool FEditingReadOnly = false;
  std::vector<IntfPtr<IElementGraficzny>> FElementyGraficzne;
  std::unique_ptr<IMainFieldEditor> FFieldEditor;
  bool FFieldRectCreating = false;
  bool FFieldRectVisible = false;
  IntfPtr<IUserFontForEditor> FFontForEditor = DefaultFontForEditor();
  IGorv5ElementGraficzny* FGraphicSource = nullptr;
  int32_t FID = 0;
  std::vector<TFieldRectangle*> FListaFieldRectangle;
  std::vector<TPaintEntry> FMainShapeList;
  std::vector<std::unique_ptr<TFMFigura>> FFigures;
  QMarginsF FMargins;
  bool FNoLayers = false;
  qreal FOriginalWidth = 0;
  qreal FOriginalHeight = 0;
  qreal FOriginalWidthOrg = 0;
  qreal FOriginalHeightOrg = 0;
  qreal FWidth = 0;
  qreal FHeight = 0;
  // The build changed the page's proportions since the viewer sized it.
  bool FResizedByBuild = false;
  // Right and bottom of what the build made, in page units.
  qreal FContentRight = 0;
  qreal FContentBottom = 0;
  IFMEditorController* FParentControl = nullptr;
  bool FPreciseFitText = false;
  QString FText;
  QString FTabCaption;
  int32_t FTworzRysunek_Przebieg = 0;
  bool FWymaganeAktualizujTekstyElementow = false;
  bool FAktualizujTekstyElementowGdyVisible = false;
  bool FAktualizujTekstyElementowForce = false;
  bool FUpdateFillRectGdyVisible = false;
  bool FBuilding = false;
  // Elements skipped by the build have been told.
  bool FSkippedTold = false;
  QPointF FMouseDownPoint;
  bool FMouseMoveMode = false;
  std::vector<TPodrysownik*> FPodrysownicy;
  std::unique_ptr<TRamkaPodpol> FRamkaPodpol;
  std::unique_ptr<QTimer> timer1;
};

// A nested drawing; the page that holds it paints it in its place.
class TFMFigura : public TFMRysownik {
 public:
  using TFMRysownik::TFMRysownik;
};

}  // namespace blankor::docview
