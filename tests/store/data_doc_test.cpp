/*
 * Checks the rules a document and its set of hidden-message IDs keep in memory, with no table on
 * disk. The cases drive setters and read back both the value and the changed state. That state is
 * sticky: a different value raises it and putting the old value back does not lower it, so a case
 * that probes a second change calls MarkUnchanged first.
 */
#include "store/data_doc.h"

#include <gtest/gtest.h>

#include "store/hidden_info_ids.h"

namespace blankor::store {
namespace {

using namespace Qt::StringLiterals;

IntfPtr<TPelvor_DataDoc> NewDoc() {
  return IntfPtr<TPelvor_DataDoc>(core::New<TPelvor_DataDoc>(u"D1"_s, u"PIT-37"_s));
}

TEST(HiddenInfoIDs, KeepsSortedCaseInsensitiveSetAndMarksOnlyRealChanges) {
  IntfPtr<THiddenInfoIDS> ids(core::New<THiddenInfoIDS>());
  // Clearing a set that is already empty is no change.
  ids->Clear();
  EXPECT_FALSE(ids->GetIsModified());
  ids->Add(u"b2"_s);
  ids->Add(u"A1"_s);
  EXPECT_TRUE(ids->GetIsModified());
  EXPECT_EQ(ids->GetAsString(), u"A1\r\nb2\r\n"_s);

  ids->SetIsModified(false);
  ids->Add(u"B2"_s);
  EXPECT_FALSE(ids->GetIsModified()) << "an ID differing in case only is already there";
  EXPECT_TRUE(ids->IsID(u"a1"_s));
  EXPECT_FALSE(ids->Remove(u"c"_s));
  EXPECT_FALSE(ids->GetIsModified());
  ids->SetAsString(u"A1\r\nb2\r\n"_s);
  EXPECT_FALSE(ids->GetIsModified());

  // "z" and "Z" are one ID and the first spelling stays, so z, x, Z reads back as x, z.
  ids->SetAsString(u"z\r\nx\r\nZ\r\n"_s);
  EXPECT_TRUE(ids->GetIsModified());
  EXPECT_EQ(ids->GetAsString(), u"x\r\nz\r\n"_s);
  EXPECT_TRUE(ids->Remove(u"X"_s));
  EXPECT_EQ(ids->Count(), 1);
}

TEST(DataDoc, StartsWithTheDefaultsAndUnchanged) {
  const IntfPtr<TPelvor_DataDoc> doc = NewDoc();
  EXPECT_EQ(doc->GetID(), u"D1"_s);
  EXPECT_EQ(doc->GetFormulSymbol(), u"PIT-37"_s);
  EXPECT_EQ(doc->GetFontName(), u"Arial"_s);
  EXPECT_EQ(doc->GetFontColor(), 0xFF000080u);
  EXPECT_TRUE(doc->GetUseThousandSeparator());
  EXPECT_TRUE(doc->GetDecimalSeparator().isNull());
  EXPECT_EQ(doc->LastError(), TDataDocError::dderr_none);
  EXPECT_FALSE(doc->Changed());
}

TEST(DataDoc, SettersMarkChangedOnlyForADifferentValue) {
  const IntfPtr<TPelvor_DataDoc> doc = NewDoc();
  // These four calls give what a new document already holds: the creation date starts at 0, and a
  // null text for an unknown block adds none.
  doc->SetFontName(u"Arial"_s);
  doc->SetUseThousandSeparator(true);
  doc->SetDateCreate(0);
  doc->SetDataEx(u"x"_s, QString());
  EXPECT_FALSE(doc->Changed());

  doc->SetAlias(u"Z1"_s);
  doc->SetAlias(QString());
  EXPECT_TRUE(doc->Changed()) << "a value changed and back still needs saving";

  doc->MarkUnchanged();
  doc->HiddenInfoIDs()->Add(u"E1"_s);
  // Modified leaves the ID set out. Changed counts it, so a decision on saving has to ask Changed.
  EXPECT_FALSE(doc->Modified());
  EXPECT_TRUE(doc->Changed()) << "a changed hidden-message set changes the document";
  doc->MarkUnchanged();
  EXPECT_FALSE(doc->HiddenInfoIDs()->GetIsModified());
}

TEST(DataDoc, ParentAndChildListsKeepTheirOrderAndQuoting) {
  const IntfPtr<TPelvor_DataDoc> doc = NewDoc();
  doc->SetChildDataDocsID(u"B;A"_s);
  EXPECT_EQ(doc->ChildDataDocIDCount(), 2);
  EXPECT_EQ(doc->GetChildDataDocID(0), u"B"_s);
  EXPECT_EQ(doc->GetChildDataDocID(1), u"A"_s);
  // An index past the end gives an empty text, not a failure.
  EXPECT_EQ(doc->GetChildDataDocID(2), QString());
  EXPECT_EQ(doc->GetChildDataDocsID(), u"B;A"_s);

  // The quotes keep a semicolon inside an ID: this is two IDs, x;y and z, and the quotes come back
  // on reading the list.
  doc->SetParentDataDocsID(u"\"x;y\";z"_s);
  EXPECT_EQ(doc->ParentDataDocIDCount(), 2);
  EXPECT_EQ(doc->GetParentDataDocID(0), u"x;y"_s);
  EXPECT_EQ(doc->GetParentDataDocsID(), u"\"x;y\";z"_s);

  doc->MarkUnchanged();
  doc->SetParentDataDocsID(QString());
  EXPECT_TRUE(doc->Changed());
  EXPECT_EQ(doc->ParentDataDocIDCount(), 0);
  EXPECT_EQ(doc->GetParentDataDocID(0), QString());
}

TEST(DataDoc, DataAreasAreSortedWithoutDuplicates) {
  const IntfPtr<TPelvor_DataDoc> doc = NewDoc();
  doc->SetDataAreaID(u"b,a,b"_s);
  EXPECT_EQ(doc->GetDataAreaID(), u"a,b"_s);
  doc->MarkUnchanged();
  doc->SetDataAreaID(u"a,b,a"_s);
  EXPECT_FALSE(doc->Changed()) << "the same areas in another order are no change";
}

TEST(DataDoc, ExtraDataBlocksKeepTheOrderOfTheirFirstSetting) {
  const IntfPtr<TPelvor_DataDoc> doc = NewDoc();
  doc->SetDataEx(u"Druk"_s, u"1"_s);
  doc->SetDataEx(u"Widok"_s, u"2"_s);
  // Names ignore case: this replaces the value of "Druk", which keeps its first spelling and
  // position 0, so the count stays 2.
  doc->SetDataEx(u"druk"_s, u"3"_s);
  ASSERT_EQ(doc->DataExCount(), 2);
  EXPECT_EQ(doc->GetDataExName(0), u"Druk"_s);
  EXPECT_EQ(doc->GetDataEx(u"DRUK"_s), u"3"_s);
  // A null text removes the block, and "Widok" moves up to index 0.
  doc->SetDataEx(u"Druk"_s, QString());
  EXPECT_EQ(doc->DataExCount(), 1);
  EXPECT_EQ(doc->GetDataExName(0), u"Widok"_s);
  EXPECT_EQ(doc->GetDataExName(5), QString());
}

}  // namespace
}  // namespace blankor::store
