#include "docview/editors/main_field_editor.h"

#include <QAction>
#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include "calc/values/engine_types.h"
#include "calc/values/value_interfaces.h"
#include "core/app/guarded_connect.h"
#include "docview/data/document_data.h"
#include "docview/editors/field_text_conversion.h"
#include "docview/view/dokument.h"
#include "docview/view/field_state.h"
#include "docview/view/graphic_shapes.h"
#include "docview/view/ramka_podpol.h"
#include "docview/view/rysownik.h"
#include "platform/format_settings.h"

namespace blankor::docview {
namespace {

using calc::IPelvor_DataField;
using calc::TPelvor_ValueType;

constexpr TAlphaColor kBackgroundAlphaMask = 0xD0FFFFFF;
const QString kAdderError = QStringLiteral("BŁĄD w sumatorze");
const QString kAdderPrefix = QStringLiteral("suma=");
const QString kAdderFormula = QStringLiteral("=SUM");

TPelvor_ValueType ValueTypeOf(calc::IPelvor_Value* value) {
  return value != nullptr ? value->ValueType() : TPelvor_ValueType::vt_Text;
}

TDateParts DatePartsOf(calc::IPelvor_Value* value) {
  const IntfPtr<calc::IPelvor_DateValue> date =
      IntfPtr<calc::IPelvor_Value>(value).Query<calc::IPelvor_DateValue>();
  if (!date)
    return {};
  return {date->YearExists(), date->MonthExists(), date->DayExists()};
}

void OpenFieldWindow(const std::function<void(TFieldRectangle&)>& window,
                     const QPointer<TFieldRectangle>& rectangle) {
  if (window && rectangle)
    window(*rectangle);
}

}  // namespace

TMainFieldEditor::TMainFieldEditor(const TFieldEditorArgs& args)
    : FMainDateformat(args.DateFormat),
      FMainDateSeparator(args.DateSeparator),
      FMainDecimalSeparator(args.DecimalSeparator),
      FMainThousandSeparator(args.ThousandSeparator),
      FArgs(args) {}

TMainFieldEditor::~TMainFieldEditor() {
  FDestroying = true;
  if (FRamkaPodpol != nullptr)
    FRamkaPodpol->FreeNotification(this);
  if (FFieldRect)
    FFieldRect->SetSelected(false);
  RemoveBackgroundRect();
  if (FLayout != nullptr)
    FLayout->Release();
  FFieldRect = nullptr;
  FParent = nullptr;
}

void TMainFieldEditor::AfterConstruction() {
  TFieldRectangle* rectangle = FArgs.FieldRectangle;
  FLayout = new TMainLayout(rectangle);
  FLayout->setVisible(false);
  SetFieldRect(rectangle);
  FLayout->IsEditorFocused = [this] { return IsEditorFocused(); };
  FLayout->OnClick = [this] { LayoutClick(); };
  FLayout->OnDblClick = [this] { LayoutDblClick(); };
  FLayout->OnKeyDown = [this](int& key, QChar& keyChar, Qt::KeyboardModifiers shift) {
    LayoutKeyDown(key, keyChar, shift);
  };
  FLayout->OnContextMenu = [this] { UpdateMenu(); };
  FLayout->OnMouseDown = [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF at) {
    LayoutMouseDown(button, shift, at);
  };
  FLayout->OnMouseMove = [this](Qt::KeyboardModifiers shift, QPointF at) {
    LayoutMouseMove(shift, at);
  };
  FLayout->OnMouseUp = [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF at) {
    LayoutMouseUp(button, shift, at);
  };
  FLayout->OnEnter = [this] { DoEditorEnter(); };
  CreateBackgroundRect();
  SetParent(FArgs.Parent);
  // The cursor follows the overlay once the event that made the editor is over.
  FTimer1 = std::make_unique<QTimer>();
  FTimer1->setSingleShot(true);
  FTimer1->setInterval(1);
  core::GuardedConnect(FTimer1.get(), &QTimer::timeout, this, [this] {
    FTimer1.release()->deleteLater();
    RefreshCursor();
  });
  FTimer1->start();
}

void TMainFieldEditor::RefreshCursor() {
  if (FLayout == nullptr || FLayout->scene() == nullptr)
    return;
  for (QGraphicsView* view : FLayout->scene()->views())
    if (FLayout->isUnderMouse())
      view->viewport()->setCursor(FLayout->cursor());
}

IPelvor_DataField* TMainFieldEditor::DataField() {
  return FFieldRect ? FFieldRect->DataField() : nullptr;
}

bool TMainFieldEditor::IsHelp() {
  IPelvor_DataField* field = DataField();
  return field != nullptr && field->HelpExists();
}

TFMRysownik* TMainFieldEditor::Rysownik() const {
  return FFieldRect ? FFieldRect->Rysownik() : nullptr;
}

QRectF TMainFieldEditor::BoundsRect() const {
  if (!FFieldRect)
    return {};
  return QRectF(FFieldRect->pos(), FFieldRect->boundingRect().size());
}

bool TMainFieldEditor::GetParentedVisible() const {
  return FParent != nullptr && FParent->isVisible();
}

void TMainFieldEditor::SetFieldRect(TFieldRectangle* Value) {
  FFieldRect = Value;
  UpdateActivation();
}

void TMainFieldEditor::SetParent(TFMRysownik* Value) {
  FParent = Value;
  if (Value != nullptr)
    UpdateActivation();
}

void TMainFieldEditor::UpdateFormats(QChar ADecimalSeparator, QChar AThousandSeparator,
                                     const QString& ADateFormat, QChar ADateSeparator) {
  FMainDecimalSeparator = ADecimalSeparator;
  FMainThousandSeparator = AThousandSeparator;
  FMainDateformat = ADateFormat;
  FMainDateSeparator = ADateSeparator;
}

bool TMainFieldEditor::IsEditorFocused() {
  return FLayout != nullptr && FLayout->hasFocus();
}

void TMainFieldEditor::UpdateActivation() {
  if (FDestroying)
    return;
  if (FParent != nullptr && FFieldRect && DataField() != nullptr) {
    if (FLayout != nullptr) {
      FLayout->setVisible(true);
      if (!IsEditorFocused())
        FLayout->setFocus(Qt::OtherFocusReason);
    }
    FFieldRect->SetSelected(true);
    return;
  }
  if (FFieldRect)
    FFieldRect->SetSelected(false);
  if (FParent != nullptr && FLayout != nullptr)
    FLayout->setVisible(false);
}

bool TMainFieldEditor::RunPendingRamkaPodpolStep(int& Key, QChar& KeyChar,
                                                 Qt::KeyboardModifiers Shift) {
  TFMRysownik* page = Rysownik();
  if (page == nullptr || !page->RamkaPodpolStepPending())
    return false;
  // The key belongs to the editor the step opens in the frame.
  QGraphicsScene* scene = page->scene();
  page->RamkaPodpolTimer();
  if (scene != nullptr) {
    QKeyEvent press(QEvent::KeyPress, Key, Shift, KeyChar.isNull() ? QString() : QString(KeyChar));
    QApplication::sendEvent(scene, &press);
  }
  Key = 0;
  KeyChar = QChar();
  return true;
}

void TMainFieldEditor::CreateBackgroundRect() {
  TFMRysownik* page = Rysownik();
  if (page == nullptr || !FFieldRect)
    return;
  // Under the first of the field's own shapes, so under all its texts.
  int32_t index = page->IndexOfShape(AsRectangles(FFieldRect->FillRect()));
  for (const IntfPtr<IElementGraficzny>& element : FFieldRect->GraphicElements()) {
    const int32_t at = page->IndexOfShape(dynamic_cast<TMainShape*>(element.get()));
    if (at < 0)
      continue;
    if (index < 0 || at < index)
      index = at;
  }
  if (index < 0)
    return;
  const QRectF bounds = BoundsRect();
  FBackgroundRect = core::New<TRectangles>();
  FBackgroundRect->SetPosition(bounds.topLeft());
  FBackgroundRect->SetWidth(static_cast<float>(bounds.width()));
  FBackgroundRect->SetHeight(static_cast<float>(bounds.height()));
  FBackgroundRect->AddRect(QRectF(0, 0, bounds.width(), bounds.height()));
  FBackgroundRect->Fill().SetKind(TBrushKind::bkSolid);
  if (FFieldRect->FillRect() != nullptr)
    FBackgroundRect->Fill().SetColor(FFieldRect->BackgroundColor() & kBackgroundAlphaMask);
  FBackgroundRect->Stroke().SetKind(TBrushKind::bkNone);
  FBackgroundRect->SetParent(static_cast<QGraphicsItem*>(page));
  FBackgroundRect->SetVisible(true);
  FBackgroundRect->SetNewScene(page);
  page->InsertShape(index, FBackgroundRect.get());
}

void TMainFieldEditor::RemoveBackgroundRect() {
  if (!FBackgroundRect)
    return;
  if (TFMRysownik* page = Rysownik())
    page->RemoveShape(FBackgroundRect.get());
  FBackgroundRect = nullptr;
}

void TMainFieldEditor::UpdateFillRect() {
  if (FDestroying || !FFieldRect)
    return;
  FFieldRect->UpdateColors();
  if (!FBackgroundRect)
    return;
  if (FFieldRect->FillRect() != nullptr)
    FBackgroundRect->Fill().SetColor(FFieldRect->BackgroundColor() & kBackgroundAlphaMask);
  FBackgroundRect->Repaint();
}

void TMainFieldEditor::UpdatePanels() {
  if (FFieldRect)
    FFieldRect->UpdatePanelsPosition();
}

TEditorFormats TMainFieldEditor::Formats() const {
  return {FMainDecimalSeparator, FMainThousandSeparator, FMainDateformat, FMainDateSeparator};
}

TDateParts TMainFieldEditor::DateParts() {
  IPelvor_DataField* field = DataField();
  return field != nullptr ? DatePartsOf(field->GetFieldValue().get()) : TDateParts{};
}

QString TMainFieldEditor::LoadedText(IPelvor_DataField& field) {
  QString S = field.GetInputText();
  bool typed = !S.isEmpty();
  const IntfPtr<calc::IPelvor_Value> value = field.GetFieldValue();
  if (S.isEmpty() && value && !value->GetEmptyValue() && !value->GetTextValue().isEmpty()) {
    S = field.GetOutputText();
    const IntfPtr<calc::IPelvor_Doc> doc = field.Pelvor_Doc();
    if (S.isEmpty())
      S = value->GetTextValue();
    else if (doc && doc->GetUpperCaseOutputText() && S == value->GetTextValue().toUpper())
      S = value->GetTextValue();
  }
  if (S.isEmpty())
    return S;
  const TPelvor_ValueType kind = ValueTypeOf(value.get());
  if (calc::IsNumericValueType(kind)) {
    QString prefix;
    SetReadOnly(field.IsAdder());
    if (field.IsAdder()) {
      const IntfPtr<calc::IPelvor_DataFieldAdder> adder = field.GetAdder();
      if (adder && adder->ErrorRange() > calc::TPelvor_ErrorRange::er_none)
        return kAdderError;
      S = field.GetInputText();
      S.truncate(S.indexOf(kAdderFormula) < 0 ? S.size() : S.indexOf(kAdderFormula));
      typed = true;
      prefix = kAdderPrefix;
    }
    if (typed) {
      S = NumberTextForEditor(S, calc::EngineDecimalSeparator, calc::EngineThousandSeparator,
                              Formats());
    } else if (IsEditorFocused()) {
      TFMRysownik* page = Rysownik();
      if (IGorv5DaneDokumentu* data = page != nullptr ? page->DaneDokumentu() : nullptr)
        S = NumberTextForEditor(S, data->GetDecimalChar(), data->GetThousadChar(), Formats());
    }
    return prefix + S;
  }
  if (kind == TPelvor_ValueType::vt_Date) {
    const TDateParts parts = DatePartsOf(value.get());
    const IntfPtr<calc::IPelvor_DateValue> date = value.Query<calc::IPelvor_DateValue>();
    const QChar fromSeparator = typed || !date ? calc::EngineDateSeparator : date->DateSeparator();
    const QString fromPicture = typed || !date ? calc::EngineDateFormat : date->DateFormat();
    return DateTextForEditor(S, fromSeparator, fromPicture, Formats(), parts);
  }
  return S;
}

void TMainFieldEditor::Load(bool /*noSetFocus*/) {
  IPelvor_DataField* field = DataField();
  if (!FFieldRect || field == nullptr) {
    UpdateMenu();
    return;
  }
  const QString S = LoadedText(*field);
  // Stored apart from S first, so that the assignment always counts as a change.
  FFieldRect->SetStoredText(S + u'!');
  FFieldRect->SetEditText(S, IsLongText(S));
  FFieldRect->SetStoredText(QString(FFieldRect->Text()).replace(QChar(0x00A0), u' '));
  FFieldRect->UpdateColors();
  UpdateMenu();
}

QString TMainFieldEditor::MakeInputText(const QString& AText) {
  IPelvor_DataField* field = DataField();
  if (!FFieldRect || field == nullptr)
    return {};
  const QString source = AText.isEmpty() ? UncrossedFieldText(FFieldRect->Text()) : AText;
  const IntfPtr<calc::IPelvor_Value> value = field->GetFieldValue();
  const TPelvor_ValueType kind = ValueTypeOf(value.get());
  if (calc::IsNumericValueType(kind))
    return NumberTextForEngine(source, Formats());
  if (kind == TPelvor_ValueType::vt_Date)
    return DateTextForEngine(source, Formats(), DatePartsOf(value.get()),
                             platform::FormatSettings().TwoDigitYearCenturyWindow);
  if (kind == TPelvor_ValueType::vt_Bool)
    return value->GetTextValue();
  return source;
}

void TMainFieldEditor::Save(bool AllSave, bool ACalculate) {
  IPelvor_DataField* field = DataField();
  if (!FFieldRect || field == nullptr || FHideMode)
    return;
  if (AllSave || Modified()) {
    // A crossed blank field shows a marker, never a value.
    QString text = MakeInputText(UncrossedFieldText(FFieldRect->Text()));
    if (ValueTypeOf(field->GetFieldValue().get()) == TPelvor_ValueType::vt_Text &&
        FFieldRect->IsMultiLine())
      text.replace(u' ', QChar(0x00A0));
    field->SetInputText(text);
  }
  if (!ACalculate)
    return;
  TFMRysownik* page = Rysownik();
  TFMDokument* document = page != nullptr ? page->Dokument() : nullptr;
  if (document != nullptr && document->DaneDokumentu() != nullptr)
    document->Calculate(field);
}

void TMainFieldEditor::AcceptValue(bool AllSave) {
  Save(AllSave, true);
  if (OnAcceptValue)
    OnAcceptValue(this);
  Load(false);
}

QMenu* TMainFieldEditor::GetContextMenu() {
  UpdateMenu();
  return FmainMenu;
}

void TMainFieldEditor::ContextMenu() {
  if (FLayout != nullptr)
    FLayout->ShowContextMenuDeferred();
}

void TMainFieldEditor::SetContextMenu(QMenu* AMenu) {
  FmainMenu = AMenu;
  if (FLayout != nullptr)
    FLayout->SetPopupMenu(AMenu);
}

bool TMainFieldEditor::PostEditorAction(QObject* sender,
                                        std::function<void(QObject* sender)> action) {
  if (FEventTimerProc)
    return false;
  if (!FEventTimer) {
    FEventTimer = std::make_unique<QTimer>();
    FEventTimer->setSingleShot(true);
    FEventTimer->setInterval(1);
    core::GuardedConnect(FEventTimer.get(), &QTimer::timeout, this, [this] { RunEventTimer(); });
  }
  FEventTimerProc = std::move(action);
  FEventTimerSender = sender;
  FEventTimer->start();
  return true;
}

void TMainFieldEditor::RunEventTimer() {
  FEventTimer.release()->deleteLater();
  std::function<void(QObject*)> action = std::move(FEventTimerProc);
  FEventTimerProc = nullptr;
  QObject* sender = FEventTimerSender;
  FEventTimerSender = nullptr;
  // The action may close the editor and free it.
  if (action)
    action(sender);
}

void TMainFieldEditor::BindMenuItem(QAction* item, std::function<void()> action, bool dropMenu) {
  disconnect(item, &QAction::triggered, this, nullptr);
  core::GuardedConnect(item, &QAction::triggered, this, [this, item, action, dropMenu] {
    if (dropMenu)
      DropContextMenu();
    PostEditorAction(item, [action](QObject*) { action(); });
  });
}

void TMainFieldEditor::UpdateMenu() {
  IPelvor_DataField* field = DataField();
  if (FmainMenu != nullptr && field != nullptr) {
    QMenu& menu = *FmainMenu;
    const QPointer<TFieldRectangle> rectangle = FFieldRect;
    const bool readOnly = FFieldRect->EditingReadOnly();
    const auto item = [&menu](const char* name) {
      return menu.findChild<QAction*>(QLatin1StringView(name));
    };
    if (QAction* lock = item("CalcLock")) {
      lock->setCheckable(true);
      lock->setChecked(field->GetCalcLock());
      lock->setEnabled(!readOnly);
      BindMenuItem(
          lock,
          [rectangle] {
            if (rectangle)
              rectangle->LockClick();
          },
          false);
    }
    const TFieldWindows& windows = FieldWindows();
    if (QAction* note = item("EditNote")) {
      note->setEnabled(windows.Notes && (!readOnly || !FieldNotes(field).isEmpty()));
      BindMenuItem(
          note, [rectangle] { OpenFieldWindow(FieldWindows().Notes, rectangle); }, true);
    }
    if (QAction* calendar = item("Calendar")) {
      calendar->setEnabled(windows.Calendar && !readOnly &&
                           ValueTypeOf(field->GetFieldValue().get()) == TPelvor_ValueType::vt_Date);
      BindMenuItem(
          calendar, [rectangle] { OpenFieldWindow(FieldWindows().Calendar, rectangle); }, true);
    }
    if (QAction* help = item("FieldHelp")) {
      help->setEnabled(windows.Help && field->HelpExists());
      BindMenuItem(
          help, [rectangle] { OpenFieldWindow(FieldWindows().Help, rectangle); }, true);
    }
    if (QAction* special = item("SpecFunction")) {
      special->setEnabled(field->SpecFunctionExists() && !readOnly);
      BindMenuItem(
          special,
          [rectangle] {
            if (rectangle)
              rectangle->SpecFunctionClick();
          },
          true);
    }
    if (QAction* close = item("CloseField")) {
      close->setEnabled(true);
      BindMenuItem(
          close,
          [this] {
            if (OnEscape)
              OnEscape(this);
          },
          true);
    }
  }
  if (OnMenuUpdate)
    OnMenuUpdate(this);
}

void TMainFieldEditor::LayoutKeyDown(int& Key, QChar& KeyChar, Qt::KeyboardModifiers Shift) {
  if (!FFieldRect)
    return;
  if (Key != Qt::Key_Tab && Key != Qt::Key_Backtab && Key != Qt::Key_Shift &&
      RunPendingRamkaPodpolStep(Key, KeyChar, Shift))
    return;
  if (FFieldRect->ButtonsPanel() == nullptr)
    FFieldRect->UpdateFieldPanels(true);
  if (IFieldPanel* buttons = FFieldRect->ButtonsPanel(); buttons != nullptr && Key != 0)
    buttons->KeyDown(Key, KeyChar, Shift);
}

}  // namespace blankor::docview
