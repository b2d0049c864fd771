/*
 * Checks the conversion between logical units and device pixels, which keeps one fraction per
 * axis: logical to pixel multiplies by numerator over denominator, and the way back swaps them.
 * With a device the scale is a percentage combined with the device's resolution; without one it is
 * a plain ratio. SetArgs sets the fractions directly, which lets the later tests reach the
 * rounding and proportionality rules without a device.
 */
#include "formdef/drawing/scaler.h"

#include <gtest/gtest.h>

#include <QImage>

namespace blankor::formdef {
namespace {

// QImage keeps its resolution in whole dots per metre, so 96 dpi is stored as 3780, or 96.01 dpi.
// The expected 9600 relies on the scaler getting back to a whole 96.
QImage ImageAtDpi(int dpi) {
  QImage image(4, 4, QImage::Format_RGB32);
  const int dotsPerMeter = qRound(dpi / 0.0254);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  return image;
}

TEST(ScalerTest, DeviceResolutionAtOneHundredPercent) {
  const QImage screen = ImageAtDpi(96);
  const TGorv2Scaler scaler(100, 100, &screen);
  // The numerator is 96 dpi times 100 percent. One inch is 2540 logical units, and 2540 * 9600 /
  // 254000 = 96 pixels.
  EXPECT_EQ(scaler.NumeratorX(), 9600);
  EXPECT_EQ(scaler.DenominatorX(), 254000);
  EXPECT_EQ(scaler.NumeratorY(), 9600);
  EXPECT_EQ(scaler.DenominatorY(), 254000);
  EXPECT_EQ(scaler.LogToPix(TPoint(2540, 2540)), TPoint(96, 96));
  EXPECT_EQ(scaler.PixToLog(TPoint(96, 96)), TPoint(2540, 2540));
  EXPECT_TRUE(scaler.Isproportional());
}

TEST(ScalerTest, ResolutionPerAxisAndPrecision) {
  QImage device = ImageAtDpi(300);
  device.setDotsPerMeterY(qRound(600 / 0.0254));
  TGorv2Scaler scaler(50, 50, &device);
  // At 50 percent an inch takes half of 300 dots across and half of 600 down.
  EXPECT_EQ(scaler.LogToPix(TRect{0, 0, 2540, 2540}), (TRect{0, 0, 150, 300}));
  EXPECT_EQ(scaler.LogToPix(TSize{5080, 5080}), (TSize{300, 600}));
  EXPECT_EQ(scaler.PixtoLog(TRect{0, 0, 150, 300}), (TRect{0, 0, 2540, 2540}));
  EXPECT_FALSE(scaler.Isproportional());
  // A new precision takes effect at the next Update only.
  scaler.SetPrecisionMM(100);
  EXPECT_EQ(scaler.DenominatorX(), 254000);
  scaler.Update(50, 50, &device);
  EXPECT_EQ(scaler.DenominatorX(), 25400);
}

TEST(ScalerTest, PlainRatiosWithoutDevice) {
  const TGorv2Scaler scaler(1.05f, 1, nullptr);
  EXPECT_EQ(scaler.LogToPix(TPoint(100, 100)), TPoint(105, 100));
  EXPECT_EQ(scaler.LogToPix(TPoints{{100, 100}, {-20, 40}}), (TPoints{{105, 100}, {-21, 40}}));
  EXPECT_EQ(scaler.MulDivPoints({{200, 0}}), (TPoints{{210, 0}}));
  const TPoint pixels[] = {{105, 100}};
  EXPECT_EQ(scaler.PixToLog(pixels), (TPoints{{100, 100}}));
}

TEST(ScalerTest, ZeroScaleMapsEverythingToZeroAndBackToMinusOne) {
  // The way back would divide by the zero numerator, and gives the -1 that MulDiv returns for a
  // zero divisor.
  const TGorv2Scaler scaler(0, 0, nullptr);
  EXPECT_EQ(scaler.LogToPix(TPoint(1234, -99)), TPoint(0, 0));
  EXPECT_EQ(scaler.PixToLog(TPoint(10, 10)), TPoint(-1, -1));
  EXPECT_EQ(scaler.PixToLog(TSize{3, 4}), (TSize{-1, -1}));
}

TEST(ScalerTest, SetArgsRoundsAndNeverKeepsAZeroDenominator) {
  TGorv2Scaler scaler(1, 1, nullptr);
  // Arguments run numerator, denominator for X, then the same for Y. A zero denominator takes the
  // value of its numerator, so 5/5 and 7/7 leave points unchanged.
  scaler.SetArgs(5, 0, 7, 0);
  EXPECT_EQ(scaler.DenominatorX(), 5);
  EXPECT_EQ(scaler.DenominatorY(), 7);
  EXPECT_EQ(scaler.LogToPix(TPoint(13, 13)), TPoint(13, 13));
  scaler.SetArgs(2.5L, 3.5L, 0.4L, 1);  // halves to even
  EXPECT_EQ(scaler.NumeratorX(), 2);
  EXPECT_EQ(scaler.DenominatorX(), 4);
  EXPECT_EQ(scaler.NumeratorY(), 0);
  EXPECT_EQ(scaler.DenominatorY(), 1);
}

TEST(ScalerTest, ProportionalAtAThousandth) {
  TGorv2Scaler scaler(1, 1, nullptr);
  scaler.SetArgs(9600, 254000, 9600, 254000);
  EXPECT_TRUE(scaler.Isproportional());
  // Both factors are 0.038 at a thousandth.
  scaler.SetArgs(9600, 254000, 9700, 254000);
  EXPECT_TRUE(scaler.Isproportional());
  // 9600 / 240000 is 0.040 against 0.038, a difference that survives the rounding.
  scaler.SetArgs(9600, 254000, 9600, 240000);
  EXPECT_FALSE(scaler.Isproportional());
}

}  // namespace
}  // namespace blankor::formdef
