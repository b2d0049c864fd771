/*
 * Cuts a fuzzer's raw bytes into typed values, ends the run on a failed check and prepares Qt to
 * work without a display. Each read of TInput moves its view forward over bytes it does not own,
 * so the order of reads decides what each value gets. Past the end, reads give zeros or empty
 * text, so input of any length will do.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include <QGuiApplication>
#include <QTemporaryDir>

#include "platform/message_box.h"

namespace blankor::fuzz {
namespace {

class TRefusedBoxes : public platform::MessageBoxPresenter {
 public:
  explicit TRefusedBoxes(std::string_view during)
      : what_("no message box while " + std::string(during)) {}
  int32_t Show(const QString& text, const QString&, int32_t) override { Fail(what_, text); }

 private:
  std::string what_;
};

}  // namespace

void RefuseMessageBoxes(std::string_view during) {
  // Static because the presenter is handed over by address. Only the first call's wording is kept.
  static TRefusedBoxes boxes(during);
  platform::SetMessageBoxPresenter(&boxes);
}

void Fail(std::string_view what, const QString& detail, std::source_location where) {
  std::fprintf(stderr, "\n%s:%u: %.*s\n", where.file_name(), static_cast<unsigned>(where.line()),
               static_cast<int>(what.size()), what.data());
  if (!detail.isEmpty())
    std::fprintf(stderr, "  %s\n", qUtf8Printable(detail));
  std::fflush(stderr);
  std::abort();
}

uint8_t TInput::Byte() {
  if (bytes_.isEmpty())
    return 0;
  const auto byte = static_cast<uint8_t>(bytes_.front());
  bytes_ = bytes_.sliced(1);
  return byte;
}

// The lowest byte comes first: 01 02 00 00 reads as 513.
int32_t TInput::Int32() {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i)
    value |= uint32_t{Byte()} << (8 * i);
  return static_cast<int32_t>(value);
}

// Takes the text up to a zero byte and drops that byte, or takes all that is left when there is
// none.
QString TInput::Text() {
  const qsizetype end = bytes_.indexOf('\0');
  const QByteArrayView text = end < 0 ? bytes_ : bytes_.first(end);
  bytes_ = end < 0 ? QByteArrayView() : bytes_.sliced(end + 1);
  return Utf8Text(text);
}

QByteArrayView TInput::RestBytes() {
  return std::exchange(bytes_, QByteArrayView());
}

QString TInput::RestText() {
  return Utf8Text(RestBytes());
}

QString Utf8Text(QByteArrayView bytes) {
  return QString::fromUtf8(bytes);
}

// Kept for the whole run: destroyed among the exit handlers it would outlive
// Qt's own state.
void StartQt() {
  static QGuiApplication* application = nullptr;
  if (application != nullptr)
    return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt keeps using argc and argv, so they must live as long as the application.
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  application = new QGuiApplication(argc, argv);
}

const QString& ScratchDir() {
  static const QTemporaryDir folder;
  static const QString path = folder.path();
  return path;
}

}  // namespace blankor::fuzz
