/*
 * Stores small application tables as sections and keys of an ini database. The setters end with
 * UpdateFiles, while CorrectFieldsDelete leaves its change to a later write. Forms lists carry a
 * version number that decides whether they are read at all. A data stream is kept as plain section
 * lines when these give the text back, otherwise as one Data key, and reading tries that key
 * first. The profile accepts a null database; the other constructors assert that there is one.
 */
#include "store/app_tables.h"

#include <QSet>

#include "core/text/unique_name.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"
#include "store/table_lines.h"

namespace blankor::store {
namespace {

using namespace Qt::StringLiterals;
using platform::TStringList;

const QString kParams = u"Params"_s;
const QString kFormsParamsTable = u"FParams.dta"_s;
const QString kCorrect = u"correct"_s;
const QString kFormsListTable = u"FormsList.dta"_s;
const QString kVersion = u"Ver"_s;
constexpr int32_t kFormsListVersion = 2;
constexpr QChar kLineFeedMark = QChar(0x02D9);

// The methods of the classes that call this use FIniDB without a null test and rely on the check
// made here.
void RequireDataBase(const IntfPtr<core::IIniDataBase>& db, QStringView unit) {
  platform::Assert(db != nullptr, unit, u"Brak bazy danych tabeli.");
}

// Whether the section's lines give the text back as it is (but for a line
// break after the last line): the table skips
// blank and ";" lines, ends the section at a header, keeps one line of a
// name and reads a line named Data as the whole stream.
bool LinesHold(const QString& text, const TStringList& lines) {
  if (text.contains(kLineFeedMark))
    return false;
  QStringList joined;
  QSet<QString> names;
  for (qsizetype i = 0; i < lines.Count(); ++i) {
    const QString& line = lines.Strings(i);
    const QString trimmed = line.trimmed();
    // The name is the part before the first "=", compared without case, so "A=1" and "a=2" clash
    // and the text is refused. A line without "=" is a name as a whole.
    const QString name = line.section(u'=', 0, 0).toCaseFolded();
    if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'[') ||
        name == u"data"_s || names.contains(name))
      return false;
    names.insert(name);
    joined.append(line);
  }
  // The lines' own end after the last one is no part of the text.
  QStringView body(text);
  if (body.endsWith(u"\r\n"))
    body.chop(2);
  // Lines a and b join to "a\r\nb". A text that parted them with a bare line feed does not equal
  // that and is refused.
  return joined.join(u"\r\n"_s) == body;
}

QString FolderSection(const QString& path) {
  // Replacing works in place, hence the copy. "forms\a" and "forms/a" lead to the same section.
  QString section = path;
  return section.replace(u'\\', u'/');
}

}  // namespace

TPelvor_AppProfile::TPelvor_AppProfile(const QString& AAppSymbol,
                                       IntfPtr<core::IIniDataBase> AIniDB)
    : FIniDB(std::move(AIniDB)), FAppSymbol(AAppSymbol) {}

QString TPelvor_AppProfile::UniqueID() {
  if (!FUniqueID.isEmpty())
    return FUniqueID;
  const QString table = u"AppProfile.dta"_s;
  if (FIniDB)
    FUniqueID = FIniDB->ReadString(table, kParams, u"UniqueID"_s, {});
  // Reached without a database, or when the table holds no ID yet. The ID is kept in FUniqueID
  // before any write, so later calls give the same one even when nothing can be stored.
  if (FUniqueID.isEmpty()) {
    FUniqueID = core::NewUniqueName(false);
    if (FIniDB) {
      FIniDB->WriteString(table, kParams, u"UniqueID"_s, FUniqueID);
      FIniDB->UpdateFiles();
    }
  }
  return FUniqueID;
}

TPelvor_FormsParams::TPelvor_FormsParams(IntfPtr<core::IIniDataBase> AIniDB)
    : FIniDB(std::move(AIniDB)) {
  RequireDataBase(FIniDB, u"UPelvor_FormsParams");
}

void TPelvor_FormsParams::CorrectFieldsDelete(const QString& CorrectID) {
  FIniDB->DeleteKey(kFormsParamsTable, kCorrect, CorrectID);
}

QString TPelvor_FormsParams::GetCorrectsFields(const QString& CorrectID) {
  return FIniDB->ReadString(kFormsParamsTable, kCorrect, CorrectID, {});
}

void TPelvor_FormsParams::SetCorrectsFields(const QString& CorrectID, const QString& Value) {
  FIniDB->WriteString(kFormsParamsTable, kCorrect, CorrectID, Value);
  FIniDB->UpdateFiles();
}

TPelvor_FormsListData::TPelvor_FormsListData(IntfPtr<core::IIniDataBase> AIniDB)
    : FIniDB(std::move(AIniDB)) {
  RequireDataBase(FIniDB, u"UPelvor_FormsListData");
}

QString TPelvor_FormsListData::GetAsString(const QString& APath) {
  // A table without the version key reads as 0, which is below 2, so its lists count as absent
  // just as those of version 1 do.
  if (FIniDB->ReadInteger(kFormsListTable, kParams, kVersion, 0) < kFormsListVersion)
    return {};
  TStringList lines;
  FIniDB->ReadSectionValues(kFormsListTable, FolderSection(APath), lines);
  return lines.Text();
}

void TPelvor_FormsListData::SetAsString(const QString& APath, const QString& Value) {
  const QString section = FolderSection(APath);
  TStringList current;
  FIniDB->ReadSectionValues(kFormsListTable, section, current);
  const TStringList lines = LinesOf(Value);
  // Equal lines are not written again, but UpdateFiles still runs, so changes already waiting in
  // the database reach the disk.
  if (!SameLines(current, lines)) {
    FIniDB->WriteSectionValues(kFormsListTable, section, lines);
    FIniDB->WriteInteger(kFormsListTable, kParams, kVersion, kFormsListVersion);
  }
  FIniDB->UpdateFiles();
}

TDataStreamTable::TDataStreamTable(IntfPtr<core::IIniDataBase> AIniDB, QString ADataArea,
                                   QString ATableName)
    : FIniDB(std::move(AIniDB)),
      FDataAreaID(std::move(ADataArea)),
      FTableName(std::move(ATableName)) {
  RequireDataBase(FIniDB, u"UPelvor_DataStreamFile");
}

// Lines come back joined by CR LF, without a line break after the last one.
QString TDataStreamTable::GetAsString(const QString& ASymbol) {
  QString text = FIniDB->ReadString(FTableName, ASymbol, u"Data"_s, {});
  // The section's lines are read only when the Data key is missing or empty.
  if (text.isEmpty()) {
    TStringList lines;
    FIniDB->ReadSectionValues(FTableName, ASymbol, lines);
    text = lines.Text();
    // Text() ends each line with a break, so exactly one is cut: "a\r\nb\r\n" becomes "a\r\nb".
    // With no lines there is nothing to cut.
    text.chop(lines.LineBreak().size() * (lines.Count() > 0 ? 1 : 0));
  }
  return text.replace(kLineFeedMark, u'\n');
}

// A text that the lines cannot hold goes whole into the Data key.
void TDataStreamTable::SetAsString(const QString& ASymbol, const QString& Value) {
  const TStringList lines = LinesOf(Value);
  if (LinesHold(Value, lines)) {
    FIniDB->WriteSectionValues(FTableName, ASymbol, lines);
  } else {
    QString data = Value;
    // CR LF has to become one line feed before lone CRs are changed, or a single break would turn
    // into two. The text "a\r\nb\rc" is stored with two marks and is read back as "a\nb\nc", so
    // the kind of break is not kept.
    data.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n').replace(u'\n', kLineFeedMark);
    // No CR or LF is left in the data by now, which lets the whole text fit into the one value of
    // the Data key.
    FIniDB->WriteSectionValues(FTableName, ASymbol, LinesOf(u"Data="_s + data));
  }
  FIniDB->UpdateFiles();
}

TPelvor_DataStreamFile::TPelvor_DataStreamFile(IntfPtr<core::IIniDataBase> AIniDB,
                                               const QString& ADataArea)
    : TDataStreamTable(std::move(AIniDB), ADataArea, u"DataStream.dta"_s) {}

TPelvor_DataStreamDefaultFile::TPelvor_DataStreamDefaultFile(IntfPtr<core::IIniDataBase> AIniDB,
                                                             const QString& ADataArea)
    : TDataStreamTable(std::move(AIniDB), ADataArea, u"DataStreamDef.dta"_s) {}

}  // namespace blankor::store
