// "Importuj formularze z pliku "Ferlin"": an exchange file's forms reach the
// program's store, followed in the progress window, whose report the user
// reads at the end; a file that cannot be read is named in a message.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDirIterator>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "dialogs/progressbar_form.h"
#include "main_docs_fixture.h"
#include "store/exchange_file.h"

namespace blankor::shell::testing_support {
namespace {

using TValueType = store::TDataFormRW::TValueType;

class ImportFerlinTest : public MainDocsTest {
 protected:
  ~ImportFerlinTest() override { TBlankorForm::SetOpenDialogEFerlin(nullptr); }

  // Once the report is shown modally: its lines noted, then closed.
  void ReadReportWhenShown() {
    auto* poll = new QTimer(&window());
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [this, poll] {
      auto* progress = dynamic_cast<dialogs::TProgressbarForm*>(QApplication::activeModalWidget());
      if (!progress || progress->b_Break->text() != u"Zamknij"_s)
        return;
      poll->stop();
      for (int i = 0; i < progress->ListBox1->count(); ++i)
        lines_ << progress->ListBox1->item(i)->text();
      progress->b_Break->click();
    });
    poll->start();
  }
  TMainWindow& window() { return mainWindows_.empty() ? NewMainWindow() : *mainWindows_[0]; }
  // The folder of the store's tables, found by one of them.
  QString TablesFolder() {
    QDirIterator it(dir_.path(), {u"D_PIT-PROBNY.dta"_s}, QDir::Files,
                    QDirIterator::Subdirectories);
    return it.hasNext() ? QFileInfo(it.next()).path() : QString();
  }

  QStringList lines_;
};

TEST_F(ImportFerlinTest, FormsOfTheFileReachTheStoreAndTheReportTellsWhatFailed) {
  // The store has its table of the sample form once one document is saved.
  const auto first = Open(window());
  window().SaveDaneDokumentow(Mine(window(), {first}), false);
  const QString tables = TablesFolder();
  ASSERT_FALSE(tables.isEmpty());
  // A folder where the damaged child's table should be: nobody writes there.
  ASSERT_TRUE(QDir().mkpath(tables + u"/D_ZLY.dta"_s));

  store::TDataFormReadWrite file;
  store::TDataFormRW& good = file.NewForm(u"IMP-1"_s, 45352.5);
  good.FormSymbol = u"PIT-PROBNY"_s;
  good.UserCaption = u"Zeznanie Łucji & Żanety"_s;
  good.AddField(u"10"_s, u"Spółka & syn"_s, TValueType::vt_Text);
  store::TDataFormRW& attachment = good.NewChildForm(u"IMP-1-Z"_s, 45352.5);
  attachment.FormSymbol = u"PIT-PROBNY"_s;
  attachment.UserCaption = u"Załącznik"_s;
  store::TDataFormRW& bad = file.NewForm(u"IMP-2"_s, 45352.5);
  bad.FormSymbol = u"PIT-PROBNY"_s;
  bad.UserCaption = u"Z uszkodzonym załącznikiem"_s;
  bad.NewChildForm(u"IMP-2-Z"_s, 45352.5).FormSymbol = u"ZLY"_s;
  const QString path = dir_.filePath(u"z Ferlina.ImportDoBLANKOR"_s);
  ASSERT_TRUE(file.SaveToFile(path));

  TBlankorForm::SetOpenDialogEFerlin([&](QWidget*) { return path; });
  ReadReportWhenShown();
  window().mImportFerlinClick();

  EXPECT_TRUE(lines_.contains(u"OK! Zeznanie Łucji & Żanety"_s))
      << lines_.join(u'\n').toStdString();
  EXPECT_TRUE(lines_.contains(u"   OK! Załącznik"_s));
  EXPECT_TRUE(lines_.contains(u"Błąd! Z uszkodzonym załącznikiem"_s));
  EXPECT_TRUE(lines_.contains(u"Importowano 2 dokumentów"_s));
  EXPECT_TRUE(lines_.contains(u"****************** RAPORT *******************"_s));
  const IntfPtr<store::IPelvor_DataDoc> stored = Stored(u"IMP-1"_s);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->GetUserCaption(), u"Zeznanie Łucji & Żanety"_s);
  EXPECT_TRUE(stored->GetData().contains(u"10=\"V=Spółka & syn\""_s));
  EXPECT_TRUE(Stored(u"IMP-1-Z"_s));
  EXPECT_FALSE(Stored(u"IMP-2"_s)) << "the failed tree is taken back";
}

// The audits' hostile file through the menu: the program goes on, the form
// the store refuses is named, its tree is taken out whole and the next form
// is imported.
TEST_F(ImportFerlinTest, AFormTheStoreRefusesIsNamedAndTheNextIsImported) {
  QFile fixture(EXCHANGE_FIXTURES u"/child_badsymbol.ImportDoBLANKOR"_s);
  ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
  const QString path = dir_.filePath(u"uciekajacy.ImportDoBLANKOR"_s);
  {
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Its forms in the sample form's table, so that they can be looked up.
    QByteArray xml = fixture.readAll();
    for (const char* symbol : {"\"PIT-37\"", "\"PIT-O\"", "\"VAT-7\""})
      xml.replace(symbol, "\"PIT-PROBNY\"");
    out.write(xml);
  }
  TBlankorForm::SetOpenDialogEFerlin([&](QWidget*) { return path; });
  ReadReportWhenShown();
  window().mImportFerlinClick();

  EXPECT_TRUE(lines_.contains(u"Błąd tworzenia formularza o symbolu ../../../../tmp/UCIECZKA."_s))
      << lines_.join(u'\n').toStdString();
  EXPECT_TRUE(lines_.contains(u"OK! Następny formularz"_s));
  EXPECT_TRUE(lines_.contains(u"Importowano 1 dokumentów"_s));
  EXPECT_TRUE(boxes_.shown().empty());
  EXPECT_FALSE(Stored(u"RODZIC"_s));
  EXPECT_FALSE(Stored(u"DOBRY-ZAL"_s));
  EXPECT_TRUE(Stored(u"NASTEPNY"_s));
}

TEST_F(ImportFerlinTest, ADamagedFileIsNamedAndAnEmptyOneShowsNothing) {
  const QString damaged = dir_.filePath(u"uszkodzony.ImportDoBLANKOR"_s);
  {
    QFile out(damaged);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("<root><form id=\"X\"><data_fields>");
  }
  TBlankorForm::SetOpenDialogEFerlin([&](QWidget*) { return damaged; });
  window().mImportFerlinClick();
  ASSERT_EQ(boxes_.shown().size(), 1);
  EXPECT_TRUE(boxes_.shown()[0].text.contains(damaged)) << boxes_.shown()[0].text.toStdString();
  EXPECT_FALSE(Stored(u"X"_s));

  const QString empty = dir_.filePath(u"pusty.ImportDoBLANKOR"_s);
  {
    QFile out(empty);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("<root creation_date=\"01-01-2024 00:00:00\"/>");
  }
  TBlankorForm::SetOpenDialogEFerlin([&](QWidget*) { return empty; });
  window().mImportFerlinClick();
  EXPECT_EQ(boxes_.shown().size(), 1) << "nothing more";
}

}  // namespace
}  // namespace blankor::shell::testing_support
