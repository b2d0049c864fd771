/*
 * Serves one document file, or several read together, through the general store interface. The
 * constructors turn paths into a database, a table name and a store key; the index and the data
 * file made later work on that same database and table. Calls about profiles, dictionaries, forms
 * and streams go on to the main manager, which therefore has to be given. Callers can test a file
 * with CheckDataFile before using it, and Flush brings a saving store's changes to disk.
 */
#include "store/one_file_store.h"

#include <algorithm>

#include <QFileInfo>

#include "platform/exceptions.h"
#include "platform/string_list.h"
#include "store/read_only_ini_database.h"
#include "store/store_copy.h"

namespace blankor::store {
namespace {

using namespace Qt::StringLiterals;

const QString kParams = u"Params"_s;
const QString kDocList = u"DocList"_s;

IntfPtr<core::IIniDataBase> FileDataBase(const QFileInfo& file, bool ToSave) {
  IntfPtr<core::TINIDataBase> db(core::New<core::TINIDataBase>());
  // Memory mode is what keeps the changes of a store opened without ToSave away from the disk.
  db->SetMemoryMode(!ToSave);
  db->SetDir(file.absolutePath());
  return db;
}

// Full paths make the key independent of the current folder, so a file named relatively and the
// same file named in full can match.
QStringList AbsolutePaths(const QStringList& files) {
  QStringList paths;
  for (const QString& file : files)
    paths.append(QFileInfo(file).absoluteFilePath());
  return paths;
}

}  // namespace

// The table name alone cannot identify a file: "/a/x.BLANKOR" and "/b/x.BLANKOR" share the name
// "x.BLANKOR", and only the key tells them apart.
TPelvorOneFile_DataFile::TPelvorOneFile_DataFile(const QString& AFileName, const QString& AStoreKey,
                                                 IntfPtr<core::IIniDataBase> AIniDB)
    : TPelvor_DataFile(nullptr, {}, {}, std::move(AIniDB), AFileName, AFileName),
      FStoreKey(AStoreKey) {}

QString TPelvorOneFile_DataFile::GetTitle() {
  return u"One file"_s;
}

TPelvorOneFile_DataFileIndex::TPelvorOneFile_DataFileIndex(const QString& AUserID,
                                                           const QString& ADataAreaID,
                                                           IntfPtr<core::IIniDataBase> AIniDB,
                                                           const QString& AFileName)
    : TPelvor_DataFileIndex(AUserID, ADataAreaID, std::move(AIniDB), AFileName, false) {}

// Splits the path: for "/d/x.BLANKOR" the database gets the folder "/d", the table is "x.BLANKOR"
// and the key is the full path.
TPelvorOneFile_DBManager::TPelvorOneFile_DBManager(const QString& AFileName, bool ToSave,
                                                   IntfPtr<IPelvor_DBManager> AMainDBManager)
    : TPelvorOneFile_DBManager(
          FileDataBase(QFileInfo(AFileName), ToSave), QFileInfo(AFileName).fileName(),
          QFileInfo(AFileName).absoluteFilePath(), ToSave, std::move(AMainDBManager)) {}

// FFoundStamp is computed from FStoreKey, so FStoreKey has to stay declared before it in the
// class. The stamp is taken only for a saving store, whose key is a single path; a key of several
// lines names no file.
TPelvorOneFile_DBManager::TPelvorOneFile_DBManager(IntfPtr<core::IIniDataBase> AIniDB,
                                                   QString AFileName, QString AStoreKey,
                                                   bool ToSave,
                                                   IntfPtr<IPelvor_DBManager> AMainDBManager)
    : FDBIniData(std::move(AIniDB)),
      FFileName(std::move(AFileName)),
      FStoreKey(std::move(AStoreKey)),
      FToSave(ToSave),
      FFoundStamp(ToSave ? platform::FileStamp(FStoreKey) : platform::TFileStamp{}),
      FMainDBManager(std::move(AMainDBManager)) {}

// Table name and key are the same text here, one full path a line, and CheckDataFile splits it
// again at the line breaks. The order of the names is part of the key, so the same files in
// another order count as a different store.
TPelvorOneFile_DBManagerForReadMultipleFiles::TPelvorOneFile_DBManagerForReadMultipleFiles(
    const QStringList& AFileNames, IntfPtr<IPelvor_DBManager> AMainDBManager)
    : TPelvorOneFile_DBManager(
          core::New<TIniDataBaseForReadOnly>(), AbsolutePaths(AFileNames).join(u'\n'),
          AbsolutePaths(AFileNames).join(u'\n'), false, std::move(AMainDBManager)) {}

// Its [DocList] may have no lines: the last document was deleted.
bool TPelvorOneFile_DBManager::IsDataFileValid() {
  platform::TStringList sections;
  // Only the section names are read, so a list without entries still counts.
  FDBIniData->ReadSections(FFileName, sections);
  for (qsizetype i = 0; i < sections.Count(); ++i)
    if (sections.Strings(i).compare(kDocList, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

// The tests run from the plainest cause to the most specific, and the first that fails gives the
// message. An unreadable file is thus not reported as damaged.
QString TPelvorOneFile_DBManager::CheckDataFile() {
  for (const QString& path : FStoreKey.split(u'\n')) {
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable())
      return u"Nie można odczytać pliku „%1”."_s.arg(path);
  }
  if (!IsDataFileValid())
    return u"Plik „%1” nie jest plikiem dokumentów albo jest uszkodzony."_s.arg(FStoreKey);
  // A file without a version reads as 0 and passes, as does one at exactly kDataFileIndexVersion;
  // only a higher number is refused.
  if (FDBIniData->ReadInteger(FFileName, kParams, u"Version"_s, 0) > kDataFileIndexVersion)
    return u"Plik „%1” zapisała nowsza wersja programu. Zaktualizuj program, aby go otworzyć."_s
        .arg(FStoreKey);
  return {};
}

IntfPtr<IPelvor_DataFileIndex> TPelvorOneFile_DBManager::GetDataFileIndex(
    const QString& AUserID, const QString& ADataAreaID) {
  // Made once and kept as long as the manager. The user and data area of the first call settle it,
  // and those of later calls have no effect.
  if (FDataFileIndex == nullptr)
    FDataFileIndex =
        core::New<TPelvorOneFile_DataFileIndex>(AUserID, ADataAreaID, FDBIniData, FFileName);
  return FDataFileIndex;
}

IntfPtr<IPelvor_DataFile> TPelvorOneFile_DBManager::GetDataFile(const QString& /*AID*/,
                                                                const QString& /*AUserID*/,
                                                                const QString& /*ADataAreaID*/) {
  // The live list is shared by the whole process, so the search also finds a data file that
  // another manager made for the same key.
  const std::vector<TPelvorOneFile_DataFile*>& live =
      TLiveEntry<TPelvorOneFile_DataFile>::Objects();
  const auto found = std::find_if(live.begin(), live.end(), [&](TPelvorOneFile_DataFile* file) {
    return file->StoreKey() == FStoreKey;
  });
  if (found != live.end())
    return IntfPtr<IPelvor_DataFile>(*found);
  IntfPtr<IPelvor_DataFile> file(
      core::New<TPelvorOneFile_DataFile>(FFileName, FStoreKey, FDBIniData));
  // The extra reference keeps the new object alive after the caller lets go of it, so a later
  // request finds it in the live list instead of making another.
  if (FBuffered > 0)
    FDataListBuffer.push_back(file);
  return file;
}

IntfPtr<IPelvor_DataStreamFile> TPelvorOneFile_DBManager::GetDataStreamDefaultFile(
    const QString& ADataAreaID) {
  return FMainDBManager->GetDataStreamDefaultFile(ADataAreaID);
}

IntfPtr<IPelvor_DataStreamFile> TPelvorOneFile_DBManager::GetDataStreamFile(
    const QString& ADataAreaID) {
  return FMainDBManager->GetDataStreamFile(ADataAreaID);
}

bool TPelvorOneFile_DBManager::GetDataDocs(const QStringList& /*AIDs*/,
                                           std::vector<IntfPtr<IPelvor_DataDoc>>& /*ADataDocs*/,
                                           const QString& /*AUserID*/,
                                           const QString& /*ADataAreaID*/) {
  // ADataDocs is left untouched, so a caller has to go by the result.
  return false;
}

IntfPtr<IPelvor_DictionaryFile> TPelvorOneFile_DBManager::GetDictionaryFile(
    const QString& AUserID, const QString& ADataAreaID) {
  return FMainDBManager->GetDictionaryFile(AUserID, ADataAreaID);
}

IntfPtr<IPelvor_FormsListData> TPelvorOneFile_DBManager::GetFormsListData() {
  return FMainDBManager->GetFormsListData();
}

IntfPtr<IPelvor_FormsParams> TPelvorOneFile_DBManager::GetFormsParams() {
  return FMainDBManager->GetFormsParams();
}

IntfPtr<IPelvor_UserProfile> TPelvorOneFile_DBManager::GetUserProfile(const QString& AUserID) {
  return FMainDBManager->GetUserProfile(AUserID);
}

IntfPtr<IPelvor_AppProfile> TPelvorOneFile_DBManager::GetAppProfile(const QString& AAppSymbol) {
  return FMainDBManager->GetAppProfile(AAppSymbol);
}

bool TPelvorOneFile_DBManager::ImportFrom(IPelvor_DBManager* Source,
                                          core::IKemoLIBProgress* ImportProgress) {
  // This store is the target of the copy; without a source nothing is copied and the result is
  // false.
  return Source && CopyStore(*this, *Source, ImportProgress);
}

// A file nothing was written to stays as it is, byte for byte.
void TPelvorOneFile_DBManager::Flush() {
  // TableChanged shows changes still waiting in memory, while a differing stamp shows that the
  // file on disk was written since the store opened it. Either one is enough.
  const bool written =
      FDBIniData->TableChanged(FFileName) || platform::FileStamp(FStoreKey) != FFoundStamp;
  // The version goes in before UpdateFiles so that the same save carries it. A file without a
  // document list gets none, and a version already current is not written again, which would mark
  // the table changed for nothing.
  if (FToSave && written && IsDataFileValid() &&
      FDBIniData->ReadInteger(FFileName, kParams, u"Version"_s, 0) != kDataFileIndexVersion)
    FDBIniData->WriteInteger(FFileName, kParams, u"Version"_s, kDataFileIndexVersion);
  // A write of the file that failed before and has nothing new since is
  // not tried again by UpdateFiles, and still is not done.
  const bool saved = FDBIniData->UpdateFiles() && !FDBIniData->TableChanged(FFileName);
  // A store opened without ToSave is not meant to reach the disk, so for it an unsaved table is no
  // failure.
  if (!saved && FToSave)
    throw platform::Exception(
        u"Nie można zapisać pliku „%1”. Sprawdź, czy folder pozwala na zapis i czy na dysku "
        u"jest miejsce."_s.arg(FStoreKey));
}

// The folders are the main store's, not the one the document file lies in.
QString TPelvorOneFile_DBManager::GetDataPath() {
  return FMainDBManager->GetDataPath();
}

QString TPelvorOneFile_DBManager::GetAppDataPath() {
  return FMainDBManager->GetAppDataPath();
}

QString TPelvorOneFile_DBManager::GetUserProfilePath() {
  return FMainDBManager->GetUserProfilePath();
}

void TPelvorOneFile_DBManager::EndBuffered() {
  // Pairs may nest; only the outermost EndBuffered goes on to release the data files.
  if (--FBuffered > 0)
    return;
  const bool tooMany = FBuffered < 0;
  // The count is reset and the buffer emptied before the assertion raises. After one BeginBuffered
  // and two EndBuffered the count is -1; left so, the next BeginBuffered would bring it only to 0
  // and buffer nothing.
  FBuffered = 0;
  FDataListBuffer.clear();
  platform::Assert(!tooMany, u"UPelvor_DBOneIniFile", u"Zbyt dużo EndBuffered w IPelvor_DBManager");
}

}  // namespace blankor::store
