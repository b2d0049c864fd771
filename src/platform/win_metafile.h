// Old-style Windows metafiles (WMF), with or without the placeable header,
// turned into the enhanced metafile that the platform's conversion makes of
// them, so that one record walk reads both: polygons, poly-polygons, pens,
// brushes, fonts, object selection and deletion, window origin and extent
// and the text colour become their enhanced records; every other record is
// left out. A record whose parameters are cut short becomes an enhanced
// record cut short in the same way, which the walk reports.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace blankor::platform {

// Whether the bytes begin with the placeable key or a metafile header.
bool IsWindowsMetafile(QByteArrayView bytes);

// The enhanced-metafile bytes of an old-style metafile. Its size is that of
// the placeable header's box (none without the header). Raises
// EInvalidGraphic for a header that is cut short or wrong, a file shorter
// than its header says, or a record that runs past the end.
QByteArray WindowsMetafileToEnhanced(QByteArrayView bytes);

}  // namespace blankor::platform
