// Raw data resources that a loaded library (a form module) carries: the
// Linux form of the RCDATA resources of the original's modules.
//
// A library that carries resources defines, with C linkage and default
// visibility, the function declared below; the host finds it with dlsym by
// the name kResourceTableExport. It answers a table that stays valid and
// unchanged for as long as the library is loaded:
//
//   static const blankor::TModuleResource kResources[] = {
//       {u"Abc_DigX", kAbcBytes, sizeof kAbcBytes},  // kAbcBytes: an unsigned char array
//   };
//   static const blankor::TModuleResourceTable kTable = {std::size(kResources), kResources};
//   extern "C" const blankor::TModuleResourceTable* BlankorGetResources() { return &kTable; }
//
// Names are NUL-terminated UTF-16 texts, matched without regard to letter case; the host asks
// for a name with its first "." written as "_" ("Abc.DigX" as "Abc_DigX"), so a table names it
// that way. The data of a resource is its text as a text file holds it (a byte-order mark
// selects UTF-8 or UTF-16, without one it is Windows-1250), or that file packed: the four bytes
// 'z' 'i' 'P' 0x01 and one zlib stream (RFC 1950) of it.
//
// The string table of the original's modules is carried in the same table: the string numbered
// N is the resource named kStringResourcePrefix followed by N in decimal ("#STRING12"), its data
// one text in the same form.
#pragma once

#include <cstddef>

namespace blankor {

struct TModuleResource {
  const char16_t* Name;
  const void* Data;
  std::size_t Size;
};

struct TModuleResourceTable {
  std::size_t Count;
  const TModuleResource* Resources;
};

inline constexpr char kResourceTableExport[] = "BlankorGetResources";
inline constexpr char16_t kStringResourcePrefix[] = u"#STRING";

using TGetModuleResources = const TModuleResourceTable* (*)();

}  // namespace blankor

extern "C" __attribute__((visibility("default"))) const blankor::TModuleResourceTable*
BlankorGetResources();
