// The question before documents are written to a document file ("Czy
// zapisać do pliku?"): the target file, which can be changed, and the
// documents, of which the user may untick those not to be written.
#pragma once

#include <QDialog>
#include <QString>

#include "core/ui/save_dialog.h"
#include "shell/viewer/moj_dokument.h"
#include "shell/viewer/viewer_types.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace blankor::core {
class TKemoLibFMXListBox;
}

namespace blankor::dialogs {

class TSaveQueryToFileForm : public QDialog {
 public:
  explicit TSaveQueryToFileForm(QWidget* owner = nullptr);

  // Every document listed under its form's short caption, ticked.
  void SetMojeDokumentyDoZapisu(const shell::TMojeDokumenty& Value);
  // The ticked documents in list order.
  shell::TMojeDokumenty MojeDokumentyDoZapisu() const;
  QString FileName() const;
  // "Zapisz z kontekstem" unticked, enabled only when a document has a
  // context.
  void SetFileName(const QString& Value);

  QLabel* Label1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QPushButton* Button4 = nullptr;
  core::TKemoLibFMXListBox* ListBox = nullptr;
  QPushButton* Button1 = nullptr;
  QCheckBox* c_SaveDateArea = nullptr;
  QPushButton* Button2 = nullptr;
  core::TSaveDialog SaveDialog1;

 private:
  void UpdateButtons();
  void SaveClick();
  void ChooseFileClick();

  shell::TMojeDokumenty FMojeDokumentyDoZapisu;
};

}  // namespace blankor::dialogs
