/*
 * Converts a QPrinter's settings to a fixed layout of bytes and back. Read fills the members from
 * a printer and Bytes writes them out; FromBytes parses such a block, and ApplyStandardPart or
 * ApplyAll puts it onto a printer. The standard part is little-endian numbers, the driver's part
 * Qt's own serialisation. Nothing in the bytes names a field, so each writer and its reader must
 * keep the same order.
 */
#include "print/printers/device_mode.h"

#include <QDataStream>
#include <QIODevice>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

namespace blankor::print {

namespace {

constexpr int kNameChars = 32;

QDataStream& Standard(QDataStream& stream) {
  stream.setByteOrder(QDataStream::LittleEndian);
  return stream;
}

// The pinned version lets a block stored under one Qt 6 release be read under another.
QDataStream& Driver(QDataStream& stream) {
  stream.setVersion(QDataStream::Qt_6_0);
  return stream;
}

// Adding half before the cast rounds to the nearest tenth: 215.9 mm gives 2159.5, then 2159. The
// bound keeps the cast in range, so longer paper is stored as 32767.
int16_t TenthsMM(double millimetres) {
  return int16_t(qBound(0.0, millimetres * 10 + 0.5, 32767.0));
}

QByteArray DriverPart(const QPrinter& printer) {
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  const QPageLayout layout = printer.pageLayout();
  Driver(stream) << printer.printerName() << layout.pageSize().key()
                 << layout.pageSize().size(QPageSize::Millimeter)
                 << layout.margins(QPageLayout::Millimeter) << int32_t(printer.pageOrder())
                 << printer.fullPage();
  // Zeros fill the rest, and ApplyAll stops reading before them. A name and key of more than 225
  // characters together push the fields past 512 bytes; the cut then makes ApplyAll's read fail.
  bytes.resize(TPrinterDeviceMode::kDriverExtra, '\0');
  return bytes;
}

}  // namespace

QByteArray TPrinterDeviceMode::Bytes() const {
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  Standard(stream);
  // The name takes 64 bytes and the numbers after it 30, together the 94 of kStandardSize; a new
  // member must raise that constant too.
  for (int i = 0; i < kNameChars; ++i)
    stream << uint16_t(i < DeviceName.size() ? DeviceName[i].unicode() : 0);
  // Only the standard members are written, so the driver's part follows them
  // whatever size the block was read with.
  stream << SpecVersion << DriverVersion << kStandardSize << uint16_t(DriverData.size()) << Fields
         << Orientation << PaperSize << PaperLength << PaperWidth << Copies << PrintQuality << Color
         << Duplex << Collate;
  bytes.append(DriverData);
  return bytes;
}

std::optional<TPrinterDeviceMode> TPrinterDeviceMode::FromBytes(const QByteArray& bytes) {
  // With 94 bytes present the reads below cannot run out, so the stream's status is not checked.
  if (bytes.size() < kStandardSize)
    return std::nullopt;
  TPrinterDeviceMode mode;
  QDataStream stream(bytes);
  Standard(stream);
  mode.DeviceName.clear();
  for (int i = 0; i < kNameChars; ++i) {
    uint16_t unit = 0;
    stream >> unit;
    // The name ends at its first zero unit: from there its size lags behind i and later units are
    // ignored.
    if (unit != 0 && mode.DeviceName.size() == i)
      mode.DeviceName.append(QChar(unit));
  }
  stream >> mode.SpecVersion >> mode.DriverVersion >> mode.Size >> mode.DriverExtra >>
      mode.Fields >> mode.Orientation >> mode.PaperSize >> mode.PaperLength >> mode.PaperWidth >>
      mode.Copies >> mode.PrintQuality >> mode.Color >> mode.Duplex >> mode.Collate;
  // Size may exceed 94: at 100, bytes 94 to 99 are skipped and the driver's part starts at 100.
  // Below 94 that part would overlap the members just read.
  if (mode.Size < kStandardSize || bytes.size() < qsizetype(mode.Size))
    return std::nullopt;
  mode.DriverData = bytes.mid(mode.Size);
  return mode;
}

TPrinterDeviceMode TPrinterDeviceMode::Read(const QPrinter& printer) {
  TPrinterDeviceMode mode;
  const QPageLayout layout = printer.pageLayout();
  mode.DeviceName = printer.printerName().left(kNameChars);
  mode.Orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
  mode.PaperSize = int16_t(layout.pageSize().id());
  // This is the unrotated sheet, so A4 gives 2100 by 2970 in landscape too.
  const QSizeF paper = layout.pageSize().size(QPageSize::Millimeter);
  mode.PaperWidth = TenthsMM(paper.width());
  mode.PaperLength = TenthsMM(paper.height());
  mode.Copies = int16_t(printer.copyCount());
  mode.PrintQuality = int16_t(printer.resolution());
  mode.Color = printer.colorMode() == QPrinter::Color ? 2 : 1;
  mode.Duplex = printer.duplex() == QPrinter::DuplexLongSide    ? 2
                : printer.duplex() == QPrinter::DuplexShortSide ? 3
                                                                : 1;
  mode.Collate = printer.collateCopies() ? 1 : 0;
  mode.DriverData = DriverPart(printer);
  mode.DriverExtra = uint16_t(mode.DriverData.size());
  return mode;
}

// Copies or PrintQuality of zero or less leave the printer's own value, while unknown orientation,
// colour and duplex codes become portrait, greyscale and one-sided.
void TPrinterDeviceMode::ApplyStandardPart(QPrinter& printer) const {
  // Checked as a number: a stored value outside the identifiers is no page size.
  if (PaperSize >= QPageSize::Letter && PaperSize < QPageSize::Custom)
    printer.setPageSize(QPageSize(QPageSize::PageSizeId(PaperSize)));
  else if (PaperWidth > 0 && PaperLength > 0)
    printer.setPageSize(
        QPageSize(QSizeF(PaperWidth / 10.0, PaperLength / 10.0), QPageSize::Millimeter));
  printer.setPageOrientation(Orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
  if (Copies > 0)
    printer.setCopyCount(Copies);
  if (PrintQuality > 0)
    printer.setResolution(PrintQuality);
  printer.setColorMode(Color == 2 ? QPrinter::Color : QPrinter::GrayScale);
  printer.setDuplex(Duplex == 2   ? QPrinter::DuplexLongSide
                    : Duplex == 3 ? QPrinter::DuplexShortSide
                                  : QPrinter::DuplexNone);
  printer.setCollateCopies(Collate > 0);
}

void TPrinterDeviceMode::ApplyAll(QPrinter& printer) const {
  // Goes first, so that it holds even when the driver's part cannot be read; the exact paper below
  // then replaces the size rounded to 0.1 mm.
  ApplyStandardPart(printer);
  QDataStream stream(DriverData);
  QString name;
  QString key;
  QSizeF paper;
  QMarginsF margins;
  int32_t order = 0;
  bool fullPage = false;
  // Name and key are read only to reach the fields behind them; the printer is not switched to
  // that name.
  Driver(stream) >> name >> key >> paper >> margins >> order >> fullPage;
  if (stream.status() != QDataStream::Ok)
    return;
  if (!paper.isEmpty())
    printer.setPageSize(QPageSize(paper, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch));
  printer.setPageMargins(margins, QPageLayout::Millimeter);
  printer.setPageOrder(order == QPrinter::LastPageFirst ? QPrinter::LastPageFirst
                                                        : QPrinter::FirstPageFirst);
  printer.setFullPage(fullPage);
}

bool TPrinterDeviceMode::FitsExactly(const TPrinterDeviceMode& other) const {
  // A block with DriverExtra 0 does not fit one from Read, which has 512, so SetPrinterData
  // applies at most its standard part.
  return SpecVersion == other.SpecVersion && DriverVersion == other.DriverVersion &&
         Size == other.Size && DriverExtra == other.DriverExtra && Fields == other.Fields;
}

}  // namespace blankor::print
