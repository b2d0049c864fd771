/*
 * Loads a metafile into memory and cuts it into records that are views of those bytes, not copies.
 * Old-style input is converted first, so a single reader checks the header and walks the records
 * by their sizes. Because the records point into `bytes_`, that buffer must stay unchanged once
 * they are read. Record accessors check their own bounds, which lets handlers probe optional
 * fields.
 */
#include "platform/enh_metafile.h"

#include <QFile>

#include "platform/win_metafile.h"

namespace blankor::platform {

namespace {

using namespace Qt::StringLiterals;

// Four bytes of type and four of size; the size stored in the file includes these eight.
constexpr qsizetype kRecordPrefix = 8;

// Little-endian on any host and at any alignment. It checks no bounds, so the caller must.
uint32_t ReadUInt32(QByteArrayView bytes, qsizetype offset) {
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.data()) + offset;
  return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

QString Named(const QString& fileName, const QString& reason) {
  if (fileName.isEmpty())
    return reason;
  // Both texts are filled in by one call, so a "%2" within the file name is not replaced.
  return u"Nie można odczytać rysunku „%1”: %2"_s.arg(fileName, reason);
}

}  // namespace

bool TEnhMetaRecord::Holds(uint64_t offset, uint64_t size) const {
  // Comparing against the remainder avoids the overflow that offset + size could have.
  const auto available = static_cast<uint64_t>(data_.size());
  return offset <= available && size <= available - offset;
}

uint32_t TEnhMetaRecord::UInt32(qsizetype offset) const {
  return offset >= 0 && Holds(static_cast<uint64_t>(offset), 4) ? ReadUInt32(data_, offset) : 0;
}

int16_t TEnhMetaRecord::Int16(qsizetype offset) const {
  if (offset < 0 || !Holds(static_cast<uint64_t>(offset), 2))
    return 0;
  const auto* b = reinterpret_cast<const uint8_t*>(data_.data()) + offset;
  return static_cast<int16_t>(uint16_t{b[0]} | uint16_t{b[1]} << 8);
}

uint8_t TEnhMetaRecord::UInt8(qsizetype offset) const {
  if (offset < 0 || !Holds(static_cast<uint64_t>(offset), 1))
    return 0;
  return static_cast<uint8_t>(data_[offset]);
}

QString TEnhMetaRecord::WideText(qsizetype offset, qsizetype count) const {
  QString text;
  for (qsizetype i = 0; i < count; ++i) {
    const qsizetype at = offset + 2 * i;
    // A text without a null ends at the record's edge; a negative offset becomes a huge one here
    // and gives an empty text.
    if (!Holds(static_cast<uint64_t>(at), 2))
      break;
    const auto unit = static_cast<char16_t>(static_cast<uint16_t>(Int16(at)));
    if (unit == 0)
      break;
    text += QChar(unit);
  }
  return text;
}

TEnhMetafile::TEnhMetafile(QByteArray bytes) : TEnhMetafile(std::move(bytes), QString()) {}

TEnhMetafile::TEnhMetafile(QByteArray bytes, const QString& fileName) : bytes_(std::move(bytes)) {
  // An old-style metafile is read as the enhanced one the platform makes of it.
  if (IsWindowsMetafile(bytes_)) {
    try {
      bytes_ = WindowsMetafileToEnhanced(bytes_);
    } catch (const EInvalidGraphic& error) {
      // The converter is not given the file name, so its error is raised again with the name
      // added.
      throw EInvalidGraphic(Named(fileName, error.Message()));
    }
  }
  ReadRecords(fileName);
}

TEnhMetafile TEnhMetafile::LoadFromFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw EInvalidGraphic(Named(fileName, u"nie można otworzyć pliku."_s));
  // The class can be neither copied nor moved; the object is built directly in the caller's place.
  return TEnhMetafile(file.readAll(), fileName);
}

void TEnhMetafile::ReadRecords(const QString& fileName) {
  const QByteArrayView bytes(bytes_);
  // The length test comes first because the reads after it rely on 88 bytes being there.
  if (bytes.size() < kEnhMetaHeaderSize || ReadUInt32(bytes, 0) != EMR_HEADER ||
      ReadUInt32(bytes, 4) < kEnhMetaHeaderSize || ReadUInt32(bytes, 40) != kEnhMetaSignature)
    throw EInvalidGraphic(Named(fileName, u"to nie jest metaplik (EMF ani WMF)."_s));
  // The header's file size shows a file cut short at a record boundary.
  const uint32_t declaredSize = ReadUInt32(bytes, 48);
  if (declaredSize > static_cast<uint64_t>(bytes.size()))
    throw EInvalidGraphic(Named(fileName, u"plik metapliku jest niepełny."_s));
  // A declared size too small for a header is ignored and the whole file is walked; otherwise
  // bytes after the declared end are left out.
  const qsizetype end = declaredSize >= kEnhMetaHeaderSize ? declaredSize : bytes.size();
  // Unsigned subtraction wraps and the cast restores the sign: left -100 and right 200 give 300.
  mmWidth_ = static_cast<int32_t>(ReadUInt32(bytes, 32) - ReadUInt32(bytes, 24));
  mmHeight_ = static_cast<int32_t>(ReadUInt32(bytes, 36) - ReadUInt32(bytes, 28));
  handles_ = static_cast<uint16_t>(ReadUInt32(bytes, 56) & 0xFFFF);
  qsizetype offset = 0;
  while (offset < end) {
    // Fewer than eight bytes left yields 0, which the next test refuses. That test also stops a
    // size of 0 from looping forever.
    const uint32_t size = end - offset < kRecordPrefix ? 0 : ReadUInt32(bytes, offset + 4);
    if (size < kRecordPrefix || size > static_cast<uint64_t>(end - offset)) {
      throw EInvalidGraphic(
          Named(fileName,
                u"rekord nr %1 metapliku wychodzi poza koniec pliku."_s.arg(records_.size() + 1)));
    }
    // A record of size 20 at offset 88 keeps 12 data bytes, and the next starts at 108. Offsets
    // within a record count from after the prefix.
    records_.emplace_back(ReadUInt32(bytes, offset),
                          bytes.sliced(offset + kRecordPrefix, size - kRecordPrefix));
    offset += size;
  }
}

int EnumEnhMetaFile(const TEnhMetafile& metafile,
                    const std::function<int(const TEnhMetaRecord&)>& handler) {
  // The header comes first; a record the handler copies is valid only while the metafile lives.
  for (const TEnhMetaRecord& record : metafile.Records()) {
    if (handler(record) == 0)
      return 0;
  }
  return 1;
}

}  // namespace blankor::platform
