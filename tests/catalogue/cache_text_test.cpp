// The cache text of a forms folder and the section text inside it.
#include <gtest/gtest.h>

#include "catalogue/form_section.h"
#include "catalogue/off_line_files.h"
#include "platform/exceptions.h"

namespace blankor::modules {
namespace {

using namespace Qt::StringLiterals;

// Builds a chain in which each section named a holds the next: a depth of 2 gives two openings,
// each followed by the name, and then two closings.
QString Nested(int depth) {
  return u"<SE>a"_s.repeated(depth) + u"</SE>"_s.repeated(depth);
}

TEST(SectionText, NestedSectionsReadAndWrittenBackUnchanged) {
  // B lies inside A, while C is a sibling of A, so the reading has to climb back to the root
  // between them.
  const QString text = u"<SE>A<SE>B</SE></SE><SE>C</SE>"_s;
  IntfPtr<TFormSection_ver1_0> root(core::New<TFormSection_ver1_0>());
  root->ParseSectionText(text);
  ASSERT_EQ(root->GetSubSectionCount(), 2);
  EXPECT_EQ(root->SubSection(0)->GetName(), u"A"_s);
  ASSERT_EQ(root->SubSection(0)->GetSubSectionCount(), 1);
  EXPECT_EQ(root->SubSection(0)->SubSection(0)->GetName(), u"B"_s);
  EXPECT_EQ(root->SubSection(1)->GetName(), u"C"_s);
  EXPECT_EQ(root->SectionText(), text);
}

TEST(SectionText, BackslashesNestAndHashesListSymbols) {
  IntfPtr<TFormSection_ver1_0> root(core::New<TFormSection_ver1_0>());
  // The backslash starts a subsection, and the text between the hashes is a comma-separated symbol
  // list. The call returns the outer section Podatki, not the innermost Roczne.
  TFormSection_ver1_0* added = root->AddSubSection(u"Podatki#PIT-37,PIT-36#\\Roczne"_s);
  EXPECT_EQ(added->GetName(), u"Podatki"_s);
  EXPECT_EQ(added->SymbolCount(), 2);
  EXPECT_EQ(added->Get_Symbol(1), u"PIT-36"_s);
  // Indexes start at 0, so with two symbols 2 is the first past the end and gives an empty text,
  // not an error.
  EXPECT_EQ(added->Get_Symbol(2), QString());
  ASSERT_EQ(added->GetSubSectionCount(), 1);
  EXPECT_EQ(added->SubSection(0)->GetName(), u"Roczne"_s);
  // Symbol lists are not written.
  EXPECT_EQ(root->SectionText(), u"<SE>Podatki<SE>Roczne</SE></SE>"_s);
  // Text that is no section ends the reading instead of looping.
  root->Clear();
  // Neither the stray words nor the section that is never closed becomes a subsection.
  root->ParseSectionText(u"plain</SE><SE>X"_s);
  EXPECT_EQ(root->GetSubSectionCount(), 0);
}

TEST(SectionText, NestingBeyondTheBoundIsRefusedNotOverflowed) {
  IntfPtr<TFormSection_ver1_0> root(core::New<TFormSection_ver1_0>());
  root->ParseSectionText(Nested(kMaxSectionDepth));
  EXPECT_EQ(root->SectionText(), Nested(kMaxSectionDepth));
  // One level too many tests the limit itself; 200000 levels would exhaust the stack if the
  // reading recursed without a bound. Nesting by backslashes is held to a limit as well.
  for (const QString& text :
       {Nested(kMaxSectionDepth + 1), Nested(200000), u"\\a"_s.repeated(200000)}) {
    IntfPtr<TFormSection_ver1_0> section(core::New<TFormSection_ver1_0>());
    try {
      section->ParseSectionText(text);
      ADD_FAILURE() << "nesting of " << text.size() << " characters read";
    } catch (const platform::Exception& e) {
      EXPECT_TRUE(e.Message().contains(u"zbyt głęboko"_s)) << e.what();
    }
  }
  EXPECT_THROW(root->AddSubSection(u"a\\"_s.repeated(200000)), platform::Exception);
}

TEST(CacheText, EmptyCacheGivesEmptyText) {
  TOffLineFiles cache;
  EXPECT_EQ(cache.AsString(), QString());
}

TEST(CacheText, EntriesRoundTripWithQuotedCaptions) {
  TOffLineFiles cache;
  cache.SetActualDate(0x5C210000);
  cache.SetLastDirDate(46000.5);
  cache.SetLastOnlineDate(46001.25);
  TROffLineFile* entry = cache.AddEntry(u"PIT37.KXF"_s);
  entry->FSymbol = u"PIT-37"_s;
  entry->FFileExists = true;
  entry->FFileSize = 12345;
  entry->FFileTime = 0x5C21A000;
  entry->FIntVersion = 25;
  entry->FTestVersion = 1;
  entry->FGroupName = u"Zeznania roczne"_s;
  entry->FGroupSymbol = u"PIT"_s;
  entry->FTitle = u"Zeznanie o wysokości \"dochodu\", rok 2026"_s;
  entry->FShortTitle = u"PIT-37"_s;
  entry->FDateStart = 46023;
  entry->FIsNotCurrent = true;
  entry->FModuleVersion = 3;
  entry->FSections->ParseSectionText(u"<SE>Podatki<SE>PIT</SE></SE>"_s);
  cache.AddEntry(u"OTHER.KXF"_s)->FSymbol = u"X"_s;

  const QString text = cache.AsString();
  // 0x5C210000 is written as the decimal 1545666560, and 46000.5 as a date: days since 1899-12-30,
  // the half day making noon. The online date stays a plain number.
  EXPECT_TRUE(text.startsWith(u"ActualDate=1545666560,\"2025-12-09 12:00:00\",46001.25\r\n"_s))
      << text.toStdString();
  // A field with a quote or comma is quoted as a whole, key included, and the quotes inside it are
  // doubled.
  EXPECT_TRUE(text.contains(u",\"TI=Zeznanie o wysokości \"\"dochodu\"\", rok 2026\","_s))
      << text.toStdString();
  EXPECT_TRUE(text.endsWith(u"\r\n"_s));

  TOffLineFiles read;
  read.SetAsString(text);
  EXPECT_EQ(read.AsString(), text);
  ASSERT_EQ(read.Count(), 2);
  const TROffLineFile* back = read.GetItems(0);
  EXPECT_EQ(back->FTitle, entry->FTitle);
  EXPECT_EQ(back->FGroupName, u"Zeznania roczne"_s);
  EXPECT_TRUE(back->FFileExists);
  EXPECT_TRUE(back->FIsNotCurrent);
  EXPECT_EQ(back->FTestVersion, 1);
  EXPECT_EQ(back->FDateStart, 46023);
  EXPECT_EQ(back->FSections->SectionText(), u"<SE>Podatki<SE>PIT</SE></SE>"_s);
  EXPECT_FALSE(read.GetItems(1)->FFileExists);
  EXPECT_EQ(read.LastOnlineDate(), 46001.25);
}

TEST(CacheText, EveryTextReadsBackAsItWas) {
  // Names and texts hold the characters the format itself uses: the equals sign after a name,
  // commas, quotes and line ends. Written bare, they would split an entry in the wrong place.
  const QStringList names = {u"A=B.KXF"_s, u"\"Q\".KXF"_s, u"Z\r\nY.KXF"_s, u"Z\nY.KXF"_s,
                             u"PLIK Z SPACJĄ.KXF"_s};
  const QStringList texts = {u"dwa\r\nwiersze"_s, u"sam\rCR"_s, u"sam\nLF"_s,
                             u"\"cudzysłów\", przecinek = znak"_s, u" spacje "_s};
  TOffLineFiles cache;
  for (qsizetype i = 0; i < names.size(); ++i) {
    // The second argument becomes the symbol and the third FFileExists, as the checks after
    // reading show.
    TROffLineFile* entry = cache.AddEntry(names[i], texts[i], true);
    entry->FTitle = entry->FShortTitle = entry->FGroupName = entry->FGroupSymbol = texts[i];
  }
  TOffLineFiles read;
  read.SetAsString(cache.AsString());
  ASSERT_EQ(read.Count(), cache.Count()) << cache.AsString().toStdString();
  for (int32_t i = 0; i < read.Count(); ++i) {
    const TROffLineFile& back = *read.GetItems(i);
    EXPECT_EQ(back.FFileName, names[i]);
    for (const QString* text :
         {&back.FSymbol, &back.FTitle, &back.FShortTitle, &back.FGroupName, &back.FGroupSymbol})
      EXPECT_EQ(*text, texts[i]) << names[i].toStdString();
    EXPECT_TRUE(back.FFileExists);
  }
  EXPECT_EQ(read.AsString(), cache.AsString());
}

TEST(CacheText, TextThatCannotBeReadLeavesTheCacheAsItWas) {
  TOffLineFiles cache;
  cache.AddEntry(u"A.KXF"_s, u"A"_s);
  const QString before = cache.AsString();
  // Nested(20000) goes beyond the permitted depth, so the reading throws when B.KXF is already
  // begun. The old entries may give way only once the whole text has been read.
  EXPECT_THROW(cache.SetAsString(u"B.KXF=SY=B,SE="_s + Nested(20000) + u"\r\n"_s),
               platform::Exception);
  EXPECT_EQ(cache.AsString(), before);
}

TEST(CacheText, OddValuesReadAsZeroOrMissing) {
  TOffLineFiles cache;
  // A value must be valid as a whole: 12x gives 0, not 12, and month 13 gives no date. The folder
  // is cut from the file name, and the unknown ZZ does not stop MV after it from being read.
  cache.SetAsString(
      u"ActualDate=abc,nonsense,nan\r\n"
      u"C:\\folder\\A.KXF=SY=A,OL=yes,FS=12x,DS=2026-13-45,ZZ=ignored,MV=3\r\n"_s);
  EXPECT_EQ(cache.ActualDate(), 0);
  EXPECT_EQ(cache.LastDirDate(), 0);
  EXPECT_EQ(cache.LastOnlineDate(), 0);
  ASSERT_EQ(cache.Count(), 1);
  const TROffLineFile* entry = cache.GetItems(0);
  EXPECT_EQ(entry->FFileName, u"A.KXF"_s);
  EXPECT_FALSE(entry->FFileExists);
  EXPECT_EQ(entry->FFileSize, 0);
  EXPECT_EQ(entry->FDateStart, 0);
  EXPECT_EQ(entry->FModuleVersion, 3);
}

TEST(CacheText, LinesThatNameNoFileAreNoEntriesAndTheRestReadsBack) {
  TOffLineFiles cache;
  // The _s literal keeps its length, so the zero character stays inside the second line instead of
  // ending the text. That line and the one without an equals sign drop out, leaving A.KXF and
  // C.KXF.
  cache.SetAsString(
      u"A.KXF=SY=A\r\nB\0.KXF=SY=B\r\n\"Q.KXF\" bez znaku równości\r\nC.KXF=SY=C\r\n"_s);
  ASSERT_EQ(cache.Count(), 2);
  EXPECT_EQ(cache.GetItems(1)->FFileName, u"C.KXF"_s);
  TOffLineFiles read;
  read.SetAsString(cache.AsString());
  EXPECT_EQ(read.AsString(), cache.AsString());
}

// Lines of the server's forms list update the entry of their file, found
// without regard to letter case as the cache compares names (the first of
// two equal names), or add one; lines end with CR LF, LF or CR.
TEST(CacheText, FormsListMergedIntoTheCacheGivesTheKnownText) {
  TOffLineFiles cache;
  cache.SetAsString(
      u"PIT37.KXF=SY=PIT-37,OL=1,FS=100,FT=5,FE=1,IV=25,TV=1,TI=Stary,NC=1,"
      u"SE=<SE>Stare</SE>,MV=3\r\n"
      u"FORMK.KXF=SY=K\r\n"
      u"\U00010400.KXF=SY=D\r\n"
      u"DUP.KXF=SY=PIERWSZY\r\n"
      u"dup.kxf=SY=DRUGI\r\n"_s);
  ASSERT_NE(cache.DataOfFileName(u"pit37.kxf"_s), nullptr);
  // The file name is the sixth field: the heading and SHORT have none, and EVIL's holds a path, so
  // they add nothing. NEW1 and new1 name one entry, where the later line's data win but the first
  // spelling stays. The Kelvin sign U+212A matches K, and U+10428 is the lower case of U+10400, so
  // names must be compared by whole code points, not by surrogate halves.
  cache.ApplyFormsList(
      u"naglowek\r\n"
      u"PIT-37,PIT,\"Zeznanie roczne\",pliki/pit37,x,pit37,1545666560,23329,0,1,"
      u"<SE>Podatki<SE>Roczne</SE></SE>\r\n"
      u"NEW-1,NOWE,Nowy,pliki/new1,x,NEW1,0,0,23329,2\n"
      u",RODZ,\"Bez symbolu\",pliki/nosym,x,NOSYM\r"
      u"NEW-1B,NOWE,Drugi,pliki/new1b,x,new1,7,0,0,5,<SE>Inne</SE>\r\n"
      u"\r\n"
      u"FK,K,Kelvin,pliki/fk,x,FORM\u212A,1\r\n"
      u"DS,D,Deseret,pliki/ds,x,\U00010428\r\n"
      u"DUPX,D,Dup,pliki/dup,x,Dup\r\n"
      u"SHORT,PIT,a,b,c\r\n"
      u"EVIL,PIT,a,b,c,../evil\r\n"_s);
  // PIT37.KXF keeps OL, FS, FT, FE, IV and MV from the cache, while the list replaces its title
  // and sections and clears TV and NC. 23329 comes out as 2025-09-01, a packed DOS date: 45*512 +
  // 9*32 + 1, with years counted from 1980. NOSYM, listed without a symbol, takes the one from its
  // file name.
  EXPECT_EQ(cache.AsString(),
            u"PIT37.KXF=SY=PIT-37,OL=1,FS=100,FT=5,AFT=1545666560,FE=1,IV=25,GN=,GS=PIT,"
            u"\"TI=Zeznanie roczne\",ST=,DS=2025-09-01,SE=<SE>Podatki<SE>Roczne</SE></SE>,MV=3\r\n"
            u"FORMK.KXF=SY=FK,FS=0,FT=0,AFT=1,FE=0,IV=0,GN=,GS=K,TI=Kelvin,ST=,SE=,MV=0\r\n"
            u"\U00010400.KXF=SY=DS,FS=0,FT=0,AFT=0,FE=0,IV=0,GN=,GS=D,TI=Deseret,ST=,SE=,MV=0\r\n"
            u"DUP.KXF=SY=DUPX,FS=0,FT=0,AFT=0,FE=0,IV=0,GN=,GS=D,TI=Dup,ST=,SE=,MV=0\r\n"
            u"dup.kxf=SY=DRUGI,FS=0,FT=0,AFT=0,FE=0,IV=0,GN=,GS=,TI=,ST=,SE=,MV=0\r\n"
            u"NEW1.kxf=SY=NEW-1B,FS=0,FT=0,AFT=7,FE=0,IV=0,TV=1,GN=,GS=NOWE,TI=Drugi,ST=,NC=1,"
            u"SE=<SE>Inne</SE>,MV=0\r\n"
            u"NOSYM.kxf=SY=NOSYM,FS=0,FT=0,AFT=0,FE=0,IV=0,GN=,GS=RODZ,\"TI=Bez symbolu\",ST=,SE=,"
            u"MV=0\r\n"_s)
      << cache.AsString().toStdString();
  // FURL does not appear in the cache text, so it is checked apart; .kxf has been appended to the
  // listed address.
  EXPECT_EQ(cache.GetItems(5)->FURL, u"pliki/new1b.kxf"_s);
  EXPECT_EQ(cache.DataOfFileName(u"NEW1.KXF"_s), cache.GetItems(5));
}

TEST(CacheText, TextEqualToTheCurrentOneChangesNothing) {
  TOffLineFiles cache;
  cache.AddEntry(u"A.KXF"_s)->FSymbol = u"A"_s;
  // The text is the cache's own, so a reading that added to the present entries would leave two.
  cache.SetAsString(cache.AsString());
  EXPECT_EQ(cache.Count(), 1);
}

}  // namespace
}  // namespace blankor::modules
