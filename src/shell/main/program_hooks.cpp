/*
 * Keeps a table that pairs a readable name with a test of whether one hook is filled. Nothing is
 * installed or called through the hooks: a test only looks whether a function or pointer is set.
 * Because each test reads its hook at the moment it is run, the answers follow what has been
 * installed by then, whenever the table itself was built.
 */
#include "shell/main/program_hooks.h"

#include "catalogue/forms_manager_source.h"
#include "dialogs/dialog_services.h"
#include "dialogs/html_view.h"
#include "docview/panels/field_actions.h"
#include "docview/services/catalogue_services.h"
#include "docview/services/store_services.h"
#include "docview/view/view_seams.h"
#include "shell/documents_windows.h"
#include "shell/main/blankor_form.h"
#include "shell/procedure_variables.h"
#include "shell/viewer/documents_form.h"
#include "store/db_manager.h"

namespace blankor::shell {

// After InstallMainWindow has run, for example, the entry for the start window gives true, because
// CreateStartWindow then holds a lambda. True says only that the hook is set, not that using it
// will succeed.
const std::vector<TProgramHook>& ProgramHooks() {
  // Built at the first call and kept until the program ends, so callers may hold the reference.
  // The lambdas must stay without captures, or they would not convert to the plain function
  // pointer Filled. The list is written by hand: a new hook goes unchecked until it gets an entry
  // here.
  static const std::vector<TProgramHook> hooks{
      {"the field editors", [] { return bool(docview::FieldEditorFactory()); }},
      {"the info panel beside a field",
       [] { return bool(docview::FieldPanelFactory().InfoPanel); }},
      {"the buttons panel beside a field",
       [] { return bool(docview::FieldPanelFactory().ButtonsPanel); }},
      {"the field's notes", [] { return bool(docview::FieldWindows().Notes); }},
      {"the field's calendar", [] { return bool(docview::FieldWindows().Calendar); }},
      {"the field's help", [] { return bool(docview::FieldWindows().Help); }},
      {"the field's list of texts", [] { return bool(docview::FieldWindows().List); }},
      {"the notes window", [] { return bool(docview::NotesWindow()); }},
      {"the help viewer", [] { return bool(docview::HelpViewer()); }},
      {"the HTML view", [] { return bool(dialogs::HTMLViewFactory()); }},
      {"the store for the page view", [] { return docview::GetDBManager != nullptr; }},
      {"the catalogue for the page view", [] { return docview::FormsManagerProc != nullptr; }},
      {"the catalogue's own forms manager", [] { return modules::FormsManagerGetter != nullptr; }},
      {"the print manager", [] { return GetPrintManagerFunc != nullptr; }},
      {"the e-declaration sender", [] { return GetEDeklaracjeManagerFunc != nullptr; }},
      {"the HTML viewer module", [] { return GetHTMLViewerManagerFunc != nullptr; }},
      {"the documents window's class", [] { return bool(MainWindowClass()); }},
      {"the start window", [] { return bool(DocumentsWindows().CreateStartWindow); }},
      {"the files a later start hands over", [] { return bool(DocumentsWindows().OpenFiles); }},
      {"every window's error box refilled",
       [] { return bool(DocumentsWindows().RefreshAllErrorBoxes); }},
      {"every window's error box opened",
       [] { return bool(DocumentsWindows().OpenAllErrorBoxes); }},
      {"every window asked to close", [] { return bool(DocumentsWindows().CloseQuery); }},
      // The windows that commands open.
      {"the adder window", [] { return bool(docview::AdderWindow()); }},
      {"the database parameters window", [] { return bool(DatabaseParamsDialog()); }},
      {"the program's parameters window", [] { return bool(ApplicationParamsDialog()); }},
      {"the card-file parameters window", [] { return bool(dialogs::CardFileParamsWindow()); }},
      {"the data folder window", [] { return bool(store::DataFolderDialog()); }},
      {"the import wizard", [] { return bool(TBlankorForm::ImportWizardFactory()); }},
  };
  return hooks;
}

}  // namespace blankor::shell
