// Global blocks: the movable global memory blocks of the form-module
// protocol, which carry the texts a module answers to DajParamF in that
// form and the library path the program hands it with query 219.
//
// A block knows its own size, as it did on the original, so that its reader
// never reads past its end, also when the text in it lacks its terminating
// zero. Layout, fixed here so that every module allocates and frees alike:
// one block of the C heap holding the byte size of the data (std::size_t),
// padded to the strictest alignment, then the data. The handle that travels
// (as intptr_t) is the address of the block; GlobalLock gives its data. A
// block a module answers belongs to the program, which frees it with
// GlobalFree; a handle of 0 is no block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace blankor {

using HGLOBAL = void*;

inline constexpr std::size_t kGlobalBlockHeader = alignof(std::max_align_t);

// A zero-filled block of `bytes`; null when there is no room.
inline HGLOBAL GlobalAlloc(std::size_t bytes) {
  if (bytes > SIZE_MAX - kGlobalBlockHeader)
    return nullptr;
  void* block = std::calloc(1, kGlobalBlockHeader + bytes);
  if (block != nullptr)
    std::memcpy(block, &bytes, sizeof bytes);
  return block;
}

inline void* GlobalLock(HGLOBAL block) {
  return block == nullptr ? nullptr : static_cast<char*>(block) + kGlobalBlockHeader;
}

inline std::size_t GlobalSize(HGLOBAL block) {
  std::size_t bytes = 0;
  if (block != nullptr)
    std::memcpy(&bytes, block, sizeof bytes);
  return bytes;
}

inline void GlobalFree(HGLOBAL block) {
  std::free(block);
}

}  // namespace blankor
