#include "dialogs/data_folder_form.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include "core/ini/fast_mem_ini_file.h"
#include "platform/message_box.h"
#include "store/db_manager.h"
#include "window_grab.h"

namespace blankor::dialogs {
namespace {

using namespace Qt::StringLiterals;

// Collects message boxes as "caption: text" and answers OK, so a click that raises one returns at
// once. It must outlive the clicks it records.
class TRecordingBoxes : public platform::MessageBoxPresenter {
 public:
  // Setting a presenter returns the one before it, which the destructor puts back. Such objects
  // must therefore end in the reverse order of their making. The list of texts is declared earlier
  // than previous_, so it exists before the first box can arrive.
  TRecordingBoxes() : previous_(platform::SetMessageBoxPresenter(this)) {}
  ~TRecordingBoxes() override { platform::SetMessageBoxPresenter(previous_); }
  int32_t Show(const QString& text, const QString& caption, int32_t) override {
    texts.append(caption + u": "_s + text);
    return platform::IDOK;
  }
  QStringList texts;

 private:
  platform::MessageBoxPresenter* previous_;
};

class DataFolderFormTest : public testing::Test {
 protected:
  // The chooser set by a test captures that test's locals, so it must not stay behind. This body
  // runs before dir_ is destroyed, while the folder still exists.
  ~DataFolderFormTest() override {
    TPelvor_DBIniFile_ParamForm::SetFolderChooser(nullptr);
    store::SetDataFolderDialog({});
    core::TakeUnsavedIniChanges();
  }
  // Builds the path without creating anything, so tests can name folders that don't exist yet.
  QString Dir(const QString& sub) const { return dir_.path() + u'/' + sub; }
  QTemporaryDir dir_;
};

TEST_F(DataFolderFormTest, AnEmptiedEditTakesTheDefaultAndAChosenFileGivesItsFolder) {
  TPelvor_DBIniFile_ParamForm form(nullptr, Dir(u"domyślny"_s));
  // Spaces alone count as empty, so the default from the constructor takes their place.
  form.SetDataPath(u"   "_s);
  form.e_DataPathExit();
  EXPECT_EQ(form.DataPath(), Dir(u"domyślny"_s));
  form.SetDataPath(Dir(u"a/../dane"_s));
  form.e_DataPathExit();
  EXPECT_EQ(form.DataPath(), Dir(u"dane"_s)) << "expanded to a full path";
  // This button restores the default even over a filled edit.
  form.sb_DataPath->click();
  EXPECT_EQ(form.DataPath(), Dir(u"domyślny"_s));

  // The file has to exist on disk for its path to be known as a file's and be cut back to the
  // folder holding it.
  QFile file(Dir(u"plik.txt"_s));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  QString askedCaption;
  TPelvor_DBIniFile_ParamForm::SetFolderChooser(
      [&](QWidget*, const QString& caption, const QString&) {
        askedCaption = caption;
        return Dir(u"plik.txt"_s);
      });
  form.b_DataPath->click();
  EXPECT_EQ(askedCaption, u"Wybór foldera do przechowywania danych"_s);
  EXPECT_EQ(form.DataPath(), dir_.path());
  testing_support::GrabAndCheckCaptions(form, u"data_folder_form"_s);
}

TEST_F(DataFolderFormTest, AcceptingMakesTheFolderOrNamesWhyItCannot) {
  TRecordingBoxes boxes;
  TPelvor_DBIniFile_ParamForm form(nullptr, QString());
  form.show();
  // None of the three levels exists yet.
  form.SetDataPath(Dir(u"Łódź/dane/2024"_s));
  form.b_OK->click();
  EXPECT_TRUE(QDir(Dir(u"Łódź/dane/2024"_s)).exists()) << "made with its parents";
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_TRUE(boxes.texts.isEmpty());

  // A plain file named "plik" blocks making "plik/dane", since a file can't hold a folder. The
  // form used above is already accepted, so a second one is needed.
  QFile file(Dir(u"plik"_s));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  TPelvor_DBIniFile_ParamForm blocked(nullptr, QString());
  blocked.show();
  blocked.SetDataPath(Dir(u"plik/dane"_s));
  blocked.b_OK->click();
  // An empty path has its own message. The default is empty too, so it can't fill the gap.
  blocked.SetDataPath(QString());
  blocked.b_OK->click();
  EXPECT_EQ(boxes.texts,
            (QStringList{u"Błąd !: Nie można utworzyć folderu danych:\n\n\""_s +
                             Dir(u"plik/dane"_s) + u"\"\n\nProszę wybrać właściwy folder."_s,
                         u"Błąd !: Ścieżka folderu danych nie może być pusta"_s}));
  EXPECT_TRUE(blocked.isVisible()) << "the dialog stays open";
}

TEST_F(DataFolderFormTest, TheStoresParamsWindowReadsAndWritesTheDataFolderThroughIt) {
  // Connects the dialog to the store, which must happen before OpenParamsWindow is called.
  InstallDataFolderDialog();
  const IntfPtr<store::TPelvor_DBManager> store(
      core::New<store::TPelvor_DBManager>(u"Dane"_s, Dir(u"s/"_s), u"Apl"_s, Dir(u"s/"_s), u"Apl"_s,
                                          Dir(u"s/"_s), false, false, false));
  QString shown;
  testing_support::OnModal<TPelvor_DBIniFile_ParamForm>([&](TPelvor_DBIniFile_ParamForm& form) {
    shown = form.DataPath();
    form.SetDataPath(Dir(u"nowe"_s));
    form.b_OK->click();
  });
  // The parameters are one string of name=value pairs split by semicolons. The window replaces the
  // folder's value and has to leave the unrelated Inne pair in place.
  QString params = u"KatalogDanych="_s + Dir(u"stare"_s) + u";Inne=1"_s;
  EXPECT_TRUE(store->OpenParamsWindow(nullptr, params, false));
  EXPECT_EQ(shown, Dir(u"stare"_s));
  EXPECT_TRUE(params.contains(u"KatalogDanych="_s + Dir(u"nowe"_s))) << params.toStdString();
  EXPECT_TRUE(params.contains(u"Inne=1"_s));

  // Cancelling returns false and leaves the string as the accepted call above wrote it.
  testing_support::OnModal<TPelvor_DBIniFile_ParamForm>(
      [](TPelvor_DBIniFile_ParamForm& form) { form.b_Cancel->click(); });
  const QString before = params;
  EXPECT_FALSE(store->OpenParamsWindow(nullptr, params, false));
  EXPECT_EQ(params, before);
}

}  // namespace
}  // namespace blankor::dialogs
