/*
 * Paints the printer frame's pictures in code and shows them in labels that can be clicked.
 * FramePicture maps a kind to its draw function and side, and DrawnPicture makes the pixmap from
 * them. TOptionPicture keeps the full picture and derives the faded one from it, so switching back
 * and forth loses nothing.
 */
#include "print/frame/frame_pictures.h"

#include <QFont>
#include <QMouseEvent>
#include <QPainter>

#include "print/frame/drawn_picture.h"

namespace blankor::print {

namespace {

constexpr int kSide = 24;
// Help and action pictures.
constexpr int kHelpSide = 16;
constexpr double kTransparentOpacity = 0.35;
const QColor kFrame(0x40, 0x40, 0x40);
const QColor kLines(0x90, 0x90, 0x90);
const QColor kHelp(0x1E, 0x6F, 0xC8);

// A printed sheet with a folded corner and a few lines of text.
void DrawSheet(QPainter& Painter, const QRectF& Sheet) {
  const double fold = 4;
  // The outline cuts off the top right corner; the polyline below draws the fold into the gap.
  const QPolygonF outline({Sheet.topLeft(),
                           {Sheet.right() - fold, Sheet.top()},
                           {Sheet.right(), Sheet.top() + fold},
                           Sheet.bottomRight(),
                           Sheet.bottomLeft()});
  Painter.setPen(QPen(kFrame, 1));
  Painter.setBrush(Qt::white);
  Painter.drawPolygon(outline);
  Painter.drawPolyline(QPolygonF({{Sheet.right() - fold, Sheet.top()},
                                  {Sheet.right() - fold, Sheet.top() + fold},
                                  {Sheet.right(), Sheet.top() + fold}}));
  Painter.setPen(QPen(kLines, 1));
  // Text lines start 3 below the fold and stay more than 2 above the lower edge. The portrait
  // sheet reaches from 1.5 to 22.5, so its lines lie at 8.5, 11.5, 14.5 and 17.5; 20.5 is no
  // longer below the limit.
  for (double y = Sheet.top() + fold + 3; y < Sheet.bottom() - 2; y += 3)
    Painter.drawLine(QPointF(Sheet.left() + 2.5, y), QPointF(Sheet.right() - 2.5, y));
}

// A small page with its number.
void DrawNumberedPage(QPainter& Painter, const QRectF& Page, const QString& Number,
                      const QColor& Ink) {
  Painter.setPen(QPen(Ink, 1));
  Painter.setBrush(Qt::white);
  Painter.drawRect(Page);
  QFont font(QStringLiteral("Arial"));
  // A size in pixels, not points, keeps the number inside its small page whatever the screen's
  // resolution.
  font.setPixelSize(9);
  font.setBold(true);
  Painter.setFont(font);
  Painter.drawText(Page, Qt::AlignCenter, Number);
}

void DrawPortrait(QPainter& Painter) {
  DrawSheet(Painter, QRectF(5.5, 1.5, 13, 21));
}

void DrawLandscape(QPainter& Painter) {
  DrawSheet(Painter, QRectF(1.5, 5.5, 21, 13));
}

// Two form pages side by side on one sheet.
void DrawDuoPageMode(QPainter& Painter) {
  Painter.setPen(QPen(kFrame, 1));
  Painter.setBrush(QColor(0xDD, 0xE8, 0xF6));
  Painter.drawRect(QRectF(0.5, 4.5, 23, 15));
  DrawNumberedPage(Painter, QRectF(2.5, 6.5, 9, 11), QStringLiteral("1"), kFrame);
  DrawNumberedPage(Painter, QRectF(12.5, 6.5, 9, 11), QStringLiteral("2"), kFrame);
}

// The odd pages go first, the even one waits behind them.
void DrawOddFirst(QPainter& Painter) {
  // The order of painting is the order of depth: page 3, drawn last, covers a corner of both
  // others. The paler ink also sets page 2 back.
  DrawNumberedPage(Painter, QRectF(13.5, 1.5, 9, 11), QStringLiteral("2"), kLines);
  DrawNumberedPage(Painter, QRectF(1.5, 8.5, 9, 12), QStringLiteral("1"), kFrame);
  DrawNumberedPage(Painter, QRectF(8.5, 10.5, 9, 12), QStringLiteral("3"), kFrame);
}

void DrawHelp(QPainter& Painter) {
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(kHelp);
  Painter.drawEllipse(QRectF(0.5, 0.5, 15, 15));
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(12);
  font.setBold(true);
  Painter.setFont(font);
  // Text is drawn with the pen, which was switched off for the disc; without a new one the
  // question mark would not appear.
  Painter.setPen(Qt::white);
  Painter.drawText(QRectF(0, 0, kHelpSide, kHelpSide), Qt::AlignCenter, QStringLiteral("?"));
}

// A printer with a sheet coming out.
void DrawPrint(QPainter& Painter) {
  Painter.setPen(QPen(kFrame, 1));
  Painter.setBrush(Qt::white);
  // The sheet is painted before the printer's body, which hides its lower edge, and the second
  // sheet after it, so that it seems to come out in front.
  Painter.drawRect(QRectF(4.5, 1.5, 7, 5));
  Painter.setBrush(QColor(0xB8, 0xB8, 0xB8));
  Painter.drawRoundedRect(QRectF(0.5, 5.5, 15, 6), 1.5, 1.5);
  Painter.setBrush(Qt::white);
  Painter.drawRect(QRectF(3.5, 9.5, 9, 6));
  Painter.setPen(QPen(kLines, 1));
  Painter.drawLine(QPointF(5, 12), QPointF(11, 12));
}

// A page with the red band of a PDF file.
void DrawCreatePDF(QPainter& Painter) {
  DrawSheet(Painter, QRectF(2.5, 0.5, 11, 15));
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(QColor(0xC8, 0x1E, 0x1E));
  // The band starts 2 units left of the sheet, so it stands out from the page.
  Painter.drawRect(QRectF(0.5, 8.5, 12, 5));
}

// An envelope with a PDF band behind it.
void DrawSendMailPDF(QPainter& Painter) {
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(QColor(0xC8, 0x1E, 0x1E));
  Painter.drawRect(QRectF(8.5, 0.5, 7, 4));
  Painter.setPen(QPen(kFrame, 1));
  Painter.setBrush(QColor(0xFF, 0xF4, 0xD6));
  Painter.drawRect(QRectF(0.5, 4.5, 15, 10));
  Painter.drawPolyline(QPolygonF({{0.5, 4.5}, {8, 10}, {15.5, 4.5}}));
}

QPixmap Faded(const QPixmap& Picture) {
  QPixmap faded(Picture.size());
  // A new pixmap has undefined contents, so it is cleared before the picture is laid over it at
  // reduced opacity.
  faded.fill(Qt::transparent);
  QPainter painter(&faded);
  painter.setOpacity(kTransparentOpacity);
  painter.drawPixmap(0, 0, Picture);
  return faded;
}

}  // namespace

QPixmap FramePicture(TFramePictureKind Kind) {
  switch (Kind) {
    case TFramePictureKind::Portrait:
      return DrawnPicture(kSide, DrawPortrait);
    case TFramePictureKind::Landscape:
      return DrawnPicture(kSide, DrawLandscape);
    case TFramePictureKind::DuoPageMode:
      return DrawnPicture(kSide, DrawDuoPageMode);
    case TFramePictureKind::OddFirst:
      return DrawnPicture(kSide, DrawOddFirst);
    case TFramePictureKind::Help:
      return DrawnPicture(kHelpSide, DrawHelp);
    case TFramePictureKind::Print:
      return DrawnPicture(kHelpSide, DrawPrint);
    case TFramePictureKind::CreatePDF:
      return DrawnPicture(kHelpSide, DrawCreatePDF);
    case TFramePictureKind::SendMailPDF:
      return DrawnPicture(kHelpSide, DrawSendMailPDF);
  }
  // Reached only by a value outside the enumeration, which gives a null pixmap.
  return {};
}

TOptionPicture::TOptionPicture(TFramePictureKind Kind, const QString& Name, QWidget* Parent)
    : QLabel(Parent), FPicture(FramePicture(Kind)) {
  setObjectName(Name);
  setPixmap(FPicture);
  // The label is exactly as large as its picture, so the rect() test in mouseReleaseEvent is a
  // test of the picture.
  setFixedSize(FPicture.size());
}

void TOptionPicture::SetTransparent(bool Value) {
  if (Value == FTransparent)
    return;
  FTransparent = Value;
  // The faded copy is always made from FPicture, never from the pixmap on show, so the fading does
  // not add up.
  setPixmap(Value ? Faded(FPicture) : FPicture);
}

void TOptionPicture::mouseReleaseEvent(QMouseEvent* Event) {
  QLabel::mouseReleaseEvent(Event);
  // Qt sends the release to the widget where the button went down, so a pointer dragged off the
  // picture is caught by the rect() test. OnClick is tested because calling an empty std::function
  // throws.
  if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()) && OnClick)
    OnClick();
}

}  // namespace blankor::print
