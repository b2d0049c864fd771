// The forms-list update run from the main window: the catalogue's progress
// reaches the window's information strip, what to fetch comes from the
// window's user profile, and the catalogue's problems open its error box.
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>

#include "calc/doc/pelvor_error.h"
#include "docview/services/catalogue_services.h"
#include "main_docs_fixture.h"
#include "shell/forms_update/update_progress.h"
#include "shell/params/application_params.h"
#include "support/seven_zip_bytes.h"

namespace blankor::shell::testing_support {
namespace {

using modules::TUpdateType;

// A catalogue whose refresh reports its steps, and fails when told to.
class TReportingCatalogue : public TTestCatalogue {
 public:
  // Plays a refresh in two steps. `internet` goes in as true and is read back after the call, so
  // `fetchesFormsList` records what the progress object left in it. `progress` must not be null
  // here.
  void Reload(TUpdateType, bool, TUpdateType, modules::IPelvor_UpdateProgress* progress,
              const QString&, const QString&) override {
    bool internet = true;
    bool stop = false;
    progress->Work(false, false, internet, 0, 0, stop);
    fetchesFormsList = internet;
    bool unpacking = false;
    progress->Work(false, true, unpacking, 100, 1, stop);
    // Read while the refresh is still running, since a test regains control only after the whole
    // update has returned. `window` has to be set by then.
    stripWhileUnpacking = window->FastInfoText();
    // Published last, so the error count stays 0 during the steps. A null `failure` leaves the
    // catalogue without an error and clears one from an earlier refresh.
    error = failure;
  }
  // There is at most one error, which is why GetLastErrors can ignore its index.
  int32_t LastErrorCount() override { return error ? 1 : 0; }
  IntfPtr<calc::IPelvor_Error> GetLastErrors(int32_t) override { return error; }

  TMainWindow* window = nullptr;
  // Pending from the refresh on.
  IntfPtr<calc::TPelvor_Error> failure;
  IntfPtr<calc::TPelvor_Error> error;
  bool fetchesFormsList = false;
  QString stripWhileUnpacking;
};

// The lambda given to FormsManagerProc captures nothing, so it reaches the fixture's catalogue
// through this variable.
IntfPtr<TReportingCatalogue> gReporting;

class WindowFormsListUpdateTest : public MainDocsTest {
 protected:
  // `window_` is initialized before `reporting_` exists and before the hooks below are replaced,
  // so the window's own initialization does not go through the reporting catalogue.
  WindowFormsListUpdateTest() : window_(NewMainWindow()) {
    reporting_->window = &window_;
    gReporting = reporting_;
    docview::FormsManagerProc = [](IntfPtr<modules::IMainFormXJQMan_ver1_0>& manager) {
      manager = gReporting;
    };
    // Copied before the hook is replaced, so that the destructor can put the services back for the
    // tests that follow.
    savedServices_ = UpdateServices();
    // Counts the questions and declines each, leaving the four flags as they came. It captures
    // `this`, so it must be gone before the fixture is.
    UpdateServices().AskLoadFormsList = [this](bool&, bool&, bool&, bool&) {
      ++asked_;
      return false;
    };
    // With these three off the profile selects nothing by itself, so a planned update has to ask.
    window_.UserProfile()->SetDownloadFormulList(false);
    window_.UserProfile()->SetDownloadFormulListNotAsk(false);
    window_.UserProfile()->SetDownloadNews(false);
  }
  // Runs before MainDocsTest's destructor, so the hooks are already withdrawn when the windows are
  // destroyed. Clearing `gReporting` drops the global reference, which would otherwise keep the
  // catalogue alive after the test.
  ~WindowFormsListUpdateTest() override {
    UpdateServices() = savedServices_;
    docview::FormsManagerProc = nullptr;
    gReporting = nullptr;
  }

  TMainWindow& window_;
  IntfPtr<TReportingCatalogue> reporting_{core::New<TReportingCatalogue>()};
  TUpdateServices savedServices_;
  int asked_ = 0;
};

TEST_F(WindowFormsListUpdateTest, AManualUpdateFetchesWithoutAskingAndShowsItsProgressInTheWindow) {
  const QString problem = window_.UpdateFormList(TUpdateType::ut_none, TUpdateType::ut_now, true);
  EXPECT_TRUE(problem.isEmpty());
  EXPECT_EQ(asked_, 0) << "the user asked for it: no question";
  EXPECT_TRUE(reporting_->fetchesFormsList);
  // The numbers come from the second Work call, which passes 100 and then 1 and is shown as "1 /
  // 100".
  EXPECT_EQ(reporting_->stripWhileUnpacking,
            u"Proszę czekać - Trwa Odpakowywanie formularzy (1 / 100)."_s);
  EXPECT_FALSE(window_.UserProfile()->GetDownloadFormulList()) << "the profile's choice is back";
  EXPECT_FALSE(window_.UserProfile()->GetDownloadFormulListNotAsk());
  EXPECT_FALSE(window_.bOpenErrorBox->isChecked());

  // `asked_` runs on through the test: it was 0 after the manual update, so 1 means that this call
  // alone asked, and once.
  window_.UpdateFormList(TUpdateType::ut_planned, TUpdateType::ut_planned, false);
  EXPECT_EQ(asked_, 1) << "a planned update asks what to fetch, the profile saying nothing";
}

TEST_F(WindowFormsListUpdateTest, TheCataloguesProblemComesBackAndOpensTheErrorBox) {
  // Set before the update, because Reload copies it into `error` at its end.
  reporting_->failure = calc::TPelvor_Error::Make(calc::TPelvor_ErrorRange::er_High,
                                                  u"Serwer formularzy nie odpowiada."_s);
  const QString problem = window_.UpdateFormList(TUpdateType::ut_none, TUpdateType::ut_now, true);
  EXPECT_EQ(problem, u"Serwer formularzy nie odpowiada."_s);
  EXPECT_TRUE(window_.bOpenErrorBox->isChecked());
  // Takes the error off the application's parameters, which are reached outside the window, so
  // that it does not carry over into later tests.
  GetParametryAplikacji()->RemoveAppError(u"InternetError"_s);
}

// Plays the part of `gReporting` for the second fixture: a hook without captures reads the
// folder's catalogue from here.
IntfPtr<modules::IMainFormXJQMan_ver1_0> gFolderCatalogue;

// The start's planned update over the real catalogue of a forms folder that
// holds a packed module it refuses, with the forms list fetched from a
// server that is not set.
class PlannedFormsListUpdateTest : public MainDocsTest {
 protected:
  // Makes no window, unlike the fixture above: the planned update runs as a window starts, so the
  // hooks, the flag and the test's files must be in place first.
  PlannedFormsListUpdateTest() {
    gFolderCatalogue = catalogue_->real;
    docview::FormsManagerProc = [](IntfPtr<modules::IMainFormXJQMan_ver1_0>& manager) {
      manager = gFolderCatalogue;
    };
    savedServices_ = UpdateServices();
    // Accepts the update with the forms list on and the news off; the other two flags keep the
    // values they came with.
    UpdateServices().AskLoadFormsList = [](bool&, bool& list, bool& news, bool&) {
      list = true;
      news = false;
      return true;
    };
    // The flag is static and outlives windows and tests. Cleared here so that the first window of
    // this test runs the update.
    TBlankorForm::FormsListUpdateDone = false;
  }
  ~PlannedFormsListUpdateTest() override {
    UpdateServices() = savedServices_;
    docview::FormsManagerProc = nullptr;
    gFolderCatalogue = nullptr;
  }

  TUpdateServices savedServices_;
};

TEST_F(PlannedFormsListUpdateTest, ARefusedArchiveIsToldOnceAndTheFailedFetchOnlyInTheErrorBox) {
  const QByteArray bomb = test::FourGigabyteDictionary();
  QFile file(FormsFolder() + u"/BOMBA.KXZ"_s);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bomb), bomb.size());
  // Closed before any window exists, so that the catalogue finds the whole archive on disk.
  file.close();

  // The update has run by the time this returns, so its message can be checked at once.
  TMainWindow& first = NewMainWindow();
  ASSERT_EQ(boxes_.shown().size(), 1);
  EXPECT_EQ(boxes_.shown()[0].text.toStdString(),
            "Nie można rozpakować archiwum BOMBA.KXZ (słownik metody spakowania w archiwum "
            "przekracza 32 MB). Archiwum zostaje w folderze formularzy.");
  EXPECT_TRUE(boxes_.shown()[0].flags & platform::MB_ICONWARNING);
  EXPECT_TRUE(first.bOpenErrorBox->isChecked()) << "the failed fetch is told there";

  NewMainWindow();
  EXPECT_EQ(boxes_.shown().size(), 1) << "a later window does not tell it again";
}

}  // namespace
}  // namespace blankor::shell::testing_support
