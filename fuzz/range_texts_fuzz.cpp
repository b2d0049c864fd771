// Range texts of page and field lists: a text reads to at most the numbers
// allowed or is refused with a conversion error, and the numbers written as a
// range text read back the same in both readings.
#include "core/text/range_texts.h"
#include "fuzz_support.h"
#include "platform/exceptions.h"

using namespace blankor;
using namespace Qt::StringLiterals;
using fuzz::Require;

namespace {

// Keeps a fuzzed text's ranges from growing past what a page list can hold.
constexpr qsizetype kMaxNumbers = 1 << 16;

QString Listed(const QList<int32_t>& values) {
  QStringList items;
  for (const int32_t value : values)
    items.append(QString::number(value));
  return items.join(u',');
}

void CheckWrittenBack(const QList<int32_t>& values) {
  Require(values.size() <= kMaxNumbers, "a range text gives no more numbers than allowed",
          QString::number(values.size()));
  const QString written = core::IntegersToRangeText(values);
  Require(core::RangeTextToIntegers(written, values.size()) == values,
          "a written range text reads back the same numbers", Listed(values) + u" as "_s + written);
  Require(core::RangeTextToIntegerArray(written, values.size()) == values,
          "the calculation engine reads a written range text back the same",
          Listed(values) + u" as "_s + written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = fuzz::Utf8Text(
      QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  QList<int32_t> pages;
  if (fuzz::CompletesOr<platform::EConvertError>(
          [&] { pages = core::RangeTextToIntegers(text, kMaxNumbers); }))
    CheckWrittenBack(pages);
  QList<int32_t> fields;
  if (fuzz::CompletesOr<platform::EConvertError>(
          [&] { fields = core::RangeTextToIntegerArray(text, kMaxNumbers); }))
    CheckWrittenBack(fields);
  return 0;
}
