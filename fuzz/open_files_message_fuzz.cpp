// The message another process sends to the running program: any bytes
// decode to nothing or to a place and non-empty names, and what decodes
// encodes back to the same bytes.
#include "fuzz_support.h"
#include "shell/start/open_files_message.h"

using namespace blankor;
using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray message(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const auto decoded = shell::DecodeOpenFilesMessage(message);
  if (!decoded)
    return 0;
  for (const QString& name : decoded->FileNames)
    Require(!name.isEmpty() && !name.contains(QChar(0)), "a name is whole", name);
  Require(shell::EncodeOpenFilesMessage(decoded->FileNames, decoded->Action) == message,
          "the message encodes to the same bytes");
  return 0;
}
