/*
 * Opens libarchive and liblzma at run time and gathers the functions needed from them in one
 * table. The first call of ArchiveLibrary runs the loader and later calls return the same object,
 * so a failure is kept too and not tried again.
 */
#include "catalogue/archive_library.h"

#include "platform/system_library.h"

namespace blankor::modules {
namespace {

TArchiveLibrary LoadArchiveLibrary() {
  platform::TSystemLibrary library("libarchive.so.13");
  TArchiveLibrary f;
  library.Resolve("archive_read_new", f.ReadNew);
  library.Resolve("archive_read_free", f.ReadFree);
  library.Resolve("archive_read_support_format_7zip", f.SupportFormat7zip);
  library.Resolve("archive_read_open_filename", f.OpenFilename);
  library.Resolve("archive_read_open_memory", f.OpenMemory);
  library.Resolve("archive_read_next_header", f.NextHeader);
  library.Resolve("archive_read_data", f.ReadData);
  library.Resolve("archive_error_string", f.ErrorString);
  library.Resolve("archive_errno", f.Errno);
  library.Resolve("archive_entry_filetype", f.EntryFiletype);
  library.Resolve("archive_entry_pathname", f.EntryPathname);
  library.Resolve("archive_entry_pathname_utf8", f.EntryPathnameUtf8);
  library.Resolve("archive_entry_size_is_set", f.EntrySizeIsSet);
  library.Resolve("archive_entry_size", f.EntrySize);
  platform::TSystemLibrary lzma("liblzma.so.5");
  lzma.Resolve("lzma_properties_decode", f.LzmaPropertiesDecode);
  lzma.Resolve("lzma_raw_decoder", f.LzmaRawDecoder);
  lzma.Resolve("lzma_code", f.LzmaCode);
  lzma.Resolve("lzma_end", f.LzmaEnd);
  // One text serves both libraries: if neither loads, only libarchive's failure is told. Callers
  // must find Failure empty before they call through the pointers.
  f.Failure = !library.Loaded() ? library.Failure() : lzma.Failure();
  return f;
}

}  // namespace

const TArchiveLibrary& ArchiveLibrary() {
  // The language sets up a local static once, even when several threads arrive together.
  static const TArchiveLibrary library = LoadArchiveLibrary();
  return library;
}

}  // namespace blankor::modules
