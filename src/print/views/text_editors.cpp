/*
 * In-place editors that show the laid-out form text itself and borrow the editing from a hidden
 * plain text memo. A key or menu command normally brings text and selection into the memo, runs
 * there and is read back into FText, FSelStart and FSelLength. The text then goes into the element
 * on the edit page, whose recorded geometry places the caret and selection and turns mouse points
 * into text positions. Positions count a line break as two characters here and as one in the memo.
 * The number edit adds a mode in which the memo itself is shown.
 */
#include "print/views/text_editors.h"

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTimer>

#include "core/app/guarded_connect.h"
#include "formdef/engine/form_definition_model.h"
#include "formdef/figures/figure_definition.h"
#include "formdef/graphics/paint_params.h"
#include "formdef/painter/formul_design.h"
#include "formdef/painter/page_painter.h"
#include "formdef/texts/text_element.h"
#include "print/views/number_text.h"

namespace blankor::print {

using formdef::TPoint;
using formdef::TPoints;

namespace {

// Given to a copied element by SetTextElement and used by MakeOwnElement to find the element on a
// new page.
constexpr int32_t kEditElementID = 3;
constexpr int kCaretWidth = 2;

bool IsReturn(int AKey) {
  return AKey == Qt::Key_Return || AKey == Qt::Key_Enter;
}

}  // namespace

// --- THideMemo ---

THideMemo::THideMemo(QWidget* AParent) : QPlainTextEdit(AParent) {
  // Cursor keys in this widget go by visual lines. Without wrapping these are the lines of the
  // text, even at zero width.
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(0, 0, 0, 0);
  hide();
}

void THideMemo::wheelEvent(QWheelEvent* event) {
  // The event skips the edit and its panel and goes to the panel's parent; without one it is
  // dropped.
  QWidget* panel = parentWidget() == nullptr ? nullptr : parentWidget()->parentWidget();
  if (panel != nullptr && panel->parentWidget() != nullptr)
    QCoreApplication::sendEvent(panel->parentWidget(), event);
}

// --- TGorv2VCLPrecisionEdit ---

TGorv2VCLPrecisionEdit::TGorv2VCLPrecisionEdit(QWidget* AOwner) : TGorv2VCLCustomEdit(AOwner) {
  hideMemo = new THideMemo(this);
  core::GuardedConnect(hideMemo, &QPlainTextEdit::textChanged, this, [this] { MemoChanged(); });
  FPopupMenu = new TEditPopupMenuEdit(this);
  const auto item = [this](const QString& caption, void (TGorv2VCLPrecisionEdit::*command)()) {
    QAction* action = FPopupMenu->addAction(caption);
    core::GuardedConnect(action, &QAction::triggered, this,
                         [this, command] { (this->*command)(); });
    return action;
  };
  FUndo = item(QStringLiteral("Cofnij"), &TGorv2VCLPrecisionEdit::UndoEdit);
  FUsun = item(QStringLiteral("Usun"), &TGorv2VCLPrecisionEdit::DeleteSelection);
  FKopiuj = item(QStringLiteral("Kopiuj"), &TGorv2VCLPrecisionEdit::CopySelection);
  FWklej = item(QStringLiteral("Wklej"), &TGorv2VCLPrecisionEdit::PasteText);
  FWytnij = item(QStringLiteral("Wytnij"), &TGorv2VCLPrecisionEdit::CutSelection);
  FPopupMenu->addSeparator();
  FZaznaczWszystko =
      item(QStringLiteral("Zaznacz wszystko"), &TGorv2VCLPrecisionEdit::SelectAllText);
}

TGorv2VCLPrecisionEdit::~TGorv2VCLPrecisionEdit() {
  // The memo is a child widget, destroyed by the QWidget base after this class's own members.
  // Cutting its connections first keeps a late textChanged from running MemoChanged on members
  // that are gone.
  QObject::disconnect(hideMemo, nullptr, this, nullptr);
}

QString TGorv2VCLPrecisionEdit::Text() const {
  return FText.join(QStringLiteral("\r\n"));
}

QString TGorv2VCLPrecisionEdit::MemoText() const {
  return hideMemo->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

void TGorv2VCLPrecisionEdit::ReplaceText(const QString& Value) {
  const QStringList lines = SplitLines(Value);
  // One side is changed, not both. New lines go to FText and the memo waits for the next
  // WriteToHideMemo; if the lines are the same but the memo differs, the memo is rewritten, with
  // its signals blocked so that MemoChanged does not run in between.
  if (lines != FText)
    FText = lines;
  else if (MemoText() != Value) {
    const QSignalBlocker blocker(hideMemo);
    hideMemo->setPlainText(QString(Value).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  }
}

void TGorv2VCLPrecisionEdit::SetText(const QString& Value) {
  ReplaceText(Value);
  // The old caret may lie past the end of the new text, so it is clamped again before the page is
  // rebuilt.
  SetSelStart(FSelStart);
  Update();
  update();
  DoChange();
}

void TGorv2VCLPrecisionEdit::SetSelStart(int Value) {
  FSelStart = ClampTextPosition(FText, Value);
  update();
}

void TGorv2VCLPrecisionEdit::SetSelLength(int Value) {
  FSelLength = std::max(0, Value);
  update();
}

QString TGorv2VCLPrecisionEdit::SelText() const {
  return Text().mid(FSelStart, FSelLength);
}

void TGorv2VCLPrecisionEdit::SetSelText(const QString& Value) {
  QString text = Text();
  text.replace(FSelStart, FSelLength, Value);
  SetText(text);
  SetSelLength(int(Value.size()));
}

// Edits a duplicate, so Value itself keeps its text and place. The pointer is cleared before the
// old page design is dropped or replaced, because the old element belongs to that page. Null
// leaves the editor without an element but keeps FText.
void TGorv2VCLPrecisionEdit::SetTextElement(formdef::TGorv2TextElement* Value) {
  if (Value == FTextElement)
    return;
  FTextElement = nullptr;
  FOwnElement = false;
  if (Value == nullptr) {
    DropEditPageDesign();
    return;
  }
  NewEditPageDesign();
  formdef::TGorv2PageDefinition* page = PageDefinition();
  if (page == nullptr)
    return;
  auto* copy = static_cast<formdef::TGorv2TextElement*>(Value->GetDuplicate(true));
  copy->SetFormulDesign(GraphicsDefs());
  copy->SetID(kEditElementID);
  const formdef::TRect rect = copy->GetRect(formdef::TPaintParams(), true);
  // Moves the copy's top left corner to the origin: a rectangle starting at (120, 80) is moved by
  // (-120, -80).
  copy->MovePosition(TPoint(-rect.Left, -rect.Top));
  page->AddElement(copy);
  FTextElement = copy;
  FText = SplitLines(copy->Text());
  Update();
}

void TGorv2VCLPrecisionEdit::SetGorv2TextElementClass(const formdef::TGorv2BasicClass& Value) {
  FGorv2TextElementClass = Value;
  // An element made from the former class is dropped, and the next Update makes one of the new
  // class. A copy set by SetTextElement stays.
  if (FOwnElement) {
    FTextElement = nullptr;
    FOwnElement = false;
    DropEditPageDesign();
  }
}

void TGorv2VCLPrecisionEdit::SetTextRect(const formdef::TRect& Value) {
  if (Value == FTextRect)
    return;
  FTextRect = Value;
  Update();
  update();
}

void TGorv2VCLPrecisionEdit::UpdateEditPage() {
  // The class counts only while no element is set. An element made here is reshaped at each
  // update; a copied one keeps its own font and rectangle and just takes the text.
  if (FTextElement == nullptr && !FGorv2TextElementClass.isEmpty())
    MakeOwnElement();
  if (FOwnElement)
    ShapeOwnElement();
  else if (FTextElement != nullptr)
    FTextElement->SetText(Text());
}

void TGorv2VCLPrecisionEdit::MakeOwnElement() {
  const QString key = formdef::GraphicsRegister().KeyNameByClass(FGorv2TextElementClass);
  if (key.isEmpty())
    return;
  NewEditPageDesign(key);
  formdef::TGorv2PageDefinition* page = PageDefinition();
  // The cast gives null when the page has no such element or one that is no text element.
  // FOwnElement then stays false, and the next update tries again.
  FTextElement = page == nullptr
                     ? nullptr
                     : dynamic_cast<formdef::TGorv2TextElement*>(page->ElementByID(kEditElementID));
  FOwnElement = FTextElement != nullptr;
}

// The element takes the editor's font, the text rectangle (or the client
// area) from (0,0), the line count, alignment and margin, and the text.
void TGorv2VCLPrecisionEdit::ShapeOwnElement() {
  FTextElement->SetFontName(font().family());
  formdef::TFontStyles styles;
  styles.setFlag(formdef::TFontStyle::fsBold, font().bold());
  styles.setFlag(formdef::TFontStyle::fsItalic, font().italic());
  styles.setFlag(formdef::TFontStyle::fsUnderline, font().underline());
  styles.setFlag(formdef::TFontStyle::fsStrikeOut, font().strikeOut());
  FTextElement->SetFontStyles(styles);
  const formdef::TRect area =
      FTextRect.IsEmpty() ? DPToLP(formdef::TRect{0, 0, width(), height()}) : FTextRect;
  FTextElement->SetXY({TPoint(0, 0), TPoint(area.Width(), area.Height())});
  FTextElement->SetDefLineCount(FDefLineCount);
  const int pixels = QFontInfo(font()).pixelSize();
  // The font height is a distance, so the converted origin is subtracted; any offset in DPToLP
  // cancels out.
  FTextElement->SetFontHeight(DPToLP(TPoint(0, pixels)).y() - DPToLP(TPoint(0, 0)).y());
  FTextElement->SetAlign(FTextAlign);
  // The margin goes on the side the text is aligned to; centred text gets none.
  switch (FTextAlign) {
    case formdef::TGorv2TextAlign::ata_Left:
    case formdef::TGorv2TextAlign::ata_Justify:
      FTextElement->SetMargin(formdef::TGorv2Margins::mLeft, FTextMargin);
      break;
    case formdef::TGorv2TextAlign::ata_Right:
    case formdef::TGorv2TextAlign::ata_Decimal:
      FTextElement->SetMargin(formdef::TGorv2Margins::mRight, FTextMargin);
      break;
    case formdef::TGorv2TextAlign::ata_Center:
      break;
  }
  FTextElement->SetText(Text());
}

void TGorv2VCLPrecisionEdit::Update() {
  // The element must hold the new text before the painter updates from the page.
  UpdateEditPage();
  if (formdef::TGorv2PagePainter* painter = PagePainter())
    painter->Update();
}

int32_t TGorv2VCLPrecisionEdit::TextAngle() const {
  return (FTextElement == nullptr ? 0 : FTextElement->Angle()) + RotateAngle();
}

TPoint TGorv2VCLPrecisionEdit::Unturned(TPoint APoint) const {
  // Undoes Turned in reverse order: first the edit's rotation about the origin, then the element's
  // about its first point. The two centres differ, so swapping the steps would give another point.
  if (RotateAngle() != 0)
    formdef::RotatePoint(APoint, TPoint(0, 0), -RotateAngle());
  if (FTextElement != nullptr && FTextElement->Angle() != 0 && !FTextElement->XY().isEmpty())
    formdef::RotatePoint(APoint, FTextElement->XY().first(), -FTextElement->Angle());
  return APoint;
}

TPoint TGorv2VCLPrecisionEdit::Turned(TPoint APoint) const {
  if (FTextElement != nullptr && FTextElement->Angle() != 0 && !FTextElement->XY().isEmpty())
    formdef::RotatePoint(APoint, FTextElement->XY().first(), FTextElement->Angle());
  if (RotateAngle() != 0)
    formdef::RotatePoint(APoint, TPoint(0, 0), RotateAngle());
  return APoint;
}

QList<TLineGeometry> TGorv2VCLPrecisionEdit::LineGeometries() {
  QList<TLineGeometry> lines;
  if (FTextElement == nullptr)
    return lines;
  EnsureRecorded();
  const bool turned = TextAngle() != 0 && FTextElement->Angle() != 0;
  for (int32_t i = 0; i < FTextElement->LineCount(); ++i) {
    TLineGeometry line{FTextElement->GetLinePosition(i), FTextElement->GetCharPosition(i),
                       FTextElement->GetArrayPitch(i)};
    // Line starts are turned back so that they can be compared with points from Unturned.
    if (turned && !FTextElement->XY().isEmpty())
      formdef::RotatePoint(line.Start, FTextElement->XY().first(), -FTextElement->Angle());
    lines.append(line);
  }
  return lines;
}

TPoint TGorv2VCLPrecisionEdit::CalcPointFromTextPosition(int APosition) {
  const QList<TLineGeometry> lines = LineGeometries();
  if (lines.isEmpty())
    return Turned(TPoint(0, 0));
  TLineColumn at = LineAndColumn(FText, APosition);
  // The layout may have fewer lines than FText, so the index is held to the laid-out ones.
  at.Line = std::clamp(at.Line, 0, int(lines.size()) - 1);
  const int right = FTextElement->GetRect(formdef::TPaintParams(), false).Right;
  return Turned(PointInLine(lines[at.Line], at.Column, right));
}

int TGorv2VCLPrecisionEdit::CalcTextLineFromPoint(TPoint APoint) {
  return LineFromY(LineGeometries(), Unturned(APoint).y());
}

int TGorv2VCLPrecisionEdit::CalcTextLineFromTextPosition(int APosition) const {
  return LineFromTextPosition(FText, APosition);
}

int TGorv2VCLPrecisionEdit::CalcTextPositionFromPoint(TPoint APoint) {
  const QList<TLineGeometry> lines = LineGeometries();
  if (lines.isEmpty())
    return 0;
  const int line = std::min(CalcTextLineFromPoint(APoint), int(lines.size()) - 1);
  // A laid-out line that FText lacks counts as empty and gives column 0. With "ab" and "c", a
  // click right of "c" gives 4 + 1 = 5.
  const int length = int(FText.value(line).size());
  // An empty line's position is its start, after the lines above it.
  return LineStart(FText, line) + ColumnFromX(lines[line], length, Unturned(APoint).x());
}

int32_t TGorv2VCLPrecisionEdit::CalcFontHeight() const {
  if (FTextElement == nullptr)
    return 0;
  const int32_t height = FTextElement->GetRect(formdef::TPaintParams(), false).Height();
  const int32_t lineCount = FTextElement->LineCount();
  const int32_t defLines = FTextElement->DefLineCount();
  int32_t font = FTextElement->FontHeight();
  if (font == 0 && defLines > 0)
    font = height / defLines;
  // More lines than the default shrink the font in proportion. A height of 60 with 2 default lines
  // and no set font gives 30; a third line makes it 30 * 2 / 3 = 20.
  if (lineCount > defLines && lineCount > 0)
    font = font * defLines / lineCount;
  return font;
}

int32_t TGorv2VCLPrecisionEdit::CalcLineHeight() const {
  if (FTextElement == nullptr)
    return 0;
  // The rectangle is divided by the larger of the actual and default line counts. Height 59 counts
  // as 60: 3 lines with 2 default lines give 20, a single line gives 30.
  int32_t height = FTextElement->GetRect(formdef::TPaintParams(), false).Height() + 1;
  const int32_t lineCount = FTextElement->LineCount();
  const int32_t defLines = FTextElement->DefLineCount();
  if (lineCount > defLines && lineCount > 0)
    height /= lineCount;
  else if (defLines > 0)
    height /= defLines;
  return height;
}

void TGorv2VCLPrecisionEdit::ApplyMemoSelection() {
  QTextCursor cursor = hideMemo->textCursor();
  // The first call sets the anchor and the second stretches the selection, so the memo's own
  // cursor stands at the selection's end.
  cursor.setPosition(ToMemoPosition(FText, FSelStart));
  cursor.setPosition(ToMemoPosition(FText, FSelStart + FSelLength), QTextCursor::KeepAnchor);
  hideMemo->setTextCursor(cursor);
}

void TGorv2VCLPrecisionEdit::WriteToHideMemo() {
  // The memo is rewritten only when its text differs, since setPlainText clears the undo history.
  // It also puts the cursor at 0; with signals on, MemoChanged would read that back over
  // FSelStart. So the selection is restored first and MemoChanged called by hand afterwards.
  if (MemoText() != Text()) {
    {
      const QSignalBlocker blocker(hideMemo);
      hideMemo->setPlainText(FText.join(u'\n'));
      ApplyMemoSelection();
    }
    MemoChanged();
  } else
    ApplyMemoSelection();
}

void TGorv2VCLPrecisionEdit::ReadFromHideMemo() {
  const QString memo = MemoText();
  // The text comes first, because the memo's positions are converted by the lines in FText.
  if (memo != Text())
    SetText(memo);
  const QTextCursor cursor = hideMemo->textCursor();
  const int start = FromMemoPosition(FText, cursor.selectionStart());
  FSelStart = ClampTextPosition(FText, start);
  // Both ends are converted before subtracting, as breaks inside the selection count double here:
  // all of "ab" and "c" is 4 characters in the memo and 5 in the text.
  SetSelLength(FromMemoPosition(FText, cursor.selectionEnd()) - start);
  Update();
}

void TGorv2VCLPrecisionEdit::MemoChanged() {
  ReadFromHideMemo();
  DoChange();
}

// Runs a command on a memo that holds the current text and selection. Edits come back through
// textChanged already; the last read is needed for commands that change just the selection, such
// as selectAll.
void TGorv2VCLPrecisionEdit::RunOnMemo(const std::function<void(QPlainTextEdit&)>& ACommand) {
  WriteToHideMemo();
  ACommand(*hideMemo);
  ReadFromHideMemo();
}

void TGorv2VCLPrecisionEdit::DeleteSelection() {
  RunOnMemo([](QPlainTextEdit& memo) { memo.textCursor().removeSelectedText(); });
}

void TGorv2VCLPrecisionEdit::CopySelection() {
  RunOnMemo(&QPlainTextEdit::copy);
}

void TGorv2VCLPrecisionEdit::CutSelection() {
  RunOnMemo(&QPlainTextEdit::cut);
}

void TGorv2VCLPrecisionEdit::PasteText() {
  RunOnMemo(&QPlainTextEdit::paste);
}

void TGorv2VCLPrecisionEdit::SelectAllText() {
  RunOnMemo(&QPlainTextEdit::selectAll);
}

void TGorv2VCLPrecisionEdit::UndoEdit() {
  // There is no WriteToHideMemo first, because a rewrite of the memo would clear the history that
  // undo needs.
  hideMemo->undo();
  ReadFromHideMemo();
}

TEditPopupMenuEdit* TGorv2VCLPrecisionEdit::PreparedMenu() {
  const QMimeData* clipboard = QApplication::clipboard()->mimeData();
  FUndo->setEnabled(hideMemo->document()->isUndoAvailable());
  FUsun->setEnabled(FSelLength != 0);
  FKopiuj->setEnabled(FSelLength != 0);
  FWklej->setEnabled(clipboard != nullptr && clipboard->hasText());
  FWytnij->setEnabled(FSelLength != 0);
  FZaznaczWszystko->setEnabled(!Text().isEmpty());
  return FPopupMenu;
}

bool TGorv2VCLPrecisionEdit::ReturnAllowed() const {
  if (FTextElement == nullptr || FTextElement->MaxLines() == 0)
    return true;
  // MaxLines 0 sets no limit. An empty text counts as one line, so with MaxLines 2 the first
  // Return is allowed and the next refused.
  return std::max<qsizetype>(1, FText.size()) < FTextElement->MaxLines();
}

bool TGorv2VCLPrecisionEdit::ForwardsToView(int AKey) const {
  if (AKey == Qt::Key_Tab || AKey == Qt::Key_Backtab || AKey == Qt::Key_PageUp ||
      AKey == Qt::Key_PageDown)
    return true;
  // Up and Down leave the editor only when there is no other line to move to.
  const bool oneLine = FTextElement == nullptr || FTextElement->LineCount() <= 1;
  return oneLine && (AKey == Qt::Key_Up || AKey == Qt::Key_Down);
}

void TGorv2VCLPrecisionEdit::SendToMemo(QKeyEvent* event) {
  // A key the memo ignores is passed on by Qt to its parent, this edit. The flag lets the key
  // handlers stop it there instead of sending it round again; restoring the former value keeps
  // nested calls right.
  const bool wasSending = std::exchange(FSendingToMemo, true);
  QCoreApplication::sendEvent(hideMemo, event);
  FSendingToMemo = wasSending;
}

void TGorv2VCLPrecisionEdit::keyPressEvent(QKeyEvent* event) {
  // What the memo leaves comes back here as its parent; it goes no further.
  if (FSendingToMemo)
    return event->accept();
  WriteToHideMemo();
  if (ForwardsToView(event->key())) {
    SendToView(event);
    return;
  }
  if (FTextElement == nullptr)
    return;
  if (IsReturn(event->key()) && !ReturnAllowed()) {
    QApplication::beep();
    return;
  }
  const int maxChars = FTextElement->MaxChars();
  // Only a printable key with nothing selected is held to MaxChars. Backspace, cursor keys and
  // typing over a selection pass.
  const bool adds = !event->text().isEmpty() && event->text()[0].isPrint() && FSelLength == 0;
  if (maxChars > 0 && adds && Text().size() - 2 * (FText.size() - 1) >= maxChars)
    return;
  SendToMemo(event);
  if (!hasFocus() && focusPolicy() != Qt::NoFocus)
    setFocus();
  ReadFromHideMemo();
}

void TGorv2VCLPrecisionEdit::keyReleaseEvent(QKeyEvent* event) {
  if (FSendingToMemo)
    return event->accept();
  SendToMemo(event);
}

int TGorv2VCLPrecisionEdit::PositionAt(QPoint ADevicePoint) {
  return CalcTextPositionFromPoint(DPToLP(ADevicePoint));
}

void TGorv2VCLPrecisionEdit::mousePressEvent(QMouseEvent* event) {
  // Set by a double click and cleared by the release of the left button, so that a press in
  // between does not undo the word selection.
  if (FDbClick)
    return;
  if (isEnabled() && !hasFocus()) {
    FMouseFocused = true;
    setFocus(Qt::MouseFocusReason);
  }
  if (event->button() == Qt::LeftButton) {
    FZaznaczanie = true;
    SetSelLength(0);
    SetSelStart(PositionAt(event->position().toPoint()));
    FZazStart = FSelStart;
  } else if (event->button() == Qt::RightButton)
    PreparedMenu()->popup(event->globalPosition().toPoint());
}

void TGorv2VCLPrecisionEdit::mouseMoveEvent(QMouseEvent* event) {
  if (!FZaznaczanie)
    return;
  const int position = PositionAt(event->position().toPoint());
  // FZazStart stays fixed while FSelStart must be the lower end. With the anchor at 5, position 2
  // gives start 2 and length 3, and position 8 gives start 5 and length 3.
  if (position < FZazStart) {
    SetSelLength(FZazStart - position);
    SetSelStart(position);
  } else {
    SetSelStart(FZazStart);
    SetSelLength(position - FZazStart);
  }
}

void TGorv2VCLPrecisionEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    FZaznaczanie = false;
    FDbClick = false;
  }
}

void TGorv2VCLPrecisionEdit::mouseDoubleClickEvent(QMouseEvent*) {
  // The press that began the double click has already put the caret under the mouse. WordAt
  // returns the start in Line and the length in Column.
  const TLineColumn word = WordAt(Text(), FSelStart);
  SetSelStart(word.Line);
  SetSelLength(word.Column);
  FDbClick = true;
}

void TGorv2VCLPrecisionEdit::focusInEvent(QFocusEvent* event) {
  TGorv2VCLCustomEdit::focusInEvent(event);
  if (!FMouseFocused) {
    SetSelLength(FSelLength);
    SetSelStart(FSelStart);
  }
}

void TGorv2VCLPrecisionEdit::resizeEvent(QResizeEvent* event) {
  TGorv2VCLCustomEdit::resizeEvent(event);
  SetSelStart(FSelStart);
}

void TGorv2VCLPrecisionEdit::PaintOver(QPainter& APainter) {
  if (FSelLength > 0 && (!FHideSelection || hasFocus()))
    PaintSelection(APainter);
  if (hasFocus())
    PaintCaret(APainter);
}

void TGorv2VCLPrecisionEdit::PaintSelection(QPainter& APainter) {
  const int first = LineAndColumn(FText, FSelStart).Line;
  const int last = LineAndColumn(FText, FSelStart + FSelLength).Line;
  APainter.save();
  APainter.setPen(Qt::NoPen);
  APainter.setBrush(palette().color(QPalette::Highlight));
  // Source OR NOT destination: white paper takes the highlight colour and black text turns white,
  // so the text stays readable under a band painted over it.
  APainter.setCompositionMode(QPainter::RasterOp_SourceOrNotDestination);
  for (int line = first; line <= last; ++line) {
    const int from = std::max(FSelStart, LineStart(FText, line));
    const int to =
        std::min(FSelStart + FSelLength, LineStart(FText, line) + int(FText.value(line).size()));
    // A band with selected text below it takes the full line height to reach the next one;
    // otherwise the font height is enough.
    const bool bandToNext = line < last && !FText.value(line + 1).isEmpty();
    const int32_t height = bandToNext ? CalcLineHeight() : CalcFontHeight();
    // The height is added in the unturned frame, where down is plain y, and the corners are turned
    // afterwards. Thus the band follows rotated text.
    const TPoint start = Unturned(CalcPointFromTextPosition(from));
    const TPoint end = Unturned(CalcPointFromTextPosition(to));
    const TPoints outline{Turned(start), Turned(end), Turned(end + TPoint(0, height)),
                          Turned(start + TPoint(0, height))};
    APainter.drawPolygon(QPolygon(LPToDP(outline)));
  }
  APainter.restore();
}

void TGorv2VCLPrecisionEdit::PaintCaret(QPainter& APainter) {
  const TPoint top = Unturned(CalcPointFromTextPosition(FSelStart));
  QPoint from = LPToDP(Turned(top));
  const QPoint to = LPToDP(Turned(top + TPoint(0, CalcFontHeight())));
  // Keeps the caret, two pixels wide, inside the right edge when it stands at the end of a full
  // line.
  if (from.x() >= width() - 1)
    from.rx() = width() - 2;
  APainter.save();
  APainter.setPen(QPen(palette().color(QPalette::Text), kCaretWidth));
  APainter.drawLine(from, QPoint(std::min(to.x(), width() - 2), to.y()));
  APainter.restore();
}

// --- TGorv2VCLFloatEdit ---

TGorv2VCLFloatEdit::TGorv2VCLFloatEdit(QWidget* AOwner) : TGorv2VCLPrecisionEdit(AOwner) {}

void TGorv2VCLFloatEdit::SetText(const QString& Value) {
  if (Value == Text())
    return;
  // While the memo is shown, the page just follows the text: the caret is not moved and no change
  // is reported from here.
  if (FStdEdit) {
    ReplaceText(Value);
    Update();
    return;
  }
  TGorv2VCLPrecisionEdit::SetText(Value);
  // The switch waits for the event loop, so the caller of SetText finishes before the memo is
  // refilled and shown. FSwitchPosted keeps several changes in a row from queuing it more than
  // once.
  if (!IsNumberText(Value) && !FSwitchPosted) {
    FSwitchPosted = true;
    core::GuardedSingleShot(0, this, [this] {
      FSwitchPosted = false;
      WriteToHideMemo();
      SetStdEdit(true);
    });
  }
}

void TGorv2VCLFloatEdit::SetStdEdit(bool Value) {
  if (Value == FStdEdit)
    return;
  FStdEdit = Value;
  THideMemo* memo = HideMemo();
  // Puts the memo back into the hidden state that its constructor sets up.
  if (!Value) {
    memo->hide();
    memo->setGeometry(0, 0, 0, 0);
    memo->setFocusPolicy(Qt::NoFocus);
    return;
  }
  QPalette colours = memo->palette();
  colours.setColor(QPalette::Base, ColorEdit());
  memo->setPalette(colours);
  memo->setFrameShape(QFrame::Box);
  memo->setFrameShadow(QFrame::Sunken);
  const formdef::TRect client = ClientRect();
  memo->setGeometry(client.Left, client.Top, client.Width(), client.Height());
  if (formdef::TGorv2TextElement* element = TextElement()) {
    QFont font(element->FontName());
    // The frame and geometry must be set before this, as contentsRect depends on both. A contents
    // height of 20 gives 18 pixels; the lower limit of 1 is there because a pixel size must be
    // positive.
    font.setPixelSize(std::max(1, memo->contentsRect().height() - 2));
    memo->setFont(font);
  }
  memo->setFocusPolicy(Qt::StrongFocus);
  memo->show();
  WriteToHideMemo();
  // The visible memo takes over the focus, so typing goes straight into it and returns through
  // textChanged.
  if (hasFocus())
    memo->setFocus();
}

void TGorv2VCLFloatEdit::keyPressEvent(QKeyEvent* event) {
  // "=" opens the memo and is used up by that; the character is not entered.
  if (event->text() == QStringLiteral("=")) {
    SetStdEdit(true);
    return;
  }
  TGorv2VCLPrecisionEdit::keyPressEvent(event);
}

void TGorv2VCLFloatEdit::resizeEvent(QResizeEvent* event) {
  TGorv2VCLPrecisionEdit::resizeEvent(event);
  // Only a shown memo follows the client area; a hidden one keeps its zero size.
  if (FStdEdit) {
    const formdef::TRect client = ClientRect();
    HideMemo()->setGeometry(client.Left, client.Top, client.Width(), client.Height());
  }
}

}  // namespace blankor::print
