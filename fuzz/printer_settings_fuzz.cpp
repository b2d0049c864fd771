// The printers' stored settings from print profiles: the PDF printer's
// settings text and a paper printer's device settings are read or left
// aside without an exception, what is read is written and read back the
// same, and a device block that is read can be applied to a printer.
#include <QPrinter>

#include "fuzz_support.h"
#include "print/printers/device_mode.h"
#include "print/printers/pdf_printer.h"

using namespace blankor;
using namespace blankor::print;
using fuzz::Require;

namespace {

void CheckPdfSettings(const QByteArray& text) {
  TKEMOLIBPDFPrinter printer;
  printer.SetPrinterData(text);
  const QByteArray written = printer.GetPrinterData();
  TKEMOLIBPDFPrinter again;
  again.SetPrinterData(written);
  Require(again.GetPrinterData() == written, "a written PDF settings text reads back the same",
          QString::fromLatin1(written));
  const TPrinterMargins g = again.GetPrinterMargins();
  Require(g.sheetWidth != 0 && g.sheetHeight != 0, "a PDF sheet has a size",
          QString::fromLatin1(written));
}

void CheckDeviceMode(const QByteArray& bytes) {
  const std::optional<TPrinterDeviceMode> mode = TPrinterDeviceMode::FromBytes(bytes);
  if (!mode)
    return;
  const QByteArray written = mode->Bytes();
  const std::optional<TPrinterDeviceMode> again = TPrinterDeviceMode::FromBytes(written);
  Require(again && again->Bytes() == written, "a written device block reads back the same");
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  mode->ApplyAll(printer);
  Require(printer.copyCount() >= 1, "a printer keeps at least one copy");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartQt();
  fuzz::RefuseMessageBoxes("a printer's settings are read");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  CheckPdfSettings(bytes);
  CheckDeviceMode(bytes);
  return 0;
}
