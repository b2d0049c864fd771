// Inflating one zlib stream whose unpacked size is stored nowhere.
#pragma once

#include <QByteArray>

namespace blankor::core {

// Z_OK with the whole text in `output`, or zlib's code of the failure;
// data that runs out before the stream ends is damaged (Z_BUF_ERROR). A
// stream that unpacks to more than `maxSize` bytes is Z_MEM_ERROR, found as
// soon as the output passes the bound, so that a small hostile stream never
// takes more memory than that.
int InflateZlib(QByteArrayView input, QByteArray& output, qsizetype maxSize);

}  // namespace blankor::core
