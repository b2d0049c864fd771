// Procedures of outside libraries called by reference text, the folders
// they are taken from, and the use counts that keep them loaded.
#include "calc/links/outside_procedures.h"

#include <gtest/gtest.h>

#include <QDir>

#include "calc/doc/list_of_texts_to_choose.h"

namespace blankor::calc {
namespace {

using namespace Qt::StringLiterals;

const QString kFolder = QString::fromUtf8(OUTSIDE_PROCEDURES_DIR);

// The registry is one object for the whole process, so libraries and the folder outlive a test
// unless the destructor takes them back. Without that, the size checks below would depend on which
// test ran before.
class OutsideProcedures : public ::testing::Test {
 protected:
  OutsideProcedures() { registry.SetConfiguredFolder(kFolder); }
  ~OutsideProcedures() override {
    registry.ReleaseAllOutsideLibraries();
    registry.SetConfiguredFolder(QString());
  }

  // Passes no module path, so the library has to come from the configured folder or the program's.
  QString Call(const QString& reference) {
    QString result;
    EXPECT_TRUE(registry.CallOutsideProc(reference, QString(), result)) << reference.toStdString();
    return result;
  }

  TGlobalRec& registry = TGlobalRec::Instance();
};

// The argument is what follows the colon and is handed over as it stands, commas and quotes
// included. Four calls in two spellings leave one cached library and one cached procedure.
TEST_F(OutsideProcedures, AReferenceCallsItsProcedureWithItsArgument) {
  EXPECT_EQ(Call(u"OUTPROCS.DLL@Echo:a,\"b\""_s), u"echo:a,\"b\""_s);
  EXPECT_EQ(Call(u"OUTPROCS.DLL@Echo:"_s), u"echo:"_s) << "an empty argument";
  EXPECT_EQ(Call(u"OUTPROCS.DLL@Echo"_s), u"echo:"_s) << "no argument at all";
  EXPECT_EQ(Call(u"outprocs.dll@ECHO:x"_s), u"echo:x"_s) << "cached under any letter case";
  EXPECT_EQ(registry.Libraries().size(), 1u);
  EXPECT_EQ(registry.Procedures().size(), 1u);
}

TEST_F(OutsideProcedures, RefusedReferencesLoadNothing) {
  // Leads out of the folder and back into it, to a library that does exist. The refusal therefore
  // comes from the path in the reference and not from a missing file.
  const QString parent = u"../"_s + QDir(kFolder).dirName() + u"/OUTPROCS.DLL"_s;
  for (const QString& reference :
       {u"OUTPROCS.DLL"_s, u"@Echo"_s, u"OUTPROCS.DLL@"_s, u"OUTPROCS.DLL@:x"_s,
        parent + u"@Echo"_s, kFolder + u"/OUTPROCS.DLL@Echo"_s, u"..@Echo"_s,
        u"sub\\OUTPROCS.DLL@Echo"_s, u"MISSING.DLL@Echo"_s}) {
    // A refused call must also empty the result, so it starts out with a leftover text.
    QString result = u"stale"_s;
    EXPECT_FALSE(registry.CanBindOutsideProcRef(reference, QString())) << reference.toStdString();
    EXPECT_FALSE(registry.CallOutsideProc(reference, QString(), result)) << reference.toStdString();
    EXPECT_TRUE(result.isEmpty());
  }
  QString result;
  // Here the library is found and has to be loaded to look for the procedure, so the failure must
  // also unload it.
  EXPECT_FALSE(registry.CallOutsideProc(u"OUTPROCS.DLL@NoSuchProc"_s, QString(), result));
  EXPECT_TRUE(registry.Libraries().empty()) << "a library loaded for a missing procedure goes";
  EXPECT_TRUE(registry.Procedures().empty());
}

TEST_F(OutsideProcedures, AMissingProcedureKeepsALibraryAlreadyCached) {
  // Puts the library in the cache first; the failed lookup afterwards may undo only what it loaded
  // itself.
  Call(u"OUTPROCS.DLL@Echo"_s);
  QString result;
  EXPECT_FALSE(registry.CallOutsideProc(u"OUTPROCS.DLL@NoSuchProc"_s, QString(), result));
  EXPECT_EQ(registry.Libraries().size(), 1u);
}

TEST_F(OutsideProcedures, LibrariesComeOnlyFromTheModulesProgramsOrConfiguredFolder) {
  registry.SetConfiguredFolder(QString());
  const QString current = QDir::currentPath();
  // Makes the current folder one that holds the library, so that the refusal below means
  // something.
  QDir::setCurrent(kFolder);
  QString result;
  EXPECT_FALSE(registry.CallOutsideProc(u"OUTPROCS.DLL@Echo"_s, QString(), result))
      << "the current folder is not searched";
  EXPECT_TRUE(registry.CallOutsideProc(u"OUTPROCS.DLL@Echo:m"_s, kFolder + u"/FORM.KXF"_s, result))
      << "the module's folder is";
  // The current folder belongs to the whole process and is put back before the test ends.
  QDir::setCurrent(current);
  EXPECT_EQ(result, u"echo:m"_s);
}

TEST_F(OutsideProcedures, ALibraryStaysLoadedUntilItsLastUserRemovesIt) {
  void* proc = nullptr;
  ASSERT_TRUE(registry.GetOutsideProc(u"OUTPROCS.DLL"_s, u"Echo"_s, QString(), proc));
  TGlobalLoadedModules& users = TGlobalLoadedModules::Instance();
  // Two uses are counted under two spellings of one name. The first removal leaves one, the
  // unlisted name changes nothing, and the last removal unloads the library; UseCount then gives
  // -1, not 0.
  users.Add(u"OUTPROCS.DLL"_s);
  users.Add(u"outprocs.dll"_s);
  users.Remove(u"OUTPROCS.DLL"_s);
  EXPECT_EQ(registry.Libraries().size(), 1u);
  users.Remove(u"NOT-LISTED.DLL"_s);
  users.Remove(QStringList{u"OUTPROCS.DLL"_s});
  EXPECT_TRUE(registry.Libraries().empty());
  EXPECT_EQ(users.UseCount(u"OUTPROCS.DLL"_s), -1);
}

TEST_F(OutsideProcedures, OnlyTheModulesOwnChoiceTablesCallOutsideProcedures) {
  const QString table = u"Lista=\u0002@extprocin:OUTPROCS.DLL@Months"_s;
  // The flag here is not that of FromTable: false accepts the table that FromTable reads only when
  // given true.
  EXPECT_TRUE(TListOfTextsToChoose::TableOffersList(table, false));
  EXPECT_TRUE(registry.Libraries().empty()) << "asking whether a list exists loads nothing";
  EXPECT_FALSE(TListOfTextsToChoose::TableOffersList(table, true));
  EXPECT_EQ(TListOfTextsToChoose::FromTable(table, false)->Count(), 0)
      << "a caller's text cannot name a procedure";
  EXPECT_TRUE(registry.Libraries().empty());

  const IntfPtr<TListOfTextsToChoose> list = TListOfTextsToChoose::FromTable(table, true);
  EXPECT_EQ(list->GetCaption(), u"Miesiące"_s) << "the answer's caption line";
  ASSERT_EQ(list->Count(), 2);
  // Items are counted from 0, so index 1 is the second month.
  EXPECT_EQ(list->GetItemsCaption(1), u"luty"_s);
  EXPECT_EQ(list->GetItemsValue(1), u"02"_s);
  EXPECT_FALSE(
      TListOfTextsToChoose::TableOffersList(u"x=\u0002@EXTPROCIN:MISSING.DLL@Months"_s, false));
}

}  // namespace
}  // namespace blankor::calc
