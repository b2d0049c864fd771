/*
 * Puts off loading an import module until OpenImport is first called, then hands that call and
 * later ones to the manager made by the library's procedure or by one of the program's own.
 */
#include "shell/import_manager.h"

#include "core/app/message_report_list.h"

namespace blankor::shell {

TImportManagerInt::TImportManagerInt(TRDLLsList entry, const TBuiltInEntries& builtIns)
    : FR(std::move(entry)), FBuiltIns(builtIns) {}

TImportManagerInt::~TImportManagerInt() {
  // The manager goes first, while the library that may hold its code is still loaded.
  FImportManager = nullptr;
  lib.Reset();
}

// A library without the procedure may name one of the program's own.
void TImportManagerInt::Load() {
  if (!lib)
    lib = LoadModuleLibrary(FR.DLLName);
  if (!lib)
    return;
  auto proc = lib.ExportAs<TImportManagerProc>(FR.ProcName.toUtf8().constData());
  QString owner = FR.DLLName;
  if (proc == nullptr) {
    proc = reinterpret_cast<TImportManagerProc>(FBuiltIns.ProcByName(FR.ProcName));
    lib.Reset();
    owner = QStringLiteral("Blankor32Pro");
  }
  if (proc == nullptr)
    return;
  const std::u16string params = FR.ProcParams.toStdU16String();
  GuardedLibraryCall(
      owner, [&] { FImportManager = IntfPtr<IImportManager_Intf>::Attach(proc(params.c_str())); });
}

WordBool TImportManagerInt::OpenImport(uintptr_t ParentWindowHandle, uintptr_t ParentInstance,
                                       const char16_t* Params) noexcept {
  try {
    // A load that fails leaves FImportManager null, so the next call tries again from the start.
    if (!FImportManager)
      Load();
  } catch (const platform::Exception& error) {
    core::AddRaportMessage(error.Message());
  }
  if (!FImportManager)
    return 0;
  return FImportManager->OpenImport(ParentWindowHandle, ParentInstance, Params);
}

}  // namespace blankor::shell
