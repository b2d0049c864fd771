// The services a module calls, through the module's own interface.
#include <gtest/gtest.h>

#include <blankor/global_block.h>
#include <blankor/pola_formul.h>

#include "calc/fields/amount_fields.h"
#include "calc/fields/text_field.h"
#include "document_fixture.h"
#include "platform/wide_text.h"

namespace blankor::calc {
namespace {

using namespace Qt::StringLiterals;
using testing_support::TestDocument;

// Offers one engine in two views: Module() is the interface a module calls through, and Engine()
// is the class behind it, whose state the tests set and inspect.
class Services : public ::testing::Test {
 protected:
  IPolaFormulInt& Module() { return d.Doc().PolaFormul(); }
  TPolaFormul_implement& Engine() { return d.Doc().PolaFormul(); }
  // The pointer leads into the string's own buffer and is good only while that string lives. The
  // temporaries passed here last until the end of the call they are written in.
  static const char16_t* W(const QString& text) {
    return reinterpret_cast<const char16_t*>(text.utf16());
  }

  TestDocument d;
};

TEST_F(Services, AFieldIndexOutsideTheRegistryGetsNil) {
  d.Add<TTekstField>(4);
  d.Add<TKwotaField>(7);
  // The index is a position in the registry and not a field number: with fields 4 and 7 added, 2
  // is the first position past the end, and position 1 holds field 7.
  for (int32_t index : {-1, 2, 1000})
    EXPECT_EQ(Module().GetField(index), nullptr) << index;
  IFormulField* field = Module().GetField(1);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(platform::TakeBSTR(field->Symbol()), u"7"_s);
  // The returned interface carries a reference that the caller has to give back.
  field->_Release();
  EXPECT_EQ(Module().GetFieldBySymbol(W(u"8"_s)), nullptr);
}

// The driver sets and reads the settings on every field's run: nil must not
// take them away.
TEST_F(Services, WritingNilForTheSettingsObjectIsIgnored) {
  TRObjectPolaFormul_Implement* own = &Engine().RObject();
  Module().Set_RObject(nullptr);
  EXPECT_EQ(&Engine().RObject(), own);
  IRObjectPolaFormul* read = Module().Get_RObject();
  // The cast matters: the comparison has to be made on the interface part of the object, which is
  // what the getter returns.
  EXPECT_EQ(read, static_cast<IRObjectPolaFormul*>(own));
  read->_Release();

  IntfPtr<TRObjectPolaFormul_Implement> other(core::New<TRObjectPolaFormul_Implement>());
  Module().Set_RObject(other.get());
  EXPECT_EQ(&Engine().RObject(), other.get()) << "a settings object of the program replaces it";
}

// A module of single-byte texts has the same settings, in Windows-1250.
TEST_F(Services, TheSingleByteSettingsAreTheSameObjectInTheCodePage) {
  // QueryInterface and the getter below each hand out a reference, and both are released at the
  // end of the test.
  IPolaFormulA* ansi = nullptr;
  ASSERT_EQ(Engine().QueryInterface(IPolaFormulA::IID, reinterpret_cast<void**>(&ansi)), S_OK);
  IRObjectPolaFormulA* settings = ansi->Get_RObject();
  ASSERT_EQ(settings, Engine().RObject().Ansi());
  // The bytes B3 and B9 are ł and ą in Windows-1250. The literal is split because the c that
  // follows would otherwise be taken as another digit of the hexadecimal escape.
  settings->Set_alias(
      "Za\xb3\xb9"
      "cznik");
  EXPECT_EQ(QString::fromUtf16(Engine().RObject().Get_alias()), u"Załącznik"_s);
  EXPECT_STREQ(settings->Get_alias(),
               "Za\xb3\xb9"
               "cznik");
  settings->Set_znakDziesietny(TShortString::From("."));
  // A thousands sign equal to the decimal one is replaced by the other of the two: with a point
  // for decimals it reads back as a comma.
  settings->Set_znakTysiecy(TShortString::From("."));
  EXPECT_EQ(Engine().RObject().ZnakDziesietny(), u"."_s);
  EXPECT_EQ(settings->Get_znakTysiecy().View(), ",") << "a sign equal to the decimal one";
  settings->Set_dokladnoscKwot(2);
  EXPECT_EQ(Engine().RObject().dokladnoscKwot, 2);

  TRObjectPolaFormul_Implement* own = &Engine().RObject();
  ansi->Set_RObject(nullptr);
  EXPECT_EQ(&Engine().RObject(), own);
  IntfPtr<TRObjectPolaFormul_Implement> other(core::New<TRObjectPolaFormul_Implement>());
  // Setting the single-byte view of another object must replace the wide settings as well, since
  // both are one object. The pointer taken earlier still needs its release after that.
  ansi->Set_RObject(other->Ansi());
  EXPECT_EQ(&Engine().RObject(), other.get());
  settings->_Release();
  ansi->_Release();
}

// A module reads the document's tax scale from a block the settings hold,
// one item to a line with the form's decimal sign, taken again after a data
// stream was added.
TEST_F(Services, TheTaxScaleBlockFollowsTheDocumentsDataStream) {
  TRObjectPolaFormul_Implement& settings = Engine().RObject();
  EXPECT_EQ(settings.Get_hStrukPodDoch(), 0u) << "no scale without its stream";
  // Asks for the block's handle at each call instead of keeping it, because adding a stream brings
  // new contents.
  const auto scaleText = [&] {
    const auto block = reinterpret_cast<HGLOBAL>(settings.Get_hStrukPodDoch());
    return QString::fromLatin1(static_cast<const char*>(GlobalLock(block)));
  };
  // The stream divides its items by commas and writes decimals with a point. In the block each
  // item has its own line, so 0.12 can become 0,12 without being taken for two items.
  d.Doc().AddDataStream(u"ProgressivePIT"_s, u"A_1=0.12,B_1=120000"_s);
  EXPECT_EQ(scaleText().split(u"\r\n"_s, Qt::SkipEmptyParts),
            (QStringList{u"A_1=0,12"_s, u"B_1=120000"_s}));
  // A second stream of the same name replaces the first: 0,12 is gone and nothing is appended.
  // This one already has one item to a line.
  d.Doc().AddDataStream(u"ProgressivePIT"_s, u"A_1=0.32\r\nB_1=0\r\n"_s);
  EXPECT_EQ(scaleText(), u"A_1=0,32\r\nB_1=0\r\n"_s);
}

// The result is the difference itself and not just its sign: 3 against 5 gives -2. A difference of
// 1e-10 counts as none, while 1e-8 is still returned.
TEST_F(Services, CompExtTreatsTinyDifferencesAsNone) {
  EXPECT_EQ(Module().CompExt(1.0000000001L, 1), 0);
  EXPECT_NEAR(static_cast<double>(Module().CompExt(1.00000001L, 1)), 1e-8, 1e-15);
  EXPECT_EQ(Module().CompExt(3, 5), -2);
}

// Writing to a missing number creates a field, and the cast proves that it is an amount field. In
// a checking run the same call creates nothing.
TEST_F(Services, SetKwotaMakesAMissingAmountFieldOutsideACheckingRun) {
  Module().SetKwota(30, 12.5L);
  auto* made = dynamic_cast<TKwotaField*>(Engine().FieldBySymbol(u"30"_s));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->AsKwota(), 12.5L);
  Engine().FCzyTest = true;
  Module().SetKwota(31, 1);
  EXPECT_EQ(Engine().FieldBySymbol(u"31"_s), nullptr);
}

TEST_F(Services, ALockedFieldRefusesTheWriteWithAnError) {
  IntfPtr<TKwotaField> field = d.Add<TKwotaField>(5);
  // The message must name the field by this user's number, 5a, and not by its own number 5.
  field->SetNrPolaUzytkownika(u"5a"_s);
  field->SetObliczeniaZablokowane(true);
  Module().SetKwota(5, 10);
  // The refused write leaves the amount as it was and puts the error on the field itself.
  EXPECT_EQ(field->AsKwota(), 0);
  ASSERT_EQ(field->ErrorCount(), 1);
  EXPECT_EQ(field->GetErrors(0)->Text(), u"Przeliczanie poz.5a jest zablokowane."_s);
}

TEST_F(Services, GetTekstGivesTheShownTextUnlessValuesAreAskedFor) {
  IntfPtr<TTekstField> field = d.Add<TTekstField>(2);
  field->SetAsTekst(u"wartość"_s);
  field->SetTekstWyswietlany(u"pokazany"_s);
  Module().Set_OrgValue(false);
  EXPECT_EQ(platform::TakeBSTR(Module().GetTekst(2)), u"pokazany"_s);
  Module().Set_OrgValue(true);
  EXPECT_EQ(platform::TakeBSTR(Module().GetTekst(2)), u"wartość"_s);
  EXPECT_EQ(platform::TakeBSTR(Module().GetTekst(3)), QString()) << "a missing field";
  // A missing field counts as empty, in line with the empty text returned for it.
  EXPECT_TRUE(Module().GetPuste(3));
}

// The module gives the room of its target; nothing is written beyond it.
TEST_F(Services, WypelnijTabPolStaysWithinItsTarget) {
  const uint16_t source[] = {3, 4, 5, 6, 7};
  tTakNie excluded;
  // Field numbers are bits of the set, so bit 4 of the first word leaves out 4. From 3, 4, 5, 6, 7
  // that gives 3, 5, 6, which fills the room of three; 7 is dropped and the two 9s behind stay.
  excluded.Bits[0] = 1 << 4;  // 4 is left out
  uint16_t target[5] = {9, 9, 9, 9, 9};
  Module().WypelnijTabPol(source, 5, target, 3, excluded, 0);
  EXPECT_EQ(std::vector<uint16_t>(target, target + 5), (std::vector<uint16_t>{3, 5, 6, 9, 9}));

  uint16_t kept[4] = {9, 9, 9, 9};
  Module().WypelnijTabPol(source, 2, kept, 4, excluded, 2);  // 4 - 2 = 2 is not excluded
  EXPECT_EQ(std::vector<uint16_t>(kept, kept + 4), (std::vector<uint16_t>{3, 4, 9, 9}))
      << "with an offset the rest of the target keeps its values";
}

TEST_F(Services, ModuleErrorsAreKeptInCheckingRunsOnly) {
  IntfPtr<TKwotaField> field = d.Add<TKwotaField>(8);
  // Errors set by a module carry the number of the field being computed, so one has to be in place
  // before they are reported.
  Engine().obliczanePole = field.get();
  Module().Set_Blad0(W(u"Zły"_s));
  EXPECT_TRUE(Engine().Errors().empty()) << "a normal run while a field is computed";
  Engine().FCzyTest = true;
  Module().Set_Blad1(W(u"Zły"_s));
  // The same error set twice for the same field is kept once.
  Module().Set_Blad1(W(u"Zły"_s));
  ASSERT_EQ(Engine().Errors().size(), 1u);
  EXPECT_EQ(Engine().Errors()[0].nrPola, 8);
  EXPECT_EQ(platform::TakeBSTR(Module().Get_Blad1()), u"Zły"_s);
  // Moves the collected errors to their fields, which empties the engine's list and leaves the one
  // error on field 8.
  Engine().PrzeniesBledyDoPol();
  EXPECT_TRUE(Engine().Errors().empty());
  EXPECT_EQ(field->ErrorCount(), 1);
}

TEST_F(Services, AResultComparedInACheckingRunReportsTheDifference) {
  IntfPtr<TKwotaField> field = d.Add<TKwotaField>(12);
  field->SetNrPolaUzytkownika(u"12"_s);
  field->SetAsKwota(100);
  Engine().obliczanePole = field.get();
  Engine().FCzyTest = true;
  // In a checking run the result is compared and not stored: 100 against 99.5 is reported as off
  // by 0,50, shown with two decimals.
  Module().Set_WynikKwota(99.5L);
  EXPECT_EQ(field->AsKwota(), 100) << "nothing is written in a checking run";
  ASSERT_EQ(field->ErrorCount(), 1);
  EXPECT_EQ(field->GetErrors(0)->Text(), u"Wartość w poz.12 jest niezgodna z obliczoną o 0,50."_s);
  Module().Set_WynikKwota(100);
  EXPECT_EQ(field->ErrorCount(), 0) << "a matching result takes the mismatch away";

  // Outside a checking run the same call overwrites the amount and marks the field as a result.
  Engine().FCzyTest = false;
  Module().Set_WynikKwota(42);
  EXPECT_EQ(field->AsKwota(), 42);
  EXPECT_TRUE(field->GetWynikowe());
}

TEST_F(Services, ResultsAreNeverWrittenIntoTheSender) {
  IntfPtr<TKwotaField> field = d.Add<TKwotaField>(3);
  field->SetAsKwota(7);
  Engine().obliczanePole = field.get();
  // The computed field is also the sender here, and the write is dropped so that the amount it
  // sent is not replaced.
  Engine().FpoleNadawca = field.get();
  Module().Set_WynikKwota(1);
  EXPECT_EQ(field->AsKwota(), 7);
}

TEST_F(Services, ThePrecisionWriteReachesTheComputedField) {
  IntfPtr<TKwotaField> field = d.Add<TKwotaField>(3);
  Engine().obliczanePole = field.get();
  IRObjectPolaFormul* settings = Module().Get_RObject();
  // The precision is set on the shared settings but must also arrive in the field being computed,
  // as its number of decimals.
  settings->Set_dokladnoscKwot(4);
  settings->Set_znakDziesietny(W(u","_s));
  // The decimal sign is already a comma, so the same sign for thousands becomes a point.
  settings->Set_znakTysiecy(W(u","_s));
  EXPECT_EQ(field->Dec(), 4);
  EXPECT_EQ(platform::TakeBSTR(settings->Get_znakTysiecy()), u"."_s);
  settings->_Release();
}

TEST_F(Services, CommandsAreQueuedUnlessCommandsRun) {
  Module().ObliczajPola(5, 9);
  // Equal commands are not merged, so two entries are expected. Once commands are running, a
  // further one no longer joins the queue.
  Module().ObliczajPola(5, 9);
  EXPECT_EQ(Engine().ListaRozkazow().size(), 2u);
  Engine().trwaWykonywanieRozkazow = true;
  Module().ZmianaKolPoruszania();
  EXPECT_EQ(Engine().ListaRozkazow().size(), 2u);
}

TEST_F(Services, WithoutAModuleTheCalculationQueueIsEveryFieldInOrder) {
  d.Add<TTekstField>(3);
  d.Add<TTekstField>(1);
  // A second field under number 1. The queue has an entry for each field and not for each number,
  // hence 1, 1, 3, ordered by number and not by when they were added.
  d.Add<TKwotaField>(1, 2);
  Engine().ZbudujKolejkeObliczen();
  EXPECT_EQ(Engine().KolejkaObliczen(), (std::vector<uint16_t>{1, 1, 3}));
}

TEST_F(Services, SumsReadTheListedFieldsThatExist) {
  d.Add<TKwotaField>(1)->SetAsKwota(2.5L);
  d.Add<TKwotaField>(2)->SetAsKwota(4);
  // Number 9 has no field and adds nothing, so the sum is 2.5 + 4 = 6.5. A null list gives 0 even
  // with a count of 3.
  const uint16_t fields[] = {1, 2, 9};
  EXPECT_EQ(Module().Suma(fields, 3), 6.5L);
  EXPECT_EQ(Module().Suma(nullptr, 3), 0);
}

}  // namespace
}  // namespace blankor::calc
