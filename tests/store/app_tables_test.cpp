/*
 * Checks the store's table objects by writing through them and reading back through the same
 * object, a second object or the raw bytes of the .dta file. Some tests put file contents in place
 * before creating the object, which pins down the format accepted on reading. The last test covers
 * object lifetime instead: a live object is listed under its own type until its last reference
 * goes.
 */
#include "store/app_tables.h"

#include <gtest/gtest.h>

#include "store_fixture.h"

namespace blankor::store {
namespace {

using namespace Qt::StringLiterals;
using test::StoreTest;

TEST_F(StoreTest, EveryApplicationProfileOfAStoreHasTheOneIDWrittenAtFirstRequest) {
  // The temporary object is released at the end of this statement, so the second profile below
  // cannot borrow the ID from it.
  const QString id =
      IntfPtr<TPelvor_AppProfile>(core::New<TPelvor_AppProfile>(u"BLANKOR"_s, Open()))->UniqueID();
  EXPECT_FALSE(id.isEmpty());
  EXPECT_TRUE(Bytes(u"AppProfile.dta"_s).contains(id.toUtf8()));
  const IntfPtr<TPelvor_AppProfile> other(core::New<TPelvor_AppProfile>(u"INNY"_s, Open()));
  EXPECT_EQ(other->UniqueID(), id);
  EXPECT_EQ(other->AppSymbol(), u"INNY"_s);
}

TEST_F(StoreTest, FieldCorrectionsAreKeptPerCorrection) {
  const IntfPtr<TPelvor_FormsParams> params(core::New<TPelvor_FormsParams>(Open()));
  // The stored line is the correction's key, an equals sign and the text as given, which has an
  // equals sign of its own.
  params->SetCorrectsFields(u"K1"_s, u"P1=1,2,3,4"_s);
  EXPECT_TRUE(Bytes(u"FParams.dta"_s).contains("K1=P1=1,2,3,4"));
  params->CorrectFieldsDelete(u"K1"_s);
  EXPECT_EQ(params->GetCorrectsFields(u"K1"_s), QString());
}

TEST_F(StoreTest, AFormsListIsReadOnlyInTheCurrentFormat) {
  // The section already holds an entry, so the empty result below comes from the missing version
  // mark, not from missing data.
  Store(u"FormsList.dta"_s, "[C:/Formularze]\r\nPIT-37\r\n\r\n");
  const IntfPtr<TPelvor_FormsListData> list(core::New<TPelvor_FormsListData>(Open()));
  EXPECT_EQ(list->GetAsString(u"C:\\Formularze"_s), QString()) << "no Ver=2 yet";
  list->SetAsString(u"C:\\Formularze"_s, u"PIT-37\r\nVAT-7\r\n"_s);
  EXPECT_EQ(list->GetAsString(u"C:\\Formularze"_s), u"PIT-37\r\nVAT-7\r\n"_s);
  EXPECT_TRUE(Bytes(u"FormsList.dta"_s).contains("Ver=2"));
  list->SetAsString(u"C:\\Formularze"_s, QString());
  EXPECT_EQ(list->GetAsString(u"C:\\Formularze"_s), QString());
}

TEST_F(StoreTest, DataStreamsReadBackWithoutAStrayLineEnd) {
  // The literal is split before "b" because a hex escape would otherwise take that letter as
  // another digit. The two bytes before the split read back as a line feed.
  Store(u"DataStream.dta"_s,
        "\xEF\xBB\xBF[S1]\r\nData=a\xCB\x99"
        "b\r\n\r\n[S2]\r\nx=1\r\ny=2\r\n\r\n");
  const IntfPtr<TPelvor_DataStreamFile> streams(core::New<TPelvor_DataStreamFile>(Open(), u"F1"_s));
  EXPECT_EQ(streams->GetAsString(u"S1"_s), u"a\nb"_s);
  EXPECT_EQ(streams->GetAsString(u"S2"_s), u"x=1\r\ny=2"_s);
  EXPECT_EQ(streams->GetAsString(u"brak"_s), QString());
  streams->SetAsString(u"S3"_s, u"p=1\r\nq=2"_s);
  const IntfPtr<TPelvor_DataStreamFile> again(core::New<TPelvor_DataStreamFile>(Open(), u"F2"_s));
  EXPECT_EQ(again->GetAsString(u"S3"_s), u"p=1\r\nq=2"_s) << "every data area reads the same";
  EXPECT_EQ(again->GetDataAreaID(), u"F2"_s);
}

TEST_F(StoreTest, EveryDataStreamComesBackAsItWasSet) {
  const QString texts[] = {
      u"p=1\r\nq=2"_s,        u"a\n\nb"_s,         u"; uwaga\nx=1"_s, u"x=1\n[S9]\ny=2"_s,
      u"k=1\nk=2\nK=3"_s,     u"Data=1\nreszta"_s, u"b\nData=2"_s,    u"koniec\n"_s,
      u"  wcięcie\n   \nx"_s, QString(),
  };
  const IntfPtr<TPelvor_DataStreamFile> streams(core::New<TPelvor_DataStreamFile>(Open(), u"F1"_s));
  // Written before the texts, one of which contains an "[S9]" line; if that line were taken for a
  // section header, this value could be disturbed.
  streams->SetAsString(u"S9"_s, u"własny"_s);
  for (int i = 0; i < std::ssize(texts); ++i)
    streams->SetAsString(u"T%1"_s.arg(i), texts[i]);
  // All texts are written before this object reads any, so one entry damaging another would show.
  const IntfPtr<TPelvor_DataStreamFile> again(core::New<TPelvor_DataStreamFile>(Open(), u"F1"_s));
  for (int i = 0; i < std::ssize(texts); ++i)
    EXPECT_EQ(again->GetAsString(u"T%1"_s.arg(i)), texts[i]) << i;
  EXPECT_EQ(again->GetAsString(u"S9"_s), u"własny"_s) << "a \"[S9]\" line is text, not a section";
}

TEST_F(StoreTest, TableObjectsLiveInTheListOfTheirKindWhileReferenced) {
  {
    const IntfPtr<TPelvor_DataStreamDefaultFile> defaults(
        core::New<TPelvor_DataStreamDefaultFile>(Open(), u"F1"_s));
    // Stops the test on a wrong size, since front() on an empty list is undefined.
    ASSERT_EQ(TLiveEntry<TPelvor_DataStreamDefaultFile>::Objects().size(), 1u);
    EXPECT_EQ(TLiveEntry<TPelvor_DataStreamDefaultFile>::Objects().front(), defaults.get());
    EXPECT_TRUE(TLiveEntry<TPelvor_DataStreamFile>::Objects().empty());
  }
  EXPECT_TRUE(TLiveEntry<TPelvor_DataStreamDefaultFile>::Objects().empty());
}

}  // namespace
}  // namespace blankor::store
