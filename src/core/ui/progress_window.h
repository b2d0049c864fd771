// The small window of a long operation: a line of text, up to two bars, a
// stop button, and the question whether to go on when errors are reported.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <blankor/interface.h>

class QLabel;
class QProgressBar;
class QPushButton;

namespace blankor::core {

// The progress call-back that long operations of other subsystems call.
class IKemoLIBProgress : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual void OnProgress(int32_t AMinA, int32_t AMaxA, int32_t AValueA, int32_t AMinB,
                          int32_t AMaxB, int32_t AValueB, bool& Break, const QString& Errors) = 0;
};

// The question asked for errors reported with a step, by how many lines they take.
QString ProgressErrorsQuestion(const QString& errors);

class TProgressbarFMXForm;
using TOnBreakEvent = std::function<void(TProgressbarFMXForm* sender, bool& Break)>;

// Created, shown and freed by its user; the interface it offers is not
// counted, as a window's interfaces are not.
class TProgressbarFMXForm : public QDialog, public IKemoLIBProgress {
 public:
  explicit TProgressbarFMXForm(QWidget* owner = nullptr);

  HRESULT QueryInterface(const TGUID& iid, void** obj) noexcept override;
  int32_t _AddRef() noexcept override { return -1; }
  int32_t _Release() noexcept override { return -1; }

  void OnProgress(int32_t AMinA, int32_t AMaxA, int32_t AValueA, int32_t AMinB, int32_t AMaxB,
                  int32_t AValueB, bool& Break, const QString& Errors) override;

  QString Text() const;
  void SetText(const QString& text);
  int32_t MinA() const;
  void SetMinA(int32_t value);
  int32_t MaxA() const;
  void SetMaxA(int32_t value);
  int32_t ValueA() const;
  void SetValueA(int32_t value);
  int32_t MinB() const;
  void SetMinB(int32_t value);
  int32_t MaxB() const;
  void SetMaxB(int32_t value);
  int32_t ValueB() const;
  void SetValueB(int32_t value);
  bool NoBreak() const { return FNoBreak; }
  void SetNoBreak(bool noBreak);
  bool IsBreak() const { return FIsBreak; }
  const TOnBreakEvent& OnBreak() const { return FOnBreak; }
  void SetOnBreak(TOnBreakEvent onBreak);
  // Every error text reported so far, one after another.
  const QString& Errors() const { return FErrors; }

  QLabel* Label1 = nullptr;
  QProgressBar* ProgressBarA = nullptr;
  QProgressBar* ProgressBarB = nullptr;
  QPushButton* Button1 = nullptr;
  QTimer Timer1;

 protected:
  // Lets the window repaint and the stop button be pressed meanwhile.
  virtual void ProcessMessages();
  // Esc and closing the window press the stop button: the work goes on
  // while the window is there, so it never hides on its own.
  void reject() override;

 private:
  void SetRangeEnd(QProgressBar* bar, int32_t value, bool minimum);
  void SetBarValue(QProgressBar* bar, int32_t value);
  void Timer1Timer();
  void Button1Click();
  void UpdateLayout();

  TOnBreakEvent FOnBreak;
  int64_t FLastTime = 0;
  int64_t FCheckBreakInterval = 100;
  bool FIsBreak = false;
  bool FNoBreak = false;
  QString FErrors;
};

// The progress window of a piece of work that is mostly short: it shows
// itself over `owner`, without a stop button and keeping the other windows
// from input, only once the work has taken `delay`, and goes with this
// object.
class TLateProgress {
 public:
  TLateProgress(QWidget* owner, QString text,
                std::chrono::milliseconds delay = std::chrono::seconds(1));
  TLateProgress(const TLateProgress&) = delete;
  TLateProgress& operator=(const TLateProgress&) = delete;
  ~TLateProgress();

  void Step(qsizetype done, qsizetype total);
  // The window, once shown.
  TProgressbarFMXForm* Window() const { return FWindow.get(); }

 private:
  QWidget* FOwner;
  QString FText;
  std::chrono::milliseconds FDelay;
  QElapsedTimer FClock;
  std::unique_ptr<TProgressbarFMXForm> FWindow;
};

}  // namespace blankor::core
