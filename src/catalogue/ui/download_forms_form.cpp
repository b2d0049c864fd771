/*
 * Runs a forms download inside a modal dialog. ShowModal starts a one-shot timer and enters the
 * dialog's event loop; the timer then hands the manager a progress object, which passes each
 * report to DownloadWork while the window lives. DownloadWork refreshes the widgets, collects
 * errors and answers through the two break flags, and its call to done ends the loop. The abort
 * button only sets a flag, so it takes effect at the next report.
 */
#include "catalogue/ui/download_forms_form.h"

#include <algorithm>
#include <limits>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "catalogue/forms_manager_source.h"
#include "core/app/guarded_connect.h"
#include "core/objects/interfaced_object.h"

using namespace Qt::StringLiterals;

namespace blankor::modules {

namespace {

constexpr int kModalOK = 1;
constexpr int kModalAbort = 3;

TDownloadForms_Form* gWindow = nullptr;

// The window's progress object: the manager may hold it after the window
// is gone, and then it reports to nothing.
class TWindowProgress
    : public core::Implements<core::TKemoLibInterfacedObject, IPelvor_DownloadProgress> {
 public:
  explicit TWindowProgress(TDownloadForms_Form* window) : FWindow(window) {}
  void DownloadWork(IPelvor_DownloadForms* DownloadForms, int32_t FormsIndex, bool& BreakForm,
                    bool& BreakAll) override {
    if (FWindow)
      FWindow->DownloadWork(DownloadForms, FormsIndex, BreakForm, BreakAll);
  }

 private:
  QPointer<TDownloadForms_Form> FWindow;
};

// Fits a 64-bit byte count into the int range of QProgressBar, dividing value and total by the
// same whole number so that their ratio holds. With a total of 3000000000 the divisor is 1 + 1 =
// 2, so a value of 1000000000 becomes 500000000 out of 1500000000.
int Scaled(int64_t value, int64_t total) {
  if (total <= std::numeric_limits<int>::max())
    return static_cast<int>(value);
  return static_cast<int>(value / (total / std::numeric_limits<int>::max() + 1));
}

}  // namespace

TDownloadForms_Form::TDownloadForms_Form()
    : QDialog(QApplication::activeWindow()),
      Memo1(new QPlainTextEdit(this)),
      Label1(new QLabel(u"Pobrano"_s, this)),
      ProgressBar1(new QProgressBar(this)),
      bAbort(new QPushButton(u"Przerwij"_s, this)),
      Timer1(new QTimer(this)),
      FProgress(core::New<TWindowProgress>(this)) {
  setWindowTitle(u"Pobieranie formularzy z internetu"_s);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(529, 222);
  Memo1->setReadOnly(true);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setTextVisible(false);
  bAbort->setFixedSize(80, 23);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Memo1, 1);
  auto* progress = new QHBoxLayout;
  progress->addWidget(Label1);
  progress->addWidget(ProgressBar1, 1);
  layout->addLayout(progress);
  auto* bar = new QHBoxLayout;
  bar->addStretch();
  bar->addWidget(bAbort);
  bar->addStretch();
  layout->addLayout(bar);
  Timer1->setInterval(1);
  Timer1->setSingleShot(true);
  core::GuardedConnect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  core::GuardedConnect(bAbort, &QPushButton::clicked, this, [this] { bAbortClick(); });
}

TDownloadForms_Form::~TDownloadForms_Form() {
  if (gWindow == this)
    gWindow = nullptr;
}

TDownloadForms_Form* TDownloadForms_Form::CreateDownloadFormsWindow(const QStringList& symbols,
                                                                    const QString& uniqueID) {
  // A window that already exists is returned as it is: the symbols and the ID passed here are then
  // ignored.
  if (gWindow != nullptr)
    return gWindow;
  gWindow = new TDownloadForms_Form;
  gWindow->FFormsSymbols = symbols;
  gWindow->FUniqueID = uniqueID;
  return gWindow;
}

TDownloadForms_Form* TDownloadForms_Form::Current() {
  return gWindow;
}

int TDownloadForms_Form::ShowModal() {
  ProgressBar1->setValue(0);
  Memo1->setPlainText(u"Trwa łączenie ..."_s);
  FIsUserBreak = false;
  setResult(0);
  // Started before exec, which blocks, so the timeout arrives inside the dialog's own loop.
  // Because of WA_DeleteOnClose, exec deletes the window before it returns; its pointer must not
  // be used after ShowModal.
  Timer1->start();
  return exec();
}

void TDownloadForms_Form::Timer1Timer() {
  Timer1->stop();
  const auto manager = ProgramFormsManager();
  if (!manager)
    return;
  // The manager may end the download, and close this window, at once.
  const IntfPtr<IPelvor_DownloadProgress> progress = FProgress;
  // Nothing may touch the members once Download returns, since the window can be gone by then.
  if (FFormsSymbols.isEmpty())
    manager->Download(progress.get(), false, FUniqueID);
  else
    manager->Download(FFormsSymbols.join(u"\r\n"_s), progress.get(), false, FUniqueID);
}

void TDownloadForms_Form::DownloadWork(IPelvor_DownloadForms* DownloadForms, int32_t FormsIndex,
                                       bool& BreakForm, bool& BreakAll) {
  if (DownloadForms == nullptr)
    return;
  if (FormsIndex >= 0) {
    if (const auto file = DownloadForms->GetForms(FormsIndex)) {
      const QString url = file->GetURL();
      // Repeated reports for one form list its address once. Whole lines are compared, so an
      // address that is only part of a listed one is still added.
      if (!Memo1->toPlainText().split(u'\n').contains(url))
        Memo1->appendPlainText(url);
    }
  }
  if (const auto error = DownloadForms->GetLastError();
      error && !error->GetErrorMessage().isEmpty()) {
    FLastErrors.push_back(error);
    // An error breaks off this form only; BreakAll is left as it was.
    BreakForm = true;
  }
  if (FIsUserBreak)
    BreakAll = true;
  const int64_t total = DownloadForms->GetSizeAll();
  // At least 1, because a QProgressBar with a range of 0 to 0 shows a busy indicator instead of a
  // value.
  ProgressBar1->setMaximum(std::max(Scaled(total, total), 1));
  // Capped at the maximum, since QProgressBar ignores a value outside its range and the bar would
  // stay where it was.
  ProgressBar1->setValue(
      std::min(Scaled(DownloadForms->GetProgressAll(), total), ProgressBar1->maximum()));
  // Tested before BreakAll, so a download that has finished counts as OK even if the user pressed
  // abort meanwhile.
  if (DownloadForms->GetFinished()) {
    BreakAll = true;
    done(kModalOK);
  } else if (BreakAll) {
    done(kModalAbort);
  }
}

IntfPtr<core::IKemoLIBDownloadFilesError> TDownloadForms_Form::GetErrors(int32_t index) const {
  if (index < 0 || index >= ErrorCount())
    return {};
  return FLastErrors[index];
}

}  // namespace blankor::modules
