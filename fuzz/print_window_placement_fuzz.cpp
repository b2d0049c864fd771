// The print window's stored placement: any text is read without an
// exception, and a placement of the normal state written from what was read
// reads back the same.
#include "fuzz_support.h"
#include "print/frame/print_window.h"

using namespace blankor;
using namespace blankor::print;
using fuzz::Require;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartQt();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  TPendingPrintFormSettings read;
  ReadPlacement(input.RestBytes().toByteArray(), read);
  if (read.State != 0)
    return 0;
  TPendingPrintFormSettings again;
  ReadPlacement(PlacementText(read.Left, read.Top, read.Width, read.Height, 0), again);
  Require(again.Left == read.Left && again.Top == read.Top && again.Width == read.Width &&
              again.Height == read.Height && again.State == 0,
          "a written placement reads back the same");
  return 0;
}
