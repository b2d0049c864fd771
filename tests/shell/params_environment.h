// The application parameters once for a whole test program, over registry
// hives of its own. The program makes its parameters once and never again
// after they were freed, so no test frees them; a test undoes what it set.
#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include "core/ini/registry.h"
#include "platform/registry_hives.h"
#include "shell/params/app_errors.h"
#include "shell/params/application_params.h"

namespace blankor::shell::testing_support {

class ParametersEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    saved_ = platform::RegistryLocations();
    platform::SetRegistryLocations(
        {dir_.filePath(QStringLiteral("machine")), dir_.filePath(QStringLiteral("user")), false});
    GetParametryAplikacji()->SetApplicationSymbol(QStringLiteral("KVT"));
  }
  void TearDown() override {
    FreeParametryAplikacji();
    core::ShutDownRegistry();
    platform::SetRegistryLocations(saved_);
  }

 private:
  QTemporaryDir dir_;
  platform::TRegistryLocations saved_;
};

// The application messages a test posted go again.
inline void RemoveAppErrors(TParametryAplikacji& params) {
  QStringList ids;
  for (int32_t index = 0; index < params.ErrorCount(); ++index)
    ids << params.Errors(index)->ID().mid(TAppErrors::kIDPrefix.size());
  for (const QString& id : ids)
    params.RemoveAppError(id);
}

}  // namespace blankor::shell::testing_support
