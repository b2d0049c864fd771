#include "core/ui/save_dialog.h"

#include <utility>

#include <QFileDialog>

namespace blankor::core {

namespace {

bool RunFileDialog(TSaveDialog& Dialog, QWidget* Owner) {
  QFileDialog dialog(Owner, Dialog.Title, Dialog.FileName, Dialog.Filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(Dialog.DefaultExt);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !Dialog.OverwritePrompt);
  if (!Dialog.FileName.isEmpty())
    dialog.selectFile(Dialog.FileName);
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
