// Plumbing shared by the fuzz targets: the input read piece by piece, checks
// that end the run with a report, and the start-up some parsers need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <source_location>
#include <string_view>

#include <QByteArray>
#include <QString>

namespace blankor::fuzz {

// Prints what did not hold and aborts, so that the fuzzer keeps the input
// and a replay fails.
[[noreturn]] void Fail(std::string_view what, const QString& detail = {},
                       std::source_location where = std::source_location::current());

inline void Require(bool holds, std::string_view what, const QString& detail = {},
                    std::source_location where = std::source_location::current()) {
  if (!holds)
    Fail(what, detail, where);
}

// True when `step` finished, false when it raised `Allowed`, the exception
// its contract names; any other exception passes on and ends the run.
template <class Allowed, class Step>
bool CompletesOr(Step&& step) {
  try {
    step();
    return true;
  } catch (const Allowed&) {
    return false;
  }
}

// The input taken from the front: small numbers first, then texts.
class TInput {
 public:
  TInput(const uint8_t* data, size_t size)
      : bytes_(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)) {}

  // 0 once the input is used up.
  uint8_t Byte();
  bool Flag() { return (Byte() & 1) != 0; }
  int32_t Int32();
  // Up to the next NUL byte (or the end), read as UTF-8.
  QString Text();
  QByteArrayView RestBytes();
  QString RestText();

 private:
  QByteArrayView bytes_;
};

QString Utf8Text(QByteArrayView bytes);

// A Qt application on the offscreen platform, made once.
void StartQt();

// From now on a message box is an internal check that failed while `during`
// ("a text loads", say) went on.
void RefuseMessageBoxes(std::string_view during);
// A folder of the run's own for the files a target writes.
const QString& ScratchDir();

}  // namespace blankor::fuzz
