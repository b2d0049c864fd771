/*
 * Gives an in-place editor its private one-page design, its focus colours and its way of passing
 * keys on. NewEditPageDesign builds a small XML text, loads it into a new design and makes a
 * painter for page 1; EnsureRecorded then records that page on demand. The painter depends on the
 * design, so it is dropped whenever the design is replaced or deleted.
 */
#include "print/views/custom_edit.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "formdef/painter/formul_design.h"
#include "formdef/painter/page_painter.h"
#include "formdef/reader/xml_parser.h"
#include "platform/string_list.h"
#include "print/views/panel_canvas.h"

namespace blankor::print {
namespace {

// For a key "X" the page holds <X ID="3"></X> after the font; an empty key leaves just the font.
QString EditPage(const QString& AElementKey) {
  const QString element =
      AElementKey.isEmpty() ? QString() : QStringLiteral("<%1 ID=\"3\"></%1>").arg(AElementKey);
  return QStringLiteral("<GRAPHICS><PAGEDEF ID=\"1\"><FONT ID=\"2\"></FONT>%1</PAGEDEF></GRAPHICS>")
      .arg(element);
}

}  // namespace

TGorv2VCLCustomEdit::TGorv2VCLCustomEdit(QWidget* AOwner) : TGorv2VCLCustomPagePanel(AOwner) {
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::IBeamCursor);
  SetFrameWidth(1);
  SetColor(palette().color(QPalette::Base));
}

// The painter goes before the design it paints.
TGorv2VCLCustomEdit::~TGorv2VCLCustomEdit() {
  DropPagePainter();
  delete FGraphicsDefinitionsVCL;
}

void TGorv2VCLCustomEdit::SetColorEdit(const QColor& Value) {
  FColorEdit = Value;
  // Without focus the colour is only remembered, and focusInEvent applies it later.
  if (hasFocus())
    SetColor(Value);
}

formdef::TGorv2FormulDesign* TGorv2VCLCustomEdit::GraphicsDefs() const {
  return FGraphicsDefinitionsVCL == nullptr ? nullptr : FGraphicsDefinitionsVCL->GraphicDefs();
}

bool TGorv2VCLCustomEdit::HasEditPageDesign() const {
  return GraphicsDefs() != nullptr;
}

void TGorv2VCLCustomEdit::DropEditPageDesign() {
  DropPagePainter();
  delete FGraphicsDefinitionsVCL;
  FGraphicsDefinitionsVCL = nullptr;
}

void TGorv2VCLCustomEdit::NewEditPageDesign(const QString& AElementKey) {
  // The old painter must go before its design is replaced below. The definitions object itself is
  // kept and reused.
  DropPagePainter();
  if (FGraphicsDefinitionsVCL == nullptr)
    FGraphicsDefinitionsVCL = new TGorv2VCLGraphicsDefinitions(this);
  auto* design = new formdef::TGorv2FormulDesign;
  FGraphicsDefinitionsVCL->SetGraphicDefs(design);
  platform::TStringList text;
  text.SetText(EditPage(AElementKey));
  formdef::TGorv2XMLParser parser;
  parser.CheckXML(text);
  design->LoadFromNode(parser, parser.DocumentElement());
  // Matches the page ID written by EditPage, and must be set before the painter is made for it.
  SetPageDefID(1);
  UpdatePagePainter();
}

void TGorv2VCLCustomEdit::EnsureRecorded() {
  formdef::TGorv2PagePainter* painter = PagePainter();
  if (painter == nullptr || painter->MetaGraphic() != nullptr)
    return;
  TPanelCanvas canvas(this);
  painter->CreateMetaFile(canvas.Canvas(), VisibleLayersSymbols(), {});
}

void TGorv2VCLCustomEdit::DoChange() {
  if (OnChange)
    OnChange(this);
}

void TGorv2VCLCustomEdit::SendToView(QKeyEvent* AEvent) {
  bool used = false;
  if (OnSpecialKeyDown)
    OnSpecialKeyDown(this, AEvent->key(), used);
  if (used)
    return;
  // Two steps up: the editor's parent is the page panel, and the panel's parent receives the key.
  QWidget* panel = parentWidget();
  QWidget* view = panel == nullptr ? nullptr : panel->parentWidget();
  if (view == nullptr)
    return;
  QKeyEvent forwarded(AEvent->type(), AEvent->key(), AEvent->modifiers(), AEvent->text());
  QCoreApplication::sendEvent(view, &forwarded);
}

void TGorv2VCLCustomEdit::focusInEvent(QFocusEvent* event) {
  TGorv2VCLCustomPagePanel::focusInEvent(event);
  FColorOrg = Color();
  SetColor(FColorEdit);
}

void TGorv2VCLCustomEdit::focusOutEvent(QFocusEvent* event) {
  TGorv2VCLCustomPagePanel::focusOutEvent(event);
  // The saved colour is invalid until the first focus gain, so an earlier focus loss changes
  // nothing.
  if (FColorOrg.isValid())
    SetColor(FColorOrg);
}

}  // namespace blankor::print
