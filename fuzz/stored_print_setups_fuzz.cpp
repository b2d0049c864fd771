// The print setups and field corrections stored for the print module: any
// stored text of one form is read or skipped with a message naming it, the
// other form's stored data are read all the same, and the corrections read
// are written and read back the same.
#include <map>
#include <memory>

#include "core/text/hex_text.h"
#include "formdef/engine/form_definition_model.h"
#include "fuzz_support.h"
#include "print/preview/preview_sheets.h"
#include "print/profiles/print_setups.h"
#include "print/profiles/user_fields_corrects.h"

using namespace blankor;
using namespace blankor::print;
using namespace Qt::StringLiterals;
using fuzz::Require;

namespace {

// Feeds one input to two checks in turn, as form F's stored print setup and then as its stored
// corrections, while form G gets the fixed constants below. Stored data live in a map that the
// transfer event reads and, for corrections, also writes. The parsed documents are held in a
// function-local static and shared by both checks and by later runs, so Qt and the form definition
// model are started before they are first asked for.
std::unique_ptr<TGorv2VCLFormuls> LoadDocuments() {
  auto formuls = std::make_unique<TGorv2VCLFormuls>();
  platform::TStringList lines;
  // Form F has two pages and serves documents A and C; form G has one page and serves B. In
  // document order the pages run A1, A2, B1, C1, C2, so B's page has the index 2 that CheckSetups
  // reads.
  lines.SetText(
      uR"(<?xml version="1.0" encoding="UNICODE"?><root>
<FDEF SYMBOL="F" VERSION="1"><DP>"1,1","2,2"</DP><GRAPH><PD ID="1"><M>500,700</M></PD>
<PD ID="2"/></GRAPH></FDEF>
<FDEF SYMBOL="G" VERSION="1"><GRAPH><PD ID="1"/></GRAPH></FDEF>
<DOCDATA ID="A"><FDS>F</FDS><FDV>1</FDV></DOCDATA>
<DOCDATA ID="B"><FDS>G</FDS><FDV>1</FDV></DOCDATA>
<DOCDATA ID="C"><FDS>F</FDS><FDV>1</FDV></DOCDATA></root>)"_s);
  Require(formuls->LoadFromStrings(lines), "the documents of the target load");
  return formuls;
}

// Parsed on the first call, which LLVMFuzzerInitialize makes, so a fault in the fixed text shows
// before any input is tried.
TGorv2VCLFormuls& Documents() {
  static const std::unique_ptr<TGorv2VCLFormuls> documents = LoadDocuments();
  return *documents;
}

// Form G's stored data, always whole.
const QByteArray kGoodSetup = LinesToHexText([] {
  platform::TStringList lines;
  // PA=900 and the pair 11, 22 are what CheckSetups expects back from page 2; change them together
  // with that check.
  lines.Add(u"1=PA=900,SM=0,SCX=100,SCY=100,SPC=1,SPPX_0=0,SPPY_0=0,SPPCX_0=11,SPPCY_0=22"_s);
  return lines;
}());
// CheckCorrects looks this set up by its ID, G1.
const QByteArray kGoodCorrects = core::StrToUTF8Hex(
    u"<FSC ID=\"G1\" T=\"dobra\">\r\n<FC S=\"P\"><XY>1,2,3,4</XY></FC>\r\n</FSC>\r\n"_s);

QStringList SetsOf(const TUserFieldsCorrects& corrects) {
  QStringList sets;
  for (qsizetype i = 0; i < corrects.Loaded().Count(); ++i) {
    platform::TStringList lines;
    corrects.Loaded().FieldsCorrect(i)->SaveToStrings(lines, false, false);
    sets.append(lines.Text());
  }
  return sets;
}

void CheckSetups(const QByteArray& stored) {
  std::map<QString, QByteArray> store{{u"HP#F"_s, stored}, {u"HP#G"_s, kGoodSetup}};
  const TDataTransferEvent event = [&store](QObject*, const QString& id, QByteArray& data,
                                            TDataTransferType, TDataTransferAction action) {
    // Any action other than a load is ignored. An ID the map lacks would load as an empty array.
    if (action == TDataTransferAction::dta_Load)
      data = store[id];
  };
  const TDataTransfer transfer(event, nullptr);
  TPagesSetup basic;
  Require(CreateOrgPagesSetup(basic, &Documents(), false, -1, {}) != nullptr,
          "the basic setup is made");
  const QStringList problems =
      LoadPrintSetups(basic, {Documents(), u"HP"_s, false, transfer}, false);
  // G's data are whole, so every reported problem has to come from F.
  for (const QString& problem : problems)
    Require(problem.startsWith(u"Formularz F:"_s), "a problem names the form F", problem);
  Require(basic.GetLargePageAngle(2) == 900 && basic.GetPagePosCorrect(2, 0) == TPoint(11, 22),
          "the other form's setup is read");
}

void CheckCorrects(const QByteArray& stored) {
  std::map<QString, QByteArray> store{{FieldsCorrectDataID(u"F"_s, u"1"_s), stored},
                                      {FieldsCorrectDataID(u"G"_s, u"1"_s), kGoodCorrects}};
  const TDataTransferEvent event = [&store](QObject*, const QString& id, QByteArray& data,
                                            TDataTransferType, TDataTransferAction action) {
    // Saving replaces the entry under the same ID, so the second object below loads what the first
    // one wrote.
    if (action == TDataTransferAction::dta_Load)
      data = store[id];
    else if (action == TDataTransferAction::dta_Save)
      store[id] = data;
  };
  QStringList sets;
  {
    // The first object ends with this block; only the store and the texts in sets outlive it.
    TUserFieldsCorrects corrects(event, nullptr);
    const QStringList problems = corrects.Load(Documents());
    for (const QString& problem : problems)
      Require(problem.startsWith(u"Formularz F:"_s), "a problem names the form F", problem);
    Require(corrects.Loaded().FieldsCorrectByID(u"G1"_s) != nullptr,
            "the other form's corrections are read");
    // A text with a reported problem may have been read only in part, so there is no round trip to
    // hold it to.
    if (!problems.isEmpty())
      return;
    // Only F is written back. G keeps its constant text and adds the same sets to both counts.
    corrects.Save(u"F"_s, u"1"_s);
    sets = SetsOf(corrects);
  }
  TUserFieldsCorrects again(event, nullptr);
  Require(again.Load(Documents()).isEmpty(), "written corrections read again");
  Require(SetsOf(again).size() == sets.size(), "written corrections read back as many sets",
          sets.join(u"|"_s));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartQt();
  formdef::StartFormDefinitionModel();
  fuzz::RefuseMessageBoxes("a stored print text is read");
  Documents();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  const bool hex = input.Flag();
  const QByteArray rest = input.RestBytes().toByteArray();
  // Plain texts are made hexadecimal, so that most inputs reach the readers.
  const QByteArray stored = hex ? rest : core::StrToUTF8Hex(QString::fromUtf8(rest));
  CheckSetups(stored);
  CheckCorrects(stored);
  return 0;
}
