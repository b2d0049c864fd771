// The module object against the fixture modules: the form's properties, its
// field tables and a calculation run through a test double of the services.
#include <functional>
#include <gtest/gtest.h>
#include <map>

#include "modules/field_function_registry.h"
#include "modules/fixture_modules.h"
#include "modules/pola_formul_double.h"

namespace blankor::modules {
namespace {

using namespace Qt::StringLiterals;
using fixtures::FixtureLog;
using fixtures::ModulePtr;
using fixtures::NewModule;

class TServices;

// The single-byte view, part of the services object and counted with it.
class TAnsiServices : public fixtures::TNeutralPolaFormulA {
 public:
  explicit TAnsiServices(TServices& owner) : owner_(owner) {}
  HRESULT QueryInterface(const TGUID& iid, void** obj) noexcept override;
  int32_t _AddRef() noexcept override;
  int32_t _Release() noexcept override;
  long double GetKwota(uint16_t nrPola) noexcept override;
  void SetKwota(uint16_t nrPola, long double Value) noexcept override;

 private:
  // A plain reference without a count of its own: the view is a member of its owner and lives
  // exactly as long. Counting the owner from here would make a cycle that is never freed.
  TServices& owner_;
};

// Keeps amounts and the module's procedures, as the engine's services do.
class TServices : public fixtures::TNeutralPolaFormulEx {
 public:
  // The view is offered only on request. With `ansi` false the object still contains ansi_, but
  // AnsiView is not set to it, which is how a test gets services that know wide text alone.
  explicit TServices(bool ansi = false) {
    if (ansi)
      AnsiView = &ansi_;
  }

  std::map<uint16_t, long double> amounts;
  void* procDajParamF = nullptr;
  void* procObliczenia = nullptr;
  void* procFormatowanie = nullptr;
  void* procInfo = nullptr;
  // The module asks field 99 while it refreshes its globals: 99 makes it fail.
  int32_t numer99 = 0;
  // Runs inside the module's call to GetNumer, so a test can look at the module object, or call it
  // again, in the middle of a refresh.
  std::function<void()> onGlobals;

  // Reading an amount that was never set gives 0 and leaves an entry for that field in the map.
  long double GetKwota(uint16_t nrPola) noexcept override { return amounts[nrPola]; }
  void SetKwota(uint16_t nrPola, long double Value) noexcept override { amounts[nrPola] = Value; }
  // Ignores the field number. The hook runs before numer99 is read, so a hook that changed it
  // would affect this same answer.
  int32_t GetNumer(uint16_t) noexcept override {
    if (onGlobals)
      onGlobals();
    return numer99;
  }
  void* Get_ProcDajParamF() noexcept override { return procDajParamF; }
  void* Get_ProcObliczenia() noexcept override { return procObliczenia; }
  void* Get_ProcFormatowanie() noexcept override { return procFormatowanie; }
  void* Get_ProcInfo() noexcept override { return procInfo; }
  void Set_ProcDajParamF(void* Value) noexcept override { procDajParamF = Value; }
  void Set_ProcObliczenia(void* Value) noexcept override { procObliczenia = Value; }
  void Set_ProcFormatowanie(void* Value) noexcept override { procFormatowanie = Value; }
  void Set_ProcInfo(void* Value) noexcept override { procInfo = Value; }

  // The cast picks the IPolaFormul part of the object, because the tests compare this address with
  // the interface pointer the fixture library reports.
  IInterface* WideView() { return static_cast<IPolaFormul*>(this); }
  IInterface* AnsiViewOf() { return &ansi_; }

 private:
  TAnsiServices ansi_{*this};
};

// Identity and counting go to the owner, so a reference taken through the single-byte view keeps
// the whole services object alive, and releasing either view works on one count. Amounts go the
// same way, so both views see the same values.
HRESULT TAnsiServices::QueryInterface(const TGUID& iid, void** obj) noexcept {
  return owner_.QueryInterface(iid, obj);
}
int32_t TAnsiServices::_AddRef() noexcept {
  return owner_._AddRef();
}
int32_t TAnsiServices::_Release() noexcept {
  return owner_._Release();
}
long double TAnsiServices::GetKwota(uint16_t nrPola) noexcept {
  return owner_.GetKwota(nrPola);
}
void TAnsiServices::SetKwota(uint16_t nrPola, long double Value) noexcept {
  owner_.SetKwota(nrPola, Value);
}

IntfPtr<TServices> NewServices(bool ansi = false) {
  return IntfPtr<TServices>(core::New<TServices>(ansi));
}

ModulePtr Active(const char* path) {
  ModulePtr module = NewModule(QString::fromUtf8(path));
  // The object already belongs to the ModulePtr here, so it is freed even if activation throws.
  module->SetActive(true);
  return module;
}

// Binds the module's procedures into the services, as the engine does.
void BindProcedures(TFormul3DLL& module, TServices& services) {
  // Also makes `services` the module's current document. procDajParamF is not filled in; a test
  // that wants that question to go through the services sets it itself.
  module.SetPolaFormul_(&services);
  services.procObliczenia = reinterpret_cast<void*>(module.ProcObliczenia());
  services.procFormatowanie = reinterpret_cast<void*>(module.ProcFormatowanie());
  services.procInfo = reinterpret_cast<void*>(module.ProcInfo());
}

// A procedure of the services' own that answers every question with -1.
intptr_t RefusingDajParamF(IInterface*, uint8_t, intptr_t) {
  return -1;
}

// Returns the message of a platform::Exception, or an empty string if the call went through, so
// comparing with an expected message fails in that case too. An exception of another type is not
// caught and fails the test.
QString ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const platform::Exception& error) {
    return error.Message();
  }
  return {};
}

TEST(Formul3DLLProperties, TheFormsOwnProperties) {
  FixtureLog log(FIXTURE_MODULE_WIDE);
  const ModulePtr module = Active(FIXTURE_MODULE_WIDE);
  const IntfPtr<TServices> services = NewServices();
  EXPECT_EQ(module->ModuleVersion(), 3);
  module->SetPolaFormul_(services.get());
  // The question also hands the bound services to the library, which the next check sees as the
  // wide view.
  EXPECT_EQ(module->FormulSymbol(), u"PIT-37ż"_s);
  EXPECT_EQ(log.LastServices(), services->WideView());
  EXPECT_EQ(module->GetDigXName(services.get()), u"PIT-37ż"_s);
  EXPECT_EQ(platform::DateTimeToQDate(module->FormulDataDaznosciDo()), QDate(2020, 1, 15));
  EXPECT_EQ(module->FormulDataWaznosciOd(), 0.0);
  EXPECT_EQ(module->DataStreamDefault(), u"S1=abc"_s);
  EXPECT_TRUE(module->GetDataStream(services.get()).isEmpty());
  EXPECT_EQ(module->GetDefaultPrintMargins(2, true), QPoint(150, 100));
  EXPECT_EQ(module->GetDefaultPrintMargins(2, false), QPoint(0, 0));
  EXPECT_TRUE(module->CzyPustePolaPrzekreslone());
  EXPECT_FALSE(module->KontrolaUjemnychWartosci()) << "only 1 means the module checks";

  EXPECT_EQ(module->FormulGroups().Text(), u"PIT\r\nZeznania\r\nRoczne\r\n"_s);
  // The lists are asked for more than once before the count: filling them again without emptying
  // them first would give more than 4 subgroups.
  module->FormulGroups();
  module->FormulSubgroups();
  EXPECT_EQ(module->FormulSubgroups().Count(), 4);  // "A\B" is one subgroup, twice
  module->SetActive(false);
  module->SetActive(true);
  log.Clear();
  EXPECT_EQ(module->FormulGroups().Count(), 3);
  EXPECT_EQ(log.Text(), "86:0;") << "asked again after a new load";

  // 7 is a value the module never gives here, so it shows whether the outputs were written. Pair 1
  // yields pages 1 and 2; pair 2 does not exist, returns false and leaves the 7 in place.
  uint16_t first = 7;
  uint16_t second = 7;
  EXPECT_EQ(module->PageCount(false), 2);
  EXPECT_TRUE(module->DajPareStrony(1, first, second));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  first = second = 7;
  EXPECT_FALSE(module->DajPareStrony(2, first, second));
  EXPECT_EQ(first, 7);
  EXPECT_EQ(module->GetPageOrientation(2), 900);
  EXPECT_EQ(module->GetPageOrientation(1), 0);
  // Page 3 lies beyond the two pages of the form and gets 0, the same as a page without an
  // orientation of its own.
  EXPECT_EQ(module->GetPageOrientation(3), 0);
  module->SetPolaFormul_(nullptr);
  module->SetActive(false);
  // Without a loaded library the page count falls back to 0, while asking for the symbol is an
  // error that names the module.
  EXPECT_EQ(module->PageCount(false), 0);
  EXPECT_EQ(ErrorOf([&] { module->FormulSymbol(); }),
            u"Moduł \""_s + QString::fromUtf8(FIXTURE_MODULE_WIDE) + u"\" jest nieaktywny."_s);
}

// The services keep the module's procedures; none of an unloaded library
// is left with them or called, and every load hands them its own.
TEST(Formul3DLLRun, EveryLoadHandsTheServicesItsProcedures) {
  const IntfPtr<TServices> services = NewServices();
  const ModulePtr module = Active(FIXTURE_MODULE_WIDE);
  BindProcedures(*module, *services);
  services->procDajParamF = reinterpret_cast<void*>(module->ProcDajParam());
  module->SetActive(false);
  // The library must really be gone at this point. Were it still loaded, a stale procedure pointer
  // would go on working and the checks below would prove nothing.
  ASSERT_FALSE(fixtures::IsLoaded(FIXTURE_MODULE_WIDE));
  for (void* kept : {services->procDajParamF, services->procObliczenia, services->procFormatowanie,
                     services->procInfo})
    EXPECT_EQ(kept, nullptr);
  uint16_t next = 0;
  EXPECT_THROW(module->ObliczPole(services.get(), 3, 0, next), platform::Exception);
  EXPECT_THROW(module->FormatujPole(services.get(), 3, 0), platform::Exception);

  module->SetActive(true);
  EXPECT_EQ(services->procDajParamF, reinterpret_cast<void*>(module->ProcDajParam()));
  EXPECT_EQ(services->procObliczenia, reinterpret_cast<void*>(module->ProcObliczenia()));
  EXPECT_EQ(services->procFormatowanie, reinterpret_cast<void*>(module->ProcFormatowanie()));
  EXPECT_EQ(services->procInfo, reinterpret_cast<void*>(module->ProcInfo()));
  // Field 3 is the sum of fields 1 and 2, so 2 + 3 = 5 shows that the procedure handed over by the
  // second load really ran.
  services->amounts = {{1, 2}, {2, 3}};
  EXPECT_TRUE(module->ObliczPole(services.get(), 3, 0, next));
  EXPECT_EQ(services->amounts[3], 5);
  // A procedure given to the services afterwards is the one asked.
  services->procDajParamF = reinterpret_cast<void*>(&RefusingDajParamF);
  // The module itself answers 0 to this question, so -1 can only come from the procedure held by
  // the services.
  EXPECT_EQ(module->FormulVersion(), -1);
}

// The engine holds the object through its interface alone.
TEST(Formul3DLLProperties, ReachedThroughItsInterface) {
  // Here the object lives by its reference count, not by Free as with ModulePtr, so the two ways
  // of owning it must not be mixed.
  const IntfPtr<IFormul3DLL> module(core::New<TFormul3DLL>());
  module->SetLibFileName(QString::fromUtf8(FIXTURE_MODULE_WIDE));
  module->SetActive(true);
  EXPECT_TRUE(module->ModeW());
  EXPECT_EQ(module->FormulVersion(), 0);
  EXPECT_EQ(module->SeparatorDec(), u',');
  QChar dec;
  QChar th;
  // Both flags start as the opposite of what is expected, so the checks fail if the call leaves
  // either one unwritten.
  bool useTh = true;
  bool noDecimals = false;
  module->DajZnakDziesietnyITysieczny(dec, th, useTh, noDecimals);
  EXPECT_EQ(dec, u',');
  EXPECT_EQ(th, u' ');
  EXPECT_FALSE(useTh);
  EXPECT_TRUE(noDecimals);
}

TEST(Formul3DLLFields, SubfieldsByTheModulesTextKind) {
  for (const char* path : {FIXTURE_MODULE_WIDE, FIXTURE_MODULE_ANSI}) {
    FixtureLog log(path);
    const ModulePtr module = Active(path);
    const IntfPtr<TServices> services = NewServices(true);
    // Drops what was logged during activation, so the log checked below holds only the questions
    // about subfields.
    log.Clear();
    EXPECT_TRUE(module->GetSubfields(services.get(), 0).empty());
    const TFormul3SubFieldsArray field12 = module->GetSubfields(services.get(), 12);
    ASSERT_EQ(field12.size(), 2u) << path;
    EXPECT_EQ(field12[0].caption, u"Kwota\r\nnetto"_s);
    EXPECT_EQ(field12[0].params, 3);
    EXPECT_EQ(field12[1].caption, u"Kwota brutto"_s);
    EXPECT_EQ(module->GetSubfields(services.get(), 13).size(), 1u);
    EXPECT_TRUE(module->GetSubfields(services.get(), 14).empty());
    // Field 15 has a property that is no number. The error comes out of the parser to the caller,
    // and the text read before stays in use.
    EXPECT_THROW(module->GetSubfields(services.get(), 15), platform::EConvertError);
    EXPECT_EQ(log.Text(), "81:0;") << "the text is read once and kept";
    EXPECT_EQ(log.LastServices(), module->ModeW() ? services->WideView() : services->AnsiViewOf());

    // The answer depends on the kept text: while it is there no change is reported. After the file
    // name has changed and the text is gone, the same question on the reloaded module gives true.
    EXPECT_FALSE(module->CzyZmianaPodpol(services.get()));
    module->SetActive(false);
    module->SetLibFileName(QString::fromUtf8(path) + u"x"_s);  // lets the kept text go
    module->SetLibFileName(QString::fromUtf8(path));
    module->SetActive(true);
    EXPECT_TRUE(module->CzyZmianaPodpol(services.get()));
  }
}

TEST(Formul3DLLFields, TablesGoAsTheModuleGivesThem) {
  FixtureLog log(FIXTURE_MODULE_WIDE);
  const ModulePtr module = Active(FIXTURE_MODULE_WIDE);
  const IntfPtr<TServices> services = NewServices();
  log.Clear();
  EXPECT_EQ(module->GetTabPomocy(), u"1=Tak\r\n2=Nie"_s);
  EXPECT_EQ(module->GetTabWyboru(services.get(), 12), u"1=Tak\r\n2=Nie"_s);
  EXPECT_TRUE(module->GetTabWyboru(services.get(), 13).isEmpty());
  // Starts false so that the true below must come from the module's answer.
  bool strict = false;
  EXPECT_EQ(module->GetTabZaleZnosciPol(services.get(), strict), u"1=Tak\r\n2=Nie"_s);
  EXPECT_TRUE(strict);
  EXPECT_TRUE(module->GetTabPolZwiazanych(services.get()).isEmpty());
  EXPECT_TRUE(module->GetTabAliasowSymboli(services.get()).isEmpty());
  EXPECT_TRUE(module->GetFieldCalcQueue(services.get()).isEmpty());
  EXPECT_TRUE(module->GetFieldTabsQueue(services.get()).isEmpty());
  EXPECT_TRUE(module->AutoWchodzenieWPodpola(services.get()));
  EXPECT_EQ(module->GetPolaFormul_().get(), services.get());
  // Each entry is a query code and its parameter, in the order of the calls above. For the table
  // of choices the field number sits above the low 16 bits: 12 * 65536 = 786432 and 13 * 65536 =
  // 851968.
  EXPECT_EQ(log.Text(), "75:0;76:786432;76:851968;84:0;115:0;92:0;83:0;57:0;65:0;82:0;");
}

TEST(Formul3DLLRun, StartAndStopHandTheViewOfTheTextKind) {
  for (const char* path : {FIXTURE_MODULE_WIDE, FIXTURE_MODULE_ANSI}) {
    FixtureLog log(path);
    const IntfPtr<TServices> services = NewServices(true);
    const ModulePtr module = Active(path);
    log.Clear();
    module->StartObliczenia(services.get());
    EXPECT_EQ(log.KeptServices(), module->ModeW() ? services->WideView() : services->AnsiViewOf());
    // Starting a calculation passes the services to the library but does not make them the module
    // object's current document.
    EXPECT_EQ(module->GetPolaFormul_().get(), nullptr);
    module->StopObliczenia(services.get());
    // Stopping passes nil, so the library no longer holds a pointer to services that may soon be
    // freed.
    EXPECT_EQ(log.KeptServices(), nullptr);
    EXPECT_EQ(log.Text(), "255:services;255:nil;");
  }
  // Without the single-byte view an Ansi module is not told of the start.
  FixtureLog log(FIXTURE_MODULE_ANSI);
  const IntfPtr<TServices> wideOnly = NewServices();
  const ModulePtr module = Active(FIXTURE_MODULE_ANSI);
  log.Clear();
  module->StartObliczenia(wideOnly.get());
  EXPECT_EQ(log.Text(), "");
}

TEST(Formul3DLLRun, ACalculationRunsTheModulesProcedures) {
  FixtureLog log(FIXTURE_MODULE_WIDE);
  const IntfPtr<TServices> services = NewServices();
  const IntfPtr<TServices> other = NewServices();
  const ModulePtr module = Active(FIXTURE_MODULE_WIDE);
  BindProcedures(*module, *services);
  // The expected amount of field 3 follows from these: 1200.5 + 300 = 1500.5, exact in binary, so
  // plain equality is enough.
  services->amounts = {{1, 1200.5L}, {2, 300}};
  bool blockedDuringGlobals = false;
  // The module asking for a refresh while it refreshes is not heard.
  services->onGlobals = [&] {
    blockedDuringGlobals = module->TrwaBlokadaRozkazow();
    module->OdswierzGlobalne(services.get());
  };
  log.Clear();

  // Starts at 9 to tell the two outcomes apart: an accepted field leaves it alone here, while the
  // refused one further down sets it to 0.
  uint16_t next = 9;
  EXPECT_TRUE(module->ObliczPole(services.get(), 0, 0, next));
  EXPECT_FALSE(blockedDuringGlobals) << "the same document is not blocked";
  EXPECT_TRUE(module->ObliczPole(services.get(), 3, 1, next));
  EXPECT_EQ(next, 9);
  EXPECT_EQ(services->amounts[3], 1500.5L);
  module->FormatujPole(services.get(), 3, 1);
  EXPECT_EQ(module->TrybObliczen(services.get()), 3);
  // There is a single info entry although the hook asked for another refresh, which shows that the
  // nested request was dropped and did not recurse.
  EXPECT_EQ(log.Text(), "info:40,0;calc:0,0;calc:3,1;format:3,1;224:0;");

  // Another document's field is refused while this one is bound.
  log.Clear();
  // The refusal happens before the library is reached: the result is false, the next field is 0
  // and nothing is logged.
  EXPECT_FALSE(module->ObliczPole(other.get(), 5, 0, next));
  EXPECT_EQ(next, 0);
  EXPECT_EQ(log.Text(), "");

  // Field 0 of a new document blocks the module's requests while it
  // refreshes, and puts the block back afterwards, also when the module fails.
  BindProcedures(*module, *other);
  // BindProcedures has just made `other` the current document. Putting `services` back makes
  // `other` a new document once more, which is the case that sets the block.
  module->SetPolaFormul_(services.get());
  other->onGlobals = [&] { blockedDuringGlobals = module->TrwaBlokadaRozkazow(); };
  other->numer99 = 99;
  EXPECT_EQ(ErrorOf([&] { module->ObliczPole(other.get(), 0, 0, next); }),
            u"Błąd w module \""_s + QString::fromUtf8(FIXTURE_MODULE_WIDE) + u"\": globals."_s);
  EXPECT_TRUE(blockedDuringGlobals);
  // A block left behind by the failure would go on shutting out the module's requests.
  EXPECT_FALSE(module->TrwaBlokadaRozkazow());
  other->numer99 = 0;
  log.Clear();
  // The failed refresh does not count as done: with the fault removed, field 0 runs info again
  // before its calculation.
  EXPECT_TRUE(module->ObliczPole(other.get(), 0, 0, next));
  EXPECT_EQ(log.Text(), "info:40,0;calc:0,0;") << "the refresh ran again";
}

TEST(Formul3DLLRun, AModuleThatThrowsNeverTakesTheProgramDown) {
  FixtureLog log(FIXTURE_MODULE_WIDE);
  const IntfPtr<TServices> services = NewServices();
  const ModulePtr module = Active(FIXTURE_MODULE_WIDE);
  BindProcedures(*module, *services);
  uint16_t next = 0;
  const QString failure =
      u"Błąd w module \""_s + QString::fromUtf8(FIXTURE_MODULE_WIDE) + u"\": pole 99."_s;
  // Calculation and field function report the failure alike, with the module's path and its own
  // text. ErrorOf catches only platform::Exception, so this also shows that the library's error
  // was turned into that type.
  EXPECT_EQ(ErrorOf([&] { module->ObliczPole(services.get(), 99, 0, next); }), failure);
  EXPECT_EQ(ErrorOf([&] { module->UruchomFunkcjePola(services.get(), 99, 0); }), failure);
  // The module works on after its failures.
  EXPECT_TRUE(module->ObliczPole(services.get(), 3, 0, next));
}

// Does nothing, as only its address is compared; the test never calls it.
void ProgramFunction(TProcPytanieDoProg, TClassProcPytanieDoProg, int32_t, uint16_t,
                     const char16_t*) {}

TEST(Formul3DLLRun, FieldFunctionsAndTheirQuestions) {
  for (const char* path : {FIXTURE_MODULE_WIDE, FIXTURE_MODULE_ANSI}) {
    FixtureLog log(path);
    const IntfPtr<TServices> services = NewServices(true);
    const ModulePtr module = Active(path);
    log.Clear();
    // The values come back in the log: field 5 is asked for as 5 * 65536 = 327680, and 0x1234
    // arrives as 4660.
    module->UruchomFunkcjePola(services.get(), 5, 0x1234);
    EXPECT_EQ(log.Text(), "90:327680;fn:0,5,empty,GFWH=4660,dpf=0,GPF=DPF;") << path;
    EXPECT_EQ(services->amounts[5], 100) << "the module reached the services it asked for";
  }

  const IntfPtr<TServices> services = NewServices();
  const ModulePtr module = Active(FIXTURE_MODULE_WIDE);
  EXPECT_NE(module->DajFunkcjePola(services.get(), 5), nullptr);
  EXPECT_EQ(module->DajFunkcjePola(services.get(), 6), nullptr) << "a C library function";
  EXPECT_EQ(module->DajFunkcjePola(services.get(), 8), nullptr) << "a field without a function";
  EXPECT_EQ(module->DajFunkcjePola(services.get(), 7), nullptr);
  // Field 7 names a function that the program has to supply. The lookup takes place at every call,
  // so registering and unregistering show at once, and unregistering also keeps the entry from
  // leaking into other tests.
  RegisterFieldFunction(u"FunkcjaProgramu"_s, &ProgramFunction);
  EXPECT_EQ(module->DajFunkcjePola(services.get(), 7), &ProgramFunction);
  UnregisterFieldFunction(u"FunkcjaProgramu"_s);
  EXPECT_EQ(module->DajFunkcjePola(services.get(), 7), nullptr);
}

TEST(Formul3DLLRun, DocumentNotifications) {
  FixtureLog log(FIXTURE_MODULE_WIDE);
  const IntfPtr<TServices> services = NewServices();
  const IntfPtr<TServices> child = NewServices();
  const ModulePtr module = Active(FIXTURE_MODULE_WIDE);
  log.Clear();
  EXPECT_FALSE(module->ToCalculate(services.get()));
  module->InitValues(services.get());
  module->UpdateBeforeClose(services.get());
  module->InfoDolaczonyZalacznik(child.get());
  // The attachment's services reach the library for this call only; afterwards the parent document
  // is the current one again, as the check below the second notification shows.
  EXPECT_EQ(log.LastServices(), child->WideView());
  module->InfoOdlaczonyZalacznik(child.get());
  EXPECT_EQ(module->GetPolaFormul_().get(), services.get());
  EXPECT_EQ(log.Text(), "225:0;226:0;227:0;222:0;223:0;");
}

}  // namespace
}  // namespace blankor::modules
