/*
 * Shows a long run step by step and carries the user's wish to stop back to it. ProgressEvent adds
 * or updates a list line and notes the bar's new value, then goes through LetUserAct, which
 * repaints and handles pending events only now and then. Report lines gather in FRaport meanwhile
 * and reach the list through EndProgress, which must follow the last step, as it also turns the
 * button from stopping to closing. Clear readies the window for the next run but leaves the report
 * to RaportClear.
 */
#include "dialogs/progressbar_form.h"

#include <utility>

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QVBoxLayout>

#include "core/app/guarded_connect.h"
#include "core/app/wait_cursor.h"
#include "core/files/shell_open.h"
#include "platform/codepage.h"
#include "platform/message_box.h"

namespace blankor::dialogs {

using namespace Qt::StringLiterals;

namespace {

constexpr int kStateRole = Qt::UserRole;
// Modal results of the window: the button closes it with "close" once the
// run is over.
constexpr int kModalClose = 8;
// A run shows its progress and lets the user act about 30 times a second:
// each step alone would repaint the window and lay its list out again.
constexpr qint64 kShowIntervalMs = 33;

int32_t StateValue(TProgressPositionStatus status) {
  return static_cast<int32_t>(status);
}

}  // namespace

TProgressbarForm::TProgressbarForm(QWidget* owner) : QDialog(owner) {
  setObjectName(u"ProgressbarForm"_s);
  setWindowTitle(u"Postęp"_s);
  resize(520, 360);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  Label1 = new QLabel(u"Postęp..."_s, this);
  l_Err = new QLabel(u"Wystąpił błędy"_s, this);
  l_Err->setStyleSheet(u"color: red; font-weight: bold"_s);
  l_Err->hide();
  top->addWidget(Label1, 1);
  top->addWidget(l_Err);
  layout->addLayout(top);
  ProgressBar0 = new QProgressBar(this);
  ProgressBar0->hide();
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setRange(0, 0);
  layout->addWidget(ProgressBar0);
  layout->addWidget(ProgressBar1);
  ListBox1 = new QListWidget(this);
  ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
  // One line of text each: the list is laid out without measuring them.
  ListBox1->setUniformItemSizes(true);
  layout->addWidget(ListBox1, 1);
  auto* buttons = new QHBoxLayout;
  b_copy = new QPushButton(u"Kopiuj / Zapisz"_s, this);
  b_copy->hide();
  b_Break = new QPushButton(u"Przerwij"_s, this);
  buttons->addWidget(b_copy);
  buttons->addStretch(1);
  buttons->addWidget(b_Break);
  layout->addLayout(buttons);

  PopupMenu1 = new QMenu(this);
  QAction* pm_Copy = PopupMenu1->addAction(u"Kopiuj do schowka"_s);
  pm_Copy->setObjectName(u"pm_Copy"_s);
  QAction* pm_Save = PopupMenu1->addAction(u"Zapisz w pliku"_s);
  pm_Save->setObjectName(u"pm_Save"_s);
  core::GuardedConnect(pm_Copy, &QAction::triggered, this, [this] { CopyToClipboard(); });
  core::GuardedConnect(pm_Save, &QAction::triggered, this, [this] { SaveToFile(); });
  core::GuardedConnect(b_copy, &QPushButton::clicked, this,
                       [this] { PopupMenu1->popup(QCursor::pos()); });
  core::GuardedConnect(ListBox1, &QWidget::customContextMenuRequested, this,
                       [this](const QPoint& at) { PopupMenu1->popup(ListBox1->mapToGlobal(at)); });
  core::GuardedConnect(b_Break, &QPushButton::clicked, this, [this] { b_BreakClick(); });

  SaveDialog1.Filter = u"plik tekstowy (*.txt);;wszystkie (*)"_s;
  SaveDialog1.DefaultExt = u"txt"_s;
  // Clear touches widgets made above, so it comes last; it sets FRunning, so a new window starts
  // with its button meaning stop.
  Clear();
}

void TProgressbarForm::Clear() {
  FRunning = true;
  b_Break->setText(u"Przerwij"_s);
  ListBox1->clear();
  FBarMax = 0;
  FBarValue = 0;
  // An empty range makes the bar a busy indicator until ShowProgress gives it the run's maximum.
  ProgressBar1->setRange(0, 0);
  ProgressBar1->setValue(0);
  FFollowLast = false;
  FSinceShown.invalidate();
  FErrorCount = 0;
  l_Err->hide();
  FBreak = false;
  b_copy->hide();
}

void TProgressbarForm::RaportClear() {
  FRaport.clear();
  FRaportKinds.clear();
}

QString TProgressbarForm::TextTop() const {
  return Label1->text();
}

void TProgressbarForm::SetTextTop(const QString& Text) {
  Label1->setText(Text);
}

// The line takes its state before it joins the list, so that the list has
// one change to follow.
void TProgressbarForm::AddLine(const QString& Text, int32_t Kind) {
  auto* item = new QListWidgetItem(Text);
  SetLineState(item, Kind);
  ListBox1->addItem(item);
}

void TProgressbarForm::SetLineState(QListWidgetItem* item, int32_t State) {
  item->setData(kStateRole, State);
  if (State == 0)
    item->setForeground(palette().color(QPalette::WindowText));
  else if (State == StateValue(TProgressPositionStatus::pps_ok))
    item->setForeground(Qt::darkGreen);
  else if (State == StateValue(TProgressPositionStatus::pps_err))
    item->setForeground(Qt::red);
}

void TProgressbarForm::ProgressEvent(int32_t Position, int32_t Max, const QString& Text,
                                     TProgressPositionStatus Status, bool& Break) {
  // Position counts from 1, rows from 0. One call adds one line at most, so row and step match
  // only if positions rise one at a time. With two lines, Position 3 gives row 2 and 1 < 2 adds a
  // line; called again, 2 < 2 is false and that line is updated. Position 0 gives row -1 and
  // touches no line.
  const int row = Position - 1;
  // A new run reported into lines already ended starts the window afresh,
  // and the step then begins its first line.
  if (Position > 0 && row < ListBox1->count() && Status == TProgressPositionStatus::pps_work &&
      ListBox1->item(row)->data(kStateRole).toInt() != 0)
    Clear();
  if (ListBox1->count() - 1 < row) {
    AddLine(Text, StateValue(Status));
    FFollowLast = true;
    b_copy->show();
  } else if (Position > 0 && !Text.isEmpty()) {
    QListWidgetItem* item = ListBox1->item(row);
    item->setText(Text);
    // The error is counted when the state changes, so repeated calls for a line already in error
    // add nothing.
    if (item->data(kStateRole).toInt() != StateValue(Status)) {
      SetLineState(item, StateValue(Status));
      if (Status == TProgressPositionStatus::pps_err)
        ++FErrorCount;
      l_Err->setVisible(FErrorCount > 0);
    }
  }
  FBarMax = Max;
  if (Position > FBarValue)
    FBarValue = Position;
  LetUserAct(Position, Max, Status, Break);
}

void TProgressbarForm::ProgressEvent0(int32_t Position, int32_t Max, const QString& /*Text*/,
                                      TProgressPositionStatus Status, bool& Break) {
  ProgressBar0->show();
  ProgressBar0->setMaximum(Max);
  if (Position > ProgressBar0->value())
    ProgressBar0->setValue(Position);
  LetUserAct(Position, Max, Status, Break);
}

// The first step and the last always show; between them the window shows
// and takes the user's clicks and keys at most every kShowIntervalMs.
void TProgressbarForm::LetUserAct(int32_t Position, int32_t Max, TProgressPositionStatus Status,
                                  bool& Break) {
  // Once the last step has ended, no events are handled and Break stays as the caller passed it,
  // so a stop this late is not reported.
  if (Position == Max && Status != TProgressPositionStatus::pps_work) {
    ShowProgress();
    return;
  }
  // Break is read after processEvents because a click on the button sets FBreak inside that call.
  // The timer restarts afterwards, so time spent on events does not count. With a step every 10
  // ms, the first shows at once, the next three pass silently and the one at 40 ms shows.
  if (!FSinceShown.isValid() || FSinceShown.elapsed() >= kShowIntervalMs) {
    ShowProgress();
    QApplication::processEvents();
    FSinceShown.start();
  }
  Break = FBreak;
}

void TProgressbarForm::ShowProgress() {
  ProgressBar1->setMaximum(FBarMax);
  ProgressBar1->setValue(FBarValue);
  // The flag is cleared as it is read, so the list jumps to its end only after new lines and
  // otherwise leaves the user's scrolling alone.
  if (std::exchange(FFollowLast, false)) {
    ListBox1->setCurrentRow(ListBox1->count() - 1);
    ListBox1->scrollToItem(ListBox1->currentItem());
  }
}

store::TProgressEvent TProgressbarForm::ProgressCallback() {
  // The callback's parameters come in another order than ProgressEvent takes them. The lambda
  // holds a bare pointer to the window, which must outlive the run.
  return [this](int32_t Position, int32_t Max, bool& Break, TProgressPositionStatus Status,
                const QString& Text) { ProgressEvent(Position, Max, Text, Status, Break); };
}

store::TRaportEvent TProgressbarForm::RaportCallback() {
  return [this](const QString& Text, bool IsError) { RaportEvent(Text, IsError); };
}

void TProgressbarForm::AddRaport(const QString& ErrText, bool Err) {
  // Kind 0 gives a report line the plain text colour. A text repeated with the kind of its first
  // line is dropped.
  const int32_t kind = Err ? StateValue(TProgressPositionStatus::pps_err) : 0;
  const auto first = FRaportKinds.constFind(ErrText);
  if (first != FRaportKinds.cend() && first.value() == kind)
    return;
  if (first == FRaportKinds.cend())
    FRaportKinds.insert(ErrText, kind);
  FRaport.push_back({ErrText, kind});
}

void TProgressbarForm::EndProgress() {
  // Steps passed over by the interval may have left the bar and the list behind, so they catch up
  // first. The break text is added before ShowRaport, or it would miss the report.
  ShowProgress();
  FRunning = false;
  b_Break->setText(u"Zamknij"_s);
  if (FBreak && !FBreakRaportText.isEmpty())
    AddRaport(FBreakRaportText, true);
  ShowRaport();
}

void TProgressbarForm::ShowRaport() {
  // Each call appends the whole of FRaport, so lines from an earlier run show again unless
  // RaportClear came between. Error lines here do not raise ErrorCount.
  if (FRaport.isEmpty())
    return;
  AddLine(u"****************** RAPORT *******************"_s, 0);
  for (const TRaportLine& line : FRaport)
    AddLine(line.Text, line.Kind);
  AddLine(u"************** KONIEC RAPORTU ***************"_s, 0);
  ListBox1->scrollToBottom();
  ListBox1->setCurrentRow(-1);
  b_copy->show();
}

// Esc and the window's close button hide the window only once the run is
// over; during it they ask to stop, as "Przerwij" does, so that the user
// never loses the button while the run goes on.
void TProgressbarForm::reject() {
  if (FRunning)
    b_BreakClick();
  else
    QDialog::reject();
}

void TProgressbarForm::b_BreakClick() {
  if (!FRunning) {
    done(kModalClose);
    return;
  }
  b_Break->setText(u"Zamknij"_s);
  FRunning = false;
  // This is only a request: the run learns of it when LetUserAct next copies FBreak into Break.
  FBreak = true;
}

QString TProgressbarForm::ListText() const {
  QStringList lines;
  for (int i = 0; i < ListBox1->count(); ++i)
    lines << ListBox1->item(i)->text();
  return lines.join(u'\n');
}

void TProgressbarForm::CopyToClipboard() {
  QApplication::clipboard()->setText(ListText());
}

void TProgressbarForm::SaveToFile() {
  if (!SaveDialog1.Execute(this))
    return;
  const core::TWaitCursor wait;
  QString text = ListText();
  QSaveFile file(SaveDialog1.FileName);
  // Line feeds become CR LF and the last line gets one too, so "a" and "b" are written as a, CR
  // LF, b, CR LF. QSaveFile replaces the target only in commit, so an earlier failure leaves an
  // existing file as it was.
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(platform::ToAnsi(text.replace(u'\n', u"\r\n"_s) + u"\r\n"_s)) < 0 ||
      !file.flush() || !file.commit()) {
    platform::ShowMessageBox(u"Nie można zapisać pliku \"%1\"."_s.arg(SaveDialog1.FileName),
                             u"Błąd !"_s, platform::MB_OK | platform::MB_ICONERROR);
    return;
  }
  core::ShellOpenDocument(SaveDialog1.FileName);
}

void TProgressbarForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CenterOnOwner();
  FBreak = false;
}

void TProgressbarForm::CenterOnOwner() {
  QRect area;
  if (QWidget* owner = parentWidget(); owner && !owner->frameGeometry().isEmpty())
    area = owner->frameGeometry();
  else if (QScreen* s = screen())
    area = s->availableGeometry();
  // The difference of the centres is the new corner: an owner frame of 1000 by 800 at 0,0 has its
  // centre at 499,399, a window of 520 by 360 at 259,179, so it moves to 240,220.
  if (!area.isEmpty())
    move(area.center() - rect().center());
}

}  // namespace blankor::dialogs
