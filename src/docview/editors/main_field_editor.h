// The common base of the in-place field editors: it selects the edited
// field, owns the focus overlay and the background drawn under the field's
// texts, converts between the engine's text form and the form's own number
// and date characters, binds the field actions of the context menu and runs
// them once the menu has closed.
#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>

#include <blankor/intf_ptr.h>

#include "docview/editors/field_text_conversion.h"
#include "docview/editors/main_layout.h"
#include "docview/view/field_rectangle.h"
#include "docview/view/view_seams.h"

class QAction;
class QMenu;
class QTimer;

namespace blankor::docview {

class TFMRysownik;
class TRectangles;

// What every editor is made from; the page fills it.
struct TFieldEditorArgs {
  TFMRysownik* Parent = nullptr;
  TFieldRectangle* FieldRectangle = nullptr;
  QChar DecimalSeparator;
  QChar ThousandSeparator;
  QString DateFormat;
  QChar DateSeparator;
};

class TMainFieldEditor : public QObject, public IMainFieldEditor {
 public:
  explicit TMainFieldEditor(const TFieldEditorArgs& args);
  ~TMainFieldEditor() override;

  // The steps of creation that call the editor's own overrides: the overlay,
  // the field, the background and the parent. Run by CreateFieldEditor
  // right after the constructor.
  virtual void AfterConstruction();

  // IMainFieldEditor.
  IFieldRectangle* Fieldrectangle() override { return FFieldRect; }
  calc::IPelvor_DataField* DataField() override;
  QMenu* GetContextMenu() override;
  QString MainDateformat() const override { return FMainDateformat; }
  QChar MainDateSeparator() const override { return FMainDateSeparator; }
  QChar MainDecimalSeparator() const override { return FMainDecimalSeparator; }
  QChar MainThousandSeparator() const override { return FMainThousandSeparator; }
  QObject* GetObject() override { return this; }
  void SetMainDateformat(const QString& Value) override { FMainDateformat = Value; }
  void SetMainDateSeparator(QChar Value) override { FMainDateSeparator = Value; }
  void SetMainDecimalSeparator(QChar Value) override { FMainDecimalSeparator = Value; }
  void SetMainThousandSeparator(QChar Value) override { FMainThousandSeparator = Value; }
  bool CanUndo() override { return false; }
  bool CanRedo() override { return false; }
  void Undo() override {}
  void Redo() override {}
  bool IsHelp() override;
  void AcceptValue(bool AllSave) override;

  void Load(bool noSetFocus) override;
  void Save(bool AllSave, bool ACalculate) override;
  bool Modified() override { return false; }
  bool CanStop() override { return true; }
  void Click() override {}
  void SetFocus(bool /*noSelect*/) override {}
  void ContextMenu() override;
  bool HideMode() const override { return FHideMode; }
  void SetHideMode(bool Value) override { FHideMode = Value; }
  bool IsEditorFocused() override;
  void UpdateFillRect() override;
  void UpdateControlsPosition() override {}
  void UpdatePanels() override;
  TRamkaPodpol* RamkaPodpol() const override { return FRamkaPodpol; }
  void SetRamkaPodpol(TRamkaPodpol* Value) override { FRamkaPodpol = Value; }

  TFieldRectangle* FieldRect() const { return FFieldRect; }
  virtual void SetFieldRect(TFieldRectangle* Value);
  TFMRysownik* Parent() const { return FParent; }
  virtual void SetParent(TFMRysownik* Value);
  bool ReadOnly() const { return FReadOnly; }
  virtual void SetReadOnly(bool Value) { FReadOnly = Value; }
  void UpdateFormats(QChar ADecimalSeparator, QChar AThousandSeparator, const QString& ADateFormat,
                     QChar ADateSeparator) override;

  // The engine's input text for AText, or for the field's shown text when
  // AText is empty.
  QString MakeInputText(const QString& AText = {});

  TFMRysownik* Rysownik() const;
  // The field's bounds in its parent; empty without a field.
  QRectF BoundsRect() const;
  bool GetParentedVisible() const;
  TMainLayout* Layout() const { return FLayout; }
  TRectangles* BackgroundRect() const { return FBackgroundRect.get(); }

  // Runs the action with the sender one turn of the event loop later, after
  // the menu that chose it has closed. Only one may wait: a second post is
  // refused (false).
  bool PostEditorAction(QObject* sender, std::function<void(QObject* sender)> action);
  bool ActionPending() const { return static_cast<bool>(FEventTimerProc); }

  // The overlay's events.
  virtual void LayoutClick() {}
  virtual void LayoutDblClick() {}
  virtual void LayoutMouseDown(Qt::MouseButton /*Button*/, Qt::KeyboardModifiers /*Shift*/,
                               QPointF /*point*/) {}
  virtual void LayoutMouseMove(Qt::KeyboardModifiers /*Shift*/, QPointF /*point*/) {}
  virtual void LayoutMouseUp(Qt::MouseButton /*Button*/, Qt::KeyboardModifiers /*Shift*/,
                             QPointF /*point*/) {}
  // Key is a Qt key code, KeyChar the typed character; clearing both
  // consumes the key.
  virtual void LayoutKeyDown(int& Key, QChar& KeyChar, Qt::KeyboardModifiers Shift);
  virtual void DoEditorEnter() {}
  // Binds the field actions of the context menu (see SetContextMenu).
  virtual void UpdateMenu();
  virtual void UpdateActivation();

 protected:
  // The menu a descendant builds on its first UpdateMenu; owned by the
  // editor. Its items are found by object name: "CalcLock", "EditNote",
  // "Calendar", "FieldHelp", "SpecFunction", "CloseField".
  QMenu* ContextMenuRef() const { return FmainMenu; }
  void SetContextMenu(QMenu* AMenu);
  // Drops the reference, so that the next opening builds a fresh menu.
  void DropContextMenu() { FmainMenu = nullptr; }
  bool Destroying() const { return FDestroying; }
  // The form's number and date characters, and the parts of the field's date.
  TEditorFormats Formats() const;
  TDateParts DateParts();

 private:
  // The page's deferred frame step runs at once and the key goes on to the
  // editor it opened; false when no step was pending.
  bool RunPendingRamkaPodpolStep(int& Key, QChar& KeyChar, Qt::KeyboardModifiers Shift);
  void CreateBackgroundRect();
  void RemoveBackgroundRect();
  void BindMenuItem(QAction* item, std::function<void()> action, bool dropMenu);
  // The view shows the overlay's cursor without waiting for the mouse to move.
  void RefreshCursor();
  QString LoadedText(calc::IPelvor_DataField& field);
  void RunEventTimer();

  IntfPtr<TRectangles> FBackgroundRect;
  std::unique_ptr<QTimer> FEventTimer;
  std::function<void(QObject*)> FEventTimerProc;
  QPointer<QObject> FEventTimerSender;
  QPointer<TFieldRectangle> FFieldRect;
  bool FHideMode = false;
  QPointer<TMainLayout> FLayout;
  QString FMainDateformat;
  QChar FMainDateSeparator;
  QChar FMainDecimalSeparator;
  QPointer<QMenu> FmainMenu;
  QChar FMainThousandSeparator;
  TFMRysownik* FParent = nullptr;
  TRamkaPodpol* FRamkaPodpol = nullptr;
  bool FReadOnly = false;
  std::unique_ptr<QTimer> FTimer1;
  bool FDestroying = false;
  // What AfterConstruction builds from.
  TFieldEditorArgs FArgs;
};

// A descendant made and brought to life: its constructor, then
// AfterConstruction.
template <class TEditor>
std::unique_ptr<IMainFieldEditor> CreateFieldEditor(const TFieldEditorArgs& args) {
  auto editor = std::make_unique<TEditor>(args);
  editor->AfterConstruction();
  return editor;
}

}  // namespace blankor::docview
