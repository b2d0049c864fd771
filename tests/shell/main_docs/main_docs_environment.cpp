/*
 * Registers the viewer environment before main runs; GoogleTest then owns and deletes it.
 */
#include "shell/viewer/viewer_fixture.h"

namespace {

const testing::Environment* const kMainDocsEnvironment =
    testing::AddGlobalTestEnvironment(new blankor::shell::testing_support::ViewerEnvironment);

}  // namespace
