/*
 * Draws a document into a PDF file and stores the printer's settings as one text. BeginDoc picks
 * the name, then opens a chain of file, PDF writer and painter, each writing into the one before;
 * EndDoc takes the chain down in the opposite order, commits the file and only then opens or mails
 * it. The sheet is held in portrait form in FPrinterMargins2, while FPrinterMargins caches the
 * geometry turned to the current orientation. Whatever changes the sheet or the orientation must
 * empty that cache.
 */
#include "print/printers/pdf_printer.h"

#include <utility>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

#include "core/app/message_boxes.h"
#include "core/files/file_faults.h"
#include "core/files/path_policy.h"
#include "core/files/shell_open.h"
#include "core/text/hex_text.h"
#include "platform/exceptions.h"
#include "platform/message_box.h"
#include "platform/string_list.h"
#include "print/printers/paper_printer.h"
#include "print/printers/pdf_file_names.h"
#include "print/printers/pdf_mail.h"
#include "print/printers/pdf_printer_setup_form.h"

namespace blankor::print {

using namespace Qt::StringLiterals;

namespace {

// Lengths here are in hundredths of a millimetre: 21000 is 210 mm.
constexpr int32_t kA4Width = 21000;
constexpr int32_t kA4Height = 29700;

TPrinterMargins DefaultStoredMargins() {
  TPrinterMargins m;
  m.sheetWidth = kA4Width;
  m.sheetHeight = kA4Height;
  m.LeftMarg = m.TopMarg = m.RightMarg = m.BottomMarg = 500;
  m.lpx = m.lpy = ScreenPixelsPerInch();
  return m;
}

// Turns a sheet between portrait and landscape, and applying it twice gives the sheet back. A
// sheet of 21000 by 29700 with a left margin of 500 and a top one of 1000 becomes 29700 by 21000
// with left 1000 and top 500.
TPrinterMargins Transposed(TPrinterMargins m) {
  std::swap(m.sheetWidth, m.sheetHeight);
  std::swap(m.sheetAreaW, m.sheetAreaH);
  std::swap(m.LeftMarg, m.TopMarg);
  std::swap(m.RightMarg, m.BottomMarg);
  return m;
}

QString Flag(bool value) {
  return value ? u"1"_s : u"0"_s;
}

// An empty value writes no line at all, so for the reader it is the same as a missing setting.
// Flags are written as "0" rather than left out, which keeps a false apart from a missing one.
void AddLine(platform::TStringList& lines, const QString& name, const QString& value) {
  if (!value.isEmpty())
    lines.Add(name + u'=' + value);
}

// A missing or unreadable number leaves the member as it was.
void ReadNumber(const platform::TStringList& lines, const QString& name, int32_t& member) {
  bool ok = false;
  const int32_t value = lines.Values(name).toInt(&ok);
  if (ok)
    member = value;
}

struct TGeometryName {
  const char16_t* name;
  int32_t TPrinterMargins::*member;
};

// GetPrinterData and SetPrinterData both go through this table, so renaming an entry would make
// the settings already stored lose that number.
constexpr TGeometryName kGeometryNames[] = {
    {u"lpx", &TPrinterMargins::lpx},
    {u"lpy", &TPrinterMargins::lpy},
    {u"Width", &TPrinterMargins::sheetWidth},
    {u"Height", &TPrinterMargins::sheetHeight},
    {u"MargLeft", &TPrinterMargins::LeftMarg},
    {u"MargTop", &TPrinterMargins::TopMarg},
    {u"MargRight", &TPrinterMargins::RightMarg},
    {u"MargBottom", &TPrinterMargins::BottomMarg},
};

// A stored sheet that can make a page: sides of 0 stand for A4's; margins
// leave some of the sheet to print on.
bool UsableSheet(const TPrinterMargins& m) {
  const auto fits = [](int32_t side, int32_t before, int32_t after) {
    // The margins are added in 64 bits, since two large stored numbers could overflow 32. The
    // comparison is strict: margins of 10500 and 10500 on a side of 21000 leave nothing to print
    // on and are refused.
    return side >= 0 && side <= kLargestPdfSide && before >= 0 && after >= 0 &&
           int64_t{before} + after < (side == 0 ? kA4Height : side);
  };
  return fits(m.sheetWidth, m.LeftMarg, m.RightMarg) &&
         fits(m.sheetHeight, m.TopMarg, m.BottomMarg);
}

QString PdfWriteFailure(const QString& FileName, QFileDevice::FileError Error) {
  return u"Nie udało się zapisać pliku PDF \"%1\": %2. Plik nie powstał."_s.arg(
      FileName, core::FileFaultReason(FileName, core::WriteFaultOf(FileName, Error)));
}

}  // namespace

TKEMOLIBPDFPrinter::TKEMOLIBPDFPrinter() : FPrinterMargins2(DefaultStoredMargins()) {}

// The painter ends while the writer and the file still exist. A document left without EndDoc is
// never committed, so its QSaveFile is thrown away with it.
TKEMOLIBPDFPrinter::~TKEMOLIBPDFPrinter() {
  if (FPainter && FPainter->isActive())
    FPainter->end();
}

QPainter* TKEMOLIBPDFPrinter::GetCanvas() {
  if (FPainter && FPainter->isActive())
    return FPainter.get();
  // Measuring uses the same resolution as the PDF page, so sizes found before BeginDoc hold for
  // the page too.
  return FMeasuring.At(GetPrinterMargins().lpx);
}

void TKEMOLIBPDFPrinter::SetOrientation(TPrinterOrientation Value) {
  FOrientation = Value;
  // A resolution of 0 in the cache tells GetPrinterMargins to work the geometry out again.
  FPrinterMargins = {};
}

void TKEMOLIBPDFPrinter::SetStoredMargins(const TPrinterMargins& Value) {
  FPrinterMargins2 = Value;
  FPrinterMargins = {};
}

QString TKEMOLIBPDFPrinter::PDFFileName() const {
  return FPDFFileName.isEmpty() ? FLastFileName : FPDFFileName;
}

void TKEMOLIBPDFPrinter::SetPDFFileName(const QString& Value) {
  FPDFFileName = core::CleanFileName(Value);
}

// The result is the settings as "name=value" lines in hexadecimal and, when a sample printer is
// used, a comma and that printer's own data unchanged. Hexadecimal digits hold no comma, so the
// first comma is where the two parts meet, even if the sample's data has commas of its own.
QByteArray TKEMOLIBPDFPrinter::GetPrinterData() {
  platform::TStringList lines;
  for (const TGeometryName& geometry : kGeometryNames)
    AddLine(lines, QString::fromUtf16(geometry.name),
            QString::number(FPrinterMargins2.*geometry.member));
  AddLine(lines, u"AutoLaunch"_s, Flag(FAutoLaunch));
  AddLine(lines, u"OpenFolder"_s, Flag(FOpenFolderAfterSave));
  AddLine(lines, u"SendEmail"_s, Flag(FSendEmail));
  // Only landscape is written; SetPrinterData takes a missing line as portrait.
  if (FOrientation == TPrinterOrientation::poLandscape)
    AddLine(lines, u"Orientation"_s, u"1"_s);
  AddLine(lines, u"TempFolder"_s, Flag(FTempFolderPDF));
  AddLine(lines, u"FolderPDF"_s, FFolderPDF);
  AddLine(lines, u"FileNameMask"_s, FFileNameMask);
  if (FUsePrinter) {
    AddLine(lines, u"UsePrinter"_s, u"1"_s);
    AddLine(lines, u"PrinterID"_s, FPrinterID);
    AddLine(lines, u"PrinterDriverID"_s, FPrinterDriverID);
  }
  QByteArray text = core::StrToUTF8Hex(lines.Text());
  if (FUsePrinter)
    text += ',' + FPrinterData;
  return text;
}

void TKEMOLIBPDFPrinter::SetPrinterData(const QByteArray& Value) {
  const qsizetype comma = Value.indexOf(',');
  platform::TStringList lines;
  lines.SetText(core::UTF8HexToStr(comma < 0 ? Value : Value.first(comma)));
  SetOrientation(lines.Values(u"Orientation"_s) == u"1"_s ? TPrinterOrientation::poLandscape
                                                          : TPrinterOrientation::poPortrait);
  // Numbers missing from the text keep the values this printer had before the call.
  for (const TGeometryName& geometry : kGeometryNames)
    ReadNumber(lines, QString::fromUtf16(geometry.name), FPrinterMargins2.*geometry.member);
  FSettingsProblem.clear();
  // A bad sheet is replaced as a whole, margins included, as a mix of stored and default numbers
  // might not fit together either.
  if (!UsableSheet(FPrinterMargins2)) {
    FPrinterMargins2 = DefaultStoredMargins();
    FSettingsProblem =
        u"Zapisany rozmiar kartki pliku PDF jest uszkodzony. Przyjęto kartkę A4 (210 × 297 mm) "
        "z marginesami po 5 mm."_s;
  }
  FAutoLaunch = lines.Values(u"AutoLaunch"_s) == u"1"_s;
  const QString temp = lines.Values(u"TempFolder"_s);
  // A missing TempFolder or OpenFolder counts as on, while the other flags need an explicit "1".
  FTempFolderPDF = temp.isEmpty() || temp == u"1"_s;
  FFolderPDF = core::LocalPath(lines.Values(u"FolderPDF"_s));
  FFileNameMask = lines.Values(u"FileNameMask"_s);
  const QString openFolder = lines.Values(u"OpenFolder"_s);
  FOpenFolderAfterSave = openFolder.isEmpty() || openFolder == u"1"_s;
  FSendEmail = lines.Values(u"SendEmail"_s) == u"1"_s;
  FUsePrinter = lines.Values(u"UsePrinter"_s) == u"1"_s;
  if (FUsePrinter) {
    FPrinterID = lines.Values(u"PrinterID"_s);
    FPrinterDriverID = lines.Values(u"PrinterDriverID"_s);
    if (comma >= 0)
      FPrinterData = Value.sliced(comma + 1);
  }
  // The cached geometry belongs to the former sheet; the next GetPrinterMargins works it out from
  // the one just read.
  FPrinterMargins = {};
}

// Works out the geometry on the first call after a change and answers the cached one from then on.
// The default sheet in landscape gives 29700 by 21000 with a printable area of 28700 by 20000.
TPrinterMargins TKEMOLIBPDFPrinter::GetPrinterMargins() {
  if (FPrinterMargins.lpx != 0)
    return FPrinterMargins;
  TPrinterMargins g = FOrientation == TPrinterOrientation::poLandscape
                          ? Transposed(FPrinterMargins2)
                          : FPrinterMargins2;
  const bool landscape = FOrientation == TPrinterOrientation::poLandscape;
  // A side of 0 is filled in after the turn, so the A4 side to use depends on the orientation.
  if (g.sheetWidth == 0)
    g.sheetWidth = landscape ? kA4Height : kA4Width;
  if (g.sheetHeight == 0)
    g.sheetHeight = landscape ? kA4Width : kA4Height;
  // The stored resolution is not used; the screen's takes its place.
  g.lpx = g.lpy = ScreenPixelsPerInch();
  g.sheetAreaW = g.sheetWidth - g.LeftMarg - g.RightMarg;
  g.sheetAreaH = g.sheetHeight - g.TopMarg - g.BottomMarg;
  FPrinterMargins = g;
  return g;
}

void TKEMOLIBPDFPrinter::SetSourcePrinter(TKEMOLIBPrinter* Printer) {
  if (Printer == nullptr)
    return;
  try {
    FPrinterID = Printer->GetID();
    FPrinterDriverID = Printer->DriverID();
    TPrinterMargins sheet = Printer->GetPrinterMargins();
    FPrinterData = Printer->GetPrinterData();
    SetOrientation(Printer->GetOrientation());
    // The sample answers its sheet as turned, but the stored one is portrait: a landscape 29700 by
    // 21000 is kept as 21000 by 29700, and GetPrinterMargins turns it again.
    if (FOrientation == TPrinterOrientation::poLandscape)
      sheet = Transposed(sheet);
    SetStoredMargins(sheet);
  } catch (const std::exception&) {
    // What was taken stays; the rest keeps its former value.
  }
}

void TKEMOLIBPDFPrinter::BeginDoc() {
  const QString folder =
      PdfOutputFolder({FTempFolderPDF, FSendEmail, FAutoLaunch, FOpenFolderAfterSave, FFolderPDF});
  const QString name = FPDFFileName.isEmpty()
                           ? StampedPdfFileName(folder, QDateTime::currentDateTime())
                           : UniquePdfFileName(FPDFFileName, folder, FSendEmail);
  // A given name may carry its own folder, so the folder to make is taken from the final name and
  // not from the one proposed above.
  const QString path = QFileInfo(name).path();
  if (path == MailedPdfFolder())
    MakeMailedPdfFolder();
  else
    MakeKeptPdfFolder(path);
  // The file is written beside its place and takes it only when whole.
  FFile = std::make_unique<QSaveFile>(name);
  if (!FFile->open(QIODevice::WriteOnly)) {
    // The error is read before the file object that holds it is destroyed.
    const QFileDevice::FileError error = FFile->error();
    FFile.reset();
    throw platform::Exception(PdfWriteFailure(name, error));
  }
  FPDF = std::make_unique<QPdfWriter>(FFile.get());
  FPDF->setCreator(QGuiApplication::applicationDisplayName());
  FPDF->setTitle(Title());
  FPDF->setResolution(GetPrinterMargins().lpx);
  const TPrinterMargins g = GetPrinterMargins();
  const bool landscape = g.sheetWidth > g.sheetHeight;
  // The page size is given upright and the layout turns it: a sheet of 29700 by 21000 becomes 210
  // by 297 mm in landscape. ExactMatch keeps a size close to a standard one from being replaced by
  // it. The layout's margins are zero because StartPdfPage applies them.
  const QSizeF portrait(qMin(g.sheetWidth, g.sheetHeight) / 100.0,
                        qMax(g.sheetWidth, g.sheetHeight) / 100.0);
  FPDF->setPageLayout(
      QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                  landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
  FPainter = std::make_unique<QPainter>();
  if (!FPainter->begin(FPDF.get())) {
    // The painter goes first, then the writer, then the file, since each uses the next; the
    // uncommitted file leaves nothing behind.
    FPainter.reset();
    FPDF.reset();
    FFile.reset();
    throw platform::Exception(u"Nie udało się utworzyć pliku PDF \"%1\"."_s.arg(name));
  }
  FLastFileName = name;
  FPrinting = true;
  StartPdfPage();
}

void TKEMOLIBPDFPrinter::StartPdfPage() {
  const TPrinterMargins g = GetPrinterMargins();
  const QPoint origin(HundredthsMMToPixels(g.LeftMarg, g.lpx),
                      HundredthsMMToPixels(g.TopMarg, g.lpy));
  // The far corner is converted from the sheet's edge: with the default A4 sheet it lies at 20500
  // by 29200, the origin at 500 by 500. The clip's size is the difference of the converted
  // corners.
  const QPoint end(HundredthsMMToPixels(g.sheetWidth - g.RightMarg, g.lpx),
                   HundredthsMMToPixels(g.sheetHeight - g.BottomMarg, g.lpy));
  // Without the reset the margins would add up from page to page. The clip is set after the shift,
  // so it starts at 0, 0 in the page's own coordinates.
  FPainter->resetTransform();
  FPainter->translate(origin);
  FPainter->setClipRect(QRect(QPoint(0, 0), QSize(end.x() - origin.x(), end.y() - origin.y())));
}

void TKEMOLIBPDFPrinter::NewPage() {
  if (!FPrinting)
    return;
  FPDF->newPage();
  StartPdfPage();
}

void TKEMOLIBPDFPrinter::EndDoc() {
  if (!FPrinting)
    return;
  // Cleared before anything can fail, so that after an exception the printer is no longer in a
  // document.
  FPrinting = false;
  // Ending the painter completes the PDF data, so it has to come before the flush and the commit.
  const bool ended = FPainter->end();
  FPainter.reset();
  FPDF.reset();
  // A short write waits in the file's buffer until the flush, which commit()
  // alone would not check.
  const bool written = ended && FFile->flush() && FFile->commit();
  const QFileDevice::FileError error = FFile->error();
  FFile.reset();  // an unfinished file goes with it
  if (!written)
    throw platform::Exception(PdfWriteFailure(FLastFileName, error));
  AfterWriting(FLastFileName);
}

void TKEMOLIBPDFPrinter::AfterWriting(const QString& FileName) {
  if (FAutoLaunch)
    core::ShellOpenDocument(FileName);
  // The callback keeps its own copy of the name, because FileName refers to a member that the next
  // document changes.
  if (FOpenFolderAfterSave)
    core::ShellOpen(QFileInfo(FileName).absolutePath(), {}, [FileName] {
      core::MessageBoxByIcon(u"Plik PDF zapisano: %1\nNie udało się otworzyć jego folderu."_s.arg(
                                 QDir::toNativeSeparators(FileName)),
                             platform::MB_ICONWARNING);
    });
  if (!FSendEmail)
    return;
  MailFileAsAttachment(Title(),
                       u"To jest plik PDF z formularzem utworzony programem \"%1\"."_s.arg(
                           QGuiApplication::applicationDisplayName()),
                       FileName);
  // A file made for the mail alone lies in the mail folder; the mail program
  // reads it after xdg-email has returned, so it goes at the next start.
}

bool TKEMOLIBPDFPrinter::SetupDialogExecute(QWidget* Parent) {
  return TPDFPrinterSetupForm::EditPrinter(*this, Parent);
}

}  // namespace blankor::print
