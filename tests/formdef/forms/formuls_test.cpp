/*
 * Loads XML text into a TGorv2Formuls manager and checks how its documents, form definitions and
 * field values are tied together. A document is bound to a definition by symbol and version; the
 * definition comes from the same text or, when it isn't there, from the OnGetFormulDefinition
 * event. Field texts then travel the other way, from the definition's callback through the manager
 * to the document's values. Other tests drive the text registry, a definition on its own and the
 * list of registered files without a manager. Both fixtures must destroy their engine objects
 * before the base class shuts the model down.
 */
#include "formdef/forms/formuls.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "../graphic_fixtures.h"
#include "formdef/data/field_values.h"
#include "formdef/fields/data_field_definitions.h"
#include "formdef/forms/definition_texts.h"
#include "formdef/forms/registered_formul_files.h"
#include "platform/exceptions.h"

namespace blankor::formdef {
namespace {

using namespace Qt::StringLiterals;

// Holds one bare FDEF element, so callers wrap it with Rooted. Its pages 3 and 7 and its three
// fields are what the counts of 2 and 3 in the tests rest on, and its DC and TC give the
// separators of shown amounts.
const QString kDefinition =
    uR"(<FDEF SYMBOL="PIT-37" VERSION="21"><C>Zeznanie</C><FV>21</FV>
  <DC>","</DC><TC>.</TC>
  <GRAPH><PD ID="3"/><PD ID="7"/><FIELDSDEF>
    <SF ID="10" S="P_1"/><CF ID="11" S="P_2"><D>2</D></CF><BF ID="12" S="P_3"/>
  </FIELDSDEF></GRAPH></FDEF>)"_s;

QString Rooted(const QString& children) {
  return u"<?xml version=\"1.0\" encoding=\"UNICODE\"?><root>"_s + children + u"</root>"_s;
}

// The three texts go into the XML unescaped, so callers pass markup-ready strings. The version is
// fixed at 21 to match kDefinition. The single arg call replaces all markers in one pass, so a
// percent sign in a value isn't expanded again.
QString Document(const QString& id, const QString& symbol, const QString& values = {}) {
  return u"<DOCDATA ID=\"%1\"><FDS>%2</FDS><FDV>21</FDV>%3</DOCDATA>"_s.arg(id, symbol, values);
}

class FormulsTest : public testing::GraphicModelTest {
 protected:
  // The manager has to go first: it owns engine objects, and the base TearDown shuts down the
  // model they live in.
  void TearDown() override {
    formuls_.reset();
    GraphicModelTest::TearDown();
  }

  // Repeated calls load into the same manager, so its documents and recorded errors carry over
  // from one call to the next.
  bool Load(const QString& text) {
    platform::TStringList lines;
    lines.SetText(text);
    return formuls.LoadFromStrings(lines);
  }

  // Must stay declared before the reference below, which is bound to its object during
  // construction. After TearDown resets the pointer, that reference may no longer be used.
  std::unique_ptr<TGorv2Formuls> formuls_ = std::make_unique<TGorv2Formuls>();
  TGorv2Formuls& formuls = *formuls_;
};

TEST_F(FormulsTest, DocumentsOfOneFormShareItsDefinition) {
  // The two definitions share symbol and version and differ only in caption, so the caption tells
  // which one was kept. Document B spells the symbol in lower case and is still bound to the same
  // definition.
  ASSERT_TRUE(Load(Rooted(kDefinition + QString(kDefinition).replace(u"Zeznanie"_s, u"Drugie"_s) +
                          Document(u"A"_s, u"PIT-37"_s) + Document(u"B"_s, u"pit-37"_s))));
  ASSERT_EQ(formuls.FormulDefinitionCount(), 1);
  TGorv2FormulDefinition* definition = formuls.FormulDefinition(0);
  EXPECT_EQ(definition->Caption(), u"Zeznanie"_s);  // the second element is not loaded
  ASSERT_EQ(formuls.FormulDataCount(), 2);
  EXPECT_EQ(formuls.FormulDataByID(u"a"_s)->FormulDefinition(), definition);
  EXPECT_EQ(formuls.FormulData(1)->FormulDefinition(), definition);
  // An empty version matches the form of version 21. Unlike the binding of documents, this lookup
  // respects the case of the symbol, so the lower-case spelling on the next line finds nothing.
  EXPECT_EQ(formuls.FormulDefinitionBySymbol(u"PIT-37"_s, u""_s), definition);
  EXPECT_EQ(formuls.FormulDefinitionBySymbol(u"pit-37"_s, u""_s), nullptr);
  EXPECT_EQ(formuls.FormulDefinitionByID(definition->ID()), definition);
  EXPECT_TRUE(formuls.ErrorsList().isEmpty()) << formuls.ErrorsList().join(u'\n').toStdString();

  // A document given back returns its reference; the form stays for the other.
  EXPECT_TRUE(formuls.FormulDataRemove(u"A"_s));
  EXPECT_FALSE(formuls.FormulDataRemove(u"A"_s));
  EXPECT_EQ(formuls.FormulDefinitionCount(), 1);
}

TEST_F(FormulsTest, EveryDocumentHasAValueForEveryFieldOfItsForm) {
  // The document carries a value for P_1 only; P_2 must still get a value object from the
  // definition.
  ASSERT_TRUE(
      Load(Rooted(kDefinition + Document(u"A"_s, u"PIT-37"_s, uR"(<S S="P_1"><V>Jan</V></S>)"_s))));
  TGorv2FormulData& document = *formuls.FormulData(0);
  TGorv2DataList& values = document.FieldDataList();
  ASSERT_EQ(values.Count(), 2);  // a check box has no value of its own
  TGorv2CustomFieldData* text = values.ItemBySymbol(u"P_1"_s);
  EXPECT_EQ(text->GetValue(0), QVariant(u"Jan"_s));
  EXPECT_EQ(text->FieldDef()->ID(), 10);
  auto* amount = dynamic_cast<TGorv2CurrencyData*>(values.ItemBySymbol(u"P_2"_s));
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ(amount->FormulData(), &document);
  // The form's own characters reach the value.
  amount->SetValue(0, 1234.5);
  // 1234.5 gets TC's full stop between the thousands, DC's comma before the fraction, and a zero
  // to fill the second decimal place.
  EXPECT_EQ(amount->GetValueVisible(0), u"1.234,50"_s);

  bool exist = false;
  QString shown;
  TRParamForFieldData param;
  // Field symbols are matched without regard to case here. An unknown one, such as P_9 below, is
  // reported through the exist flag and not by an exception.
  formuls.GetTextForField(nullptr, u"p_1"_s, 0, u"A"_s, exist, shown, param);
  EXPECT_TRUE(exist);
  EXPECT_EQ(shown, u"Jan"_s);
  formuls.GetTextForField(nullptr, u"P_9"_s, 0, u"A"_s, exist, shown, param);
  EXPECT_FALSE(exist);

  // The definition loaded with its documents shows their values.
  const TGetTextAndParamForFieldEvent& fieldTexts =
      formuls.FormulDefinition(0)->OnGetTextForField();
  ASSERT_TRUE(fieldTexts);
  fieldTexts(nullptr, u"P_1"_s, 0, u"A"_s, exist, shown, param);
  EXPECT_TRUE(exist);
  EXPECT_EQ(shown, u"Jan"_s);
}

TEST_F(FormulsTest, AMissingDefinitionIsAskedForOnceThroughTheEvent) {
  TGorv2FormulDefinitionTexts texts;
  texts.RegisterText(u"<root><FDEF SYMBOL=\"VAT-7\" VERSION=\"2\"/>"_s + kDefinition +
                     u"</root>"_s);
  int asked = 0;
  // Wraps the registry's handler only to count the calls and check the sender; the definition is
  // still handed back through the found reference.
  formuls.OnGetFormulDefinition = [&](TGorv2BasicComponent* sender, const QString& symbol,
                                      const QString& version, TGorv2FormulDefinition*& found) {
    ++asked;
    EXPECT_EQ(sender, &formuls);
    texts.Handler()(sender, symbol, version, found);
  };
  ASSERT_TRUE(Load(Rooted(Document(u"A"_s, u"PIT-37"_s) + Document(u"B"_s, u"PIT-37"_s) +
                          Document(u"C"_s, u"ZAP-3"_s))));
  EXPECT_EQ(asked, 2);  // once for PIT-37, once for the form nobody has
  ASSERT_EQ(formuls.FormulDefinitionCount(), 1);
  TGorv2FormulDefinition* definition = formuls.FormulDefinition(0);
  EXPECT_EQ(definition->Caption(), u"Zeznanie"_s);
  EXPECT_EQ(formuls.FormulData(1)->FormulDefinition(), definition);
  EXPECT_EQ(formuls.FormulData(1)->FieldDataList().Count(), 2);

  // The supplied definition asks the manager for its fields' texts.
  formuls.FormulData(0)->FieldDataList().ItemBySymbol(u"P_1"_s)->SetValue(0, u"Ala"_s);
  bool exist = false;
  QString shown;
  TRParamForFieldData param;
  // The value was changed after loading, so getting the new text shows that the callback reads the
  // document's current value and not a copy taken at load time.
  definition->OnGetTextForField()(nullptr, u"P_1"_s, 0, u"A"_s, exist, shown, param);
  EXPECT_EQ(shown, u"Ala"_s);

  // A document whose form can't be found is kept with a null definition. The message goes to the
  // document's own error list, while the manager's list stays empty and the load still succeeds.
  TGorv2FormulData& orphan = *formuls.FormulDataByID(u"C"_s);
  EXPECT_EQ(orphan.FormulDefinition(), nullptr);
  EXPECT_TRUE(orphan.ErrorsList().contains(u"Nie znaleziono definicji formularza ZAP-3 ver.21"_s));
  EXPECT_TRUE(formuls.ErrorsList().isEmpty());
}

TEST_F(FormulsTest, DefinitionTextsAskTheHostOnceAndRaiseNothing) {
  TGorv2FormulDefinitionTexts texts;
  texts.RegisterText(u"<root><FDEF"_s);  // does not parse
  // Version 20 doesn't satisfy a request for 21, so the lookup has to turn to OnRegisterForm.
  texts.RegisterText(Rooted(u"<FDEF SYMBOL=\"PIT-37\" VERSION=\"20\"/>"_s));
  QStringList registered;
  // Registers a text while a lookup is in progress. The lookup must search again after this
  // returns, or the definition just added would be missed.
  texts.OnRegisterForm = [&](const QString& symbol, const QString& version) {
    registered.append(symbol + u' ' + version);
    texts.RegisterText(Rooted(kDefinition));
  };
  // The definition comes back with no references and no owner, so the caller has to take charge of
  // it; here the unique_ptr does.
  std::unique_ptr<TGorv2FormulDefinition> found(texts.GetFormulDefinition(u"PIT-37"_s, u"21"_s));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->RefCount(), 0);
  EXPECT_EQ(found->Owner(), nullptr);
  EXPECT_EQ(found->PageDefCount(), 2);
  EXPECT_EQ(registered, QStringList{u"PIT-37 21"_s});

  // Starts as a non-null pointer so that the null check proves the handler overwrites it when
  // nothing is found.
  TGorv2FormulDefinition* none = &*found;
  texts.Handler()(nullptr, u"PIT-37"_s, u"22"_s, none);
  EXPECT_EQ(none, nullptr);
  // The request for version 22 asked the host once more, but the host registered version 21 again,
  // so there was still no match.
  EXPECT_EQ(registered.size(), 2);
}

TEST_F(FormulsTest, EmptyDocumentTemplateReadsBackExactly) {
  // These texts mix XML's special characters with commas and double quotes, which also delimit the
  // quoted parameter lists, so both layers of quoting must be undone on reading.
  const QString symbol = uR"(A&B <"x">, 'y')"_s;
  const QString version = uR"(1,"2")"_s;
  const QString id = uR"(id"<&>)"_s;
  ASSERT_TRUE(Load(EmptyDocDataXML(id, symbol, version, u","_s, u" "_s, u"-"_s, u"yyyy-mm-dd"_s)));
  ASSERT_EQ(formuls.FormulDataCount(), 1);
  TGorv2FormulData& document = *formuls.FormulData(0);
  EXPECT_EQ(document.DataID(), id);
  EXPECT_EQ(document.FormulDefSymbol(), symbol);
  EXPECT_EQ(document.FormulDefVersion(), version);
  TRDefaultParams params;
  document.GetDefaultParams(params);
  EXPECT_EQ(params.DecimalChar, u","_s);
  EXPECT_EQ(params.ThousandChar, u" "_s);
  EXPECT_EQ(params.DateChar, u"-"_s);
  EXPECT_EQ(params.DateFormat, u"yyyy-mm-dd"_s);
  // The document was loaded with an ID, yet its empty template is written without one, hence the
  // empty first argument.
  EXPECT_EQ(document.GetEmptyDataXML(),
            EmptyDocDataXML({}, symbol, version, u","_s, u" "_s, u"-"_s, u"yyyy-mm-dd"_s));
}

TEST_F(FormulsTest, DocumentsReplaceTheirNamesakesAndTakeAnIDWhenTheyHaveNone) {
  ASSERT_TRUE(
      Load(Rooted(u"<DOCDATA ID=\"X\"><A>pierwszy</A></DOCDATA>"
                  u"<DOCDATA ID=\"x\"><A>drugi</A></DOCDATA><DOCDATA/>"_s)));
  // IDs X and x count as the same document, so the second takes the first one's place at index 0.
  // The element without an ID becomes the other document, under a generated ID of three hyphenated
  // groups.
  ASSERT_EQ(formuls.FormulDataCount(), 2);
  EXPECT_EQ(formuls.FormulData(0)->Alias(), u"drugi"_s);
  EXPECT_TRUE(QRegularExpression(u"^[0-9.]+-[0-9.]+-[0-9.]+$"_s)
                  .match(formuls.FormulData(1)->DataID())
                  .hasMatch())
      << formuls.FormulData(1)->DataID().toStdString();
}

TEST_F(FormulsTest, LoadProblemsAreRecordedNeverRaised) {
  EXPECT_FALSE(Load(u"<inny/>"_s));
  EXPECT_EQ(formuls.ErrorsList().value(0), u"XML Parser: Błąd w pliku XML: \r\n\r\nBrak ROOT"_s);
  formuls.ErrorsList().clear();
  EXPECT_FALSE(Load(u"<root>"_s));
  EXPECT_TRUE(formuls.ErrorsList().value(0).startsWith(u"XML Parser: Błąd w pliku XML: "_s));
  formuls.ErrorsList().clear();
  // Unknown elements are recorded under their upper-case names and don't fail the load. The FDEF
  // without a symbol adds neither a definition nor a message to the manager's list.
  EXPECT_TRUE(Load(Rooted(u"<GRAPH/><Pudlo/><FDEF VERSION=\"1\"/>"_s)));
  EXPECT_EQ(formuls.ErrorsList(),
            (QStringList{u"Nie zidentyfikowana wartość o NodeName=GRAPH w zbiorze XML"_s,
                         u"Nie zidentyfikowana wartość o NodeName=PUDLO w zbiorze XML"_s}));
  EXPECT_EQ(formuls.FormulDefinitionCount(), 0);
}

TEST_F(FormulsTest, WrittenDefinitionsReadBack) {
  ASSERT_TRUE(Load(Rooted(kDefinition)));
  platform::TStringList written;
  formuls.SaveToStrings(written, true, true);

  TGorv2Formuls again;
  ASSERT_TRUE(again.LoadFromStrings(written));
  ASSERT_EQ(again.FormulDefinitionCount(), 1);
  TGorv2FormulDefinition& definition = *again.FormulDefinition(0);
  EXPECT_EQ(definition.Symbol(), u"PIT-37"_s);
  EXPECT_EQ(definition.Version(), u"21"_s);
  EXPECT_EQ(definition.PageDefCount(), 2);
  EXPECT_EQ(definition.FormulDesign()->DataFieldsDefinitions()->Count(), 3);
}

class FormulDefinitionTest : public testing::GraphicModelTest {
 protected:
  void TearDown() override {
    definition_.reset();
    GraphicModelTest::TearDown();
  }

  // Drops the loader's answer, so tests of refused elements can use it too; they judge by the
  // definition's state and its error list.
  TGorv2FormulDefinition& Loaded(const QString& element) {
    platform::TStringList lines;
    lines.SetText(Rooted(element));
    definition.LoadFromStrings(lines);
    return definition;
  }

  std::unique_ptr<TGorv2FormulDefinition> definition_ = std::make_unique<TGorv2FormulDefinition>();
  TGorv2FormulDefinition& definition = *definition_;
};

TEST_F(FormulDefinitionTest, DefaultPagesComeFromTheDesignWithAFillerForOddCounts) {
  Loaded(u"<FDEF SYMBOL=\"S\"><GRAPH><PD ID=\"5\"/><PD ID=\"12\"/><PD ID=\"8\"/></GRAPH></FDEF>"_s);
  EXPECT_EQ(definition.DefaultPageCount(), 3);
  // Page numbers follow the position in the design: index 2 gives ID 8 as page 3. With the filler
  // switched on, the odd count of 3 grows to 4, and the added page has ID 0 and its last flag set.
  EXPECT_EQ(definition.DefaultPage(2), (TRDefaultPage{8, 3, false}));
  EXPECT_THROW(definition.DefaultPage(3), platform::EListError);
  definition.SetUzupelnijNieparzysteStrony(true);
  EXPECT_EQ(definition.DefaultPageCount(), 4);
  EXPECT_EQ(definition.DefaultPage(3), (TRDefaultPage{0, 4, true}));
  EXPECT_EQ(definition.DualPagesCount(), 0);
  // The new ID is one above the highest page ID, 12, and not above the last one listed, 8.
  EXPECT_EQ(definition.NewID(), 13);
  try {
    definition.DualPages(0);
    ADD_FAILURE() << "a sheet past the end was read";
  } catch (const platform::EListError& e) {
    EXPECT_EQ(e.Message(), u"Przekroczenie zakresu."_s);
  }
}

TEST_F(FormulDefinitionTest, PageListsAreReadFromTheirParameters) {
  // Each quoted DP item is a page ID and its number; each DPL item is a sheet number and the two
  // page IDs on it. The item "2=14" names only one page, so sheet 2 is read as 0 and 0.
  Loaded(uR"(<FDEF SYMBOL="S"><DP>"12,1","13,2"</DP><DPL>"1=12,13","2=14"</DPL></FDEF>)"_s);
  EXPECT_EQ(definition.DefaultPageCount(), 2);
  EXPECT_EQ(definition.DefaultPage(1), (TRDefaultPage{13, 2, false}));
  EXPECT_EQ(definition.DualPagesCount(), 2);
  EXPECT_EQ(definition.DualPages(0), (TRDualPages{12, 13, 1, false}));
  EXPECT_EQ(definition.DualPages(1), (TRDualPages{0, 0, 2, false}));

  TGorv2FormulDefinition unquoted;
  platform::TStringList lines;
  lines.SetText(Rooted(uR"(<FDEF SYMBOL="S"><DP>12,1,13,2</DP></FDEF>)"_s));
  unquoted.LoadFromStrings(lines);
  // Without quotes each comma separates an item, giving four items of one number each. None forms
  // a pair, so the first reads as a default page.
  ASSERT_EQ(unquoted.DefaultPageCount(), 4);
  EXPECT_EQ(unquoted.DefaultPage(0), TRDefaultPage{});

  QString name;
  TVariants values;
  bool isNull = false;
  EXPECT_TRUE(definition.GetParamValues(7, name, values, isNull));
  EXPECT_EQ(name, u"DPL"_s);
  // The incomplete sheet is written back as "2=0,0"; the 14 it was read from isn't kept.
  EXPECT_EQ(values, (TVariants{u"1=12,13"_s, u"2=0,0"_s}));
  EXPECT_TRUE(definition.GetParamValues(9, name, values, isNull));
  EXPECT_TRUE(isNull);
  // A false answer means the index lies past the last parameter, whereas index 9 exists and is
  // merely null.
  EXPECT_FALSE(definition.GetParamValues(13, name, values, isNull));
}

TEST_F(FormulDefinitionTest, ADefinitionWithoutSymbolIsRefused) {
  Loaded(u"<FDEF VERSION=\"1\"><C>x</C></FDEF>"_s);
  EXPECT_TRUE(definition.Symbol().isEmpty());
  EXPECT_TRUE(definition.ErrorsList().contains(
      u"Brak symbolu strony w definicji NodeName=root w zbiorze XML"_s))
      << definition.ErrorsList().join(u'\n').toStdString();
  EXPECT_FALSE(definition.LoadedXML().isEmpty());
}

TEST(RegisteredFormulFiles, FilesAreFoundBySymbolAndVersionAndByNameWithoutFolder) {
  TGorv2RegisteredFormulFiles files;
  const qsizetype first =
      files.Add(u"/formy/PIT37.KXF"_s, u"PIT-37"_s, TGorv2FileType::aft_Formul3DLL, u"21"_s);
  // Symbol and version already registered, ignoring case, so Add returns the existing index and
  // leaves the first file name and type in place. That is why X.KXF isn't found below.
  EXPECT_EQ(files.Add(u"/inne/X.KXF"_s, u"pit-37"_s, TGorv2FileType::aft_Gorv2XML, u"21"_s), first);
  EXPECT_EQ(files.GetFileName(u"PIT-37"_s, u"21"_s), u"/formy/PIT37.KXF"_s);
  EXPECT_TRUE(files.GetFileName(u"PIT-37"_s, u"22"_s).isEmpty());
  const TGorv2RegisteredFormulFilesRecord* record = files.GetItemByFileName(u"c/pit37.kxf"_s);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->FileType, TGorv2FileType::aft_Formul3DLL);
  EXPECT_EQ(files.GetItemByFileName(u"X.KXF"_s), nullptr);
  files.Clear();
  EXPECT_EQ(files.GetItemByFileName(u"PIT37.KXF"_s), nullptr);
}

}  // namespace
}  // namespace blankor::formdef
