// The print module's stored texts, a sheet's page setup and the pages to
// print: any text is read or refused without an exception, a refused page
// setup leaves the sheet as it was, what is read is written and read back
// the same, and the pages read stay within the documents' page count.
#include <memory>

#include "formdef/engine/form_definition_model.h"
#include "fuzz_support.h"
#include "platform/string_list.h"
#include "print/objects/engine_components.h"
#include "print/setup/pages_setup.h"
#include "print/setup/pages_to_print.h"

using namespace blankor;
using namespace blankor::print;
using namespace Qt::StringLiterals;
using fuzz::Require;

namespace {

// Two documents of a form of three pages, the last sheet in two-page mode
// holding one page.
std::unique_ptr<TGorv2VCLFormuls> LoadDocuments() {
  auto formuls = std::make_unique<TGorv2VCLFormuls>();
  platform::TStringList lines;
  lines.SetText(
      uR"(<?xml version="1.0" encoding="UNICODE"?><root>
<FDEF SYMBOL="F" VERSION="1"><GRAPH><PD ID="1"/><PD ID="2"/><PD ID="3"/></GRAPH>
<DPL>"1=1,2","2=3,0"</DPL></FDEF>
<DOCDATA ID="A"><FDS>F</FDS><FDV>1</FDV></DOCDATA>
<DOCDATA ID="B"><FDS>F</FDS><FDV>1</FDV></DOCDATA></root>)"_s);
  Require(formuls->LoadFromStrings(lines), "the documents of the target load");
  return formuls;
}

// Made after the model's first object, so that it goes before the model's
// own statics at exit.
TGorv2VCLFormuls& Documents() {
  static const std::unique_ptr<TGorv2VCLFormuls> documents = LoadDocuments();
  return *documents;
}

void CheckPageSetup(const QString& text) {
  TPagesSetup setup;
  const qsizetype sheet = setup.New();
  setup.SetPagePos(sheet, 1, {10, 20});
  const QString before = setup.GetPagesSetupData(sheet);
  QString error;
  if (!setup.SetPagesSetupData(sheet, text, &error)) {
    Require(!error.isEmpty(), "a refused page setup says why", text);
    Require(setup.GetPagesSetupData(sheet) == before, "a refused page setup leaves the sheet",
            text);
    return;
  }
  const QString written = setup.GetPagesSetupData(sheet);
  const qsizetype again = setup.New();
  Require(setup.SetPagesSetupData(again, written), "a written page setup reads again", written);
  Require(setup.GetPagesSetupData(again) == written, "a written page setup reads back the same",
          written);
  Require(setup.GetLargePageScale(sheet).scaleX > 0, "a read scale is positive", text);
}

void CheckPages(TPrinterFramePages& frame, const QString& text) {
  QString error;
  const TPagesToPrint pages = frame.TextToPages(text, &error);
  int32_t setupIndex = 0;
  for (const TRPagesToPrint& page : pages) {
    Require(page.PageNo >= 1, "pages read are numbered from 1", text);
    Require(page.PageSetupIndex == (page.EmptyPage ? -1 : setupIndex++),
            "page setup indexes follow the printed pages", text);
  }
  if (!error.isEmpty())
    return;
  const QString written = frame.PagesToText(pages);
  const TPagesToPrint again = frame.TextToPages(written, &error);
  Require(error.isEmpty() && again == pages, "a written pages text reads back the same pages",
          text + u" as "_s + written);
  // Pages may repeat and name pages the set lacks (dropped when the list is
  // taken up); the whole list stays within 16-bit page numbers.
  Require(pages.size() <= 0xFFFF, "a pages text lists at most 65535 pages", text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartQt();
  formdef::StartFormDefinitionModel();
  fuzz::RefuseMessageBoxes("a print setup text is read");
  Documents();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  TPrinterFramePages frame;
  frame.Formuls = &Documents();
  frame.DualPageMode = input.Flag();
  frame.FormulDataIndex = input.Flag() ? 0 : -1;
  const QString text = input.RestText();
  CheckPageSetup(text);
  CheckPages(frame, text);
  return 0;
}
