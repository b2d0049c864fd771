// The clipboard data text that another window or program left on the
// clipboard, laid over the open documents' text: what the import window
// lists of it and what a paste maps. Rows point at real lines, every
// listed document at a real section, an INI text reads back as written,
// and mapping never adds lines. The first text of the input, as a document's
// ID, its caption, a field's caption, value and note, goes through "Kopiuj
// dane do schowka" and back as "Wklej dane" reads it.
#include "calc/fields/amount_fields.h"
#include "calc/fields/text_field.h"
#include "core/ini/mem_ini_text.h"
#include "dialogs/clipboard_import_lists.h"
#include "docview/data/document_data.h"
#include "fuzz_support.h"
#include "shell/viewer/clipboard_data_text.h"
#include "shell/viewer/clipboard_paste_matching.h"

using namespace blankor;
using namespace Qt::StringLiterals;
using fuzz::Require;

namespace {

void CheckIniText(const QString& text) {
  core::TMemIniText ini;
  ini.SetText(text);
  const QString written = ini.Text();
  core::TMemIniText again;
  again.SetText(written);
  Require(again.Text() == written, "an INI text reads back as written", text);
}

void CheckRows(const QStringList& lines, const QStringList& sections) {
  for (const bool target : {false, true})
    for (const bool fixed : {false, true})
      for (const bool filled : {false, true})
        for (const dialogs::TListRow& row :
             dialogs::FieldRows(lines, sections, {target, fixed, filled})) {
          Require(row.Index == -2 ? fixed : row.Index > 0 && row.Index < lines.size(),
                  "a row stands for a data line or heads a section", row.Text);
        }
}

void CheckMatching(const QStringList& lines, const QStringList& sections) {
  QStringList mapped = lines;
  shell::RenameThroughDataSections(mapped, lines, sections, sections);
  Require(mapped.size() <= lines.size(), "matching adds no lines");
  QStringList ordered = lines;
  shell::RenameInUserOrder(ordered, sections.join(u','));
  Require(ordered.size() == lines.size(), "the user's order keeps every line");
  shell::DropLinesOfFilledFields(ordered, lines);
  Require(ordered.size() <= lines.size(), "dropping adds no lines");
}

// A document with an amount and a text field.
IntfPtr<docview::IGorv5DaneDokumentu> NewDocument() {
  IntfPtr<calc::TFormul3Fields> doc(core::New<calc::TFormul3Fields>());
  for (uint16_t number : {1, 2}) {
    IntfPtr<calc::TFormul3Field> field =
        number == 1 ? IntfPtr<calc::TFormul3Field>(core::New<calc::TKwotaField>(doc.get()))
                    : IntfPtr<calc::TFormul3Field>(core::New<calc::TTekstField>(doc.get()));
    field->SetnrPola(number);
    doc->AddField(field.get());
  }
  return IntfPtr<docview::IGorv5DaneDokumentu>(
      core::New<docview::TGorv5DaneDokumentu>(doc.get(), QString(), nullptr));
}

void CheckCopyAndPaste(const QString& text) {
  const IntfPtr<docview::IGorv5DaneDokumentu> source = NewDocument();
  source->DataFieldBySymbol(u"1"_s)->SetInputText(u"5"_s);
  const IntfPtr<calc::IPelvor_DataField> field = source->DataFieldBySymbol(u"2"_s);
  static_cast<calc::TFormul3Field&>(*field).SetAsTekst(text);
  static_cast<calc::TFormul3Field&>(*field).SetOpisPola(text);
  field->SetNotes(text);
  core::TMemIniText ini;
  shell::GetDataToIni(*source, {text, u"PIT"_s, u"PIT-37"_s, text}, ini, true);
  const dialogs::TClipboardDocuments read = dialogs::ReadClipboardDocuments(ini.Text(), {});
  Require(read.Ini.Sections() == ini.Sections(), "the copy's sections come back", text);
  // An empty ID names no document; a line break in one is a space.
  const bool oneLine = !text.contains(u'\r') && !text.contains(u'\n');
  Require(text.isEmpty() ? read.ZeSchowkaList.isEmpty()
          : oneLine      ? read.ZeSchowkaList == QStringList{text}
                         : read.ZeSchowkaList.size() == 1,
          "the document comes back under its ID", text);
  const IntfPtr<docview::IGorv5DaneDokumentu> pasted = NewDocument();
  pasted->SetAsString({}, {}, read.Ini.SectionLines(ini.Sections().front()).join(u"\r\n"_s));
  Require(pasted->GetAsString({}, {}) == source->GetAsString({}, {}),
          "the values come back as the data text gives them", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  const QString open = input.Text();
  const QString clipboard = input.RestText();
  CheckCopyAndPaste(open);
  CheckIniText(clipboard);
  const dialogs::TClipboardDocuments docs = dialogs::ReadClipboardDocuments(clipboard, open);
  for (const QString& id : docs.JestTakzeWSchowku)
    Require(!docs.ZeSchowkaList.contains(id), "a document is in one of the two lists", id);
  for (const dialogs::TListRow& entry :
       dialogs::DocumentEntries(docs.sectionsIn, docs.ZeSchowkaList, docs.JestTakzeWSchowku)) {
    Require(entry.Index >= 0 && entry.Index < docs.sectionsIn.size(), "an entry is a section",
            entry.Text);
    Require(entry.Text.startsWith(u"schowek: "_s) || entry.Text.startsWith(u"otwarty: "_s),
            "an entry says where it is", entry.Text);
  }
  for (const QString& section : docs.sectionsIn) {
    const QStringList lines = docs.Ini.SectionLines(section);
    const QStringList sections = docs.Ini.SectionLines(u"SECTIONS_"_s + section);
    CheckRows(lines, sections);
    CheckMatching(lines, sections);
  }
  return 0;
}
