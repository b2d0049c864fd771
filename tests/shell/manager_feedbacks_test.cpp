/*
 * Checks the callback objects through which the print and forms managers load, save and delete
 * their data, the text changes made to a form definition before printing, and the lookup of a
 * definition's text. A callback object gets a source function instead of a store; the fixture's
 * source makes the store when called and keeps it, so a test can write through the callback and
 * then read the store directly. The last fixture needs no store: it starts the XML layer and sets
 * a global forms manager, and takes both down after the test.
 */
#include "shell/manager_feedbacks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "calc/doc/data_stream.h"
#include "calc/doc/formul3_fields.h"
#include "core/ini/fast_mem_ini_file.h"
#include "core/xml/simple_xml.h"
#include "docview/catalogue_stand_ins.h"
#include "docview/model/form_definition.h"
#include "docview/model/gorv5_xml_loader.h"
#include "modules/formul3_dll.h"
#include "platform/wide_text.h"
#include "shell/outside_modules.h"
#include "store/db_manager.h"
#include "support/case_names.h"
#include "support/recording_print_main.h"

using namespace Qt::StringLiterals;

namespace blankor::shell {
namespace {

using store::IPelvor_DBManager;

struct AdaptCase {
  QString given;
  QString expected;
};

class AdaptDefinitionTest : public testing::TestWithParam<AdaptCase> {};

TEST_P(AdaptDefinitionTest, GivesTheTextThePrintManagerTakes) {
  EXPECT_EQ(AdaptDefinitionForPrint(GetParam().given), GetParam().expected);
}

// Of two DTF elements the first goes and the second stays, while a DTC without its closing tag
// leaves the text as it was. The closing GRAPHICS tags go when the text holds an empty DP element,
// both of them in the fourth case, but stay when DP has content. Doubled quotes become single ones
// and line breaks are dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdaptDefinitionTest,
    testing::Values(
        AdaptCase{u"<F><DTF>a</DTF><X/><DTF>b</DTF></F>"_s, u"<F><X/><DTF>b</DTF></F>"_s},
        AdaptCase{u"<F><DTC>a<X/></F>"_s, u"<F><DTC>a<X/></F>"_s},
        AdaptCase{u"<F><DATASECTIONS><S/></DATASECTIONS><DTC/></F>"_s, u"<F><DTC/></F>"_s},
        AdaptCase{u"<G><L/></GRAPHICS><DP/><G><L/></GRAPHICS></F>"_s, u"<G><L/><DP/><G><L/></F>"_s},
        AdaptCase{u"<G><L/></GRAPHICS><DP>1</DP>"_s, u"<G><L/></GRAPHICS><DP>1</DP>"_s},
        AdaptCase{u"<T>\"\"ab\"\"</T>"_s, u"<T>\"ab\"</T>"_s},
        AdaptCase{u"<F>\r\n<X/>\r\n</F>"_s, u"<F><X/></F>"_s}),
    ::blankor::test::TCaseNumber());

using RecordingMain =
    core::Implements<core::TKemoLibInterfacedObject, blankor::test_support::TRecordingPrintMain>;

class ManagerFeedBacksTest : public testing::Test {
 protected:
  // The placement is set through a free function and outlives the callback object, so it is
  // cleared here; otherwise a later test could not expect an empty type 3 text at its start.
  ~ManagerFeedBacksTest() override {
    SetPrintWindowPlacement({});
    core::TakeUnsavedIniChanges();
  }

  // The first call makes the store and later calls return the same one. Once a test sets store_ to
  // null, the next call opens a new store over the same folder, which is how a restart is played.
  TDBManagerSource Store() {
    return [this] {
      if (!store_)
        store_ = core::New<store::TPelvor_DBManager>(u"Dane"_s, dir_.path(), u"Apl"_s, dir_.path(),
                                                     u"Profil"_s, dir_.path(), false, false, false);
      return store_;
    };
  }
  static TDBManagerSource NoStore() {
    return [] { return IntfPtr<IPelvor_DBManager>(); };
  }
  // The string goes in already filled, so an empty result proves that LoadData replaced the old
  // text and did not just leave the argument alone.
  static QString Load(TPrintManagerFeedBack& feedBack, const QString& id, int32_t type) {
    BSTR data = platform::ToBSTR(u"stare"_s);
    feedBack.LoadData(reinterpret_cast<const char16_t*>(id.utf16()), type, &data);
    return platform::TakeBSTR(data);
  }
  static void Save(TPrintManagerFeedBack& feedBack, const QString& id, int32_t type,
                   const QString& data) {
    feedBack.SaveData(reinterpret_cast<const char16_t*>(id.utf16()), type,
                      reinterpret_cast<const char16_t*>(data.utf16()));
  }

  // Declared before store_, so it is destroyed after it and the folder is still there while the
  // fixture lets go of the store.
  QTemporaryDir dir_;
  IntfPtr<IPelvor_DBManager> store_;
};

TEST_F(ManagerFeedBacksTest, PrintDataOfEachTypeIsKeptInItsStoreObjectAndDeleted) {
  const IntfPtr<TPrintManagerFeedBack> feedBack =
      core::New<TPrintManagerFeedBack>(Store(), nullptr);
  // All three types are saved under one id before the first is read, so two types sharing a place
  // would show up as an overwritten text.
  for (const int32_t type : {0, 1, 2}) {
    SCOPED_TRACE(type);
    Save(*feedBack, u"PIT-37"_s, type, u"dane %1"_s.arg(type));
  }
  for (const int32_t type : {0, 1, 2})
    EXPECT_EQ(Load(*feedBack, u"PIT-37"_s, type), u"dane %1"_s.arg(type)) << type;
  // Type 0 lands in the printer profile of the user with the empty name and type 2 in the form's
  // corrections; type 1 is checked through the callback alone.
  EXPECT_EQ(store_->GetUserProfile(QString())->GetPrinterProfile(u"PIT-37"_s), u"dane 0"_s);
  EXPECT_EQ(store_->GetFormsParams()->GetCorrectsFields(u"PIT-37"_s), u"dane 2"_s);

  EXPECT_EQ(feedBack->DeleteData(u"PIT-37", 1), S_OK);
  EXPECT_EQ(Load(*feedBack, u"PIT-37"_s, 1), QString());
  EXPECT_EQ(Load(*feedBack, u"PIT-37"_s, 0), u"dane 0"_s) << "only that type went";
  // A type outside the known ones is accepted silently: nothing is kept and the load gives empty
  // text.
  Save(*feedBack, u"PIT-37"_s, 7, u"nic"_s);
  EXPECT_EQ(Load(*feedBack, u"PIT-37"_s, 7), QString());
}

TEST_F(ManagerFeedBacksTest, TheProfileTheSetupsAndTheCorrectionsAreThereAtTheNextStart) {
  {
    // The block lets the callback object go before store_ is cleared, so no reference of its own
    // can keep the first store alive.
    const IntfPtr<TPrintManagerFeedBack> feedBack =
        core::New<TPrintManagerFeedBack>(Store(), nullptr);
    for (const int32_t type : {0, 1, 2})
      Save(*feedBack, u"PIT-37"_s, type, u"dane %1"_s.arg(type));
  }
  store_ = nullptr;  // the program ends; the next one opens the same folders
  const IntfPtr<TPrintManagerFeedBack> next = core::New<TPrintManagerFeedBack>(Store(), nullptr);
  for (const int32_t type : {0, 1, 2})
    EXPECT_EQ(Load(*next, u"PIT-37"_s, type), u"dane %1"_s.arg(type)) << type;
}

TEST_F(ManagerFeedBacksTest, PrintWindowPlacementIsReadOnlyHexadecimalUtf8) {
  const IntfPtr<TPrintManagerFeedBack> feedBack =
      core::New<TPrintManagerFeedBack>(Store(), nullptr);
  EXPECT_EQ(Load(*feedBack, {}, 3), QString()) << "before any print command";
  SetPrintWindowPlacement({10, 20, 800, 600, 0});
  const QString text = Load(*feedBack, {}, 3);
  // 6C 65 66 74 are the UTF-8 bytes of "left", written as upper-case hexadecimal digits.
  EXPECT_TRUE(text.startsWith(u"6C656674"_s));
  EXPECT_EQ(QByteArray::fromHex(text.toLatin1()), "left=10,top=20,width=800,height=600,state=0");
  // Saving and deleting type 3 have no effect: the text read afterwards still comes from the
  // placement set above.
  Save(*feedBack, {}, 3, u"00"_s);
  EXPECT_EQ(feedBack->DeleteData(nullptr, 3), S_OK);
  EXPECT_EQ(Load(*feedBack, {}, 3), text);
}

TEST_F(ManagerFeedBacksTest, WithoutStoreNothingIsKeptAndDeleteStillSucceeds) {
  const IntfPtr<TPrintManagerFeedBack> print = core::New<TPrintManagerFeedBack>(NoStore(), nullptr);
  Save(*print, u"A"_s, 0, u"x"_s);
  EXPECT_EQ(Load(*print, u"A"_s, 0), QString());
  EXPECT_EQ(Load(*print, u"A"_s, 2), QString());
  EXPECT_EQ(print->DeleteData(u"A", 0), S_OK);

  const IntfPtr<TFormXJQManagerFeedBack> forms = core::New<TFormXJQManagerFeedBack>(NoStore());
  // The old text must be cleared even though the load reports failure.
  QString data = u"stare"_s;
  EXPECT_FALSE(forms->LoadData(u"/formularze"_s, data));
  EXPECT_EQ(data, QString());
  EXPECT_FALSE(forms->SaveData(u"/formularze"_s, u"x"_s));
}

TEST_F(ManagerFeedBacksTest, FormsCacheTextAndDataStreamsGoToTheStore) {
  const IntfPtr<TFormXJQManagerFeedBack> forms = core::New<TFormXJQManagerFeedBack>(Store());
  EXPECT_TRUE(forms->SaveData(u"/formularze"_s, u"lista"_s));
  QString data;
  EXPECT_TRUE(forms->LoadData(u"/formularze"_s, data));
  EXPECT_EQ(data, u"lista\r\n"_s) << "the store keeps the text as lines";

  // The stream's own name becomes the key, and the second argument chooses the stream file that
  // holds it.
  const IntfPtr<calc::TDataStream> stream = core::New<calc::TDataStream>(u"ADRES"_s);
  stream->SetDataStream(u"ul. Polna 1"_s);
  forms->SaveDataStream(stream.get(), u"PIT"_s);
  EXPECT_EQ(store_->GetDataStreamFile(u"PIT"_s)->GetAsString(u"ADRES"_s), u"ul. Polna 1"_s);
}

TEST_F(ManagerFeedBacksTest, MissingDefinitionIsRegisteredAdaptedAndAnUnknownOneNot) {
  const IntfPtr<TPrintManagerFeedBack> feedBack =
      core::New<TPrintManagerFeedBack>(Store(), [](const QString& symbol) {
        return symbol == u"PIT-37"_s ? u"<F>\r\n<DTF>x</DTF></F>"_s : QString();
      });
  const IntfPtr<RecordingMain> main = core::New<RecordingMain>();
  // Both calls return S_OK, so the recorded list alone tells the known symbol from the unknown
  // one. The definition reaches it without its line break and its DTF element, as the adapting
  // leaves it.
  EXPECT_EQ(feedBack->RegisterFormDefinition(main.get(), u"PIT-37"), S_OK);
  EXPECT_EQ(feedBack->RegisterFormDefinition(main.get(), u"VAT-7"), S_OK);
  EXPECT_THAT(main->Registered, testing::ElementsAre(u"<F></F>"));
}

// The sample module's entry, whose new document draws the form.
class TSampleForm : public docview::testing_support::TFormParamStandIn {
 public:
  TSampleForm() : TFormParamStandIn(u"PIT-PROBNY"_s) {
    module->SetLibFileName(QString::fromUtf8(SAMPLE_DECLARATION_WIDE));
    module->SetActive(true);
  }
  // Every call builds a new document on the one shared module; the module is set before
  // InitValues, which starts the values of a document that already has it.
  IntfPtr<calc::IPelvor_Doc> GetDataDoc() override {
    IntfPtr<calc::TFormul3Fields> doc(core::New<calc::TFormul3Fields>());
    doc->SetFormul3DLL(module.get());
    doc->InitValues();
    return doc;
  }
  IntfPtr<modules::TFormul3DLL> module{core::New<modules::TFormul3DLL>()};
};

class FormDefinitionTextTest : public testing::Test {
 protected:
  FormDefinitionTextTest() {
    core::StartSimpleXML();
    catalogue_->forms.append(
        IntfPtr<docview::testing_support::TFormParamStandIn>(core::New<TSampleForm>()));
    SetMainFormXJQMan(catalogue_.get());
  }
  // The global manager is cleared in the body, before the member catalogue_ is released, so it
  // does not point at a destroyed catalogue.
  ~FormDefinitionTextTest() override {
    SetMainFormXJQMan(nullptr);
    core::ShutDownSimpleXML();
  }
  IntfPtr<docview::testing_support::TCatalogueStandIn> catalogue_{
      core::New<docview::testing_support::TCatalogueStandIn>()};
};

TEST_F(FormDefinitionTextTest, ALoadedDefinitionIsTakenAsItStands) {
  IntfPtr<core::IKemoLIBSimpleXMLParser> parser(
      core::New<core::TKemoLIBSimpleXMLParser>(QString(), true, false));
  // PIT-37 is not in the fixture's catalogue, so the text compared below can only come from this
  // loaded definition.
  const IntfPtr<docview::IGorv5DefinicjaFormularza> loaded = docview::LoadDefinicjaFormularza(
      parser, u"<FORMULDEFINITION SYMBOL=\"PIT-37\"><C>PIT-37</C></FORMULDEFINITION>"_s, nullptr);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(FormDefinitionText(u"PIT-37"_s), loaded->DefinitionByXML());
}

TEST_F(FormDefinitionTextTest, WithoutALoadedOneTheFormsManagersFormDrawsItAndAnUnknownGivesNone) {
  const QString text = FormDefinitionText(u"PIT-PROBNY"_s);
  EXPECT_TRUE(text.contains(u"FIELDSDEF"_s)) << text.left(200).toStdString();
  EXPECT_TRUE(FormDefinitionText(u"VAT-7"_s).isEmpty());
}

}  // namespace
}  // namespace blankor::shell
