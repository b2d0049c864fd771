/*
 * Keeps INI tables by name and passes reads and writes to them, opening a table on first use as a
 * cached file or as a registry key. Changes to file tables stay pending until UpdateFiles merges
 * them into their files. Changes that cannot be written are parked in a temporary folder and
 * become pending again when their table is next opened or the recovery timer finds them. These
 * paths share the table list, the failure marks, the last error and the temporary mode, which sets
 * the timer's pace. Recovery starts once both the folder and the database name are known.
 */
#include "core/ini/ini_database.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <exception>
#include <vector>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/files/answering_write.h"
#include "core/files/path_policy.h"
#include "platform/exceptions.h"
#include "platform/registry_hives.h"

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;
using platform::TDateTime;
using platform::TStringList;

// The timer's pace while nothing is known to be parked, and below it the quicker one of temporary
// mode.
constexpr uint32_t kIdleCheckInterval = 60'000;
constexpr uint32_t kTemporaryCheckInterval = 10'000;
constexpr qint64 kRefreshPause = 1'000;
const QString kPendingSuffix = u".TEMP"_s;

// The list is made on first use, so a database constructed early in the program still finds it
// ready. Constructor and destructor keep it, and ShutDownIniDataBases expects it empty.
std::vector<const TINIDataBase*>& OpenIniDataBases() {
  static std::vector<const TINIDataBase*> databases;
  return databases;
}

// A plain table name stays inside the database folder.
bool IsPlainTableName(const QString& name) {
  // "." and ".." hold no separator yet would lead to the folder itself or its parent, so they are
  // refused by name.
  return !name.isEmpty() && name != u"."_s && name != u".."_s && !name.contains(u'/') &&
         !name.contains(u'\\');
}

// Listed by exact name: a pending-changes file is found under the very name
// it was written with, and deleted under it too.
QStringList PendingFileNames(const QDir& folder) {
  return folder.entryList({u"*"_s + kPendingSuffix}, QDir::Files | QDir::CaseSensitive);
}

// Each process parks its changes in a file of its own, "<table>.<process
// id>.TEMP", so that two programs sharing a store never write over or take
// each other's; "<table>.TEMP" is an older run's.
QString OwnPendingSuffix() {
  return u"."_s + QString::number(QCoreApplication::applicationPid()) + kPendingSuffix;
}

struct TParkedFile {
  QString table;
  qint64 process = 0;  // 0: an older run's
};

// "klienci.4321.TEMP" gives table "klienci" and process 4321. "klienci.TEMP" has no dot left once
// the suffix is cut, and the "ini" of "klienci.ini.TEMP" is no number, so in both the whole stem
// is the table and the process is 0. The name must end with the suffix, whose length is cut
// unchecked.
TParkedFile ParkedFileOf(const QString& fileName) {
  const QString stem = fileName.chopped(kPendingSuffix.size());
  const qsizetype dot = stem.lastIndexOf(u'.');
  bool number = false;
  const qint64 process = dot > 0 ? stem.mid(dot + 1).toLongLong(&number) : 0;
  if (!number || process <= 0)
    return {stem, 0};
  return {stem.left(dot), process};
}

// A file parked by a program still running is that program's to write.
bool ParkedByAnotherLiveProcess(const TParkedFile& parked) {
  if (parked.process == 0 || parked.process == QCoreApplication::applicationPid())
    return false;
  // Signal 0 delivers nothing and only asks whether the process exists. EPERM also means that it
  // does, under a user this program may not signal.
  return ::kill(static_cast<pid_t>(parked.process), 0) == 0 || errno == EPERM;
}

// Stored names keep whatever letter case they were once written in, which
// Windows ignored: a file of the folder under another case is the one meant.
QString ExistingName(const QString& folder, const QString& name) {
  // The exact name goes first, so two files differing only in case stay distinct tables on disk. A
  // name found under no case comes back as given and becomes the name of a new file.
  if (QFileInfo::exists(folder + name))
    return name;
  const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden);
  const auto found = std::find_if(entries.begin(), entries.end(), [&](const QString& entry) {
    return entry.compare(name, Qt::CaseInsensitive) == 0;
  });
  return found != entries.end() ? *found : name;
}

// The files beside pending changes that are gone, as a parking that failed
// or was broken off left them; another running program's are its own.
void RemoveOrphanCompanions(const QDir& folder) {
  const QStringList companions = folder.entryList({u"*"_s + PendingBasesFileName(kPendingSuffix),
                                                   u"*"_s + PendingErasedFileName(kPendingSuffix)},
                                                  QDir::Files | QDir::CaseSensitive);
  for (const QString& name : companions) {
    // Cut just after the last ".TEMP", a companion's name becomes that of its pending file:
    // "klienci.4321.TEMP.erased" gives "klienci.4321.TEMP", from which the owning process can be
    // read as well.
    const QString pending = name.left(name.lastIndexOf(kPendingSuffix) + kPendingSuffix.size());
    if (!folder.exists(pending) && !ParkedByAnotherLiveProcess(ParkedFileOf(pending)))
      QFile::remove(folder.filePath(name));
  }
}

}  // namespace

bool TableNameFits(const QString& folder, const QString& name) {
  // ".<process id>.TEMP.erased" with the ".XXXXXX" of its write.
  constexpr qsizetype kLongestProcessID = 7;
  // With ".erased" this comes to 1 + 7 + 5 + 7 + 7 = 27, so a folder that allows 255 bytes leaves
  // 228 for the table's name. The name is measured encoded, because a letter such as "ł" takes two
  // bytes in UTF-8.
  const qsizetype companion =
      1 + kLongestProcessID + kPendingSuffix.size() + PendingErasedFileName(QString()).size() + 7;
  return QFile::encodeName(name).size() + companion <= platform::LongestFileName(folder);
}

void TUseRegistryDefList::Add(const QString& dbName, const QString& keyName) {
  FList.SetValues(dbName, keyName);
}

bool TUseRegistryDefList::IsRegistry(const QString& dbName) const {
  return FList.IndexOfName(dbName) >= 0;
}

QString TUseRegistryDefList::KeyName(const QString& dbName) const {
  return FList.Values(dbName);
}

// Lines are laid over the key one by one, so values that `strings` does not name stay. The first
// "=" divides: "a=b=c" stores "b=c" under "a". A line without "=", or starting with it, becomes a
// name with an empty value.
void TDBRegistryIniFile::WriteSectionValues(const QString& section, const TStringList& strings) {
  for (qsizetype i = 0; i < strings.Count(); ++i) {
    const QString& line = strings.Strings(i);
    const qsizetype separator = line.indexOf(u'=');
    if (separator > 0)
      WriteString(section, line.left(separator), line.mid(separator + 1));
    else
      WriteString(section, line, QString());
  }
}

// The lines are read before anything is erased, as they are the only copy when both names mean one
// key. With different names the old key goes last, so a write that throws leaves it in place. An
// empty new name just erases the old section.
void TDBRegistryIniFile::RenameSection(const QString& oldSection, const QString& newSection) {
  TStringList lines;
  ReadSectionValues(oldSection, lines);
  // Key names ignore case: a new name that differs only in case is the old
  // key, which must go before the lines come back.
  const bool sameKey = oldSection.compare(newSection, Qt::CaseInsensitive) == 0;
  if (sameKey)
    EraseSection(oldSection);
  if (!newSection.isEmpty())
    WriteSectionValues(newSection, lines);
  if (!sameKey)
    EraseSection(oldSection);
}

platform::TCustomIniFile& TINIDataBase::TTable::Ini() const {
  return std::visit([](const auto& table) -> platform::TCustomIniFile& { return *table; }, ini);
}

// Null for a registry table. Methods that need locks, pending changes or versions test for it and
// give such a table an answer of their own.
TFastMemIniFile* TINIDataBase::TTable::File() const {
  const auto* file = std::get_if<std::unique_ptr<TFastMemIniFile>>(&ini);
  return file != nullptr ? file->get() : nullptr;
}

TINIDataBase::TINIDataBase() : FFormatSettings(IniFormatSettings()) {
  OpenIniDataBases().push_back(this);
}

TINIDataBase::~TINIDataBase() {
  // The timer's handler holds `this`, so it goes first: no tick may start a check while the tables
  // are being saved and taken down.
  TempTimer.reset();
  std::erase(OpenIniDataBases(), this);
  for (TTable& table : FTabeleBazy)
    if (table.File() != nullptr)
      SaveOrPark(table);
}

// Affects tables not opened yet. GetTable looks among the open ones first, so a table already open
// as a file stays one.
void TINIDataBase::AddUseRegistry(const QString& dbName, const QString& keyName) {
  if (!FUseRegistryDef)
    FUseRegistryDef = std::make_unique<TUseRegistryDefList>();
  FUseRegistryDef->Add(dbName, keyName);
}

// Reads come by the thousand for one table, so the last one found is asked
// first; no two tables share a name in any letter case.
TINIDataBase::TTable* TINIDataBase::FindTable(const QString& name) {
  // This quick test is case-sensitive. The same table asked for in another case goes through the
  // search below and is still found.
  if (FLastFound != nullptr && FLastFound->name == name)
    return FLastFound;
  const auto found = std::find_if(FTabeleBazy.begin(), FTabeleBazy.end(), [&](const TTable& t) {
    return t.name.compare(name, Qt::CaseInsensitive) == 0;
  });
  if (found == FTabeleBazy.end())
    return nullptr;
  FLastFound = &*found;
  return FLastFound;
}

// Any call that comes through here opens the table, even a mere question such as IsDamaged.
// FindTable is for callers that must not open one. When all tables use the registry, they share
// one key and the list of single tables is not consulted.
TINIDataBase::TTable& TINIDataBase::GetTable(const QString& name) {
  if (TTable* table = FindTable(name))
    return *table;
  if (FAllUseRegistry || (FUseRegistryDef && FUseRegistryDef->IsRegistry(name))) {
    const QString key = FAllUseRegistry ? FAllUseRegistryKeyName : FUseRegistryDef->KeyName(name);
    return FTabeleBazy.emplace_back(
        TTable{name, std::make_unique<TDBRegistryIniFile>(key, platform::KEY_ALL_ACCESS)});
  }
  return OpenFileTable(name);
}

TINIDataBase::TTable& TINIDataBase::OpenFileTable(const QString& name) {
  // Without a folder the names are full paths on purpose (the read-only
  // reader of document files); with one, a name must not lead out of it.
  if (!FDir.isEmpty() && !IsPlainTableName(name))
    throw platform::Exception(u"Nieprawidłowa nazwa tabeli \"%1\"."_s.arg(name));
  const QString fileName = FDir.isEmpty() ? name : ExistingName(FDir, name);
  auto file = std::make_unique<TFastMemIniFile>(FDir + fileName, false, platform::TEncoding::UTF8);
  file->SetMemoryMode(FMemoryMode);
  file->SetFormatSettings(FFormatSettings);
  TTable& table = FTabeleBazy.emplace_back(TTable{name, std::move(file)});
  // The parked changes become the table's pending ones, so reads see them at once and the next
  // write merges them. The file stays on disk, listed as held, until that write succeeds, so a
  // crash before then loses nothing.
  if (const QString leftover = LeftoverOf(table); !leftover.isEmpty()) {
    table.File()->LoadValuesNew(leftover);
    // A table that never writes must leave the file for one that does.
    if (!FMemoryMode)
      table.heldPendingFiles.append(leftover);
  }
  return table;
}

// For file tables only, as File() is used unchecked. The name comes from the file on disk and not
// from the caller, so its letter case is that of the real file.
QString TINIDataBase::PendingFileName(const TTable& table) {
  const QString folder = GetDirTemp();
  return folder + QFileInfo(table.File()->FileName()).fileName() + OwnPendingSuffix();
}

// Answers the first fitting file, or an empty text when there is none. A file parked earlier by
// this very process counts too; one of another running program does not.
QString TINIDataBase::LeftoverOf(const TTable& table) {
  if (FDir.isEmpty())
    return {};
  const QString folder = GetDirTemp();
  const QString tableName = QFileInfo(table.File()->FileName()).fileName();
  for (const QString& name : PendingFileNames(QDir(folder))) {
    const TParkedFile parked = ParkedFileOf(name);
    if (parked.table.compare(tableName, Qt::CaseInsensitive) == 0 &&
        !ParkedByAnotherLiveProcess(parked))
      return folder + name;
  }
  return {};
}

// False for registry tables and for tables in memory mode, so neither is locked, written or parked
// by the methods below.
bool TINIDataBase::Changed(const TTable& table) {
  const TFastMemIniFile* file = table.File();
  return file != nullptr && file->Modified() && !file->MemoryMode();
}

// A failed table is passed over while its generation stands still. If the write failed at
// generation 12, UpdateFiles skips the table until a new change or a look at the disk makes it 13;
// the timer's check passes `retryFailed` and tries regardless.
bool TINIDataBase::ToWrite(const TTable& table, bool retryFailed) {
  return Changed(table) &&
         (retryFailed || !table.failedAt || *table.failedAt != table.File()->Generation());
}

// Each table stands alone: one that cannot be locked or written is told in
// the error and keeps its changes, the others are written all the same. The
// tables whose locks are free are locked together and written; every lock,
// also one a caller took, is then released before a busy table is waited for
// on its own, so that no writer ever waits while holding another table.
bool TINIDataBase::WriteAllChanged(bool retryFailed) {
  QStringList errors;
  const auto write = [&](TTable& table) {
    try {
      table.File()->UpdateFile();
      table.failedAt.reset();
    } catch (const std::exception& e) {
      errors.append(QString::fromUtf8(e.what()));
      // Read after the failure, because the attempt itself may have moved the generation; an
      // earlier number would make the table look changed at the next save.
      table.failedAt = table.File()->Generation();
      qWarning().noquote() << "INI table" << table.name << "not saved:" << e.what();
    }
  };
  std::vector<TTable*> locked;
  std::vector<TTable*> busy;
  for (TTable& table : FTabeleBazy)
    if (ToWrite(table, retryFailed))
      (table.File()->Lock(std::chrono::milliseconds(0)) ? locked : busy).push_back(&table);
  for (TTable* table : locked)
    write(*table);
  for (TTable& table : FTabeleBazy)
    if (table.File() != nullptr && table.File()->Locked())
      table.File()->Unlock();
  // UpdateFile takes the lock itself here and may wait up to its five seconds for each busy table
  // in turn.
  for (TTable* table : busy)
    write(*table);
  FLastError = errors.join(u' ');
  return errors.isEmpty();
}

// The own file holds all the table's changes, those it took from a leftover
// too, which then goes.
bool TINIDataBase::ParkPendingChanges(TTable& table) {
  // The new file is written before the old ones are deleted, so the changes are on disk
  // throughout. Its own name must leave the held list first, or DeletePendingFiles would remove
  // what was just written. When writing fails, the held files are left untouched.
  const QString own = PendingFileName(table);
  if (!table.File()->UpdateFileNew(own))
    return false;
  table.heldPendingFiles.removeAll(own);
  DeletePendingFiles(table);
  table.heldPendingFiles = {own};
  return true;
}

// A file that is already gone counts as deleted. One that cannot be removed stays on the list, so
// the next successful save tries again.
void TINIDataBase::DeletePendingFiles(TTable& table) {
  QStringList kept;
  for (const QString& pending : std::as_const(table.heldPendingFiles)) {
    RemovePendingCompanions(pending);
    if (QFile::exists(pending) && !QFile::remove(pending))
      kept.append(pending);
  }
  table.heldPendingFiles = kept;
}

// The table's own destruction would keep unwritten changes in memory only;
// parked, they outlive the program.
void TINIDataBase::SaveOrPark(TTable& table) {
  TFastMemIniFile& file = *table.File();
  try {
    if (Changed(table))
      file.UpdateFile();
  } catch (const std::exception& e) {
    qWarning().noquote() << "INI table" << file.FileName() << "parked:" << e.what();
  }
  // A separate try, so that a failed write still leads to parking. Nothing derived from
  // std::exception leaves this method, which the destructor needs: one bad table must not keep the
  // rest from being saved.
  try {
    if (!Changed(table)) {
      if (!table.heldPendingFiles.isEmpty())
        DeletePendingFiles(table);
    } else if (ParkPendingChanges(table)) {
      // With the changes parked, the file object has nothing pending left to write or keep when it
      // is destroyed. If parking failed they stay, and its destructor makes a last attempt.
      file.ClearNew();
    }
  } catch (const std::exception& e) {
    qWarning().noquote() << "INI table" << file.FileName() << "not parked:" << e.what();
  }
}

bool TINIDataBase::UpdateFiles() {
  return WriteChangedTables(false);
}

// A registry table gives a null mark, which the taking back skips.
TTableMark TINIDataBase::MarkChanges(const QString& name) {
  const TFastMemIniFile* file = GetTable(name).File();
  return {name, file != nullptr ? file->MarkChanges() : nullptr};
}

bool TINIDataBase::UpdateFilesOrTakeBack(const std::vector<TTableMark>& marks) {
  return WriteChangedTables(false, marks);
}

// A table whose write failed is left to the recovery check and to its own
// next changes, so that it never fails the saves of other tables.
bool TINIDataBase::WriteChangedTables(bool retryFailed, const std::vector<TTableMark>& marks) {
  FLastError.clear();
  if (FMemoryMode)
    return true;
  if (!WriteAllChanged(retryFailed)) {
    // The first mark's table decides for all: when it failed, every marked table goes back to its
    // mark, and when only others failed, nothing does. This comes before the parking below, so
    // that changes taken back are not put on disk to return later.
    if (!marks.empty() && WriteFailed(marks.front().name))
      for (const TTableMark& mark : marks)
        if (TFastMemIniFile* file = GetTable(mark.name).File(); file != nullptr && mark.changes)
          file->TakeBackChanges(*mark.changes);
    bool anyParked = false;
    bool parked = true;
    for (TTable& table : FTabeleBazy)
      if (Changed(table)) {
        anyParked = true;
        // The parking stands before `&& parked` so that it is still tried for the remaining tables
        // after one has failed.
        parked = ParkPendingChanges(table) && parked;
      } else if (!table.heldPendingFiles.isEmpty()) {
        DeletePendingFiles(table);
      }
    // Nothing is left pending, for instance because all of it was taken back. The save has still
    // failed, but the error must not promise a later write.
    if (!anyParked)
      return false;
    SetTemporaryMode(true);
    FLastError += parked ? u" Zmiany zostały odłożone i zostaną zapisane, gdy zapis będzie "
                           u"możliwy."_s
                         : u" Zmian nie udało się odłożyć na dysku: zostaną zapisane, gdy zapis "
                           u"będzie możliwy, o ile program nie zostanie zamknięty."_s;
    return false;
  }
  // Success here may include failed tables that ToWrite passed over. They still count as changed,
  // so their parked files are kept.
  for (TTable& table : FTabeleBazy)
    if (!Changed(table) && !table.heldPendingFiles.isEmpty())
      DeletePendingFiles(table);
  // A save that works is a sign that parked changes of other tables may now be written too.
  // CheckTempFiles calls this method again, but its flag turns the inner call back at once, so the
  // two do not recurse further.
  if (FTemporaryMode)
    CheckTempFiles(false);
  return true;
}

void TINIDataBase::CheckTempFiles(bool retryFailed) {
  // Tables of a database without a folder are full paths, which the name of
  // a pending-changes file cannot lead back to. A tick that comes while a
  // save waits for its file waits for the next.
  if (FCheckingTempFiles || FDir.isEmpty() || AnsweringWriteUnderway())
    return;
  const QDir folder(GetDirTemp());
  if (!folder.exists())
    return;
  RemoveOrphanCompanions(folder);
  FCheckingTempFiles = true;
  // Clears the flag on every way out, exceptions included, since opening a table can throw. Left
  // set, it would stop all later checks.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{FCheckingTempFiles};
  const QStringList leftovers = PendingFileNames(folder);
  // Files parked by other running programs count here as well, so they too keep the quicker pace
  // although TakeLeftover leaves them alone.
  SetTemporaryMode(!leftovers.isEmpty());
  if (!FTemporaryMode)
    return;
  for (const QString& leftover : leftovers)
    TakeLeftover(leftover);
  // The folder is listed again because the write may have deleted the files taken above; once none
  // is left the timer returns to its idle pace.
  if (WriteChangedTables(retryFailed))
    SetTemporaryMode(!PendingFileNames(folder).isEmpty());
}

// A table opened now takes its pending-changes file as it opens. One already
// open takes it only when it has no changes of its own, which the file's
// content would replace; otherwise it waits for a later check.
void TINIDataBase::TakeLeftover(const QString& leftover) {
  const TParkedFile parked = ParkedFileOf(leftover);
  if (!IsPlainTableName(parked.table) || ParkedByAnotherLiveProcess(parked))
    return;
  // Asked before GetTable, which would open a missing table and so hide the difference. A table
  // opened by that call has already looked for its leftover, and loading again would be needless.
  const TTable* open = FindTable(parked.table);
  TTable& table = GetTable(parked.table);
  TFastMemIniFile* file = table.File();
  if (open == nullptr || file == nullptr || !table.heldPendingFiles.isEmpty() || file->Modified() ||
      file->MemoryMode())
    return;
  file->LoadValuesNew(GetDirTemp() + leftover);
  table.heldPendingFiles = {GetDirTemp() + leftover};
}

// False may also mean that the files were not looked at: within a second of the last look the call
// returns at once unless `allways` is set.
bool TINIDataBase::Refresh(bool allways) {
  if (!allways && FRefreshTime.isValid() && FRefreshTime.elapsed() <= kRefreshPause)
    return false;
  FRefreshTime.start();
  bool changed = false;
  for (auto table = FTabeleBazy.rbegin(); table != FTabeleBazy.rend(); ++table)
    if (TFastMemIniFile* file = table->File())
      changed = file->Refresh() || changed;
  return changed;
}

void TINIDataBase::StartRecovery() {
  if (FDir.isEmpty() || FDataBaseName.isEmpty())
    return;
  // The idle pace is set first, as the check may find parked files and switch to the quicker one.
  StartTimer(kIdleCheckInterval);
  CheckTempFiles(true);
}

void TINIDataBase::StartTimer(uint32_t interval) {
  if (!TempTimer) {
    TempTimer = std::make_unique<TMKTimer>();
    TempTimer->SetEnabled(false);
    // The timer retries failed tables even without new changes, since the cause, such as a full
    // disk, may have passed.
    TempTimer->SetOnTimer([this](TMKTimer*) { CheckTempFiles(true); });
  }
  TempTimer->SetEnabled(false);
  TempTimer->SetInterval(interval);
  TempTimer->SetEnabled(true);
}

void TINIDataBase::SetDataBaseName(const QString& value) {
  FDataBaseName = value;
  StartRecovery();
}

void TINIDataBase::SetFormatSettings(const platform::TFormatSettings& value) {
  FFormatSettings = value;
  for (TTable& table : FTabeleBazy)
    if (TFastMemIniFile* file = table.File())
      file->SetFormatSettings(FFormatSettings);
}

void TINIDataBase::SetDir(const QString& value) {
  FDir = AddPathDelimiter(value);
  StartRecovery();
}

// Starts no recovery by itself. Set before the folder and the database name, it is already used by
// the first check; set later, it counts from the next one.
void TINIDataBase::SetDirTemp(const QString& value) {
  FDirTemp = AddPathDelimiter(value);
}

void TINIDataBase::SetTemporaryMode(bool value) {
  // Each check calls this, and without the early return each would start the timer's wait anew.
  if (value == FTemporaryMode)
    return;
  FTemporaryMode = value;
  StartTimer(value ? kTemporaryCheckInterval : kIdleCheckInterval);
}

// Without a folder of its own, the place depends on both names: "/dane/" and "Sklep" give
// "/dane/TEMP_Sklep_/".
QString TINIDataBase::GetDirTemp() {
  if (!FDirTemp.isEmpty())
    return FDirTemp;
  return FDir + u"TEMP_"_s + FDataBaseName + u'_' + PathDelimiter;
}

// A registry table has no lock and answers true. A lock taken here does not outlast the next write
// of changed tables, which releases all locks, so a caller needing it longer must take it again.
bool TINIDataBase::Lock(const QString& name) {
  TFastMemIniFile* file = GetTable(name).File();
  return file == nullptr || file->Lock();
}

QString TINIDataBase::LockError(const QString& name) {
  const TFastMemIniFile* file = GetTable(name).File();
  return file != nullptr ? file->LockError() : QString();
}

bool TINIDataBase::IsDamaged(const QString& name) {
  const TFastMemIniFile* file = GetTable(name).File();
  return file != nullptr && file->Damaged();
}

bool TINIDataBase::WriteFailed(const QString& name) {
  const TTable* table = FindTable(name);
  return table != nullptr && table->failedAt.has_value();
}

void TINIDataBase::SetClosingSection(const QString& name, const QString& section) {
  if (TFastMemIniFile* file = GetTable(name).File())
    file->SetClosingSection(section);
}

void TINIDataBase::MarkDamaged(const QString& name) {
  if (TFastMemIniFile* file = GetTable(name).File())
    file->MarkDamaged();
}

bool TINIDataBase::TableChanged(const QString& name) {
  const TTable* table = FindTable(name);
  return table != nullptr && Changed(*table);
}

// A registry table has no generation to compare, so each call answers a new number and whatever a
// caller remembers under the old one counts as outdated.
uint64_t TINIDataBase::TableVersion(const QString& name) {
  const TFastMemIniFile* file = GetTable(name).File();
  return file != nullptr ? file->Generation() : ++FRegistryVersion;
}

uint64_t TINIDataBase::OutsideChanges(const QString& name) {
  const TFastMemIniFile* file = GetTable(name).File();
  return file != nullptr ? file->OutsideChanges() : ++FRegistryVersion;
}

bool TINIDataBase::Unlock(const QString& name) {
  TFastMemIniFile* file = GetTable(name).File();
  return file == nullptr || file->Unlock();
}

bool TINIDataBase::SectionExists(const QString& name, const QString& section) {
  return Ini(name).SectionExists(section);
}

bool TINIDataBase::ValueExists(const QString& name, const QString& section, const QString& ident) {
  return Ini(name).ValueExists(section, ident);
}

bool TINIDataBase::StoredValueExists(const QString& name, const QString& section,
                                     const QString& ident) {
  const TFastMemIniFile* file = GetTable(name).File();
  return file != nullptr ? file->StoredValueExists(section, ident)
                         : ValueExists(name, section, ident);
}

QString TINIDataBase::ReadString(const QString& name, const QString& section, const QString& ident,
                                 const QString& fallback) {
  return Ini(name).ReadString(section, ident, fallback);
}

// Three characters are taken as a character in quotes, so the middle one answers; any other length
// gives the first. An unquoted "x" and a quoted one thus both read as x, and an empty text gives
// the null character.
QChar IniChar(QStringView text) {
  if (text.isEmpty())
    return QChar(0);
  return text.size() == 3 ? text[1] : text[0];
}

QChar TINIDataBase::ReadChar(const QString& name, const QString& section, const QString& ident,
                             QChar fallback) {
  return IniChar(ReadString(name, section, ident, QString(fallback)));
}

void TINIDataBase::WriteChar(const QString& name, const QString& section, const QString& ident,
                             QChar value) {
  WriteString(name, section, ident, value.isNull() ? QString() : u'"' + QString(value) + u'"');
}

void TINIDataBase::WriteString(const QString& name, const QString& section, const QString& ident,
                               const QString& value) {
  Ini(name).WriteString(section, ident, value);
}

int32_t TINIDataBase::ReadInteger(const QString& name, const QString& section, const QString& ident,
                                  int32_t fallback) {
  return Ini(name).ReadInteger(section, ident, fallback);
}

void TINIDataBase::WriteInteger(const QString& name, const QString& section, const QString& ident,
                                int32_t value) {
  Ini(name).WriteInteger(section, ident, value);
}

bool TINIDataBase::ReadBool(const QString& name, const QString& section, const QString& ident,
                            bool fallback) {
  return Ini(name).ReadBool(section, ident, fallback);
}

void TINIDataBase::WriteBool(const QString& name, const QString& section, const QString& ident,
                             bool value) {
  Ini(name).WriteBool(section, ident, value);
}

int32_t TINIDataBase::ReadBinaryStream(const QString& name, const QString& section,
                                       const QString& ident, QIODevice& value) {
  return static_cast<int32_t>(Ini(name).ReadBinaryStream(section, ident, value));
}

void TINIDataBase::WriteBinaryStream(const QString& name, const QString& section,
                                     const QString& ident, QIODevice& value) {
  Ini(name).WriteBinaryStream(section, ident, value);
}

TDateTime TINIDataBase::ReadDate(const QString& name, const QString& section, const QString& ident,
                                 TDateTime fallback) {
  return Ini(name).ReadDate(section, ident, fallback);
}

void TINIDataBase::WriteDate(const QString& name, const QString& section, const QString& ident,
                             TDateTime value) {
  Ini(name).WriteDate(section, ident, value);
}

TDateTime TINIDataBase::ReadDateTime(const QString& name, const QString& section,
                                     const QString& ident, TDateTime fallback) {
  return Ini(name).ReadDateTime(section, ident, fallback);
}

void TINIDataBase::WriteDateTime(const QString& name, const QString& section, const QString& ident,
                                 TDateTime value) {
  Ini(name).WriteDateTime(section, ident, value);
}

double TINIDataBase::ReadFloat(const QString& name, const QString& section, const QString& ident,
                               double fallback) {
  return Ini(name).ReadFloat(section, ident, fallback);
}

void TINIDataBase::WriteFloat(const QString& name, const QString& section, const QString& ident,
                              double value) {
  Ini(name).WriteFloat(section, ident, value);
}

TDateTime TINIDataBase::ReadTime(const QString& name, const QString& section, const QString& ident,
                                 TDateTime fallback) {
  return Ini(name).ReadTime(section, ident, fallback);
}

void TINIDataBase::WriteTime(const QString& name, const QString& section, const QString& ident,
                             TDateTime value) {
  Ini(name).WriteTime(section, ident, value);
}

void TINIDataBase::ReadSection(const QString& name, const QString& section, TStringList& strings) {
  Ini(name).ReadSection(section, strings);
}

void TINIDataBase::ReadSections(const QString& name, TStringList& strings) {
  Ini(name).ReadSections(strings);
}

void TINIDataBase::ReadSectionValues(const QString& name, const QString& section,
                                     TStringList& strings) {
  Ini(name).ReadSectionValues(section, strings);
}

// No value means a registry table, which has no lines to share, so the caller must read it another
// way. A missing section of a file gives an empty list instead.
std::optional<TFastStringList> TINIDataBase::SectionSnapshot(const QString& name,
                                                             const QString& section) {
  const TFastMemIniFile* file = GetTable(name).File();
  if (file == nullptr)
    return std::nullopt;
  return file->SectionSnapshot(section);
}

// The effect depends on the kind of table: a file's section becomes exactly these lines, while a
// registry key keeps the values they do not name.
void TINIDataBase::WriteSectionValues(const QString& name, const QString& section,
                                      const TStringList& strings) {
  std::visit([&](const auto& table) { table->WriteSectionValues(section, strings); },
             GetTable(name).ini);
}

void TINIDataBase::DeleteKey(const QString& name, const QString& section, const QString& ident) {
  Ini(name).DeleteKey(section, ident);
}

// The qualified call names the base version outright; a plain one would come back to this method
// without end.
void TINIDataBase::DeleteKeys(const QString& name, const QString& section,
                              const QStringList& idents) {
  if (TFastMemIniFile* file = GetTable(name).File())
    file->DeleteKeys(section, idents);
  else
    IIniDataBase::DeleteKeys(name, section, idents);
}

void TINIDataBase::EraseSection(const QString& name, const QString& section) {
  Ini(name).EraseSection(section);
}

void TINIDataBase::RenameSection(const QString& name, const QString& oldSection,
                                 const QString& newSection) {
  std::visit([&](const auto& table) { table->RenameSection(oldSection, newSection); },
             GetTable(name).ini);
}

void ShutDownIniDataBases() {
  platform::Assert(OpenIniDataBases().empty(), u"UKemoINIDatabase",
                   u"Pozostały otwarte bazy danych INI !");
}

}  // namespace blankor::core
