// The printer that preview and printing draw on, whether paper or a PDF
// file: a painter for the page in progress, page and document calls, the
// printer's identity, copies, collation and orientation, its device
// settings as one storable text and the sheet geometry in 0.01 mm.
#pragma once

#include <cstdint>
#include <memory>

#include <QByteArray>
#include <QFlags>
#include <QImage>
#include <QPainter>
#include <QString>

class QWidget;

namespace blankor::print {

// Lengths in 0.01 mm, resolutions in dots per inch.
struct TPrinterMargins {
  int32_t LeftMarg = 0;
  int32_t TopMarg = 0;
  int32_t RightMarg = 0;
  int32_t BottomMarg = 0;
  int32_t sheetWidth = 0;
  int32_t sheetHeight = 0;
  int32_t sheetAreaW = 0;
  int32_t sheetAreaH = 0;
  int32_t lpx = 0;
  int32_t lpy = 0;

  bool operator==(const TPrinterMargins&) const = default;
};

enum class TPrinterCapability : uint8_t {
  pcCopies = 1,
  pcOrientation = 2,
  pcCollation = 4,
};
using TPrinterCapabilities = QFlags<TPrinterCapability>;

enum class TPrinterOrientation : uint8_t { poPortrait = 0, poLandscape = 1 };

// Holders pair AddRef and ReleaseRef; the release that brings the count
// from 1 to 0 frees the printer. A printer with a single owner may be
// deleted by it instead.
class TKEMOLIBCustomPrinter {
 public:
  TKEMOLIBCustomPrinter() = default;
  virtual ~TKEMOLIBCustomPrinter() = default;
  TKEMOLIBCustomPrinter(const TKEMOLIBCustomPrinter&) = delete;
  TKEMOLIBCustomPrinter& operator=(const TKEMOLIBCustomPrinter&) = delete;

  void AddRef() { ++RefCount; }
  void ReleaseRef();

  // Dest gets this printer's settings text, copies, collation and
  // orientation, in that order.
  virtual void AssignTo(TKEMOLIBCustomPrinter& Dest);

  // The painter of the page in progress; in ICMode one for measuring at the
  // printer's resolution. None outside a document otherwise.
  virtual QPainter* GetCanvas() = 0;
  virtual TPrinterCapabilities GetCapabilities() = 0;
  virtual bool GetCollate() = 0;
  virtual int32_t GetCopies() = 0;
  virtual QString GetID() = 0;
  virtual TPrinterOrientation GetOrientation() = 0;
  virtual QByteArray GetPrinterData() = 0;
  virtual TPrinterMargins GetPrinterMargins() = 0;
  virtual void SetCollate(bool Value) = 0;
  virtual void SetCopies(int32_t Value) = 0;
  virtual void SetID(const QString& Value) = 0;
  virtual void SetOrientation(TPrinterOrientation Value) = 0;
  virtual void SetPrinterData(const QByteArray& Value) = 0;

  virtual void BeginDoc() = 0;
  virtual QString DriverID() = 0;
  virtual void EndDoc() = 0;
  virtual void NewPage() = 0;
  // Whether printing can stop between the two sides of manual two-sided
  // printing.
  virtual bool PauseInclude() = 0;
  virtual bool Printing() = 0;
  virtual bool SetupDialogExecute(QWidget* Parent) = 0;

  // Information-context mode: the printer is only measured, nothing prints.
  bool ICMode() const { return FICMode; }
  void SetICMode(bool Value) { FICMode = Value; }
  const QString& Title() const { return FTitle; }
  void SetTitle(const QString& Value) { FTitle = Value; }

  int32_t RefCount = 0;

 private:
  bool FICMode = false;
  QString FTitle;
};

// Moves the holder's reference from Held to Value; false when they are the
// same printer.
bool HoldPrinter(TKEMOLIBCustomPrinter*& Held, TKEMOLIBCustomPrinter* Value);

// A painter for measuring at a resolution, on no page.
class TMeasuringCanvas {
 public:
  // Made anew when the resolution differs from the last one.
  QPainter* At(int32_t dpi);
  void Drop() { FPainter.reset(); }

 private:
  QImage FImage;
  std::unique_ptr<QPainter> FPainter;
  int32_t FDpi = 0;
};

// Nearest integer of x / dpi × 2540, halves to the even neighbour.
int32_t PixelsToHundredthsMM(double x, int32_t dpi);
// Nearest integer of x / 2540 × dpi, halves to the even neighbour.
int32_t HundredthsMMToPixels(int32_t x, int32_t dpi);

// The screen's pixels per inch; 96 without a screen.
int32_t ScreenPixelsPerInch();

// A printer of the class of that name ("TKEMOLIBPrinter",
// "TKEMOLIBPDFPrinter"), or none for another name.
TKEMOLIBCustomPrinter* NewPrinterOfClass(const QString& ClassName);

}  // namespace blankor::print
