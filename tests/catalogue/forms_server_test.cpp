// The forms server on the loopback address: the forms list, module
// downloads with the maker's signature checked, names and addresses of the
// answers confined to the forms folder and the server, and the version list.
#include "catalogue/forms_server.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QDir>
#include <QFileInfo>

#include "catalogue/module_signature.h"
#include "catalogue_fixture.h"
#include "platform/message_box.h"
#include "support/full_disk.h"
#include "support/loopback_http_server.h"

namespace blankor::modules::test {
namespace {

using namespace Qt::StringLiterals;

// Packs a text the way the server's list answers come. compressBound gives the worst case, so the
// buffer cannot be too small. `size` goes in as the room there is and comes back as the length
// used, to which the result is cut.
QByteArray Packed(const QByteArray& text) {
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  QByteArray out(static_cast<qsizetype>(size), '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size,
            reinterpret_cast<const Bytef*>(text.constData()), static_cast<uLong>(text.size()), 9);
  out.truncate(static_cast<qsizetype>(size));
  return out;
}

class FormsServer : public ::testing::Test, public CatalogueTest {
 protected:
  // Runs after the CatalogueTest constructor has reset the settings and put in the test key, so
  // just the address and the leave to use plain HTTP are added. The server member is already built
  // at this point.
  FormsServer() {
    FormsServerSettings().BaseUrl = server.Url(u"/"_s);
    FormsServerSettings().AllowPlainHttpOnLoopback = true;
  }

  // Cuts the scheme, host and port off a question, which leaves the path with its query. That is
  // what the loopback server's routes are keyed by.
  QByteArray Target(const QString& question) const {
    return question.mid(server.Url({}).size()).toLatin1();
  }
  // The one-module answer of the symbol names the file at `path`.
  void AnswerModule(const QString& symbol, const QString& path, const QByteArray& data) {
    server.Route(
        Target(ModuleQuestion(symbol, u"ID1"_s)),
        blankor::test::TResponse{.body = "OK\r\n0," + server.Url(path).toUtf8() + ",0\r\n"});
    server.Route(path.toLatin1(), blankor::test::TResponse{.body = data});
  }
  void Download(IMainFormXJQMan_ver1_0& manager, const QString& symbols) {
    // The ID has to be the one AnswerModule used, since it is part of the question and so of the
    // route.
    manager.Download(symbols, nullptr, true, u"ID1"_s);
  }

  // The texts of the manager's errors with their extended texts.
  static QString Details(IMainFormXJQMan_ver1_0& manager) {
    QStringList texts;
    for (int32_t i = 0; i < manager.LastErrorCount(); ++i) {
      const auto error = manager.GetLastErrors(i);
      texts << error->Text() + u'\n' + error->Extended();
    }
    return texts.join(u'\n');
  }

  blankor::test::TLoopbackHttpServer server;
};

TEST_F(FormsServer, QuestionsAreHttpsOnlyAndEncodeTheirValues) {
  // The base address still points at the loopback server over plain HTTP. Without the leave to use
  // it, forming the question throws before anything is sent.
  FormsServerSettings().AllowPlainHttpOnLoopback = false;
  EXPECT_THROW(FormsListQuestion(u"x"_s), platform::Exception);
  FormsServerSettings().BaseUrl = u"https://formularze.test/base"_s;
  // The base has no slash at its end and one is put in. In the values the space becomes %20, "&"
  // %26 and "=" %3D, so a symbol cannot add a parameter of its own. The ID is wrapped in quotes,
  // hence three %22 for one quote inside it.
  EXPECT_EQ(
      ModuleQuestion(u"PIT 37&x=1"_s, u"a\"b"_s),
      u"https://formularze.test/base/external/ask.php?ask=3&p1=PIT%2037%26x%3D1&ID=%22a%22b%22"_s);
  // Host and scheme both have to match the base address: another host is refused, and so is the
  // right host over plain HTTP.
  EXPECT_TRUE(IsServerAddress(QUrl(u"https://formularze.test/pliki/a.kxf"_s)));
  EXPECT_FALSE(IsServerAddress(QUrl(u"https://other.test/pliki/a.kxf"_s)));
  EXPECT_FALSE(IsServerAddress(QUrl(u"http://formularze.test/pliki/a.kxf"_s)));
  // Refused are names with a folder in them, by either kind of slash, names with another
  // extension, the empty name and an extension with nothing before it.
  for (const char* refused : {"../a.kxf", "sub/a.kxf", "sub\\a.kxf", "a.so", "", ".kxf"})
    EXPECT_FALSE(IsBareModuleFileName(QString::fromLatin1(refused))) << refused;
  EXPECT_TRUE(IsBareModuleFileName(u"PIT37.kxz"_s));
  // The first ".pliki/" becomes ".pl/pliki/" and the second, inside the path, is left alone; the
  // ending ".k_f" becomes ".kxz".
  EXPECT_EQ(FixModuleAddress(u"https://a.pliki/x.pliki/m.k_f"_s),
            u"https://a.pl/pliki/x.pliki/m.kxz"_s);
}

TEST_F(FormsServer, FormsListAddsAnnouncedModulesAndRefusesNamesOutsideTheFolder) {
  // The first line is a heading. The sixth field names the module file, so SHORT with its five
  // fields has none and is dropped, and the two EVIL lines are dropped because their names lead
  // out of the forms folder or below it.
  const QByteArray list =
      "naglowek\r\n"
      "PIT-99,PIT,\"Nowy formularz\",pliki/pit99,x,PIT99,1545666560,23329,0,3,<SE>Podatki</SE>\r\n"
      "SHORT,PIT,a,b,c\r\n"
      "EVIL,PIT,a,b,c,../evil\r\n"
      "EVIL2,PIT,a,b,c,sub/evil\r\n";
  server.Route(Target(FormsListQuestion(u"ID1"_s)), blankor::test::TResponse{.body = Packed(list)});
  auto manager = Manager();
  Reload(*manager, TUpdateType::ut_now, TUpdateType::ut_now);
  ASSERT_EQ(manager->GetFormCount(), 1) << Errors(*manager).join(u'\n').toStdString();
  const auto form = manager->Get_Forms(0);
  EXPECT_EQ(form->GetSymbol(), u"PIT-99"_s);
  EXPECT_EQ(form->GetModuleName(), u"PIT99"_s);
  // The folder is empty, so the form is known from the list alone and is not available off line.
  EXPECT_FALSE(form->GetOffLine());
  EXPECT_TRUE(form->GetTestVersion());
  EXPECT_TRUE(form->GetCurrent());
  EXPECT_EQ(form->GetNewModuleTime(), 1545666560);
  // The eighth field, 23329, is 45 * 512 + 9 * 32 + 1: year 1980 + 45, month 9, day 1. The zero
  // after it means no end date.
  EXPECT_EQ(platform::DateTimeToQDate(form->GetDateStart()), QDate(2025, 9, 1));
  EXPECT_EQ(form->GetDateEnd(), 0);
  EXPECT_EQ(form->GetSectionCount(), 1);
}

// Each line is read on its own: a short line after a full one takes none of
// its times, dates, state or sections.
TEST_F(FormsServer, FormsListLinesTakeNothingFromTheLineBefore) {
  // The second line stops after its sixth field, the module name. Everything after that has to
  // come out as zero or empty, not as the values of PIT-99.
  const QByteArray list =
      "naglowek\r\n"
      "PIT-99,PIT,\"Nowy formularz\",pliki/pit99,x,PIT99,1545666560,23329,0,3,<SE>Podatki</SE>\r\n"
      "VAT-7,VAT,\"Deklaracja\",pliki/vat7,x,VAT7\r\n";
  server.Route(Target(FormsListQuestion(u"ID1"_s)), blankor::test::TResponse{.body = Packed(list)});
  auto manager = Manager();
  Reload(*manager, TUpdateType::ut_now, TUpdateType::ut_now);
  const auto form = manager->Get_FormBySymbol(u"VAT-7"_s);
  ASSERT_TRUE(form) << Errors(*manager).join(u'\n').toStdString();
  EXPECT_EQ(form->GetModuleName(), u"VAT7"_s);
  EXPECT_EQ(form->GetNewModuleTime(), 0);
  EXPECT_EQ(form->GetDateStart(), 0);
  EXPECT_FALSE(form->GetTestVersion());
  EXPECT_EQ(form->GetSectionCount(), 0);
  // The other way round as well: the full line keeps its section after the short one has been
  // read.
  EXPECT_EQ(manager->Get_FormBySymbol(u"PIT-99"_s)->GetSectionCount(), 1);
}

TEST_F(FormsServer, DamagedFormsListIsReportedAndTheFolderStillRead) {
  // The server answers, but with bytes that zlib cannot unpack. The module in the folder must be
  // listed all the same.
  server.Route(Target(FormsListQuestion(u"ID1"_s)), blankor::test::TResponse{.body = "not zlib"});
  Copy(SampleModules()[0].second, u"A.KXF"_s);
  auto manager = Manager();
  Reload(*manager, TUpdateType::ut_now, TUpdateType::ut_now);
  EXPECT_EQ(manager->GetFormCount(), 1);
  EXPECT_TRUE(
      Errors(*manager).contains(u"Nie powiodła się aktualizacja listy formularzy z internetu."_s));
  EXPECT_TRUE(stored->texts.at(Folder()).startsWith(u"ActualDate=0,"_s))
      << "no list came, so no day of one";
}

TEST_F(FormsServer, FormsListNestedTooDeepChangesNothingAndSaysWhy) {
  // GOOD is a sound line and comes first, but the next one nests its sections 200000 deep. No form
  // may be listed afterwards: the list is taken whole or not at all.
  const QByteArray list = "naglowek\r\nGOOD,PIT,a,b,c,GOOD\r\nPIT-99,PIT,a,b,c,PIT99,0,0,0,1," +
                          QByteArray("<SE>a").repeated(200000) + "\r\n";
  server.Route(Target(FormsListQuestion(u"ID1"_s)), blankor::test::TResponse{.body = Packed(list)});
  auto manager = Manager();
  Reload(*manager, TUpdateType::ut_now, TUpdateType::ut_now);
  EXPECT_EQ(manager->GetFormCount(), 0);
  EXPECT_TRUE(Details(*manager).contains(u"zbyt głęboko"_s)) << Details(*manager).toStdString();
}

TEST_F(FormsServer, FailuresNameTheirCause) {
  struct Case {
    QString base;
    bool plainOnLoopback;
    QString cause;
  };
  // Four ways to fail: no address, plain HTTP without leave, a port where nothing is expected to
  // listen, and a server that answers with something that does not unpack. One manager goes
  // through them all, so each step must report its own cause and not the one before.
  const std::vector<Case> cases = {
      {QString(), true, u"Nie ustawiono adresu serwera formularzy."_s},
      {u"http://formularze.test/"_s, false, u"wymagane jest połączenie HTTPS"_s},
      {u"http://127.0.0.1:1/"_s, true, u"Nie udało się połączyć z http://127.0.0.1:1/"_s},
      {server.Url(u"/"_s), true, u"nie daje się rozpakować"_s}};
  server.Route(Target(FormsListQuestion(u"ID1"_s)), blankor::test::TResponse{.body = "not zlib"});
  auto manager = Manager();
  for (const Case& c : cases) {
    FormsServerSettings().BaseUrl = c.base;
    FormsServerSettings().AllowPlainHttpOnLoopback = c.plainOnLoopback;
    Reload(*manager, TUpdateType::ut_now, TUpdateType::ut_now);
    EXPECT_TRUE(Details(*manager).contains(c.cause)) << Details(*manager).toStdString();
    // The last case has a working server, so its failure concerns the forms list alone and there
    // is no connection error to expect from a download.
    if (c.base != server.Url(u"/"_s)) {
      Download(*manager, u"A"_s);
      const QStringList errors = Errors(*manager);
      ASSERT_EQ(errors.size(), 1);
      // An unset server is named in its own words, without a connection attempt.
      if (c.base.isEmpty())
        EXPECT_EQ(errors[0], c.cause);
      else
        EXPECT_TRUE(errors[0].startsWith(u"Nie można uzyskać połączenia z serwerem. "_s));
      // The heading alone is not enough: the cause has to be in the same message, since the user
      // of a download sees this text.
      EXPECT_TRUE(errors[0].contains(c.cause)) << errors[0].toStdString();
    }
  }
}

TEST_F(FormsServer, OversizedFormsListIsRefusedWhileItArrives) {
  // No length is announced, so the size cannot be refused from the headers. The client has to
  // count the 65 MiB as they come in and stop by itself.
  server.Route(
      Target(FormsListQuestion(u"ID1"_s)),
      blankor::test::TResponse{.body = QByteArray((65 << 20), 'x'), .contentLength = false});
  auto manager = Manager();
  Reload(*manager, TUpdateType::ut_now, TUpdateType::ut_now);
  const QString details = Details(*manager);
  EXPECT_TRUE(details.contains(u"Nie powiodła się aktualizacja listy formularzy z internetu."_s));
  EXPECT_TRUE(details.contains(u"przekracza dopuszczalny rozmiar"_s)) << details.toStdString();
}

TEST_F(FormsServer, ModuleFileRedirectedElsewhereIsNotFetched) {
  blankor::test::TLoopbackHttpServer elsewhere;
  elsewhere.Route("/pliki/PIT.kxf",
                  blankor::test::TResponse{.body = ReadFile(SampleModules()[0].second)});
  // Sets the answer that names the file; the empty file is then replaced by a redirect to a second
  // server, which does hold a good module.
  AnswerModule(u"PIT-PROBNY"_s, u"/pliki/PIT.kxf"_s, {});
  server.Route("/pliki/PIT.kxf",
               blankor::test::TResponse{
                   .status = 302,
                   .reason = "Found",
                   .headers = {{"Location", elsewhere.Url(u"/pliki/PIT.kxf"_s).toLatin1()}}});
  auto manager = Manager();
  Download(*manager, u"PIT-PROBNY"_s);
  EXPECT_FALSE(QDir(Folder()).exists(u"PIT.kxf"_s));
  // The second server must not even be asked. That the signature would have been good there makes
  // no difference.
  EXPECT_TRUE(elsewhere.Requests().isEmpty());
  EXPECT_FALSE(manager->Get_FormBySymbol(u"PIT-PROBNY"_s));
  EXPECT_FALSE(Details(*manager).isEmpty());
}

// Nothing is asked of a server that is not set, and the user is told what
// is missing, not that the connection failed.
TEST_F(FormsServer, AMissingAddressOrKeyIsNamedAsSuch) {
  // Kept so that the second half can bring the address back and then take away the key alone.
  const TFormsServerSettings configured = FormsServerSettings();
  FormsServerSettings().BaseUrl.clear();
  auto manager = Manager();
  Reload(*manager, TUpdateType::ut_now, TUpdateType::ut_now);
  ASSERT_EQ(manager->LastErrorCount(), 1);
  EXPECT_EQ(manager->GetLastErrors(0)->Extended(), u"Nie ustawiono adresu serwera formularzy."_s);
  Download(*manager, u"PIT-PROBNY"_s);
  EXPECT_TRUE(Errors(*manager).contains(u"Nie ustawiono adresu serwera formularzy."_s))
      << Errors(*manager).join(u'\n').toStdString();

  FormsServerSettings() = configured;
  FormsServerSettings().MakerPublicKey.clear();
  // Everything needed for a good download is in place, so the missing key is the one thing that
  // can stop it.
  AnswerModule(u"PIT-PROBNY"_s, u"/pliki/PIT.kxf"_s, ReadFile(SampleModules()[0].second));
  Download(*manager, u"PIT-PROBNY"_s);
  EXPECT_TRUE(Errors(*manager).contains(
      u"Nie ustawiono klucza publicznego producenta, którym sprawdzane są pobrane formularze."_s))
      << Errors(*manager).join(u'\n').toStdString();
  EXPECT_FALSE(manager->Get_FormBySymbol(u"PIT-PROBNY"_s)) << "nothing was fetched";
  // Covers both halves: without a key not even the question about the module is sent, so no file
  // is fetched that could not be checked.
  EXPECT_TRUE(server.Requests().isEmpty());
}

TEST_F(FormsServer, SignedModuleIsDownloadedIntoTheCatalogue) {
  // The sample files carry the signature of the test key, which the fixture has set as the
  // maker's, so they can be served as they are.
  AnswerModule(u"PIT-PROBNY"_s, u"/pliki/PIT.kxf"_s, ReadFile(SampleModules()[0].second));
  auto manager = Manager();
  Download(*manager, u"PIT-PROBNY"_s);
  EXPECT_TRUE(Errors(*manager).isEmpty()) << Errors(*manager).join(u'\n').toStdString();
  ASSERT_TRUE(manager->Get_FormBySymbol(u"PIT-PROBNY"_s));
  EXPECT_TRUE(manager->Get_FormBySymbol(u"PIT-PROBNY"_s)->GetOffLine());
  // The file takes its name from the address in the answer, not from the symbol asked for.
  EXPECT_TRUE(QDir(Folder()).exists(u"PIT.kxf"_s));
}

TEST_F(FormsServer, ModuleWithABadOrMissingSignatureOrNoModuleAtAllIsDeletedAndNamed) {
  const QByteArray good = ReadFile(SampleModules()[0].second);
  QByteArray tampered = good;
  // Flips the lowest bit of one byte, which leaves the length and the signature trailer as they
  // were. The contents no longer match the signature.
  tampered[100] = static_cast<char>(tampered[100] ^ 1);
  // The signature stands at the end of the file, so cutting off the trailer leaves an unsigned
  // module.
  const QByteArray unsigned_ = good.left(good.size() - kSignatureTrailerSize);
  // Signed by a key made from another seed, not by the one whose public half is in the settings.
  const QByteArray otherKey = SignModuleData(good, QByteArray(32, '\x07'));
  AnswerModule(u"A"_s, u"/pliki/A.kxf"_s, tampered);
  AnswerModule(u"B"_s, u"/pliki/B.kxf"_s, unsigned_);
  AnswerModule(u"C"_s, u"/pliki/C.kxf"_s, otherKey);
  // The opposite case: the right key over something that is no module. It passes the signature and
  // has to be caught by the check of the module itself.
  AnswerModule(u"D"_s, u"/pliki/D.kxf"_s, SignModuleData("nie moduł", TestSeed()));
  // The module already installed under the name stays as it was.
  WriteFile(QDir(Folder()).filePath(u"A.kxf"_s), good);
  auto manager = Manager();
  Download(*manager, u"A\r\nB\r\nC\r\nD"_s);
  const QStringList errors = Errors(*manager);
  EXPECT_EQ(ReadFile(QDir(Folder()).filePath(u"A.kxf"_s)), good);
  for (const char* name : {"B.kxf", "C.kxf", "D.kxf"})
    EXPECT_FALSE(QDir(Folder()).exists(QString::fromLatin1(name))) << name;
  EXPECT_EQ(manager->GetFormCount(), 1) << "only the module installed before";
  for (const char* name : {"A.kxf", "B.kxf", "C.kxf", "D.kxf"}) {
    // The four fail for different reasons and in different words, so the check asks just that some
    // message names each file.
    EXPECT_TRUE(
        std::any_of(errors.begin(), errors.end(),
                    [&](const QString& e) { return e.contains(QString::fromLatin1(name)); }))
        << name << ": " << errors.join(u'\n').toStdString();
  }
  EXPECT_TRUE(errors.join(u'\n').contains(u"nie ma podpisu"_s));
}

TEST_F(FormsServer, GoodFilesAreInstalledWhateverFileFailsAfterThem) {
  AnswerModule(u"PIT-PROBNY"_s, u"/pliki/PIT.kxf"_s, ReadFile(SampleModules()[0].second));
  // The question about BRAK is answered as usual and the file it names then gives 404, so the
  // failure comes after PIT.kxf has been received.
  server.Route(Target(ModuleQuestion(u"BRAK"_s, u"ID1"_s)),
               blankor::test::TResponse{
                   .body = "OK\r\n0," + server.Url(u"/pliki/BRAK.kxf"_s).toUtf8() + ",0\r\n"});
  server.Route("/pliki/BRAK.kxf", blankor::test::TResponse{.status = 404, .reason = "Not Found"});
  auto manager = Manager();
  Download(*manager, u"PIT-PROBNY\r\nBRAK"_s);
  EXPECT_TRUE(QDir(Folder()).exists(u"PIT.kxf"_s));
  ASSERT_TRUE(manager->Get_FormBySymbol(u"PIT-PROBNY"_s));
  // Told once, by the form's symbol, and not again under a heading.
  EXPECT_EQ(Details(*manager), u"(1) Nie odnaleziono pliku z formularzem o symbolu BRAK.\n"_s);
}

// The download waits on another file system than the forms folder, which
// is full: the installed module stays whole and the disk is named.
TEST_F(FormsServer, AnUpdateOntoAFullFormsFolderLeavesTheInstalledModuleAsItWas) {
  const QByteArray installed = ReadFile(SampleModules()[0].second);
  // A different sample from the installed one, so a file overwritten in part or in whole shows up
  // in the comparison.
  AnswerModule(u"PIT-PROBNY"_s, u"/pliki/PIT.kxf"_s, ReadFile(SampleModules()[1].second));
  // The findings are gathered as text and returned, since OnFullDisk hands the outcome back as a
  // value. An empty text means that all went well.
  const auto failure = blankor::test::OnFullDisk(
      [&](const QString& disk) {
        const QString forms = QDir(disk).filePath(u"forms"_s);
        QDir().mkpath(forms);
        WriteFile(QDir(forms).filePath(u"PIT.kxf"_s), installed);
        // The disk is filled after the installed module was written, which would not fit
        // otherwise, and before the download, which then finds no room.
        blankor::test::FillDisk(disk);
        auto manager = Manager(forms);
        Download(*manager, u"PIT-PROBNY"_s);
        QStringList wrong;
        if (ReadFile(QDir(forms).filePath(u"PIT.kxf"_s)) != installed)
          wrong << u"the installed module changed"_s;
        // Hidden files are listed too, so a half-copied file under a temporary name would be
        // noticed.
        if (const QStringList files = QDir(forms).entryList(QDir::Files | QDir::Hidden);
            files != QStringList{u"PIT.kxf"_s})
          wrong << u"files left: "_s + files.join(u", "_s);
        if (!Errors(*manager).join(u'\n').contains(u"brak miejsca na dysku"_s))
          wrong << u"not named: "_s + Errors(*manager).join(u'\n');
        // Scans once more, to see that the catalogue still lists the installed module and not just
        // that its file is there.
        Reload(*manager, TUpdateType::ut_now);
        const auto form = manager->Get_FormBySymbol(u"PIT-PROBNY"_s);
        if (!form || !form->GetOffLine())
          wrong << u"the installed form is no longer listed"_s;
        return wrong.join(u'\n');
      },
      4096);
  // No result means the small disk could not be set up on this system, so the test is skipped and
  // not failed.
  if (!failure)
    GTEST_SKIP() << "no private mount here";
  EXPECT_EQ(*failure, QString());
}

// Cut where the server said the body ends: told as a download cut short,
// not as a file without a signature.
TEST_F(FormsServer, AModuleCutShortByItsDeclaredLengthIsToldAsSuch) {
  const QByteArray whole = ReadFile(SampleModules()[0].second);
  // The route for the question stays; the file's own route is replaced just below. There the
  // header declares half the length, and contentLength is off so that the server does not send a
  // length of its own beside it.
  AnswerModule(u"PIT-PROBNY"_s, u"/pliki/PIT.kxf"_s, {});
  server.Route("/pliki/PIT.kxf",
               blankor::test::TResponse{
                   .body = whole,
                   .headers = {{"Content-Length", QByteArray::number(whole.size() / 2)}},
                   .contentLength = false});
  auto manager = Manager();
  Download(*manager, u"PIT-PROBNY"_s);
  // The half that arrives lacks the trailer at the end of the file. It could pass for an unsigned
  // module, so the whole message is compared.
  EXPECT_EQ(Errors(*manager),
            QStringList{u"Plik PIT.kxf pobrany z serwera jest niepełny: pobieranie urwało się "
                        u"przed końcem pliku. Plik został usunięty."_s});
  EXPECT_TRUE(QDir(Folder()).entryList(QDir::Files).isEmpty());
}

// A scan never takes a module file that ends before its own contents do,
// though the system would load it.
TEST_F(FormsServer, AModuleFileCutShortIsNeverListedAsUsable) {
  const QByteArray whole = ReadFile(SampleModules()[0].second);
  // The last 200 bytes are missing. The file is put into the folder directly, so here it is the
  // scan and not the download that has to notice.
  WriteFile(QDir(Folder()).filePath(u"PIT.kxf"_s), whole.left(whole.size() - 200));
  auto manager = Manager();
  Reload(*manager);
  EXPECT_FALSE(manager->Get_FormBySymbol(u"PIT-PROBNY"_s));
  EXPECT_TRUE(Errors(*manager).contains(
      u"Plik PIT.kxf nie jest poprawnym modułem formularza i został pominięty."_s))
      << Errors(*manager).join(u'\n').toStdString();
}

// An older module replaces the installed one only when the user says so.
TEST_F(FormsServer, AnOlderModuleReplacesANewerOneOnlyWhenTheUserAsksForIt) {
  const QByteArray newer = ReadFile(SampleModules()[1].second);
  const QByteArray older = ReadFile(SampleModules()[2].second);
  AnswerModule(u"PIT-PROBNY"_s, u"/pliki/PIT.kxf"_s, older);
  WriteFile(QDir(Folder()).filePath(u"PIT.kxf"_s), newer);
  auto manager = Manager();
  // The order matters: after No the newer module is still installed, so the question comes up
  // again, while Yes puts the older one in its place.
  for (const int32_t answer : {platform::IDNO, platform::IDYES}) {
    platform::ScriptedMessageBoxes boxes;
    boxes.Answer(answer);
    Download(*manager, u"PIT-PROBNY"_s);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.contains(u"starszą od zainstalowanej"_s))
        << boxes.shown()[0].text.toStdString();
    const bool replaced = answer == platform::IDYES;
    EXPECT_EQ(ReadFile(QDir(Folder()).filePath(u"PIT.kxf"_s)), replaced ? older : newer);
    // A refusal by the user is reported as a module not installed; after Yes there must be no such
    // message.
    EXPECT_EQ(Errors(*manager).join(u'\n').contains(u"nie został zainstalowany"_s), !replaced)
        << Errors(*manager).join(u'\n').toStdString();
  }
  // Not asked when the received one is no older.
  AnswerModule(u"PIT-PROBNY"_s, u"/pliki/PIT.kxf"_s, newer);
  platform::ScriptedMessageBoxes boxes;
  // The older module is installed by now, so the newer one replaces it without a question. The
  // file comparison shows that it was really installed and not passed over.
  Download(*manager, u"PIT-PROBNY"_s);
  EXPECT_TRUE(boxes.shown().isEmpty());
  EXPECT_EQ(ReadFile(QDir(Folder()).filePath(u"PIT.kxf"_s)), newer);
}

TEST_F(FormsServer, FilesBesideTheModulesComeOnlyWithASignedModule) {
  const QByteArray good = ReadFile(SampleModules()[0].second);
  QByteArray tampered = good;
  tampered[100] = static_cast<char>(tampered[100] ^ 1);
  // The two archives are built alike and differ in one thing: the module in the second has a
  // changed byte. Its KOR and PDF files carry no signature of their own, so they may come in only
  // if the module beside them does.
  AnswerModule(u"PIT-PROBNY"_s, u"/pliki/GOOD.kxz"_s,
               MakeArchive({{u"GOOD.KXF"_s, good}, {u"GOOD.KOR"_s, "[k]"}, {u"GOOD.PDF"_s, "%"}}));
  AnswerModule(u"ZLY"_s, u"/pliki/BAD.kxz"_s,
               MakeArchive({{u"BAD.KXF"_s, tampered}, {u"BAD.KOR"_s, "[k]"}, {u"BAD.PDF"_s, "%"}}));
  auto manager = Manager();
  Download(*manager, u"PIT-PROBNY\r\nZLY"_s);
  const QStringList files = QDir(Folder()).entryList(QDir::Files, QDir::Name);
  EXPECT_EQ(files, (QStringList{u"GOOD.KOR"_s, u"GOOD.KXF"_s, u"GOOD.PDF"_s}));
  const QString details = Details(*manager);
  // Not just the module but each file withheld with it has to be named, here or in the extended
  // text.
  for (const char* name : {"BAD.KXF", "BAD.KOR", "BAD.PDF"})
    EXPECT_TRUE(details.contains(QString::fromLatin1(name)))
        << name << ": " << details.toStdString();
}

TEST_F(FormsServer, PackedModuleIsCheckedMemberByMember) {
  const QByteArray good = ReadFile(SampleModules()[0].second);
  QByteArray tampered = ReadFile(SampleModules()[1].second);
  tampered[200] = static_cast<char>(tampered[200] ^ 1);
  // Signed, but no module.
  const QByteArray empty = SignModuleData("nie moduł", TestSeed());
  const QByteArray pack =
      MakeArchive({{u"GOOD.KXF"_s, good}, {u"BAD.KXF"_s, tampered}, {u"PUSTY.KXF"_s, empty}});
  // The address ends in .k_f, which is turned into .kxz before the file is fetched, so the pack is
  // also routed under the name that will really be asked for.
  AnswerModule(u"PIT-PROBNY"_s, u"/pliki/PACK.k_f"_s, pack);
  server.Route("/pliki/PACK.kxz", blankor::test::TResponse{.body = pack});
  auto manager = Manager();
  Download(*manager, u"PIT-PROBNY"_s);
  // Lists all files, so it shows too that neither the refused members nor the pack itself was left
  // behind.
  EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList{u"GOOD.KXF"_s});
  EXPECT_EQ(manager->GetFormCount(), 1);
  const QString errors = Errors(*manager).join(u'\n');
  EXPECT_TRUE(errors.contains(u"BAD.KXF"_s)) << errors.toStdString();
  EXPECT_TRUE(errors.contains(
      u"Pobrany plik PUSTY.KXF nie jest poprawnym modułem formularza i został usunięty."_s))
      << errors.toStdString();
}

TEST_F(FormsServer, AddressesOffTheServerAndUnknownFormsAreRefused) {
  // Four answers that give no file to fetch: an address on another server, a file on the right
  // server that is no module, an answer without its second line, and a second line without an
  // address.
  server.Route(Target(ModuleQuestion(u"ELSEWHERE"_s, u"ID1"_s)),
               blankor::test::TResponse{.body = "OK\r\n0,https://other.test/pliki/x.kxf,0\r\n"});
  server.Route(Target(ModuleQuestion(u"NOTAMODULE"_s, u"ID1"_s)),
               blankor::test::TResponse{.body = "OK\r\n0," + server.Url(u"/pliki/x.so"_s).toUtf8() +
                                                "\r\n"});
  server.Route(Target(ModuleQuestion(u"ONELINE"_s, u"ID1"_s)),
               blankor::test::TResponse{.body = "OK"});
  server.Route(Target(ModuleQuestion(u"NOADDRESS"_s, u"ID1"_s)),
               blankor::test::TResponse{.body = "OK\r\n0"});
  auto manager = Manager();
  Download(*manager, u"ELSEWHERE\r\nNOTAMODULE\r\nONELINE\r\nNOADDRESS"_s);
  const QStringList errors = Errors(*manager);
  // One message for each symbol: a refused answer does not stop the ones after it, unlike a server
  // that gives no answer.
  EXPECT_EQ(errors.size(), 4) << errors.join(u'\n').toStdString();
  EXPECT_TRUE(errors.contains(u"Nie można uzyskać informacji o formularzu o symbolu ONELINE."_s));
  EXPECT_TRUE(errors.contains(u"Wystapił błąd w informacji o formularzu o symbolu NOADDRESS."_s));
  EXPECT_TRUE(QDir(Folder()).entryList(QDir::Files).isEmpty());
}

TEST_F(FormsServer, RedirectedQuestionIsNotFollowed) {
  const QByteArray list = "naglowek\r\nPIT-99,PIT,a,b,c,PIT99\r\n";
  server.Route("/elsewhere", blankor::test::TResponse{.body = Packed(list)});
  // The redirect stays on the same server and even carries a good list in its own body. Neither
  // that body nor the one at the new address may be used.
  server.Route(
      Target(FormsListQuestion(u"ID1"_s)),
      blankor::test::TResponse{.status = 302,
                               .reason = "Found",
                               .body = Packed(list),
                               .headers = {{"Location", server.Url(u"/elsewhere"_s).toLatin1()}}});
  auto manager = Manager();
  Reload(*manager, TUpdateType::ut_now, TUpdateType::ut_now);
  EXPECT_EQ(manager->GetFormCount(), 0);
  EXPECT_TRUE(
      Errors(*manager).contains(u"Nie powiodła się aktualizacja listy formularzy z internetu."_s));
  // The request log shows that the second address was not asked, which the empty list of forms
  // alone would not prove.
  EXPECT_FALSE(server.Requests().contains("GET /elsewhere HTTP/1.1"));
}

TEST_F(FormsServer, NoAnswerAbandonsTheDownload) {
  FormsServerSettings().BaseUrl = u"http://127.0.0.1:1/"_s;
  auto manager = Manager();
  Download(*manager, u"A\r\nB"_s);
  const QStringList errors = Errors(*manager);
  // Two symbols but one message: after the first question fails to connect, the second is not
  // tried.
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].startsWith(u"Nie można uzyskać połączenia z serwerem."_s));
  // An empty list of symbols asks nothing, so the unreachable server does not matter and the
  // message of the download before is gone.
  Download(*manager, QString());
  EXPECT_TRUE(Errors(*manager).isEmpty());
}

TEST_F(FormsServer, VersionListIsReadFromItsPackedAnswer) {
  server.Route(Target(VersionListQuestion(u"BLANKOR"_s, u"ID1"_s)),
               blankor::test::TResponse{
                   .body = Packed("99.1.0.0,setup.exe,Nowa wersja,1545666560,BLANKOR\r\n")});
  core::TListVersions versions;
  QString failure;
  // On success the cause stays empty, so a caller may show it whenever it is not.
  EXPECT_TRUE(DownloadVersionList(u"BLANKOR"_s, u"ID1"_s, versions, {}, failure));
  EXPECT_EQ(versions.Count(), 1);
  EXPECT_EQ(failure, QString());
  // An empty text still packs into a sound zlib stream. Unpacking succeeds, and it is the list
  // without versions that makes the call fail.
  server.Route(Target(VersionListQuestion(u"EMPTY"_s, u"ID1"_s)),
               blankor::test::TResponse{.body = Packed("")});
  EXPECT_FALSE(DownloadVersionList(u"EMPTY"_s, u"ID1"_s, versions, {}, failure));
  EXPECT_EQ(failure, u"Serwer nie podał listy wersji programu."_s) << "the cause, not a guess";
}

}  // namespace
}  // namespace blankor::modules::test
