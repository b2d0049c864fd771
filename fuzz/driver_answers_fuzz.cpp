// A driver library's entry list as the shell reads it: any count, any kinds,
// captions, procedure names and parameters, listed or not. The shell lists
// only entries of the asked kind, exactly as given, and binds either the
// built-in store or the one entry the rules choose, never anything else.
#include <dlfcn.h>

#include <QDir>
#include <QFile>

#include <blankor/driver_library.h>

#include "core/objects/interfaced_object.h"
#include "fuzz_support.h"
#include "platform/registry_hives.h"
#include "scripted_driver.h"
#include "shell/global_rec.h"

using namespace blankor;
using namespace Qt::StringLiterals;
using fuzz::Require;

namespace {

struct Entry {
  QString kind, caption, proc, params;
  bool listed = false;
};

IInterface* lastBuiltInStore = nullptr;

extern "C" IInterface* BuiltInStoreIni(const char16_t*, const char16_t*, const char16_t*,
                                       const char16_t*, const char16_t*, const char16_t*,
                                       const char16_t*, WordBool, WordBool, WordBool) {
  IntfPtr<core::TKemoLibInterfacedObject> store(core::New<core::TKemoLibInterfacedObject>());
  lastBuiltInStore = store.get();
  return store.Detach();
}

class Services : public shell::IShellServices {
 public:
  QString symbol;
  QString ProgramDir() override { return fuzz::ScratchDir(); }
  QString ApplicationSymbol() override { return u"KVT"_s; }
  QString DBManagerModuleName() override { return QString::fromUtf8(FUZZ_SCRIPTED_DRIVER); }
  QString DBManagerModuleDataBaseSymbol() override { return symbol; }
  QString KartManagerModuleName() override { return {}; }
  QString KartManagerModuleSymbol() override { return {}; }
  shell::TDataBaseArgs DataBaseArgs() override { return {}; }
  QString ParametryBazyDanych(const QString&) override { return {}; }
  void SetParametryBazyDanych(const QString&, const QString&) override {}
  QString ParametryKartoteki(const QString&) override { return {}; }
  void SetParametryKartoteki(const QString&, const QString&) override {}
  IntfPtr<store::IPelvor_UserProfile> DefaultUserProfile(IInterface*) override { return nullptr; }
};

// Entry procedures of any other name would be called with a signature they
// do not have; a driver names its own, so the script picks among these.
QString ProcName(uint8_t choice) {
  static const QString kNames[] = {u"FuzzDBIni"_s, QString(), u"Brak"_s};
  return kNames[choice % 3];
}

QString Kind(fuzz::TInput& input) {
  static const QString kKinds[] = {u"DB_Blankor"_s, u"db_BLANKOR"_s, u"Kart_Blankor"_s,
                                   u"Import_Blankor"_s};
  const uint8_t choice = input.Byte();
  return choice < 200 ? kKinds[choice % 4] : input.Text();
}

// The library stays loaded for the run, so that its script holds while the
// shell loads and unloads it.
TScriptDriver Script() {
  static void* lib = dlopen(FUZZ_SCRIPTED_DRIVER, RTLD_NOW | RTLD_LOCAL);
  return reinterpret_cast<TScriptDriver>(dlsym(lib, "ScriptDriver"));
}

// The entry the rules choose: the only one, else the first listed one of the
// symbol; its procedure must be exported.
const Entry* Chosen(const std::vector<Entry>& entries, int32_t count, const QString& symbol) {
  const int32_t known = std::min<int32_t>(count, static_cast<int32_t>(entries.size()));
  if (count == 1)
    return known == 1 && entries[0].listed ? &entries[0] : nullptr;
  for (int32_t i = 0; i < known; ++i)
    if (entries[i].listed && entries[i].params.compare(symbol, Qt::CaseInsensitive) == 0)
      return &entries[i];
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::StartQt();
  static const bool ownRegistry = [] {
    platform::SetRegistryLocations(
        {fuzz::ScratchDir() + u"/machine"_s, fuzz::ScratchDir() + u"/user"_s, false});
    return true;
  }();
  (void)ownRegistry;
  fuzz::TInput input(data, size);
  const int32_t count = static_cast<int8_t>(input.Byte());
  std::vector<Entry> entries(input.Byte() % 8);
  for (Entry& entry : entries) {
    entry.listed = input.Flag();
    entry.proc = ProcName(input.Byte());
    entry.kind = Kind(input);
    entry.caption = input.Text();
    entry.params = input.Text();
  }
  Services services;
  services.symbol = input.RestText();

  std::vector<std::u16string> texts;
  texts.reserve(entries.size() * 4);
  std::vector<TScriptedEntry> script;
  for (const Entry& e : entries) {
    for (const QString* text : {&e.kind, &e.caption, &e.proc, &e.params})
      texts.push_back(text->toStdU16String());
    const std::size_t at = texts.size() - 4;
    script.push_back({texts[at].c_str(), texts[at + 1].c_str(), texts[at + 2].c_str(),
                      texts[at + 3].c_str(), e.listed ? 1 : 0});
  }
  Script()(count, script.data(), static_cast<int32_t>(script.size()));

  shell::TBuiltInEntries builtIns;
  builtIns.DB.push_back({u"DB_Blankor"_s, u"Baza"_s, u"Pelvor_DBIni"_s, u"TXT"_s,
                         reinterpret_cast<void*>(&BuiltInStoreIni)});
  {
    shell::TGlobalRec rec(services, builtIns);
    const Entry* chosen = Chosen(entries, count, services.symbol);
    const IntfPtr<IInterface> manager = rec.GetDBManager();
    Require(static_cast<bool>(manager), "a manager is always made");
    const bool driverMade = chosen != nullptr && chosen->proc == u"FuzzDBIni"_s;
    Require((manager.get() == lastBuiltInStore) != driverMade,
            "the chosen entry, else the built-in store, serves");

    // The loaded library is listed under the name of a loaded driver.
    shell::TDLLsList list;
    rec.ScanDriverDLLs(u"DB_Blankor"_s, list);
    Require(!list.empty() && list[0].KeyName == u"int"_s, "the program's own entry leads");
    for (std::size_t i = 1; i < list.size(); ++i) {
      Require(list[i].Index < entries.size(), "a listed entry was offered");
      const Entry& offered = entries[list[i].Index];
      Require(offered.kind.compare(u"DB_Blankor"_s, Qt::CaseInsensitive) == 0,
              "only database entries are listed", offered.kind);
      Require(list[i].Caption == offered.caption && list[i].ProcParams == offered.params,
              "entries are listed as given");
    }
  }
  return 0;
}
