/*
 * Keeps one program-wide value per hook in a function-local static, which a setter replaces by
 * move and a getter exposes by const reference. The replacement happens in place, so a reference
 * taken earlier sees the new value. The two Show functions call the stored hook and return false
 * while it is empty.
 */
#include "docview/view/view_seams.h"

#include "core/app/message_boxes.h"
#include "platform/message_box.h"

using namespace Qt::StringLiterals;

namespace blankor::docview {
namespace {

// Built on the first call, so a setter run during another file's static initialisation still finds
// a constructed object.
TFieldEditorFactory& EditorFactorySlot() {
  static TFieldEditorFactory factory;
  return factory;
}

TFieldPanelFactory& PanelFactorySlot() {
  static TFieldPanelFactory factory;
  return factory;
}

TFieldWindows& FieldWindowsSlot() {
  static TFieldWindows windows;
  return windows;
}

TShowAdderForField& AdderSlot() {
  static TShowAdderForField window;
  return window;
}

TShowNotesWindow& NotesSlot() {
  static TShowNotesWindow window;
  return window;
}

}  // namespace

void SetFieldEditorFactory(TFieldEditorFactory factory) {
  EditorFactorySlot() = std::move(factory);
}

const TFieldEditorFactory& FieldEditorFactory() {
  return EditorFactorySlot();
}

void SetFieldPanelFactory(TFieldPanelFactory factory) {
  PanelFactorySlot() = std::move(factory);
}

const TFieldPanelFactory& FieldPanelFactory() {
  return PanelFactorySlot();
}

// Replaces all four windows together: to change one, copy FieldWindows(), edit the copy and pass
// it back.
void SetFieldWindows(TFieldWindows windows) {
  FieldWindowsSlot() = std::move(windows);
}

const TFieldWindows& FieldWindows() {
  return FieldWindowsSlot();
}

void SetAdderWindow(TShowAdderForField window) {
  AdderSlot() = std::move(window);
}

const TShowAdderForField& AdderWindow() {
  return AdderSlot();
}

bool ShowAdderForField(const QString& Caption, QGraphicsItem* Control,
                       calc::IPelvor_DataField* DataField, QChar DecimalSeparator,
                       QChar ThousandSeparator, bool EditingReadOnly) {
  const TShowAdderForField& window = AdderSlot();
  if (!window) {
    // The user is told here because the false below looks the same to the caller as a cancelled
    // window.
    core::MessageBoxByIcon(u"Okno sumatora nie jest jeszcze dostępne w tej wersji programu."_s,
                           platform::MB_ICONINFORMATION);
    return false;
  }
  return window(Caption, Control, DataField, DecimalSeparator, ThousandSeparator, EditingReadOnly);
}

void SetNotesWindow(TShowNotesWindow window) {
  NotesSlot() = std::move(window);
}

const TShowNotesWindow& NotesWindow() {
  return NotesSlot();
}

bool ShowNotesWindowFor(const QString& Caption, QGraphicsItem* Control, IGorv5NotesList* Notes,
                        const QStringList& ExpandIDs, bool ReadOnly) {
  const TShowNotesWindow& window = NotesSlot();
  // The test comes first because calling an empty std::function throws; a missing window gives
  // false without a message.
  return window && window(Caption, Control, Notes, ExpandIDs, ReadOnly);
}

TPageViewSettings& PageViewSettings() {
  // Callers write through this reference, and nothing is notified of a change.
  static TPageViewSettings settings;
  return settings;
}

}  // namespace blankor::docview
