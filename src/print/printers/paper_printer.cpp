#include "print/printers/paper_printer.h"

#include <utility>

#include <QDialogButtonBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include "core/app/message_boxes.h"
#include "platform/exceptions.h"
#include "platform/message_box.h"
#include "print/printers/cups_job_check.h"
#include "print/printers/device_mode.h"

namespace blankor::print {

using namespace Qt::StringLiterals;

namespace {

bool RunPrintDialog(QPrinter& Printer, QWidget* Parent) {
  return NewPrinterSetupDialog(Printer, Parent)->exec() == QDialog::Accepted;
}

TKEMOLIBPrinter::TSetupDialog& SetupDialog() {
  static TKEMOLIBPrinter::TSetupDialog dialog = &RunPrintDialog;
  return dialog;
}

bool SupportsCopies(const QPrinter& printer) {
  return printer.supportsMultipleCopies();
}

// A job that goes to CUPS, not to a file of Qt's own.
bool GoesToCups(const QPrinter& printer) {
  return printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty();
}

// The page layout keeps the margins of the printer it was first made for;
// the sheet's geometry and the painter's origin take the chosen device's own
// unprintable margins, so that a drawing stands at the same place on the
// sheet whichever device prints it.
void UseDeviceMargins(QPrinter& printer) {
  const QPageLayout layout = printer.pageLayout();
  if (layout.margins() != layout.minimumMargins())
    printer.setPageMargins(layout.minimumMargins(), layout.units());
}

}  // namespace

std::unique_ptr<QPrintDialog> NewPrinterSetupDialog(QPrinter& Printer, QWidget* Parent) {
  auto dialog = std::make_unique<QPrintDialog>(&Printer, Parent);
  // Qt's print dialog names its button after printing; here it only
  // confirms the settings.
  if (auto* buttons = dialog->findChild<QDialogButtonBox*>()) {
    if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
      ok->setText(QStringLiteral("OK"));
  }
  return dialog;
}

QPrinter& ProgramPrinter() {
  // Lives to the program's end: the print system may still hold it then.
  static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
  return *printer;
}

TKEMOLIBPrinter::TKEMOLIBPrinter() = default;

TKEMOLIBPrinter::~TKEMOLIBPrinter() {
  if (FDocCanvas && FDocCanvas->isActive())
    FDocCanvas->end();
  PutBackStoredResolution();
}

void TKEMOLIBPrinter::SetSetupDialog(TSetupDialog Dialog) {
  SetupDialog() = Dialog ? std::move(Dialog) : TSetupDialog(&RunPrintDialog);
}

QPrinter& TKEMOLIBPrinter::P() const {
  return FPrinter != nullptr ? *FPrinter : ProgramPrinter();
}

void TKEMOLIBPrinter::SetPrinter(QPrinter* Value) {
  FPrinter = Value;
  DropCaches();
}

void TKEMOLIBPrinter::DropCaches() {
  FPrinterMargins.reset();
  ICCanvas.Drop();
}

void TKEMOLIBPrinter::AssignTo(TKEMOLIBCustomPrinter& Dest) {
  if (auto* paper = dynamic_cast<TKEMOLIBPrinter*>(&Dest))
    paper->SetPrinterIndex(PrinterIndex());
  TKEMOLIBCustomPrinter::AssignTo(Dest);
}

void TKEMOLIBPrinter::BeginDoc() {
  ChooseWantedPrinter();
  P().setCopyCount(GetCopies());
  P().setDocName(Title());
  if (ICMode())
    return;
  // Without a queue Qt's printer has nowhere to print; its painter would fail
  // and leave it active for good, so that it could not take a queue again.
  if (!GoesToCups(P()) && P().outputFileName().isEmpty())
    throw platform::Exception(NoQueueText());
  FJobBefore = GoesToCups(P()) ? NewestCupsJob(P().printerName()) : 0;
  UseScreenGrid();
  UseDeviceMargins(P());
  FDocCanvas = std::make_unique<QPainter>();
  if (!FDocCanvas->begin(&P())) {
    FDocCanvas.reset();
    PutBackStoredResolution();
    throw platform::Exception(
        QStringLiteral("Nie udało się rozpocząć wydruku na drukarce \"%1\".").arg(WantedID()));
  }
}

void TKEMOLIBPrinter::EndDoc() {
  if (ICMode() || !FDocCanvas)
    return;
  FDocCanvas->end();
  FDocCanvas.reset();
  PutBackStoredResolution();
  if (!GoesToCups(P()))
    return;
  const QString queue = P().printerName();
  const QString refusal = CupsRefusal(queue, FJobBefore);
  if (!refusal.isEmpty())
    throw platform::Exception(refusal);
  QStringList notices;
  if (!FWantedID.isEmpty() && FWantedID != queue)
    notices.append(
        u"Drukarki \"%1\" nie ma w systemie druku. Wydruk wysłano na drukarkę domyślną \"%2\"."_s
            .arg(FWantedID, queue));
  notices.append(CupsWaitingJob(queue, FJobBefore));
  notices.removeAll(QString());
  if (!notices.isEmpty())
    core::MessageBoxByIcon(notices.join(u'\n'), platform::MB_OK | platform::MB_ICONWARNING);
}

// A job is laid out on the screen's grid, as the PDF and the page view are:
// on a finer grid the same sheet stands up to half a screen pixel away from
// both. Qt's printer hands CUPS a PDF, whose resolution only scales the
// job's coordinates; the stored resolution comes back at the job's end.
void TKEMOLIBPrinter::UseScreenGrid() {
  FStoredResolution = P().resolution();
  P().setResolution(ScreenPixelsPerInch());
  DropCaches();
}

void TKEMOLIBPrinter::PutBackStoredResolution() {
  if (FStoredResolution == 0)
    return;
  P().setResolution(FStoredResolution);
  FStoredResolution = 0;
  DropCaches();
}

QString TKEMOLIBPrinter::WantedID() {
  return FWantedID.isEmpty() ? GetID() : FWantedID;
}

QString TKEMOLIBPrinter::NoQueueText() {
  if (QString silence = CupsSilence(WantedID()); !silence.isEmpty())
    return silence;
  if (QPrinterInfo::availablePrinterNames().isEmpty())
    return u"Nie można drukować na drukarce \"%1\": w systemie nie ma żadnej zainstalowanej "
           "drukarki."_s.arg(WantedID());
  return u"Nie można drukować na drukarce \"%1\": nie ma jej w systemie druku, a żadna drukarka "
         "nie jest domyślna."_s.arg(WantedID());
}

// The printer the profile asked for may have come back since it was chosen,
// and the system's default may have changed or come meanwhile.
void TKEMOLIBPrinter::ChooseWantedPrinter() {
  if (!P().outputFileName().isEmpty())
    return;  // a file of Qt's own
  const QString queue = QPrinterInfo::availablePrinterNames().contains(FWantedID)
                            ? FWantedID
                            : QPrinterInfo::defaultPrinterName();
  if (P().printerName() == queue)
    return;
  P().setPrinterName(queue);
  DropCaches();
}

void TKEMOLIBPrinter::NewPage() {
  if (!ICMode())
    P().newPage();
}

QPainter* TKEMOLIBPrinter::GetCanvas() {
  if (!ICMode())
    return FDocCanvas.get();
  return ICCanvas.At(P().resolution());
}

TPrinterCapabilities TKEMOLIBPrinter::GetCapabilities() {
  TPrinterCapabilities capabilities = TPrinterCapability::pcOrientation;
  // CUPS collates whatever prints several copies.
  if (SupportsCopies(P()))
    capabilities |= {TPrinterCapability::pcCopies, TPrinterCapability::pcCollation};
  return capabilities;
}

bool TKEMOLIBPrinter::GetCollate() {
  return GetCapabilities().testFlag(TPrinterCapability::pcCollation) && P().collateCopies();
}

void TKEMOLIBPrinter::SetCollate(bool Value) {
  if (GetCapabilities().testFlag(TPrinterCapability::pcCollation))
    P().setCollateCopies(Value);
}

int32_t TKEMOLIBPrinter::GetCopies() {
  return SupportsCopies(P()) ? P().copyCount() : 1;
}

void TKEMOLIBPrinter::SetCopies(int32_t Value) {
  if (SupportsCopies(P()))
    P().setCopyCount(Value);
}

int32_t TKEMOLIBPrinter::PrinterIndex() {
  return int32_t(QPrinterInfo::availablePrinterNames().indexOf(P().printerName()));
}

void TKEMOLIBPrinter::SetPrinterIndex(int32_t Value) {
  const QStringList names = QPrinterInfo::availablePrinterNames();
  FWantedID = Value >= 0 && Value < names.size() ? names[Value] : QString();
  P().setPrinterName(FWantedID.isEmpty() ? QPrinterInfo::defaultPrinterName() : FWantedID);
  DropCaches();
}

QString TKEMOLIBPrinter::GetID() {
  const int32_t index = PrinterIndex();
  return index >= 0 ? QPrinterInfo::availablePrinterNames().at(index) : QString();
}

void TKEMOLIBPrinter::SetID(const QString& Value) {
  SetPrinterIndex(int32_t(QPrinterInfo::availablePrinterNames().indexOf(Value)));
  FWantedID = Value;
}

TPrinterOrientation TKEMOLIBPrinter::GetOrientation() {
  return P().pageLayout().orientation() == QPageLayout::Landscape ? TPrinterOrientation::poLandscape
                                                                  : TPrinterOrientation::poPortrait;
}

void TKEMOLIBPrinter::SetOrientation(TPrinterOrientation Value) {
  if (GetOrientation() == Value)
    return;
  P().setPageOrientation(Value == TPrinterOrientation::poLandscape ? QPageLayout::Landscape
                                                                   : QPageLayout::Portrait);
  DropCaches();
}

QByteArray TKEMOLIBPrinter::GetPrinterData() {
  return TPrinterDeviceMode::Read(P()).Bytes().toHex().toUpper();
}

void TKEMOLIBPrinter::SetPrinterData(const QByteArray& Value) {
  if (Value.isEmpty())
    return;
  const std::optional<TPrinterDeviceMode> given =
      TPrinterDeviceMode::FromBytes(QByteArray::fromHex(Value));
  const TPrinterDeviceMode current = TPrinterDeviceMode::Read(P());
  if (given && given->FitsExactly(current))
    given->ApplyAll(P());
  else if (given && given->Size == current.Size)
    given->ApplyStandardPart(P());
  DropCaches();
}

QString TKEMOLIBPrinter::DriverID() {
  const TPrinterDeviceMode mode = TPrinterDeviceMode::Read(P());
  return QStringLiteral("%1_%2_%3")
      .arg(mode.DriverVersion)
      .arg(mode.SpecVersion)
      .arg(mode.DriverExtra);
}

TPrinterMargins TKEMOLIBPrinter::GetPrinterMargins() {
  if (FPrinterMargins)
    return *FPrinterMargins;
  UseDeviceMargins(P());
  const QPageLayout layout = P().pageLayout();
  const int32_t dpi = P().resolution();
  const QRect physical = layout.fullRectPixels(dpi);
  const QRect printable = layout.paintRectPixels(dpi);
  const QRectF printableMM = layout.paintRect(QPageLayout::Millimeter);
  TPrinterMargins g;
  g.lpx = g.lpy = dpi;
  g.sheetWidth = PixelsToHundredthsMM(physical.width(), dpi);
  g.sheetHeight = PixelsToHundredthsMM(physical.height(), dpi);
  g.sheetAreaW = int32_t(printableMM.width()) * 100;
  g.sheetAreaH = int32_t(printableMM.height()) * 100;
  g.LeftMarg = PixelsToHundredthsMM(printable.left(), dpi);
  g.TopMarg = PixelsToHundredthsMM(printable.top(), dpi);
  g.RightMarg = g.sheetWidth - g.sheetAreaW - int32_t(double(printable.left()) / dpi * 2540);
  g.BottomMarg = g.sheetHeight - g.sheetAreaH - int32_t(double(printable.top()) / dpi * 2540);
  FPrinterMargins = g;
  return g;
}

bool TKEMOLIBPrinter::Printing() {
  return P().printerState() == QPrinter::Active;
}

bool TKEMOLIBPrinter::SetupDialogExecute(QWidget* Parent) {
  const bool confirmed = SetupDialog()(P(), Parent);
  if (confirmed) {
    FWantedID = GetID();
    DropCaches();
  }
  return confirmed;
}

}  // namespace blankor::print
