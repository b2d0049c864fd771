// The attributes graphic elements are drawn with: layers, pens, brushes and
// fonts read from their parameters, and the font records of the text
// elements. Painting one records it into the display list.
#pragma once

#include <cstdint>
#include <optional>

#include <QFlags>
#include <QString>

#include "formdef/drawing/colors.h"
#include "formdef/drawing/gdi_records.h"
#include "formdef/engine/classes_register.h"
#include "formdef/engine/engine_types.h"
#include "formdef/graphics/graphic_object.h"

namespace blankor::formdef {

enum class TBrushStyle : uint8_t {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross,
};

// Bit n stands for the style with ordinal n.
enum class TFontStyle : uint8_t {
  fsBold = 1 << 0,
  fsItalic = 1 << 1,
  fsUnderline = 1 << 2,
  fsStrikeOut = 1 << 3,
};
using TFontStyles = QFlags<TFontStyle>;

// The classes elements test when they choose the attributes they accept.
class TGorv2CustomLayer : public TGorv2GraphicAttribute {
 public:
  using TGorv2GraphicAttribute::TGorv2GraphicAttribute;

  // The name shown to the user.
  const QString& Caption() const { return FCaption; }
  void SetCaption(const QString& Value) { FCaption = Value; }
  // The key by which the page painter selects layers.
  const QString& Symbol() const { return FSymbol; }
  void SetSymbol(const QString& Value) { FSymbol = Value; }

 private:
  QString FCaption;
  QString FSymbol;
};

class TGorv2CustomPen : public TGorv2GraphicAttribute {
 public:
  using TGorv2GraphicAttribute::TGorv2GraphicAttribute;
};

class TGorv2CustomBrush : public TGorv2GraphicAttribute {
 public:
  using TGorv2GraphicAttribute::TGorv2GraphicAttribute;
};

class TGorv2CustomFont : public TGorv2GraphicAttribute {
 public:
  using TGorv2GraphicAttribute::TGorv2GraphicAttribute;
};

// Neither takes "ID" as a parameter nor touches the state when loading.
class TGorv2Layer : public TGorv2CustomLayer {
 public:
  using TGorv2CustomLayer::TGorv2CustomLayer;

  bool AddParamValues(const QString& KeyName, const TVariants& Values) override;
  bool GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                      bool& IsNull) const override;
  TGorv2BasicGraph* GetDuplicate(bool ACopy) override;
  // Switches the display list to this layer.
  void Paint(const TPaintParams& APaintParams) override;

 protected:
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;
};

// The width is in logical units, which the canvas transform scales at replay.
class TGorv2Pen : public TGorv2CustomPen {
 public:
  explicit TGorv2Pen(TGorv2FormulDesign* ADesigner = nullptr) : TGorv2CustomPen(ADesigner) {}

  bool AddParamValues(const QString& KeyName, const TVariants& Values) override;
  bool GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                      bool& IsNull) const override;
  TGorv2BasicGraph* GetDuplicate(bool ACopy) override;
  void Paint(const TPaintParams& APaintParams) override;
  // The width becomes its scaled X value, never below 0.
  void ScaleSize(const TGorv2Scaler& AScaler) override;
  // Prepares the pen record unless it is up to date: an extended one for a
  // geometric, patterned or styled pen, a simple one otherwise.
  bool Transform(const TPaintParams& APaintParams) override;

  // Every change makes the prepared record stale.
  TBrushStyle BrushStyle() const { return FBrushStyle; }
  void SetBrushStyle(TBrushStyle Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TGorv2PenStyles Style() const { return FStyle; }
  void SetStyle(TGorv2PenStyles Value);
  int32_t Width() const { return FWidth; }
  void SetWidth(int32_t Value);

 protected:
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;

 private:
  bool ReadStyle(const TVariants& Values);
  void Changed();
  std::optional<LOGPEN> SimplePen() const;
  EXTLOGPEN ExtendedPen() const;

  TBrushStyle FBrushStyle = TBrushStyle::bsSolid;
  TColor FColor = 0;
  std::optional<EXTLOGPEN> FExtLogPen;
  std::optional<LOGPEN> FLogPen;
  TGorv2PenStyles FStyle = TGorv2PenStyle::psSolid;
  int32_t FWidth = 100;
};

class TGorv2Brush : public TGorv2CustomBrush {
 public:
  explicit TGorv2Brush(TGorv2FormulDesign* ADesigner = nullptr) : TGorv2CustomBrush(ADesigner) {}

  bool AddParamValues(const QString& KeyName, const TVariants& Values) override;
  bool GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                      bool& IsNull) const override;
  TGorv2BasicGraph* GetDuplicate(bool ACopy) override;
  void Paint(const TPaintParams& APaintParams) override;
  bool Transform(const TPaintParams& APaintParams) override;

  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle Value) { FStyle = Value; }

 protected:
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;

 private:
  bool ReadStyle(const QVariant& Value);

  TColor FColor = 0;
  TBrushStyle FStyle = TBrushStyle::bsSolid;
};

// Painting records only the text colour: the text elements build the font
// records themselves, through internal fonts.
class TGorv2Font : public TGorv2CustomFont {
 public:
  explicit TGorv2Font(TGorv2FormulDesign* ADesigner = nullptr) : TGorv2CustomFont(ADesigner) {}

  bool AddParamValues(const QString& KeyName, const TVariants& Values) override;
  bool GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                      bool& IsNull) const override;
  TGorv2BasicGraph* GetDuplicate(bool ACopy) override;
  void Paint(const TPaintParams& APaintParams) override;

  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  const QString& FontName() const { return FFontName; }
  // The " CE" that names of Central European font variants end with is
  // dropped: "Arial CE" is "Arial".
  void SetFontName(const QString& Value);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles Value) { FStyle = Value; }
  // The stored weight made usable: a value with the 0x8000 flag loses it
  // (and its sign), and one outside 1 to 900 becomes 100.
  int32_t Weight() const;
  void SetWeight(int32_t Value) { FWeight = Value; }
  int32_t Charset() const { return FCharset; }
  void SetCharset(int32_t Value) { FCharset = Value; }

 protected:
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;

 private:
  bool ReadStyle(const TVariants& Values);

  TColor FColor = 0;
  QString FFontName = QStringLiteral("Arial");
  TFontStyles FStyle;
  int32_t FWeight = 0;
  int32_t FCharset = 0;
};

// A whole font record, made by the text elements; a copy has an empty one.
class TGorv2InternalFont : public TGorv2GraphicAttribute {
 public:
  using TGorv2GraphicAttribute::TGorv2GraphicAttribute;

  const LOGFONTW& LogFont() const { return FLogFont; }
  // A record of the logo face gets the default character set, and the face
  // is added to the process at its first use.
  void SetLogFont(const LOGFONTW& Value);
  void Paint(const TPaintParams& APaintParams) override;

 protected:
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;

 private:
  LOGFONTW FLogFont;
};

// Binds the attribute classes of the vocabulary to their constructors.
void RegisterGraphicAttributeClasses(TGorv2ClassesRegister& Register);

}  // namespace blankor::formdef

Q_DECLARE_OPERATORS_FOR_FLAGS(blankor::formdef::TFontStyles)
