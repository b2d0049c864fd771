// Answers of form modules: a module whose every answer comes from the input
// loads or is refused with an exception, and every property the program
// reads from it decodes within the protocol's bounds.
#include <algorithm>
#include <memory>

#include <QDate>
#include <QPoint>

#include "fuzz_support.h"
#include "modules/formul3_dll.h"
#include "modules/module_protocol.h"
#include "platform/date_time.h"
#include "platform/exceptions.h"

using namespace blankor;
using namespace Qt::StringLiterals;
using fuzz::Require;
using modules::TFormul3DLL;

namespace {

// A view of the fuzzer's own bytes, not a copy: it is valid only during the run that set it. It is
// global because the scripted module fetches it through the exported function below, which takes
// no context.
QByteArrayView currentScript;

// Lets unique_ptr end a module through Free() instead of delete, on the early return as well as at
// the end.
struct FreeModule {
  void operator()(TFormul3DLL* module) const { module->Free(); }
};

// Zero stands for no date; any other value must convert to a valid QDate.
void CheckDate(platform::TDateTime date) {
  Require(date == 0 || platform::DateTimeToQDate(date).isValid(),
          "a validity date is a calendar date or none");
}

// The default colours count from 1: with a table of 3 colours, 1 to 3 pass while 0 and 4 fail.
// This runs outside CompletesOr, so an exception here ends the run.
void CheckColours(const TFormul3DLL& module) {
  const qsizetype colours = static_cast<qsizetype>(module.ColorArr().size());
  Require(colours >= 1, "a loaded module has a colour table");
  Require(module.Color_KreskiDef() >= 1 && module.Color_KreskiDef() <= colours &&
              module.Color_TekstyDef() >= 1 && module.Color_TekstyDef() <= colours,
          "the default colours index the colour table");
}

// Most results are dropped, as the decoding itself is what is exercised. The first call that
// raises ends the reading, so a property further down is reached only when all before it returned.
void ReadProperties(TFormul3DLL& module) {
  module.ModuleVersion();
  const QString symbol = module.FormulSymbol();
  // Only the letters a to z are rejected; a lower-case letter outside ASCII passes.
  Require(
      std::none_of(symbol.begin(), symbol.end(), [](QChar c) { return c >= u'a' && c <= u'z'; }),
      "the form symbol is upper-cased", symbol);
  module.FormulCaption();
  module.FormulShortCaption();
  module.FormulFamilyCaption();
  module.FormulFamilySymbol();
  module.FormulVersion();
  CheckDate(module.FormulDataWaznosciOd());
  CheckDate(module.FormulDataDaznosciDo());
  module.FormulGroups();
  module.FormulSubgroups();
  QChar decimal;
  QChar thousands;
  bool useThousands = false;
  bool withoutDecimals = false;
  module.DajZnakDziesietnyITysieczny(decimal, thousands, useThousands, withoutDecimals);
  const QPoint margins = module.GetDefaultPrintMargins(1, false);
  Require(margins.x() >= 0 && margins.x() <= 0xFFFF && margins.y() >= 0 && margins.y() <= 0xFFFF,
          "print margins are two 16-bit values");
  const int32_t pages = module.PageCount(false);
  // 65535 pages pass and 65536 do not; there is no lower bound here.
  Require(pages <= 0xFFFF, "a module has no more pages than 16-bit page numbers reach",
          QString::number(pages));
  uint16_t first = 0;
  uint16_t second = 0;
  module.DajPareStrony(1, first, second);
  module.GetPageOrientation(1);
  module.DataStreamDefault();
  module.GetScripts();
  module.CzyPustePolaPrzekreslone();
  module.KontrolaUjemnychWartosci();
  module.GetTabPomocy();
  module.GetTabWyboru(nullptr, 1);
  bool strict = false;
  module.GetTabZaleZnosciPol(nullptr, strict);
  module.GetTabPolZwiazanych(nullptr);
  module.GetTabAliasowSymboli(nullptr);
  module.GetFieldCalcQueue(nullptr);
  module.GetFieldTabsQueue(nullptr);
  module.GetSubfields(nullptr, 1);
  module.ProponowanyOpis(nullptr);
  module.GetDigXName(nullptr);
  module.GetDigXPackID(nullptr);
  // The page check above admits up to 65535 pages, but this call is made only for 16 or fewer.
  if (pages <= 16)
    module.GetWMFFilesRequired();
}

}  // namespace

// The scripted module asks for its answers here.
extern "C" __attribute__((visibility("default"))) const uint8_t* FuzzModuleScript(size_t* size) {
  *size = static_cast<size_t>(currentScript.size());
  // The bytes are not NUL-terminated, so the caller must keep to the size written above.
  return reinterpret_cast<const uint8_t*>(currentScript.data());
}

// libFuzzer calls this once before the first input, so the Qt application exists before any module
// is loaded.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartQt();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  const bool propertiesOnly = input.Flag();
  // Must be set before SetActive, since the module may ask for its answers while it loads.
  currentScript = input.RestBytes();
  const std::unique_ptr<TFormul3DLL, FreeModule> module(core::New<TFormul3DLL>());
  module->DajParamFOnly = propertiesOnly;
  module->SetLibFileName(QString::fromUtf8(FUZZ_SCRIPTED_MODULE));
  // A platform::Exception is an accepted refusal; any other exception leaves this function and
  // ends the run.
  if (!fuzz::CompletesOr<platform::Exception>([&] { module->SetActive(true); })) {
    Require(!module->GetActive(), "a module that fails to load stays inactive");
    return 0;
  }
  CheckColours(*module);
  // The outcome is ignored because raising is as acceptable as finishing. A failed Require inside
  // still ends the run, since it aborts and does not throw.
  fuzz::CompletesOr<platform::Exception>([&] { ReadProperties(*module); });
  return 0;
}
