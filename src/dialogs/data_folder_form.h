// "Parametry tekstowej bazy danych": the data folder of the built-in store,
// checked and made when the user accepts it.
#pragma once

#include <functional>

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace blankor::dialogs {

class TPelvor_DBIniFile_ParamForm : public QDialog {
 public:
  // The platform's folder choice: caption, starting folder; empty when
  // the user gave up.
  using TFolderChooser =
      std::function<QString(QWidget* owner, const QString& caption, const QString& start)>;
  static void SetFolderChooser(TFolderChooser chooser);

  // `DefaultDataPath` fills an edit left empty.
  TPelvor_DBIniFile_ParamForm(QWidget* owner, QString DefaultDataPath);

  QString DataPath() const;
  void SetDataPath(const QString& value);

  void e_DataPathExit();
  void sb_DataPathClick();
  void b_DataPathClick();
  void b_OKClick();

  QLabel* Label11 = nullptr;
  QLineEdit* e_DataPath = nullptr;
  QToolButton* sb_DataPath = nullptr;
  QPushButton* b_DataPath = nullptr;
  QPushButton* b_OK = nullptr;
  QPushButton* b_Cancel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FailAndFocus(const QString& text);

  QString FDefaultDataPath;
};

// The store's data-folder dialog becomes this window.
void InstallDataFolderDialog();

}  // namespace blankor::dialogs
