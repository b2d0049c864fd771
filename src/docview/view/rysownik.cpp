/*
 * Draws one page from its definition and runs the single field editor that may be open on it. The
 * build fills a paint list of shapes and nested figures and a list of field overlays, and paint
 * walks the first while mouse and keyboard editing start from the second. Opening an editor first
 * stops the one open elsewhere through the top controller, then may show a sub-field frame, at
 * once or after a delay. Text and colour updates asked for while the page cannot be seen are
 * remembered in flags and run later. Teardown has a fixed order, because frame, editor and
 * overlays point at each other.
 */
#include "docview/view/rysownik.h"

#include <algorithm>
#include <utility>

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTimer>

#include "core/app/guarded_connect.h"
#include "docview/data/document_data.h"
#include "docview/data/field_format_chars.h"
#include "docview/model/form_definition.h"
#include "docview/model/shapes.h"
#include "docview/view/dokument.h"
#include "docview/view/page_builder.h"
#include "docview/view/page_navigation.h"
#include "docview/view/pages_layout.h"
#include "docview/view/ramka_podpol.h"
#include "docview/view/text_shapes.h"

namespace blankor::docview {
namespace {

// Exact comparison, case included.
bool SourceListHolds(const platform::TStringList& list, const QString& text) {
  for (qsizetype i = 0; i < list.Count(); ++i)
    if (list.Strings(i) == text)
      return true;
  return false;
}

// Sub-field frames are entered at their first sub-field once shown, and a
// frame opened by the keyboard shows this long after its field's editor.
constexpr bool kAutoEnterRamkaPodpol = true;
constexpr int kRamkaPodpolDelayMs = 250;

}  // namespace

TFMRysownik::TFMRysownik(QGraphicsItem* parent) : QGraphicsObject(parent) {
  // Whatever stands out of the page is cut off, so a sub-field frame shows whole only once
  // UpdateSizeWithPodrysownicy has grown the page over it.
  setFlag(ItemClipsChildrenToShape);
  // Without this flag Qt gives paint the whole bounding rectangle as the exposed one, and
  // PaintShapes could skip nothing.
  setFlag(ItemUsesExtendedStyleOption);
  // Pages take no mouse hits; their field overlays do.
  setAcceptedMouseButtons(Qt::NoButton);
}

TFMRysownik::~TFMRysownik() {
  // The frame's destructor calls its editor and takes itself out of FPodrysownicy, so it goes
  // while both still exist. The editor goes before the overlays it edits.
  timer1.reset();
  FRamkaPodpol.reset();
  FFieldEditor.reset();
  for (auto it = FListaFieldRectangle.rbegin(); it != FListaFieldRectangle.rend(); ++it)
    delete *it;
  FListaFieldRectangle.clear();
  FMainShapeList.clear();
  FElementyGraficzne.clear();
  FFigures.clear();
}

HRESULT TFMRysownik::QueryInterface(const TGUID& iid, void** obj) noexcept {
  // Answers for these two interfaces alone; for others the result is set to null.
  if (iid == IElementGraficzny::IID || iid == IInterface::IID) {
    *obj = static_cast<IElementGraficzny*>(this);
    return S_OK;
  }
  *obj = nullptr;
  return E_NOINTERFACE;
}

// The page's own number wins over that of its source; 0 means that neither is there.
int32_t TFMRysownik::GetID() {
  if (FID != 0)
    return FID;
  return FGraphicSource != nullptr ? FGraphicSource->GetID() : 0;
}

QWidget* TFMRysownik::GetParentForm() {
  if (scene() == nullptr || scene()->views().isEmpty())
    return nullptr;
  return scene()->views().first()->window();
}

QString TFMRysownik::LayerSymbol() {
  if (FGraphicSource == nullptr || FGraphicSource->GetLayer() == nullptr)
    return {};
  return FGraphicSource->GetLayer()->GetSymbol();
}

void TFMRysownik::RecalcAbsolute() {
  // Each entry of the paint list holds either a shape or a nested figure, and the figure is used
  // whenever the shape is null.
  for (const TPaintEntry& entry : FMainShapeList)
    entry.Shape ? entry.Shape->RecalcAbsolute() : entry.Figure->RecalcAbsolute();
}

void TFMRysownik::RecalcUpdateRect() {
  for (const TPaintEntry& entry : FMainShapeList)
    entry.Shape ? entry.Shape->RecalcUpdateRect() : entry.Figure->RecalcUpdateRect();
}

void TFMRysownik::SetNewScene(QGraphicsItem* AScene) {
  for (const TPaintEntry& entry : FMainShapeList)
    if (entry.Shape)
      entry.Shape->SetNewScene(AScene);
}

void TFMRysownik::SetText(const QString& Value) {
  if (Value == FText)
    return;
  FText = Value;
  // The hide and visible filters compare against this text, so a new text can show or hide the
  // page.
  UpdateVisible();
}

void TFMRysownik::ForEachNestedPage(const std::function<void(TFMRysownik&)>& visit) {
  // Visits depth first, each figure before the figures inside it.
  for (const std::unique_ptr<TFMFigura>& figure : FFigures) {
    visit(*figure);
    figure->ForEachNestedPage(visit);
  }
}

// Hidden layouts and those without a drawing are left out, so an emptied frame takes no part in
// updates.
std::vector<TFMRysownik*> TFMRysownik::SubDrawingPages() const {
  std::vector<TFMRysownik*> pages;
  for (TPodrysownik* sub : FPodrysownicy)
    if (sub->isVisible() && sub->MainRysownik() != nullptr)
      pages.push_back(sub->MainRysownik());
  return pages;
}

void TFMRysownik::ForEachSubDrawingPage(const std::function<void(TFMRysownik&)>& visit) {
  // Walks a copy of the list, so a visit may add or remove layouts.
  for (TFMRysownik* page : SubDrawingPages())
    visit(*page);
}

void TFMRysownik::SetActiveLayers(const QStringList* ALayers) {
  // The list is copied, so the caller's may go. Null counts as an empty list, which hides the
  // page.
  FActiveLayers = ALayers != nullptr ? *ALayers : QStringList();
  ApplyActiveLayers();
}

void TFMRysownik::ApplyActiveLayers() {
  // The page shows when the list names its layer or holds All.
  FNoLayers =
      !FActiveLayers.contains(LayerSymbol()) && !FActiveLayers.contains(QStringLiteral("All"));
  UpdateVisible();
  // The elements of a page that is switched off are not told. They get the list when a later one
  // switches the page on.
  if (FNoLayers)
    return;
  for (const IntfPtr<IElementGraficzny>& element : FElementyGraficzne)
    element->SetActiveLayers(&FActiveLayers);
  update();
}

void TFMRysownik::UpdateVisible() {
  if (FNoLayers) {
    setVisible(false);
    return;
  }
  // The layers decide first, then the hide filter, and the visible filter only when there is no
  // hide filter. With "A" in the hide list, the text "A" hides the page and "B" shows it; a
  // visible list works the other way round.
  if (FGraphicSource != nullptr && FGraphicSource->GetHideFilter() != nullptr)
    setVisible(!SourceListHolds(*FGraphicSource->GetHideFilter(), FText));
  else if (FGraphicSource != nullptr && FGraphicSource->GetVisibleFilter() != nullptr)
    setVisible(SourceListHolds(*FGraphicSource->GetVisibleFilter(), FText));
  else
    setVisible(true);
}

// Several elements may share a number, so all matches are switched and counted. A result of 0
// means the number is not on this page.
int32_t TFMRysownik::VisibleElement(bool AVisible, int32_t AID) {
  int32_t count = 0;
  for (auto it = FElementyGraficzne.rbegin(); it != FElementyGraficzne.rend(); ++it)
    if ((*it)->GetID() == AID) {
      (*it)->SetVisible(AVisible);
      ++count;
    }
  update();
  return count;
}

IFMEditorController* TFMRysownik::GetParentEditorControler() {
  // The nearest page among the parent items comes first, which takes the drawing in a frame to the
  // page under the frame. FParentControl serves pages that lie in no other page.
  for (QGraphicsItem* up = parentItem(); up != nullptr; up = up->parentItem())
    if (auto* page = dynamic_cast<TFMRysownik*>(up))
      return page;
  return FParentControl;
}

IFMEditorController* TFMRysownik::GetTopEditorControler() {
  IFMEditorController* top = this;
  while (IFMEditorController* up = top->GetParentEditorControler())
    top = up;
  return top;
}

void TFMRysownik::SetPreciseFitText(bool Value) {
  if (Value == FPreciseFitText)
    return;
  FPreciseFitText = Value;
  ForEachNestedPage([Value](TFMRysownik& page) { page.SetPreciseFitText(Value); });
  // Hidden layouts are included here, unlike in ForEachSubDrawingPage, so they have the right mode
  // when they show.
  for (TPodrysownik* sub : FPodrysownicy)
    if (TFMRysownik* page = sub->MainRysownik())
      page->SetPreciseFitText(Value);
  for (const TPaintEntry& entry : FMainShapeList)
    if (auto* text = dynamic_cast<TMainText*>(entry.Shape.get()))
      text->SetStretch(Value);
  // Fast fitting only speeds up the paints to come; what is drawn stays.
  if (Value)
    update();
}

// A click on the field already being edited goes back to its editor. Otherwise the editor open
// anywhere under the top controller must agree to stop. A null field just stops that editor and
// returns true.
bool TFMRysownik::StartEditor(IFieldRectangle* AFieldRectangle, bool StartByMouse,
                              bool OpenContextMenu) {
  TFieldRectangle* field = AsFieldRectangle(AFieldRectangle);
  FreeRamkaPodpolStep();
  if (!FEditing)
    return false;
  if (FFieldEditor && field != nullptr && FFieldEditor->Fieldrectangle() == field)
    return ReturnToEditor(field, OpenContextMenu);
  if (!GetTopEditorControler()->StopEditor(false))
    return false;
  return OpenFieldEditor(field, StartByMouse, OpenContextMenu);
}

bool TFMRysownik::ReturnToEditor(TFieldRectangle* AFieldRectangle, bool OpenContextMenu) {
  // A sub-field being edited in the frame has to finish first. If it refuses, the main editor
  // stays hidden and nothing changes.
  TRamkaPodpol* frame = FFieldEditor->RamkaPodpol();
  if (frame != nullptr && frame->MainRysownik() != nullptr &&
      !frame->MainRysownik()->StopEditor(false))
    return false;
  FFieldEditor->SetHideMode(false);
  FFieldEditor->SetFocus(true);
  AFieldRectangle->UpdateFieldPanels(false);
  if (OpenContextMenu)
    FFieldEditor->ContextMenu();
  return true;
}

bool TFMRysownik::OpenFieldEditor(TFieldRectangle* AFieldRectangle, bool StartByMouse,
                                  bool OpenContextMenu) {
  // The frame takes the place of the context menu.
  if (OpenContextMenu && HasRamkaPodpol(AFieldRectangle))
    OpenContextMenu = false;
  if (!CreateFieldEditor(AFieldRectangle, StartByMouse, OpenContextMenu))
    return false;
  // A click shows the frame at once. From the keyboard the field is only checked for a frame,
  // which opens after the delay, so that tabbing quickly past it builds nothing.
  if (StartByMouse)
    ShowRamkaPodpol(true);
  else if (PrepareRamkaPodpol(FFieldEditor.get(), true))
    ShowRamkaPodpol(false);
  return true;
}

// Returns true without opening an editor when the field is null, and false when the field cannot
// be edited or the factory makes no editor.
bool TFMRysownik::CreateFieldEditor(TFieldRectangle* AFieldRectangle, bool StartByMouse,
                                    bool OpenContextMenu) {
  FreeRamkaPodpolStep();
  if (!FEditing)
    return false;
  // The build has to have run before an editor is placed on the page.
  TworzRysunek();
  if (AFieldRectangle == nullptr)
    return true;
  calc::IPelvor_DataField* field = AFieldRectangle->DataField();
  const TFieldEditorFactory& factory = FieldEditorFactory();
  if (AFieldRectangle->NoEdit() || field == nullptr || !factory)
    return false;
  FFieldEditor =
      factory(*this, *AFieldRectangle,
              GetFieldFormatChars(FDokument != nullptr ? FDokument->DefFormularza() : nullptr,
                                  DaneDokumentu(), *field, true));
  if (!FFieldEditor)
    return false;
  IMainFieldEditor& editor = *FFieldEditor;
  // Loaded before the handlers below are attached, so the first value is not reported through them
  // as a change.
  editor.Load(false);
  editor.OnAcceptValue = [this](IMainFieldEditor*) {
    if (OnChangeEditorValue)
      OnChangeEditorValue(this);
  };
  editor.OnMenuUpdate = [this](IMainFieldEditor*) {
    if (OnEditorMenuUpdate)
      OnEditorMenuUpdate(this);
  };
  editor.OnEscape = [this](IMainFieldEditor*) { EscapeEditor(); };
  const IntfPtr<calc::IPelvor_Value> value = field->GetFieldValue();
  // The check box takes no keyboard focus of its own: a click toggles it.
  if (!value || value->ValueType() != calc::TPelvor_ValueType::vt_Bool)
    editor.SetFocus(false);
  // The click may run handlers that end this editor, which is why FFieldEditor is tested again
  // from here on and the result can still be false.
  if (StartByMouse)
    editor.Click();
  if (OpenContextMenu && FFieldEditor)
    FFieldEditor->ContextMenu();
  if (FFieldEditor && OnAfterStartEditor)
    OnAfterStartEditor(this);
  return FFieldEditor != nullptr;
}

// Closes the editor, storing and recalculating when its value was modified. With always false, the
// editor, the OnCanStopEditor handler or a sub-field's editor in the frame can refuse, and this
// editor then stays open. No open editor counts as success.
bool TFMRysownik::StopEditor(bool always) {
  if (!FFieldEditor)
    return true;
  if (!always) {
    if (!FFieldEditor->CanStop())
      return false;
    if (OnCanStopEditor && !OnCanStopEditor(this))
      return false;
  }
  // The sub-field's editor closes first, so its value is stored before the main field is judged
  // modified or not.
  TRamkaPodpol* frame = FFieldEditor->RamkaPodpol();
  if (frame != nullptr && frame->MainRysownik() != nullptr &&
      !frame->MainRysownik()->StopEditor(always))
    return false;
  FreeRamkaPodpolStep();
  if (FRamkaPodpol) {
    // Cleared while the editor still exists, because detaching the frame calls the editor.
    FRamkaPodpol->setVisible(false);
    FRamkaPodpol->Clear();
  }
  TFieldRectangle* edited = AsFieldRectangle(FFieldEditor->Fieldrectangle());
  if (FFieldEditor->Modified()) {
    // A reference of its own, since the editor is freed before the document recalculates with this
    // field.
    const IntfPtr<calc::IPelvor_DataField> field = FFieldEditor->DataField();
    FFieldEditor->Save(false, false);
    FFieldEditor.reset();
    if (FDokument != nullptr)
      FDokument->Calculate(field.get());
    if (edited != nullptr)
      edited->UpdateText(true, false);
  } else {
    // An unchanged value is neither stored nor recalculated; the field only gets its text back.
    FFieldEditor.reset();
    if (edited != nullptr)
      edited->UpdateText(false, false);
  }
  // The pages shrink back a moment later.
  if (frame != nullptr)
    GetTopEditorControler()->UpdateSizeWithPodrysownicy(false);
  if (OnAfterStopEditor)
    OnAfterStopEditor(this);
  return true;
}

void TFMRysownik::LoadEditor() {
  if (FFieldEditor)
    FFieldEditor->Load(true);
}

// Stores the value without closing the editor, so editing can go on or the editor can be hidden
// behind its frame.
void TFMRysownik::SaveEditor() {
  if (!FFieldEditor)
    return;
  if (FFieldEditor->Modified())
    FFieldEditor->Save(false, true);
  else if (TFieldRectangle* edited = AsFieldRectangle(FFieldEditor->Fieldrectangle()))
    edited->UpdateText(false, true);
}

void TFMRysownik::SetHideMode(bool Value) {
  if (FFieldEditor)
    FFieldEditor->SetHideMode(Value);
}

void TFMRysownik::EscapeEditor() {
  // Going through the parent makes Escape in a sub-field close the main field's editor too, after
  // the sub-field's own. The stop is an ordinary one: it can be refused, and it stores a modified
  // value.
  if (IFMEditorController* parent = GetParentEditorControler())
    parent->StopEditor(false);
  else
    StopEditor(false);
}

void TFMRysownik::FieldRectangleMouseDown(TFieldRectangle* AFieldRectangle,
                                          Qt::MouseButton Button) {
  // Only the right button acts on the press, opening the editor with its menu; FieldRectangleClick
  // opens it without one.
  if (Button == Qt::RightButton)
    StartEditor(AFieldRectangle, true, true);
}

bool TFMRysownik::GoToNextEdit(IFieldRectangle* CurrentFieldRect, bool Previous, bool Loop,
                               IntfPtr<calc::IPelvor_DataField>& FoundNextDataField) {
  TFieldRectangle* current = AsFieldRectangle(CurrentFieldRect);
  FoundNextDataField = nullptr;
  bool result = GoToNextFieldOnPage(*this, current, Previous, FoundNextDataField);
  if (result || !Loop)
    return result;
  // With Loop, a search that found nothing ends the open editor and is then made once more from
  // the same field.
  StopEditor(false);
  return GoToNextFieldOnPage(*this, current, Previous, FoundNextDataField);
}

bool TFMRysownik::DataFieldExists(calc::IPelvor_DataField* ADataField) {
  return GetNextFieldRectangleByDataField(nullptr, ADataField, false) != nullptr;
}

TFieldRectangle* TFMRysownik::FieldRectangleByDataField(calc::IPelvor_DataField* ADataField) {
  if (ADataField == nullptr)
    return nullptr;
  for (TFieldRectangle* rectangle : FListaFieldRectangle) {
    calc::IPelvor_DataField* shown = rectangle->DataField();
    // Fields are compared by symbol rather than by pointer, and a sub-field relation counts as
    // well. The first match in list order wins.
    if (shown != nullptr &&
        (shown->Symbol() == ADataField->Symbol() || shown->IsSubfield(ADataField)))
      return rectangle;
  }
  return nullptr;
}

TFieldRectangle* TFMRysownik::GetNextFieldRectangleByDataField(
    TFieldRectangle* ACurrentFieldRectangle, calc::IPelvor_DataField* ADataField, bool APrevious) {
  return NextFieldRectangleByDataField(*this, ACurrentFieldRectangle, ADataField, APrevious);
}

std::vector<TFMRysownik*> TFMRysownik::NestedPages() const {
  std::vector<TFMRysownik*> pages;
  for (const std::unique_ptr<TFMFigura>& figure : FFigures)
    pages.push_back(figure.get());
  return pages;
}

void TFMRysownik::TakeOverMousePress(QPointF scenePoint) {
  if (FParentControl != nullptr)
    FParentControl->TakeOverMousePress(scenePoint);
}

void TFMRysownik::FieldRectangleClick(TFieldRectangle* AFieldRectangle) {
  StartEditor(AFieldRectangle, true, false);
}

void TFMRysownik::SetDefinicjaRysunku(TGorv5ElementGraficznyZlozony* Value) {
  // The same definition is not built again. A forced rebuild has to call ClearDrawing first, as
  // SetFieldRectCreating does.
  if (Value == FDefinicjaRysunku.get())
    return;
  ClearDrawing();
  FDefinicjaRysunku = Value;
  TworzRysunek();
}

// Takes the page back to its unbuilt state. The frame lets go of the editor before the editor is
// freed, and the editor goes before the overlays it points to.
void TFMRysownik::ClearDrawing() {
  FreeRamkaPodpolStep();
  if (FRamkaPodpol) {
    FRamkaPodpol->setVisible(false);
    FRamkaPodpol->Clear();
  }
  FFieldEditor.reset();
  for (TFieldRectangle* rectangle : FListaFieldRectangle)
    delete rectangle;
  FListaFieldRectangle.clear();
  FElementyGraficzne.clear();
  FMainShapeList.clear();
  FFigures.clear();
  FDefinicjaRysunku = nullptr;
  // The build starts from its beginning again, and text updates wait until it has reached 2.
  FTworzRysunek_Przebieg = 0;
  FContentRight = FContentBottom = 0;
}

void TFMRysownik::TworzRysunek() {
  // Called at every paint and before each editor opens, so it also runs for pages already built.
  TPageBuilder(*this).Run();
}

void TFMRysownik::SetDokument(TFMDokument* Value) {
  // Setting the same document does not bind the fields again; BindFieldRectangles does that.
  if (Value == FDokument)
    return;
  FDokument = Value;
  BindFieldRectangles();
}

IGorv5DaneDokumentu* TFMRysownik::DaneDokumentu() const {
  return FDokument != nullptr ? FDokument->DaneDokumentu() : nullptr;
}

void TFMRysownik::BindFieldRectangles() {
  IGorv5DaneDokumentu* data = DaneDokumentu();
  // A document without data, or with data but no fields, unbinds every overlay.
  const bool noFields = data == nullptr || data->DataFieldCount() == 0;
  for (TFieldRectangle* rectangle : FListaFieldRectangle) {
    if (noFields) {
      rectangle->SetDataField(nullptr);
      continue;
    }
    // An overlay without a symbol keeps the field it has.
    const QString symbol = rectangle->FieldSymbol();
    if (!symbol.isEmpty())
      rectangle->SetDataField(data->DataFieldBySymbol(symbol).get());
  }
}

void TFMRysownik::SetEditing(bool Value) {
  FEditing = Value;
  // Leaving editing drops what the open editor holds.
  if (!Value) {
    FreeRamkaPodpolStep();
    if (FRamkaPodpol) {
      FRamkaPodpol->setVisible(false);
      FRamkaPodpol->Clear();
    }
    // Unlike StopEditor, this asks nobody, stores nothing and raises no stop event.
    FFieldEditor.reset();
  }
  for (TFieldRectangle* rectangle : FListaFieldRectangle)
    rectangle->SetEditing(Value);
}

void TFMRysownik::SetEditingReadOnly(bool Value) {
  FEditingReadOnly = Value;
  for (TFieldRectangle* rectangle : FListaFieldRectangle)
    rectangle->SetEditingReadOnly(Value);
}

void TFMRysownik::SetFieldRectCreating(bool Value) {
  if (Value == FFieldRectCreating)
    return;
  // Keeps the definition alive, since ClearDrawing releases the page's own reference. The flag
  // changes while the page is empty, so the whole rebuild sees the new value.
  IntfPtr<TGorv5ElementGraficznyZlozony> definition = FDefinicjaRysunku;
  ClearDrawing();
  FFieldRectCreating = Value;
  SetDefinicjaRysunku(definition.get());
  update();
}

void TFMRysownik::SetFieldRectVisible(bool Value) {
  FFieldRectVisible = Value;
  for (TFieldRectangle* rectangle : FListaFieldRectangle)
    if (IRectangles* fill = rectangle->FillRect())
      fill->SetVisible(Value);
  ForEachNestedPage([Value](TFMRysownik& page) {
    if (page.isVisible())
      page.SetFieldRectVisible(Value);
  });
  ForEachSubDrawingPage([Value](TFMRysownik& page) { page.SetFieldRectVisible(Value); });
  update();
}

// 0 when there is no drawing or its definition is not that of a page.
int32_t TFMRysownik::PageNumber() const {
  auto* page = dynamic_cast<TGorv5DefinicjaRysunkuStrony*>(FDefinicjaRysunku.get());
  return page != nullptr ? page->GetPageNumber() : 0;
}

void TFMRysownik::SetSize(qreal width, qreal height) {
  if (width == FWidth && height == FHeight)
    return;
  FWidth = width;
  FHeight = height;
  ApplyScale();
}

void TFMRysownik::ApplyScale() {
  // A page 600 wide shown at 300 gets the factor 0.5. A size not yet known, on either side, gives
  // 1, which avoids dividing by zero.
  const qreal sx = FOriginalWidth > 0 && FWidth > 0 ? FWidth / FOriginalWidth : 1;
  const qreal sy = FOriginalHeight > 0 && FHeight > 0 ? FHeight / FOriginalHeight : 1;
  setTransform(QTransform::fromScale(sx, sy));
  prepareGeometryChange();
}

// A viewer hidden on purpose (the viewers of the tabs not chosen) hides its
// pages as a hidden parent would; its show event runs what waited.
bool TFMRysownik::IsShown() const {
  if (!isVisible())
    return false;
  const QGraphicsScene* owner = scene();
  // Without a scene or a view nothing could report later that the page has come into sight, so it
  // counts as shown.
  if (owner == nullptr)
    return true;
  const QList<QGraphicsView*> views = owner->views();
  return views.isEmpty() || std::any_of(views.begin(), views.end(), [](const QGraphicsView* view) {
           return !view->isHidden() || !view->testAttribute(Qt::WA_WState_ExplicitShowHide);
         });
}

bool TFMRysownik::InSightOf(const QGraphicsView& view) const {
  // Compares bounding rectangles in scene units, so a page that just overlaps the edge of the
  // viewport is in sight.
  return view.mapToScene(view.viewport()->rect()).boundingRect().intersects(sceneBoundingRect());
}

bool TFMRysownik::EditsWithin() const {
  return FFieldEditor != nullptr || std::any_of(FFigures.begin(), FFigures.end(),
                                                [](const std::unique_ptr<TFMFigura>& figure) {
                                                  return figure->EditsWithin();
                                                });
}

// Fills show nothing but colours within the page's own area, so a page no
// view on screen reaches waits for its viewer's paint. A page that edits
// (the editor reloads with its fills) or shows sub-drawings, which may
// stand out of it, does not wait; nor does a page no view shows at all.
bool TFMRysownik::OutOfSight() const {
  const QGraphicsScene* owner = scene();
  // Nested pages do not wait by themselves; the page that holds them decides.
  if (owner == nullptr || parentItem() != nullptr || EditsWithin() || !SubDrawingPages().empty())
    return false;
  // Becomes true only when a visible view exists and does not reach the page. One view that
  // reaches it settles the answer at once.
  bool onScreen = false;
  for (const QGraphicsView* view : owner->views()) {
    if (!view->isVisible())
      continue;
    if (InSightOf(*view))
      return false;
    onScreen = true;
  }
  return onScreen;
}

void TFMRysownik::AktualizujTekstyElementow(bool Force) {
  if (!IsShown()) {
    FAktualizujTekstyElementowGdyVisible = true;
    // Once asked for, force is kept: a forced request followed by a plain one still runs forced
    // when the page shows.
    FAktualizujTekstyElementowForce = FAktualizujTekstyElementowForce || Force;
    return;
  }
  if (FTworzRysunek_Przebieg < 2) {
    FWymaganeAktualizujTekstyElementow = true;
    return;
  }
  Force = Force || FAktualizujTekstyElementowForce;
  // The flags are cleared before the work, so a request that arrives during it is not lost.
  FAktualizujTekstyElementowGdyVisible = false;
  FAktualizujTekstyElementowForce = false;
  FWymaganeAktualizujTekstyElementow = false;
  // Null when no editor is open, so every overlay then takes the plain path.
  TFieldRectangle* edited =
      FFieldEditor ? AsFieldRectangle(FFieldEditor->Fieldrectangle()) : nullptr;
  for (TFieldRectangle* rectangle : FListaFieldRectangle) {
    if (rectangle != edited) {
      rectangle->UpdateText(Force, false);
      continue;
    }
    // The edited field keeps showing what the editor holds, reloaded.
    FFieldEditor->Load(true);
    FFieldEditor->UpdateFillRect();
    rectangle->UpdateFieldPanels(false);
  }
  ForEachNestedPage([Force](TFMRysownik& page) { page.AktualizujTekstyElementow(Force); });
  ForEachSubDrawingPage([](TFMRysownik& page) { page.AktualizujTekstyElementow(false); });
}

void TFMRysownik::UpdateFillRect() {
  // Colours wait both on a hidden page and on one scrolled out of sight, whereas texts wait only
  // on a hidden page.
  if (!IsShown() || OutOfSight()) {
    FUpdateFillRectGdyVisible = true;
    return;
  }
  FUpdateFillRectGdyVisible = false;
  TFieldRectangle* edited =
      FFieldEditor ? AsFieldRectangle(FFieldEditor->Fieldrectangle()) : nullptr;
  for (TFieldRectangle* rectangle : FListaFieldRectangle) {
    if (rectangle != edited) {
      rectangle->UpdateColors();
      continue;
    }
    FFieldEditor->Load(true);
    FFieldEditor->UpdateFillRect();
  }
  ForEachNestedPage([](TFMRysownik& page) { page.UpdateFillRect(); });
  ForEachSubDrawingPage([](TFMRysownik& page) { page.UpdateFillRect(); });
}

QVariant TFMRysownik::itemChange(GraphicsItemChange change, const QVariant& value) {
  // Also sent when a hidden parent shows again.
  if (change == ItemVisibleHasChanged && value.toBool())
    RefreshWhenShown();
  return QGraphicsObject::itemChange(change, value);
}

void TFMRysownik::RefreshWhenShown() {
  // Each call clears its own flag, or sets it again when the page still has to wait. Passing false
  // for the texts loses nothing, since the remembered force is added there.
  if (FUpdateFillRectGdyVisible)
    UpdateFillRect();
  if (FAktualizujTekstyElementowGdyVisible)
    AktualizujTekstyElementow(false);
}

void TFMRysownik::UpdateAllControlsPosition() {
  for (TFieldRectangle* rectangle : FListaFieldRectangle)
    rectangle->UpdatePanelsPosition();
  if (FFieldEditor)
    FFieldEditor->UpdateControlsPosition();
  ForEachNestedPage([](TFMRysownik& page) {
    if (page.isVisible())
      page.UpdateAllControlsPosition();
  });
  ForEachSubDrawingPage([](TFMRysownik& page) { page.UpdateAllControlsPosition(); });
}

void TFMRysownik::KeepProportionsAfterBuild() {
  if (FWidth <= 0 || FOriginalWidth <= 0) {
    ApplyScale();
    return;
  }
  // The width is kept and the height follows the drawing: a page 300 wide, built at 600 by 800,
  // becomes 400 high.
  const qreal height = FWidth / FOriginalWidth * FOriginalHeight;
  // A difference that is only rounding must not start another layout of all the pages.
  if (qFuzzyCompare(height, FHeight)) {
    ApplyScale();
    return;
  }
  FHeight = height;
  // Makes the next UpdateSizeWithPodrysownicy report a change even when the original size stays
  // the same, so the viewer lays the pages out again.
  FResizedByBuild = true;
  ApplyScale();
  // Builds run while the page paints: the pages are laid out once it is done.
  core::GuardedSingleShot(0, this, [this] {
    if (IFMEditorController* top = GetTopEditorControler(); top != this)
      top->UpdateSizeWithPodrysownicy(true);
  });
}

bool TFMRysownik::UpdateSizeWithPodrysownicy(bool /*fast*/) {
  // Read and cleared in one step, so a resize by the build is reported once.
  const bool resized = std::exchange(FResizedByBuild, false);
  // Starts from the size without sub-drawings, so the page shrinks back when a frame hides. On a
  // page of 600 by 800, a frame 200 high at 700 makes it 900 high.
  QRectF size(0, 0, FOriginalWidthOrg, FOriginalHeightOrg);
  for (const TPodrysownik* sub : FPodrysownicy)
    if (sub->isVisible())
      size = size.united(sub->ParentedRectwithPodrysownicy());
  if (size.width() == FOriginalWidth && size.height() == FOriginalHeight)
    return resized;
  FOriginalWidth = size.width();
  FOriginalHeight = size.height();
  ApplyScale();
  return true;
}

void TFMRysownik::CreateRamkaPodpol() {
  if (FRamkaPodpol)
    return;
  FRamkaPodpol = std::make_unique<TRamkaPodpol>(*this);
  // Hidden from the start, so that showing it later is a real change and starts the fade.
  FRamkaPodpol->setVisible(false);
}

bool TFMRysownik::HasRamkaPodpol(TFieldRectangle* AFieldRectangle) {
  // Null stands for the field whose editor is open.
  TFieldRectangle* rectangle = AFieldRectangle;
  if (rectangle == nullptr && FFieldEditor)
    rectangle = AsFieldRectangle(FFieldEditor->Fieldrectangle());
  calc::IPelvor_DataField* field = rectangle != nullptr ? rectangle->DataField() : nullptr;
  TGorv5FieldRectangle* source = rectangle != nullptr ? rectangle->SourceElement() : nullptr;
  return field != nullptr && field->SubFieldCount() > 0 && source != nullptr &&
         source->IsDefinicjaRamkiPodpol(field);
}

// Tells whether the field gets a frame and, unless CheckOnly is set, fills and shows it. The field
// needs both sub-fields and a frame declared by its source element.
bool TFMRysownik::PrepareRamkaPodpol(IMainFieldEditor* AEditor, bool CheckOnly) {
  TFieldRectangle* rectangle =
      AEditor != nullptr ? AsFieldRectangle(AEditor->Fieldrectangle()) : nullptr;
  if (rectangle == nullptr || rectangle->DataField() == nullptr ||
      rectangle->DataField()->SubFieldCount() == 0)
    return false;
  CreateRamkaPodpol();
  // Without a declared frame there is nothing to show in one.
  if (!HasRamkaPodpol(rectangle))
    return false;
  if (CheckOnly)
    return true;
  // Filled before it is shown, so the fade starts with the drawing in place. For the same editor
  // the drawing is kept.
  FRamkaPodpol->SetFieldEditor(AEditor);
  FRamkaPodpol->setVisible(true);
  return true;
}

void TFMRysownik::ShowRamkaPodpol(bool Immediate) {
  if (!timer1) {
    timer1 = std::make_unique<QTimer>();
    timer1->setSingleShot(true);
    core::GuardedConnect(timer1.get(), &QTimer::timeout, this, [this] { RamkaPodpolTimer(); });
  }
  if (Immediate) {
    RamkaPodpolTimer();
    return;
  }
  // Another call within the delay starts the wait again.
  timer1->start(kRamkaPodpolDelayMs);
}

namespace {

// The field stays the editor's own rather than leading into its frame.
bool StaysOnField(IMainFieldEditor& editor, TFMRysownik& framePage) {
  calc::IPelvor_DataField* field = editor.DataField();
  if (!editor.CanStop() || field == nullptr)
    return false;
  // A field stays when it can be typed in and the frame offers no overlay for it, since it could
  // not be edited there. An error on the field also keeps the user on it.
  const bool typedIn = field->DoTabStop() && !field->IsResultingField() &&
                       framePage.FieldRectangleByDataField(field) == nullptr;
  return typedIn || field->ErrorRange() >= calc::TPelvor_ErrorRange::er_Low;
}

}  // namespace

void TFMRysownik::RamkaPodpolTimer() {
  // The step may run from the timer's own tick, or before it.
  if (timer1) {
    timer1->stop();
    // Released and deleted later, because deleting the timer inside its own signal would destroy
    // the sender while it is still emitting.
    timer1.release()->deleteLater();
  }
  IMainFieldEditor* editor = FFieldEditor.get();
  if (editor == nullptr || !PrepareRamkaPodpol(editor, false))
    return;
  // The page grows over the frame before a sub-field is entered, since it clips whatever stands
  // out of it.
  GetTopEditorControler()->UpdateSizeWithPodrysownicy(true);
  TFieldRectangle* edited = AsFieldRectangle(editor->Fieldrectangle());
  TFMRysownik* framePage = FRamkaPodpol->MainRysownik();
  if (kAutoEnterRamkaPodpol && framePage != nullptr && !StaysOnField(*editor, *framePage)) {
    IntfPtr<calc::IPelvor_DataField> next;
    // Entering a sub-field can run handlers that close or replace the main editor, so it is
    // compared with the one remembered before it is used again.
    framePage->GoToNextEdit(edited, false, false, next);
  }
  if (FFieldEditor.get() == editor && edited != nullptr)
    edited->UpdateFieldPanels(false);
}

void TFMRysownik::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
  // A page may be painted before it has been built, so the build comes first.
  TworzRysunek();
  painter->setClipRect(boundingRect(), Qt::IntersectClip);
  TShapeCanvas canvas(*painter, option->exposedRect);
  PaintShapes(canvas);
  // Raised after the shapes are drawn, so a handler can measure the finished paint.
  if (OnAfterPaint)
    OnAfterPaint(this);
}

int32_t TFMRysownik::IndexOfShape(const TMainShape* shape) const {
  if (shape == nullptr)
    return -1;
  for (size_t i = 0; i < FMainShapeList.size(); ++i)
    if (FMainShapeList[i].Shape.get() == shape)
      return static_cast<int32_t>(i);
  return -1;
}

void TFMRysownik::InsertShape(int32_t index, TMainShape* shape) {
  // A negative index inserts at the front and one past the end appends: with 3 entries, 9 becomes
  // 3. Later entries are painted over earlier ones.
  const auto at = std::min<size_t>(static_cast<size_t>(std::max(index, 0)), FMainShapeList.size());
  FMainShapeList.insert(FMainShapeList.begin() + static_cast<std::ptrdiff_t>(at),
                        TPaintEntry{IntfPtr<TMainShape>(shape)});
  update();
}

void TFMRysownik::RemoveShape(const TMainShape* shape) {
  const int32_t index = IndexOfShape(shape);
  if (index < 0)
    return;
  FMainShapeList.erase(FMainShapeList.begin() + index);
  update();
}

// Paints in list order and skips what is hidden, what lies outside the page and what does not
// touch the area to be redrawn. Nested figures are painted by the same method, each with its own
// canvas.
void TFMRysownik::PaintShapes(TShapeCanvas& canvas) {
  const QRectF own = boundingRect();
  for (const TPaintEntry& entry : FMainShapeList) {
    if (entry.Shape) {
      TMainShape& shape = *entry.Shape;
      if (!shape.GetVisible())
        continue;
      // An empty update rectangle means there is nothing to draw, so the shape is passed over
      // before the test against the dirty area.
      const QRectF update = shape.UpdateRect();
      if (update.width() == 0 || update.height() == 0 || !update.intersects(own))
        continue;
      if (!canvas.MeetsDirty(shape.AbsoluteRect() & update))
        continue;
      shape.PaintOn(canvas);
      continue;
    }
    TFMFigura& figure = *entry.Figure;
    if (!figure.isVisible() || figure.PaintList().empty())
      continue;
    const QTransform toPage = figure.itemTransform(this);
    if (!canvas.MeetsDirty(toPage.mapRect(figure.boundingRect())))
      continue;
    QPainter& painter = canvas.Painter();
    painter.save();
    // Figure units go to page units first and then to the device, so the order of the product
    // matters. The base is the page's own transform, whatever an earlier shape left in the
    // painter.
    painter.setTransform(toPage * canvas.Base());
    // The dirty area goes the other way, into the figure's units: for an unscaled figure at (100,
    // 50), a dirty corner at (120, 60) becomes (20, 10).
    TShapeCanvas inner(painter, toPage.inverted().mapRect(canvas.Dirty()));
    figure.PaintShapes(inner);
    painter.restore();
  }
}

void TFMRysownik::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  if (!FCanMouseMove) {
    // An ignored press goes on to the item below or to the view.
    event->ignore();
    return;
  }
  FMouseDownPoint = event->scenePos();
  setCursor(Qt::SizeAllCursor);
}

void TFMRysownik::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
  // Until the threshold is passed the start point stays put, so small moves add up. After that it
  // follows the mouse, and each step adds only the newest movement.
  const QPointF moved = event->scenePos() - FMouseDownPoint;
  if (!FMouseMoveMode &&
      (std::abs(moved.x()) > kDragThreshold || std::abs(moved.y()) > kDragThreshold))
    FMouseMoveMode = true;
  if (FMouseMoveMode && (event->buttons() & Qt::LeftButton)) {
    setPos(pos() + moved);
    FMouseDownPoint = event->scenePos();
  }
}

void TFMRysownik::mouseReleaseEvent(QGraphicsSceneMouseEvent*) {
  // The next drag has to pass the threshold again.
  FMouseMoveMode = false;
  unsetCursor();
}

}  // namespace blankor::docview
