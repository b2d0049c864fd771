/*
 * Helpers for the shell: placing a window, finding and starting the Ostrevo program, and reading
 * facts out of stored documents. The program search passes each candidate folder through one check
 * that yields a path only for an existing file, so an empty string means "not found" at every
 * step. Approval flags are gathered from name=value lines in three of a document's extra data
 * blocks.
 */
#include "shell/shell_utils.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include "core/app/message_boxes.h"
#include "core/files/process_utils.h"
#include "core/files/shell_open.h"
#include "core/ini/registry.h"
#include "platform/message_box.h"
#include "platform/string_list.h"
#include "store/pelvor_db_intf.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;

namespace {

QString OstrevoIn(const QString& dir) {
  if (dir.isEmpty())
    return {};
  const QString path = QDir(dir).filePath(QString::fromUtf16(kOstrevoExe));
  return QFileInfo(path).isFile() ? path : QString();
}

// A missing key gives an empty folder, which OstrevoIn turns into "not found", so the search
// simply moves on to the next root.
QString OstrevoFolderIn(platform::HKEY root) {
  core::TRegistry registry(platform::KEY_READ);
  registry.SetRootKey(root);
  if (!registry.OpenKeyReadOnly(u"\\Software\\Mervant\\Ostrevo"_s))
    return {};
  return registry.ReadString(u"Path"_s);
}

QString ValueOfBlock(store::IPelvor_DataDoc& doc, const QString& block, const QString& name) {
  platform::TStringList lines;
  lines.SetText(doc.GetDataEx(block));
  return lines.Values(name);
}

}  // namespace

void CenterOverActiveForm(QWidget* form) {
  const QWidget* active = QApplication::activeWindow();
  if (form == nullptr || active == nullptr)
    return;
  const QRect area = active->frameGeometry();
  const QSize size = form->frameGeometry().size();
  // Half of the spare width and height goes on each side: an active window at left 100 and 800
  // wide puts a form 400 wide at 300. A larger form gets a negative offset and sticks out evenly.
  form->move(area.left() + (area.width() - size.width()) / 2,
             area.top() + (area.height() - size.height()) / 2);
}

QString FindOstrevoExe(const QString& appDir) {
  // The program's own folder wins over the registry, and the current user's entry over the
  // machine's.
  if (QString path = OstrevoIn(appDir); !path.isEmpty())
    return path;
  for (const platform::HKEY root : {platform::HKEY_CURRENT_USER, platform::HKEY_LOCAL_MACHINE})
    if (QString path = OstrevoIn(OstrevoFolderIn(root)); !path.isEmpty())
      return path;
  return {};
}

void RunOstrevo(const QString& appDir, const QString& downloadPage) {
  if (const QString path = FindOstrevoExe(appDir); !path.isEmpty()) {
    core::RunProgram(path, {});
    return;
  }
  // "No" is the default button, so pressing Enter does not open the download page.
  const int32_t answer = core::AppMessageBox(
      u"Nie zainstalowano programu Ostrevo.\n\nCzy zainstalować Ostrevo?"_s, u"Brak Ostrevo!"_s,
      platform::MB_YESNO | platform::MB_ICONQUESTION | platform::MB_DEFBUTTON2);
  if (answer == platform::IDYES)
    core::ShellOpen(downloadPage);
}

TDocApprovalFlags GetDocApprovalFlags(store::IPelvor_DataDoc& doc) {
  TDocApprovalFlags flags;
  const QStringList states = ValueOfBlock(doc, u"EDeklaracje"_s, u"States"_s).split(u',');
  // Whole entries are compared after trimming: "100, 200" counts as sent, "2000" does not.
  if (std::any_of(states.begin(), states.end(),
                  [](const QString& state) { return state.trimmed() == u"200"_s; }))
    flags |= TDocApprovalFlag::Sent;
  if (ValueOfBlock(doc, u"Print"_s, u"Approved"_s) == u"1"_s)
    flags |= TDocApprovalFlag::PrintApproved;
  if (ValueOfBlock(doc, u"UserSets"_s, u"DocApproved"_s) == u"1"_s)
    flags |= TDocApprovalFlag::DocApproved;
  return flags;
}

QStringList LinkedDocumentIDs(const QString& text) {
  platform::TStringList list;
  list.SetDelimiter(u';');
  // Strict splitting keeps blanks inside an entry: "a b;c" gives "a b" and "c".
  list.SetStrictDelimiter(true);
  list.SetDelimitedText(text);
  QStringList ids;
  for (int32_t i = 0; i < list.Count(); ++i)
    ids << list.Strings(i);
  return ids;
}

}  // namespace blankor::shell
