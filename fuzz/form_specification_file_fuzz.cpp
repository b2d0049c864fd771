// An earlier form specification file of any content: the new specification
// is either added after every earlier line, written in Windows-1250, or
// refused with the file left byte for byte as it was.
#include <QFile>
#include <QTemporaryDir>

#include "fuzz_support.h"
#include "platform/codepage.h"
#include "platform/exceptions.h"
#include "platform/text_encoding.h"
#include "shell/viewer/form_specification_file.h"

using namespace blankor;
using namespace Qt::StringLiterals;
using fuzz::Require;

namespace {

QStringList Lines(const QString& text) {
  QStringList lines;
  platform::ForEachLine(text, [&lines](QStringView line, bool) { lines.append(line.toString()); });
  return lines;
}

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const QTemporaryDir dir;
  const QString path = dir.filePath(u"spec.xml"_s);
  const QByteArray earlier(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  {
    QFile file(path);
    Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the file is made");
    file.write(earlier);
  }
  const QString specification = u"<FORM SYMBOL=\"PIT\">żółć</FORM>"_s;
  const bool added = fuzz::CompletesOr<platform::Exception>(
      [&] { shell::AppendFormSpecification(path, specification); });
  const QByteArray after = Read(path);
  if (!added) {
    Require(after == earlier, "a refused file stays as it was");
    return 0;
  }
  QStringList expected = Lines(platform::DecodeText(earlier, platform::EncodingOfMark(earlier)));
  expected.append(specification);
  Require(Lines(platform::FromAnsi(after)) == expected, "every earlier line is kept, then the new",
          platform::FromAnsi(after));
  return 0;
}
