/*
 * Holds what the printers share: reference counting, copying of settings, a tiny canvas for
 * measuring at a given resolution, conversion between pixels and hundredths of a millimetre, and
 * creation of a printer by class name.
 */
#include "print/printers/custom_printer.h"

#include <cmath>

#include <QGuiApplication>
#include <QScreen>

#include "print/printers/paper_printer.h"
#include "print/printers/pdf_printer.h"

namespace blankor::print {

// The release that takes the count from 1 to 0 deletes the object, so it must come from new and
// not be touched afterwards.
void TKEMOLIBCustomPrinter::ReleaseRef() {
  if (RefCount-- == 1)
    delete this;
}

bool HoldPrinter(TKEMOLIBCustomPrinter*& Held, TKEMOLIBCustomPrinter* Value) {
  if (Value == Held)
    return false;
  if (Held != nullptr)
    Held->ReleaseRef();
  Held = Value;
  if (Held != nullptr)
    Held->AddRef();
  return true;
}

// The printer data goes first, so the single settings are applied on top of it.
void TKEMOLIBCustomPrinter::AssignTo(TKEMOLIBCustomPrinter& Dest) {
  Dest.SetPrinterData(GetPrinterData());
  Dest.SetCopies(GetCopies());
  Dest.SetCollate(GetCollate());
  Dest.SetOrientation(GetOrientation());
}

QPainter* TMeasuringCanvas::At(int32_t dpi) {
  if (FPainter && FDpi == dpi)
    return FPainter.get();
  // The painter must end before its image is replaced below. A pointer returned earlier for
  // another dpi is therefore dead after this.
  FPainter.reset();
  // Qt keeps an image's resolution in dots per metre: 600 dpi becomes 23622.
  const int dotsPerMeter = int(std::lround(dpi / 0.0254));
  FImage = QImage(1, 1, QImage::Format_RGB32);
  FImage.setDotsPerMeterX(dotsPerMeter);
  FImage.setDotsPerMeterY(dotsPerMeter);
  FPainter = std::make_unique<QPainter>(&FImage);
  FDpi = dpi;
  return FPainter.get();
}

int32_t PixelsToHundredthsMM(double x, int32_t dpi) {
  return dpi > 0 ? int32_t(std::nearbyint(x / dpi * 2540)) : 0;
}

// Rounds to whole pixels, so a round trip can drift: 21000 at 600 dpi gives 4961 pixels, which
// convert back to 21002.
int32_t HundredthsMMToPixels(int32_t x, int32_t dpi) {
  return int32_t(std::nearbyint(double(x) / 2540 * dpi));
}

int32_t ScreenPixelsPerInch() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? int32_t(qRound(screen->logicalDotsPerInch())) : 96;
}

// The name must match exactly, case included; any other gives null. The caller has to take a
// reference with AddRef, as the preview does with its own printer.
TKEMOLIBCustomPrinter* NewPrinterOfClass(const QString& ClassName) {
  if (ClassName == QLatin1String("TKEMOLIBPrinter"))
    return new TKEMOLIBPrinter();
  if (ClassName == QLatin1String("TKEMOLIBPDFPrinter"))
    return new TKEMOLIBPDFPrinter();
  return nullptr;
}

}  // namespace blankor::print
