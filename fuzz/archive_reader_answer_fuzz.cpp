// The archive reader's answer, read by the program as outside input: any
// bytes are refused or read as "ok" with bare names of the kinds a module
// brings, each once and at most as many as an archive may hold, or as a
// failure of one line; what is read is written back as the same bytes.
#include "catalogue/archive_reader_answer.h"
#include "fuzz_support.h"

using namespace blankor;
using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArrayView answer(reinterpret_cast<const char*>(data), qsizetype(size));
  const std::optional<modules::TArchiveReading> reading = modules::ReadReaderAnswer(answer);
  if (!reading)
    return 0;
  Require(answer.size() <= modules::kMaxReaderAnswerSize, "an answer keeps within its bound");
  Require(reading->names.size() <= modules::kMaxArchiveMembers,
          "an answer names at most the files of an archive");
  Require(reading->ok != !reading->failure.isEmpty(), "a failure says why, a success does not");
  for (const QString& name : reading->names)
    Require(modules::IsModuleArchiveMember(name) && !name.contains(u'/') && !name.contains(u'\\'),
            "a name is a bare file name of a module's kind", name);
  Require(modules::ReaderAnswer(*reading) == answer, "the answer is the one the reader writes");
  return 0;
}
