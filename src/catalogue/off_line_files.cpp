/*
 * Keeps the catalogue's cache of form files, with its dates, in memory and turns it into text and
 * back, one line for each file. The list of entries owns them; two sorted lists of plain pointers,
 * by file name and by symbol, serve the lookups by bisection. Lookups and additions first make
 * sure the sorted lists are current, and additions and removals then keep them so, while reading a
 * text marks them stale for the next use. The writer and the reader of a line share their item
 * keys and date formats, so a change to one needs the other.
 */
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

// Text that is no whole number, or one outside 32 bits, reads as 0 instead of failing the line.
int32_t Number(const QString& text) {
  bool ok = false;
  const int32_t value = text.toInt(&ok);
  return ok ? value : 0;
}

// 0 stands for no date, and the writer leaves out a date of 0, so an unreadable date is gone when
// the cache is next written.
platform::TDateTime DateOf(const QString& text) {
  const QDate date = QDate::fromString(text, kDateFormat);
  return date.isValid() ? platform::DateToDateTime(date) : 0;
}

QString DateText(platform::TDateTime value) {
  return platform::DateTimeToQDate(value).toString(kDateFormat);
}

// Sorting and searching both compare through this function; bisection finds entries only while the
// two agree on the order.
int CompareNoCase(const QString& a, const QString& b) {
  return QString::compare(a, b, Qt::CaseInsensitive);
}

QString FileNameOnly(const QString& name) {
  const qsizetype slash = std::max(name.lastIndexOf(u'\\'), name.lastIndexOf(u'/'));
  return name.mid(slash + 1);
}

// A file name that the line's "=" or its quotes would cut, or a line break
// would split, stands quoted, its quotes doubled.
bool NameNeedsQuotes(const QString& name) {
  return std::any_of(name.begin(), name.end(),
                     [](QChar c) { return c == u'=' || c == u'"' || c.unicode() < 0x20; });
}

QString LineName(const QString& name) {
  if (!NameNeedsQuotes(name))
    return name;
  return u'"' + QString(name).replace(u"\""_s, u"\"\""_s) + u'"';
}

// The lines of a cache text: a line break inside double quotes belongs to
// the quoted item, as the comma text writes it.
std::vector<QStringView> CacheLines(QStringView text) {
  // The lines are views into `text`, which must stay alive while they are used.
  std::vector<QStringView> lines;
  bool quoted = false;
  qsizetype start = 0;
  for (qsizetype at = 0; at < text.size(); ++at) {
    const QChar c = text[at];
    if (c == u'"') {
      // A doubled quote inside a quoted item flips this twice and so leaves the state as it was.
      quoted = !quoted;
    } else if (!quoted && (c == u'\r' || c == u'\n')) {
      lines.push_back(text.sliced(start, at - start));
      // A carriage return and line feed count as one break, so no empty line appears between two
      // entries.
      if (c == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n')
        ++at;
      start = at + 1;
    }
  }
  // Keeps a last line that has no break after it, or one whose quote was left open.
  if (start < text.size())
    lines.push_back(text.sliced(start));
  return lines;
}

// A line's name and value: a quoted name is read up to its closing quote,
// a plain one up to the first "="; a line without "=" has neither.
std::pair<QString, QStringView> SplitLine(QStringView line) {
  qsizetype equals = -1;
  if (line.startsWith(u'"')) {
    qsizetype at = 1;
    while (at < line.size()) {
      // A doubled quote is part of the name, so both characters are stepped over and only a single
      // one closes it.
      if (line[at] == u'"' && at + 1 < line.size() && line[at + 1] == u'"') {
        at += 2;
      } else if (line[at] == u'"') {
        // Searched from behind the closing quote, so an equals sign within the name does not cut
        // it: "a=b.kxf"=SY=X splits into a=b.kxf and SY=X.
        equals = line.indexOf(u'=', at + 1);
        break;
      } else {
        ++at;
      }
    }
    if (equals < 0)
      return {};
    // The name is read as comma text, which takes off the outer quotes and halves the doubled
    // ones, undoing LineName.
    platform::TStringList name;
    name.SetCommaText(line.first(equals).toString());
    return {name.Count() > 0 ? name.Strings(0) : QString(), line.sliced(equals + 1)};
  }
  equals = line.indexOf(u'=');
  if (equals < 0)
    return {};
  return {line.first(equals).toString(), line.sliced(equals + 1)};
}

QString EntryText(const TROffLineFile& e) {
  platform::TStringList items;
  items.Add(u"SY="_s + e.FSymbol);
  // Flags, and further down some numbers and dates, are written only when set; an item that is
  // absent leaves a newly read entry's field at its initial value.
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
  return LineName(e.FFileName) + u'=' + items.CommaText();
}

// Keys are matched with their letter case, and an unknown one is passed over, so a text with
// further items still reads.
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

// Without sections given, an entry gets an object of its own, because writing and reading an entry
// use FSections without a null check.
TROffLineFile::TROffLineFile(IntfPtr<TFormSection_ver1_0> sections)
    : FSections(sections ? std::move(sections)
                         : IntfPtr<TFormSection_ver1_0>(core::New<TFormSection_ver1_0>())) {}

TOffLineFiles::~TOffLineFiles() {
  Clear();
}

void TOffLineFiles::Clear() {
  // The sorted lists point to entries that List owns, so they are emptied before the entries are
  // destroyed.
  SortList.clear();
  SortListBySymbol.clear();
  FSortListsValid = false;
  List.clear();
}

bool TOffLineFiles::ByName(const TROffLineFile* a, const TROffLineFile* b) {
  return CompareNoCase(a->FFileName, b->FFileName) < 0;
}

bool TOffLineFiles::BySymbol(const TROffLineFile* a, const TROffLineFile* b) {
  return CompareNoCase(a->FSymbol, b->FSymbol) < 0;
}

void TOffLineFiles::RebuildSortLists() {
  SortList.clear();
  SortListBySymbol.clear();
  for (const auto& entry : List) {
    SortList.push_back(entry.get());
    // Only entries whose file exists are listed by symbol, so a lookup by symbol passes over the
    // others.
    if (entry->FFileExists)
      SortListBySymbol.push_back(entry.get());
  }
  // The stable sort keeps entries of equal name in the order of List, so a lookup, which takes the
  // first match, finds the one added earliest.
  std::stable_sort(SortList.begin(), SortList.end(), ByName);
  std::stable_sort(SortListBySymbol.begin(), SortListBySymbol.end(), BySymbol);
  FSortListsValid = true;
}

void TOffLineFiles::EnsureSortLists() {
  // The comparison of sizes also catches entries put into or taken out of List without clearing
  // the flag.
  if (!FSortListsValid || SortList.size() != List.size())
    RebuildSortLists();
}

// Bisects SortList as it stands; being const it cannot rebuild it, so the caller runs
// EnsureSortLists first.
TROffLineFile* TOffLineFiles::FindByName(const QString& name) const {
  const auto at = std::lower_bound(SortList.begin(), SortList.end(), name,
                                   [](const TROffLineFile* entry, const QString& key) {
                                     return CompareNoCase(entry->FFileName, key) < 0;
                                   });
  // The bisection gives the first name not below the one sought, which may be a different name,
  // hence the second comparison.
  return at != SortList.end() && CompareNoCase((*at)->FFileName, name) == 0 ? *at : nullptr;
}

TROffLineFile* TOffLineFiles::DataOfFileName(const QString& name) {
  EnsureSortLists();
  return FindByName(name);
}

TROffLineFile* TOffLineFiles::EntryBySymbol(const QString& symbol) {
  EnsureSortLists();
  const auto at = std::lower_bound(SortListBySymbol.begin(), SortListBySymbol.end(), symbol,
                                   [](const TROffLineFile* entry, const QString& key) {
                                     return CompareNoCase(entry->FSymbol, key) < 0;
                                   });
  return at != SortListBySymbol.end() && CompareNoCase((*at)->FSymbol, symbol) == 0 ? *at : nullptr;
}

TROffLineFile* TOffLineFiles::AddEntry(const QString& fileName, const QString& symbol,
                                       bool present) {
  // Has to come before the entry joins List: a rebuild after that would already take it in, and
  // the insertions below would list it twice.
  EnsureSortLists();
  auto& entry = List.emplace_back(std::make_unique<TROffLineFile>());
  entry->FFileName = fileName;
  entry->FSymbol = symbol;
  entry->FFileExists = present;
  // Placed into the sorted lists, which stay valid: no lookup sorts again.
  SortList.insert(std::upper_bound(SortList.begin(), SortList.end(), entry.get(), ByName),
                  entry.get());
  // The upper bound puts the entry behind its equals, the same order a full stable sort would
  // give.
  if (present)
    SortListBySymbol.insert(
        std::upper_bound(SortListBySymbol.begin(), SortListBySymbol.end(), entry.get(), BySymbol),
        entry.get());
  return entry.get();
}

void TOffLineFiles::RemoveByData(TROffLineFile* entry) {
  if (entry != nullptr)
    RemoveAll({entry});
}

void TOffLineFiles::RemoveAll(const std::unordered_set<const TROffLineFile*>& entries) {
  if (entries.empty())
    return;
  const auto doomed = [&](const TROffLineFile* entry) { return entries.contains(entry); };
  // The pointers leave the sorted lists before List destroys the entries. As the same entries go
  // from all of them, lists that were valid stay valid without a new sort.
  std::erase_if(SortList, doomed);
  std::erase_if(SortListBySymbol, doomed);
  std::erase_if(List, [&](const auto& held) { return doomed(held.get()); });
}

QString TOffLineFiles::GetErrorText(int32_t index) const {
  return index >= 0 && index < FErrors.size() ? FErrors[index] : QString();
}

void TOffLineFiles::AddError(const QString& text) {
  // A text already held is not added again, so an error met for many files shows once.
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
  // The settings are carried over as text into an object of this class's own, so the caller keeps
  // its own.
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
    // The third item is written only when there is such a date; the reader takes a missing one as
    // 0.
    if (FLastOnlineDate != 0)
      items.Add(QString::number(FLastOnlineDate, 'g', 15));
    text += kDatesLine + u'=' + items.CommaText() + u"\r\n"_s;
  }
  for (const auto& entry : List)
    text += EntryText(*entry) + u"\r\n"_s;
  return text;
}

void TOffLineFiles::SetAsString(const QString& text) {
  // Reading adds entries behind those already in List, so a text equal to the present one must
  // stop here or its entries would be doubled.
  if (text == AsString())
    return;
  // Read apart first: a text that raises leaves the cache as it was.
  int32_t actualDate = FActualDate;
  platform::TDateTime lastDirDate = FLastDirDate;
  platform::TDateTime lastOnlineDate = FLastOnlineDate;
  std::vector<std::unique_ptr<TROffLineFile>> entries;
  for (const QStringView line : CacheLines(text)) {
    const auto [name, value] = SplitLine(line);
    platform::TStringList items;
    items.SetCommaText(value.toString());
    // A text without this line keeps the present dates; with it, a part that is missing or
    // unreadable becomes 0.
    if (name == kDatesLine) {
      actualDate = items.Count() > 0 ? Number(items.Strings(0).trimmed()) : 0;
      const QDateTime dir = items.Count() > 1
                                ? QDateTime::fromString(items.Strings(1).trimmed(), kDirDateFormat)
                                : QDateTime();
      lastDirDate = dir.isValid() ? platform::DateTimeToDateTime(dir) : 0;
      bool ok = false;
      const double online = items.Count() > 2 ? items.Strings(2).trimmed().toDouble(&ok) : 0;
      lastOnlineDate = ok && std::isfinite(online) ? online : 0;
      continue;
    }
    // A line that names no file is no entry, nor one whose file name would
    // be written as the dates line, nor one with a NUL, which no file name
    // holds and which ends the comma text it would be written into.
    const QString fileName = FileNameOnly(name);
    if (fileName.isEmpty() || fileName == kDatesLine || fileName.contains(QChar(0)))
      continue;
    auto& entry = entries.emplace_back(std::make_unique<TROffLineFile>());
    entry->FFileName = fileName;
    for (qsizetype k = 0; k < items.Count(); ++k) {
      const QString& item = items.Strings(k);
      const qsizetype eq = item.indexOf(u'=');
      // Split at the first equals sign, so a value may hold more of them: TI=a=b gives the key TI
      // and the value a=b. An item with no key before the sign is passed over.
      if (eq > 0)
        ReadEntryItem(*entry, item.left(eq), item.mid(eq + 1));
    }
  }
  // From here on nothing is parsed, so the dates and entries change only once the whole text has
  // been read.
  FActualDate = actualDate;
  FLastDirDate = lastDirDate;
  FLastOnlineDate = lastOnlineDate;
  for (auto& entry : entries)
    List.push_back(std::move(entry));
  FSortListsValid = false;
}

}  // namespace blankor::modules
