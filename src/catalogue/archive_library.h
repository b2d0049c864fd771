// libarchive, loaded at the first packed module rather than at every start,
// which it and the compression libraries it brings made about 3 % longer;
// liblzma beside it unpacks an archive's packed header to be checked before
// libarchive reads it.
#pragma once

#include <archive.h>
#include <archive_entry.h>
#include <lzma.h>

#include <QString>

namespace blankor::modules {

// The functions of libarchive and liblzma that the module archives call.
struct TArchiveLibrary {
  decltype(&archive_read_new) ReadNew = nullptr;
  decltype(&archive_read_free) ReadFree = nullptr;
  decltype(&archive_read_support_format_7zip) SupportFormat7zip = nullptr;
  decltype(&archive_read_open_filename) OpenFilename = nullptr;
  decltype(&archive_read_open_memory) OpenMemory = nullptr;
  decltype(&archive_read_next_header) NextHeader = nullptr;
  decltype(&archive_read_data) ReadData = nullptr;
  decltype(&archive_error_string) ErrorString = nullptr;
  decltype(&archive_errno) Errno = nullptr;
  decltype(&archive_entry_filetype) EntryFiletype = nullptr;
  decltype(&archive_entry_pathname) EntryPathname = nullptr;
  decltype(&archive_entry_pathname_utf8) EntryPathnameUtf8 = nullptr;
  decltype(&archive_entry_size_is_set) EntrySizeIsSet = nullptr;
  decltype(&archive_entry_size) EntrySize = nullptr;
  decltype(&lzma_properties_decode) LzmaPropertiesDecode = nullptr;
  decltype(&lzma_raw_decoder) LzmaRawDecoder = nullptr;
  decltype(&lzma_code) LzmaCode = nullptr;
  decltype(&lzma_end) LzmaEnd = nullptr;
  // Why a library is missing, in Polish; empty once it is loaded.
  QString Failure;
};

// Loaded once, for the rest of the process.
const TArchiveLibrary& ArchiveLibrary();

}  // namespace blankor::modules
