/*
 * Turns a LOGFONTW record into a measured font and answers metrics, glyph and advance queries from
 * it. Constructing a TSelectedFont looks the record up in a per-thread cache; on a miss, Resolve
 * finds the face, works out the em size and horizontal stretch, and fetches a raw font of that
 * size. Face measures are held in design units and scaled only when asked for, so one loaded face
 * serves many sizes. Vertical measures use Scale alone, while character widths also take Stretch.
 * The caches are thread-local and unlocked, and faces stay for the life of their thread because
 * the size cache is keyed by their addresses.
 */
#include "formdef/drawing/selected_font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <type_traits>
#include <unordered_map>

#include <QFont>
#include <QHash>
#include <QtEndian>

namespace blankor::formdef {

namespace {

// The font mapper's cell height for a record that asks for none.
constexpr int32_t DefaultCellHeight = 16;
// Sizes and records kept per thread before their cache starts afresh.
constexpr qsizetype MaxCachedFonts = 1024;

// Halves go away from zero here, so 4.5 gives 5.
int32_t RoundToInt(double value) {
  return static_cast<int32_t>(std::lround(value));
}

// Big-endian fields of a font table; 0 past its end.
class TFontTable {
 public:
  explicit TFontTable(QByteArray data) : FData(std::move(data)) {}

  // The whole two-byte field must fit, so a short table still answers for the fields it does
  // contain.
  bool Has(qsizetype offset) const { return offset + 2 <= FData.size(); }
  int16_t Int16(qsizetype offset) const {
    return Has(offset) ? qFromBigEndian<qint16>(FData.constData() + offset) : 0;
  }
  uint16_t UInt16(qsizetype offset) const {
    return Has(offset) ? qFromBigEndian<quint16>(FData.constData() + offset) : 0;
  }

 private:
  QByteArray FData;
};

}  // namespace

// What one face says about itself, in design units.
struct TFaceData {
  // The engine loads the glyph again for every advance it is asked for.
  double Advance(quint32 glyph) const;

  // At this pixel size one pixel equals one design unit, so the engine's measures can stand beside
  // the table values without conversion.
  QRawFont design;  // sized to its units per em
  // Filled in by the const Advance without a lock, which relies on each thread having faces of its
  // own.
  mutable QHash<quint32, double> advances;
  double unitsPerEm = 2048;
  int32_t winAscent = 0;
  // Counted positive below the baseline, unlike macDescent, whose fallback is this value negated.
  int32_t winDescent = 0;
  int32_t macAscent = 0;
  int32_t macDescent = 0;
  int32_t macLineGap = 0;
  int32_t typoAscent = 0;
  int32_t typoDescent = 0;
  int32_t typoLineGap = 0;
  int32_t maxAdvance = 0;
  int32_t avgCharWidth = 0;
  int32_t strikeOutSize = 0;
  int32_t strikeOutPosition = 0;
  // Positive above the baseline; the engine counts the other way, hence the negated fallback in
  // ReadTables.
  int32_t underlinePosition = 0;
  int32_t underlineThickness = 0;
  uint16_t firstChar = 0;
  uint16_t lastChar = 0;
  bool fixedPitch = false;
};

double TFaceData::Advance(quint32 glyph) const {
  const auto found = advances.constFind(glyph);
  if (found != advances.constEnd())
    return *found;
  const QList<QPointF> answer =
      design.advancesForGlyphIndexes(QList<quint32>{glyph}, QRawFont::UseDesignMetrics);
  // An empty answer is stored as 0 too, so the engine is not asked again for that glyph.
  return advances[glyph] = answer.isEmpty() ? 0 : answer.first().x();
}

namespace {

// Expects face.design to be sized to its units per em already, since the engine fallbacks would
// otherwise be in another unit than the table fields. The order inside matters as well: the hhea
// fallbacks use the win values, and the strike-out fallback uses the underline thickness.
void ReadTables(TFaceData& face) {
  const QRawFont& raw = face.design;
  const TFontTable os2(raw.fontTable("OS/2"));
  const TFontTable hhea(raw.fontTable("hhea"));
  const TFontTable post(raw.fontTable("post"));
  // Faces without the tables (bitmap or Type 1) answer from the engine.
  face.winAscent = os2.Has(74) ? os2.UInt16(74) : RoundToInt(raw.ascent());
  face.winDescent = os2.Has(76) ? os2.UInt16(76) : RoundToInt(raw.descent());
  face.avgCharWidth = os2.Has(2) ? os2.Int16(2) : RoundToInt(raw.averageCharWidth());
  face.strikeOutSize = os2.Int16(26);
  face.strikeOutPosition = os2.Int16(28);
  face.firstChar = os2.UInt16(64);
  face.lastChar = os2.UInt16(66);
  face.typoAscent = os2.Int16(68);
  face.typoDescent = os2.Int16(70);
  face.typoLineGap = os2.Int16(72);
  face.macAscent = hhea.Has(4) ? hhea.Int16(4) : face.winAscent;
  face.macDescent = hhea.Has(6) ? hhea.Int16(6) : -face.winDescent;
  face.macLineGap = hhea.Int16(8);
  face.maxAdvance = hhea.Has(10) ? hhea.UInt16(10) : RoundToInt(raw.maxCharWidth());
  face.underlinePosition = post.Has(8) ? post.Int16(8) : -RoundToInt(raw.underlinePosition());
  face.underlineThickness = post.Has(10) ? post.Int16(10) : RoundToInt(raw.lineThickness());
  // The flag is a 32-bit field read as two halves, and either being non-zero means fixed pitch. A
  // missing table reads as 0, hence variable pitch.
  face.fixedPitch = post.Int16(12) != 0 || post.Int16(14) != 0;
  if (face.strikeOutSize == 0)
    face.strikeOutSize = face.underlineThickness;
  if (face.strikeOutPosition == 0)
    face.strikeOutPosition = RoundToInt(raw.xHeight() / 2);
}

std::shared_ptr<const TFaceData> LoadFace(const QString& faceName, int32_t weight, bool italic) {
  QFont font(faceName.isEmpty() ? QStringLiteral("Arial") : faceName);
  font.setWeight(QFont::Weight(std::clamp(weight == FW_DONTCARE ? FW_NORMAL : weight, 1, 1000)));
  font.setItalic(italic);
  // Hinting would fit glyphs to the pixel grid, and advances would no longer scale linearly from
  // the design size.
  font.setHintingPreference(QFont::PreferNoHinting);
  // This size only serves to obtain the face; it is replaced below once the units per em are
  // known. A face that reports none keeps the default of 2048.
  font.setPixelSize(100);
  auto face = std::make_shared<TFaceData>();
  face->design = QRawFont::fromFont(font);
  if (face->design.unitsPerEm() > 0)
    face->unitsPerEm = face->design.unitsPerEm();
  face->design.setPixelSize(face->unitsPerEm);
  ReadTables(*face);
  return face;
}

// Holds exactly the fields that LoadFace is given, so records differing only in height or width
// share a face. If LoadFace comes to depend on another field, that field must join the key.
// Folding the case lets differently written names meet.
QString FaceKey(const LOGFONTW& logFont) {
  return QStringLiteral("%1|%2|%3")
      .arg(logFont.FaceName().toCaseFolded())
      .arg(logFont.lfWeight)
      .arg(logFont.lfItalic != 0);
}

// Resolving a face goes through the font database, and sizing one builds a
// new engine: faces, sizes and whole records are kept per thread, for the
// canvas of a printing thread must not share them with the screen's.
std::shared_ptr<const TFaceData> FaceFor(const LOGFONTW& logFont) {
  thread_local QHash<QString, std::shared_ptr<const TFaceData>> faces;
  const QString key = FaceKey(logFont);
  auto found = faces.constFind(key);
  if (found != faces.constEnd())
    return found.value();
  auto face = LoadFace(logFont.FaceName(), logFont.lfWeight, logFont.lfItalic != 0);
  faces.insert(key, face);
  return face;
}

// Faces are never dropped, so their addresses identify them.
QRawFont SizedFace(const TFaceData& face, double emSize) {
  thread_local std::map<std::pair<const TFaceData*, double>, QRawFont> sized;
  const auto key = std::make_pair(&face, emSize);
  auto found = sized.find(key);
  if (found != sized.end())
    return found->second;
  // Callers hold their own QRawFont, which is implicitly shared, so emptying the map does not
  // disturb fonts in use.
  if (qsizetype(sized.size()) >= MaxCachedFonts)
    sized.clear();
  // Resizing the copy detaches it, and the face's design font keeps its units-per-em size.
  QRawFont raw = face.design;
  raw.setPixelSize(emSize);
  sized.emplace(key, raw);
  return raw;
}

// Padding bytes could differ between equal records, which would then hash apart and miss the
// cache.
static_assert(std::has_unique_object_representations_v<LOGFONTW>,
              "font records are hashed byte for byte");

struct TLogFontHash {
  std::size_t operator()(const LOGFONTW& logFont) const {
    return qHashBits(&logFont, sizeof logFont);
  }
};

}  // namespace

// Qt consults substitutions when a font is matched, and FaceFor keeps what it has resolved. This
// therefore has to run before the first font is selected; a face already cached would stay as it
// was.
void InstallFontSubstitutions() {
  QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
  QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
  QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
  // The Central European names that form modules give the same faces.
  QFont::insertSubstitution(QStringLiteral("Arial CE"), QStringLiteral("Liberation Sans"));
  QFont::insertSubstitution(QStringLiteral("Times New Roman CE"),
                            QStringLiteral("Liberation Serif"));
  QFont::insertSubstitution(QStringLiteral("Courier New CE"), QStringLiteral("Liberation Mono"));
}

struct TSelectedFont::TData {
  LOGFONTW logFont;
  std::shared_ptr<const TFaceData> face;
  // Sized to emSize only; the stretch is not part of it and has to be applied separately.
  QRawFont rawFont;
  double emSize = 0;
  double stretch = 1;
};

namespace {

std::shared_ptr<const TSelectedFont::TData> Resolve(const LOGFONTW& logFont) {
  auto data = std::make_shared<TSelectedFont::TData>();
  data->logFont = logFont;
  data->face = FaceFor(logFont);
  const TFaceData& face = *data->face;
  // A negative height is the em size itself, a positive one the cell height, ascent plus descent.
  // For a face with 2048 units per em and a cell of 2560, a height of 20 gives 20 * 2048 / 2560 =
  // 16, the same as a height of -16.
  if (logFont.lfHeight < 0) {
    data->emSize = -double(logFont.lfHeight);
  } else {
    const double cell = logFont.lfHeight > 0 ? logFont.lfHeight : DefaultCellHeight;
    const int32_t faceCell = face.winAscent + face.winDescent;
    data->emSize = faceCell > 0 ? cell * face.unitsPerEm / faceCell : cell;
  }
  // Compares the requested average width with the natural one at this size, so emSize must be
  // settled first. With an average of 1024 units, an em of 16 and 2048 units per em, the natural
  // width is 8, and lfWidth 12 gives 1.5. The sign of lfWidth is ignored, and 0 keeps the natural
  // width.
  if (logFont.lfWidth != 0 && face.avgCharWidth > 0)
    data->stretch =
        std::abs(double(logFont.lfWidth)) / (face.avgCharWidth * data->emSize / face.unitsPerEm);
  data->rawFont = SizedFace(face, data->emSize);
  return data;
}

}  // namespace

// A display list selects the same few records over and over.
TSelectedFont::TSelectedFont(const LOGFONTW& logFont) {
  thread_local std::unordered_map<LOGFONTW, std::shared_ptr<const TData>, TLogFontHash> fonts;
  auto found = fonts.find(logFont);
  if (found == fonts.end()) {
    // Live fonts hold their data through FData, so clearing the cache drops only the entries
    // nobody else uses.
    if (qsizetype(fonts.size()) >= MaxCachedFonts)
      fonts.clear();
    found = fonts.emplace(logFont, Resolve(logFont)).first;
  }
  FData = found->second;
  // A plain pointer suffices because FData owns a share of the face and lives as long as this
  // object.
  FFace = FData->face.get();
}

const LOGFONTW& TSelectedFont::LogFont() const {
  return FData->logFont;
}

const QRawFont& TSelectedFont::RawFont() const {
  return FData->rawFont;
}

double TSelectedFont::EmSize() const {
  return FData->emSize;
}

double TSelectedFont::Stretch() const {
  return FData->stretch;
}

// Device units per design unit: an em of 16 over 2048 units gives 1/128.
double TSelectedFont::Scale() const {
  return FData->emSize / FFace->unitsPerEm;
}

int32_t TSelectedFont::Ascent() const {
  return RoundToInt(FFace->winAscent * Scale());
}

int32_t TSelectedFont::Descent() const {
  return RoundToInt(FFace->winDescent * Scale());
}

TEXTMETRICW TSelectedFont::TextMetrics() const {
  const TFaceData& face = *FFace;
  const double scale = Scale();
  TEXTMETRICW tm;
  tm.tmAscent = Ascent();
  tm.tmDescent = Descent();
  // The sum of two rounded parts, which can differ from the requested cell. At a scale of 1/128,
  // an ascent of 1984 gives 15.5, rounded to 16, and a descent of 576 gives 4.5, rounded to 5, so
  // a cell of 20 reports 21.
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading = tm.tmHeight - RoundToInt(EmSize());
  // The part of the face's line gap that its cell does not already hold.
  const int32_t extraGap =
      face.macLineGap - ((face.winAscent + face.winDescent) - (face.macAscent - face.macDescent));
  // macDescent is normally negative, so subtracting it adds its depth. With a line gap of 100, a
  // win cell of 2560 and a mac height of 1900 + 600 = 2500, the cell already holds 60 and 40 units
  // remain. A negative remainder becomes 0.
  tm.tmExternalLeading = std::max(0, RoundToInt(extraGap * scale));
  tm.tmAveCharWidth = RoundToInt(face.avgCharWidth * scale * Stretch());
  tm.tmMaxCharWidth = RoundToInt(face.maxAdvance * scale * Stretch());
  tm.tmWeight = LogFont().lfWeight == FW_DONTCARE ? FW_NORMAL : LogFont().lfWeight;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = face.firstChar;
  tm.tmLastChar = face.lastChar;
  tm.tmDefaultChar = face.firstChar;
  tm.tmBreakChar = u' ';
  tm.tmItalic = LogFont().lfItalic;
  tm.tmUnderlined = LogFont().lfUnderline;
  tm.tmStruckOut = LogFont().lfStrikeOut;
  // The "fixed pitch" bit is set for variable-pitch faces.
  tm.tmPitchAndFamily = TMPF_TRUETYPE | TMPF_VECTOR | (face.fixedPitch ? 0 : TMPF_FIXED_PITCH);
  tm.tmCharSet = LogFont().lfCharSet;
  return tm;
}

OUTLINETEXTMETRICW TSelectedFont::OutlineTextMetrics() const {
  const TFaceData& face = *FFace;
  const double scale = Scale();
  OUTLINETEXTMETRICW otm;
  otm.otmTextMetrics = TextMetrics();
  otm.otmEMSquare = static_cast<uint32_t>(face.unitsPerEm);
  otm.otmAscent = RoundToInt(face.typoAscent * scale);
  // Keeps the sign of the font table, normally negative below the baseline, whereas tmDescent is
  // derived from the positive winDescent.
  otm.otmDescent = RoundToInt(face.typoDescent * scale);
  otm.otmLineGap = std::max(0, RoundToInt(face.typoLineGap * scale));
  otm.otmMacAscent = RoundToInt(face.macAscent * scale);
  otm.otmMacDescent = RoundToInt(face.macDescent * scale);
  otm.otmMacLineGap = std::max(0, RoundToInt(face.macLineGap * scale));
  otm.otmsStrikeoutSize = std::max(0, RoundToInt(face.strikeOutSize * scale));
  otm.otmsStrikeoutPosition = RoundToInt(face.strikeOutPosition * scale);
  otm.otmsUnderscoreSize = RoundToInt(face.underlineThickness * scale);
  otm.otmsUnderscorePosition = RoundToInt(face.underlinePosition * scale);
  return otm;
}

quint32 TSelectedFont::GlyphIndex(char32_t ch) const {
  const char32_t code[] = {ch};
  const QString text = QString::fromUcs4(code, 1);
  // A code above U+FFFF becomes two UTF-16 units, and Qt wants room for as many glyphs as there
  // are units, though only the first glyph is used. Glyph 0 is the face's missing-glyph shape.
  quint32 glyphs[2] = {0, 0};
  int count = 2;
  if (!FFace->design.glyphIndexesForChars(text.constData(), int(text.size()), glyphs, &count))
    return 0;
  return glyphs[0];
}

double TSelectedFont::DesignAdvance(quint32 glyph) const {
  return FFace->Advance(glyph);
}

int32_t TSelectedFont::CharWidth(char16_t ch) const {
  // Rounds once, after both factors: 1024 units at a scale of 1/128 and a stretch of 1.5 give 12.
  return RoundToInt(DesignAdvance(GlyphIndex(ch)) * Scale() * Stretch());
}

ABC TSelectedFont::CharABC(char16_t ch) const {
  const quint32 glyph = GlyphIndex(ch);
  const double factor = Scale() * Stretch();
  const int32_t advance = RoundToInt(DesignAdvance(glyph) * factor);
  const QRectF box = FFace->design.boundingRect(glyph);
  ABC abc;
  if (!box.isEmpty()) {
    abc.abcA = RoundToInt(box.left() * factor);
    abc.abcB = static_cast<uint32_t>(std::max(0, RoundToInt(box.width() * factor)));
  }
  // Taken as the remainder so that the three parts add up to CharWidth despite separate rounding.
  // An advance of 10 with a box starting at 1.2 and 7.6 wide gives 1, 8 and 1. The result is
  // negative when the glyph reaches past its advance.
  abc.abcC = advance - abc.abcA - static_cast<int32_t>(abc.abcB);
  return abc;
}

// Returns one entry per UTF-16 unit, as callers index by text position, while glyphs are counted
// separately. A surrogate pair has one glyph: its advance goes to the high half and the low half
// stays 0, so a letter, a pair and a letter might give 8, 16, 0, 8. Units left without a glyph
// also stay 0.
QList<int32_t> TSelectedFont::Advances(const QString& text) const {
  QList<int32_t> result(text.size(), 0);
  const QList<quint32> glyphs = FFace->design.glyphIndexesForString(text);
  const double factor = Scale() * Stretch();
  qsizetype glyph = 0;
  for (qsizetype i = 0; i < text.size() && glyph < glyphs.size(); ++i, ++glyph) {
    result[i] = RoundToInt(FFace->Advance(glyphs[glyph]) * factor);
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
      ++i;
  }
  return result;
}

double TSelectedFont::UnderlineOffset() const {
  // Turned to match Y growing downwards: a position of -256 at a scale of 1/128 lies 2 below the
  // baseline.
  return -FFace->underlinePosition * Scale();
}

double TSelectedFont::UnderlineThickness() const {
  // The floor is one design unit, not one pixel, so a thin line can still come out below a pixel.
  return std::max(1, FFace->underlineThickness) * Scale();
}

double TSelectedFont::StrikeOutOffset() const {
  // A strike-out position above the baseline is positive in the face and therefore comes out
  // negative here.
  return -FFace->strikeOutPosition * Scale();
}

double TSelectedFont::StrikeOutThickness() const {
  return std::max(1, FFace->strikeOutSize) * Scale();
}

}  // namespace blankor::formdef
