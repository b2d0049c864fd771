// Old-style metafiles of any content: a file is refused or becomes an
// enhanced metafile that reads whole, and its walk makes only whole
// elements or stops with one message.
#include <QStringList>

#include "fuzz_support.h"
#include "modules/elements/graph_attributes.h"
#include "modules/pictures/metafile_figure.h"
#include "platform/enh_metafile.h"
#include "platform/win_metafile.h"

using namespace blankor;
using namespace blankor::modules;
using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  if (!platform::IsWindowsMetafile(bytes))
    return 0;
  QByteArray enhanced;
  if (!fuzz::CompletesOr<platform::EInvalidGraphic>(
          [&] { enhanced = platform::WindowsMetafileToEnhanced(bytes); }))
    return 0;
  std::optional<platform::TEnhMetafile> metafile;
  Require(fuzz::CompletesOr<platform::EInvalidGraphic>([&] { metafile.emplace(enhanced); }),
          "a converted metafile reads as an enhanced one");
  if (!metafile)
    return 0;
  TFormul3GraphList objects;
  auto* figure = objects.Add<TFormul3Figure>(TMode::f3m_Gorv5);
  QStringList errors;
  const int result =
      MetafileToFigure(*metafile, objects, *figure, TRect_{0, 0, 50000, 50000}, TMode::f3m_Gorv5,
                       [&](const QString& message) { errors << message; });
  Require(result == 0, "the walk ends at the end record or at damage");
  Require(errors.size() <= 1, "a damaged record ends the walk", errors.join(u'\n'));
  platform::TStringList lines;
  figure->SaveToStrings(lines);
  return 0;
}
