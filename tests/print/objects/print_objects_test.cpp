/*
 * Exercises the print module's interfaces as a host uses them: take a root from an exported
 * function, register form definitions as text, make a set, make forms in it, then fill fields and
 * read them back. The fixture's root is made on first use and tied to a recording host, whose
 * answer and status steer what happens when a definition is missing and whose asked list shows
 * which symbols were requested. Interface pointers handed out by the module carry a reference, so
 * they are attached to an IntfPtr or released by hand. The last test runs a separate program
 * instead and does without the fixture.
 */
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <utility>

#include <QProcess>

#include <blankor/intf_ptr.h>
#include <blankor/print_module.h>

#include "../model_test_fixture.h"
#include "../recording_host.h"
#include "core/objects/interfaced_object.h"
#include "formdef/forms/formul_data.h"
#include "formdef/forms/formul_definition.h"
#include "formdef/texts/footer_setting.h"
#include "platform/date_time.h"
#include "platform/wide_text.h"
#include "print/objects/main_objects.h"
#include "print/objects/print_exports.h"
#include "print/objects/set_forms.h"

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;
using ::testing::ElementsAre;
using testing::Rooted;
using testing::THost;
using testing::W;

// Both markers are filled in a single pass of arg(), at each place they occur. The one field has
// the number 10 and the symbol P_1, and tests look it up by the symbol.
QString Definition(const QString& symbol, const QString& version) {
  return u"<FDEF SYMBOL=\"%1\" VERSION=\"%2\"><C>%1 %2</C><GRAPH><PD ID=\"1\"/><FIELDSDEF>"
         "<SF ID=\"10\" S=\"P_1\"/></FIELDSDEF></GRAPH></FDEF>"_s.arg(symbol, version);
}

template <class I>
QString Text(I* object, HRESULT (I::*getter)(BSTR*) noexcept) {
  BSTR text = nullptr;
  EXPECT_EQ((object->*getter)(&text), S_OK);
  return platform::TakeBSTR(text);
}

QString Symbols(IMain_ver1_2* main) {
  QStringList symbols;
  // Runs one step past both ends on purpose. Indexes -1 and count still answer S_OK with empty
  // text, which gives the outer bars: with B and C registered the result is "|B|C|".
  for (int32_t i = -1; i <= main->FormDefinitionCount(); ++i) {
    const char16_t* symbol = nullptr;
    EXPECT_EQ(main->Get_FormDefinitionSymbols(i, &symbol), S_OK);
    symbols.append(platform::FromWide(symbol));
  }
  return symbols.join(u'|');
}

int32_t FirstError(IInterface* object) {
  // Constructed rather than attached, so the caller's own reference is left alone. The same holds
  // in ErrorCount().
  const IntfPtr<IBase> base = IntfPtr<IInterface>(object).Query<IBase>();
  int32_t error = 0;
  EXPECT_EQ(base->Get_Errors(0, &error), S_OK);
  return error;
}

int32_t ErrorCount(IInterface* object) {
  return IntfPtr<IInterface>(object).Query<IBase>()->ErrorCount();
}

class PrintObjectsTest : public testing::ModelTest {
 protected:
  // Members would otherwise be destroyed only after TearDown(), when the model is already shut
  // down and has checked for objects still alive. The root and the host therefore go first.
  void TearDown() override {
    main_ = nullptr;
    host_ = nullptr;
    ModelTest::TearDown();
  }

  // Makes the root on the first call and returns the same one afterwards. Attach() takes over the
  // reference that came from the export instead of adding another.
  IntfPtr<IMain_ver1_2> Main() {
    if (!main_) {
      IMain_ver1_2* main = nullptr;
      FormXJQMainInterface_ver1_2(host_.get(), &main);
      main_ = IntfPtr<IMain_ver1_2>::Attach(main);
    }
    return main_;
  }
  IntfPtr<ISetForms_ver1_2> NewSet() {
    return IntfPtr<ISetForms_ver1_2>::Attach(Main()->NewSetForms_ver1_2());
  }
  // The result is empty when the set cannot make the form, so callers test it before use.
  static IntfPtr<IForm_ver1_1> NewForm(ISetForms_ver1_2* set, const QString& symbol) {
    return IntfPtr<IForm_ver1_1>::Attach(set->NewForm(W(symbol)));
  }
  static IntfPtr<IField_ver1_1> Field(IForm_ver1_1* form, const QString& symbol) {
    IField_ver1_1* field = nullptr;
    EXPECT_EQ(form->Get_Field(W(symbol), &field), S_OK);
    return IntfPtr<IField_ver1_1>::Attach(field);
  }

  IntfPtr<THost> host_ = core::New<THost>();
  IntfPtr<IMain_ver1_2> main_;
};

TEST_F(PrintObjectsTest, RegistersEveryDefinitionOfATextOnce) {
  const QString both = Rooted(Definition(u"b-2"_s, u"1"_s) + Definition(u"a"_s, u"2"_s));
  EXPECT_EQ(Main()->RegisterFormsDefinitionsFromData(W(both)), 2);
  // The same text again adds nothing, as both symbols are already registered with these versions.
  EXPECT_EQ(Main()->RegisterFormsDefinitionsFromData(W(both)), 0);
  // The short lower-case tag with s and v is accepted too, and its symbol is listed in upper case.
  EXPECT_EQ(Main()->RegisterFormsDefinitionsFromData(W(u"<fdef s=\"c\" v=\"x\"></fdef>"_s)), 1);
  EXPECT_EQ(Main()->RegisterFormsDefinitionsFromData(W(u"<FORMDEFINITION VERSION=\"1\">"_s)), 0);
  EXPECT_EQ(Main()->RegisterFormsDefinitionsFromFile(W(u"/etc/hostname"_s)), 0);
  // The list is in order of symbol, not of registration: b-2 was read before a but comes after it.
  EXPECT_EQ(Symbols(Main().get()), u"|A|B-2|C|"_s);
}

// Searches run over the rest of the text, as the register always read it:
// the long tag is looked for first, and an element without a symbol of its
// own takes the next one further on.
TEST_F(PrintObjectsTest, RegistrationReadsTheTextAsAWhole) {
  // Only B is registered. The search for the long tag succeeds first and passes over the FDEF that
  // stands before it.
  EXPECT_EQ(Main()->RegisterFormsDefinitionsFromData(
                W(u"<FDEF S=\"A\" V=\"1\"/><FORMDEFINITION SYMBOL=\"B\" VERSION=\"1\"/>"_s)),
            1);
  // The first element has a version but no symbol, the second a symbol but no version. Together
  // they make the single definition C.
  EXPECT_EQ(Main()->RegisterFormsDefinitionsFromData(W(u"<FDEF V=\"2\"/><FDEF S=\"C\"/>"_s)), 1);
  EXPECT_EQ(Symbols(Main().get()), u"|B|C|"_s);
}

// The demonstration of the host's road: the sample declaration's definition
// registered, two documents filled and read back.
TEST_F(PrintObjectsTest, HostFillsTwoDocumentsOfTheSampleForm) {
  ASSERT_EQ(Main()->RegisterFormsDefinitionsFromData(W(testing::SampleDefinition())), 1);
  const IntfPtr<ISetForms_ver1_2> set = NewSet();
  const IntfPtr<IForm_ver1_1> first = NewForm(set.get(), u"PIT-PROBNY"_s);
  const IntfPtr<IForm_ver1_1> second = NewForm(set.get(), u"PIT-PROBNY"_s);
  ASSERT_TRUE(first && second);
  // The definition is registered already, so the host is not asked for it.
  EXPECT_TRUE(host_->asked.isEmpty());

  EXPECT_EQ(first->Set_Title(u"Jan Kowalski"), S_OK);
  EXPECT_EQ(first->Set_TitleShort(u"PIT-próbny"), S_OK);
  const IntfPtr<IField_ver1_1> name = Field(first.get(), u"31"_s);
  EXPECT_EQ(name->Set_VisibleText(u"Kowalski Jan"), S_OK);
  EXPECT_EQ(name->Set_Color(0x0000FF), S_OK);
  EXPECT_EQ(name->Set_FontName(u"Arial"), S_OK);
  // A plain 1 here and kWordTrue for italic: both have to read back as kWordTrue below.
  EXPECT_EQ(name->Set_FontBold(1), S_OK);
  EXPECT_EQ(name->Set_FontItalic(kWordTrue), S_OK);
  EXPECT_EQ(Field(second.get(), u"31"_s)->Set_VisibleText(u"Nowak Anna"), S_OK);
  VARIANT amount;
  amount.vt = VT_CY;
  // Currency values are integers scaled by 10,000, so 12345000 stands for 1234.50. The visible
  // text checked further down is "1 234,50".
  amount.cyVal = 12345000;
  EXPECT_EQ(Field(second.get(), u"20"_s)->Set_FieldValue(&amount), S_OK);

  EXPECT_EQ(Text<IForm_ver1_0>(first.get(), &IForm_ver1_0::Get_Title), u"Jan Kowalski"_s);
  EXPECT_EQ(Text<IForm_ver1_0>(first.get(), &IForm_ver1_0::Get_TitleShort), u"PIT-próbny"_s);
  EXPECT_EQ(Text<IForm_ver1_0>(second.get(), &IForm_ver1_0::Get_Title), QString());
  EXPECT_EQ(Text<IForm_ver1_0>(first.get(), &IForm_ver1_0::Get_FormSymbol), u"PIT-PROBNY"_s);
  // The values were written through name and are read through another object, which shows that
  // they are kept in the document and not in the field object.
  const IntfPtr<IField_ver1_1> again = Field(first.get(), u"31"_s);
  EXPECT_NE(again, name);  // a new object on every call
  EXPECT_EQ(Text<IField_ver1_0>(again.get(), &IField_ver1_0::Get_VisibleText), u"Kowalski Jan"_s);
  EXPECT_EQ(Text<IField_ver1_0>(again.get(), &IField_ver1_0::Get_FontName), u"Arial"_s);
  EXPECT_EQ(platform::TakeBSTR(again->Symbol()), u"31"_s);
  int32_t color = 0;
  WordBool bold = 0;
  WordBool italic = 0;
  EXPECT_EQ(again->Get_Color(&color), S_OK);
  EXPECT_EQ(again->Get_FontBold(&bold), S_OK);
  EXPECT_EQ(again->Get_FontItalic(&italic), S_OK);
  EXPECT_EQ(color, 0x0000FF);
  EXPECT_EQ(bold, kWordTrue);
  EXPECT_EQ(italic, kWordTrue);
  EXPECT_EQ(
      Text<IField_ver1_0>(Field(second.get(), u"31"_s).get(), &IField_ver1_0::Get_VisibleText),
      u"Nowak Anna"_s);
  VARIANT value;
  EXPECT_EQ(Field(second.get(), u"20"_s)->Get_FieldValue(&value), S_OK);
  EXPECT_EQ(value.vt, VT_CY);
  EXPECT_EQ(value.cyVal, 12345000);
  EXPECT_EQ(
      Text<IField_ver1_0>(Field(second.get(), u"20"_s).get(), &IField_ver1_0::Get_VisibleText),
      u"1 234,50"_s);

  IForm_ver1_1* owner = nullptr;
  ASSERT_EQ(again->Get_MainForm(&owner), S_OK);
  EXPECT_EQ(IntfPtr<IForm_ver1_1>::Attach(owner), first);
  ISetForms_ver1_1* ownerSet = nullptr;
  ASSERT_EQ(first->Get_MainSetForms(&ownerSet), S_OK);
  // The getter returns the 1.1 interface, so the 1.2 pointer is cast to that type before the
  // addresses are compared.
  EXPECT_EQ(IntfPtr<ISetForms_ver1_1>::Attach(ownerSet).get(),
            static_cast<ISetForms_ver1_1*>(set.get()));
}

// A definition registered under one spelling is found under another, both
// in the register and when the set cuts it out of the registered text.
TEST_F(PrintObjectsTest, DefinitionsAreFoundWithoutRegardToLetterCase) {
  Main()->RegisterFormsDefinitionsFromData(W(Rooted(Definition(u"Pit-Mały"_s, u"v1"_s))));
  const IntfPtr<ISetForms_ver1_2> set = NewSet();
  // The first spelling changes the case of ł as well as of the plain letters, so a comparison that
  // folds ASCII only would not find it.
  for (const QString& symbol : {u"pit-maŁy"_s, u"PIT-MAły"_s}) {
    const IntfPtr<IForm_ver1_1> form = NewForm(set.get(), symbol);
    ASSERT_TRUE(form) << symbol.toStdString();
    EXPECT_EQ(platform::TakeBSTR(Field(form.get(), u"P_1"_s)->Symbol()), u"P_1"_s);
  }
  EXPECT_TRUE(host_->asked.isEmpty());
}

TEST_F(PrintObjectsTest, AMissingDefinitionIsAskedOfTheHostOnce) {
  const IntfPtr<ISetForms_ver1_2> set = NewSet();
  // The host has no answer yet, so the form is empty. This does not count as an error of the set.
  EXPECT_FALSE(NewForm(set.get(), u"VAT-7"_s));
  EXPECT_THAT(host_->asked, ElementsAre(u"VAT-7"_s));
  EXPECT_EQ(ErrorCount(set.get()), 0);

  host_->answer = Rooted(Definition(u"VAT-7"_s, u"3"_s));
  EXPECT_TRUE(NewForm(set.get(), u"VAT-7"_s));
  // One entry for each NewForm() call. The first failure is not remembered, so the second call
  // asks again and this time gets a definition.
  EXPECT_THAT(host_->asked, ElementsAre(u"VAT-7"_s, u"VAT-7"_s));
  EXPECT_EQ(Main()->FormDefinitionCount(), 1);
}

TEST_F(PrintObjectsTest, AHostThatFailsToRegisterEndsNewForm) {
  // A failure status from the host comes out of NewForm() as an exception, unlike a host that
  // merely has no answer, where the result is an empty form.
  host_->status = E_FAIL;
  const IntfPtr<ISetForms_ver1_2> set = NewSet();
  EXPECT_THROW(set->NewForm(u"VAT-7"), std::exception);
}

TEST_F(PrintObjectsTest, TheVersionThatSortsFirstIsUsed) {
  // Version 2 is registered first, so getting version 1 below shows that sorting decides and not
  // the order of registration.
  Main()->RegisterFormsDefinitionsFromData(
      W(Rooted(Definition(u"A"_s, u"2"_s) + Definition(u"A"_s, u"1"_s))));
  const IntfPtr<ISetForms_ver1_2> held = NewSet();
  // Reaches the object behind the interface, because the test reads the version from the engine's
  // own definition. The inner cast goes from the interface to the class that implements it, and
  // the outer one on to TSetForms_ver1_0.
  auto* set = static_cast<TSetForms_ver1_0*>(static_cast<TSetFormsEntries_ver1_2*>(held.get()));
  const IntfPtr<TForm_ver1_0> form = set->NewForm(u"a"_s);
  ASSERT_TRUE(form);
  EXPECT_EQ(form->FormulData()->FormulDefinition()->Version(), u"1"_s);
}

TEST_F(PrintObjectsTest, ADefinitionThatDoesNotLoadGivesNoDocumentAndErrorLines) {
  // The PD element is never closed, so the text is not well-formed XML. The failure surfaces when
  // the set is asked for a form, and the error lines are kept on the set.
  Main()->RegisterFormsDefinitionsFromData(
      W(u"<FDEF SYMBOL=\"ZLY\" VERSION=\"1\"><GRAPH><PD ID=\"1\"></GRAPH></FDEF>"_s));
  const IntfPtr<ISetForms_ver1_2> set = NewSet();
  EXPECT_FALSE(NewForm(set.get(), u"ZLY"_s));
  EXPECT_GT(ErrorCount(set.get()), 0);
  EXPECT_EQ(FirstError(set.get()), 3);
}

TEST_F(PrintObjectsTest, AFieldTheDocumentLacksReadsEmptyAndIgnoresWrites) {
  Main()->RegisterFormsDefinitionsFromData(W(Rooted(Definition(u"A"_s, u"1"_s))));
  // The set is a temporary that is released at the end of this statement, so the form has to go on
  // working without the caller holding its set.
  const IntfPtr<IForm_ver1_1> form = NewForm(NewSet().get(), u"A"_s);
  const IntfPtr<IField_ver1_1> field = Field(form.get(), u"BRAK"_s);
  // An unknown symbol still gives an object, never null, so a host can go on calling it. Writes to
  // it answer S_OK and are dropped.
  ASSERT_TRUE(field);
  EXPECT_EQ(field->Set_VisibleText(u"x"), S_OK);
  EXPECT_EQ(field->Set_FontBold(kWordTrue), S_OK);
  EXPECT_EQ(field->Set_AsDateTime(u"31-12-2024"), S_OK);
  VARIANT value;
  EXPECT_EQ(field->Get_FieldValue(&value), S_OK);
  // The two getters differ for a missing field: the plain value is the integer 0, while the date
  // is an empty VARIANT.
  EXPECT_EQ(value.vt, VT_I4);
  EXPECT_EQ(value.lVal, 0);
  EXPECT_EQ(field->Get_AsDateTime(&value), S_OK);
  EXPECT_EQ(value.vt, VT_EMPTY);
  EXPECT_EQ(Text<IField_ver1_0>(field.get(), &IField_ver1_0::Get_VisibleText), QString());
  EXPECT_EQ(Text<IField_ver1_0>(field.get(), &IField_ver1_0::Get_FontName), QString());
  EXPECT_EQ(platform::TakeBSTR(field->Symbol()), QString());
  // Both variables start with values other than the expected ones, so a getter that left its
  // result untouched would be caught.
  int32_t color = -1;
  WordBool bold = kWordTrue;
  field->Get_Color(&color);
  field->Get_FontBold(&bold);
  EXPECT_EQ(color, 0);
  EXPECT_EQ(bold, 0);
}

TEST_F(PrintObjectsTest, DatesTravelAsDayMonthYear) {
  ASSERT_EQ(Main()->RegisterFormsDefinitionsFromData(W(testing::SampleDefinition())), 1);
  const IntfPtr<IForm_ver1_1> form = NewForm(NewSet().get(), u"PIT-PROBNY"_s);
  const IntfPtr<IField_ver1_1> date = Field(form.get(), u"4"_s);
  EXPECT_EQ(date->Set_AsDateTime(u"31-12-2024"), S_OK);
  VARIANT value;
  // The text is stored as a real date: the plain value is VT_DATE, and only Get_AsDateTime() turns
  // it back into day-month-year text.
  EXPECT_EQ(date->Get_FieldValue(&value), S_OK);
  ASSERT_EQ(value.vt, VT_DATE);
  EXPECT_EQ(platform::DateTimeToQDate(value.date), QDate(2024, 12, 31));
  EXPECT_EQ(date->Get_AsDateTime(&value), S_OK);
  ASSERT_EQ(value.vt, VT_BSTR);
  // The exchange clears the pointer in the VARIANT, so the string handed to TakeBSTR() is not also
  // reachable from there and cannot be freed twice.
  EXPECT_EQ(platform::TakeBSTR(std::exchange(value.bstrVal, nullptr)), u"31-12-2024"_s);
  EXPECT_EQ(ErrorCount(date.get()), 0);

  // Year-first text is refused, yet the call still returns S_OK. The refusal shows only in the
  // error list, as code 1, and the field keeps the date set before.
  EXPECT_EQ(date->Set_AsDateTime(u"2024-12-31"), S_OK);
  EXPECT_EQ(ErrorCount(date.get()), 1);
  EXPECT_EQ(FirstError(date.get()), 1);
  EXPECT_EQ(date->Get_FieldValue(&value), S_OK);
  EXPECT_EQ(platform::DateTimeToQDate(value.date), QDate(2024, 12, 31));
}

TEST_F(PrintObjectsTest, TheFooterReachesSetsMadeAfterItWasRead) {
  const IntfPtr<ISetForms_ver1_2> before = NewSet();
  // Making a set does not switch the footer on as long as nobody has asked the root for its footer
  // object.
  EXPECT_FALSE(formdef::FooterTextIsSet());
  IFormsFooter* footer = nullptr;
  ASSERT_EQ(Main()->Get_FormsFooter(&footer), S_OK);
  const IntfPtr<IFormsFooter> held = IntfPtr<IFormsFooter>::Attach(footer);
  // Made only for its effect: once the footer object has been handed out, a new set passes its
  // text to the engine even when that text is empty.
  const IntfPtr<ISetForms_ver1_2> empty = NewSet();
  EXPECT_TRUE(formdef::FooterTextIsSet());
  EXPECT_EQ(formdef::FooterText(), QString());
  EXPECT_EQ(held->Set_Text(u"Biuro Rachunkowe"), S_OK);
  EXPECT_EQ(Text<IFormsFooter>(held.get(), &IFormsFooter::Get_Text), u"Biuro Rachunkowe"_s);
  // The footer object has the new text already, but the engine still holds the old one until the
  // next set is made.
  EXPECT_EQ(formdef::FooterText(), QString());
  const IntfPtr<ISetForms_ver1_2> after = NewSet();
  EXPECT_EQ(formdef::FooterText(), u"Biuro Rachunkowe"_s);
}

TEST_F(PrintObjectsTest, AFooterKeptByTheHostOutlivesTheRoot) {
  IFormsFooter* footer = nullptr;
  ASSERT_EQ(Main()->Get_FormsFooter(&footer), S_OK);
  const IntfPtr<IFormsFooter> held = IntfPtr<IFormsFooter>::Attach(footer);
  // Drops the fixture's reference to the root. The calls that follow must work on the footer
  // object alone.
  main_ = nullptr;
  EXPECT_EQ(ErrorCount(held.get()), 0);
  EXPECT_EQ(held->Set_Text(u"Stopka"), S_OK);
}

TEST_F(PrintObjectsTest, TheApplicationWindowIsTheHostsUnlessTheModuleMadeItsOwn) {
  // Starts at 1 so that the expected 0 can only come from the getter.
  uintptr_t handle = 1;
  ASSERT_EQ(Main()->Get_ApplicationHandle(&handle), S_OK);
  EXPECT_EQ(handle, 0u);
  EXPECT_EQ(Main()->Set_ApplicationHandle(0), S_OK);
  EXPECT_EQ(ErrorCount(Main().get()), 0);

  auto* root = static_cast<TMain_ver1_0*>(static_cast<TMainEntries_ver1_2*>(Main().get()));
  // From here on the module has a window of its own, and the setter accepts only that handle.
  root->EnsureApplicationHandle();
  Main()->Get_ApplicationHandle(&handle);
  EXPECT_NE(handle, 0u);
  EXPECT_EQ(Main()->Set_ApplicationHandle(handle), S_OK);
  EXPECT_EQ(ErrorCount(Main().get()), 0);
  // Another handle is refused without a failure status: the call returns S_OK, error 4 is recorded
  // and the old handle stays.
  EXPECT_EQ(Main()->Set_ApplicationHandle(handle + 1), S_OK);
  EXPECT_EQ(FirstError(Main().get()), 4);
  uintptr_t kept = 0;
  Main()->Get_ApplicationHandle(&kept);
  EXPECT_EQ(kept, handle);
}

TEST_F(PrintObjectsTest, EachExportKeepsItsRootWhileItLives) {
  const IntfPtr<THost> other = core::New<THost>();
  IMain_ver1_1* first = nullptr;
  FormXJQMainInterface_ver1_1(host_.get(), &first);
  IMain_ver1_1* same = first;
  // The export releases whatever the pointer held on entry. Without this extra reference it would
  // use up the one that belongs to first.
  same->_AddRef();
  FormXJQMainInterface_ver1_1(other.get(), &same);  // releases what it held
  EXPECT_EQ(same, first);
  IMainEvents_v1_1* events = nullptr;
  ASSERT_EQ(first->Get_Events(&events), S_OK);
  // The second call named another host, but the living 1.1 root keeps the one it was made with.
  EXPECT_EQ(events, static_cast<IMainEvents_v1_1*>(host_.get()));
  events->_Release();
  EXPECT_EQ(IntfPtr<IMain_ver1_1>(first).Query<IMain_ver1_1>().get(), first);
  // Two references are outstanding, one from each export call, and the root ends only when both
  // are gone.
  same->_Release();
  first->_Release();

  IMain_ver1_0* old = nullptr;
  FormXJQMainInterface(host_.get(), &old);
  IMain_ver1_0* oldAgain = nullptr;
  FormXJQMainInterface(other.get(), &oldAgain);
  EXPECT_EQ(old, oldAgain);
  auto* root = static_cast<TMain_ver1_0*>(static_cast<TMainEntries_ver1_0*>(old));
  // The 1.0 export also returns its living root, but here the host of the latest call takes the
  // place of the earlier one.
  EXPECT_EQ(root->FeedBackIntf(), static_cast<IFeedBack*>(other.get()));
  // A 1.0 root does not answer for the 1.1 interface, so a host cannot move up a version through a
  // query.
  EXPECT_FALSE(IntfPtr<IMain_ver1_0>(old).Query<IMain_ver1_1>());
  oldAgain->_Release();
  old->_Release();

  IMain_ver1_0* fresh = nullptr;
  // Both references to the old root are gone, so this call makes a new one. Having no host is
  // allowed, and the feedback interface is then null.
  FormXJQMainInterface(nullptr, &fresh);
  EXPECT_EQ(static_cast<TMain_ver1_0*>(static_cast<TMainEntries_ver1_0*>(fresh))->FeedBackIntf(),
            nullptr);
  fresh->_Release();
}

TEST_F(PrintObjectsTest, AFirstVersionRootHandsItsHostAMainThatRegisters) {
  IMain_ver1_0* main = nullptr;
  FormXJQMainInterface(host_.get(), &main);
  const IntfPtr<IMain_ver1_0> held = IntfPtr<IMain_ver1_0>::Attach(main);
  host_->answer = Rooted(Definition(u"PIT-37"_s, u"1"_s));
  const IntfPtr<ISetForms_ver1_0> set = IntfPtr<ISetForms_ver1_0>::Attach(main->NewSetForms());
  const IntfPtr<IForm_ver1_0> form = IntfPtr<IForm_ver1_0>::Attach(set->NewForm(u"PIT-37"));
  ASSERT_TRUE(form);
  // The host registered its answer while NewForm() was running. The count of 1 shows that it went
  // into this same root.
  EXPECT_EQ(main->FormDefinitionCount(), 1);
  EXPECT_FALSE(IntfPtr<IForm_ver1_0>(form).Query<IForm_ver1_1>());
  EXPECT_FALSE(IntfPtr<ISetForms_ver1_0>(set).Query<ISetForms_ver1_1>());
}

// A host that passes no place for a getter's result gets a failure status,
// not a crash, and the object stays usable.
TEST_F(PrintObjectsTest, AGetterGivenNoPlaceForItsResultFails) {
  ASSERT_EQ(Main()->RegisterFormsDefinitionsFromData(W(testing::SampleDefinition())), 1);
  const IntfPtr<IForm_ver1_1> form = NewForm(NewSet().get(), u"PIT-PROBNY"_s);
  const IntfPtr<IField_ver1_1> field = Field(form.get(), u"31"_s);
  IFormsFooter* footer = nullptr;
  ASSERT_EQ(Main()->Get_FormsFooter(&footer), S_OK);
  const IntfPtr<IFormsFooter> held = IntfPtr<IFormsFooter>::Attach(footer);
  IMain_ver1_2* main = Main().get();
  IForm_ver1_1* document = form.get();
  IField_ver1_1* data = field.get();
  // Each entry calls one getter with a null result pointer. The name beside it goes into the
  // failure message, so a broken getter can be told from the rest of the table.
  const std::pair<const char*, std::function<HRESULT()>> getters[] = {
      {"FormDefinitionSymbols", [&] { return main->Get_FormDefinitionSymbols(0, nullptr); }},
      {"ApplicationHandle", [&] { return main->Get_ApplicationHandle(nullptr); }},
      {"FormsFooter", [&] { return main->Get_FormsFooter(nullptr); }},
      {"Events", [&] { return main->Get_Events(nullptr); }},
      {"Errors",
       [&] { return IntfPtr<IMain_ver1_2>(main).Query<IBase>()->Get_Errors(0, nullptr); }},
      {"Footer Text", [&] { return held->Get_Text(nullptr); }},
      {"FormSymbol", [&] { return document->Get_FormSymbol(nullptr); }},
      {"Title", [&] { return document->Get_Title(nullptr); }},
      {"TitleShort", [&] { return document->Get_TitleShort(nullptr); }},
      {"Field 1.0",
       [&] {
         // Get_Field exists for both interface versions, so the cast object and the typed null
         // pointer select the 1.0 one. The next entry does the same for 1.1.
         return static_cast<IForm_ver1_0*>(document)->Get_Field(
             u"31", static_cast<IField_ver1_0**>(nullptr));
       }},
      {"Field 1.1",
       [&] { return document->Get_Field(u"31", static_cast<IField_ver1_1**>(nullptr)); }},
      {"MainSetForms", [&] { return document->Get_MainSetForms(nullptr); }},
      {"FieldValue", [&] { return data->Get_FieldValue(nullptr); }},
      {"AsDateTime", [&] { return data->Get_AsDateTime(nullptr); }},
      {"VisibleText", [&] { return data->Get_VisibleText(nullptr); }},
      {"Color", [&] { return data->Get_Color(nullptr); }},
      {"FontName", [&] { return data->Get_FontName(nullptr); }},
      {"FontItalic", [&] { return data->Get_FontItalic(nullptr); }},
      {"FontBold", [&] { return data->Get_FontBold(nullptr); }},
      {"MainForm", [&] { return data->Get_MainForm(nullptr); }},
  };
  for (const auto& [name, getter] : getters)
    EXPECT_EQ(getter(), E_UNEXPECTED) << name;
  // After all the refused calls an ordinary write and read must still succeed on the same field.
  EXPECT_EQ(data->Set_VisibleText(u"Kowalski Jan"), S_OK);
  EXPECT_EQ(Text<IField_ver1_0>(data, &IField_ver1_0::Get_VisibleText), u"Kowalski Jan"_s);
}

// A program of the maker that loads the program body and calls the print
// manager's export alone gets working objects: the export starts what they
// need.
TEST(PrintManagerExport, AnOutsideProgramCallingOnlyTheExportMakesDocuments) {
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The offscreen platform lets the program run on a machine without a display.
  environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
  program.setProcessEnvironment(environment);
  // Error output goes straight to the test's own, which keeps it out of the standard output
  // compared below.
  program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  program.start(
      QStringLiteral(PRINT_HOST_PROGRAM),
      {QStringLiteral(PROGRAM_BODY), QStringLiteral(SAMPLE_DEFINITION), u"PIT-PROBNY"_s, u"31"_s});
  // Waits up to 60 seconds. The exit status, exit code and complete output mean something only
  // once the program has finished.
  ASSERT_TRUE(program.waitForFinished(60000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  const QString seen = QString::fromUtf8(program.readAllStandardOutput());
  // The text is compared as a whole, so a missing step or an extra line fails the test. The three
  // lines stand for the registration, the new form and the field read back.
  EXPECT_EQ(seen, u"registered: 1\nform: made\nfield: Kowalski Jan\n"_s) << seen.toStdString();
}

}  // namespace
}  // namespace blankor::print
