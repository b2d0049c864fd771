// A procedure of an outside library that form modules and the address
// lookup call by name: one wide text in, one wide text out. The argument is
// lent for the call; the result is a BSTR of wide_string.h that the program
// frees (a null result is the empty text).
#pragma once

#include <blankor/wide_string.h>

namespace blankor {

using TExtProcIn = BSTR (*)(const char16_t* params);

}  // namespace blankor
