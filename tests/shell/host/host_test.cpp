// The host object and its windows as a calling program meets them, in
// this process: windows made and closed through the call-backs, files
// queued, the documents' data and signatures read back.
#include <dlfcn.h>
#include <stdexcept>
#include <sys/stat.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <blankor/card_dispatcher.h>
#include <blankor/driver_library.h>
#include <blankor/print_module.h>

#include "core/app/window_routines.h"
#include "dialogs/save_query_form.h"
#include "platform/wide_text.h"
#include "shell/host/blankor32_svr.h"
#include "shell/host/blankor_svr_form.h"
#include "shell/start/start_window.h"
#include "shell/viewer/documents_forms_list.h"
#include "shell/viewer/viewer_state.h"
#include "shell/viewer/viewer_window_fixture.h"

namespace blankor::shell::testing_support {
namespace {

// A calling program's window call-backs, each answer set by the test.
class TWindowEvents final
    : public core::Implements<core::TKemoLibInterfacedObject, IBlankorSvrWindowEvents> {
 public:
  WordBool OnWindowCloseQuery(IBlankorSvrWindow*, WordBool& Handled) override {
    ++closeQueries;
    if (closeThrows)
      throw std::runtime_error("program wywołujący nie odpowiada");
    Handled = closeHandled ? kWordTrue : 0;
    return mayClose ? kWordTrue : 0;
  }
  HRESULT OnWindowDestroy(IBlankorSvrWindow*) noexcept override {
    ++destroyed;
    return S_OK;
  }
  HRESULT OnWindowActivate(IBlankorSvrWindow*) noexcept override { return S_OK; }
  BSTR OnWindowSaveQuery(IBlankorSvrWindow*, const char16_t* IDs, uint8_t Mode,
                         WordBool& Handled) override {
    asked.push_back({platform::FromWide(IDs), Mode});
    Handled = saveQueryHandled ? kWordTrue : 0;
    return platform::ToBSTR(keep);
  }
  WordBool OnWindowSaveDocuments(IBlankorSvrWindow*, const char16_t* IDs, WordBool& Handled,
                                 BSTR* ErrorText) override {
    savedIDs.append(platform::FromWide(IDs));
    Handled = kWordTrue;
    *ErrorText = platform::ToBSTR(saveError);
    return 0;
  }
  void Reserved8() override {}
  void OnWindowDocumentCaption(IBlankorSvrWindow*, const char16_t* ID, BSTR* Caption) override {
    platform::TakeBSTR(*Caption);
    *Caption = platform::ToBSTR(u"Nazwa od wywołującego "_s + platform::FromWide(ID).left(4));
  }

  bool mayClose = true;
  bool closeThrows = false;
  bool closeHandled = true;
  bool saveQueryHandled = true;
  QString keep;
  QString saveError = u"zapis u wywołującego"_s;
  int closeQueries = 0;
  int destroyed = 0;
  std::vector<std::pair<QString, uint8_t>> asked;
  QStringList savedIDs;
};

class HostTest : public ViewerWindowTest {
 protected:
  HostTest() {
    ::chmod(QFile::encodeName(runtime_.path()).constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
  }
  ~HostTest() override {
    host_.reset();
    qunsetenv("XDG_RUNTIME_DIR");
    SetDatabaseFailed(false);
  }

  // A host window of the host object, set up at once.
  IntfPtr<IBlankorSvrWindow> Window(IBlankorSvrWindowEvents* events = nullptr) {
    const auto window = IntfPtr<IBlankorSvrWindow>::Attach(host_->NewWindow(events, 0));
    EXPECT_TRUE(window);
    Of(*window).SetCloseAction(TCloseAction::caHide);
    Of(*window).FormInitialize(false, false, false);
    return window;
  }
  static TBlankorSvrForm_& Of(IBlankorSvrWindow& window) {
    return *static_cast<TBlankorSvrForm&>(window).BlankorSvrForm();
  }
  static IntfPtr<docview::IGorv5DaneDokumentu> Sample(TBlankorSvrForm_& window) {
    const IntfPtr<TMojDokument> document =
        window.AddNewFormul({u"PIT-PROBNY"_s, QString()}, u""_s, {});
    EXPECT_TRUE(document) << window.LastErrorText().toStdString();
    return document ? document->GetDaneDokumentu() : nullptr;
  }

  // The calling program of host_program.cpp on the program body, in the
  // home folder and registry given, with `arguments` after the library.
  void RunHostProgram(QProcess& program, const QTemporaryDir& home, const QString& registry,
                      const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] :
         {std::pair{u"XDG_RUNTIME_DIR"_s, runtime_.path()},
          {u"BLANKOR_REGISTRY_DIR"_s, registry},
          {u"HOME"_s, home.path()},
          {u"XDG_CONFIG_HOME"_s, home.filePath(u".config"_s)},
          {u"XDG_DATA_HOME"_s, home.filePath(u".local/share"_s)},
          {u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path=%1/no-bus"_s.arg(home.path())},
          {u"QT_QPA_PLATFORM"_s, u"offscreen"_s}})
      environment.insert(name, value);
    host_.reset();  // the runtime folder is the calling program's now
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(home.path());
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(HOST_PROGRAM),
                  QStringList{QStringLiteral(PROGRAM_BODY)} + arguments);
    EXPECT_TRUE(program.waitForFinished(120000));
  }

  QStringList PrepareDocumentFile(const QTemporaryDir& home);

  // The roads by which the host ends, each given a host window.
  struct THostEnd {
    const char* what;
    std::function<void(IBlankorSvrWindow&)> end;
  };
  std::vector<THostEnd> HostEnds() {
    return {
        {"the last window destroyed",
         [](IBlankorSvrWindow& window) { static_cast<TBlankorSvrForm&>(window).FreeWindow(); }},
        {"Terminate", [this](IBlankorSvrWindow&) { EXPECT_EQ(host_->Terminate(), S_OK); }},
    };
  }

  QTemporaryDir runtime_;
  IntfPtr<TWindowEvents> events_{core::New<TWindowEvents>()};
  std::unique_ptr<TBlankor32SvrMain> host_ = std::make_unique<TBlankor32SvrMain>(nullptr);
};

TEST_F(HostTest, GetMainIntfGivesTheOneHostObject) {
  host_.reset();
  IBlankorSvrMain* first = blankor::GetMainIntf(nullptr);
  EXPECT_EQ(blankor::GetMainIntf(nullptr), first);
  EXPECT_EQ(first->WindowCount(), 0);
  delete static_cast<TBlankor32SvrMain*>(first);
  EXPECT_EQ(SingleHostObject(), nullptr);
}

TEST_F(HostTest, ACloseRefusedByTheCallingProgramKeepsEveryWindow) {
  const IntfPtr<IBlankorSvrWindow> refusing = Window(events_.get());
  const IntfPtr<IBlankorSvrWindow> other = Window();
  ASSERT_EQ(host_->WindowCount(), 2);
  events_->mayClose = false;
  EXPECT_FALSE(blankor::CloseApp());
  EXPECT_EQ(host_->CloseWindowsAll(), 0);
  EXPECT_EQ(host_->WindowCount(), 2) << "nothing freed";
  EXPECT_EQ(refusing->CloseQuery(), 0);

  // Not handled: the window's own close decides, and it has nothing to save.
  events_->closeHandled = false;
  EXPECT_NE(refusing->CloseQuery(), 0);
  EXPECT_TRUE(blankor::CloseApp());
  EXPECT_NE(host_->CloseWindowsAll(), 0);
  EXPECT_EQ(host_->WindowCount(), 0);
  EXPECT_EQ(events_->destroyed, 1);

  // The objects outlive their windows and answer as having none.
  EXPECT_EQ(refusing->WindowHandle(), 0u);
  EXPECT_NE(refusing->CloseQuery(), 0);
  BSTR data = nullptr;
  EXPECT_EQ(refusing->GetData(u"X", &data), 0);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(refusing->Show(kWordTrue), S_OK);
}

// A close whose handling fails keeps the window, and the failure is told.
TEST_F(HostTest, AFailingCloseQueryKeepsTheWindow) {
  const IntfPtr<IBlankorSvrWindow> window = Window(events_.get());
  Of(*window).show();
  events_->closeThrows = true;
  EXPECT_FALSE(Of(*window).close());
  EXPECT_TRUE(Of(*window).isVisible());
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown()[0].text, u"program wywołujący nie odpowiada"_s);
  EXPECT_FALSE(blankor::CloseApp()) << "nor does the host's close go on";
  EXPECT_EQ(host_->WindowCount(), 1);
}

TEST_F(HostTest, TheLoopEndsWithTheLastWindowAndAModalShowingFreesItsWindow) {
  SetRestartRequested(true);
  EXPECT_EQ(host_->ProcessMessagesLoop(), 0) << "no main form: at once";
  EXPECT_TRUE(RestartRequested()) << "and the flag stays";
  SetRestartRequested(false);

  const IntfPtr<IBlankorSvrWindow> window = Window();
  QTimer::singleShot(0, [&window] { static_cast<TBlankorSvrForm&>(*window).FreeWindow(); });
  RunUntilTerminated();
  EXPECT_EQ(host_->WindowCount(), 0) << "the loop ended as the last window went";

  const IntfPtr<IBlankorSvrWindow> modal = Window();
  QTimer::singleShot(0, [&modal] { Of(*modal).hide(); });
  EXPECT_EQ(modal->ShowModal(0), S_OK);
  EXPECT_EQ(modal->WindowHandle(), 0u) << "freed when the modal showing ended";
}

// The host's end takes the application's forms with it: its main form, its
// documents windows, also one made outside the host object, and the forms
// it keeps between uses; not the calling program's.
TEST_F(HostTest, TheHostsEndFreesTheApplicationsForms) {
  for (const THostEnd& c : HostEnds()) {
    const IntfPtr<IBlankorSvrWindow> window = Window();
    const auto outside = IntfPtr<IBlankorSvrWindow>::Attach(blankor::NewWindow(false));
    ASSERT_TRUE(outside);
    const QPointer<QWidget> main = new TStartWindow;
    core::SetMainForm(main);
    const QPointer<QWidget> owned = dialogs::TSaveQueryForm::GetSaveQueryFormForWindow(0);
    const std::unique_ptr<QWidget> callers = std::make_unique<QWidget>();
    c.end(*window);
    EXPECT_FALSE(main) << c.what;
    EXPECT_EQ(core::GetMainForm(), nullptr) << c.what;
    EXPECT_FALSE(owned) << c.what;
    EXPECT_EQ(window->WindowHandle(), 0u) << c.what;
    EXPECT_EQ(outside->WindowHandle(), 0u) << c.what;
  }
}

// The host frees the application's documents windows outright, without
// their close: a field editor still open with a typed value goes with its
// window, after the window's own parts, and must not call back into them.
TEST_F(HostTest, TheHostsEndTakesAWindowWithATypedValueInItsEditor) {
  const TRealFieldEditors editors;
  for (const THostEnd& c : HostEnds()) {
    const IntfPtr<IBlankorSvrWindow> window = Window(events_.get());
    // Made outside the host object: not one whose going the host waits for.
    const auto typing = IntfPtr<IBlankorSvrWindow>::Attach(blankor::NewWindow(false));
    ASSERT_TRUE(typing);
    Of(*typing).FormInitialize(false, false, false);
    const IntfPtr<docview::IGorv5DaneDokumentu> data = Sample(Of(*typing));
    ASSERT_TRUE(data);
    ASSERT_TRUE(TypedIntoOpenEditor(Of(*typing), u"10"_s, u"4321"_s)) << c.what;
    c.end(*window);
    EXPECT_EQ(typing->WindowHandle(), 0u) << c.what;
  }
}

// ShowWindow makes its own host object with one shown window and returns
// when that window has gone, taking the host object with it.
TEST_F(HostTest, ShowWindowRunsUntilItsWindowCloses) {
  host_.reset();
  bool shown = false;
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, &shown] {
    TDocumentsFormsList* list = DocumentsFormsList();
    auto* window =
        list && list->Count() == 1 ? dynamic_cast<TBlankorSvrForm_*>(list->GetItems(0)) : nullptr;
    if (window == nullptr || !window->isVisible())
      return;
    poll->deleteLater();
    poll->stop();
    shown = true;
    window->close();
  });
  poll->start(5);
  blankor::ShowWindow();
  EXPECT_TRUE(shown);
  EXPECT_EQ(DocumentsFormsList() ? DocumentsFormsList()->Count() : 0, 0);
  EXPECT_EQ(SingleHostObject(), nullptr) << "its host object went with it";
}

// A child window lives in the calling program's window, fitted to it, is
// not brought to the front and keeps no position of its own.
TEST_F(HostTest, AChildWindowLivesInTheCallingProgramsWindow) {
  QWidget parent;
  parent.resize(640, 480);
  parent.show();
  const IntfPtr<IBlankorSvrWindow> first = Window();
  const auto child = IntfPtr<IBlankorSvrWindow>::Attach(
      host_->NewWindowAsChild(events_.get(), static_cast<uintptr_t>(parent.winId())));
  ASSERT_TRUE(child);
  EXPECT_EQ(host_->WindowCount(), 2);
  TBlankorSvrForm_& window = Of(*child);
  window.FormInitialize(false, false, false);
  EXPECT_TRUE(window.ChildMode());
  EXPECT_EQ(window.windowHandle()->parent(), parent.windowHandle());
  EXPECT_EQ(window.geometry(), QRect(0, 0, 640, 480));
  EXPECT_NE(child->WindowHandle(), 0u);

  const IntfPtr<store::IPelvor_WindowParam> stored =
      window.UserProfile()->GetWindowParam(window.objectName());
  const QPoint before = stored->GetSize();
  window.resize(333, 222);
  window.SaveWindowParams();
  EXPECT_EQ(stored->GetSize(), before) << "no position kept in child mode";
  Of(*first).resize(333, 222);
  Of(*first).SaveWindowParams();
  EXPECT_EQ(Of(*first).UserProfile()->GetWindowParam(Of(*first).objectName())->GetSize(),
            QPoint(333, 222))
      << "a window of its own keeps it";

  // Without a parent it is a window of its own.
  const auto alone = IntfPtr<IBlankorSvrWindow>::Attach(host_->NewWindowAsChild(nullptr, 0));
  ASSERT_TRUE(alone);
  EXPECT_FALSE(Of(*alone).ChildMode());
  EXPECT_EQ(host_->WindowCount(), 3);
  EXPECT_NE(host_->CloseWindowsAll(), 0);
  EXPECT_EQ(events_->destroyed, 1) << "the child's events were its own";
}

TEST_F(HostTest, OpenFormsFromFilesFindsItsWindow) {
  EXPECT_EQ(host_->OpenFormsFromFiles(u"/dane/a.BLANKOR", 0, 12345), 0) << "a handle of no window";
  EXPECT_NE(host_->OpenFormsFromFiles(u"/dane/a.BLANKOR", 0, 0), 0);
  ASSERT_EQ(host_->WindowCount(), 1) << "a new window took the names";
  const IntfPtr<IBlankorSvrWindow> window = Window();
  EXPECT_NE(host_->OpenFormsFromFiles(u"/dane/b.BLANKOR", kWordTrue, 0), 0);
  EXPECT_EQ(host_->WindowCount(), 3) << "in a new window";

  SetDatabaseFailed(true);
  EXPECT_NE(host_->OpenFormsFromFiles(u"/dane/c.BLANKOR", kWordTrue, 0), 0);
  EXPECT_EQ(host_->WindowCount(), 3) << "after a failed store nothing opens";
}

TEST_F(HostTest, DataInfoAndDataOfADocument) {
  const IntfPtr<IBlankorSvrWindow> window = Window();
  const IntfPtr<docview::IGorv5DaneDokumentu> data = Sample(Of(*window));
  ASSERT_TRUE(data);
  const std::u16string id = data->GetID().toStdU16String();
  BSTR symbol = nullptr, alias = nullptr, parents = nullptr, name = nullptr, signature = nullptr;
  ASSERT_NE(window->GetDataInfo(id.c_str(), &symbol, &alias, &parents, &name, &signature), 0);
  EXPECT_EQ(platform::TakeBSTR(symbol), u"PIT-PROBNY"_s);
  platform::TakeBSTR(alias);
  EXPECT_TRUE(platform::TakeBSTR(parents).isEmpty()) << "no parent documents";
  platform::TakeBSTR(name);
  const QString before = platform::TakeBSTR(signature);
  EXPECT_EQ(before, TBlankorSvrForm_::DataSignatureOf(data->GetAsString({}, {})));
  EXPECT_EQ(before.size(), 32);

  data->DataFieldBySymbol(u"10"_s)->SetInputText(u"4321"_s);
  window->GetDataInfo(id.c_str(), &symbol, &alias, &parents, &name, &signature);
  for (BSTR text : {symbol, alias, parents, name})
    platform::TakeBSTR(text);
  EXPECT_NE(platform::TakeBSTR(signature), before) << "the marker follows the data";
  BSTR text = nullptr;
  ASSERT_NE(window->GetData(id.c_str(), &text), 0);
  EXPECT_TRUE(platform::TakeBSTR(text).contains(u"4321"_s));

  EXPECT_EQ(window->GetDataInfo(u"brak", &symbol, &alias, &parents, &name, &signature), 0);
  EXPECT_TRUE(!symbol && !alias && !parents && !name && !signature);
}

TEST_F(HostTest, TheSaveQuestionAndTheSavingAreTheCallingProgramsWhenItSaysSo) {
  const IntfPtr<IBlankorSvrWindow> window = Window(events_.get());
  TBlankorSvrForm_& form = Of(*window);
  const IntfPtr<docview::IGorv5DaneDokumentu> first = Sample(form);
  const IntfPtr<docview::IGorv5DaneDokumentu> second = Sample(form);
  ASSERT_TRUE(first && second);
  const auto both = [&] {
    return TMojeDokumenty{form.MojDokumentByDaneDokumentuID(first->GetID()),
                          form.MojDokumentByDaneDokumentuID(second->GetID())};
  };

  TMojeDokumenty documents = both();
  EXPECT_FALSE(form.SaveQueryForm(documents, TSaveQueryFormMode::sqfm_save));
  EXPECT_TRUE(documents.empty()) << "an empty answer keeps nothing";
  ASSERT_EQ(events_->asked.size(), 1u);
  EXPECT_EQ(events_->asked[0].first, first->GetID() + u',' + second->GetID());
  EXPECT_EQ(events_->asked[0].second, 1);

  events_->keep = second->GetID();
  documents = both();
  EXPECT_TRUE(form.SaveQueryForm(documents, TSaveQueryFormMode::sqfm_rename));
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(documents[0]->GetDaneDokumentu()->GetID(), second->GetID());
  EXPECT_EQ(documents[0]->GetUserCaption(), u"Nazwa od wywołującego "_s + second->GetID().left(4));
  EXPECT_TRUE(second->GetIsModified());
  EXPECT_EQ(events_->asked.back().second, 3);

  TMojeDokumenty none;
  EXPECT_TRUE(form.SaveQueryForm(none, TSaveQueryFormMode::sqfm_SaveToFile));
  EXPECT_EQ(events_->asked.size(), 2u) << "saving to a file is never offered";

  QString error;
  EXPECT_FALSE(form.SaveDocument(*form.MojDokumentByDaneDokumentuID(first->GetID()), error, true));
  EXPECT_EQ(events_->savedIDs, QStringList{first->GetID()});
  EXPECT_EQ(error, u"zapis u wywołującego"_s);
}

// The calling program that keeps the documents answers that a save failed,
// with or without its reason: the window keeps them.
TEST_F(HostTest, ASaveTheCallingProgramRefusesKeepsTheWindowAtItsClose) {
  const IntfPtr<IBlankorSvrWindow> window = Window(events_.get());
  const IntfPtr<docview::IGorv5DaneDokumentu> data = Sample(Of(*window));
  ASSERT_TRUE(data);
  data->SetIsModified(true);
  events_->closeHandled = false;
  events_->keep = data->GetID();
  for (const QString& reason : {u"dysk u wywołującego pełny"_s, QString()}) {
    events_->saveError = reason;
    EXPECT_EQ(window->CloseQuery(), 0) << reason.toStdString();
    EXPECT_EQ(Of(*window).MojeDokumentyCount(), 1) << reason.toStdString();
  }
  EXPECT_EQ(events_->savedIDs, (QStringList{data->GetID(), data->GetID()}));
}

// A document file of the sample form and the calling program's forms
// folder and registry in `home`; the calling program's arguments after the
// library: the file, the income field and its value, the page's size and
// the field's centre on it.
QStringList HostTest::PrepareDocumentFile(const QTemporaryDir& home) {
  const QString file = home.filePath(u"zeznanie.BLANKOR"_s);
  QStringList where;
  if (!host_)
    host_ = std::make_unique<TBlankor32SvrMain>(nullptr);
  {
    const IntfPtr<IBlankorSvrWindow> window = Window();
    const IntfPtr<docview::IGorv5DaneDokumentu> data = Sample(Of(*window));
    if (!data)
      return {};
    const docview::TFieldRectangle* income = ShownFieldOnFirstPage(Of(*window), u"10"_s);
    if (!income)
      return {};
    const QGraphicsItem* page = income->topLevelItem();
    const QPointF centre = income->mapToItem(page, income->boundingRect().center());
    for (const double number :
         {page->boundingRect().width(), page->boundingRect().height(), centre.x(), centre.y()})
      where << QString::number(number, 'f', 3);
    data->SetUserCaption(u"Zeznanie w pliku"_s);
    if (!Of(*window).WriteFormsToFile({Of(*window).MojDokumentByDaneDokumentuID(data->GetID())},
                                      file, true))
      return {};
  }
  const QString forms = home.filePath(u"formularze"_s);
  QDir().mkpath(forms);
  QFile::copy(QStringLiteral(PROBNY_KXF), forms + u"/PROBNY.KXF"_s);
  const platform::TRegistryLocations saved = platform::RegistryLocations();
  platform::SetRegistryLocations(
      {home.filePath(u"registry/machine"_s), home.filePath(u"registry/user"_s)});
  core::TRegistryIniFile(u"Software\\Mervant\\BLANKOR32Params"_s)
      .WriteString(u"Paths"_s, u"FormsModules"_s, forms + u'/');
  platform::SetRegistryLocations(saved);
  return QStringList{file, u"10"_s, u"4321"_s} + where;
}

// A program that knows this one only by its exports loads the library,
// opens a window on a document file, has its user type the income into the
// window, reads the document back and closes it through the close
// protocol, which hands it the changed document to keep; also after a
// command of the window failed on the way, under the calling program's
// own application object.
TEST_F(HostTest, ACallingProgramDrivesAWindowThroughTheLibrary) {
  for (const bool commandFails : {false, true}) {
    QTemporaryDir home;
    QStringList arguments = PrepareDocumentFile(home);
    ASSERT_FALSE(arguments.isEmpty());
    if (commandFails)
      arguments << u"rzuca"_s;
    QProcess program;
    RunHostProgram(program, home, home.filePath(u"registry"_s), arguments);
    const QString output = QString::fromUtf8(program.readAll());
    ASSERT_EQ(program.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << output.toStdString();
    // The loaded document's identifier, as the window gave it.
    const QString id = QRegularExpression(u"dokument: (\\S+)\n"_s).match(output).captured(1);
    ASSERT_FALSE(id.isEmpty()) << output.toStdString();
    QStringList lines{u"ten sam obiekt: tak"_s,
                      u"okna: 1"_s,
                      u"wczytane: tak"_s,
                      u"pole wypełnione: tak"_s,
                      u"symbol: PIT-PROBNY"_s,
                      u"nazwa: Zeznanie w pliku"_s,
                      u"pole w danych: V=4321·00,"_s,
                      u"pierwsze zamknięcie: nie\nokna: 1"_s,
                      u"pytanie o zapis: "_s + id + u" tryb 0"_s,
                      u"zapisane u wywołującego: "_s + id,
                      u"pole w zapisanych danych: V=4321·00,"_s,
                      u"zamknięcie wszystkich: tak\nokna: 0"_s,
                      u"okno zamknięte: tak"_s,
                      u"ostatnie zamknięcie: tak\nzdarzenia w programie: 0"_s,
                      u"koniec: tak"_s};
    if (commandFails)
      lines << u"komunikat: program wywołujący nie odpowiada\nzmiana nazwy przy błędzie: tak"_s;
    for (const QString& line : lines)
      EXPECT_TRUE(output.contains(line)) << line.toStdString() << "\n" << output.toStdString();
    EXPECT_TRUE(output.contains(QRegularExpression(u"podpis: [0-9A-F]{32}\n"_s)))
        << output.toStdString();
    EXPECT_FALSE(output.contains(u"Sanitizer"_s)) << output.toStdString();
  }
}

// A host that cannot start, on a registry that cannot be written, gives
// the calling program no host object, not an exception through the export.
TEST_F(HostTest, AHostThatCannotStartGivesTheCallingProgramNone) {
  QTemporaryDir home;
  const QString registry = home.filePath(u"registry"_s);
  QDir().mkpath(registry);
  for (const QString& hive : {u"machine"_s, u"user"_s}) {
    QFile file(registry + u'/' + hive);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << "a file where a folder must be";
  }
  QProcess program;
  RunHostProgram(
      program, home, registry,
      {home.filePath(u"brak.BLANKOR"_s), u"10"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s});
  const QString output = QString::fromUtf8(program.readAll());
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output.toStdString();
  EXPECT_EQ(program.exitCode(), 4) << output.toStdString();
  for (const QString& line : {u"obiekt programu: brak"_s, u"przy drugim wywołaniu: brak"_s})
    EXPECT_TRUE(output.contains(line)) << line.toStdString() << "\n" << output.toStdString();
}

// A calling program that hands an export null where it wants an answer
// back gets the export's error answer, not a crash; each export is found
// by its name, as a calling program finds it, the database dispatcher's in
// libXJQDataBase.
TEST(HostExports, NullPointersGetAnErrorAnswer) {
  void* const dispatcher = ::dlopen(XJQDATABASE_SO, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(dispatcher, nullptr) << ::dlerror();
  const auto find = [dispatcher](const char* name) {
    void* entry = ::dlsym(dispatcher, name);
    if (entry == nullptr)
      entry = ::dlsym(RTLD_DEFAULT, name);
    EXPECT_NE(entry, nullptr) << name;
    return entry;
  };
  BSTR text = nullptr;
  BSTR kind = nullptr;
  BSTR caption = nullptr;
  BSTR procName = nullptr;
  const struct {
    const char* name;
    std::function<bool(void*)> answersError;
  } cases[] = {
      {"DBDLLManagerListItem",
       [](void* entry) {
         return reinterpret_cast<TDLLManagerListItem>(entry)(0, nullptr, nullptr, nullptr,
                                                             nullptr) == 0;
       }},
      {"DBDLLManagerListItem",
       [&](void* entry) {
         const bool error = reinterpret_cast<TDLLManagerListItem>(entry)(0, &kind, &caption,
                                                                         &procName, nullptr) == 0;
         return error && !kind && !caption && !procName;
       }},
      {"FormXJQMainInterface",
       [](void* entry) {
         reinterpret_cast<TFormXJQMainInterfaceProc>(entry)(nullptr, nullptr);
         return true;
       }},
      {"FormXJQMainInterface_ver1_1",
       [](void* entry) {
         reinterpret_cast<TFormXJQMainInterface_ver1_1Proc>(entry)(nullptr, nullptr);
         return true;
       }},
      {"FormXJQMainInterface_ver1_2",
       [](void* entry) {
         reinterpret_cast<TFormXJQMainInterface_ver1_2Proc>(entry)(nullptr, nullptr);
         return true;
       }},
      {"GetMainFormXJQMan",
       [](void* entry) {
         reinterpret_cast<void (*)(void**)>(entry)(nullptr);
         return true;
       }},
      {"FormsXJQManagerMainIntf",
       [](void* entry) {
         reinterpret_cast<void (*)(void**, const char16_t*, void*)>(entry)(nullptr, u"", nullptr);
         return true;
       }},
      {"FormsXJQManagerMainIntfEx",
       [](void* entry) {
         using TProc = void (*)(void**, const char16_t*, const char16_t*, void*, int, bool, int,
                                const char*, const char16_t*);
         reinterpret_cast<TProc>(entry)(nullptr, u"", u"", nullptr, 0, false, 0, "", u"");
         return true;
       }},
      {kGetLastError,
       [&](void* entry) {
         const auto getLastError = reinterpret_cast<TGetLastError>(entry);
         return getLastError(1, u"BRAK", nullptr, &text) == 0 && !text &&
                getLastError(1, u"BRAK", &text, nullptr) == 0 && !text;
       }},
      {kDBListItem,
       [&](void* entry) {
         const auto item = reinterpret_cast<TDispatcherDBListItem>(entry);
         return item(0, nullptr, &caption) == 0 && !caption && item(0, &kind, nullptr) == 0 &&
                !kind;
       }},
      {kBlankor32ProMain,
       [](void* entry) { return reinterpret_cast<TBlankor32ProMainProc>(entry)(0, nullptr) == 1; }},
  };
  for (const auto& c : cases) {
    if (void* entry = find(c.name)) {
      EXPECT_TRUE(c.answersError(entry)) << c.name;
    }
  }
  for (const char* name : {kGetOstrevoIntf02, kGetOstrevoIntf, kGetKartotekaIntf, kGetBlankorIntf02,
                           kGetBlankorIntf}) {
    if (void* entry = find(name))
      reinterpret_cast<TGetDBIntf>(entry)(u"BRAK", nullptr);
  }
}

// The hidden window's place: 0 in a window, 1 in a new one, anything else
// the place of the message before.
TEST(HostOpenFilesMessage, AnOtherPlaceKeepsThePreviousOne) {
  using enum TBlankor32SvrMain_OpenFormsEvent_Action;
  TBlankor32SvrMain_Window hidden;
  std::vector<TBlankor32SvrMain_OpenFormsEvent_Action> places;
  EXPECT_FALSE(hidden.Receive({kOpenInWindow, {u"/a.BLANKOR"_s}})) << "no handler";
  hidden.OnOpenForms = [&places](const QString&, TBlankor32SvrMain_OpenFormsEvent_Action Action) {
    places.push_back(Action);
    return true;
  };
  for (const uint32_t action : {kOpenInNewWindow, 2u, kOpenInWindow, 77u})
    EXPECT_TRUE(hidden.Receive({action, {u"/a b.BLANKOR"_s, u"/c.BLANKOR"_s}}));
  EXPECT_EQ(places, (std::vector{ofea_OpenInNewWindow, ofea_OpenInNewWindow, ofea_OpenInwindow,
                                 ofea_OpenInwindow}));
  EXPECT_EQ(hidden.FileNames(), u"\"/a b.BLANKOR\",/c.BLANKOR"_s);
}

}  // namespace
}  // namespace blankor::shell::testing_support
