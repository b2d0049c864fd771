/*
 * Checks two stores of application messages: the list of current errors, and the list of IDs the
 * user has hidden. Errors are kept under a prefixed ID, and their text is split into a title and a
 * body. Hidden IDs go through the profile of the store in use, so those tests set services_ before
 * the first call that needs the profile, and free the global record to imitate a new start.
 */
#include "shell/params/app_errors.h"

#include <gtest/gtest.h>

#include "shell/hidden_messages.h"
#include "shell_fixture.h"
#include "store/db_manager.h"

namespace blankor::shell::testing_support {
namespace {

using calc::TPelvor_ErrorRange;

TEST(AppErrorsTest, SameIDReplacesAndRemoveTakesEveryCopy) {
  TAppErrors errors;
  errors.RemoveAppError(u"nic"_s);
  EXPECT_EQ(errors.ErrorCount(), 0);

  EXPECT_EQ(errors.AddAppError(u"upd"_s, TPelvor_ErrorRange::er_info, u"Stara"_s, {}, {}),
            u"errGlobal!upd"_s);
  errors.AddAppError(u"mod"_s, TPelvor_ErrorRange::er_High, u"Brak modułu"_s, {}, {});
  // The second "upd" takes over every field of the first and stays at index 0, ahead of "mod",
  // which was added in between.
  EXPECT_EQ(errors.AddAppError(u"upd"_s, TPelvor_ErrorRange::er_Mid, u"Nowa wersja"_s,
                               u"Pobierz ją."_s, u"https://example.org/"_s),
            u"errGlobal!upd"_s);
  ASSERT_EQ(errors.ErrorCount(), 2);
  const IntfPtr<calc::IPelvor_Error> first = errors.Errors(0);
  EXPECT_EQ(first->ID(), u"errGlobal!upd"_s);
  EXPECT_EQ(first->Text(), u"Nowa wersja"_s);
  EXPECT_EQ(first->Extended(), u"Pobierz ją."_s);
  EXPECT_EQ(first->Range(), TPelvor_ErrorRange::er_Mid);
  EXPECT_EQ(first->URL(), u"https://example.org/"_s);

  // Removal takes the same short ID as adding does; the prefixed form that AddAppError returns
  // matches nothing.
  errors.RemoveAppError(u"errGlobal!mod"_s);
  EXPECT_EQ(errors.ErrorCount(), 2) << "callers name their own ID";
  errors.RemoveAppError(u"mod"_s);
  EXPECT_EQ(errors.ErrorCount(), 1);
}

TEST(AppErrorsTest, TextSplitsAtTheFirstLineFeed) {
  struct Case {
    QString text, first, rest;
  };
  // The carriage return before the split is dropped and so is the line end closing the text, while
  // breaks inside the rest stay. A leading line feed leaves the first part empty.
  for (const Case& c : {Case{u"Jedna linia"_s, u"Jedna linia"_s, {}},
                        Case{u"Tytuł\r\nTreść\r\ndalej\r\n"_s, u"Tytuł"_s, u"Treść\r\ndalej"_s},
                        Case{u"\nreszta"_s, {}, u"reszta"_s}, Case{{}, {}, {}}}) {
    TPelvor_Error error(u"id"_s, TPelvor_ErrorRange::er_Low, {});
    error.SetText(c.text);
    EXPECT_EQ(error.Text(), c.first) << c.text.toStdString();
    EXPECT_EQ(error.Extended(), c.rest) << c.text.toStdString();
  }
}

using HiddenMessagesTest = ShellTest;

// The list is the profile's own set: what it hides is there for the next
// start of the shell over the same store.
TEST_F(HiddenMessagesTest, HiddenIDsAreKeptInTheProfileOfTheStoreInUse) {
  const QString folder = dir_.filePath(u"profil"_s);
  IntfPtr<store::IPelvor_DBManager> store(core::New<store::TPelvor_DBManager>(
      u"Blankor.DTA"_s, folder, u"App.DTA"_s, folder, u"User.DTA"_s, folder, false, false, false));
  services_.profile = store->GetUserProfile(QString());
  const IntfPtr<store::IPelvor_HiddenInfoIDs> profileHidden = services_.profile->HiddenInfoIDs();
  TGlobalnaListaUkrytychBledow& hidden = Rec().GetGlobalnaListaUkrytychBledow();
  EXPECT_EQ(services_.profileAskedOf, Rec().GetDBManager().get());
  hidden.Add(u"errGlobal!upd"_s);
  hidden.Add(u"errGlobal!mod"_s);
  EXPECT_TRUE(profileHidden->GetIsModified()) << "the profile saves what changed";
  EXPECT_TRUE(hidden.Remove(u"errGlobal!mod"_s));
  EXPECT_FALSE(hidden.Remove(u"errGlobal!mod"_s));

  // The list is fetched anew instead of through the old reference. The single ID found can only
  // have come from the profile, since "mod" was removed before.
  FreeGlobalRec();
  TGlobalnaListaUkrytychBledow& again = Rec().GetGlobalnaListaUkrytychBledow();
  EXPECT_TRUE(again.IsID(u"errGlobal!upd"_s));
  EXPECT_EQ(again.Count(), 1);
  // Setting the text replaces the whole list, one ID a line: "upd" is gone from the profile's set
  // as well.
  again.SetAsText(u"a\r\nb\r\n"_s);
  EXPECT_EQ(profileHidden->GetAsString(), u"a\r\nb\r\n"_s);
}

TEST_F(HiddenMessagesTest, WithoutAProfileNothingIsKept) {
  TGlobalnaListaUkrytychBledow& hidden = Rec().GetGlobalnaListaUkrytychBledow();
  hidden.Add(u"x"_s);
  hidden.SetAsText(u"y"_s);
  EXPECT_EQ(hidden.Count(), 0);
  EXPECT_FALSE(hidden.IsID(u"x"_s));
  EXPECT_FALSE(hidden.Remove(u"x"_s));
  EXPECT_EQ(hidden.AsText(), QString());
}

TEST_F(HiddenMessagesTest, StoreThatCannotOpenReachesTheCaller) {
  // Finding the profile needs the database manager, so a missing library already fails when the
  // list is asked for.
  services_.dbDLL = DLLsDir() + u"/brak.so"_s;
  EXPECT_THROW(Rec().GetGlobalnaListaUkrytychBledow(), platform::Exception);
}

}  // namespace
}  // namespace blankor::shell::testing_support
