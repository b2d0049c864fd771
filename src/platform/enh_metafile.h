// An enhanced metafile read from its bytes, in place of the platform's
// metafile object and its record enumeration (EnumEnhMetaFile): the size
// its header gives and the records, each checked to lie inside the file.
// An old-style metafile is read through its enhanced form (win_metafile.h).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "platform/exceptions.h"

namespace blankor::platform {

// Record types of the enhanced-metafile format that the pictures use.
enum : uint32_t {
  EMR_HEADER = 1,
  EMR_POLYGON = 3,
  EMR_POLYPOLYGON = 8,
  EMR_SETWINDOWEXTEX = 9,
  EMR_SETWINDOWORGEX = 10,
  EMR_EOF = 14,
  EMR_SETTEXTCOLOR = 24,
  EMR_SELECTOBJECT = 37,
  EMR_CREATEPEN = 38,
  EMR_CREATEBRUSHINDIRECT = 39,
  EMR_DELETEOBJECT = 40,
  EMR_EXTCREATEFONTINDIRECTW = 82,
  EMR_POLYGON16 = 86,
  EMR_POLYPOLYGON16 = 91,
};
inline constexpr uint32_t kEnhMetaSignature = 0x464D4520;  // " EMF"
// Type, size, bounds, frame, signature, version, bytes, records, handles,
// reserved, description, palette, device and millimetre sizes.
inline constexpr qsizetype kEnhMetaHeaderSize = 88;

// A picture file that does not read as a metafile.
class EInvalidGraphic : public Exception {
  using Exception::Exception;
};

// One record: its type and the bytes after its type and size. Reads
// outside the record answer 0; Holds tells whether they lie inside.
class TEnhMetaRecord {
 public:
  TEnhMetaRecord(uint32_t type, QByteArrayView data) : type_(type), data_(data) {}

  uint32_t Type() const { return type_; }
  qsizetype DataSize() const { return data_.size(); }
  bool Holds(uint64_t offset, uint64_t size) const;
  uint32_t UInt32(qsizetype offset) const;
  int32_t Int32(qsizetype offset) const { return static_cast<int32_t>(UInt32(offset)); }
  int16_t Int16(qsizetype offset) const;
  uint8_t UInt8(qsizetype offset) const;
  // `count` UTF-16 units from `offset` up to the first null.
  QString WideText(qsizetype offset, qsizetype count) const;

 private:
  uint32_t type_;
  QByteArrayView data_;
};

class TEnhMetafile {
 public:
  // Raises EInvalidGraphic for bytes that are no metafile, a header that is
  // cut short, or a record that runs past the end.
  explicit TEnhMetafile(QByteArray bytes);
  TEnhMetafile(const TEnhMetafile&) = delete;
  TEnhMetafile& operator=(const TEnhMetafile&) = delete;
  // Raises EInvalidGraphic also for a file that cannot be read.
  static TEnhMetafile LoadFromFile(const QString& fileName);

  // The frame of the header in hundredths of a millimetre.
  int32_t MMWidth() const { return mmWidth_; }
  int32_t MMHeight() const { return mmHeight_; }
  // The size of the object table the records use.
  uint16_t Handles() const { return handles_; }
  // Every record from the header on, in file order.
  const std::vector<TEnhMetaRecord>& Records() const { return records_; }

 private:
  TEnhMetafile(QByteArray bytes, const QString& fileName);
  void ReadRecords(const QString& fileName);

  QByteArray bytes_;
  int32_t mmWidth_ = 0;
  int32_t mmHeight_ = 0;
  uint16_t handles_ = 0;
  std::vector<TEnhMetaRecord> records_;
};

// Calls `handler` for each record in order while it answers non-zero;
// answers 0 when a handler stopped the walk, else 1.
int EnumEnhMetaFile(const TEnhMetafile& metafile,
                    const std::function<int(const TEnhMetaRecord&)>& handler);

}  // namespace blankor::platform
