// A table the program holds whole while other programs cut it, append to it
// or save into it: through the road the program takes (the store hands the
// live data file out refreshed, then it is posted), every document the
// program holds whole and unchanged outlives what the disk lost.
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QThread>

#include "core/ini/fast_mem_ini_file.h"
#include "platform/exceptions.h"
#include "platform/message_box.h"
#include "store/data_file.h"
#include "store/db_manager.h"
#include "support/full_disk.h"

namespace blankor::store {
namespace {

using namespace Qt::StringLiterals;
using TDocs = QMap<QString, QString>;

const QString kForm = u"PIT-37"_s;
const QString kTable = u"D_PIT-37.dta"_s;

// The store's data tables look at the disk again only after this pause.
void LetTheRefreshPausePass() {
  QThread::msleep(1'100);
}

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Put(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Where each section but the last ends, right after its blank line.
std::vector<qsizetype> SectionEnds(const QByteArray& bytes) {
  std::vector<qsizetype> ends;
  for (qsizetype at = bytes.indexOf("\r\n\r\n"); at >= 0 && at + 4 < bytes.size();
       at = bytes.indexOf("\r\n\r\n", at + 4))
    ends.push_back(at + 4);
  return ends;
}

TDocs DocsOf(IPelvor_DataFile& file) {
  TDocs docs;
  for (int32_t i = 0; i < file.DataDocCount(); ++i)
    docs.insert(file.GetDataDocs(i)->GetID(), file.GetDataDocs(i)->GetData());
  return docs;
}

IntfPtr<TPelvor_DBManager> OpenStore(const QString& dir) {
  return IntfPtr<TPelvor_DBManager>(core::New<TPelvor_DBManager>(
      u"Dane"_s, dir, u"Apl"_s, dir, u"Profil"_s, dir, false, false, false));
}

// What a program started now finds in a copy of the store's folder, and
// what it says is wrong with it.
QString FreshReaderFinds(const QString& dir, const TDocs& held) {
  QTemporaryDir copy;
  const QString data = copy.path() + u"/Dane/"_s;
  QDir().mkpath(data);
  for (const QString& name : QDir(dir + u"/Dane"_s).entryList({u"*.dta"_s}, QDir::Files))
    QFile::copy(dir + u"/Dane/"_s + name, data + name);
  const IntfPtr<IPelvor_DataFile> file = OpenStore(copy.path())->GetDataFile(kForm, {}, {});
  const TDocs found = DocsOf(*file);
  if (!file->DataOK())
    return u"the fresh reader finds damage: "_s + file->GetErrors();
  if (found != held)
    return u"the fresh reader finds %1 of the %2 documents held (%3 against %4)"_s.arg(found.size())
        .arg(held.size())
        .arg(QStringList(found.keys()).join(u','), QStringList(held.keys()).join(u','));
  return {};
}

// One store of six saved documents, as the program keeps it open.
struct THeldStore {
  explicit THeldStore(const QString& folder) : dir(folder), store(OpenStore(folder)) {
    const IntfPtr<IPelvor_DataFile> file = File();
    for (int i = 1; i <= 6; ++i)
      file->NewDataDoc(u"D%1"_s.arg(i), kForm)->SetData(u"dane dokumentu %1 "_s.arg(i).repeated(8));
    file->Post(false);
  }
  IntfPtr<IPelvor_DataFile> File() { return store->GetDataFile(kForm, {}, {}); }
  QString Table() const { return dir + u"/Dane/"_s + kTable; }
  // Changes one document and saves it; the error, if the save was refused.
  QString Save(const QString& id, const QString& data) {
    const IntfPtr<IPelvor_DataFile> file = File();
    file->DataDocByID(id)->SetData(data);
    try {
      file->Post(false);
    } catch (const platform::Exception& e) {
      return e.Message();
    }
    return {};
  }
  QString Check() { return FreshReaderFinds(dir, DocsOf(*File())); }

  QString dir;
  IntfPtr<TPelvor_DBManager> store;
};

// Another program cut the table right after a section's blank line; the
// program refreshes the file it holds, as the store hands it out, and saves
// one document: the cut copy goes aside and is told, and every document comes
// back whole.
TEST(HeldTableTest, ACutAtAnySectionEndLosesNoDocumentThroughTheProgramsRoad) {
  QTemporaryDir root;
  std::vector<std::unique_ptr<THeldStore>> stores;
  std::vector<QByteArray> cut;
  for (std::size_t k = 0;; ++k) {
    auto held = std::make_unique<THeldStore>(root.path() + u"/%1"_s.arg(k));
    const QByteArray whole = Bytes(held->Table());
    const std::vector<qsizetype> ends = SectionEnds(whole);
    ASSERT_GE(ends.size(), 7u);
    cut.push_back(whole.first(ends[k]));
    ASSERT_TRUE(Put(held->Table(), cut.back()));
    stores.push_back(std::move(held));
    if (k + 1 == ends.size())
      break;
  }
  LetTheRefreshPausePass();
  platform::ScriptedMessageBoxes boxes;
  for (std::size_t k = 0; k < stores.size(); ++k) {
    SCOPED_TRACE(cut[k].size());
    EXPECT_EQ(stores[k]->Save(u"D1"_s, u"zmienione"_s).toStdString(), "");
    EXPECT_EQ(Bytes(stores[k]->Table() + u".uszkodzony"_s), cut[k]);
    EXPECT_FALSE(QFile::exists(stores[k]->Table() + u".uszkodzony2"_s));
    EXPECT_EQ(DocsOf(*stores[k]->File()).size(), 6);
    EXPECT_EQ(stores[k]->Check().toStdString(), "");
  }
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(boxes.shown().size(), stores.size());
}

// A save refused after the cut takes back only its own change: the file is
// not read again as if it were new, so what the program held stays held and
// the next save writes it back.
TEST(HeldTableTest, ASaveRefusedAfterACutKeepsEveryDocumentHeld) {
  QTemporaryDir root;
  THeldStore held(root.path());
  const QByteArray whole = Bytes(held.Table());
  const QByteArray cut = whole.first(whole.indexOf("Data=", whole.indexOf("[Doc_D4]")) + 10);
  ASSERT_TRUE(Put(held.Table(), cut));
  LetTheRefreshPausePass();
  const TDocs before = DocsOf(*held.File());
  ASSERT_EQ(before.size(), 6);
  platform::ScriptedMessageBoxes boxes;
  {
    // Room for the cut copy aside, none for the table.
    const test::TNoRoomForWrites noRoom(static_cast<rlim_t>(cut.size() + 16));
    EXPECT_NE(held.Save(u"D2"_s, u"odmówione"_s), QString());
  }
  EXPECT_EQ(DocsOf(*held.File()), before);
  EXPECT_EQ(held.Save(u"D3"_s, u"zapisane"_s).toStdString(), "");
  EXPECT_EQ(held.Check().toStdString(), "");
  EXPECT_EQ(DocsOf(*held.File()).value(u"D2"_s), before.value(u"D2"_s));
}

// Runs the second instance of the program, a process of its own, which saves
// one document into the form.
QString SecondInstanceSaves(const QString& dataDir, const QString& prefix) {
  const QByteArray writer =
      (QCoreApplication::applicationDirPath() + u"/store_writer"_s).toLocal8Bit();
  const QByteArray dir = dataDir.toLocal8Bit();
  const QByteArray id = prefix.toLocal8Bit();
  const QByteArray form = kForm.toLocal8Bit();
  const pid_t child = ::fork();
  if (child == 0) {
    ::freopen("/dev/null", "w", stdout);
    const char* args[] = {writer.constData(), dir.constData(), id.constData(), "1",
                          form.constData(),   nullptr};
    ::execv(args[0], const_cast<char* const*>(args));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0
             ? QString()
             : u"the second instance ended with %1"_s.arg(status);
}

// The whole road for a store whose table another program cuts at `cutAt` of
// its bytes: refresh, a save refused on a full disk, a save, a cut with bytes
// appended and a removal, a cut inside a record that a second instance
// writes back as a well-formed section, and a close. After every save that
// succeeded a fresh reader finds exactly the documents the program holds.
struct TStep {
  THeldStore& held;
  QStringList& failures;
  void Expect(const QString& what, const QString& failure) {
    if (!failure.isEmpty())
      failures.append(held.dir.section(u'/', -1) + u": "_s + what + u": "_s + failure);
  }
};

using TCutAt = std::function<qsizetype(const QByteArray&)>;

QString RunSequences(const QString& dir, const std::vector<TCutAt>& cuts) {
  platform::ScriptedMessageBoxes boxes;
  QStringList failures;
  std::vector<std::unique_ptr<THeldStore>> stores;
  for (std::size_t k = 0; k < cuts.size(); ++k) {
    stores.push_back(std::make_unique<THeldStore>(dir + u"/%1"_s.arg(k)));
    const QByteArray whole = Bytes(stores[k]->Table());
    Put(stores[k]->Table(), whole.first(cuts[k](whole)));
  }
  LetTheRefreshPausePass();
  std::vector<TDocs> held;
  std::vector<QByteArray> secondWrote;
  for (std::unique_ptr<THeldStore>& store : stores) {
    held.push_back(DocsOf(*store->File()));
    TStep{*store, failures}.Expect(u"refresh"_s,
                                   held.back().size() == 6 ? QString() : u"documents lost"_s);
  }
  test::FillDisk(dir);
  for (std::size_t k = 0; k < stores.size(); ++k) {
    TStep step{*stores[k], failures};
    step.Expect(u"full disk"_s, stores[k]->Save(u"D2"_s, u"odmówione"_s).isEmpty()
                                    ? u"saved on a full disk"_s
                                    : QString());
    step.Expect(u"take-back"_s,
                DocsOf(*stores[k]->File()) == held[k] ? QString() : u"not as held"_s);
  }
  QFile::remove(dir + u"/filler"_s);
  for (std::size_t k = 0; k < stores.size(); ++k) {
    TStep step{*stores[k], failures};
    step.Expect(u"save"_s, stores[k]->Save(u"D3"_s, u"zapisane"_s));
    step.Expect(u"after the save"_s, stores[k]->Check());
    const QByteArray whole = Bytes(stores[k]->Table());
    Put(stores[k]->Table(), whole.first(cuts[k](whole)) + QByteArray(4096, '\0'));
    const IntfPtr<IPelvor_DataFile> file = stores[k]->File();
    file->RemoveDataDoc(file->DataDocByID(u"D4"_s).get());
    step.Expect(u"after the removal"_s, stores[k]->Check());
    const QByteArray written = Bytes(stores[k]->Table());
    const qsizetype data = written.indexOf("Data=", written.indexOf("[Doc_D5]"));
    Put(stores[k]->Table(), written.first(data + 12));
    step.Expect(u"second instance"_s, SecondInstanceSaves(stores[k]->dir + u"/Dane"_s, u"INNY"_s));
    secondWrote.push_back(Bytes(stores[k]->Table()));
  }
  LetTheRefreshPausePass();
  for (std::size_t k = 0; k < stores.size(); ++k) {
    TStep step{*stores[k], failures};
    step.Expect(u"save after the second instance"_s, stores[k]->Save(u"D1"_s, u"po drugim"_s));
    step.Expect(u"after the second instance"_s, stores[k]->Check());
    const TDocs docs = DocsOf(*stores[k]->File());
    for (const QString& id : {u"D5"_s, u"D6"_s, u"INNY_1"_s})
      if (!docs.contains(id))
        step.Expect(u"held"_s, id + u" missing"_s);
    held[k] = docs;
    // The well-formed table with the damaged record went aside, once.
    const QDir data(stores[k]->dir + u"/Dane"_s);
    int aside = 0;
    for (const QString& name : data.entryList({kTable + u".uszkodzony*"_s}, QDir::Files))
      aside += Bytes(data.filePath(name)) == secondWrote[k] ? 1 : 0;
    if (aside != 1)
      step.Expect(u"set aside"_s, u"%1 copies of the damaged table"_s.arg(aside));
  }
  for (std::size_t k = 0; k < stores.size(); ++k) {
    const QString folder = stores[k]->dir;
    stores[k].reset();
    if (const QString found = FreshReaderFinds(folder, held[k]); !found.isEmpty())
      failures.append(folder.section(u'/', -1) + u": after the close: "_s + found);
  }
  return failures.join(u'\n');
}

// Every section end of the table, and bytes inside lines picked at random
// once; a few stores to a small full disk.
TEST(HeldTableTest, EveryDocumentHeldOutlivesCutsRefusalsRemovalsAndASecondInstance) {
  std::vector<TCutAt> cuts;
  for (std::size_t k = 0; k < 13; ++k)
    cuts.push_back([k](const QByteArray& b) {
      const std::vector<qsizetype> ends = SectionEnds(b);
      return ends[k % ends.size()];
    });
  for (const double part : {0.07, 0.31, 0.58, 0.83, 0.97})
    cuts.push_back([part](const QByteArray& b) { return static_cast<qsizetype>(b.size() * part); });
  constexpr std::size_t kStoresToADisk = 6;
  for (std::size_t from = 0; from < cuts.size(); from += kStoresToADisk) {
    const std::vector<TCutAt> some(
        cuts.begin() + static_cast<std::ptrdiff_t>(from),
        cuts.begin() + static_cast<std::ptrdiff_t>(std::min(from + kStoresToADisk, cuts.size())));
    const std::optional<QString> failure =
        test::OnFullDisk([&](const QString& dir) { return RunSequences(dir, some); });
    if (!failure)
      GTEST_SKIP() << "no private mount namespace for a small full filesystem";
    EXPECT_EQ(failure->toStdString(), "") << "stores from " << from;
  }
}

}  // namespace
}  // namespace blankor::store
