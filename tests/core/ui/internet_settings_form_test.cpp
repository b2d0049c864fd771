/*
 * Checks the proxy dialog in both directions: settings given to it must set its radio buttons and
 * edits, and confirming it must give back settings that match the chosen button. The tests drive
 * one form per test through its public widgets. Where settings are needed, they are built from
 * key=value lines packed into the string form that SetAsString takes. Stored results are read by
 * passing the form's own packed string to a second settings object, so the format is exercised
 * together with the getters.
 */
#include "core/ui/internet_settings_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "core/text/packed_text.h"
#include "core/ui/grab.h"
#include "core/ui/typing.h"

namespace blankor::core {
namespace {

TKemoLIBInternetSettings Loaded(const QString& lines) {
  TKemoLIBInternetSettings settings;
  settings.SetAsString(PackText(lines));
  return settings;
}

class InternetSettingsFormTest : public testing::Test {
 protected:
  void SetUp() override {
    // The variables are cleared so that a proxy configured on the machine running the tests cannot
    // affect them. Both spellings are needed because names are case-sensitive on Unix. They are
    // not put back, so they stay unset for the rest of the process.
    qunsetenv("http_proxy");
    qunsetenv("https_proxy");
    qunsetenv("HTTP_PROXY");
    qunsetenv("HTTPS_PROXY");
  }
  QList<QWidget*> ProxyEdits() const {
    return {form_.LEAdresHTTP, form_.LEPortHTTP, form_.LEAdresHTTPs, form_.LEPortHTTPs};
  }

  TKemoLIBInternetSettingsForm form_;
};

TEST_F(InternetSettingsFormTest, IgnoredProxiesEmptyAndDisableTheProxyEdits) {
  const TKemoLIBInternetSettings settings =
      Loaded(QStringLiteral("Proxy=h:8080\r\nUserName=jan\r\nPassword=tajne\r\nIgnoreProxy=1"));
  // The settings do carry a proxy, a user and a password, so the empty edits below come from
  // IgnoreProxy=1 and not from missing data.
  form_.SetInternetSettings(&settings);
  EXPECT_TRUE(form_.RBNoProxy->isChecked());
  for (QWidget* edit : ProxyEdits()) {
    EXPECT_TRUE(static_cast<QLineEdit*>(edit)->text().isEmpty());
    EXPECT_FALSE(edit->isEnabled());
  }
  EXPECT_TRUE(form_.cb_SameSettings->isChecked());
  EXPECT_TRUE(form_.LEPass->text().isEmpty()) << "no password is shown";
  EXPECT_FALSE(form_.Tabs->isTabVisible(1)) << "the web-service page stays hidden";
}

TEST_F(InternetSettingsFormTest, TheOwnProxyEnablesItsEditsAndTheSameSettingsBoxTheHTTPSOnes) {
  form_.show();
  form_.RBSetProxyAPP->click();
  EXPECT_TRUE(form_.LEAdresHTTP->isEnabled());
  TypeText(form_.LEAdresHTTP, QStringLiteral("proxy.urząd.pl"));
  // The box governs the HTTPS edits alone: ticking it locks them, and clearing it unlocks them
  // again while the HTTP address keeps its text.
  form_.cb_SameSettings->setChecked(true);
  EXPECT_FALSE(form_.LEAdresHTTPs->isEnabled());
  EXPECT_EQ(form_.LEAdresHTTP->text(), QStringLiteral("proxy.urząd.pl")) << "what was typed stays";
  form_.cb_SameSettings->setChecked(false);
  EXPECT_TRUE(form_.LEAdresHTTPs->isEnabled());
  EXPECT_TRUE(form_.LEPass->echoMode() == QLineEdit::Password);
  SaveGrab(form_, "internet_settings_form");
}

TEST_F(InternetSettingsFormTest, ConfirmingStoresWhatTheChosenButtonSays) {
  const TKemoLIBInternetSettings own = Loaded(QStringLiteral(
      "Proxy=http=a:1;https=b:2\r\nUserName=jan\r\nPassword=tajne\r\nUseUserProxy=1"));
  // The form opens with the user's own proxy in force, so choosing the system proxy has to turn
  // UseUserProxy off without losing the addresses or the login.
  form_.SetInternetSettings(&own);
  EXPECT_EQ(form_.LEPass->text(), QStringLiteral("tajne"));
  form_.RBProxySystem->click();
  form_.BOk->click();
  EXPECT_EQ(form_.result(), QDialog::Accepted);
  TKemoLIBInternetSettings stored = Loaded(QString());
  stored.SetAsString(form_.InternetSettings().asString());
  EXPECT_FALSE(stored.UseUserProxy());
  EXPECT_EQ(HTTPAddressToText(stored.Proxy()), QStringLiteral("http=a:1;https=b:2"))
      << "the own proxy is kept";
  EXPECT_EQ(stored.UserName(), QStringLiteral("jan"));
  EXPECT_EQ(stored.Password(), QStringLiteral("tajne"));

  form_.SetInternetSettings(&own);
  form_.RBNoProxy->click();
  form_.BOk->click();
  stored.SetAsString(form_.InternetSettings().asString());
  EXPECT_TRUE(stored.IgnoreProxy());
  EXPECT_FALSE(stored.UseUserProxy()) << "stored as set but read false while ignored";
  // The getter alone cannot show this, since it answers false while the proxy is ignored; the
  // unpacked text shows that the flag itself survived.
  EXPECT_TRUE(UnpackAnsiText(form_.InternetSettings().asString())
                  .contains(QStringLiteral("UseUserProxy=1")));

  // Null starts the form without earlier settings. With the same-settings box ticked, one address
  // serves both protocols, so the result is the plain p:80x without http= or https= parts, and the
  // port is not checked for being a number.
  form_.SetInternetSettings(nullptr);
  form_.RBSetProxyAPP->click();
  form_.LEAdresHTTP->setText(QStringLiteral("p"));
  form_.LEPortHTTP->setText(QStringLiteral("80x"));
  form_.cb_SameSettings->setChecked(true);
  form_.LEUser->setText(QStringLiteral("ewa"));
  form_.BOk->click();
  stored.SetAsString(form_.InternetSettings().asString());
  EXPECT_EQ(HTTPAddressToText(stored.Proxy()), QStringLiteral("p:80x")) << "kept as typed";
  EXPECT_EQ(stored.UserName(), QStringLiteral("ewa"));
}

}  // namespace
}  // namespace blankor::core
