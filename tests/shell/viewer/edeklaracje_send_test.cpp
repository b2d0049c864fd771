// Sending to e-Deklaracje from a viewer window through the tests' own
// sender module, loaded by its path as a user's would be; the sending
// queue filled from the window and sent through a sibling program of the
// tests.
#include "shell/viewer/edeklaracje_send.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTest>

#include "calc/doc/pelvor_interfaces.h"
#include "core/ini/fast_mem_ini_file.h"
#include "dialogs/errors_exist_query_form.h"
#include "shell/procedure_variables.h"
#include "shell/send_queue.h"
#include "shell/viewer/viewer_options.h"
#include "viewer_window_fixture.h"

namespace blankor::shell::testing_support {
namespace {

// The sender module's own exports, from the library the program loaded.
class TSenderModule {
 public:
  // Opening a library that is already loaded yields the same instance, so what is set or read here
  // is what the window's sends use. The reset runs before each test body; the view-only test
  // counts on a log that starts empty.
  TSenderModule() : FHandle(dlopen(FIXTURE_EDEKLARACJE_SENDER, RTLD_NOW)) {
    EXPECT_NE(FHandle, nullptr) << dlerror();
    Call<void (*)()>("FixtureSenderReset")();
  }
  ~TSenderModule() {
    if (FHandle)
      dlclose(FHandle);
  }
  // Its lines, each without the line end a definition text brings.
  QStringList Log() const {
    // Skipping empty parts drops the piece after the last line feed, and trimming takes off a
    // carriage return left at the end of a line.
    QStringList lines = Text("FixtureSenderLog").split(u'\n', Qt::SkipEmptyParts);
    for (QString& line : lines)
      line = line.trimmed();
    return lines;
  }
  // Split at CRLF and not trimmed: the tests compare whole lines, so a line ended in another way
  // would not be found.
  QStringList Specification() const { return Text("FixtureSenderSpecification").split(u"\r\n"_s); }
  void SetSend(bool result, bool changed) const {
    Call<void (*)(int32_t, int32_t)>("FixtureSenderSetSend")(result, changed);
  }
  void SetResult(const QString& id, const QString& info) const {
    // utf16() gives null-terminated text that is good only while the two strings live, which
    // covers this call.
    Call<void (*)(const char16_t*, const char16_t*)>("FixtureSenderSetResult")(
        reinterpret_cast<const char16_t*>(id.utf16()),
        reinterpret_cast<const char16_t*>(info.utf16()));
  }

 private:
  template <class F>
  F Call(const char* name) const {
    // dlsym knows no types, so F must match the export's real signature exactly, integer widths
    // included.
    return reinterpret_cast<F>(dlsym(FHandle, name));
  }
  QString Text(const char* name) const {
    // Reads up to the terminating null and copies, so the result does not depend on the module's
    // buffer afterwards.
    return QString::fromUtf16(Call<const char16_t* (*)()>(name)());
  }
  void* FHandle;
};

// Answers the errors question, should it come while it lives.
class TErrorsAnswer {
 public:
  explicit TErrorsAnswer(bool goOn) {
    FPoll.setInterval(10);
    // The question is modal and blocks the sending call, so the click has to come from a timer
    // served by the dialog's own event loop. The lambda holds this; the timer is a member and dies
    // with the object, so no tick can come later.
    QObject::connect(&FPoll, &QTimer::timeout, [this, goOn] {
      if (auto* question =
              dynamic_cast<dialogs::TErrorsExistsQueryForm*>(QApplication::activeModalWidget())) {
        // Set before the click, which ends the question. While another dialog or none is active
        // the cast gives null and nothing is clicked.
        asked = true;
        (goOn ? question->Button1 : question->Button2)->click();
      }
    });
    FPoll.start();
  }
  bool asked = false;

 private:
  QTimer FPoll;
};

// Sends from a real viewer window to the tests' sender module. The constructor changes state the
// whole process shares: the outside modules, the manager function, the profile folder. The
// destructor puts it back, so a test may change the profile folder or the sibling program's path
// without undoing it.
class EDeklaracjeSend : public ViewerWindowTest {
 protected:
  EDeklaracjeSend() {
    QFile::copy(QString::fromUtf8(SAMPLE_PIT_E), FormsFolder() + u"/PITE.KXF"_s);
    QFile::copy(QString::fromUtf8(SAMPLE_PIT_Z), FormsFolder() + u"/PITZ.KXF"_s);
    // The reload must follow the copying above, otherwise the catalogue would not know PIT-E and
    // PIT-Z and Open would return null.
    catalogue_->real->Reload(modules::TUpdateType::ut_now, true, modules::TUpdateType::ut_none,
                             nullptr, dir_.filePath(u"temp"_s), u"ID1"_s);
    StartOutsideModules({[] {
                           TOutsideModuleSettings settings;
                           settings.EDeklaracjeManager =
                               QString::fromUtf8(FIXTURE_EDEKLARACJE_SENDER);
                           return settings;
                         },
                         nullptr, nullptr});
    GetEDeklaracjeManagerFunc = &GetEDeklaracjeManager;
    TParametryAplikacji& params = *GetParametryAplikacji();
    profileBefore_ = params.KatalogUserProfile();
    // The folder must exist before a test sends: the queue file is written there, and a missing
    // folder makes that fail.
    QDir().mkpath(dir_.filePath(u"profile"_s));
    params.SetKatalogUserProfile(dir_.filePath(u"profile"_s));
  }
  ~EDeklaracjeSend() override {
    GetParametryAplikacji()->SetKatalogUserProfile(profileBefore_);
    // Forgets the sibling program a test may have set. The tests that expect the question about a
    // program not found need this path to be empty.
    GetParametryAplikacji()->SetLastPath(u"Ferlin32"_s, {});
    // Cleared before the modules are released, so that nothing can reach a module through it
    // afterwards.
    GetEDeklaracjeManagerFunc = nullptr;
    ReleaseModules();
  }

  // The program's windows edit unless the user may only look.
  TTestWindow& EditingWindow() {
    TTestWindow& window = NewWindow();
    window.SetEditing(true);
    return window;
  }
  // Adds a new document by its symbol. A failure is reported with the window's own error text and
  // returned as null, so callers assert on the result before using it.
  IntfPtr<TMojDokument> Open(TTestWindow& window, const QString& symbol) {
    IntfPtr<TMojDokument> document = window.AddNewFormul({symbol, QString()}, u""_s, {});
    EXPECT_TRUE(document) << window.LastErrorText().toStdString();
    return document;
  }
  static QString ID(IMojDokument& document) { return document.GetDaneDokumentu()->GetID(); }
  QString QueueFile() const { return dir_.filePath(u"profile/KOLEJKADOKUMENTOW.DTA"_s); }
  // Returns the section's header and the lines after it, up to the next "[Form_" or "[Formularze]"
  // header. Other headers do not end it, so a nested section such as "[<ID>]" stays inside. A
  // section that is not there gives an empty list.
  static QStringList Block(const QStringList& lines, const QString& section) {
    const qsizetype start = lines.indexOf(section);
    if (start < 0)
      return {};
    qsizetype end = start + 1;
    while (end < lines.size() && !lines[end].startsWith(u"[Form_"_s) &&
           lines[end] != u"[Formularze]"_s)
      ++end;
    return lines.mid(start, end - start);
  }

  // As a member it is opened before the constructor's body and closed after the destructor's, so
  // the library stays loaded while ReleaseModules runs.
  TSenderModule sender_;
  QString profileBefore_;
};

TEST_F(EDeklaracjeSend, ADocumentGoesToTheModuleInTheCallOrderAndItsAnswerComesBack) {
  TTestWindow& window = EditingWindow();
  const IntfPtr<TMojDokument> document = Open(window, u"PIT-E"_s);
  ASSERT_TRUE(document);
  document->SetUserCaption(u"Zeznanie Łukasza"_s);
  const QString id = ID(*document);
  // The answer is set by document ID before the send, because the module is asked for it within
  // the same call. The "Inne" line shows that the text is stored whole, with keys the other checks
  // do not look at.
  sender_.SetResult(id, u"States=301,200\r\nIdRefs=X1,REF-7\r\nInne=tak\r\n"_s);
  const TErrorsAnswer goOn(true);
  window.SendToEDeklaracje(false);

  // The whole log is compared, so an extra call or another order fails as well: definitions first,
  // then the specification, the send, and last the result for each document.
  EXPECT_EQ(sender_.Log(),
            (QStringList{u"Clear"_s, u"AddDigX PIT-E <schemat forma=\"pojedynczy\"/>"_s,
                         u"SetSpecification"_s, u"Send 1"_s, u"GetResult "_s + id}));
  const QStringList spec = sender_.Specification();
  const QStringList block = Block(spec, u"[Form_"_s + id + u']');
  ASSERT_GE(block.size(), 8) << spec.join(u'\n').toStdString();
  // Index 0 is the section header, so mid(1, 6) takes the six lines after it. The size check of 8
  // is the header, these six and at least one line more.
  EXPECT_EQ(block.mid(1, 6),
            (QStringList{u"symbol=PIT-E"_s, u"ID="_s + id, u"Alias="_s, u"DigXName=PIT-E"_s,
                         u"name=Zeznanie Łukasza"_s, u"Type=01"_s}))
      << "one of its pack on the viewer: the plain variant";
  EXPECT_TRUE(block.contains(u'[' + id + u']')) << "the section of the earlier results";
  EXPECT_EQ(spec.mid(spec.indexOf(u"[Formularze]"_s), 2),
            (QStringList{u"[Formularze]"_s, u"Count=1"_s}));
  ASSERT_EQ(window.saved.size(), 2u) << "saved before the send, and again with the answer";

  // The answer is kept with the document exactly as the module gave it, line ends included.
  EXPECT_EQ(document->GetDaneDokumentu()->GetDataEx(u"EDeklaracje"_s),
            u"States=301,200\r\nIdRefs=X1,REF-7\r\nInne=tak\r\n"_s);
  core::TFastMemIniFile queue(QueueFile());
  EXPECT_FALSE(queue.SectionExists(u"Form_"_s + id)) << "sent: the queue is cleaned of it";
}

TEST_F(EDeklaracjeSend, AnUnfinishedSendStaysInTheQueueWithItsStatus) {
  TTestWindow& window = EditingWindow();
  const IntfPtr<TMojDokument> document = Open(window, u"PIT-E"_s);
  ASSERT_TRUE(document);
  const QString id = ID(*document);
  // The state is 301 alone, without the 200 that ends the list in the test above, and the send
  // reports failure. The entry then stays: its own section holds the status, and a section named
  // by the document's ID holds the states.
  sender_.SetResult(id, u"States=301\r\nIdRefs=X1\r\n"_s);
  sender_.SetSend(false, false);
  const TErrorsAnswer goOn(true);
  window.SendToEDeklaracje(false);
  core::TFastMemIniFile queue(QueueFile());
  EXPECT_EQ(queue.ReadString(u"Form_"_s + id, u"Status"_s, {}), u"301"_s);
  EXPECT_EQ(queue.ReadString(u"EDEKLARACJE_"_s + id, u"States"_s, {}), u"301"_s);
}

TEST_F(EDeklaracjeSend, AQueueThatCannotBeWrittenLosesNotTheOfficesAnswer) {
  // The profile "folder" is a plain file: the queue cannot be written there.
  const QString notAFolder = dir_.filePath(u"profil_plik"_s);
  QFile file(notAFolder);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  // Replaces the folder set by the fixture. It must come before the send, since the queue's path
  // is made from it.
  GetParametryAplikacji()->SetKatalogUserProfile(notAFolder);
  TTestWindow& window = EditingWindow();
  const IntfPtr<TMojDokument> document = Open(window, u"PIT-E"_s);
  ASSERT_TRUE(document);
  const QString id = ID(*document);
  sender_.SetResult(id, u"States=301\r\nIdRefs=REF-9\r\n"_s);
  const TErrorsAnswer goOn(true);
  window.SendToEDeklaracje(false);

  // The second save is the one with the answer. It must happen although the queue could not be
  // written, or the reference REF-9 would be lost.
  ASSERT_EQ(window.saved.size(), 2u) << "the answer is stored with the document";
  EXPECT_EQ(document->GetDaneDokumentu()->GetDataEx(u"EDeklaracje"_s),
            u"States=301\r\nIdRefs=REF-9\r\n"_s);
  ASSERT_FALSE(boxes_.shown().isEmpty());
  // The last box is taken, as others may have been shown before it.
  const QString said = boxes_.shown().last().text;
  EXPECT_TRUE(said.startsWith(u"Nie zapisano kolejki dokumentów do wysłania."_s))
      << said.toStdString();
  EXPECT_TRUE(said.contains(u"folder \"%1\" nie istnieje"_s.arg(notAFolder)))
      << "the true reason, not a lock: " << said.toStdString();
}

TEST_F(EDeklaracjeSend, TwoOfOnePackGoInThePackedVariantWithCountedNames) {
  TTestWindow& window = EditingWindow();
  const IntfPtr<TMojDokument> first = Open(window, u"PIT-E"_s);
  const IntfPtr<TMojDokument> second = Open(window, u"PIT-E"_s);
  const IntfPtr<TMojDokument> third = Open(window, u"PIT-E"_s);
  ASSERT_TRUE(first && second && third);
  // Three equal captions: the first keeps its name and the later ones get a count, "Zeznanie (2)"
  // and "Zeznanie (3)".
  for (const IntfPtr<TMojDokument>& document : {first, second, third})
    document->SetUserCaption(u"Zeznanie"_s);
  const TErrorsAnswer goOn(true);
  window.SendToEDeklaracje(false);

  const QStringList log = sender_.Log();
  // Three documents bring only two definitions, the pack's before the single form's.
  EXPECT_EQ(log.filter(u"AddDigX"_s),
            (QStringList{u"AddDigX PIT-EZ <schemat forma=\"pakiet\"/>"_s,
                         u"AddDigX PIT-E <schemat forma=\"pojedynczy\"/>"_s}))
      << "each definition once";
  const QStringList spec = sender_.Specification();
  QStringList names;
  for (const IntfPtr<TMojDokument>& document : {first, second, third}) {
    const QStringList block = Block(spec, u"[Form_"_s + ID(*document) + u']');
    EXPECT_TRUE(block.contains(u"PackID=PIT-E_PAKIET1"_s));
    EXPECT_TRUE(block.contains(u"DigXNameZ=PIT-EZ"_s));
    // The equals sign matters: "DigXName=" does not match the "DigXNameZ=" line, which must be
    // there instead.
    EXPECT_TRUE(block.filter(u"DigXName="_s).isEmpty());
    // The filter minds letter case, so "DigXName" lines would not be picked up along with "name=".
    names << block.filter(u"name="_s);
  }
  EXPECT_EQ(names,
            (QStringList{u"name=Zeznanie"_s, u"name=Zeznanie (2)"_s, u"name=Zeznanie (3)"_s}));
  EXPECT_TRUE(spec.contains(u"Count=3"_s));
}

TEST_F(EDeklaracjeSend, AFormWithoutADefinitionIsNamedAndNothingIsSent) {
  TTestWindow& window = EditingWindow();
  const IntfPtr<TMojDokument> document = Open(window, SampleSymbol());
  ASSERT_TRUE(document);
  document->SetUserCaption(u"Mój PIT"_s);
  // No TErrorsAnswer lives here, as the refusal has to come before the errors question. The module
  // has been cleared by then, but has been given no definition.
  window.SendToEDeklaracje(false);
  ASSERT_EQ(boxes_.shown().size(), 1);
  SCOPED_TRACE(boxes_.shown()[0].text.toStdString());
  EXPECT_EQ(boxes_.shown()[0].caption, u"Wysyłanie danych do e-Deklaracji."_s);
  EXPECT_EQ(
      boxes_.shown()[0].text,
      u"Formularz \r\n\r\nMój PIT (PIT-PROBNY)\r\n\r\n nie ma właściwego pliku schematu XML."_s);
  EXPECT_EQ(sender_.Log(), (QStringList{u"Clear"_s})) << "no specification, no send";
}

TEST_F(EDeklaracjeSend, AViewOnlyWindowSendsNothing) {
  TTestWindow& window = EditingWindow();
  ASSERT_TRUE(Open(window, u"PIT-E"_s));
  // Switched only after the document is open, so the window has something it could send and the
  // refusal comes from the mode alone.
  window.SetEditing(false);
  for (const auto& command :
       {std::function<void()>([&] { window.SendToEDeklaracje(false); }),
        std::function<void()>([&] { window.m_DodajDoKolejkiDoWysylaniaClick(); })}) {
    // The list of boxes grows over both rounds, so each round compares with its own starting
    // count.
    const qsizetype before = boxes_.shown().size();
    command();
    ASSERT_EQ(boxes_.shown().size(), before + 1);
    EXPECT_EQ(
        boxes_.shown().back().text,
        u"Formularze w oknie są w trybie tylko do przeglądania. Nie można wysłać do e-Deklaracji"_s);
  }
  // Not even "Clear" is logged: the mode is checked before the module is touched.
  EXPECT_TRUE(sender_.Log().isEmpty());
  EXPECT_FALSE(QFile::exists(QueueFile()));
}

TEST_F(EDeklaracjeSend, GoingBackAtTheErrorsQuestionSendsNothing) {
  TTestWindow& window = EditingWindow();
  const IntfPtr<TMojDokument> document = Open(window, u"PIT-E"_s);
  ASSERT_TRUE(document);
  const TErrorsAnswer goBack(false);
  window.SendToEDeklaracje(false);
  ASSERT_TRUE(goBack.asked) << "a new form has errors";
  // The question comes after the definitions are added and before the specification is set, so
  // going back leaves just these two calls.
  EXPECT_EQ(sender_.Log(),
            (QStringList{u"Clear"_s, u"AddDigX PIT-E <schemat forma=\"pojedynczy\"/>"_s}));
}

TEST_F(EDeklaracjeSend, AddingAnAttachmentToTheQueueAddsItsParentOnce) {
  TTestWindow& window = EditingWindow();
  const IntfPtr<TMojDokument> parent = Open(window, u"PIT-E"_s);
  ASSERT_TRUE(parent);
  dialogs::TListaDokumentowDoZalaczenia list =
      window.ListaDokumentowDoZalaczenia(parent->GetDaneDokumentu()->GetPelvor_Doc().get());
  ASSERT_EQ(list.size(), 1u);
  // Asks for one copy of the only form on offer. ApplyAttachmentList then returns the one document
  // it made, and the parent now has an attachment.
  list[0].FToAppendCount = 1;
  TMojeDokumenty none;
  ASSERT_EQ(window
                .ApplyAttachmentList(parent->GetDaneDokumentu()->GetPelvor_Doc().get(), list, none,
                                     false, true)
                .size(),
            1u);
  parent->SetUserCaption(u"Zeznanie z PIT-Z"_s);
  const QString program = dir_.filePath(u"Ferlin32.exe"_s);
  // An empty file is enough for the program to count as found. Without it the command would stop
  // at the question of the next test. The temporary QFile closes at the end of the statement.
  ASSERT_TRUE(QFile(program).open(QIODevice::WriteOnly));
  GetParametryAplikacji()->SetLastPath(u"Ferlin32"_s, program);
  const TErrorsAnswer goOn(true);
  window.m_DodajDoKolejkiDoWysylaniaClick();
  ASSERT_EQ(boxes_.shown().size(), 1);
  EXPECT_EQ(boxes_.shown().back().text, u"Do kolejki dodano formularz: Zeznanie z PIT-Z (ID="_s +
                                            ID(*parent) + u") z załącznikiem"_s);
  core::TFastMemIniFile queue(QueueFile());
  platform::TStringList sections;
  queue.ReadSections(sections);
  // The count covers the whole file, so a section too many shows under whatever name it has;
  // looking up the parent's section would not reveal it.
  EXPECT_EQ(sections.Count(), 2) << queue.Text().toStdString();
  EXPECT_EQ(queue.ReadString(u"Form_"_s + ID(*parent), u"name"_s, {}), u"Zeznanie z PIT-Z"_s);
}

// Without the program that sends the queue, "Nie" at its question ends the
// command: no errors question, no queue.
TEST_F(EDeklaracjeSend, NotGettingTheSiblingProgramAddsNothingToTheQueue) {
  TTestWindow& window = EditingWindow();
  ASSERT_TRUE(Open(window, u"PIT-E"_s));
  // The answer must be given in advance, as the box is answered inside the command.
  boxes_.Answer(platform::IDNO);
  // Kept alive to notice the errors question, which would otherwise wait for a click. That it was
  // not asked shows that the search for the program comes first.
  const TErrorsAnswer goOn(true);
  window.m_DodajDoKolejkiDoWysylaniaClick();
  ASSERT_EQ(boxes_.shown().size(), 1);
  EXPECT_EQ(boxes_.shown()[0].text,
            u"Nie odnaleziono programu FERLIN.\n\nCzy otworzyć stronę programu Ferlin?"_s);
  EXPECT_FALSE(goOn.asked);
  EXPECT_FALSE(QFile::exists(QueueFile()));
}

TEST_F(EDeklaracjeSend, TheQueueGoesToTheSiblingProgramWithItsPathAsAnArgument) {
  TTestWindow& window = EditingWindow();
  boxes_.Answer(platform::IDNO);
  window.m_WyslijZKolejkiDoWysylaniaClick();
  ASSERT_EQ(boxes_.shown().size(), 1);
  EXPECT_EQ(boxes_.shown()[0].caption, u"Błąd !"_s) << "no sibling program: the question only";

  const QString program = dir_.filePath(u"Ferlin32.exe"_s);
  const QString argumentsFile = dir_.filePath(u"arguments.txt"_s);
  // Records its arguments and reports the queued document as sent.
  const auto writeProgram = [&](const QString& sentID) {
    QFile script(program);
    // ASSERT needs a function that returns nothing, which this lambda is. A failure leaves only
    // the lambda, not the test.
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script writes its arguments, one a line, to a file beside itself, then appends a section
    // "[EDEKLARACJE_<sentID>]" with States=301,200 to the file named by its first argument. So the
    // queue's path must come first. The doubled backslashes reach printf as \r and \n.
    script.write((QString::fromUtf8("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > "
                                    "\"$(dirname \"$0\")/arguments.txt\"\nprintf '[EDEKLARACJE_") +
                  sentID + QString::fromUtf8("]\\r\\nStates=301,200\\r\\n' >> \"$1\"\n"))
                     .toUtf8());
    // Without the right to execute, the script could not be started; the first line, not the
    // ".exe" name, decides what runs it.
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
  };
  writeProgram(u"none"_s);
  GetParametryAplikacji()->SetLastPath(u"Ferlin32"_s, program);
  window.m_WyslijZKolejkiDoWysylaniaClick();
  EXPECT_EQ(boxes_.shown().back().text, u"W kolejce brak dokumentów."_s);
  EXPECT_FALSE(QFile::exists(argumentsFile)) << "an empty queue is not handed over";

  // A queued document the store does not hold is dropped; a stored one goes.
  const IntfPtr<TMojDokument> stored = Open(window, u"PIT-E"_s);
  ASSERT_TRUE(stored);
  // Written again because the ID to report as sent is known only now that the document exists.
  writeProgram(ID(*stored));
  {
    // The braces end the queue object before the command works on the same file.
    TSendQueue queue(QueueFile());
    // The first field names the queue entry, the third the document. That is why the checks below
    // look for "Form_Q1" but for "EDEKLARACJE_" with the document's ID.
    queue.AddToSendSpec({u"Q1"_s, u"PIT-E"_s, ID(*stored), {}, {}, {}, u"A"_s, {}}, nullptr);
    queue.AddToSendSpec({u"Q2"_s, u"PIT-E"_s, u"missing"_s, {}, {}, {}, u"B"_s, {}}, nullptr);
  }
  // The options are shared by the whole process, so this one is turned off right after the
  // command, before an ASSERT could leave the test.
  ViewerOptions().SendEDeklaracje_OnlySign = true;
  window.m_WyslijZKolejkiDoWysylaniaClick();
  ViewerOptions().SendEDeklaracje_OnlySign = false;
  ASSERT_EQ(window.asked.size(), 1u) << "the open new document is saved first";
  EXPECT_EQ(window.asked[0].mode, TSaveQueryFormMode::sqfm_saveBeforeSend);
  QFile arguments(argumentsFile);
  ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(arguments.readAll()).split(u'\n', Qt::SkipEmptyParts),
            (QStringList{QueueFile(), u"/ZPW"_s, u"/CERT"_s}));
  core::TFastMemIniFile queue(QueueFile());
  EXPECT_FALSE(queue.SectionExists(u"Form_Q2"_s)) << "not in the store";
  // The section the script appended is what tells that Q1 was sent, so the command must read the
  // queue again after the program has ended.
  EXPECT_FALSE(queue.SectionExists(u"Form_Q1"_s)) << "sent: cleaned after the program ended";
  EXPECT_FALSE(queue.SectionExists(u"EDEKLARACJE_"_s + ID(*stored)));
}

TEST(EDeklaracjeReference, TheReferenceFieldTakesTheLastIdRefOnlyAsTheAnswerAllows) {
  struct Case {
    QString states, idRefs;
    bool result;
    QString current;
    bool written;
  };
  // The first row is the plain success: two states and two references, the last state 200, so R2
  // is taken. In the third the last state is 301, so nothing is written. After a failed send a
  // reference only replaces one already there: "old" becomes R1, an empty field stays empty. In
  // the sixth the reference merely repeats the state 200 and is refused; the last has no answer at
  // all.
  const std::vector<Case> cases = {
      {u"301,200"_s, u"A,R2"_s, true, {}, true},
      {u"301,200"_s, u"R2"_s, true, {}, false},  // lists of other lengths
      {u"200,301"_s, u"R1,A"_s, true, {}, false},
      {u"200"_s, u"R1"_s, false, {}, false},  // failed send, empty field
      {u"200"_s, u"R1"_s, false, u"old"_s, true},
      {u"200"_s, u"200"_s, false, u"old"_s, false},
      {{}, {}, true, {}, false},
  };
  for (const Case& c : cases) {
    QString reference;
    EXPECT_EQ(NewReferenceNumber(c.states, c.idRefs, c.result, c.current, reference), c.written)
        << c.states.toStdString() << " / " << c.idRefs.toStdString();
    // Without a write there is no value to expect, so only the return value is checked.
    if (c.written)
      EXPECT_EQ(reference, c.idRefs.split(u',').last());
  }
}

}  // namespace
}  // namespace blankor::shell::testing_support
