// Conversion between the logical units of form pages (0.01 mm at a zoom of
// 100) and device units, by integer multiply-divide per axis.
#pragma once

#include <cstdint>
#include <span>

#include <QPaintDevice>

#include "formdef/drawing/geometry.h"

namespace blankor::formdef {

class TGorv2Scaler {
 public:
  // With a device the scales are percentages of the device resolution;
  // without one they are plain ratios.
  TGorv2Scaler(float AScaleX, float AScaleY, const QPaintDevice* Canvas = nullptr);

  void Update(double AScaleX, double AScaleY, const QPaintDevice* ACanvas);
  // Each value is rounded to an integer (halves to even); a denominator that
  // rounds to 0 takes its axis's numerator, so that the axis factor is 1.
  void SetArgs(long double ANumeratorX, long double ADenominatorX, long double ANumeratorY,
               long double ADenominatorY);

  TPoint LogToPix(TPoint point) const;
  TPoints LogToPix(const TPoints& points) const;
  TRect LogToPix(const TRect& rect) const;
  TSize LogToPix(TSize size) const;
  TPoints MulDivPoints(const TPoints& points) const { return LogToPix(points); }

  TPoint PixToLog(TPoint point) const;
  TSize PixToLog(TSize size) const;
  TPoints PixToLog(std::span<const TPoint> points) const;
  TRect PixtoLog(const TRect& rect) const;

  // Both axes have the same factor at a precision of 1/1000.
  bool Isproportional() const;

  // Takes effect at the next Update.
  int32_t PrecisionMM() const { return FPrecisionMM; }
  void SetPrecisionMM(int32_t value) { FPrecisionMM = value; }

  int32_t NumeratorX() const { return FNumeratorX; }
  int32_t DenominatorX() const { return FDenominatorX; }
  int32_t NumeratorY() const { return FNumeratorY; }
  int32_t DenominatorY() const { return FDenominatorY; }

 private:
  int32_t LogToPixX(int32_t x) const { return MulDiv(x, FNumeratorX, FDenominatorX); }
  int32_t LogToPixY(int32_t y) const { return MulDiv(y, FNumeratorY, FDenominatorY); }
  int32_t PixToLogX(int32_t x) const { return MulDiv(x, FDenominatorX, FNumeratorX); }
  int32_t PixToLogY(int32_t y) const { return MulDiv(y, FDenominatorY, FNumeratorY); }

  int32_t FDenominatorX = 1;
  int32_t FDenominatorY = 1;
  int32_t FNumeratorX = 1;
  int32_t FNumeratorY = 1;
  int32_t FPrecisionMM = 1000;
};

}  // namespace blankor::formdef
