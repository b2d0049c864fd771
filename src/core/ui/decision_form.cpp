/*
 * Builds a dialog of radio buttons from a list of texts and places its children by hand. A timer
 * lays the window out once the constructor has returned; after that a resize or a new top text
 * runs the same layout, which itself resizes the window. OK closes the dialog only with a choice
 * made, which is then read as the index of the checked button.
 */
#include "core/ui/decision_form.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "core/app/guarded_connect.h"
#include "core/app/message_boxes.h"
#include "platform/message_box.h"

namespace blankor::core {
namespace {

constexpr int kBottomHeight = 40;
constexpr int kButtonWidth = 80;

}  // namespace

TKemoLIBDecisionForm::TKemoLIBDecisionForm(QWidget* owner, const QStringList& texts)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  resize(403, 247);
  TopLabel = new QLabel(this);
  QFont bold = TopLabel->font();
  bold.setBold(true);
  TopLabel->setFont(bold);
  TopLabel->setContentsMargins(4, 2, 4, 2);
  TopLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  RadioPanel = new QWidget(this);
  BottomPanel = new QWidget(this);
  bOK = new QPushButton(QStringLiteral("OK"), BottomPanel);
  bCancel = new QPushButton(QStringLiteral("Anuluj"), BottomPanel);
  bOK->setDefault(true);
  core::GuardedConnect(bOK, &QPushButton::clicked, this, [this] { OKClick(); });
  core::GuardedConnect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
  for (const QString& text : texts)
    AddItem(text);
  // Fires once from the event loop, so items added right after construction are laid out too
  // before the first one takes the focus.
  Timer1.setInterval(1);
  Timer1.setSingleShot(true);
  core::GuardedConnect(&Timer1, &QTimer::timeout, this, [this] {
    UpdateLayout();
    if (!FItems.isEmpty())
      FItems.first()->setFocus();
  });
  Timer1.start();
}

// Returns the old count as the new item's index: the third text gives 2. It runs no layout, so a
// later item gets its place at the next one.
int TKemoLIBDecisionForm::AddItem(const QString& text) {
  auto* item = new QRadioButton(text, RadioPanel);
  FItems << item;
  return static_cast<int>(FItems.size()) - 1;
}

int TKemoLIBDecisionForm::ItemIndex() const {
  for (int i = 0; i < FItems.size(); ++i)
    if (FItems[i]->isChecked())
      return i;
  return -1;
}

void TKemoLIBDecisionForm::SetItemIndex(int index) {
  for (int i = 0; i < FItems.size(); ++i)
    FItems[i]->setChecked(i == index);
}

QString TKemoLIBDecisionForm::TopText() const {
  return TopLabel->text();
}

void TKemoLIBDecisionForm::SetTopText(const QString& text) {
  TopLabel->setText(text);
  UpdateLayout();
}

void TKemoLIBDecisionForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  UpdateLayout();
}

// The choices one under the other, the text above them measured wrapped
// at the window's width; a longer word widens the window.
void TKemoLIBDecisionForm::UpdateLayout() {
  // The resize at the end comes back here through resizeEvent; the flag stops that nested pass.
  if (FLayingOut)
    return;
  FLayingOut = true;
  const QMargins margins = TopLabel->contentsMargins();
  // At the starting width of 403 the text gets 403 - 8 - 4 - 4 = 387 pixels; the 8 is the label's
  // 4 on either side.
  const int textWidth = width() - 8 - margins.left() - margins.right();
  const QRect measured = QFontMetrics(TopLabel->font())
                             .boundingRect(QRect(0, 0, textWidth, 100000),
                                           Qt::AlignLeft | Qt::TextWordWrap, TopLabel->text());
  int clientWidth = width();
  const int labelWidth = measured.width() + margins.left() + margins.right() + 8;
  // Wrapping cannot break a single long word, so the measured width may exceed the width given: a
  // word 450 wide asks for 450 + 4 + 4 + 8 = 466.
  if (labelWidth > clientWidth)
    clientWidth = labelWidth;
  const int labelHeight = measured.height() + margins.top() + margins.bottom();
  TopLabel->setWordWrap(true);
  TopLabel->setGeometry(4, 2, clientWidth - 8, labelHeight);
  int y = 4;
  for (QRadioButton* item : FItems) {
    const int height = item->sizeHint().height();
    item->setGeometry(4, y, clientWidth - 5 - 4, height);
    y += height + 2;
  }
  const int panelHeight = y + 4;
  RadioPanel->setGeometry(0, TopLabel->geometry().bottom() + 4, clientWidth, panelHeight);
  // QRect's bottom is top + height - 1, so the + 1 puts this panel directly under the one above.
  BottomPanel->setGeometry(0, RadioPanel->geometry().bottom() + 1, clientWidth, kBottomHeight);
  const int buttonHeight = std::max(22, bOK->sizeHint().height());
  const int left = (clientWidth - 193) / 2;
  bOK->setGeometry(left + 8, 8, kButtonWidth, buttonHeight);
  bCancel->setGeometry(left + 104, 8, kButtonWidth, buttonHeight);
  resize(clientWidth, BottomPanel->geometry().bottom() + 1);
  FLayingOut = false;
}

void TKemoLIBDecisionForm::OKClick() {
  if (ItemIndex() < 0) {
    MessageBoxByIcon(QStringLiteral("Nie dokonano wyboru.          "),
                     platform::MB_OK | platform::MB_ICONWARNING);
    return;
  }
  accept();
}

}  // namespace blankor::core
