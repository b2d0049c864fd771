// The catalogue over a forms folder of copies of the sample modules: the
// forms it lists with their versions and flags, the stored cache text, the
// module cache, packed modules and damaged files.
#include <gtest/gtest.h>
#include <utime.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>

#include "catalogue/module_archive.h"
#include "catalogue/module_cache.h"
#include "catalogue_fixture.h"
#include "platform/message_box.h"

namespace blankor::modules::test {
namespace {

using namespace Qt::StringLiterals;

// The positions of the unpacking steps a scan reports.
class TUnpackingSteps
    : public core::Implements<core::TKemoLibInterfacedObject, IPelvor_UpdateProgress> {
 public:
  // Leaves both reference flags as the caller set them and keeps a position only when Unpacking is
  // set, so the size of `positions` counts the unpacking steps and nothing else the scan reports.
  void Work(bool, bool Unpacking, bool&, int32_t, int32_t Position, bool&) override {
    if (Unpacking)
      positions.push_back(Position);
  }
  std::vector<int32_t> positions;
};

// GoogleTest builds a new object for each test, so each test gets its own temporary folder and
// store, and the catalogue is shut down after its body has released the managers held there.
class FolderCatalogue : public ::testing::Test, public CatalogueTest {
 protected:
  // What the forms folder's own folder holds.
  QStringList BesideTheFolder() const {
    // Hidden entries are listed too, so an unpacking folder or lock left behind under a dotted
    // name would show up. After a scan that cleaned up, "forms" is the one entry expected.
    return QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
  }
  // The files are numbered in the order of SampleModules: PIT-PROBNY becomes MODUL1.KXF and
  // VAT-PROBNY becomes MODUL5.KXF. Tests that look a form up by its file name depend on that
  // order.
  void CopyAllSamples() {
    int n = 0;
    for (const auto& [symbol, path] : SampleModules())
      Copy(path, u"MODUL%1.KXF"_s.arg(++n));
  }
};

TEST_F(FolderCatalogue, ListsEveryModuleWithItsVersionAndFamilyFlags) {
  CopyAllSamples();
  auto manager = Manager();
  EXPECT_EQ(manager->GetFormCount(), 0) << "nothing before the first Reload";
  Reload(*manager);
  ASSERT_EQ(manager->GetFormCount(), 5) << Errors(*manager).join(u'\n').toStdString();

  const auto form = [&](const char* symbol) {
    return manager->Get_FormBySymbol(QString::fromLatin1(symbol));
  };
  // The symbol is given in small letters here and in capitals below, and both must find the form.
  // The ASSERT also guards the dereferences that follow.
  ASSERT_TRUE(form("pit-probny"));
  EXPECT_EQ(form("PIT-PROBNY")->GetIntVersion(), 2);
  EXPECT_TRUE(form("PIT-PROBNY")->GetOffLine());
  EXPECT_EQ(form("PIT-PROBNY")->GetShortTitle(), u"PIT-próbny"_s);
  EXPECT_EQ(form("PIT-PROBNY")->GetGroupSymbol(), u"PIT"_s);
  EXPECT_EQ(form("PIT-PROBNY")->ModuleVersionActual(), TModuleVersionActual::mva_aktualny);
  // 10001: version 1, not current.
  EXPECT_EQ(form("PIT-PROBNY-1")->GetIntVersion(), 1);
  EXPECT_FALSE(form("PIT-PROBNY-1")->GetCurrent());
  // -7: version 7 of the test kind, the highest of its family.
  EXPECT_EQ(form("PIT-PROBNY-T")->GetIntVersion(), 7);
  EXPECT_TRUE(form("PIT-PROBNY-T")->GetTestVersion());
  EXPECT_TRUE(form("PIT-PROBNY-T")->GetLastCurrent());
  EXPECT_FALSE(form("PIT-PROBNY-3")->GetCurrent());
  EXPECT_FALSE(form("PIT-PROBNY-3")->GetLastCurrent());
  // A family of its own, marked hidden by its "-"; it is the last group of
  // the walk and is closed like the others.
  EXPECT_EQ(form("VAT-PROBNY")->GetGroupSymbol(), u"VAT"_s);
  EXPECT_TRUE(form("VAT-PROBNY")->GetHiddenModule());
  EXPECT_TRUE(form("VAT-PROBNY")->GetLastCurrent());
  EXPECT_TRUE(form("VAT-PROBNY")->GetCurrent());
  // Sections from the module's groups and subgroups.
  ASSERT_EQ(form("PIT-PROBNY")->GetSectionCount(), 2);
  EXPECT_EQ(form("PIT-PROBNY")->Get_Sections(0)->GetName(), u"Podatki"_s);

  // The file name is matched without regard to letter case, like the symbol. A name with no form
  // gives null, and so does index 5, one past the last of the five forms, which are numbered 0 to
  // 4.
  EXPECT_EQ(manager->Get_FormByModuleName(u"modul1.kxf"_s)->GetSymbol(), u"PIT-PROBNY"_s);
  EXPECT_FALSE(manager->Get_FormByModuleName(u"MODUL9"_s));
  EXPECT_FALSE(manager->Get_Forms(5));
}

TEST_F(FolderCatalogue, TheSameFolderInOtherLetterCaseGivesTheSameManager) {
  auto first = Manager();
  // The first manager is still held, so the second call has something to find. The upper-case path
  // is not scanned here, so it need not exist on a disk that tells letter case apart.
  auto second = Manager(Folder().toUpper());
  EXPECT_EQ(first.get(), second.get());
}

TEST_F(FolderCatalogue, ShutDownWarnsOfAManagerStillHeldAndEmptiesIt) {
  Copy(SampleModules()[0].second, u"A.KXF"_s);
  auto manager = Manager();
  Reload(*manager);
  ASSERT_EQ(manager->GetFormCount(), 1);
  // Has to stand before the shutdown, so that the warning is caught here instead of being shown to
  // someone.
  platform::ScriptedMessageBoxes boxes;
  ShutDownFormsCatalogue();
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].caption, u"UWAGA błąd aplikacji"_s);
  // The held pointer stays usable after the shutdown and simply lists nothing. The fixture's
  // destructor shuts the catalogue down a second time, once this pointer is gone.
  EXPECT_EQ(manager->GetFormCount(), 0);
}

TEST_F(FolderCatalogue, CacheTextIsStoredAndAnUnchangedFolderIsReadFromIt) {
  CopyAllSamples();
  auto manager = Manager();
  Reload(*manager);
  // One reload saves the text once, however many modules it read: five here.
  ASSERT_EQ(stored->saves, 1);
  const QString text = stored->texts.at(Folder());
  EXPECT_TRUE(text.contains(u"MODUL1.KXF=SY=PIT-PROBNY,OL=1"_s)) << text.toStdString();

  // Damage the stored caption: an unchanged folder is listed from the text
  // without reading the module again.
  QString edited = text;
  // The new caption is in the stored text alone, while the module still says PIT-próbny. Whichever
  // of the two the form shows therefore tells where the catalogue read it.
  edited.replace(u"ST=PIT-próbny"_s, u"ST=Z-pamięci"_s);
  stored->texts[Folder()] = edited;
  Reload(*manager, TUpdateType::ut_planned);
  EXPECT_EQ(manager->Get_FormBySymbol(u"PIT-PROBNY"_s)->GetShortTitle(), u"Z-pamięci"_s);

  // A file whose size changed is read again.
  QFile file(QDir(Folder()).filePath(u"MODUL1.KXF"_s));
  // One byte added at the end changes the size and leaves the module loadable, so its own caption
  // must replace the edited one.
  ASSERT_TRUE(file.open(QIODevice::Append));
  file.write("x");
  file.close();
  Reload(*manager, TUpdateType::ut_now);
  EXPECT_EQ(manager->Get_FormBySymbol(u"PIT-PROBNY"_s)->GetShortTitle(), u"PIT-próbny"_s);
}

TEST_F(FolderCatalogue, AddedModuleJoinsAndTheOthersStayPresent) {
  Copy(SampleModules()[0].second, u"A.KXF"_s);
  auto manager = Manager();
  Reload(*manager);
  IMainFormXJQMan_ver1_1* raw = nullptr;
  ASSERT_EQ(manager->QueryInterface(IMainFormXJQMan_ver1_1::IID, reinterpret_cast<void**>(&raw)),
            S_OK);
  // QueryInterface hands over a reference of its own. The smart pointer takes another, and the
  // release on the next line gives the first one back, so `added` is left with exactly one.
  IntfPtr<IMainFormXJQMan_ver1_1> added(raw);
  raw->_Release();
  void* base = nullptr;
  // Asking the newer interface for the older one must lead back to the very pointer `manager`
  // holds: both belong to one object.
  ASSERT_EQ(added->QueryInterface(IMainFormXJQMan_ver1_0::IID, &base), S_OK);
  EXPECT_EQ(base, static_cast<void*>(manager.get()));
  // Gives back the reference taken through `base`. It may be released through `manager` because
  // both pointers were just compared and are the same object.
  manager->_Release();
  EXPECT_FALSE(added->AddModule(u"B.KXF"_s, false, nullptr)) << "not in the folder yet";
  Copy(SampleModules()[4].second, u"B.KXF"_s);
  EXPECT_TRUE(added->AddModule(u"B.KXF"_s, false, nullptr));
  ASSERT_EQ(manager->GetFormCount(), 2);
  EXPECT_TRUE(manager->Get_FormBySymbol(u"VAT-PROBNY"_s)->GetOffLine());
  // The call named B.KXF alone. The form listed before it must keep its off-line flag and not be
  // taken for one whose file has gone.
  EXPECT_TRUE(manager->Get_FormBySymbol(u"PIT-PROBNY"_s)->GetOffLine());
}

TEST_F(FolderCatalogue, DamagedModuleIsReportedAndSkipped) {
  Copy(SampleModules()[0].second, u"GOOD.KXF"_s);
  // Plain text under a module's name. The good module beside it shows that one damaged file does
  // not stop the scan of the others.
  WriteFile(QDir(Folder()).filePath(u"BROKEN.KXF"_s), "not a library");
  auto manager = Manager();
  Reload(*manager);
  EXPECT_EQ(manager->GetFormCount(), 1);
  EXPECT_TRUE(Errors(*manager).contains(
      u"Plik BROKEN.KXF nie jest poprawnym modułem formularza i został pominięty."_s));
}

TEST_F(FolderCatalogue, ModuleCacheKeepsTheNewestModulesOfItsSize) {
  CopyAllSamples();
  auto manager = Manager();
  Reload(*manager);
  // With room for two, opening three modules in turn pushes out the first: after PIT-PROBNY,
  // PIT-PROBNY-3 and VAT-PROBNY the cache holds the last two.
  manager->SetFormBuffer(2);
  for (const char* symbol : {"PIT-PROBNY", "PIT-PROBNY-3", "VAT-PROBNY"}) {
    auto doc = manager->Get_FormBySymbol(QString::fromLatin1(symbol))->GetDataDoc();
    ASSERT_TRUE(doc) << symbol;
  }
  EXPECT_EQ(CachedModuleCount(), 2);
  EXPECT_TRUE(CachedModule(u"VAT-PROBNY"_s));
  EXPECT_FALSE(CachedModule(u"PIT-PROBNY"_s));
  // Making the cache smaller drops modules at once, without waiting for the next one to be opened.
  // Of the two held, the more recent VAT-PROBNY stays.
  manager->SetFormBuffer(1);
  EXPECT_EQ(CachedModuleCount(), 1);
  EXPECT_TRUE(CachedModule(u"VAT-PROBNY"_s));
  manager->SetFormBuffer(0);
  EXPECT_EQ(CachedModuleCount(), 0);
  // Without a cache every document opens its module anew.
  EXPECT_TRUE(manager->Get_FormBySymbol(u"PIT-PROBNY"_s)->GetDataDoc());
  EXPECT_EQ(CachedModuleCount(), 0);
}

TEST_F(FolderCatalogue, ArchiveBringsOnlyModuleFilesIntoTheFolder) {
  const QByteArray module = ReadFile(SampleModules()[0].second);
  // Folders in member names are dropped: inner/A.KXF arrives as A.KXF, and ../../ESCAPE.KXF lands
  // inside the forms folder under its bare name. The help page is taken along with the modules,
  // while run.sh has no extension the catalogue accepts.
  WriteFile(QDir(Folder()).filePath(u"PACK.KXZ"_s), MakeArchive({{u"inner/A.KXF"_s, module},
                                                                 {u"../../ESCAPE.KXF"_s, module},
                                                                 {u"pomoc.htm"_s, "<html/>"},
                                                                 {u"run.sh"_s, "#!/bin/sh"}}));
  auto manager = Manager();
  Reload(*manager);
  const QDir folder(Folder());
  EXPECT_TRUE(folder.exists(u"A.KXF"_s));
  EXPECT_TRUE(folder.exists(u"ESCAPE.KXF"_s));
  EXPECT_TRUE(folder.exists(u"pomoc.htm"_s));
  EXPECT_FALSE(folder.exists(u"run.sh"_s));
  EXPECT_FALSE(folder.exists(u"PACK.KXZ"_s)) << "a whole archive is deleted";
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"ESCAPE.KXF"_s)));
  // Both files hold the same module with the same symbol, yet they are counted as two forms.
  EXPECT_EQ(manager->GetFormCount(), 2) << Errors(*manager).join(u'\n').toStdString();
}

TEST_F(FolderCatalogue, ArchiveLeavesOnlyTheModulesThatLoadAndTheirFiles) {
  const QByteArray module = ReadFile(SampleModules()[0].second);
  QByteArray noise(64 << 10, '\0');
  // The fixed seed makes the same bytes in every run, so the packed size, and with it the ratio
  // the catalogue checks, does not vary. The count is in 32-bit words: 65536 bytes are 16384 of
  // them.
  QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
  const auto refused = [](const char* name) {
    return u"Plik %1 z archiwum PACK.KXZ nie jest poprawnym modułem formularza i został usunięty."_s
        .arg(QString::fromLatin1(name));
  };
  const auto withheld = [](const char* name) {
    return u"Plik %1 z archiwum PACK.KXZ nie został zainstalowany: w archiwum nie ma poprawnego "
           u"modułu formularza."_s.arg(QString::fromLatin1(name));
  };
  // Each case gives the archive's members, the files left in the folder sorted by name, and the
  // errors in the order they are reported. In the second case about 4.06 MiB unpack from a little
  // over 64 KiB, some 60 times more, so the ratio does not refuse the archive. It is the lack of
  // any module that loads which takes the PDF away too.
  const struct {
    std::vector<std::pair<QString, QByteArray>> members;
    QStringList kept;
    QStringList errors;
  } archives[] = {
      {{{u"A.KXF"_s, module}, {u"ZLY.KXF"_s, "nie moduł"}, {u"pomoc.htm"_s, "<html/>"}},
       {u"A.KXF"_s, u"pomoc.htm"_s},
       {refused("ZLY.KXF")}},
      // Incompressible padding buying room for zeros within the bounds.
      {{{u"SZUM.PDF"_s, noise}, {u"ZERA.KXF"_s, QByteArray(4 << 20, '\0')}},
       {},
       {refused("ZERA.KXF"), withheld("SZUM.PDF")}},
  };
  for (const auto& [members, kept, errors] : archives) {
    // Each case starts from an empty folder and an empty store. Otherwise the files or the cache
    // text of the case before could supply a form this archive did not bring.
    QDir(Folder()).removeRecursively();
    QDir().mkpath(Folder());
    stored->texts.clear();
    WriteFile(QDir(Folder()).filePath(u"PACK.KXZ"_s), MakeArchive(members));
    auto manager = Manager();
    IntfPtr<TUnpackingSteps> steps(core::New<TUnpackingSteps>());
    manager->Reload(TUpdateType::ut_now, true, TUpdateType::ut_none, steps.get(),
                    dir.filePath(u"temp"_s), u"ID1"_s);
    // Three members give four positions and two give three. Members that are refused later are
    // counted as well.
    EXPECT_EQ(steps->positions.size(), members.size() + 1)
        << "a step for every file of the archive";
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files, QDir::Name), kept);
    EXPECT_EQ(BesideTheFolder(), QStringList{u"forms"_s});
    EXPECT_EQ(Errors(*manager), errors);
    EXPECT_EQ(manager->GetFormCount(), kept.isEmpty() ? 0 : 1);
    // The second scan finds the archive gone and just the kept files in place, so it has nothing
    // to complain of. A refused file left in the folder would be reported here.
    Reload(*manager);
    EXPECT_TRUE(Errors(*manager).isEmpty()) << Errors(*manager).join(u'\n').toStdString();
  }
}

TEST_F(FolderCatalogue, DamagedArchiveStaysAndIsReported) {
  QByteArray archive = MakeArchive({{u"A.KXF"_s, ReadFile(SampleModules()[0].second)}});
  // A 7-Zip archive keeps its table of contents at the end, so the first half alone cannot be read
  // as an archive.
  archive.truncate(archive.size() / 2);
  WriteFile(QDir(Folder()).filePath(u"BAD.KXZ"_s), archive);
  auto manager = Manager();
  Reload(*manager);
  EXPECT_TRUE(QDir(Folder()).exists(u"BAD.KXZ"_s));
  // The archive is kept for the user, but nothing from it may have reached the folder.
  EXPECT_FALSE(QDir(Folder()).exists(u"A.KXF"_s));
  const QStringList errors = Errors(*manager);
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].startsWith(u"Nie można rozpakować archiwum BAD.KXZ"_s))
      << errors[0].toStdString();
}

TEST_F(FolderCatalogue, ArchivePastTheBoundsOfAModuleArchiveLeavesNothingWritten) {
  const QByteArray module = ReadFile(SampleModules()[0].second);
  std::vector<std::pair<QString, QByteArray>> many;
  // 300 small files pass the bound of 256 by number alone; their sizes play no part.
  for (int i = 0; i < 300; ++i)
    many.push_back({u"POMOC%1.HTM"_s.arg(i), "x"});
  // Two of these make 258 MiB, just past the 256 MB of the whole. Beside 3 MiB of noise that is
  // roughly 87 times the packed size, still under the ratio of 100, so the bound on the stream is
  // the one that answers.
  const QByteArray big(129 << 20, '\0');
  // Random bytes do not pack: beside them the big files keep within the
  // packing ratio and meet the bound of the whole.
  QByteArray noise(3 << 20, '\0');
  QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
  // Every case is built to meet one bound and keep clear of the others. Three PDFs of 12 MiB reach
  // 24 MiB after the second and 36 after the third, so P3.PDF is the one named as passing 32 MB.
  // In the last case 5 << 19 is 2.5 MiB: one such file with 32 KiB of noise is about 81 times the
  // noise, both together about 161 times, so the ratio has to be taken over the whole archive.
  const struct {
    std::vector<std::pair<QString, QByteArray>> members;
    QString reason;
  } archives[] = {
      {many, u"archiwum zawiera ponad 256 plików"_s},
      // One folder of them all, past what any one file may be.
      {{{u"A.KXF"_s, module}, {u"SZUM.PDF"_s, noise}, {u"DUZY1.KXF"_s, big}, {u"DUZY2.KXF"_s, big}},
       u"archiwum zapowiada strumień ponad 256 MB"_s},
      // Each within its bound, not all together.
      {{{u"A.KXF"_s, module},
        {u"SZUM.KXF"_s, noise.left(512 << 10)},
        {u"P1.PDF"_s, QByteArray(12 << 20, '\0')},
        {u"P2.PDF"_s, QByteArray(12 << 20, '\0')},
        {u"P3.PDF"_s, QByteArray(12 << 20, '\0')}},
       u"pliki dołączone do modułów przekraczają razem 32 MB (przekroczone przy pliku P3.PDF)"_s},
      // A module's other files stay in the folder: each within a few MB.
      {{{u"A.KXF"_s, module}, {u"A.PDF"_s, noise.left(512 << 10) + QByteArray(17 << 20, '\0')}},
       u"plik A.PDF jest zbyt duży"_s},
      {{{u"A.KXF"_s, module}, {u"A.KOR"_s, QByteArray(2 << 20, 'k')}},
       u"plik A.KOR jest zbyt duży"_s},
      {{{u"A.KXF"_s, module}, {u"ZERA.KXF"_s, QByteArray(64 << 20, '\0')}},
       u"rozpakowane pliki są ponad 100 razy większe od archiwum"_s},
      // Each within the packing ratio alone, not both together.
      {{{u"SZUM.PDF"_s, noise.left(32 << 10)},
        {u"ZERA1.PDF"_s, QByteArray(5 << 19, '\0')},
        {u"ZERA2.PDF"_s, QByteArray(5 << 19, '\0')}},
       u"rozpakowane pliki są ponad 100 razy większe od archiwum"_s},
  };
  for (const auto& [members, reason] : archives) {
    WriteFile(QDir(Folder()).filePath(u"PACK.KXZ"_s), MakeArchive(members));
    auto manager = Manager();
    Reload(*manager);
    // A.KXF is a good module in all but the first case, and still must not appear. An archive past
    // a bound is refused whole, not cut down to the part that fits.
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList{u"PACK.KXZ"_s})
        << reason.toStdString();
    EXPECT_EQ(BesideTheFolder(), QStringList{u"forms"_s});
    // The errors are kept in a variable because the checks below need the same list several times.
    const QStringList errors = Errors(*manager);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0],
              u"Nie można rozpakować archiwum PACK.KXZ (%1). Archiwum zostaje w folderze "
              u"formularzy."_s.arg(reason))
        << errors[0].toStdString();
  }
}

TEST_F(FolderCatalogue, RefusedArchiveIsSaidOnceWhileItStaysAsItWas) {
  const QString path = QDir(Folder()).filePath(u"BAD.KXZ"_s);
  WriteFile(path, "no archive at all");
  auto manager = Manager();
  Reload(*manager);
  // The first scan names the archive. The second one meets the same unchanged file and stays
  // silent, though the file is still in the folder.
  EXPECT_EQ(Errors(*manager).size(), 1);
  Reload(*manager);
  EXPECT_EQ(Errors(*manager), QStringList{}) << "said again at the next scan";
  EXPECT_TRUE(QFileInfo::exists(path));
  // Another archive under its name is read.
  WriteFile(path, MakeArchive({{u"A.KXF"_s, ReadFile(SampleModules()[0].second)}}));
  Reload(*manager);
  EXPECT_TRUE(QDir(Folder()).exists(u"A.KXF"_s));
  EXPECT_FALSE(QFileInfo::exists(path));
}

// What a killed unpacking left beside the forms folder goes at the next
// scan; the folder of a live one, or one just made, stays.
TEST_F(FolderCatalogue, ScanSweepsTheUnpackingFoldersOfAKilledUnpacking) {
  // Lays out a folder as an interrupted unpacking would leave it: beside the forms folder, named
  // after it with ".kxz-" and a suffix, and holding a half-written module.
  const auto unpacking = [this](const QString& name) {
    const QString path = dir.filePath(u"forms.kxz-"_s + name);
    EXPECT_TRUE(QDir().mkpath(path));
    WriteFile(QDir(path).filePath(u"A.KXF"_s), "half written");
    return path;
  };
  const QString lockless = unpacking(u"AAAAAA"_s);
  // An hour back, to set this folder apart from the one made just now; neither has a lock. The
  // time is set after the file was written, since writing into a folder renews its time.
  const time_t old = QDateTime::currentSecsSinceEpoch() - 3600;
  const utimbuf times{old, old};
  ASSERT_EQ(utime(QFile::encodeName(lockless).constData(), &times), 0);
  // The lock of a process that is gone.
  const QString dead = unpacking(u"BBBBBB"_s);
  // A process that has started and ended supplies a process number that no longer belongs to a
  // running one.
  QProcess gone;
  gone.start(u"true"_s, {});
  ASSERT_TRUE(gone.waitForStarted());
  const qint64 pid = gone.processId();
  ASSERT_TRUE(gone.waitForFinished());
  {
    // QLockFile writes the process number on the first line and names the program and the computer
    // below it. A real lock is taken, its text read while it is held, because unlocking deletes
    // the file, and then written back with the first line exchanged. The other lines still fit
    // this computer, so the lock is judged by its process.
    QLockFile lock(QDir(dead).filePath(u".lock"_s));
    ASSERT_TRUE(lock.tryLock(0));
    QFile file(QDir(dead).filePath(u".lock"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    lock.unlock();
    text.replace(0, text.indexOf('\n'), QByteArray::number(pid));
    WriteFile(QDir(dead).filePath(u".lock"_s), text);
  }
  const QString live = unpacking(u"CCCCCC"_s);
  // Held by the test's own process for the whole scan, so this folder counts as in use.
  QLockFile held(QDir(live).filePath(u".lock"_s));
  ASSERT_TRUE(held.tryLock(0));
  const QString fresh = unpacking(u"DDDDDD"_s);
  auto manager = Manager();
  Reload(*manager);
  // The dead folder is as new as the last two, so it goes because of its lock and not its age. The
  // last folder has no lock and stays because it was just made.
  EXPECT_FALSE(QFileInfo::exists(lockless));
  EXPECT_FALSE(QFileInfo::exists(dead));
  EXPECT_TRUE(QFileInfo::exists(QDir(live).filePath(u"A.KXF"_s)));
  EXPECT_TRUE(QFileInfo::exists(QDir(fresh).filePath(u"A.KXF"_s)));
}

// A scan beside an unpacking that has run long leaves its folder, which
// its lock holds, to it.
TEST_F(FolderCatalogue, ScanBesideALongUnpackingLeavesItsFolder) {
  // The archive lies beside the forms folder, not in it, so the check at the end also shows that
  // it was removed after a full unpacking.
  const QString archive = dir.filePath(u"PACK.KXZ"_s);
  WriteFile(archive, MakeArchive({{u"A.KXF"_s, "module"}, {u"A.PDF"_s, "pdf"}}));
  bool swept = false;
  const TArchiveResult result =
      ExtractModuleArchive(archive, Folder(), true, [&](const QString& unpacked) {
        // The call-back runs in the middle of the unpacking, and the folder of the file it is
        // given is the unpacking folder. With its time set an hour back, nothing but the lock
        // keeps the sweep from taking it.
        const QString folder = QFileInfo(unpacked).absolutePath();
        const time_t old = QDateTime::currentSecsSinceEpoch() - 3600;
        const utimbuf times{old, old};
        EXPECT_EQ(utime(QFile::encodeName(folder).constData(), &times), 0);
        SweepUnpackingFolders(Folder());
        swept = true;
        // Answers whether the file outlived the sweep. The contents are no real module, so it is
        // this answer that lets A.KXF through.
        return QFileInfo::exists(unpacked);
      });
  ASSERT_TRUE(swept);
  EXPECT_TRUE(result.ok) << result.failure.toStdString();
  EXPECT_EQ(result.names, (QStringList{u"A.KXF"_s, u"A.PDF"_s}));
  EXPECT_EQ(result.moveErrors, QStringList{});
  EXPECT_EQ(ReadFile(QDir(Folder()).filePath(u"A.PDF"_s)), "pdf");
  EXPECT_EQ(BesideTheFolder(), QStringList{u"forms"_s});
}

TEST_F(FolderCatalogue, DamagedStoredTextIsReadFromTheFolderAnew) {
  Copy(SampleModules()[0].second, u"A.KXF"_s);
  // Sections nested 20000 deep, for a file the folder does not hold. The planned reload would take
  // the forms from the text, but has to give it up, say so and list A.KXF from the folder.
  stored->texts[Folder()] = u"B.KXF=SY=B,SE="_s + u"<SE>a"_s.repeated(20000) + u"\r\n"_s;
  auto manager = Manager();
  Reload(*manager, TUpdateType::ut_planned);
  EXPECT_EQ(manager->GetFormCount(), 1);
  EXPECT_TRUE(Errors(*manager).join(u'\n').contains(u"jest uszkodzona"_s));
  // The damaged text has been replaced by a newly written one, so the next reload does not meet it
  // again.
  EXPECT_FALSE(stored->texts[Folder()].contains(u"<SE>a<SE>a"_s));
}

TEST_F(FolderCatalogue, FolderTimeIsTheOneBeforeTheScan) {
  WriteFile(QDir(Folder()).filePath(u"PACK.KXZ"_s),
            MakeArchive({{u"A.KXF"_s, ReadFile(SampleModules()[0].second)}}));
  const QDateTime before(QDate(2020, 1, 2), QTime(3, 4, 5));
  const utimbuf times{before.toSecsSinceEpoch(), before.toSecsSinceEpoch()};
  // Set after the archive was written, because adding a file would move the folder's time to now.
  // The scan does just that when it unpacks A.KXF, so the 2020 time can be stored only if it was
  // read beforehand.
  ASSERT_EQ(utime(QFile::encodeName(Folder()).constData(), &times), 0);
  auto manager = Manager();
  Reload(*manager);
  ASSERT_TRUE(QDir(Folder()).exists(u"A.KXF"_s)) << "the scan changed the folder";
  EXPECT_TRUE(stored->texts.at(Folder()).contains(u"\"2020-01-02 03:04:05\""_s))
      << stored->texts.at(Folder()).toStdString();
}

TEST(ModuleArchive, ListsTheBareNamesOfTheFilesItWouldTake) {
  // Folders are cut off, the extension is accepted in small letters too, and evil.exe is left out.
  // The order of the archive is kept.
  const auto names = ListArchiveData(
      MakeArchive({{u"a/b/X.KXF"_s, "1"}, {u"Y.kor"_s, "2"}, {u"evil.exe"_s, "3"}}));
  ASSERT_TRUE(names);
  EXPECT_EQ(*names, (QStringList{u"X.KXF"_s, u"Y.kor"_s}));
  // Unreadable data gives no list at all, which a caller can tell from an archive with nothing to
  // take.
  EXPECT_FALSE(ListArchiveData("garbage that is no archive"));
}

TEST(FormsCatalogue, OnlineUpdateIsDueOnAnotherDayOrAfterTwelveHours) {
  // Times are counted in days with the time of day as the fraction, so 46000 is a midnight and
  // 1/1440 is one minute.
  const double day = 46000;
  const double minute = 1.0 / 1440;
  EXPECT_TRUE(TMainFormXJQMan_ver1_0::OnlineUpdateDue(0, day));
  // One minute before midnight and one after it: two minutes apart, yet on different days, so the
  // update is due.
  EXPECT_TRUE(TMainFormXJQMan_ver1_0::OnlineUpdateDue(day - minute, day + minute));
  // Both times fall on one day, the first at 0.01 of it, or 14.4 minutes past midnight. After 12
  // hours 29 minutes the update is not yet due; after 13 hours it is.
  EXPECT_FALSE(
      TMainFormXJQMan_ver1_0::OnlineUpdateDue(day + 0.01, day + 0.01 + 12.5 / 24 - minute));
  EXPECT_TRUE(TMainFormXJQMan_ver1_0::OnlineUpdateDue(day + 0.01, day + 0.01 + 13.0 / 24));
}

}  // namespace
}  // namespace blankor::modules::test
