// The import of an exchange file of the electronic-form program into the
// program's store, followed in the progress window, whose report the user
// reads at the end. The window lets events through while the import runs,
// so the import shuts out the rest of the program and a second start.
#include <memory>
#include <utility>

#include <QFileDialog>
#include <QProgressBar>

#include "core/app/message_boxes.h"
#include "dialogs/progressbar_form.h"
#include "platform/message_box.h"
#include "shell/main/blankor_form.h"
#include "store/exchange_file.h"
#include "store/exchange_import.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;

namespace {

QString AskForExchangeFile(QWidget* Owner) {
  return QFileDialog::getOpenFileName(Owner, QString(), QString(),
                                      u"Plik programu Ferlin (*.ImportDoBLANKOR)"_s);
}

TBlankorForm::TOpenDialog& OpenDialogEFerlin() {
  static TBlankorForm::TOpenDialog dialog = &AskForExchangeFile;
  return dialog;
}

}  // namespace

void TBlankorForm::SetOpenDialogEFerlin(TOpenDialog Dialog) {
  OpenDialogEFerlin() = Dialog ? std::move(Dialog) : TOpenDialog(&AskForExchangeFile);
}

void TBlankorForm::mImportFerlinClick() {
  if (FImportRunning)
    return;
  const QString fileName = OpenDialogEFerlin()(this);
  if (fileName.isEmpty())
    return;
  struct TRunning {
    bool& flag;
    ~TRunning() { flag = false; }
  } running{FImportRunning = true};
  // The file is read twice, one form at a time: once to count its forms
  // and make sure the whole of it reads, once to import them.
  int32_t total = 0;
  int32_t forms = 0;
  {
    store::TExchangeFileReader counting(fileName);
    while (const std::unique_ptr<store::TDataFormRW> form = counting.Next()) {
      total += store::ExchangeFormCount(*form);
      ++forms;
    }
    // A file that could not be read is named; an empty one shows nothing.
    if (!counting.LastError().isEmpty()) {
      core::MessageBoxByIcon(counting.LastError(), platform::MB_OK | platform::MB_ICONWARNING);
      return;
    }
  }
  if (forms < 1 || !DBManager())
    return;
  dialogs::TProgressbarForm progress(this);
  progress.setWindowModality(Qt::ApplicationModal);
  progress.Clear();
  progress.SetTextBreakRaport(u"Import został przerwany przez użytkownika"_s);
  progress.SetTextTop(u"Trwa import formularzy..."_s);
  progress.show();
  {
    store::TExchangeImport import(*DBManager(), QString(), false, total,
                                  progress.ProgressCallback(), progress.RaportCallback());
    store::TExchangeFileReader reading(fileName);
    while (const std::unique_ptr<store::TDataFormRW> form = reading.Next())
      if (!import.ImportTree(*form))
        break;
    // Changed since it was counted: what was imported stays, the rest is named.
    if (!reading.LastError().isEmpty())
      import.Report(reading.LastError(), true);
    import.Finish();
  }
  progress.EndProgress();
  progress.hide();
  if (progress.ProgressBar1->maximum() >= 1)
    progress.exec();
}

}  // namespace blankor::shell
