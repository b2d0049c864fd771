#include "calc/doc/list_of_texts_to_choose.h"

namespace blankor::calc {

using namespace Qt::StringLiterals;

namespace {

const QString kCaptionMark = QString(QChar(0x0002));
const QString kOutsideProcedure = kCaptionMark + u"@EXTPROCIN:"_s;

bool NamesOutsideProcedure(const QString& value) {
  return value.toUpper().startsWith(kOutsideProcedure);
}

}  // namespace

IntfPtr<TListOfTextsToChoose> TListOfTextsToChoose::FromTable(const QString& table) {
  IntfPtr<TListOfTextsToChoose> list(core::New<TListOfTextsToChoose>());
  if (table.startsWith(u'-'))
    return list;
  platform::TStringList lines;
  lines.SetText(table);
  if (lines.Count() == 0)
    return list;
  const QString firstValue = lines.ValueFromIndex(0);
  if (NamesOutsideProcedure(firstValue))
    return list;
  if (firstValue == kCaptionMark) {
    list->FCaption = lines.Names(0);
    lines.Delete(0);
  }
  list->FList.AddStrings(lines);
  return list;
}

bool TListOfTextsToChoose::TableOffersList(const QString& table, bool fromCaller) {
  if (table.startsWith(u'-') || table.toUpper().contains(u'=' + kOutsideProcedure))
    return false;
  return !fromCaller && !table.isEmpty();
}

}  // namespace blankor::calc
