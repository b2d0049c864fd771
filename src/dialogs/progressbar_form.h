// The window that follows a long run over many documents: one line per step
// in the colour of its state, a step bar and an outer bar, and at the end
// the report collected during the run, which the user can copy or save.
// The run reaches it only through ProgressEvent and RaportEvent; those let
// the window handle pending events, so its callers must bear re-entry.
#pragma once

#include <cstdint>

#include <QDialog>
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QVector>

#include "core/ui/save_dialog.h"
#include "store/progress_events.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QProgressBar;
class QPushButton;

namespace blankor::dialogs {

using store::TProgressPositionStatus;

class TProgressbarForm : public QDialog {
 public:
  explicit TProgressbarForm(QWidget* owner = nullptr);

  // Ready for a run; the report stays until RaportClear.
  void Clear();
  void RaportClear();
  void ProgressEvent(int32_t Position, int32_t Max, const QString& Text,
                     TProgressPositionStatus Status, bool& Break);
  // The outer level: only its bar moves.
  void ProgressEvent0(int32_t Position, int32_t Max, const QString& Text,
                      TProgressPositionStatus Status, bool& Break);
  void RaportEvent(const QString& Text, bool IsError) { AddRaport(Text, IsError); }
  // Kept once per text and kind.
  void AddRaport(const QString& ErrText, bool Err);
  // "Zamknij", the break text when the user stopped the run, the report.
  void EndProgress();

  // The two callbacks bound to this window, for a run to call.
  store::TProgressEvent ProgressCallback();
  store::TRaportEvent RaportCallback();

  QString TextTop() const;
  void SetTextTop(const QString& Text);
  void SetTextBreakRaport(const QString& Text) { FBreakRaportText = Text; }
  int32_t ErrorCount() const { return FErrorCount; }
  bool BreakRequested() const { return FBreak; }

  // The report lines as the clipboard and the file get them.
  QString ListText() const;
  void CopyToClipboard();
  // Asks for a file and writes the lines there, then opens it.
  void SaveToFile();

  QLabel* Label1 = nullptr;
  QLabel* l_Err = nullptr;
  QProgressBar* ProgressBar0 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QListWidget* ListBox1 = nullptr;
  QPushButton* b_Break = nullptr;
  QPushButton* b_copy = nullptr;
  QMenu* PopupMenu1 = nullptr;
  core::TSaveDialog SaveDialog1;

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  struct TRaportLine {
    QString Text;
    int32_t Kind;
  };
  void AddLine(const QString& Text, int32_t Kind);
  void SetLineState(QListWidgetItem* item, int32_t State);
  // Shows the progress, and now and then processes pending events, unless
  // the last step has just ended.
  void LetUserAct(int32_t Position, int32_t Max, TProgressPositionStatus Status, bool& Break);
  // The bar where the steps brought it, and the list at its last line.
  void ShowProgress();
  void b_BreakClick();
  void ShowRaport();
  void CenterOnOwner();

  bool FBreak = false;
  bool FRunning = false;
  QVector<TRaportLine> FRaport;
  // Each report text's kind at its first line.
  QHash<QString, int32_t> FRaportKinds;
  // What the step bar is to show, and whether the list is to show its new
  // last line, the next time the window shows the progress.
  int32_t FBarMax = 0;
  int32_t FBarValue = 0;
  bool FFollowLast = false;
  QElapsedTimer FSinceShown;
  int32_t FErrorCount = 0;
  QString FBreakRaportText;
};

}  // namespace blankor::dialogs
