/*
 * Drives a card-file library made for tests through the global record behind Rec() and checks the
 * rights, captions, context lists and change notices that come of it. A test first describes the
 * library in services_ (path, symbol, parameter string) and then calls Rec(), which works by that
 * description. To go on with another library it calls FreeGlobalRec() before the new description.
 * Rights are read action by action through MayDo; notices are counted by a Listener that is added
 * to the notifier and taken off again before it goes out of scope.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

#include "shell_fixture.h"
#include "support/case_names.h"

namespace blankor::shell::testing_support {
namespace {

using enum TKartotekaUserPermission;

class Dates : public core::Implements<core::TKemoLibInterfacedObject, IKartotekaPodmiotowQAInData> {
 public:
  // The document's date and the current one are the same and lie inside the from-to range, 45658
  // <= 46000 <= 46022.
  double GetDateDoc() noexcept override { return 46000; }
  double GetDateDocFrom() noexcept override { return 45658; }
  double GetDateDocTo() noexcept override { return 46022; }
  double GetDateCurrent() noexcept override { return 46000; }
};

class LoginTest : public ShellTest {
 protected:
  // A card-file driver answering by `params`.
  void UseDriver(const QString& params) {
    services_.kartDLL = Install(FIXTURE_DRIVER, u"kart.so"_s);
    services_.kartSymbol = u"KART_A"_s;
    // The key is the library's file name, an underscore and the symbol, so a change of either name
    // above has to be made here too, or the parameters no longer belong to that library.
    services_.kartParams[u"kart.so_KART_A"_s] = params;
  }
};

// One row of the rights table: what to set up, then the four answers expected of MayDo for the
// same context.
struct Expectation {
  const char* driver;  // null: no card-file driver
  bool login;          // a login is run first
  // Empty for a document outside any context.
  const char* context;
  bool save, remove, create, rename;
};

class PermissionGateTest : public LoginTest, public ::testing::WithParamInterface<Expectation> {};

TEST_P(PermissionGateTest, EachActionNeedsItsRight) {
  const Expectation e = GetParam();
  // The driver has to be described before the first use of Rec() below.
  if (e.driver != nullptr)
    UseDriver(QString::fromUtf8(e.driver));
  // The result is not checked here, because some rows expect a login that fails: without a card
  // file RunLogin answers false.
  if (e.login)
    Rec().GetManagerLogowania().RunLogin(true);
  const QString context = QString::fromUtf8(e.context);
  EXPECT_EQ(Rec().MayDo(TDocumentAction::Save, context), e.save);
  EXPECT_EQ(Rec().MayDo(TDocumentAction::Delete, context), e.remove);
  EXPECT_EQ(Rec().MayDo(TDocumentAction::Create, context), e.create);
  EXPECT_EQ(Rec().MayDo(TDocumentAction::Rename, context), e.rename);
}

// The rows with a successful login show the steps of perm: 1 allows none of the four actions, 2
// allows save and delete, 3 allows create and rename as well. A context is stricter than no
// context: with caps=0 and no login run, the empty context allows everything and "1" nothing.
INSTANTIATE_TEST_SUITE_P(
    Rights, PermissionGateTest,
    ::testing::Values(
        // Without a card file only documents outside any context are free.
        Expectation{nullptr, false, "", true, true, true, true},
        Expectation{nullptr, true, "1", false, false, false, false},
        // A card file that needs a login gives nothing before one succeeds.
        Expectation{"caps=1;login=jan;perm=4", false, "", false, false, false, false},
        Expectation{"caps=1;login=jan;perm=4", false, "1", false, false, false, false},
        Expectation{"caps=1;login=jan;perm=1", true, "", false, false, false, false},
        Expectation{"caps=1;login=jan;perm=2", true, "1", true, true, false, false},
        Expectation{"caps=1;login=jan;perm=3", true, "1", true, true, true, true},
        Expectation{"caps=1;login=jan;perm=4;notlogged=1", true, "", false, false, false, false},
        Expectation{"caps=1;login=jan;perm=4;result=0", true, "", false, false, false, false},
        // One that needs none leaves documents outside contexts free and
        // gives a context the rights its login answered.
        Expectation{"caps=0;perm=2", false, "", true, true, true, true},
        Expectation{"caps=0;perm=2", false, "1", false, false, false, false},
        Expectation{"caps=0;perm=2", true, "1", true, true, false, false}),
    ::blankor::test::TCaseNumber());

// A card file that is named but fails to load differs from none at all: here even saving outside
// any context is denied, while the table's first row allows it. The report has to hold the path,
// so that the user can tell which library failed.
TEST_F(LoginTest, CardFileThatCannotBeLoadedGivesNoRights) {
  services_.kartDLL = DLLsDir() + u"/brak.so"_s;
  EXPECT_FALSE(Rec().MayDo(TDocumentAction::Save, QString()));
  EXPECT_TRUE(Reports().join(u'\n').contains(services_.kartDLL));
}

TEST_F(LoginTest, LoginTellsTheListenersAndShowsInTheCaption) {
  UseDriver(u"caps=1;login=jan;perm=1"_s);
  TManagerLogowania& logins = Rec().GetManagerLogowania();
  Listener listener;
  logins.AddEvent(listener.Event());
  // No login has run yet, so there is no user to name.
  EXPECT_EQ(logins.MakeLoginCaption(true), QString());
  ASSERT_TRUE(logins.RunLogin(true));
  EXPECT_EQ(listener.rounds, 1);
  EXPECT_TRUE(logins.Logged());
  EXPECT_EQ(logins.Permission(), kup_ReadOnly);
  // The argument true adds the note on limited rights to the user's name; false leaves the name
  // alone.
  EXPECT_EQ(logins.MakeLoginCaption(true), u"(login: jan *tylko do przeglądania* ) "_s);
  EXPECT_EQ(logins.MakeLoginCaption(false), u"(login: jan) "_s);
  // The event points at the local listener, so it has to be taken off before the test returns.
  logins.RemoveEvent(listener.Event());
}

// The driver names a user and a permission but answers the login with result=0. Neither may show:
// the caption stays empty and the permission is kup_noPermission, not the one given by perm=4.
TEST_F(LoginTest, ARefusedLoginLeavesTheCaptionToTheUserWhoseRightsApply) {
  UseDriver(u"caps=1;login=praktykant;perm=4;result=0"_s);
  TManagerLogowania& logins = Rec().GetManagerLogowania();
  EXPECT_FALSE(logins.RunLogin(true));
  EXPECT_EQ(logins.MakeLoginCaption(false), QString());
  EXPECT_EQ(logins.Permission(), kup_noPermission);
}

TEST_F(LoginTest, WithoutCardFileLoginIsNotDone) {
  TManagerLogowania& logins = Rec().GetManagerLogowania();
  EXPECT_FALSE(logins.RunLogin(true));
  // BylRunLogin tells that a login was tried, Logged that one succeeded; after a failed try the
  // two differ.
  EXPECT_TRUE(logins.BylRunLogin());
  EXPECT_FALSE(logins.Logged());
}

TEST_F(LoginTest, ContextsComeFromTheQuickAccessAfterALogin) {
  // With no card file the list holds a single line, the entry for no context, whose name before
  // the equals sign is empty.
  Rec().UpdateContextsList(nullptr, false);
  EXPECT_EQ(Rec().ContextsList().Lines().Text(), u"=     - bez kontekstu -\r\n"_s);

  // The record in use was made without a driver; freeing it makes the next Rec() start from the
  // new description.
  FreeGlobalRec();
  UseDriver(u"caps=1;login=jan;perm=2"_s);
  const IntfPtr<Dates> dates(core::New<Dates>());
  Rec().UpdateContextsList(dates.get(), false);
  EXPECT_EQ(Rec().ContextsList().Lines().Text(),
            u"=     - bez kontekstu -\r\n1=Firma A\r\n2=Firma B\r\n"_s);
  // The test has not called RunLogin: filling the list with dates logged in on the way.
  EXPECT_TRUE(Rec().GetManagerLogowania().Logged());
  // Kept until forced or made stale by a change in the card file.
  Rec().UpdateContextsList(nullptr, false);
  // Neither forced nor stale, so the call without dates keeps the three lines.
  EXPECT_EQ(Rec().ContextsList().Lines().Count(), 3);
  ReportFromDriver(TKartManagerEventID::eid_Append);
  EXPECT_TRUE(Rec().ContextsList().Stale());
  // Now the list is stale, so the same call builds it anew and, having no dates, gets one line.
  Rec().UpdateContextsList(nullptr, false);
  EXPECT_EQ(Rec().ContextsList().Lines().Count(), 1) << "the quick access lists only with dates";
  EXPECT_FALSE(Rec().ContextsList().Stale());
}

// Three cases, each on a fresh global record: no card file, a driver that answers v02=0 and one
// that answers v02=1.
TEST_F(LoginTest, QuickAccessOfTheSecondVersionOnlyWhenOffered) {
  EXPECT_FALSE(Rec().GetKartotekaPodmiotowQuickAccessV02());
  FreeGlobalRec();
  UseDriver(u"v02=0"_s);
  EXPECT_FALSE(Rec().GetKartotekaPodmiotowQuickAccessV02());
  FreeGlobalRec();
  UseDriver(u"v02=1"_s);
  EXPECT_TRUE(Rec().GetKartotekaPodmiotowQuickAccessV02());
}

TEST_F(LoginTest, DriverEventsReachTheListenersOnceAfterTheirPause) {
  UseDriver(u"caps=1"_s);
  // The card-file manager is loaded first, so that there is a driver to report from.
  ASSERT_TRUE(Rec().GetKartManager());
  TKartManagerEventsImpl& events = Rec().GetKartManagerEvents();
  Listener listener;
  events.AddEvent(listener.Event());
  ReportFromDriver(TKartManagerEventID::eid_RecordChange);
  ReportFromDriver(TKartManagerEventID::eid_RecordChange);
  EXPECT_EQ(listener.rounds, 0) << "posted, not called at once";
  // The wait runs the event loop, which is what lets the posted round come.
  EXPECT_TRUE(QTest::qWaitFor([&] { return listener.rounds > 0; }, 2000));
  EXPECT_EQ(listener.rounds, 1);
  // Two reports of the same kind were merged into one event, seen by the listener during its
  // round.
  EXPECT_EQ(listener.lastEventCount, 1);
  EXPECT_EQ(events.LastEventCount(), 0) << "cleared after the round";
  events.RemoveEvent(listener.Event());
}

struct Burst {
  bool secondFromOther;
  TKartManagerEventID second;
  // Events waiting after both notices, the first being a record change from the first manager.
  int queued;
};

class EventBurstTest : public LoginTest, public ::testing::WithParamInterface<Burst> {};

// A notice waiting for its round drops a later one of the same kind or
// from the same card-file manager.
TEST_P(EventBurstTest, SameKindOrSenderIsDropped) {
  UseDriver(u"caps=1"_s);
  const IntfPtr<IKartManager_Intf> first = Rec().GetKartManager();
  // The same library under another symbol gives a second manager, so sender and kind can be varied
  // apart.
  const IntfPtr<IKartManager_Intf> other = Rec().OpenKartManagerFor(services_.kartDLL, u"KART_B"_s);
  ASSERT_NE(first, other);
  TKartManagerEventsImpl& events = Rec().GetKartManagerEvents();
  events.KartManagerEvent(first.get(), TKartManagerEventID::eid_RecordChange);
  events.KartManagerEvent(GetParam().secondFromOther ? other.get() : first.get(),
                          GetParam().second);
  EXPECT_EQ(events.LastEventCount(), GetParam().queued);
  // Nothing waits for the round here; the queue is emptied so that no notice outlives the test.
  events.DropEvents();
}

// Another kind from the same sender is dropped (1), the same kind from another sender is dropped
// (1), and a notice that differs in both is kept (2).
INSTANTIATE_TEST_SUITE_P(Bursts, EventBurstTest,
                         ::testing::Values(Burst{false, TKartManagerEventID::eid_Append, 1},
                                           Burst{true, TKartManagerEventID::eid_RecordChange, 1},
                                           Burst{true, TKartManagerEventID::eid_Delete, 2}),
                         ::blankor::test::TCaseNumber());

}  // namespace
}  // namespace blankor::shell::testing_support
