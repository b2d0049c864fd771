// Inflating one zlib stream whose unpacked size is stored nowhere.
#pragma once

#include <QByteArray>

namespace blankor::core {

// Z_OK with the whole text in `output`, or zlib's code of the failure;
// data that runs out before the stream ends is damaged (Z_BUF_ERROR).
int InflateZlib(QByteArrayView input, QByteArray& output);

}  // namespace blankor::core
