/*
 * Checks how an alias leads to dictionaries and how words are stored, found and deleted there.
 * SetUp writes captions and aliases into two application tables, the defaults and those of one
 * data area; a dictionary built over both resolves an alias to symbols and keeps the words of each
 * symbol in a section of its own table. Every call of Dictionary() opens the database again, so a
 * second dictionary in a test shows what was really written.
 */
#include "store/dictionary_file.h"

#include <gtest/gtest.h>

#include "store/app_tables.h"
#include "store_fixture.h"

namespace blankor::store {
namespace {

using namespace Qt::StringLiterals;

// The words' table, separate from the two tables that hold captions and aliases.
const QString kTable = u"Slownik.dta"_s;

class DictionaryTest : public test::StoreTest {
 protected:
  // Has to run before a dictionary is built, since both tables are read through the objects it
  // gets.
  void SetUp() override {
    const IntfPtr<core::TINIDataBase> db = Open();
    const IntfPtr<TPelvor_DataStreamDefaultFile> defaults(
        core::New<TPelvor_DataStreamDefaultFile>(db, u"F1"_s));
    defaults->SetAsString(u"DictCaptions"_s, u"PL_NIP=Numery NIP\r\nA_1=Adresy\r\nB=Inne"_s);
    // Each line is alias=symbols, with several symbols split by commas, and ";1" sets the
    // words-separate flag. The last line ends in blanks and must still read as X_2 with the flag
    // set.
    defaults->SetAsString(u"DictAliases"_s,
                          u"NIP=PL_NIP;1\r\nADR=A_1,B\r\nINNE=B\r\nMIASTO=X_2;1  "_s);
    const IntfPtr<TPelvor_DataStreamFile> area(core::New<TPelvor_DataStreamFile>(db, u"F1"_s));
    // An empty caption takes the default B away, and C_3 exists only here.
    area->SetAsString(u"DictCaptions"_s, u"B=\r\nC_3=Nowy"_s);
  }

  IntfPtr<TPelvor_DictionaryFile> Dictionary() const {
    const IntfPtr<core::TINIDataBase> db = Open();
    const IntfPtr<TPelvor_DataStreamDefaultFile> defaults(
        core::New<TPelvor_DataStreamDefaultFile>(db, u"F1"_s));
    const IntfPtr<TPelvor_DataStreamFile> area(core::New<TPelvor_DataStreamFile>(db, u"F1"_s));
    return IntfPtr<TPelvor_DictionaryFile>(
        core::New<TPelvor_DictionaryFile>(defaults.get(), area.get(), u""_s, u"F1"_s, db));
  }

  // For tests that look at the words alone; the flag is dropped.
  static QString Words(TPelvor_DictionaryFile& dictionary, const QString& alias) {
    bool wordsSeparate = false;
    return dictionary.GetStrings(alias, wordsSeparate);
  }
};

TEST_F(DictionaryTest, AnAliasResolvesToItsDictionariesWithTheWordsSeparateFlag) {
  const IntfPtr<TPelvor_DictionaryFile> dictionary = Dictionary();
  struct Case {
    QString alias, symbols;
    bool wordsSeparate;
  };
  // Aliases match without regard to case. A symbol given directly is answered as typed, so
  // "pl_nip" stays in lower case while still taking the flag of the alias that names it. X_2 has
  // no caption and resolves through its alias alone.
  const Case cases[] = {
      {u"NIP"_s, u"PL_NIP"_s, true},    {u"nip"_s, u"PL_NIP"_s, true},
      {u"pl_nip"_s, u"pl_nip"_s, true},  // a symbol that an alias names
      {u"ADR"_s, u"A_1,B"_s, false},    {u"MIASTO"_s, u"X_2"_s, true},
      {u"A_1"_s, u"A_1"_s, false},  // a symbol with a caption only
      {u"BRAK"_s, QString(), false},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of what is expected, so a call that leaves the flag alone fails.
    bool wordsSeparate = !c.wordsSeparate;
    EXPECT_EQ(dictionary->DictionarySymbolsByAlias(c.alias, wordsSeparate), c.symbols)
        << c.alias.toStdString();
    EXPECT_EQ(wordsSeparate, c.wordsSeparate) << c.alias.toStdString();
    EXPECT_EQ(dictionary->Exists(c.alias), !c.symbols.isEmpty()) << c.alias.toStdString();
  }
}

TEST_F(DictionaryTest, TheDataAreaOverlaysTheDefaultCaptions) {
  const IntfPtr<TPelvor_DictionaryFile> dictionary = Dictionary();
  // The defaults give PL_NIP, A_1 and B; less B and plus C_3 makes three, with the area's own
  // entry last.
  ASSERT_EQ(dictionary->DictionaryCount(), 3) << "B removed, C_3 added";
  EXPECT_EQ(dictionary->GetDictionarySymbol(0), u"PL_NIP"_s);
  EXPECT_EQ(dictionary->GetDictionarySymbol(2), u"C_3"_s);
  EXPECT_EQ(dictionary->GetDictionarySymbol(3), QString());
  EXPECT_EQ(dictionary->DictionaryCaptionBySymbol(u"c_3"_s), u"Nowy"_s);
  EXPECT_EQ(dictionary->DictionaryCaptionBySymbol(u"B"_s), QString());
}

TEST_F(DictionaryTest, WordsOfSeveralDictionariesGoOnlyToThoseWithAnUnderscore) {
  const IntfPtr<TPelvor_DictionaryFile> dictionary = Dictionary();
  // ADR stands for A_1 and B, and only A_1 has an underscore, so B stays empty.
  dictionary->AddStrings(u"ADR"_s, u"Kraków\r\nGdańsk"_s);
  EXPECT_EQ(Words(*dictionary, u"A_1"_s), u"Gdańsk\r\nKraków\r\n"_s) << "kept sorted";
  EXPECT_EQ(Words(*dictionary, u"B"_s), QString());
  // INNE names B alone. With a single dictionary the underscore does not matter and the word is
  // stored.
  dictionary->AddStrings(u"INNE"_s, u"Radom"_s);
  EXPECT_EQ(Words(*dictionary, u"INNE"_s), u"Radom\r\n"_s);
  EXPECT_TRUE(Bytes(kTable).contains("[B]\r\nRadom=1")) << "written to disk at once";
}

TEST_F(DictionaryTest, NothingChangesForAStoredWordBlankTextOrAnEmptyAlias) {
  const IntfPtr<TPelvor_DictionaryFile> dictionary = Dictionary();
  dictionary->AddStrings(u"A_1"_s, u"Kraków"_s);
  const QByteArray stored = Bytes(kTable);
  // Differs from the stored word in case only, which counts as the same word.
  dictionary->AddStrings(u"A_1"_s, u"kraków"_s);
  dictionary->AddStrings(u"A_1"_s, u" \r\n\t "_s);
  dictionary->AddStrings(QString(), u"Radom"_s);
  dictionary->DeleteStrings(u"BRAK"_s, u"Kraków"_s);  // resolves to no dictionary
  EXPECT_EQ(Bytes(kTable), stored);
  // Preset to true because an empty alias must return without touching the flag; false could not
  // be told from a reset.
  bool wordsSeparate = true;
  EXPECT_EQ(dictionary->GetStrings(QString(), wordsSeparate), QString());
  EXPECT_TRUE(wordsSeparate) << "left as it was";
}

// An alias with no dictionary of its own keeps its words under itself, and
// deleting them there takes them out.
TEST_F(DictionaryTest, WordsOfAnAliasWithoutADictionaryAreDeletedWhereTheyWereAdded) {
  const IntfPtr<TPelvor_DictionaryFile> dictionary = Dictionary();
  // No alias or caption knows this name, so the name itself serves as the section for adding,
  // reading and deleting alike.
  dictionary->AddStrings(u"NAZWISKO"_s, u"Nowak\r\nKowalska"_s);
  ASSERT_EQ(Words(*dictionary, u"NAZWISKO"_s).split(u"\r\n"_s, Qt::SkipEmptyParts).size(), 2);
  dictionary->DeleteStrings(u"NAZWISKO"_s, u"Kowalska"_s);
  EXPECT_EQ(Words(*dictionary, u"NAZWISKO"_s).split(u"\r\n"_s, Qt::SkipEmptyParts),
            QStringList{u"Nowak"_s});
  EXPECT_EQ(Words(*Dictionary(), u"NAZWISKO"_s).split(u"\r\n"_s, Qt::SkipEmptyParts),
            QStringList{u"Nowak"_s})
      << "as written to the table";
}

TEST_F(DictionaryTest, WordsWithTheTablesOwnSignsReadBackAfterAReload) {
  // Each word holds a sign that means something in the table: an equals sign, a section bracket, a
  // comment mark or a percent sign. Written as they stand, some would read back as a key with a
  // value or as a new section.
  const QStringList words{u"a=b"_s,    u"[Sekcja]"_s,          u";komentarz"_s, u"[x"_s,
                          u"100%25"_s, u"ul. Długa 5; m. 3"_s, u"=1"_s};
  {
    const IntfPtr<TPelvor_DictionaryFile> dictionary = Dictionary();
    dictionary->AddStrings(u"A_1"_s, words.join(u"\r\n"_s));
    // A bare line feed parts words just as a carriage return with line feed does, so this adds
    // two.
    dictionary->AddStrings(u"A_1"_s, u"raz\ndwa"_s);
  }
  QStringList expected = words + QStringList{u"raz"_s, u"dwa"_s};
  const IntfPtr<TPelvor_DictionaryFile> dictionary = Dictionary();
  QStringList read = Words(*dictionary, u"A_1"_s).split(u"\r\n"_s, Qt::SkipEmptyParts);
  // The section is kept in an order of its own, so both lists are sorted alike and only their
  // content is compared.
  expected.sort(Qt::CaseInsensitive);
  read.sort(Qt::CaseInsensitive);
  EXPECT_EQ(read, expected);

  platform::TStringList sections;
  Open()->ReadSections(kTable, sections);
  EXPECT_EQ(sections.CommaText(), u"A_1"_s) << "no word became a section";

  // Deletion takes the words as the user sees them, however the table spells them. Two of nine go,
  // which leaves seven.
  dictionary->DeleteStrings(u"A_1"_s, u"a=b\r\n;komentarz"_s);
  read = Words(*dictionary, u"A_1"_s).split(u"\r\n"_s, Qt::SkipEmptyParts);
  EXPECT_FALSE(read.contains(u"a=b"_s));
  EXPECT_FALSE(read.contains(u";komentarz"_s));
  EXPECT_TRUE(read.contains(u"[Sekcja]"_s));
  EXPECT_EQ(read.size(), expected.size() - 2);
}

TEST_F(DictionaryTest, WordsStoredPlainlyReadAsTheyStand) {
  // A table not written by the dictionary: percent signs stand bare, "%41" must not turn into a
  // letter, and the last line has no value at all.
  Store(kTable, "\xEF\xBB\xBF[A_1]\r\nzeta=1\r\n50%=1\r\n%41=1\r\nbez wartosci\r\n\r\n");
  const IntfPtr<TPelvor_DictionaryFile> dictionary = Dictionary();
  // Reading alone keeps the order of the table; sorting comes with the first addition.
  EXPECT_EQ(Words(*dictionary, u"A_1"_s), u"zeta\r\n50%\r\n%41\r\nbez wartosci\r\n"_s);
  dictionary->AddStrings(u"A_1"_s, u"alfa"_s);
  EXPECT_EQ(Words(*dictionary, u"A_1"_s), u"%41\r\n50%\r\nalfa\r\nbez wartosci\r\nzeta\r\n"_s)
      << "every stored line kept, the section sorted";
  // Deleting through ADR reaches A_1, one of its two dictionaries.
  dictionary->DeleteStrings(u"ADR"_s, u"zeta"_s);
  EXPECT_FALSE(Words(*dictionary, u"A_1"_s).contains(u"zeta"_s));
}

}  // namespace
}  // namespace blankor::store
