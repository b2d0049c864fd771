/*
 * Holds one user's settings in memory, read in the constructor and written back together by
 * UpdateFiles. Most setters change only a field, so their effect reaches the database on Flush or
 * in the destructor. Print setups, printer profiles and the unique ID do not wait for that: they
 * are read and stored through the database when asked for. Load and UpdateFiles have to agree on
 * key names and formats, such as hexadecimal for the font colour and styles. Window placements are
 * separate objects that can outlive the profile, so it tracks them and cuts their callbacks when
 * it goes.
 */
#include "store/user_profile.h"

#include <algorithm>

#include <QDebug>

#include "core/text/hex_text.h"
#include "core/text/unique_name.h"
#include "platform/exceptions.h"
#include "store/hidden_info_ids.h"
#include "store/history_list.h"

namespace blankor::store {
namespace {

using namespace Qt::StringLiterals;

const QString kSettingsTable = u"UserProfile.dta"_s;
const QString kPrintTable = u"PrintProfiles.dta"_s;
const QString kProfile = u"Profile"_s;
const QString kHiddenInfo = u"HiddenInfo"_s;
const QString kFormulSetup = u"FormulSetup"_s;
const QString kPrinterProfile = u"PrinterProfile"_s;
constexpr TAlphaColor kDefaultFontColor = 0xFF000080;
constexpr int32_t kHistoryLength = 30;

// The key of an option in the profile section, and the value it takes when the key is missing.
struct TFlagKey {
  QStringView key;
  bool fallback;
};
// Indexed by TFlag, so the order must match the enum: entry 3 is kThSep with "UseThSepInEditing".
// One entry too many fails to compile, but one too few compiles and leaves an empty key at the
// end.
constexpr std::array<TFlagKey, TPelvor_UserProfile::kFlagCount> kFlagKeys{{
    {u"DictionaryAutoHint", true},
    {u"DictionaryNoSave", false},
    {u"ShowFieldInfoPanel", true},
    {u"UseThSepInEditing", true},
    {u"UpperCaseOutputText", false},
    {u"DownloadFormulList", true},
    {u"DownloadFormulListNotAsk", false},
    {u"DownloadAppNews", true},
    {u"DownloadServiceNews", true},
    {u"DownloadNewsNotAsk", false},
    {u"DownloadFormMissing", true},
    {u"DownloadCurrentVersionForm", true},
    {u"UpdateFormsOffLine", true},
    {u"Al0VisibleInCurrRes", false},
    {u"Al0VisibleInNumRes", false},
    {u"EDeklaracjeSignOnly", false},
    {u"EDeklaracjeOpenWizard", false},
}};

// Pads with zeros to the given width and never cuts: 5 with two digits gives "05", 0x1AB gives
// "1AB".
QString Hex(uint32_t value, int digits) {
  return u"%1"_s.arg(value, digits, 16, QChar(u'0')).toUpper();
}

// An ordinal this program never writes reads as the form's settings.
TUserProfileSourceDefault SourceOf(int32_t ordinal) {
  return ordinal >= 0 && ordinal <= static_cast<int32_t>(TUserProfileSourceDefault::UPSD_User)
             ? static_cast<TUserProfileSourceDefault>(ordinal)
             : TUserProfileSourceDefault::UPSD_Form;
}

IntfPtr<IPelvor_HistoryList> NewHistory() {
  IntfPtr<IPelvor_HistoryList> list = core::New<TPelvor_HistoryList>();
  // Set before Load fills the list, so the limit is in force from the start.
  list->SetMaxCount(kHistoryLength);
  return list;
}

}  // namespace

TPelvor_UserProfile::TPelvor_UserProfile(TPelvor_DBManager* Owner, const QString& AUserID,
                                         IntfPtr<core::IIniDataBase> AIniDB)
    : FIniDB(std::move(AIniDB)),
      FOwner(Owner),
      FUserID(AUserID),
      FHiddenInfoIDs(core::New<THiddenInfoIDS>()),
      FHistoryOpenedForms(NewHistory()),
      FHistoryOpenedData(NewHistory()) {
  // The parameter has been moved from by now, so the check must look at the member. Load relies on
  // it.
  platform::Assert(FIniDB != nullptr, u"UPelvor_UserProfile", u"Brak bazy danych profilu.");
  Load();
}

TPelvor_UserProfile::~TPelvor_UserProfile() {
  // A placement still held elsewhere would otherwise call ForgetWindowParam on a destroyed
  // profile.
  for (TPelvor_WindowParam* param : FWindowParams)
    param->SetOnDestroy({});
  // An exception leaving a destructor ends the program, so a failed write is only logged.
  try {
    UpdateFiles();
  } catch (const std::exception& e) {
    qWarning().noquote() << "User profile" << FUserID << "not saved:" << e.what();
  }
}

void TPelvor_UserProfile::Load() {
  platform::TStringList hidden;
  FIniDB->ReadSectionValues(kSettingsTable, kHiddenInfo, hidden);
  FHiddenInfoIDs->SetAsString(hidden.Text());
  // Filling the list from the file is not a change by the user.
  FHiddenInfoIDs->SetIsModified(false);
  for (int flag = 0; flag < kFlagCount; ++flag)
    FFlags[flag] = FIniDB->ReadBool(kSettingsTable, kProfile, kFlagKeys[flag].key.toString(),
                                    kFlagKeys[flag].fallback);
  auto read = [&](const QString& ident, const QString& fallback) {
    return FIniDB->ReadString(kSettingsTable, kProfile, ident, fallback);
  };
  auto readInteger = [&](const QString& ident, int32_t fallback) {
    return FIniDB->ReadInteger(kSettingsTable, kProfile, ident, fallback);
  };
  FMinLength = readInteger(u"DictionaryMinLen"_s, 4);
  FCurrencySource = SourceOf(readInteger(u"CurrencySeparatorsForEditingSource"_s, 0));
  FDateSource = SourceOf(readInteger(u"DateSeparatorsAndFormatForEditingSource"_s, 0));
  FFontName = read(u"DefaultFontName"_s, u"Arial"_s);
  // The default serves twice: a missing key yields its hexadecimal text, which is parsed back, and
  // unreadable text yields the number itself.
  FFontColor = static_cast<TAlphaColor>(core::HexToInt64Def(
      read(u"DefaultFontColor"_s, Hex(kDefaultFontColor, 8)), kDefaultFontColor));
  // Only the low eight bits are kept: "105" reads as 0x05.
  FFontStyles = TFontStyles::fromInt(
      static_cast<uint8_t>(core::HexToInt64Def(read(u"DefaultFontStyles"_s, u"00"_s), 0)));
  FHistoryOpenedForms->SetAsString(read(u"HistoryOpenedForms"_s, {}));
  FHistoryOpenedData->SetAsString(read(u"HistoryOpenedData"_s, {}));
}

void TPelvor_UserProfile::UpdateFiles() {
  if (!FIniDB)
    return;
  auto writeFlag = [&](TFlag flag) {
    FIniDB->WriteBool(kSettingsTable, kProfile, kFlagKeys[flag].key.toString(), FFlags[flag]);
  };
  auto write = [&](const QString& ident, const QString& value) {
    FIniDB->WriteString(kSettingsTable, kProfile, ident, value);
  };
  auto writeInteger = [&](const QString& ident, int32_t value) {
    FIniDB->WriteInteger(kSettingsTable, kProfile, ident, value);
  };
  writeFlag(kAutoHint);
  writeFlag(kNoSave);
  writeInteger(u"DictionaryMinLen"_s, FMinLength);
  writeFlag(kInfoPanel);
  writeFlag(kThSep);
  writeInteger(u"CurrencySeparatorsForEditingSource"_s, static_cast<int32_t>(FCurrencySource));
  writeInteger(u"DateSeparatorsAndFormatForEditingSource"_s, static_cast<int32_t>(FDateSource));
  platform::TStringList hidden;
  hidden.SetText(FHiddenInfoIDs->GetAsString());
  // Erased first, so that an ID dropped from the list does not linger in the section.
  FIniDB->EraseSection(kSettingsTable, kHiddenInfo);
  FIniDB->WriteSectionValues(kSettingsTable, kHiddenInfo, hidden);
  writeFlag(kUpperCase);
  write(u"DefaultFontName"_s, FFontName);
  write(u"DefaultFontColor"_s, Hex(FFontColor, 8));
  write(u"DefaultFontStyles"_s, Hex(FFontStyles.toInt(), 2));
  // Load goes through the flags by number, but here they are named one by one. A new flag must be
  // added to this list or written on its own, or its changes are lost on the next load.
  for (TFlag flag : {kFormulList, kFormulListNotAsk, kAppNews, kServiceNews, kNewsNotAsk,
                     kFormMissing, kCurrentVersion, kOffLine, kAl0Curr, kAl0Num})
    writeFlag(flag);
  write(u"HistoryOpenedForms"_s, FHistoryOpenedForms->GetAsString());
  write(u"HistoryOpenedData"_s, FHistoryOpenedData->GetAsString());
  writeFlag(kSignOnly);
  writeFlag(kOpenWizard);
  // One call to the disk after all values are in the database.
  FIniDB->UpdateFiles();
}

QString TPelvor_UserProfile::UniqueID() {
  if (!FUniqueID.isEmpty())
    return FUniqueID;
  // The ID is made only when first asked for. If the file has none, a new one is stored and
  // written at once, so that later sessions read the same value; further calls use the cached
  // copy.
  FUniqueID = FIniDB->ReadString(kSettingsTable, kProfile, u"UniqueID"_s, {});
  if (FUniqueID.isEmpty()) {
    FUniqueID = core::NewUniqueName(false);
    FIniDB->WriteString(kSettingsTable, kProfile, u"UniqueID"_s, FUniqueID);
    FIniDB->UpdateFiles();
  }
  return FUniqueID;
}

QString TPelvor_UserProfile::GetFormulPrintSetup(const QString& FormulPrintSetupID) {
  // An unknown ID gives an empty string, the same as a setup stored empty.
  return FIniDB->ReadString(kPrintTable, kFormulSetup, FormulPrintSetupID, {});
}

void TPelvor_UserProfile::SetFormulPrintSetup(const QString& FormulPrintSetupID,
                                              const QString& Value) {
  FIniDB->WriteString(kPrintTable, kFormulSetup, FormulPrintSetupID, Value);
  // Written out at once, without waiting for the profile's own UpdateFiles.
  FIniDB->UpdateFiles();
}

void TPelvor_UserProfile::FormulPrintSetupDelete(const QString& FormulPrintSetupID) {
  FIniDB->DeleteKey(kPrintTable, kFormulSetup, FormulPrintSetupID);
}

QString TPelvor_UserProfile::GetPrinterProfile(const QString& PrinterProfileID) {
  return FIniDB->ReadString(kPrintTable, kPrinterProfile, PrinterProfileID, {});
}

void TPelvor_UserProfile::SetPrinterProfile(const QString& PrinterProfileID, const QString& Value) {
  FIniDB->WriteString(kPrintTable, kPrinterProfile, PrinterProfileID, Value);
  FIniDB->UpdateFiles();
}

void TPelvor_UserProfile::PrinterProfileDelete(const QString& PrinterProfileID) {
  FIniDB->DeleteKey(kPrintTable, kPrinterProfile, PrinterProfileID);
}

IntfPtr<IPelvor_WindowParam> TPelvor_UserProfile::GetWindowParam(const QString& WindowsID) {
  // Each call makes a new object that loads itself from the database. Two calls with one ID give
  // two independent placements, and the later save wins.
  IntfPtr<TPelvor_WindowParam> param = core::New<TPelvor_WindowParam>(
      WindowsID, FIniDB, [this](TPelvor_CustomParams* gone) { ForgetWindowParam(gone); });
  // A bare pointer on purpose: a counted one would keep the placement alive and its destructor,
  // which saves it, from running.
  FWindowParams.push_back(param.get());
  return param;
}

void TPelvor_UserProfile::ForgetWindowParam(TPelvor_CustomParams* param) {
  // Called from the placement's base destructor, when its derived part is already gone. The
  // pointers are therefore compared as base addresses and never followed.
  std::erase_if(FWindowParams, [param](TPelvor_WindowParam* each) {
    return static_cast<TPelvor_CustomParams*>(each) == param;
  });
}

}  // namespace blankor::store
