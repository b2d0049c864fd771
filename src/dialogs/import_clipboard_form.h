// "Import danych ze schowka": the window of a paste. The user picks the
// source document (from the clipboard or among the open ones), its fields
// and the target; the window only chooses, the viewer pastes what it hands
// back.
#pragma once

#include <vector>

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "dialogs/clipboard_import_lists.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace blankor::dialogs {

class TImportClipboardForm : public QDialog {
 public:
  explicit TImportClipboardForm(QWidget* owner = nullptr);

  // The data text of the documents open in the calling window; reads the
  // clipboard and fills the lists.
  void SetDataDok(const QString& ADataDok);
  QString EditingDokID() const { return FEditingDokID; }
  void SetEditingDokID(const QString& Value);
  void SetEditingFieldSymbol(const QString& Value);
  // "[source section]", then the chosen data lines.
  QString SelectedData() const;
  QString ItemsOut() const;
  // The source's card-file sections: "[SECTIONS_source]", then its lines
  // section ID=section name.
  QString ListaSekcjiIn() const;

  QComboBox* cbZFormularza = nullptr;
  QPushButton* BitBtn3 = nullptr;
  QCheckBox* cNotEmpty = nullptr;
  QCheckBox* cDaneStale = nullptr;
  QListWidget* lb_dane = nullptr;
  QComboBox* cbDoFormularza = nullptr;
  QCheckBox* cIgnorujNumert = nullptr;
  QLabel* lOdPola = nullptr;
  QComboBox* cbOdPola = nullptr;
  QCheckBox* cZastepuj = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;

  QTimer TimerUpdateControls;
  QTimer TimerWypelnijListeDanych;
  QTimer TimerWypelnijCbOdPola;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CreateControls();
  static void FillCombo(QComboBox& combo, const std::vector<TListRow>& entries);
  void UpdateControls();
  void WypelnijListeDanych();
  void WypelnijCbOdPola();
  int SourceSection() const;
  // -1 for "Nowy" or none.
  int TargetSection() const;
  bool TargetIsOpenDocument() const { return TargetSection() >= 0; }
  void SelectSource(int entry);
  void TargetChosen();
  bool AnyDataSelected() const;
  void BitBtn1Click();
  void Refuse(const QString& Text, QWidget* Focus);

  TClipboardDocuments FDocs;
  QStringList FLista;
  QStringList FListaSekcjiDanych;
  QStringList FListaOut;
  QString FEditingDokID;
  QString FEditingFieldSymbol;
  QString FDataDok;
};

}  // namespace blankor::dialogs
