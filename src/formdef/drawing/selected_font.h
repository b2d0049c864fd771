// A font record resolved to a face and a size in world units, with the
// metrics the Windows font mapper reports for it, taken from the face's own
// tables so that layout does not depend on the device or its hinting.
#pragma once

#include <cstdint>
#include <memory>

#include <QList>
#include <QRawFont>
#include <QString>

#include "formdef/drawing/gdi_records.h"

namespace blankor::formdef {

// Form pages name Windows faces; these are their metric-compatible
// stand-ins. Called once by the subsystem's start-up; further calls change
// nothing.
void InstallFontSubstitutions();

struct TFaceData;

class TSelectedFont {
 public:
  struct TData;

  explicit TSelectedFont(const LOGFONTW& logFont = {});

  const LOGFONTW& LogFont() const;
  // The face drawn at the character height.
  const QRawFont& RawFont() const;
  double EmSize() const;
  // Horizontal factor that brings the average character width to lfWidth.
  double Stretch() const;

  TEXTMETRICW TextMetrics() const;
  OUTLINETEXTMETRICW OutlineTextMetrics() const;
  int32_t Ascent() const;
  int32_t Descent() const;
  int32_t Height() const { return Ascent() + Descent(); }

  // Advance and ABC widths in world units, stretch included.
  int32_t CharWidth(char16_t ch) const;
  ABC CharABC(char16_t ch) const;
  // One advance per UTF-16 unit; the second unit of a surrogate pair adds 0.
  QList<int32_t> Advances(const QString& text) const;

  // Underline and strike-out bars: offset of the bar's top below the
  // baseline (negative above it) and its thickness, unstretched.
  double UnderlineOffset() const;
  double UnderlineThickness() const;
  double StrikeOutOffset() const;
  double StrikeOutThickness() const;

 private:
  // Design units to world units.
  double Scale() const;
  quint32 GlyphIndex(char32_t ch) const;
  double DesignAdvance(quint32 glyph) const;

  std::shared_ptr<const TData> FData;
  const TFaceData* FFace = nullptr;  // FData's face
};

}  // namespace blankor::formdef
