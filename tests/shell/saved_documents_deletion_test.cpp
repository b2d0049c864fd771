#include "shell/saved_documents_deletion.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/ini/fast_mem_ini_file.h"
#include "store/db_manager.h"

namespace blankor::shell {
namespace {

using namespace Qt::StringLiterals;
using enum TKartotekaUserPermission;

class SavedDocumentsDeletionTest : public testing::Test {
 protected:
  SavedDocumentsDeletionTest()
      : store_(core::New<store::TPelvor_DBManager>(
            u"Blankor.DTA"_s, dir_.path() + u'/', u"Blankor.DTA"_s, dir_.path() + u'/',
            u"Blankor.DTA"_s, dir_.path() + u'/', false, false, false)) {}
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
