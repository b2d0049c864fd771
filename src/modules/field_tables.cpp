#include "modules/field_tables.h"

#include <QStringList>

#include "platform/number_conversion.h"

namespace blankor::modules {

using namespace Qt::StringLiterals;

namespace {

const QString kCrLf = u"\r\n"_s;

uint8_t StrictByte(const QString& value) {
  return static_cast<uint8_t>(platform::StrToInt(value));
}

// Sets the property a line names for subfield `s`; false when the line
// belongs to no property of it.
bool ApplySubfieldLine(TFormul3SubFieldsRecord& record, const QString& name, const QString& value,
                       const QString& s) {
  if (name.size() != s.size() + 1 || !name.endsWith(s))
    return false;
  switch (name.front().unicode()) {
    case u'o':
      record.caption = QString(value).replace(QChar(0x02D9), kCrLf);
      return true;
    case u'p':
      record.params = StrictByte(value);
      return true;
    case u't':
      record.userSymbol = value;
      return true;
    case u'f':
      record.UseSubfieldType = true;
      record.SubfieldType = StrictByte(value);
      return true;
    case u'd':
      record.TypParam = StrictByte(value);
      return true;
    case u'b':
      record.BitsCaptions = value;
      return true;
    default:
      return false;
  }
}

// Long captions may carry the hint to choose a subfield, which is no caption
// of their own; an empty result drops the subfield.
QString CleanCaption(QString caption) {
  if (caption.size() <= 23)
    return caption;
  for (const QString& mark : {u"wybierz właściwe podpole"_s, u"()"_s, u"(!)"_s}) {
    const qsizetype at = caption.indexOf(mark, 0, Qt::CaseInsensitive);
    if (at >= 0)
      caption.remove(at, mark.size());
  }
  if (caption == kCrLf)
    return {};
  if (caption.endsWith(kCrLf))
    caption.chop(2);
  return caption;
}

QString WithoutFirstDot(QString line) {
  const qsizetype dot = line.indexOf(u'.');
  if (dot >= 0)
    line.remove(dot, 1);
  return line;
}

}  // namespace

QString MakeFieldSymbol(uint16_t nrPola, uint16_t nrPodpola) {
  if (nrPodpola == 0)
    return QString::number(nrPola);
  return QString::number(nrPola) + u'_' + QString::number(nrPodpola);
}

TFormul3SubFieldsArray ParseSubfields(const platform::TStringList& lines, uint16_t fieldNum) {
  TFormul3SubFieldsArray result;
  if (fieldNum == 0)
    return result;
  const QString field = QString::number(fieldNum);
  qsizetype i = lines.IndexOfName(field);
  if (i < 0)
    return result;
  while (i < lines.Count() && lines.Names(i) == field) {
    const QString s = lines.ValueFromIndex(i);
    ++i;
    if (s.isEmpty())
      continue;
    TFormul3SubFieldsRecord record;
    record.nrPola = static_cast<uint16_t>(platform::StrToIntDef(s, 0));
    while (i < lines.Count() &&
           ApplySubfieldLine(record, lines.Names(i), lines.ValueFromIndex(i), s))
      ++i;
    const bool longCaption = record.caption.size() > 23;
    record.caption = CleanCaption(record.caption);
    if (!longCaption || !record.caption.isEmpty())
      result.push_back(std::move(record));
  }
  return result;
}

// Cut as a string list cuts its text: at CR LF, CR or LF, with no empty line
// after a final break.
QStringList TextLines(const QString& text) {
  platform::TStringList list;
  list.SetText(text);
  QStringList lines;
  for (qsizetype i = 0; i < list.Count(); ++i)
    lines.append(list.Strings(i));
  return lines;
}

QString FieldDescription(const platform::TStringList& descriptions, uint16_t nrPola,
                         uint16_t nrPodpola) {
  const QString key = MakeFieldSymbol(nrPola, nrPodpola);
  QStringList values;
  const qsizetype first = descriptions.IndexOfName(key);
  for (qsizetype i = first; first >= 0 && i < descriptions.Count(); ++i) {
    if (descriptions.Names(i) == key)
      values.append(descriptions.ValueFromIndex(i));
  }
  QStringList lines = TextLines(values.join(kCrLf));
  // The printed number of the field ("7.") goes in front of the first line.
  const QString number = QString::number(nrPola);
  for (qsizetype i = 1; i < lines.size(); ++i) {
    if (WithoutFirstDot(lines[i]) == number) {
      lines[0] = lines[i] + u' ' + lines[0];
      lines.removeAt(i);
      break;
    }
  }
  // Of repeated lines the last one stays.
  for (qsizetype i = lines.size() - 1; i >= 1; --i) {
    if (i >= lines.size())
      continue;
    for (qsizetype j = 0; j < i; ++j) {
      if (lines[j].compare(lines[i], Qt::CaseInsensitive) == 0) {
        lines.removeAt(j);
        break;
      }
    }
  }
  return lines.join(kCrLf);
}

}  // namespace blankor::modules
