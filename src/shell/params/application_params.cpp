/*
 * Reads and writes the program's settings through a store chosen at construction: an ini file
 * beside the program, or the user's registry when there is none. Many settings exist twice, as the
 * value in force and as a pending one under a key or section ending in "New". The constructor
 * moves the pending ones into force, so such a change counts from the next start. Secrets are
 * sealed before they are stored and opened when read, and a read may itself write when it meets an
 * old form. GetParametryAplikacji makes the one shared instance and FreeParametryAplikacji ends
 * it, writing everything back.
 */
#include "shell/params/application_params.h"

#include <array>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include "core/app/message_boxes.h"
#include "core/app/reported_call.h"
#include "core/files/folder_utils.h"
#include "core/files/path_policy.h"
#include "core/ini/fast_mem_ini_file.h"
#include "core/ini/registry.h"
#include "core/secrets/user_secrets.h"
#include "platform/exceptions.h"
#include "platform/message_box.h"
#include "platform/registry_hives.h"

namespace blankor::shell {
namespace {

using namespace Qt::StringLiterals;

// These are the section names in users' existing stores; a changed name would leave the values
// under the old one unread.
const QString kParams = u"Params"_s;
const QString kPaths = u"Paths"_s;
const QString kModules = u"Modules"_s;
const QString kDBNames = u"DBNames"_s;
const QString kDBParams = u"DBParams"_s;
const QString kDBParamsNew = u"DBParamsNew"_s;
const QString kKartParams = u"KartParams"_s;
const QString kInternet = u"Internet"_s;
const QString kSettings = u"Settings"_s;
const QString kNew = u"New"_s;
const QString kSettingsNotWritten = u"Ustawienia programu nie zostały zapisane."_s;

struct TDataBaseKind {
  QStringView symbol;
  QStringView caption;
};
// The order is part of the stored data: older settings name a kind by its index here, such as 1
// for MYSQL. A new kind goes at the end, and none may change places.
constexpr std::array<TDataBaseKind, kDataBaseKindCount> kDataBaseKinds{{
    {u"SQLITE", u"SQL Lite"},
    {u"MYSQL", u"MySQL"},
    {u"MYSQLADO", u"MySQL poprzez ADO"},
    {u"MSSQLADO", u"MSSQL poprzez ADO"},
}};

// Without an application object the answer is empty, which sends OpenStore to the registry.
QString RunningProgramFile() {
  return QCoreApplication::instance() != nullptr ? QCoreApplication::applicationFilePath()
                                                 : QString();
}

// Index of the first "_" from the second character on, -1 without one.
qsizetype DriverSeparator(const QString& ID) {
  // A name may thus begin with "_": "_lib_MYSQL" gives 4, while "_" alone gives -1.
  return ID.size() > 1 ? ID.indexOf(u'_', 1) : -1;
}

// An unknown symbol answers 0, just as SQLITE does, so the result does not tell whether the symbol
// was found.
int DataBaseKindIndex(const QString& symbol) {
  for (int i = 0; i < kDataBaseKindCount; ++i)
    if (symbol.compare(kDataBaseKinds[i].symbol, Qt::CaseInsensitive) == 0)
      return i;
  return 0;
}

platform::TStringList Lines(const QString& text) {
  platform::TStringList lines;
  lines.SetText(text);
  return lines;
}

// `closing` is never lowered again: once the instance has been freed, GetParametryAplikacji
// answers null and makes no second one.
struct TInstance {
  std::unique_ptr<TParametryAplikacji> params;
  bool closing = false;
};
// Only the shut-down frees the instance. An exit() that skips it (the
// toolkit's, when the display goes) runs the destructors of statics in the
// reverse order of their making, and the registry's state, made after this
// holder, is gone before it: the write-back would read freed memory. Left
// alone, the instance writes nothing and the stored settings stay as the
// last write left them.
TInstance& Instance() {
  static TInstance& instance = *new TInstance;
  return instance;
}

// Inside a catch block. The registry's own texts are English: they go to
// the log, and the user's box says it in Polish.
void ReportSettingsNotWritten() noexcept {
  // The exception being handled is thrown again only to sort it by type. Outside a catch block
  // this `throw` would end the program.
  try {
    throw;
  } catch (const core::ERegistryException& error) {
    qWarning().noquote() << kSettingsNotWritten << error.Message();
    // ReportCurrentException works on the exception being handled, so one carrying the Polish text
    // is thrown and caught on the spot to replace the registry's.
    try {
      throw platform::Exception(kSettingsNotWritten);
    } catch (...) {
      core::ReportCurrentException();
    }
  } catch (...) {
    core::ReportCurrentException(kSettingsNotWritten);
  }
}

// Kept inside a function, so it exists whenever SetParameterDefaultsHook or the constructor first
// asks for it, whatever the order of static initialisation.
std::function<void(TParametryAplikacji&)>& DefaultsHook() {
  static std::function<void(TParametryAplikacji&)> hook;
  return hook;
}

}  // namespace

// An index outside the table answers an empty text; the readers of the older index keys rely on
// this to see that nothing was found.
QString DataBaseKindSymbol(int index) {
  return index >= 0 && index < kDataBaseKindCount ? kDataBaseKinds[index].symbol.toString()
                                                  : QString();
}

QString DataBaseKindCaption(int index) {
  return index >= 0 && index < kDataBaseKindCount ? kDataBaseKinds[index].caption.toString()
                                                  : QString();
}

// The order matters: the store is opened, the defaults are set, the hook may change them, and only
// then are pending values applied, because that step writes the defaults into the store for keys
// it lacks.
TParametryAplikacji::TParametryAplikacji(bool createDefaultIniFile, const QString& programFile)
    : FCreateDefaultIniFile(createDefaultIniFile),
      FProgramFile(programFile.isEmpty() ? RunningProgramFile() : programFile) {
  // Sorted and ignoring duplicates, the list keeps one entry for a symbol that comes through both
  // SetApplicationSymbol and AddApplicationSymbols.
  FAppSymbols.SetSorted(true);
  FAppSymbols.SetDuplicates(platform::TDuplicates::dupIgnore);
  OpenStore(FProgramFile);
  SetDefaults();
  if (DefaultsHook())
    DefaultsHook()(*this);
  {
    // A first start stores every key of the pending steps: one rewrite of
    // the user's hive, not one each.
    const platform::TRegChangeBatch batch(platform::HKEY_CURRENT_USER);
    // Repeated keys go first, so that the pending steps read and write the one value that is kept.
    for (const QString& section : {kParams, kPaths, kModules, kDBParams, kDBParamsNew, kKartParams})
      DropRepeatedKeys(section);
    ApplyPendingValues();
  }
  SealSecretsInTheClear();
}

// An earlier version kept these in the clear: each is sealed at the first
// start, not left until somebody reads it, and reaches the file at once.
void TParametryAplikacji::SealSecretsInTheClear() {
  bool sealed = false;
  for (const QString& section : {kDBParams, kDBParamsNew, kKartParams}) {
    platform::TStringList stored;
    FIniFile->ReadSectionValues(section, stored);
    for (qsizetype i = 0; i < stored.Count(); ++i)
      if (core::IsSecretInTheClear(stored.ValueFromIndex(i))) {
        // One value in the clear is enough to stop the search: ReadSecretSection reads the whole
        // section, and ReadSecret seals every such value it meets on the way.
        ReadSecretSection(section);
        sealed = true;
        break;
      }
  }
  for (platform::TCustomIniFile* ini : {FMervantIniFile.get(), FIniFile.get()})
    if (ini != nullptr && core::IsSecretInTheClear(ini->ReadString(kInternet, kSettings, {}))) {
      // Called for its side effect, since reading a text in the clear seals it. The result is not
      // needed here.
      InternetSettings();
      sealed = true;
    }
  if (!sealed)
    return;
  // A failed write must not keep the program from starting. The failure is logged, and a later
  // Flush can still bring the sealed values to the file.
  try {
    Flush();
  } catch (const std::exception& e) {
    qWarning().noquote() << "Sealed secrets not written yet:" << e.what();
  }
}

// An instance made without createDefaultIniFile does not store the main keys; it only flushes what
// was set on it.
void TParametryAplikacji::WriteBack() {
  if (FCreateDefaultIniFile)
    WriteBackMainKeys();
  Flush();
}

// Lets the caller try the writing, and the user hear of a failure, before the instance goes. The
// flag keeps the destructor from showing the same message a second time; a later success clears
// it, so that a new failure is told again.
bool TParametryAplikacji::WriteBackBeforeTheEnd() {
  try {
    WriteBack();
    FWriteBackRefusalTold = false;
    return true;
  } catch (...) {
    ReportSettingsNotWritten();
    FWriteBackRefusalTold = true;
    return false;
  }
}

// The program's end goes on whatever the disk says.
TParametryAplikacji::~TParametryAplikacji() {
  // Nothing may leave a destructor: an exception escaping from here would end the program at once.
  try {
    WriteBack();
  } catch (...) {
    if (FWriteBackRefusalTold)
      qWarning().noquote() << kSettingsNotWritten << "(told before the end)";
    else
      ReportSettingsNotWritten();
  }
}

// Looks for BLANKOR32Params.ini first, then for an ini named after the program, and uses the
// registry last. For a program file "Blankor32.exe" the older name is "Blankor32.ini"; it is
// renamed only when the newer file does not exist, so a current file is never replaced by an old
// one.
void TParametryAplikacji::OpenStore(const QString& programFile) {
  const QFileInfo program(programFile);
  const QString folder = core::AddPathDelimiter(program.absolutePath());
  const QString fileName = folder + u"BLANKOR32Params.ini"_s;
  const QString oldFileName = folder + program.completeBaseName() + u".ini"_s;
  const bool hasProgram = !programFile.isEmpty();
  if (hasProgram && !QFile::exists(fileName) && QFile::exists(oldFileName))
    QFile::rename(oldFileName, fileName);  // failing, the old name is used below
  if (hasProgram && QFile::exists(fileName)) {
    FIniFile = std::make_unique<core::TFastMemIniFile>(fileName);
  } else if (hasProgram && QFile::exists(oldFileName)) {
    FIniFile = std::make_unique<core::TFastMemIniFile>(oldFileName);
  } else {
    // The parent key is opened as a second store because InternetSettings looks there first. It
    // exists only together with the registry store, so every use has to allow for null when an ini
    // file is in use.
    FMervantIniFile = std::make_unique<core::TRegistryIniFile>(u"Software\\Mervant"_s);
    FIniFile = std::make_unique<core::TRegistryIniFile>(u"Software\\Mervant\\BLANKOR32Params"_s);
  }
}

// The parts are joined without a separator, so the folder functions must answer paths ending in
// one, and the results end in "/" too. These values stay in memory; the store gets them through
// ApplyPendingValues or WriteBackMainKeys.
void TParametryAplikacji::SetDefaults() {
  const QString mervant = u"Mervant/"_s;
  FKatalogDanychDefault = core::GetMyDocumentsDir() + mervant;
  FKatalogUserProfileDefault = FKatalogDanychDefault;
  FKatalogDanychAplikacjiDefault = core::GetCommonDocumentsDir() + mervant;
  FKatalogModulowFormularzyDefault = core::GetCommonDocumentsDir() + u"Mervant/KXF/"_s;
  FKatalogTEMPDefault = core::GetAppDataDir() + u"Mervant/KXF/TEMP/"_s;
  FNazwaBazyDanychDefault = u"Pelvor.DTA"_s;
  FNazwaBazyDanychAplikacjiDefault = FNazwaBazyDanychDefault;
  FNazwaBazyUserProfileDefault = FNazwaBazyDanychDefault;
  FEDeklaracjeManagerDefault = u"libeFormXJQLib.so"_s;
}

void TParametryAplikacji::ApplyPendingValues() {
  // Every start applies the pending values, and nearly always nothing is
  // pending: the sections' key names are read once, and a store that holds
  // the result already is not written again.
  TStoredKeys stored;
  for (const QString& section : {kPaths, kParams, kModules}) {
    platform::TStringList names;
    FIniFile->ReadSection(section, names);
    // Folded names let Holds compare without regard to case. This is a snapshot that the steps
    // below do not update, so each key should be handled once per pass.
    QSet<QString>& folded = stored[section];
    for (qsizetype i = 0; i < names.Count(); ++i)
      folded.insert(names.Strings(i).toCaseFolded());
  }
  // With Data "/a/" and DataNew "/b/" stored, Data becomes "/b/" and DataNew is deleted. With
  // neither stored, the default is written under Data, and a default changed later no longer
  // reaches this user.
  ApplyPendingString(stored, kPaths, u"Data"_s, KatalogDanych());
  ApplyPendingBool(stored, u"AppDataInRegistry"_s, KatalogDanychAplikacjiInRegistry());
  ApplyPendingString(stored, kPaths, u"AppData"_s, KatalogDanychAplikacji());
  ApplyPendingString(stored, kPaths, u"FormsModules"_s, KatalogModulowFormularzy());
  ApplyPendingBool(stored, u"UserProfileInRegistry"_s, KatalogUserProfileInRegistry());
  ApplyPendingString(stored, kPaths, u"UserProfile"_s, KatalogUserProfile());
  ApplyPendingBool(stored, u"DictionaryInUserProfile"_s, DictionaryInUserProfile());
  ApplyPendingBool(stored, u"DictionaryInRegistry"_s, DictionaryInRegistry());
  ApplyPendingString(stored, kModules, u"DBManagerDLL"_s, DBManagerModuleName());
  ApplyPendingDataBaseSymbol(stored);
  ApplyPendingDriverParameters();
}

// A section that was not read into the snapshot answers false for every key, so a new section
// needs adding to the loop in ApplyPendingValues first.
bool TParametryAplikacji::Holds(const TStoredKeys& stored, const QString& section,
                                const QString& ident) {
  return stored.value(section).contains(ident.toCaseFolded());
}

// Both tests are needed: reading a missing key with an empty fallback looks the same as a stored
// empty value, and only Holds tells them apart. A missing key is therefore written even when its
// value is empty.
void TParametryAplikacji::StoreUnlessHeld(const TStoredKeys& stored, const QString& section,
                                          const QString& ident, const QString& value) {
  bool held = false;
  try {
    held = Holds(stored, section, ident) && FIniFile->ReadString(section, ident, {}) == value;
  } catch (const core::ERegistryException&) {
    // A registry value of another kind is written over, as it always was.
  }
  if (!held)
    FIniFile->WriteString(section, ident, value);
}

void TParametryAplikacji::DeleteIfHeld(const TStoredKeys& stored, const QString& section,
                                       const QString& ident) {
  if (Holds(stored, section, ident))
    FIniFile->DeleteKey(section, ident);
}

void TParametryAplikacji::ApplyPendingString(const TStoredKeys& stored, const QString& section,
                                             const QString& ident, const QString& current) {
  const QString pending = ident + kNew;
  const bool isPending = Holds(stored, section, pending);
  // The value is stored before the pending key is deleted. If the write throws, the pending value
  // is still there for the next start.
  StoreUnlessHeld(stored, section, ident,
                  isPending ? ReadString(section, pending, current) : current);
  if (isPending)
    FIniFile->DeleteKey(section, pending);
}

// Does for switches what ApplyPendingString does for texts, with "1" or "0" compared as text, so
// that an unchanged switch causes no write.
void TParametryAplikacji::ApplyPendingBool(const TStoredKeys& stored, const QString& ident,
                                           bool current) {
  const QString pending = ident + kNew;
  const bool isPending = Holds(stored, kParams, pending);
  const bool value = isPending ? FIniFile->ReadBool(kParams, pending, current) : current;
  // As WriteBool writes it.
  StoreUnlessHeld(stored, kParams, ident, value ? u"1"_s : u"0"_s);
  if (isPending)
    FIniFile->DeleteKey(kParams, pending);
}

void TParametryAplikacji::ApplyPendingDataBaseSymbol(const TStoredKeys& stored) {
  // The getter reads the pending symbol, so it has to run before the deletions below; the other
  // way round the user's choice would be lost.
  StoreUnlessHeld(stored, kModules, u"DBManagerDBSymbol"_s,
                  DBManagerModuleDataBaseSymbolDoZastosowania());
  DeleteIfHeld(stored, kModules, u"DBManagerDBSymbolNew"_s);
  DeleteIfHeld(stored, kModules, u"DBManagerItemIndexNew"_s);
}

void TParametryAplikacji::ApplyPendingDriverParameters() {
  platform::TStringList pending;
  FIniFile->ReadSectionValues(kDBParamsNew, pending);
  if (pending.Count() == 0)
    return;
  // The stored forms move as they are: a keyring entry stays the one the
  // moved reference names.
  for (qsizetype i = 0; i < pending.Count(); ++i) {
    const QString ident = pending.Names(i);
    // ForgetUserSecretOf looks up the value now in force to learn which secret to drop, so it must
    // come before the overwrite. Parameters without a pending line keep their values.
    ForgetUserSecretOf(kDBParams, ident);
    FIniFile->WriteString(kDBParams, ident, pending.ValueFromIndex(i));
  }
  // Plain EraseSection is right here: EraseSecretSection would also forget the secrets that the
  // references just moved to DBParams still name.
  FIniFile->EraseSection(kDBParamsNew);
}

// Each setter stores what its getter reads, so a value that came from a default is written out as
// an explicit one. Pending keys are not touched.
void TParametryAplikacji::WriteBackMainKeys() {
  SetKatalogModulowFormularzy(KatalogModulowFormularzy());
  SetKatalogDanych(KatalogDanych());
  SetNazwaBazyDanych(NazwaBazyDanych());
  SetKatalogDanychAplikacji(KatalogDanychAplikacji());
  SetNazwaBazyDanychAplikacji(NazwaBazyDanychAplikacji());
  SetKatalogUserProfile(KatalogUserProfile());
  SetNazwaBazyUserProfile(NazwaBazyUserProfile());
  FIniFile->WriteString(kPaths, u"TEMP"_s, ReadString(kPaths, u"Temp"_s, FKatalogTEMPDefault));
  SetHTMLViewer(HTMLViewer());
  SetFormManager(FormManager());
  SetDBManagerModuleName(DBManagerModuleName());
  SetDBManagerModuleDataBaseSymbol(DBManagerModuleDataBaseSymbol());
  SetKartManagerModuleName(KartManagerModuleName());
  SetPrintManager(PrintManager());
  SetEDeklaracjeManager(EDeklaracjeManager());
  SetDictionaryInUserProfile(DictionaryInUserProfile());
}

// An exception from either store goes to the caller, and one from the first leaves the second
// unwritten. WriteBackBeforeTheEnd and the destructor turn it into a message or a log line.
void TParametryAplikacji::Flush() {
  if (FMervantIniFile)
    FMervantIniFile->UpdateFile();
  FIniFile->UpdateFile();
}

// Both a missing store and a registry store fail the cast and are passed over. For a file, the
// unwritten changes are dropped first and the sections are read again afterwards.
void TParametryAplikacji::DiscardUnsavedChanges() {
  // The registry keeps no unwritten changes.
  for (platform::TCustomIniFile* ini : {FMervantIniFile.get(), FIniFile.get()})
    if (auto* file = dynamic_cast<core::TFastMemIniFile*>(ini)) {
      file->ClearNew();
      // A refused write leaves its merge in memory: reads see the disk again.
      file->UpdateSections();
    }
}

QString TParametryAplikacji::ReadString(const QString& section, const QString& ident,
                                        const QString& fallback) {
  return FIniFile->ReadString(section, ident, fallback);
}

// An empty value means that nothing is pending: the key is deleted and the getter falls back to
// the value in force. An empty text therefore cannot be made pending this way.
void TParametryAplikacji::WritePendingString(const QString& section, const QString& ident,
                                             const QString& Value) {
  if (Value.isEmpty())
    FIniFile->DeleteKey(section, ident);
  else
    FIniFile->WriteString(section, ident, Value);
}

// Three answers: -1 when nothing is pending, otherwise 0 or 1. A plain bool could not tell a
// pending "off" from no pending change.
int32_t TParametryAplikacji::ReadPendingBool(const QString& ident) {
  if (!FIniFile->ValueExists(kParams, ident))
    return -1;
  return FIniFile->ReadBool(kParams, ident, false) ? 1 : 0;
}

// Takes the same three states as ReadPendingBool gives: below 0 removes the pending change, 0
// stores false, above 0 stores true.
void TParametryAplikacji::WritePendingBool(const QString& ident, int32_t Value) {
  if (Value < 0)
    FIniFile->DeleteKey(kParams, ident);
  else
    FIniFile->WriteBool(kParams, ident, Value > 0);
}

// Folders --------------------------------------------------------------------

QString TParametryAplikacji::KatalogDanych() {
  return ReadString(kPaths, u"Data"_s, FKatalogDanychDefault);
}
void TParametryAplikacji::SetKatalogDanych(const QString& Value) {
  FIniFile->WriteString(kPaths, u"Data"_s, Value);
}
QString TParametryAplikacji::KatalogDanychDoZastosowania() {
  // The fallbacks form a chain: the pending folder, else the one in force, else the default. The
  // other "DoZastosowania" folder getters work alike.
  return ReadString(kPaths, u"DataNew"_s, KatalogDanych());
}
void TParametryAplikacji::SetKatalogDanychDoZastosowania(const QString& Value) {
  WritePendingString(kPaths, u"DataNew"_s, Value);
}
QString TParametryAplikacji::KatalogDanychAplikacji() {
  return ReadString(kPaths, u"AppData"_s, FKatalogDanychAplikacjiDefault);
}
void TParametryAplikacji::SetKatalogDanychAplikacji(const QString& Value) {
  FIniFile->WriteString(kPaths, u"AppData"_s, Value);
}
QString TParametryAplikacji::KatalogDanychAplikacjiDoZastosowania() {
  return ReadString(kPaths, u"AppDataNew"_s, KatalogDanychAplikacji());
}
void TParametryAplikacji::SetKatalogDanychAplikacjiDoZastosowania(const QString& Value) {
  WritePendingString(kPaths, u"AppDataNew"_s, Value);
}
QString TParametryAplikacji::KatalogModulowFormularzy() {
  return ReadString(kPaths, u"FormsModules"_s, FKatalogModulowFormularzyDefault);
}
void TParametryAplikacji::SetKatalogModulowFormularzy(const QString& Value) {
  FIniFile->WriteString(kPaths, u"FormsModules"_s, Value);
}
QString TParametryAplikacji::KatalogModulowFormularzyDoZastosowania() {
  return ReadString(kPaths, u"FormsModulesNew"_s, KatalogModulowFormularzy());
}
void TParametryAplikacji::SetKatalogModulowFormularzyDoZastosowania(const QString& Value) {
  WritePendingString(kPaths, u"FormsModulesNew"_s, Value);
}
QString TParametryAplikacji::KatalogUserProfile() {
  return ReadString(kPaths, u"UserProfile"_s, FKatalogUserProfileDefault);
}
void TParametryAplikacji::SetKatalogUserProfile(const QString& Value) {
  FIniFile->WriteString(kPaths, u"UserProfile"_s, Value);
}
QString TParametryAplikacji::KatalogUserProfileDoZastosowania() {
  return ReadString(kPaths, u"UserProfileNew"_s, KatalogUserProfile());
}
void TParametryAplikacji::SetKatalogUserProfileDoZastosowania(const QString& Value) {
  WritePendingString(kPaths, u"UserProfileNew"_s, Value);
}
QString TParametryAplikacji::KatalogTEMP() {
  const QString folder = ReadString(kPaths, u"Temp"_s, FKatalogTEMPDefault);
  // A missing key gives the default folder, while a key stored empty gives the system's temporary
  // folder, with the delimiter added so that both forms can be joined with a file name.
  return folder.isEmpty() ? core::AddPathDelimiter(QDir::tempPath()) : folder;
}
void TParametryAplikacji::SetKatalogTEMP(const QString& Value) {
  FIniFile->WriteString(kPaths, u"Temp"_s, Value);
}
// An empty name stands for the running program: for "/opt/x/blankor.bin" the key is
// "LastPath_blankor". The setter does not do this and ignores an empty name.
QString TParametryAplikacji::KatalogAplikacji(const QString& AppName) {
  const QString name = AppName.isEmpty() ? QFileInfo(FProgramFile).completeBaseName() : AppName;
  return ReadString(kPaths, u"LastPath_"_s + name, {});
}
void TParametryAplikacji::SetKatalogAplikacji(const QString& AppName, const QString& Value) {
  if (!AppName.isEmpty())
    FIniFile->WriteString(kPaths, u"LastPath_"_s + AppName, Value);
}

// Placement switches ---------------------------------------------------------

bool TParametryAplikacji::KatalogDanychAplikacjiInRegistry() {
  return FIniFile->ReadBool(kParams, u"AppDataInRegistry"_s,
                            FKatalogDanychAplikacjiInRegistryDefault);
}
void TParametryAplikacji::SetKatalogDanychAplikacjiInRegistry(bool Value) {
  FIniFile->WriteBool(kParams, u"AppDataInRegistry"_s, Value);
}
int32_t TParametryAplikacji::KatalogDanychAplikacjiInRegistryDoZastosowania() {
  return ReadPendingBool(u"AppDataInRegistryNew"_s);
}
void TParametryAplikacji::SetKatalogDanychAplikacjiInRegistryDoZastosowania(int32_t Value) {
  WritePendingBool(u"AppDataInRegistryNew"_s, Value);
}
bool TParametryAplikacji::KatalogUserProfileInRegistry() {
  return FIniFile->ReadBool(kParams, u"UserProfileInRegistry"_s,
                            FKatalogUserProfileInRegistryDefault);
}
void TParametryAplikacji::SetKatalogUserProfileInRegistry(bool Value) {
  FIniFile->WriteBool(kParams, u"UserProfileInRegistry"_s, Value);
}
int32_t TParametryAplikacji::KatalogUserProfileInRegistryDoZastosowania() {
  return ReadPendingBool(u"UserProfileInRegistryNew"_s);
}
void TParametryAplikacji::SetKatalogUserProfileInRegistryDoZastosowania(int32_t Value) {
  WritePendingBool(u"UserProfileInRegistryNew"_s, Value);
}
bool TParametryAplikacji::DictionaryInRegistry() {
  return FIniFile->ReadBool(kParams, u"DictionaryInRegistry"_s, FDictionaryInRegistryDefault);
}
void TParametryAplikacji::SetDictionaryInRegistry(bool Value) {
  FIniFile->WriteBool(kParams, u"DictionaryInRegistry"_s, Value);
}
int32_t TParametryAplikacji::DictionaryInRegistryDoZastosowania() {
  return ReadPendingBool(u"DictionaryInRegistryNew"_s);
}
void TParametryAplikacji::SetDictionaryInRegistryDoZastosowania(int32_t Value) {
  WritePendingBool(u"DictionaryInRegistryNew"_s, Value);
}
bool TParametryAplikacji::DictionaryInUserProfile() {
  return FIniFile->ReadBool(kParams, u"DictionaryInUserProfile"_s, FDictionaryInUserProfileDefault);
}
void TParametryAplikacji::SetDictionaryInUserProfile(bool Value) {
  FIniFile->WriteBool(kParams, u"DictionaryInUserProfile"_s, Value);
}
int32_t TParametryAplikacji::DictionaryInUserProfileDoZastosowania() {
  return ReadPendingBool(u"DictionaryInUserProfileNew"_s);
}
void TParametryAplikacji::SetDictionaryInUserProfileDoZastosowania(int32_t Value) {
  WritePendingBool(u"DictionaryInUserProfileNew"_s, Value);
}

// Database names and libraries -------------------------------------------------

QString TParametryAplikacji::NazwaBazyDanych() {
  return ReadString(kDBNames, u"Data"_s, FNazwaBazyDanychDefault);
}
void TParametryAplikacji::SetNazwaBazyDanych(const QString& Value) {
  FIniFile->WriteString(kDBNames, u"Data"_s, Value);
}
QString TParametryAplikacji::NazwaBazyDanychAplikacji() {
  return ReadString(kDBNames, u"AppData"_s, FNazwaBazyDanychAplikacjiDefault);
}
void TParametryAplikacji::SetNazwaBazyDanychAplikacji(const QString& Value) {
  FIniFile->WriteString(kDBNames, u"AppData"_s, Value);
}
QString TParametryAplikacji::NazwaBazyUserProfile() {
  return ReadString(kDBNames, u"UserProfile"_s, FNazwaBazyUserProfileDefault);
}
void TParametryAplikacji::SetNazwaBazyUserProfile(const QString& Value) {
  FIniFile->WriteString(kDBNames, u"UserProfile"_s, Value);
}

QString TParametryAplikacji::DBManagerModuleName() {
  return ReadString(kModules, u"DBManagerDLL"_s, FDBManagerModuleNameDefault);
}
void TParametryAplikacji::SetDBManagerModuleName(const QString& Value) {
  FIniFile->WriteString(kModules, u"DBManagerDLL"_s, Value);
}
QString TParametryAplikacji::DBManagerModuleNameDoZastosowania() {
  return ReadString(kModules, u"DBManagerDLLNew"_s, DBManagerModuleName());
}
void TParametryAplikacji::SetDBManagerModuleNameDoZastosowania(const QString& Value) {
  // An empty module name can be a pending choice of its own, so "/" is the sign for "nothing
  // pending" here, where the folder setters use the empty text.
  if (Value == u"/"_s)
    FIniFile->DeleteKey(kModules, u"DBManagerDLLNew"_s);
  else
    FIniFile->WriteString(kModules, u"DBManagerDLLNew"_s, Value);
}

// Reading may write: a setting that exists only in the older index form is turned into a symbol
// and stored, so that the next read ends at the first test.
QString TParametryAplikacji::DBManagerModuleDataBaseSymbol() {
  const QString symbol = ReadString(kModules, u"DBManagerDBSymbol"_s, {});
  if (!symbol.isEmpty())
    return symbol;
  // With neither the symbol nor the older index stored, the answer is "TXT", and nothing is
  // written.
  if (!FIniFile->ValueExists(kModules, u"DBManagerItemIndex"_s))
    return u"TXT"_s;
  // Index 0 means "TXT" without a driver module but SQLITE with one; 1 gives MYSQL in both cases.
  // An index outside the table gives an empty text, which is not stored.
  const int index = FIniFile->ReadInteger(kModules, u"DBManagerItemIndex"_s, 0);
  const QString found =
      index == 0 && DBManagerModuleName().isEmpty() ? u"TXT"_s : DataBaseKindSymbol(index);
  if (!found.isEmpty())
    FIniFile->WriteString(kModules, u"DBManagerDBSymbol"_s, found);
  return found;
}
void TParametryAplikacji::SetDBManagerModuleDataBaseSymbol(const QString& Value) {
  FIniFile->WriteString(kModules, u"DBManagerDBSymbol"_s, Value);
}
QString TParametryAplikacji::DBManagerModuleDataBaseSymbolDoZastosowania() {
  const QString symbol =
      ReadString(kModules, u"DBManagerDBSymbolNew"_s, DBManagerModuleDataBaseSymbol());
  // A pending symbol stored empty is answered as it stands. The older index below is asked only
  // when no pending symbol is stored and the one in force is empty too.
  if (!symbol.isEmpty() || FIniFile->ValueExists(kModules, u"DBManagerDBSymbolNew"_s))
    return symbol;
  const QString found =
      DataBaseKindSymbol(FIniFile->ReadInteger(kModules, u"DBManagerItemIndexNew"_s, 0));
  if (!found.isEmpty())
    FIniFile->WriteString(kModules, u"DBManagerDBSymbolNew"_s, found);
  return found;
}
void TParametryAplikacji::SetDBManagerModuleDataBaseSymbolDoZastosowania(const QString& Value) {
  WritePendingString(kModules, u"DBManagerDBSymbolNew"_s, Value);
}

QString TParametryAplikacji::KartManagerModuleName() {
  return ReadString(kModules, u"KartManagerDLL"_s, FKartManagerModuleNameDefault);
}
void TParametryAplikacji::SetKartManagerModuleName(const QString& Value) {
  FIniFile->WriteString(kModules, u"KartManagerDLL"_s, Value);
}
QString TParametryAplikacji::KartManagerModuleSymbol() {
  return ReadString(kModules, u"KartManagerSymbol"_s, {});
}
void TParametryAplikacji::SetKartManagerModuleSymbol(const QString& Value) {
  FIniFile->WriteString(kModules, u"KartManagerSymbol"_s, Value);
}
QString TParametryAplikacji::FormManager() {
  return ReadString(kModules, u"FormManager"_s, FFormManagerDefault);
}
void TParametryAplikacji::SetFormManager(const QString& Value) {
  FIniFile->WriteString(kModules, u"FormManager"_s, Value);
}
QString TParametryAplikacji::PrintManager() {
  return ReadString(kModules, u"PrintManager"_s, FPrintManagerDefault);
}
void TParametryAplikacji::SetPrintManager(const QString& Value) {
  FIniFile->WriteString(kModules, u"PrintManager"_s, Value);
}
QString TParametryAplikacji::HTMLViewer() {
  return ReadString(kModules, u"HTMLViewer"_s, FHTMLViewerDefault);
}
void TParametryAplikacji::SetHTMLViewer(const QString& Value) {
  FIniFile->WriteString(kModules, u"HTMLViewer"_s, Value);
}
// Uses the same keys as KatalogAplikacji, so a value written through either pair is seen by both.
// Here an empty name is not replaced by the running program's.
QString TParametryAplikacji::LastPath(const QString& ProgramName) {
  return ReadString(kPaths, u"LastPath_"_s + ProgramName, {});
}
void TParametryAplikacji::SetLastPath(const QString& ProgramName, const QString& Value) {
  FIniFile->WriteString(kPaths, u"LastPath_"_s + ProgramName, Value);
}

QString TParametryAplikacji::EDeklaracjeManager() {
  return ReadString(kModules, u"EDeklaracjeManager"_s, FEDeklaracjeManagerDefault);
}
void TParametryAplikacji::SetEDeklaracjeManager(const QString& Value) {
  FIniFile->WriteString(kModules, u"EDeklaracjeManager"_s, Value);
}
// The key in the store is "AdresyManager"; users' files hold it under that name, so it must not be
// changed to match the method.
QString TParametryAplikacji::AdreloManager() {
  return ReadString(kModules, u"AdresyManager"_s, FAdreloManagerDefault);
}
void TParametryAplikacji::SetAdreloManager(const QString& Value) {
  FIniFile->WriteString(kModules, u"AdresyManager"_s, Value);
}

// Secrets ----------------------------------------------------------------------

QString TParametryAplikacji::ReadSecret(const QString& section, const QString& ident) {
  const QString stored = ReadString(section, ident, {});
  // A text found in the clear is sealed on the way, so a plain read may change the store. The
  // caller gets the text whether or not the sealing worked.
  if (core::IsSecretInTheClear(stored)) {
    QString error;
    StoreSecret(section, ident, stored, error);  // a text that cannot be sealed stays as it was
    return stored;
  }
  QByteArray secret;
  core::ReadUserSecret(stored, secret);  // one that does not open reads as empty
  return QString::fromUtf8(secret);
}

// Sealing comes first: when it fails, the answer is false, `error` says why, and both the setting
// and its old secret are left as they were. Only the sealed form, never Value itself, reaches the
// store.
bool TParametryAplikacji::StoreSecret(const QString& section, const QString& ident,
                                      const QString& Value, QString& error) {
  const std::optional<QString> stored =
      core::StoreUserSecret(section + u'/' + ident, Value.toUtf8(), error);
  if (!stored)
    return false;
  ForgetUserSecretOf(section, ident);
  FIniFile->WriteString(section, ident, *stored);
  return true;
}

void TParametryAplikacji::WriteSecret(const QString& section, const QString& ident,
                                      const QString& Value) {
  QString error;
  if (!StoreSecret(section, ident, Value, error))
    TellSecretNotWritten(error);
}

// A secret is never written unprotected: the setting keeps what it held.
void TParametryAplikacji::TellSecretNotWritten(const QString& error) const {
  platform::ShowMessageBox(
      u"Ustawienie nie zostało zapisane, ponieważ nie można go zabezpieczyć.\n%1"_s.arg(error),
      core::CaptionForIcon(platform::MB_ICONERROR), platform::MB_OK | platform::MB_ICONERROR);
}

// Works from the form now in the store, so it must be called before the key is overwritten or
// deleted; afterwards nothing names the old secret any more.
void TParametryAplikacji::ForgetUserSecretOf(const QString& section, const QString& ident) {
  core::ForgetUserSecret(ReadString(section, ident, {}));
}

void TParametryAplikacji::DeleteSecret(const QString& section, const QString& ident) {
  ForgetUserSecretOf(section, ident);
  FIniFile->DeleteKey(section, ident);
}

// Answers "name=value" lines with the secrets opened, so the result must not be logged or stored
// as it is. Repeated keys are dropped first because ReadSecret looks values up by name and could
// not tell two equal names apart.
QString TParametryAplikacji::ReadSecretSection(const QString& section) {
  DropRepeatedKeys(section);
  platform::TStringList stored;
  FIniFile->ReadSection(section, stored);
  platform::TStringList lines;
  for (qsizetype i = 0; i < stored.Count(); ++i)
    lines.Add(stored.Strings(i) + u'=' + ReadSecret(section, stored.Strings(i)));
  return lines.Text();
}

// A header written twice hides the lines of one of them from every read.
bool TParametryAplikacji::HeaderRepeated(const QString& section) {
  platform::TStringList sections;
  FIniFile->ReadSections(sections);
  qsizetype headers = 0;
  for (qsizetype i = 0; i < sections.Count(); ++i)
    if (sections.Strings(i).compare(section, Qt::CaseInsensitive) == 0)
      ++headers;
  return headers > 1;
}

void TParametryAplikacji::DropRepeatedKeys(const QString& section) {
  // The names as the store reads them: a line without "=" names a key too,
  // and hides an earlier line of that name from every read.
  platform::TStringList stored;
  FIniFile->ReadSection(section, stored);
  QSet<QString> seen;
  QStringList names;
  // A repeated header alone is reason enough to rewrite the section, even when no key is seen
  // twice.
  bool repeated = HeaderRepeated(section);
  for (qsizetype i = 0; i < stored.Count(); ++i) {
    const QString name = stored.Strings(i);
    if (seen.contains(name.toCaseFolded())) {
      repeated = true;
    } else if (!name.isEmpty()) {
      // The first spelling and the first position of a name are kept, whichever line its value
      // comes from.
      seen.insert(name.toCaseFolded());
      names.append(name);
    }
  }
  // The usual case ends here without a write, so calling this at every read of a section costs
  // only the reading.
  if (!repeated)
    return;
  // A line without "=" holds no value: a name keeps that of its last line
  // with one, so that a stray key standing alone never drops a password.
  platform::TStringList lines;
  FIniFile->ReadSectionValues(section, lines);
  // A later line replaces an earlier one: "A=1", "a=2" and a lone "A" end as "A=2". The text after
  // the first "=" is kept whole and unopened, so sealed values survive the rewrite unchanged.
  QHash<QString, QString> valued;
  for (qsizetype i = 0; i < lines.Count(); ++i)
    if (const qsizetype equals = lines.Strings(i).indexOf(u'='); equals >= 0)
      valued.insert(lines.Strings(i).left(equals).toCaseFolded(), lines.Strings(i).mid(equals + 1));
  QStringList values;
  // A name that never had a "=" gets an empty value, so it is written back as a key and not lost.
  for (const QString& name : names)
    values.append(valued.value(name.toCaseFolded()));
  // The erasure reaches the file first, so that writing the kept lines
  // again does not merge them over the repeated ones.
  FIniFile->EraseSection(section);
  try {
    FIniFile->UpdateFile();
  } catch (const std::exception&) {
    // A file that cannot be written now keeps the repeated lines until the
    // next start drops them.
  }
  for (qsizetype i = 0; i < names.size(); ++i)
    FIniFile->WriteString(section, names[i], values[i]);
}

// Merges the lines into the section: "User=x" stores User, "Password=" deletes Password, and keys
// not named in the text stay. The first line that cannot be sealed ends the loop, so the lines
// before it are already stored and those after it are not; the user is told once.
void TParametryAplikacji::WriteSecretSection(const QString& section, const QString& text) {
  const platform::TStringList lines = Lines(text);
  QString error;
  for (qsizetype i = 0; i < lines.Count(); ++i) {
    const QString ident = lines.Names(i);
    if (ident.isEmpty())
      continue;
    const QString value = lines.ValueFromIndex(i);
    if (value.isEmpty())
      DeleteSecret(section, ident);
    else if (!StoreSecret(section, ident, value, error))
      break;
  }
  if (!error.isEmpty())
    TellSecretNotWritten(error);
}

// The secrets are forgotten while the section still names them; erasing it first would leave them
// behind with nothing pointing to them.
void TParametryAplikacji::EraseSecretSection(const QString& section) {
  platform::TStringList stored;
  FIniFile->ReadSection(section, stored);
  for (qsizetype i = 0; i < stored.Count(); ++i)
    ForgetUserSecretOf(section, stored.Strings(i));
  FIniFile->EraseSection(section);
}

QString TParametryAplikacji::ParametryBazDanych() {
  return ReadSecretSection(kDBParams);
}
void TParametryAplikacji::SetParametryBazDanych(const QString& Value) {
  WriteSecretSection(kDBParams, Value);
}
QString TParametryAplikacji::ParametryBazDanychDoZastosowania() {
  return FIniFile->SectionExists(kDBParamsNew) ? ReadSecretSection(kDBParamsNew)
                                               : ParametryBazDanych();
}
void TParametryAplikacji::SetParametryBazDanychDoZastosowania(const QString& Value) {
  // An empty text withdraws the whole pending set, after which the getter answers the parameters
  // in force again.
  if (Value.isEmpty())
    EraseSecretSection(kDBParamsNew);
  else
    WriteSecretSection(kDBParamsNew, Value);
}
QString TParametryAplikacji::ParametryKartotek() {
  return ReadSecretSection(kKartParams);
}
void TParametryAplikacji::SetParametryKartotek(const QString& Value) {
  WriteSecretSection(kKartParams, Value);
}

// Looks the parameter up under its current ID and, when there is none, under the older ID that
// ends in an index. `database` selects how the symbol becomes that index: through the table of
// kinds, or for card files only from "Tarnex01" to 0.
QString TParametryAplikacji::ReadDriverParameter(const QString& section, const QString& ID,
                                                 bool database) {
  QString value = ReadSecret(section, ID);
  // A value stored empty is a valid answer and ends the search; only a missing key leads on to the
  // older form.
  if (!value.isEmpty() || FIniFile->ValueExists(section, ID))
    return value;
  const qsizetype separator = DriverSeparator(ID);
  if (separator < 0)
    return value;
  // For "libdb.so_MYSQL" the prefix is "libdb.so_" and the symbol "MYSQL", whose index 1 makes the
  // older ID "libdb.so_1".
  const QString prefix = ID.left(separator + 1);
  const QString symbol = ID.mid(separator + 1);
  if (database)
    value = ReadSecret(section, prefix + QString::number(DataBaseKindIndex(symbol)));
  else if (symbol == u"Tarnex01"_s)
    value = ReadSecret(section, prefix + u'0');
  QString error;
  StoreSecret(section, ID, value, error);  // taken over again at the next read when it fails
  return value;
}

QString TParametryAplikacji::ParametryBazyDanych(const QString& ID) {
  return ReadDriverParameter(kDBParams, ID, true);
}
void TParametryAplikacji::SetParametryBazyDanych(const QString& ID, const QString& Value) {
  WriteSecret(kDBParams, ID, Value);
}
QString TParametryAplikacji::ParametryBazyDanychDoZastosowania(const QString& ID) {
  // The key's presence decides, not its value, so a pending empty value hides the one in force.
  if (!FIniFile->ValueExists(kDBParamsNew, ID))
    return ParametryBazyDanych(ID);
  return ReadSecret(kDBParamsNew, ID);
}
void TParametryAplikacji::SetParametryBazyDanychDoZastosowania(const QString& ID,
                                                               const QString& Value) {
  WriteSecret(kDBParamsNew, ID, Value);
}
QString TParametryAplikacji::ParametryKartoteki(const QString& ID) {
  return ReadDriverParameter(kKartParams, ID, false);
}
void TParametryAplikacji::SetParametryKartoteki(const QString& ID, const QString& Value) {
  WriteSecret(kKartParams, ID, Value);
}

QString TParametryAplikacji::ProgramDir() const {
  return QFileInfo(FProgramFile).absolutePath();
}

QString TParametryAplikacji::MakeIdParametryBazyDanych(const QString& DLLName,
                                                       const QString& DBSymbol) {
  // Only the file name counts, so a driver moved to another folder keeps its parameters:
  // "/opt/x/libdb.so" with "MYSQL" gives "libdb.so_MYSQL". ReadDriverParameter takes this form
  // apart again, so the two must change together.
  return QFileInfo(DLLName).fileName() + u'_' + DBSymbol;
}
QString TParametryAplikacji::MakeIdParametryKartoteki(const QString& DLLName,
                                                      const QString& KartSymbol) {
  return QFileInfo(DLLName).fileName() + u'_' + KartSymbol;
}

// Switches and settings ----------------------------------------------------------

bool TParametryAplikacji::ColorizeFields() {
  return FIniFile->ReadBool(kParams, u"ColorizeFields"_s, true);
}
void TParametryAplikacji::SetColorizeFields(bool Value) {
  FIniFile->WriteBool(kParams, u"ColorizeFields"_s, Value);
}
bool TParametryAplikacji::DataInMemory() {
  return FIniFile->ReadBool(kParams, u"DataInMemory"_s, false);
}
void TParametryAplikacji::SetDataInMemory(bool Value) {
  FIniFile->WriteBool(kParams, u"DataInMemory"_s, Value);
}

// Asks the parent registry store first, when there is one, and the main store only if that gave
// nothing. A text in the clear is taken as Latin-1 bytes and sealed in passing, so this read may
// write as well.
QByteArray TParametryAplikacji::InternetSettings() {
  auto read = [](platform::TCustomIniFile& ini) {
    const QString stored = ini.ReadString(kInternet, kSettings, {});
    QByteArray text;
    if (core::IsSecretInTheClear(stored))
      text = stored.toLatin1();
    else
      core::ReadUserSecret(stored, text);
    return std::pair{text, core::IsSecretInTheClear(stored)};
  };
  auto [text, clear] = FMervantIniFile ? read(*FMervantIniFile) : std::pair<QByteArray, bool>{};
  // Also reached when the first store holds a sealed text that cannot be opened, since that reads
  // as empty.
  if (text.isEmpty())
    std::tie(text, clear) = read(*FIniFile);
  QString error;
  if (clear)
    StoreInternetSettings(text, error);  // a text that cannot be sealed stays as it was
  return text;
}
void TParametryAplikacji::SetInternetSettings(const QByteArray& Value) {
  QString error;
  if (!StoreInternetSettings(Value, error))
    TellSecretNotWritten(error);
}
// Seals once and writes the same form to both stores, so they cannot disagree about the settings.
// When sealing fails, neither store has been touched.
bool TParametryAplikacji::StoreInternetSettings(const QByteArray& Value, QString& error) {
  const std::optional<QString> stored = core::StoreUserSecret(u"Internet/Settings"_s, Value, error);
  if (!stored)
    return false;
  for (platform::TCustomIniFile* ini : {FIniFile.get(), FMervantIniFile.get()}) {
    if (ini == nullptr)
      continue;
    // Each store may name a different old secret, so it is looked up per store, before the line
    // below overwrites it.
    core::ForgetUserSecret(ini->ReadString(kInternet, kSettings, {}));
    ini->WriteString(kInternet, kSettings, *stored);
  }
  return true;
}

QString TParametryAplikacji::FormsServerURL() {
  return ReadString(kInternet, u"FormsServer"_s, {});
}
void TParametryAplikacji::SetFormsServerURL(const QString& Value) {
  FIniFile->WriteString(kInternet, u"FormsServer"_s, Value);
}
QString TParametryAplikacji::FormsServerPublicKey() {
  return ReadString(kInternet, u"FormsServerKey"_s, {});
}
void TParametryAplikacji::SetFormsServerPublicKey(const QString& Value) {
  FIniFile->WriteString(kInternet, u"FormsServerKey"_s, Value);
}

// Memory only ------------------------------------------------------------------

void TParametryAplikacji::SetApplicationSymbol(const QString& Value) {
  // The symbol also joins the list of symbols, and one set earlier stays in that list when a new
  // one takes its place.
  FApplicationSymbol = Value;
  FAppSymbols.Add(Value);
}

void TParametryAplikacji::AddApplicationSymbols(const QStringList& Symbols) {
  for (const QString& symbol : Symbols)
    FAppSymbols.Add(symbol);
}

// Has to be called before the first GetParametryAplikacji, because the constructor runs the hook
// once and an instance already made does not see a later one.
void SetParameterDefaultsHook(std::function<void(TParametryAplikacji&)> hook) {
  DefaultsHook() = std::move(hook);
}

// Makes the instance on the first call and answers null after FreeParametryAplikacji, so late
// callers must check. The pointer is set only when the constructor has finished; a defaults hook
// must therefore use the object it is given and not call this.
TParametryAplikacji* GetParametryAplikacji() {
  TInstance& instance = Instance();
  if (!instance.params && !instance.closing)
    instance.params = std::make_unique<TParametryAplikacji>(true);
  return instance.params.get();
}

void FreeParametryAplikacji() {
  TInstance& instance = Instance();
  // The flag goes up before the reset, which empties the pointer and then runs the destructor: a
  // GetParametryAplikacji call made during the write-back gets null and does not start a second
  // instance.
  instance.closing = true;
  instance.params.reset();
}

}  // namespace blankor::shell
