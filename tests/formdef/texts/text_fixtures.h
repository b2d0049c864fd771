// What the text element tests share: elements read from a page of a
// GRAPHICS text that gives them a font first, painted with the Liberation
// faces onto a display list, and the text outputs that recorded.
#pragma once

#include <QList>

#include "../figures/design_fixtures.h"
#include "../render_helpers.h"
#include "formdef/drawing/canvas.h"
#include "formdef/graphics/graphic_attributes.h"
#include "formdef/texts/footer_setting.h"
#include "formdef/texts/text_element.h"

namespace blankor::formdef::testing {

class TextElementTest : public DesignTest {
 protected:
  void SetUp() override {
    DesignTest::SetUp();
    PinLiberationFonts();
    params.MetaGraphic = &list;
    params.SetCanvas(&canvas);
  }
  void TearDown() override {
    ClearFooterSetting();
    DesignTest::TearDown();
  }

  // Element `index` of page 1; `font` goes before the elements.
  template <class T>
  T& Element(const QString& elements, int32_t index = 0,
             const QString& font = QStringLiteral("<FONT ID=\"1\"><NAME>Arial</NAME></FONT>")) {
    LoadDesign(design, QStringLiteral("<GRAPHICS><PAGEDEF ID=\"1\">%1%2</PAGEDEF></GRAPHICS>")
                           .arg(font, elements));
    auto* element = dynamic_cast<T*>(design.PageDefByID(1)->GetElements(index));
    EXPECT_NE(element, nullptr) << design.ErrorsList().join(u'\n').toStdString();
    return *element;
  }

  // Paints the element afresh and answers its text outputs.
  QList<const TMetaTextOut*> Painted(TGorv2BasicGraph& element) {
    list.Clear();
    element.UpdateTextAndParam(params);
    element.Paint(params);
    QList<const TMetaTextOut*> outputs;
    for (qsizetype i = 0; i < list.Count(); ++i) {
      if (auto* output = dynamic_cast<const TMetaTextOut*>(&list.Records(i)))
        outputs.append(output);
    }
    return outputs;
  }

  // The record the element laid out with.
  static LOGFONTW LaidOutFont(const TGorv2TextElement& element) {
    const auto* internal = static_cast<const TGorv2InternalFont*>(
        element.AttributeByClass(ClassNameOf(typeid(TGorv2InternalFont))));
    EXPECT_NE(internal, nullptr);
    return internal != nullptr ? internal->LogFont() : LOGFONTW();
  }

  // The width of a text in a record, in logical units.
  int32_t WidthIn(const LOGFONTW& record, const QString& text) {
    canvas.UseLogFont(record);
    return canvas.TextWidth(text);
  }

  TGorv2CustomCanvas canvas;
  TGorv2MetaGraphic list;
  TPaintParams params;
};

inline int32_t Sum(const TIntegerDynArray& values) {
  int32_t sum = 0;
  for (const int32_t value : values)
    sum += value;
  return sum;
}

}  // namespace blankor::formdef::testing
