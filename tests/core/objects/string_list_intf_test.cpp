/*
 * Drives a string list through its full interface and through the shorter one meant for modules,
 * which both lead to the same object. Texts go in as UTF-16 and come back as BSTRs that pass
 * through TakeBSTR, while arrays come back as blocks that the caller frees with std::free. A bad
 * index, a forbidden duplicate and a missing file reach the caller as exceptions.
 */
#include "core/objects/string_list_intf.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <blankor/intf_ptr.h>

#include "platform/exceptions.h"
#include "platform/wide_text.h"

namespace blankor::core {
namespace {

using platform::TakeBSTR;

// Takes the short interface, which a full list also converts to, so one helper serves both.
QStringList Lines(IStringListForModules& list) {
  QStringList lines;
  for (int32_t i = 0; i < list.Count(); ++i)
    lines.append(TakeBSTR(list.GetStrings(i)));
  return lines;
}

IntfPtr<IStringList> NewList() {
  return IntfPtr<IStringList>(New<TStringList_>());
}

TEST(StringListIntf, ModulesSeeTheSameListThroughTheShortTable) {
  IntfPtr<IStringList> list = NewList();
  IntfPtr<IStringListForModules> moduleView = list.Query<IStringListForModules>();
  ASSERT_TRUE(moduleView);
  // Equal addresses mean that the short interface sits at the very start of the full one, so a
  // pointer to either can stand for the same object.
  EXPECT_EQ(static_cast<void*>(moduleView.get()), static_cast<void*>(list.get()));

  moduleView->SetCommaText(u"b=2,\"a x=1\",c");
  EXPECT_EQ(list->Count(), 3);
  EXPECT_EQ(TakeBSTR(list->GetValue(u"a x")), QStringLiteral("1"));
  EXPECT_EQ(TakeBSTR(moduleView->GetName(0)), QStringLiteral("b"));
  moduleView->SetValueFromIndex(0, u"20");
  // Index -1 appends a line with an empty name, here "=new".
  moduleView->SetValueFromIndex(-1, u"new");
  EXPECT_EQ(TakeBSTR(list->GetCommaText()), QStringLiteral("b=20,\"a x=1\",c,=new"));
  // An empty value deletes the line instead of leaving "b=", so the lines after it move up by one.
  moduleView->SetValueFromIndex(0, u"");
  EXPECT_EQ(Lines(*list), (QStringList{u"a x=1"_qs, u"c"_qs, u"=new"_qs}));
  EXPECT_THROW(moduleView->Delete(7), platform::EListError);
}

TEST(StringListIntf, AddStringsIntoASortedListIgnoresPresentLines) {
  IntfPtr<IStringList> target = NewList();
  target->SetSorted(true);
  target->Add(u"m");
  target->Add(u"B");
  IntfPtr<IStringList> source = NewList();
  source->SetText(u"z\r\nb\r\na\r\n");
  // Lines compare without regard to case, so the b of the source counts as the B already there and
  // is skipped, while z and a are sorted in. A null source adds nothing.
  target->AddStrings(source.get());
  target->AddStrings(nullptr);
  EXPECT_EQ(Lines(*target), (QStringList{u"a"_qs, u"B"_qs, u"m"_qs, u"z"_qs}));
}

TEST(StringListIntf, DuplicateErrorOnASortedList) {
  IntfPtr<IStringList> list = NewList();
  list->SetSorted(true);
  list->SetDuplicates(TDuplicates_::dupError);
  EXPECT_EQ(list->GetDuplicates(), TDuplicates_::dupError);
  list->Add(u"x");
  EXPECT_THROW(list->Add(u"X"), platform::EStringListError);
  // A value outside the enumeration is ignored and the earlier rule stays in force.
  list->SetDuplicates(static_cast<TDuplicates_>(7));
  EXPECT_EQ(list->GetDuplicates(), TDuplicates_::dupError);
}

TEST(StringListIntf, RemoveObjectTakesTheFirstLineOnly) {
  int tag = 0;
  IntfPtr<IStringList> list = NewList();
  list->AddObject(u"first", &tag);
  list->Add(u"plain");
  list->InsertObject(2, u"second", &tag);
  EXPECT_EQ(list->RemoveObject(&tag), 0);
  EXPECT_EQ(Lines(*list), (QStringList{u"plain"_qs, u"second"_qs}));
  EXPECT_EQ(list->GetObjects(1), &tag);
  // A line added without an object holds null, so null matches "plain" at 0. An address that no
  // line holds gives -1.
  EXPECT_EQ(list->RemoveObject(nullptr), 0);
  EXPECT_EQ(list->RemoveObject(reinterpret_cast<void*>(0x10)), -1);
}

TEST(StringListIntf, ChangeEventsNameTheListAsSender) {
  // Declared before the list, so the log outlives it and the callbacks never write to a dead
  // object. The lambdas capture nothing and reach the log through the data pointer stored beside
  // them.
  struct Log {
    int changing = 0;
    int changed = 0;
    void* sender = nullptr;
  } log;
  IntfPtr<IStringList> list = NewList();
  list->SetOnChanging({[](void* data, void*) { ++static_cast<Log*>(data)->changing; }, &log});
  list->SetOnChange({[](void* data, void* sender) {
                       auto* l = static_cast<Log*>(data);
                       ++l->changed;
                       l->sender = sender;
                     },
                     &log});
  list->Add(u"a");
  list->BeginUpdate();
  list->Add(u"b");
  list->Add(u"c");
  list->EndUpdate();
  // The lone Add raises one pair of events, and the two between BeginUpdate and EndUpdate share
  // another, so the count is 2 and not 3.
  EXPECT_EQ(log.changing, 2);
  EXPECT_EQ(log.changed, 2);
  EXPECT_EQ(log.sender, static_cast<void*>(list.get()));
  EXPECT_EQ(list->GetOnChange().Data, &log);
}

TEST(StringListIntf, ArraysHoldTheLinesAndObjectsInOrder) {
  int one = 1;
  IntfPtr<IStringList> list = NewList();
  list->AddObject(u"ą", &one);
  list->Add(u"b");
  int32_t count = 0;
  // The strings and the block that holds them are released separately: the BSTRs through TakeBSTR,
  // then the block with std::free. The object array holds plain addresses, so only its block is
  // freed.
  BSTR* texts = list->ToStringArray(&count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(TakeBSTR(texts[0]), QStringLiteral("ą"));
  EXPECT_EQ(TakeBSTR(texts[1]), QStringLiteral("b"));
  std::free(texts);
  void** objects = list->ToObjectArray(&count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(objects[0], &one);
  EXPECT_EQ(objects[1], nullptr);
  std::free(objects);
}

TEST(StringListIntf, FilesRoundTripThroughTheInterface) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("lines.txt"));
  IntfPtr<IStringList> list = NewList();
  list->SetText(u"zażółć\r\ngęślą\r\n");
  // The pointer from utf16() belongs to the path, which is a named local left unchanged so that
  // the pointer stays valid during the call.
  list->SaveToFile(reinterpret_cast<const char16_t*>(path.utf16()));
  IntfPtr<IStringList> again = NewList();
  again->LoadFromFile(reinterpret_cast<const char16_t*>(path.utf16()));
  EXPECT_EQ(Lines(*again), Lines(*list));
  QFile::remove(path);
  EXPECT_THROW(again->LoadFromFile(reinterpret_cast<const char16_t*>(path.utf16())),
               platform::Exception);
}

}  // namespace
}  // namespace blankor::core
