#include "store/data_file.h"

#include <algorithm>
#include <array>
#include <exception>
#include <memory>

#include <QDateTime>
#include <QDebug>
#include <QHash>
#include <QSet>

#include "core/app/message_boxes.h"
#include "core/ini/fast_mem_ini_file.h"
#include "core/ini/ini_escape.h"
#include "core/text/hex_text.h"
#include "core/text/packed_text.h"
#include "core/text/unique_name.h"
#include "platform/case_folding.h"
#include "platform/exceptions.h"
#include "platform/message_box.h"
#include "platform/string_list.h"
#include "store/held_record.h"
#include "store/index_reconcile.h"
#include "store/record_check.h"
#include "store/record_reader.h"

namespace blankor::store {
namespace {

using namespace Qt::StringLiterals;
using platform::TStringList;

const QString kParams = u"Params"_s;
const QString& kDocList = kDocListSection;
const QString kDateCreate = u"DateCreate"_s;
const QString kDateModify = u"DateModify"_s;
const QString kDataExNames = u"DataExNames"_s;

constexpr QStringView kHiddenInfoPrefix = u"HiddenInfo_";
constexpr QStringView kOldDataPrefix = u"Data_";

// Written over `name`, so that a load names the sections of ten thousand
// documents in one buffer.
const QString& SectionName(QString& name, QStringView prefix, const QString& docID) {
  name.truncate(0);
  name.append(prefix).append(docID);
  return name;
}

QString HiddenInfoSection(const QString& docID) {
  QString name;
  return SectionName(name, kHiddenInfoPrefix, docID);
}

QString OldDataSection(const QString& docID) {
  QString name;
  return SectionName(name, kOldDataPrefix, docID);
}

QString DataExKey(const QString& name) {
  return u"DataEx_"_s + name;
}

TStringList StrictCommaList() {
  TStringList list;
  list.SetStrictDelimiter(true);
  return list;
}

// Upper-case hexadecimal digits, at least `digits` of them; made by the ten
// thousand as the defaults of a load's reads.
QString HexByte(uint32_t value, int digits) {
  constexpr int kMaxDigits = 8;
  std::array<char16_t, kMaxDigits> text{};
  int used = 0;
  do {
    text[kMaxDigits - 1 - used++] = u"0123456789ABCDEF"[value & 0xF];
    value >>= 4;
  } while (value != 0);
  while (used < digits && used < kMaxDigits)
    text[kMaxDigits - 1 - used++] = u'0';
  return QString(reinterpret_cast<const QChar*>(text.data() + kMaxDigits - used), used);
}

// A record's texts are stored escaped, so that a line break stays in its
// value.
QString Stored(const QString& text) {
  return core::EscapeIniValue(text);
}

QString TextOf(const QString& stored) {
  return core::UnescapeIni(stored);
}

QString Packed(const QString& text) {
  return QString::fromLatin1(core::PackText(text));
}

QString DocumentName(const QString& caption, IPelvor_DataDoc& doc) {
  return caption.isEmpty() ? doc.GetID() : caption + u" ("_s + doc.GetID() + u')';
}

QString DamageMessage(TDataDocError error, const QString& caption, IPelvor_DataDoc& doc) {
  if (error == TDataDocError::dderr_SKError)
    return u"Dokument \"%1\" formularza %2 ma niezgodną sumę kontrolną: jego zapis został "
           u"zmieniony poza programem lub uszkodzony."_s.arg(DocumentName(caption, doc),
                                                             doc.GetFormulSymbol());
  return u"Dane dokumentu \"%1\" formularza %2 są uszkodzone i nie dają się odczytać."_s.arg(
      DocumentName(caption, doc), doc.GetFormulSymbol());
}

QString DamagedTableMessage(const QString& table) {
  return u"Plik danych \"%1\" jest uszkodzony i nie daje się w całości odczytać. Nie zostanie "
         u"nadpisany: przed najbliższym zapisem program odłoży go jako \"%2\"."_s.arg(
             table, core::DamagedCopyName(table));
}

// Sections and names of a table ignore letter case, so such documents would
// share one record: the first pair met, or nothing.
QStringList CaseTwins(const std::vector<IntfPtr<TPelvor_DataDoc>>& docs) {
  std::vector<QString> ids;
  ids.reserve(docs.size());
  for (const IntfPtr<TPelvor_DataDoc>& doc : docs)
    ids.push_back(doc->GetID());
  QHash<platform::TNoCaseName, std::size_t> seen;
  seen.reserve(static_cast<qsizetype>(ids.size()));
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const platform::TNoCaseName name(ids[i]);
    if (const auto twin = seen.constFind(name); twin != seen.cend())
      return {ids[twin.value()], ids[i]};
    seen.insert(name, i);
  }
  return {};
}

QString CaseTwinsMessage(const QString& table, const QStringList& twins) {
  return u"Plik danych \"%1\" zawiera dokumenty \"%2\" i \"%3\", których identyfikatory "
         u"różnią się tylko wielkością liter, a w tabeli mają jeden zapis. Plik nie zostanie "
         u"zapisany, aby żaden z nich nie zginął."_s.arg(table, twins.value(0), twins.value(1));
}

// False when a block did not unpack.
bool LoadDataEx(TPelvor_DataDoc& doc, const TRecordReader& record) {
  TStringList names = StrictCommaList();
  names.SetDelimitedText(TextOf(record.String(kDataExNames)));
  bool unpacked = true;
  for (qsizetype i = 0; i < names.Count(); ++i) {
    QString block;
    if (core::UnpackText(record.String(DataExKey(names.Strings(i))), block))
      doc.SetDataEx(names.Strings(i), block);
    else
      unpacked = false;
  }
  return unpacked;
}

// Everything but the ID and the form symbol, which name the document, and
// the data when an older record's own section held it; `hidden` is the text
// of the record's hidden-message section.
void ReadRecord(TPelvor_DataDoc& doc, const TRecordReader& record, bool dataInRecord,
                const QString& hidden) {
  const auto read = [&](const QString& key, const QString& fallback = {}) {
    return record.String(key, fallback);
  };
  QString notes;
  core::UnpackText(read(u"Notes"_s), notes);
  doc.SetNotes(notes);
  const auto readText = [&](const QString& key, const QString& fallback = {}) {
    return TextOf(read(key, Stored(fallback)));
  };
  doc.SetParentDataDocsID(readText(u"PID"_s));
  doc.SetChildDataDocsID(readText(u"CID"_s));
  doc.SetDataAreaID(readText(u"DataArea"_s));
  doc.SetAlias(readText(u"Alias"_s));
  doc.SetUserCaption(readText(u"Name"_s));
  doc.SetDateSeparator(record.Char(u"DateSep"_s, doc.GetDateSeparator()));
  doc.SetDateFormat(readText(u"DateFormat"_s, doc.GetDateFormat()));
  doc.SetDecimalSeparator(record.Char(u"DecSep"_s, doc.GetDecimalSeparator()));
  doc.SetThousandSeparator(record.Char(u"ThSep"_s, doc.GetThousandSeparator()));
  doc.SetUpperCaseOutputText(record.Bool(u"UpperCaseOutputText"_s, doc.GetUpperCaseOutputText()));
  doc.SetFontName(readText(u"FontName"_s, doc.GetFontName()));
  doc.SetFontStyles(TFontStyles::fromInt(static_cast<uint8_t>(
      core::HexToInt64Def(read(u"FontStyles"_s, HexByte(doc.GetFontStyles().toInt(), 2)), 0))));
  doc.SetFontColor(static_cast<TAlphaColor>(core::HexToInt64Def(
      read(u"FontColor"_s, HexByte(doc.GetFontColor(), 8)), kDefaultFontColor)));
  doc.SetAlwaysNullVisibleInCurrencyResult(record.Bool(u"Al0VisibleInCurrRes"_s, false));
  doc.SetAlwaysNullVisibleInNumbersResult(record.Bool(u"Al0VisibleInNumRes"_s, false));
  doc.SetUseThousandSeparator(record.Bool(u"UseThSep"_s, true));
  doc.SetTerminatesAmountWithoutDecimal(record.Bool(u"TermAmountWithoutDec"_s, false));
  doc.SetDateCreate(record.DateTime(kDateCreate, 0));
  doc.SetDateModify(record.DateTime(kDateModify, 0));
  TPelvor_DataDoc::TStoredData stored{
      dataInRecord ? std::optional<QString>(read(u"Data"_s)) : std::nullopt, read(kDateCreate),
      read(kDateModify), read(u"SK"_s)};
  stored.blocksDamaged = !LoadDataEx(doc, record);
  doc.SetStoredData(std::move(stored));
  doc.HiddenInfoIDs()->SetAsString(hidden);
}

// In whole seconds, as the table keeps it, so that a saved document holds
// the dates it will load with.
TDateTime Now() {
  QDateTime now = QDateTime::currentDateTime();
  now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
  return platform::DateTimeToDateTime(now);
}

// Releases the table's writers' lock however the save ends.
struct TTableLock {
  core::IIniDataBase& db;
  const QString& table;
  ~TTableLock() { db.Unlock(table); }
};

}  // namespace

TPelvor_DataFile::TPelvor_DataFile(TPelvor_DBManager* Owner, const QString& AID,
                                   const QString& AUserID, IntfPtr<core::IIniDataBase> AIniDB)
    : TPelvor_DataFile(Owner, AID, AUserID, std::move(AIniDB), kDataFileIndexTable, {}) {}

TPelvor_DataFile::TPelvor_DataFile(TPelvor_DBManager* Owner, const QString& AID,
                                   const QString& AUserID, IntfPtr<core::IIniDataBase> AIniDB,
                                   QString AIndexTableName, QString ATableName)
    : FID(AID),
      FIniDB(std::move(AIniDB)),
      FUserID(AUserID),
      FOwner(Owner),
      FIndexTableName(AIndexTableName.isEmpty() ? kDataFileIndexTable : std::move(AIndexTableName)),
      FTableName(std::move(ATableName)) {
  platform::Assert(FIniDB != nullptr, u"UPelvor_DataFile", u"Brak bazy danych pliku danych.");
  CheckFormSymbol(FID, FIniDB->GetDir());
  Load();
}

TPelvor_DataFile::~TPelvor_DataFile() {
  if (FPartlyLoaded || (!Changed() && FToWriteBack.isEmpty()))
    return;
  try {
    Save(false, false);
  } catch (const std::exception& e) {
    qWarning().noquote() << "Data file" << FID << "not saved:" << e.what();
  }
}

QString TPelvor_DataFile::GetTableName() {
  if (!FTableName.isEmpty())
    return FTableName;
  return DataFileTableName(GetID());
}

QString TPelvor_DataFile::GetID() {
  if (FID.isEmpty())
    FID = core::NewUniqueName(false);
  return FID;
}

QString TPelvor_DataFile::GetTitle() {
  return FTitle;
}

bool TPelvor_DataFile::Changed() const {
  return FModified || std::any_of(FDataDocs.begin(), FDataDocs.end(),
                                  [](const auto& doc) { return doc->Changed(); });
}

std::vector<IntfPtr<TPelvor_DataDoc>>::iterator TPelvor_DataFile::Find(IPelvor_DataDoc* ADataDoc) {
  return std::find_if(FDataDocs.begin(), FDataDocs.end(), [&](const auto& doc) {
    return static_cast<IPelvor_DataDoc*>(doc.get()) == ADataDoc;
  });
}

IntfPtr<IPelvor_DataDoc> TPelvor_DataFile::DataDocByID(const QString& AID) {
  const auto entry = FByID.constFind(AID);
  if (entry == FByID.cend())
    return nullptr;
  if (entry->Count == 1)
    return IntfPtr<IPelvor_DataDoc>(entry->Doc);
  const auto found = std::find_if(FDataDocs.begin(), FDataDocs.end(),
                                  [&](const auto& doc) { return doc->GetID() == AID; });
  return found != FDataDocs.end() ? IntfPtr<IPelvor_DataDoc>(*found) : nullptr;
}

void TPelvor_DataFile::AddToLookup(TPelvor_DataDoc* doc) {
  TByID& entry = FByID[doc->GetID()];
  entry.Doc = doc;
  ++entry.Count;
}

// After the document left FDataDocs.
void TPelvor_DataFile::RemoveFromLookup(const QString& id) {
  const auto entry = FByID.find(id);
  if (entry == FByID.end())
    return;
  if (--entry->Count == 0) {
    FByID.erase(entry);
    return;
  }
  // Several of one ID may go at once: the one left is found once the others
  // are gone.
  if (entry->Count == 1) {
    const auto left = std::find_if(FDataDocs.begin(), FDataDocs.end(),
                                   [&](const auto& doc) { return doc->GetID() == id; });
    entry->Doc = left == FDataDocs.end() ? nullptr : left->get();
  }
}

IntfPtr<IPelvor_DataDoc> TPelvor_DataFile::GetDataDocs(int32_t Index) {
  if (Index < 0 || Index >= DataDocCount())
    return nullptr;
  return FDataDocs[static_cast<std::size_t>(Index)];
}

void TPelvor_DataFile::MoveTo(IPelvor_DataDoc* ADataDoc, int32_t IndexTo) {
  const auto found = Find(ADataDoc);
  if (found == FDataDocs.end())
    return;
  IntfPtr<TPelvor_DataDoc> doc = *found;
  FDataDocs.erase(found);
  const auto to = static_cast<std::size_t>(std::clamp<int32_t>(IndexTo, 0, DataDocCount()));
  FDataDocs.insert(FDataDocs.begin() + static_cast<std::ptrdiff_t>(to), doc);
  FModified = true;
  FOrderChanged = true;
}

IntfPtr<IPelvor_DataDoc> TPelvor_DataFile::NewDataDoc(const QString& AID,
                                                      const QString& AFormulSymbol) {
  IntfPtr<TPelvor_DataDoc> doc(core::New<TPelvor_DataDoc>(AID, AFormulSymbol));
  FDataDocs.push_back(doc);
  AddToLookup(doc.get());
  FAdded.insert(doc.get());
  return doc;
}

int32_t TPelvor_DataFile::RemoveDataDoc(IPelvor_DataDoc* ADataDoc) {
  const auto found = Find(ADataDoc);
  if (found == FDataDocs.end())
    return -1;
  const auto index = static_cast<int32_t>(found - FDataDocs.begin());
  const IntfPtr<TPelvor_DataDoc> removed = *found;
  const QString table = GetTableName();
  // The table as it is on disk now, so that a record it lost is written
  // back with the removal.
  FIniDB->Refresh(true);
  const std::vector<TPelvor_DataDoc*> back = RecordsToWriteBack(table);
  const uint64_t outside = FIniDB->OutsideChanges(table);
  const bool indexAgreed = TableStampAgrees(*FIniDB, table, FIndexTableName);
  // Documents removed elsewhere went out of the list above, this one perhaps
  // among them.
  if (Find(removed.get()) != FDataDocs.end())
    TakeOut({removed.get()}, table);
  std::vector<TPelvor_DataDoc*> kept;
  std::copy_if(back.begin(), back.end(), std::back_inserter(kept),
               [&](const TPelvor_DataDoc* doc) { return doc != removed.get(); });
  for (TPelvor_DataDoc* doc : kept) {
    FIniDB->WriteString(table, kDocList, doc->GetID(), doc->GetFormulSymbol());
    WriteDocument(*doc, table, Now(), TRecordDates::AsHeld);
  }
  DropTableStamp(*FIniDB, table, FIndexTableName);
  WriteToDisk();
  KeepHeldRecords(table, kept);
  if (indexAgreed && FIniDB->OutsideChanges(table) == outside)
    RecordTableStamp(*FIniDB, table, FIndexTableName);
  return index;
}

void TPelvor_DataFile::TakeOutDataDocs(const std::vector<IPelvor_DataDoc*>& docs) {
  const QSet<const IPelvor_DataDoc*> asked(docs.begin(), docs.end());
  std::vector<TPelvor_DataDoc*> held;
  for (const IntfPtr<TPelvor_DataDoc>& doc : FDataDocs)
    if (asked.contains(doc.get())) {
      // One never saved has nothing on disk to remove.
      FModified = FModified || !FAdded.contains(doc.get());
      held.push_back(doc.get());
    }
  TakeOut(held, GetTableName());
}

void TPelvor_DataFile::TakeOut(const std::vector<TPelvor_DataDoc*>& docs, const QString& table) {
  if (docs.empty())
    return;
  // Alive until their IDs are out of the lookup.
  const std::vector<IntfPtr<TPelvor_DataDoc>> going(docs.begin(), docs.end());
  QStringList listedKeys;
  QStringList docIDs;
  for (TPelvor_DataDoc* doc : docs) {
    const QString docID = doc->GetID();
    if (FTwinFreeIDs && !FAdded.contains(doc))
      FTwinFreeIDs->remove(docID.toCaseFolded());
    FAdded.remove(doc);
    if (const auto listed = FListedAs.constFind(doc); listed != FListedAs.cend())
      listedKeys << listed.value();
    FListedAs.remove(doc);
    FListedWithoutRecord.remove(doc);
    FHeldRecords.remove(doc);
    FToWriteBack.remove(doc);
    listedKeys << docID;
    FIniDB->EraseSection(table, DocSection(docID));
    FIniDB->EraseSection(table, HiddenInfoSection(docID));
    docIDs << docID;
  }
  FIniDB->DeleteKeys(table, kDocList, listedKeys);
  const QSet<const TPelvor_DataDoc*> gone(docs.begin(), docs.end());
  std::erase_if(FDataDocs,
                [&](const IntfPtr<TPelvor_DataDoc>& doc) { return gone.contains(doc.get()); });
  for (const QString& docID : std::as_const(docIDs))
    RemoveFromLookup(docID);
  DeleteIndexRows(*FIniDB, FIndexTableName, docIDs);
  FAsLoaded = false;
}

void TPelvor_DataFile::SetTitle(const QString& Value) {
  if (Value == FTitle)
    return;
  FTitle = Value;
  FModified = true;
}

// The documents' damage as the load found it, before the table's own.
QStringList TPelvor_DataFile::LoadErrors() {
  QStringList errors;
  for (const TLoadedDoc& loaded : FLoaded)
    if (const TDataDocError error = loaded.doc->LoadError(); error != TDataDocError::dderr_none)
      errors.append(DamageMessage(error, loaded.caption, *loaded.doc));
  return errors + FTableErrors;
}

bool TPelvor_DataFile::DataOK() {
  return LoadErrors().isEmpty();
}

QString TPelvor_DataFile::GetErrors() {
  return LoadErrors().join(u"\r\n"_s);
}

void TPelvor_DataFile::Refresh() {
  // Changes not posted yet would be lost with the documents that hold them;
  // the save merges them over the table as it is then.
  if (Changed())
    return;
  const bool changedOnDisk = FIniDB->Refresh(false);
  // After a save that left the documents other than a load would make them,
  // they stay until the disk changes, as they always did.
  if (!FAsLoaded) {
    if (changedOnDisk)
      Load();
    return;
  }
  // Documents read from a table that no read could find changed are what
  // a new load would make; the index is looked at as a load would.
  if (changedOnDisk || FIniDB->TableVersion(FTableName) != FTableVersion) {
    Load();
  } else if (FIniDB->TableVersion(FIndexTableName) != FIndexVersion) {
    ReconcileIndex(*FIniDB, FTableName, FIndexTableName);
    FIndexVersion = FIniDB->TableVersion(FIndexTableName);
  }
}

bool TPelvor_DataFile::TableSound() const {
  return FTableErrors.isEmpty();
}

bool TPelvor_DataFile::AsLoaded() const {
  return FAsLoaded;
}

void TPelvor_DataFile::Load() {
  const THeld held = HeldBeforeLoad();
  // Holds the documents kept from before until they are in FDataDocs again.
  const std::vector<IntfPtr<TPelvor_DataDoc>> before = std::move(FDataDocs);
  FPartlyLoaded = true;
  FTwinFreeIDs.reset();
  FDataDocs.clear();
  FByID.clear();
  FLoaded.clear();
  FListedAs.clear();
  FListedWithoutRecord.clear();
  QHash<const TPelvor_DataDoc*, core::TFastStringList> heldRecords = std::move(FHeldRecords);
  FHeldRecords.clear();
  FToWriteBack.clear();
  FTableErrors.clear();
  // Every save ends the table with its parameters.
  FIniDB->SetClosingSection(GetTableName(), kParams);
  FIniDB->Refresh(false);
  // The ID that [Params] holds may name another table, or none: later saves
  // still go to the table that was opened.
  const QString table = GetTableName();
  FTableName = table;
  const auto settings =
      std::make_shared<const platform::TFormatSettings>(FIniDB->GetFormatSettings());
  const uint64_t listedVersion = FIniDB->TableVersion(table);
  const std::vector<TListedDoc> listedDocs = ListedDocuments(*FIniDB, table);
  FLoaded.reserve(listedDocs.size());
  TSectionNames names;
  QSet<QString> listedIDs;
  for (const TListedDoc& listed : listedDocs) {
    TPelvor_DataDoc* whole = nullptr;
    if (!held.isEmpty()) {
      listedIDs.insert(listed.id.toCaseFolded());
      whole = held.value(listed.id.toCaseFolded());
    }
    if (whole != nullptr && listed.key == listed.id &&
        JudgeDiskRecord(FIniDB->SectionSnapshot(table, DocSection(listed.id)),
                        heldRecords.value(whole)) == TDiskRecord::Damaged &&
        HeldWhole(*whole)) {
      FHeldRecords.insert(whole, heldRecords.value(whole));
      KeepHeld(whole, table, true);
      continue;
    }
    TLoadedDoc loaded = LoadDocument(listed, table, settings, names);
    if (listed.key != listed.id)
      FListedAs.insert(loaded.doc.get(), listed.key);
    FLoaded.push_back(std::move(loaded));
  }
  // Only a document gone from both the list and its records was removed.
  for (TPelvor_DataDoc* whole : held)
    if (!listedIDs.contains(whole->GetID().toCaseFolded()) &&
        FIniDB->SectionExists(table, DocSection(whole->GetID())) && HeldWhole(*whole)) {
      FHeldRecords.insert(whole, heldRecords.value(whole));
      KeepHeld(whole, table, false);
    }
  // The table's file says so itself, once a run.
  if (FIniDB->IsDamaged(table))
    FTableErrors.append(DamagedTableMessage(table));
  if (const QStringList twins = CaseTwins(FDataDocs); !twins.isEmpty()) {
    FTableErrors.append(CaseTwinsMessage(table, twins));
    ReportOnce(FTableErrors.back());
  }
  ReadParams(table);
  MarkUnchanged();
  FPartlyLoaded = false;
  // The list read first is the table's still unless a message shown
  // meanwhile let the table take in changes.
  if (FIniDB->TableVersion(table) == listedVersion)
    ReconcileIndex(*FIniDB, table, FIndexTableName, listedDocs);
  else
    ReconcileIndex(*FIniDB, table, FIndexTableName);
  FTableVersion = FIniDB->TableVersion(table);
  FIndexVersion = FIniDB->TableVersion(FIndexTableName);
  FComparedAt = FIniDB->OutsideChanges(table);
  FAsLoaded = FToWriteBack.isEmpty();
}

// By folded ID; none before the first load ends.
TPelvor_DataFile::THeld TPelvor_DataFile::HeldBeforeLoad() const {
  THeld held;
  if (FPartlyLoaded)
    return held;
  for (const IntfPtr<TPelvor_DataDoc>& doc : FDataDocs)
    if (FHeldRecords.contains(doc.get()) && !doc->Changed() && !FAdded.contains(doc.get()))
      held.insert(doc->GetID().toCaseFolded(), doc.get());
  return held;
}

// The document stays as held and its record goes back to the table at the
// next save; said once, as the table's damage.
void TPelvor_DataFile::KeepHeld(TPelvor_DataDoc* held, const QString& table, bool listed) {
  FDataDocs.push_back(IntfPtr<TPelvor_DataDoc>(held));
  AddToLookup(held);
  FLoaded.push_back({FDataDocs.back(), held->GetUserCaption()});
  FToWriteBack.insert(held);
  FIniDB->MarkDamaged(table);
  qWarning().noquote() << "Data file" << table
                       << (listed ? "lost the record of" : "lost the record and list line of")
                       << held->GetID() << "- written back as held";
}

// Read whole, with no damage of its own.
bool TPelvor_DataFile::HeldWhole(TPelvor_DataDoc& doc) const {
  return doc.LoadError() == TDataDocError::dderr_none;
}

void TPelvor_DataFile::ReadParams(const QString& table) {
  if (const QString id = FIniDB->ReadString(table, kParams, u"ID"_s, {}); !id.isEmpty())
    FID = id;
  FTitle = TextOf(FIniDB->ReadString(table, kParams, u"Title"_s, Stored(FTitle)));
  FDateCreate = FIniDB->ReadDateTime(table, kParams, kDateCreate, 0);
  FDateModify = FIniDB->ReadDateTime(table, kParams, kDateModify, 0);
}

// Only the ID, the form symbol and the name are read from a whole record;
// the rest when the document is first used, from the record's lines as the
// load found them.
TPelvor_DataFile::TLoadedDoc TPelvor_DataFile::LoadDocument(const TListedDoc& listed,
                                                            const QString& table,
                                                            const TSharedSettings& settings,
                                                            TSectionNames& names) {
  const QString& docID = listed.id;
  const TRecordReader record(*FIniDB, table, DocSection(docID), *settings);
  // The line names the record: an ID key that is missing or names another
  // document would have the next save write the record under another name.
  const QString storedID = record.String(u"ID"_s, docID, docID);
  IntfPtr<TPelvor_DataDoc> loaded(core::New<TPelvor_DataDoc>(
      storedID == docID || storedID.compare(docID, Qt::CaseInsensitive) == 0 ? storedID : docID,
      record.String(u"Symbol"_s, {}, listed.symbol)));
  FDataDocs.push_back(loaded);
  AddToLookup(loaded.get());
  if (record.Missing())
    FListedWithoutRecord.insert(loaded.get());
  else if (record.Whole())
    FHeldRecords.insert(loaded.get(), record.Kept());
  if (record.Whole() &&
      !FIniDB->SectionExists(table, SectionName(names.oldData, kOldDataPrefix, docID))) {
    loaded->SetRecordRead(
        [kept = record.Kept(),
         hidden = HiddenInfoText(SectionName(names.hiddenInfo, kHiddenInfoPrefix, docID), table),
         settings](TPelvor_DataDoc& doc) {
          ReadRecord(doc, TRecordReader(kept, *settings), true, hidden);
        });
    return {loaded, TextOf(record.String(u"Name"_s))};
  }
  ReadDocument(*loaded, docID, table, record);
  return {loaded, loaded->GetUserCaption()};
}

void TPelvor_DataFile::ReadDocument(TPelvor_DataDoc& doc, const QString& docID,
                                    const QString& table, const TRecordReader& record) {
  const bool dataInRecord = !LoadOldData(doc, docID, table);
  ReadRecord(doc, record, dataInRecord, HiddenInfoText(HiddenInfoSection(docID), table));
}

QString TPelvor_DataFile::HiddenInfoText(const QString& section, const QString& table) {
  TStringList hidden;
  FIniDB->ReadSectionValues(table, section, hidden);
  return hidden.Text();
}

// An older record keeps its data in a section of its own; false when it
// has none.
bool TPelvor_DataFile::LoadOldData(TPelvor_DataDoc& doc, const QString& docID,
                                   const QString& table) {
  const QString oldSection = OldDataSection(docID);
  if (!FIniDB->SectionExists(table, oldSection))
    return false;
  TStringList lines;
  FIniDB->ReadSectionValues(table, oldSection, lines);
  QStringList data;
  for (qsizetype i = 0; i < lines.Count(); ++i)
    data.append(lines.Strings(i));
  doc.SetData(data.join(u"\r\n"_s));
  return true;
}

// A refused post leaves the documents as the table holds them: a record
// kept with a save time that never reached the disk would pass for a
// newer copy that someone else saved.
bool TPelvor_DataFile::Post(bool UseDocDates) {
  return Post(UseDocDates, TRefusedPost::LoadAgain);
}

bool TPelvor_DataFile::Post(bool UseDocDates, TRefusedPost refused) {
  if (!FImportMode && !Changed())
    return true;
  QString note;
  try {
    note = Save(UseDocDates, true);
  } catch (...) {
    if (refused == TRefusedPost::LoadAgain) {
      ReloadAfterFailedPost();
    } else {
      // The index may have reached the disk before the table was refused:
      // the next post writes it again, whatever is taken out of the table.
      FModified = true;
    }
    throw;
  }
  // Told once the table's lock is let go.
  if (!note.isEmpty())
    core::MessageBoxByIcon(note, platform::MB_ICONWARNING);
  return true;
}

void TPelvor_DataFile::ReloadAfterFailedPost() {
  try {
    Load();
  } catch (const std::exception& e) {
    qWarning().noquote() << "Data file" << FID << "not read again after a failed save:" << e.what();
  }
}

QString TPelvor_DataFile::Save(bool UseDocDates, bool takeBack) {
  const QString table = GetTableName();
  if (FPartlyLoaded)
    throw platform::Exception(
        u"Plik danych \"%1\" nie został wczytany w całości, więc nie "
        u"zostanie zapisany, aby nie nadpisać zapisanych dokumentów."_s.arg(table));
  if (const QStringList twins = FindCaseTwins(); !twins.isEmpty())
    throw platform::Exception(CaseTwinsMessage(table, twins));
  // New documents only: a loaded one is named as its table names it.
  for (const TPelvor_DataDoc* doc : FAdded)
    CheckDocumentID(const_cast<TPelvor_DataDoc*>(doc)->GetID());
  // The symbol of every record written keys the index, whether it is new or
  // was read from the record.
  for (const IntfPtr<TPelvor_DataDoc>& doc : FDataDocs)
    if (doc->Changed() || FAdded.contains(doc.get()))
      CheckFormSymbol(doc->GetFormulSymbol(), FIniDB->GetDir());
  const TDateTime saveTime = Now();
  if (!FIniDB->Lock(table))
    throw platform::Exception(FIniDB->LockError(table));
  const TTableLock lock{*FIniDB, table};
  // The table as it is on disk now, so that a record cut off it is seen.
  FIniDB->Refresh(true);
  std::vector<core::TTableMark> marks;
  if (takeBack)
    marks = {FIniDB->MarkChanges(table), FIniDB->MarkChanges(FIndexTableName)};
  // With document dates the documents may hold what the table's text does
  // not, so a save of them is never taken for a load.
  const bool asLoaded =
      !UseDocDates && TableSound() && FIniDB->TableVersion(table) == FTableVersion;
  const uint64_t outside = FIniDB->OutsideChanges(table);
  const bool indexAgreed = TableStampAgrees(*FIniDB, table, FIndexTableName);
  std::vector<TPelvor_DataDoc*> written;
  const std::vector<TPelvor_DataDoc*> back = RecordsToWriteBack(table);
  WriteDocList(table, back);
  const TRecordDates dates = UseDocDates ? TRecordDates::Documents : TRecordDates::SaveTime;
  for (const IntfPtr<TPelvor_DataDoc>& doc : FDataDocs)
    if (doc->Changed()) {
      WriteDocument(*doc, table, saveTime, dates);
      FListedWithoutRecord.remove(doc.get());
      written.push_back(doc.get());
    }
  for (TPelvor_DataDoc* doc : back) {
    WriteDocument(*doc, table, saveTime, TRecordDates::AsHeld);
    written.push_back(doc);
  }
  FIniDB->WriteString(table, kParams, u"ID"_s, GetID());
  FIniDB->WriteString(table, kParams, u"Title"_s, Stored(GetTitle()));
  if (!FIniDB->ValueExists(table, kParams, kDateCreate))
    FIniDB->WriteDateTime(table, kParams, kDateCreate, saveTime);
  FIniDB->WriteDateTime(table, kParams, kDateModify, saveTime);
  DropTableStamp(*FIniDB, table, FIndexTableName);
  const QString note = WriteToDisk(marks);
  KeepHeldRecords(table, written);
  if (indexAgreed && FIniDB->OutsideChanges(table) == outside)
    RecordTableStamp(*FIniDB, table, FIndexTableName);
  if (asLoaded && FIniDB->OutsideChanges(table) == outside &&
      std::all_of(FAdded.begin(), FAdded.end(), [&](const TPelvor_DataDoc* doc) {
        return std::find(written.begin(), written.end(), doc) != written.end();
      }))
    TakeSavedAsLoaded(table, written);
  else
    FAsLoaded = false;
  MarkUnchanged();
  return note;
}

// Nobody else changed the table since it was read and every document in
// memory has its record, so the table holds what was read and what was
// written: the written documents read their records again, as a load would,
// and the file stays the table's load. The index is looked at again as a
// load would.
void TPelvor_DataFile::TakeSavedAsLoaded(const QString& table,
                                         const std::vector<TPelvor_DataDoc*>& written) {
  ReadParams(table);
  const platform::TFormatSettings settings = FIniDB->GetFormatSettings();
  for (TPelvor_DataDoc* doc : written)
    ReadDocument(*doc, doc->GetID(), table,
                 TRecordReader(*FIniDB, table, DocSection(doc->GetID()), settings));
  // A document still unread has the name it was loaded with, the others
  // the name they hold; the documents mostly stand in the load's order.
  if (!std::equal(FLoaded.begin(), FLoaded.end(), FDataDocs.begin(), FDataDocs.end(),
                  [](const TLoadedDoc& loaded, const IntfPtr<TPelvor_DataDoc>& doc) {
                    return loaded.doc == doc;
                  })) {
    QHash<const TPelvor_DataDoc*, QString> loadedNames;
    for (const TLoadedDoc& loaded : FLoaded)
      loadedNames.insert(loaded.doc.get(), loaded.caption);
    FLoaded.clear();
    for (const IntfPtr<TPelvor_DataDoc>& doc : FDataDocs)
      FLoaded.push_back({doc, loadedNames.value(doc.get())});
  }
  for (TLoadedDoc& loaded : FLoaded)
    if (!loaded.doc->RecordUnread())
      loaded.caption = loaded.doc->GetUserCaption();
  FTableVersion = FIniDB->TableVersion(table);
}

// Only this file's own changes go into the list, laid over what the table
// holds then: documents that another program added or removed meanwhile
// stay as it left them, unless this file changed them. A new order rewrites
// the list, others' documents after this file's.
void TPelvor_DataFile::WriteDocList(const QString& table,
                                    const std::vector<TPelvor_DataDoc*>& back) {
  if (FOrderChanged) {
    RewriteDocList(table);
    return;
  }
  std::vector<TPelvor_DataDoc*> toList;
  for (const IntfPtr<TPelvor_DataDoc>& doc : FDataDocs)
    if (FImportMode || doc->Changed() || FAdded.contains(doc.get()))
      toList.push_back(doc.get());
  for (TPelvor_DataDoc* doc : back)
    if (!doc->Changed())
      toList.push_back(doc);
  if (!ListedOnlyByTheirIDs(table, toList)) {
    MendDocList(table, toList);
    return;
  }
  for (TPelvor_DataDoc* doc : toList)
    FIniDB->WriteString(table, kDocList, doc->GetID(), doc->GetFormulSymbol());
}

// Each document's line is the one its ID names: no key with a blank at its
// end, and no line without "=" that a write of the ID would take for it.
bool TPelvor_DataFile::ListedOnlyByTheirIDs(const QString& table,
                                            const std::vector<TPelvor_DataDoc*>& docs) {
  if (std::any_of(docs.begin(), docs.end(),
                  [&](const TPelvor_DataDoc* doc) { return FListedAs.contains(doc); }))
    return false;
  const std::optional<core::TFastStringList> lines = FIniDB->SectionSnapshot(table, kDocList);
  return !lines || std::none_of(docs.begin(), docs.end(), [&](TPelvor_DataDoc* doc) {
    const qsizetype line = lines->IndexOfName(doc->GetID());
    return line >= 0 && !lines->Strings(line).contains(u'=');
  });
}

// The list in its order, each line of a document written becoming
// "ID=symbol" in its place; a line without "=" naming one of them goes, as
// does a second line of it. A line without "=" that a keyed line names goes
// too: the list keeps one line of a name, which must be the keyed one.
// Documents not listed yet come at the end.
void TPelvor_DataFile::MendDocList(const QString& table,
                                   const std::vector<TPelvor_DataDoc*>& docs) {
  QHash<QString, TPelvor_DataDoc*> written;
  for (TPelvor_DataDoc* doc : docs)
    written.insert(doc->GetID().toCaseFolded(), doc);
  TStringList stored;
  FIniDB->ReadSectionValues(table, kDocList, stored);
  QSet<QString> keyed;
  for (qsizetype i = 0; i < stored.Count(); ++i)
    if (const qsizetype equals = stored.Strings(i).indexOf(u'='); equals >= 0)
      keyed.insert(stored.Strings(i).first(equals).toCaseFolded());
  TStringList lines;
  QSet<const TPelvor_DataDoc*> listed;
  for (qsizetype i = 0; i < stored.Count(); ++i) {
    const QString& line = stored.Strings(i);
    const qsizetype equals = line.indexOf(u'=');
    TPelvor_DataDoc* doc =
        written.value(ListedID(QStringView(line).first(equals < 0 ? line.size() : equals))
                          .toString()
                          .toCaseFolded());
    if (doc == nullptr && (equals >= 0 || !keyed.contains(line.toCaseFolded())))
      lines.Add(line);
    else if (equals >= 0 && !listed.contains(doc))
      lines.Add(doc->GetID() + u'=' + doc->GetFormulSymbol());
    if (doc != nullptr && equals >= 0)
      listed.insert(doc);
  }
  for (TPelvor_DataDoc* doc : docs) {
    if (!listed.contains(doc))
      lines.Add(doc->GetID() + u'=' + doc->GetFormulSymbol());
    FListedAs.remove(doc);
  }
  FIniDB->WriteSectionValues(table, kDocList, lines);
}

void TPelvor_DataFile::RewriteDocList(const QString& table) {
  TStringList lines;
  QSet<QString> known;
  for (const IntfPtr<TPelvor_DataDoc>& doc : FDataDocs) {
    lines.Add(doc->GetID() + u'=' + doc->GetFormulSymbol());
    known.insert(doc->GetID().toCaseFolded());
  }
  for (const TListedDoc& listed : ListedDocuments(*FIniDB, table))
    if (!known.contains(listed.id.toCaseFolded()))
      lines.Add(listed.key + u'=' + listed.symbol);
  FIniDB->WriteSectionValues(table, kDocList, lines);
  FListedAs.clear();
}

// Every record is compared only when the table was read again or changed
// by another instance since the last comparison: a save that nobody else
// came between looks at none.
std::vector<TPelvor_DataDoc*> TPelvor_DataFile::RecordsToWriteBack(const QString& table) {
  std::vector<TPelvor_DataDoc*> back;
  const uint64_t outside = FIniDB->OutsideChanges(table);
  if (outside != FComparedAt) {
    std::vector<TPelvor_DataDoc*> removed;
    for (const IntfPtr<TPelvor_DataDoc>& doc : FDataDocs)
      if (doc->Changed())
        continue;
      else if (FToWriteBack.contains(doc.get()) || RecordLost(*doc, table))
        back.push_back(doc.get());
      else if (RemovedElsewhere(*doc, table))
        removed.push_back(doc.get());
    // Gone from the list and its record: another program removed it.
    TakeOut(removed, table);
  } else if (!FToWriteBack.isEmpty()) {
    for (const IntfPtr<TPelvor_DataDoc>& doc : FDataDocs)
      if (FToWriteBack.contains(doc.get()) && !doc->Changed())
        back.push_back(doc.get());
  }
  FComparedAt = outside;
  return back;
}

// A record held whole that the table lost, cut short or spoilt while the
// list still names it, or that stands without its list line: the disk lost
// it, for a deletion takes the line and the record together. One listed
// without a record when it was loaded stays as the table has it.
bool TPelvor_DataFile::RecordLost(TPelvor_DataDoc& doc, const QString& table) {
  if (FAdded.contains(&doc) || FListedWithoutRecord.contains(&doc))
    return false;
  const auto held = FHeldRecords.constFind(&doc);
  if (held == FHeldRecords.cend())
    return false;
  const QString id = doc.GetID();
  const std::optional<core::TFastStringList> disk = FIniDB->SectionSnapshot(table, DocSection(id));
  // The list as the file holds it: lines of this file's own waiting changes
  // may still name a document that another program removed since.
  const bool listed = FIniDB->StoredValueExists(table, kDocList, FListedAs.value(&doc, id));
  const bool recorded = disk && disk->Count() > 0;
  const bool lost = listed ? JudgeDiskRecord(disk, *held) == TDiskRecord::Damaged && HeldWhole(doc)
                           : recorded && HeldWhole(doc);
  // What the disk holds of it goes aside with the table, once.
  if (lost && recorded)
    FIniDB->MarkDamaged(table);
  return lost;
}

bool TPelvor_DataFile::RemovedElsewhere(TPelvor_DataDoc& doc, const QString& table) {
  const QString id = doc.GetID();
  return FHeldRecords.contains(&doc) && !FAdded.contains(&doc) &&
         !FIniDB->StoredValueExists(table, kDocList, FListedAs.value(&doc, id)) &&
         !FIniDB->SectionExists(table, DocSection(id));
}

// What the table holds of each document written, once it is on disk.
void TPelvor_DataFile::KeepHeldRecords(const QString& table,
                                       const std::vector<TPelvor_DataDoc*>& written) {
  for (TPelvor_DataDoc* doc : written)
    if (const std::optional<core::TFastStringList> lines =
            FIniDB->SectionSnapshot(table, DocSection(doc->GetID())))
      FHeldRecords.insert(doc, *lines);
  FToWriteBack.clear();
}

void TPelvor_DataFile::WriteDocument(TPelvor_DataDoc& doc, const QString& table, TDateTime saveTime,
                                     TRecordDates dates) {
  core::IIniDataBase& db = *FIniDB;
  const QString section = DocSection(doc.GetID());
  const auto write = [&](const QString& key, const QString& value) {
    db.WriteString(table, section, key, value);
  };
  const auto writeIf = [&](const QString& key, bool written, const QString& value) {
    if (written)
      write(key, value);
    else
      db.DeleteKey(table, section, key);
  };
  write(u"Symbol"_s, doc.GetFormulSymbol());
  write(u"ID"_s, doc.GetID());
  write(u"DataArea"_s, Stored(doc.GetDataAreaID()));
  writeIf(u"PID"_s, !doc.GetParentDataDocsID().isEmpty(), Stored(doc.GetParentDataDocsID()));
  writeIf(u"CID"_s, !doc.GetChildDataDocsID().isEmpty(), Stored(doc.GetChildDataDocsID()));
  write(u"Name"_s, Stored(doc.GetUserCaption()));
  writeIf(u"Alias"_s, !doc.GetAlias().isEmpty(), Stored(doc.GetAlias()));
  db.WriteChar(table, section, u"DateSep"_s, doc.GetDateSeparator());
  write(u"DateFormat"_s, Stored(doc.GetDateFormat()));
  db.WriteChar(table, section, u"DecSep"_s, doc.GetDecimalSeparator());
  db.WriteChar(table, section, u"ThSep"_s, doc.GetThousandSeparator());
  writeIf(u"UpperCaseOutputText"_s, doc.GetUpperCaseOutputText(), u"1"_s);
  write(u"FontName"_s, Stored(doc.GetFontName()));
  write(u"FontStyles"_s, HexByte(doc.GetFontStyles().toInt(), 2));
  write(u"FontColor"_s, HexByte(doc.GetFontColor(), 8));
  writeIf(u"Al0VisibleInCurrRes"_s, doc.GetAlwaysNullVisibleInCurrencyResult(), u"1"_s);
  writeIf(u"Al0VisibleInNumRes"_s, doc.GetAlwaysNullVisibleInNumbersResult(), u"1"_s);
  writeIf(u"UseThSep"_s, !doc.GetUseThousandSeparator(), u"0"_s);
  writeIf(u"TermAmountWithoutDec"_s, doc.GetTerminatesAmountWithoutDecimal(), u"1"_s);
  writeIf(u"Notes"_s, !doc.GetNotes().isEmpty(), Packed(doc.GetNotes()));
  WriteDatesAndCheck(doc, section, table, saveTime, dates);
  if (db.SectionExists(table, OldDataSection(doc.GetID())))
    db.EraseSection(table, OldDataSection(doc.GetID()));
  write(u"Data"_s, Packed(doc.GetData()));
  TStringList names = StrictCommaList();
  for (int32_t i = 0; i < doc.DataExCount(); ++i) {
    const QString name = doc.GetDataExName(i);
    write(DataExKey(name), Packed(doc.GetDataEx(name)));
    names.Add(name);
  }
  if (names.Count() > 0 || db.ValueExists(table, section, kDataExNames))
    write(kDataExNames, Stored(names.DelimitedText()));
  TStringList hidden;
  hidden.SetText(doc.HiddenInfoIDs()->GetAsString());
  db.WriteSectionValues(table, HiddenInfoSection(doc.GetID()), hidden);
  WriteIndex(doc, table);
}

// A record that failed its check keeps its creation date and check value
// when saved without document dates, so that it goes on failing; written
// again as held, it has its dates and no check value, which fails as well.
void TPelvor_DataFile::WriteDatesAndCheck(TPelvor_DataDoc& doc, const QString& section,
                                          const QString& table, TDateTime saveTime,
                                          TRecordDates dates) {
  core::IIniDataBase& db = *FIniDB;
  const bool own = dates != TRecordDates::SaveTime;
  const bool damaged = !doc.GetData().isEmpty() &&
                       doc.LastError() == TDataDocError::dderr_SKError &&
                       dates != TRecordDates::Documents;
  if (dates == TRecordDates::AsHeld ||
      (!damaged && (own || !db.ValueExists(table, section, kDateCreate)))) {
    const TDateTime created = own && doc.GetDateCreate() != 0 ? doc.GetDateCreate() : saveTime;
    db.WriteDateTime(table, section, kDateCreate, created);
    doc.SetDateCreate(created);
  }
  const TDateTime modified = own && doc.GetDateModify() != 0 ? doc.GetDateModify() : saveTime;
  db.WriteDateTime(table, section, kDateModify, modified);
  doc.SetDateModify(modified);
  if (damaged)
    return;
  db.WriteString(table, section, u"SK"_s,
                 DocumentCheckValue(db.ReadString(table, section, kDateCreate, {}),
                                    db.ReadString(table, section, kDateModify, {}), doc.GetData()));
  doc.SetLastError(TDataDocError::dderr_none);
}

void TPelvor_DataFile::WriteIndex(TPelvor_DataDoc& doc, const QString& table) {
  WriteIndexRows(*FIniDB, FIndexTableName, table, GetTitle(),
                 {doc.GetID(), doc.GetFormulSymbol(), doc.GetUserCaption(), doc.GetDataAreaID(),
                  doc.ParentDataDocIDCount() > 0, doc.GetDateCreate(), doc.GetDateModify()});
}

// The documents are saved once their table is written; an index that could
// not be written follows later, its changes kept for the next write and the
// table's stamp telling a listing what it lacks.
QString TPelvor_DataFile::WriteToDisk(const std::vector<core::TTableMark>& takeBack) {
  if (takeBack.empty() ? FIniDB->UpdateFiles() : FIniDB->UpdateFilesOrTakeBack(takeBack))
    return {};
  if (takeBack.empty() || FIniDB->WriteFailed(GetTableName()))
    throw platform::Exception(u"Nie udało się zapisać dokumentów w pliku \"%1\". %2"_s.arg(
        GetTableName(), FIniDB->GetLastError()));
  if (!FIniDB->WriteFailed(FIndexTableName))
    return {};
  return u"Dokumenty zostały zapisane w pliku \"%1\"; zapisu czeka tylko indeks dokumentów. %2"_s
      .arg(GetTableName(), FIniDB->GetLastError());
}

// Once for each object, however often it loads the table again.
void TPelvor_DataFile::ReportOnce(const QString& message) {
  if (!FReported.contains(message)) {
    FReported.insert(message);
    core::MessageBoxByIcon(message, platform::MB_ICONERROR);
  }
}

// The whole list is looked at once; later saves add the documents made
// since, and a twin among them is named as the whole list names it.
QStringList TPelvor_DataFile::FindCaseTwins() {
  if (!FTwinFreeIDs) {
    QStringList twins = CaseTwins(FDataDocs);
    if (twins.isEmpty()) {
      FTwinFreeIDs.emplace();
      for (const IntfPtr<TPelvor_DataDoc>& doc : FDataDocs)
        FTwinFreeIDs->insert(doc->GetID().toCaseFolded());
    }
    return twins;
  }
  QSet<QString> added;
  for (const TPelvor_DataDoc* doc : FAdded)
    if (const QString folded = const_cast<TPelvor_DataDoc*>(doc)->GetID().toCaseFolded();
        FTwinFreeIDs->contains(folded) || added.contains(folded))
      return CaseTwins(FDataDocs);
    else
      added.insert(folded);
  FTwinFreeIDs->unite(added);
  return {};
}

void TPelvor_DataFile::MarkUnchanged() {
  FModified = false;
  FOrderChanged = false;
  FAdded.clear();
  for (const IntfPtr<TPelvor_DataDoc>& doc : FDataDocs)
    doc->MarkUnchanged();
}

}  // namespace blankor::store
