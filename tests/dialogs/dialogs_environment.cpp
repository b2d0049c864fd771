/*
 * Registers the parameters environment with GoogleTest during static initialisation, before the
 * tests run.
 */
#include "shell/params_environment.h"

namespace {

const testing::Environment* const kDialogsEnvironment =
    testing::AddGlobalTestEnvironment(new blankor::shell::testing_support::ParametersEnvironment);

}  // namespace
