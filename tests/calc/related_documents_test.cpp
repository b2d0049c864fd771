// Parent and child documents: aliases from templates, renumbering after a
// detachment, lookups by alias through the links, refused attachments, and
// the attachment specifications of an alias table.
#include <functional>
#include <gtest/gtest.h>

#include <blankor/global_block.h>

#include "calc/doc/doc_specs.h"
#include "calc/doc/formul3_fields.h"
#include "calc/fields/amount_fields.h"
#include "calc/fields/formul3_field.h"
#include "modules/fixture_modules.h"

namespace blankor::calc {
namespace {

using namespace Qt::StringLiterals;

IntfPtr<TFormul3Fields> NewDoc() {
  return IntfPtr<TFormul3Fields>(core::New<TFormul3Fields>());
}

// Returns a text instead of a flag so that a failed check names its kind: found when it should not
// be, not found, or the wrong document. A null expected means the lookup must fail and leave the
// pointer null too.
QString Found(TFormul3Fields& from, const QString& alias, TFormul3Fields* expected) {
  TFormul3Fields* found = nullptr;
  const bool ok = from.FindFieldSetByAlias(alias, found);
  if (ok != (expected != nullptr))
    return u"found: "_s + (ok ? u"yes"_s : u"no"_s);
  return found == expected ? u"ok"_s : u"another document"_s;
}

TEST(RelatedDocuments, AFamilyTemplateNumbersItsChildrenAndRenumbersAfterADetachment) {
  IntfPtr<TFormul3Fields> parent = NewDoc();
  IntfPtr<TFormul3Fields> first = NewDoc();
  IntfPtr<TFormul3Fields> second = NewDoc();
  IntfPtr<TFormul3Fields> third = NewDoc();
  parent->SetDataArea(u"Kowalski"_s);
  // Both children get the same template in one call, so the numbering has to count those placed
  // earlier in that call: ZAL1, ZAL2, and ZAL3 for the later one.
  ASSERT_TRUE(
      parent->AddChildDocs({IntfPtr<IPelvor_Doc>(first.get()), IntfPtr<IPelvor_Doc>(second.get())},
                           {u"ZAL%N"_s, u"ZAL%N"_s}, false, false, false));
  ASSERT_TRUE(parent->AddChildDoc(third.get(), u"ZAL%N"_s, false, false, false));
  EXPECT_EQ(first->GetAlias(), u"ZAL1"_s);
  EXPECT_EQ(second->GetAlias(), u"ZAL2"_s);
  EXPECT_EQ(third->GetAlias(), u"ZAL3"_s);
  EXPECT_EQ(second->GetDataArea(), u"Kowalski"_s) << "a child takes its parent's data area";
  EXPECT_TRUE(first->Pole0()->AsBits().test(1)) << "field 0 marks an attached document";
  // This state marks an attachment in progress and must be cleared on both sides once the call
  // returns.
  EXPECT_FALSE(parent->States().Contains(TFormul3State::fs_DolaczanieDoGlownego));
  EXPECT_FALSE(first->States().Contains(TFormul3State::fs_DolaczanieDoGlownego));
  // Aliases are looked up without regard to letter case.
  EXPECT_EQ(Found(*parent, u"zal2"_s, second.get()), u"ok"_s);

  // Returns the position the child had, here 0. The others move down by one, so the document that
  // was ZAL2 answers to ZAL1 and the name ZAL3 is free.
  EXPECT_EQ(parent->RemoveChildDoc(first.get(), true, false), 0);
  EXPECT_EQ(second->GetAlias(), u"ZAL1"_s);
  EXPECT_EQ(third->GetAlias(), u"ZAL2"_s);
  EXPECT_EQ(Found(*parent, u"ZAL1"_s, second.get()), u"ok"_s);
  EXPECT_EQ(Found(*parent, u"ZAL3"_s, nullptr), u"ok"_s);
  EXPECT_EQ(first->ParentDocCount(), 0);
  // The mark that field 0 received when the document was attached is taken back when it is
  // detached.
  EXPECT_FALSE(first->Pole0()->AsBits().any());
  EXPECT_TRUE(first->GetModifiedFlag());
  EXPECT_TRUE(parent->GetModifiedFlag());

  // The next child of the family takes the number after the last.
  ASSERT_TRUE(parent->AddChildDoc(first.get(), u"ZAL%N"_s, false, false, false));
  EXPECT_EQ(first->GetAlias(), u"ZAL3"_s);
  // A document attached again goes to the end of the list instead of back to its old position 0.
  EXPECT_EQ(parent->GetChildDoc(2).get(), static_cast<IPelvor_Doc*>(first.get()));
}

// The links are parent PIT to child, child to grandchild, and INNY-GL to the same grandchild.
// Lookups go both up and down, and across more than one level.
TEST(RelatedDocuments, RelatedDocumentsAreFoundThroughTheLinks) {
  IntfPtr<TFormul3Fields> parent = NewDoc();
  IntfPtr<TFormul3Fields> child = NewDoc();
  IntfPtr<TFormul3Fields> grandchild = NewDoc();
  IntfPtr<TFormul3Fields> other = NewDoc();
  parent->SetAlias(u"PIT"_s);
  other->SetAlias(u"INNY-GL"_s);
  ASSERT_TRUE(parent->AddChildDoc(child.get(), u"ZAL%N"_s, false, false, false));
  ASSERT_TRUE(child->AddChildDoc(grandchild.get(), u"ZZ"_s, false, false, false));
  ASSERT_TRUE(other->AddChildDoc(grandchild.get(), u"INNY"_s, false, false, false))
      << "a document may have more than one parent";
  // A lookup started at the grandchild has to follow both parents, not just the first.
  EXPECT_EQ(Found(*grandchild, u"INNY-GL"_s, other.get()), u"ok"_s);

  EXPECT_EQ(Found(*grandchild, u"PIT"_s, parent.get()), u"ok"_s) << "a grandparent";
  EXPECT_EQ(Found(*parent, u"ZZ"_s, grandchild.get()), u"ok"_s) << "a grandchild";
  EXPECT_TRUE(parent->IsChildDoc(grandchild.get()));
  EXPECT_TRUE(grandchild->IsParentDoc(parent.get()));
  EXPECT_FALSE(parent->IsParentDoc(child.get()));

  // A renamed parent stays reachable under its new alias.
  parent->SetAlias(u"PIT-2"_s);
  // An alias is compared as it is now: after the renaming the old name must fail, so no lookup may
  // answer from a remembered one.
  EXPECT_EQ(Found(*grandchild, u"PIT-2"_s, parent.get()), u"ok"_s);
  EXPECT_EQ(Found(*grandchild, u"PIT"_s, nullptr), u"ok"_s);

  // A freed document is no longer found by those that knew it.
  child->RemoveChildDoc(grandchild.get(), false, false);
  // Drops the pointer that kept the second parent. A link to a child does not keep the parent
  // alive, and freeing it takes the parent off the child's list, leaving none.
  other = nullptr;
  EXPECT_EQ(grandchild->ParentDocCount(), 0);
  EXPECT_EQ(Found(*grandchild, u"INNY-GL"_s, nullptr), u"ok"_s);
}

TEST(RelatedDocuments, RefusedAttachmentsLeaveEveryDocumentAsItWas) {
  IntfPtr<TFormul3Fields> parent = NewDoc();
  IntfPtr<TFormul3Fields> child = NewDoc();
  IntfPtr<TFormul3Fields> fresh = NewDoc();
  ASSERT_TRUE(parent->AddChildDoc(child.get(), u"ZAL"_s, false, false, false));
  EXPECT_FALSE(parent->AddChildDoc(child.get(), u"INNY"_s, false, false, false))
      << "attached twice";

  // The second of the call takes a taken alias: the first is not kept either.
  EXPECT_FALSE(parent->AddChildDocs(
      {IntfPtr<IPelvor_Doc>(fresh.get()), IntfPtr<IPelvor_Doc>(NewDoc().get())},
      {u"NOWY"_s, u"ZAL"_s}, false, false, false));
  // The call was undone as a whole: fresh had a free alias of its own but lost its place because
  // the one after it was refused.
  EXPECT_EQ(parent->ChildDocCount(), 1);
  EXPECT_EQ(fresh->ParentDocCount(), 0);
  EXPECT_FALSE(parent->States().Contains(TFormul3State::fs_DolaczanieDoGlownego));
  EXPECT_FALSE(fresh->States().Contains(TFormul3State::fs_DolaczanieDoGlownego));

  // Attaching a document under its own descendant, or under itself, would make the links a circle
  // that lookups through parents and children would have to walk.
  EXPECT_FALSE(child->AddChildDoc(parent.get(), QString(), false, false, false))
      << "a parent below its own child";
  EXPECT_FALSE(parent->AddChildDoc(parent.get(), QString(), false, false, false));

  // Cleared first, so that the check below can tell a failed removal from one that touches the
  // document.
  parent->SetModifiedFlag(false);
  // -1 stands for a document that is not a child, and 0 and above are positions.
  EXPECT_EQ(parent->RemoveChildDoc(fresh.get(), true, false), -1);
  EXPECT_FALSE(parent->GetModifiedFlag()) << "not a child: nothing changes";
  EXPECT_EQ(parent->ChildDocCount(), 1);
}

TEST(RelatedDocuments, AParentWithoutAliasIsListedUnderItsFormSymbol) {
  IntfPtr<TFormul3Fields> parent = NewDoc();
  IntfPtr<TFormul3Fields> child = NewDoc();
  ASSERT_TRUE(parent->AddChildDoc(child.get(), QString(), false, false, false));
  EXPECT_TRUE(child->GetAlias().isEmpty()) << "no template, no alias";
  // GetAlias falls back to the form symbol on the parent, while the attached child, given no
  // template, returns an empty alias.
  EXPECT_EQ(parent->GetAlias(), parent->GetSymbol());
}

// Documents of the scripted fixture module, whose calculation the test
// writes; the module is told of the usual calculation mode.
std::function<void(IPolaFormulInt&, uint16_t)> calculation;

// The function whose address the fixture module is told to use for its calculation. It passes the
// call to whatever the current test stored in calculation, and does nothing while that is empty,
// since calling an empty std::function throws. The pointer is cast in two steps, first to the
// interface it stands for and then to the wider one.
void ScriptedCalculation(uint16_t nrPola, uint16_t, IInterface* services) {
  if (calculation)
    calculation(*static_cast<IPolaFormulInt*>(static_cast<IPolaFormul*>(services)), nrPola);
}

// Copies the text into a global memory block and returns its handle as the integer form that a
// module's answer has.
intptr_t WideBlock(std::u16string_view text) {
  const HGLOBAL block = GlobalAlloc((text.size() + 1) * sizeof(char16_t));
  std::copy(text.begin(), text.end(), static_cast<char16_t*>(GlobalLock(block)));
  return reinterpret_cast<intptr_t>(block);
}

// Gives each document its own instance of the fixture module with a field 1, and directs the
// module's calculation to the function above.
class RelatedCalculation : public ::testing::Test {
 protected:
  RelatedCalculation() {
    log.Answer(211, reinterpret_cast<intptr_t>(&ScriptedCalculation));
    log.Answer(224, 0);
  }
  ~RelatedCalculation() override {
    // The documents go first: freeing an attached one still calls into a module, so the modules
    // have to be active until then.
    docs.clear();
    for (const auto& module : modules)
      module->SetActive(false);
    // The stored function captures locals of the test body by reference and must not be left for
    // the next test.
    calculation = nullptr;
  }

  // The file name has to be set before the module is activated, and the module is active before
  // the document receives it. The returned reference stays good when more documents are added,
  // because the vector holds pointers and not the documents.
  TFormul3Fields& NewModuleDoc() {
    modules.emplace_back(core::New<modules::TFormul3DLL>());
    modules.back()->SetLibFileName(QString::fromUtf8(FIXTURE_MODULE_WIDE));
    modules.back()->SetActive(true);
    docs.emplace_back(core::New<TFormul3Fields>());
    docs.back()->SetFormul3DLL(modules.back().get());
    IntfPtr<TKwotaField> field(core::New<TKwotaField>(docs.back().get()));
    field->SetnrPola(1);
    docs.back()->AddField(field.get());
    return *docs.back();
  }
  // Expects a document made by NewModuleDoc, since the result of the lookup is not checked for
  // null.
  static TFormul3Field& Field1(TFormul3Fields& doc) {
    return *doc.PolaFormul().FieldBySymbol(u"1"_s);
  }

  modules::fixtures::FixtureLog log{FIXTURE_MODULE_WIDE};
  std::vector<IntfPtr<modules::TFormul3DLL>> modules;
  std::vector<IntfPtr<TFormul3Fields>> docs;
};

// The main document's field 1 is twice field 1 of its attachment "ZAL1".
TEST_F(RelatedCalculation, AChangeInAnAttachmentReachesItsMainDocumentAndADetachmentUndoesIt) {
  TFormul3Fields& parent = NewModuleDoc();
  TFormul3Fields& child = NewModuleDoc();
  // Both documents run this same function, so the comparison of engines limits it to the parent;
  // otherwise the child would compute its own field 1 as well. Checking runs are left out, because
  // a result set there would only be compared.
  calculation = [&](IPolaFormulInt& s, uint16_t nrPola) {
    if (&s == static_cast<IPolaFormulInt*>(&parent.PolaFormul()) && nrPola == 1 && !s.Get_CzyTest())
      s.Set_WynikKwota(2 * s.GetKwotaEx(u"ZAL1", 1));
  };
  Field1(child).SetAsKwota(10);
  // The flag after the alias is true here, unlike in the tests above, and makes the call calculate
  // the parent: 2 * 10 = 20.
  ASSERT_TRUE(parent.AddChildDoc(&child, u"ZAL%N"_s, true, false, false));
  EXPECT_EQ(Field1(parent).AsKwota(), 20) << "an attachment call calculates the main document";

  IPolaFormulEx* services = parent.PolaFormul().GetZalacznik(0);
  EXPECT_EQ(services, static_cast<IPolaFormulEx*>(&child.PolaFormul()));
  services->_Release();
  // Attachments are counted from 0, so with one attached, 1 is already past the end and gives
  // null.
  EXPECT_EQ(parent.PolaFormul().GetZalacznik(1), nullptr);
  EXPECT_TRUE(child.PolaFormul().CzyJestAlias(u"ZAL1"));

  Field1(child).SetAsKwota(15);
  // Names the changed field as the start. The parent is never calculated directly, so its 2 * 15 =
  // 30 has to come through the link.
  child.Calculate(&Field1(child), false, false, false, true);
  EXPECT_EQ(Field1(parent).AsKwota(), 30) << "a full calculation of the child reaches its parent";

  EXPECT_EQ(parent.RemoveChildDoc(&child, true, false), 0);
  // With the alias gone, the amount asked for reads as 0 and the parent stores 2 * 0. The old 30
  // must not remain.
  EXPECT_EQ(Field1(parent).AsKwota(), 0) << "the detached child is no longer found";
}

// Counts how often entry occurs in text. Each search starts one character past the last hit, so
// the loop ends when nothing more is found.
size_t Count(const std::string& text, const std::string& entry) {
  size_t count = 0;
  for (size_t at = text.find(entry); at != std::string::npos; at = text.find(entry, at + 1))
    ++count;
  return count;
}

// Every ancestor's module hears of an attachment; a freed attachment is
// detached from its parent's module, which may not keep its services.
TEST_F(RelatedCalculation, TheModulesAreToldOfAttachingAndDetaching) {
  TFormul3Fields& grandparent = NewModuleDoc();
  TFormul3Fields& parent = NewModuleDoc();
  ASSERT_TRUE(grandparent.AddChildDoc(&parent, u"ZAL"_s, false, false, false));
  TFormul3Fields& child = NewModuleDoc();
  // Forgets the notices of the first attachment, so that the counts below belong to the second
  // alone.
  log.Clear();
  ASSERT_TRUE(parent.AddChildDoc(&child, u"KOR"_s, false, false, false));
  // Two notices for one attachment: one for the parent and one for the grandparent above it.
  EXPECT_EQ(Count(log.Text(), "222:0;"), 2u) << log.Text();
  EXPECT_EQ(Count(log.Text(), "223:0;"), 0u);
  TFormul3Fields* found = nullptr;
  ASSERT_FALSE(grandparent.GetSymbol().isEmpty());
  EXPECT_TRUE(parent.FindFieldSetByAlias(grandparent.GetSymbol(), found));
  EXPECT_EQ(found, &grandparent) << "a parent without alias goes by its form symbol";

  log.Clear();
  // Frees the child, as the parent's link does not keep it alive. The reference child must not be
  // used from here on.
  docs.pop_back();
  EXPECT_EQ(Count(log.Text(), "223:0;"), 1u) << log.Text();
  EXPECT_EQ(parent.ChildDocCount(), 0);
  EXPECT_FALSE(parent.FindFieldSetByAlias(u"KOR"_s, found));
}

// A correction is attached under the attachment it corrects.
TEST_F(RelatedCalculation, ASpecificationAttachesUnderTheSiblingItNames) {
  // The table describes a numbered family ZAL%N and a KOR whose PAR_ line names that family as its
  // parent.
  log.Answer(83, WideBlock(u"A_ZAL%N=\r\nA_KOR=\r\nPAR_KOR=ZAL%N"));
  TFormul3Fields& parent = NewModuleDoc();
  // Called for its effect and not its result: the document has to read its specifications while
  // the table is still the module's answer, which the next line takes away.
  parent.DataFieldCount();
  log.Answer(83, 0);
  IntfPtr<TFormul3Fields> attachment = NewDoc();
  IntfPtr<TFormul3Fields> correction = NewDoc();
  ASSERT_EQ(parent.ChildDocSpecCount(), 2);
  EXPECT_EQ(parent.GetChildDocSpec(1)->GetParentsAliases(0), u"ZAL%N"_s);
  ASSERT_TRUE(parent.AddChildDoc(attachment.get(), QString(), false, false, false));
  EXPECT_EQ(attachment->GetAlias(), u"ZAL1"_s) << "the template of the form's specification";
  // KOR is asked for on the main document but lands under ZAL1, which fits the template ZAL%N that
  // its specification names. The main document therefore still has one child.
  ASSERT_TRUE(parent.AddChildDoc(correction.get(), u"KOR"_s, false, false, false));
  EXPECT_EQ(parent.ChildDocCount(), 1);
  EXPECT_EQ(correction->GetParentDoc(0).get(), static_cast<IPelvor_Doc*>(attachment.get()));
  EXPECT_EQ(correction->GetAlias(), u"KOR"_s);
}

TEST(AttachmentSpecifications, AliasTableLinesAndNumberedFamilies) {
  // ZAL1 to ZAL3 share the symbol PIT-Z and become one family ZAL%N, with the number taken off the
  // caption and a maximum of 3. The lines for ORD reach the alias ORD-ZU although their key stops
  // before the hyphen, and the lower-case opis_ counts too. INNE=nic fits no known key and gives
  // no entry.
  const auto specs = ReadChildDocSpecs(
      u"A_ZAL1=PIT-Z\r\nOPIS_ZAL1=Załącznik 1\r\nA_ZAL2=PIT-Z\r\nOPIS_ZAL2=Załącznik 2\r\n"
      u"A_ZAL3=PIT-Z\r\nOPIS_ZAL3=Załącznik 3\r\nGR_ZAL3=pominięte\r\n"
      u"A_ORD-ZU=ORD-ZU\r\nopis_ORD=Uzasadnienie\r\nGR_ORD=a,b c\r\nPAR_ORD=ZAL%N\r\n"
      u"INNE=nic"_s);
  ASSERT_EQ(specs.size(), 2u);
  EXPECT_EQ(specs[0]->GetSymbol(), u"PIT-Z"_s);
  EXPECT_EQ(specs[0]->GetAliasMatrix(), u"ZAL%N"_s);
  EXPECT_EQ(specs[0]->GetCaption(), u"Załącznik"_s);
  EXPECT_EQ(specs[0]->GetMaxCount(), 3) << "its caption and each merged line";
  EXPECT_EQ(specs[0]->ChoiceGroupCount(), 0) << "lines of a merged family are passed over";
  EXPECT_EQ(specs[1]->GetAliasMatrix(), u"ORD-ZU"_s);
  EXPECT_EQ(specs[1]->GetCaption(), u"Uzasadnienie"_s);
  EXPECT_EQ(specs[1]->GetMaxCount(), 1);
  ASSERT_EQ(specs[1]->ChoiceGroupCount(), 2);
  EXPECT_EQ(specs[1]->GetChoiceGroups(1), u"b c"_s) << "only commas divide";
  // A position past the last group gives an empty text and no failure.
  EXPECT_EQ(specs[1]->GetChoiceGroups(2), QString());
  EXPECT_EQ(specs[1]->GetParentsAliases(0), u"ZAL%N"_s);

  // The symbol is the part before the point, or the whole text when there is none. PITZ is named
  // twice and listed once, and the result is ordered by symbol and not by line.
  const auto parents = ReadParentDocSpecs(u"20=PITZ.5-6\r\n21=PIT.1\r\n22=PITZ.7\r\n23=BEZ"_s);
  ASSERT_EQ(parents.size(), 3u);
  EXPECT_EQ(parents[0]->GetSymbol(), u"BEZ"_s);
  EXPECT_EQ(parents[1]->GetSymbol(), u"PIT"_s);
  EXPECT_EQ(parents[2]->GetSymbol(), u"PITZ"_s);
}

}  // namespace
}  // namespace blankor::calc
