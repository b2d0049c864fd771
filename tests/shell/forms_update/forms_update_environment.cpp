/*
 * Registers the shared ParametersEnvironment with GoogleTest before main starts.
 */
#include "shell/params_environment.h"

namespace {

const testing::Environment* const kFormsUpdateEnvironment =
    testing::AddGlobalTestEnvironment(new blankor::shell::testing_support::ParametersEnvironment);

}  // namespace
