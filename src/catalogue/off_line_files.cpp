#include "catalogue/off_line_files.h"

#include <algorithm>
#include <cmath>

#include "platform/string_list.h"

using namespace Qt::StringLiterals;

namespace blankor::modules {

namespace {

const QString kDateFormat = u"yyyy-MM-dd"_s;
const QString kDirDateFormat = u"yyyy-MM-dd hh:mm:ss"_s;
const QString kDatesLine = u"ActualDate"_s;

int32_t Number(const QString& text) {
  bool ok = false;
  const int32_t value = text.toInt(&ok);
  return ok ? value : 0;
}

platform::TDateTime DateOf(const QString& text) {
  const QDate date = QDate::fromString(text, kDateFormat);
  return date.isValid() ? platform::DateToDateTime(date) : 0;
}

QString DateText(platform::TDateTime value) {
  return platform::DateTimeToQDate(value).toString(kDateFormat);
}

int CompareNoCase(const QString& a, const QString& b) {
  return QString::compare(a, b, Qt::CaseInsensitive);
}

QString FileNameOnly(const QString& name) {
  const qsizetype slash = std::max(name.lastIndexOf(u'\\'), name.lastIndexOf(u'/'));
  return name.mid(slash + 1);
}

QString EntryText(const TROffLineFile& e) {
  platform::TStringList items;
  items.Add(u"SY="_s + e.FSymbol);
  if (e.FFileExists)
    items.Add(u"OL=1"_s);
  items.Add(u"FS="_s + QString::number(e.FFileSize));
  items.Add(u"FT="_s + QString::number(e.FFileTime));
  items.Add(u"AFT="_s + QString::number(e.FActualFileTime));
  items.Add(u"FE="_s + QString::number(e.FFormType));
  items.Add(u"IV="_s + QString::number(e.FIntVersion));
  if (e.FTestVersion != 0)
    items.Add(u"TV="_s + QString::number(e.FTestVersion));
  if (e.FTechnology != 0)
    items.Add(u"TC="_s + QString::number(e.FTechnology));
  items.Add(u"GN="_s + e.FGroupName);
  items.Add(u"GS="_s + e.FGroupSymbol);
  items.Add(u"TI="_s + e.FTitle);
  items.Add(u"ST="_s + e.FShortTitle);
  if (e.FDateStart != 0)
    items.Add(u"DS="_s + DateText(e.FDateStart));
  if (e.FDateEnd != 0)
    items.Add(u"DE="_s + DateText(e.FDateEnd));
  if (e.FIsNotCurrent)
    items.Add(u"NC=1"_s);
  items.Add(u"SE="_s + e.FSections->SectionText());
  items.Add(u"MV="_s + QString::number(e.FModuleVersion));
  return e.FFileName + u'=' + items.CommaText();
}

void ReadEntryItem(TROffLineFile& e, const QString& key, const QString& value) {
  if (key == u"SY")
    e.FSymbol = value;
  else if (key == u"OL")
    e.FFileExists = value == u"1";
  else if (key == u"FS")
    e.FFileSize = Number(value);
  else if (key == u"FT")
    e.FFileTime = Number(value);
  else if (key == u"AFT")
    e.FActualFileTime = Number(value);
  else if (key == u"FE")
    e.FFormType = Number(value);
  else if (key == u"IV")
    e.FIntVersion = Number(value);
  else if (key == u"TV")
    e.FTestVersion = static_cast<uint8_t>(Number(value));
  else if (key == u"TC")
    e.FTechnology = Number(value);
  else if (key == u"GN")
    e.FGroupName = value;
  else if (key == u"GS")
    e.FGroupSymbol = value;
  else if (key == u"TI")
    e.FTitle = value;
  else if (key == u"ST")
    e.FShortTitle = value;
  else if (key == u"DS")
    e.FDateStart = DateOf(value);
  else if (key == u"DE")
    e.FDateEnd = DateOf(value);
  else if (key == u"NC")
    e.FIsNotCurrent = value == u"1";
  else if (key == u"SE")
    e.FSections->ParseSectionText(value);
  else if (key == u"MV")
    e.FModuleVersion = Number(value);
}

}  // namespace

TROffLineFile::TROffLineFile() : FSections(core::New<TFormSection_ver1_0>()) {}

TOffLineFiles::~TOffLineFiles() {
  Clear();
}

void TOffLineFiles::Clear() {
  SortList.clear();
  SortListBySymbol.clear();
  FSortListsValid = false;
  List.clear();
}

void TOffLineFiles::RebuildSortLists() {
  SortList.clear();
  SortListBySymbol.clear();
  for (const auto& entry : List) {
    SortList.push_back(entry.get());
    if (entry->FFileExists)
      SortListBySymbol.push_back(entry.get());
  }
  std::stable_sort(SortList.begin(), SortList.end(), [](const auto* a, const auto* b) {
    return CompareNoCase(a->FFileName, b->FFileName) < 0;
  });
  std::stable_sort(
      SortListBySymbol.begin(), SortListBySymbol.end(),
      [](const auto* a, const auto* b) { return CompareNoCase(a->FSymbol, b->FSymbol) < 0; });
  FSortListsValid = true;
}

void TOffLineFiles::EnsureSortLists() {
  if (!FSortListsValid || SortList.size() != List.size())
    RebuildSortLists();
}

TROffLineFile* TOffLineFiles::DataOfFileName(const QString& name) {
  EnsureSortLists();
  const auto at = std::lower_bound(SortList.begin(), SortList.end(), name,
                                   [](const TROffLineFile* entry, const QString& key) {
                                     return CompareNoCase(entry->FFileName, key) < 0;
                                   });
  return at != SortList.end() && CompareNoCase((*at)->FFileName, name) == 0 ? *at : nullptr;
}

TROffLineFile* TOffLineFiles::EntryBySymbol(const QString& symbol) {
  EnsureSortLists();
  const auto at = std::lower_bound(SortListBySymbol.begin(), SortListBySymbol.end(), symbol,
                                   [](const TROffLineFile* entry, const QString& key) {
                                     return CompareNoCase(entry->FSymbol, key) < 0;
                                   });
  return at != SortListBySymbol.end() && CompareNoCase((*at)->FSymbol, symbol) == 0 ? *at : nullptr;
}

TROffLineFile* TOffLineFiles::AddEntry(const QString& fileName) {
  auto& entry = List.emplace_back(std::make_unique<TROffLineFile>());
  entry->FFileName = fileName;
  FSortListsValid = false;
  return entry.get();
}

void TOffLineFiles::RemoveByData(TROffLineFile* entry) {
  if (entry == nullptr)
    return;
  std::erase(SortList, entry);
  std::erase(SortListBySymbol, entry);
  std::erase_if(List, [entry](const auto& held) { return held.get() == entry; });
}

QString TOffLineFiles::GetErrorText(int32_t index) const {
  return index >= 0 && index < FErrors.size() ? FErrors[index] : QString();
}

void TOffLineFiles::AddError(const QString& text) {
  if (!FErrors.contains(text))
    FErrors << text;
}

void TOffLineFiles::SetInternetSettings(const core::TKemoLIBInternetSettings* settings) {
  if (settings == nullptr) {
    FInternetSettings.reset();
    return;
  }
  if (!FInternetSettings)
    FInternetSettings = std::make_unique<core::TKemoLIBInternetSettings>();
  FInternetSettings->SetAsString(settings->asString());
}

QString TOffLineFiles::DirDateText(platform::TDateTime value) {
  return platform::DateTimeToQDateTime(value).toString(kDirDateFormat);
}

QString TOffLineFiles::AsString() const {
  QString text;
  if (FActualDate + FLastDirDate + FLastOnlineDate != 0) {
    platform::TStringList items;
    items.Add(QString::number(FActualDate));
    items.Add(DirDateText(FLastDirDate));
    if (FLastOnlineDate != 0)
      items.Add(QString::number(FLastOnlineDate, 'g', 15));
    text += kDatesLine + u'=' + items.CommaText() + u"\r\n"_s;
  }
  for (const auto& entry : List)
    text += EntryText(*entry) + u"\r\n"_s;
  return text;
}

void TOffLineFiles::SetAsString(const QString& text) {
  if (text == AsString())
    return;
  platform::TStringList lines;
  lines.SetText(text);
  for (qsizetype i = 0; i < lines.Count(); ++i) {
    const QString name = lines.Names(i);
    const QString value = lines.ValueFromIndex(i);
    platform::TStringList items;
    items.SetCommaText(value);
    if (name == kDatesLine) {
      FLastOnlineDate = 0;
      FActualDate = items.Count() > 0 ? Number(items.Strings(0).trimmed()) : 0;
      const QDateTime dir = items.Count() > 1
                                ? QDateTime::fromString(items.Strings(1).trimmed(), kDirDateFormat)
                                : QDateTime();
      FLastDirDate = dir.isValid() ? platform::DateTimeToDateTime(dir) : 0;
      bool ok = false;
      const double online = items.Count() > 2 ? items.Strings(2).trimmed().toDouble(&ok) : 0;
      FLastOnlineDate = ok && std::isfinite(online) ? online : 0;
      continue;
    }
    // A line that names no file is no entry, nor one whose file name would
    // be written as the dates line.
    const QString fileName = FileNameOnly(name);
    if (fileName.isEmpty() || fileName == kDatesLine)
      continue;
    TROffLineFile* entry = AddEntry(fileName);
    for (qsizetype k = 0; k < items.Count(); ++k) {
      const QString& item = items.Strings(k);
      const qsizetype eq = item.indexOf(u'=');
      if (eq > 0)
        ReadEntryItem(*entry, item.left(eq), item.mid(eq + 1));
    }
  }
}

}  // namespace blankor::modules
