/*
 * Asks for a login and a password in a modal dialog. RegisterLoginPasswordForm hands over a
 * factory; the object it makes keeps the caption, and its OpenForm builds a new window per call,
 * fills it from the arguments and writes the fields back only after acceptance.
 */
#include "core/ui/login_password_form.h"

#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/app/guarded_connect.h"

namespace blankor::core {

TKemoLIBLoginPasswordForm::TKemoLIBLoginPasswordForm(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("Wpisz login i hasło"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  // The labels, fields and buttons start without a parent; adding them to the layout makes them
  // children of the dialog, which then deletes them.
  l_Header = new QLabel;
  // The caption names a host the user typed: never mark-up.
  l_Header->setTextFormat(Qt::PlainText);
  l_Header->setWordWrap(true);
  Label1 = new QLabel(QStringLiteral("Login"));
  e_Login = new QLineEdit;
  Label2 = new QLabel(QStringLiteral("Hasło"));
  e_Password = new QLineEdit;
  e_Password->setEchoMode(QLineEdit::Password);
  c_PassVisible = new QCheckBox(QStringLiteral("Pokaż znaki"));
  // Changes only how the characters are shown, not the text that OpenForm reads.
  core::GuardedConnect(c_PassVisible, &QCheckBox::toggled, this, [this](bool visible) {
    e_Password->setEchoMode(visible ? QLineEdit::Normal : QLineEdit::Password);
  });
  Button1 = new QPushButton(QStringLiteral("Akceptuj"));
  Button1->setDefault(true);
  Button2 = new QPushButton(QStringLiteral("Anuluj"));
  core::GuardedConnect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  core::GuardedConnect(Button2, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QGridLayout(this);
  layout->addWidget(l_Header, 0, 0, 1, 2);
  layout->addWidget(Label1, 1, 0);
  layout->addWidget(e_Login, 1, 1);
  layout->addWidget(Label2, 2, 0);
  layout->addWidget(e_Password, 2, 1);
  layout->addWidget(c_PassVisible, 3, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  layout->addLayout(buttons, 4, 0, 1, 2);
  layout->setColumnMinimumWidth(1, 220);
  e_Login->setFocus();
}

bool TKemoLIBLoginPassword::OpenForm(QString& login, QString& pass) {
  const auto form = std::make_unique<TKemoLIBLoginPasswordForm>(QApplication::activeWindow());
  form->l_Header->setText(FCaption);
  form->e_Login->setText(login);
  form->e_Password->setText(pass);
  // Cancelling or closing the window leaves both arguments as they came. Acceptance does not check
  // the fields, so an empty login also returns true.
  if (form->exec() != QDialog::Accepted)
    return false;
  login = form->e_Login->text();
  pass = form->e_Password->text();
  return true;
}

void RegisterLoginPasswordForm() {
  // Each call of the factory makes a new object, so a caption set on one does not show on the
  // next.
  RegisterLoginPasswordFormFactory(
      [] { return IntfPtr<IKemoLIBLoginPasswordForm>(New<TKemoLIBLoginPassword>()); });
}

}  // namespace blankor::core
