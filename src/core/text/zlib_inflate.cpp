/*
 * Inflates a zlib stream chunk by chunk into a growing byte array, and empties that array again
 * when the stream fails or passes the caller's bound.
 */
#include "core/text/zlib_inflate.h"

#include <algorithm>
#include <limits>
#include <zlib.h>

namespace blankor::core {
namespace {

constexpr uInt kInflateChunk = 32 * 1024;

}  // namespace

int InflateZlib(QByteArrayView input, QByteArray& output, qsizetype maxSize) {
  output.clear();
  // avail_in is a uInt; a larger size would be cut silently by the cast below.
  if (input.size() > std::numeric_limits<uInt>::max())
    return Z_BUF_ERROR;
  z_stream stream{};
  if (const int init = inflateInit(&stream); init != Z_OK)
    return init;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  stream.avail_in = static_cast<uInt>(input.size());
  int result = Z_OK;
  while (result == Z_OK && output.size() <= maxSize) {
    const qsizetype done = output.size();
    // Never more room than one byte past the bound.
    const uInt room = static_cast<uInt>(std::min<qsizetype>(kInflateChunk - 1, maxSize - done) + 1);
    output.resize(done + room);
    stream.next_out = reinterpret_cast<Bytef*>(output.data() + done);
    stream.avail_out = room;
    // Once truncated input is used up, a call that can make no progress answers Z_BUF_ERROR, which
    // ends the loop.
    result = inflate(&stream, Z_NO_FLUSH);
    output.resize(done + room - stream.avail_out);
  }
  inflateEnd(&stream);
  // Tested before the stream's end, which may come in the same call that writes the byte past the
  // bound.
  if (output.size() > maxSize)
    result = Z_MEM_ERROR;
  if (result == Z_STREAM_END)
    return Z_OK;
  output.clear();
  return result;
}

}  // namespace blankor::core
