// Corrections files as modules bring them: whatever the file holds, the
// blocks written are whole, one FC line per field line of a set.
#include <QFile>
#include <QRegularExpression>

#include "fuzz_support.h"
#include "modules/field_corrections_file.h"

using namespace blankor;
using namespace Qt::StringLiterals;
using fuzz::Require;

// The input gives a symbol and then the bytes of a scratch file, which is read back by path into a
// list of lines. A two-state scan checks that list: outside a block only a start line passes,
// inside one only a field line or the closing line.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  const QString symbol = input.Text();
  const QString path = fuzz::ScratchDir() + u"/modul.KOR"_s;
  {
    // The inner scope closes the file, so its bytes are flushed before it is read by path.
    QFile file(path);
    Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the scratch file opens");
    file.write(input.RestBytes().toByteArray());
  }
  platform::TStringList S;
  modules::AddFieldsCorrections(path, symbol, S);

  static const QRegularExpression correction(
      u"^<FC S=\"[^\"<>]*\"><XY>-?\\d+,-?\\d+,-?\\d+,-?\\d+</XY></FC>$"_s);
  static const QRegularExpression start(u"^<FIELDSCORRECT ID=\"[0-9.-]+\" TITLE=\"[^\"<>]*\">$"_s);
  bool open = false;
  for (qsizetype i = 0; i < S.Count(); ++i) {
    const QString& line = S.Strings(i);
    if (!open) {
      Require(start.match(line).hasMatch(), "a block starts with its name and title", line);
      // A start line inside an open block fails, while an empty list or an empty block passes.
      open = true;
    } else if (line == u"</FIELDSCORRECT>"_s) {
      open = false;
    } else {
      Require(correction.match(line).hasMatch(), "a field line has a symbol and four numbers",
              line);
    }
  }
  Require(!open, "every block is closed");
  return 0;
}
