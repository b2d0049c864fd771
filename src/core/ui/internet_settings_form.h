// The window in which the user chooses no proxy, the system's proxy or an
// own proxy with its addresses and login. The caller loads the settings,
// shows the window modally and, after "Zapamiętaj", reads them back.
#pragma once

#include <QDialog>

#include "core/net/internet_settings.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace blankor::core {

class TKemoLIBInternetSettingsForm : public QDialog {
 public:
  explicit TKemoLIBInternetSettingsForm(QWidget* owner = nullptr);

  TKemoLIBInternetSettings& InternetSettings() { return FInternetSettings; }
  // Copies the settings through their text; none loads an empty text.
  void SetInternetSettings(const TKemoLIBInternetSettings* settings);

  QTabWidget* Tabs = nullptr;
  QWidget* Proxy = nullptr;
  QGroupBox* GB = nullptr;
  QRadioButton* RBNoProxy = nullptr;
  QRadioButton* RBProxySystem = nullptr;
  QRadioButton* RBSetProxyAPP = nullptr;
  QLabel* lAdresHTTP = nullptr;
  QLineEdit* LEAdresHTTP = nullptr;
  QLabel* lPortHTTP = nullptr;
  QLineEdit* LEPortHTTP = nullptr;
  QCheckBox* cb_SameSettings = nullptr;
  QLabel* LAdresHTTPs = nullptr;
  QLineEdit* LEAdresHTTPs = nullptr;
  QLabel* LPortHTTPs = nullptr;
  QLineEdit* LEPortHTTPs = nullptr;
  QGroupBox* GBDodatkowe = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* LEUser = nullptr;
  QLabel* Label4 = nullptr;
  QLineEdit* LEPass = nullptr;
  QWidget* WSDL = nullptr;
  QPushButton* BOk = nullptr;
  QPushButton* BClose = nullptr;

 private:
  void FormCreate();
  QWidget* CreateWSDLPage();
  void UpdateControls();
  void ShowProxy(const THTTPAddress& address);
  void RBChange();
  void BOkClick();
  void cb_SameSettingsChange();
  void TakeTypedProxy();

  TKemoLIBInternetSettings FInternetSettings;
  bool FTrwaUpdateControls = false;
};

}  // namespace blankor::core
