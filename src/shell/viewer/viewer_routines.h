// Small routines of the viewer unit that the main window, the choosers and
// the clipboard import share.
#pragma once

#include <QString>

namespace blankor::calc {
class IPelvor_Doc;
}

namespace blankor::shell {

// Whether the text is documents a viewer window copied: trimmed, it begins
// with "[ID=".
bool IsViewerDocumentsText(const QString& text);
// The same for the clipboard's text.
bool ClipboardHoldsDocuments();

// The alias matrix under which an attachment of that form and alias hangs
// on ParentDoc: the first attachment specification of the symbol whose
// matrix fits the alias; the alias itself when none fits or it is empty.
QString FindChildDocAlias(const QString& FormSymbol, const QString& Alias,
                          calc::IPelvor_Doc* ParentDoc);

// Every open window re-evaluates its permissions.
void UpdatePerrmisionsOfAllWindows();

}  // namespace blankor::shell
