/*
 * Checks the registry that ties the key names of a form text to class names, value codes and value
 * types. A class has to be registered first; its value keys and its factory are then attached to
 * it by class name. Readers look names up in any case, writers ask for the shortest name, and
 * creation goes from key name to class to factory. The fixture registers one class with value keys
 * and one that can be created once its factory is bound.
 */
#include "formdef/engine/classes_register.h"

#include <functional>
#include <gtest/gtest.h>

#include "formdef/reader/param_conversion.h"
#include "platform/exceptions.h"

namespace blankor::formdef {
namespace {

using namespace Qt::StringLiterals;

// RegisterFactory<TMade>() is given no name, so the type has to be called exactly what SetUp
// registers as u"TMade".
class TMade : public TGorv2Basic {};

// Returns an empty string when nothing is raised, so a missing refusal shows up as a mismatch with
// the expected message. Exceptions of other types pass through and fail the test.
QString RaisedMessage(const std::function<void()>& action) {
  try {
    action();
  } catch (const platform::Exception& e) {
    return e.Message();
  }
  return {};
}

class ClassesRegisterTest : public testing::Test {
 protected:
  void SetUp() override {
    // The class comes before its keys, since keys for an unknown class are silently dropped. The
    // last argument is what DuplicateByKeyName later answers.
    target.RegisterClass(u"TGorv2Pen"_s, {u"PEN"_s, u"Pn"_s}, false);
    target.RegisterValuesKey(u"TGorv2Pen"_s, 1, varInteger, {u"COLOR"_s, u"C"_s});
    target.RegisterValuesKey(u"TGorv2Pen"_s, 2, varInteger, {u"WIDTH"_s, u"W"_s});
    // A second key under a code already taken.
    target.RegisterValuesKey(u"TGorv2Pen"_s, 2, varString, {u"Thickness"_s, u"TH"_s});
    target.RegisterValuesKey(u"TGorv2Pen"_s, 10, varEmpty, {u"Solid"_s});
    target.RegisterClass(u"TMade"_s, {u"Made"_s, u"MD"_s}, true);
  }

  TGorv2ClassesRegister target;
};

TEST_F(ClassesRegisterTest, NamesMatchWithoutRegardToCase) {
  for (const QString& name : {u"PEN"_s, u"pen"_s, u"Pn"_s, u"PN"_s})
    EXPECT_EQ(target.ClassByKeyName(name), u"TGorv2Pen"_s) << name.toStdString();
  EXPECT_EQ(target.ValueIDByName(u"TGorv2Pen"_s, u"width"_s), 2);
  EXPECT_EQ(target.ValueTypeByName(u"TGorv2Pen"_s, u"w"_s), varInteger);
  EXPECT_EQ(target.ValueTypeByName(u"TGorv2Pen"_s, u"th"_s), varString);
  EXPECT_EQ(target.ValueIDByName(u"TGorv2Pen"_s, u"SOLID"_s), 10);
}

TEST_F(ClassesRegisterTest, UnknownNamesAndClassesAnswerNothing) {
  EXPECT_EQ(target.ClassByKeyName(u"BRUSH"_s), QString());
  EXPECT_EQ(target.CreateByKeyName(u"BRUSH"_s), nullptr);
  EXPECT_FALSE(target.DuplicateByKeyName(u"BRUSH"_s));
  // Zero means no such key, both as a code and as a type.
  EXPECT_EQ(target.ValueIDByName(u"TGorv2Pen"_s, u"HEIGHT"_s), 0);
  EXPECT_EQ(target.ValueTypeByName(u"TGorv2Pen"_s, u"HEIGHT"_s), 0);
  // A class that is not registered has no keys, even names another class has.
  EXPECT_EQ(target.ValueIDByName(u"TGorv2Brush"_s, u"WIDTH"_s), 0);
  EXPECT_EQ(target.ValueNameByID(u"TGorv2Pen"_s, 99), QString());
  EXPECT_EQ(target.KeyNameByClass(u"TGorv2Brush"_s), QString());
}

TEST_F(ClassesRegisterTest, WritersGetTheShortestStoredName) {
  // Names are stored in upper case, so the registered "Pn" comes back as "PN".
  EXPECT_EQ(target.KeyNameByClass(u"TGorv2Pen"_s), u"PN"_s);
  // The first key registered under a code answers for it.
  EXPECT_EQ(target.ValueNameByID(u"TGorv2Pen"_s, 2), u"W"_s);
  EXPECT_EQ(target.ValueNameByID(u"TGorv2Pen"_s, 10), u"SOLID"_s);
}

TEST(ClassesRegister, ShortestNameKeepsTheFirstOfEqualLengthAndNeverOneOf100) {
  EXPECT_EQ(TGorv2ClassesRegister::GetShortestName({u"ELEMENTS"_s, u"E"_s}), u"E"_s);
  EXPECT_EQ(TGorv2ClassesRegister::GetShortestName({u"AB"_s, u"CD"_s}), u"AB"_s);
  // The limit is on length: 99 characters are still accepted, while 100 leave no candidate and
  // give an empty name.
  EXPECT_EQ(TGorv2ClassesRegister::GetShortestName({QString(100, u'A')}), QString());
  EXPECT_EQ(TGorv2ClassesRegister::GetShortestName({QString(99, u'A')}), QString(99, u'A'));
}

TEST_F(ClassesRegisterTest, ConflictingRegistrationsAreRefusedWholly) {
  EXPECT_EQ(RaisedMessage([&] { target.RegisterClass(u"TGorv2Pen"_s, {u"PIÓRO"_s}, false); }),
            u"Classes Register: Ta klasa jest już zarejestrowana!"_s);
  // The clash is with the second name, "md" against the stored "MD". All names must therefore be
  // checked before the first is stored, or "BRUSH" would remain. The message quotes the name as it
  // was passed in.
  EXPECT_EQ(RaisedMessage([&] {
              target.RegisterClass(u"TGorv2Brush"_s, {u"BRUSH"_s, u"md"_s}, false);
            }),
            u"Classes Register: Wartość klucza 'md' powtarza się!"_s);
  // Nothing of the refused class stays behind.
  EXPECT_EQ(target.ClassByKeyName(u"BRUSH"_s), QString());
  EXPECT_EQ(RaisedMessage([&] {
              target.RegisterValuesKey(u"TGorv2Pen"_s, 3, varInteger, {u"STYLE"_s, u"c"_s});
            }),
            u"Classes Register: Wartość klucza 'c' powtarza się!"_s);
  EXPECT_EQ(target.ValueIDByName(u"TGorv2Pen"_s, u"STYLE"_s), 0);
  // Keys of a class not registered are dropped.
  target.RegisterValuesKey(u"TGorv2Brush"_s, 1, varInteger, {u"COLOR"_s});
  EXPECT_EQ(target.ValueIDByName(u"TGorv2Brush"_s, u"COLOR"_s), 0);
}

TEST_F(ClassesRegisterTest, ClassesAreCreatedOnceTheirFactoryIsBound) {
  // A class registered without a factory is known by name but gives nullptr, the same answer as
  // for an unknown name.
  EXPECT_EQ(target.CreateByKeyName(u"made"_s), nullptr);
  target.RegisterFactory<TMade>();
  TGorv2Basic* made = target.CreateByKeyName(u"made"_s);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->ClassName(), u"TMade"_s);
  // The new object carries no reference, so the caller owns it and here deletes it directly.
  EXPECT_EQ(made->RefCount(), 0);
  EXPECT_TRUE(target.DuplicateByKeyName(u"MD"_s));
  delete made;
}

TEST_F(ClassesRegisterTest, AFactoryForAnUnregisteredClassFailsTheCheck) {
  // Unlike value keys, which are dropped quietly for an unknown class, a factory for one raises.
  EXPECT_THROW(target.RegisterFactory(u"TGorv2Brush"_s, [] { return new TMade(); }),
               platform::EAssertionFailed);
}

}  // namespace
}  // namespace blankor::formdef
