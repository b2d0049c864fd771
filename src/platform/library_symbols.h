// Symbols of a library loaded with dlopen.
#pragma once

namespace blankor::platform {

// The address of `name` when the library behind `handle` defines it itself;
// null otherwise. A lookup through the handle alone would also find the
// symbols of the libraries it links, the C library among them.
void* OwnSymbol(void* handle, const char* name);

}  // namespace blankor::platform
