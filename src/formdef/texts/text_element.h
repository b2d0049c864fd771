// The base of the text elements of a form page: a box of points that holds
// static text, or the visible text of the field bound to its ID with that
// field's colour, face and styles. It hides itself for the texts of its hide
// filter, builds the font record its class lays out with, and keeps the
// layout until the text, the hidden state or the geometry change.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QString>

#include "formdef/drawing/colors.h"
#include "formdef/drawing/gdi_records.h"
#include "formdef/engine/engine_types.h"
#include "formdef/graphics/graphic_attributes.h"
#include "formdef/graphics/text_filter.h"
#include "formdef/shapes/simple_elements.h"

namespace blankor::formdef {

class TGorv2CustomCanvas;

class TGorv2TextElement : public TGorv2SimpleElement {
 public:
  using TGorv2SimpleElement::TGorv2SimpleElement;

  // What a class keeps of these, it reads and writes here; the base has
  // none of them and ignores the writes. The in-place editors read the
  // limits and the laid-out lines.
  virtual TGorv2TextAlign Align() const;
  virtual void SetAlign(TGorv2TextAlign Value);
  virtual int32_t Angle() const;
  virtual void SetAngle(int32_t Value);
  virtual TIntegerDynArray GetArrayPitch(int32_t indexLine) const;
  virtual TPoints GetCharPosition(int32_t IndexLine) const;
  virtual int32_t DefLineCount() const;
  virtual void SetDefLineCount(int32_t Value);
  // The base's is the height of the box.
  virtual int32_t FontHeight() const;
  virtual void SetFontHeight(int32_t Value);
  virtual TPoint GetLinePosition(int32_t indexLine) const;
  virtual int32_t GetMargin(TGorv2Margins AMarg) const;
  virtual void SetMargin(TGorv2Margins AMarg, int32_t Value);
  virtual TGorv2TextMargin GetMarginType(TGorv2Margins AMarg) const;
  virtual void SetMarginType(TGorv2Margins AMarg, TGorv2TextMargin Value);
  virtual int32_t MaxChars() const;
  virtual void SetMaxChars(int32_t Value);
  virtual int32_t MaxLines() const;
  virtual void SetMaxLines(int32_t Value);
  virtual int32_t LineCount() const;

  // Each write brings the element's font attribute in line with the three.
  TColor FontColor() const { return FFontColor; }
  void SetFontColor(TColor Value);
  const QString& FontName() const { return FFontName; }
  void SetFontName(const QString& Value);
  TFontStyles FontStyles() const { return FFontStyles; }
  void SetFontStyles(TFontStyles Value);
  // Empty while there is none.
  QString HideFilter() const { return FHideFilters.CommaText(); }
  void SetHideFilter(const QString& Value) { FHideFilters.SetCommaText(Value); }

  // TEXT (or TX) is taken whole, not split at commas.
  bool LoadParamsFromNode(TGorv2XMLNode XMLNode,
                          const TGorv2ClassesRegister& RegisterList) override;
  // TEXT, ANGLE, ALIGN and HIDEFILTER, under the codes of the element's
  // class; an unknown word leaves the alignment as it is.
  bool AddParamValues(const QString& KeyName, const TVariants& Values) override;
  // The shared keys in the class's order; the writer writes line breaks
  // as single LFs.
  bool GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                      bool& IsNull) const override;
  // Hides the element when its hide filter lists the text; the classes
  // store the text themselves.
  void SetText(const QString& Value) override;
  // The copy takes the text, limits, margins and hide filter; colour,
  // face, styles and the layout come again from data binding and layout.
  TGorv2BasicGraph* GetDuplicate(bool ACopy) override;
  // The box of the first two points, turned by the angle when asked for
  // the transformed outline.
  TPoints GetPoints(const TPaintParams& APaintParams, bool AUseTransformate,
                    bool AOnlyRect) override;
  TRect GetRect(const TPaintParams& APaintParams, bool AUseTransformate) override;
  bool PtIn(const TPaintParams& APaintParams, TPoint APoint) override;
  // The box turns about its first corner and keeps its size.
  void Rotate(TPoint ARotatePoint, int32_t AAngle) override;
  void ScaleSize(const TGorv2Scaler& AScaler) override;
  void UpdateTextAndParam(const TPaintParams& APaintParams) override;
  // Fonts, internal fonts and layers.
  bool AddAttribute(TGorv2GraphicAttribute* AAttribute) override;
  void Paint(const TPaintParams& APaintParams) override;
  // Lays the text out once for the canvas; the answer stays with the
  // layout until something clears it.
  bool Transform(const TPaintParams& APaintParams) override;

 protected:
  // The key code the writer writes at that place; 0 for the points and for
  // places past the last.
  virtual int32_t ParamKey(int32_t Index) const = 0;
  // The TEXT parameter as read and as written.
  virtual void SetParamText(const QString& Value) { SetText(Value); }
  virtual QString ParamText() const { return Text(); }
  // False when there is nothing that may be painted.
  virtual bool LayOut(const TPaintParams& APaintParams, TGorv2CustomCanvas& ACanvas) = 0;
  virtual void PaintText(TGorv2MetaGraphic& AMetaGraphic) const = 0;

  // The hide rule, then the text into AField, which clears the layout
  // when it changes.
  void StoreText(QString& AField, const QString& Value);
  // The font attribute's record with the angle, height and width left to
  // the class; none without a font attribute.
  std::optional<LOGFONTW> FontRecord(bool AWithCharset) const;
  // Into the internal font attribute, which the display list selects.
  void SetInternalFont(const LOGFONTW& ALogFont);
  // The width of the text in the canvas's current font, 1 for none.
  using TMeasure = std::function<int32_t()>;
  // Sets the record's width to the average character width and measures;
  // then steps the width in proportion until the text fits AWidth, down to
  // a width of 1, widening it too when AWiden. Answers the last measure.
  static int32_t FitFontWidth(TGorv2CustomCanvas& ACanvas, LOGFONTW& ARecord, int32_t AWidth,
                              bool AWiden, const TMeasure& AMeasure);
  // Whether a text of that length in a font of that height may be measured.
  static bool Measurable(qsizetype ALength, int32_t AFontHeight);
  // Right minus left plus one, and bottom minus top plus one, of the
  // untransformed box.
  TSize BoxSize(const TPaintParams& APaintParams);
  void ClearLayout();
  // A number, or a word of the class whose code is AFirstWordCode plus the
  // value; none for anything else.
  std::optional<int32_t> NumberOrWord(const QVariant& Value, int32_t AFirstWordCode) const;

 private:
  TGorv2Font* FontAttribute() const;
  void UpdateFontAttribute();
  void ApplyHideRule(const QString& AText);

  TColor FFontColor = 0;
  QString FFontName;
  TFontStyles FFontStyles;
  TTextFilter FHideFilters;
  bool FLaidOut = false;
};

// Ties to the even integer, as the layout rounds; values past the 32-bit
// range stop at its ends, and NaN gives 0.
int32_t RoundHalfEven(double AValue);
// Toward zero, within the 32-bit range likewise.
int32_t TruncateToInt(double AValue);
int32_t Saturated(int64_t AValue);

// Coordinates, margins and heights a text is laid out within: 10 m either
// way, far beyond any form page, so that no sum of them leaves 32 bits.
inline constexpr int32_t kLayoutRange = 1'000'000;
// The most characters times font height a layout measures, so that widths
// and heights of whole texts stay within 32 bits.
inline constexpr int64_t kLayoutInk = 100'000'000;
bool InLayoutRange(int64_t AValue);

}  // namespace blankor::formdef
