/*
 * Serves one catalogue form: opens its module when first needed, makes documents from it and lists
 * the files that go with it. GetDataDoc and GetAttachedFiles both go through OpenModule, which
 * loads a module only when neither the form nor the cache has one. The form keeps a plain pointer
 * to a module it loaded, and the module's destroy notification clears it. Failures to load are
 * recorded with the manager, and callers get an empty result from those two methods.
 */
#include "catalogue/form_param.h"

#include <QDir>
#include <QFileInfo>

#include "calc/doc/data_stream.h"
#include "calc/doc/formul3_fields.h"
#include "catalogue/main_form_xjq_man.h"
#include "catalogue/module_cache.h"
#include "platform/string_list.h"

using namespace Qt::StringLiterals;

namespace blankor::modules {

TFormParam_ver1_0::TFormParam_ver1_0(TMainFormXJQMan_ver1_0* manager,
                                     IMainFormXJQMan_Events_ver1_0* feedBack)
    : FSections(core::New<TFormSection_ver1_0>()), FFeedBack(feedBack), FMainFormXJQMan(manager) {}

TFormParam_ver1_0::~TFormParam_ver1_0() {
  // The module may outlive the form, and its notification captures this form, so it is taken off
  // here.
  if (F3dll != nullptr)
    F3dll->OnDestroy = nullptr;
}

QString TFormParam_ver1_0::GetModuleName() {
  return QFileInfo(FFileName).completeBaseName();
}

IntfPtr<calc::IPelvor_DataStream> TFormParam_ver1_0::Get_DataStream(int32_t index) {
  if (index < 0 || index >= DataStreamDefaultCount())
    return {};
  return FDataStreamList[index];
}

void TFormParam_ver1_0::ApplyDataStreamDefaults(const QString& text) {
  platform::TStringList lines;
  lines.SetText(text);
  for (qsizetype i = 0; i < lines.Count(); ++i) {
    const QString symbol = lines.Names(i);
    if (symbol.isEmpty())
      continue;
    const QString value = lines.ValueFromIndex(i);
    // A stream that already exists only takes the value; it is not listed here, so
    // DataStreamDefaultCount counts just the streams this form made.
    if (const auto existing = calc::FindGlobalDataStream(symbol)) {
      existing->SetDataStream(value);
      continue;
    }
    IntfPtr<calc::IPelvor_DataStream> stream(core::New<calc::TDataStreamGlobal>(symbol));
    stream->SetDataStream(value);
    FDataStreamList.push_back(stream);
  }
}

TFormul3DLL* TFormParam_ver1_0::OpenModule() {
  if (F3dll != nullptr)
    return F3dll;
  if (TFormul3DLL* cached = CachedModule(FSymbol))
    return cached;
  return LoadModule();
}

TFormul3DLL* TFormParam_ver1_0::LoadModule() {
  auto* module = core::New<TFormul3DLL>();
  module->SetLibFileName(FFileName);
  module->SetMode(TMode::f3m_Gorv5);
  // Set before activation, so the form's pointer is cleared whenever the module goes; the
  // comparison leaves a pointer to another module alone.
  module->OnDestroy = [this](TFormul3DLL* gone) {
    if (F3dll == gone)
      F3dll = nullptr;
  };
  try {
    try {
      module->SetActive(true);
      CacheModule(module);
    } catch (const std::exception&) {
      // Only a failed library initialisation is worth a second try, and only if there is a cache
      // to empty first; other errors go straight to the outer handler.
      if (module->LastError() != kErrorDllInitFailed || !ModuleCacheExists())
        throw;
      FreeModuleCache();
      module->SetActive(true);
    }
    ApplyDataStreamDefaults(module->DataStreamDefault());
    // Only a module this form made is remembered: its destroy notification
    // is this form's.
    F3dll = module;
  } catch (const std::exception&) {
    // The error code is read from the module, so it is recorded before the module may be freed.
    if (FMainFormXJQMan != nullptr)
      FMainFormXJQMan->AddError(
          calc::TPelvor_ErrorRange::er_High, 0, true,
          u"Nie znaleziono modułu formularza o symbolu %1. Kod błędu (%2)"_s.arg(FSymbol).arg(
              module->LastError()));
    module->OnDestroy = nullptr;
    // With no references nobody else will free the module; otherwise its holders do.
    if (module->RefCount() == 0)
      module->Free();
    throw;
  }
  return module;
}

void TFormParam_ver1_0::RebuildSections(TFormul3DLL& module) {
  FSections->Clear();
  const platform::TStringList& groups = module.FormulGroups();
  const platform::TStringList& subgroups = module.FormulSubgroups();
  // Every group gets the full set of subgroups: 2 groups and 3 subgroups give 2 sections with 3
  // under each. For a group named with "\", the subgroups go under its first part, which is what
  // AddSubSection answers.
  for (qsizetype g = 0; g < groups.Count(); ++g) {
    TFormSection_ver1_0* group = FSections->AddSubSection(groups.Strings(g));
    for (qsizetype s = 0; s < subgroups.Count(); ++s)
      group->AddSubSection(subgroups.Strings(s));
  }
}

IntfPtr<calc::IPelvor_Doc> TFormParam_ver1_0::GetDataDoc() {
  if (FTechnology != 0)
    return {};
  try {
    TFormul3DLL* module = OpenModule();
    // Held by the document from here on.
    IntfPtr<calc::TFormul3Fields> doc(core::New<calc::TFormul3Fields>());
    doc->SetFeedBack(FFeedBack.get());
    doc->SetFormul3DLL(module);
    RebuildSections(*module);
    return IntfPtr<calc::IPelvor_Doc>(doc.get());
  } catch (const std::exception&) {
    // The caller sees an empty pointer instead of the exception; OpenModule has already recorded a
    // failed load.
    return {};
  }
}

QString TFormParam_ver1_0::GetAttachedFiles(bool OldVersion) {
  if (FBylOdczytAttachedFiles)
    return FAttachedFiles;
  // Set before the reading, so it is tried once only: an empty result is kept too, after a failure
  // or for a form that is not offline, and OldVersion counts only in the first call.
  FBylOdczytAttachedFiles = true;
  if (!FOffLine)
    return FAttachedFiles;
  try {
    // Holds the module while its texts are read.
    IntfPtr<IFormul3DLL> held(static_cast<IFormul3DLL*>(OpenModule()));
    auto& module = static_cast<TFormul3DLL&>(*held);
    QStringList files;
    if (OldVersion)
      files = module.GetWMFFilesRequired().split(u"\r\n"_s, Qt::SkipEmptyParts);
    platform::TStringList help;
    help.SetText(module.GetTabPomocy());
    const QDir folder = QFileInfo(FFileName).absoluteDir();
    const QString helpFile = help.Values(u"nPl"_s);
    if (!helpFile.isEmpty() && folder.exists(helpFile))
      files << folder.filePath(helpFile);
    const QString corrections = folder.filePath(GetModuleName() + u".KOR"_s);
    if (QFileInfo::exists(corrections))
      files << corrections;
    // Each name ends with a line break, the last one too: two files give "a\r\nb\r\n".
    if (!files.isEmpty())
      FAttachedFiles = files.join(u"\r\n"_s) + u"\r\n"_s;
  } catch (const std::exception&) {
  }
  return FAttachedFiles;
}

}  // namespace blankor::modules
