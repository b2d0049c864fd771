/*
 * Lets the user edit the fields of the shown documents in place. A click finds a field and its
 * panel, OpenEdit checks the data and the owner's consent, and a check box or text editor is
 * created over the field. Changes go through StoreEditorValue, which writes the field's data, lets
 * the owner recalculate and repaints the elements of modified fields. FEditFieldDef and
 * FEditPagePanel describe the open editor and have to stay valid until its value is stored, so
 * CloseEdit runs before they are changed. Apart from editing, mouse moves mark the field
 * rectangles under the pointer.
 */
#include "print/views/document_editor.h"

#include <QLocale>
#include <QMouseEvent>

#include "formdef/data/field_data.h"
#include "formdef/drawing/scaler.h"
#include "formdef/fields/data_field_definitions.h"
#include "formdef/figures/figure_definition.h"
#include "formdef/figures/figure_elements.h"
#include "formdef/forms/formul_data.h"
#include "formdef/forms/formuls.h"
#include "formdef/painter/formul_design.h"
#include "formdef/painter/page_painter.h"
#include "formdef/shapes/field_rectangle.h"
#include "formdef/texts/text_element.h"
#include "platform/exceptions.h"
#include "print/views/check_box_editor.h"
#include "print/views/text_editors.h"
#include "print/views/typed_values.h"

namespace blankor::print {
namespace {

constexpr QStringView kUnit = u"UGorv2VCLFormulsViewers";
constexpr int kEditorBevel = 2;

using formdef::TGorv2FieldDefinition;

// The field's place among its main field's check boxes, from 1.
int32_t BitPosition(const TGorv2FieldDefinition& AField) {
  // The first sub-field gives 0 + 1 = 1; 0 is left for a field without a main field.
  const TGorv2FieldDefinition* main = AField.MainField();
  return main == nullptr ? 0 : main->IndexOfSubField(AField.ID()) + 1;
}

// Visits the field's elements in the order of their IDs in the field, skipping those that lie on
// another page.
template <class Visit>
void ForEachElementOnPage(TGorv2FieldDefinition& AField, formdef::TGorv2PageDefinition& APage,
                          Visit visit) {
  for (int32_t i = 0; i < AField.GraphicElementCount(); ++i)
    if (formdef::TGorv2BasicGraph* element = APage.ElementByID(AField.GetGraphicElementID(i)))
      visit(*element);
}

// Goes down through the sub-fields as well, because a check box value is stored in its main
// field's data while the marks belong to the sub-fields.
void CollectElements(TGorv2FieldDefinition& AField, formdef::TGorv2FormulDesign& ADesign,
                     formdef::TGorv2BasicGraphList& AElements) {
  for (int32_t i = 0; i < AField.GraphicElementCount(); ++i)
    if (formdef::TGorv2BasicGraph* element = ADesign.GetElementByID(AField.GetGraphicElementID(i)))
      AElements.Add(element);
  for (int32_t i = 0; i < AField.SubFieldCount(); ++i)
    if (TGorv2FieldDefinition* sub = AField.GetSubField(i))
      CollectElements(*sub, ADesign, AElements);
}

}  // namespace

TGorv2VCLCustomDocumentsEditor::TGorv2VCLCustomDocumentsEditor(QWidget* AOwner)
    : TGorv2VCLCustomDocumentViewer(AOwner) {
  // Without tracking, Qt reports moves only while a button is held, and the pointer frames need
  // moves with none pressed.
  viewport()->setMouseTracking(true);
}

TGorv2VCLCustomDocumentsEditor::~TGorv2VCLCustomDocumentsEditor() {
  delete FEditor.data();
}

void TGorv2VCLCustomDocumentsEditor::SetEditorEnable(bool Value) {
  // The editor is closed while editing is still enabled, and a text editor's content is stored on
  // the way.
  if (!Value)
    CloseEdit();
  FEditorEnable = Value;
}

void TGorv2VCLCustomDocumentsEditor::UpdatePanels() {
  TGorv2VCLCustomDocumentViewer::UpdatePanels();
  // Tracking is a setting of each widget, so the panels need it besides the viewport, and again
  // after the base class has updated them.
  for (qsizetype i = 0; i < PagePanelsCount(); ++i)
    PagePanels(i)->setMouseTracking(true);
}

void TGorv2VCLCustomDocumentsEditor::UpdatePanelsPosition() {
  TGorv2VCLCustomDocumentViewer::UpdatePanelsPosition();
  // The open editor is a child of its panel and has its own scale and geometry, so it is placed
  // again after the panels are laid out.
  if (FEditor && FEditPagePanel)
    UpdateEditorPosition(FEditPagePanel);
}

void TGorv2VCLCustomDocumentsEditor::DoMouseClick(QPoint AClickPoint, bool& Used) {
  TGorv2VCLCustomDocumentViewer::DoMouseClick(AClickPoint, Used);
  if (Used)
    return;
  // Kept in viewport coordinates; OpenTextEditor uses it later to put the caret where the user
  // clicked.
  FClickPoint = AClickPoint;
  TGorv2VCLCustomPagePanel* panel = PanelAt(AClickPoint);
  if (panel != nullptr && panel->DataFieldsDefinitions() != nullptr) {
    QList<TGorv2FieldDefinition*> fields;
    panel->GetFieldsByPoint(panel->mapFrom(viewport(), AClickPoint), fields);
    // The first field that allows editing and for which the current editor may close is opened,
    // and the search ends there whatever OpenEdit returns. If there is none, the focus goes back
    // to the open editor.
    for (TGorv2FieldDefinition* field : fields)
      if (!field->NoEditing() && CloseQueryEdit()) {
        OpenEdit(panel, field, true);
        return;
      }
  }
  if (FEditor)
    FEditor->setFocus();
}

TGorv2VCLCustomPagePanel* TGorv2VCLCustomDocumentsEditor::PanelOfField(
    TGorv2FieldDefinition& AField) const {
  formdef::TGorv2FormulDesign* design = AField.FormulDesign();
  for (int32_t i = 0; design != nullptr && i < AField.GraphicElementCount(); ++i) {
    formdef::TGorv2BasicGraph* element = design->GetElementByID(AField.GetGraphicElementID(i));
    const auto* page = dynamic_cast<formdef::TGorv2PageDefinition*>(
        element == nullptr ? nullptr : element->GetParentElement());
    // Design and page ID must both match, since a page ID identifies a page only within its
    // design. The first matching panel wins.
    for (qsizetype j = 0; page != nullptr && j < PagePanelsCount(); ++j)
      if (PagePanels(j)->GraphicsDefs() == design && PagePanels(j)->PageDefID() == page->ID())
        return PagePanels(j);
  }
  return nullptr;
}

formdef::TGorv2CustomFieldData* TGorv2VCLCustomDocumentsEditor::FieldData(
    TGorv2FieldDefinition& AField, TGorv2VCLCustomPagePanel& APanel) const {
  formdef::TGorv2FormulData* document =
      Formuls() == nullptr ? nullptr : Formuls()->FormulDataByID(APanel.FormulDataID());
  if (document == nullptr)
    return nullptr;
  // A check box has no data of its own here: its value is one position in the data of its main
  // field.
  if (dynamic_cast<formdef::TGorv2BooleanFieldDefinition*>(&AField) != nullptr) {
    const TGorv2FieldDefinition* main = AField.MainField();
    return main == nullptr ? nullptr : document->FieldDataList().ItemBySymbol(main->Symbol());
  }
  return document->FieldDataList().ItemBySymbol(AField.Symbol());
}

bool TGorv2VCLCustomDocumentsEditor::OpenEdit(TGorv2VCLCustomPagePanel* APanel,
                                              TGorv2FieldDefinition* AField, bool AByMouse) {
  if (!FEditorEnable)
    return false;
  platform::Assert(AField != nullptr, kUnit);
  TGorv2VCLCustomPagePanel* panel = APanel != nullptr ? APanel : PanelOfField(*AField);
  platform::Assert(panel != nullptr, kUnit, u"the field is shown on no page");
  // Must come before the panel and field change, because closing a text editor stores its text
  // through the old ones.
  CloseEdit();
  FEditPagePanel = nullptr;
  formdef::TRect rect;
  bool fieldRectExists = false;
  if (!panel->FindEditorRect(AField, rect, fieldRectExists))
    return false;
  if (Formuls() == nullptr || Formuls()->FormulDataByID(panel->FormulDataID()) == nullptr)
    return false;
  formdef::TGorv2CustomFieldData* data = FieldData(*AField, *panel);
  // A refusal keeps the editor closed: a field without data has nothing to
  // store into.
  if (!OpenEditQuery(panel, data, AByMouse))
    return false;
  // Set before the editor is created, since OpenCheckBox, OpenTextEditor and the placing code read
  // the field from here.
  FEditFieldDef.Reset(AField);
  FEditPagePanel = panel;
  if (dynamic_cast<formdef::TGorv2BooleanFieldDefinition*>(AField) != nullptr)
    OpenCheckBox(*panel, data, AByMouse);
  else
    OpenTextEditor(*panel, data, AByMouse);
  // No editor is made when the page holds no text element of the field or the field's type has no
  // editor; the field is then released and the opening fails.
  if (!FEditor) {
    FEditFieldDef.Reset(nullptr);
    return false;
  }
  if (OnGetSubfieldFormul && data != nullptr) {
    formdef::TGorv2FormulDefinition* formul = nullptr;
    int32_t pageID = 0;
    OnGetSubfieldFormul(this, data, formul, pageID);
  }
  if (OnEditOpen)
    OnEditOpen(this, panel, AField);
  if (OnGetControl && data != nullptr) {
    QWidget* control = nullptr;
    OnGetControl(this, data, control);
    // Stored first because UpdateControlForEdit works on this member. That call keeps a hidden
    // control hidden, so the control is shown explicitly afterwards.
    FControlForEditor = control;
    if (control != nullptr) {
      UpdateControlForEdit();
      control->show();
    }
  }
  return true;
}

void TGorv2VCLCustomDocumentsEditor::BindEditor(TGorv2VCLCustomEdit& AEditor) {
  FEditor = &AEditor;
  // Hidden until PlaceEditor has given it a scale and geometry.
  AEditor.hide();
  AEditor.SetVisibleLayersSymbols(VisibleLayersSymbols());
  // The editors' special keys end here; their navigation keys come to the
  // viewer's own key handling.
  AEditor.OnSpecialKeyDown = [](TGorv2VCLCustomEdit*, int, bool&) {};
}

void TGorv2VCLCustomDocumentsEditor::OpenCheckBox(TGorv2VCLCustomPagePanel& APanel,
                                                  formdef::TGorv2CustomFieldData* AData,
                                                  bool AByMouse) {
  auto* editor = new TGorv2VCLCheckBoxEdit(&APanel);
  BindEditor(*editor);
  // The text is taken from the main field's data at the box's position, so the second sub-field
  // reads value 2.
  if (AData != nullptr && FEditFieldDef.get()->MainField() != nullptr)
    editor->SetText(AData->GetValue(BitPosition(*FEditFieldDef.get())).toString());
  ForEachElementOnPage(*FEditFieldDef.get(), *APanel.PageDefinition(),
                       [&](formdef::TGorv2BasicGraph& element) {
                         if (auto* draw = dynamic_cast<formdef::TGorv2Draw*>(&element))
                           editor->AddDrawElement(draw);
                       });
  editor->Update();
  // Bound after the first text, so that only the user's steps are stored.
  editor->OnChange = [this](TGorv2VCLCustomEdit*) { StoreEditorValue(); };
  UpdateEditorPosition(&APanel);
  editor->setFocus();
  // The click that opens the box also counts as its first step; opened without the mouse, the box
  // keeps its state.
  if (AByMouse)
    editor->ClickState();
}

void TGorv2VCLCustomDocumentsEditor::OpenTextEditor(TGorv2VCLCustomPagePanel& APanel,
                                                    formdef::TGorv2CustomFieldData* AData,
                                                    bool AByMouse) {
  formdef::TGorv2TextElement* text = nullptr;
  ForEachElementOnPage(*FEditFieldDef.get(), *APanel.PageDefinition(),
                       [&](formdef::TGorv2BasicGraph& element) {
                         if (text == nullptr)
                           text = dynamic_cast<formdef::TGorv2TextElement*>(&element);
                       });
  TGorv2FieldDefinition* field = FEditFieldDef.get();
  TGorv2VCLPrecisionEdit* editor = nullptr;
  // Returning before BindEditor leaves FEditor empty, which OpenEdit takes as a failed opening.
  if (text == nullptr)
    return;
  if (dynamic_cast<formdef::TGorv2NumericFieldDefinition*>(field) != nullptr)
    editor = new TGorv2VCLFloatEdit(&APanel);
  else if (dynamic_cast<formdef::TGorv2StringFieldDefinition*>(field) != nullptr ||
           dynamic_cast<formdef::TGorv2DateFieldDefinition*>(field) != nullptr)
    editor = new TGorv2VCLPrecisionEdit(&APanel);
  else
    return;
  BindEditor(*editor);
  editor->SetTextElement(text);
  UpdateEditorPosition(&APanel);
  // The editor gets the formula and not the calculated value, at position 0, the one used for a
  // field that is no check box.
  if (AData != nullptr)
    editor->SetText(AData->GetFormula(0));
  // The click is turned from viewport to editor pixels and then to logical units, so the editor
  // must already be placed and hold its text. Without the mouse the caret starts at 0.
  editor->SetSelStart(AByMouse ? editor->CalcTextPositionFromPoint(
                                     editor->DPToLP(editor->mapFrom(viewport(), FClickPoint)))
                               : 0);
  editor->setFocus();
}

bool TGorv2VCLCustomDocumentsEditor::CloseEdit() {
  if (FEditor) {
    platform::Assert(FEditFieldDef.get() != nullptr, kUnit);
    // Text is stored only now, on closing. A check box has already stored each step through its
    // OnChange.
    if (dynamic_cast<TGorv2VCLPrecisionEdit*>(FEditor.data()) != nullptr)
      StoreEditorValue();
    // The owner is told while the editor and its field still exist; both are released just after.
    if (OnEditClose)
      OnEditClose(this, FEditPagePanel, FEditFieldDef.get());
  }
  FEditFieldDef.Reset(nullptr);
  delete FEditor.data();
  FEditor = nullptr;
  if (FControlForEditor)
    FControlForEditor->hide();
  return true;
}

bool TGorv2VCLCustomDocumentsEditor::CloseQueryEdit() {
  // The answer is yes unless an editor is open and the owner's handler refuses. CloseEdit itself
  // does not ask, so callers that need consent must call this first.
  bool canClose = true;
  if (FEditor && FEditFieldDef.get() != nullptr && OnEditCloseQuery)
    OnEditCloseQuery(this, FEditPagePanel, FEditFieldDef.get(), canClose);
  return canClose;
}

bool TGorv2VCLCustomDocumentsEditor::OpenEditQuery(TGorv2VCLCustomPagePanel* APanel,
                                                   formdef::TGorv2CustomFieldData* AData, bool) {
  if (!FEditorEnable || APanel == nullptr || AData == nullptr)
    return false;
  bool canOpen = true;
  if (OnEditOpenQuery)
    OnEditOpenQuery(this, APanel, AData, canOpen);
  return canOpen;
}

void TGorv2VCLCustomDocumentsEditor::StoreEditorValue() {
  TGorv2FieldDefinition* field = FEditFieldDef.get();
  formdef::TGorv2FormulData* document =
      FEditPagePanel == nullptr || Formuls() == nullptr
          ? nullptr
          : Formuls()->FormulDataByID(FEditPagePanel->FormulDataID());
  if (!FEditor || field == nullptr || document == nullptr)
    return;
  // Cleared before the new value is written, so that the marks found by RepaintModifiedElements
  // come from this store and the calculation after it.
  document->ClearModified();
  if (formdef::TGorv2DataFieldsDefinitions* fields = FEditPagePanel->DataFieldsDefinitions())
    for (qsizetype i = 0; i < fields->Count(); ++i)
      fields->FieldDefinition(i)->UpdateDefaultParams(document->DataID());
  formdef::TGorv2CustomFieldData* stored = nullptr;
  if (auto* checkBox = dynamic_cast<TGorv2VCLCheckBoxEdit*>(FEditor.data())) {
    TGorv2FieldDefinition* main = field->MainField();
    if (main == nullptr)
      return;
    stored = document->FieldDataList().ItemBySymbol(main->Symbol());
    platform::Assert(stored != nullptr, kUnit);
    // Written back to the position it was read from: the third box of a main field sets value 3
    // and leaves the others alone.
    stored->SetValue(BitPosition(*field), checkBox->Text());
  } else if (auto* text = dynamic_cast<TGorv2VCLPrecisionEdit*>(FEditor.data())) {
    stored = document->FieldDataList().ItemBySymbol(field->Symbol());
    platform::Assert(stored != nullptr, kUnit);
    const auto* number = dynamic_cast<TGorv2VCLFloatEdit*>(text);
    // The typed text is converted according to the field, with the first character of the locale's
    // decimal point; StdEdit can be true only for the numeric editor.
    StoreTypedText(*field, *stored, text->Text(),
                   {FEditingSystemSettings, QLocale().decimalPoint().front(),
                    number != nullptr && number->StdEdit()});
  }
  // The calculation comes before the repaint, so that fields it modifies are repainted too.
  if (OnCalculate)
    OnCalculate(this, stored, Formuls()->Formuls());
  RepaintModifiedElements();
}

void TGorv2VCLCustomDocumentsEditor::RepaintModifiedElements() {
  if (Formuls() == nullptr)
    return;
  formdef::TGorv2BasicGraphList elements;
  // Goes through all documents and not just the edited one, so that a calculation reaching into
  // another document shows there as well.
  for (qsizetype i = 0; i < Formuls()->FormulDataCount(); ++i) {
    formdef::TGorv2FormulData* document = Formuls()->GetFormulData(i);
    formdef::TGorv2FormulDesign* design = document->FormulDesign();
    for (qsizetype j = 0; design != nullptr && j < document->FieldDataList().Count(); ++j) {
      formdef::TGorv2CustomFieldData* data = document->FieldData(j);
      if (data->Modified() && data->FieldDef() != nullptr)
        CollectElements(*data->FieldDef(), *design, elements);
    }
  }
  // A handler replaces the viewer's own repaint and then has to redraw the elements itself.
  if (OnElementsUpdate)
    OnElementsUpdate(this, elements);
  else
    RepaintElements(elements);
}

void TGorv2VCLCustomDocumentsEditor::UpdateEditorPosition(TGorv2VCLCustomPagePanel* APanel) {
  platform::Assert(APanel != nullptr, kUnit);
  if (!FEditor)
    return;
  formdef::TPoints points;
  bool exists = false;
  if (!APanel->FindPointsForDataField(FEditFieldDef.get(), points, false, exists))
    return;
  // An angle of 0 or a multiple of 3600 leaves the points as they are; 900 % 3600 = 900 turns them
  // about the origin before their bounds are taken.
  if (APanel->RotateAngle() % 3600 != 0)
    formdef::RotatePoints(points, formdef::TPoint(0, 0), APanel->RotateAngle());
  FEditor->SetFrameWidth(kEditorBevel);
  PlaceEditor(*APanel, formdef::PointsBoundsRect(points), true);
}

void TGorv2VCLCustomDocumentsEditor::PlaceEditor(TGorv2VCLCustomPagePanel& APanel,
                                                 const formdef::TRect& ARect, bool AAutoSize) {
  TGorv2VCLCustomEdit& editor = *FEditor;
  // The editor takes the panel's scale and angle before its painter is updated, so its private
  // page is drawn at the same size and turn as the page beneath.
  editor.SetScaleX(APanel.ScaleX());
  editor.SetScaleY(APanel.ScaleY());
  editor.SetRotateAngle(APanel.RotateAngle());
  editor.UpdatePagePainter();
  editor.SetAutoSize(AAutoSize);
  if (formdef::TGorv2PagePainter* painter = editor.PagePainter()) {
    APanel.AdjustPanelSize();
    formdef::TRect rect = painter->CreateScaler(&editor)->LogToPix(ARect);
    const int bevel = editor.FrameWidth();
    const QPoint dxy = APanel.DXY();
    // Right and bottom are counted as part of the rectangle, hence the + 1, and the bevel is added
    // outside it. With left 10, right 109, bevel 2 and no offset, the editor starts at 8 and is
    // 109 - 10 + 1 + 4 = 104 wide.
    editor.setGeometry(rect.Left + dxy.x() - bevel, rect.Top + dxy.y() - bevel,
                       rect.Right - rect.Left + 1 + 2 * bevel,
                       rect.Bottom - rect.Top + 1 + 2 * bevel);
    editor.AdjustPanelSize();
    painter->Update();
  }
  editor.show();
  UpdateControlForEdit();
}

void TGorv2VCLCustomDocumentsEditor::UpdateControlForEdit() {
  if (!FControlForEditor)
    return;
  if (!FEditor) {
    FControlForEditor->hide();
    return;
  }
  // Remembered first, because the control is hidden for the move and Qt's setParent hides a widget
  // as well.
  const bool visible = FControlForEditor->isVisible();
  FControlForEditor->hide();
  FControlForEditor->setParent(FEditor->parentWidget());
  // Directly below the editor; its coordinates can be used as they are since both now have the
  // same parent.
  FControlForEditor->move(FEditor->x(), FEditor->y() + FEditor->height());
  FControlForEditor->setVisible(visible);
}

void TGorv2VCLCustomDocumentsEditor::UpdateEditorValue() {
  TGorv2FieldDefinition* field = FEditFieldDef.get();
  if (!FEditor || field == nullptr || !FEditPagePanel)
    return;
  // A check box reads from its main field's data at its own position, any other field from its own
  // data at 0.
  TGorv2FieldDefinition* main = field->MainField();
  TGorv2FieldDefinition* source = main != nullptr ? main : field;
  const int32_t position = main != nullptr ? BitPosition(*field) : 0;
  formdef::TGorv2FormulData* document = Formuls()->FormulDataByID(FEditPagePanel->FormulDataID());
  formdef::TGorv2CustomFieldData* data =
      document == nullptr ? nullptr : document->FieldDataList().ItemBySymbol(source->Symbol());
  if (data == nullptr)
    return;
  // The field gets the value, while the editor gets the formula the user can go on editing.
  field->SetText(data->GetValue(position).toString());
  FEditor->SetText(data->GetFormula(position));
}

void TGorv2VCLCustomDocumentsEditor::SetPointerFrame(TGorv2VCLCustomPagePanel& APanel,
                                                     int32_t AElementID, bool AShown) {
  formdef::TGorv2PagePainter* painter = APanel.PagePainter();
  formdef::TGorv2FormulDesign* design = APanel.GraphicsDefs();
  formdef::TGorv2BasicGraph* element =
      design == nullptr ? nullptr : design->GetElementByID(AElementID);
  // The mark is a temporary text tied to the element, the document and the painter, so the same
  // element shown by another painter is not marked. An empty text takes it off.
  if (painter != nullptr && element != nullptr)
    design->SetTempTextForElement(
        *element, APanel.FormulDataID(), painter->ID(),
        AShown ? formdef::TGorv2FieldRectangle::kMouseFrameMark.toString() : QString());
}

void TGorv2VCLCustomDocumentsEditor::UpdatePointerFrames(TGorv2VCLCustomPagePanel& APanel,
                                                         QPoint APoint) {
  formdef::TGorv2BasicGraphList under;
  APanel.GetElementsByPoint(APoint, under, true);
  QList<int32_t> now;
  for (qsizetype i = 0; i < under.Count(); ++i)
    if (dynamic_cast<formdef::TGorv2FieldRectangle*>(under.Items(i)) != nullptr)
      now.append(under.Items(i)->ID());
  // Only differences are repainted: with 5 and 7 marked and 7 and 9 under the pointer, 9 is
  // marked, 5 is cleared and 7 stays untouched. A panel met for the first time starts with an
  // empty list.
  QList<int32_t>& marked = FMarkedFrames[&APanel];
  QList<int32_t> changed;
  for (const int32_t id : now)
    if (!marked.contains(id)) {
      SetPointerFrame(APanel, id, true);
      changed.append(id);
    }
  for (const int32_t id : marked)
    if (!now.contains(id)) {
      SetPointerFrame(APanel, id, false);
      changed.append(id);
    }
  marked = now;
  if (!changed.isEmpty())
    APanel.RepaintElements(changed, false);
}

void TGorv2VCLCustomDocumentsEditor::ClearPointerFrames() {
  // The record is emptied first. Its panel pointers serve only as lookup keys for the current
  // panels, so an entry for a panel that is gone is dropped without being followed.
  const QHash<TGorv2VCLCustomPagePanel*, QList<int32_t>> marked = std::exchange(FMarkedFrames, {});
  for (qsizetype i = 0; i < PagePanelsCount(); ++i) {
    TGorv2VCLCustomPagePanel* panel = PagePanels(i);
    const QList<int32_t> ids = marked.value(panel);
    for (const int32_t id : ids)
      SetPointerFrame(*panel, id, false);
    if (!ids.isEmpty())
      panel->RepaintElements(ids, false);
  }
}

void TGorv2VCLCustomDocumentsEditor::MouseMove(QPoint APoint, Qt::MouseButtons AButtons) {
  TGorv2VCLCustomDocumentViewer::MouseMove(APoint, AButtons);
  // During a drag, or with editing switched off, the frames stay as they are.
  if (AButtons != Qt::NoButton || !FEditorEnable)
    return;
  if (TGorv2VCLCustomPagePanel* panel = PanelAt(APoint))
    UpdatePointerFrames(*panel, panel->mapFrom(viewport(), APoint));
}

void TGorv2VCLCustomDocumentsEditor::leaveEvent(QEvent* event) {
  TGorv2VCLCustomDocumentViewer::leaveEvent(event);
  // No move is reported once the pointer is outside, so the last marks are removed here.
  ClearPointerFrames();
}

}  // namespace blankor::print
