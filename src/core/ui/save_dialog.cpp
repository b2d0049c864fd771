#include "core/ui/save_dialog.h"

#include <utility>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "platform/shared_file.h"

namespace blankor::core {

namespace {

// A folder that is not there yet cannot be shown, and Qt's dialog would
// read the name against the current folder: the name is offered in the
// nearest folder that exists.
QString OfferedFileName(const QString& FileName) {
  const QFileInfo proposed(FileName);
  const QString folder = platform::NearestExistingFolder(proposed.absolutePath());
  return QDir(folder).filePath(proposed.fileName());
}

bool RunFileDialog(TSaveDialog& Dialog, QWidget* Owner) {
  const QString offered = Dialog.FileName.isEmpty() ? QString() : OfferedFileName(Dialog.FileName);
  QFileDialog dialog(Owner, Dialog.Title, offered, Dialog.Filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(Dialog.DefaultExt);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !Dialog.OverwritePrompt);
  if (!offered.isEmpty())
    dialog.selectFile(offered);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return false;
  Dialog.FileName = dialog.selectedFiles().constFirst();
  return true;
}

TSaveDialog::TRunner& Runner() {
  static TSaveDialog::TRunner runner = &RunFileDialog;
  return runner;
}

}  // namespace

bool TSaveDialog::Execute(QWidget* Owner) {
  return Runner()(*this, Owner);
}

void TSaveDialog::SetRunner(TRunner runner) {
  Runner() = runner ? std::move(runner) : TRunner(&RunFileDialog);
}

}  // namespace blankor::core
