// "Parametry programu" over the program's parameters and the built-in
// store's user profile: pending folders seen at the next start, the
// database tab alone after a failed start, and the profile's options.
#include "shell/app_params/application_params_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "dialogs/window_grab.h"
#include "shell/params/application_params.h"
#include "shell/viewer/viewer_window_fixture.h"

namespace blankor::shell::testing_support {
namespace {

class ApplicationParamsFormTest : public ViewerWindowTest {
 protected:
  ~ApplicationParamsFormTest() override {
    TParametryAplikacji& p = *GetParametryAplikacji();
    p.SetKatalogModulowFormularzyDoZastosowania(QString());
    p.SetKatalogModulowFormularzy(savedForms_);
    p.SetDictionaryInRegistryDoZastosowania(-1);
    p.SetDictionaryInUserProfileDoZastosowania(-1);
    p.Flush();
  }

  bool ShowAll(TApplicationParamsForm& form) {
    bool listNow = false, offlineNow = false, apply = true;
    return form.ShowApplicationParams(QString(), listNow, offlineNow, apply);
  }

  QString savedForms_ = GetParametryAplikacji()->KatalogModulowFormularzy();
};

TEST_F(ApplicationParamsFormTest, ANewFormsFolderIsPendingAndCurrentAtTheNextStart) {
  const QString folder = dir_.filePath(u"nowe formularze"_s);
  TApplicationParamsForm form;
  dialogs::testing_support::OnModal<TApplicationParamsForm>([&](TApplicationParamsForm& shown) {
    EXPECT_EQ(shown.windowTitle(), u"Parametry programu"_s);
    for (int i = 0; i < shown.Tabs->count(); ++i)
      EXPECT_TRUE(shown.Tabs->isTabVisible(i));
    EXPECT_FALSE(shown.b_Kopiuj->isEnabled()) << "only the built-in store to copy from";
    shown.Tabs->setCurrentWidget(shown.tsBazaDanych);
    shown.e_FormsModulesPath->setText(folder);
    shown.e_FormsModulesPath->editingFinished();
    EXPECT_TRUE(shown.DBModify());
    QDir().mkpath(QStringLiteral(GRAB_DIR));
    shown.grab().save(QStringLiteral(GRAB_DIR "/application_params.png"));
    shown.Button1->click();
  });
  ASSERT_TRUE(ShowAll(form));
  ASSERT_FALSE(boxes_.shown().isEmpty());
  EXPECT_EQ(boxes_.shown().back().text,
            u"Aby zmiany w \"Bazie danych\" były aktywne należy zamknąć i ponownie uruchomić "
            u"program"_s);
  EXPECT_TRUE(QDir(folder).exists()) << "the folder is made when it can be";
  EXPECT_EQ(GetParametryAplikacji()->KatalogModulowFormularzy(), savedForms_)
      << "the running program keeps its folder";
  EXPECT_EQ(GetParametryAplikacji()->KatalogModulowFormularzyDoZastosowania(), folder);

  const TParametryAplikacji nextStart(false);
  EXPECT_EQ(const_cast<TParametryAplikacji&>(nextStart).KatalogModulowFormularzy(), folder);
}

TEST_F(ApplicationParamsFormTest, AfterAFailedStartOnlyTheDatabaseTabShowsAndNoRestartMessage) {
  TApplicationParamsForm form;
  dialogs::testing_support::OnModal<TApplicationParamsForm>([&](TApplicationParamsForm& shown) {
    for (int i = 0; i < shown.Tabs->count(); ++i)
      EXPECT_EQ(shown.Tabs->isTabVisible(i), shown.Tabs->widget(i) == shown.tsBazaDanych);
    shown.e_UserProfilePath->clear();
    shown.e_UserProfilePath->editingFinished();
    EXPECT_EQ(shown.e_UserProfilePath->text(), GetParametryAplikacji()->FKatalogUserProfileDefault)
        << "an emptied field gets the default folder";
    shown.e_AppDataPath->clear();
    shown.Button1->click();
    ASSERT_FALSE(boxes_.shown().isEmpty());
    EXPECT_EQ(boxes_.shown().back().text, u"Ścieżka folderu danych aplikacji nie może być pusta"_s);
    EXPECT_TRUE(shown.isVisible());
    shown.e_AppDataPath->setText(GetParametryAplikacji()->KatalogDanychAplikacji());
    shown.e_FormsModulesPath->setText(dir_.filePath(u"inne"_s));
    shown.e_FormsModulesPath->editingFinished();
    shown.Button1->click();
  });
  const qsizetype before = boxes_.shown().size();
  ASSERT_TRUE(form.ShowDatabaseParams(false));
  EXPECT_EQ(boxes_.shown().size(), before + 1) << "only the empty folder's error";
}

TEST_F(ApplicationParamsFormTest, ProfileOptionsAreWrittenAndPendingDictionaryPlacementsShown) {
  GetParametryAplikacji()->SetDictionaryInRegistryDoZastosowania(1);
  GetParametryAplikacji()->SetDictionaryInUserProfileDoZastosowania(1);
  TApplicationParamsForm form;
  dialogs::testing_support::OnModal<TApplicationParamsForm>([](TApplicationParamsForm& shown) {
    EXPECT_TRUE(shown.cDictionaryInRegistry->isChecked());
    EXPECT_FALSE(shown.cDictionaryInUserProfile->isChecked()) << "only one of both pending";
    shown.cUpperCase->setChecked(!shown.cUpperCase->isChecked());
    shown.cAutoHintEnable->setChecked(false);
    EXPECT_FALSE(shown.cAutohintSave->isEnabled());
    shown.cDictionaryInUserProfile->click();
    EXPECT_FALSE(shown.cDictionaryInRegistry->isChecked()) << "the placements exclude each other";
    shown.Button2->click();
  });
  const IntfPtr<IInterface> manager = GlobalRec()->GetDBManager();
  const IntfPtr<store::IPelvor_UserProfile> profile =
      static_cast<store::IPelvor_DBManager*>(manager.get())->GetUserProfile(QString());
  const bool upper = profile->GetUpperCaseOutputText();
  EXPECT_FALSE(ShowAll(form)) << "cancelled";
  EXPECT_EQ(profile->GetUpperCaseOutputText(), upper);

  dialogs::testing_support::OnModal<TApplicationParamsForm>([](TApplicationParamsForm& shown) {
    shown.cUpperCase->setChecked(!shown.cUpperCase->isChecked());
    shown.Button1->click();
  });
  ASSERT_TRUE(ShowAll(form));
  EXPECT_EQ(static_cast<store::IPelvor_DBManager*>(manager.get())
                ->GetUserProfile(QString())
                ->GetUpperCaseOutputText(),
            !upper);
}

}  // namespace
}  // namespace blankor::shell::testing_support
