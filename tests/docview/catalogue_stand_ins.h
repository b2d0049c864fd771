// A catalogue entry and a catalogue of the tests' own: a symbol and its
// default data streams, every other question answered empty.
#pragma once

#include <QList>
#include <QString>

#include <blankor/intf_ptr.h>

#include "calc/doc/pelvor_interfaces.h"
#include "core/objects/interfaced_object.h"
#include "docview/services/catalogue_services.h"

namespace blankor::docview::testing_support {

// These two classes let tests run code that needs a forms catalogue without a real one. A test
// fills the public lists and fields directly, and the interface methods read them at each call, so
// later changes show at once. The catalogue hands out its entries by index or symbol, and an entry
// hands out its data streams by index. The remaining methods give fixed answers and ignore what is
// passed to them.
class TFormParamStandIn
    : public core::Implements<core::TKemoLibInterfacedObject, IFormParam_ver1_0> {
 public:
  explicit TFormParamStandIn(QString symbol) : FSymbol(std::move(symbol)) {}

  QString GetSymbol() override { return FSymbol; }
  // The cast is needed because QList counts in a wider type than the interface's int32_t.
  int32_t DataStreamDefaultCount() override { return static_cast<int32_t>(streams.size()); }
  IntfPtr<calc::IPelvor_DataStream> Get_DataStream(int32_t index) override {
    // A negative index or one past the end gives null instead of tripping QList's own bounds
    // check. With two streams, 0 and 1 are valid and 2 gives null.
    return index >= 0 && index < streams.size() ? streams[index] : nullptr;
  }

  int32_t ChildFormParamCount() override { return 0; }
  QString GetAttachedFiles(bool) override { return {}; }
  IntfPtr<IFormParam_ver1_0> GetChildFormParam(int32_t) override { return nullptr; }
  int32_t GetCountMax() override { return 0; }
  IntfPtr<calc::IPelvor_Doc> GetDataDoc() override { return nullptr; }
  bool GetForDownload() override { return false; }
  QString GetLibFileName() override { return {}; }
  QString GetModuleName() override { return {}; }
  int32_t GetModuleSize() override { return 0; }
  int32_t GetModuleTime() override { return 0; }
  int32_t GetNewModuleTime() override { return 0; }
  // This and the two dates below answer from public fields, so a test can make an entry outdated
  // by setting them.
  bool GetCurrent() override { return current; }
  platform::TDateTime GetDateEnd() override { return dateEnd; }
  platform::TDateTime GetDateStart() override { return dateStart; }
  int32_t GetFormType() override { return 0; }
  QString GetGroupName() override { return {}; }
  QString GetGroupSymbol() override { return {}; }
  int32_t GetIntVersion() override { return 0; }
  // Fixed, and so independent of the current field: an entry that is no longer current still
  // answers true here.
  bool GetLastCurrent() override { return true; }
  bool GetOffLine() override { return false; }
  bool GetHiddenModule() override { return false; }
  // Zero agrees with the null from Get_Sections below. A subclass that overrides one has to
  // override the other, as TCatalogueEntry does.
  int32_t GetSectionCount() override { return 0; }
  IntfPtr<modules::IFormSection_ver1_0> Get_Sections(int32_t) override { return nullptr; }
  QString GetShortTitle() override { return {}; }
  int32_t GetTechnology() override { return 0; }
  bool GetTestVersion() override { return false; }
  // Empty here; TCatalogueEntry overrides it for tests that need a title.
  QString GetTitle() override { return {}; }
  QString MakeAlias(int32_t) override { return {}; }
  void SetForDownload(bool) override {}
  modules::TModuleVersionActual ModuleVersionActual() override {
    return modules::TModuleVersionActual::mva_aktualny;
  }
  QString GetFileName() override { return {}; }

  // Position in this list is the index callers pass to Get_DataStream.
  QList<IntfPtr<calc::IPelvor_DataStream>> streams;
  bool current = true;
  platform::TDateTime dateEnd = 0;
  platform::TDateTime dateStart = 0;

 private:
  QString FSymbol;
};

class TCatalogueStandIn
    : public core::Implements<core::TKemoLibInterfacedObject, IMainFormXJQMan_ver1_0> {
 public:
  int32_t GetFormCount() override { return static_cast<int32_t>(forms.size()); }
  IntfPtr<IFormParam_ver1_0> Get_Forms(int32_t index) override {
    // The same bounds rule as for streams: null outside 0 to GetFormCount() - 1.
    return index >= 0 && index < forms.size() ? forms[index] : nullptr;
  }
  IntfPtr<IFormParam_ver1_0> Get_FormBySymbol(const QString& symbol) override {
    // A linear, case-sensitive search, so of two entries with one symbol the first added wins. An
    // unknown symbol gives null, which callers have to expect.
    for (const IntfPtr<TFormParamStandIn>& form : forms)
      if (form->GetSymbol() == symbol)
        return form;
    return nullptr;
  }

  // Neither overload touches the progress object, so a test can't wait for a progress call from
  // it.
  void Download(modules::IPelvor_DownloadProgress*, bool, const QString&) override {}
  void Download(const QString&, modules::IPelvor_DownloadProgress*, bool, const QString&) override {
  }
  IntfPtr<calc::IPelvor_Error> GetLastErrors(int32_t) override { return nullptr; }
  IntfPtr<IFormParam_ver1_0> Get_FormByModuleName(const QString&) override { return nullptr; }
  QString GetInternetSettings() override { return {}; }
  // The value is dropped: GetInternetSettings stays empty after a set. The form buffer below
  // behaves the same way and stays 0.
  void SetInternetSettings(const QString&) override {}
  int32_t LastErrorCount() override { return 0; }
  // Reloading leaves forms as the test filled it, so entries survive a reload in the code under
  // test.
  void Reload(modules::TUpdateType, bool, modules::TUpdateType, modules::IPelvor_UpdateProgress*,
              const QString&, const QString&) override {}
  void Reload(modules::TUpdateType, modules::TUpdateType, modules::IPelvor_UpdateProgress*,
              const QString&, const QString&) override {}
  platform::TDateTime UpdateTime() override { return 0; }
  void SetFormBuffer(int32_t) override {}
  int32_t GetFormBuffer() override { return 0; }

  QList<IntfPtr<TFormParamStandIn>> forms;
};

}  // namespace blankor::docview::testing_support
