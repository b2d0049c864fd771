#include "shell/saved_documents_deletion.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/ini/fast_mem_ini_file.h"
#include "store/db_manager.h"

namespace blankor::shell {
namespace {

using namespace Qt::StringLiterals;
using enum TKartotekaUserPermission;

class SavedDocumentsDeletionTest : public testing::Test {
 protected:
  SavedDocumentsDeletionTest() : store_(NewStore()) {}
  // The store of the test's folder, as another copy of the program opens it.
  IntfPtr<store::TPelvor_DBManager> NewStore() const {
    return IntfPtr<store::TPelvor_DBManager>(core::New<store::TPelvor_DBManager>(
        u"Blankor.DTA"_s, dir_.path() + u'/', u"Blankor.DTA"_s, dir_.path() + u'/',
        u"Blankor.DTA"_s, dir_.path() + u'/', false, false, false));
  }
  ~SavedDocumentsDeletionTest() override { core::TakeUnsavedIniChanges(); }

  // A stored document of context `context`; `block`=`line` as its one
  // extra data block when given.
  void Save(const QString& id, const QString& context, const QString& block = {},
            const QString& line = {}) {
    const IntfPtr<store::IPelvor_DataFile> file = store_->GetDataFile(u"PIT-37"_s, {}, context);
    const IntfPtr<store::IPelvor_DataDoc> doc = file->NewDataDoc(id, u"PIT-37"_s);
    doc->SetUserCaption(u"Dokument "_s + id);
    doc->SetDataAreaID(context);
    if (!block.isEmpty())
      doc->SetDataEx(block, line);
    file->Post(false);
  }
  bool Stored(const QString& id) {
    return store_->GetDataFile(u"PIT-37"_s, {}, u"*"_s)->DataDocByID(id) != nullptr;
  }

  QTemporaryDir dir_;
  IntfPtr<store::TPelvor_DBManager> store_;
};

// A save killed between the table and the index leaves an index row of a
// document the table does not hold; the table as loaded already is not
// loaded again, yet the delete takes the row away.
TEST_F(SavedDocumentsDeletionTest, ADeleteTakesAwayAnIndexRowWhoseTableDoesNotHoldIt) {
  Save(u"REAL"_s, u"FIRMA"_s);
  ASSERT_TRUE(Stored(u"REAL"_s));
  // Another copy of the program saves a document and is killed after the
  // index took it, before its table did: the table is as this one read it.
  const QString table = dir_.path() + u"/Blankor.DTA/D_PIT-37.dta"_s;
  QFile tableFile(table);
  ASSERT_TRUE(tableFile.open(QIODevice::ReadOnly));
  const QByteArray asRead = tableFile.readAll();
  tableFile.close();
  {
    const IntfPtr<store::TPelvor_DBManager> other = NewStore();
    const IntfPtr<store::IPelvor_DataFile> file = other->GetDataFile(u"PIT-37"_s, {}, u"*"_s);
    file->NewDataDoc(u"ORPHAN"_s, u"PIT-37"_s)->SetUserCaption(u"Sierota"_s);
    ASSERT_TRUE(file->Post(false));
  }
  ASSERT_TRUE(tableFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
  tableFile.write(asRead);
  tableFile.close();
  const IntfPtr<store::IPelvor_DataFileIndex> index = store_->GetDataFileIndex({}, u"*"_s);
  // The store reads the index again at most once a second.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return index->GetFormSymbol(u"ORPHAN"_s) == u"PIT-37"_s; }, 5000));

  const TSavedDocumentsDeletion deletion = DeleteSavedDocuments(
      *store_, {}, {u"ORPHAN"_s}, [](const QString&) { return kup_ReadWrite; });
  EXPECT_EQ(deletion.Deleted, QStringList{u"ORPHAN"_s});
  EXPECT_TRUE(index->GetFormSymbol(u"ORPHAN"_s).isEmpty()) << "the row is gone";
  EXPECT_TRUE(Stored(u"REAL"_s));
  EXPECT_FALSE(Stored(u"ORPHAN"_s));
  // Nothing of it comes back with the next save.
  Save(u"NEXT"_s, u"FIRMA"_s);
  const IntfPtr<store::TPelvor_DBManager> fresh = NewStore();
  EXPECT_FALSE(fresh->GetDataFile(u"PIT-37"_s, {}, u"*"_s)->DataDocByID(u"ORPHAN"_s));
  EXPECT_TRUE(fresh->GetDataFileIndex({}, u"*"_s)->GetFormSymbol(u"ORPHAN"_s).isEmpty());
}

TEST_F(SavedDocumentsDeletionTest, ApprovalMarksKeepDocumentsUnlessTheRightCoversThem) {
  Save(u"PLAIN"_s, u"FIRMA"_s);
  Save(u"SENT"_s, u"FIRMA"_s, u"EDeklaracje"_s, u"States=100,200"_s);
  Save(u"PRINTED"_s, u"FIRMA"_s, u"Print"_s, u"Approved=1"_s);
  Save(u"MARKED"_s, u"FIRMA"_s, u"UserSets"_s, u"DocApproved=1"_s);
  // Items that merely hold the digits are not the state "200".
  Save(u"NEAR"_s, u"FIRMA"_s, u"EDeklaracje"_s, u"States=1200,2001"_s);
  const QStringList all{u"PLAIN"_s, u"SENT"_s, u"PRINTED"_s, u"MARKED"_s, u"NEAR"_s};

  const TSavedDocumentsDeletion create =
      DeleteSavedDocuments(*store_, {}, all, [](const QString&) { return kup_Create; });
  EXPECT_EQ(create.Deleted, (QStringList{u"NEAR"_s, u"PLAIN"_s}));
  EXPECT_EQ(create.KeptApproved,
            (QStringList{u"Dokument MARKED"_s, u"Dokument PRINTED"_s, u"Dokument SENT"_s}));
  EXPECT_TRUE(create.KeptNoRight.isEmpty());
  EXPECT_FALSE(Stored(u"PLAIN"_s));
  EXPECT_TRUE(Stored(u"SENT"_s));

  const TSavedDocumentsDeletion approved = DeleteSavedDocuments(
      *store_, {}, all, [](const QString&) { return kup_DeleteAndModifyDocApproved; });
  EXPECT_EQ(approved.Deleted, (QStringList{u"MARKED"_s, u"PRINTED"_s, u"SENT"_s}))
      << "documents already gone are skipped";
  EXPECT_FALSE(Stored(u"SENT"_s));
}

TEST_F(SavedDocumentsDeletionTest, RightsAreThoseOfTheDocumentsContext) {
  Save(u"A"_s, u"FIRMA"_s);
  Save(u"B"_s, u"INNA"_s);
  const TSavedDocumentsDeletion result = DeleteSavedDocuments(
      *store_, {}, {u"A"_s, u"B"_s, u"MISSING"_s},
      [](const QString& c) { return c == u"FIRMA"_s ? kup_Create : kup_ReadWrite; });
  EXPECT_EQ(result.Deleted, QStringList{u"A"_s});
  EXPECT_EQ(result.KeptNoRight, QStringList{u"Dokument B"_s});
  EXPECT_TRUE(Stored(u"B"_s));
}

// A member of a set that the user may not delete keeps the whole set,
// named by the document chosen.
TEST_F(SavedDocumentsDeletionTest, AMemberTheUserMayNotDeleteKeepsTheWholeSet) {
  Save(u"MAIN"_s, u"FIRMA"_s);
  Save(u"SENT"_s, u"FIRMA"_s, u"EDeklaracje"_s, u"States=200"_s);
  Save(u"OTHER"_s, u"INNA"_s);
  const IntfPtr<store::IPelvor_DataFile> file = store_->GetDataFile(u"PIT-37"_s, {}, u"*"_s);
  file->DataDocByID(u"MAIN"_s)->SetChildDataDocsID(u"SENT;OTHER"_s);
  file->DataDocByID(u"SENT"_s)->SetParentDataDocsID(u"MAIN"_s);
  file->DataDocByID(u"OTHER"_s)->SetParentDataDocsID(u"MAIN"_s);
  ASSERT_TRUE(file->Post(false));
  const struct {
    TKartotekaUserPermission inOther;
    TKartotekaUserPermission inFirma;
    QStringList keptNoRight;
    QStringList keptApproved;
  } cases[] = {
      {kup_ReadWrite, kup_DeleteAndModifyDocApproved, {u"Dokument MAIN"_s}, {}},
      {kup_Create, kup_Create, {}, {u"Dokument MAIN"_s}},
  };
  for (const auto& c : cases) {
    const TSavedDocumentsDeletion result = DeleteSavedDocuments(
        *store_, {}, {u"MAIN"_s},
        [&c](const QString& context) { return context == u"INNA"_s ? c.inOther : c.inFirma; });
    EXPECT_TRUE(result.Deleted.isEmpty());
    EXPECT_EQ(result.KeptNoRight, c.keptNoRight);
    EXPECT_EQ(result.KeptApproved, c.keptApproved);
    for (const QString& id : {u"MAIN"_s, u"SENT"_s, u"OTHER"_s})
      EXPECT_TRUE(Stored(id)) << id.toStdString();
  }
  const TSavedDocumentsDeletion all = DeleteSavedDocuments(
      *store_, {}, {u"MAIN"_s}, [](const QString&) { return kup_DeleteAndModifyDocApproved; });
  EXPECT_EQ(all.Deleted, (QStringList{u"MAIN"_s, u"SENT"_s, u"OTHER"_s}));
  EXPECT_FALSE(Stored(u"OTHER"_s));
}

TEST(DeletionReportText, OneOrMoreNamesOfEachKind) {
  struct Case {
    TSavedDocumentsDeletion deletion;
    QString text;
  };
  const Case cases[] = {
      {{}, {}},
      {{{}, {u"X"_s}, {}},
       u"Dokument X\n\nnie został usunięty ponieważ użytkownik nie ma uprawnień do usuwania "
       u"dokumentów.\n\n"_s},
      {{{}, {u"X"_s, u"Y"_s}, {u"Z"_s, u"W"_s}},
       u"Poniższe dokumenty nie zostały usunięte ponieważ użytkownik nie ma uprawnień do "
       u"usuwania dokumentów.\n\nX\nY\n\n\nPoniższe dokumenty nie zostały usunięte ponieważ "
       u"użytkownik nie ma uprawnień do usuwania zatwierdzonych dokumentów.\n\nZ\nW\n"_s},
      {{{}, {}, {u"Z"_s}},
       u"Dokument Z\n\nnie został usunięty ponieważ użytkownik nie ma uprawnień do usuwania "
       u"zatwierdzonych dokumentów.\n\n"_s},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DeletionReportText(c.deletion), c.text);
}

}  // namespace
}  // namespace blankor::shell
