// The About window ("O programie"): the credits, the maker's web address,
// the version report of the program and its modules, the licence text and
// the motto window.
#pragma once

#include <QDialog>

#include "dialogs/about_report.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace blankor::dialogs {

class TAbautForm : public QDialog {
 public:
  explicit TAbautForm(QWidget* owner = nullptr, TAboutFiles files = AboutFilesOfProgram());

  // Fills the labels and the memo from the files' version information.
  void ReadVersions();

  QLabel* ImageViewer1;
  QLabel* Label1;
  QLabel* Label2;
  QPlainTextEdit* Memo1;
  QPushButton* Button1;
  QPushButton* bLic;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TAboutFiles FFiles;
};

// The edition with the program's logo.
class TAbautForm_ : public TAbautForm {
 public:
  explicit TAbautForm_(QWidget* owner = nullptr, TAboutFiles files = AboutFilesOfProgram());
};

// The motto window ("motto ...").
class TPsalm_Form : public QDialog {
 public:
  explicit TPsalm_Form(QWidget* owner);

  QLabel* Label1;
  QLabel* Label2;
  QPushButton* Button1;
};

}  // namespace blankor::dialogs
