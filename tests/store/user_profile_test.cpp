/*
 * Checks when a user profile's settings reach the disk and what a later profile reads back. The
 * tests go through db_, the database shared by the profiles of one test; setting it to nullptr
 * makes the next OpenProfile() open another, and OnDisk() reads through one of its own. Some data
 * is expected on disk at once, some after Flush() and some once the profile is released, so the
 * scopes and the db_ resets are part of what is tested.
 */
#include "store/user_profile.h"

#include <gtest/gtest.h>

#include "store_fixture.h"

namespace blankor::store {
namespace {

using namespace Qt::StringLiterals;
using test::StoreTest;

const QString kTable = u"UserProfile.dta"_s;

class UserProfileTest : public StoreTest {
 protected:
  // Opens the database on the first call and keeps it, so two profiles of one test share it unless
  // db_ is reset in between.
  IntfPtr<TPelvor_UserProfile> OpenProfile() {
    if (!db_)
      db_ = Open();
    return IntfPtr<TPelvor_UserProfile>(core::New<TPelvor_UserProfile>(nullptr, u""_s, db_));
  }
  // What the disk holds, read by a database of its own.
  QString OnDisk(const QString& table, const QString& section, const QString& ident) const {
    // The fallback text tells a missing key from one stored with an empty value.
    return Open()->ReadString(table, section, ident, u"<brak>"_s);
  }

  // Released before the destructor of StoreTest runs, as members of a derived class go first.
  IntfPtr<core::TINIDataBase> db_;
};

TEST_F(UserProfileTest, ANewStoreGivesTheDefaultsAndADamagedColourReadsAsTheDefault) {
  {
    const IntfPtr<TPelvor_UserProfile> profile = OpenProfile();
    EXPECT_EQ(profile->GetDictionarySaveMinLengthWord(), 4);
    EXPECT_EQ(profile->GetFontName(), u"Arial"_s);
    EXPECT_EQ(profile->GetFontColor(), 0xFF000080U);
    EXPECT_TRUE(profile->GetDownloadFormulList());
    EXPECT_FALSE(profile->GetDownloadNewsNotAsk());
    EXPECT_EQ(profile->GetCurrencySeparatorsForEditingSource(),
              TUserProfileSourceDefault::UPSD_Form);
    EXPECT_EQ(profile->GetHistoryOpenedForms()->GetMaxCount(), 30);
  }
  // Replaces the whole table. ZZ is no hexadecimal number, so the colour must fall back to its
  // default, while 03 must read as bold and italic together.
  Store(kTable, "[Profile]\r\nDefaultFontColor=ZZ\r\nDefaultFontStyles=03\r\n");
  // Without this the next profile would get the database opened before the table was replaced.
  db_ = nullptr;
  const IntfPtr<TPelvor_UserProfile> profile = OpenProfile();
  EXPECT_EQ(profile->GetFontColor(), 0xFF000080U);
  EXPECT_EQ(profile->GetFontStyles(), TFontStyle::fsBold | TFontStyle::fsItalic);
  // Nothing was set on this profile, yet after Flush() the default is expected on disk in place of
  // ZZ, written as eight hexadecimal digits.
  profile->Flush();
  EXPECT_EQ(OnDisk(kTable, u"Profile"_s, u"DefaultFontColor"_s), u"FF000080"_s);
}

TEST_F(UserProfileTest, EverySettingOutlivesTheProfileWithoutFlush) {
  {
    const IntfPtr<TPelvor_UserProfile> profile = OpenProfile();
    profile->SetDictionarySaveMinLengthWord(6);
    profile->SetUpperCaseOutputText(true);
    profile->SetDownloadNews(false);
    profile->SetSendEDeklaracje_OpenWizard(true);
    profile->SetDateSeparatorAndFormatForEditingSource(TUserProfileSourceDefault::UPSD_User);
    profile->SetFontColor(0x80FF0000);
    profile->HiddenInfoIDs()->Add(u"E-17"_s);
    profile->GetHistoryOpenedData()->Add(u"dok 1"_s);
  }
  // The block above has released the profile without a Flush(), so the values below can only come
  // from what it wrote when it went.
  db_ = nullptr;
  const IntfPtr<TPelvor_UserProfile> profile = OpenProfile();
  EXPECT_EQ(profile->GetDictionarySaveMinLengthWord(), 6);
  EXPECT_TRUE(profile->GetUpperCaseOutputText());
  EXPECT_FALSE(profile->GetDownloadNews());
  EXPECT_TRUE(profile->GetSendEDeklaracje_OpenWizard());
  EXPECT_EQ(profile->GetDateSeparatorAndFormatForEditingSource(),
            TUserProfileSourceDefault::UPSD_User);
  EXPECT_EQ(profile->GetFontColor(), 0x80FF0000U);
  EXPECT_TRUE(profile->HiddenInfoIDs()->IsID(u"E-17"_s));
  EXPECT_TRUE(profile->GetHistoryOpenedData()->Exists(u"dok 1"_s));
}

TEST_F(UserProfileTest, TheUniqueIDIsWrittenAtOnceAndKept) {
  const IntfPtr<TPelvor_UserProfile> profile = OpenProfile();
  const QString id = profile->UniqueID();
  EXPECT_FALSE(id.isEmpty());
  EXPECT_EQ(profile->UniqueID(), id);
  // The profile is still alive and was never flushed, so the ID must have been written by
  // UniqueID() itself.
  EXPECT_EQ(OnDisk(kTable, u"Profile"_s, u"UniqueID"_s), id);
}

TEST_F(UserProfileTest, PrintDataIsWrittenAtOnceAndDeletedWithTheNextWrite) {
  const QString table = u"PrintProfiles.dta"_s;
  const IntfPtr<TPelvor_UserProfile> profile = OpenProfile();
  profile->SetPrinterProfile(u"HP"_s, u"Tray=2;Duplex=1"_s);
  profile->SetFormulPrintSetup(u"PIT-37"_s, u"Margins=5"_s);
  EXPECT_EQ(OnDisk(table, u"PrinterProfile"_s, u"HP"_s), u"Tray=2;Duplex=1"_s);
  EXPECT_EQ(profile->GetFormulPrintSetup(u"PIT-37"_s), u"Margins=5"_s);
  profile->PrinterProfileDelete(u"HP"_s);
  EXPECT_EQ(profile->GetPrinterProfile(u"HP"_s), QString());
  // The profile already answers with an empty text, but the deletion waits for Flush(): until then
  // the disk keeps the old line.
  EXPECT_EQ(OnDisk(table, u"PrinterProfile"_s, u"HP"_s), u"Tray=2;Duplex=1"_s);
  profile->Flush();
  EXPECT_EQ(OnDisk(table, u"PrinterProfile"_s, u"HP"_s), u"<brak>"_s);
}

TEST_F(UserProfileTest, WindowPlacementsOutliveTheirProfile) {
  IntfPtr<IPelvor_WindowParam> window;
  {
    const IntfPtr<TPelvor_UserProfile> profile = OpenProfile();
    window = profile->GetWindowParam(u"Main"_s);
    EXPECT_NE(profile->GetWindowParam(u"Main"_s), window) << "a new object every call";
  }
  window->SetSize({800, 600});
  window = nullptr;  // tells no profile, saves itself
  // db_ was not reset, so the width comes back through the same database as before.
  EXPECT_EQ(OpenProfile()->GetWindowParam(u"Main"_s)->GetSize().x(), 800);
}

}  // namespace
}  // namespace blankor::store
