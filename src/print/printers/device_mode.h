// A paper printer's own settings as one block of bytes, laid out as a
// device mode: a standard part that every printer understands (paper,
// orientation, copies, quality, colour, duplex, collation), then the
// driver's part with what Qt's printer keeps beyond it (the full name, the
// exact paper, the margins, the page order). The block travels as upper-case
// hexadecimal digits in print profiles.
#pragma once

#include <cstdint>
#include <optional>

#include <QByteArray>
#include <QString>

class QPrinter;

namespace blankor::print {

struct TPrinterDeviceMode {
  static constexpr uint16_t kSpecVersion = 0x0401;
  static constexpr uint16_t kDriverVersion = 1;
  static constexpr uint16_t kStandardSize = 94;
  // Fixed, so that blocks of one printer fit each other whatever paper is
  // named in them.
  static constexpr uint16_t kDriverExtra = 512;
  static constexpr uint32_t kFields =
      0x1 | 0x2 | 0x4 | 0x8 | 0x100 | 0x400 | 0x800 | 0x1000 | 0x8000;

  QString DeviceName;  // the first 32 characters
  uint16_t SpecVersion = kSpecVersion;
  uint16_t DriverVersion = kDriverVersion;
  uint16_t Size = kStandardSize;
  uint16_t DriverExtra = 0;
  uint32_t Fields = kFields;
  int16_t Orientation = 0;  // 1 portrait, 2 landscape
  int16_t PaperSize = 0;    // the page size's QPageSize identifier
  int16_t PaperLength = 0;  // 0.1 mm
  int16_t PaperWidth = 0;
  int16_t Copies = 1;
  int16_t PrintQuality = 0;  // dots per inch
  int16_t Color = 0;         // 1 monochrome, 2 colour
  int16_t Duplex = 1;        // 1 simplex, 2 long side, 3 short side
  int16_t Collate = 0;
  QByteArray DriverData;

  QByteArray Bytes() const;
  // None for a block shorter than its standard part says or than the
  // members every block has.
  static std::optional<TPrinterDeviceMode> FromBytes(const QByteArray& bytes);

  static TPrinterDeviceMode Read(const QPrinter& printer);
  void ApplyStandardPart(QPrinter& printer) const;
  // Both parts; a damaged driver's part is left out.
  void ApplyAll(QPrinter& printer) const;
  // Whether this block can stand for the other whole: the same versions,
  // sizes and members.
  bool FitsExactly(const TPrinterDeviceMode& other) const;
};

}  // namespace blankor::print
