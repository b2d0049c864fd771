/*
 * Keeps a list of messages and shows them as labels stacked from the highest range down. FErrList
 * is the source: AddError, RemoveError and Clear change it and schedule an Arrange, which discards
 * the labels and builds new ones from the entries. A label holds a copy of its record and its
 * index; clicks on its buttons and menu items travel back to the box through the entryIndex
 * property of the sender, and HideClick or MoreClick changes the entry and arranges again. One
 * timer gathers changes, one counts down timed entries, and one adds the buttons a little after
 * the labels. NoResize keeps the box's own resizing from starting another pass over the labels.
 */
#include "docview/panels/error_box.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>

#include "core/app/guarded_connect.h"
#include "docview/panels/resource_form.h"

namespace blankor::docview {
namespace {

constexpr int kArrangeDelayMs = 50;
constexpr int kCountDownMs = 1000;
constexpr int kButtonsDelayMs = 200;
constexpr int kLabelTimerMs = 100;
constexpr int kShortenedLength = 100;
constexpr int kMoreButtonMargin = 65;
constexpr char kEntryIndex[] = "entryIndex";

struct TRangeLook {
  QRgb text;
  QRgb background;
  bool italic;
  bool bold;
};

TRangeLook LookOf(TPelvor_ErrorRange range) {
  switch (range) {
    case TPelvor_ErrorRange::er_info:
      return {0xFF00008B, 0xFFFFFFFF, true, false};
    case TPelvor_ErrorRange::er_Low:
      return {0xFF800000, 0xFFFFF0F0, false, false};
    case TPelvor_ErrorRange::er_Mid:
      return {0xFF000000, 0xFFFFE3C7, false, false};
    case TPelvor_ErrorRange::er_High:
      return {0xFFFFFFFF, 0xFFFF6347, false, true};
    case TPelvor_ErrorRange::er_none:
      break;
  }
  return {0xFF000000, 0xFFFFFFFF, false, false};
}

constexpr QRgb kHiddenBackground = 0xFFC0C0C0;

// Stopped first: a released timer that is due would still tick.
void FreeTimer(std::unique_ptr<QTimer>& timer) {
  if (!timer)
    return;
  timer->stop();
  // Deleted later, because CountDownTick and the arrange handler free the timer from inside its
  // own timeout. release leaves the pointer null, which lets the next caller make a new timer.
  timer.release()->deleteLater();
}

// The property must be set on whatever is passed as a sender; a sender without it would read as 0,
// the first entry.
int EntryIndexOf(QObject* sender) {
  return sender != nullptr ? sender->property(kEntryIndex).toInt() : -1;
}

}  // namespace

bool TErrRec::IsTextExt() const {
  return !TextExt.isEmpty() || Text.size() > kErrTextMaxShown;
}

QString TErrRec::MakeTextExt() const {
  if (TextExt.isEmpty())
    return Text;
  // An extended text that begins with the text replaces it: "Bad date" with "Bad date: 31 June"
  // gives only the latter, while "See page 2" goes on a line of its own below.
  if (TextExt.startsWith(Text))
    return TextExt;
  return Text + QStringLiteral("\r\n") + TextExt;
}

QString ShortenedErrText(const QString& text) {
  if (text.size() <= kErrTextMaxShown)
    return text;
  return text.left(kShortenedLength) + QStringLiteral("...");
}

TFMErrorBox::TFMErrorBox(QWidget* AOwner) : QWidget(AOwner) {
  setFocusPolicy(Qt::NoFocus);
}

TFMErrorBox::~TFMErrorBox() {
  // A resize during destruction must not walk the labels.
  NoResize = true;
}

void TFMErrorBox::AddError(const QString& AID, const QString& AText, TPelvor_ErrorRange AErrRange,
                           const QString& ATextExt, const QString& ALink, int32_t ATimeInSec) {
  if (AText.isEmpty())
    return;
  // With an ID only the ID counts, so a second message under it is dropped even if its text
  // differs. Without one, text, extended text and link must all be equal.
  const bool duplicate = std::any_of(FErrList.begin(), FErrList.end(), [&](const TErrRec& rec) {
    return AID.isEmpty() ? rec.Text == AText && rec.TextExt == ATextExt && rec.Link == ALink
                         : rec.ID == AID;
  });
  if (duplicate)
    return;
  ScheduleArrange();
  TErrRec rec;
  // The text serves as ID where none is given, so such a message can be hidden and recognised too.
  rec.ID = AID.isEmpty() ? AText : AID;
  rec.Text = AText;
  rec.ErrRange = AErrRange;
  rec.TextExt = ATextExt;
  rec.Link = ALink;
  rec.Hide = FHideErrors.contains(rec.ID);
  rec.TimeInSec = ATimeInSec;
  FErrList.push_back(rec);
  // One timer serves all timed entries; a time below 1 means the entry stays until it is removed.
  if (ATimeInSec >= 1 && !FTimer2) {
    FTimer2 = std::make_unique<QTimer>();
    FTimer2->setInterval(kCountDownMs);
    core::GuardedConnect(FTimer2.get(), &QTimer::timeout, this, [this] { CountDownTick(); });
    FTimer2->start();
  }
}

void TFMErrorBox::RemoveError(int Index) {
  if (Index < 0 || Index >= Count())
    return;
  FErrList.erase(FErrList.begin() + Index);
  ScheduleArrange();
}

void TFMErrorBox::Clear() {
  FErrList.clear();
  ShowExtIndex = -1;
  ScheduleArrange();
}

void TFMErrorBox::CountDownTick() {
  // Backwards, so an erase shifts only entries already visited.
  for (int i = Count() - 1; i >= 0; --i) {
    TErrRec& rec = FErrList[i];
    if (rec.TimeInSec <= 0)
      continue;
    ++rec.Timer;
    // With TimeInSec 3 the entry survives ticks 1 to 3 and goes at the fourth. The timer is
    // shared, so the first tick may come less than a second after the entry was added.
    if (rec.TimeInSec < rec.Timer)
      RemoveError(i);
  }
  const bool timed = std::any_of(FErrList.begin(), FErrList.end(),
                                 [](const TErrRec& rec) { return rec.TimeInSec > 0; });
  if (!timed)
    FreeTimer(FTimer2);
}

int TFMErrorBox::ErrorCount(bool ExcludeHidden, const TErrorRanges& ErrorRanges) const {
  if (!ExcludeHidden && ErrorRanges.empty())
    return Count();
  return static_cast<int>(std::count_if(FErrList.begin(), FErrList.end(), [&](const TErrRec& rec) {
    return !rec.Hide && (ErrorRanges.empty() || ErrorRanges.contains(rec.ErrRange));
  }));
}

TPelvor_ErrorRange TFMErrorBox::ErrorRange() const {
  // Counts on the enumerators rising from er_none, which is also the answer when the list is empty
  // or every entry is hidden.
  TPelvor_ErrorRange highest = TPelvor_ErrorRange::er_none;
  for (const TErrRec& rec : FErrList)
    if (!rec.Hide)
      highest = std::max(highest, rec.ErrRange);
  return highest;
}

TErrRec TFMErrorBox::GetErrRec(int index) const {
  return index >= 0 && index < Count() ? FErrList[index] : TErrRec{};
}

QString TFMErrorBox::ErrorsAsText() const {
  QStringList entries;
  // Two entries give for example "a~Bad~~#b~Late~~x": the first has neither extended text nor
  // link, the second has the link x.
  for (const TErrRec& rec : FErrList)
    entries << rec.ID + u'~' + rec.Text + u'~' + rec.TextExt + u'~' + rec.Link;
  return entries.join(u'#');
}

QString TFMErrorBox::HideErrors() const {
  QStringList lines(FHideErrors.begin(), FHideErrors.end());
  return lines.join(QStringLiteral("\r\n"));
}

void TFMErrorBox::SetHideErrors(const QString& Value) {
  FHideErrors.clear();
  // Takes back what HideErrors gives, and also lines ended by LF or CR alone; blank lines make no
  // ID.
  for (const QString& line : Value.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))))
    if (!line.isEmpty())
      FHideErrors.insert(line);
  for (TErrRec& rec : FErrList)
    rec.Hide = FHideErrors.contains(rec.ID);
}

void TFMErrorBox::SetHidenVisible(bool Value) {
  FHidenVisible = Value;
  ScheduleArrange();
}

void TFMErrorBox::ScheduleArrange() {
  // A pending timer is left running rather than restarted: ten messages in a row give one Arrange,
  // and a steady flow cannot put it off.
  if (FTimer1)
    return;
  FTimer1 = std::make_unique<QTimer>();
  FTimer1->setSingleShot(true);
  FTimer1->setInterval(kArrangeDelayMs);
  core::GuardedConnect(FTimer1.get(), &QTimer::timeout, this, [this] {
    FreeTimer(FTimer1);
    Arrange();
  });
  FTimer1->start();
}

void TFMErrorBox::FreeLabels() {
  // Later: a label's own menu item may be running the change.
  for (TMainFMXHTMLLabel* label : FLabels) {
    // deleteLater waits for the event loop, so the label is hidden at once to make room for the
    // new ones.
    label->hide();
    label->deleteLater();
  }
  FLabels.clear();
}

void TFMErrorBox::Arrange() {
  FreeTimer(FTimer1);
  // A box its owner keeps hidden for now (a panel not yet shown) is still
  // measured; only one hidden by itself waits.
  if (isHidden())
    return;
  setUpdatesEnabled(false);
  // The resize calls below raise resizeEvent, which would otherwise start ResizeLabels in the
  // middle of the arranging.
  NoResize = true;
  FreeLabels();
  int y = 0;
  int widest = 0;
  // Outer loop over ranges, inner over entries: highest range on top, and within a range the order
  // of adding.
  for (int range = static_cast<int>(TPelvor_ErrorRange::er_High); range >= 0; --range)
    for (int i = 0; i < Count(); ++i) {
      const TErrRec& rec = FErrList[i];
      if (static_cast<int>(rec.ErrRange) != range || (rec.Hide && !FHidenVisible))
        continue;
      auto* label = new TMainFMXHTMLLabel(this, i, rec);
      label->SetTopLine(!FLabels.empty());
      // The first pass leaves the lines unwrapped to learn the natural widths; FAutoWidth makes
      // the box 10 wider than the widest, so 240 gives 250.
      label->SetWordWrap(false);
      label->SetAutoSize(true);
      label->move(0, y);
      label->show();
      y += label->height();
      widest = std::max(widest, label->width());
      FLabels.push_back(label);
    }
  if (FAutoWidth)
    resize(widest + 10, height());
  y = 0;
  for (TMainFMXHTMLLabel* label : FLabels) {
    // The second pass wraps at the final width, which changes the heights, so the labels are
    // stacked anew.
    label->SetWordWrap(true);
    label->FitHeightTo(width());
    label->move(0, y);
    y += label->height();
  }
  if (FAutoHeight)
    resize(width(), y);
  NoResize = false;
  setUpdatesEnabled(true);
  if (!FTimer3) {
    FTimer3 = std::make_unique<QTimer>();
    FTimer3->setSingleShot(true);
    FTimer3->setInterval(kButtonsDelayMs);
    core::GuardedConnect(FTimer3.get(), &QTimer::timeout, this, [this] {
      FreeTimer(FTimer3);
      for (TMainFMXHTMLLabel* label : FLabels)
        label->PrepareButtons(false);
    });
  }
  // A further Arrange within 200 ms starts the wait again, and the handler then works on the
  // labels of that moment.
  FTimer3->start();
}

void TFMErrorBox::ResizeLabels() {
  if (NoResize)
    return;
  NoResize = true;
  int y = 0;
  for (TMainFMXHTMLLabel* label : FLabels) {
    label->move(0, y);
    label->FitHeightTo(width());
    y += label->height();
  }
  resize(width(), y);
  NoResize = false;
}

void TFMErrorBox::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Arrange does nothing on a box hidden by itself, so changes made in that time reach the labels
  // here.
  Arrange();
  ResizeLabels();
}

void TFMErrorBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A change of height alone does not affect the wrapping.
  if (event->oldSize().width() != width())
    ResizeLabels();
}

void TFMErrorBox::HideClick(QObject* Sender) {
  const int index = EntryIndexOf(Sender);
  if (index < 0 || index >= Count())
    return;
  TErrRec& rec = FErrList[index];
  rec.Hide = !rec.Hide;
  if (rec.Hide)
    FHideErrors.insert(rec.ID);
  else
    FHideErrors.erase(rec.ID);
  // Taken out before the handler runs, as it may change FErrList and leave rec dangling. Sender is
  // still alive after Arrange, because FreeLabels deletes later.
  const QString id = rec.ID;
  const bool hide = rec.Hide;
  Arrange();
  if (OnHideError)
    OnHideError(Sender, id, hide);
  else
    ResizeLabels();
}

void TFMErrorBox::MoreClick(QObject* Sender) {
  const int index = EntryIndexOf(Sender);
  if (index < 0 || index >= Count() || !FErrList[index].IsTextExt())
    return;
  FErrList[index].UseTextExt = !FErrList[index].UseTextExt;
  // The last entry expanded, or -1 after one is folded; the new label text follows from UseTextExt
  // when Arrange rebuilds it.
  ShowExtIndex = FErrList[index].UseTextExt ? index : -1;
  Arrange();
  if (OnChangeError)
    OnChangeError(Sender);
  else
    ResizeLabels();
}

void TFMErrorBox::GotoLinkClick(QObject* Sender) {
  const int index = EntryIndexOf(Sender);
  if (index >= 0 && index < Count() && OnGotoLink)
    OnGotoLink(this, FErrList[index].Link);
}

// Labels.

TFMErrorBox::TMainFMXHTMLLabel::TMainFMXHTMLLabel(TFMErrorBox* box, int index, const TErrRec& rec)
    : core::TFMXHTMLLabel(box), FBox(box), FMyIndex(index), FErrRec(rec) {
  setProperty(kEntryIndex, index);
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
  const TRangeLook look = LookOf(rec.ErrRange);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(std::max(1, qRound(box->FontSize())));
  font.setItalic(look.italic);
  font.setBold(look.bold);
  SetFont(font);
  SetFill(QColor::fromRgba(look.text));
  SetBackground(rec.Hide ? kHiddenBackground : look.background);
  SetVertTextAlign(core::TTextAlign::Center);
  // Room at the right for the more button, so the text does not run under it.
  setContentsMargins(0, 0, rec.IsTextExt() ? kMoreButtonMargin : 0, 0);
  SetText(rec.UseTextExt ? rec.MakeTextExt() : ShortenedErrText(rec.Text));
}

void TFMErrorBox::TMainFMXHTMLLabel::FitHeightTo(int width) {
  // Measured wrapped at the width, then as wide as the box again.
  SetAutoSize(false);
  resize(width, height());
  SetAutoSize(true);
  SetAutoSize(false);
  resize(width, height());
}

void TFMErrorBox::TMainFMXHTMLLabel::SetTopLine(bool value) {
  FTopLine = value;
  update();
}

void TFMErrorBox::TMainFMXHTMLLabel::paintEvent(QPaintEvent* event) {
  core::TFMXHTMLLabel::paintEvent(event);
  if (!FTopLine)
    return;
  QPainter painter(this);
  QPen pen(Qt::black, 0.5, Qt::DashLine);
  painter.setPen(pen);
  // Drawn after the base class has painted, so the text background does not cover it. A pen 0.5
  // wide centred on 0.25 covers 0 to 0.5, just inside the top edge.
  painter.drawLine(QPointF(0, 0.25), QPointF(width(), 0.25));
}

void TFMErrorBox::TMainFMXHTMLLabel::resizeEvent(QResizeEvent* event) {
  core::TFMXHTMLLabel::resizeEvent(event);
  PlaceButtons();
}

// Called with false after an arrange and with true when the pointer enters. Each button is made on
// the first need and then reused; the hide button and the link underline are turned on only by a
// call with true.
void TFMErrorBox::TMainFMXHTMLLabel::PrepareButtons(bool withHideButton) {
  if (!FHideButton) {
    const TResourceForm& resources = GetResourceForm();
    FHideButton = resources.CloneButton(QStringLiteral("bClose1"), this);
    if (FErrRec.Hide) {
      // The button of a hidden entry restores it.
      FHideButton->SetBitmap(resources.Picture(QStringLiteral("IOKDisabled")));
      FHideButton->SetBitmapMouseEnter(resources.Picture(QStringLiteral("iOKEnabled")));
      FHideButton->setToolTip(QStringLiteral("Przywróć tę wiadomość"));
    }
    FHideButton->setProperty(kEntryIndex, FMyIndex);
    FHideButton->hide();
    core::GuardedConnect(FHideButton, &QToolButton::clicked, this, [this] {
      const QPoint below = FHideButton->mapToGlobal(QPoint(-30, FHideButton->height()));
      OpenMenu(true, below);
    });
  }
  if (withHideButton && !FNoHideButton)
    FHideButton->show();
  if (FErrRec.IsTextExt() && !FMoreButton) {
    FMoreButton = new core::TFMXSpeedButton(this);
    FMoreButton->setProperty(kEntryIndex, FMyIndex);
    FMoreButton->setFocusPolicy(Qt::NoFocus);
    FMoreButton->setCursor(Qt::PointingHandCursor);
    QFont font = this->font();
    font.setItalic(false);
    FMoreButton->setFont(font);
    QPalette palette = FMoreButton->palette();
    palette.setColor(QPalette::ButtonText, Fill());
    FMoreButton->setPalette(palette);
    FMoreButton->SetAutoWidth(true);
    FMoreButton->SetText(FErrRec.UseTextExt ? QStringLiteral("[<mniej]")
                                            : QStringLiteral("[więcej>]"));
    core::GuardedConnect(FMoreButton, &QToolButton::clicked, FBox,
                         [box = FBox, button = FMoreButton] { box->MoreClick(button); });
  }
  if (FMoreButton)
    FMoreButton->show();
  PlaceButtons();
  if (!FErrRec.Link.isEmpty() && withHideButton) {
    QFont font = this->font();
    font.setUnderline(true);
    SetFont(font);
    setCursor(Qt::PointingHandCursor);
    // Until leaveEvent clears it, a left press goes to the link.
    FLinkArmed = true;
  }
}

void TFMErrorBox::TMainFMXHTMLLabel::PlaceButtons() {
  int hideLeft = width();
  if (FHideButton) {
    hideLeft = width() - FHideButton->width() - 1;
    FHideButton->move(hideLeft, (height() - FHideButton->height()) / 2);
  }
  if (FMoreButton) {
    const QFontMetricsF metrics(font());
    const QStringList lines = Text().split(u'\n');
    qreal textWidth = 0;
    for (const QString& line : lines)
      textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    // In a label 300 wide, a longest line of 120 puts the button at 135 and one of 400 at 237,
    // inside the right margin. With the hide button visible at 279, a more button 60 wide would
    // overlap it from 237 and moves to 279 - 60 - 1 = 218.
    int x = std::min(qRound(textWidth) + 15, width() - kMoreButtonMargin + 2);
    if (FHideButton && FHideButton->isVisible() && x + FMoreButton->width() > hideLeft)
      x = hideLeft - FMoreButton->width() - 1;
    FMoreButton->move(x, (height() - FMoreButton->height()) / 2);
  }
}

bool TFMErrorBox::TMainFMXHTMLLabel::MouseOverButtons() const {
  const auto over = [](QWidget* w) { return w != nullptr && w->isVisible() && w->underMouse(); };
  return underMouse() || over(FHideButton) || over(FMoreButton);
}

void TFMErrorBox::TMainFMXHTMLLabel::TimerTick() {
  // The timer repeats, so this is asked again on each tick until the pointer is off the label and
  // its buttons.
  if (MouseOverButtons())
    return;
  if (FHideButton)
    FHideButton->hide();
  FTimer1.reset();
}

void TFMErrorBox::TMainFMXHTMLLabel::enterEvent(QEnterEvent* event) {
  core::TFMXHTMLLabel::enterEvent(event);
  if (!FTimer1) {
    FTimer1 = std::make_unique<QTimer>();
    core::GuardedConnect(FTimer1.get(), &QTimer::timeout, this, [this] { TimerTick(); });
  }
  FTimer1->start(kLabelTimerMs);
  PrepareButtons(true);
}

void TFMErrorBox::TMainFMXHTMLLabel::leaveEvent(QEvent* event) {
  core::TFMXHTMLLabel::leaveEvent(event);
  if (FTimer1)
    FTimer1->start(1);
  QFont font = this->font();
  font.setUnderline(false);
  SetFont(font);
  unsetCursor();
  FLinkArmed = false;
}

void TFMErrorBox::TMainFMXHTMLLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    OpenMenu(false, event->globalPosition().toPoint());
    return;
  }
  if (event->button() == Qt::LeftButton && FLinkArmed)
    FBox->GotoLinkClick(this);
}

void TFMErrorBox::TMainFMXHTMLLabel::OpenMenu(bool hideButtonMenu, QPoint screenPos) {
  // The short menu belongs to the hide button and the full one to the right mouse button; the
  // names ending in 2 are for hidden entries.
  const QString name =
      hideButtonMenu
          ? (FErrRec.Hide ? QStringLiteral("pm_HideError2") : QStringLiteral("pm_HideError"))
          : (FErrRec.Hide ? QStringLiteral("pm_ErrorMenu2") : QStringLiteral("pm_ErrorMenu"));
  FPopupMenu = GetResourceForm().CloneMenu(name, this);
  const TResourceForm& resources = GetResourceForm();
  // Items are found by tag, and one that the menu lacks is left out. The index travels in the
  // property, so the handler needs only the box.
  if (auto* hide = resources.FindControl(FPopupMenu.get(), kMenuTagHide)) {
    hide->setProperty(kEntryIndex, FMyIndex);
    hide->OnClick = [box = FBox](core::TKemoLIBFMXMenuItem* sender) { box->HideClick(sender); };
  }
  if (!hideButtonMenu) {
    if (auto* more = resources.FindControl(FPopupMenu.get(), kMenuTagMore)) {
      more->setProperty(kEntryIndex, FMyIndex);
      more->setEnabled(FErrRec.IsTextExt());
      more->setText(FErrRec.UseTextExt ? QStringLiteral("<< Mniej") : QStringLiteral("Więcej >>"));
      more->OnClick = [box = FBox](core::TKemoLIBFMXMenuItem* sender) { box->MoreClick(sender); };
    }
    if (auto* link = resources.FindControl(FPopupMenu.get(), kMenuTagGotoLink)) {
      link->setProperty(kEntryIndex, FMyIndex);
      link->setEnabled(!FErrRec.Link.isEmpty());
      link->OnClick = [box = FBox](core::TKemoLIBFMXMenuItem* sender) {
        box->GotoLinkClick(sender);
      };
    }
  }
  FPopupMenu->Popup(screenPos.x(), screenPos.y());
}

}  // namespace blankor::docview
