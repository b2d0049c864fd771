// The printer frame's pictures, drawn by the program: those beside its
// options, the help pictures that carry its balloon hints, and those of its
// three actions.
#pragma once

#include <cstdint>
#include <functional>

#include <QLabel>
#include <QPixmap>

namespace blankor::print {

enum class TFramePictureKind : uint8_t {
  Portrait,
  Landscape,
  DuoPageMode,
  OddFirst,
  Help,
  Print,
  CreatePDF,
  SendMailPDF
};

QPixmap FramePicture(TFramePictureKind Kind);

// A click on the picture acts on its option while the picture is enabled; a
// transparent picture is drawn faded.
class TOptionPicture : public QLabel {
 public:
  TOptionPicture(TFramePictureKind Kind, const QString& Name, QWidget* Parent);

  std::function<void()> OnClick;
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);

 protected:
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  QPixmap FPicture;
  bool FTransparent = false;
};

}  // namespace blankor::print
