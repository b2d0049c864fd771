// The download window: the addresses being fetched, the bytes received, and
// "Przerwij" to stop; it closes itself when the download ends. At most one
// exists at a time.
#pragma once

#include <vector>

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <blankor/intf_ptr.h>

#include "catalogue/forms_xjq_man_intf.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace blankor::modules {

class TDownloadForms_Form : public QDialog {
 public:
  // The window of the symbols (none: the forms marked for download).
  static TDownloadForms_Form* CreateDownloadFormsWindow(const QStringList& symbols,
                                                        const QString& uniqueID);
  static TDownloadForms_Form* Current();
  ~TDownloadForms_Form() override;

  int ShowModal();
  // The download's progress, reached through the window's progress object.
  void DownloadWork(IPelvor_DownloadForms* DownloadForms, int32_t FormsIndex, bool& BreakForm,
                    bool& BreakAll);
  int32_t ErrorCount() const { return static_cast<int32_t>(FLastErrors.size()); }
  IntfPtr<core::IKemoLIBDownloadFilesError> GetErrors(int32_t index) const;
  IPelvor_DownloadProgress* ProgressObject() const { return FProgress.get(); }

  QPlainTextEdit* Memo() const { return Memo1; }
  QProgressBar* ProgressBar() const { return ProgressBar1; }
  QPushButton* AbortButton() const { return bAbort; }

 private:
  TDownloadForms_Form();
  void Timer1Timer();
  void bAbortClick() { FIsUserBreak = true; }

  QPlainTextEdit* Memo1;
  QLabel* Label1;
  QProgressBar* ProgressBar1;
  QPushButton* bAbort;
  QTimer* Timer1;
  bool FIsUserBreak = false;
  QString FUniqueID;
  QStringList FFormsSymbols;
  std::vector<IntfPtr<core::IKemoLIBDownloadFilesError>> FLastErrors;
  IntfPtr<IPelvor_DownloadProgress> FProgress;
};

}  // namespace blankor::modules
