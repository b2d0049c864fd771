/*
 * Implements the module's root object, which registers form definitions, makes sets of forms, and
 * keeps the footer, the host's event sinks and the dialogs' owner window. Two entry tables serve
 * two generations of the interface on one root; the later one reuses the earlier one's entries,
 * except that it makes sets of later versions and adds events. The window handle is shared by the
 * process, while the flag telling who made the window belongs to each root.
 */
#include "print/objects/main_objects.h"

#include <QFileInfo>

#include "print/objects/application_window.h"
#include "print/objects/boundary_values.h"
#include "print/objects/print_exports.h"
#include "print/objects/set_forms.h"

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;

// Starts from the program's settings and replaces only the date and time patterns, so 5 March 2024
// is written "05-03-2024". Minutes are "nn" because "mm" is the month.
platform::TFormatSettings DayMonthYearSettings() {
  platform::TFormatSettings settings = platform::FormatSettings();
  settings.ShortDateFormat = u"dd-mm-yyyy"_s;
  settings.DateSeparator = u'-';
  settings.ShortTimeFormat = u"hh:nn:ss"_s;
  settings.TimeSeparator = u':';
  return settings;
}

template <class I, class T>
I* HandedOut(T* object) {
  I* intf = object;
  intf->_AddRef();
  return intf;
}

}  // namespace

HRESULT TFormsFooter::Get_Text(BSTR* Value) noexcept {
  return StatusOf(Value, [&] { PutText(Value, FText); });
}

HRESULT TFormsFooter::Set_Text(const char16_t* Value) noexcept {
  return StatusOf([&] { FText = TextOf(Value); });
}

TMain_ver1_0::TMain_ver1_0() : Implements(nullptr), FS_(DayMonthYearSettings()) {}

TMain_ver1_0::~TMain_ver1_0() {
  // A handle this root did not make is reset to 0. A window it made lasts until the application
  // ends, so that handle stays.
  if (!FAppHandleCreated)
    SetApplicationWindowHandle(0);
  ForgetExportedRoot(this);
}

TSetForms_ver1_0* TMain_ver1_0::NewSet(TObjectVersion Version) {
  TSetForms_ver1_0* set = core::New<TSetForms_ver1_0>(this, Version);
  // SetFooterText switches the footer on even for an empty text, so it is called only once the
  // host has asked for the footer object. TFormsFooter's own setter merely stores the text; it is
  // passed on here, when a set is made.
  if (FFormsFooter)
    set->VCLFormuls().SetFooterText(FFormsFooter->Text());
  return set;
}

int32_t TMain_ver1_0::RegisterFromData(const QString& Data) {
  return FFormDefs.RegisterFromText(Data);
}

// The pointer leads into the kept string and holds until the same member is overwritten. Symbols
// and versions have separate members, so the host may use one of each together, but asking for
// symbol 1 ends the pointer to symbol 0.
const char16_t* TMain_ver1_0::Keep(QString& kept, const QString& text) {
  kept = text;
  return reinterpret_cast<const char16_t*>(kept.utf16());
}

const char16_t* TMain_ver1_0::FormDefinitionSymbols(int32_t Index) {
  // An index outside the register gives an empty text, not a null pointer.
  return Keep(FLastDefinitionSymbol, FFormDefs.Symbol(Index));
}

const char16_t* TMain_ver1_0::FormDefinitionVersions(int32_t Index) {
  return Keep(FLastDefinitionVersion, FFormDefs.Version(Index));
}

uintptr_t TMain_ver1_0::ApplicationHandle() const {
  return ApplicationWindowHandle();
}

void TMain_ver1_0::SetApplicationHandle(uintptr_t Value) {
  // Setting the current handle again is no error, even when the module made the window itself.
  if (Value == ApplicationWindowHandle())
    return;
  // Once this root has made its own window, another handle is refused and logged, and the old one
  // stays in force.
  if (FAppHandleCreated) {
    AddError(4);
    return;
  }
  SetApplicationWindowHandle(Value);
}

void TMain_ver1_0::EnsureApplicationHandle() {
  // A handle that is already there is used as it is, and the flag stays false, so the host may
  // still replace it.
  if (ApplicationWindowHandle() != 0)
    return;
  CreateOwnApplicationWindow();
  FAppHandleCreated = true;
}

TFormsFooter* TMain_ver1_0::FormsFooter() {
  // Made on first request; from then on NewSet passes a footer text to each new set.
  if (!FFormsFooter)
    FFormsFooter = core::New<TFormsFooter>();
  return FFormsFooter.get();
}

void TMain_ver1_0::SetEvents(IFeedBack* Value) {
  FEvents = Value;
  // A plain IFeedBack cannot serve as IMainEvents_v1_1, so Get_Events answers null after this
  // call.
  FMainEvents = nullptr;
}

void TMain_ver1_0::SetMainEvents(IMainEvents_v1_1* Value) {
  // One sink fills both members; null clears both.
  FEvents = Value;
  FMainEvents = Value;
}

HRESULT TMain_ver1_1::QueryInterface(const TGUID& iid, void** obj) noexcept {
  // The later interface is answered from MainForHost(), not from this object directly; other
  // interfaces take the base lookup.
  if (iid == IMain_ver1_1::IID) {
    *obj = HandedOut<IMain_ver1_1>(MainForHost());
    return S_OK;
  }
  return TMain_ver1_0::QueryInterface(iid, obj);
}

// Entries of both tables. A definition file registers nothing: definitions
// reach the module as texts only.

TMain_ver1_0& TMainEntries_ver1_0::Main() {
  // Valid only because the table is a base of the root object; it must not be instantiated on its
  // own.
  return static_cast<TMain_ver1_0&>(*this);
}

ISetForms_ver1_0* TMainEntries_ver1_0::NewSetForms() {
  return HandedOut<ISetForms_ver1_0>(Main().NewSet(TObjectVersion::v1_0));
}

int32_t TMainEntries_ver1_0::RegisterFormsDefinitionsFromFile(const char16_t*) {
  return 0;
}

int32_t TMainEntries_ver1_0::RegisterFormsDefinitionsFromData(const char16_t* Data) {
  // Counts new entries only: a text with two new definitions gives 2, and the same text again
  // gives 0.
  return Main().RegisterFromData(TextOf(Data));
}

int32_t TMainEntries_ver1_0::FormDefinitionCount() {
  return static_cast<int32_t>(Main().FormDefs().Count());
}

HRESULT TMainEntries_ver1_0::Get_FormDefinitionSymbols(int32_t Index,
                                                       const char16_t** Value) noexcept {
  return StatusOf(Value, [&] { *Value = Main().FormDefinitionSymbols(Index); });
}

HRESULT TMainEntries_ver1_0::Get_ApplicationHandle(uintptr_t* Value) noexcept {
  return StatusOf(Value, [&] { *Value = Main().ApplicationHandle(); });
}

HRESULT TMainEntries_ver1_0::Set_ApplicationHandle(uintptr_t Value) noexcept {
  return StatusOf([&] { Main().SetApplicationHandle(Value); });
}

HRESULT TMainEntries_ver1_0::Get_FormsFooter(IFormsFooter** Value) noexcept {
  return StatusOf(Value, [&] { *Value = HandedOut<IFormsFooter>(Main().FormsFooter()); });
}

TMain_ver1_0& TMainEntries_ver1_2::Main() {
  return static_cast<TMain_ver1_0&>(*this);
}

ISetForms_ver1_1* TMainEntries_ver1_2::NewSetForms() {
  return HandedOut<ISetForms_ver1_1>(Main().NewSet(TObjectVersion::v1_1));
}

int32_t TMainEntries_ver1_2::RegisterFormsDefinitionsFromFile(const char16_t* FileName) {
  // The qualified name calls the first table's entry without virtual dispatch, so both tables
  // share one implementation. The entries below do the same.
  return Main().TMainEntries_ver1_0::RegisterFormsDefinitionsFromFile(FileName);
}

int32_t TMainEntries_ver1_2::RegisterFormsDefinitionsFromData(const char16_t* Data) {
  return Main().TMainEntries_ver1_0::RegisterFormsDefinitionsFromData(Data);
}

int32_t TMainEntries_ver1_2::FormDefinitionCount() {
  return Main().TMainEntries_ver1_0::FormDefinitionCount();
}

HRESULT TMainEntries_ver1_2::Get_FormDefinitionSymbols(int32_t Index,
                                                       const char16_t** Value) noexcept {
  return Main().TMainEntries_ver1_0::Get_FormDefinitionSymbols(Index, Value);
}

HRESULT TMainEntries_ver1_2::Get_ApplicationHandle(uintptr_t* Value) noexcept {
  return Main().TMainEntries_ver1_0::Get_ApplicationHandle(Value);
}

HRESULT TMainEntries_ver1_2::Set_ApplicationHandle(uintptr_t Value) noexcept {
  return Main().TMainEntries_ver1_0::Set_ApplicationHandle(Value);
}

HRESULT TMainEntries_ver1_2::Get_FormsFooter(IFormsFooter** Value) noexcept {
  return Main().TMainEntries_ver1_0::Get_FormsFooter(Value);
}

HRESULT TMainEntries_ver1_2::Get_Events(IMainEvents_v1_1** Value) noexcept {
  return StatusOf(Value, [&] {
    IMainEvents_v1_1* events = Main().MainEvents();
    // Having no sink is a normal state: the host then gets null with S_OK.
    if (events != nullptr)
      events->_AddRef();
    *Value = events;
  });
}

HRESULT TMainEntries_ver1_2::Set_Events(IMainEvents_v1_1* Value) noexcept {
  return StatusOf([&] { Main().SetMainEvents(Value); });
}

ISetForms_ver1_2* TMainEntries_ver1_2::NewSetForms_ver1_2() {
  // NewSetForms of this table makes v1_1 sets, so a host that needs v1_2 has to call this entry.
  return HandedOut<ISetForms_ver1_2>(Main().NewSet(TObjectVersion::v1_2));
}

}  // namespace blankor::print
