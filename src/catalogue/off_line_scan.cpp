// The folder scan of a forms-folder cache: archives unpacked, module files
// read when new or changed, entries of vanished files dropped and the
// current version of every family marked.
#include <cstdlib>
#include <unordered_set>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "catalogue/dos_date_time.h"
#include "catalogue/module_archive.h"
#include "catalogue/module_cache.h"
#include "catalogue/off_line_files.h"
#include "modules/formul3_dll.h"

using namespace Qt::StringLiterals;

namespace blankor::modules {

namespace {

// One hour in the hour field of a DOS time: a file moved by exactly that
// (a summer-time shift) counts as unchanged.
constexpr int32_t kOneHourShift = 2048;
// A module whose version is above this, sign aside, is marked not current and keeps only the
// excess: 10003 becomes version 3, while 10000 itself stays an ordinary 10000.
constexpr int32_t kNotCurrentOffset = 10000;

// Modules are released through their own Free() and not by delete, also when an exception unwinds
// the owner.
struct FreeModule {
  void operator()(TFormul3DLL* module) const { module->Free(); }
};
using ModulePtr = std::unique_ptr<TFormul3DLL, FreeModule>;

// Serving only its parameters, as a scan reads it; raises when the file is
// no module.
ModulePtr LoadedForScan(const QString& path) {
  ModulePtr module(core::New<TFormul3DLL>());
  // The flag and the path are set while the module is inactive, so both are in place when the last
  // step activates it. If that raises, the ModulePtr still frees the module.
  module->DajParamFOnly = true;
  module->SetActive(false);
  module->SetLibFileName(path);
  module->SetActive(true);
  return module;
}

// An archive as it is now: another file under its name, or the same one
// changed, is another archive.
QString ArchiveKey(const QFileInfo& archive) {
  // Path, size and modification time in milliseconds, one to a line; a change in any of them gives
  // a new key, so a replaced archive is tried again.
  return u"%1\n%2\n%3"_s.arg(archive.absoluteFilePath())
      .arg(archive.size())
      .arg(archive.lastModified().toMSecsSinceEpoch());
}

// The archives a scan refused: said once, and not read again in this
// process while they stay as they were, whichever manager scans the folder.
QSet<QString>& RefusedArchives() {
  static QSet<QString> refused;
  return refused;
}

// "A/1.2" becomes "A12"; the caller's string stays as it was, since the symbol is taken by value.
QString WithoutSeparators(QString symbol) {
  for (QChar c : {u',', u'.', u'/', u'\\'})
    symbol.remove(c);
  return symbol;
}

// Overwrites what the module itself tells. The entry's file name, symbol and presence are left to
// the caller, and FSections must not be null.
void FillEntry(TROffLineFile& entry, TFormul3DLL& module, const QFileInfo& file) {
  entry.FModuleVersion = module.ModuleVersion();
  entry.FFormType = 0;
  entry.FTechnology = 0;
  entry.FFileSize = static_cast<int32_t>(file.size());
  // The same conversion as in ReadModuleInfo, which compares its result with this value to see
  // whether the file changed.
  entry.FFileTime = DateTimeToDosDateTime(file.lastModified());
  entry.FGroupSymbol = WithoutSeparators(module.FormulFamilySymbol());
  entry.FGroupName = module.FormulFamilyCaption();
  entry.FShortTitle = module.FormulShortCaption();
  entry.FTitle = module.FormulCaption();
  const int32_t version = module.FormulVersion();
  // The sign marks a test version and the size carries the number: -10005 gives a test version,
  // number 5, not current.
  entry.FTestVersion = version < 0 ? 1 : 0;
  entry.FDateStart = module.FormulDataWaznosciOd();
  entry.FDateEnd = module.FormulDataDaznosciDo();
  const int32_t v = std::abs(version);
  if (v < kNotCurrentOffset + 1) {
    entry.FIntVersion = v;
  } else {
    entry.FIntVersion = v - kNotCurrentOffset;
    entry.FIsNotCurrent = true;
  }
  entry.FDataStreamDefault = module.DataStreamDefault();
  // Emptied first, so that reading a changed module again does not double its sections. Each group
  // then gets the full set of subgroups: 2 groups and 3 subgroups make 6 leaves.
  entry.FSections->Clear();
  const platform::TStringList& groups = module.FormulGroups();
  const platform::TStringList& subgroups = module.FormulSubgroups();
  for (qsizetype g = 0; g < groups.Count(); ++g) {
    TFormSection_ver1_0* group = entry.FSections->AddSubSection(groups.Strings(g));
    for (qsizetype s = 0; s < subgroups.Count(); ++s)
      group->AddSubSection(subgroups.Strings(s));
  }
}

}  // namespace

// The state of one Update call, handed by reference through its steps. Unpacking and the full
// folder read share the counters, and the progress callee can change `stop`.
struct TOffLineFiles::TScan {
  QString folder;
  IPelvor_UpdateProgress* progress = nullptr;
  bool fetch = false;
  int32_t total = 0;
  int32_t position = 0;
  bool stop = false;
  // File names of entries that a newly read file of their symbol displaced.
  QStringList displaced;
};

// Without a progress callee nothing is counted and the scan cannot be stopped.
bool TOffLineFiles::Step(TScan& scan, bool scanning, bool unpacking) {
  if (scan.progress == nullptr)
    return false;
  ++scan.position;
  scan.progress->Work(scanning, unpacking, scan.fetch, scan.total, scan.position, scan.stop);
  return scan.stop;
}

void TOffLineFiles::Update(const QString& folder, const QString& fileMask, bool fullScan,
                           bool unpack, IPelvor_UpdateProgress* progress) {
  FreeModuleCache();
  TScan scan;
  // The closing slash lets file names be appended directly.
  scan.folder = QDir(folder).absolutePath() + u'/';
  scan.progress = progress;
  if (!QDir().mkpath(scan.folder))
    return;
  if (fullScan) {
    // A scan of one file leaves what it knows of the others.
    for (const auto& entry : List) {
      if (fileMask.isEmpty() || QDir::match(fileMask, entry->FFileName))
        entry->FFileExists = false;
    }
  }
  // Unpacking comes before the folder is listed, so a full scan finds the modules from the
  // archives among the other files. Without a full scan only those modules are read, by the loop
  // below.
  if (unpack || fullScan) {
    const QStringList modules = UnpackArchives(scan);
    for (qsizetype i = 0; !fullScan && i < modules.size(); ++i) {
      const QFileInfo file(scan.folder + modules[i]);
      if (file.isFile())
        ReadModuleInfo(scan, file);
      if (Step(scan, true, false))
        break;
    }
  }
  // The order matters: reading settles which files are present, the removal relies on that, and
  // the marking should see only the entries that remain.
  if (fullScan) {
    ReadFullFolder(scan, fileMask);
    RemoveMissingDuplicates(scan);
    MarkCurrentVersions();
  }
  // The closing call passes `stop` as true to tell the callee that the scan is over; it is left
  // out when there was nothing to count.
  scan.stop = true;
  if (progress != nullptr && scan.total > 0)
    progress->Work(true, false, scan.fetch, scan.total, scan.position, scan.stop);
}

QStringList TOffLineFiles::UnpackArchives(TScan& scan) {
  SweepUnpackingFolders(scan.folder);
  QStringList modules;
  QFileInfoList archives =
      QDir(scan.folder)
          .entryInfoList({u"*.KXZ"_s}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  archives.removeIf(
      [](const QFileInfo& archive) { return RefusedArchives().contains(ArchiveKey(archive)); });
  if (archives.isEmpty())
    return modules;
  // An archive that cannot be listed adds nothing to the total but is still tried below, where its
  // failure is reported.
  for (const QFileInfo& archive : archives) {
    if (const auto names = ListArchive(archive.filePath()))
      scan.total += static_cast<int32_t>(names->size());
  }
  // The callee may ask to stop already here, and then no archive is extracted.
  if (scan.total > 0 && scan.progress != nullptr) {
    bool fetch = false;
    scan.progress->Work(false, true, fetch, scan.total, 0, scan.stop);
  }
  for (const QFileInfo& archive : archives) {
    if (scan.stop)
      break;
    const TArchiveResult result =
        ExtractModuleArchive(archive.filePath(), scan.folder, true, ReadsAsModule,
                             [&] { return Step(scan, false, true); });
    if (!result.ok) {
      RefusedArchives().insert(ArchiveKey(archive));
      AddError(
          u"Nie można rozpakować archiwum %1 (%2). Archiwum zostaje w folderze "
          u"formularzy."_s.arg(archive.fileName(), result.failure));
    }
    for (const QString& name : result.refused)
      AddError(
          u"Plik %1 z archiwum %2 nie jest poprawnym modułem formularza i został usunięty."_s.arg(
              name, archive.fileName()));
    for (const QString& name : result.withheld)
      AddError(
          u"Plik %1 z archiwum %2 nie został zainstalowany: w archiwum nie ma poprawnego "
          u"modułu formularza."_s.arg(name, archive.fileName()));
    for (const QString& error : result.moveErrors)
      AddError(error);
    // Only module files are handed back, "a.kxf" as well as "A.KXF".
    for (const QString& name : result.names) {
      if (QFileInfo(name).suffix().compare(u"KXF"_s, Qt::CaseInsensitive) == 0)
        modules << name;
    }
  }
  return modules;
}

void TOffLineFiles::ReadFullFolder(TScan& scan, const QString& fileMask) {
  const QFileInfoList files =
      QDir(scan.folder)
          .entryInfoList({fileMask.isEmpty() ? u"*.KXF"_s : fileMask},
                         QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  // The counters start afresh for this phase. A stop asked for during unpacking is dropped too:
  // the entries are already marked missing, and only this reading marks them present again.
  scan.total = static_cast<int32_t>(files.size());
  scan.position = 0;
  scan.stop = false;
  for (const QFileInfo& file : files) {
    ReadModuleInfo(scan, file);
    if (Step(scan, true, false))
      break;
  }
}

// Goes through the same loading and filling as ReadModuleInfo, on an entry thrown away afterwards,
// so a file is judged by what the scan will really read.
std::optional<int32_t> ModuleIntVersion(const QString& path) {
  try {
    const ModulePtr module = LoadedForScan(path);
    TROffLineFile entry;
    entry.FSymbol = module->FormulSymbol();
    FillEntry(entry, *module, QFileInfo(path));
    return entry.FIntVersion;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool ReadsAsModule(const QString& path) {
  return ModuleIntVersion(path).has_value();
}

void TOffLineFiles::ReadModuleInfo(TScan& scan, const QFileInfo& file) {
  TROffLineFile* entry = DataOfFileName(file.fileName());
  const int32_t time = DateTimeToDosDateTime(file.lastModified());
  if (entry != nullptr) {
    entry->FFileExists = true;
    // Widened to 64 bits so the subtraction cannot overflow. A move from 10:00 to 11:00 differs by
    // 2048; one across midnight also changes the day field, so that file is read again.
    const int64_t difference = std::abs(int64_t{entry->FFileTime} - time);
    // Version 0 means that no module was read for the entry yet, so its file is read even if time
    // and size agree.
    if (entry->FModuleVersion != 0 && (difference == 0 || difference == kOneHourShift) &&
        entry->FFileSize == file.size())
      return;
  }
  try {
    const ModulePtr module = LoadedForScan(file.filePath());
    if (entry == nullptr) {
      // The lookup precedes AddEntry, so it can find only an older entry. Its name is noted and
      // not its pointer, because a later unreadable file may remove entries.
      const QString symbol = module->FormulSymbol();
      if (const TROffLineFile* previous = EntryBySymbol(symbol))
        scan.displaced << previous->FFileName;
      entry = AddEntry(file.fileName(), symbol, true);
    }
    FillEntry(*entry, *module, file);
  } catch (const std::exception&) {
    // A known file that no longer reads loses its entry, as does a new one that fails while being
    // filled. `entry` is still null when a new file failed to load.
    RemoveByData(entry);
    AddError(u"Plik %1 nie jest poprawnym modułem formularza i został pominięty."_s.arg(
        file.fileName()));
  }
}

void TOffLineFiles::RemoveMissingDuplicates(TScan& scan) {
  std::unordered_set<const TROffLineFile*> doomed;
  // Entries are first collected and then removed together, so the list does not change while it is
  // walked. A missing entry whose symbol no present file has is kept.
  for (const QString& name : scan.displaced) {
    const TROffLineFile* entry = DataOfFileName(name);
    if (entry != nullptr && !entry->FFileExists)
      doomed.insert(entry);
  }
  // Of the present files only, as they are now.
  RebuildSortLists();
  for (auto it = List.rbegin(); it != List.rend(); ++it) {
    const TROffLineFile* entry = it->get();
    if (!entry->FFileExists && EntryBySymbol(entry->FSymbol) != nullptr)
      doomed.insert(entry);
  }
  RemoveAll(doomed);
}

void TOffLineFiles::MarkCurrentVersions() {
  // The walk below takes neighbours with an equal group symbol as one family. Only present files
  // are in this list, so missing entries keep their flags.
  EnsureSortLists();
  std::vector<TROffLineFile*> group;
  int32_t max = 0;
  const auto close = [&] {
    for (TROffLineFile* member : group) {
      const int32_t v = std::abs(member->FIntVersion);
      // With versions 3, 5 and 4 in a family the maximum is 5: 3 and 4 become not current and 5
      // the last current. Entries sharing the maximum are all marked, and a maximum of 10000 or
      // more leaves the family without a last current one.
      if (v > kNotCurrentOffset || v < max)
        member->FIsNotCurrent = true;
      member->FIsLastCurrent = max < kNotCurrentOffset && v == max;
    }
    group.clear();
    max = 0;
  };
  for (auto it = SortListBySymbol.rbegin(); it != SortListBySymbol.rend(); ++it) {
    if (!group.empty() && group.front()->FGroupSymbol != (*it)->FGroupSymbol)
      close();
    group.push_back(*it);
    max = std::max(max, std::abs((*it)->FIntVersion));
  }
  // The last group is closed like the others.
  close();
}

}  // namespace blankor::modules
