// The window that asks for a login and a password under a caption given by
// its caller, and the object behind IKemoLIBLoginPasswordForm that opens it;
// the proxy login obtains that object through the factory registered at
// start-up (StartCoreControls).
#pragma once

#include <QDialog>

#include "core/net/http_client.h"
#include "core/objects/interfaced_object.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace blankor::core {

class TKemoLIBLoginPasswordForm : public QDialog {
 public:
  explicit TKemoLIBLoginPasswordForm(QWidget* owner = nullptr);

  QLabel* l_Header = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* e_Login = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* e_Password = nullptr;
  QCheckBox* c_PassVisible = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
};

class TKemoLIBLoginPassword
    : public Implements<TKemoLibInterfacedObject, IKemoLIBLoginPasswordForm> {
 public:
  QString GetCaption() override { return FCaption; }
  void SetCaption(const QString& value) override { FCaption = value; }
  bool OpenForm(QString& login, QString& pass) override;

 private:
  QString FCaption;
};

void RegisterLoginPasswordForm();

}  // namespace blankor::core
