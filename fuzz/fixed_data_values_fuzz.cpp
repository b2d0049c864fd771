// Values a card-file driver writes into fields for fixed data: any UTF-16
// units, any length. A value let through is no longer than a field may
// take and survives the round to UTF-8 unchanged, with no control character
// but tab and line breaks; a value held back is named by its field.
#include "fuzz_support.h"
#include "shell/fixed_data_fill.h"

using namespace blankor;
using namespace Qt::StringLiterals;
using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  // Repeating the value reaches past the limit.
  const int repeat = 1 + input.Byte() * 40;
  const QByteArrayView rest = input.RestBytes();
  const QString unit(reinterpret_cast<const QChar*>(rest.data()), rest.size() / 2);
  const QString value = unit.repeated(unit.size() * repeat > 100000 ? 1 : repeat);
  const QString problem = shell::CheckFixedDataValue(value, u"P9"_s);
  if (!problem.isEmpty()) {
    Require(problem.contains(u"pola P9"_s), "a refusal names the field", problem);
    return 0;
  }
  Require(value.size() <= shell::kMaxFixedDataValueLength, "a value let through fits", value);
  Require(QString::fromUtf8(value.toUtf8()) == value, "a value let through has no broken unit",
          value);
  for (const QChar c : value)
    Require(c.unicode() >= 0x20 || c == u'\t' || c == u'\r' || c == u'\n',
            "a value let through has no control character", value);
  return 0;
}
