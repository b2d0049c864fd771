/*
 * Builds one attachment row: the count panel, the kind's text and the part of the form's title
 * that the text does not already say. User changes in the count panel are passed on through
 * OnChange with the row itself as argument. The row keeps a reference to its record, which
 * therefore has to outlive it.
 */
#include "dialogs/attachment_row.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>

#include "core/text/name_templates.h"

using namespace Qt::StringLiterals;

namespace blankor::dialogs {
namespace {

constexpr int kLabelGap = 2;

// How many leading characters of `text` the common beginning with `other`
// covers, letter case aside; a blank that does not match is stepped over,
// the text's before the other's.
qsizetype CommonBeginning(const QString& text, const QString& other) {
  qsizetype i = 0;
  qsizetype j = 0;
  const qsizetype steps = std::min(text.size(), other.size());
  for (qsizetype step = 0; step < steps && i < text.size() && j < other.size(); ++step) {
    if (text[i].toLower() == other[j].toLower()) {
      ++i;
      ++j;
    } else if (text[i] == u' ') {
      ++i;
    } else if (other[j] == u' ') {
      ++j;
    } else {
      break;
    }
  }
  return i;
}

bool StartsAsTitle(QChar c) {
  // Digits and letters such as "Ś" fall outside these codes, so a tail that begins with one gets
  // no dash.
  const char16_t code = c.unicode();
  return code == u'(' || (code >= 65 && code <= 91) || (code >= 97 && code <= 123);
}

}  // namespace

QString AttachmentTitleTail(const QString& title, const QString& shortTitle,
                            const QString& rowText) {
  // Both cuts are needed because the row's text may differ from the short title. "ZN Income
  // details" with "ZN" for both loses "ZN" in the first cut and nothing in the second, giving " -
  // Income details".
  QString tail = title.mid(CommonBeginning(title, shortTitle)).trimmed();
  tail = tail.mid(CommonBeginning(tail, rowText)).trimmed();
  if (!tail.isEmpty() && StartsAsTitle(tail[0]))
    return u" - "_s + tail;
  return tail;
}

TMainPanel::TMainPanel(TRListaDokumentowDoZalaczenia& R, bool oneAppend, QWidget* parent)
    : QFrame(parent),
      FR(R),
      FPanelIlosci(new TPanelIlosci(R, oneAppend, this)),
      FLabel(new QLabel(this)),
      FLabel2(new QLabel(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(kLabelGap);
  layout->addWidget(FPanelIlosci, 0, Qt::AlignLeft | Qt::AlignVCenter);
  layout->addWidget(FLabel, 0, Qt::AlignVCenter);
  layout->addWidget(FLabel2, 1, Qt::AlignVCenter);

  FLabel->setTextFormat(Qt::PlainText);
  FLabel->setText(core::NameFromTemplate(R.Opis.trimmed(), 0));
  FLabel2->setTextFormat(Qt::PlainText);
  FLabel2->setWordWrap(true);
  // Lets the layout squeeze this label and wrap its text instead of widening the row.
  FLabel2->setMinimumWidth(1);
  // Reads the first label's text, so that label has to be filled before this.
  if (R.param)
    FLabel2->setText(
        AttachmentTitleTail(R.param->GetTitle(), R.param->GetShortTitle(), FLabel->text()));
  if (!R.Unavailable.isEmpty()) {
    FLabel2->setText(u" - niedostępny: "_s + R.Unavailable);
    setToolTip(R.Unavailable);
  }
  if (R.Gray) {
    for (QLabel* label : {FLabel, FLabel2}) {
      label->setStyleSheet(u"color: gray"_s);
      label->setFont(font());
    }
  }
  FPanelIlosci->OnChange = [this] {
    if (OnChange)
      OnChange(this);
  };
  SetRowEnabled(true);
}

void TMainPanel::SetRowEnabled(bool enabled) {
  // Unavailability wins over the caller, so enabling all rows at once cannot revive this one.
  enabled = enabled && FR.Unavailable.isEmpty();
  setEnabled(enabled);
  FPanelIlosci->SetControlsEnabled(enabled);
  FLabel->setEnabled(enabled);
  FLabel2->setEnabled(enabled);
}

void TMainPanel::SetLabelStart(int x) {
  // Never narrower than the boxes need: with x = 60 and a natural width of 40 the panel is 60
  // wide, with x = 30 it stays at 40.
  FPanelIlosci->setFixedWidth(std::max(x, FPanelIlosci->NaturalWidth()));
}

}  // namespace blankor::dialogs
