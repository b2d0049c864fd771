// One document's data over a field set without a module: the cached data
// text, hidden errors, notes, extra data, parent and child IDs, and the
// document's data streams through a store.
#include "docview/data/document_data.h"

#include <gtest/gtest.h>

#include "calc/fields/number_field.h"
#include "calc/fields/text_field.h"
#include "core/xml/simple_xml.h"
#include "document_fixture.h"
#include "docview/data/stream_store.h"
#include "docview/definition_loading.h"
#include "docview/model/definition_registry.h"
#include "docview/services/shell_services.h"
#include "docview/services/store_services.h"
#include "docview/shell_hidden_messages.h"

namespace blankor::docview {
namespace {

using namespace Qt::StringLiterals;
using calc::testing_support::TestDocument;

// Members are built in declaration order and destroyed in reverse, so the store is installed
// before the document exists and removed after it. Data objects are locals of the tests and go
// before any of these.
class DocumentData : public ::testing::Test {
 protected:
  // The ID is set first because hidden errors are matched by it: entries of this document start
  // with DOC1. The stream tests look in the store under the same area name.
  IntfPtr<TGorv5DaneDokumentu> NewData() {
    d.Doc().SetID(u"DOC1"_s);
    return core::New<TGorv5DaneDokumentu>(&d.Doc(), u"area"_s, nullptr);
  }

  testing_support::TInstalledStreamStore store;
  testing_support::ShellHiddenMessages hidden;
  TestDocument d;
};

TEST_F(DocumentData, NeedsAFieldSetAndLivesInTheRegistryWhileReferenced) {
  // EXPECT_THROW checks only the type, so the inner catch compares the message and rethrows for
  // it.
  EXPECT_THROW(
      {
        try {
          IntfPtr<TGorv5DaneDokumentu> none(
              core::New<TGorv5DaneDokumentu>(nullptr, u""_s, nullptr));
        } catch (const platform::Exception& e) {
          EXPECT_EQ(e.Message(), u"Brak IPelvor_Doc"_s);
          throw;
        }
      },
      platform::Exception);
  // Compared with the earlier count, not with zero, so data objects held elsewhere do not matter.
  const size_t before = LiveDaneDokumentow().size();
  {
    IntfPtr<TGorv5DaneDokumentu> data = NewData();
    EXPECT_EQ(LiveDaneDokumentow().size(), before + 1);
    EXPECT_EQ(data->GetDataArea(), u"area"_s);
  }
  EXPECT_EQ(LiveDaneDokumentow().size(), before);
  // The document outlives its data; a callback left behind would point at a destroyed object.
  EXPECT_EQ(d.Doc().GetOnGetDataStream(), nullptr);
}

TEST_F(DocumentData, EmptySeparatorsComeFromTheDefinition) {
  // A zero character and an empty format count as not set, which lets TC, DTC and DTF of the
  // definition fill them.
  d.Doc().SetThousandSeparator(QChar(0));
  d.Doc().SetDateSeparator(QChar(0));
  d.Doc().SetDateFormat(QString());
  const auto definition = testing_support::Load(
      testing_support::Definition(u"<TC>'</TC><DTC>/</DTC><DTF>yyyy/MM/dd</DTF>"_s));
  IntfPtr<TGorv5DaneDokumentu> data(
      core::New<TGorv5DaneDokumentu>(&d.Doc(), u""_s, definition.get()));
  EXPECT_EQ(data->GetThousadChar(), u'\'');
  // Filling in the character does not switch grouping on: the separator is known but unused.
  EXPECT_FALSE(data->GetUseThousandChar());
  EXPECT_EQ(data->GetDateChar(), u'/');
  EXPECT_EQ(data->GetDateFormat(), u"yyyy/MM/dd"_s);
  EXPECT_EQ(data->GetDecimalChar(), u',');
}

TEST_F(DocumentData, TheLastTextIsNotAppliedAgainUntilTheDocumentChanges) {
  IntfPtr<calc::TTekstField> name = d.Add<calc::TTekstField>(1);
  name->SetAsTekst(u"Kowalski"_s);
  IntfPtr<TGorv5DaneDokumentu> data = NewData();
  const QString text = data->GetAsString({}, {});
  EXPECT_TRUE(text.endsWith(u"\r\n"_s));
  // The field is changed directly, so the data object still takes the text it last gave out as
  // applied, and setting that text again leaves Nowak in place. Raising the modified flag ends
  // this, and the same text then brings Kowalski back.
  name->SetAsTekst(u"Nowak"_s);
  data->SetAsString({}, {}, text);
  EXPECT_EQ(name->AsTekst(), u"Nowak"_s);
  data->SetModifiedFlag(true);
  data->SetAsString({}, {}, text);
  EXPECT_EQ(name->AsTekst(), u"Kowalski"_s);
}

TEST_F(DocumentData, HiddenErrorsOfThisDocumentAndProgramWide) {
  IntfPtr<TGorv5DaneDokumentu> data = NewData();
  data->SetIsModified(false);
  // An entry starting with another document's ID is dropped, and a program-wide one is kept
  // without marking the document modified; the DOC1 entry does mark it.
  data->AddHideError(u"DOC2#5#Błąd"_s);
  data->AddHideError(u"x errGlobal! y"_s);
  EXPECT_FALSE(data->GetIsModified());
  EXPECT_TRUE(data->IsHideError(u"x errGlobal! y"_s));
  data->AddHideError(u"DOC1#5#Błąd"_s);
  EXPECT_TRUE(data->GetModifiedFlag());
  EXPECT_EQ(data->GetHideErrorList(false), u"x errGlobal! y\r\nDOC1#5#Błąd\r\n"_s);
  EXPECT_EQ(data->GetHideErrorList(true), u"DOC1#5#Błąd\r\n"_s);

  hidden.list.Add(u"DOC1#5#Błąd"_s);
  // The text now stands in both lists. One removal takes it from the program-wide list and leaves
  // the document's own entry, so the error is still hidden.
  data->RemoveHideError(u"DOC1#5#Błąd"_s);
  EXPECT_FALSE(hidden.list.IsID(u"DOC1#5#Błąd"_s));
  EXPECT_TRUE(data->IsHideError(u"DOC1#5#Błąd"_s));

  // The new text replaces the document's entries, so DOC1#5 is gone. Its lines are sorted by kind:
  // DOC1#a is kept here, DOC9#b is not, and errGlobal!c goes to the program-wide list.
  data->SetHideErrorList(false, u"DOC1#a\r\nDOC9#b\r\nerrGlobal!c"_s);
  EXPECT_EQ(data->GetHideErrorList(true), u"DOC1#a\r\n"_s);
  EXPECT_TRUE(hidden.list.IsID(u"errGlobal!c"_s));
}

TEST_F(DocumentData, ExtraDataAndTheDocumentsOwnFlags) {
  IntfPtr<TGorv5DaneDokumentu> data = NewData();
  data->SetIsModified(false);
  data->DataExClear();
  EXPECT_FALSE(data->GetIsModified());
  data->SetDataEx(u"Print"_s, u"1"_s);
  data->SetDataEx(u"UserSets"_s, u"a"_s);
  EXPECT_TRUE(data->GetIsModified());
  // An empty value removes the entry, so UserSets moves to index 0.
  data->SetDataEx(u"Print"_s, QString());
  EXPECT_EQ(data->DataExCount(), 1);
  EXPECT_EQ(data->GetDataExName(0), u"UserSets"_s);
  EXPECT_FALSE(data->GetIsLoaded());
  EXPECT_TRUE(data->GetSaveQueryRequired());
  data->SetUserCaption(u"Moje"_s);
  EXPECT_FALSE(data->GetSaveQueryRequired());
  EXPECT_EQ(StripLeadingMinus(u"-3"_s), u"3"_s);
  EXPECT_EQ(StripLeadingMinus(u"3-"_s), u"3-"_s);
}

// One list for the whole program, kept between calls with what it read.
TEST(VersionHistory, IsOneListForTheProgram) {
  core::TListVersions& versions = GetListVersions();
  EXPECT_EQ(&GetListVersions(), &versions);
  versions.SetAsString(u"wersja,plik,opis,data,aplikacja\r\n2.1,b21.7z,Poprawki,0,Blankor\r\n"_s);
  versions.Filtruj();
  ASSERT_EQ(GetListVersions().Count(), 1);
  EXPECT_EQ(GetListVersions().GetItems(0).wersja, u"2.1"_s);
}

TEST_F(DocumentData, StoredParentAndChildIDsWithoutLiveDocuments) {
  IntfPtr<TGorv5DaneDokumentu> data = NewData();
  data->SetIsModified(false);
  data->SetParentDataDocsID(u"P1;P2"_s);
  data->SetChildDataDocsID(u"C1"_s);
  EXPECT_TRUE(data->GetIsModified());
  EXPECT_EQ(data->ParentDataDocIDCount(), 2);
  EXPECT_EQ(data->GetParentDataDocID(1), u"P2"_s);
  // An index past the end answers an empty text rather than failing.
  EXPECT_EQ(data->GetParentDataDocID(2), u""_s);
  EXPECT_EQ(data->ChildDataDocIDCount(), 1);
  EXPECT_EQ(data->GetChildDataDocID(0), u"C1"_s);
  data->SetChildDataDocsID(QString());
  EXPECT_EQ(data->ChildDataDocIDCount(), 0);
  EXPECT_EQ(data->GetChildDataDocsID(), u""_s);
}

TEST_F(DocumentData, NotesInTheOrderOfTheirUserSymbols) {
  // The fields are added as 10, 2, 3 and expected as 2, 3, 10: the order is numeric, where
  // comparing texts would put 10 first.
  IntfPtr<calc::TNumerField> ten = d.Add<calc::TNumerField>(10);
  IntfPtr<calc::TNumerField> two = d.Add<calc::TNumerField>(2);
  IntfPtr<calc::TNumerField> three = d.Add<calc::TNumerField>(3);
  three->SetNrPolaUzytkownika(u"-3"_s);
  ten->SetNotes(u"dziesięć"_s);
  two->SetNotes(u"dwa"_s);
  d.Doc().SetNotes(u"całość"_s);
  IntfPtr<TGorv5DaneDokumentu> data = NewData();
  IntfPtr<IGorv5NotesList> notes;
  // Field 3 has no note, yet gets an entry because its symbol is asked for, without the minus;
  // fields 2 and 10 come in through their notes.
  data->CreateNotesList({u"3"_s}, notes, true);
  QStringList captions;
  for (int32_t i = 0; i < notes->GetCount(); ++i)
    captions.append(notes->Get(i)->GetCaption());
  EXPECT_EQ(captions.join(u'|'), u"Notatka do formularza|poz.2|poz.3|poz.10"_s);
  EXPECT_FALSE(notes->Get(1)->GetModified());

  data->SetIsModified(false);
  // Marked as modified with its text unchanged: the document becomes modified, but saving answers
  // false. Once a text really differs, it is written to its field and saving answers true.
  notes->Get(1)->SetModified(true);
  EXPECT_FALSE(data->SaveNotesList(notes.get()));
  EXPECT_TRUE(data->GetIsModified());
  notes->Get(3)->SetText(u"10 po zmianie"_s);
  notes->Get(3)->SetModified(true);
  EXPECT_TRUE(data->SaveNotesList(notes.get()));
  EXPECT_EQ(ten->GetNotes(), u"10 po zmianie"_s);
}

// A stream of several lines comes back whole from the store, and no line of
// it becomes a stream of its own.
TEST_F(DocumentData, MultiLineStreamKeepsItsLineBreaksThroughTheStore) {
  // The inner lines look like name=value entries, so a store that wrote them raw would read back
  // streams named 0 and 120000.
  const QString scale = u"2024\r\n0=0,12\r\n120000=10800,32"_s;
  d.Doc().AddDataStream(u"PL_PITSCALE"_s, scale);
  d.Doc().AddDataStream(u"ONE"_s, u"x"_s);
  {
    IntfPtr<TGorv5DaneDokumentu> data = NewData();
    data->SaveDataStreams();
  }
  const IntfPtr<IPelvor_DataStreamFile> saved = store->GetDataStreamFile(u"area"_s);
  EXPECT_EQ(saved->GetAsString(u"PL_PITSCALE"_s), scale);
  EXPECT_EQ(saved->GetAsString(u"ONE"_s), u"x"_s);
  EXPECT_EQ(saved->GetAsString(u"0"_s), u""_s);
  EXPECT_EQ(saved->GetAsString(u"120000"_s), u""_s);

  TestDocument reopened;
  // The new document is given no stream directly; it gets this one through the data object, which
  // has to stay alive although its name is not used again. The symbol is found in a different
  // letter case.
  IntfPtr<TGorv5DaneDokumentu> data(
      core::New<TGorv5DaneDokumentu>(&reopened.Doc(), u"area"_s, nullptr));
  const IntfPtr<calc::IPelvor_DataStream> stream =
      reopened.Doc().DataStreamBySymbol(u"PL_PITScale"_s);
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->GetDataStream(), scale);
  EXPECT_EQ(reopened.Doc().DataStreamBySymbol(u"0"_s), nullptr);
}

TEST_F(DocumentData, StreamsComeFromTheDefaultsWhenTheAreaHasNone) {
  store->GetDataStreamDefaultFile(QString())->SetAsString(u"PL_ZUS"_s, u"9,76"_s);
  IntfPtr<TGorv5DaneDokumentu> data = NewData();
  const IntfPtr<calc::IPelvor_DataStream> stream = d.Doc().DataStreamBySymbol(u"PL_ZUS"_s);
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->GetDataStream(), u"9,76"_s);
  // Without a store manager the answer is empty, not a failure. The fixture's store puts the
  // previous manager back, so the null does not reach other tests.
  GetDBManager = nullptr;
  EXPECT_EQ(data->StoredDataStream(u"PL_ZUS"_s, true), u""_s);
}

}  // namespace
}  // namespace blankor::docview
