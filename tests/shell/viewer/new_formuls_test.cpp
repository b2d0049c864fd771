// Opening forms by symbol in a viewer window: the sample form from the
// catalogue of a forms folder, forms the catalogue does not know or whose
// module and program versions do not fit, the download decision, stored
// data that cannot be read, and a batch with its one summary.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>

#include "docview/view/pages_viewer.h"
#include "viewer_window_fixture.h"

namespace blankor::shell::testing_support {
namespace {

using modules::TModuleVersionActual;
using Options = TDocumentsForm::TNewFormulOptions;

using NewFormuls = ViewerWindowTest;

// The plain good case: one document in the window and in its viewer, an entry in the history of
// opened forms, and no message box.
TEST_F(NewFormuls, TheSampleFormOpensBySymbolAndRecalculates) {
  TTestWindow& window = NewWindow();
  const IntfPtr<TMojDokument> document =
      window.AddNewFormul({u"PIT-PROBNY"_s, QString()}, u""_s, {});
  ASSERT_TRUE(document) << window.LastErrorText().toStdString();
  EXPECT_EQ(window.MojeDokumentyCount(), 1);
  EXPECT_EQ(window.PagesViewer()->DokumentyCount(), 1);
  EXPECT_EQ(document->GetDefFormul()->GetSymbol(), u"PIT-PROBNY"_s);
  EXPECT_TRUE(window.UserProfile()->GetHistoryOpenedForms()->Exists(u"PIT-PROBNY"_s));
  EXPECT_TRUE(boxes_.shown().isEmpty());

  const IntfPtr<docview::IGorv5DaneDokumentu> data = document->GetDaneDokumentu();
  // Input goes in as plain text and comes out formatted: 90000 less 3000 gives 87000,00 in field
  // 12, with a decimal comma and two places.
  data->DataFieldBySymbol(u"10"_s)->SetInputText(u"90000"_s);
  data->DataFieldBySymbol(u"11"_s)->SetInputText(u"3000"_s);
  data->Calculate(data->DataFieldBySymbol(u"10"_s).get(), false, false, false, false);
  EXPECT_EQ(data->DataFieldBySymbol(u"12"_s)->GetOutputText(), u"87000,00"_s);

  window.resize(900, 700);
  window.show();
  QApplication::processEvents();
  QDir().mkpath(QStringLiteral(GRAB_DIR));
  EXPECT_TRUE(window.grab().save(QStringLiteral(GRAB_DIR "/sample_form_opened.png")));
}

// Four refusals, each tried once with messages and once silently. The error code and text are kept
// in the window, so a caller can read the reason even when no box was shown.
TEST_F(NewFormuls, UnknownFormsAndVersionsThatDoNotFitAreRefused) {
  AddEntry(u"STARY"_s, TModuleVersionActual::mva_modulNieaktualny);
  AddEntry(u"NOWY"_s, TModuleVersionActual::mva_ProgramNieaktualny);
  // The last argument differs from the other entries. This form is listed in the catalogue, yet it
  // is refused with the same error as BRAK, which is not listed.
  AddEntry(u"ZDALNY"_s, TModuleVersionActual::mva_aktualny, false);
  struct Case {
    QString symbol;
    QString text;
    TNewFormulError error;
  };
  // The texts are compared in full. The outdated module is named by its module name, MOD_STARY,
  // not by the form symbol.
  const Case cases[] = {
      {u"BRAK"_s, u"Nie odnaleziono definicji formularza o symbolu: BRAK."_s,
       TNewFormulError::nfe_ModuleNotExist},
      {u"ZDALNY"_s, u"Nie odnaleziono definicji formularza o symbolu: ZDALNY."_s,
       TNewFormulError::nfe_ModuleNotExist},
      {u"STARY"_s,
       u"Moduł formularza MOD_STARY jest nieaktualny w stosunku do wersji programu. Należy "
       "zaktualizować moduł formularza."_s,
       TNewFormulError::nfe_ModuleVersion},
      {u"NOWY"_s,
       u"Program jest nieaktualny w stosunku do versji formularza. Aby otworzyć formularz należy "
       "zaktualizować program."_s,
       TNewFormulError::nfe_AppVersion},
  };
  TTestWindow& window = NewWindow();
  for (const Case& c : cases) {
    // The list of shown boxes grows over the cases, so the check is for one more than before and
    // not for a fixed number.
    const qsizetype before = boxes_.shown().size();
    EXPECT_FALSE(window.AddNewFormul({c.symbol, QString()}, u""_s, {}));
    EXPECT_EQ(window.LastErrorText(), c.text);
    EXPECT_EQ(window.LastError(), c.error) << c.symbol.toStdString();
    ASSERT_EQ(boxes_.shown().size(), before + 1);
    EXPECT_EQ(boxes_.shown().back().text, c.text);
    EXPECT_FALSE(window.AddNewFormul({c.symbol, QString()}, u""_s, {.Silent = true}));
    EXPECT_EQ(boxes_.shown().size(), before + 1) << "a silent opening shows nothing";
  }
  EXPECT_EQ(window.MojeDokumentyCount(), 0);
  EXPECT_TRUE(window.downloads.empty()) << "the profile allows no download";
}

TEST_F(NewFormuls, ModulesAreDownloadedOnlyWhenTheProfileAllows) {
  AddEntry(u"STARY"_s, TModuleVersionActual::mva_modulNieaktualny);
  struct Case {
    bool missing;
    bool current;
    bool noDownload;
    QString symbol;
    bool downloads;
  };
  // A form that is not found is fetched only with the first switch, an outdated one with either
  // switch. NoDownload overrides them: BRAK with the first switch on is fetched in row one and not
  // in row two. The sample form fits, so even both switches fetch nothing.
  const Case cases[] = {
      {true, false, false, u"BRAK"_s, true},       {true, false, true, u"BRAK"_s, false},
      {false, true, false, u"BRAK"_s, false},      {true, false, false, u"STARY"_s, true},
      {false, true, false, u"STARY"_s, true},      {false, false, false, u"STARY"_s, false},
      {true, true, false, u"PIT-PROBNY"_s, false},
  };
  TTestWindow& window = NewWindow();
  for (const Case& c : cases) {
    // The window is shared by the cases, so both switches are written anew for each of them.
    window.UserProfile()->SetDownloadFormMissing(c.missing);
    window.UserProfile()->SetDownloadCurrentVersionForm(c.current);
    // An earlier case may have left the mark set: the fourth and fifth set it, and the sixth
    // expects it to be clear.
    Entry(u"STARY"_s).forDownload = false;
    window.downloads.clear();
    // Only the download request matters here, so the result is ignored and the opening is silent.
    window.AddNewFormul_({c.symbol, QString()}, u""_s,
                         {.Silent = true, .NoDownload = c.noDownload});
    EXPECT_EQ(window.downloads.size(), c.downloads ? 1u : 0u)
        << c.symbol.toStdString() << " " << c.missing << c.current << c.noDownload;
    if (c.downloads) {
      EXPECT_EQ(window.downloads.front(), QStringList{c.symbol});
    }
    // The mark on the catalogue entry has to follow the request: set when the module was asked
    // for, clear when it was not.
    if (c.symbol == u"STARY"_s) {
      EXPECT_EQ(Entry(u"STARY"_s).forDownload, c.downloads);
    }
  }
}

TEST_F(NewFormuls, DamagedStoredDataCostsThatDocumentOnly) {
  TTestWindow& window = NewWindow();
  ASSERT_TRUE(window.AddNewFormul({u"PIT-PROBNY"_s, QString()}, u""_s, {}));
  // The opening quote is never closed, which makes the stored data unreadable.
  window.dataStringToLoad = u"\"UserCaption=urwany"_s;
  // The identifier together with AsNew off makes this the opening of a stored document, so the
  // damaged string gets read.
  EXPECT_FALSE(window.AddNewFormul({u"PIT-PROBNY"_s, u"ID-2"_s}, u""_s, {.AsNew = false}));
  EXPECT_EQ(window.LastError(), TNewFormulError::nfe_ModuleFailed);
  // Only the start is compared; the detail inside the parentheses is left open.
  EXPECT_TRUE(
      window.LastErrorText().startsWith(u"Nie można otworzyć formularza PIT-PROBNY: "
                                        "Dane dokumentu są uszkodzone ("_s))
      << window.LastErrorText().toStdString();
  ASSERT_FALSE(boxes_.shown().isEmpty());
  EXPECT_EQ(boxes_.shown().back().text, window.LastErrorText());
  EXPECT_EQ(window.MojeDokumentyCount(), 1) << "the document open before stays";

  // The same window then opens readable data, so the failed attempt does not block later openings.
  // The caption proves that the stored string was really used.
  window.dataStringToLoad = u"UserCaption=cały"_s;
  const IntfPtr<TMojDokument> whole =
      window.AddNewFormul({u"PIT-PROBNY"_s, u"ID-3"_s}, u""_s, {.AsNew = false});
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->GetDaneDokumentu()->UserCaptionReal(), u"cały"_s);
}

// One form can be opened, one is unknown and one is outdated. The batch reports both problems in a
// single box and asks whether to go on with the rest.
TEST_F(NewFormuls, ABatchSummarisesWhatDidNotOpenAndAsksAboutTheRest) {
  AddEntry(u"STARY"_s, TModuleVersionActual::mva_modulNieaktualny);
  const std::vector<TRFormSymbolAndDataID> batch{
      {u"PIT-PROBNY"_s, QString()}, {u"BRAK"_s, QString()}, {u"STARY"_s, QString()}};
  // Each answer gets a new window so that the document counts start at zero, while the boxes and
  // the catalogue are shared by both rounds.
  for (const int answer : {platform::IDYES, platform::IDNO}) {
    TTestWindow& window = NewWindow();
    // Has to be set before the batch starts, because the question is asked and answered inside the
    // call.
    boxes_.Answer(answer);
    const qsizetype before = boxes_.shown().size();
    TMojeDokumenty opened;
    window.AddNewFormuls(batch, u""_s, false, true, false, {}, {}, {}, opened);
    ASSERT_EQ(boxes_.shown().size(), before + 1);
    // The reasons are separated by a line break and follow the order of the batch; the question
    // comes after a blank line and is in the singular, since one form is left.
    EXPECT_EQ(boxes_.shown().back().text,
              u"Nie odnaleziono formularza: BRAK.\r\n"
              "Moduł formularza STARY (skrót) jest nieaktualny w stosunku do wersji programu. "
              "Należy zaktualizować moduł formularza.\n\n"
              "Czy otworzyć pozostały dostępny formularz?"_s);
    EXPECT_EQ(boxes_.shown().back().caption, u"Uwaga !"_s);
    // Yes opens the one remaining form, no opens none; the window and the returned list have to
    // agree.
    const int32_t left = answer == platform::IDYES ? 1 : 0;
    EXPECT_EQ(window.MojeDokumentyCount(), left);
    EXPECT_EQ(static_cast<int32_t>(opened.size()), left);
    EXPECT_EQ(catalogue_->buffer, 7) << "the form buffer is back";
    // The forms list is refreshed once per batch, not once per form.
    EXPECT_EQ(window.formsListUpdates, std::vector{modules::TUpdateType::ut_now});
  }
  // The batch raises the form buffer to 100 and puts the former 7 back. Two rounds give 100, 7,
  // 100, 7, so the value is restored after a refusal too.
  EXPECT_EQ(catalogue_->buffers, (std::vector<int32_t>{100, 7, 100, 7}));
}

TEST_F(NewFormuls, ABatchOfNothingOpenedSaysSoAndAllOrNothingTakesBackWhatOpened) {
  AddEntry(u"NOWY"_s, TModuleVersionActual::mva_ProgramNieaktualny);
  TTestWindow& window = NewWindow();
  TMojeDokumenty opened;
  // The short overload takes symbols only. With nothing left to open, the box states the reason
  // and asks no question.
  window.AddNewFormuls({u"NOWY"_s}, u""_s, opened);
  ASSERT_EQ(boxes_.shown().size(), 1);
  EXPECT_EQ(boxes_.shown().back().text,
            u"Moduł formularza NOWY (skrót) wymaga nowszej wersji programu."_s);
  EXPECT_TRUE(opened.empty());

  // The first flag is true here and false in the batch above: one failure now cancels the whole
  // batch. The form that can be opened comes first in the list, yet neither the window nor the
  // list keeps it.
  window.AddNewFormuls({{u"PIT-PROBNY"_s, QString()}, {u"NOWY"_s, QString()}}, u""_s, true, true,
                       false, {}, {}, {}, opened);
  EXPECT_TRUE(
      boxes_.shown().back().text.endsWith(u"\nTakże pozostałe formularze nie zostaną otwarte."_s));
  EXPECT_EQ(window.MojeDokumentyCount(), 0);
  EXPECT_TRUE(opened.empty());
}

// Opening a saved document as new copies the field values but not the identity: the copy has
// another identifier, an empty caption and no pending changes.
TEST_F(NewFormuls, ASavedDocumentOpenedAsNewGetsANewIdentity) {
  TTestWindow& window = NewWindow();
  const IntfPtr<TMojDokument> document =
      window.AddNewFormul({u"PIT-PROBNY"_s, QString()}, u""_s, {});
  ASSERT_TRUE(document);
  const IntfPtr<docview::IGorv5DaneDokumentu> data = document->GetDaneDokumentu();
  data->DataFieldBySymbol(u"10"_s)->SetInputText(u"1234"_s);
  data->SetUserCaption(u"Zapisany"_s);
  window.SaveDaneDokumentow({IntfPtr<IMojDokument>(document.get())}, false);
  // The identifier of the saved document, used below to find the stored data and to compare with
  // the copy.
  const QString id = data->GetID();

  TMojeDokumenty opened;
  // The third flag is true here and false in the other batches; it asks for the document to be
  // opened as new.
  window.AddNewFormuls({{u"PIT-PROBNY"_s, id}}, u""_s, false, true, true, {}, {}, {}, opened);
  ASSERT_EQ(opened.size(), 1u);
  const IntfPtr<docview::IGorv5DaneDokumentu> copy = opened.front()->GetDaneDokumentu();
  EXPECT_EQ(copy->DataFieldBySymbol(u"10"_s)->GetOutputText(),
            data->DataFieldBySymbol(u"10"_s)->GetOutputText());
  EXPECT_NE(copy->GetID(), id);
  EXPECT_EQ(copy->UserCaptionReal(), u""_s);
  EXPECT_FALSE(copy->GetIsModified());
}

TEST_F(NewFormuls, AModuleInUseIsNotUpdatedInABatch) {
  AddEntry(u"OTWARTY"_s, TModuleVersionActual::mva_aktualny);
  // The entry is current and can be opened, but a newer module exists: time 2 against 1.
  Entry(u"OTWARTY"_s).moduleTime = 1;
  Entry(u"OTWARTY"_s).newModuleTime = 2;
  // Points the entry at the module file of the sample form, so opening that form puts this module
  // in use as well.
  Entry(u"OTWARTY"_s).fileName = FormsFolder() + u"/PROBNY.KXF"_s;
  TTestWindow& window = NewWindow();
  ASSERT_TRUE(window.AddNewFormul({u"PIT-PROBNY"_s, QString()}, u""_s, {}));
  // Switched on after the sample form has been opened, so only the batches below can ask for a
  // download.
  window.UserProfile()->SetDownloadCurrentVersionForm(true);

  TMojeDokumenty opened;
  window.AddNewFormuls({u"OTWARTY"_s}, u""_s, opened);
  EXPECT_TRUE(window.downloads.empty());
  EXPECT_FALSE(Entry(u"OTWARTY"_s).forDownload);
  ASSERT_FALSE(boxes_.shown().isEmpty());
  // The first box is checked, not the last, because others may follow it.
  EXPECT_TRUE(boxes_.shown().front().text.startsWith(
      u"Formularz \"OTWARTY - tytuł\" nie może zostać zaktualizowany ponieważ jest otwarty."_s))
      << boxes_.shown().front().text.toStdString();

  // A module nobody has loaded is fetched.
  Entry(u"OTWARTY"_s).fileName = FormsFolder() + u"/INNY.KXF"_s;
  window.AddNewFormuls({u"OTWARTY"_s}, u""_s, opened);
  // A batch makes one request with an empty list, whereas opening a single form passes its symbol.
  EXPECT_EQ(window.downloads, std::vector<QStringList>{QStringList{}});
}

// The whole road: opened by symbol, typed, recalculated, saved, closed with
// the question answered, and reopened in a new window with the same values
// and errors.
TEST_F(NewFormuls, ASavedDocumentReopensInANewWindowWithItsValuesAndErrors) {
  TTestWindow& first = NewWindow();
  const IntfPtr<TMojDokument> document =
      first.AddNewFormul({u"PIT-PROBNY"_s, QString()}, u""_s, {});
  ASSERT_TRUE(document);
  const IntfPtr<docview::IGorv5DaneDokumentu> data = document->GetDaneDokumentu();
  data->DataFieldBySymbol(u"10"_s)->SetInputText(u"90000"_s);
  data->DataFieldBySymbol(u"11"_s)->SetInputText(u"3000"_s);
  // Three characters are too short for this field, which provides the error to be compared after
  // reopening.
  data->DataFieldBySymbol(u"1"_s)->SetInputText(u"123"_s);
  data->Calculate(data->DataFieldBySymbol(u"10"_s).get(), false, true, false, true);
  // Passes no starting field. The reopened document is calculated with the same arguments, so the
  // two error lists can be compared.
  data->Calculate(nullptr, true, true, false, true);
  // Copies the error texts of field 1 in order, so the lists can be compared although they come
  // from two separate documents.
  const auto errorsOf = [](docview::IGorv5DaneDokumentu& d) {
    QStringList texts;
    const IntfPtr<calc::IPelvor_DataField> field = d.DataFieldBySymbol(u"1"_s);
    for (int32_t i = 0; i < field->ErrorCount(); ++i)
      texts << field->GetErrors(i)->Text();
    return texts;
  };
  const QStringList errors = errorsOf(*data);
  ASSERT_FALSE(errors.isEmpty()) << "the short identifier is reported";
  first.mSaveClick();
  ASSERT_EQ(first.saved.size(), 1u);
  const QString id = data->GetID();
  // Changed after the save, so 4000 is not stored yet. The modified flag set next makes the
  // closing question due.
  data->DataFieldBySymbol(u"11"_s)->SetInputText(u"4000"_s);
  data->SetIsModified(true);
  first.answer = false;
  EXPECT_FALSE(first.FormCloseQuery()) << "the question refused keeps the window";
  // Agreeing lets the window close and stores the change: the second window reads 4000,00, not the
  // 3000 of the first save.
  first.answer = true;
  EXPECT_TRUE(first.FormCloseQuery());

  TTestWindow& second = NewWindow();
  // With AsNew off the document keeps its identifier, in contrast to opening it as new.
  const IntfPtr<TMojDokument> reopened =
      second.AddNewFormul({u"PIT-PROBNY"_s, id}, u""_s, {.AsNew = false});
  ASSERT_TRUE(reopened);
  const IntfPtr<docview::IGorv5DaneDokumentu> again = reopened->GetDaneDokumentu();
  again->Calculate(nullptr, true, true, false, true);
  EXPECT_EQ(again->GetID(), id);
  EXPECT_EQ(again->DataFieldBySymbol(u"11"_s)->GetOutputText(), u"4000,00"_s);
  EXPECT_EQ(again->DataFieldBySymbol(u"12"_s)->GetOutputText(),
            data->DataFieldBySymbol(u"12"_s)->GetOutputText());
  EXPECT_EQ(errorsOf(*again), errors);
  EXPECT_EQ(again->UserCaptionReal(), u"Mój dokument"_s);
}

}  // namespace
}  // namespace blankor::shell::testing_support
