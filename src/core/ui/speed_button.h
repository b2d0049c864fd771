// A flat button with a picture, another picture while the mouse is over it,
// a rounded background and, on request, a width that follows its text.
#pragma once

#include <QBrush>
#include <QMargins>
#include <QPixmap>
#include <QToolButton>

#include "core/ui/main_text_label.h"

class QLabel;

namespace blankor::core {

enum class TImageWrapMode { iwOriginal, iwFit, iwStretch, iwTile };

class TFMXSpeedButton : public QToolButton {
 public:
  explicit TFMXSpeedButton(QWidget* owner = nullptr);

  QPixmap Bitmap() const { return FBitmap; }
  void SetBitmap(const QPixmap& bitmap);
  QPixmap BitmapMouseEnter() const { return FBitmapMouseEnter; }
  void SetBitmapMouseEnter(const QPixmap& bitmap);
  // Brush style none paints no background.
  QBrush BackgroudFill() const { return FBackgroudFill; }
  void SetBackgroudFill(const QBrush& fill);
  TTextAlign BitmapAlign() const { return FBitmapAlign; }
  void SetBitmapAlign(TTextAlign align);
  TImageWrapMode BitmapWrapMode() const { return FBitmapWrapMode; }
  void SetBitmapWrapMode(TImageWrapMode mode);
  QMargins BitmapMargins() const { return FBitmapMargins; }
  // They become the contents margins of the picture's label, not of the button.
  void SetBitmapMargins(const QMargins& margins);
  bool AutoWidth() const { return FAutoWidth; }
  // Switching it off leaves the last fixed width in force.
  void SetAutoWidth(bool autoWidth);
  // Use this rather than the inherited setText, which does not adjust an automatic width.
  void SetText(const QString& text);

  // The label is a child of the button and is freed with it.
  QLabel* Image() const { return FImage; }

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowPicture(const QPixmap& picture);
  // Has to run after any change of picture, button size, alignment or wrap mode; it calls
  // AdjustWidth itself.
  void LayoutImage();
  // Does nothing unless FAutoWidth is set.
  void AdjustWidth();

  QLabel* FImage = nullptr;
  QBrush FBackgroudFill{Qt::white, Qt::NoBrush};
  QPixmap FBitmap;
  QPixmap FBitmapMouseEnter;
  // Holds the normal picture while the hover picture is shown, and is emptied on leaving.
  QPixmap FBitmapForMouseLeave;
  // True from an enter that swapped the picture until the next leave.
  bool FMouseOver = false;
  TTextAlign FBitmapAlign = TTextAlign::Center;
  TImageWrapMode FBitmapWrapMode = TImageWrapMode::iwOriginal;
  QMargins FBitmapMargins;
  bool FAutoWidth = false;
};

}  // namespace blankor::core
