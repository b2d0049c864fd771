// The clipboard data text a viewer window writes when it copies its
// documents, and pasting it into a document of another window.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include "calc/fields/amount_fields.h"
#include "calc/fields/text_field.h"
#include "core/ini/mem_ini_text.h"
#include "dialogs/clipboard_import_lists.h"
#include "dialogs/import_clipboard_form.h"
#include "dialogs/window_grab.h"
#include "document_fixture.h"
#include "shell/viewer/clipboard_data_text.h"
#include "shell/viewer/clipboard_paste_matching.h"
#include "shell/viewer/find_tool_bar.h"
#include "support/line_break_values.h"
#include "viewer_window_fixture.h"

namespace blankor::shell::testing_support {
namespace {

using ClipboardCopy = ViewerWindowTest;
using ClipboardPaste = ViewerWindowTest;

// The value part of a field's comma text, its V item. Comparing this and not the whole text leaves
// the other items, which may differ between two documents, out of the checks.
QString Value(docview::IGorv5DaneDokumentu& data, const QString& symbol) {
  platform::TStringList items;
  items.SetCommaText(data.DataFieldBySymbol(symbol)->GetAsString());
  return items.Values(u"V"_s);
}

// Checks the name under which a document stands in the clipboard text: a comma text of its
// identifier, symbol and captions, whose order and quoting depend on the document's kind.
TEST(ClipboardSectionName, CaptionItemsFollowTheDocumentsKindAndTabCaption) {
  // A document writes SCAPT before CAPT, an attachment the other way round. A tab caption replaces
  // SCAPT in a document, but in an attachment it replaces CAPT and SCAPT is left out. "Jan, 2024"
  // is quoted as a value and once more as part of its item, which doubles the inner quotes.
  const struct {
    bool attachment;
    const char16_t* tab;
    const char16_t* name;
  } cases[] = {
      {false, u"", u"ID=7,SYM=PIT,SCAPT=PIT-37,\"CAPT=\"\"Jan, 2024\"\"\",EXT=1"},
      {false, u"Zakładka", u"ID=7,SYM=PIT,SCAPT=Zakładka,\"CAPT=\"\"Jan, 2024\"\"\",EXT=1"},
      {true, u"", u"ID=7,SYM=PIT,\"CAPT=\"\"Jan, 2024\"\"\",SCAPT=PIT-37,EXT=1"},
      {true, u"Zał. A", u"ID=7,SYM=PIT,\"CAPT=Zał. A\",EXT=1"},
  };
  for (const auto& c : cases) {
    TClipboardDocumentHeader header{
        u"7"_s, u"PIT"_s, u"PIT-37"_s, u"Jan, 2024"_s, QString::fromUtf16(c.tab), c.attachment};
    EXPECT_EQ(ClipboardSectionName(header, true), QString::fromUtf16(c.name));
  }
  // The EXT item stands for the second argument and is absent without it. The header members not
  // given here keep their defaults.
  EXPECT_FALSE(ClipboardSectionName({u"7"_s, u"PIT"_s}, false).contains(u"EXT"_s));
}

// The clipboard text of a document, as the window reads it both from the
// clipboard and from its open documents.
TEST(ClipboardSectionName, EveryDocumentIDReadsBackFromTheClipboardText) {
  // Identifiers that a careless reader of the section name would cut or trim: outer spaces,
  // control characters, a comma, a quote, a closing bracket, and one that looks like an ID item
  // itself.
  for (const QString& id : {u"7"_s, u" x"_s, u"x "_s, u"a\u0001b"_s, u"a\tb"_s, u"a\u001Fb"_s,
                            u"a,b"_s, u"a\"b"_s, u"a]b"_s, u"\"ID=1\""_s}) {
    core::TMemIniText ini;
    // One key is enough to give the section a place in the text; the reader takes the identifier
    // from the section's name.
    ini.WriteString(ClipboardSectionName({id, u"PIT"_s}, true), u"#DataVersion"_s, u"1"_s);
    const QString text = ini.Text();
    const std::string label = text.toStdString();
    // With no text of open documents the identifier counts as coming from the clipboard alone.
    EXPECT_EQ(dialogs::ReadClipboardDocuments(text, {}).ZeSchowkaList, QStringList{id}) << label;
    // The same text given on both sides moves the identifier to the other list; it must not stand
    // in both.
    const dialogs::TClipboardDocuments both = dialogs::ReadClipboardDocuments(text, text);
    EXPECT_EQ(both.JestTakzeWSchowku, QStringList{id}) << label;
    EXPECT_TRUE(both.ZeSchowkaList.isEmpty()) << label;
  }
}

// A value of text field 3, also its note, and what comes back of it: every
// line break as CR LF, the line break of values. Amount 2 stands beside it
// for what a line in a value must not reach.
struct TLineBreakCase {
  QString value;
  QString back;
};

// CR LF becomes LF first, so that it counts as one break. "a\r\nb\rc" goes through "a\nb\rc" and
// "a\nb\nc" to "a\r\nb\r\nc". With the lone CR replaced first, "a\r\nb" would turn into "a\n\nb"
// and gain an empty line.
QString WithCrLfBreaks(QString text) {
  return text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n').replace(u"\n"_s, u"\r\n"_s);
}

// The texts every line-based writer is tested with, and the data text's own
// injections: lines that would set another field or start a document.
std::vector<TLineBreakCase> LineBreakCases() {
  QStringList values = test::LineBreakValues();
  // Were such a break written as it is, the line "2=V=666" would read as field 2 and replace its
  // amount of 5.
  values << u"A\n2=V=666\nB"_s << u"ANNA\n2=V=INTRUZ\nB"_s << u"x\r[ID=9,SYM=X]\r2=V=1"_s;
  std::vector<TLineBreakCase> cases;
  for (const QString& value : values)
    cases.push_back({value, WithCrLfBreaks(value)});
  return cases;
}

// One document with two fields, made alike for the source and for the copy. The order of the
// members matters: the fields are added to the document declared before them, and the data object,
// declared last, is destroyed first, while the document it was given still exists.
struct TLineBreakDocument {
  TLineBreakDocument() {
    amount->SetAsKwota(5);
    // Made in the body and not in an initialiser, so both fields are already in the document by
    // then.
    data = core::New<docview::TGorv5DaneDokumentu>(&d.Doc(), u""_s, nullptr);
  }
  calc::testing_support::TestDocument d;
  IntfPtr<calc::TKwotaField> amount = d.Add<calc::TKwotaField>(2);
  IntfPtr<calc::TTekstField> text = d.Add<calc::TTekstField>(3);
  IntfPtr<docview::IGorv5DaneDokumentu> data;
};

// The data text a document is stored in, and the clipboard text of "Kopiuj
// dane do schowka" as "Wklej dane" reads it; there the value is also the
// document's caption and the field's, which keep to their lines.
TEST(LineBreakRule, EveryValueComesBackThroughTheDataTextAndTheClipboardText) {
  // Both lambdas take the same parameters, though this one ignores its second. Having no captures,
  // they turn into plain function pointers under the unary plus, and so the two pairs in the loop
  // below share one type.
  const auto throughDataText = [](TLineBreakDocument& source, const QString&) {
    return source.data->GetAsString({}, {});
  };
  const auto throughClipboard = [](TLineBreakDocument& source, const QString& value) {
    core::TMemIniText ini;
    // The value also goes into the field's description here and into the document's caption on the
    // next line, two more places where a break could split a line of the text.
    source.text->SetOpisPola(value);
    GetDataToIni(*source.data, {u"7"_s, u"PIT"_s, u"PIT-37"_s, value}, ini, true);
    const dialogs::TClipboardDocuments read = dialogs::ReadClipboardDocuments(ini.Text(), {});
    EXPECT_EQ(read.Ini.Sections(), ini.Sections()) << "no section from a value";
    EXPECT_EQ(read.ZeSchowkaList, QStringList{u"7"_s});
    // Hands back the lines of the document's one section without its header, in the form
    // SetAsString reads below.
    return read.Ini.SectionLines(ini.Sections().value(0)).join(u"\r\n"_s);
  };
  for (const auto& [road, carry] :
       {std::pair{"data text", +throughDataText}, std::pair{"clipboard text", +throughClipboard}})
    for (const TLineBreakCase& c : LineBreakCases()) {
      TLineBreakDocument source;
      source.text->SetAsTekst(c.value);
      source.text->SetNotes(c.value);
      // Taken straight from the source, before the transfer, as the measure for the copy's whole
      // text at the end.
      const QString written = source.data->GetAsString({}, {});
      // The copy starts with the amount 5 as well, so the check of the amount looks for a line
      // that got through and changed it.
      TLineBreakDocument copy;
      copy.data->SetAsString({}, {}, carry(source, c.value));
      const std::string label = road + (u": "_s + c.value.left(40)).toStdString();
      EXPECT_EQ(copy.text->AsTekst(), c.back) << label;
      EXPECT_EQ(copy.text->GetNotes(), c.back) << label;
      EXPECT_EQ(copy.amount->AsKwota(), 5) << label;
      // Comparing the whole data text also catches traces in places the three checks above do not
      // look at, such as a description that came along through the clipboard.
      EXPECT_EQ(copy.data->GetAsString({}, {}), written) << label << ": nothing else changed";
    }
}

TEST(MemIniText, SectionsKeepTheirOrderAndReadBackFromTheirText) {
  core::TMemIniText ini;
  ini.WriteString(u"B"_s, u"x"_s, u"1"_s);
  ini.WriteString(u"A"_s, u"y"_s, u"a=b"_s);
  // Section and key are found whatever their case: this overwrites x in B, 1 becoming 2, and keeps
  // the first spelling and the first place. No third section arises.
  ini.WriteString(u"b"_s, u"X"_s, u"2"_s);
  EXPECT_EQ(ini.Text(), u"[B]\r\nx=2\r\n\r\n[A]\r\ny=a=b\r\n\r\n"_s);
  core::TMemIniText copy;
  // Three odd inputs around the good text: a line before the first header is dropped, a header may
  // hold a closing bracket inside its name, and a line without an equals sign reads back as a key
  // with an empty value.
  copy.SetText(u"ignored=1\n"_s + ini.Text() + u"[ID=1,CAPT=\"a]b\"]\nv\n"_s);
  EXPECT_EQ(copy.Sections(), (QStringList{u"B"_s, u"A"_s, u"ID=1,CAPT=\"a]b\""_s}));
  EXPECT_EQ(copy.ReadString(u"a"_s, u"Y"_s, {}), u"a=b"_s);
  EXPECT_EQ(copy.SectionLines(u"ID=1,CAPT=\"a]b\""_s), QStringList{u"v="_s});
}

TEST_F(ClipboardCopy, TheDocumentsFieldsGoToTheClipboardWithTheirDescriptions) {
  TTestWindow& window = NewWindow();
  // A known text beforehand, so that a copy made without documents can be seen to leave the
  // clipboard as it was.
  QApplication::clipboard()->setText(u"przedtem"_s);
  window.mClipBrdCopyClick();
  EXPECT_EQ(QApplication::clipboard()->text(), u"przedtem"_s) << "nothing to copy";

  const IntfPtr<TMojDokument> document =
      window.AddNewFormul({SampleSymbol(), QString()}, u""_s, {});
  ASSERT_TRUE(document) << window.LastErrorText().toStdString();
  const IntfPtr<docview::IGorv5DaneDokumentu> data = document->GetDaneDokumentu();
  data->DataFieldBySymbol(u"10"_s)->SetInputText(u"90000"_s);
  window.mClipBrdCopyClick();

  core::TMemIniText ini;
  ini.SetText(QApplication::clipboard()->text());
  const QStringList sections = ini.Sections();
  ASSERT_FALSE(sections.isEmpty());
  // The document's own section is the last one; link sections, where there are any, stand ahead of
  // it.
  const QString section = sections.back();
  EXPECT_TRUE(section.startsWith(u"ID="_s + data->GetID() + u",SYM="_s + SampleSymbol()))
      << section.toStdString();
  EXPECT_TRUE(section.endsWith(u",EXT=1"_s));
  EXPECT_EQ(ini.ReadString(section, u"#DataVersion"_s, {}), u"1"_s);

  const IntfPtr<calc::IPelvor_DataField> field = data->DataFieldBySymbol(u"10"_s);
  platform::TStringList items;
  // The line of a field is a comma text of named items. A line break in the caption is written as
  // a space, as the entry has to stay on one line.
  items.SetCommaText(ini.ReadString(section, u"10"_s, {}));
  EXPECT_EQ(items.Values(u"CPT"_s), QString(field->Caption()).replace(u"\r\n"_s, u" "_s));
  EXPECT_EQ(items.Values(u"US"_s), field->UserSymbol());
  EXPECT_FALSE(items.Values(u"VT"_s).isEmpty());
  // Looked for inside the item and not compared whole, so the test does not fix how the amount is
  // spelled.
  EXPECT_TRUE(items.Values(u"V"_s).contains(u"90000"_s)) << items.CommaText().toStdString();
  // The prefix has nine characters; what follows it is the name of the section it belongs to. If
  // that section were absent, indexOf would give -1, which is no index plus one, and the check
  // would fail.
  for (const QString& name : sections)
    if (name.startsWith(u"SECTIONS_"_s))
      EXPECT_EQ(sections.indexOf(name) + 1, sections.indexOf(name.mid(9)))
          << "a link section stands right before its document";
}

// Also a target whose ID its section name puts in quotes.
TEST_F(ClipboardPaste, ADocumentCopiedInOneWindowFillsTheEmptyFieldsOfAnotherOne) {
  for (const QString& idTail : {QString(), u" kopia"_s}) {
    TTestWindow& first = NewWindow();
    const IntfPtr<TMojDokument> source = first.AddNewFormul({SampleSymbol(), QString()}, u""_s, {});
    ASSERT_TRUE(source) << first.LastErrorText().toStdString();
    source->GetDaneDokumentu()->DataFieldBySymbol(u"10"_s)->SetInputText(u"90000"_s);
    source->GetDaneDokumentu()->DataFieldBySymbol(u"11"_s)->SetInputText(u"5000"_s);
    first.mClipBrdCopyClick();

    TTestWindow& second = NewWindow();
    const IntfPtr<TMojDokument> target =
        second.AddNewFormul({SampleSymbol(), QString()}, u""_s, {});
    ASSERT_TRUE(target);
    const IntfPtr<docview::IGorv5DaneDokumentu> data = target->GetDaneDokumentu();
    // Changed before the paste window opens, so that the window reads the target under this
    // identifier.
    data->SetID(data->GetID() + idTail);
    // Field 10 is empty in the target and field 11 filled, with 3000 against the source's 5000, so
    // one paste shows both the filling and the keeping.
    data->DataFieldBySymbol(u"11"_s)->SetInputText(u"3000"_s);
    data->SetIsModified(false);
    const QString kept = Value(*data, u"11"_s);
    // If the two values were equal, the check that the field keeps its own could not fail.
    ASSERT_NE(kept, Value(*source->GetDaneDokumentu(), u"11"_s));
    bool shown = false;
    dialogs::testing_support::OnModal<dialogs::TImportClipboardForm>(
        [&](dialogs::TImportClipboardForm& window) {
          shown = true;
          EXPECT_EQ(window.EditingDokID(), data->GetID()) << "the one document of the viewer";
          EXPECT_TRUE(window.cbZFormularza->currentText().startsWith(u"schowek: "_s))
              << "the other source than the target itself";
          // Everything listed is selected, so a field that keeps its value is not one the user
          // passed over.
          window.lb_dane->selectAll();
          window.BitBtn1->click();
        });
    second.mClipBrdPasteClick();
    Settle();
    ASSERT_TRUE(shown);
    EXPECT_EQ(Value(*data, u"10"_s), Value(*source->GetDaneDokumentu(), u"10"_s));
    EXPECT_EQ(Value(*data, u"11"_s), kept) << "a filled field keeps its value";
    EXPECT_TRUE(data->GetIsModified());
    // Neither of these two flags may stay set on the document once the paste is done.
    EXPECT_FALSE(data->GetPelvor_Doc()->GetSysValues());
    EXPECT_FALSE(data->GetTrwaWpisywanieDanych());
  }
}

// A paste is a step of its own, however many fields it fills and however
// many its calculations change: one Ctrl+Z in the window takes back every
// pasted and computed field and keeps what was typed before it, one
// Ctrl+Shift+Z pastes them all again.
TEST_F(ClipboardPaste, OneCtrlZTakesBackThePasteAloneAndOneRedoPastesAgain) {
  // The income and the costs reckon 12 (income less costs) and 20 (the sum).
  const QStringList pastedFields{u"2"_s, u"10"_s, u"13"_s, u"30"_s, u"12"_s, u"20"_s};
  TTestWindow& first = NewWindow();
  const IntfPtr<TMojDokument> source = first.AddNewFormul({SampleSymbol(), QString()}, u""_s, {});
  ASSERT_TRUE(source) << first.LastErrorText().toStdString();
  const IntfPtr<docview::IGorv5DaneDokumentu> copied = source->GetDaneDokumentu();
  copied->DataFieldBySymbol(u"2"_s)->SetInputText(u"Kowalska"_s);
  copied->DataFieldBySymbol(u"10"_s)->SetInputText(u"90000"_s);
  copied->DataFieldBySymbol(u"13"_s)->SetInputText(u"1200"_s);
  copied->DataFieldBySymbol(u"30"_s)->SetInputText(u"2025-01-15"_s);
  first.mClipBrdCopyClick();

  TTestWindow& second = NewWindow();
  const IntfPtr<TMojDokument> target = second.AddNewFormul({SampleSymbol(), QString()}, u""_s, {});
  ASSERT_TRUE(target);
  const IntfPtr<docview::IGorv5DaneDokumentu> data = target->GetDaneDokumentu();
  // Typed and calculated before the paste. The state the undo has to return to thus includes the
  // results that follow from 3000, and this value itself must survive both steps.
  data->DataFieldBySymbol(u"11"_s)->SetInputText(u"3000"_s);
  second.ToCalculate(target.get(), false, false);
  second.CalculateMojeDokumenty(false, false, false);
  const QString typed = Value(*data, u"11"_s);
  ASSERT_NE(ShownFieldOnFirstPage(second, u"2"_s), nullptr);  // the pages as the user sees them
  const auto values = [&] {
    QStringList held;
    for (const QString& symbol : pastedFields)
      held << Value(*data, symbol);
    return held;
  };
  // The state just before the paste; for computed fields this need not be blank.
  const QStringList empty = values();
  dialogs::testing_support::OnModal<dialogs::TImportClipboardForm>(
      [](dialogs::TImportClipboardForm& window) {
        window.lb_dane->selectAll();
        window.BitBtn1->click();
      });
  second.findChild<QAction*>(u"mClipBrdPaste"_s)->trigger();
  Settle();
  const QStringList pasted = values();
  // A field the paste left alone would look right after the undo even if the undo did nothing, so
  // each listed one has to differ first.
  for (qsizetype i = 0; i < pasted.size(); ++i)
    ASSERT_NE(pasted[i], empty[i]) << pastedFields[i].toStdString() << " changes with the paste";

  // The window gets the keyboard back from the closed paste window, as a
  // window manager gives it.
  second.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&second));
  // The order matters, as a redo has something to repeat only after the undo. Each step is paired
  // with a pointer to the snapshot it must restore, and the same pointer later picks the step's
  // name for the messages.
  for (const auto& [modifiers, expected] :
       {std::pair{Qt::KeyboardModifiers(Qt::ControlModifier), &empty},
        std::pair{Qt::ControlModifier | Qt::ShiftModifier, &pasted}}) {
    Settle();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // The focus widget is asked for anew in each round, so no pointer is kept across the events
    // handled in between.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, modifiers);
    Settle();
    const char* step = expected == &empty ? "Ctrl+Z" : "Ctrl+Shift+Z";
    EXPECT_EQ(values(), *expected) << step << ": the whole paste at once";
    EXPECT_EQ(Value(*data, u"11"_s), typed) << step << ": what was typed before it stays";
  }
}

TEST_F(ClipboardPaste, CancellingTheWindowChangesNothing) {
  TTestWindow& window = NewWindow();
  const IntfPtr<TMojDokument> document =
      window.AddNewFormul({SampleSymbol(), QString()}, u""_s, {});
  ASSERT_TRUE(document);
  // The data text before the paste window opens; the same text afterwards means that no field was
  // touched.
  const QString before = document->GetDaneDokumentu()->GetAsString({}, {});
  dialogs::testing_support::OnModal<dialogs::TImportClipboardForm>(
      [](dialogs::TImportClipboardForm& w) { w.BitBtn2->click(); });
  window.mClipBrdPasteClick();
  EXPECT_EQ(document->GetDaneDokumentu()->GetAsString({}, {}), before);
  EXPECT_EQ(window.MojeDokumentyCount(), 1);
}

TEST_F(ClipboardPaste, PasteTextPutsTheClipboardIntoTheFindBox) {
  TTestWindow& window = NewWindow();
  // Without documents the button only makes the bar and hides it.
  window.findChild<QToolButton*>(u"bGoto"_s)->click();
  // The bar is found by its object name, and it exists only after the click above has made it.
  auto* bar = window.findChild<TFindToolBar*>(u"TreeViewToolBar"_s);
  ASSERT_TRUE(bar);
  QApplication::clipboard()->setText(u"Przychód"_s);
  bar->findChild<QAction*>(u"pmPasteFindText"_s)->trigger();
  EXPECT_EQ(bar->eFindTreeViewToolBar->text(), u"Przychód"_s);
}

// Lines "symbol=comma text" as the extended data text writes them.
TEST(ClipboardPasteMatching, FixedDataLinesFindTheTargetFieldsOfTheSameCardFileData) {
  // SID points to an entry of the section list and LS names one or more link symbols. T2 carries
  // two symbols, T4 has no link at all, and the version line is no field.
  const QStringList target = {
      u"#DataVersion=1"_s,
      u"T1=V=,SID=S9,LS=NAZWISKO,US=1"_s,
      u"T2=V=,SID=S9,\"LS=NAZWISKO,NAZWA\",US=2"_s,
      u"T3=V=,SID=S8,LS=MIASTO,US=3"_s,
      u"T4=V=,US=4"_s,
  };
  // The sections are matched by title and not by key, whatever number stands before the title: P
  // matches S9 and A matches S8.
  const QStringList targetSections = {u"S9=1. Dane podatnika"_s, u"S8=Adres"_s};
  const QStringList sourceSections = {u"[SECTIONS_x]"_s, u"P=Dane podatnika"_s, u"A=Adres"_s};
  QStringList lines = {
      u"1=V=Kowalski,SID=P,LS=NAZWISKO"_s, u"2=V=Nowak,SID=P,LS=NAZWISKO"_s,
      u"3=V=Kraków,SID=A,LS=MIASTO"_s,     u"4=V=bez linku"_s,
      u"5=V=Trzeci,SID=P,LS=NAZWISKO"_s,
  };
  RenameThroughDataSections(lines, target, targetSections, sourceSections);
  EXPECT_EQ(lines,
            (QStringList{u"T1=V=Kowalski,SID=P,LS=NAZWISKO"_s, u"T2=V=Nowak,SID=P,LS=NAZWISKO"_s,
                         u"T3=V=Kraków,SID=A,LS=MIASTO"_s}))
      << "the second takes the next field of a common symbol; a third and an unlinked one go";

  QStringList ordered = {u"1=V=a"_s, u"2=V=b"_s, u"3=V=c"_s};
  // Here the lines are renamed by position: the first becomes T3 and the second T4. The order
  // names no third field, so the third line keeps its symbol.
  RenameInUserOrder(ordered, u"T3,T4"_s);
  EXPECT_EQ(ordered, (QStringList{u"T3=V=a"_s, u"T4=V=b"_s, u"3=V=c"_s}));
  QStringList filled = {u"T1=V=x"_s, u"T2=V=y"_s, u"T3=V=z"_s};
  // A field counts as filled when either V or OT holds something: T2 has only an output text and
  // T3 only a value, so both lines go. T1 is empty in both and stays.
  DropLinesOfFilledFields(filled, {u"T1=V=,OT="_s, u"T2=V=,OT=wynik"_s, u"T3=V=1"_s});
  EXPECT_EQ(filled, QStringList{u"T1=V=x"_s});
}

}  // namespace
}  // namespace blankor::shell::testing_support
