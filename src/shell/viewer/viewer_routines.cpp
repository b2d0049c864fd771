/*
 * Recognises copied viewer documents by the start of their text, finds the alias matrix of an
 * attachment and passes a permission refresh on to the open windows. The routines keep no state of
 * their own.
 */
#include "shell/viewer/viewer_routines.h"

#include <QClipboard>
#include <QGuiApplication>

#include "calc/doc/pelvor_interfaces.h"
#include "core/text/name_templates.h"
#include "shell/viewer/documents_form.h"
#include "shell/viewer/documents_forms_list.h"

namespace blankor::shell {

bool IsViewerDocumentsText(const QString& text) {
  return text.trimmed().startsWith(QStringLiteral("[ID="));
}

bool ClipboardHoldsDocuments() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard && IsViewerDocumentsText(clipboard->text());
}

QString FindChildDocAlias(const QString& FormSymbol, const QString& Alias,
                          calc::IPelvor_Doc* ParentDoc) {
  if (Alias.isEmpty() || !ParentDoc)
    return Alias;
  for (int32_t i = 0; i < ParentDoc->ChildDocSpecCount(); ++i) {
    const IntfPtr<calc::IChildDocSpec> spec = ParentDoc->GetChildDocSpec(i);
    // The symbol must be equal, while the alias need only fit the template. The matrix is returned
    // instead of the alias, so different aliases that fit it give the same result.
    if (spec && spec->GetSymbol() == FormSymbol &&
        core::MatchesNameTemplate(Alias, spec->GetAliasMatrix()))
      return spec->GetAliasMatrix();
  }
  return Alias;
}

void UpdatePerrmisionsOfAllWindows() {
  if (TDocumentsFormsList* list = DocumentsFormsList())
    for (int32_t i = 0; i < list->Count(); ++i)
      list->GetItems(i)->UpdatePerrmisions();
}

}  // namespace blankor::shell
