// What the page view asks of parts that come with later work: the in-place
// field editors, the info and buttons panels beside a field, and the adder
// window, and the notes window. Each is a seam the owner of that part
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
#include "docview/view/field_state.h"

class QGraphicsItem;

namespace blankor::docview {

class TFieldRectangle;
class TFMRysownik;

// The open in-place editor of a page.
class TMainFieldEditor {
 public:
  virtual ~TMainFieldEditor() = default;
  virtual TFieldRectangle* FieldRectangle() = 0;
  virtual bool HasFocus() = 0;
  // Takes the value back from the field, or stores the typed one.
  virtual void LoadValue() = 0;
  virtual void SaveValue() = 0;
  // The editor's own check before it closes.
  virtual bool CanStop() = 0;
};

using TFieldEditorFactory =
    std::function<std::unique_ptr<TMainFieldEditor>(TFMRysownik& page, TFieldRectangle& field)>;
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
};

struct TFieldPanelFactory {
  std::function<std::unique_ptr<IFieldPanel>(TFieldRectangle&)> InfoPanel;
  std::function<std::unique_ptr<IFieldPanel>(TFieldRectangle&)> ButtonsPanel;
};
void SetFieldPanelFactory(TFieldPanelFactory factory);
const TFieldPanelFactory& FieldPanelFactory();

// The adder window: edits the rows of the field's adder, modally; True
// when closed with OK.
using TShowAdderForField = std::function<bool(
    const QString& Caption, QGraphicsItem* Control, calc::IPelvor_DataField* DataField,
    QChar DecimalSeparator, QChar ThousandSeparator, bool EditingReadOnly)>;
void SetAdderWindow(TShowAdderForField window);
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
