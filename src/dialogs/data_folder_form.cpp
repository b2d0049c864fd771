/*
 * Runs a small modal window in which the user types or picks a folder, and hands the path back
 * only after the folder exists. The edit box holds the working value: the default button, the
 * chooser and the focus-out handler write to it, and DataPath reads it. Text becomes an absolute,
 * cleaned path when the edit loses focus and again on acceptance, which also creates the folder
 * before closing. InstallDataFolderDialog plugs the window into the store as a callback.
 */
#include "dialogs/data_folder_form.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "core/app/guarded_connect.h"
#include "core/app/message_boxes.h"
#include "platform/message_box.h"
#include "shell/params/application_params.h"
#include "store/db_manager.h"

namespace blankor::dialogs {

using namespace Qt::StringLiterals;

namespace {

const QString kWhich = u"danych"_s;

QString ChooseWithPlatformDialog(QWidget* owner, const QString& caption, const QString& start) {
  QFileDialog dialog(owner, caption, start);
  dialog.setFileMode(QFileDialog::Directory);
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
             ? dialog.selectedFiles().front()
             : QString();
}

// The one chooser is shared by the forms and built on first use, so SetFolderChooser can run
// before a form exists.
TPelvor_DBIniFile_ParamForm::TFolderChooser& FolderChooser() {
  static TPelvor_DBIniFile_ParamForm::TFolderChooser chooser = &ChooseWithPlatformDialog;
  return chooser;
}

QString FullPath(const QString& path) {
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

}  // namespace

// An empty function restores the platform dialog, so the stored chooser can be called without a
// check.
void TPelvor_DBIniFile_ParamForm::SetFolderChooser(TFolderChooser chooser) {
  FolderChooser() = chooser ? std::move(chooser) : TFolderChooser(&ChooseWithPlatformDialog);
}

TPelvor_DBIniFile_ParamForm::TPelvor_DBIniFile_ParamForm(QWidget* owner, QString DefaultDataPath)
    : QDialog(owner), FDefaultDataPath(std::move(DefaultDataPath)) {
  setWindowTitle(u"Parametry tekstowej bazy danych"_s);
  setFixedSize(513, 97);
  Label11 = new QLabel(u"Folder danych"_s, this);
  e_DataPath = new QLineEdit(this);
  e_DataPath->installEventFilter(this);
  sb_DataPath = new QToolButton(this);
  sb_DataPath->setText(u"X"_s);
  b_DataPath = new QPushButton(u"..."_s, this);
  // With autoDefault off, Enter still means "Akceptuj" when this button or "Anuluj" has the focus.
  b_DataPath->setAutoDefault(false);
  b_OK = new QPushButton(u"Akceptuj"_s, this);
  b_OK->setDefault(true);
  b_Cancel = new QPushButton(u"Anuluj"_s, this);
  b_Cancel->setAutoDefault(false);

  auto* grid = new QGridLayout(this);
  grid->addWidget(Label11, 0, 0);
  grid->addWidget(e_DataPath, 0, 1);
  grid->addWidget(sb_DataPath, 0, 2);
  grid->addWidget(b_DataPath, 0, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(b_OK);
  buttons->addWidget(b_Cancel);
  grid->addLayout(buttons, 1, 0, 1, 4);

  core::GuardedConnect(sb_DataPath, &QToolButton::clicked, this, [this] { sb_DataPathClick(); });
  core::GuardedConnect(b_DataPath, &QPushButton::clicked, this, [this] { b_DataPathClick(); });
  core::GuardedConnect(b_OK, &QPushButton::clicked, this, [this] { b_OKClick(); });
  core::GuardedConnect(b_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TPelvor_DBIniFile_ParamForm::DataPath() const {
  return e_DataPath->text();
}

void TPelvor_DBIniFile_ParamForm::SetDataPath(const QString& value) {
  e_DataPath->setText(value);
}

// The event is only observed here; the base class result is returned so that the edit still
// handles its own loss of focus.
bool TPelvor_DBIniFile_ParamForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == e_DataPath && event->type() == QEvent::FocusOut)
    e_DataPathExit();
  return QDialog::eventFilter(watched, event);
}

// Blank text becomes the default path, which may itself be empty. A relative path is resolved
// against the current directory: with /home/x current, "a/../b" becomes /home/x/b.
void TPelvor_DBIniFile_ParamForm::e_DataPathExit() {
  const QString text = e_DataPath->text().trimmed();
  e_DataPath->setText(text.isEmpty() ? FDefaultDataPath : FullPath(text));
}

void TPelvor_DBIniFile_ParamForm::sb_DataPathClick() {
  e_DataPath->clear();
  e_DataPathExit();
}

void TPelvor_DBIniFile_ParamForm::b_DataPathClick() {
  QString chosen =
      FolderChooser()(this, u"Wybór foldera do przechowywania danych"_s, e_DataPath->text());
  if (chosen.isEmpty())
    return;
  // A replaced chooser may return a file, in which case the folder holding it is taken.
  if (const QFileInfo info(chosen); info.isFile())
    chosen = info.absolutePath();
  e_DataPath->setText(chosen);
}

void TPelvor_DBIniFile_ParamForm::FailAndFocus(const QString& text) {
  core::MessageBoxByIcon(text, platform::MB_OK | platform::MB_ICONERROR);
  e_DataPath->setFocus();
}

// Enter pressed inside the edit gets here without a focus-out, so trimming and path completion are
// repeated. A failure leaves the window open.
void TPelvor_DBIniFile_ParamForm::b_OKClick() {
  const QString text = e_DataPath->text().trimmed();
  if (text.isEmpty()) {
    FailAndFocus(u"Ścieżka folderu %1 nie może być pusta"_s.arg(kWhich));
    return;
  }
  const QString path = FullPath(text);
  e_DataPath->setText(path);
  // mkpath also makes missing parents and succeeds when the folder is already there.
  if (!QDir().mkpath(path)) {
    FailAndFocus(
        u"Nie można utworzyć folderu %1:\n\n\"%2\"\n\nProszę wybrać właściwy folder."_s.arg(kWhich,
                                                                                            path));
    return;
  }
  accept();
}

void InstallDataFolderDialog() {
  // The caller's folder is written only on acceptance; after a cancel it keeps its value. Without
  // program parameters the default is empty, so a blank path is then refused on acceptance.
  store::SetDataFolderDialog([](QString& folder) {
    shell::TParametryAplikacji* params = shell::GetParametryAplikacji();
    TPelvor_DBIniFile_ParamForm form(QApplication::activeWindow(),
                                     params ? params->KatalogDanychDefault() : QString());
    form.SetDataPath(folder);
    if (form.exec() != QDialog::Accepted)
      return false;
    folder = form.DataPath();
    return true;
  });
}

}  // namespace blankor::dialogs
