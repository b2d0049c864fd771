// Copying the window's documents to the clipboard as the clipboard data
// text, which another window or program reads back, and pasting such data
// into a document of the window.
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QTabBar>

#include "core/app/message_boxes.h"
#include "core/ini/mem_ini_text.h"
#include "dialogs/clipboard_import_lists.h"
#include "dialogs/import_clipboard_form.h"
#include "docview/editors/main_field_editor.h"
#include "docview/view/dokument.h"
#include "docview/view/field_rectangle.h"
#include "docview/view/pages_viewer.h"
#include "platform/message_box.h"
#include "shell/viewer/clipboard_data_text.h"
#include "shell/viewer/clipboard_paste_matching.h"
#include "shell/viewer/documents_form.h"
#include "shell/viewer/moj_dokument.h"

namespace blankor::shell {
namespace {

using namespace Qt::StringLiterals;

// Writes documents as sections of INI text for the clipboard and puts lines chosen from such text
// into one document. Copying and pasting both describe a document through HeaderOf, so the import
// window sees the window's own documents in the same form as the copied ones. A paste runs in a
// fixed order: describe the open documents, let the user choose, find or open the target, check
// that it can be edited, write the lines, and then store one undo step.
TClipboardDocumentHeader HeaderOf(docview::IGorv5DaneDokumentu& data,
                                  docview::IGorv5DefinicjaFormularza* definition) {
  const IntfPtr<TMojDokument> wrapped = NewMojDokument(nullptr, &data, definition);
  const IntfPtr<calc::IPelvor_Doc> doc = data.GetPelvor_Doc();
  TClipboardDocumentHeader header;
  header.ID = data.GetID();
  header.Symbol = definition ? definition->GetSymbol() : QString();
  header.ShortCaption = definition ? definition->GetShortCaption() : QString();
  header.UserCaption = wrapped->GetUserCaption();
  // A document counts as an attachment as soon as its engine document has at least one parent.
  header.Attachment = doc && doc->ParentDocCount() > 0;
  return header;
}

bool HoldsDocument(docview::TFMPagesViewer& viewer, const QString& id) {
  for (int32_t i = 0; i < viewer.DokumentyCount(); ++i)
    if (docview::TFMDokument* shown = viewer.GetDokument(i);
        shown && shown->DaneDokumentu() && shown->DaneDokumentu()->GetID() == id)
      return true;
  return false;
}

bool IsLinkSection(const QString& section) {
  return section.startsWith(u"SECTIONS_"_s);
}

// The lines of the first section that `is` picks.
QStringList LinesOfSection(const core::TMemIniText& ini, bool (*is)(const QString&)) {
  for (const QString& section : ini.Sections())
    if (is(section))
      return ini.SectionLines(section);
  return {};
}

// Typing reaches only visible fields that can be edited; so does a paste.
void KeepTypableFields(QStringList& lines, docview::IGorv5DaneDokumentu& data) {
  // A line goes when its symbol matches no field of the document, or when the field is hidden or
  // closed to editing. The test uses the target's symbols, so any renaming of the lines has to
  // come first.
  lines.removeIf([&data](const QString& line) {
    const IntfPtr<calc::IPelvor_DataField> field = data.DataFieldBySymbol(LineName(line));
    return !field || !field->Visible() || field->DoNoEdit();
  });
}

}  // namespace

void TDocumentsForm::mClipBrdCopyClick() {
  docview::TFMPagesViewer* viewer = ActivePagesViewer();
  core::TMemIniText ini;
  bool written = false;
  // All documents of the active viewer are gathered into one text. A missing viewer ends the loop
  // at once.
  for (int32_t i = 0; viewer && i < viewer->DokumentyCount(); ++i) {
    docview::TFMDokument* shown = viewer->GetDokument(i);
    docview::IGorv5DaneDokumentu* data = shown ? shown->DaneDokumentu() : nullptr;
    if (!data)
      continue;
    GetDataToIni(*data, HeaderOf(*data, shown->DefFormularza()), ini, true);
    written = true;
  }
  // With nothing written, the clipboard keeps what it held before.
  if (written)
    QGuiApplication::clipboard()->setText(ini.Text());
}

// The main viewer is passed over, so an empty result means that no other tab shows the document.
QString TDocumentsForm::TabCaptionOf(const QString& ID) const {
  for (int32_t i = 0; i < TabControl->count(); ++i)
    if (docview::TFMPagesViewer* viewer = TabViewer(i);
        viewer && viewer != FPagesViewer && HoldsDocument(*viewer, ID))
      return TabControl->tabText(i);
  return {};
}

void TDocumentsForm::WriteForPaste(IMojDokument& Document, core::TMemIniText& Ini) const {
  const IntfPtr<docview::IGorv5DaneDokumentu> data = Document.GetDaneDokumentu();
  if (!data)
    return;
  TClipboardDocumentHeader header = HeaderOf(*data, Document.GetDefFormul().get());
  header.TabCaption = TabCaptionOf(header.ID);
  GetDataToIni(*data, header, Ini, true);
}

// Compares the data objects themselves, not their IDs, so it finds the viewer showing this very
// instance. The result is null when no viewer shows it.
docview::TFMPagesViewer* TDocumentsForm::ViewerHolding(IMojDokument& Document) const {
  const std::vector<docview::TFMPagesViewer*> viewers = EveryPagesViewer();
  const IntfPtr<docview::IGorv5DaneDokumentu> data = Document.GetDaneDokumentu();
  for (docview::TFMPagesViewer* viewer : viewers)
    for (int32_t i = 0; data && i < viewer->DokumentyCount(); ++i)
      if (viewer->GetDokument(i)->DaneDokumentu() == data.get())
        return viewer;
  return nullptr;
}

void TDocumentsForm::mClipBrdPasteClick() {
  dialogs::TImportClipboardForm window(this);
  core::TMemIniText mine;
  // Goes through the window's whole document list, not just the active tab, so any of them can be
  // offered as the target.
  for (const IntfPtr<IMojDokument>& document : FMojeDokumenty)
    WriteForPaste(*document, mine);
  window.SetDataDok(mine.Text());
  docview::TFMPagesViewer* active = ActivePagesViewer();
  docview::IMainFieldEditor* editor = active ? active->GetFieldEditor() : nullptr;
  docview::TFieldRectangle* edited =
      editor ? docview::AsFieldRectangle(editor->Fieldrectangle()) : nullptr;
  // The field being edited decides the suggested target and field. Without one, a viewer showing a
  // single document still suggests that document; with several documents shown, nothing is
  // suggested.
  if (edited && edited->DataField() && edited->Dokument() && edited->Dokument()->DaneDokumentu()) {
    window.SetEditingDokID(edited->Dokument()->DaneDokumentu()->GetID());
    window.SetEditingFieldSymbol(edited->DataField()->Symbol());
  } else if (active && active->DokumentyCount() == 1 && active->GetDokument(0)->DaneDokumentu()) {
    window.SetEditingDokID(active->GetDokument(0)->DaneDokumentu()->GetID());
  }
  if (window.exec() != QDialog::Accepted)
    return;

  QStringList lines = window.SelectedData().split(u"\r\n"_s);
  IntfPtr<IMojDokument> target;
  // A chosen document ID selects an open document. Without one, a new form is opened in the
  // current data area, using the symbol found in the section header, which is the first of the
  // selected lines.
  if (!window.EditingDokID().isEmpty()) {
    target = IntfPtr<IMojDokument>(FindMojDok(window.EditingDokID()));
  } else if (!lines.isEmpty()) {
    const QString header = lines.first().mid(1).chopped(1);
    target = AddNewFormul({dialogs::CommaItem(header, u"SYM"_s), QString()}, CurrentDataArea(), {});
  }
  if (!target)
    return;
  // Looked up after the target is settled, because a form opened just above has its viewer only
  // from then on. A target that no viewer shows is treated like a read-only one.
  docview::TFMPagesViewer* viewer = ViewerHolding(*target);
  if (!viewer || !viewer->Editing() || viewer->EditingReadOnly()) {
    core::MessageBoxByIcon(u"Formularz jest tylko do odczytu. Nie można wkleić danych."_s,
                           platform::MB_ICONINFORMATION);
    return;
  }
  // PasteLines calculates on the document itself, so no snapshot is taken
  // within it: the paste with all it computes is this one undo step.
  PasteLines(*target, lines.mid(1), window);
  StoreToUndo(true);
  UpdateAll(target.get());
}

// Works in two passes. The first loads all lines as one text and calculates the document. The
// second compares each field with its pasted value and enters those that differ one by one,
// calculating after each, since a calculation may have replaced a pasted value.
void TDocumentsForm::PasteLines(IMojDokument& Target, QStringList Lines,
                                const dialogs::TImportClipboardForm& Window) {
  const IntfPtr<docview::IGorv5DaneDokumentu> data = Target.GetDaneDokumentu();
  const IntfPtr<calc::IPelvor_Doc> doc = data ? data->GetPelvor_Doc() : nullptr;
  if (!doc)
    return;
  // The marks go however the paste ends.
  struct TPasteEnd {
    docview::IGorv5DaneDokumentu& data;
    calc::IPelvor_Doc& doc;
    // This object is declared after the two pointers it refers to, so it is destroyed before them
    // and its references are still valid here. Keep that order of declaration.
    ~TPasteEnd() {
      doc.SetSysValues(false);
      data.SetTrwaWpisywanieDanych(false);
    }
  } end{*data, *doc};
  data->SetTrwaWpisywanieDanych(true);

  // The target is described before anything is written to it, so the renaming and the test for
  // filled fields see its state from before the paste.
  core::TMemIniText own;
  WriteForPaste(Target, own);
  const QStringList targetLines = LinesOfSection(own, dialogs::IsDocumentSection);
  // When both boxes are checked, this one wins. With neither checked, the lines keep the field
  // names they came with.
  if (Window.cDaneStale->isChecked())
    RenameThroughDataSections(Lines, targetLines, LinesOfSection(own, IsLinkSection),
                              Window.ListaSekcjiIn().split(u"\r\n"_s));
  else if (Window.cIgnorujNumert->isChecked())
    RenameInUserOrder(Lines, Window.ItemsOut());
  // Runs after the renaming because it compares the pasted lines with the target's own lines,
  // which carry the target's field names.
  if (!Window.cZastepuj->isChecked())
    DropLinesOfFilledFields(Lines, targetLines);
  KeepTypableFields(Lines, *data);

  const bool detailed = cAllErrors->isChecked();
  data->SetAsString({}, {}, u"#DataVersion=1\r\n"_s + Lines.join(u"\r\n"_s));
  data->Calculate(nullptr, false, detailed, false, true);
  data->SetIsModified(true);
  // The mark is on while a pasted value is entered and off while the document calculates. The loop
  // switches it around each calculation, and TPasteEnd turns it off at the end.
  doc->SetSysValues(true);
  for (const QString& line : Lines) {
    const IntfPtr<calc::IPelvor_DataField> field = data->DataFieldBySymbol(LineName(line));
    // Asked again although the lines were filtered before: the field's state now counts, after the
    // calculations that have run since, so a field hidden or locked by then is skipped.
    if (!field || !field->Visible() || field->DoNoEdit())
      continue;
    const QString value = LineValue(line);
    // Only the "V" items are compared, without regard to case, so "abc" against "ABC" counts as
    // equal and is not entered again.
    if (dialogs::CommaItem(field->GetAsString(), u"V"_s)
            .compare(dialogs::CommaItem(value, u"V"_s), Qt::CaseInsensitive) == 0)
      continue;
    field->SetAsString(value);
    doc->SetSysValues(false);
    data->Calculate(field.get(), false, detailed, false, false);
    doc->SetSysValues(true);
  }
}

}  // namespace blankor::shell
