// The document model end to end: a hand-written definition with every kind
// of element loads into the index and answers its geometry, and the data of
// a document of the sample declaration module survives a save and a load
// with its values, hidden errors, notes and data streams.
#include <gtest/gtest.h>

#include <QFile>

#include "calc/doc/formul3_fields.h"
#include "docview/data/document_data.h"
#include "docview/data/field_format_chars.h"
#include "docview/data/stream_store.h"
#include "docview/definition_loading.h"
#include "docview/model/definition_registry.h"
#include "docview/model/labels.h"
#include "docview/model/shapes.h"
#include "docview/sample_document.h"
#include "docview/services/shell_services.h"
#include "docview/shell_hidden_messages.h"
#include "modules/formul3_dll.h"

namespace blankor::docview {
namespace {

using namespace Qt::StringLiterals;
using testing_support::ElementAs;

// Every test gets a freshly loaded definition together with the messages of its loading. The
// assertion in SetUp keeps a test body from running on a null definition.
class HandWrittenDefinition : public ::testing::Test {
 protected:
  void SetUp() override {
    definition =
        testing_support::Load(testing_support::ReadFixture(u"hand_written.gorv5.xml"_s), &errors);
    ASSERT_TRUE(definition);
  }

  // Gives a plain pointer into the definition, to be used only while the fixture holds it; tests
  // that go on to use the field rely on the symbol being in the file.
  IGorv5DefinicjaPolaDanych* Field(const QString& symbol) const {
    return definition->GetDefinicjaPolDanych()->FindBySymbol(symbol);
  }

  QStringList errors;
  IntfPtr<IGorv5DefinicjaFormularza> definition;
};

TEST_F(HandWrittenDefinition, LoadsWholeWithItsHeader) {
  // The loader reports unknown names as messages and still returns a definition, so a non-null
  // result alone would not show that the whole text was understood.
  EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
  EXPECT_EQ(definition->GetSymbol(), u"PIT-próbny"_s);
  EXPECT_EQ(definition->GetVersion(), u"1"_s);
  EXPECT_EQ(definition->GetCaption(), u"Zeznanie roczne (próbne)"_s);
  EXPECT_EQ(definition->GetDefaultThousadChar(), u' ');
  EXPECT_EQ(definition->GetFormulInternalVersion(), 3);
  EXPECT_TRUE(definition->GetFormulTestVersion());
  EXPECT_EQ(definition->Definition()->MaxID(), 205);
}

TEST_F(HandWrittenDefinition, PagesAnswerTheirNumbersMarginsAndSize) {
  const QList<TGorv5DefinicjaRysunkuStrony*> pages =
      PageDefinitions(*definition->GetDefinicjaRysunkuFormularza());
  ASSERT_EQ(pages.size(), 2);
  EXPECT_EQ(pages[0]->GetPageNumber(), 1);
  EXPECT_EQ(pages[1]->GetPageNumber(), 2);
  EXPECT_EQ(pages[0]->GetMargin(), core::TPoint(50, 60));
  EXPECT_EQ(pages[0]->GetRect(), (TRect{100, 100, 20900, 29600}));
  EXPECT_EQ(pages[1]->GetRect(), (TRect{1000, 1000, 10000, 2600}));
  EXPECT_EQ(ElementAs<TGorv5Draw>(*definition, 109)->GetRect(true),
            (TRect{15000, 24000, 15500, 25000}));
  // A figure's coordinates may be negative: the top of -20 is kept, not cut to zero.
  EXPECT_EQ(ElementAs<TGorv5Figure>(*definition, 10)->GetRect(), (TRect{0, -20, 1000, 500}));
}

TEST_F(HandWrittenDefinition, AttributesAreSharedAcrossPages) {
  auto* line = ElementAs<TGorv5PolyLine>(*definition, 101);
  auto* box = ElementAs<TGorv5Rectangle>(*definition, 106);
  auto* field = ElementAs<TGorv5FieldRectangle>(*definition, 201);
  // These compare pointers, not values: the line and the box hold the very same pen object, so a
  // change made through one would show in the other.
  EXPECT_EQ(line->GetPen(), box->GetPen());
  EXPECT_EQ(line->GetLayer(), field->GetLayer());
  EXPECT_EQ(definition->GetDefinicjaRysunkuFormularza()->LayerCount(), 1);
  EXPECT_EQ(field->GetPen()->GetWidth(), 20);
  EXPECT_EQ(line->GetFont()->GetName(), u"Arial"_s);
  EXPECT_EQ(line->GetFont()->GetStyle(), 0b11);
  EXPECT_EQ(line->GetBrush()->GetColor(), 0xF0F0F0u);
}

TEST_F(HandWrittenDefinition, TextsCombsMemosRepeatsAndDrawings) {
  auto* cells = ElementAs<TGorv5CellLabel>(*definition, 103);
  // A cell is 500 wide and 600 high, and the rectangle is 2000 by 600, which makes one row of four
  // cells.
  EXPECT_EQ(cells->GetCellSize(), core::TPoint(500, 600));
  EXPECT_EQ(cells->GetRect(), (TRect{1000, 3000, 3000, 3600}));
  auto* memo = ElementAs<TGorv5MemoLabel>(*definition, 105);
  EXPECT_EQ(memo->GetAlign(), TGorv5LabelAlign::la_Justify);
  EXPECT_EQ(memo->GetMaxChars(), 120);
  EXPECT_EQ(memo->GetMarginLeftType(), TGorv5LabelMarginType::lmt_Fixed);
  EXPECT_EQ(memo->GetDecimalChar(), u',');
  EXPECT_EQ(ElementAs<TGorv5Label>(*definition, 102)->GetTextDefault(),
            u"Numer identyfikacyjny podatnika"_s);
  auto* repeat = ElementAs<TGorv5Repeat>(*definition, 108);
  // The repeat names what it repeats by element ID, here the rectangle 106, and keeps the places
  // as a separate list of points. The drawing 109 likewise refers to figure 10 by ID.
  ASSERT_TRUE(repeat->GetListaID());
  EXPECT_EQ(repeat->GetListaID()->GetItem(0), 106);
  EXPECT_EQ(repeat->GetXY()->Count(), 3);
  EXPECT_EQ(ElementAs<TGorv5Draw>(*definition, 109)->GetElementID(), 10);
  EXPECT_EQ(ElementAs<TGorv5RoundRectangle>(*definition, 110)->GetRadius(), core::TPoint(200, 200));
}

TEST_F(HandWrittenDefinition, FieldsAnswerTheirElementsRectanglesAndSections) {
  IGorv5DefinicjaPolaDanych* id = Field(u"1"_s);
  // The link runs both ways: the field lists its elements, and the rectangle answers the same
  // field object.
  ASSERT_EQ(id->ElementSkojarzonyCount(), 2);
  EXPECT_EQ(ElementAs<TGorv5FieldRectangle>(*definition, 104)->GetDefinicjaPolaDanych(), id);
  EXPECT_EQ(id->GetDataSection()->Nazwa(), u"Dane podatnika"_s);
  // The static casts here and below are unchecked and rely on the kind of field the file gives
  // each symbol; changing a field's kind there means changing the cast too.
  EXPECT_EQ(static_cast<TGorv5StringField*>(id)->FMaxLength, 11);

  IGorv5DefinicjaPolaDanych* income = Field(u"10"_s);
  ASSERT_EQ(income->ElementSkojarzonyCount(), 3);
  // Elements count from 0, so this is the last of the three. Its parent is checked as well,
  // because an element listed by the field must also hang under its page.
  auto* made = dynamic_cast<TGorv5FieldRectangle*>(income->GetElementSkojarzony(2));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->GetRect(), (TRect{1000, 6480, 5000, 7600}));
  EXPECT_EQ(made->ParentObject(), definition->ElementByID(100));
  EXPECT_EQ(static_cast<TGorv5CurrencyField*>(income)->FMax,
            platform::Currency::FromUnits(1000000));

  // Each of the three symbols must have a rectangle of its own that answers that same symbol, and
  // all three belong to section D.
  for (const QString& symbol : {u"21"_s, u"22"_s, u"23"_s}) {
    auto* rectangle = dynamic_cast<TGorv5FieldRectangle*>(Field(symbol)->GetElementSkojarzony(0));
    ASSERT_TRUE(rectangle) << symbol.toStdString();
    EXPECT_EQ(rectangle->GetFieldSymbol(), symbol);
    EXPECT_EQ(Field(symbol)->GetDataSection()->IDSection(), u"D"_s);
  }
  auto* date = static_cast<TGorv5DateField*>(Field(u"30"_s));
  EXPECT_EQ(date->FDateFormat, u"yyyy.MM.dd"_s);
  auto* purpose = static_cast<TGorv5BooleanField*>(Field(u"6"_s));
  EXPECT_EQ(purpose->FBitsID, 2);
  EXPECT_EQ(purpose->FGroup, 1);
}

using testing_support::LoadSample;
using testing_support::NewDocument;

// What the shell keeps of a document in the store.
struct TSavedDocument {
  // Has to be restored before the hidden errors, which are recognised by the ID they start with.
  QString id;
  QString data;
  QString hiddenErrors;
  // Notes of single fields and the note of the whole document are read and restored by separate
  // calls, and neither call covers the other.
  QString fieldNotes;
  QString documentNote;
};

// The base SetUp must run first, since the data objects made here are given its definition.
class SampleDocumentData : public HandWrittenDefinition {
 protected:
  void SetUp() override {
    HandWrittenDefinition::SetUp();
    module = LoadSample();
    ASSERT_TRUE(module->GetActive());
  }
  // The module is switched off while the fixture still holds it. Documents and their data are
  // locals of the tests and are already released by then.
  void TearDown() override { module->SetActive(false); }

  IntfPtr<TGorv5DaneDokumentu> NewData(calc::TFormul3Fields* doc) {
    return core::New<TGorv5DaneDokumentu>(doc, u"2024"_s, definition.get());
  }

  testing_support::TInstalledStreamStore store;
  testing_support::ShellHiddenMessages hidden;
  IntfPtr<modules::TFormul3DLL> module;
};

TEST_F(SampleDocumentData, RoundTripsWithHiddenErrorsNotesAndStreams) {
  // The second and third lines have the form name=value; the last check of this test makes sure
  // that 0 did not become a stream.
  const QString scale = u"2024\r\n0=0,12\r\n120000=10800,32"_s;
  TSavedDocument saved;
  QString income;
  {
    // Everything made in this block is released at its end, so the second half can draw only on
    // the saved texts and the store.
    IntfPtr<calc::TFormul3Fields> doc = NewDocument(module.get());
    IntfPtr<TGorv5DaneDokumentu> data = NewData(doc.get());
    IntfPtr<calc::IPelvor_DataField> field = data->DataFieldBySymbol(u"10"_s);
    ASSERT_TRUE(field);
    field->SetInputText(u"1234,50"_s);
    // The output text is remembered after calculating instead of being written into the test, so
    // the comparison later does not depend on how the module formats the amount.
    data->Calculate(field.get(), false, false, false, false);
    income = field->GetOutputText();
    field->SetNotes(u"z umowy o pracę"_s);
    data->SetNotes(u"do sprawdzenia"_s);
    data->AddHideError(data->GetID() + u"#10#Za niski przychód"_s);
    doc->AddDataStream(u"PL_PITSCALE"_s, scale);
    // The streams are not part of the saved texts: they go to the store under the area 2024, where
    // the second document's data looks for them.
    data->SaveDataStreams();
    saved = {data->GetID(), data->GetAsString({}, {}), data->GetHideErrorList(true),
             doc->GetAllNotes(), data->GetNotes()};
  }
  // Two empty texts would compare equal below and prove nothing.
  ASSERT_FALSE(income.isEmpty());

  IntfPtr<calc::TFormul3Fields> doc = NewDocument(module.get());
  IntfPtr<TGorv5DaneDokumentu> data = NewData(doc.get());
  // A new document has to take over the old ID before its hidden errors are set; they begin with
  // that ID and would otherwise count as another document's.
  data->SetID(saved.id);
  data->SetAsString({}, {}, saved.data);
  data->SetHideErrorList(true, saved.hiddenErrors);
  doc->SetAllNotes(saved.fieldNotes);
  data->SetNotes(saved.documentNote);

  EXPECT_EQ(data->DataFieldBySymbol(u"10"_s)->GetOutputText(), income);
  EXPECT_TRUE(data->IsHideError(saved.id + u"#10#Za niski przychód"_s));
  IntfPtr<IGorv5NotesList> notes;
  data->CreateNotesList({}, notes, true);
  // No field is asked for by symbol, so the list holds the document's note, which comes first, and
  // the one field that has a note.
  ASSERT_EQ(notes->GetCount(), 2);
  EXPECT_EQ(notes->Get(0)->GetText(), u"do sprawdzenia"_s);
  EXPECT_EQ(notes->Get(1)->GetCaption(), u"poz.10"_s);
  EXPECT_EQ(notes->Get(1)->GetText(), u"z umowy o pracę"_s);
  // Nothing above handed this stream to the new document, so finding it shows that it came from
  // the store. The symbol's letter case differs here too.
  const IntfPtr<calc::IPelvor_DataStream> stream = doc->DataStreamBySymbol(u"PL_PITScale"_s);
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->GetDataStream(), scale);
  EXPECT_EQ(store->GetDataStreamFile(u"2024"_s)->GetAsString(u"0"_s), u""_s);
}

TEST_F(SampleDocumentData, FieldsMeetTheirDefinitionsBySymbol) {
  IntfPtr<calc::TFormul3Fields> doc = NewDocument(module.get());
  IntfPtr<TGorv5DaneDokumentu> data = NewData(doc.get());
  IntfPtr<calc::IPelvor_DataField> income = data->DataFieldBySymbol(u"10"_s);
  const TFieldFormatChars chars = GetFieldFormatChars(definition.get(), data.get(), *income, false);
  EXPECT_EQ(chars.DecimalChar, u'.');
  // The expected separator is worked out from the data object, so the check holds whether or not
  // the module uses grouping.
  EXPECT_EQ(chars.ThousandChar, data->GetUseThousandChar() ? data->GetThousadChar() : QChar(0));
  IntfPtr<calc::IPelvor_DataField> contributions = data->DataFieldBySymbol(u"21"_s);
  ASSERT_TRUE(contributions);
  auto* rectangle = dynamic_cast<TGorv5FieldRectangle*>(Field(u"21"_s)->GetElementSkojarzony(0));
  EXPECT_EQ(rectangle->IsDefinicjaRamkiPodpol(contributions.get()),
            contributions->SubFieldCount() > 0);
  // Keeps the comparison above from passing with false on both sides, which it would do for a
  // field without sub-fields.
  EXPECT_GT(contributions->SubFieldCount(), 0);
}

using testing_support::SampleFormParam;

// Answers an empty text if the file cannot be opened, so the comparison with the loaded definition
// fails instead of the test crashing.
QString ModuleFixture() {
  QFile file(QStringLiteral(MODULE_FIXTURES "/sample_declaration.gorv5.xml"));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The definition the sample module writes, asked for through the loader
// entry with a new document of the module, as the viewer asks for it.
TEST(ModuleDefinition, TheSampleModulesDefinitionLoadsThroughTheLoaderEntry) {
  // The parser is started before anything is loaded and shut down last. The inner block releases
  // the document and definitions before the module is switched off and the parser goes.
  core::StartSimpleXML();
  IntfPtr<modules::TFormul3DLL> module = LoadSample();
  {
    IntfPtr<calc::TFormul3Fields> doc = NewDocument(module.get());
    const auto param = SampleFormParam();
    IntfPtr<IGorv5DefinicjaFormularza> definition;
    GetDefinicjaFormularza(param.get(), doc.get(), definition);
    ASSERT_TRUE(definition);
    EXPECT_EQ(definition->GetSymbol(), u"PIT-PROBNY"_s);
    EXPECT_EQ(definition->FormXJQ_Param(), param);
    EXPECT_EQ(definition->DefinitionByXML(), ModuleFixture());

    // The writer's character sets of fonts and its bit groups are no words
    // of this vocabulary: they are listed and the rest loads.
    QStringList errors;
    // Loaded a second time through the test's own parser, because the loader entry above hands
    // back no messages. Each unknown name gives two of them, one with its path and one with its
    // parent element.
    testing_support::Load(ModuleFixture(), &errors);
    EXPECT_EQ(errors.join(u'\n'),
              u"Nieznana nazwa \"/root/FDEF/GRAPHICS/PAGEDEF/FONT/CS\".\n"
              "Niezdefiniowana gałąź \"CS\" w elemencie \"FONT\".\n"
              "Nieznana nazwa \"/root/FDEF/FIELDSDEF/BIF\".\n"
              "Niezdefiniowana gałąź \"BIF\" w elemencie \"FIELDSDEF\"."_s);

    const QList<TGorv5DefinicjaRysunkuStrony*> pages =
        PageDefinitions(*definition->GetDefinicjaRysunkuFormularza());
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0]->GetPageNumber(), 1);
    EXPECT_EQ(pages[1]->GetPageNumber(), 2);
    EXPECT_EQ(pages[0]->GetMargin(), core::TPoint(50, 70));
    QStringList withoutDefinition;
    for (int32_t i = 0; i < doc->DataFieldCount(); ++i) {
      const QString symbol = doc->GetDataFields(i)->Symbol();
      IGorv5DefinicjaPolaDanych* field = definition->GetDefinicjaPolDanych()->FindBySymbol(symbol);
      // A field without a definition is noted and skipped, so one comparison after the loop shows
      // all of them at once, in the document's field order.
      if (field == nullptr) {
        withoutDefinition.append(symbol);
        continue;
      }
      ASSERT_GT(field->ElementSkojarzonyCount(), 0) << symbol.toStdString();
      const auto* element = dynamic_cast<TGorv5ElementGraficzny*>(field->GetElementSkojarzony(0));
      ASSERT_TRUE(element) << symbol.toStdString();
      const TRect rect = element->GetRect();
      EXPECT_FALSE(rect.IsEmpty()) << symbol.toStdString();
      const auto* page = dynamic_cast<TGorv5DefinicjaRysunkuStrony*>(element->ParentObject());
      ASSERT_TRUE(page) << symbol.toStdString();
      // The union equals the page only if the rectangle lies wholly within it: for a page reaching
      // to 100, a rectangle ending at 120 would stretch the union to 120.
      EXPECT_EQ(UnionRect(page->GetRect(), rect), page->GetRect()) << symbol.toStdString();
    }
    // The two bit groups are written as BIF, and the writer gives the
    // contributions' sub-fields no definitions of their own.
    EXPECT_EQ(withoutDefinition.join(u','), u"6,22,23,26"_s);

    IntfPtr<IGorv5DefinicjaFormularza> again;
    // No document is passed this time, and the very same object comes back, so the definition is
    // found again by its parameter and not loaded anew.
    GetDefinicjaFormularza(param.get(), nullptr, again);
    EXPECT_EQ(again, definition);
  }
  module->SetActive(false);
  core::ShutDownSimpleXML();
}

}  // namespace
}  // namespace blankor::docview
