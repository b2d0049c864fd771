// The sample declaration's tax year as earlier versions stored it, grouped
// like a large number: such a record opens with its year, which the year
// check and the proposed caption read, and is saved again without grouping.
#include <gtest/gtest.h>

#include "viewer_window_fixture.h"

namespace blankor::shell::testing_support {
namespace {

using StoredYear = ViewerWindowTest;

// Each round overwrites one saved record with a differently stored year, opens it in a new window,
// checks the value and the caption, then saves it back. This helper picks the year's line out of
// the saved data text, or returns an empty string when field 5 has none. The record must be saved
// once beforehand, since the rounds find it by its ID.
QString YearLine(const QString& data) {
  for (const QString& line : data.split(u"\r\n"_s))
    if (line.startsWith(u"5="_s))
      return line;
  return {};
}

TEST_F(StoredYear, AYearStoredGroupedOpensAsItsYearAndIsSavedWithoutGrouping) {
  TTestWindow& first = NewWindow();
  const IntfPtr<TMojDokument> made = first.AddNewFormul({u"PIT-PROBNY"_s, QString()}, {}, {});
  ASSERT_TRUE(made) << first.LastErrorText().toStdString();
  first.SaveDaneDokumentow({IntfPtr<IMojDokument>(made)}, false);
  const QString id = made->GetDaneDokumentu()->GetID();
  const IntfPtr<store::IPelvor_DataFile> file = first.DataFile(*made);

  // U+00A0 is the no-break space that groups the thousands. The rounds differ in which parts
  // follow V, and the last one, stored without grouping, must come through unchanged.
  for (const QString& stored : {u"V=2\u00A0025,I=2025,O=2025"_s, u"V=2\u00A0025,I=2025"_s,
                                u"V=2\u00A0025"_s, u"V=2025,I=2025"_s}) {
    SCOPED_TRACE(stored.toStdString());
    const IntfPtr<store::IPelvor_DataDoc> record = file->DataDocByID(id);
    ASSERT_TRUE(record);
    // The whole data text is replaced, so the year can come only from this line.
    record->SetData(u"#DataVersion=1\r\n5="_s + stored);
    file->Post(false);

    // A window of its own makes each round read the record from the file again.
    TTestWindow& window = NewWindow();
    TMojeDokumenty opened;
    window.AddNewFormuls({{u"PIT-PROBNY"_s, id}}, {}, true, false, true, {}, {}, {}, opened);
    ASSERT_EQ(opened.size(), 1U);
    const IntfPtr<docview::IGorv5DaneDokumentu> data = opened[0]->GetDaneDokumentu();
    const IntfPtr<calc::IPelvor_DataField> year = data->DataFieldBySymbol(u"5"_s);
    ASSERT_TRUE(year);
    const IntfPtr<calc::IPelvor_IntValue> value =
        year->GetFieldValue().Query<calc::IPelvor_IntValue>();
    ASSERT_TRUE(value);
    EXPECT_EQ(value->GetValue(), 2025);
    EXPECT_EQ(year->GetOutputText(), u"2025"_s);
    // The calculation runs the field's checks; any error left on the year is reported with its own
    // text.
    data->Calculate(nullptr, false, true, false, true);
    for (int32_t i = 0; i < year->ErrorCount(); ++i)
      ADD_FAILURE() << year->GetErrors(i)->Text().toStdString();
    EXPECT_EQ(data->GetPelvor_Doc()->DefaultCaption(false), u"Zeznanie PIT-próbny za rok 2025"_s);

    window.SaveDaneDokumentow(opened, false);
    const QString saved = YearLine(file->DataDocByID(id)->GetData());
    // Only the part before the first comma is compared, so "5=V=2025,I=2025" passes as "5=V=2025".
    EXPECT_EQ(saved.section(u',', 0, 0), u"5=V=2025"_s) << saved.toStdString();
    window.close();
  }
}

}  // namespace
}  // namespace blankor::shell::testing_support
