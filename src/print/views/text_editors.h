// The in-place editors of text, date and number fields: the field's own
// text element shown on a private page exactly as printed, the caret and
// selection drawn over it, and the keyboard editing done by a hidden memo
// whose text and selection are mirrored before and after every key. The
// float editor turns into a plain visible edit box for anything but a
// number.
#pragma once

#include <cstdint>
#include <functional>

#include <QMenu>
#include <QPlainTextEdit>
#include <QStringList>

#include "formdef/engine/engine_types.h"
#include "print/views/custom_edit.h"
#include "print/views/text_caret.h"

namespace blankor::formdef {
class TGorv2TextElement;
}

namespace blankor::print {

// Does the editing for the editor, unseen; the wheel goes to the view.
class THideMemo : public QPlainTextEdit {
 public:
  explicit THideMemo(QWidget* AParent);

 protected:
  void wheelEvent(QWheelEvent* event) override;
};

class TEditPopupMenuEdit : public QMenu {
 public:
  explicit TEditPopupMenuEdit(QWidget* AParent) : QMenu(AParent) {}
};

class TGorv2VCLPrecisionEdit : public TGorv2VCLCustomEdit {
 public:
  explicit TGorv2VCLPrecisionEdit(QWidget* AOwner = nullptr);
  ~TGorv2VCLPrecisionEdit() override;

  // Lines joined with CR LF, no break after the last.
  QString Text() const override;
  void SetText(const QString& Value) override;
  int SelStart() const { return FSelStart; }
  void SetSelStart(int Value);
  int SelLength() const { return FSelLength; }
  void SetSelLength(int Value);
  QString SelText() const;
  void SetSelText(const QString& Value);
  const QStringList& Lines() const { return FText; }
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool Value) { FHideSelection = Value; }

  // The private copy after set-up, or the element the editor made.
  formdef::TGorv2TextElement* TextElement() const { return FTextElement; }
  // Copies the element onto the private page at (0,0).
  void SetTextElement(formdef::TGorv2TextElement* Value);
  void Update();

  // Without an element given, the editor makes its own of this class of
  // text element (its class name), shaped by the settings below.
  const formdef::TGorv2BasicClass& Gorv2TextElementClass() const { return FGorv2TextElementClass; }
  void SetGorv2TextElementClass(const formdef::TGorv2BasicClass& Value);
  int32_t DefLineCount() const { return FDefLineCount; }
  void SetDefLineCount(int32_t Value) { FDefLineCount = Value; }
  formdef::TGorv2TextAlign TextAlign() const { return FTextAlign; }
  void SetTextAlign(formdef::TGorv2TextAlign Value) { FTextAlign = Value; }
  int32_t TextMargin() const { return FTextMargin; }
  void SetTextMargin(int32_t Value) { FTextMargin = Value; }
  // Logical units; empty: the client area.
  formdef::TRect TextRect() const { return FTextRect; }
  void SetTextRect(const formdef::TRect& Value);

  formdef::TPoint CalcPointFromTextPosition(int APosition);
  int CalcTextPositionFromPoint(formdef::TPoint APoint);
  int CalcTextLineFromPoint(formdef::TPoint APoint);
  int CalcTextLineFromTextPosition(int APosition) const;
  int32_t CalcFontHeight() const;
  int32_t CalcLineHeight() const;

  void DeleteSelection();
  void CopySelection();
  void CutSelection();
  void PasteText();
  void SelectAllText();
  void UndoEdit();

  // The context menu with its items enabled as they are now.
  TEditPopupMenuEdit* PreparedMenu();
  THideMemo* HideMemo() const { return hideMemo; }

 protected:
  virtual void ReadFromHideMemo();
  virtual void WriteToHideMemo();
  // Replaces the lines and the memo's text as the text write does.
  void ReplaceText(const QString& Value);
  // The memo's text in the editors' line breaks.
  QString MemoText() const;
  void MemoChanged();
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void PaintOver(QPainter& APainter) override;

 private:
  void UpdateEditPage();
  void MakeOwnElement();
  void ShapeOwnElement();
  bool ReturnAllowed() const;
  bool ForwardsToView(int AKey) const;
  // The geometry of the laid-out lines, in the element's unturned frame.
  QList<TLineGeometry> LineGeometries();
  // Total turn of the text on the screen.
  int32_t TextAngle() const;
  formdef::TPoint Unturned(formdef::TPoint APoint) const;
  formdef::TPoint Turned(formdef::TPoint APoint) const;
  int PositionAt(QPoint ADevicePoint);
  void PaintSelection(QPainter& APainter);
  void PaintCaret(QPainter& APainter);
  void ApplyMemoSelection();
  void SendToMemo(QKeyEvent* event);
  // The command between the two mirrorings.
  void RunOnMemo(const std::function<void(QPlainTextEdit&)>& ACommand);

  bool FDbClick = false;
  bool FSendingToMemo = false;
  bool FHideSelection = true;
  bool FMouseFocused = false;
  TEditPopupMenuEdit* FPopupMenu = nullptr;
  int FSelLength = 0;
  int FSelStart = 0;
  QStringList FText;
  formdef::TGorv2TextElement* FTextElement = nullptr;
  bool FOwnElement = false;
  formdef::TGorv2BasicClass FGorv2TextElementClass;
  int32_t FDefLineCount = 1;
  formdef::TGorv2TextAlign FTextAlign = formdef::TGorv2TextAlign::ata_Left;
  int32_t FTextMargin = 0;
  formdef::TRect FTextRect;
  bool FZaznaczanie = false;
  int FZazStart = 0;
  THideMemo* hideMemo = nullptr;
  QAction* FUndo = nullptr;
  QAction* FUsun = nullptr;
  QAction* FKopiuj = nullptr;
  QAction* FWklej = nullptr;
  QAction* FWytnij = nullptr;
  QAction* FZaznaczWszystko = nullptr;
};

class TGorv2VCLFloatEdit : public TGorv2VCLPrecisionEdit {
 public:
  explicit TGorv2VCLFloatEdit(QWidget* AOwner = nullptr);

  void SetText(const QString& Value) override;
  // The hidden memo shown as a plain edit box that edits the text itself.
  bool StdEdit() const { return FStdEdit; }
  void SetStdEdit(bool Value);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool FStdEdit = false;
  bool FSwitchPosted = false;
};

}  // namespace blankor::print
