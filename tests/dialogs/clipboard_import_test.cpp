// The clipboard import window: its lists of documents and fields, and what
// it hands back to the viewer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "dialogs/clipboard_import_lists.h"
#include "dialogs/import_clipboard_form.h"
#include "platform/message_box.h"
#include "window_grab.h"

using namespace Qt::StringLiterals;

namespace blankor::dialogs {
namespace {

// Keeps the order of the rows, so comparing the result also checks how they were sorted. The index
// of a row is dropped and needs a check of its own.
QStringList Texts(const std::vector<TListRow>& rows) {
  QStringList texts;
  for (const TListRow& row : rows)
    texts << row.Text;
  return texts;
}

// Sample lines, chosen so that the display rules show. US gives the number to sort by, and a US of
// -9 keeps H out of the lists below. A100 has both OT and V, and its row shows the OT text. The
// middle dot in A3 comes out as a comma, so 1·5 reads 1,5.
const QStringList kLines = {
    u"#DataVersion=1"_s,
    u"A12=V=x,US=12,CPT=Nazwisko"_s,
    u"A3=V=1\u00B75,US=3,\"CPT=3. Kwota\""_s,
    u"A100=OT=wynik,V=7,US=100a,CPT=Suma"_s,
    u"H=V=tajne,US=-9"_s,
    u"E=US=20,\"CPT=20. Miejscowość\""_s,
};

TEST(ClipboardFieldRows, KeysSortByNumberAndHiddenFieldsNeverShow) {
  // Sorting US as text would put 100a before 12 and 20 before 3; the expected order 3, 12, 20,
  // 100a compares the numbers. E has no V, so nothing follows its tab.
  EXPECT_EQ(Texts(FieldRows(kLines, {}, {})),
            (QStringList{u"3: \t1,5"_s, u"12: \tx"_s, u"20: \t"_s, u"100a: \twynik"_s}));
  // The third flag leaves out fields without a value, so 20 goes and the other three stay in
  // order.
  const std::vector<TListRow> filled = FieldRows(kLines, {}, {false, false, true});
  EXPECT_EQ(Texts(filled), (QStringList{u"3: \t1,5"_s, u"12: \tx"_s, u"100a: \twynik"_s}));
  // Field 3 is sorted first but stands third in kLines, after the version line and A12, hence 2.
  // The index leads from a sorted row back to its source line.
  EXPECT_EQ(filled[0].Index, 2) << "each row keeps the index of its line";
  EXPECT_EQ(Texts(FieldRows(kLines, {}, {true, false, false}))[2], u"20: \tMiejscowość"_s)
      << "an empty target field shows its caption without its number";

  QStringList later = kLines;
  // The same fields under data version 2 give no rows, so the version line decides before any
  // field is read into the list.
  later[0] = u"#DataVersion=2"_s;
  EXPECT_TRUE(FieldRows(later, {}, {}).empty());
}

TEST(ClipboardFieldRows, FixedDataGroupsLinkedFieldsUnderTheirSections) {
  const QStringList lines = {
      u"#DataVersion=1"_s,
      u"1=V=Kowalski,US=1,SID=P,LS=NAZWISKO"_s,
      u"2=V=Warszawa,US=2,SID=A,LS=MIASTO"_s,
      u"3=V=bez linku,US=3"_s,
      u"4=V=1234,US=4,SID=E,LS=KOD"_s,
      u"5=V=Jan,US=5,SID=P,LS=IMIE"_s,
  };
  const QStringList sections = {u"P=Podatnik"_s, u"A=Adres"_s, u"E=EDEKLARACJE"_s};
  // Headings follow the order of the sections list. Within P, IMIE precedes NAZWISKO although its
  // line comes last and its number is higher. KOD is left out together with its section
  // EDEKLARACJE.
  EXPECT_EQ(Texts(FieldRows(lines, sections, {false, true, false})),
            (QStringList{u"------ Podatnik ------"_s, u"IMIE: \tJan"_s, u"NAZWISKO: \tKowalski"_s,
                         u"------ Adres ------"_s, u"MIASTO: \tWarszawa"_s}));
}

// Holds documents 1 and 2, while kOpen holds 2 and 3. The shared document has the value "vat" here
// and "otwarty" there, which tells the tests which copy was used. The whole bracketed header is
// the section name, with quotes doubled inside a quoted item.
const QString kClipboard =
    u"[ID=1,SYM=PIT,SCAPT=PIT-37,\"CAPT=\"\"Jan\"\"\",EXT=1]\r\n#DataVersion=1\r\n"
    u"1=V=schowek,US=1\r\n\r\n"
    u"[ID=2,SYM=VAT,SCAPT=VAT-7,\"CAPT=\"\"Firma\"\"\",EXT=1]\r\n#DataVersion=1\r\n"
    u"1=V=vat,US=1\r\n"_s;
const QString kOpen =
    u"[ID=2,SYM=VAT,SCAPT=VAT-7,\"CAPT=\"\"Firma\"\"\",EXT=1]\r\n#DataVersion=1\r\n"
    u"1=V=otwarty,US=1\r\n\r\n"
    u"[ID=3,SYM=PIT,SCAPT=PIT-37,\"CAPT=\"\"Anna\"\"\",EXT=1]\r\n#DataVersion=1\r\n"
    u"1=V=,US=1\r\n"_s;

TEST(ClipboardDocuments, AnOpenDocumentAlsoInTheClipboardIsListedOnceWithItsOpenValues) {
  const TClipboardDocuments docs = ReadClipboardDocuments(kClipboard, kOpen);
  // ID 2 has left the clipboard's own list for the list of shared IDs, so the two lists don't
  // overlap here.
  EXPECT_EQ(docs.ZeSchowkaList, QStringList{u"1"_s});
  EXPECT_EQ(docs.JestTakzeWSchowku, QStringList{u"2"_s});
  EXPECT_EQ(Texts(DocumentEntries(docs.sectionsIn, docs.ZeSchowkaList, docs.JestTakzeWSchowku)),
            (QStringList{u"schowek: PIT-37 - \"Jan\""_s, u"schowek: VAT-7 - \"Firma\""_s,
                         u"otwarty: PIT-37 - \"Anna\""_s}));
  // The second source is document 2. It is labelled as coming from the clipboard, yet reading its
  // field gives the open copy's value.
  EXPECT_EQ(docs.Ini.ReadString(docs.sectionsIn[1], u"1"_s, {}), u"V=otwarty,US=1"_s);
  // Two sections of one ID in each text: the ID moves once.
  const TClipboardDocuments twice = ReadClipboardDocuments(
      kClipboard + u"[ID=1,SYM=PIT,SCAPT=PIT-37,CAPT=Drugi]\r\n#DataVersion=1\r\n"_s,
      kOpen + u"[ID=2,SYM=VAT,SCAPT=VAT-7,CAPT=Inna]\r\n#DataVersion=1\r\n"_s);
  // The clipboard now holds IDs 1, 2 and 1; taking out 2 leaves 1 twice, as repeats are not
  // merged. The second open section of 2 adds no second shared entry.
  EXPECT_EQ(twice.ZeSchowkaList, (QStringList{u"1"_s, u"1"_s}));
  EXPECT_EQ(twice.JestTakzeWSchowku, QStringList{u"2"_s});

  // The clipboard text does have a section, [X], but its header carries no ID, so it doesn't count
  // as a document.
  const TClipboardDocuments plain = ReadClipboardDocuments(u"zwykły tekst\n[X]\na=1"_s, kOpen);
  EXPECT_EQ(plain.sectionsIn, plain.sectionsOut) << "only the open documents are sources";
  EXPECT_TRUE(plain.ZeSchowkaList.isEmpty());
}

// Both texts, each of many lines, the clipboard's first.
TEST(ClipboardDocuments, ReadingTellsHowFarItGotThroughBothTexts) {
  QString clipboard = kClipboard;
  QString open = kOpen;
  // Both texts end with a line break, so the added lines join the last section of each: document 2
  // in the clipboard, document 3 in the open text.
  for (int i = 0; i < 10000; ++i) {
    clipboard += u"%1=V=x\r\n"_s.arg(i);
    open += u"%1=V=y\r\n"_s.arg(i);
  }
  std::vector<qsizetype> told;
  // The size passed is the sum of both texts on each call, and the count read runs on from the
  // first text into the second instead of starting again.
  ReadClipboardDocuments(clipboard, open, [&](qsizetype read, qsizetype size) {
    EXPECT_EQ(size, clipboard.size() + open.size());
    told.push_back(read);
  });
  ASSERT_GT(told.size(), 2u) << "now and then, not only at the end";
  EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
  EXPECT_EQ(told.back(), clipboard.size() + open.size());
}

TEST(ImportClipboardForm, FixedDataTurnsOffPastingInOrderAndANewEmptyFormIsAsked) {
  // The clipboard is filled before the window is made, so the window finds the documents whichever
  // moment it reads them.
  QApplication::clipboard()->setText(kClipboard);
  TImportClipboardForm window;
  window.SetDataDok(kOpen);
  window.cbZFormularza->setCurrentIndex(0);
  // Qt emits activated for a user's choice but not for setCurrentIndex, so the test emits it
  // itself.
  window.cbZFormularza->activated(0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.lb_dane->count() == 1; }));
  EXPECT_EQ(window.cbDoFormularza->currentText(), u"Nowy"_s);
  window.cIgnorujNumert->setChecked(true);
  EXPECT_TRUE(window.cbOdPola->isEnabled());
  window.cDaneStale->setChecked(true);
  // Document 1's single field has no SID or LS, so it has no place in the fixed-data list and the
  // list empties.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.lb_dane->count() == 0; }));
  EXPECT_FALSE(window.cIgnorujNumert->isEnabled());
  EXPECT_FALSE(window.cbOdPola->isEnabled());
  testing_support::GrabAndCheckCaptions(window, u"import_clipboard"_s);

  platform::ScriptedMessageBoxes boxes;
  // The answer is queued before the click, because the click itself raises the question and needs
  // the reply at once.
  boxes.Answer(platform::IDNO);
  window.BitBtn1->click();
  EXPECT_TRUE(window.isVisible()) << "No keeps the window open";
  boxes.Answer(platform::IDYES);
  window.BitBtn1->click();
  ASSERT_EQ(boxes.shown().size(), 2);
  EXPECT_EQ(boxes.shown()[0].text, u"Nie zaznaczono danych.\n\nCzy utworzyć pusty formularz?"_s);
  EXPECT_EQ(window.result(), QDialog::Accepted);
  // With no field selected, the result is the bare section header. The empty target ID below goes
  // with the choice "Nowy".
  EXPECT_EQ(window.SelectedData(), u"[ID=1,SYM=PIT,SCAPT=PIT-37,\"CAPT=\"\"Jan\"\"\",EXT=1]"_s);
  EXPECT_EQ(window.EditingDokID(), QString());
}

// Document 2, both in the clipboard and open, also under an ID that its
// section name puts in quotes.
TEST(ImportClipboardForm, TheEditedDocumentBecomesTheTargetAndItsFieldTheFirstToFill) {
  for (const QString& idItem : {u"ID=2"_s, u"\"ID=2 b\""_s}) {
    // The text is taken by value because replace changes it in place. Matching "[ID=2," with its
    // bracket limits the change to section headers.
    const auto withId = [&](QString text) {
      return text.replace(u"[ID=2,"_s, u'[' + idItem + u',');
    };
    QApplication::clipboard()->setText(withId(kClipboard));
    TImportClipboardForm window;
    window.SetEditingDokID(u"3"_s);
    window.SetEditingFieldSymbol(u"1"_s);
    // The edited document and field are set first, and by the time this call returns document 3 is
    // already the target.
    window.SetDataDok(withId(kOpen));
    EXPECT_EQ(window.cbDoFormularza->currentText(), u"otwarty: PIT-37 - \"Anna\""_s);
    window.cIgnorujNumert->setChecked(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.cbOdPola->count() == 1; }));
    window.show();
    // Document 3 has a single field, 1, so the edited field is at index 0. It is waited for after
    // show, since the selection may come later than the filling.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.cbOdPola->currentIndex() == 0; }));
    EXPECT_EQ(window.ItemsOut(), u"1"_s);

    EXPECT_EQ(window.cbZFormularza->currentText(), u"schowek: VAT-7 - \"Firma\""_s)
        << "the one document both in the clipboard and open: " << idItem.toStdString();
    window.lb_dane->selectAll();
    window.BitBtn1->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(window.SelectedData().split(u"\r\n"_s).value(1), u"1=V=otwarty,US=1"_s);
    EXPECT_EQ(window.EditingDokID(), u"3"_s);
  }

  QApplication::clipboard()->clear();
  TImportClipboardForm empty;
  // With neither clipboard nor open documents there is no source to choose, so accepting stops at
  // a message and the window isn't accepted.
  empty.SetDataDok(QString());
  platform::ScriptedMessageBoxes boxes;
  empty.BitBtn1->click();
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].text, u"Nie wybrano \"Z formularza\"."_s);
  EXPECT_NE(empty.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace blankor::dialogs
