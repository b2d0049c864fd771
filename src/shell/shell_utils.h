// Small routines several windows share: placing a dialog over the active
// window, finding and starting the e-filing program, the approval state of
// a stored document and the identifiers of the documents it is linked to.
#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>

class QWidget;

namespace blankor::store {
class IPelvor_DataDoc;
}

namespace blankor::shell {

// Centres `form` over the application's active window; nothing without one.
void CenterOverActiveForm(QWidget* form);

inline constexpr char16_t kOstrevoExe[] = u"Ostrevo.exe";

// The e-filing program in `appDir`, else in the folder the "Path" value of
// "\Software\Mervant\Ostrevo" names (the user's key before the machine's);
// empty when none holds it.
QString FindOstrevoExe(const QString& appDir);
// Starts the program found, with no arguments; without one asks whether to
// install it and opens `downloadPage` on Yes.
void RunOstrevo(const QString& appDir, const QString& downloadPage);

enum class TDocApprovalFlag {
  Sent = 1 << 0,
  PrintApproved = 1 << 1,
  DocApproved = 1 << 2,
};
using TDocApprovalFlags = QFlags<TDocApprovalFlag>;

// From the document's extra data blocks "EDeklaracje", "Print" and
// "UserSets".
TDocApprovalFlags GetDocApprovalFlags(store::IPelvor_DataDoc& doc);

// The identifiers of a stored list of parents or attachments ("a;b").
QStringList LinkedDocumentIDs(const QString& text);

}  // namespace blankor::shell
