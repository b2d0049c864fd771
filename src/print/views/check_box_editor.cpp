/*
 * A check box editor that shows its state by the form's own drawing elements. Each element added
 * brings a state; a click or key takes the next state's text through SetText, which hands it to
 * the elements and refreshes the page. The small page they are drawn on is built from copies at
 * the first update that finds elements.
 */
#include "print/views/check_box_editor.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "formdef/figures/figure_definition.h"
#include "formdef/figures/figure_elements.h"
#include "formdef/graphics/paint_params.h"
#include "formdef/painter/page_painter.h"
#include "platform/exceptions.h"

namespace blankor::print {
namespace {

constexpr QStringView kUnit = u"UGorv2VCLEditors";

bool IsNavigationKey(int AKey) {
  return AKey == Qt::Key_Tab || AKey == Qt::Key_Backtab || AKey == Qt::Key_PageUp ||
         AKey == Qt::Key_PageDown || AKey == Qt::Key_Up || AKey == Qt::Key_Down;
}

}  // namespace

TGorv2VCLCheckBoxEdit::TGorv2VCLCheckBoxEdit(QWidget* AOwner) : TGorv2VCLCustomEdit(AOwner) {}

// The copies go before the page that shows them.
TGorv2VCLCheckBoxEdit::~TGorv2VCLCheckBoxEdit() {
  DropPagePainter();
}

void TGorv2VCLCheckBoxEdit::SetText(const QString& Value) {
  // Setting the same text again must not report a change.
  if (Value == FText)
    return;
  FText = Value;
  // Update() brings the page up to date before Qt's update() schedules the repaint.
  Update();
  update();
  DoChange();
}

qsizetype TGorv2VCLCheckBoxEdit::AddDrawElement(formdef::TGorv2Draw* AElement) {
  platform::Assert(AElement != nullptr, kUnit);
  FStates.Add(AElement->VisibleFilter(), AElement->FilterName());
  return FDrawElements.Add(AElement);
}

// The cast relies on AddDrawElement taking nothing but TGorv2Draw, and on the duplicates being of
// that class too.
formdef::TGorv2Draw* TGorv2VCLCheckBoxEdit::GetDrawElements(qsizetype Index) const {
  return static_cast<formdef::TGorv2Draw*>(FDrawElements.Items(Index));
}

void TGorv2VCLCheckBoxEdit::ClickState() {
  if (isEnabled() && FStates.Count() > 0)
    SetText(FStates.Next(FText));
}

void TGorv2VCLCheckBoxEdit::Update() {
  UpdateEditPage();
  if (formdef::TGorv2PagePainter* painter = PagePainter())
    painter->Update();
}

// Copying happens once, when there is no edit page design yet, so elements belong in the list
// before that; later calls only pass the text on.
void TGorv2VCLCheckBoxEdit::UpdateEditPage() {
  if (FDrawElements.Count() == 0)
    return;
  if (!HasEditPageDesign()) {
    NewEditPageDesign();
    formdef::TGorv2PageDefinition* page = PageDefinition();
    if (page == nullptr)
      return;
    const formdef::TPaintParams params;
    formdef::TRect bounds = GetDrawElements(0)->GetRect(params, true);
    for (qsizetype i = 1; i < FDrawElements.Count(); ++i)
      bounds = core::UnionRect(bounds, GetDrawElements(i)->GetRect(params, true));
    // The copies keep the form's design, which holds the figures they place.
    for (qsizetype i = 0; i < FDrawElements.Count(); ++i) {
      formdef::TGorv2BasicGraph* copy = GetDrawElements(i)->GetDuplicate(true);
      // Brings the union's corner to (0, 0): with bounds starting at (400, 300), each copy moves
      // by (-400, -300) and they keep their places relative to each other.
      copy->MovePosition(formdef::TPoint(-bounds.Left, -bounds.Top));
      // From here the list holds the copy, so the text set below does not reach the form's own
      // figure.
      FDrawElements.SetItems(i, copy);
      page->AddElement(copy);
    }
  }
  for (qsizetype i = 0; i < FDrawElements.Count(); ++i)
    FDrawElements.Items(i)->SetText(FText);
}

// Keys other than the navigation keys advance the state, whichever they are.
void TGorv2VCLCheckBoxEdit::keyPressEvent(QKeyEvent* event) {
  if (IsNavigationKey(event->key()))
    SendToView(event);
  else
    ClickState();
  if (!hasFocus() && focusPolicy() != Qt::NoFocus)
    setFocus();
}

void TGorv2VCLCheckBoxEdit::mousePressEvent(QMouseEvent*) {
  if (!FDbClick && isEnabled() && !hasFocus())
    setFocus(Qt::MouseFocusReason);
}

// Releasing outside the box leaves the state alone. Qt sends a double click as press, release,
// double click, release, so it advances the state twice; FDbClick lasts until that final left
// release.
void TGorv2VCLCheckBoxEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (rect().contains(event->position().toPoint()))
    ClickState();
  if (event->button() == Qt::LeftButton)
    FDbClick = false;
}

void TGorv2VCLCheckBoxEdit::mouseDoubleClickEvent(QMouseEvent*) {
  FDbClick = true;
}

}  // namespace blankor::print
