// The drawing attributes a graphic element carries: layer, pen, brush and
// font. Colours are stored as the definition writes them, red in the low
// byte; the page view turns them into its own colours.
#pragma once

#include <cstdint>
#include <utility>

#include <QString>

#include "docview/model/form_element.h"

namespace blankor::docview {

// Bits 0 to 14 of a pen style.
enum class TGorv5PenStyle : uint8_t {
  psSolid,
  psDash,
  psDot,
  psDashDot,
  psDashDotDot,
  psClear,
  psInsideFrame,
  psGEOMETRIC,
  psCOSMETIC,
  psENDCAP_ROUND,
  psENDCAP_SQUARE,
  psENDCAP_FLAT,
  psJOIN_BEVEL,
  psJOIN_MITER,
  psJOIN_ROUND,
};
enum class TGorv5BrushStyle : uint8_t {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross,
};
// Style sets as bit masks: 16 bits for a pen, 8 for a brush or a font (bold,
// italic, underline, strike-out as bits 0 to 3).
using TGorv5PenStyles = uint16_t;
using TGorv5BrushStyles = uint8_t;
using TGorv5FontStyles = uint8_t;
using TGorv5Color = uint32_t;

constexpr TGorv5PenStyles PenStyleBit(TGorv5PenStyle style) {
  return static_cast<TGorv5PenStyles>(1u << static_cast<unsigned>(style));
}

class TGorv5AtrybutGraficzny : public TGorv5ElementFormularza {};

class IGorv5Layer : public IGorv5ElementFormularza {
 public:
  virtual const QString& GetCaption() const = 0;
  virtual const QString& GetSymbol() const = 0;

 protected:
  ~IGorv5Layer() = default;
};

class IGorv5Pen : public IGorv5ElementFormularza {
 public:
  virtual TGorv5Color GetColor() const = 0;
  virtual TGorv5PenStyles GetStyle() const = 0;
  // A width of 10 without psSolid is taken, and kept, as 20.
  virtual int32_t GetWidth() = 0;

 protected:
  ~IGorv5Pen() = default;
};

class IGorv5Brush : public IGorv5ElementFormularza {
 public:
  virtual TGorv5Color GetColor() const = 0;
  virtual TGorv5BrushStyles GetStyle() const = 0;

 protected:
  ~IGorv5Brush() = default;
};

class IGorv5Font : public IGorv5ElementFormularza {
 public:
  virtual TGorv5Color GetColor() const = 0;
  // Without the " CE" of a central-European font name.
  virtual const QString& GetName() const = 0;
  virtual TGorv5FontStyles GetStyle() const = 0;
  virtual int32_t GetWeight() const = 0;

 protected:
  ~IGorv5Font() = default;
};

class TGorv5Layer : public TGorv5ElementImplements<TGorv5AtrybutGraficzny, IGorv5Layer> {
 public:
  TGorv5Layer() = default;
  TGorv5Layer(QString caption, QString symbol)
      : FCaption(std::move(caption)), FSymbol(std::move(symbol)) {}
  int32_t AddElement(const IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>& element,
                     const QString& xmlName) override;
  const QString& GetCaption() const override { return FCaption; }
  const QString& GetSymbol() const override { return FSymbol; }
  // Caption and symbol, exactly.
  bool SameAs(const TGorv5Layer& other) const {
    return FCaption == other.FCaption && FSymbol == other.FSymbol;
  }

 private:
  QString FCaption;
  QString FSymbol;
};

class TGorv5Pen : public TGorv5ElementImplements<TGorv5AtrybutGraficzny, IGorv5Pen> {
 public:
  TGorv5Pen() = default;
  TGorv5Pen(int32_t width, TGorv5PenStyles style, TGorv5Color color)
      : FColor(color), FStyle(style), FWidth(width) {}
  int32_t AddElement(const IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>& element,
                     const QString& xmlName) override;
  TGorv5Color GetColor() const override { return FColor; }
  TGorv5PenStyles GetStyle() const override { return FStyle; }
  int32_t GetWidth() override;
  // Colour, width and style as stored.
  bool SameAs(const TGorv5Pen& other) const;

 private:
  TGorv5Color FColor = 0;
  TGorv5PenStyles FStyle = 0;
  int32_t FWidth = 0;
};

class TGorv5Brush : public TGorv5ElementImplements<TGorv5AtrybutGraficzny, IGorv5Brush> {
 public:
  TGorv5Brush() = default;
  TGorv5Brush(TGorv5Color color, TGorv5BrushStyles style) : FColor(color), FStyle(style) {}
  int32_t AddElement(const IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>& element,
                     const QString& xmlName) override;
  TGorv5Color GetColor() const override { return FColor; }
  TGorv5BrushStyles GetStyle() const override { return FStyle; }
  bool SameAs(const TGorv5Brush& other) const;

 private:
  TGorv5Color FColor = 0;
  TGorv5BrushStyles FStyle = 0;
};

class TGorv5Font : public TGorv5ElementImplements<TGorv5AtrybutGraficzny, IGorv5Font> {
 public:
  TGorv5Font() = default;
  TGorv5Font(QString name, TGorv5FontStyles style, int32_t weight, TGorv5Color color)
      : FColor(color), FName(std::move(name)), FStyle(style), FWeight(weight) {}
  int32_t AddElement(const IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>& element,
                     const QString& xmlName) override;
  TGorv5Color GetColor() const override { return FColor; }
  const QString& GetName() const override { return FName; }
  TGorv5FontStyles GetStyle() const override { return FStyle; }
  int32_t GetWeight() const override { return FWeight; }
  bool SameAs(const TGorv5Font& other) const;

 private:
  TGorv5Color FColor = 0;
  QString FName;
  TGorv5FontStyles FStyle = 0;
  int32_t FWeight = 0;
};

}  // namespace blankor::docview
