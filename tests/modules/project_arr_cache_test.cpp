/*
 * Tests the record lists that form modules share while they draw. Modules of one form symbol and
 * version reach a single TProjectArrList through ProjectArrList(), and the cache finds it by that
 * pair. A list holds pages counted from 0, and each page holds records that a module's drawing
 * adds and any module of the same form can read. The cases follow records from writing to reading,
 * check that they vanish when the library that drew them is deactivated, and check that a list
 * leaves the cache with its last reference.
 */
#include <array>
#include <cstring>
#include <gtest/gtest.h>

#include "modules/fixture_modules.h"
#include "modules/formul3_dll.h"
#include "modules/project_arr_list.h"

namespace blankor::modules {
namespace {

using namespace Qt::StringLiterals;
using fixtures::ModulePtr;
using fixtures::NewModule;

ModulePtr ActiveModule(const char* path) {
  ModulePtr module = NewModule(QString::fromUtf8(path));
  module->SetActive(true);
  return module;
}

// A text record as a drawing call leaves it: table address, count, sizes.
struct TextHeader {
  const void* table;
  int32_t count;
  int16_t szer, wys, gr, kat;
};

// Add receives the header as raw bytes. The table is passed only as an address inside them, so
// what it points to must outlive the record.
TRProjectArr& AddText(TProjectArr& page, const TextHeader& header, const char16_t* font) {
  return page.Add(TProjectArrTypeId::pat_Teksty, std::as_bytes(std::span(&header, 1)), font);
}

TEST(ProjectArrCache, ObjectsOfOneFormVersionShareTheirRecords) {
  // The wide and the Ansi build of one declaration are one symbol and version.
  ModulePtr wide = ActiveModule(SAMPLE_DECLARATION_WIDE);
  ModulePtr ansi = ActiveModule(SAMPLE_DECLARATION_ANSI);
  ModulePtr other = ActiveModule(FIXTURE_MODULE_WIDE);

  const IntfPtr<TProjectArrList> list = wide->ProjectArrList();
  EXPECT_EQ(list->GetFormulSymbol(), u"PIT-PROBNY"_s);
  EXPECT_EQ(list->GetFormulVersion(), 2);
  // Compares the pointers: both modules must hold the very same list, not two equal ones.
  EXPECT_EQ(ansi->ProjectArrList(), list);
  EXPECT_EQ(FindProjectArrList(u"PIT-PROBNY"_s, 2), list.get());

  const IntfPtr<TProjectArrList> otherList = other->ProjectArrList();
  EXPECT_NE(otherList, list);
  EXPECT_EQ(otherList->GetFormulSymbol(), u"PIT-37ż"_s);
  EXPECT_EQ(otherList->GetFormulVersion(), 0);

  const char table[] = "tabela";
  TextHeader header{table, 3, 200, 40, 10, 90};
  TRProjectArr& added = AddText(*list->GetProjectArr(1), header, u"Arial CE");
  added.CharSet = 238;
  added.nrKoloru = 5;
  added.nrKoloruBrush = 7;
  added.StylBrush = 2;
  header.count = 0;  // the record keeps its own copy

  // Reads through the other module what was written into the first one's list, so the values can
  // only arrive through sharing.
  IFormul3DLL& seen = *ansi;
  EXPECT_EQ(seen.ProjectArrCount(0), 0);
  EXPECT_EQ(seen.ProjectArrCount(1), 1);
  EXPECT_EQ(static_cast<IFormul3DLL&>(*other).ProjectArrCount(1), 0);

  const TRProjectArr item = seen.GetProjectArrItems(1, 0);
  EXPECT_EQ(item.IdType, TProjectArrTypeId::pat_Teksty);
  EXPECT_EQ(std::u16string_view(item.FontName), u"Arial CE");
  EXPECT_EQ(item.CharSet, 238);
  EXPECT_EQ(item.nrKoloru, 5);
  EXPECT_EQ(item.nrKoloruBrush, 7);
  EXPECT_EQ(item.StylBrush, 2);
  TextHeader kept;
  // The header is stored as bytes, so it is copied into a typed variable before its fields are
  // read.
  std::memcpy(&kept, item.InfoHdr, sizeof kept);
  EXPECT_EQ(kept.table, table);
  EXPECT_EQ(kept.count, 3);
  EXPECT_EQ(kept.kat, 90);
}

// Page 1 drawn by `module` into its records.
void DrawFirstPage(TFormul3DLL& module) {
  // Pages are indexed from 0 in the list but numbered from 1 in DrawPage, so index 0 goes with
  // page 1.
  TProjectArr& page = *module.ProjectArrList()->GetProjectArr(0);
  const IntfPtr<TDruk_Formularz_implement> druk =
      core::New<TDruk_Formularz_implement>(module.ModeW(), &page, &module);
  module.DrawPage(*druk, 1, kPageDrawing);
  // A failed ASSERT leaves only this helper; the calling test carries on.
  ASSERT_GT(page.Count(), 0);
}

// The records point into the tables of the library that drew them, kept by
// the object or reached in another's list.
TEST(ProjectArrCache, RecordsGoWithTheLibraryThatDrewThem) {
  ModulePtr maker = ActiveModule(SAMPLE_DECLARATION_WIDE);
  ModulePtr reader = ActiveModule(SAMPLE_DECLARATION_ANSI);
  const IntfPtr<TProjectArrList> list = maker->ProjectArrList();

  DrawFirstPage(*reader);
  EXPECT_EQ(reader->ProjectArrList(), list);
  reader->SetActive(false);
  // The list was made by `maker`, yet the records drawn by `reader` must go when `reader` is
  // deactivated, since their addresses lead into its library.
  EXPECT_EQ(list->GetProjectArr(0)->Count(), 0);

  DrawFirstPage(*maker);
  maker->SetActive(false);
  EXPECT_FALSE(fixtures::IsLoaded(SAMPLE_DECLARATION_WIDE));
  EXPECT_EQ(maker->ProjectArrCount(0), 0);
  EXPECT_EQ(FindProjectArrList(u"PIT-PROBNY"_s, 2), list.get()) << "the list itself stays";
}

TEST(ProjectArrCache, AListLivesWhileReferencedAndThenLeavesTheCache) {
  ModulePtr first = ActiveModule(SAMPLE_DECLARATION_WIDE);
  IntfPtr<TProjectArrList> held = first->ProjectArrList();
  first.reset();

  // The list survives its maker while someone still holds it.
  ModulePtr second = ActiveModule(SAMPLE_DECLARATION_WIDE);
  EXPECT_EQ(second->ProjectArrList(), held);
  AddText(*held->GetProjectArr(0), TextHeader{}, nullptr);
  EXPECT_EQ(second->ProjectArrCount(0), 1);
  EXPECT_EQ(second->GetProjectArrItems(0, 0).FontName, nullptr);

  // This was the last counted reference. The lookup below comes back null, so `second` was using
  // the list it found without keeping it alive.
  held = nullptr;
  EXPECT_EQ(FindProjectArrList(u"PIT-PROBNY"_s, 2), nullptr);
  // With the shared list gone the object makes and keeps a new, empty one.
  const IntfPtr<TProjectArrList> fresh = second->ProjectArrList();
  EXPECT_EQ(fresh->GetProjectArr(0)->Count(), 0);
  EXPECT_EQ(FindProjectArrList(u"PIT-PROBNY"_s, 2), fresh.get());
  EXPECT_EQ(second->ProjectArrList(), fresh);
}

TEST(ProjectArrCache, KeyedBySymbolAndVersion) {
  const IntfPtr<TProjectArrList> one = core::New<TProjectArrList>(u"PIT-11"_s, 1);
  const IntfPtr<TProjectArrList> two = core::New<TProjectArrList>(u"PIT-11"_s, 2);
  AddProjectArrList(one.get());
  AddProjectArrList(two.get());
  EXPECT_EQ(FindProjectArrList(u"PIT-11"_s, 1), one.get());
  EXPECT_EQ(FindProjectArrList(u"PIT-11"_s, 2), two.get());
  // Joined without a separator, PIT-1 with 11 and PIT-11 with 1 would both read PIT-111, so this
  // lookup shows that symbol and version are compared apart.
  EXPECT_EQ(FindProjectArrList(u"PIT-1"_s, 11), nullptr);

  // Renamed after it was entered, a list still leaves the cache when it goes.
  {
    IntfPtr<TProjectArrList> renamed = core::New<TProjectArrList>(u"VAT-7"_s, 3);
    AddProjectArrList(renamed.get());
    renamed->SetFormulSymbol(u"VAT-8"_s);
  }
  // The entry was made under VAT-7 while the list now answers VAT-8, so removal cannot go by the
  // current symbol. The cache also holds no reference, or the list would have outlived the block.
  EXPECT_EQ(FindProjectArrList(u"VAT-7"_s, 3), nullptr);
}

TEST(ProjectArrCache, PagesGrowOnRequestAndRecordsAreBoundsChecked) {
  const IntfPtr<TProjectArrList> list = core::New<TProjectArrList>(u"PIT-11"_s, 1);
  // Asking for index 3 of an empty list creates pages 0 to 3. The pointer must stay the same when
  // the page is asked for again.
  TProjectArr* fourth = list->GetProjectArr(3);
  for (int32_t page = 0; page < 3; ++page)
    EXPECT_EQ(list->GetProjectArr(page)->Count(), 0);
  EXPECT_EQ(list->GetProjectArr(3), fourth);

  AddText(*fourth, TextHeader{}, u"Arial");
  EXPECT_EQ(fourth->Items(0).IdType, TProjectArrTypeId::pat_Teksty);
  // The page holds one record, so 0 is the only valid index; -1 and 1 lie just outside on either
  // side.
  for (qsizetype index : {qsizetype{-1}, qsizetype{1}})
    EXPECT_THROW(fourth->Items(index), platform::EListError);
  EXPECT_THROW(list->GetProjectArr(-1), platform::EListError);

  list->Clear();
  EXPECT_EQ(list->GetProjectArr(3)->Count(), 0);
}

TEST(ProjectArrCache, AnItemBeyondThePageRaisesThroughTheInterface) {
  ModulePtr module = ActiveModule(FIXTURE_MODULE_WIDE);
  IFormul3DLL& intf = *module;
  try {
    intf.GetProjectArrItems(0, 0);
    FAIL() << "no error for an empty page";
  } catch (const platform::EListError& error) {
    // The number in brackets is the index asked for, here 0 on a page without records.
    EXPECT_EQ(error.Message(), u"List index out of bounds (0)"_s);
  }
}

}  // namespace
}  // namespace blankor::modules
