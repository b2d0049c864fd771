/*
 * Drives the profile editor dialog in two ways: directly, by setting its widgets and calling its
 * OK handler, and through a running modal loop with synthesized keys. The fixture's tests read the
 * warnings back from a recorder of message boxes, while the keyboard test installs the Qt
 * presenter so that a real box stands over the editor. Both feed the editor from a TPrintProfiles
 * whose installed printers come from a lambda that names HP alone.
 */
#include "print/frame/profile_editor_form.h"

#include <gtest/gtest.h>
#include <memory>

#include <QAbstractItemView>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "platform/message_box.h"
#include "platform/ui/qt_message_box_presenter.h"

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;

class ProfileEditorFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before UpdatePrinters(), so that HP is already listed when a profile is built on entry 1
    // below.
    profiles_.OnGetInstalledPrinters = [](QString& defaultPrinter) {
      defaultPrinter = u"HP"_s;
      return QStringList{u"HP"_s};
    };
    profiles_.UpdatePrinters();
    profiles_.NewProfile(u"Mój"_s, *profiles_.GetRProfileInfo(1));
    editor_.reset(CreateProfileEditor(profiles_, nullptr));
  }

  platform::ScriptedMessageBoxes boxes_;
  TPrintProfiles profiles_;
  // Declared after profiles_, so it is destroyed first and never outlives the profiles it was
  // created over.
  std::unique_ptr<TGorv2VCLProfileEditorForm> editor_;
};

TEST_F(ProfileEditorFormTest, ListsTheBuiltInProfilesOnly) {
  // Three profiles exist by now: PDF, HP and the user's own from SetUp(). A count of 2 shows that
  // the last is left out.
  ASSERT_EQ(editor_->c_Printers->count(), 2);
  EXPECT_EQ(editor_->c_Printers->itemText(0), kPdfProfileName);
  editor_->c_Printers->setCurrentIndex(1);
  ASSERT_NE(editor_->ChosenPrinter(), nullptr);
  EXPECT_EQ(editor_->ChosenPrinter()->PrinterID, u"HP"_s);
}

TEST_F(ProfileEditorFormTest, RefusesAnEmptyNameAndNoPrinterButTakesBlanks) {
  // Name and printer are both missing here, yet the first click reports only the name. Three
  // blanks then pass the name check, so the second click gets as far as the printer.
  editor_->c_Printers->setCurrentIndex(-1);
  editor_->b_OKClick();
  editor_->e_ProfileName->setText(u"   "_s);
  editor_->b_OKClick();
  ASSERT_EQ(boxes_.shown().size(), 2);
  EXPECT_EQ(boxes_.shown()[0].text, u"Profil musi mieć nazwę!"_s);
  EXPECT_EQ(boxes_.shown()[1].text, u"Profil musi mieć wybraną drukarkę!"_s);
  EXPECT_EQ(boxes_.shown()[1].caption, u"Uwaga !"_s);
  EXPECT_EQ(editor_->result(), 0);
  // The printer warning drops the list down, so it is closed before a printer is chosen.
  editor_->c_Printers->hidePopup();
  editor_->c_Printers->setCurrentIndex(0);
  editor_->b_OKClick();
  EXPECT_EQ(editor_->result(), QDialog::Accepted);
}

// A key goes where the keyboard is: to the window that has the focus, and
// nowhere when none has it.
void PressAsTheKeyboardDoes(Qt::Key key) {
  if (QWindow* window = QGuiApplication::focusWindow())
    QTest::keyClick(window, key);
}

// The real box over the real editor: Enter takes the refused name or
// printer, Enter closes the warning; then Esc closes the drop-down the
// printer warning opened, and Esc closes the editor.
TEST(ProfileEditorKeyboard, EscClosesTheEditorAfterItsWarning) {
  const struct {
    const char16_t* name;
    int printer;
    // Esc presses needed until exec() returns: one after the name warning, two when the open list
    // takes the first.
    int escapes;
  } cases[] = {{u"", 0, 1}, {u"Mój", -1, 2}};
  platform::QtMessageBoxPresenter presenter;
  platform::MessageBoxPresenter* const previous = platform::SetMessageBoxPresenter(&presenter);
  TPrintProfiles profiles;
  profiles.OnGetInstalledPrinters = [](QString& defaultPrinter) {
    defaultPrinter = u"HP"_s;
    return QStringList{u"HP"_s};
  };
  profiles.UpdatePrinters();
  for (const auto& c : cases) {
    const std::unique_ptr<TGorv2VCLProfileEditorForm> editor(
        CreateProfileEditor(profiles, nullptr));
    editor->e_ProfileName->setText(QString::fromUtf16(c.name));
    editor->c_Printers->setCurrentIndex(c.printer);
    bool warned = false;
    bool dropped = false;
    int escapes = 0;
    QTimer script;
    // exec() blocks, so the keys have to come from a timer that fires inside its event loop.
    script.setInterval(20);
    QObject::connect(&script, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      // While the warning is up it is the active modal widget, and ticks pass without effect until
      // it closes.
      if (modal != editor.get())
        return;
      if (!warned) {
        warned = true;
        // Scheduled before Return is pressed, because that key press opens the box and does not
        // come back until the box is closed.
        QTimer::singleShot(20, [] {
          ASSERT_NE(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()), nullptr);
          PressAsTheKeyboardDoes(Qt::Key_Return);
        });
        PressAsTheKeyboardDoes(Qt::Key_Return);
        return;
      }
      // Read before the first Esc, since that key closes the list.
      if (escapes == 0)
        dropped = editor->c_Printers->view()->isVisible();
      // A way out if Esc never works: the fourth tick ends the dialog with -1, which is not
      // Rejected, so the test fails instead of hanging.
      if (++escapes > 3)
        return editor->done(-1);
      PressAsTheKeyboardDoes(Qt::Key_Escape);
    });
    script.start();
    EXPECT_EQ(editor->exec(), QDialog::Rejected) << "Esc did not reach the editor";
    EXPECT_EQ(escapes, c.escapes);
    EXPECT_EQ(dropped, c.printer < 0) << "the printer warning drops the list down";
  }
  platform::SetMessageBoxPresenter(previous);
}

}  // namespace
}  // namespace blankor::print
