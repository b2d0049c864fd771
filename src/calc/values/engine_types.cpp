/*
 * Maps error kinds to ranges, recognises the cross-out mark, and swaps line breaks for their
 * one-character substitute and back.
 */
#include "calc/values/engine_types.h"

namespace blankor::calc {

using namespace Qt::StringLiterals;

TPelvor_ErrorRange ErrorRangeOf(TRodzajBledu kind) {
  switch (kind) {
    case TRodzajBledu::rb_brak:
      return TPelvor_ErrorRange::er_none;
    case TRodzajBledu::rb_informacja:
      return TPelvor_ErrorRange::er_info;
    case TRodzajBledu::rb_blad0:
    case TRodzajBledu::rb_BladSysLow:
      return TPelvor_ErrorRange::er_Low;
    case TRodzajBledu::rb_blad1:
    case TRodzajBledu::rb_BladSysMid:
      return TPelvor_ErrorRange::er_Mid;
    case TRodzajBledu::rb_blad2:
    case TRodzajBledu::rb_BladSysHigh:
    case TRodzajBledu::rb_bladProgramisty:
      return TPelvor_ErrorRange::er_High;
  }
  // Reached only by a value outside the enumeration, since the switch names every kind.
  return TPelvor_ErrorRange::er_none;
}

bool IsCrossMark(const QString& text) {
  return text.size() == 1 && u"-/X\\x"_s.contains(text[0]);
}

QString EncodeLineBreaks(QString text) {
  // CR LF must go first: after the lone characters, each pair would have become two substitutes
  // instead of one.
  return text.replace(u"\r\n"_s, QString(LineBreakSubstitute))
      .replace(u'\r', LineBreakSubstitute)
      .replace(u'\n', LineBreakSubstitute);
}

QString DecodeLineBreaks(QString text) {
  return text.replace(LineBreakSubstitute, u"\r\n"_s);
}

}  // namespace blankor::calc
