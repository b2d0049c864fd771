/*
 * Turns a choice table into a list of entries with a caption, or asks an outside procedure for
 * them. FromTable builds the list and hands a procedure's answer to TakeAnswer, while
 * TableOffersList only tells whether there would be one, without making the call.
 */
#include "calc/doc/list_of_texts_to_choose.h"

#include "calc/links/outside_procedures.h"

namespace blankor::calc {

using namespace Qt::StringLiterals;

namespace {

const QString kCaptionMark = QString(QChar(0x0002));
const QString kOutsideProcedure = kCaptionMark + u"@EXTPROCIN:"_s;

bool NamesOutsideProcedure(const QString& value) {
  return value.toUpper().startsWith(kOutsideProcedure);
}

}  // namespace

IntfPtr<TListOfTextsToChoose> TListOfTextsToChoose::FromTable(const QString& table,
                                                              bool moduleTable,
                                                              const QString& moduleFile) {
  IntfPtr<TListOfTextsToChoose> list(core::New<TListOfTextsToChoose>());
  // A leading minus means no list; the result is an empty object, not null.
  if (table.startsWith(u'-'))
    return list;
  platform::TStringList lines;
  lines.SetText(table);
  if (lines.Count() == 0)
    return list;
  const QString firstValue = lines.ValueFromIndex(0);
  if (firstValue == kCaptionMark)
    list->FCaption = lines.Names(0);
  if (NamesOutsideProcedure(firstValue)) {
    QString answer;
    if (moduleTable && TGlobalRec::Instance().CallOutsideProc(
                           firstValue.mid(kOutsideProcedure.size()), moduleFile, answer))
      list->TakeAnswer(answer);
    // The table's own lines are not used as entries here, even when the call was refused or
    // failed.
    return list;
  }
  // The caption line is not an entry the user may choose.
  if (firstValue == kCaptionMark)
    lines.Delete(0);
  list->FList.AddStrings(lines);
  return list;
}

void TListOfTextsToChoose::TakeAnswer(const QString& answer) {
  FList.SetText(answer);
  if (FList.Count() == 0 || FList.ValueFromIndex(0) != kCaptionMark)
    return;
  // A caption set earlier wins, but the answer's caption line is removed either way.
  if (FCaption.isEmpty())
    FCaption = FList.Names(0);
  FList.Delete(0);
}

bool TListOfTextsToChoose::TableOffersList(const QString& table, bool fromCaller,
                                           const QString& moduleFile) {
  if (table.startsWith(u'-'))
    return false;
  const qsizetype at = table.toUpper().indexOf(u'=' + kOutsideProcedure);
  if (at >= 0) {
    if (fromCaller)
      return false;
    // For a table "X=" followed by the mark, the equals sign is at 1 and the mark takes 12
    // characters, so the reference starts at 14 and runs to the line's end.
    const qsizetype start = at + 1 + kOutsideProcedure.size();
    const qsizetype end = table.indexOf(u'\n', start);
    const QString reference = table.mid(start, end < 0 ? -1 : end - start).trimmed();
    return TGlobalRec::Instance().CanBindOutsideProcRef(reference, moduleFile);
  }
  return !fromCaller && !table.isEmpty();
}

}  // namespace blankor::calc
