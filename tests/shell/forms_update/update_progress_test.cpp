/*
 * Checks one refresh of the forms list from the stored choices or the user's answers, through the
 * version check and the list download, to the notices, window messages and error text it leaves.
 * The fixture puts a loopback server, a scripted question and a temporary folder behind the
 * program's global hooks, and a fake window records what the refresh shows. Tests set the choices
 * and server answers first, call Run, then look at the requests and notices. The last two tests
 * cover the throttling of progress messages with a hand-moved clock, and the opening of a new
 * version's page.
 */
#include "shell/forms_update/update_progress.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "catalogue/forms_server.h"
#include "catalogue/main_form_xjq_man.h"
#include "core/app/named_commands.h"
#include "dialogs/html_windows.h"
#include "docview/data/document_data.h"
#include "docview/services/catalogue_services.h"
#include "platform/message_box.h"
#include "platform/registry_hives.h"
#include "shell/documents_windows.h"
#include "shell/manager_feedbacks.h"
#include "shell/params/application_params.h"
#include "shell/params_environment.h"
#include "support/loopback_http_server.h"
#include "support/seven_zip_bytes.h"

using namespace Qt::StringLiterals;

namespace blankor::shell {
namespace {

using modules::TUpdateType;
using testing_support::RemoveAppErrors;

// Makes a zlib stream, the form in which the tests serve good server answers. compressBound gives
// the worst-case length for the buffer; compress2 then overwrites size with the length really
// written, so without the truncate the body would end in leftover zero bytes.
QByteArray Packed(const QByteArray& text) {
  uLongf size = compressBound(uLong(text.size()));
  QByteArray out(qsizetype(size), '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size,
            reinterpret_cast<const Bytef*>(text.constData()), uLong(text.size()), 9);
  out.truncate(qsizetype(size));
  return out;
}

// A documents window as the refresh sees it.
class TTestWindow : public IUpdateProgressWindow {
 public:
  void ShowFastInfo(const QString& text, bool ok, int32_t time) override {
    infos.append(text);
    // These two checks run on every message in every test that uses the window, so a message sent
    // as a failure or with its own display time fails whichever test caused it.
    EXPECT_TRUE(ok);
    EXPECT_EQ(time, -1);
  }
  void HideFastInfoPanel(bool, bool) override { ++hides; }
  void OpenErrorBox(bool visible) override { errorBoxOpened = visible; }
  // The same ID as SetUp gives the parameters and Target puts in the addresses; with another one
  // the routes would not match the requests.
  QString MakeUniqueID() override { return u"ID1"_s; }
  TDownloadChoices DownloadChoices() override { return choices; }
  void SetDownloadChoices(const TDownloadChoices& value) override { choices = value; }

  QStringList infos;
  int hides = 0;
  bool errorBoxOpened = false;
  // In brace lists the order is FormulList, FormulListNotAsk, News: {false, true, false} means no
  // forms list, no question and no version check.
  TDownloadChoices choices;
};

// The catalogue of an empty forms folder whose server is the loopback one,
// reached through the program's procedure variable.
class FormsListUpdateTest : public ::testing::Test {
 protected:
  // The registry locations move into the temporary folder before the parameters are touched, and
  // the update services are copied before their question is replaced, so that TearDown can put
  // both back.
  void SetUp() override {
    savedRegistry_ = platform::RegistryLocations();
    platform::SetRegistryLocations({dir_.filePath(u"machine"_s), dir_.filePath(u"user"_s)});
    GetParametryAplikacji()->SetApplicationSymbol(u"KVT"_s);
    GetParametryAplikacji()->SetUniqueID(u"ID1"_s);
    modules::FormsServerSettings().BaseUrl = server_.Url(u"/"_s);
    modules::FormsServerSettings().AllowPlainHttpOnLoopback = true;
    savedServices_ = UpdateServices();
    // Stands in for the question dialog: it counts the call, fills in the answers from askAnswer_
    // and returns false for a cancel. The fourth answer is left as the caller set it.
    UpdateServices().AskLoadFormsList = [this](bool& save, bool& list, bool& news, bool&) {
      ++asked_;
      save = askAnswer_.FormulListNotAsk;
      list = askAnswer_.FormulList;
      news = askAnswer_.News;
      return askAccepts_;
    };
    DocumentsWindows().RefreshAllErrorBoxes = [this](bool) { ++refreshes_; };
    DocumentsWindows().OpenAllErrorBoxes = [this](bool) { ++opens_; };

    const QString folder = dir_.filePath(u"forms"_s);
    QDir().mkpath(folder);
    const QString temp = dir_.filePath(u"temp"_s);
    feedBack_ =
        core::New<TFormXJQManagerFeedBack>([] { return IntfPtr<store::IPelvor_DBManager>(); });
    modules::IMainFormXJQMan_ver1_0* intf = nullptr;
    FormsXJQManagerMainIntfEx(&intf, reinterpret_cast<const char16_t*>(folder.utf16()),
                              reinterpret_cast<const char16_t*>(temp.utf16()), feedBack_.get(),
                              TUpdateType::ut_none, false, TUpdateType::ut_none, "", u"ID1");
    gManager = IntfPtr<modules::IMainFormXJQMan_ver1_0>(intf);
    // gManager holds a reference of its own by now, so the one handed out by the creating call is
    // given back; otherwise the catalogue object would never be freed.
    intf->_Release();
    docview::FormsManagerProc = [](IntfPtr<modules::IMainFormXJQMan_ver1_0>& manager) {
      manager = gManager;
    };
    // Each test starts with a good forms list of a single line. The version list has no route
    // until a test adds one.
    Answer(kFormsList, Packed("naglowek\r\n"));
  }
  // The hooks, settings and gManager are global and would leak into the next test. The manager is
  // let go before the catalogue shuts down, and the registry locations come back last, after the
  // steps that clear the program's state.
  void TearDown() override {
    docview::FormsManagerProc = nullptr;
    gManager = nullptr;
    modules::ShutDownFormsCatalogue();
    modules::FormsServerSettings() = {};
    UpdateServices() = savedServices_;
    DocumentsWindows() = {};
    core::ShutDownNamedCommands();
    RemoveAppErrors(*GetParametryAplikacji());
    platform::SetRegistryLocations(savedRegistry_);
  }

  enum TQuestion { kFormsList, kVersionList };
  // Cuts the server's own address off the full question address, leaving the path and query as
  // they stand in the request line. It relies on BaseUrl still pointing at server_, so it is of no
  // use once a test has cleared that setting.
  QByteArray Target(TQuestion question) const {
    const QString address = question == kFormsList
                                ? modules::FormsListQuestion(u"ID1"_s)
                                : modules::VersionListQuestion(u"KVT"_s, u"ID1"_s);
    return address.mid(server_.Url({}).size()).toLatin1();
  }
  void Answer(TQuestion question, const QByteArray& body, int status = 200) {
    server_.Route(Target(question), test::TResponse{.status = status, .body = body});
  }
  bool Asked(TQuestion question) const {
    const QByteArray line = "GET " + Target(question) + " HTTP/1.1";
    return server_.Requests().contains(line);
  }
  static bool HasNotice(const QString& id) { return Notice(id) != nullptr; }
  // Returns the first posted error whose ID is the common prefix followed by id, or a null
  // pointer, which HasNotice turns into false.
  static IntfPtr<calc::IPelvor_Error> Notice(const QString& id) {
    TParametryAplikacji& params = *GetParametryAplikacji();
    for (int32_t index = 0; index < params.ErrorCount(); ++index)
      if (params.Errors(index)->ID() == TAppErrors::kIDPrefix + id)
        return params.Errors(index);
    return {};
  }
  // Returns the error text of the refresh. An empty text does not prove success: a failed version
  // download also gives one and shows only as a notice.
  QString Run(bool ignoreParams = false) {
    return UpdateFormList(window_, TUpdateType::ut_now, TUpdateType::ut_now, ignoreParams);
  }
  // Do not ask; fetch the forms list; check the version as `news` says.
  void StoredChoices(bool news) { window_.choices = {true, true, news}; }

  // Static so that the lambda in FormsManagerProc can reach it without capturing the fixture.
  static inline IntfPtr<modules::IMainFormXJQMan_ver1_0> gManager;
  // Declared first, so it is destroyed after the other members and the folder outlives the objects
  // that were given paths in it.
  QTemporaryDir dir_;
  platform::TRegistryLocations savedRegistry_;
  TUpdateServices savedServices_;
  test::TLoopbackHttpServer server_;
  IntfPtr<TFormXJQManagerFeedBack> feedBack_;
  TTestWindow window_;
  TDownloadChoices askAnswer_{true, false, true};
  bool askAccepts_ = true;
  int asked_ = 0;
  int refreshes_ = 0;
  int opens_ = 0;
};

TEST_F(FormsListUpdateTest, ANewerProgramVersionGivesItsNotice) {
  StoredChoices(true);
  Answer(kVersionList,
         Packed("99.1.0.0,https://serwer/setup,\"<b>Nowości</b>\",1545666560,KVT\r\n"));
  EXPECT_EQ(Run(), QString());
  EXPECT_TRUE(Asked(kVersionList));
  EXPECT_TRUE(Asked(kFormsList));
  const IntfPtr<calc::IPelvor_Error> notice = Notice(u"AppUpgradeExists"_s);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->Text(), u"Jest nowsza wersja programu. Możesz zobaczyć zmiany i pobrać"_s);
  EXPECT_EQ(notice->URL(), u"cmd:AppUpgradeExists"_s);
  EXPECT_TRUE(core::CommandExists(u"cmd:AppUpgradeExists"_s));
  EXPECT_GT(refreshes_, 0);
  EXPECT_GT(opens_, 0);
  // value(0) gives an empty string when there was no message, so the check fails instead of
  // reading past the list.
  EXPECT_EQ(window_.infos.value(0), u"Proszę czekać - Trwa pobieranie danych z serwera."_s);
  EXPECT_EQ(asked_, 0) << "the stored choice is not asked again";
  EXPECT_EQ(docview::GetListVersions().Count(), 1);
}

TEST_F(FormsListUpdateTest, NoNewerVersionAndAVersionWithoutAddressGiveTheirNotices) {
  StoredChoices(true);
  QCoreApplication::setApplicationVersion(u"100.0.0.0"_s);
  Answer(kVersionList, Packed("99.1.0.0,https://serwer/setup,x,1545666560,KVT\r\n"));
  Run();
  QCoreApplication::setApplicationVersion(QString());
  EXPECT_TRUE(HasNotice(u"AppUpgradeNoExists"_s));
  EXPECT_FALSE(HasNotice(u"AppUpgradeExists"_s));
  EXPECT_TRUE(AppUpgradeNoExistsCommand());
  EXPECT_FALSE(HasNotice(u"AppUpgradeNoExists"_s)) << "its link dismisses it";

  Answer(kVersionList, Packed("99.1.0.0,,x,1545666560,KVT\r\n"));
  Run();
  EXPECT_TRUE(HasNotice(u"AppUpgradeError"_s));
  EXPECT_FALSE(HasNotice(u"AppUpgradeExists"_s));
  EXPECT_EQ(Notice(u"AppUpgradeError"_s)->URL(), u"cmd:AppUpgradeError&KVT:\n"_s);
  EXPECT_TRUE(Asked(kFormsList)) << "the refresh goes on";
}

TEST_F(FormsListUpdateTest, AFailedVersionDownloadEndsTheRefresh) {
  StoredChoices(true);
  // The version check comes before the forms list, so its failure leaves the list unrequested
  // although SetUp gave it a good answer.
  Answer(kVersionList, "błąd", 500);
  EXPECT_EQ(Run(), QString());
  const IntfPtr<calc::IPelvor_Error> notice = Notice(u"InternetError"_s);
  ASSERT_TRUE(notice);
  EXPECT_TRUE(notice->Extended().startsWith(u"Program nie mógł pobrać informacji"_s));
  EXPECT_TRUE(notice->Extended().contains(u"\nPrzyczyna: Serwer nie zdołał obsłużyć żądania"_s))
      << "the real cause after the hint: " << notice->Extended().toStdString();
  EXPECT_FALSE(Asked(kFormsList));
  EXPECT_GT(window_.hides, 0);
}

TEST_F(FormsListUpdateTest, IgnoringTheParametersFetchesWithoutAskingAndGivesTheOptionsBack) {
  // All options start as false, so a value switched on for the forced fetch and not put back would
  // show in the last two checks.
  window_.choices = {false, false, false};
  Run(true);
  EXPECT_EQ(asked_, 0);
  EXPECT_TRUE(Asked(kFormsList));
  EXPECT_FALSE(Asked(kVersionList));
  EXPECT_FALSE(window_.choices.FormulList);
  EXPECT_FALSE(window_.choices.FormulListNotAsk);
}

TEST_F(FormsListUpdateTest, TheQuestionDecidesAndItsCancelEndsTheRefresh) {
  // The scripted answers still ask for both the list and the version; the cancel has to outweigh
  // them.
  askAccepts_ = false;
  Run();
  EXPECT_EQ(asked_, 1);
  EXPECT_FALSE(Asked(kVersionList));
  EXPECT_FALSE(Asked(kFormsList));
  EXPECT_GT(window_.hides, 0);

  askAccepts_ = true;
  // Fetch the list, ask again next time, skip the version.
  askAnswer_ = {true, false, false};
  Run();
  EXPECT_TRUE(Asked(kFormsList));
  EXPECT_FALSE(Asked(kVersionList));
  EXPECT_TRUE(window_.choices.FormulList) << "the answers are stored";
  EXPECT_FALSE(window_.choices.FormulListNotAsk);
}

TEST_F(FormsListUpdateTest, StoredChoicesWithoutNewsOrFormsListFetchNothing) {
  window_.choices = {false, true, false};
  Run();
  EXPECT_EQ(asked_, 0);
  EXPECT_TRUE(server_.Requests().isEmpty());
}

TEST_F(FormsListUpdateTest, ErrorsOfTheRefreshComeBackAndPostTheConnectionNotice) {
  StoredChoices(false);
  // The reply has status 200 but is not a zlib stream, so the download itself works and the
  // failure comes from its content.
  Answer(kFormsList, "zepsute");
  const QString result = Run();
  EXPECT_FALSE(result.isEmpty());
  const IntfPtr<calc::IPelvor_Error> notice = Notice(u"InternetError"_s);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->Text(), u"Wystąpił błąd połączenia z serwerem danych."_s);
  EXPECT_TRUE(window_.errorBoxOpened);
}

// A failed fetch beside two problems of the forms folder: every one comes
// back, the folder's kept until the next load, the fetch's only once.
TEST_F(FormsListUpdateTest, EveryErrorOfTheRefreshComesBackAndTheFoldersStay) {
  // The files are written after SetUp has made the catalogue over an empty folder, so it is the
  // refresh that finds them. Both pairs need the same type to form one list, hence the byte array
  // literal for the second.
  const QDir forms(dir_.filePath(u"forms"_s));
  for (const auto& [name, bytes] : {std::pair{u"BOMBA.KXZ"_s, test::FourGigabyteDictionary()},
                                    {u"ZLY.KXF"_s, "nie moduł"_ba}}) {
    QFile file(forms.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }
  StoredChoices(false);
  Answer(kFormsList, "zepsute");
  const QString archive =
      u"Nie można rozpakować archiwum BOMBA.KXZ (słownik metody spakowania w archiwum "
      u"przekracza 32 MB). Archiwum zostaje w folderze formularzy."_s;
  const QString module =
      u"Plik ZLY.KXF nie jest poprawnym modułem formularza i został pominięty."_s;
  // The failed fetch comes first, then the folder's problems, parted by CR LF.
  // KeptCatalogueProblems holds the last two only, so a later load does not repeat the fetch
  // error.
  EXPECT_EQ(Run().toStdString(),
            (u"Nie powiodła się aktualizacja listy formularzy z internetu.\r\n"_s + archive +
             u"\r\n"_s + module)
                .toStdString());
  EXPECT_EQ(KeptCatalogueProblems().toStdString(), (archive + u"\r\n"_s + module).toStdString());
}

// No server set: the user is told so and where to set it, with no hint at
// a firewall.
TEST_F(FormsListUpdateTest, AServerThatIsNotSetIsNamedAsSuch) {
  StoredChoices(false);
  modules::FormsServerSettings().BaseUrl.clear();
  EXPECT_FALSE(Run().isEmpty());
  const IntfPtr<calc::IPelvor_Error> notice = Notice(u"InternetError"_s);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->Text(), u"Nie ustawiono adresu serwera formularzy."_s);
  EXPECT_TRUE(notice->Extended().contains(u"FormsServer"_s));
  EXPECT_FALSE(notice->Extended().contains(u"firewall"_s));
  // Looks at the raw requests because Asked needs BaseUrl to build its address.
  EXPECT_TRUE(server_.Requests().isEmpty());
}

// Traces the clock by hand. At 1000 message 1 / 100 is shown; at 1010 the last step, 100 / 100, is
// held back because even the final one must wait; at 1060 it appears. The first offline call, at
// 1060, only starts the waiting time, and the one at 1310 shows 2 / 10.
TEST(UpdateProgressMessages, UnpackingAndOfflineProgressAreThrottled) {
  int64_t now = 1000;
  const TUpdateServices saved = UpdateServices();
  UpdateServices().Now = [&now] { return now; };
  TTestWindow window;
  const IntfPtr<TUpdateProgress> progress = core::New<TUpdateProgress>(&window);
  bool internet = false;
  bool stop = false;
  progress->Work(false, true, internet, 100, 1, stop);
  now += 10;
  progress->Work(false, true, internet, 100, 100, stop);
  EXPECT_EQ(window.infos,
            QStringList{u"Proszę czekać - Trwa Odpakowywanie formularzy (1 / 100)."_s});
  now += 50;
  progress->Work(false, true, internet, 100, 100, stop);
  EXPECT_EQ(window.infos.size(), 2) << "the last one after 50 ms";

  window.infos.clear();
  progress->Work(true, false, internet, 10, 1, stop);
  EXPECT_TRUE(window.infos.isEmpty()) << "no message at the first offline call";
  now += 250;
  progress->Work(true, false, internet, 10, 2, stop);
  EXPECT_EQ(window.infos,
            QStringList{u"Proszę czekać - Trwa aktualizacja listy formularzy (2 / 10)."_s});
  // The replaced clock refers to the local variable now, so the services must be restored before
  // the test returns.
  UpdateServices() = saved;
}

// The page of a new version opens only on the configured server and only
// after the user saw its address.
TEST_F(FormsListUpdateTest, TheDownloadPageIsShownFirstAndOnlyOnTheServer) {
  platform::ScriptedMessageBoxes boxes;
  // The command blocks in a modal dialog, so the click is queued beforehand and runs in the
  // dialog's own event loop. Call it just before each command that opens the dialog: the cast
  // takes the active modal widget to be that form.
  const auto agreeToUpdate = [] {
    QTimer::singleShot(0, [] {
      static_cast<dialogs::TAppUpgradeHistory_Form*>(QApplication::activeModalWidget())
          ->BitBtn1->click();
    });
  };
  // The address lies on a host other than the configured one, so a single box names it under the
  // caption of a warning.
  docview::GetListVersions().SetAsString(u"99.1.0.0,https://obcy.pl/setup,x,1545666560,KVT"_s);
  docview::GetListVersions().Filtruj();
  agreeToUpdate();
  EXPECT_TRUE(AppUpgradeExistsCommand());
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_TRUE(boxes.shown()[0].text.contains(u"https://obcy.pl/setup"_s));
  EXPECT_EQ(boxes.shown()[0].caption, u"Uwaga !"_s);

  const QString own = server_.Url(u"/setup"_s);
  docview::GetListVersions().SetAsString(u"99.1.0.0,%1,x,1545666560,KVT"_s.arg(own));
  docview::GetListVersions().Filtruj();
  // Answering No keeps the test from opening a real page. The command still returns true, so its
  // result does not tell whether the user agreed.
  boxes.Answer(platform::IDNO);
  agreeToUpdate();
  EXPECT_TRUE(AppUpgradeExistsCommand());
  ASSERT_EQ(boxes.shown().size(), 2);
  EXPECT_TRUE(boxes.shown()[1].text.contains(own)) << "the address is shown before it opens";
  // The mask lets the box carry further flags, such as an icon, beside the Yes and No buttons.
  EXPECT_EQ(boxes.shown()[1].flags & platform::MB_YESNO, platform::MB_YESNO);
}

}  // namespace
}  // namespace blankor::shell
