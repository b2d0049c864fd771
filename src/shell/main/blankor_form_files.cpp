// Documents opened from document files: the files named from outside are
// checked first, then for the time the user chooses from them a store over
// those files stands in the place of the program's store, so that the
// chooser's lists and the loading of the chosen documents read the files.
#include <utility>

#include <QFileDialog>
#include <QTimer>
#include <QWindow>

#include "core/app/guarded_connect.h"
#include "core/app/message_boxes.h"
#include "core/app/window_routines.h"
#include "platform/message_box.h"
#include "shell/document_files.h"
#include "shell/global_rec.h"
#include "shell/main/blankor_form.h"
#include "store/one_file_store.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;

namespace {

QString AskForDocumentFile(QWidget* Owner) {
  return QFileDialog::getOpenFileName(Owner, u"Wybierz plik z danymi"_s, QString(),
                                      u"Plik programu BLANKOR (*.BLANKOR *.blankor)"_s);
}

TBlankorForm::TOpenDialog& OpenDialog() {
  static TBlankorForm::TOpenDialog dialog = &AskForDocumentFile;
  return dialog;
}

void ShowRefusals(const QStringList& Refusals) {
  if (!Refusals.isEmpty())
    core::MessageBoxByIcon(Refusals.join(u'\n'), platform::MB_OK | platform::MB_ICONWARNING);
}

}  // namespace

void TBlankorForm::SetOpenDialog(TOpenDialog Dialog) {
  OpenDialog() = Dialog ? std::move(Dialog) : TOpenDialog(&AskForDocumentFile);
}

void TBlankorForm::OpenFormsFromFile() {
  QString fileName;
  setEnabled(false);
  try {
    fileName = OpenDialog()(this);
  } catch (...) {
    setEnabled(true);
    throw;
  }
  setEnabled(true);
  if (fileName.isEmpty())
    return;
  QStringList loaded;
  LoadFormsFromFiles(FileNamesText({fileName}), loaded);
}

void TBlankorForm::PrepareFileChooser(dialogs::TWyborDanychForm& Chooser) {
  Chooser.move(x() + (width() - Chooser.width()) / 2, y() + (height() - Chooser.height()) / 2);
  Chooser.SetUserProfile(UserProfile());
  Chooser.SetMode(dialogs::TWyborDanychForm::TWyborDanychMode::wdm_fromFile);
  Chooser.OnUserAction = [this](dialogs::TWyborDanychForm* sender,
                                dialogs::TWyborDanychForm::TUserAction action) {
    WyborDanychUserAction(sender, action);
  };
  RefreshDataChooser(Chooser);
  Chooser.SetFromFile(true);
  Chooser.SetDataArea(QString());
}

void TBlankorForm::LoadFormsFromFiles(const QString& AFileNames, QStringList& IDsLoaded) {
  IDsLoaded.clear();
  // Names handed over while a choice is under way (a later start of the
  // program, say) wait for it to end: its chooser and its store stay.
  if (FWyborDanychFormFromFile) {
    FFileNamesWaiting.append(AFileNames);
    return;
  }
  ChooseFromDocumentFiles(AFileNames, IDsLoaded);
  if (!FFileNamesWaiting.isEmpty())
    core::GuardedSingleShot(0, this, [this] {
      QStringList loaded;
      LoadFormsFromFiles(std::exchange(FFileNamesWaiting, {}).join(u','), loaded);
    });
}

void TBlankorForm::ChooseFromDocumentFiles(const QString& AFileNames, QStringList& IDsLoaded) {
  // Only what this choice opens is reported as loaded.
  FLoadedIDs.clear();
  TGlobalRec* rec = GlobalRec();
  const IntfPtr<store::IPelvor_DBManager> main(DBManager());
  if (AFileNames.isEmpty() || !rec || !main)
    return;
  const TDocumentFiles files = CheckDocumentFiles(AFileNames, main);
  ShowRefusals(files.Refusals);
  if (files.Accepted.isEmpty())
    return;

  const TDBManagerReplacement fileStore(
      *rec,
      IntfPtr<store::IPelvor_DBManager>(
          core::New<store::TPelvorOneFile_DBManagerForReadMultipleFiles>(files.Accepted, main)));
  struct TRestoreLoadingDaneStale {
    bool& flag;
    const bool value;
    ~TRestoreLoadingDaneStale() { flag = value; }
  } restoreLoadingDaneStale{FLoadingDaneStaleActive, FLoadingDaneStaleActive};
  FLoadingDaneStaleActive = false;

  ListOwnDocumentsTicked();
  if (!FWyborDanychFormFromFile)
    FWyborDanychFormFromFile =
        new dialogs::TWyborDanychForm(IntfPtr<store::IPelvor_DBManager>(DBManager()), this);
  struct TFreeChooser {
    TBlankorForm& window;
    ~TFreeChooser() {
      delete std::exchange(window.FWyborDanychFormFromFile, nullptr).data();
      if (window.windowHandle())
        core::BringWindowToFront(window.windowHandle());
    }
  } freeChooser{*this};
  dialogs::TWyborDanychForm& chooser = *FWyborDanychFormFromFile;
  PrepareFileChooser(chooser);
  chooser.ShowModal();
  IDsLoaded = FLoadedIDs.split(u',', Qt::SkipEmptyParts);
}

}  // namespace blankor::shell
