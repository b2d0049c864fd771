// What the page view asks of parts that live in libraries above it: the
// in-place field editors, the info and buttons panels beside a field, the
// adder window and the notes window. Each is a seam the owner of that part
// fills; until then a page opens no editor, a field shows no panels and the
// adder and the notes are not offered.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QChar>
#include <QPointF>
#include <QString>
#include <QStringList>

#include "calc/doc/pelvor_interfaces.h"
#include "docview/data/field_format_chars.h"
#include "docview/view/field_state.h"

class QGraphicsItem;
class QMenu;
class QObject;

namespace blankor::docview {

class IFieldRectangle;
class TFieldRectangle;
class TFMRysownik;
class TRamkaPodpol;

// The open in-place editor of a page, as the page and the viewer window
// drive it. The page creates and frees it; the editors library gives the
// classes (TMainFieldEditor and its descendants).
class IMainFieldEditor {
 public:
  virtual ~IMainFieldEditor() = default;

  virtual IFieldRectangle* Fieldrectangle() = 0;
  virtual calc::IPelvor_DataField* DataField() = 0;
  // The context menu brought up to date, or null.
  virtual QMenu* GetContextMenu() = 0;
  virtual QString MainDateformat() const = 0;
  virtual QChar MainDateSeparator() const = 0;
  virtual QChar MainDecimalSeparator() const = 0;
  virtual QChar MainThousandSeparator() const = 0;
  virtual QObject* GetObject() = 0;
  virtual void SetMainDateformat(const QString& Value) = 0;
  virtual void SetMainDateSeparator(QChar Value) = 0;
  virtual void SetMainDecimalSeparator(QChar Value) = 0;
  virtual void SetMainThousandSeparator(QChar Value) = 0;
  // Takes new separators and date format and shows the edited text in them.
  virtual void UpdateFormats(QChar ADecimalSeparator, QChar AThousandSeparator,
                             const QString& ADateFormat, QChar ADateSeparator) = 0;
  virtual bool CanUndo() = 0;
  virtual bool CanRedo() = 0;
  virtual void Undo() = 0;
  virtual void Redo() = 0;
  virtual bool IsHelp() = 0;
  // Stores the text (all of it, or only when changed), recalculates and
  // loads the stored value back.
  virtual void AcceptValue(bool AllSave) = 0;

  // The page's protocol.
  virtual void Load(bool noSetFocus) = 0;
  virtual void Save(bool AllSave, bool ACalculate) = 0;
  virtual bool Modified() = 0;
  virtual bool CanStop() = 0;
  virtual void Click() = 0;
  virtual void SetFocus(bool noSelect) = 0;
  virtual void ContextMenu() = 0;
  virtual bool HideMode() const = 0;
  virtual void SetHideMode(bool Value) = 0;
  virtual bool IsEditorFocused() = 0;
  virtual void UpdateFillRect() = 0;
  virtual void UpdateControlsPosition() = 0;
  virtual void UpdatePanels() = 0;
  // The sub-field frame that shows this editor's sub-fields, or null; the
  // editor tells it when it is freed.
  virtual TRamkaPodpol* RamkaPodpol() const = 0;
  virtual void SetRamkaPodpol(TRamkaPodpol* Value) = 0;

  // Set by the page; the sender is the editor.
  std::function<void(IMainFieldEditor*)> OnAcceptValue;
  std::function<void(IMainFieldEditor*)> OnMenuUpdate;
  std::function<void(IMainFieldEditor*)> OnEscape;
};

// Makes the editor of the field's value kind for one page, with the
// field's number and date characters; null for a kind without an editor.
using TFieldEditorFactory = std::function<std::unique_ptr<IMainFieldEditor>(
    TFMRysownik& page, TFieldRectangle& field, const TFieldFormatChars& chars)>;
void SetFieldEditorFactory(TFieldEditorFactory factory);
const TFieldEditorFactory& FieldEditorFactory();

// A panel beside a field.
class IFieldPanel {
 public:
  virtual ~IFieldPanel() = default;
  // A ghost shows without taking the mouse or the focus.
  virtual void Open(bool ghost) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() = 0;
  virtual void SetPanelScale(QPointF scale) = 0;
  virtual void UpdatePositionByControl() = 0;
  // The info panel lists them after the field's errors and notes; the
  // buttons panel has no use for them.
  virtual void ShowHints(const std::vector<TFieldInfoEntry>& hints) = 0;
  // A key the field's editor received: the buttons panel's shortcuts;
  // clearing Key consumes it. Panels without shortcuts ignore it.
  virtual void KeyDown(int& /*Key*/, QChar& /*KeyChar*/, Qt::KeyboardModifiers /*Shift*/) {}
};

struct TFieldPanelFactory {
  std::function<std::unique_ptr<IFieldPanel>(TFieldRectangle&)> InfoPanel;
  std::function<std::unique_ptr<IFieldPanel>(TFieldRectangle&)> ButtonsPanel;
};
void SetFieldPanelFactory(TFieldPanelFactory factory);
const TFieldPanelFactory& FieldPanelFactory();

// The field's windows that the editor's context menu opens: its note, the
// calendar, its help and the choice of its defined texts. An item whose
// window is missing is disabled.
struct TFieldWindows {
  std::function<void(TFieldRectangle&)> Notes;
  std::function<void(TFieldRectangle&)> Calendar;
  std::function<void(TFieldRectangle&)> Help;
  std::function<void(TFieldRectangle&)> List;
};
void SetFieldWindows(TFieldWindows windows);
const TFieldWindows& FieldWindows();

// The adder window: edits the rows of the field's adder, modally; True
// when closed with OK.
using TShowAdderForField = std::function<bool(
    const QString& Caption, QGraphicsItem* Control, calc::IPelvor_DataField* DataField,
    QChar DecimalSeparator, QChar ThousandSeparator, bool EditingReadOnly)>;
void SetAdderWindow(TShowAdderForField window);
const TShowAdderForField& AdderWindow();
// False without a window.
bool ShowAdderForField(const QString& Caption, QGraphicsItem* Control,
                       calc::IPelvor_DataField* DataField, QChar DecimalSeparator,
                       QChar ThousandSeparator, bool EditingReadOnly);

class IGorv5NotesList;

// The notes window: edits the notes of the list modally, ExpandIDs brought
// forward; True when accepted (the list then holds the edited texts).
using TShowNotesWindow =
    std::function<bool(const QString& Caption, QGraphicsItem* Control, IGorv5NotesList* Notes,
                       const QStringList& ExpandIDs, bool ReadOnly)>;
void SetNotesWindow(TShowNotesWindow window);
const TShowNotesWindow& NotesWindow();
// False without a window.
bool ShowNotesWindowFor(const QString& Caption, QGraphicsItem* Control, IGorv5NotesList* Notes,
                        const QStringList& ExpandIDs, bool ReadOnly);

// The program-wide switches the shell sets.
struct TPageViewSettings {
  bool ColorizeFieldsEnabled = true;
  bool FieldInfoPanelEnabled = true;
  QPointF PanelScale{1, 1};
};
TPageViewSettings& PageViewSettings();

}  // namespace blankor::docview
