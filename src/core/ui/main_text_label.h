// Blocks of plain text drawn word-wrapped or stretched, sizing themselves to
// the text on request; the label adds a background. No mark-up is read:
// the text is drawn as it is, line breaks included.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QVariant>
#include <QWidget>

namespace blankor::core {

enum class TTextAlign { Center, Leading, Trailing };

class TMainText : public QWidget {
 public:
  explicit TMainText(QWidget* owner = nullptr);

  const QString& Text() const { return FText; }
  void SetText(const QString& text);
  QFont Font() const { return font(); }
  void SetFont(const QFont& font);
  // The text colour.
  QColor Fill() const { return FFill; }
  void SetFill(const QColor& fill);
  TTextAlign HorzTextAlign() const { return FHorzTextAlign; }
  void SetHorzTextAlign(TTextAlign align);
  TTextAlign VertTextAlign() const { return FVertTextAlign; }
  void SetVertTextAlign(TTextAlign align);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool wordWrap);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool autoSize);
  // Scales the unwrapped text onto the whole control; switches AutoSize off.
  bool Stretch() const { return FStretch; }
  void SetStretch(bool stretch);

  // The value as data bindings see it: the text.
  QVariant Data() const { return FText; }
  void SetData(const QVariant& value) { SetText(value.toString()); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void DrawText(QPainter& painter) const;
  void AdjustSize();

 private:
  QString FText;
  QColor FFill = QColor(0, 0, 0);
  TTextAlign FVertTextAlign = TTextAlign::Center;
  TTextAlign FHorzTextAlign = TTextAlign::Center;
  bool FWordWrap = true;
  bool FAutoSize = false;
  bool FStretch = false;
  bool FAligning = false;
};

class TFMXHTMLLabel : public TMainText {
 public:
  explicit TFMXHTMLLabel(QWidget* owner = nullptr);

  // ARGB; 0 draws no background.
  QRgb Background() const { return FBackground; }
  void SetBackground(QRgb background);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRgb FBackground = 0;
};

}  // namespace blankor::core
