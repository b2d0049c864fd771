/*
 * Converts points, sizes and rectangles between logical and device units with one integer fraction
 * per axis. Update derives the fractions from zoom and device resolution, SetArgs rounds and
 * stores them, and the conversions pass them to MulDiv, swapping numerator and denominator for the
 * way back. Each coordinate is rounded on its own, so a round trip need not restore the starting
 * value.
 */
#include "formdef/drawing/scaler.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace blankor::formdef {

namespace {

// Out-of-range zooms saturate instead of wrapping.
int32_t RoundFactor(long double value) {
  const long double rounded = std::nearbyint(value);
  return static_cast<int32_t>(std::clamp<long double>(rounded, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
}

}  // namespace

TGorv2Scaler::TGorv2Scaler(float AScaleX, float AScaleY, const QPaintDevice* Canvas) {
  Update(AScaleX, AScaleY, Canvas);
}

void TGorv2Scaler::Update(double AScaleX, double AScaleY, const QPaintDevice* ACanvas) {
  if (ACanvas) {
    // At 100 per cent one logical unit is 1/2540 inch.
    const long double denominator = std::nearbyint(FPrecisionMM * 2.54L * 100);
    // With the default precision the denominator is 254000. At 96 dpi and a zoom of 100 the
    // numerator is 9600, so 2540 logical units give 2540 * 9600 / 254000 = 96 pixels.
    SetArgs(static_cast<long double>(ACanvas->logicalDpiX()) * AScaleX, denominator,
            static_cast<long double>(ACanvas->logicalDpiY()) * AScaleY, denominator);
  } else {
    // The factor of 100000 keeps five decimals of the ratio: 1.5 becomes 150000 / 100000.
    SetArgs(AScaleX * 100000.0L, 100000, AScaleY * 100000.0L, 100000);
  }
}

void TGorv2Scaler::SetArgs(long double ANumeratorX, long double ADenominatorX,
                           long double ANumeratorY, long double ADenominatorY) {
  FNumeratorX = RoundFactor(ANumeratorX);
  FDenominatorX = RoundFactor(ADenominatorX);
  FNumeratorY = RoundFactor(ANumeratorY);
  FDenominatorY = RoundFactor(ADenominatorY);
  if (FDenominatorX == 0)
    FDenominatorX = FNumeratorX;
  if (FDenominatorY == 0)
    FDenominatorY = FNumeratorY;
}

TPoint TGorv2Scaler::LogToPix(TPoint point) const {
  return TPoint(LogToPixX(point.x()), LogToPixY(point.y()));
}

TPoints TGorv2Scaler::LogToPix(const TPoints& points) const {
  TPoints result;
  result.reserve(points.size());
  for (const TPoint& point : points)
    result.append(LogToPix(point));
  return result;
}

// Edges are converted separately, so rectangles that share an edge still share it. The width can
// differ from a converted size: at 1/2, edges 1 and 2 both become 1, while a size of 1 stays 1.
TRect TGorv2Scaler::LogToPix(const TRect& rect) const {
  return {LogToPixX(rect.Left), LogToPixY(rect.Top), LogToPixX(rect.Right), LogToPixY(rect.Bottom)};
}

TSize TGorv2Scaler::LogToPix(TSize size) const {
  return {LogToPixX(size.cx), LogToPixY(size.cy)};
}

TPoint TGorv2Scaler::PixToLog(TPoint point) const {
  return TPoint(PixToLogX(point.x()), PixToLogY(point.y()));
}

TSize TGorv2Scaler::PixToLog(TSize size) const {
  return {PixToLogX(size.cx), PixToLogY(size.cy)};
}

TPoints TGorv2Scaler::PixToLog(std::span<const TPoint> points) const {
  TPoints result;
  result.reserve(points.size());
  for (const TPoint& point : points)
    result.append(PixToLog(point));
  return result;
}

TRect TGorv2Scaler::PixtoLog(const TRect& rect) const {
  return {PixToLogX(rect.Left), PixToLogY(rect.Top), PixToLogX(rect.Right), PixToLogY(rect.Bottom)};
}

bool TGorv2Scaler::Isproportional() const {
  // Factors of 1.0004 and 1 both give 1000 here and count as equal.
  return MulDiv(1000, FNumeratorX, FDenominatorX) == MulDiv(1000, FNumeratorY, FDenominatorY);
}

}  // namespace blankor::formdef
