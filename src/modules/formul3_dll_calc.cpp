// The calculation run: binding the services, the module's calculation,
// formatting and information procedures, and the field functions with the
// questions they may ask the program.

#include "modules/field_function_registry.h"
#include "modules/formul3_dll.h"
#include "modules/guarded_call.h"
#include "modules/module_protocol.h"
#include "platform/codepage.h"
#include "platform/library_symbols.h"

namespace blankor::modules {

using namespace Qt::StringLiterals;

namespace {

// Gives a flag a value for a scope and puts the old one back when the scope
// ends, also when the module raised an error.
class TFlagScope {
 public:
  // The old value is copied into kept_ before the body overwrites the flag. Scopes nested on one
  // flag end in reverse order, so the outermost puts back the value found first. Copying is
  // deleted because a copy would restore the flag a second time.
  TFlagScope(bool& flag, bool value) : flag_(flag), kept_(flag) { flag_ = value; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;
  ~TFlagScope() { flag_ = kept_; }

 private:
  // A reference, not a copy: the flag must outlive the scope object, as the destructor writes
  // through it.
  bool& flag_;
  bool kept_;
};

// The question procedure the program offers a field function: it asks the
// bound procedure and hands its answer back.
intptr_t ProcPytanieDoProg(TClassProcPytanieDoProg classProc, int32_t id,
                           const void* pytanie) noexcept {
  // Starting at 0 gives a defined answer when no procedure is bound or the bound one writes
  // nothing.
  intptr_t odp = 0;
  if (classProc.Code != nullptr)
    classProc.Code(classProc.Data, id, pytanie, &odp);
  return odp;
}

const char16_t kEmptyParam[] = u"";

}  // namespace

// The view goes straight to the module's binding procedure and FPolaformul is left as it was. The
// local pointer keeps the view alive for the length of the call; without a view the module is not
// called.
void TFormul3DLL::StartObliczenia(IPolaFormulEx* APolaFormul) {
  if (FSetPolaFormul == nullptr)
    return;
  const IntfPtr<IInterface> view = ViewOf(APolaFormul);
  if (view)
    Guarded(FLibFileName, [&] { FSetPolaFormul(view.get(), false); });
}

// The document passed in is not looked at: the module is handed null whichever document was bound.
void TFormul3DLL::StopObliczenia(IPolaFormulEx*) {
  if (FSetPolaFormul != nullptr)
    Guarded(FLibFileName, [&] { FSetPolaFormul(nullptr, false); });
}

// The services' procedures are the module's code: nothing runs them while
// no library is loaded.
bool TFormul3DLL::ObliczPole(IPolaFormulEx* APolaFormul, uint16_t nrPola,
                             uint16_t nrPolaZmienianego, uint16_t& nrPolaDoObliczenia) {
  RequireLoaded();
  // Field 0 opens a run: it binds the document and refreshes the module's globals. Later fields
  // must name the document already bound, otherwise nothing is calculated and the result is false.
  if (nrPola == 0) {
    // Rebinding to another document must not set off the module's requests
    // for later work.
    const TFlagScope block(FTrwaBlokadaRozkazow,
                           FTrwaBlokadaRozkazow || APolaFormul != FPolaformul.get());
    // The comparison with FPolaformul above must come before this call, which changes the binding.
    // The flag stays up through the refresh below and falls at the end of this branch, so the
    // calculation procedure further down runs with the flag's earlier value.
    SetPolaFormul_(APolaFormul);
    OdswierzGlobalne(APolaFormul);
  } else if (APolaFormul != FPolaformul.get()) {
    // The out parameter is written on this path alone; otherwise the caller's value stays.
    nrPolaDoObliczenia = 0;
    return false;
  }
  // With no document bound there is no procedure to ask for, and that counts as success.
  if (!FPolaformul)
    return true;
  if (const auto proc = reinterpret_cast<TProcObliczenia>(FPolaformul->Get_ProcObliczenia())) {
    // Held in a local so that the services outlast the call that receives the plain pointer.
    const IntfPtr<IInterface> view = ServicesView();
    Guarded(FLibFileName, [&] { proc(nrPola, nrPolaZmienianego, view.get()); });
  }
  return true;
}

// Works on the bound document, not on the argument, so the caller has to bind first, as ObliczPole
// does.
void TFormul3DLL::OdswierzGlobalne(IPolaFormulEx*) {
  RequireLoaded();
  if (trwaOdswierzGlobalne || !FPolaformul)
    return;
  // Guards against re-entry: a refresh requested while the information procedure is still running
  // returns at the test above instead of recursing. The scope lowers the flag even when the call
  // throws.
  const TFlagScope running(trwaOdswierzGlobalne, true);
  if (const auto proc = reinterpret_cast<TProcInfo>(FPolaformul->Get_ProcInfo())) {
    const IntfPtr<IInterface> view = ServicesView();
    Guarded(FLibFileName, [&] { proc(40, view.get(), 0); });
  }
}

// Unlike ObliczPole this binds the document for whatever field number it gets. A null document is
// still passed on to the binding, then the method returns before its procedure is read through the
// pointer.
void TFormul3DLL::FormatujPole(IPolaFormulEx* APolaFormul, uint16_t nrPola,
                               uint16_t nrPolaZmienianego) {
  RequireLoaded();
  SetPolaFormul_(APolaFormul);
  if (APolaFormul == nullptr)
    return;
  if (const auto proc = reinterpret_cast<TProcFormatowanie>(APolaFormul->Get_ProcFormatowanie())) {
    const IntfPtr<IInterface> view = ServicesView();
    Guarded(FLibFileName, [&] { proc(nrPola, nrPolaZmienianego, view.get()); });
  }
}

// Only the lowest byte of the answer counts: 0x0102 gives mode 2.
uint8_t TFormul3DLL::TrybObliczen(IPolaFormulEx* APolaFormul) {
  SetPolaFormul_(APolaFormul);
  return static_cast<uint8_t>(DajParamServices(dp::CalcMode) & 0xFF);
}

bool TFormul3DLL::ToCalculate(IPolaFormulEx* APolaFormul) {
  SetPolaFormul_(APolaFormul);
  return AnswerNumber(DajParamServices(dp::ToCalculate)) != 0;
}

void TFormul3DLL::InitValues(IPolaFormulEx* APolaFormul) {
  SetPolaFormul_(APolaFormul);
  DajParamServices(dp::InitValues);
}

void TFormul3DLL::UpdateBeforeClose(IPolaFormulEx* APolaFormul) {
  SetPolaFormul_(APolaFormul);
  DajParamServices(dp::UpdateBeforeClose);
}

// The child's interface goes as it is: IPolaFormulEx begins with IPolaFormul.
void TFormul3DLL::InfoDolaczonyZalacznik(IPolaFormulEx* PolaFormulChild) {
  DajParam(PolaFormulChild, dp::ChildAttached, 0);
}

void TFormul3DLL::InfoOdlaczonyZalacznik(IPolaFormulEx* PolaFormulChild) {
  DajParam(PolaFormulChild, dp::ChildDetached, 0);
}

// The answer is an address in the module's code, so the result may be called only while the
// library stays loaded. An answer of 0 becomes a null procedure.
TProcObliczenia TFormul3DLL::ProcObliczenia() {
  return reinterpret_cast<TProcObliczenia>(DajParamServices(dp::ProcObliczenia));
}

TProcFormatowanie TFormul3DLL::ProcFormatowanie() {
  return reinterpret_cast<TProcFormatowanie>(DajParamServices(dp::ProcFormatowanie));
}

TProcInfo TFormul3DLL::ProcInfo() {
  return reinterpret_cast<TProcInfo>(DajParamServices(dp::ProcInfo));
}

// The UTF-8 copy of the name is a temporary that lives until the end of the full expression, long
// enough for the lookup.
TFunkcjaPola TFormul3DLL::ModuleFieldFunction(const QString& name) const {
  return reinterpret_cast<TFunkcjaPola>(platform::OwnSymbol(lib, name.toUtf8().constData()));
}

// The module's own symbol is looked up first, so a module can replace a program function of the
// same name. Null means that the field names no function or that neither place knows it.
TFunkcjaPola TFormul3DLL::DajFunkcjePola(IPolaFormulEx* APolaFormul, uint16_t nrPola) {
  SetPolaFormul_(APolaFormul);
  const QString name = ServicesText(dp::FieldFunction, FieldArgument(nrPola));
  if (name.isEmpty())
    return nullptr;
  if (const TFunkcjaPola own = ModuleFieldFunction(name))
    return own;
  return FindFieldFunction(name);
}

void TFormul3DLL::UruchomFunkcjePola(IPolaFormulEx* APolaFormul, uint16_t nrPola,
                                     uintptr_t AParentWindowHandle) {
  // Stored before the function runs, because AnswerQuestion reads it when the function asks
  // "GFWH".
  FParentWindowHandle = AParentWindowHandle;
  SetPolaFormul_(APolaFormul);
  const TFunkcjaPola function = DajFunkcjePola(APolaFormul, nrPola);
  if (function == nullptr)
    return;
  // Pairs the answering procedure with this object, which comes back as self. FModeW picks the
  // variant that decodes the question in the module's own character width.
  const TClassProcPytanieDoProg classProc{
      FModeW ? &ClassProcPytanieDoProgW : &ClassProcPytanieDoProgA, this};
  Guarded(FLibFileName, [&] { function(&ProcPytanieDoProg, classProc, 0, nrPola, kEmptyParam); });
}

// Runs while module code is on the stack, so no exception may leave it. The answer is zeroed
// first, and a null question, an unknown one or a failure while reading therefore all give 0.
void TFormul3DLL::AnswerQuestion(const void* self, const void* pytanie, bool wide,
                                 intptr_t* odp) noexcept {
  if (odp == nullptr)
    return;
  *odp = 0;
  if (pytanie == nullptr)
    return;
  try {
    // Both readings run to the terminating zero, since the module passes no length.
    const QString question =
        wide ? QString::fromUtf16(static_cast<const char16_t*>(pytanie))
             : platform::FromAnsi(QByteArrayView(static_cast<const char*>(pytanie)));
    const auto* module = static_cast<const TFormul3DLL*>(self);
    if (question == u"DPF"_s || question == u"GPF"_s)
      *odp = reinterpret_cast<intptr_t>(module->ServicesView().get());
    else if (question == u"GFWH"_s)
      *odp = static_cast<intptr_t>(module->FParentWindowHandle);
  } catch (...) {
    // A question the program cannot read is answered 0.
  }
}

// Static, so it fits a plain procedure pointer; the object arrives as self and the text is read as
// UTF-16.
void TFormul3DLL::ClassProcPytanieDoProgW(void* self, int32_t, const void* pytanie,
                                          intptr_t* odp) noexcept {
  AnswerQuestion(self, pytanie, true, odp);
}

void TFormul3DLL::ClassProcPytanieDoProgA(void* self, int32_t, const void* pytanie,
                                          intptr_t* odp) noexcept {
  AnswerQuestion(self, pytanie, false, odp);
}

}  // namespace blankor::modules
