// The shell's hidden-messages list over the user profile of a store in a
// folder of the test's own, handed to the document model for the test's
// lifetime.
#pragma once

#include <QTemporaryDir>

#include "core/objects/interfaced_object.h"
#include "docview/services/shell_services.h"
#include "shell/hidden_messages.h"
#include "store/db_manager.h"

namespace blankor::docview::testing_support {

using namespace Qt::StringLiterals;

class ShellHiddenMessages {
 public:
  ShellHiddenMessages() {
    Current() = this;
    GlobalnaListaUkrytychBledowProc = []() -> IGlobalnaListaUkrytychBledow* {
      return &Current()->list;
    };
  }
  ~ShellHiddenMessages() {
    GlobalnaListaUkrytychBledowProc = nullptr;
    Current() = nullptr;
  }
  ShellHiddenMessages(const ShellHiddenMessages&) = delete;
  ShellHiddenMessages& operator=(const ShellHiddenMessages&) = delete;

  QTemporaryDir folder;
  IntfPtr<store::IPelvor_DBManager> store{core::New<store::TPelvor_DBManager>(
      u"Blankor.DTA"_s, folder.path(), u"App.DTA"_s, folder.path(), u"User.DTA"_s, folder.path(),
      false, false, false)};
  shell::TGlobalnaListaUkrytychBledow list{store->GetUserProfile(QString())};

 private:
  static ShellHiddenMessages*& Current() {
    static ShellHiddenMessages* current = nullptr;
    return current;
  }
};

}  // namespace blankor::docview::testing_support
