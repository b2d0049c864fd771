/*
 * Answers the login window as a user would, first when it is opened directly and then when an HTTP
 * request meets a proxy that wants a login. OpenForm and Get both block while the window is open,
 * so AnswerLoginWindow has to be called before them; its timer then fires inside the window's
 * event loop. The proxy test uses two loopback servers, one as the origin and one as the proxy,
 * and needs StartCoreControls before the request.
 */
#include "core/ui/login_password_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/ui/core_controls.h"
#include "core/ui/grab.h"
#include "core/ui/typing.h"
#include "support/loopback_http_server.h"

namespace blankor::core {
namespace {

// Answers the next login window once it is shown: fills it and presses a
// button, as the user would.
void AnswerLoginWindow(const QString& login, const QString& password, bool accept,
                       QString* caption = nullptr) {
  // Captures by value because the function returns before the timer fires. The caption is copied
  // as a pointer, so the caller's string must live until the window has been answered.
  QTimer::singleShot(0, [=] {
    const bool shown =
        QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
    // The cast gives null for a different modal window as well as for none, so the assertion below
    // covers both.
    auto* form = dynamic_cast<TKemoLIBLoginPasswordForm*>(QApplication::activeModalWidget());
    ASSERT_TRUE(shown && form != nullptr) << "the login window did not open";
    if (caption != nullptr)
      *caption = form->l_Header->text();
    form->e_Login->setText(login);
    // The password is typed rather than set, so earlier text is removed first.
    form->e_Password->clear();
    TypeText(form->e_Password, password);
    SaveGrab(*form, "login_password_form");
    (accept ? form->Button1 : form->Button2)->click();
  });
}

TEST(KemoLIBLoginPassword, CancelLeavesTheValuesAndTheCheckBoxShowsThePassword) {
  TKemoLIBLoginPasswordForm form;
  EXPECT_EQ(form.l_Header->textFormat(), Qt::PlainText) << "a typed host is shown as typed";
  EXPECT_EQ(form.e_Password->echoMode(), QLineEdit::Password);
  form.c_PassVisible->setChecked(true);
  EXPECT_EQ(form.e_Password->echoMode(), QLineEdit::Normal);

  IntfPtr<IKemoLIBLoginPasswordForm> login(New<TKemoLIBLoginPassword>());
  login->SetCaption(QStringLiteral("Serwer proxy firmy"));
  QString user = QStringLiteral("jan");
  QString password = QStringLiteral("stare");
  // Other values are typed before Cancel is pressed, so unchanged variables show that a cancelled
  // window writes nothing back.
  AnswerLoginWindow(QStringLiteral("ktoś"), QStringLiteral("inne"), false);
  EXPECT_FALSE(login->OpenForm(user, password));
  EXPECT_EQ(user, QStringLiteral("jan"));
  EXPECT_EQ(password, QStringLiteral("stare"));
  AnswerLoginWindow(QStringLiteral("żaneta"), QStringLiteral("hasło"), true);
  EXPECT_TRUE(login->OpenForm(user, password));
  EXPECT_EQ(user, QStringLiteral("żaneta"));
  EXPECT_EQ(password, QStringLiteral("hasło"));
}

// The proxy's 407 is answered through the real window, registered at start-up.
TEST(KemoLIBLoginPassword, AProxysQuestionIsAnsweredThroughTheWindow) {
  StartCoreControls();
  test::TLoopbackHttpServer origin;
  origin.Route("/deklaracja.xml", test::TResponse{200, "OK", "<deklaracja/>"});
  test::TLoopbackHttpServer proxy;
  proxy.ActAsProxy("jan", "tajne");
  TKemoLIBInternetSettings settings;
  THTTPAddress address;
  // The port is known only once the proxy runs, so the address and the expected caption are both
  // built from Port().
  HTTPAddressFromText(QStringLiteral("127.0.0.1:%1").arg(proxy.Port()), address);
  settings.SetProxy(address);
  settings.SetUseUserProxy(true);

  QString caption;
  AnswerLoginWindow(QStringLiteral("jan"), QStringLiteral("tajne"), true, &caption);
  // Blocks until the scheduled answer has been given. Receiving the origin's body shows that the
  // typed login got the request through the proxy.
  EXPECT_EQ(CreateHTTPClient(&settings, false)->Get(origin.Url(QStringLiteral("/deklaracja.xml"))),
            QByteArray("<deklaracja/>"));
  EXPECT_EQ(caption,
            QStringLiteral("Wpisz dane dostępu do serwera proxy: 127.0.0.1:%1").arg(proxy.Port()));
  ShutDownCoreControls();
}

}  // namespace
}  // namespace blankor::core
