// Metafile pictures of any content: a file reads as a metafile or is
// refused, and its walk makes only whole elements or stops with a message.
#include <numeric>

#include <QStringList>

#include "fuzz_support.h"
#include "modules/elements/graph_attributes.h"
#include "modules/elements/graph_shapes.h"
#include "modules/pictures/metafile_figure.h"
#include "platform/enh_metafile.h"

using namespace blankor;
using namespace blankor::modules;
using fuzz::Require;

// The input is spent in order: four integers for the target rectangle, then all remaining bytes as
// the metafile. The metafile is walked into one figure, and both the elements and their written
// text are then checked.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  const TRect_ rectangle{input.Int32(), input.Int32(), input.Int32(), input.Int32()};
  std::optional<platform::TEnhMetafile> metafile;
  const QByteArray bytes = input.RestBytes().toByteArray();
  // The metafile is built in place inside the guarded call, so that refused bytes end the run
  // normally and the later dereference always finds a value.
  if (!fuzz::CompletesOr<platform::EInvalidGraphic>([&] { metafile.emplace(bytes); }))
    return 0;

  TFormul3GraphList objects;
  auto* figure = objects.Add<TFormul3Figure>(TMode::f3m_Gorv5);
  QStringList errors;
  const int result = MetafileToFigure(*metafile, objects, *figure, rectangle, TMode::f3m_Gorv5,
                                      [&](const QString& message) { errors << message; });
  Require(result == 0 || result == 1, "the walk answers 0 or 1");
  Require(errors.size() <= 1, "a damaged record ends the walk", errors.join(u'\n'));
  // Zero without a message is accepted too; only a message together with 1 fails.
  Require(errors.isEmpty() || result == 0, "a walk ended by damage answers 0");
  for (const TFormul3Graph* element : figure->Elements()) {
    if (const auto* polyPolygon = dynamic_cast<const TFormul3PolyPolygon*>(element)) {
      const auto& counts = polyPolygon->FPolygonPointsCount;
      // The 64-bit start value makes the whole sum 64-bit. Counts of 3 and 4 need exactly 7
      // points.
      Require(std::accumulate(counts.begin(), counts.end(), int64_t{0}) ==
                  static_cast<int64_t>(element->PointsLog().size()),
              "a poly-polygon's counts add up to its points");
    }
  }
  platform::TStringList lines;
  figure->SaveToStrings(lines);
  // This is a lower bound, since an element may take several lines: three elements need at least
  // five.
  Require(lines.Count() >= static_cast<qsizetype>(figure->Elements().size()) + 2,
          "the figure writes its wrapper and every element");
  return 0;
}
