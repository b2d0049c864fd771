// What the graphic-object tests share: the model started around each test
// with a check that the test leaves no engine object alive, a holder of one
// reference, and objects read from and written to their element texts the
// way the design's reader and writer do.
#pragma once

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include "formdef/drawing/display_list.h"
#include "formdef/engine/engine_basic.h"
#include "formdef/engine/form_definition_model.h"
#include "formdef/graphics/graphic_element.h"
#include "formdef/painter/formul_design.h"
#include "platform/message_box.h"
#include "platform/string_list.h"

namespace blankor::formdef::testing {

class GraphicModelTest : public ::testing::Test {
 protected:
  void SetUp() override { StartFormDefinitionModel(); }
  void TearDown() override {
    ShutDownFormDefinitionModel();
    for (const platform::ScriptedMessageBoxes::Shown& shown : boxes_.shown())
      ADD_FAILURE() << shown.text.toStdString();
  }

 private:
  platform::ScriptedMessageBoxes boxes_;
};

// One reference for the holder's scope, as a list would take it.
template <class T>
class THeld {
 public:
  explicit THeld(T* object) : object_(object) { BasicAddRef(object_); }
  ~THeld() { BasicRelease(object_, true); }
  THeld(const THeld&) = delete;
  THeld& operator=(const THeld&) = delete;

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }

 private:
  T* object_;
};

// An element with bounds and an outline of its own that draws itself as a
// rectangle over its bounds, with its attributes.
class TBox : public TGorv2GraphicElement {
 public:
  explicit TBox(TGorv2FormulDesign* design = nullptr, TRect rect = {}, TPoints outline = {})
      : TGorv2GraphicElement(design), rect_(rect), outline_(std::move(outline)) {}

  TRect GetRect(const TPaintParams&, bool) override { return rect_; }
  TPoints GetPoints(const TPaintParams&, bool, bool) override { return outline_; }
  void Paint(const TPaintParams& params) override {
    PaintAttributes(params);
    params.MetaGraphic->Rectangle(TPoints{{rect_.Left, rect_.Top}, {rect_.Right, rect_.Bottom}});
  }
  QString Text() const override { return text_; }
  void SetText(const QString& value) override { text_ = value; }

 protected:
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* design) const override {
    return new TBox(design, rect_, outline_);
  }

 private:
  TRect rect_;
  TPoints outline_;
  QString text_;
};

// The object the graphics vocabulary makes for the element, loaded from it;
// `loaded` receives the loader's answer.
template <class T>
T* LoadGraphic(const QString& element, bool* loaded = nullptr) {
  static const QRegularExpression name(QStringLiteral("^<(\\w+)"));
  TGorv2Basic* object = GraphicsRegister().CreateByKeyName(name.match(element).captured(1));
  auto* typed = dynamic_cast<T*>(object);
  EXPECT_NE(typed, nullptr) << element.toStdString();
  if (typed == nullptr) {
    delete object;
    return nullptr;
  }
  platform::TStringList text;
  text.SetText(QStringLiteral("<ROOT>%1</ROOT>").arg(element));
  const bool answer = typed->LoadFromStrings(text);
  if (loaded != nullptr)
    *loaded = answer;
  return typed;
}

// The parameter elements the design writer makes of an object: every key
// from code 1 on that does not hold its default, its values joined by ",".
inline QString WrittenParams(const TGorv2Basic& object) {
  QString written;
  QString symbol;
  TVariants values;
  bool isNull = false;
  for (int32_t index = 1; object.GetParamValues(index, symbol, values, isNull); ++index) {
    if (isNull)
      continue;
    QStringList texts;
    for (const QVariant& value : values)
      texts.append(value.toString());
    written += QStringLiteral("<%1>%2</%1>").arg(symbol.toUpper(), texts.join(u','));
  }
  return written;
}

}  // namespace blankor::formdef::testing
