// The settings of one user of the store in "UserProfile.dta": viewer
// options, the default font of entered text, the catalogue's download
// options, e-filing options, hidden messages, the two history lists and the
// window placements; and in "PrintProfiles.dta" the print setups and printer
// profiles the print module keeps, stored as it hands them over.
#pragma once

#include <array>
#include <vector>

#include "core/ini/ini_database.h"
#include "core/objects/interfaced_object.h"
#include "store/live_objects.h"
#include "store/pelvor_db_intf.h"
#include "store/window_param.h"

namespace blankor::store {

class TPelvor_DBManager;

// The destructor is protected, so outside code can neither delete a profile nor put one on the
// stack; its life is governed by the references held to it.
class TPelvor_UserProfile
    : public core::Implements<core::TKemoLibInterfacedObject, IPelvor_UserProfile> {
 public:
  // The database must be given.
  TPelvor_UserProfile(TPelvor_DBManager* Owner, const QString& AUserID,
                      IntfPtr<core::IIniDataBase> AIniDB);

  // The manager is only pointed to: the profile neither keeps it alive nor uses it itself.
  TPelvor_DBManager* Owner() const { return FOwner; }
  // Writes the whole [Profile] section and [HiddenInfo], then the disk.
  void UpdateFiles();

  void FormulPrintSetupDelete(const QString& FormulPrintSetupID) override;
  // The Boolean getters answer from memory, so they show a change at once, even before it is
  // written.
  bool GetAlwaysNullVisibleInCurrencyResult() override { return Flag(kAl0Curr); }
  bool GetAlwaysNullVisibleInNumbersResult() override { return Flag(kAl0Num); }
  TUserProfileSourceDefault GetCurrencySeparatorsForEditingSource() override {
    return FCurrencySource;
  }
  TUserProfileSourceDefault GetDateSeparatorAndFormatForEditingSource() override {
    return FDateSource;
  }
  bool GetDictionaryAutoHint() override { return Flag(kAutoHint); }
  bool GetDictionaryNoSaveWord() override { return Flag(kNoSave); }
  // Returned as read or set; the profile applies no range to it.
  int32_t GetDictionarySaveMinLengthWord() override { return FMinLength; }
  bool GetDownloadCurrentVersionForm() override { return Flag(kCurrentVersion); }
  bool GetDownloadFormMissing() override { return Flag(kFormMissing); }
  bool GetDownloadFormulList() override { return Flag(kFormulList); }
  bool GetDownloadFormulListNotAsk() override { return Flag(kFormulListNotAsk); }
  bool GetDownloadNews() override { return Flag(kAppNews); }
  bool GetDownloadServiceNews() override { return Flag(kServiceNews); }
  bool GetDownloadNewsNotAsk() override { return Flag(kNewsNotAsk); }
  TAlphaColor GetFontColor() override { return FFontColor; }
  QString GetFontName() override { return FFontName; }
  TFontStyles GetFontStyles() override { return FFontStyles; }
  // Reads the database on each call; nothing is cached in the profile.
  QString GetFormulPrintSetup(const QString& FormulPrintSetupID) override;
  QString GetPrinterProfile(const QString& PrinterProfileID) override;
  bool GetShowFieldInfoPanel() override { return Flag(kInfoPanel); }
  bool GetUpdateFormsOffLine() override { return Flag(kOffLine); }
  bool GetUpperCaseOutputText() override { return Flag(kUpperCase); }
  QString GetUserID() override { return FUserID; }
  bool GetUseThousandSeparatorInEditing() override { return Flag(kThSep); }
  // The caller's reference is the only one that keeps the placement alive; dropping it saves a
  // changed placement.
  IntfPtr<IPelvor_WindowParam> GetWindowParam(const QString& WindowsID) override;
  bool GetSendEDeklaracje_OnlySign() override { return Flag(kSignOnly); }
  bool GetSendEDeklaracje_OpenWizard() override { return Flag(kOpenWizard); }
  // Hands out the profile's own list, not a copy: what the caller changes in it is written by the
  // next UpdateFiles.
  IntfPtr<IPelvor_HiddenInfoIDs> HiddenInfoIDs() override { return FHiddenInfoIDs; }
  void PrinterProfileDelete(const QString& PrinterProfileID) override;
  // Like the other Boolean setters, it changes memory only; call Flush to have the value on disk
  // before the profile is destroyed.
  void SetAlwaysNullVisibleInCurrencyResult(bool Value) override { SetFlag(kAl0Curr, Value); }
  void SetAlwaysNullVisibleInNumbersResult(bool Value) override { SetFlag(kAl0Num, Value); }
  // Stored in the file as the ordinal of the enum value, so reordering that enum would change the
  // meaning of existing files.
  void SetCurrencySeparatorsForEditingSource(TUserProfileSourceDefault Value) override {
    FCurrencySource = Value;
  }
  void SetDateSeparatorAndFormatForEditingSource(TUserProfileSourceDefault Value) override {
    FDateSource = Value;
  }
  void SetDictionaryAutoHint(bool Value) override { SetFlag(kAutoHint, Value); }
  void SetDictionaryNoSaveWord(bool Value) override { SetFlag(kNoSave, Value); }
  void SetDictionarySaveMinLengthWord(int32_t Value) override { FMinLength = Value; }
  void SetDownloadCurrentVersionForm(bool Value) override { SetFlag(kCurrentVersion, Value); }
  void SetDownloadFormMissing(bool Value) override { SetFlag(kFormMissing, Value); }
  void SetDownloadFormulList(bool Value) override { SetFlag(kFormulList, Value); }
  void SetDownloadFormulListNotAsk(bool Value) override { SetFlag(kFormulListNotAsk, Value); }
  void SetDownloadNews(bool Value) override { SetFlag(kAppNews, Value); }
  void SetDownloadServiceNews(bool Value) override { SetFlag(kServiceNews, Value); }
  void SetDownloadNewsNotAsk(bool Value) override { SetFlag(kNewsNotAsk, Value); }
  // Written as eight hexadecimal digits.
  void SetFontColor(TAlphaColor Value) override { FFontColor = Value; }
  void SetFontName(const QString& Value) override { FFontName = Value; }
  // Written as two hexadecimal digits and read back through eight bits, so a style beyond the low
  // eight bits would not survive a reload.
  void SetFontStyles(TFontStyles Value) override { FFontStyles = Value; }
  // Goes to the database and the disk at once, unlike the settings held in fields.
  void SetFormulPrintSetup(const QString& FormulPrintSetupID, const QString& Value) override;
  void SetPrinterProfile(const QString& PrinterProfileID, const QString& Value) override;
  void SetShowFieldInfoPanel(bool Value) override { SetFlag(kInfoPanel, Value); }
  void SetUpdateFormsOffLine(bool Value) override { SetFlag(kOffLine, Value); }
  void SetUpperCaseOutputText(bool Value) override { SetFlag(kUpperCase, Value); }
  void SetUseThousandSeparatorInEditing(bool Value) override { SetFlag(kThSep, Value); }
  void SetSendEDeklaracje_OnlySign(bool Value) override { SetFlag(kSignOnly, Value); }
  void SetSendEDeklaracje_OpenWizard(bool Value) override { SetFlag(kOpenWizard, Value); }
  // The live list again: CopyUserProfile fills it in place through SetAsString.
  IntfPtr<IPelvor_HistoryList> GetHistoryOpenedForms() override { return FHistoryOpenedForms; }
  IntfPtr<IPelvor_HistoryList> GetHistoryOpenedData() override { return FHistoryOpenedData; }
  // Despite looking like a getter, the first call may create the ID and write it to disk.
  QString UniqueID() override;
  // Writes all settings, not only changed ones, so several setters are best followed by a single
  // call.
  void Flush() override { UpdateFiles(); }

 protected:
  // Detaches the window placements still handed out and writes the profile.
  ~TPelvor_UserProfile() override;

 public:
  // The Boolean options, in the order of their keys in [Profile].
  enum TFlag {
    // The value is an index into both FFlags and kFlagKeys, so a new option takes the same
    // position here and in that table. The enum is public because the table lies outside the
    // class.
    kAutoHint,
    kNoSave,
    kInfoPanel,
    kThSep,
    kUpperCase,
    kFormulList,
    kFormulListNotAsk,
    kAppNews,
    kServiceNews,
    kNewsNotAsk,
    kFormMissing,
    kCurrentVersion,
    kOffLine,
    kAl0Curr,
    kAl0Num,
    kSignOnly,
    kOpenWizard,
    // Not an option but the size of both arrays, so it has to stay last.
    kFlagCount
  };

 private:
  // The index is not checked; kFlagCount itself would lie past the end.
  bool Flag(TFlag flag) const { return FFlags[flag]; }
  void SetFlag(TFlag flag, bool Value) { FFlags[flag] = Value; }
  // Overwrites the fields with what the database holds, so unsaved changes would be lost; the
  // constructor calls it once.
  void Load();
  void ForgetWindowParam(TPelvor_CustomParams* param);

  // Shared with the placements handed out. Each holds its own reference, so it can still save
  // itself after the profile is gone.
  IntfPtr<core::IIniDataBase> FIniDB;
  TPelvor_DBManager* FOwner;
  QString FUserID;
  // Empty until UniqueID is first called.
  QString FUniqueID;
  std::array<bool, kFlagCount> FFlags{};
  // The same default as Load uses for a missing key.
  int32_t FMinLength = 4;
  TUserProfileSourceDefault FCurrencySource = TUserProfileSourceDefault::UPSD_Form;
  TUserProfileSourceDefault FDateSource = TUserProfileSourceDefault::UPSD_Form;
  QString FFontName;
  TAlphaColor FFontColor = 0;
  TFontStyles FFontStyles;
  IntfPtr<IPelvor_HiddenInfoIDs> FHiddenInfoIDs;
  IntfPtr<IPelvor_HistoryList> FHistoryOpenedForms;
  IntfPtr<IPelvor_HistoryList> FHistoryOpenedData;
  // Placements alive now, not owned. Each leaves through ForgetWindowParam when it is destroyed.
  std::vector<TPelvor_WindowParam*> FWindowParams;
  // As the last member it is constructed after the others and destroyed before them.
  TLiveEntry<TPelvor_UserProfile> FLive{this};
};

}  // namespace blankor::store
