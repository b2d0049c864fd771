/*
 * Checks how print profiles are turned into text and back, and how the list of profiles behaves
 * when printers, stored data and the current choice change. The fixture joins a viewer and a
 * TPrintProfiles to a FakeStore and to a made-up set of installed printers, so no print system is
 * asked for its list. A test changes those fields or the store, calls Restart() to get new objects
 * over the same data, and compares names, current profile and messages. The messages to the user
 * are compared word for word.
 */
#include "print/profiles/print_profiles.h"

#include <gtest/gtest.h>
#include <memory>

#include "../model_test_fixture.h"
#include "core/text/hex_text.h"
#include "fake_store.h"
#include "print/preview/print_preview.h"
#include "print/printers/paper_printer.h"
#include "print/printers/pdf_printer.h"
#include "support/line_break_values.h"

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;
using testing::FakeStore;
// The profile list and the texts of the single profiles are stored under this one kind and differ
// by ID.
constexpr auto kProfile = TDataTransferType::dtt_PrinterProfile;

// Profile texts and the profile list are stored as the hex of UTF-8 lines; this lets the tests
// write them readably.
QByteArray Hex(const QString& lines) {
  return core::StrToUTF8Hex(lines);
}

TEST(ProfileTextTest, AbsentKeysTakeTheirDefaults) {
  struct Case {
    QString lines;
    TProfileOptions options;
  };
  TProfileOptions defaults;
  TProfileOptions allOn{true, true, true, true, true, 3, true, true, true};
  TProfileOptions separateOff;
  separateOff.FormulsSeparate = false;
  separateOff.PDFOpenFolder = false;
  // Absent and wrong values differ. CN=x leaves the copies at their default, but PDFOF=yes counts
  // as off although that option is on by default, which is why separateOff turns off two options.
  // DM=2 changes nothing from the defaults.
  const Case cases[] = {
      {u""_s, defaults},
      {u"CN=x\r\n"_s, defaults},
      {u"DM=1\r\nOF=1\r\nFS=1\r\nSP=1\r\nRO=1\r\nCN=3\r\nCC=1\r\nPDFAL=1\r\nPDFOF=1\r\n"_s, allOn},
      {u"FS=0\r\nPDFOF=yes\r\nDM=2\r\n"_s, separateOff},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.toStdString());
    EXPECT_EQ(ReadProfileText(Hex(c.lines) + ",").Options, c.options);
  }
}

TEST(ProfileTextTest, ReadsBackWhatItWritesAndTheLayersPrinted) {
  TProfileText text;
  // The comma, spaces and quotes are characters that a careless format would take for its own
  // separators.
  text.PrinterID = u"HP, biuro \"2\""_s;
  text.DriverID = u"7"_s;
  text.Options.CopiesNum = 4;
  text.Options.DualPageMode = true;
  text.Layers = {{u"bg"_s, false}, {u"dt"_s, true}};
  // The comma checks that the printer's data is not cut at a separator inside it.
  text.PrinterData = "AB,CD";
  // Lower case shows that hex digits are read in either case. The printer's ID keeps its capitals
  // because it lies inside the hex, while the printer's data is handed back undecoded and so
  // arrives as ab,cd.
  const TProfileText read = ReadProfileText(WriteProfileText(text).toLower());
  EXPECT_EQ(read.PrinterID, text.PrinterID);
  EXPECT_EQ(read.DriverID, u"7"_s);
  EXPECT_EQ(read.Options, text.Options);
  EXPECT_EQ(read.PrinterData, "ab,cd");
  ASSERT_TRUE(read.PrintedLayers.has_value());
  EXPECT_EQ(*read.PrintedLayers, QStringList{u"dt"_s});
  // A text that says nothing of layers gives no value, which is not the same as a list with no
  // layer printed.
  EXPECT_FALSE(ReadProfileText(Hex(u"DM=1\r\n"_s)).PrintedLayers.has_value());
}

// Holds what outlives a frame (the store, the printers, the messages, the formulas) apart from
// what Restart() replaces (the viewer and the profiles).
class PrintProfilesTest : public testing::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    formuls_ = std::make_unique<TGorv2VCLFormuls>();
    // The model is one document using one formula with two layers, bg and dt, which is what the
    // layer checks need.
    ASSERT_TRUE(formuls_->LoadFromStrings(
        testing::Lines(testing::Rooted(uR"(<FDEF SYMBOL="F" VERSION="1"><GRAPH><PD ID="1">
        <LY ID="10"><S>bg</S></LY><PG ID="11"><XY>0,0,100,0,100,100</XY></PG>
        <LY ID="12"><S>dt</S></LY><PG ID="13"><XY>0,0,10,0,10,10</XY></PG>
        </PD></GRAPH></FDEF><DOCDATA ID="A"><FDS>F</FDS><FDV>1</FDV></DOCDATA>)"_s))));
    Restart();
  }
  void TearDown() override {
    // The profiles hold a plain pointer to the viewer, and the viewer one to the formulas, so they
    // are released in that order and before the base fixture.
    profiles_.reset();
    viewer_.reset();
    formuls_.reset();
    ModelTest::TearDown();
  }

  // A new frame's profiles over the same store.
  void Restart() {
    // The old profiles go first, since they still point at the viewer that the next line destroys.
    profiles_.reset();
    viewer_ = std::make_unique<TGorv2VCLPrintDocumentViewer>();
    // Starting from the PDF printer lets a test see that choosing a paper profile really replaced
    // it.
    viewer_->SetPrinter(new TKEMOLIBPDFPrinter);
    viewer_->SetVCLFormuls(formuls_.get());
    profiles_ = std::make_unique<TPrintProfiles>();
    profiles_->SetViewer(viewer_.get());
    // The event keeps a pointer to store_, so the store must outlive the profiles.
    profiles_->OnDataTransfer = store_.Event();
    profiles_->OnProblem = [this](const QString& problem) { told_.append(problem); };
    profiles_->OnGetInstalledPrinters = [this](QString& defaultPrinter) {
      defaultPrinter = default_;
      return installed_;
    };
    // Comes last because it builds the list and needs the viewer and the events in place: a
    // message sent earlier would not reach told_.
    profiles_->UpdatePrinters();
  }
  QStringList Names() {
    QStringList names;
    for (qsizetype i = 0; i < profiles_->Count(); ++i)
      names.append(profiles_->DisplayName(i));
    return names;
  }
  // The profile of that name; a missing one fails the test, not the run.
  TRProfileInfo Printer(const QString& name) {
    // Callers get a copy, so they can pass it to NewProfile() while that call changes the list.
    const TRProfileInfo* info = profiles_->GetRProfileInfo(profiles_->IndexOfName(name));
    if (info != nullptr)
      return *info;
    ADD_FAILURE() << "no profile named \"" << name.left(40).toStdString() << '"';
    return {};
  }

  FakeStore store_;
  QStringList told_;
  // Deliberately not in alphabetical order, so that the expected names show the sorting.
  QStringList installed_{u"Zebra"_s, u"HP"_s};
  QString default_ = u"Zebra"_s;
  std::unique_ptr<TGorv2VCLFormuls> formuls_;
  std::unique_ptr<TGorv2VCLPrintDocumentViewer> viewer_;
  std::unique_ptr<TPrintProfiles> profiles_;
};

TEST_F(PrintProfilesTest, NothingStoredMakesTheDefaultPrinterCurrent) {
  EXPECT_EQ(Names(), (QStringList{kPdfProfileName, u"HP"_s, u"Zebra"_s}));
  // Zebra is neither first in the list nor alphabetically, so only its being the default can
  // explain the choice.
  EXPECT_EQ(profiles_->ProfileID(), u"Zebra"_s);
  EXPECT_EQ(dynamic_cast<TKEMOLIBPDFPrinter*>(viewer_->Printer()), nullptr);
  installed_.clear();
  default_.clear();
  // Cleared so that the second start, too, finds nothing stored, and the PDF profile is chosen for
  // want of a printer.
  store_.texts.clear();
  Restart();
  EXPECT_EQ(profiles_->ProfileID(), kPdfPrinterID);
  EXPECT_NE(dynamic_cast<TKEMOLIBPDFPrinter*>(viewer_->Printer()), nullptr);
}

TEST_F(PrintProfilesTest, UserProfilesAndSettingsAreFoundAgainAfterARestart) {
  // The later name sorts first, so the order after the restart cannot be that of creation.
  // NewProfile() also makes the new profile current, so the settings below belong to Archiwum.
  profiles_->NewProfile(u"Biuro"_s, Printer(u"HP"_s));
  profiles_->NewProfile(u"Archiwum"_s, Printer(kPdfProfileName));
  // Every option away from its default.
  const TProfileOptions changed{true, true, false, true, true, 3, true, true, false};
  profiles_->Options() = changed;
  viewer_->SetVisibleLayersSymbols(u"dt"_s);
  viewer_->SetDualPagesMode(true);
  // Saves the visible layers and the dual page mode from the viewer together with the options; the
  // fresh viewer made by Restart() can have them only from the store.
  profiles_->SaveProfile();
  const QString archive = profiles_->ProfileID();

  Restart();
  EXPECT_EQ(Names(),
            (QStringList{kPdfProfileName, u"HP"_s, u"Zebra"_s, u"Archiwum"_s, u"Biuro"_s}));
  EXPECT_EQ(profiles_->ProfileID(), archive);
  EXPECT_EQ(profiles_->Options(), changed);
  EXPECT_TRUE(viewer_->DualPagesMode());
  EXPECT_EQ(viewer_->VisibleLayersSymbols(), u"dt"_s);
  EXPECT_NE(dynamic_cast<TKEMOLIBPDFPrinter*>(viewer_->Printer()), nullptr);

  // A profile with nothing stored under it starts from the defaults.
  profiles_->SetProfileID(u"HP"_s);
  // Switching must also reset what the last profile left in the viewer, or Archiwum's layers and
  // page mode would leak into HP.
  EXPECT_EQ(profiles_->Options(), TProfileOptions{});
  EXPECT_FALSE(viewer_->DualPagesMode());
  EXPECT_EQ(viewer_->VisibleLayersSymbols(), u"bg,dt"_s);
}

// The chosen printer's profile stays listed while its printer is gone,
// marked as waiting and told of; the choice is kept, and is the printer's
// again once it is back. A user profile on a gone printer is listed as it
// was.
TEST_F(PrintProfilesTest, AProfileWhosePrinterIsGoneWaitsForItInTheList) {
  profiles_->NewProfile(u"Biuro"_s, Printer(u"Zebra"_s));
  profiles_->SetProfileID(u"HP"_s);
  profiles_->SaveProfile();
  // HP, the chosen printer, disappears, while Biuro's printer Zebra stays.
  installed_ = {u"Zebra"_s};
  Restart();
  ASSERT_EQ(profiles_->ProfileID(), u"HP"_s);
  // A waiting profile comes after the user profiles, not in its usual place among the printers.
  EXPECT_EQ(Names(), (QStringList{kPdfProfileName, u"Zebra"_s, u"Biuro"_s, u"HP"_s}));
  EXPECT_TRUE(Printer(u"HP"_s).Waiting);
  EXPECT_FALSE(Printer(u"Zebra"_s).Waiting);
  EXPECT_FALSE(Printer(u"Biuro"_s).Waiting);
  auto* paper = dynamic_cast<TKEMOLIBPrinter*>(viewer_->Printer());
  ASSERT_NE(paper, nullptr);
  // The paper printer still asks for HP, even though printing would go to the default printer for
  // now.
  EXPECT_EQ(paper->WantedID(), u"HP"_s);
  EXPECT_EQ(told_, QStringList{u"Drukarki \"HP\" nie ma teraz w systemie druku. Jej profil czeka "
                               "na nią na liście; do tego czasu wydruk trafi na drukarkę "
                               "domyślną."_s});
  // Saving while the printer is away must not replace the stored choice with the fallback.
  profiles_->SaveProfile();
  EXPECT_EQ(HexTextToLines(profiles_->ProfileListData()).Values(u"SelectID"_s), u"HP"_s);

  // Now Zebra is gone, yet default_ still names it, so HP can be current only through the stored
  // choice. Biuro is bound to Zebra and is still not marked as waiting.
  installed_ = {u"HP"_s};
  told_.clear();
  Restart();
  EXPECT_EQ(profiles_->ProfileID(), u"HP"_s);
  EXPECT_FALSE(Printer(u"HP"_s).Waiting);
  EXPECT_FALSE(Printer(u"Biuro"_s).Waiting);
  EXPECT_TRUE(told_.isEmpty());

  installed_ = {u"HP"_s, u"Zebra"_s};
  Restart();
  EXPECT_EQ(profiles_->ProfileID(), u"HP"_s);
  // HP appears once, back among the printers, with no waiting entry left beside it.
  EXPECT_EQ(Names(), (QStringList{kPdfProfileName, u"HP"_s, u"Zebra"_s, u"Biuro"_s}));
}

TEST_F(PrintProfilesTest, AStoredProfileOfAnUnknownClassIsLeftOut) {
  // Each line splits at its first equals sign: U1 is the key and the rest, with its own pairs, is
  // the value. U1 and U2 differ in the class after CN, and only U2's is known.
  store_.Text(kProfile, kProfileListDataID) =
      Hex(u"U1=NAME=Stary,CN=TQRPrinter,PID=HP\r\nU2=NAME=Nowy,CN=TKEMOLIBPrinter,PID=HP\r\n"
          u"HP=HD=1\r\nSelectID=U2\r\n"_s);
  Restart();
  EXPECT_EQ(Names(), (QStringList{kPdfProfileName, u"HP"_s, u"Zebra"_s, u"Nowy"_s}));
  EXPECT_EQ(profiles_->ProfileID(), u"U2"_s);
  // Hide is a mark on the entry: HP is still in the list of names above, and the mark is written
  // back to the list data below.
  EXPECT_TRUE(Printer(u"HP"_s).Hide);
  EXPECT_TRUE(HexTextToLines(profiles_->ProfileListData()).Values(u"U1"_s).isEmpty());
  EXPECT_EQ(HexTextToLines(profiles_->ProfileListData()).Values(u"HP"_s), u"HD=1"_s);
}

// A damaged list is told of and kept apart, once however often it is read;
// the user profiles it still names stay in the list.
TEST_F(PrintProfilesTest, ADamagedProfileListIsToldOfAndKeptApart) {
  // The lines before the tail are sound hex; the tail is broken by a Z, which is no hex digit, and
  // so the entries ahead of it can still be read.
  const QByteArray damaged =
      Hex(u"U2=NAME=Biuro,CN=TKEMOLIBPrinter,PID=HP\r\nSelectID=U2\r\n"_s) + "4Z5";
  store_.Text(kProfile, kProfileListDataID) = damaged;
  told_.clear();
  Restart();
  Restart();
  const QString told =
      u"Zapisana lista profili drukowania jest uszkodzona. Odczytano z niej to, co się dało, a "
      "całą odłożono jako \"ProfileList.uszkodzony\"."_s;
  // Each of the two starts tells the user, but the copy is written once, as the save count below
  // shows.
  EXPECT_EQ(told_, (QStringList{told, told}));
  EXPECT_EQ(store_.Text(kProfile, u"ProfileList.uszkodzony"_s), damaged);
  EXPECT_EQ(store_.Saves(kProfile, u"ProfileList.uszkodzony"_s), 1);
  EXPECT_EQ(Names(), (QStringList{kPdfProfileName, u"HP"_s, u"Zebra"_s, u"Biuro"_s}));
  EXPECT_EQ(profiles_->ProfileID(), u"U2"_s);
}

// A PDF sheet that can make no page gives way to A4, and the user is told.
TEST_F(PrintProfilesTest, ADamagedPdfSheetIsToldOf) {
  TKEMOLIBPDFPrinter pdf;
  TPrinterMargins sheet = pdf.StoredMargins();
  // Sizes are in hundredths of a millimetre: 21000 is the 210 mm width of A4, and its negative can
  // make no page.
  sheet.sheetWidth = -21000;
  pdf.SetStoredMargins(sheet);
  TProfileText text;
  text.PrinterID = kPdfPrinterID;
  // The driver has to match as well as the printer, otherwise the stored device data would be
  // passed over and the bad sheet never read.
  text.DriverID = pdf.DriverID();
  text.PrinterData = pdf.GetPrinterData();
  store_.Text(kProfile, kPdfPrinterID) = WriteProfileText(text);
  // The current profile is Zebra until here, so this call is a real change and reads the text just
  // put in the store.
  profiles_->SetProfileID(kPdfPrinterID);
  EXPECT_EQ(told_, QStringList{u"Zapisany rozmiar kartki pliku PDF jest uszkodzony. Przyjęto "
                               "kartkę A4 (210 × 297 mm) z marginesami po 5 mm."_s});
  EXPECT_EQ(viewer_->Printer()->GetPrinterMargins().sheetWidth, 21000);
}

TEST_F(PrintProfilesTest, DeletingAProfileBeforeTheCurrentKeepsTheCurrentOne) {
  profiles_->NewProfile(u"A"_s, Printer(u"HP"_s));
  const QString a = profiles_->ProfileID();
  profiles_->NewProfile(u"B"_s, Printer(u"HP"_s));
  profiles_->Options().CopiesNum = 5;
  profiles_->SaveProfile();
  const QString b = profiles_->ProfileID();
  const QByteArray storedB = store_.Text(kProfile, b);
  const QByteArray storedA = store_.Text(kProfile, a);

  // The list is PDF, HP, Zebra, A, B. Without A, B moves from index 4 to 3, so the current profile
  // has to follow its entry and not its old index.
  profiles_->DeleteProfile(u"A"_s);
  EXPECT_EQ(profiles_->ProfileID(), b);
  EXPECT_EQ(store_.Text(kProfile, b), storedB);
  // Deleting takes the profile off the list but leaves its stored text as it was.
  EXPECT_EQ(store_.Text(kProfile, a), storedA);
  EXPECT_EQ(profiles_->UserProfileNames(), QStringList{u"B"_s});
  // Built-in profiles are not deleted.
  profiles_->DeleteProfile(u"HP"_s);
  EXPECT_GE(profiles_->IndexOfName(u"HP"_s), 0);
  // The current profile deleted: the one before it becomes current.
  profiles_->DeleteProfile(u"B"_s);
  // B stood at index 3, so Zebra at index 2 takes over.
  EXPECT_EQ(profiles_->ProfileID(), u"Zebra"_s);
}

// A name is one line: its line breaks are spaces, and nothing of it can make
// a line of the stored list of its own; after a restart each profile is
// there under its name, bound to its printer, and no other.
TEST_F(PrintProfilesTest, ANameWithLineBreaksStaysOneProfileOfOneLine) {
  QStringList given = test::LineBreakValues();
  // Kept as it is, this name would spread over three lines, the last of them looking like an entry
  // with the key [X].
  given.append(u"Linia1\nLinia2]\n[X]=1"_s);
  QStringList expected;
  for (const QString& name : given) {
    profiles_->NewProfile(name, Printer(u"HP"_s));
    // The pair is replaced first, so that a Windows line break becomes one space and not two.
    expected.append(
        QString(name).replace(u"\r\n"_s, u" "_s).replace(u'\r', u' ').replace(u'\n', u' '));
  }
  const QString current = profiles_->ProfileID();
  Restart();
  QStringList names = profiles_->UserProfileNames();
  // Both lists are sorted, so the comparison does not depend on the order in which the profiles
  // are listed.
  names.sort();
  expected.sort();
  EXPECT_EQ(names, expected);
  EXPECT_EQ(profiles_->ProfileID(), current);
  for (const QString& name : expected) {
    EXPECT_EQ(Printer(name).PrinterID, u"HP"_s) << name.left(40).toStdString();
    profiles_->DeleteProfile(name);
  }
  // With each expected name deleted once, an empty list proves that no name had produced a second
  // profile.
  EXPECT_EQ(profiles_->UserProfileNames(), QStringList());
}

TEST_F(PrintProfilesTest, ProposedNamesCountUpWhileTaken) {
  EXPECT_EQ(profiles_->ProposedNewName(u"HP"_s), u"Nowy HP"_s);
  // Lower case on purpose: the proposal has to treat names that differ only in case as the same.
  // The number then counts from 1 and stands after the first word.
  profiles_->NewProfile(u"nowy hp"_s, Printer(u"HP"_s));
  EXPECT_EQ(profiles_->ProposedNewName(u"HP"_s), u"Nowy(1) HP"_s);
  profiles_->NewProfile(u"Nowy(1) HP"_s, Printer(u"HP"_s));
  EXPECT_EQ(profiles_->ProposedNewName(u"HP"_s), u"Nowy(2) HP"_s);
}

TEST_F(PrintProfilesTest, DeviceSettingsApplyOnlyToTheSameDeviceAndDriver) {
  profiles_->SetProfileID(kPdfPrinterID);
  auto* pdf = dynamic_cast<TKEMOLIBPDFPrinter*>(viewer_->Printer());
  ASSERT_NE(pdf, nullptr);
  pdf->SetOrientation(TPrinterOrientation::poLandscape);
  // The text is taken while the printer is in landscape; the printer is then turned back, so that
  // applying the device data and skipping it give different results.
  TProfileText text = ReadProfileText(profiles_->ProfileData());
  pdf->SetOrientation(TPrinterOrientation::poPortrait);
  // A foreign driver ID with the right printer ID: the landscape setting must be ignored.
  text.DriverID = u"299"_s;
  profiles_->SetProfileData(WriteProfileText(text));
  EXPECT_EQ(pdf->GetOrientation(), TPrinterOrientation::poPortrait);
  text.DriverID = pdf->DriverID();
  text.Options.CopiesNum = 2;
  // Now both IDs match, so the same data turns the printer to landscape. The checks read through
  // pdf, and so rely on the viewer keeping the same printer object across both calls.
  profiles_->SetProfileData(WriteProfileText(text));
  EXPECT_EQ(pdf->GetOrientation(), TPrinterOrientation::poLandscape);
  EXPECT_EQ(profiles_->Options().CopiesNum, 2);
}

}  // namespace
}  // namespace blankor::print
