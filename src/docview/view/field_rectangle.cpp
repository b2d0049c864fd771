/*
 * Turns one field's engine state and the pointer's moves into text, colours and panels. State
 * changes such as hovering or selecting set a flag and then run UpdateColors and
 * UpdateFieldPanels, which work the result out afresh from the flags and the data field. Text
 * flows two ways: UpdateText pulls it from the engine, while SetEditTextAt pushes typed text to
 * the shapes and hands back what fitted. The page and document are found by climbing the parent
 * items, so both are null until the item hangs under a page. New panels normally wait for FTimer1,
 * and existing ones react at once.
 */
#include "docview/view/field_rectangle.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QWidget>

#include "core/app/guarded_connect.h"
#include "core/objects/cached_cast.h"
#include "core/text/number_texts.h"
#include "docview/data/document_data.h"
#include "docview/data/field_format_chars.h"
#include "docview/model/field_definitions.h"
#include "docview/model/shapes.h"
#include "docview/view/dokument.h"
#include "docview/view/pages_layout.h"
#include "docview/view/rysownik.h"

namespace blankor::docview {
namespace {

using calc::IPelvor_DataField;
using calc::TPelvor_ValueType;

// An unselected field whose pointer leaves before this time has passed loses its timer in
// UpdateFieldPanels, so sweeping across a page builds no panels.
constexpr int kPanelDelayMs = 350;

// A field without a value object counts as text, which keeps it out of the number and date
// conversions.
TPelvor_ValueType ValueTypeOf(IPelvor_DataField& field) {
  const IntfPtr<calc::IPelvor_Value> value = field.GetFieldValue();
  return value ? value->ValueType() : TPelvor_ValueType::vt_Text;
}

}  // namespace

// The cast is unchecked: null stays null, but another implementer of IFieldRectangle would be
// misread.
TFieldRectangle* AsFieldRectangle(IFieldRectangle* AFieldRectangle) {
  // Field rectangles are the only holders of the handle.
  return static_cast<TFieldRectangle*>(AFieldRectangle);
}

// These are the settings of an editable field; UpdateText switches both off once the data field
// turns out not to be editable.
TFieldRectangle::TFieldRectangle(QGraphicsItem* parent) : QGraphicsObject(parent) {
  setAcceptHoverEvents(true);
  setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
}

// The flag goes up first, so that a call coming back into UpdateColors or the panel methods while
// the panels are torn down returns at once.
TFieldRectangle::~TFieldRectangle() {
  FDestroying = true;
  FInfoPanel.reset();
  FButtonsPanel.reset();
  // Undoes the AddFreeNotify of AddGraphicElement. An element that outlives this rectangle would
  // otherwise keep a dangling pointer to it.
  for (auto it = FElements.rbegin(); it != FElements.rend(); ++it)
    (*it)->RemoveFreeNotify(this);
}

// The scene must hear of the change while boundingRect() still gives the old size, or its index
// and the area to repaint go stale.
void TFieldRectangle::SetSize(qreal width, qreal height) {
  prepareGeometryChange();
  FWidth = width;
  FHeight = height;
}

void TFieldRectangle::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  if (NoEdit() || !FFrameShown)
    return;
  // The frame's stroke is 2 units wide, inset by half of it; it stops at
  // the field's texts, whose tops it would cover.
  const QRectF frame = boundingRect().adjusted(1, 1, -1, -1);
  // The rectangle is drawn twice, solid white and then grey dashes on top, so the gaps between the
  // dashes stay white over a coloured fill. For a field of 100 by 20 the frame runs from (1, 1) to
  // (99, 19).
  QPen pen(Qt::white, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  painter->setBrush(Qt::NoBrush);
  // Intersecting keeps a clip that the painter already has; replacing it could let the frame draw
  // outside that clip.
  painter->setClipPath(AreaOutsideTexts(), Qt::IntersectClip);
  painter->setPen(pen);
  painter->drawRect(frame);
  pen.setColor(ToQColor(kFieldFrameColor));
  pen.setStyle(Qt::DashLine);
  painter->setPen(pen);
  painter->drawRect(frame);
}

// The element is held and registered for its free notification, which FreeNotification answers.
// The order of adding matters: a text cut to fit one element is what the next ones receive.
void TFieldRectangle::AddGraphicElement(IElementGraficzny* AElement) {
  FElements.emplace_back(AElement);
  AElement->AddFreeNotify(this);
}

// The pointer comes without a type, and with several base classes the interface and the TMainShape
// part of one object can have different addresses. Both are compared, so the element is found
// whichever one was passed.
void TFieldRectangle::FreeNotification(void* AObject) {
  std::erase_if(FElements, [AObject](const IntfPtr<IElementGraficzny>& element) {
    return static_cast<void*>(element.get()) == AObject ||
           static_cast<void*>(dynamic_cast<TMainShape*>(element.get())) == AObject;
  });
}

// Null detaches the field: UpdateText then works with an empty text and NoEdit() becomes true.
void TFieldRectangle::SetDataField(IPelvor_DataField* value) {
  if (FDataField.get() == value)
    return;
  FDataField = value;
  UpdateText(false, false);
  UpdateColors();
  UpdateFieldPanels(false);
}

void TFieldRectangle::SetUserFont(const IUserFontForEditor& font) {
  for (const IntfPtr<IElementGraficzny>& element : FElements) {
    element->SetFontFamily(font.GetName());
    element->SetFontStyle(font.GetStyles());
    element->SetColor(font.GetColor());
  }
}

void TFieldRectangle::SetSelected(bool value) {
  if (FSelected == value)
    return;
  FSelected = value;
  UpdateColors();
  UpdateFieldPanels(false);
}

QString TFieldRectangle::FieldSymbol() const {
  const TGorv5DefinicjaPolaDanych* definition = GetDefinicjaPolaDanych();
  return definition != nullptr ? definition->GetSymbol() : QString();
}

TGorv5FieldRectangle* TFieldRectangle::SourceElement() const {
  return core::CachedCast<TGorv5FieldRectangle>(FGraphicSource);
}

TGorv5DefinicjaPolaDanych* TFieldRectangle::GetDefinicjaPolaDanych() const {
  const TGorv5FieldRectangle* source = SourceElement();
  return source != nullptr ? source->GetDefinicjaPolaDanych() : nullptr;
}

// Without a fill rectangle the answer is opaque white, paired with bkNone from BackgroundKind.
TAlphaColor TFieldRectangle::BackgroundColor() const {
  return FFillRect ? AsRectangles(FFillRect.get())->Fill().Color() : 0xFFFFFFFF;
}

TBrushKind TFieldRectangle::BackgroundKind() const {
  return FFillRect ? AsRectangles(FFillRect.get())->Fill().Kind() : TBrushKind::bkNone;
}

void TFieldRectangle::SetVisible(bool Value) {
  const bool shown = Value && GetDefinicjaPolaDanych() != nullptr;
  setVisible(shown);
  if (FFillRect)
    FFillRect->SetVisible(shown);
}

// A false result also proves that FDataField is set, which HasInfo relies on before it
// dereferences it. FNoEdit is a copy of the engine's answer, refreshed in UpdateText, so a change
// in the engine shows here only after that call.
bool TFieldRectangle::NoEdit() const {
  if (!FDataField)
    return true;
  return GetDefinicjaPolaDanych() == nullptr || FNoEdit;
}

bool TFieldRectangle::IsCellLabel() const {
  return std::any_of(FElements.begin(), FElements.end(), [](const auto& element) {
    return dynamic_cast<TCellLabel*>(element.get()) != nullptr;
  });
}

// The first memo label decides; later ones are not looked at.
bool TFieldRectangle::IsMultiLine() const {
  for (const IntfPtr<IElementGraficzny>& element : FElements)
    if (auto* memo = dynamic_cast<TMemoLabel*>(element.get()))
      return memo->DefLinesCount() > 1;
  return false;
}

// Looks through the ancestors for the nearest page. Null means the item is not on one, and callers
// have to check.
TFMRysownik* TFieldRectangle::Rysownik() const {
  for (QGraphicsItem* up = parentItem(); up != nullptr; up = up->parentItem())
    if (auto* page = dynamic_cast<TFMRysownik*>(up))
      return page;
  return nullptr;
}

TFMDokument* TFieldRectangle::Dokument() const {
  TFMRysownik* page = Rysownik();
  return page != nullptr ? page->Dokument() : nullptr;
}

IFMEditorController* TFieldRectangle::EditorControler() const {
  TFMRysownik* page = Rysownik();
  return page != nullptr ? static_cast<IFMEditorController*>(page) : nullptr;
}

// The text boxes are in page coordinates and are mapped into this item before they are cut out. A
// field of 100 by 20 with a text box from (10, 4) to (90, 16) leaves a ring around that box.
// Without a page nothing can be mapped, and the whole rectangle is returned.
QPainterPath TFieldRectangle::AreaOutsideTexts() const {
  QPainterPath area;
  area.addRect(boundingRect());
  TFMRysownik* page = Rysownik();
  if (page == nullptr)
    return area;
  QPainterPath texts;
  for (const IntfPtr<IElementGraficzny>& element : FElements)
    if (auto* shape = dynamic_cast<TMainShape*>(element.get());
        shape != nullptr && element.Query<ITextShape>())
      texts.addPolygon(mapFromItem(page, shape->AbsoluteRect()));
  return area.subtracted(texts);
}

// The editor belongs to the page, so this can be true while another field is being edited; callers
// combine it with FSelected. The focus is read and not stored, so a change of focus shows only
// when colours or panels are next updated.
bool TFieldRectangle::IsFocused() {
  TFMRysownik* page = Rysownik();
  IMainFieldEditor* editor = page != nullptr ? page->GetFieldEditor() : nullptr;
  return editor != nullptr && editor->IsEditorFocused();
}

// FDataField must be set; UpdateText checks it before calling. Crossing comes last, so a hidden
// field goes through the same blank rule as an empty one.
QString TFieldRectangle::DisplayText(bool ShowInputText) {
  IPelvor_DataField& field = *FDataField;
  // A field that is not shown is blank, and crossed as a blank field is.
  QString text = field.Visible() ? ShownText(field, ShowInputText) : QString();
  const IntfPtr<calc::IPelvor_Doc> doc = field.Pelvor_Doc();
  if (doc)
    text = CrossedFieldText(text, doc->GetCrossedFieldsBlank(), doc->GetDefaultCrossType());
  return text;
}

QString TFieldRectangle::ShownText(IPelvor_DataField& field, bool ShowInputText) {
  QString text;
  if (ShowInputText) {
    text = field.GetInputText();
    // An empty input text falls back to the value's text, so a field with a value but no input
    // does not look blank.
    if (text.isEmpty())
      text = field.GetValueAsText();
  } else {
    text = field.GetOutputText();
  }
  // Only at er_High are the separators exchanged here, and only for numbers and dates. In the
  // other cases the engine's text passes unchanged.
  if (field.ErrorRange() == calc::TPelvor_ErrorRange::er_High) {
    TFMDokument* document = Dokument();
    const TFieldFormatChars chars = GetFieldFormatChars(
        document != nullptr ? document->DefFormularza() : nullptr,
        document != nullptr ? document->DaneDokumentu() : nullptr, field, false);
    const TPelvor_ValueType type = ValueTypeOf(field);
    if (calc::IsNumericValueType(type))
      text = core::ChangeNumberSeparators(text, calc::EngineDecimalSeparator,
                                          calc::EngineThousandSeparator, chars.DecimalChar,
                                          chars.ThousandChar);
    else if (type == TPelvor_ValueType::vt_Date)
      text = core::ReplaceCharInNumbers(text, calc::EngineDateSeparator, chars.DateChar);
  }
  return text;
}

// Brings the engine's text to the shapes. Without Force the shapes are left alone when the text
// equals FText; without a data field the text is empty and clears them.
void TFieldRectangle::UpdateText(bool Force, bool ShowInputText) {
  QString text;
  if (FDataField) {
    // FNoEdit has to be refreshed before the next two lines, since NoEdit() reads it. A field that
    // cannot be edited accepts neither hover nor buttons, so the events go to the items beneath
    // it.
    FNoEdit = FDataField->DoNoEdit();
    setAcceptHoverEvents(!NoEdit());
    setAcceptedMouseButtons(NoEdit() ? Qt::NoButton : Qt::LeftButton | Qt::RightButton);
    text = DisplayText(ShowInputText);
  }
  if (Force || text != FText) {
    FText = text;
    QString shown = FText;
    for (const IntfPtr<IElementGraficzny>& element : FElements) {
      element->SetText(shown);
      // Texts of up to 30 characters are set as they are; only longer ones in a multiline shape
      // are fitted.
      if (!IsLongText(FText))
        continue;
      const IntfPtr<ITextShape> shape = element.Query<ITextShape>();
      if (!shape || !shape->Multiline())
        continue;
      TCaretPosition caret;
      shape->FitText(caret, true, true);
      if (shape->GetText() == shown)
        continue;
      // Later elements get the fitted text, while FText keeps the text as it came from the field.
      shown = shape->GetText();
      if (FDataField && shown != FDataField->GetOutputText()) {
        // Fitting to the page is not an edit by the user, so the field's modified flag is put back
        // to what it was before the write.
        const bool modified = FDataField->GetModified();
        FDataField->SetOutputText(shown);
        FDataField->SetModified(modified);
      }
    }
  }
  // These run even when the text is the same, because errors, visibility or the right to edit may
  // have changed.
  UpdateColors();
  UpdateFieldPanels(false);
}

// Works on a copy because SetEditTextAt writes the fitted text back; callers who need it read
// Text().
void TFieldRectangle::SetEditText(const QString& Text, bool FitText) {
  QString text = Text;
  SetEditTextAt(text, FitText, true, {});
}

// Passes typed text to the shapes without touching the data field, the colours or the panels. Text
// equal to FText changes nothing.
void TFieldRectangle::SetEditTextAt(QString& Text, bool FitText, bool Whole,
                                    TCaretPosition CaretPos) {
  if (Text == FText)
    return;
  // A cross mark that comes back from the editor counts as an empty field: "!!x" is stored as "".
  const QString typed = UncrossedFieldText(Text);
  FitText = FitText && (CaretPos.Line == 0 || CaretPos.Pos > 0);
  // Must be worked out before FText is overwritten. Going from 10 characters to 12 counts as
  // grown, from 10 to 11 does not, so typing a single character never does.
  const bool grown = typed.size() >= FText.size() + 2;
  FText = typed;
  for (const IntfPtr<IElementGraficzny>& element : FElements) {
    element->SetText(FText);
    if (!FitText)
      continue;
    const IntfPtr<ITextShape> shape = element.Query<ITextShape>();
    // The cut text replaces FText inside the loop, so the elements after this one are set to it
    // and the caller gets it back.
    if (shape && shape->FitText(CaretPos, grown, Whole) && shape->GetText() != typed)
      FText = shape->GetText();
  }
  Text = FText;
}

// Derives the hover frame and the fill from the current flags and repaints only what differs. The
// frame belongs to this item and the fill to a shape of its own, so each has its own repaint.
void TFieldRectangle::UpdateColors() {
  if (FDestroying)
    return;
  const bool frame = FHovered && !FSelected && FEditing;
  const bool frameChanged = frame != FFrameShown;
  FFrameShown = frame;
  // Without a fill rectangle or a field there is no colour to work out, but the frame may still
  // have to appear or go.
  if (!FFillRect || !FDataField) {
    if (frameChanged)
      update();
    return;
  }
  TRectangles& fillRect = *AsRectangles(FFillRect.get());
  TFill& fill = fillRect.Fill();
  // The old fill is kept both as the starting point for FieldStateFill and to tell whether
  // anything changed.
  const TFieldFill before{fill.Color(), fill.Kind()};
  const TBrushKind strokeBefore = fillRect.Stroke().Kind();
  // The editor's focus counts for the selected field alone; asking for it
  // climbs to the page.
  const bool editorFocused = FEditing && FSelected && IsFocused();
  const TFieldColourState state{FEditing, FSelected, FHovered, editorFocused,
                                PageViewSettings().ColorizeFieldsEnabled};
  const TFieldFill after = FieldStateFill(*FDataField, state, before);
  // The same condition as in FieldStateFill, and the two must stay alike. A selected field with
  // errors, no editor focus and no hover is not highlighted, so it loses its stroke and shows its
  // error colour.
  const bool highlighted =
      FEditing &&
      ((FSelected && (state.EditorFocused || FDataField->ErrorCount() == 0)) || FHovered);
  if (!highlighted)
    fillRect.Stroke().SetKind(TBrushKind::bkNone);
  if (after.Color != before.Color)
    fill.SetColor(after.Color);
  if (after.Kind != before.Kind)
    fill.SetKind(after.Kind);
  const bool changed = after.Color != before.Color || after.Kind != before.Kind ||
                       strokeBefore != fillRect.Stroke().Kind();
  if (changed)
    fillRect.Repaint();
  if (frameChanged)
    update();
}

bool TFieldRectangle::IsHidden(const QString& errorID) {
  TFMDokument* document = Dokument();
  return document != nullptr && document->IsHideError(errorID);
}

// Answers whether at least one hint is left that the user has not hidden. The identifiers match
// those made by FieldInfoHints; UpdatePanel filters its list by them, so a change in one place
// needs the other.
bool TFieldRectangle::HasInfo() {
  TFMDokument* document = Dokument();
  if (document == nullptr || NoEdit() || document->DaneDokumentu() == nullptr)
    return false;
  IPelvor_DataField& field = *FDataField;
  if (!FieldNotes(&field).isEmpty() && !IsHidden(QStringLiteral("errGlobal!NOTESExits")))
    return true;
  if (field.IsAdder() && !IsHidden(QStringLiteral("errGlobal!SUMExists")))
    return true;
  // An error is hidden per document, field and message: document D, field P and text T give
  // "D#P#T".
  const QString prefix = document->DaneDokumentu()->GetID() + u'#' + field.Symbol() + u'#';
  for (int32_t i = 0; i < field.ErrorCount(); ++i)
    if (!IsHidden(prefix + field.GetErrors(i)->Text()))
      return true;
  // Subfields settle the answer here, so such a field never reaches the test for calculated
  // fields. FieldInfoHints stops at the same point.
  if (field.SubFieldCount() > 0)
    return !IsOwnParentsSubField(&field) && !IsHidden(QStringLiteral("errGlobal!EditSubfields"));
  return field.IsResultingField() && !field.GetCalcLock() &&
         !IsHidden(QStringLiteral("errGlobal!NoEditResField"));
}

// A coarse test that decides whether a timer is worth starting. UpdatePanel asks again with the
// editor's focus and the panel setting, so the timer may fire and open nothing.
bool TFieldRectangle::PanelWanted(bool infoPanel) {
  if (infoPanel)
    return (FHovered || FSelected) && HasInfo();
  return (FHovered || FSelected) && CanShowButtons();
}

// A panel that exists is updated at once, even to close it when it is no longer wanted. A missing
// one is made now if Immediate, and otherwise waits for the timer.
void TFieldRectangle::UpdateFieldPanels(bool Immediate) {
  if (FDestroying)
    return;
  bool pending = false;
  for (const bool infoPanel : {true, false}) {
    std::unique_ptr<IFieldPanel>& panel = infoPanel ? FInfoPanel : FButtonsPanel;
    if (PanelWanted(infoPanel)) {
      if (panel || Immediate)
        infoPanel ? UpdateInfoPanel() : UpdateButtonsPanel();
      else
        pending = true;
    } else if (panel) {
      infoPanel ? UpdateInfoPanel() : UpdateButtonsPanel();
    }
  }
  // One timer serves both panels, and a running one is not started again, so repeated updates do
  // not put off the opening.
  if (pending && !FTimer1) {
    FTimer1 = std::make_unique<QTimer>();
    FTimer1->setSingleShot(true);
    FTimer1->setInterval(kPanelDelayMs);
    core::GuardedConnect(FTimer1.get(), &QTimer::timeout, this, [this] {
      FTimer1->stop();
      UpdateInfoPanel();
      UpdateButtonsPanel();
      // The timer is still emitting its signal here and must not be deleted directly. Releasing it
      // also empties FTimer1, so PanelsPending() turns false and a later hover can start a new
      // one.
      FTimer1.release()->deleteLater();
    });
    FTimer1->start();
  } else if (!pending && !FInfoPanel && !FButtonsPanel) {
    // Nothing is wanted and nothing exists, so a waiting timer is dropped before it fires.
    FTimer1.reset();
  }
}

void TFieldRectangle::UpdatePanel(std::unique_ptr<IFieldPanel>& panel, bool infoPanel) {
  const bool focused = IsFocused();
  const bool wanted = infoPanel ? PageViewSettings().FieldInfoPanelEnabled &&
                                      (FHovered || (FSelected && focused)) && HasInfo()
                                : (FHovered || (FSelected && focused)) && CanShowButtons();
  if (!wanted) {
    // The panel is closed but kept, so the next time it is wanted it opens without the delay.
    if (panel)
      panel->Close();
    return;
  }
  const TFieldPanelFactory& factory = FieldPanelFactory();
  const auto& make = infoPanel ? factory.InfoPanel : factory.ButtonsPanel;
  // Panels are made on first use. If the factory has no maker for this kind, the field simply goes
  // without.
  if (!panel && make)
    panel = make(*this);
  if (!panel)
    return;
  const QTransform m = sceneTransform();
  panel->SetPanelScale(
      FieldPanelScale(m.m11(), m.m22(), PageViewSettings().PanelScale, !infoPanel));
  if (IFMEditorController* controller = EditorControler())
    controller->GetTopEditorControler()->SetPreciseFitText(true);
  if (infoPanel) {
    TFMDokument* document = Dokument();
    const TFieldFormatChars chars = GetFieldFormatChars(
        document != nullptr ? document->DefFormularza() : nullptr,
        document != nullptr ? document->DaneDokumentu() : nullptr, *FDataField, false);
    std::vector<TFieldInfoEntry> hints = FieldInfoHints(*FDataField, chars);
    std::erase_if(hints, [this](const TFieldInfoEntry& hint) { return IsHidden(hint.ID); });
    panel->ShowHints(hints);
  }
  const bool normal = FSelected && focused;
  // A selected field with editor focus gets normal panels. When it is merely hovered the buttons
  // panel is a ghost, and so is the info panel unless the value is a vt_Bool.
  const bool ghost =
      infoPanel ? !normal && ValueTypeOf(*FDataField) != TPelvor_ValueType::vt_Bool : !normal;
  panel->Open(ghost);
}

void TFieldRectangle::UpdateInfoPanel() {
  if (!FDestroying)
    UpdatePanel(FInfoPanel, true);
}

void TFieldRectangle::UpdateButtonsPanel() {
  if (!FDestroying)
    UpdatePanel(FButtonsPanel, false);
}

void TFieldRectangle::UpdatePanelsPosition() {
  // Decides the selected field's info panel anew, which may create it without the delay or close
  // it.
  if (FSelected)
    UpdateInfoPanel();
  // Most fields have no panel; the scene transform climbs to the root.
  if (!FInfoPanel && !FButtonsPanel)
    return;
  const QTransform m = sceneTransform();
  for (const bool infoPanel : {true, false}) {
    IFieldPanel* panel = infoPanel ? FInfoPanel.get() : FButtonsPanel.get();
    if (panel == nullptr)
      continue;
    panel->SetPanelScale(
        FieldPanelScale(m.m11(), m.m22(), PageViewSettings().PanelScale, !infoPanel));
    panel->UpdatePositionByControl();
  }
}

// Does nothing outside editing, in read-only editing or without a field. Turning the lock on makes
// the editor accept its value, or recalculates the document if there is no editor or the field is
// an adder.
void TFieldRectangle::LockClick() {
  if (!FEditing || FEditingReadOnly || !FDataField)
    return;
  IPelvor_DataField& field = *FDataField;
  field.SetCalcLock(!field.GetCalcLock());
  TFMDokument* document = Dokument();
  TFMRysownik* page = Rysownik();
  if (field.GetCalcLock()) {
    IMainFieldEditor* editor = page != nullptr ? page->GetFieldEditor() : nullptr;
    if (editor != nullptr && !field.IsAdder())
      editor->AcceptValue(true);
    else if (document != nullptr)
      document->Calculate(nullptr);
    return;
  }
  // Written again, the field is calculated afresh.
  const QString input = field.GetInputText();
  field.SetInputText(QString());
  field.SetInputText(input);
  if (document != nullptr)
    document->Calculate(field.IsResultingField() ? nullptr : &field);
}

// The short timer lets the click handler of the calling button return first. A second click before
// it fires replaces the timer, so the function runs once.
void TFieldRectangle::SpecFunctionClick() {
  Timer2 = std::make_unique<QTimer>();
  Timer2->setSingleShot(true);
  Timer2->setInterval(1);
  core::GuardedConnect(Timer2.get(), &QTimer::timeout, this, [this] {
    // Given up before the function runs: a further click meanwhile would replace Timer2 and delete
    // a timer that is still emitting.
    Timer2.release()->deleteLater();
    RunSpecFunction();
  });
  Timer2->start();
}

// The function gets the native window handle, or 0 when there is no form. If it returns false,
// nothing is recalculated or redrawn.
void TFieldRectangle::RunSpecFunction() {
  if (!FDataField)
    return;
  TFMRysownik* page = Rysownik();
  QWidget* form = page != nullptr ? page->GetParentForm() : nullptr;
  const intptr_t window = form != nullptr ? static_cast<intptr_t>(form->winId()) : 0;
  if (!FDataField->SpecFunctionExecute(window))
    return;
  TFMDokument* document = Dokument();
  IGorv5DaneDokumentu* data = document != nullptr ? document->DaneDokumentu() : nullptr;
  if (data == nullptr)
    return;
  // The recalculation must not alter whether the document counts as modified, so the flag is saved
  // here and restored before OnAfterCalculate runs.
  const bool modified = data->GetModifiedFlag();
  data->Calculate(FDataField.get(), false, document->DetailedErrors(), false, false);
  document->AktualizujTekstyWDokumentach();
  data->SetModifiedFlag(modified);
  if (document->OnAfterCalculate)
    document->OnAfterCalculate(document, document, FDataField.get());
}

void TFieldRectangle::hoverEnterEvent(QGraphicsSceneHoverEvent*) {
  // Set before the updates below, which read it.
  FHovered = true;
  if (!NoEdit())
    setCursor(Qt::PointingHandCursor);
  UpdateColors();
  UpdateFieldPanels(false);
}

void TFieldRectangle::hoverLeaveEvent(QGraphicsSceneHoverEvent*) {
  FHovered = false;
  unsetCursor();
  UpdateColors();
  UpdateFieldPanels(false);
}

void TFieldRectangle::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  // A right press goes to the page at once, while a left press waits for the release because it
  // may become a drag.
  if (event->button() == Qt::RightButton) {
    if (TFMRysownik* page = Rysownik())
      page->FieldRectangleMouseDown(this, event->button());
    event->accept();
    return;
  }
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  // Screen coordinates keep the drag threshold the same at each zoom. Accepting the event makes
  // this item the mouse grabber, so the move and release arrive here.
  FMouseDownPoint = event->screenPos();
  FPressed = true;
  event->accept();
}

void TFieldRectangle::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
  if (!FPressed)
    return;
  const QPointF moved = event->screenPos() - FMouseDownPoint;
  // Movement within the threshold on both axes is still a click; going beyond it on one axis is
  // enough for a drag.
  if (std::abs(moved.x()) <= kDragThreshold && std::abs(moved.y()) <= kDragThreshold)
    return;
  // Clearing the flag stops the release from counting as a click, and the grab is given up before
  // the controller takes over. It receives the point where the button went down, so the drag
  // starts there and not at the current position.
  FPressed = false;
  ungrabMouse();
  if (IFMEditorController* controller = EditorControler())
    controller->GetTopEditorControler()->TakeOverMousePress(
        event->buttonDownScenePos(Qt::LeftButton));
}

void TFieldRectangle::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
  // A release outside the rectangle cancels the click. The result is taken before the flag is
  // cleared.
  const bool clicked = FPressed && boundingRect().contains(event->pos());
  FPressed = false;
  if (clicked && OnClick)
    OnClick(this);
}

}  // namespace blankor::docview
