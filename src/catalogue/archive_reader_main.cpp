// The archive reader: lists a module archive, or unpacks it into a folder,
// and answers on its output (archive_reader_answer.h). It takes no more
// memory than its bound beyond what it needs to start, so that no archive,
// whatever its header says, costs the program more.
//   blankor-archive-reader list <archive>
//   blankor-archive-reader unpack <archive> <folder>
#include <cstdio>
#include <cstring>
#include <new>
#include <sys/resource.h>
#include <unistd.h>

#include <QFile>

#include "catalogue/archive_library.h"
#include "catalogue/archive_reader_answer.h"

using namespace blankor::modules;

namespace {

// The pages the process maps now.
bool MappedBytes(rlim_t& bytes) {
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr)
    return false;
  unsigned long pages = 0;
  const bool read = std::fscanf(statm, "%lu", &pages) == 1;
  std::fclose(statm);
  bytes = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE));
  return read;
}

bool BoundMemory() {
  rlim_t mapped = 0;
  if (!MappedBytes(mapped))
    return false;
  const rlimit memory{mapped + rlim_t(kArchiveReaderMemory), mapped + rlim_t(kArchiveReaderMemory)};
  const rlimit noCore{0, 0};
  return setrlimit(RLIMIT_AS, &memory) == 0 && setrlimit(RLIMIT_CORE, &noCore) == 0;
}

bool WriteAll(const QByteArray& bytes) {
  for (qsizetype at = 0; at < bytes.size();) {
    const ssize_t written = write(STDOUT_FILENO, bytes.constData() + at, size_t(bytes.size() - at));
    if (written <= 0)
      return false;
    at += written;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool list = argc == 3 && std::strcmp(argv[1], "list") == 0;
  const bool unpack = argc == 4 && std::strcmp(argv[1], "unpack") == 0;
  if (!list && !unpack)
    return 2;
  // Loaded first: what the libraries map is the reader's own.
  ArchiveLibrary();
  if (!BoundMemory())
    return 3;
  TArchiveReading reading;
  try {
    reading = ReadModuleArchive(QFile::decodeName(argv[2]),
                                unpack ? QFile::decodeName(argv[3]) : QString());
  } catch (const std::bad_alloc&) {
    reading = {false, ReaderMemoryFailure(), {}};
  }
  return WriteAll(ReaderAnswer(reading)) ? 0 : 4;
}
