// The text shapes of a page: a one-line text in a box, a text written one
// character per comb cell, and a multi-line memo with margins, decimal
// alignment and word wrap. Editors use them through ITextShape to place the
// caret, to hit-test and to wrap typed text as the page prints it.
#pragma once

#include <cstdint>
#include <vector>

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include "docview/view/main_shape.h"

namespace blankor::docview {

// Line 0-based; Pos 1-based within the line (0: before its first character).
struct TCaretPosition {
  int32_t Line = 0;
  int32_t Pos = 0;
};

class ITextShape : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{34E7824D-6F59-4647-885B-7CC8D1EBE6E1}");

  virtual TFill& GetFill() = 0;
  virtual int32_t GetCharByPoint(QPointF VP) = 0;
  virtual QRectF GetCharRect(int32_t ILine, int32_t IChar) = 0;
  virtual QFont GetFont() = 0;
  virtual float GetHeight() = 0;
  virtual bool Multiline() = 0;
  virtual void Select(int32_t ASelectStart, int32_t ASelectLen) = 0;
  virtual int32_t SelectLen() = 0;
  virtual int32_t SelectStart() = 0;
  virtual uint8_t GetAlign() = 0;
  virtual bool FitText(TCaretPosition& CaretPos, bool Grown, bool Whole) = 0;
  virtual QString GetText() = 0;
  virtual void SetText(const QString& Text) = 0;

 protected:
  ~ITextShape() = default;
};

inline constexpr TAlphaColor kSelectionColor = 0xFF8080FF;

// What a paint run does: draw, answer the character under a point, or
// compute the rectangle of the selected character.
enum class TTextPaintMode : uint8_t { Draw, FindCharByPoint, CalcCharRect };

class TMainText : public core::Implements<TMainShape, ITextShape> {
 public:
  TFill& GetFill() override { return Fill(); }
  int32_t GetCharByPoint(QPointF VP) override;
  QRectF GetCharRect(int32_t ILine, int32_t IChar) override;
  QFont GetFont() override { return Font().Font(); }
  float GetHeight() override { return FHeight; }
  bool Multiline() override { return false; }
  void Select(int32_t, int32_t) override {}
  int32_t SelectLen() override { return 0; }
  int32_t SelectStart() override { return 0; }
  uint8_t GetAlign() override { return 0; }
  bool FitText(TCaretPosition&, bool, bool) override { return false; }
  QString GetText() override { return FText; }
  void SetText(const QString& Text) override { WriteText(Text); }

  float RotationAngle() const override { return FRotationAngle; }
  QPointF RotationCenter() const override { return FRotationCenter; }
  void SetRotationAngle(float value) override;
  void SetRotationCenter(QPointF value) override;
  bool Stretch() const { return FStretch; }
  void SetStretch(bool value) { FStretch = value; }
  void Paint(TShapeCanvas& Canvas) override;

 protected:
  QString ReadText() override { return FText; }
  void WriteText(const QString& Text) override;
  // Runs Paint in a measuring mode on a scratch canvas under the shape's
  // matrix; the selection is kept.
  void RunMeasuring(TTextPaintMode mode);

  TTextPaintMode FMode = TTextPaintMode::Draw;
  QPointF FFindPoint;
  int32_t FCharByPoint = 0;
  QRectF FCharRect;
  int32_t FSelectStart = 0;
  int32_t FSelectLen = 0;
  float FRotationAngle = 0;
  QPointF FRotationCenter;
  bool FStretch = false;
  QString FText;
  // The last measurement and the font it was made with.
  QFont FMeasuredFont;
  QString FMeasuredText;
  QRectF FMeasured;
  qreal FWWidth = 0;
};

// Where the characters of a comb text go.
struct TCellLayout {
  std::vector<QRectF> Cells;  // one per usable cell, in unscaled X
  int32_t FirstCell = 0;
  qreal ScaleX = 1;  // horizontal squeeze of the whole row
};

// 0 left, 1 right, 2 centre; `wWidth` is the width of "W".
TCellLayout LayoutCells(int32_t textLength, const std::vector<QPointF>& cellPositions,
                        QPointF cellSize, uint8_t align, qreal width, qreal wWidth);

class TCellLabel : public TMainText {
 public:
  uint8_t Align() const { return FAlign; }
  void SetAlign(uint8_t value) { FAlign = value; }
  const std::vector<QPointF>& CellPositions() const { return FCellPoints; }
  void SetCellPositions(std::vector<QPointF> value) { FCellPoints = std::move(value); }
  QPointF CellSize() const { return FCellSize; }
  void SetCellSize(QPointF value) { FCellSize = value; }

  void Select(int32_t ASelectStart, int32_t ASelectLen) override;
  int32_t SelectLen() override { return FSelectLen; }
  int32_t SelectStart() override { return FSelectStart; }
  void Scale(float SX, float SY) override;
  void Paint(TShapeCanvas& Canvas) override;

 private:
  uint8_t FAlign = 0;
  std::vector<QPointF> FCellPoints;
  QPointF FCellSize;
};

// Lines of a text: cut at CR, at LF, or at CR LF as one break.
QStringList SplitMemoLines(const QString& text);
// 1-based position of the decimal point the text aligns on; 0 for none.
int32_t DecimalPosition(const QString& text, QChar decimalChar, QChar thousandChar);

class TMemoLabel : public core::Implements<TMainShape, ITextShape> {
 public:
  // ITextShape.
  TFill& GetFill() override { return Fill(); }
  int32_t GetCharByPoint(QPointF VP) override;
  QRectF GetCharRect(int32_t ILine, int32_t IChar) override;
  QFont GetFont() override;
  float GetHeight() override { return FHeight; }
  bool Multiline() override { return FDefLinesCount > 1 || FLines.size() > 1; }
  void Select(int32_t ASelectStart, int32_t ASelectLen) override;
  int32_t SelectLen() override { return FSelectLen; }
  int32_t SelectStart() override { return FSelectStart; }
  uint8_t GetAlign() override { return FAlign; }
  bool FitText(TCaretPosition& CaretPos, bool Grown, bool Whole) override;
  QString GetText() override { return FText; }
  void SetText(const QString& Text) override { WriteText(Text); }

  // 0 left, 1 right, 2 centre, 3 justify, 4 decimal.
  uint8_t Align() const { return FAlign; }
  void SetAlign(uint8_t value);
  QChar DecimalChar() const { return FDecimalChar; }
  void SetDecimalChar(QChar value);
  QChar ThousandChar() const { return FThousandChar; }
  void SetThousandChar(QChar value);
  int32_t DecPos() const { return FDecPos; }
  float DefFontHeight() const { return FDefFontHeight; }
  void SetDefFontHeight(float value) { FDefFontHeight = value; }
  int32_t DefLinesCount() const { return FDefLinesCount; }
  void SetDefLinesCount(int32_t value) { FDefLinesCount = value; }
  bool MarginFloat() const { return FMarginFloat; }
  void SetMarginFloat(bool value) { FMarginFloat = value; }
  float MarginSize() const { return FMarginSize; }
  void SetMarginSize(float value) { FMarginSize = value; }
  const QStringList& Lines() const { return FLines; }

  float RotationAngle() const override { return FRotationAngle; }
  QPointF RotationCenter() const override { return FRotationCenter; }
  void SetRotationAngle(float value) override;
  void SetRotationCenter(QPointF value) override;
  void Scale(float SX, float SY) override;
  void Paint(TShapeCanvas& Canvas) override;

  // The line rectangles and scales a paint run uses, in the scaled units.
  struct TLayout {
    qreal xs = 1, ys = 1;
    qreal margin = 0, room = 0, decimalWidth = 0, textWidth = 0, lineHeight = 0;
    std::vector<QRectF> lineRects;
  };
  TLayout Layout(const QFont& font) const;

 protected:
  QString ReadText() override { return FText; }
  void WriteText(const QString& Text) override;

 private:
  void RunMeasuring(TTextPaintMode mode);
  void UpdateDecPos() { FDecPos = DecimalPosition(FText, FDecimalChar, FThousandChar); }
  void DrawLines(TShapeCanvas& Canvas, const TLayout& layout);
  void FindChar(const TLayout& layout, const QFont& font);
  void CalcCharRect(TShapeCanvas& Canvas, const TLayout& layout, const QFont& font);

  // What the last layout was made of.
  struct TLayoutKey {
    QString text;
    QFont font;
    float width = 0, height = 0, margin = 0, defFontHeight = 0;
    int32_t defLines = 0, decPos = 0;
    uint8_t align = 0;
    bool marginFloat = false;
    bool operator==(const TLayoutKey&) const = default;
  };
  const TLayout& CachedLayout(const QFont& font);

  TLayoutKey FLayoutKey;
  TLayout FLayoutCache;
  uint8_t FAlign = 0;
  TTextPaintMode FMode = TTextPaintMode::Draw;
  int32_t FCharByPoint = 0;
  QRectF FCharRect;
  QChar FDecimalChar{0};
  QChar FThousandChar{0};
  int32_t FDecPos = 0;
  float FDefFontHeight = 0;
  int32_t FDefLinesCount = 0;
  QPointF FFindPoint;
  QStringList FLines;
  bool FMarginFloat = false;
  float FMarginSize = 0;
  float FRotationAngle = 0;
  QPointF FRotationCenter;
  int32_t FSelectLen = 0;
  int32_t FSelectLine = 0;
  int32_t FSelectStart = 0;
  QString FText;
};

}  // namespace blankor::docview
