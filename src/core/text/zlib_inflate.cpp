#include "core/text/zlib_inflate.h"

#include <limits>
#include <zlib.h>

namespace blankor::core {
namespace {

constexpr uInt kInflateChunk = 32 * 1024;

}  // namespace

int InflateZlib(QByteArrayView input, QByteArray& output) {
  output.clear();
  if (input.size() > std::numeric_limits<uInt>::max())
    return Z_BUF_ERROR;
  z_stream stream{};
  if (const int init = inflateInit(&stream); init != Z_OK)
    return init;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  stream.avail_in = static_cast<uInt>(input.size());
  int result = Z_OK;
  while (result == Z_OK) {
    const qsizetype done = output.size();
    output.resize(done + kInflateChunk);
    stream.next_out = reinterpret_cast<Bytef*>(output.data() + done);
    stream.avail_out = kInflateChunk;
    result = inflate(&stream, Z_NO_FLUSH);
    output.resize(done + kInflateChunk - stream.avail_out);
  }
  inflateEnd(&stream);
  if (result == Z_STREAM_END)
    return Z_OK;
  output.clear();
  return result;
}

}  // namespace blankor::core
