// What the tests of figures, fields, corrections and painters share: a
// rectangle element that moves and scales, and a design of pages built in
// code.
#pragma once

#include <memory>

#include <QList>

#include "../graphic_fixtures.h"
#include "formdef/drawing/display_list.h"
#include "formdef/drawing/scaler.h"
#include "formdef/fields/data_field_definitions.h"
#include "formdef/figures/figure_definition.h"
#include "formdef/graphics/graphic_element.h"
#include "formdef/painter/formul_design.h"

namespace blankor::formdef::testing {

// Moves and scales its rectangle and its attributes; paints a rectangle.
class TRectBox : public TGorv2GraphicElement {
 public:
  TRectBox(TGorv2FormulDesign* design, TRect rect, int32_t id = 0)
      : TGorv2GraphicElement(design), rect_(rect) {
    if (id != 0)
      SetID(id);
  }

  TRect GetRect(const TPaintParams&, bool) override { return rect_; }
  TPoints GetPoints(const TPaintParams&, bool, bool) override {
    return RectToPolygon(rect_, false);
  }
  void MovePosition(TPoint d) override {
    TGorv2GraphicElement::MovePosition(d);
    rect_ = {rect_.Left + d.x(), rect_.Top + d.y(), rect_.Right + d.x(), rect_.Bottom + d.y()};
  }
  void ScaleSize(const TGorv2Scaler& scaler) override {
    TGorv2GraphicElement::ScaleSize(scaler);
    rect_ = scaler.LogToPix(rect_);
  }
  void Paint(const TPaintParams& params) override {
    PaintAttributes(params);
    params.MetaGraphic->Rectangle(TPoints{{rect_.Left, rect_.Top}, {rect_.Right, rect_.Bottom}});
  }
  const TRect& rect() const { return rect_; }

 protected:
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* design) const override {
    return new TRectBox(design, rect_);
  }

 private:
  TRect rect_;
};

// The points of every rectangle recorded, in order.
inline QList<TPoints> RecordedRectangles(const TGorv2MetaGraphic& list) {
  QList<TPoints> rectangles;
  for (qsizetype i = 0; i < list.Count(); ++i) {
    if (auto* rectangle = dynamic_cast<const TMetaRectangle*>(&list.Records(i)))
      rectangles.append(rectangle->FPoints);
  }
  return rectangles;
}

// A page of the design with the given ID, already in its page list.
inline TGorv2PageDefinition* AddPage(TGorv2FormulDesign& design, int32_t id) {
  auto* page = new TGorv2PageDefinition(&design);
  page->SetID(id);
  design.PageDefsList().Add(page);
  return page;
}

// A design that goes before the model's end-of-test check.
class DesignTest : public GraphicModelTest {
 protected:
  void TearDown() override {
    ReleaseDesign();
    GraphicModelTest::TearDown();
  }
  virtual void ReleaseDesign() { design_.reset(); }

  std::unique_ptr<TGorv2FormulDesign> design_ = std::make_unique<TGorv2FormulDesign>();
  TGorv2FormulDesign& design = *design_;
};

// Loads the design from a GRAPHICS text.
inline void LoadDesign(TGorv2FormulDesign& design, const QString& graphics) {
  platform::TStringList text;
  text.SetText(graphics);
  TGorv2XMLParser parser;
  parser.CheckXML(text);
  design.LoadFromNode(parser, parser.DocumentElement());
}

}  // namespace blankor::formdef::testing
