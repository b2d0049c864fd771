/*
 * Reads an old-style metafile record by record and writes the matching enhanced one.
 * WindowsMetafileToEnhanced checks the headers and each record's size, then passes the parameters
 * to TConversion, which adds the new records to a TEnhancedWriter. TConversion also follows the
 * object table of the old format, because select and delete records name an object by its place
 * alone. The enhanced header is reserved at the start and filled in by Finish, when the size and
 * record count are known, so Finish has to be the last call.
 */
#include "platform/win_metafile.h"

#include <set>
#include <vector>

#include "platform/codepage.h"
#include "platform/enh_metafile.h"

namespace blankor::platform {

namespace {

using namespace Qt::StringLiterals;

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr qsizetype kPlaceableSize = 22;
constexpr qsizetype kHeaderSize = 18;
constexpr uint16_t kHeaderWords = 9;
constexpr qsizetype kRecordPrefix = 6;  // size in words, function
constexpr qsizetype kFaceNameLength = 32;

// Record functions of the old format this conversion carries over.
enum : uint16_t {
  META_EOF = 0x0000,
  META_SETTEXTCOLOR = 0x0209,
  META_SETWINDOWORG = 0x020B,
  META_SETWINDOWEXT = 0x020C,
  META_POLYGON = 0x0324,
  META_POLYPOLYGON = 0x0538,
  META_SELECTOBJECT = 0x012D,
  META_DELETEOBJECT = 0x01F0,
  META_CREATEPENINDIRECT = 0x02FA,
  META_CREATEFONTINDIRECT = 0x02FB,
  META_CREATEBRUSHINDIRECT = 0x02FC,
  // Objects that take a place in the object table and are not carried over.
  META_CREATEPALETTE = 0x00F7,
  META_DIBCREATEPATTERNBRUSH = 0x0142,
  META_CREATEPATTERNBRUSH = 0x01F9,
  META_CREATEREGION = 0x06FF,
};

// Reads low byte first whatever the machine's byte order: 0x34 0x12 gives 0x1234. There is no
// bounds check, so the caller must know that both bytes are there.
uint16_t UInt16At(QByteArrayView bytes, qsizetype offset) {
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.data()) + offset;
  return static_cast<uint16_t>(b[0] | b[1] << 8);
}

uint32_t UInt32At(QByteArrayView bytes, qsizetype offset) {
  return uint32_t{UInt16At(bytes, offset)} | uint32_t{UInt16At(bytes, offset + 2)} << 16;
}

// One record's parameters; reads past them answer 0.
class TParams {
 public:
  explicit TParams(QByteArrayView bytes) : bytes_(bytes) {}
  qsizetype Size() const { return bytes_.size(); }
  uint16_t UInt16(qsizetype offset) const {
    return offset + 2 <= bytes_.size() ? UInt16At(bytes_, offset) : 0;
  }
  int16_t Int16(qsizetype offset) const { return static_cast<int16_t>(UInt16(offset)); }
  uint32_t UInt32(qsizetype offset) const {
    return offset + 4 <= bytes_.size() ? UInt32At(bytes_, offset) : 0;
  }
  uint8_t UInt8(qsizetype offset) const {
    return offset < bytes_.size() ? static_cast<uint8_t>(bytes_[offset]) : 0;
  }
  // The bytes from `offset` on, at most `count`.
  QByteArrayView From(qsizetype offset, qsizetype count) const {
    if (offset >= bytes_.size())
      return {};
    // The count is cut to what is left, so callers pass Size() to mean everything from the offset
    // on.
    return bytes_.sliced(offset, std::min(count, bytes_.size() - offset));
  }

 private:
  QByteArrayView bytes_;
};

// The enhanced records, written as the walk reads them.
class TEnhancedWriter {
 public:
  // Leaves room for the header in front of the records. Fields that Finish does not fill, such as
  // the frame's left and top, stay zero.
  TEnhancedWriter() { bytes_.resize(kEnhMetaHeaderSize, '\0'); }

  // A record of `type`; `values` are 32-bit, `tail` follows them, and the
  // record is padded to whole 32-bit words.
  void Add(uint32_t type, std::initializer_list<uint32_t> values, QByteArrayView tail = {}) {
    const qsizetype start = bytes_.size();
    Put(type);
    // Holds the place of the record's size, which is written once the tail and the padding are in.
    // From a start on a multiple of four, one value and a three-byte tail make 4 + 4 + 4 + 3 = 15
    // bytes, padded to 16.
    Put(0);
    for (const uint32_t value : values)
      Put(value);
    bytes_.append(tail);
    while (bytes_.size() % 4 != 0)
      bytes_.append('\0');
    PutAt(start + 4, static_cast<uint32_t>(bytes_.size() - start));
    ++records_;
  }

  QByteArray Finish(int32_t mmWidth, int32_t mmHeight, uint16_t handles) {
    // The last value repeats the record's own size: type, size and three values of four bytes are
    // 20. It is added before the header is filled in so that the totals there include it.
    Add(EMR_EOF, {0, 0, 20});
    PutAt(0, EMR_HEADER);
    PutAt(4, kEnhMetaHeaderSize);
    PutAt(32, static_cast<uint32_t>(mmWidth));  // the frame's right and bottom
    PutAt(36, static_cast<uint32_t>(mmHeight));
    PutAt(40, kEnhMetaSignature);
    PutAt(44, 0x10000);
    PutAt(48, static_cast<uint32_t>(bytes_.size()));
    // The count covers the records added, the end record among them; the header did not go through
    // Add, hence one more.
    PutAt(52, records_ + 1);
    // The handle count is a 16-bit field; the upper two bytes written here are zero and fall on
    // the reserved field after it.
    PutAt(56, handles);
    // Moves the buffer out, so the writer cannot be used again.
    return std::move(bytes_);
  }

 private:
  void Put(uint32_t value) {
    for (int i = 0; i < 4; ++i)
      bytes_.append(static_cast<char>(value >> (8 * i) & 0xFF));
  }
  void PutAt(qsizetype offset, uint32_t value) {
    for (int i = 0; i < 4; ++i)
      bytes_[offset + i] = static_cast<char>(value >> (8 * i) & 0xFF);
  }

  QByteArray bytes_;
  uint32_t records_ = 0;
};

// A 16-bit signed value widened for a 32-bit field.
uint32_t Widened(int16_t value) {
  return static_cast<uint32_t>(int32_t{value});
}

class TConversion {
 public:
  explicit TConversion(uint16_t objects) : used_(objects, false) {}

  void Convert(uint16_t function, const TParams& params) {
    switch (function) {
      case META_SETTEXTCOLOR:
        // The colour has the same byte layout in both formats, so it is copied as it stands.
        out_.Add(EMR_SETTEXTCOLOR, {}, params.From(0, 4));
        break;
      // Both give y before x.
      case META_SETWINDOWORG:
      case META_SETWINDOWEXT:
        // Reads past the parameters answer 0, so without this test a cut record would turn into a
        // valid one with made-up zeros.
        if (params.Size() < 4)
          out_.Add(function == META_SETWINDOWORG ? EMR_SETWINDOWORGEX : EMR_SETWINDOWEXTEX, {});
        else
          out_.Add(function == META_SETWINDOWORG ? EMR_SETWINDOWORGEX : EMR_SETWINDOWEXTEX,
                   {Widened(params.Int16(2)), Widened(params.Int16(0))});
        break;
      case META_POLYGON:
        // The four zeros stand in the bounds rectangle, which is not worked out. The points are
        // 16-bit pairs in both formats and are copied unchanged; if some are missing, the count
        // still states the full number.
        out_.Add(EMR_POLYGON16, {0, 0, 0, 0, params.UInt16(0)}, params.From(2, params.Size()));
        break;
      case META_POLYPOLYGON:
        ConvertPolyPolygon(params);
        break;
      case META_SELECTOBJECT:
        out_.Add(EMR_SELECTOBJECT, {uint32_t{params.UInt16(0)} + 1});
        break;
      case META_DELETEOBJECT:
        FreeObjectIndex(params.UInt16(0));
        out_.Add(EMR_DELETEOBJECT, {uint32_t{params.UInt16(0)} + 1});
        break;
      case META_CREATEPENINDIRECT:
        ConvertPen(params);
        break;
      case META_CREATEBRUSHINDIRECT:
        ConvertBrush(params);
        break;
      case META_CREATEFONTINDIRECT:
        ConvertFont(params);
        break;
      case META_CREATEPALETTE:
      case META_DIBCREATEPATTERNBRUSH:
      case META_CREATEPATTERNBRUSH:
      case META_CREATEREGION:
        // No record is written, but the place must still be taken. If a palette takes place 0, the
        // next pen is place 1 and gets index 2, which is what selecting place 1 asks for; without
        // this call the pen would get index 1.
        NewObjectIndex();
        break;
      default:
        break;
    }
  }

  QByteArray Finish(int32_t mmWidth, int32_t mmHeight) {
    // One handle more than the table has places, for index 0.
    return out_.Finish(mmWidth, mmHeight, static_cast<uint16_t>(used_.size() + 1));
  }

 private:
  // A new object takes the lowest free place of the table; the enhanced
  // index is one more, since 0 is the metafile's own. A full table gives an
  // index past it, which the walk refuses.
  uint32_t NewObjectIndex() {
    std::size_t place = used_.size();
    // Every freed place lies below neverUsed_, so the smallest freed one is the lowest free place.
    // In a table of three, creating three objects gives indexes 1, 2 and 3; after place 1 is
    // deleted, the next object gets index 2 again.
    if (!freed_.empty()) {
      place = *freed_.begin();
      freed_.erase(freed_.begin());
    } else if (neverUsed_ < used_.size()) {
      place = neverUsed_++;
    }
    if (place < used_.size())
      used_[place] = true;
    return static_cast<uint32_t>(place + 1);
  }

  void FreeObjectIndex(std::size_t place) {
    // Deleting a place that is free or outside the table changes nothing. Otherwise a place that
    // was never taken could enter freed_ and later be given out a second time through neverUsed_.
    if (place < used_.size() && used_[place]) {
      used_[place] = false;
      freed_.insert(place);
    }
  }

  // Polygon count, the counts, then the points.
  void ConvertPolyPolygon(const TParams& params) {
    const uint16_t polygons = params.UInt16(0);
    // Bounds, polygon count and the total of points, which is filled in at index 5 after the loop.
    // Polygons of 3 and 4 points give 0, 0, 0, 0, 2, 7, 3, 4, and their points start at byte 2 + 2
    // * 2 = 6 of the parameters.
    std::vector<uint32_t> values = {0, 0, 0, 0, polygons, 0};
    // Even 65535 polygons of 65535 points each add up to less than 32 bits can hold.
    uint32_t points = 0;
    for (uint16_t i = 0; i < polygons; ++i) {
      const uint16_t count = params.UInt16(2 + 2 * qsizetype{i});
      points += count;
      values.push_back(count);
    }
    values[5] = points;
    const qsizetype countsEnd = 2 + 2 * qsizetype{polygons};
    if (countsEnd > params.Size())
      values.resize(6);  // the counts are cut short: so is the record
    QByteArray data;
    for (const uint32_t value : values)
      for (int i = 0; i < 4; ++i)
        data.append(static_cast<char>(value >> (8 * i) & 0xFF));
    // The points follow unchanged; when the counts are cut short, countsEnd is past the end and
    // nothing is added.
    data.append(params.From(countsEnd, params.Size()));
    out_.Add(EMR_POLYPOLYGON16, {}, data);
  }

  // Style, width as a point, colour.
  void ConvertPen(const TParams& params) {
    // The index is taken before the length is checked, so a pen cut short still fills its place
    // and later objects keep their numbers. Brushes and fonts do the same.
    const uint32_t index = NewObjectIndex();
    if (params.Size() < 10) {
      out_.Add(EMR_CREATEPEN, {index});
      return;
    }
    // Style at byte 0, the width's x at 2 and y at 4, colour at 6: ten bytes in all, the least
    // accepted above.
    out_.Add(EMR_CREATEPEN, {index, params.UInt16(0), Widened(params.Int16(2)),
                             Widened(params.Int16(4)), params.UInt32(6)});
  }

  // Style, colour, hatch.
  void ConvertBrush(const TParams& params) {
    const uint32_t index = NewObjectIndex();
    if (params.Size() < 8) {
      out_.Add(EMR_CREATEBRUSHINDIRECT, {index});
      return;
    }
    out_.Add(EMR_CREATEBRUSHINDIRECT,
             {index, params.UInt16(0), params.UInt32(2), params.UInt16(6)});
  }

  // Five 16-bit values, eight bytes of flags, the face name in the code
  // page of the system.
  void ConvertFont(const TParams& params) {
    const uint32_t index = NewObjectIndex();
    constexpr qsizetype kFaceName = 18;
    if (params.Size() < kFaceName) {
      out_.Add(EMR_EXTCREATEFONTINDIRECTW, {index});
      return;
    }
    // The name may end at a NUL, at 32 bytes or where the record ends, whichever comes first.
    QByteArrayView face = params.From(kFaceName, kFaceNameLength);
    if (const qsizetype end = face.indexOf('\0'); end >= 0)
      face = face.first(end);
    // One character less than the field holds, so the wide name still ends with a zero when it is
    // cut.
    const QString name = FromAnsi(face).left(kFaceNameLength - 1);
    QByteArray data;
    // The eight flag bytes at 10 to 17 are single bytes in both formats and need no widening.
    for (qsizetype i = 10; i < kFaceName; ++i)
      data.append(static_cast<char>(params.UInt8(i)));
    // The name field has a fixed size of 64 bytes; what the name does not fill stays zero.
    QByteArray wideName(2 * kFaceNameLength, '\0');
    for (qsizetype i = 0; i < name.size(); ++i) {
      wideName[2 * i] = static_cast<char>(name[i].unicode() & 0xFF);
      wideName[2 * i + 1] = static_cast<char>(name[i].unicode() >> 8);
    }
    data.append(wideName);
    out_.Add(EMR_EXTCREATEFONTINDIRECTW,
             {index, Widened(params.Int16(0)), Widened(params.Int16(2)), Widened(params.Int16(4)),
              Widened(params.Int16(6)), Widened(params.Int16(8))},
             data);
  }

  // Places from neverUsed_ on were never taken; below it the free ones are
  // in freed_.
  std::vector<bool> used_;
  // Moves only upwards; a deleted place goes to freed_ and does not lower it.
  std::size_t neverUsed_ = 0;
  // Ordered, so that its first element is the lowest freed place.
  std::set<std::size_t> freed_;
  TEnhancedWriter out_;
};

}  // namespace

bool IsWindowsMetafile(QByteArrayView bytes) {
  // The key alone is enough here; the header behind it is checked during the conversion.
  if (bytes.size() >= 4 && UInt32At(bytes, 0) == kPlaceableKey)
    return true;
  if (bytes.size() < 6)
    return false;
  const uint16_t type = UInt16At(bytes, 0);
  const uint16_t version = UInt16At(bytes, 4);
  return (type == 1 || type == 2) && UInt16At(bytes, 2) == kHeaderWords &&
         (version == 0x0100 || version == 0x0300);
}

QByteArray WindowsMetafileToEnhanced(QByteArrayView bytes) {
  int32_t mmWidth = 0;
  int32_t mmHeight = 0;
  if (bytes.size() >= 4 && UInt32At(bytes, 0) == kPlaceableKey) {
    if (bytes.size() < kPlaceableSize)
      throw EInvalidGraphic(u"nagłówek metapliku jest niepełny."_s);
    // The box in units of which `inch` make an inch.
    const auto coordinate = [&](qsizetype offset) {
      return int32_t{static_cast<int16_t>(UInt16At(bytes, offset))};
    };
    if (const uint16_t inch = UInt16At(bytes, 14); inch != 0) {
      // An inch is 2540 hundredths of a millimetre, the unit of the enhanced frame. A box 720
      // units wide at 1440 to the inch gives 720 * 2540 / 1440 = 1270, or 12.7 mm. When inch is 0
      // the size stays 0.
      mmWidth = (coordinate(10) - coordinate(6)) * 2540 / inch;
      mmHeight = (coordinate(12) - coordinate(8)) * 2540 / inch;
    }
    bytes = bytes.sliced(kPlaceableSize);
  }
  if (bytes.size() < kHeaderSize || !IsWindowsMetafile(bytes))
    throw EInvalidGraphic(u"to nie jest metaplik (EMF ani WMF)."_s);
  // The header counts 16-bit words. Doubling in 64 bits keeps a huge count from wrapping round to
  // a small size and passing the check below.
  const uint64_t declaredSize = uint64_t{UInt32At(bytes, 6)} * 2;
  if (declaredSize > static_cast<uint64_t>(bytes.size()))
    throw EInvalidGraphic(u"plik metapliku jest niepełny."_s);
  // A declared size smaller than the header itself, such as 0, is taken as not given, and the walk
  // runs to the end of the bytes. Otherwise bytes after the declared end are ignored.
  const qsizetype end =
      declaredSize >= kHeaderSize ? static_cast<qsizetype>(declaredSize) : bytes.size();
  TConversion conversion(UInt16At(bytes, 10));
  qsizetype records = 0;
  for (qsizetype offset = kHeaderSize; offset < end;) {
    // The size is in words and includes the prefix: 5 words are 10 bytes, of which 4 are
    // parameters. Fewer than 6 bytes left over give 0, which is refused below.
    const uint64_t size = end - offset < kRecordPrefix ? 0 : uint64_t{UInt32At(bytes, offset)} * 2;
    ++records;
    // The lower limit also keeps the walk moving, since each round goes at least 6 bytes forward.
    if (size < kRecordPrefix || size > static_cast<uint64_t>(end - offset))
      throw EInvalidGraphic(u"rekord nr %1 metapliku wychodzi poza koniec pliku."_s.arg(records));
    const uint16_t function = UInt16At(bytes, offset + 4);
    // The end record is not converted, as Finish writes its own. A file that ends exactly after
    // another record is accepted too.
    if (function == META_EOF)
      break;
    conversion.Convert(function,
                       TParams(bytes.sliced(offset + kRecordPrefix,
                                            static_cast<qsizetype>(size) - kRecordPrefix)));
    offset += static_cast<qsizetype>(size);
  }
  return conversion.Finish(mmWidth, mmHeight);
}

}  // namespace blankor::platform
