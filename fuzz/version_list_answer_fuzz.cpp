// The version list the server sends, packed: whatever it unpacks to, it is
// read into entries whose dates are empty or proper, or refused with a
// Polish message.
#include <zlib.h>

#include <QDate>

#include "catalogue/forms_server.h"
#include "core/version/list_versions.h"
#include "fuzz_support.h"
#include "platform/exceptions.h"

using namespace blankor;
using fuzz::Require;

namespace {

QByteArray Packed(QByteArrayView text) {
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  QByteArray out(static_cast<qsizetype>(size), '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size,
            reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()), 1);
  out.truncate(static_cast<qsizetype>(size));
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  // Mostly a proper packing of the text, so that the reading behind it is
  // reached; sometimes the bytes as they came.
  const bool asSent = input.Byte() % 8 == 0;
  const QByteArrayView rest = input.RestBytes();
  const QByteArray answer = asSent ? rest.toByteArray() : Packed(rest);
  core::TListVersions versions;
  try {
    modules::ReadVersionListAnswer(answer, versions);
  } catch (const platform::Exception& e) {
    Require(!e.Message().isEmpty(), "a refused answer says why");
    return 0;
  }
  for (int index = 0; index < versions.Count(); ++index) {
    const core::TRecordVersion entry = versions.GetItems(index);
    Require(entry.data.isEmpty() ||
                QDate::fromString(entry.data, QStringLiteral("yyyy-MM-dd")).isValid(),
            "a date is empty or a proper date", entry.data);
  }
  return 0;
}
