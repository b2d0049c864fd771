/*
 * Checks how users' sets of field corrections are created, stored, reloaded, deleted and released.
 * All sets of a form share one text in the store, keyed by the form's symbol and version, as in
 * FieldsCorrects_F_1. A set that is loaded or saved is reachable through corrects_, the form's
 * design and a global list at once, and it is counted by reference, so the tests watch the global
 * list to see when a set really dies. Restart stands for a new program run over the same store.
 */
#include "print/profiles/user_fields_corrects.h"

#include <gtest/gtest.h>
#include <memory>

#include "../model_test_fixture.h"
#include "core/text/hex_text.h"
#include "fake_store.h"
#include "formdef/engine/counted_ref.h"
#include "formdef/forms/formul_definition.h"

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;
using formdef::GlobalFieldsCorrectList;
using testing::FakeStore;
constexpr auto kCorrects = TDataTransferType::dtt_FormulFieldsCorrect;

// G has version 2, so its key ends in _2. The SC text is what default titles begin with.
const QString kForms =
    uR"(<FDEF SYMBOL="F" VERSION="1"><SC>"PIT-F"</SC><GRAPH><PD ID="1"/></GRAPH></FDEF>
  <FDEF SYMBOL="G" VERSION="2"><SC>"PIT-G"</SC><GRAPH><PD ID="1"/></GRAPH></FDEF>
  <DOCDATA ID="A"><FDS>F</FDS><FDV>1</FDV></DOCDATA>
  <DOCDATA ID="B"><FDS>G</FDS><FDV>2</FDV></DOCDATA>)"_s;

class UserFieldsCorrectsTest : public testing::ModelTest {
 protected:
  void SetUp() override {
    // The base class must be set up before Restart loads any forms.
    ModelTest::SetUp();
    Restart();
  }
  void TearDown() override {
    // The sets go before the forms they were loaded into, and both before the base class tears
    // down.
    corrects_.reset();
    formuls_.reset();
    ModelTest::TearDown();
  }
  // A new frame's sets over a new object model and the same store.
  QStringList Restart() {
    corrects_.reset();
    formuls_ = std::make_unique<TGorv2VCLFormuls>();
    // EXPECT and not ASSERT, because a function that returns a value cannot hold an ASSERT.
    EXPECT_TRUE(formuls_->LoadFromStrings(testing::Lines(testing::Rooted(kForms))));
    corrects_ = std::make_unique<TUserFieldsCorrects>(event_, nullptr);
    return corrects_->Load(*formuls_);
  }
  formdef::TGorv2FormulDefinition& Form(const QString& symbol, const QString& version) {
    return *formuls_->FormulDefinitionBySymbol(symbol, version);
  }
  // A saved set of F moving field P_1.
  formdef::TGorv2CustomFieldsCorrect* SavedSet(const QString& title = {}) {
    // The local reference keeps the set alive while it is filled. After Saved, corrects_ holds it
    // too, so the raw pointer returned below stays valid until Delete, Clear or Restart.
    const formdef::TCountedRef<formdef::TGorv2FieldsCorrect> set(
        corrects_->NewSet(Form(u"F"_s, u"1"_s), nullptr));
    if (!title.isEmpty())
      set->SetTitle(title);
    auto* correct = new formdef::TGorv2FieldCorrect;
    correct->SetFieldSymbol(u"P_1"_s);
    correct->SetRectNew({10, 20, 300, 400});
    set->Add(correct);
    // Writes F's text to the store, which counts as one save.
    corrects_->Saved(set.get());
    return set.get();
  }

  FakeStore store_;
  TDataTransferEvent event_ = store_.Event();
  std::unique_ptr<TGorv2VCLFormuls> formuls_;
  std::unique_ptr<TUserFieldsCorrects> corrects_;
};

TEST_F(UserFieldsCorrectsTest, ASetComesBackAfterARestartWithItsTitleAsItWas) {
  // Quotes, an ampersand and angle brackets would break the stored XML if the title were written
  // without escaping.
  const QString title = uR"(Drukarka "B" & <stara>)"_s;
  // The ID is copied out because Restart frees the set it came from.
  const QString id = SavedSet(title)->IDText();
  EXPECT_TRUE(Restart().isEmpty());
  ASSERT_EQ(corrects_->Loaded().Count(), 1);
  formdef::TGorv2CustomFieldsCorrect* set = corrects_->Loaded().FieldsCorrect(0);
  EXPECT_EQ(set->Title(), title);
  EXPECT_EQ(set->IDText(), id);
  EXPECT_EQ(set->FormulSymbol(), u"F"_s);
  ASSERT_EQ(set->Count(), 1);
  EXPECT_EQ(set->FieldCorrect(0)->RectNew(), (formdef::TRect{10, 20, 300, 400}));
  // The same object, not an equal copy, must be attached to the form's design.
  EXPECT_EQ(Form(u"F"_s, u"1"_s).FormulDesign()->FieldsCorrectByID(id), set);
  // One and not two: the set of the earlier run left the global list when it was freed.
  EXPECT_EQ(GlobalFieldsCorrectList().Count(), 1);
}

TEST_F(UserFieldsCorrectsTest, ADamagedTextIsSkippedNamingItsFormAndTheOthersLoad) {
  // F gets a good text, so each round can show that damage in G's text does not stop F from
  // loading.
  SavedSet();
  // Bad XML, XML that leaves its root, text that is not hexadecimal (which
  // would decode to nothing), hexadecimal with a digit cut off.
  const QByteArray damaged[] = {core::StrToUTF8Hex(u"<FSC ID=\"X\" T=\"a\"><FC"_s),
                                core::StrToUTF8Hex(u"</root><FSC/>"_s), "<FSC ID=\"X\"/>",
                                core::StrToUTF8Hex(u"<FSC ID=\"X\"/>"_s).chopped(1)};
  // Each damaged text is kept apart, in Polish words only, and once.
  const QString aside[] = {u"FieldsCorrects_G_2.uszkodzony"_s, u"FieldsCorrects_G_2.uszkodzony2"_s,
                           u"FieldsCorrects_G_2.uszkodzony3"_s,
                           u"FieldsCorrects_G_2.uszkodzony4"_s};
  // Texts put aside in earlier rounds stay in the store, so each new one needs the next free name:
  // no number, then 2, 3 and 4.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    store_.Text(kCorrects, u"FieldsCorrects_G_2"_s) = damaged[i];
    // The second start meets the same damaged text again and must report the copy it already has,
    // not make another under a new name.
    for (int start = 0; start < 2; ++start) {
      const QStringList problems = Restart();
      ASSERT_EQ(problems.size(), 1);
      EXPECT_EQ(problems[0],
                u"Formularz G: zapisane korekty pól są uszkodzone i nie dają się "
                "odczytać. Odłożono je jako \"%1\"."_s.arg(aside[i]));
      EXPECT_EQ(store_.Text(kCorrects, aside[i]), damaged[i]);
      EXPECT_EQ(corrects_->Loaded().Count(), 1);
      EXPECT_EQ(corrects_->Loaded().FieldsCorrect(0)->FormulSymbol(), u"F"_s);
    }
  }
  // Two starts met the first damaged text, yet it was written aside once.
  EXPECT_EQ(store_.Saves(kCorrects, aside[0]), 1);
}

TEST_F(UserFieldsCorrectsTest, NewTitlesAreNumberedWhileTaken) {
  SavedSet();
  // Given an existing set, NewSet starts from its corrections, hence the count of 1 below, but
  // with an ID and a title of its own. It is not saved here, so index 0 of Loaded is still the
  // first set.
  const formdef::TCountedRef<formdef::TGorv2FieldsCorrect> second(
      corrects_->NewSet(Form(u"F"_s, u"1"_s), corrects_->Loaded().FieldsCorrect(0)));
  EXPECT_EQ(corrects_->Loaded().FieldsCorrect(0)->Title(), u"PIT-F - korekta użytkownika."_s);
  // The number goes in before the closing full stop.
  EXPECT_EQ(second->Title(), u"PIT-F - korekta użytkownika (2)."_s);
  EXPECT_NE(second->IDText(), corrects_->Loaded().FieldsCorrect(0)->IDText());
  EXPECT_EQ(second->Count(), 1);
}

TEST_F(UserFieldsCorrectsTest, DeletingTheLastSetStoresAnEmptyText) {
  formdef::TGorv2CustomFieldsCorrect* set = SavedSet();
  ASSERT_FALSE(store_.Text(kCorrects, u"FieldsCorrects_F_1"_s).isEmpty());
  corrects_->Delete(set);
  EXPECT_TRUE(store_.Text(kCorrects, u"FieldsCorrects_F_1"_s).isEmpty());
  // One save by SavedSet and one by Delete: the last set's removal is written as an empty text.
  EXPECT_EQ(store_.Saves(kCorrects, u"FieldsCorrects_F_1"_s), 2);
  EXPECT_EQ(GlobalFieldsCorrectList().Count(), 0);
  EXPECT_EQ(corrects_->Loaded().Count(), 0);
}

TEST_F(UserFieldsCorrectsTest, ClearingLetsGoOfSetsNothingElseHolds) {
  SavedSet();
  // This second reference is what lets the set outlive Clear; the first set has none.
  formdef::TCountedRef<formdef::TGorv2CustomFieldsCorrect> held(SavedSet());
  ASSERT_EQ(GlobalFieldsCorrectList().Count(), 2);
  corrects_->Clear();
  // The global list only registers sets and does not keep them alive, so the set without a holder
  // drops out of it.
  ASSERT_EQ(GlobalFieldsCorrectList().Count(), 1);
  EXPECT_EQ(GlobalFieldsCorrectList().FieldsCorrect(0), held.get());
}

}  // namespace
}  // namespace blankor::print
