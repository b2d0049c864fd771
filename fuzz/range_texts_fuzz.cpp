// Range texts of page and field lists: a text reads to numbers or is refused
// with a conversion error, and the numbers written as a range text read back
// the same in both readings.
#include "core/text/range_texts.h"
#include "fuzz_support.h"
#include "platform/exceptions.h"

using namespace blankor;
using namespace Qt::StringLiterals;
using fuzz::Require;

namespace {

QString Listed(const QList<int32_t>& values) {
  QStringList items;
  for (const int32_t value : values)
    items.append(QString::number(value));
  return items.join(u',');
}

void CheckWrittenBack(const QList<int32_t>& values) {
  const QString written = core::IntegersToRangeText(values);
  Require(core::RangeTextToIntegers(written) == values,
          "a written range text reads back the same numbers", Listed(values) + u" as "_s + written);
  Require(core::RangeTextToIntegerArray(written) == values,
          "the calculation engine reads a written range text back the same",
          Listed(values) + u" as "_s + written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = fuzz::Utf8Text(
      QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  QList<int32_t> pages;
  if (fuzz::CompletesOr<platform::EConvertError>([&] { pages = core::RangeTextToIntegers(text); }))
    CheckWrittenBack(pages);
  QList<int32_t> fields;
  if (fuzz::CompletesOr<platform::EConvertError>(
          [&] { fields = core::RangeTextToIntegerArray(text); }))
    CheckWrittenBack(fields);
  return 0;
}
