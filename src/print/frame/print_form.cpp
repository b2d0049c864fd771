/*
 * Hosts the printer frame in a window whose parent, place and state come from the pending
 * settings. These must be set before the form is made, since the constructor reads the parent from
 * them, and must last until showEvent reads the rest. Closing is put to OnCloseQuery, and
 * OnDestroy reports the end.
 */
#include "print/frame/print_form.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include "print/frame/fields_correct_position_form.h"

namespace blankor::print {

using namespace Qt::StringLiterals;

namespace {

constexpr int kWidth = 695;
constexpr int kHeight = 538;

}  // namespace

// One object, made at the first call, is shared by all callers, who may write through the
// reference.
TPendingPrintFormSettings& PendingPrintFormSettings() {
  static TPendingPrintFormSettings pending;
  return pending;
}

QWidget* WidgetOfWindowHandle(uintptr_t Handle) {
  if (Handle == 0)
    return nullptr;
  for (QWidget* widget : QApplication::allWidgets()) {
    // internalWinId only reads the handle; winId would create a native window for each widget
    // asked.
    if (widget->internalWinId() == static_cast<WId>(Handle))
      return widget;
  }
  return nullptr;
}

TPrintForm::TPrintForm() {
  setObjectName(u"PrintForm"_s);
  setWindowTitle(u"Drukowanie, tworzenie PDF, wysyłanie e-mail"_s);
  FCaptionOrg = windowTitle();
  setAttribute(Qt::WA_DeleteOnClose);
  const TPendingPrintFormSettings& pending = PendingPrintFormSettings();
  QWidget* parent = WidgetOfWindowHandle(pending.ParentWindow);
  if (pending.ChildWindow && parent != nullptr) {
    // As a child the form is embedded in the widget itself; otherwise it becomes a dialog owned by
    // that widget's top-level window.
    setParent(parent, Qt::Widget | Qt::FramelessWindowHint);
  } else if (parent != nullptr) {
    setParent(parent->window(), windowFlags() | Qt::Dialog);
  }
  PrinterFrame = new TGorv2VCLCustomPrinterFrame(this);
  PrinterFrame->OnGetFieldsCorrectEditorFrame =
      [this](QObject*, TGorv2VCLCustomFieldsCorrectFrame*& AFrame, QDialog*& AForm) {
        auto* form = new TFieldsCorrectPositionForm(this);
        AFrame = form->FieldsCorrectFrame;
        AForm = form;
      };
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(PrinterFrame);
  resize(kWidth, kHeight);
}

TPrintForm::~TPrintForm() {
  // The handler can still use PrinterFrame: child widgets are deleted later, in the base
  // destructor.
  if (OnDestroy)
    OnDestroy(this);
}

const QString& TPrintForm::PrintTitle() const {
  return PrinterFrame->PrintTitle();
}

void TPrintForm::SetPrintTitle(const QString& Value) {
  PrinterFrame->SetPrintTitle(Value);
  // The first caption is kept apart, so a new title replaces the old one instead of being added to
  // it.
  setWindowTitle(FCaptionOrg + u": "_s + Value);
}

// The same numbers as the pending State that showEvent reads: 0 normal, 1 minimised, 2 maximised.
int32_t TPrintForm::WindowStateNumber() const {
  if (isMaximized())
    return 2;
  return isMinimized() ? 1 : 0;
}

void TPrintForm::showEvent(QShowEvent* event) {
  const TPendingPrintFormSettings& pending = PendingPrintFormSettings();
  // Without a positive width the place is left to the system and the size to the constructor.
  if (pending.Width > 0) {
    move(pending.Left, pending.Top);
    if (pending.State == 0)
      resize(pending.Width, pending.Height);
  }
  if (pending.State == 2)
    setWindowState(windowState() | Qt::WindowMaximized);
  else if (pending.State == 1)
    setWindowState(windowState() | Qt::WindowMinimized);
  QDialog::showEvent(event);
}

void TPrintForm::closeEvent(QCloseEvent* event) {
  if (OnCloseQuery && !OnCloseQuery()) {
    event->ignore();
    return;
  }
  setResult(QDialog::Rejected);
  event->accept();
}

void TPrintForm::keyPressEvent(QKeyEvent* event) {
  // The field has taken its text up before the key reaches the window.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  QWidget* focus = focusWidget();
  const auto* list = qobject_cast<QComboBox*>(focus);
  // QDialog would press the default button on Enter; accepting the key here keeps Enter in a text
  // field from doing that.
  if (enter && (qobject_cast<QLineEdit*>(focus) != nullptr ||
                qobject_cast<QAbstractSpinBox*>(focus) != nullptr ||
                (list != nullptr && list->isEditable()))) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool TPrintForm::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) {
    PrinterFrame->UpdateFrame();
    PrinterFrame->UpdateAndRepaint(true);
  }
  return QDialog::event(event);
}

}  // namespace blankor::print
