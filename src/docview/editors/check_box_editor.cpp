/*
 * Inverts a yes/no field and carries the new value through saving, the owner's callback and
 * redrawing in one go. Mouse, keyboard and context menu all end in Click, which does nothing for a
 * read-only field or one without a boolean value. The menu is built once, and its check mark is
 * refreshed from the field at each update.
 */
#include "docview/editors/check_box_editor.h"

#include <QAction>
#include <QMenu>

#include "calc/values/value_interfaces.h"
#include "core/app/guarded_connect.h"

namespace blankor::docview {
namespace {

// Null for a missing field, a missing value or a value of another kind.
IntfPtr<calc::IPelvor_BoolValue> SwitchValueOf(calc::IPelvor_DataField* field) {
  if (field == nullptr)
    return nullptr;
  const IntfPtr<calc::IPelvor_Value> value = field->GetFieldValue();
  return value ? value.Query<calc::IPelvor_BoolValue>() : nullptr;
}

struct TMenuEntry {
  const char* styleName;
  const char* caption;
};

// An entry without a style name becomes a separator.
constexpr TMenuEntry kMenuEntries[] = {
    {"checked", "Zaznacz"},
    {nullptr, nullptr},
    {"EditNote", "Edytuj notatkę"},
    {"CalcLock", "Blokada przeliczania"},
    {"SpecFunction", "Otwórz funkcję specjalną"},
    {"FieldHelp", "Pomoc merytoryczna"},
    {nullptr, nullptr},
    {"CloseField", "Zamknij edycję pola"},
};

}  // namespace

void TMainCheckBoxEditor::AfterConstruction() {
  TMainFieldEditor::AfterConstruction();
  if (Layout() != nullptr)
    Layout()->setCursor(Qt::PointingHandCursor);
}

void TMainCheckBoxEditor::Click() {
  TFieldRectangle* rectangle = FieldRect();
  if (rectangle == nullptr || rectangle->EditingReadOnly())
    return;
  calc::IPelvor_DataField* field = DataField();
  const IntfPtr<calc::IPelvor_BoolValue> value = SwitchValueOf(field);
  if (!value)
    return;
  value->SetValue(!value->GetValue());
  // A non-null value proves that field is not null either.
  field->SetFieldValue(value.get());
  // Stays true through Save, the callback and Load, so Modified answers true while they run.
  FModified = true;
  Save(false, true);
  if (OnAcceptValue)
    OnAcceptValue(this);
  Load(false);
  // Asked for again, because outside code has run since the first test.
  if (FieldRect() != nullptr)
    FieldRect()->UpdateFieldPanels(false);
  FModified = false;
}

void TMainCheckBoxEditor::LayoutKeyDown(int& Key, QChar& KeyChar, Qt::KeyboardModifiers) {
  if (Key == Qt::Key_Space || Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    Key = 0;
    KeyChar = QChar();
    Click();
  } else if (Key == Qt::Key_Escape) {
    Key = 0;
    KeyChar = QChar();
    if (OnEscape)
      OnEscape(this);
  }
}

void TMainCheckBoxEditor::UpdateMenu() {
  if (ContextMenuRef() == nullptr) {
    auto* menu = new QMenu();
    core::GuardedConnect(this, &QObject::destroyed, menu, &QObject::deleteLater);
    for (const TMenuEntry& entry : kMenuEntries) {
      if (entry.styleName == nullptr) {
        menu->addSeparator();
        continue;
      }
      menu->addAction(QString::fromUtf8(entry.caption))
          ->setObjectName(QString::fromUtf8(entry.styleName));
    }
    QAction* checked = menu->findChild<QAction*>(QStringLiteral("checked"));
    checked->setCheckable(true);
    core::GuardedConnect(checked, &QAction::triggered, this, [this, checked] {
      DropContextMenu();
      // Click is posted, so it does not run inside the menu action's own signal.
      PostEditorAction(checked, [this](QObject*) { Click(); });
    });
    SetContextMenu(menu);
  }
  // setChecked does not emit triggered, so refreshing the mark never inverts the field.
  if (const IntfPtr<calc::IPelvor_BoolValue> value = SwitchValueOf(DataField()))
    ContextMenuRef()->findChild<QAction*>(QStringLiteral("checked"))->setChecked(value->GetValue());
  TMainFieldEditor::UpdateMenu();
}

}  // namespace blankor::docview
