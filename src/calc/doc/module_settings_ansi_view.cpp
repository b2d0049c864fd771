/*
 * Serves the settings to modules that exchange Windows-1250 texts by passing each call on to the
 * wide settings object. Values without text go through untouched; texts are decoded on the way in
 * and encoded on the way out, so the wide accessors do the storing and their side effects happen
 * for both kinds of module. The view's own state is two byte buffers, which back the pointers
 * handed out for alias and bufTx.
 */
#include "calc/doc/module_settings_ansi_view.h"

#include "calc/doc/module_settings.h"
#include "calc/doc/services_support.h"

namespace blankor::calc {

namespace {

// The size goes along explicitly, so a zero byte inside the text does not end it.
TShortString ShortOf(const QString& text) {
  const QByteArray ansi = platform::ToAnsi(text);
  return TShortString::From(std::string_view(ansi.constData(), static_cast<size_t>(ansi.size())));
}

// The copy stays with the view until the property is read again.
const char* Held(QByteArray& copy, const char16_t* text) {
  // A null text is converted as an empty one, and QByteArray::constData does not answer null, so
  // the module gets a terminated string either way.
  copy = platform::ToAnsi(text == nullptr ? QString() : platform::FromWide(text));
  return copy.constData();
}

}  // namespace

HRESULT TRObjectPolaFormulA_view::QueryInterface(const TGUID& iid, void** obj) noexcept {
  return FWide.QueryInterface(iid, obj);
}

// The view is a member of the settings object, so a count of its own could not keep that object
// alive.
int32_t TRObjectPolaFormulA_view::_AddRef() noexcept {
  return FWide._AddRef();
}

int32_t TRObjectPolaFormulA_view::_Release() noexcept {
  return FWide._Release();
}

// Goes through the wide accessors, not the fields: (uint8_t, dokladnoscKwot) yields a setter that
// calls FWide.Set_dokladnoscKwot, which has work of its own to do.
#define BLANKOR_MODULE_SETTINGS_A_FORWARD(Type, Name)              \
  Type TRObjectPolaFormulA_view::Get_##Name() noexcept {           \
    return FWide.Get_##Name();                                     \
  }                                                                \
  void TRObjectPolaFormulA_view::Set_##Name(Type Value) noexcept { \
    FWide.Set_##Name(Value);                                       \
  }
BLANKOR_MODULE_SETTINGS_PLAIN_PROPERTIES(BLANKOR_MODULE_SETTINGS_A_FORWARD)
BLANKOR_MODULE_SETTINGS_TEXTLESS_PROPERTIES(BLANKOR_MODULE_SETTINGS_A_FORWARD)
#undef BLANKOR_MODULE_SETTINGS_A_FORWARD

const char* TRObjectPolaFormulA_view::Get_alias() noexcept {
  // alias and bufTx have separate buffers, so reading one leaves the other's pointer valid.
  return ForModule<const char*>("", [&] { return Held(FAlias, FWide.Get_alias()); });
}

void TRObjectPolaFormulA_view::Set_alias(const char* Value) noexcept {
  ForModule([&] { FWide.Set_alias(W(FromAnsiText(Value))); });
}

const char* TRObjectPolaFormulA_view::Get_bufTx() noexcept {
  return ForModule<const char*>("", [&] { return Held(FBufTx, FWide.Get_bufTx()); });
}

void TRObjectPolaFormulA_view::Set_bufTx(const char* Value) noexcept {
  ForModule([&] { FWide.Set_bufTx(W(FromAnsiText(Value))); });
}

TShortString TRObjectPolaFormulA_view::Get_formatDaty() noexcept {
  return ForModule(TShortString(), [&] { return ToShort(FWide.Get_formatDaty()); });
}

void TRObjectPolaFormulA_view::Set_formatDaty(const TShortString& Value) noexcept {
  ForModule([&] { FWide.Set_formatDaty(W(FromShort(Value))); });
}

TShortString TRObjectPolaFormulA_view::Get_formatDatyFormul() noexcept {
  return ForModule(TShortString(), [&] { return ToShort(FWide.Get_formatDatyFormul()); });
}

void TRObjectPolaFormulA_view::Set_formatDatyFormul(const TShortString& Value) noexcept {
  ForModule([&] { FWide.Set_formatDatyFormul(W(FromShort(Value))); });
}

// A character the code page cannot hold reads as none.
char TRObjectPolaFormulA_view::Get_separatorDaty() noexcept {
  return ForModule('\0', [&] {
    const QByteArray ansi = platform::ToAnsi(QString(QChar(FWide.Get_separatorDaty())));
    // An empty or longer conversion has no single byte to answer.
    return ansi.size() == 1 ? ansi[0] : '\0';
  });
}

void TRObjectPolaFormulA_view::Set_separatorDaty(char Value) noexcept {
  ForModule([&] {
    // The view has length 1 because Value is a lone character without a terminator.
    const QString wide = platform::FromAnsi(QByteArrayView(&Value, 1));
    FWide.Set_separatorDaty(wide.isEmpty() ? char16_t{0} : wide[0].unicode());
  });
}

TShortString TRObjectPolaFormulA_view::Get_znakDziesietny() noexcept {
  return ForModule(TShortString(), [&] { return ShortOf(FWide.ZnakDziesietny()); });
}

void TRObjectPolaFormulA_view::Set_znakDziesietny(const TShortString& Value) noexcept {
  ForModule([&] { FWide.Set_znakDziesietny(W(FromShort(Value))); });
}

TShortString TRObjectPolaFormulA_view::Get_znakTysiecy() noexcept {
  // ZnakTysiecy tells an empty sign from a null character by length, which ShortOf passes on.
  return ForModule(TShortString(), [&] { return ShortOf(FWide.ZnakTysiecy()); });
}

void TRObjectPolaFormulA_view::Set_znakTysiecy(const TShortString& Value) noexcept {
  ForModule([&] { FWide.Set_znakTysiecy(W(FromShort(Value))); });
}

}  // namespace blankor::calc
