/*
 * Makes the forms and print windows of a set and finds the definitions its engine needs. A form
 * starts as an empty XML document that the set's own engine manager loads; during the load the
 * manager calls back into the set for the definition, which comes from the root's register or,
 * when it is missing there, from the host asked to register it. Both entry classes are bases of
 * the one set object, so forms made through either interface land in the same engine. The set's
 * version decides which interfaces it answers to and which window the first interface gives.
 */
#include "print/objects/set_forms.h"

#include <exception>

#include "formdef/forms/formul_data.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"
#include "platform/wide_text.h"
#include "print/frame/print_window.h"
#include "print/objects/form_objects.h"

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;

// Passes through the engine's load, which keeps its own failures, to the
// host that called NewForm.
class EHostRefusedDefinition : public std::exception {
 public:
  explicit EHostRefusedDefinition(const QString& symbol)
      : FText(u"Program nadrzędny nie przekazał definicji formularza %1."_s.arg(symbol).toUtf8()) {}
  const char* what() const noexcept override { return FText.constData(); }

 private:
  // Holds the UTF-8 bytes behind what(); a temporary made there would be gone before the caller
  // could read it.
  QByteArray FText;
};

// A new window of the set, with one reference for the caller.
template <class Window, class I>
I* NewWindow(TSetForms_ver1_0& set) {
  I* window = core::New<Window>(&set);
  window->_AddRef();
  return window;
}

}  // namespace

TSetForms_ver1_0::TSetForms_ver1_0(TMain_ver1_0* AMain, TObjectVersion AVersion)
    : Implements(AMain),
      FMain(AMain),
      FVersion(AVersion),
      FVCLFormuls(std::make_unique<TGorv2VCLFormuls>()) {
  // The callback captures this. The manager that holds it is owned by the set, so the two go
  // together.
  FVCLFormuls->OnGetFormulDefinition = [this](TGorv2VCLFormuls*, const QString& DefFormulSymbol,
                                              const QString& DefFormulVersion,
                                              formdef::TGorv2FormulDefinition*& FormulDefinition) {
    FormulDefinition = DoGetFormulDefinition(DefFormulSymbol, DefFormulVersion);
  };
}

TSetForms_ver1_0::~TSetForms_ver1_0() = default;

HRESULT TSetForms_ver1_0::QueryInterface(const TGUID& iid, void** obj) noexcept {
  ISetForms_ver1_2* later = this;
  // Of the two later interfaces a 1.1 set answers to ISetForms_ver1_1 alone and a 1.2 set to both;
  // a 1.0 set leaves both to the base. Both identifiers get the same pointer, so ISetForms_ver1_2
  // has to begin with the entries of ISetForms_ver1_1.
  if ((iid == ISetForms_ver1_1::IID && FVersion != TObjectVersion::v1_0) ||
      (iid == ISetForms_ver1_2::IID && FVersion == TObjectVersion::v1_2)) {
    later->_AddRef();
    *obj = later;
    return S_OK;
  }
  return Implements::QueryInterface(iid, obj);
}

void TSetForms_ver1_0::AskHostToRegister(const QString& AFormSymbol) {
  IFeedBack* events = FMain->FeedBackIntf();
  if (events == nullptr)
    return;
  // Only a negative answer counts as a refusal. Any other answer does not prove that the form was
  // registered, so the callers search the register again.
  if (events->RegisterFormDefinition(FMain->MainForHost(),
                                     reinterpret_cast<const char16_t*>(AFormSymbol.utf16())) < 0)
    throw EHostRefusedDefinition(AFormSymbol);
}

qsizetype TSetForms_ver1_0::FindDefinitionEntry(const QString& AFormSymbol) {
  qsizetype entry = FMain->FormDefs().IndexOfSymbol(AFormSymbol);
  if (entry < 0 && FMain->FeedBackIntf() != nullptr) {
    AskHostToRegister(AFormSymbol);
    entry = FMain->FormDefs().IndexOfSymbol(AFormSymbol);
  }
  return entry;
}

IntfPtr<TForm_ver1_0> TSetForms_ver1_0::NewForm(const QString& AFormSymbol) {
  const qsizetype entry = FindDefinitionEntry(AFormSymbol);
  if (entry < 0)
    return nullptr;
  IntfPtr<TForm_ver1_0> form = core::New<TForm_ver1_0>(this, AFormSymbol);
  platform::TStringList lines;
  // The form's ID is written into the document, and it is the key by which the loaded document is
  // found below and removed again on failure.
  lines.SetText(formdef::EmptyDocDataXML(form->ID(), AFormSymbol, FMain->FormDefs().Version(entry),
                                         {}, {}, {}, {}));
  formdef::TGorv2Formuls& engine = *FVCLFormuls->Formuls();
  // Cleared first, so that the errors read after the load belong to this document and not to an
  // earlier one.
  engine.ErrorsList().clear();
  const bool loaded = FVCLFormuls->LoadFromStrings(lines);
  // A copy, so that adding the document's own errors does not lengthen the engine's list.
  QStringList errors = engine.ErrorsList();
  // The engine keeps a document whose definition it could not have, with the
  // reason in the document; such a document prints nothing.
  formdef::TGorv2FormulData* document = FVCLFormuls->FormulDataByID(form->ID());
  if (document != nullptr)
    errors += document->ErrorsList();
  for (const QString& error : errors)
    AddError(3, {error});
  if (loaded && document != nullptr && document->FormulDefinition() != nullptr)
    return form;
  // Without this the failed document would stay in the set with no form to stand for it. The form
  // object itself goes with its IntfPtr.
  if (document != nullptr)
    engine.FormulDataRemove(form->ID());
  return nullptr;
}

formdef::TGorv2FormulDefinition* TSetForms_ver1_0::FindRegisteredDefinition(
    const QString& DefFormulSymbol, const QString& DefFormulVersion, bool& found) {
  const TRFormsDefs* defs = FMain->FormDefs().Find(DefFormulSymbol, DefFormulVersion);
  // Tells a form that is not registered from one whose data gives no definition: an entry of
  // another data type sets found to true and still answers null.
  found = defs != nullptr;
  if (defs == nullptr || defs->DataType != TFormDefinitionDataType::fddt_Gorv2XMLString)
    return nullptr;
  return LoadDefinitionFromXMLString(defs->Data, DefFormulSymbol, DefFormulVersion);
}

formdef::TGorv2FormulDefinition* TSetForms_ver1_0::DoGetFormulDefinition(
    const QString& DefFormulSymbol, const QString& DefFormulVersion) {
  if (FMain == nullptr)
    return nullptr;
  bool found = false;
  formdef::TGorv2FormulDefinition* definition =
      FindRegisteredDefinition(DefFormulSymbol, DefFormulVersion, found);
  // The host is asked only when the register has no entry for this symbol and version. An entry
  // that is there but yields no definition is not asked for again.
  if (!found && FMain->FeedBackIntf() != nullptr) {
    AskHostToRegister(DefFormulSymbol);
    definition = FindRegisteredDefinition(DefFormulSymbol, DefFormulVersion, found);
  }
  return definition;
}

TSetForms_ver1_0& TSetFormsEntries_ver1_0::Set() {
  // The cast needs the object to be a TSetForms_ver1_0; an entries object standing alone would
  // break it.
  return static_cast<TSetForms_ver1_0&>(*this);
}

IForm_ver1_0* TSetFormsEntries_ver1_0::NewForm(const char16_t* AFormSymbol) {
  // The qualified name reaches the other entries class directly. A plain NewForm would find the
  // set's own one, which takes a QString and hides both entries.
  IForm_ver1_1* form = Set().TSetFormsEntries_ver1_2::NewForm(AFormSymbol);
  return form;
}

IPrintWindow_ver1_0* TSetFormsEntries_ver1_0::NewPrintWindow() {
  // Only a 1.0 set gives the 1.0 window; a 1.2 set asked through this interface gives the 1.1
  // window, just as a 1.1 set does.
  if (Set().Version() == TObjectVersion::v1_0)
    return NewWindow<TFormPrintWindow_ver1_0, IPrintWindow_ver1_0>(Set());
  return NewWindow<TFormPrintWindow_ver1_1, IPrintWindow_ver1_0>(Set());
}

TSetForms_ver1_0& TSetFormsEntries_ver1_2::Set() {
  return static_cast<TSetForms_ver1_0&>(*this);
}

IForm_ver1_1* TSetFormsEntries_ver1_2::NewForm(const char16_t* AFormSymbol) {
  // Detach hands the form's reference to the caller, who has to release it; an IntfPtr left
  // holding it would drop it on return.
  return Set().NewForm(platform::FromWide(AFormSymbol)).Detach();
}

IPrintWindow_ver1_1* TSetFormsEntries_ver1_2::NewPrintWindow() {
  // This window and the two below are made as IPrintWindow_ver1_3 and narrowed on return, so the
  // class made here, not the pointer's type, sets them apart.
  return NewWindow<TFormPrintWindow_ver1_1, IPrintWindow_ver1_3>(Set());
}

IPrintWindow_ver1_2* TSetFormsEntries_ver1_2::NewPrintWindow_ver1_2() {
  return NewWindow<TFormPrintWindow_ver1_2, IPrintWindow_ver1_3>(Set());
}

IPrintWindow_ver1_3* TSetFormsEntries_ver1_2::NewPrintWindow_ver1_3() {
  return NewWindow<TFormPrintWindow_ver1_3, IPrintWindow_ver1_3>(Set());
}

}  // namespace blankor::print
