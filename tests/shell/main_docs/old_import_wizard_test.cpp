// The import wizard's run over an old data folder of several taxpayers:
// each chosen taxpayer-year imported into its context, what is damaged or
// not allowed reported while the rest is imported, and the set members of
// other years fetched when the user agrees.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "main_docs_fixture.h"
#include "old_data_folder.h"
#include "platform/message_box.h"
#include "platform/registry_hives.h"
#include "shell/old_import/import_wizard_form.h"
#include "shell/old_import/old_import_run.h"

namespace blankor::shell::testing_support {
namespace {

// These identifiers are also the section names and [spis] keys of the data files written in SetUp.
// kParent owns the set in ZESTFORM.DTA, kMember2022 lies in the data of 2022, kMember2023 stands
// beside the parent, and kSecond belongs to the other taxpayer.
const QString kParent = u"20230115103000"_s;
const QString kMember2022 = u"20220101000000"_s;
const QString kMember2023 = u"20230201000000"_s;
const QString kSecond = u"20230301000000"_s;
// Recorded for this taxpayer and year, but not in its data.
const QString kAbsent = u"20230401000000"_s;

// Writes an old data folder of three listed taxpayers, loads it into taxpayers_ and contexts_, and
// offers services whose callbacks record what a run asks and reports. A test ticks contexts, runs
// TOldImportRun or the wizard over the folder, then compares the store with report_, questions_
// and permissionAsked_.
class OldImportWizardTest : public MainDocsTest {
 protected:
  void SetUp() override {
    // The trailing slash matters, as Write joins the path and the file name without adding one.
    old_ = dir_.path() + u"/stare/"_s;
    // Five entries, of which the two that climb out of the folder must be dropped, so the list
    // counts 3. DANE0003.OBS is listed but gets no folder, which the run has to report.
    Write(u"sPodat.ini"_s,
          u"[nazwy]\nDANE0001.OBS=Jan Kowalski\nDANE0002.OBS=Anna Żak\n..=wyjście\n"
          "..\\..\\etc=wyjście\nDANE0003.OBS=Brak folderu\n"_s);
    const QString first = u"DANE0001.OBS/ROK2023/"_s;
    // DANEFORM.FRI maps a form symbol to the data file of that form, and the year's import starts
    // from it.
    Write(first + u"DANEFORM.FRI"_s, u"[spis]\nPIT-PROBNY=PIT.DTA\n"_s);
    // The [spis] section lists the documents, and a section named after each identifier holds its
    // fields.
    Write(first + u"PIT.DTA"_s, u"[spis]\n"_s + kParent + u"=\n"_s + kMember2023 + u"=\n["_s +
                                    kParent + u"]\np2=Kowalski\n["_s + kMember2023 +
                                    u"]\np2=Kowalska\n"_s);
    // The set of kParent names three members, each with a year (!rok_) and a taxpayer number
    // (!podat_). One lies in 2022, one in 2023 beside the parent, and kAbsent claims 2023 without
    // having a record in PIT.DTA.
    Write(first + u"ZESTFORM.DTA"_s,
          u"[ZESTAW_"_s + kParent + u"]\n"_s + kMember2022 + u"=\n"_s + kMember2023 +
              u"=\n!rok_"_s + kMember2022 + u"=2022\n!podat_"_s + kMember2022 + u"=1\n!rok_"_s +
              kMember2023 + u"=2023\n!podat_"_s + kMember2023 + u"=1\n"_s + kAbsent +
              u"=\n!rok_"_s + kAbsent + u"=2023\n!podat_"_s + kAbsent + u"=1\n"_s);
    // The year 2022 holds nothing but the set member. A run limited to 2023 reaches it through the
    // queue of set members, not through the year range.
    Write(u"DANE0001.OBS/ROK2022/DANEFORM.FRI"_s, u"[spis]\nPIT-PROBNY=PIT.DTA\n"_s);
    Write(u"DANE0001.OBS/ROK2022/PIT.DTA"_s,
          u"[spis]\n"_s + kMember2022 + u"=\n["_s + kMember2022 + u"]\np2=Kowalski junior\n"_s);
    // The second taxpayer's list names one data file that is not there.
    const QString second = u"DANE0002.OBS/ROK2023/"_s;
    // USZKODZONY.DTA is never written, so VAT-7 yields one error while PIT-PROBNY of the same year
    // still has to be imported.
    Write(second + u"DANEFORM.FRI"_s, u"[spis]\nPIT-PROBNY=PIT.DTA\nVAT-7=USZKODZONY.DTA\n"_s);
    Write(second + u"PIT.DTA"_s, u"[spis]\n"_s + kSecond + u"=\n["_s + kSecond + u"]\np2=Żak\n"_s);
    // The list is read from sPodat.ini, so the files have to be written before this call.
    taxpayers_.LoadFromFolder(old_);
    // Row 0 is the entry for no context, which is why the tests count taxpayer contexts from 1.
    // The third caption differs from the one in sPodat.ini, so an error text shows which of the
    // two names it took.
    contexts_.LoadFromStrings({u"=(brak kontekstu)"_s, u"DANE0001.OBS=Kowalski Jan"_s,
                               u"DANE0002.OBS=Żak Anna"_s, u"DANE0003.OBS=Bez danych"_s});
  }
  // The name is relative to the current old_, so a test that reassigns old_ first writes into
  // another folder. A failed ASSERT in the helper returns from the helper alone, and the calling
  // test goes on.
  void Write(const QString& name, const QString& text) const { WriteOldFile(old_ + name, text); }
  // The callbacks are given by position and must keep the order of the struct's members. They hold
  // the window by reference and the fixture by pointer, so both have to outlive the run.
  TOldImportServices Services(TMainWindow& window) {
    return {[&window] {
              return std::make_unique<TImportYearFromOldXJQ>(
                  TMainWindow::DBManager(), ViewerNewDocument(window), ViewerSaveDocument(window));
            },
            [this](const QString& context) {
              // The order of the requests is kept, because a test checks which context was asked
              // about last.
              permissionAsked_.append(context);
              return denied_.contains(context) ? TKartotekaUserPermission::kup_ReadWrite
                                               : TKartotekaUserPermission::kup_Create;
            },
            [this] {
              // The answer is yes, so queued members of other years are fetched, and the counter
              // shows how often the user would have been asked.
              ++questions_;
              return true;
            },
            [this](const QString& line) { report_.append(line); },
            nullptr,
            nullptr};
  }
  // The wizard's services over the window's store; the folder chosen is
  // the test's old data folder.
  TImportWizardServices WizardServices(TMainWindow& window) {
    TImportWizardServices services;
    // DANE0003.OBS has no context here, unlike in contexts_, so the wizard has one taxpayer to
    // leave out of its associated tree.
    services.Contexts = [] {
      return QStringList{u"=(brak kontekstu)"_s, u"DANE0001.OBS=Kowalski Jan"_s,
                         u"DANE0002.OBS=Żak Anna"_s};
    };
    services.Permission = [](const QString&) { return TKartotekaUserPermission::kup_Create; };
    // Just the import factory is borrowed from Services. Questions and report lines of the wizard
    // therefore do not reach questions_ and report_; the tests read the message boxes and Memo1
    // instead.
    services.NewImport = Services(window).NewImport;
    // No dialog opens. The path is read at the moment of the click, so it follows a later change
    // of old_.
    services.ChooseFolder = [this](QWidget*, const QString&, const QString&) { return old_; };
    return services;
  }
  TOldImportChoice Associated() const {
    TOldImportChoice choice;
    choice.Mode = TImportMode::im_ToImportedPodmiotow;
    choice.Dir = old_;
    // A range of one year keeps 2022 out of the direct import, so a stored kMember2022 proves that
    // the queue was worked through.
    choice.YearFrom = choice.YearTo = 2023;
    return choice;
  }

  QString old_;
  TListaPodatnikwTarnex taxpayers_;
  TListaKontekstow contexts_;
  QStringList permissionAsked_;
  QStringList denied_;
  QStringList report_;
  int questions_ = 0;
};

// The dropped names stand before DANE0003.OBS in the file, yet it sits at index 2, so the filter
// leaves no gaps in the numbering.
TEST_F(OldImportWizardTest, TheTaxpayerListLeavesOutNamesThatLeaveTheFolder) {
  ASSERT_EQ(taxpayers_.Count(), 3);
  EXPECT_EQ(taxpayers_.GetDataArea(2), u"DANE0003.OBS"_s);
  EXPECT_EQ(taxpayers_.GetCaption(1), u"Anna Żak"_s);
  EXPECT_FALSE(taxpayers_.SingleTaxpayerOnly());
  EXPECT_TRUE(IsOldDataFolder(old_));

  // The number is taken from the digits after DANE, whatever the letter case: DANE0012.OBS gives
  // 12 and dane0003.obs gives 3. Another prefix, letters in place of digits or no digits at all
  // give -1, not 0.
  struct {
    QString area;
    int32_t number;
  } const numbers[] = {{u"DANE0012.OBS"_s, 12},
                       {u"dane0003.obs"_s, 3},
                       {u"INNE"_s, -1},
                       {u"DANEXY.OBS"_s, -1},
                       {u"DANE"_s, -1}};
  for (const auto& c : numbers)
    EXPECT_EQ(TListaKontekstow::GetPodatnikIndex(c.area), c.number) << c.area.toStdString();

  // There is no sPodat.ini in this folder, just a taxpayer folder with ROK2000. That is enough to
  // be taken for the single-taxpayer program, and the caption cannot come from a file.
  const QString single = dir_.path() + u"/blankor_ex/"_s;
  ASSERT_TRUE(QDir().mkpath(single + u"DANE0001.OBS/ROK2000"_s));
  TListaPodatnikwTarnex only;
  only.LoadFromFolder(single);
  EXPECT_TRUE(only.SingleTaxpayerOnly());
  ASSERT_EQ(only.Count(), 1);
  EXPECT_EQ(only.GetCaption(0), u"dane - Blankor Ex"_s);
  // The folder pusty is never created, so a path that does not exist must answer false too.
  EXPECT_FALSE(IsOldDataFolder(dir_.path() + u"/pusty"_s));
}

TEST_F(OldImportWizardTest, AssociatedContextsAreImportedAndTheRestReported) {
  TMainWindow& window = NewMainWindow();
  // Starts at 1 to leave the entry for no context unticked.
  for (int32_t i = 1; i < contexts_.Count(); ++i)
    contexts_.SetChecked(i, true);
  bool broken = false;
  TOldImportRun run(Associated(), taxpayers_, contexts_, Services(window), broken);
  run.Run();

  // Stored can return null, so an ASSERT guards the access on the next line; the collected report
  // explains a failure.
  ASSERT_NE(Stored(kParent), nullptr) << report_.join(u'\n').toStdString();
  EXPECT_EQ(Stored(kParent)->GetDataAreaID(), u"DANE0001.OBS"_s);
  ASSERT_NE(Stored(kSecond), nullptr) << "the rest of a damaged year is imported";
  EXPECT_EQ(Stored(kSecond)->GetDataAreaID(), u"DANE0002.OBS"_s);
  // The whole list is compared, so a further error would fail the test, for example one about
  // kAbsent. The order follows the taxpayers, and the missing folder is named with the caption of
  // the context, not of sPodat.ini.
  EXPECT_EQ(
      run.Errors(),
      (QStringList{u"Brak pliku danych \"USZKODZONY.DTA\" formularza o symbolu VAT-7. Nie "
                   u"zaimportowano danych."_s,
                   u"Brak katalogu \""_s + old_ + u"DANE0003.OBS\" podatnika \"Bez danych\""_s}));

  // The member of 2022 is fetched into the context of its set; the member of
  // the same year and taxpayer is not queued again.
  EXPECT_EQ(questions_, 1);
  ASSERT_NE(Stored(kMember2022), nullptr);
  EXPECT_EQ(Stored(kMember2022)->GetDataAreaID(), u"DANE0001.OBS"_s);
  EXPECT_EQ(Stored(kMember2022)->GetParentDataDocsID(), kParent);
  EXPECT_TRUE(report_.contains(
      u"Import z podatnika \"Jan Kowalski\" z roku 2022 do kontekstu \"Kowalski Jan\"."_s));
  // A group of queued members announces itself with such a line, as the one for 2022 does above.
  // Both set members of 2023 carry taxpayer number 1, the run's own, so no group may arise for
  // that year.
  EXPECT_FALSE(report_.join(u'\n').contains(u"z roku 2023 do kontekstu"_s))
      << "the context's taxpayer number is this taxpayer's";
  EXPECT_EQ(permissionAsked_.last(), u"DANE0001.OBS"_s) << "the group's own context";
  EXPECT_EQ(report_.last(), QString(108, u'*'));
  EXPECT_TRUE(report_.contains(u"Import zakończony. Wystąpiły błędy:"_s));
}

// Two runs over the same store. In the first the permission for the queued group is refused, in
// the second the user breaks off during the documents.
TEST_F(OldImportWizardTest, AGroupWithoutThePermissionLeavesTheQueueAndABreakEndsTheRun) {
  TMainWindow& window = NewMainWindow();
  contexts_.SetChecked(1, true);
  bool broken = false;
  TOldImportServices services = Services(window);
  // The original callback is copied before it is replaced. Calling services.Permission inside the
  // new lambda would call the lambda itself without end.
  const auto permission = services.Permission;
  int asked = 0;
  services.Permission = [&](const QString& context) {
    // With one context ticked, the first request is for the taxpayer's own import and the second
    // for the group fetched from 2022. Refusing the second keeps kMember2022 out, while the first
    // import proceeds.
    return ++asked == 2 ? TKartotekaUserPermission::kup_ReadOnly : permission(context);
  };
  TOldImportRun denied(Associated(), taxpayers_, contexts_, services, broken);
  denied.Run();
  EXPECT_EQ(Stored(kMember2022), nullptr);
  EXPECT_TRUE(denied.Errors().contains(
      u"Użytkownik nie ma uprawnień do tworzenia dokumentów dla: Kowalski Jan"_s));

  report_.clear();
  TOldImportServices breaking = Services(window);
  // Sets the same variable that was handed to the run, so the run has to notice the change while
  // it is working. The very first progress call is enough.
  breaking.DocumentProgress = [&](int32_t, int32_t, int32_t, int32_t) { broken = true; };
  TOldImportChoice choice = Associated();
  // The first run has already stored documents of this taxpayer, and with replacement they are
  // imported again.
  choice.ReplaceData = true;
  TOldImportRun stopped(choice, taxpayers_, contexts_, breaking, broken);
  // The counter is set back so that the check below covers the second run alone.
  questions_ = 0;
  stopped.Run();
  EXPECT_EQ(questions_, 0) << "no question after a break";
  EXPECT_TRUE(report_.contains(u"Import został przerwany przez użytkownika:"_s))
      << report_.join(u'\n').toStdString();
}

// The choice asks for 2023 while the data lies in ROK2000. With SingleTaxpayerOnly set the
// document is imported nevertheless, without an error about a missing year.
TEST_F(OldImportWizardTest, TheSingleTaxpayerProgramsDataIsTheYear2000) {
  TMainWindow& window = NewMainWindow();
  // Must come before the Write calls, which build their paths from old_. The folder written by
  // SetUp stays as it was.
  old_ = dir_.path() + u"/blankor_ex/"_s;
  Write(u"DANE0001.OBS/ROK2000/DANEFORM.FRI"_s, u"[spis]\nPIT-PROBNY=PIT.DTA\n"_s);
  Write(u"DANE0001.OBS/ROK2000/PIT.DTA"_s,
        u"[spis]\n20000105120000=\n[20000105120000]\np2=Dawny\n"_s);
  TListaPodatnikwTarnex single;
  single.LoadFromFolder(old_);
  ASSERT_TRUE(single.SingleTaxpayerOnly());
  TOldImportChoice choice;
  choice.Mode = TImportMode::im_ToAnyPodmiot;
  choice.Dir = old_;
  choice.YearFrom = choice.YearTo = 2023;
  choice.SingleTaxpayerOnly = true;
  // Taxpayer counts in the list named single, whose sole entry is 0, while Context counts in
  // contexts_, where 1 is DANE0001.OBS.
  choice.Taxpayer = 0;
  choice.Context = 1;
  bool broken = false;
  TOldImportRun run(choice, single, contexts_, Services(window), broken);
  run.Run();
  EXPECT_TRUE(report_.contains(u"Import danych Blankor Ex"_s)) << report_.join(u'\n').toStdString();
  ASSERT_NE(Stored(u"20000105120000"_s), nullptr);
  EXPECT_TRUE(run.Errors().isEmpty());
}

// The message depends on the mode. An import into a chosen context needs a taxpayer and a context,
// and missing ones are named on separate lines; the associated mode looks at the ticked contexts.
TEST_F(OldImportWizardTest, AChoiceThatCannotRunIsNamed) {
  TOldImportChoice choice;
  choice.Mode = TImportMode::im_ToAnyPodmiot;
  EXPECT_EQ(OldImportChoiceError(choice, contexts_),
            u"Nie wybrano podatnika.\nNie wybrano kontekstu."_s);
  // Index 0 is a valid taxpayer, so the unset state must be told apart from 0.
  choice.Taxpayer = 0;
  EXPECT_EQ(OldImportChoiceError(choice, contexts_), u"Nie wybrano kontekstu."_s);
  // The taxpayer chosen above does not help in this mode: nothing is ticked in contexts_, and that
  // is the one complaint.
  choice.Mode = TImportMode::im_ToImportedPodmiotow;
  EXPECT_EQ(OldImportChoiceError(choice, contexts_), u"Nie zaznaczono żadnej pozycji."_s);
}

// Takes the place of the program's message boxes for as long as it lives, collecting their texts
// and answering at once so that no modal box stops a test.
class TRecordingBoxes : public platform::MessageBoxPresenter {
 public:
  // The setter returns the presenter it replaces. It is put back in the destructor, so nested
  // recorders have to end in reverse order, as local objects do.
  TRecordingBoxes() : previous_(platform::SetMessageBoxPresenter(this)) {}
  ~TRecordingBoxes() override { platform::SetMessageBoxPresenter(previous_); }
  int32_t Show(const QString& text, const QString&, int32_t flags) override {
    texts.append(text);
    // The low four bits hold the set of buttons, as in Win32, and higher bits such as the icon
    // must not disturb the comparison. For example 0x24 & 0xF gives 4, the yes/no set.
    return (flags & 0xF) == platform::MB_YESNO ? platform::IDYES : platform::IDOK;
  }
  QStringList texts;

 private:
  platform::MessageBoxPresenter* previous_;
};

TEST_F(OldImportWizardTest, TheWizardImportsTheCheckedTaxpayersAndShowsItsReport) {
  TMainWindow& window = NewMainWindow();
  TRecordingBoxes boxes;
  auto* wizard = new TImportFormulFromTarnex_Form(nullptr, WizardServices(window));
  // The form deletes itself when closed, and the guard turns null at that moment. The raw pointer
  // must not be used after close.
  const QPointer<TImportFormulFromTarnex_Form> guard(wizard);
  wizard->show();
  wizard->bFolderSelect->click();
  EXPECT_EQ(wizard->Dir(), old_);
  EXPECT_EQ(TarnexDataPath(), old_) << "kept for the next opening";

  // Nothing is selected in either tree yet, so the OK button must end in one box with both
  // complaints and start no import.
  wizard->rb_ToAnyPodmiot->click();
  wizard->bOK->click();
  EXPECT_EQ(boxes.texts.value(0), u"Nie wybrano podatnika.\nNie wybrano kontekstu."_s);
  // The three rows include the entry for no context, which can be picked in this mode.
  ASSERT_EQ(wizard->tv_KP->topLevelItem(0)->childCount(), 3) << "every context";

  wizard->rb_ToImportedPodmiotow->click();
  QTreeWidget& left = *wizard->tv_Tarnex;
  ASSERT_EQ(left.topLevelItem(0)->childCount(), 2) << "only taxpayers with a context";
  // Ticking the root ticks its children, and the same contexts become ticked in the other tree.
  // From here on the trees are two views of one list, as the following lines check in both
  // directions.
  left.topLevelItem(0)->setCheckState(0, Qt::Checked);
  EXPECT_EQ(wizard->tv_KP->topLevelItem(0)->child(1)->checkState(0), Qt::Checked);
  EXPECT_EQ(wizard->Konteksty().CheckedCount(), 2);
  // Unticking one row on the right must also clear the root on the left, since not all of its
  // children are ticked any longer. Ticking that row again restores the root and leaves both
  // taxpayers chosen for the run.
  wizard->tv_KP->topLevelItem(0)->child(1)->setCheckState(0, Qt::Unchecked);
  EXPECT_EQ(left.topLevelItem(0)->child(1)->checkState(0), Qt::Unchecked) << "the same row";
  EXPECT_EQ(left.topLevelItem(0)->checkState(0), Qt::Unchecked);
  left.topLevelItem(0)->child(1)->setCheckState(0, Qt::Checked);
  EXPECT_EQ(left.topLevelItem(0)->checkState(0), Qt::Checked);

  wizard->SetYearFrom(2023);
  wizard->SetYearTo(2023);
  wizard->bOK->click();
  EXPECT_NE(Stored(kParent), nullptr);
  EXPECT_NE(Stored(kSecond), nullptr);
  // The yes comes from TRecordingBoxes here, as the counting callback of Services is not passed to
  // the wizard.
  EXPECT_NE(Stored(kMember2022), nullptr) << "fetched after the question";
  const QString report = wizard->Memo1->toPlainText();
  EXPECT_TRUE(report.contains(u"Import zakończony. Wystąpiły błędy:"_s)) << report.toStdString();
  EXPECT_TRUE(report.contains(u"* Brak pliku danych \"USZKODZONY.DTA\""_s));
  EXPECT_EQ(wizard->bOK->text(), u"Importuj"_s);
  QDir().mkpath(QStringLiteral(GRAB_DIR));
  EXPECT_TRUE(wizard->grab().save(QStringLiteral(GRAB_DIR "/old_import_wizard_report.png")));
  // Switches from the report back to the trees for the second picture.
  wizard->bRaportHide->click();
  EXPECT_TRUE(wizard->grab().save(QStringLiteral(GRAB_DIR "/old_import_wizard_trees.png")));
  wizard->close();
  // Closing merely posts the deletion, and no event loop runs in the test to carry it out. Sending
  // the posted DeferredDelete events frees the form before the guard is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull()) << "freed when closed";
}

// The card file's taxpayer import over the program's own services: the
// folder reaches the driver through the registry, its taxpayers come back
// as contexts and fill the trees.
class TaxpayersImportTest : public OldImportWizardTest {
 protected:
  // The base writes the folder first; then the registry is moved into dir_ and sPodat.ini is
  // replaced by a list with a damaged and a nameless line.
  void SetUp() override {
    OldImportWizardTest::SetUp();
    // The registry where the program keeps it for a user, in a home of the
    // test's own: the driver is to find it there.
    registryDir_ = qgetenv("BLANKOR_REGISTRY_DIR");
    configHome_ = qgetenv("XDG_CONFIG_HOME");
    // With this variable unset the default locations follow XDG_CONFIG_HOME. The locations are
    // computed after both changes, otherwise they would still point to the old place.
    qunsetenv("BLANKOR_REGISTRY_DIR");
    qputenv("XDG_CONFIG_HOME", dir_.filePath(u"config"_s).toLocal8Bit());
    platform::SetRegistryLocations(platform::DefaultRegistryLocations());
    // One name with a byte that is no character of the code page.
    QFile file(old_ + u"sPodat.ini"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The last line is written as raw bytes, since 0x98 has no character in Windows-1250 and could
    // not come out of ToAnsi. The hex escape ends before the letter y, which is no hex digit.
    file.write(platform::ToAnsi(u"[nazwy]\r\nDANE0001.OBS=Łukasz Ćwik\r\nDANE0002.OBS=Anna "
                                u"Żak\r\nDANE0004.OBS=\r\n"_s) +
               "DANE0003.OBS=Z\x98y\r\n");
  }
  void TearDown() override {
    platform::SetRegistryLocations(savedRegistry_);
    Restore("BLANKOR_REGISTRY_DIR", registryDir_);
    Restore("XDG_CONFIG_HOME", configHome_);
  }
  static void Restore(const char* name, const QByteArray& value) {
    // A null array means that the variable was not set, so it is removed again. A variable set to
    // empty text is not null and is put back as empty.
    if (value.isNull())
      qunsetenv(name);
    else
      qputenv(name, value);
  }
  // Copies the card file library into a program folder inside dir_ and points the services at the
  // copy. The test calls it before NewMainWindow, so the window starts with the path in place.
  void UseCardFile() {
    const QString path = dir_.filePath(u"program/DLLs/"_s +
                                       QFileInfo(QString::fromUtf8(FIXTURE_CARDFILE)).fileName());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(FIXTURE_CARDFILE), path));
    services_.kartDLL = path;
  }
  TImportFormulFromTarnex_Form* NewWizard(TMainWindow& window) {
    // The program's real services are used, with just the folder dialog replaced, so the import
    // passes through the registry and the card file.
    TImportWizardServices services = ProgramImportWizardServices(window);
    services.ChooseFolder = [this](QWidget*, const QString&, const QString&) { return old_; };
    auto* wizard = new TImportFormulFromTarnex_Form(nullptr, services);
    // The tests hold this form in a unique_ptr. If it also deleted itself on closing, it would be
    // freed twice.
    wizard->setAttribute(Qt::WA_DeleteOnClose, false);
    wizard->bFolderSelect->click();
    wizard->rb_ToImportedPodmiotow->click();
    return wizard;
  }
  // Initialised when the fixture is constructed, before SetUp moves the registry, so it keeps the
  // locations TearDown must restore.
  const platform::TRegistryLocations savedRegistry_ = platform::RegistryLocations();
  QByteArray registryDir_;
  QByteArray configHome_;

  static QStringList Children(QTreeWidget& tree) {
    QStringList texts;
    // The root is checked first, so a tree without one gives an empty list.
    for (int i = 0; tree.topLevelItem(0) && i < tree.topLevelItem(0)->childCount(); ++i)
      texts.append(tree.topLevelItem(0)->child(i)->text(0));
    return texts;
  }
};

TEST_F(TaxpayersImportTest, TheCardFilesTaxpayersOfTheFolderBecomeContextsOfTheTrees) {
  UseCardFile();
  TMainWindow& window = NewMainWindow();
  TRecordingBoxes boxes;
  const std::unique_ptr<TImportFormulFromTarnex_Form> wizard(NewWizard(window));
  wizard->show();
  EXPECT_TRUE(Children(*wizard->tv_Tarnex).isEmpty()) << "no context is a taxpayer yet";

  // The click sends the folder to the driver and reloads the contexts. The associated trees, empty
  // a moment ago, must fill without the folder being chosen again.
  wizard->bImportPodatnikow->click();
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
  EXPECT_EQ(Children(*wizard->tv_Tarnex), (QStringList{u"Łukasz Ćwik"_s, u"Anna Żak"_s}));
  EXPECT_EQ(Children(*wizard->tv_KP), (QStringList{u"Łukasz Ćwik"_s, u"Anna Żak"_s}));
  EXPECT_EQ(wizard->Konteksty().FindByDataArea(u"DANE0003.OBS"_s), -1) << "the damaged line";
  EXPECT_EQ(wizard->Konteksty().FindByDataArea(u"DANE0004.OBS"_s), -1) << "a line without name";
  EXPECT_EQ(TarnexDataPath(), old_);
  EXPECT_EQ(platform::RegistryLocations().userDir, dir_.filePath(u"config/Mervant/registry"_s));
  // An imported taxpayer has no NIP: the card file names it all the same.
  window.SetCurrentDataArea(u"DANE0002.OBS"_s);
  EXPECT_TRUE(window.windowTitle().startsWith(u"\"Anna Żak\" - "_s))
      << window.windowTitle().toStdString();

  // The contexts are the card file's: the trees' rows import into them.
  wizard->tv_Tarnex->topLevelItem(0)->child(0)->setCheckState(0, Qt::Checked);
  wizard->SetYearFrom(2023);
  wizard->SetYearTo(2023);
  wizard->bOK->click();
  // The data files written by the base SetUp are still there, so the new context DANE0001.OBS can
  // receive the documents of its taxpayer.
  ASSERT_NE(Stored(kParent), nullptr) << wizard->Memo1->toPlainText().toStdString();
  EXPECT_EQ(Stored(kParent)->GetDataAreaID(), u"DANE0001.OBS"_s);
  wizard->bRaportHide->click();
  QDir().mkpath(QStringLiteral(GRAB_DIR));
  EXPECT_TRUE(wizard->grab().save(QStringLiteral(GRAB_DIR "/old_import_wizard_taxpayers.png")));
}

// UseCardFile is not called here, so the click has to end in exactly one refusal.
TEST_F(TaxpayersImportTest, WithoutACardFileLibraryTheImportIsRefused) {
  TMainWindow& window = NewMainWindow();
  TRecordingBoxes boxes;
  const std::unique_ptr<TImportFormulFromTarnex_Form> wizard(NewWizard(window));
  wizard->bImportPodatnikow->click();
  EXPECT_EQ(
      boxes.texts,
      QStringList{u"Import podatników jest niemożliwy. Brak dostępu do Kartoteki Podmiotów"_s});
}

TEST_F(OldImportWizardTest, TheTreesKeepTheirShareAndTheSelectionShowsWithoutFocus) {
  // No import is started in this test, so the remaining services stay unset.
  TImportWizardServices services;
  services.Contexts = [] { return QStringList{u"DANE0001.OBS=Kowalski Jan"_s}; };
  services.ChooseFolder = [this](QWidget*, const QString&, const QString&) { return old_; };
  TImportFormulFromTarnex_Form wizard(nullptr, services);
  // The form lives on the stack and must not delete itself when it closes.
  wizard.setAttribute(Qt::WA_DeleteOnClose, false);
  wizard.show();
  wizard.bFolderSelect->click();
  wizard.rb_ToAnyPodmiot->click();
  QSplitter& splitter = *wizard.TreesSplitter;
  splitter.setSizes({splitter.width() / 4, splitter.width() * 3 / 4});
  // setSizes does not emit this signal, which Qt sends when the handle is dragged. It is emitted
  // by hand so that the form learns the new share as from a user.
  Q_EMIT splitter.splitterMoved(splitter.width() / 4, 1);
  const double share = static_cast<double>(wizard.tv_Tarnex->width()) / wizard.width();
  wizard.resize(wizard.width() * 2, wizard.height());
  QCoreApplication::processEvents();
  // The handle and the margins keep their width in pixels while the window doubles, so the share
  // can shift slightly; hence the tolerance of 0.02. The next check proves that the left tree had
  // really been narrowed.
  EXPECT_NEAR(static_cast<double>(wizard.tv_Tarnex->width()) / wizard.width(), share, 0.02);
  EXPECT_LT(share, 0.35);

  QTreeWidget& tree = *wizard.tv_KP;
  QTreeWidgetItem* row = tree.topLevelItem(0)->child(0);
  tree.setCurrentItem(row);
  // Focus moves to a button so that the row is drawn as selected in a tree without focus.
  wizard.bOK->setFocus();
  const QRect rect = tree.visualItemRect(row);
  // The viewport is grabbed, not the whole tree, because visualItemRect gives viewport
  // coordinates. One pixel near each edge of the row is then compared.
  const QImage image = tree.viewport()->grab().toImage();
  QDir().mkpath(QStringLiteral(GRAB_DIR));
  image.save(QStringLiteral(GRAB_DIR "/old_import_wizard_selection.png"));
  EXPECT_EQ(image.pixelColor(rect.right() - 2, rect.center().y()), QColor(0xA6, 0xCA, 0xF0));
  EXPECT_EQ(image.pixelColor(2, rect.center().y()), QColor(0xA6, 0xCA, 0xF0)) << "the whole row";

  wizard.activateWindow();
  // A widget gets keyboard focus only in an active window, so activation is awaited before the
  // focus is set.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&wizard));
  tree.setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return tree.hasFocus(); }, 2000));
  EXPECT_NE(tree.viewport()->grab().toImage().pixelColor(2, rect.center().y()),
            QColor(0xA6, 0xCA, 0xF0))
      << "the style's own mark while focused";
}

// Tab goes through the controls as the window reads; another folder shows
// its trees, not the report of the last run; Esc closes the window.
TEST_F(OldImportWizardTest, TabFollowsTheLayoutAnotherFolderShowsTheTreesAndEscCloses) {
  TMainWindow& window = NewMainWindow();
  TRecordingBoxes boxes;
  auto* wizard = new TImportFormulFromTarnex_Form(nullptr, WizardServices(window));
  const QPointer<TImportFormulFromTarnex_Form> guard(wizard);
  wizard->show();
  wizard->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(wizard));
  wizard->bFolderSelect->click();
  wizard->rb_ToImportedPodmiotow->click();
  wizard->tv_Tarnex->topLevelItem(0)->setCheckState(0, Qt::Checked);
  wizard->SetYearFrom(2023);
  wizard->SetYearTo(2023);
  wizard->bOK->click();
  ASSERT_TRUE(wizard->Memo1->isVisible()) << "the report of the run";

  // Choosing a folder again, even the same one, must take the report away and leave its button
  // unpressed.
  wizard->bFolderSelect->click();
  EXPECT_FALSE(wizard->Memo1->isVisible());
  EXPECT_TRUE(wizard->tv_Tarnex->isVisible());
  EXPECT_FALSE(wizard->bRaportHide->isChecked());

  // Includes controls that should not be visited, such as Memo1 and the second radio button, so a
  // wrong stop appears in the failure under a readable name.
  const std::pair<QWidget*, QString> names[] = {{wizard->bFolderSelect, u"folder"_s},
                                                {wizard->rb_ToAnyPodmiot, u"dowolny"_s},
                                                {wizard->rb_ToImportedPodmiotow, u"skojarzone"_s},
                                                {wizard->bImportPodatnikow, u"podatnicy"_s},
                                                {wizard->tv_Tarnex, u"lewe drzewo"_s},
                                                {wizard->tv_KP, u"prawe drzewo"_s},
                                                {wizard->Memo1, u"raport"_s},
                                                {wizard->c_ReplaceData, u"zastępuj"_s},
                                                {wizard->cb_FromYear, u"od"_s},
                                                {wizard->cb_ToYear, u"do"_s},
                                                {wizard->bRaportHide, u"pokaż raport"_s},
                                                {wizard->bRaportSave, u"zapisz raport"_s},
                                                {wizard->bOK, u"importuj"_s},
                                                {wizard->bClose, u"zamknij"_s}};
  const auto name = [&names](const QWidget* widget) {
    for (const auto& [control, text] : names)
      if (control == widget)
        return text;
    return widget ? QString::fromLatin1(widget->metaObject()->className()) : u"(brak)"_s;
  };
  QStringList visited;
  wizard->bFolderSelect->setFocus();
  // Twelve stops and one more: the thirteenth must be the folder button again, which shows that
  // the chain closes. The hidden Memo1 is no stop.
  for (int i = 0; i < 13; ++i) {
    visited << name(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  // The two choices of the mode are one stop, as a group of radio buttons is.
  EXPECT_EQ(visited,
            (QStringList{u"folder"_s, u"dowolny"_s, u"podatnicy"_s, u"lewe drzewo"_s,
                         u"prawe drzewo"_s, u"zastępuj"_s, u"od"_s, u"do"_s, u"pokaż raport"_s,
                         u"zapisz raport"_s, u"importuj"_s, u"zamknij"_s, u"folder"_s}));

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull()) << "closed and freed";
}

}  // namespace
}  // namespace blankor::shell::testing_support
