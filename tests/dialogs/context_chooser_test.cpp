// The context chooser over the fixture card-file driver: the login, the
// all-contexts line, the contractors of a subject and cancelling.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include "chooser_fixture.h"
#include "dialogs/dialog_services.h"
#include "dialogs/wybor_kontekstu_form.h"
#include "shell/login_manager.h"

namespace blankor::dialogs::testing_support {
namespace {

// Reads the visible texts from top to bottom, including the window's special lines, so comparisons
// cover order as well as content.
QStringList Rows(const TWyborKontekstuForm& window) {
  QStringList rows;
  for (int row = 0; row < window.ListBox->count(); ++row)
    rows << window.ListBox->item(row)->text();
  return rows;
}

void SelectRow(TWyborKontekstuForm& window, const QString& text) {
  // Exactly one match is required before found[0] is used. The ASSERT leaves this helper alone:
  // after a failure the caller runs on with the old selection.
  const QList<QListWidgetItem*> found = window.ListBox->findItems(text, Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1) << text.toStdString();
  window.ListBox->setCurrentItem(found[0]);
}

using ContextChooserTest = ChooserTest;

TEST_F(ContextChooserTest, LogsInToTheCardFileAndReturnsTheChosenSubject) {
  UseDriver(u"caps=1;login=jan;perm=4;v02=1"_s);
  // Nobody is logged in yet; the login happens inside ChooseContext below.
  EXPECT_FALSE(GetManagerLogowania().Logged());
  QStringList rows;
  QString selected;
  QString caption;
  QString button;
  bool loginChanged = false;
  // The handler is set up before ChooseContext, which blocks while its window is open. What the
  // window shows is copied into locals here and checked after it has closed.
  OnModal<TWyborKontekstuForm>([&](TWyborKontekstuForm& window) {
    selected = window.ListBox->currentItem() != nullptr ? window.ListBox->currentItem()->text()
                                                        : QString();
    button = window.b_Log->text();
    // Logging in again from the window refreshes the list.
    window.b_Log->click();
    loginChanged = window.LoginChanged();
    rows = Rows(window);
    caption = window.windowTitle();
    Grab(window, u"context_chooser"_s);
    SelectRow(window, u"Firma B"_s);
    window.bOK->click();
  });
  // The incoming context preselects its row: 1 is Firma A. Choosing Firma B overwrites the
  // variable with 2.
  QString context = u"1"_s;
  // The list is built after the card file's own login.
  EXPECT_TRUE(ChooseContext(nullptr, context, true));
  EXPECT_EQ(context, u"2"_s);
  EXPECT_EQ(selected, u"Firma A"_s);
  EXPECT_EQ(button, u"Wy&loguj"_s);
  EXPECT_TRUE(loginChanged);
  EXPECT_EQ(rows, (QStringList{u"     - bez kontekstu -"_s, u" ... wszystkie konteksty ..."_s,
                               u"Firma A"_s, u"Firma B"_s}));
  EXPECT_EQ(caption, u"(login: jan) Wybór kontekstu"_s);
  EXPECT_TRUE(GetManagerLogowania().Logged());
}

TEST_F(ContextChooserTest, AllContextsLineOnlyWhenAskedAndAllowed) {
  // The second and third cases differ in perm alone: asking for the line gets it with perm=4 but
  // not with perm=0. The first shows that perm=4 without asking is not enough.
  const struct {
    const char* driver;
    bool all;
    bool offered;
  } cases[] = {
      {"caps=1;login=jan;perm=4", false, false},
      {"caps=1;login=jan;perm=4", true, true},
      {"caps=1;login=jan;perm=0", true, false},
  };
  for (const auto& c : cases) {
    // Drops the module record of the previous case, so that UseDriver makes a new one with this
    // case's parameters.
    shell::FreeGlobalRec();
    UseDriver(QString::fromUtf8(c.driver));
    QStringList rows;
    OnModal<TWyborKontekstuForm>([&](TWyborKontekstuForm& window) {
      // The driver's refresh of a current list keeps one such line at most.
      window.RefreshContexts(false);
      rows = Rows(window);
      window.reject();
    });
    QString context = u"2"_s;
    EXPECT_FALSE(ChooseContext(nullptr, context, c.all));
    EXPECT_EQ(context, u"2"_s) << "cancel leaves the context";
    EXPECT_EQ(rows.count(u" ... wszystkie konteksty ..."_s), c.offered ? 1 : 0) << c.driver;
    // The line is the window's own: the shared list never holds it.
    EXPECT_EQ(UpdateContextsList(false)->IndexOfName(u"*"_s), -1);
  }
}

TEST_F(ContextChooserTest, ChosenContractorIsReturnedInsteadOfTheSubject) {
  UseDriver(u"caps=1;login=jan;perm=4;v02=1"_s);
  // Logs in ahead of the window, so this test doesn't depend on the login that ChooseContext
  // makes.
  GetManagerLogowania().RunLogin(true);
  OnModal<TWyborKontekstuForm>([&](TWyborKontekstuForm& window) {
    SelectRow(window, u"Firma A"_s);
    ASSERT_TRUE(window.pm_ListaKontr->isEnabled());
    // Nested handler for the contractors' window, set up before trigger opens that window. Both
    // windows are of one class, so the handler compares addresses and leaves the outer one alone.
    OnModal<TWyborKontekstuForm>([&window](TWyborKontekstuForm& contractors) {
      if (&contractors == &window)
        return;
      EXPECT_EQ(Rows(contractors), (QStringList{u"Kontrahent X"_s, u"Kontrahent Y"_s}));
      SelectRow(contractors, u"Kontrahent Y"_s);
      contractors.bOK->click();
    });
    // Nothing clicks OK in the outer window afterwards, yet ChooseContext returns true: accepting
    // a contractor also completes the outer choice.
    window.pm_ListaKontr->trigger();
  });
  QString context;
  EXPECT_TRUE(ChooseContext(nullptr, context, false));
  // K2 belongs to Kontrahent Y. The selected subject, Firma A, would have given 1.
  EXPECT_EQ(context, u"K2"_s);
}

}  // namespace
}  // namespace blankor::dialogs::testing_support
