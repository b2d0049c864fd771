/*
 * Shows the progress of long work in a dialog with two bars, and in a delayed variant for work
 * that is mostly short. OnProgress writes ranges and values into the bars; writing a value may run
 * the event loop, and a button press handled there sets FIsBreak, which OnProgress then hands back
 * in Break. Range changes only start a timer, whose tick decides which bars are visible and lays
 * the window out again.
 */
#include "core/ui/progress_window.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>

#include "core/app/guarded_connect.h"
#include "core/app/message_boxes.h"
#include "core/text/text_utils.h"
#include "platform/message_box.h"

namespace blankor::core {
namespace {

constexpr int kSpacing = 5;
constexpr int32_t kLateProgressSteps = 1000;
constexpr int kClientWidth = 360;

// The pair \r\n comes first in the pattern so that it counts as one break. A single trailing break
// adds no line: "a\nb\n" gives 2. Empty text gives 1, as split returns one empty part.
qsizetype LineCount(const QString& text) {
  static const QRegularExpression kBreak(QStringLiteral("\r\n|\r|\n"));
  QStringList lines = text.split(kBreak);
  if (lines.size() > 1 && lines.last().isEmpty())
    lines.removeLast();
  return lines.size();
}

}  // namespace

QString ProgressErrorsQuestion(const QString& errors) {
  const QString breaks = QStringLiteral("\n\n");
  const qsizetype lines = LineCount(errors);
  if (lines <= 1)
    return QStringLiteral("Czy kontynuować? Wystąpił błąd:") + breaks + errors;
  if (lines <= 10)
    return QStringLiteral("Czy kontynuować? Wystąpiły błędy:") + breaks + errors;
  return QStringLiteral("Czy kontynuować? Wystąpiło wiele błędów:") + breaks +
         ShortenText(errors, 50, 0);
}

TProgressbarFMXForm::TProgressbarFMXForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle(QStringLiteral("Wykonano ..."));
  Label1 = new QLabel(QStringLiteral("-"), this);
  ProgressBarA = new QProgressBar(this);
  ProgressBarB = new QProgressBar(this);
  Button1 = new QPushButton(QStringLiteral("Przerwij"), this);
  for (QProgressBar* bar : {ProgressBarA, ProgressBarB}) {
    bar->setRange(0, 100);
    bar->setTextVisible(false);
    bar->hide();
  }
  // Range setters restart this timer, so several changes made before the event loop runs again end
  // in a single tick.
  Timer1.setInterval(1);
  core::GuardedConnect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  core::GuardedConnect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  UpdateLayout();
}

HRESULT TProgressbarFMXForm::QueryInterface(const TGUID& iid, void** obj) noexcept {
  if (iid != IInterface::IID) {
    *obj = nullptr;
    return E_NOINTERFACE;
  }
  *obj = static_cast<IInterface*>(this);
  return S_OK;
}

// The range ends go before the value of the same bar, because QProgressBar ignores a value outside
// its current range.
void TProgressbarFMXForm::OnProgress(int32_t AMinA, int32_t AMaxA, int32_t AValueA, int32_t AMinB,
                                     int32_t AMaxB, int32_t AValueB, bool& Break,
                                     const QString& Errors) {
  SetMinA(AMinA);
  SetMaxA(AMaxA);
  SetValueA(AValueA);
  SetMinB(AMinB);
  SetMaxB(AMaxB);
  SetValueB(AValueB);
  // Whatever the caller passed in Break is overwritten. Read after both values are set, so that a
  // press handled while they were written already counts.
  Break = FIsBreak;
  if (!Errors.isEmpty()) {
    if (!FErrors.isEmpty())
      FErrors += QLatin1Char('\n');
    FErrors += Errors;
    // The question quotes this call's errors only, while FErrors gathers those of all calls.
    const int32_t answer = MessageBoxByIcon(ProgressErrorsQuestion(Errors),
                                            platform::MB_ICONERROR | platform::MB_YESNO);
    if (answer == platform::IDNO)
      Break = true;
  }
  // Keeps a No for the calls that follow, since they start from FIsBreak.
  FIsBreak = Break;
}

QString TProgressbarFMXForm::Text() const {
  return Label1->text();
}

void TProgressbarFMXForm::SetText(const QString& text) {
  Label1->setText(text);
  UpdateLayout();
}

int32_t TProgressbarFMXForm::MinA() const {
  return ProgressBarA->minimum();
}
void TProgressbarFMXForm::SetMinA(int32_t value) {
  SetRangeEnd(ProgressBarA, value, true);
}
int32_t TProgressbarFMXForm::MaxA() const {
  return ProgressBarA->maximum();
}
void TProgressbarFMXForm::SetMaxA(int32_t value) {
  SetRangeEnd(ProgressBarA, value, false);
}
int32_t TProgressbarFMXForm::ValueA() const {
  return ProgressBarA->value();
}
void TProgressbarFMXForm::SetValueA(int32_t value) {
  SetBarValue(ProgressBarA, value);
}
int32_t TProgressbarFMXForm::MinB() const {
  return ProgressBarB->minimum();
}
void TProgressbarFMXForm::SetMinB(int32_t value) {
  SetRangeEnd(ProgressBarB, value, true);
}
int32_t TProgressbarFMXForm::MaxB() const {
  return ProgressBarB->maximum();
}
void TProgressbarFMXForm::SetMaxB(int32_t value) {
  SetRangeEnd(ProgressBarB, value, false);
}
int32_t TProgressbarFMXForm::ValueB() const {
  return ProgressBarB->value();
}
void TProgressbarFMXForm::SetValueB(int32_t value) {
  SetBarValue(ProgressBarB, value);
}

void TProgressbarFMXForm::SetNoBreak(bool noBreak) {
  FNoBreak = noBreak;
  Button1->setVisible(!noBreak);
  UpdateLayout();
}

void TProgressbarFMXForm::SetOnBreak(TOnBreakEvent onBreak) {
  FOnBreak = std::move(onBreak);
  UpdateLayout();
}

void TProgressbarFMXForm::ProcessMessages() {
  QCoreApplication::processEvents();
}

// The bar moves the other end along when the new one passes it.
void TProgressbarFMXForm::SetRangeEnd(QProgressBar* bar, int32_t value, bool minimum) {
  if (minimum)
    bar->setMinimum(value);
  else
    bar->setMaximum(value);
  // Visibility waits for the tick because both ends can be equal for a moment: going from 0..100
  // to 100..200, setting the minimum first gives 100..100, and hiding the bar there would make it
  // flicker.
  Timer1.start();
}

void TProgressbarFMXForm::SetBarValue(QProgressBar* bar, int32_t value) {
  bar->setValue(value);
  const int64_t now = QDateTime::currentMSecsSinceEpoch();
  // Limits how often events are processed. With an interval of 100, values written at 0, 30, 70
  // and 110 ms run the loop at 0 and 110; a value at the maximum does so regardless, so that the
  // full bar gets painted. Both bars share FLastTime.
  if (FLastTime == 0 || now - FLastTime >= FCheckBreakInterval || value >= bar->maximum()) {
    // Set before the loop runs, so that a value written from a handler inside it is measured
    // against this time.
    FLastTime = now;
    ProcessMessages();
  }
}

void TProgressbarFMXForm::Timer1Timer() {
  // The timer repeats by default, and one pass is enough until a range changes again.
  Timer1.stop();
  bool changed = false;
  for (QProgressBar* bar : {ProgressBarA, ProgressBarB}) {
    // A bar with equal ends, such as 0..0, has nothing to show and takes no room.
    const bool shown = bar->minimum() != bar->maximum();
    // isVisibleTo tells whether the bar would be seen with the window shown, so the comparison
    // also holds before show().
    changed |= bar->isVisibleTo(this) != shown;
    bar->setVisible(shown);
  }
  if (changed)
    UpdateLayout();
}

void TProgressbarFMXForm::reject() {
  // The base reject() is not called, so the dialog stays open; with FNoBreak set, the request has
  // no effect at all.
  if (!FNoBreak)
    Button1Click();
}

void TProgressbarFMXForm::Button1Click() {
  FIsBreak = true;
  // The handler receives FIsBreak by reference, already true, and can set it back to false to let
  // the work go on.
  if (FOnBreak)
    FOnBreak(this, FIsBreak);
}

// The visible parts one under the other, each 5 below the one above.
void TProgressbarFMXForm::UpdateLayout() {
  Label1->adjustSize();
  // A label 400 wide makes the window 410; up to 350 it stays at 360.
  const int width = std::max(kClientWidth, Label1->width() + 2 * kSpacing);
  int y = kSpacing;
  Label1->move(kSpacing, y);
  y += Label1->height() + kSpacing;
  for (QProgressBar* bar : {ProgressBarA, ProgressBarB}) {
    if (!bar->isVisibleTo(this))
      continue;
    bar->setGeometry(kSpacing, y, width - 2 * kSpacing, bar->sizeHint().height());
    y += bar->height() + kSpacing;
  }
  if (Button1->isVisibleTo(this)) {
    const QSize button = Button1->sizeHint().expandedTo(QSize(90, 0));
    Button1->setGeometry((width - button.width()) / 2, y, button.width(), button.height());
    y += button.height() + kSpacing;
  }
  // A shown window grows and shrinks at its top, so that the stop button
  // stays under the pointer when the bars come and go.
  const int grown = y - height();
  // The difference in height had to be taken before this line, which changes height().
  setFixedSize(width, y);
  if (isVisible() && grown != 0)
    move(pos() - QPoint(0, grown));
}

TLateProgress::TLateProgress(QWidget* owner, QString text, std::chrono::milliseconds delay)
    : FOwner(owner), FText(std::move(text)), FDelay(delay) {
  FClock.start();
}

TLateProgress::~TLateProgress() = default;

// The delay is checked only here, so the window appears with the first call made after it has
// passed, counted from construction.
void TLateProgress::Step(qsizetype done, qsizetype total) {
  if (!FWindow) {
    if (FClock.elapsed() < FDelay.count())
      return;
    FWindow = std::make_unique<TProgressbarFMXForm>(FOwner);
    // Set before show(), as a visible window does not take up a new modality. SetValueA runs the
    // event loop, which would otherwise let the user work in other windows in the middle of the
    // operation.
    FWindow->setWindowModality(Qt::ApplicationModal);
    FWindow->SetNoBreak(true);
    FWindow->SetText(FText);
    FWindow->SetMaxA(kLateProgressSteps);
    FWindow->SetMaxB(0);
    FWindow->show();
  }
  // Multiplied before dividing, as done / total alone would stay 0 until the end: 3 of 8 gives 375
  // of 1000. A total of 0 or less shows a full bar and avoids the division.
  FWindow->SetValueA(total <= 0 ? kLateProgressSteps
                                : static_cast<int32_t>(done * kLateProgressSteps / total));
}

}  // namespace blankor::core
