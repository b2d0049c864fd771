// The shell's tests run against the fixture driver libraries, in a program
// folder of their own with its "DLLs" folder, their own registry hives and
// parameters held in memory.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <map>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <blankor/driver_library.h>

#include "core/app/message_report_list.h"
#include "core/ini/registry.h"
#include "core/objects/interfaced_object.h"
#include "fixture_driver_intf.h"
#include "kart_events_listener.h"
#include "platform/message_box.h"
#include "platform/registry_hives.h"
#include "shell/global_rec.h"
#include "shell/shell_services.h"

namespace blankor::shell::testing_support {

using namespace Qt::StringLiterals;

// Answers the shell from plain public fields, which a test sets before the shell asks for them.
// Parameters live in the two maps, so nothing written through the setters reaches the disk.
class TestServices : public IShellServices {
 public:
  QString programDir;
  QString dbDLL;
  QString dbSymbol = u"TXT"_s;
  QString kartDLL;
  QString kartSymbol;
  std::map<QString, QString> dbParams;
  std::map<QString, QString> kartParams;
  IntfPtr<store::IPelvor_UserProfile> profile;
  // Holds no reference: it is meant for comparing with a manager the test knows, not for calls.
  IInterface* profileAskedOf = nullptr;

  QString ProgramDir() override { return programDir; }
  QString ApplicationSymbol() override { return u"KVT"_s; }
  QString DBManagerModuleName() override { return dbDLL; }
  QString DBManagerModuleDataBaseSymbol() override { return dbSymbol; }
  QString KartManagerModuleName() override { return kartDLL; }
  QString KartManagerModuleSymbol() override { return kartSymbol; }
  // No two of the six texts are alike and only the middle flag is true, so an argument passed in
  // another's place can be noticed.
  TDataBaseArgs DataBaseArgs() override {
    return {u"Blankor.DTA"_s, u"/dane/"_s, u"App.DTA"_s, u"/app/"_s, u"User.DTA"_s,
            u"/user/"_s,      false,       true,         false};
  }
  // Asking for an unknown id returns an empty text and also leaves an empty entry in the map, so
  // the map's size is no count of the parameters written.
  QString ParametryBazyDanych(const QString& id) override { return dbParams[id]; }
  void SetParametryBazyDanych(const QString& id, const QString& value) override {
    dbParams[id] = value;
  }
  QString ParametryKartoteki(const QString& id) override { return kartParams[id]; }
  void SetParametryKartoteki(const QString& id, const QString& value) override {
    kartParams[id] = value;
  }
  IntfPtr<store::IPelvor_UserProfile> DefaultUserProfile(IInterface* manager) override {
    profileAskedOf = manager;
    return profile;
  }
};

// The program's built-in store: what its entry procedure was given.
class BuiltInStore : public core::TKemoLibInterfacedObject {
 public:
  QString initParams;
  QString dataBaseName;
  bool dictInRegistry = false;
};

// One counter shared by all source files that include this header; ShellTest sets it to zero
// before each test.
inline int builtInStoresMade = 0;

// Its address is handed over as void*, so the compiler cannot compare this signature with the one
// the caller uses; a change of parameters must be made on both sides.
extern "C" inline IInterface* BuiltInStoreIni(const char16_t* initParams,
                                              const char16_t* dataBaseName, const char16_t*,
                                              const char16_t*, const char16_t*, const char16_t*,
                                              const char16_t*, WordBool, WordBool dictInRegistry,
                                              WordBool) {
  ++builtInStoresMade;
  IntfPtr<BuiltInStore> store(core::New<BuiltInStore>());
  // The texts are copied, so the store does not depend on the caller's buffers after the call.
  store->initParams = QString::fromUtf16(initParams);
  store->dataBaseName = QString::fromUtf16(dataBaseName);
  store->dictInRegistry = dictInRegistry == kWordTrue;
  // The reference held here passes to the caller, who has to release it.
  return store.Detach();
}

// The entry's symbol "TXT" equals the default dbSymbol of TestServices.
inline TBuiltInEntries ProgramEntries() {
  TBuiltInEntries entries;
  entries.DB.push_back({u"DB_Blankor"_s, u"Baza wbudowana"_s, u"Pelvor_DBIni"_s, u"TXT"_s,
                        reinterpret_cast<void*>(&BuiltInStoreIni)});
  return entries;
}

class ShellTest : public testing::Test {
 protected:
  // The real registry locations are saved in the initializer list, before the body points the
  // registry into the test's folder. programDir must be set before DLLsDir() is used, as the path
  // is built from it.
  ShellTest() : savedRegistry_(platform::RegistryLocations()) {
    platform::SetRegistryLocations({dir_.filePath(u"machine"_s), dir_.filePath(u"user"_s), false});
    services_.programDir = dir_.filePath(u"program"_s);
    QDir().mkpath(DLLsDir());
    builtInStoresMade = 0;
  }
  // The order matters: the global record goes while services_ and boxes_ still exist, and the
  // registry shuts down while its locations still lie in the test's folder. Only then do the
  // former locations return.
  ~ShellTest() override {
    FreeGlobalRec();
    core::FreeRaportList();
    core::ShutDownRegistry();
    platform::SetRegistryLocations(savedRegistry_);
  }

  QString DLLsDir() const { return services_.programDir + u"/DLLs"_s; }

  // A copy of a fixture library in the "DLLs" folder (or below it).
  QString Install(const char* built, const QString& as) const {
    const QString path = DLLsDir() + u'/' + as;
    QDir().mkpath(QFileInfo(path).path());
    // QFile::copy does not overwrite, so a library installed earlier under the same name has to go
    // first.
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(QString::fromUtf8(built), path));
    return path;
  }

  void SetRegistryValue(const QString& key, const QString& name, const QString& value) {
    core::TRegistry registry;
    // A failed assertion leaves only this helper; the calling test runs on.
    ASSERT_TRUE(registry.OpenKey(key, true));
    registry.WriteString(name, value);
  }

  // Started at the first call, so libraries, registry values and services_ should be set up before
  // it.
  TGlobalRec& Rec() {
    if (GlobalRec() == nullptr)
      StartGlobalRec(services_, ProgramEntries());
    return *GlobalRec();
  }

  // A change notice from the fixture card-file driver, which reaches the
  // listeners in a later round.
  void ReportFromDriver(TKartManagerEventID id) {
    // RTLD_NOLOAD gives a handle only if the library is already loaded, so the notice comes from
    // the very copy the shell uses, and an unloaded driver fails the test. The handle adds a
    // reference, which dlclose below gives back.
    void* lib = dlopen(QFile::encodeName(services_.kartDLL).constData(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(lib, nullptr);
    reinterpret_cast<fixtures::TFixtureKartEvent>(dlsym(lib, "FixtureKartEvent"))(
        static_cast<int32_t>(id));
    dlclose(lib);
  }
  // The same, returning once the round has reached every listener.
  void ReportFromDriverAndWait(TKartManagerEventID id) {
    // Rec() is evaluated before the lambda can run, so the global record exists by the time the
    // driver reports.
    EXPECT_TRUE(ReportAndWaitForTheRound(Rec().GetKartManagerEvents(),
                                         [this, id] { ReportFromDriver(id); }));
  }

  // Reports are shown together; here at once.
  QStringList Reports() {
    core::FreeRaportList();
    // Takes the text of every box recorded so far, including those shown before the reports.
    QStringList texts;
    for (const auto& shown : boxes_.shown())
      texts.append(shown.text);
    return texts;
  }

  // Declared first and so destroyed last: the folder outlives the members whose paths lie in it.
  QTemporaryDir dir_;
  platform::TRegistryLocations savedRegistry_;
  platform::ScriptedMessageBoxes boxes_;
  TestServices services_;
};

}  // namespace blankor::shell::testing_support
