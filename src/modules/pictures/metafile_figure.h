// A metafile picture turned into the elements of a figure: its filled
// polygons with the pens, brushes and fonts they are drawn with, scaled into
// a rectangle of the page. Every other record, text output included, leaves
// no trace.
#pragma once

#include <functional>

#include <QString>

#include <blankor/module_types.h>

#include "modules/elements/formul3_graph.h"
#include "modules/elements/graph_containers.h"
#include "platform/enh_metafile.h"

namespace blankor::modules {

// Makes the elements and attributes in `objects` with `mode`, fits the
// picture into `rectangle` (hundredths of a millimetre) and answers the
// walk's result (0 when it stopped at the end record). A damaged record
// ends the walk: `reportError` gets its message and the walk answers 0.
int MetafileToFigure(const platform::TEnhMetafile& metafile, TFormul3GraphList& objects,
                     TFormul3Figure& figure, const TRect_& rectangle, TMode mode,
                     const std::function<void(const QString&)>& reportError);

}  // namespace blankor::modules
