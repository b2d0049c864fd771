/*
 * Edits a number field through the text editor it is built on, regrouping thousands as the user
 * types. A change in the memo only arms a short timer; its handler regroups the text and then
 * passes the change to the base editor. Entering the field gives its labels the editor's
 * separators, and leaving it, moving to another field or destroying the editor puts the recorded
 * ones back. Certain texts and keys switch to text mode, where the memo itself is shown over the
 * field.
 */
#include "docview/editors/number_editors.h"

#include <QGraphicsProxyWidget>

#include "core/app/guarded_connect.h"
#include "core/text/number_texts.h"
#include "docview/editors/number_typing.h"
#include "docview/view/graphic_shapes.h"

namespace blankor::docview {
namespace {

// The memo's font height in text mode, of the text shape's height.
constexpr qreal kTextModeFontScale = 0.75;
constexpr qreal kPointsPerInch = 72;

std::unique_ptr<QTimer> OneShot(QObject* context, int ms, std::function<void()> handler) {
  auto timer = std::make_unique<QTimer>();
  timer->setSingleShot(true);
  timer->setInterval(ms);
  core::GuardedConnect(timer.get(), &QTimer::timeout, context, std::move(handler));
  timer->start();
  return timer;
}

// A timer may be freed from its own handler only after it has returned.
void Free(std::unique_ptr<QTimer>& timer) {
  // The release empties the pointer at once, so a new timer can be armed before the old one is
  // deleted.
  if (timer)
    timer.release()->deleteLater();
}

}  // namespace

TMainCurrencyEditor::TMainCurrencyEditor(const TFieldEditorArgs& args) : TMainTextEditor(args) {}

TMainCurrencyEditor::~TMainCurrencyEditor() {
  RestoreMemoLabels(FieldRect());
}

void TMainCurrencyEditor::ShowEditorSeparators(TFieldRectangle* rectangle) {
  if (rectangle == nullptr)
    return;
  for (const IntfPtr<IElementGraficzny>& element : rectangle->GraphicElements())
    if (auto* label = dynamic_cast<TMemoLabel*>(element.get())) {
      label->SetThousandChar(MainThousandSeparator());
      label->SetDecimalChar(MainDecimalSeparator());
    }
}

void TMainCurrencyEditor::RestoreMemoLabels(TFieldRectangle* rectangle) {
  // A null decimal character means no label was recorded, so there is nothing to put back.
  if (rectangle == nullptr || FMemoLabelOrgDecimalChar.isNull())
    return;
  for (const IntfPtr<IElementGraficzny>& element : rectangle->GraphicElements())
    if (auto* label = dynamic_cast<TMemoLabel*>(element.get())) {
      label->SetThousandChar(FMemoLabelOrgThousandChar);
      label->SetDecimalChar(FMemoLabelOrgDecimalChar);
    }
}

void TMainCurrencyEditor::SetFieldRect(TFieldRectangle* Value) {
  // Runs before the base call, while FieldRect() is still the old field; clearing the mark next
  // keeps its separators from reaching a new field without labels.
  RestoreMemoLabels(FieldRect());
  FMemoLabelOrgDecimalChar = QChar();
  TMainTextEditor::SetFieldRect(Value);
  if (Value == nullptr)
    return;
  for (const IntfPtr<IElementGraficzny>& element : Value->GraphicElements())
    if (auto* label = dynamic_cast<TMemoLabel*>(element.get())) {
      FMemoLabelOrgThousandChar = label->ThousandChar();
      FMemoLabelOrgDecimalChar = label->DecimalChar();
      break;
    }
}

void TMainCurrencyEditor::Load(bool noSetFocus) {
  SetTextMode(false);
  TMainTextEditor::Load(noSetFocus);
  if (Memo() != nullptr && TextNeedsTextMode(Memo()->Text()))
    SetTextMode(true);
  // The loaded text is the baseline that tells whether the first change made the text longer.
  FLastText = Memo() != nullptr ? Memo()->Text() : QString();
}

void TMainCurrencyEditor::LayoutKeyDown(int& Key, QChar& KeyChar, Qt::KeyboardModifiers Shift) {
  // Tests the key as typed, before DecimalKey may replace it, and switches mode before the base
  // handles it.
  if (!FTextMode && KeyNeedsTextMode(KeyChar, MainDecimalSeparator(), MainThousandSeparator()))
    SetTextMode(true);
  KeyChar = DecimalKey(KeyChar, MainDecimalSeparator(), MainThousandSeparator());
  TMainTextEditor::LayoutKeyDown(Key, KeyChar, Shift);
}

void TMainCurrencyEditor::EditChange() {
  // Changes that arrive while the timer is pending share its single run.
  if (!ChangeTimer)
    ChangeTimer = OneShot(this, 1, [this] { FormatNumberText(false); });
}

void TMainCurrencyEditor::FlushTyping() {
  if (ChangeTimer)
    FormatNumberText(false);
  TMainTextEditor::FlushTyping();
}

bool TMainCurrencyEditor::TypingPending() const {
  return ChangeTimer || TMainTextEditor::TypingPending();
}

void TMainCurrencyEditor::FormatNumberText(bool fromRepeatTimer) {
  // Freeing both timers lets the next change arm a new one, and restarts the regrouping delay
  // after each deletion.
  Free(ChangeTimer);
  Free(RepeatTimer);
  TMainMemo* memo = Memo();
  TFieldRectangle* rectangle = FieldRect();
  if (memo == nullptr || rectangle == nullptr)
    return;
  // Going from "1234" to "12345" is 5 characters against 4, so it is regrouped now; replacing a
  // digit keeps the length and waits for the repeat timer, as a deletion does.
  const bool grown = fromRepeatTimer || FLastText.size() < memo->Text().size();
  if (grown && (FTextMode || !rectangle->IsCellLabel())) {
    calc::IPelvor_DataField* field = DataField();
    if (IsEditorFocused() && field != nullptr && !field->IsAdder()) {
      // The handler is off while setPlainText runs, so regrouping is not taken for another change
      // by the user.
      auto onChange = std::move(memo->OnChange);
      memo->OnChange = nullptr;
      int32_t caret = memo->SelStart();
      const QString grouped = core::GroupThousandsInTextEx(memo->Text(), MainDecimalSeparator(),
                                                           MainThousandSeparator(), true, caret);
      if (grouped != memo->Text()) {
        memo->setPlainText(grouped);
        if (caret >= 0)
          memo->SetCaretPosition(caret);
      }
      memo->OnChange = std::move(onChange);
    }
  } else if (!grown) {
    RepeatTimer = OneShot(this, kRegroupDelayMs, [this] { FormatNumberText(true); });
  }
  // Called on the base by name, since this class's own EditChange would only arm the timer again.
  TMainTextEditor::EditChange();
  FLastText = memo->Text();
  UpdateCaret();
}

void TMainCurrencyEditor::SetTextMode(bool Value) {
  if (Value == FTextMode)
    return;
  FTextMode = Value;
  TMainMemo* memo = Memo();
  if (memo == nullptr)
    return;
  if (!Value) {
    ShowMemoOverField(false);
    StartCaretTimer();
    return;
  }
  // Read before the memo is shown and focused, and set again once both are done.
  const int start = memo->SelStart();
  const int length = memo->SelLength();
  UpdateFillRect();
  TFieldRectangle* rectangle = FieldRect();
  if (rectangle != nullptr && rectangle->FillRect() != nullptr)
    memo->SetBackgroudColor(rectangle->BackgroundColor());
  ShowMemoOverField(true);
  if (ITextShape* shape = TextShape()) {
    QFont font = shape->GetFont();
    // Pixels to points: a shape 20 high at 96 dpi gives 0.75 * 20 * 72 / 96 = 11.25 points.
    font.setPointSizeF(kTextModeFontScale * shape->GetHeight() * kPointsPerInch /
                       memo->logicalDpiY());
    memo->setFont(font);
    QPalette colours = memo->palette();
    colours.setColor(QPalette::Text, ToQColor(shape->GetFill().Color()));
    memo->setPalette(colours);
  }
  UpdateCaret();
  if (MemoProxy() != nullptr)
    MemoProxy()->setFocus(Qt::OtherFocusReason);
  memo->setFocus(Qt::OtherFocusReason);
  memo->ShowCaretProc();
  memo->SetSelection(start, length);
  memo->ScrollToCaret();
  StartCaretTimer();
}

void TMainCurrencyEditor::EditEnter() {
  ShowEditorSeparators(FieldRect());
  // The focus also comes back after a menu or another window: what was
  // typed then stays.
  if (!Modified())
    Load(true);
  TMainTextEditor::EditEnter();
}

void TMainCurrencyEditor::EditExit() {
  // Pending typing is formatted before the base handles the exit, and the labels get their own
  // separators back last.
  FormatNumberText(false);
  TMainTextEditor::EditExit();
  RestoreMemoLabels(FieldRect());
}

}  // namespace blankor::docview
