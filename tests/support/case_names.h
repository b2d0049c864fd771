// Names for the cases of a parameterised test: without a name, ctest calls
// a case by its parameter's bytes, heap addresses among them, which change
// from build to build, so that neither -R nor --rerun-failed finds it again.
#pragma once

#include <gtest/gtest.h>
#include <string>

namespace blankor::test {

// "Case1", "Case2", ... in the order the cases are given.
struct TCaseNumber {
  template <class T>
  std::string operator()(const ::testing::TestParamInfo<T>& Info) const {
    return "Case" + std::to_string(Info.index + 1);
  }
};

}  // namespace blankor::test
