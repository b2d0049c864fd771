/*
 * Proves that the included header compiles by itself; nothing else.
 */
#include "core/interfaced_object.h"

#include <gtest/gtest.h>

TEST(Placeholder, Builds) { SUCCEED(); }
