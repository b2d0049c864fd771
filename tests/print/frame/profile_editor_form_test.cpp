#include "print/frame/profile_editor_form.h"

#include <gtest/gtest.h>
#include <memory>

#include "platform/message_box.h"

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;

class ProfileEditorFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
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
  std::unique_ptr<TGorv2VCLProfileEditorForm> editor_;
};

TEST_F(ProfileEditorFormTest, ListsTheBuiltInProfilesOnly) {
  ASSERT_EQ(editor_->c_Printers->count(), 2);
  EXPECT_EQ(editor_->c_Printers->itemText(0), kPdfProfileName);
  editor_->c_Printers->setCurrentIndex(1);
  ASSERT_NE(editor_->ChosenPrinter(), nullptr);
  EXPECT_EQ(editor_->ChosenPrinter()->PrinterID, u"HP"_s);
}

TEST_F(ProfileEditorFormTest, RefusesAnEmptyNameAndNoPrinterButTakesBlanks) {
  editor_->c_Printers->setCurrentIndex(-1);
  editor_->b_OKClick();
  editor_->e_ProfileName->setText(u"   "_s);
  editor_->b_OKClick();
  ASSERT_EQ(boxes_.shown().size(), 2);
  EXPECT_EQ(boxes_.shown()[0].text, u"Profil musi mieć nazwę!"_s);
  EXPECT_EQ(boxes_.shown()[1].text, u"Profil musi mieć wybraną drukarkę!"_s);
  EXPECT_EQ(boxes_.shown()[1].caption, u"Uwaga !"_s);
  EXPECT_EQ(editor_->result(), 0);
  editor_->c_Printers->hidePopup();
  editor_->c_Printers->setCurrentIndex(0);
  editor_->b_OKClick();
  EXPECT_EQ(editor_->result(), QDialog::Accepted);
}

}  // namespace
}  // namespace blankor::print
