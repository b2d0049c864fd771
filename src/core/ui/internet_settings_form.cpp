/*
 * Edits a private copy of the proxy settings, FInternetSettings. SetInternetSettings fills the
 * copy and UpdateControls shows it; the radio buttons and the same-settings box write their change
 * to the copy and call UpdateControls again. FTrwaUpdateControls marks that refill, during which
 * the controls' own signals are ignored. The radio buttons change the copy at once, so after a
 * cancelled dialog it can differ from what was loaded, and the caller should read it only after
 * accept.
 */
#include "core/ui/internet_settings_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/app/guarded_connect.h"

namespace blankor::core {
namespace {

QFont Bold(QFont font, bool bold = true) {
  font.setBold(bold);
  return font;
}

// Takes two grid cells, column and column + 1, and hands the label back through the reference.
// Neither widget has a parent yet; the layout gives them one once it belongs to a widget.
QLineEdit* AddRow(QGridLayout* grid, int row, int column, QLabel*& label, const QString& text) {
  label = new QLabel(text);
  auto* edit = new QLineEdit;
  label->setBuddy(edit);
  grid->addWidget(label, row, column);
  grid->addWidget(edit, row, column + 1);
  return edit;
}

}  // namespace

TKemoLIBInternetSettingsForm::TKemoLIBInternetSettingsForm(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("Ustawienia połączenia internetowego"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  FormCreate();
}

void TKemoLIBInternetSettingsForm::FormCreate() {
  Tabs = new QTabWidget(this);
  Proxy = new QWidget;
  auto* proxyPage = new QVBoxLayout(Proxy);
  GB = new QGroupBox(QStringLiteral("Konfiguracja serwera proxy"));
  GB->setFont(Bold(GB->font()));
  auto* gbLayout = new QVBoxLayout(GB);
  RBNoProxy = new QRadioButton(QStringLiteral("Bez proxy"));
  RBProxySystem = new QRadioButton(QStringLiteral("Używaj systemowych ustawień proxy"));
  RBSetProxyAPP = new QRadioButton(QStringLiteral("Ustaw serwer proxy dla aplikacji"));
  // Checked before toggled is connected: RBChange would lead to UpdateControls, which uses fields
  // that do not exist yet.
  RBProxySystem->setChecked(true);
  auto* addresses = new QGridLayout;
  LEAdresHTTP = AddRow(addresses, 0, 0, lAdresHTTP, QStringLiteral("Adres http"));
  LEPortHTTP = AddRow(addresses, 0, 2, lPortHTTP, QStringLiteral("Port http"));
  cb_SameSettings = new QCheckBox(QStringLiteral("To samo dla https"));
  addresses->addWidget(cb_SameSettings, 1, 1);
  LEAdresHTTPs = AddRow(addresses, 2, 0, LAdresHTTPs, QStringLiteral("Adres https"));
  LEPortHTTPs = AddRow(addresses, 2, 2, LPortHTTPs, QStringLiteral("Port https"));
  addresses->setColumnStretch(1, 3);
  addresses->setColumnStretch(3, 1);
  // Only the group's title is bold.
  const QFont regular = Bold(font(), false);
  for (QRadioButton* button : {RBNoProxy, RBProxySystem, RBSetProxyAPP}) {
    // The group's bold font would pass down to its children, hence a font set on each.
    button->setFont(regular);
    gbLayout->addWidget(button);
    core::GuardedConnect(button, &QRadioButton::toggled, this, [this] { RBChange(); });
  }
  for (QWidget* child : {static_cast<QWidget*>(cb_SameSettings), static_cast<QWidget*>(lAdresHTTP),
                         static_cast<QWidget*>(lPortHTTP), static_cast<QWidget*>(LAdresHTTPs),
                         static_cast<QWidget*>(LPortHTTPs), static_cast<QWidget*>(LEAdresHTTP),
                         static_cast<QWidget*>(LEPortHTTP), static_cast<QWidget*>(LEAdresHTTPs),
                         static_cast<QWidget*>(LEPortHTTPs)})
    child->setFont(regular);
  gbLayout->addLayout(addresses);
  core::GuardedConnect(cb_SameSettings, &QCheckBox::toggled, this,
                       [this] { cb_SameSettingsChange(); });

  GBDodatkowe = new QGroupBox(QStringLiteral("Ustawienia dodatkowe"));
  auto* credentials = new QGridLayout(GBDodatkowe);
  LEUser = AddRow(credentials, 0, 0, Label3, QStringLiteral("Nazwa użytkownika"));
  LEPass = AddRow(credentials, 1, 0, Label4, QStringLiteral("Hasło"));
  LEPass->setEchoMode(QLineEdit::Password);
  proxyPage->addWidget(GB);
  proxyPage->addWidget(GBDodatkowe);
  proxyPage->addStretch();
  Tabs->addTab(Proxy, QStringLiteral("Proxy"));
  WSDL = CreateWSDLPage();
  Tabs->setTabVisible(Tabs->addTab(WSDL, QStringLiteral("Web Services")), false);

  BOk = new QPushButton(QStringLiteral("Zapamiętaj"));
  BOk->setDefault(true);
  BClose = new QPushButton(QStringLiteral("Anuluj"));
  core::GuardedConnect(BOk, &QPushButton::clicked, this, [this] {
    // Runs before accept, so the copy is complete when a modal exec returns.
    BOkClick();
    accept();
  });
  core::GuardedConnect(BClose, &QPushButton::clicked, this, &QDialog::reject);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(BOk);
  bottom->addWidget(BClose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Tabs);
  layout->addLayout(bottom);
  UpdateControls();
}

// Never shown: the web-service values pass through the window unchanged.
QWidget* TKemoLIBInternetSettingsForm::CreateWSDLPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* group = new QGroupBox(QStringLiteral("Opcje zaawansowane"));
  group->setFont(Bold(group->font()));
  auto* grid = new QGridLayout(group);
  grid->addWidget(new QLabel(QStringLiteral("Ustawienia parametrów odpowiadających za")), 0, 0, 1,
                  2);
  grid->addWidget(new QLabel(QStringLiteral("Połączenie z bramką eDeklaracje")), 1, 0, 1, 2);
  // One variable serves all three rows, since neither the labels nor the edits are used again.
  QLabel* label = nullptr;
  AddRow(grid, 2, 0, label, QStringLiteral("Adres WSDL"));
  AddRow(grid, 3, 0, label, QStringLiteral("WSDL Service"));
  AddRow(grid, 4, 0, label, QStringLiteral("WSDL Port"));
  layout->addWidget(group);
  return page;
}

void TKemoLIBInternetSettingsForm::SetInternetSettings(const TKemoLIBInternetSettings* settings) {
  // The form works on its own object, so the caller's stays untouched by what the user does here.
  FInternetSettings.SetAsString(settings != nullptr ? settings->asString() : QByteArray());
  UpdateControls();
}

void TKemoLIBInternetSettingsForm::ShowProxy(const THTTPAddress& address) {
  LEAdresHTTP->setText(address.FAddressHTTP);
  LEPortHTTP->setText(address.FPortHTTP);
  LEAdresHTTPs->setText(address.FAddressHTTPS);
  LEPortHTTPs->setText(address.FPortHTTPS);
  // May emit toggled; ShowProxy is called only under the guard in UpdateControls, so
  // cb_SameSettingsChange ignores it.
  cb_SameSettings->setChecked(address.FSameSettings);
}

void TKemoLIBInternetSettingsForm::UpdateControls() {
  if (FTrwaUpdateControls)
    return;
  // Raised before the first setChecked, whose toggled signal would otherwise let RBChange read
  // half-set buttons back into the settings.
  FTrwaUpdateControls = true;
  const bool ignore = FInternetSettings.IgnoreProxy();
  const bool own = FInternetSettings.UseUserProxy();
  RBNoProxy->setChecked(ignore);
  // Two flags give three choices: ignore means no proxy, own means the user's, and neither means
  // the system's.
  RBProxySystem->setChecked(!own && !ignore);
  RBSetProxyAPP->setChecked(own);
  for (QWidget* control :
       {static_cast<QWidget*>(LEAdresHTTP), static_cast<QWidget*>(LEPortHTTP),
        static_cast<QWidget*>(lAdresHTTP), static_cast<QWidget*>(lPortHTTP),
        static_cast<QWidget*>(cb_SameSettings), static_cast<QWidget*>(GBDodatkowe)})
    control->setEnabled(own);
  if (own) {
    ShowProxy(FInternetSettings.GetProxy());
    LEUser->setText(FInternetSettings.UserName());
    LEPass->setText(FInternetSettings.Password());
  } else {
    if (ignore) {
      ShowProxy(THTTPAddress());
      // Has to follow ShowProxy, which sets the box from the address.
      cb_SameSettings->setChecked(true);
    } else {
      // The system's proxy is for reading only here, as own is false and the fields are disabled.
      ShowProxy(FInternetSettings.SysProxy());
    }
    // Only the fields are emptied; the stored login is not touched.
    LEUser->clear();
    LEPass->clear();
  }
  // Read after the fill above, because ShowProxy sets the box. With the box ticked the https
  // fields stay in view but are disabled.
  const bool https = own && !cb_SameSettings->isChecked();
  for (QWidget* control : {static_cast<QWidget*>(LEAdresHTTPs), static_cast<QWidget*>(LEPortHTTPs),
                           static_cast<QWidget*>(LAdresHTTPs), static_cast<QWidget*>(LPortHTTPs)})
    control->setEnabled(https);
  FTrwaUpdateControls = false;
}

// A choice toggles two buttons, the one left and the one taken, so this can run twice for one
// click; the second run stores the same answer.
void TKemoLIBInternetSettingsForm::RBChange() {
  if (FTrwaUpdateControls)
    return;
  FInternetSettings.SetIgnoreProxy(RBNoProxy->isChecked());
  FInternetSettings.SetUseUserProxy(RBSetProxyAPP->isChecked() && !RBNoProxy->isChecked());
  UpdateControls();
}

// What was typed is kept: the refill after the box's change shows it again.
void TKemoLIBInternetSettingsForm::cb_SameSettingsChange() {
  // Without an own proxy the box merely displays a value, so a change of it is not stored.
  if (FTrwaUpdateControls || !RBSetProxyAPP->isChecked())
    return;
  // Stored first, since UpdateControls sets the box from the settings and would undo the click.
  TakeTypedProxy();
  UpdateControls();
}

void TKemoLIBInternetSettingsForm::TakeTypedProxy() {
  THTTPAddress proxy;
  proxy.FAddressHTTP = LEAdresHTTP->text();
  proxy.FPortHTTP = LEPortHTTP->text();
  // The https pair is taken along even when the box is ticked and its fields are disabled.
  proxy.FAddressHTTPS = LEAdresHTTPs->text();
  proxy.FPortHTTPS = LEPortHTTPs->text();
  proxy.FSameSettings = cb_SameSettings->isChecked();
  FInternetSettings.SetProxy(proxy);
  FInternetSettings.SetUserName(LEUser->text());
  FInternetSettings.SetPassword(LEPass->text());
}

void TKemoLIBInternetSettingsForm::BOkClick() {
  FInternetSettings.SetUseUserProxy(!RBProxySystem->isChecked());
  if (FInternetSettings.UseUserProxy())
    TakeTypedProxy();
}

}  // namespace blankor::core
