/*
 * Pairs the steps of the correction frame with a picture and a hint. FieldsCorrectHelp looks the
 * step up in a constant table, and DrawnPicture runs the draw function found there to make the
 * pixmap. The functions share nothing but the colours, so each sets the pen and brush it needs.
 */
#include "print/frame/fields_correct_help.h"

#include <QPainter>
#include <QPainterPath>

#include "platform/exceptions.h"
#include "print/frame/drawn_picture.h"

namespace blankor::print {

namespace {

// The coordinates below are written for a square of this side; changing the number alone would not
// scale them.
constexpr int kSize = 20;
const QColor kFrame(0x40, 0x40, 0x40);
// The editor's marks: green for the chosen field, blue for a corrected one.
const QColor kChosen(0x00, 0x80, 0x00);
const QColor kCorrected(0x00, 0x00, 0xFF);

// A text box with a caret.
void DrawName(QPainter& Painter) {
  Painter.setPen(kFrame);
  Painter.setBrush(Qt::white);
  // A pen one unit wide is sharp on half coordinates, where it covers whole pixels. The pen of
  // width 2 in DrawField needs whole ones.
  Painter.drawRect(QRectF(1.5, 5.5, 17, 9));
  Painter.setPen(QPen(Qt::black, 1.5));
  Painter.drawLine(QPointF(4, 8), QPointF(10, 8));
  Painter.drawLine(QPointF(4, 11.5), QPointF(8, 11.5));
  Painter.drawLine(QPointF(14, 7), QPointF(14, 13));
}

// A pointer clicking a field marked green.
void DrawField(QPainter& Painter) {
  Painter.setPen(QPen(kChosen, 2));
  Painter.setBrush(QColor(0x00, 0xFF, 0x00, 0x60));
  Painter.drawRect(QRectF(2, 2, 13, 8));
  QPainterPath arrow;
  arrow.moveTo(9, 7);
  arrow.lineTo(9, 19);
  arrow.lineTo(12, 16);
  arrow.lineTo(14.5, 19.5);
  arrow.lineTo(16.5, 18.5);
  arrow.lineTo(14, 15);
  arrow.lineTo(18, 15);
  arrow.closeSubpath();
  // The pointer is painted last, so that it lies over the field.
  Painter.setPen(QPen(Qt::black, 1));
  Painter.setBrush(Qt::white);
  Painter.drawPath(arrow);
}

// A field moved to a blue outline.
void DrawPosition(QPainter& Painter) {
  Painter.setPen(QPen(kFrame, 1, Qt::DashLine));
  Painter.setBrush(Qt::NoBrush);
  Painter.drawRect(QRectF(1.5, 1.5, 10, 7));
  Painter.setPen(QPen(kCorrected, 2));
  Painter.drawRect(QRectF(7, 9, 12, 9));
  Painter.setPen(QPen(Qt::black, 1.5));
  // The arrow starts in the middle of the dashed field, at (1.5 + 10 / 2, 1.5 + 7 / 2) = (6.5, 5),
  // and ends inside the blue one.
  Painter.drawLine(QPointF(6.5, 5), QPointF(12, 12));
  Painter.drawLine(QPointF(12, 12), QPointF(12, 8.5));
  Painter.drawLine(QPointF(12, 12), QPointF(8.5, 12));
}

// A tick for keeping and a cross for cancelling.
void DrawSave(QPainter& Painter) {
  Painter.setBrush(Qt::NoBrush);
  Painter.setPen(QPen(kChosen, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  Painter.drawPolyline(QPolygonF({{1.5, 10}, {5, 14}, {11, 4}}));
  Painter.setPen(QPen(QColor(0xC0, 0x00, 0x00), 2.5, Qt::SolidLine, Qt::RoundCap));
  Painter.drawLine(QPointF(12.5, 11), QPointF(18.5, 17));
  Painter.drawLine(QPointF(18.5, 11), QPointF(12.5, 17));
}

}  // namespace

TFieldsCorrectHelp FieldsCorrectHelp(int Step) {
  platform::Assert(Step >= 1 && Step <= 4, u"UGorv2VCLCustomFieldsCorrectEditorFrame");
  struct Help {
    void (*Draw)(QPainter&);
    const char16_t* Hint;
  };
  // The rows stand in the order of the steps, since the step is the index: step 1 reads kHelp[0]
  // and step 4 kHelp[3].
  static constexpr Help kHelp[] = {
      {DrawName,
       u"Nadaj korekcie niepowtarzalną nazwę. Nazwa jest widoczna na liście korekt wybranego "
       u"formularza."},
      {DrawField,
       u"Wybierz pole do korekty z listy lub kliknij je na rysunku formularza. Wybrane pole jest "
       u"zaznaczone na zielono, a poprawione na niebiesko."},
      {DrawPosition,
       u"Popraw położenie i/lub wielkość pola. Wszystkie poprawione pola są widoczne jako "
       u"niebieskie prostokąty. Następnie wybierz kolejne pole lub zapamiętaj korektę."},
      {DrawSave, u"Zapamiętaj korektę lub anuluj zmiany."},
  };
  const Help& help = kHelp[Step - 1];
  return {DrawnPicture(kSize, help.Draw), QString::fromUtf16(help.Hint)};
}

}  // namespace blankor::print
