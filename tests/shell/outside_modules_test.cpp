/*
 * Checks how the program gets its outside managers for forms, printing, HTML pages and
 * e-declarations. The getters take the library names from a settings callback given to
 * StartOutsideModules, and a failure is told in a message box, which the fixture records instead
 * of showing. Fixture libraries export functions that tell what they were given, so a test can
 * look at both sides of a load. A manager once made is kept until ReleaseModules; after that the
 * getters make nothing until the modules are started again.
 */
#include "shell/outside_modules.h"

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "catalogue/forms_manager_source.h"
#include "catalogue/main_form_xjq_man.h"
#include "core/objects/interfaced_object.h"
#include "platform/message_box.h"
#include "shell/html_viewer.h"
#include "shell/procedure_variables.h"
#include "support/fake_opener.h"

using namespace Qt::StringLiterals;

namespace blankor::shell {
namespace {

using ::testing::ElementsAre;

class TPrintFeedBackSpy
    : public core::Implements<core::TKemoLibInterfacedObject, IMainEvents_v1_1> {
 public:
  void LoadData(const char16_t*, int32_t, BSTR*) override {}
  void SaveData(const char16_t*, int32_t, const char16_t*) override {}
  HRESULT DeleteData(const char16_t*, int32_t) noexcept override { return S_OK; }
  // Answers during the call, as the print module expects of its callback: the symbol is noted for
  // the test and a definition is handed straight to Main.
  HRESULT RegisterFormDefinition(IMain_ver1_1* Main, const char16_t* FormSymbol) noexcept override {
    asked = QString::fromUtf16(FormSymbol);
    Main->RegisterFormsDefinitionsFromData(u"<DEF/>");
    return S_OK;
  }
  HRESULT PrintWindowCloseQuery(IInterface*, WordBool*) noexcept override { return S_OK; }
  HRESULT PrintWindowClose(IInterface*) noexcept override { return S_OK; }
  QString asked;
};

class OutsideModulesTest : public testing::Test {
 protected:
  OutsideModulesTest() {
    settings_.ApplicationTitle = u"Blankor"_s;
    settings_.ProgramDir = dir_.path();
    settings_.KatalogModulowFormularzy = dir_.filePath(u"forms"_s);
    settings_.KatalogTEMP = dir_.filePath(u"temp"_s);
    QDir().mkpath(settings_.KatalogModulowFormularzy);
    // The callback returns a copy of settings_ at the moment it is called, so a test may still
    // change a library name after this start, as long as it does so before the getter's first use.
    // The counter shows how often the settings were asked for.
    StartOutsideModules({[this] {
                           ++settingsRead_;
                           return settings_;
                         },
                         nullptr,
                         [this] { return IntfPtr<IMainEvents_v1_1>(printFeedBack_.get()); }});
  }
  // The modules are released while the settings and the print callback still exist, because the
  // callbacks given at the start refer to this object.
  ~OutsideModulesTest() override {
    ReleaseModules();
    modules::ShutDownFormsCatalogue();
  }

  QStringList Shown() const {
    QStringList texts;
    for (const auto& box : boxes_.shown())
      texts.append(box.text);
    return texts;
  }

  QTemporaryDir dir_;
  TOutsideModuleSettings settings_;
  int settingsRead_ = 0;
  IntfPtr<TPrintFeedBackSpy> printFeedBack_{core::New<TPrintFeedBackSpy>()};
  platform::ScriptedMessageBoxes boxes_;
};

template <class Proc>
Proc FixtureExport(const char* name,
                   const QString& path = QString::fromUtf8(FIXTURE_OUTSIDE_MODULE)) {
  // RTLD_NOLOAD gives a handle only for a library that is already in the process. The lookup
  // therefore cannot load the module itself, and null means that the getter did not load it.
  void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
  return handle != nullptr ? reinterpret_cast<Proc>(dlsym(handle, name)) : nullptr;
}

TEST_F(OutsideModulesTest, WithoutFormManagerLibraryTheProgramsOwnCatalogueServesTheFormsFolder) {
  const auto manager = GetFormsManager();
  ASSERT_TRUE(manager);
  EXPECT_EQ(GetFormsManager(), manager) << "kept for the run";
  EXPECT_EQ(modules::ProgramFormsManager(), manager) << "the catalogue's windows find it";
  // Two calls and one read of the settings: the second call is served from the kept manager.
  EXPECT_EQ(settingsRead_, 1);
  EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(OutsideModulesTest, OutsideFormsManagerGetsItsOwnArgumentList) {
  settings_.FormManager = QString::fromUtf8(FIXTURE_OUTSIDE_MODULE);
  EXPECT_FALSE(GetFormsManager()) << "the fixture hands out no manager";
  using TText = const char16_t* (*)();
  const auto path = FixtureExport<TText>("FixtureFormsPath");
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(QString::fromUtf16(path()), settings_.KatalogModulowFormularzy);
  // The library was found and loaded, so the message speaks of the missing interface and not of a
  // missing module.
  EXPECT_THAT(Shown(), ElementsAre(u"Nie znaleziono interfejsu menadżera formularzy."_s));
}

TEST_F(OutsideModulesTest, MissingLibrariesAreReportedByNameOnceAndNothingIsKept) {
  settings_.FormManager = u"brak_formularzy.so"_s;
  settings_.PrintManager = u"brak_wydruku.so"_s;
  // As the default names it, in Windows' form.
  settings_.HTMLViewer = u".\\brak_html.so"_s;
  settings_.EDeklaracjeManager = u"brak_edek.so"_s;
  // Relative names are looked up in ProgramDir, and the Windows form is turned round first:
  // .\brak_html.so becomes the program folder followed by /brak_html.so in the message.
  EXPECT_FALSE(GetFormsManager());
  EXPECT_FALSE(GetPrintManager());
  EXPECT_FALSE(GetHTMLViewerManager());
  EXPECT_FALSE(GetEDeklaracjeManager());
  // Each names the file looked for, with its folder.
  const QString folder = dir_.path() + u'/';
  EXPECT_THAT(
      Shown(),
      ElementsAre(
          u"Nie znaleziono modułu menadżera formularzy: %1brak_formularzy.so."_s.arg(folder),
          u"Nie znaleziono modułu menadżera wydruku: %1brak_wydruku.so"_s.arg(folder),
          u"Nie znaleziono modułu przeglądarki HTML: %1brak_html.so"_s.arg(folder),
          u"Nie znaleziono modułu wysyłania do systemu E-Deklaracje: %1brak_edek.so"_s.arg(folder)))
      << "one box each";
  EXPECT_EQ(boxes_.shown().front().caption, u"Blankor"_s);
}

// Help without the viewer module goes to the desktop's browser: one request
// tells at most one thing, that the page could not be opened.
TEST_F(OutsideModulesTest, HelpWithoutTheViewerModuleOpensInTheBrowserAndTellsOneFailure) {
  settings_.HTMLViewer = u".\\brak_html.so"_s;
  // The help code reaches the viewer's getter through this global pointer, so it is set for the
  // loop and put back to null afterwards.
  GetHTMLViewerManagerFunc = &GetHTMLViewerManager;
  const QString page = dir_.filePath(u"PIT-37.htm"_s);
  QFile file(page);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  for (const int exitCode : {3, 0}) {
    test::TFakeOpener opener(exitCode);
    // This inner recorder takes the boxes of one round, so the fixture's own list stays empty
    // until the viewer is asked for directly at the end.
    platform::ScriptedMessageBoxes boxes;
    const auto told = [&] {
      QStringList texts;
      for (const auto& box : boxes.shown())
        texts.append(box.text);
      return texts;
    };
    OpenHelpURL(page);
    ASSERT_EQ(opener.Opened(1).size(), 1) << "the browser is asked";
    // A failure can be waited for until its box comes, at most ten seconds. Success has no sign to
    // wait for, so a fixed pause gives an unwanted box time to appear.
    if (exitCode != 0)
      (void)QTest::qWaitFor([&] { return !told().isEmpty(); }, 10000);
    else
      QTest::qWait(300);
    EXPECT_EQ(told(), exitCode != 0 ? QStringList{u"Nie udało się otworzyć pomocy: %1."_s.arg(page)}
                                    : QStringList())
        << exitCode;
  }
  GetHTMLViewerManagerFunc = nullptr;
  EXPECT_FALSE(GetHTMLViewerManager());
  EXPECT_THAT(
      Shown(),
      ElementsAre(u"Nie znaleziono modułu przeglądarki HTML: %1/brak_html.so"_s.arg(dir_.path())))
      << "asked for itself, the missing module is still told";
}

TEST_F(OutsideModulesTest, PrintManagerIsMadeWithTheFeedBackItCallsBack) {
  settings_.PrintManager = QString::fromUtf8(FIXTURE_OUTSIDE_MODULE);
  const auto main = GetPrintManager();
  ASSERT_TRUE(main);
  // The symbol comes from the fixture library, which shows that the module received the callback
  // and used it.
  EXPECT_EQ(printFeedBack_->asked, u"PIT-37"_s);
  EXPECT_EQ(GetPrintManager(), main);
}

TEST_F(OutsideModulesTest, WithoutAnyPrintModuleTheInterfaceIsReportedMissing) {
  EXPECT_FALSE(GetPrintManager());
  EXPECT_THAT(Shown(), ElementsAre(u"Nie znaleziono interfejsu menadżera wydruku."_s));
}

TEST_F(OutsideModulesTest, HTMLViewerOfVersion4GivesOneSharedForm) {
  settings_.HTMLViewer = QString::fromUtf8(FIXTURE_OUTSIDE_MODULE);
  ASSERT_TRUE(GetHTMLViewerManager());
  const auto form = GetHTMLViewerForm();
  ASSERT_TRUE(form);
  EXPECT_EQ(GetHTMLViewerForm(), form);
  EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(OutsideModulesTest, HTMLViewerBelowVersion4IsRefusedOnEveryCall) {
  settings_.HTMLViewer = QString::fromUtf8(FIXTURE_OUTSIDE_MODULE_OLD);
  EXPECT_FALSE(GetHTMLViewerManager());
  // A refusal is not remembered: the second call checks the version again and tells the user
  // again, hence two equal boxes.
  EXPECT_FALSE(GetHTMLViewerManager());
  const QString refused =
      u"Wersja modułu przeglądarki HTML jest mniejsza od \"4\" i nie zostanie załadowana."_s;
  EXPECT_THAT(Shown(), ElementsAre(refused, refused));
}

TEST_F(OutsideModulesTest, EDeklaracjeLibraryLoadsWithItsFolderAsWorkingFolderThenRestoresIt) {
  const QString before = QDir::currentPath();
  const QString sub = dir_.filePath(u"edek"_s);
  QDir().mkpath(sub);
  // A copy in its own folder is a separate library to the loader, so the folder it recorded comes
  // from this load and not from an earlier one.
  QFile::copy(QString::fromUtf8(FIXTURE_OUTSIDE_MODULE), sub + u"/edek.so"_s);
  settings_.EDeklaracjeManager = sub + u"/edek.so"_s;
  EXPECT_TRUE(GetEDeklaracjeManager());
  const auto loadFolder =
      FixtureExport<const char* (*)()>("FixtureLoadFolder", sub + u"/edek.so"_s);
  ASSERT_NE(loadFolder, nullptr);
  // The process reports its working folder with links resolved, so the expected path is resolved
  // too.
  EXPECT_EQ(QString::fromLocal8Bit(loadFolder()), QDir(sub).canonicalPath());
  EXPECT_EQ(QDir::currentPath(), before);

  // The manager made above is kept, so the failing load can be tried only after a release and a
  // new start.
  ReleaseModules();
  StartOutsideModules({[this] { return settings_; }, nullptr, nullptr});
  settings_.EDeklaracjeManager = sub + u"/brak.so"_s;
  EXPECT_FALSE(GetEDeklaracjeManager());
  EXPECT_EQ(QDir::currentPath(), before) << "also after a failed load";
}

TEST_F(OutsideModulesTest, ForeignManagerSetBeforeFirstUseIsReturnedAndNothingLoads) {
  IntfPtr<modules::IMainFormXJQMan_ver1_0> foreign;
  {
    modules::IMainFormXJQMan_ver1_0* made = nullptr;
    FormsXJQManagerMainIntf(
        &made, reinterpret_cast<const char16_t*>(settings_.KatalogModulowFormularzy.utf16()),
        nullptr);
    // The function hands out a reference that the caller owns; Attach takes it over without adding
    // another.
    foreign = IntfPtr<modules::IMainFormXJQMan_ver1_0>::Attach(made);
  }
  SetMainFormXJQMan(foreign.get());
  modules::IMainFormXJQMan_ver1_0* read = nullptr;
  GetMainFormXJQMan(&read);
  EXPECT_EQ(read, foreign.get());
  // The getter also gave a reference of its own. Attaching it to a temporary releases it at the
  // end of the statement, while foreign keeps the manager alive.
  IntfPtr<modules::IMainFormXJQMan_ver1_0>::Attach(read);
  EXPECT_EQ(settingsRead_, 0) << "nothing was loaded";
}

// After a release the getters return null silently: no manager is made and no box is shown.
TEST_F(OutsideModulesTest, AfterReleaseTheGettersMakeNothing) {
  ReleaseModules();
  EXPECT_FALSE(GetFormsManager());
  EXPECT_FALSE(GetPrintManager());
  EXPECT_TRUE(Shown().isEmpty());
}

}  // namespace
}  // namespace blankor::shell
