// "Właściwości programu": the parameters dialog (made by its own unit),
// then what the user chose there: the profile's viewer options back into
// the program, its format settings into the open documents, the editors'
// separators, and the forms-list updates asked for.
#include <QApplication>

#include "core/app/message_boxes.h"
#include "docview/data/field_format_chars.h"
#include "docview/view/dokument.h"
#include "docview/view/field_rectangle.h"
#include "docview/view/pages_viewer.h"
#include "docview/view/rysownik.h"
#include "docview/view/view_seams.h"
#include "platform/message_box.h"
#include "shell/viewer/documents_form.h"
#include "shell/viewer/documents_forms_list.h"

namespace blankor::shell {
namespace {

using namespace Qt::StringLiterals;

// The single dialog callable, empty until SetApplicationParamsDialog fills it. The static is built
// on first use, so a setter called during another unit's static initialisation still finds it
// constructed.
TApplicationParamsDialog& ApplicationParamsDialogSlot() {
  static TApplicationParamsDialog dialog;
  return dialog;
}

void ShowReadOnlyInformation(const QString& Text) {
  core::MessageBoxByIcon(Text, platform::MB_OK | platform::MB_ICONINFORMATION);
}

// The open editor's field decides its characters, then its document.
void UpdateEditorFormats(docview::TFMPagesViewer& Viewer) {
  docview::IMainFieldEditor* editor = Viewer.GetFieldEditor();
  docview::TFieldRectangle* field =
      editor ? docview::AsFieldRectangle(editor->Fieldrectangle()) : nullptr;
  docview::TFMRysownik* page = field ? field->Rysownik() : nullptr;
  // Without a page, or with no data field bound, the editor keeps the formats it has. A non-null
  // page also proves the editor non-null, since it was reached through it.
  if (!page || !editor->DataField())
    return;
  docview::TFMDokument* document = page->Dokument();
  // A page may have no document; the characters are then worked out with a null form definition.
  const docview::TFieldFormatChars chars =
      docview::GetFieldFormatChars(document ? document->DefFormularza() : nullptr,
                                   page->DaneDokumentu(), *editor->DataField(), true);
  editor->UpdateFormats(chars.DecimalChar, chars.ThousandChar, chars.DateFormat, chars.DateChar);
}

}  // namespace

void SetApplicationParamsDialog(TApplicationParamsDialog dialog) {
  ApplicationParamsDialogSlot() = std::move(dialog);
}

const TApplicationParamsDialog& ApplicationParamsDialog() {
  return ApplicationParamsDialogSlot();
}

// The profile carries the options both ways: they are saved to it before the dialog and loaded
// from it afterwards, while the dialog itself gets only this window, the user ID and the choice to
// fill in.
void TDocumentsForm::OpenAppParams() {
  SaveApplicationParams(FUserProfile.get());
  TApplicationParamsChoice choice;
  choice.ApplyInOpenForms = ActivePagesViewer()->DokumentyCount() > 0;
  const QString userID = FUserProfile ? FUserProfile->GetUserID() : QString();
  if (!ApplicationParamsDialog()) {
    core::MessageBoxByIcon(
        u"Okno właściwości programu nie jest jeszcze dostępne w tej wersji programu."_s,
        platform::MB_ICONINFORMATION);
    return;
  }
  // A false result ends here, before the profile is loaded back, so viewers and documents stay as
  // they were.
  if (!ApplicationParamsDialog()(this, userID, choice))
    return;
  LoadApplicationParams(FUserProfile.get());

  bool modified = false;
  if (choice.ApplyInOpenForms && FUserProfile) {
    // This window's own viewer is tested first: if it cannot be edited, no other viewer is updated
    // either.
    if (!FPagesViewer->Editing() || EditingReadOnly()) {
      ShowReadOnlyInformation(
          u"Formularze w oknie są tylko do odczytu. Nie można zaktualizować parametrów."_s);
    } else {
      // Only remembered during the loop, so several read-only viewers give one message and the
      // editable ones are still updated.
      bool readOnlyMet = false;
      const std::vector<docview::TFMPagesViewer*> viewers = EveryPagesViewer();
      for (docview::TFMPagesViewer* viewer : viewers) {
        if (!viewer->Editing() || viewer->EditingReadOnly()) {
          readOnlyMet = true;
          continue;
        }
        for (int32_t i = 0; i < viewer->DokumentyCount(); ++i) {
          docview::IGorv5DaneDokumentu* data = viewer->GetDokument(i)->DaneDokumentu();
          if (!data)
            continue;
          // A zero shown or hidden in results needs the results again.
          if (data->GetAlwaysNullVisibleInCurrencyResult() !=
                  FUserProfile->GetAlwaysNullVisibleInCurrencyResult() ||
              data->GetAlwaysNullVisibleInNumbersResult() !=
                  FUserProfile->GetAlwaysNullVisibleInNumbersResult())
            ToCalculate(FindMojDok(data->GetPelvor_Doc().get()), false, false);
          // Has to follow the comparison above, which needs the document's old settings; once the
          // profile's are loaded, the difference that asks for a recalculation is gone.
          LoadDaneDokumentuParamsFromUserProfile(data, FUserProfile.get());
          modified = modified || data->GetIsModified();
        }
      }
      if (readOnlyMet)
        ShowReadOnlyInformation(
            u"Wszystkie lub niektóre formularze są tylko do odczytu. Nie można zaktualizować parametrów."_s);
      CalculateMojeDokumenty(false, false, false);
    }
  }

  // Covers the windows of the whole list, not just this one, and runs even if the open documents
  // were left alone.
  if (TDocumentsFormsList* list = DocumentsFormsList())
    for (int32_t w = 0; w < list->Count(); ++w) {
      TDocumentsForm* window = list->GetItems(w);
      std::vector<docview::TFMPagesViewer*> viewers{window->FPagesViewer};
      viewers.insert(viewers.end(), window->FPagesViewers.begin(), window->FPagesViewers.end());
      for (docview::TFMPagesViewer* viewer : viewers) {
        viewer->AktualizujTekstyWDokumentach();
        UpdateEditorFormats(*viewer);
      }
    }
  // However many documents are modified, one undo entry is stored after the texts have been
  // refreshed.
  if (modified)
    StoreToUndo(true);
  UpdateMenu();

  QString message;
  if (choice.UpdateFormListNow)
    message = UpdateFormList(modules::TUpdateType::ut_none, modules::TUpdateType::ut_now, true);
  if (choice.UpdateFormsOfflineNow) {
    ShowFastInfo(u"Aktualizacja listy formularzy"_s, true, 2);
    const QString offline =
        UpdateFormList(modules::TUpdateType::ut_now, modules::TUpdateType::ut_none, false);
    // If the first update returned A and this one B, the text is A, a line break, B; with nothing
    // from the first, B stands alone without a leading break.
    if (!offline.isEmpty())
      message += (message.isEmpty() ? QString() : u"\r\n"_s) + offline;
  }
  if (!message.isEmpty())
    ShowFastInfo(message, false, -1);
}

}  // namespace blankor::shell
