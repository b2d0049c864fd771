// tRObject_implement: the print-state object a form module keeps its drawing
// state in while it draws a page. A passive property bag, seen by a wide
// module as IRObject and by a single-byte one as IRObjectA.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <QByteArray>
#include <QString>

#include <blankor/robject.h>

#include "core/objects/interfaced_object.h"

namespace blankor::modules {

// The properties held alike for both text kinds, as (type, name).
#define BLANKOR_PRINT_STATE_PLAIN_PROPERTIES(X) \
  X(bool, bezBlokady)                           \
  X(bool, blokadaRysowania)                     \
  X(uintptr_t, bufGlobal)                       \
  X(pBufNr, bufNr)                              \
  X(TClassProcDlaDLL, classProc)                \
  X(uint8_t, coIlePetla)                        \
  X(bool, czyLiczenie)                          \
  X(bool, czyMnozenie)                          \
  X(bool, czySzukaniePola)                      \
  X(bool, czySzukaniePoleWgPoz)                 \
  X(uintptr_t, DCIn)                            \
  X(uintptr_t, DCOut)                           \
  X(uint8_t, dokl)                              \
  X(void*, exportProc)                          \
  X(int32_t, grPodstawowa_kratka)               \
  X(int32_t, grPodstawowa_kreski)               \
  X(uint16_t, ilePol)                           \
  X(bool, jestPole)                             \
  X(int16_t, kt)                                \
  X(int32_t, licznikPetliMessage)               \
  X(int32_t, maxKolorow)                        \
  X(uint8_t, maxLin)                            \
  X(uint16_t, maxPol)                           \
  X(int32_t, maxX)                              \
  X(int32_t, maxY)                              \
  X(int32_t, minX)                              \
  X(int32_t, minY)                              \
  X(uint8_t, nrKoloru)                          \
  X(uint8_t, nrKoloruBrush)                     \
  X(uint8_t, nrKoloruGlownego_kratki)           \
  X(uint8_t, nrKoloruGlownego_kreski)           \
  X(uint8_t, nrKoloruGlownego_napisow)          \
  X(uint8_t, nrKoloruGlownego_ramki)            \
  X(uint16_t, nrPolaDoOdsw)                     \
  X(uint16_t, nrStronicy)                       \
  X(bool, obcGr)                                \
  X(bool, odstepPrzedGroszami)                  \
  X(int32_t, param)                             \
  X(int32_t, przesX)                            \
  X(uint8_t, rodzajPola)                        \
  X(TRect_, rysRect)                            \
  X(tSkladnikiDaty, skladDaty)                  \
  X(int32_t, strKodowa)                         \
  X(int32_t, strKodowaFont)                     \
  X(uint16_t, stylBrush)                        \
  X(int32_t, szerStopki)                        \
  X(TPoint_, szukanaPoz)                        \
  X(uint16_t, szukanyNumerPola)                 \
  X(uint8_t, szukanyPodnumer)                   \
  X(pTabKolor, tabKolor)                        \
  X(uintptr_t, tekstDlaPola)                    \
  X(bool, tworzListeNumerowPol)                 \
  X(bool, tworzListeSekcji)                     \
  X(bool, tworzListeSymboli)                    \
  X(tTypPola, typPola)                          \
  X(uint8_t, wersjaDIG)                         \
  X(uintptr_t, wnd)                             \
  X(bool, zakonczRys)                           \
  X(long double, zaokr)

// The text and character properties, whose reads differ between the sides.
enum class RObjectText { bufTx, bufTxGr, nPlFont, nPlfont2, dlaSekcji, trescStopki, count };
// In both enumerations `count` is no property but the number of entries before it, here 2 and for
// the texts 6. It sizes the arrays below, so new properties go in front of it.
enum class RObjectChar { separatorDaty, znakDec, count };

// Position of a property in its array; nPlFont gives 2. It is constexpr because the array sizes
// are computed with it too. The arrays are indexed without a range check, so `count` must not be
// passed as a property.
template <class Property>
constexpr std::size_t Index(Property property) {
  return static_cast<std::size_t>(property);
}

// The two interfaces declare the reads of texts and characters with one name
// and different result types; these sides give each read a name of its own.
class RObjectWideSide : public IRObject {
 protected:
  // The address goes straight to the module, so an implementation must answer with storage that
  // outlives the call, not with a temporary.
  virtual const char16_t* WideText(RObjectText property) noexcept = 0;
  // Not const, unlike the texts: the module writes the font name through this pointer.
  virtual char16_t* WideFontBuffer() noexcept = 0;
  virtual char16_t WideChar(RObjectChar property) noexcept = 0;

 private:
  // Private and final: calls arrive through IRObject, and a derived class can change the answers
  // only through the three functions above.
  const char16_t* Get_bufTx() noexcept final { return WideText(RObjectText::bufTx); }
  const char16_t* Get_bufTxGr() noexcept final { return WideText(RObjectText::bufTxGr); }
  char16_t* Get_czcionka() noexcept final { return WideFontBuffer(); }
  const char16_t* Get_dlaSekcji() noexcept final { return WideText(RObjectText::dlaSekcji); }
  const char16_t* Get_nPlFont() noexcept final { return WideText(RObjectText::nPlFont); }
  const char16_t* Get_nPlfont2() noexcept final { return WideText(RObjectText::nPlfont2); }
  char16_t Get_separatorDaty() noexcept final { return WideChar(RObjectChar::separatorDaty); }
  const char16_t* Get_trescStopki() noexcept final { return WideText(RObjectText::trescStopki); }
  char16_t Get_znakDec() noexcept final { return WideChar(RObjectChar::znakDec); }
};

// This has to be a class apart from the wide side, because C++ does not let one class declare two
// functions that differ only in their result type. Each side settles its own Get_ functions, and
// the class deriving from both implements the differently named ones.
class RObjectAnsiSide : public IRObjectA {
 protected:
  virtual const char* AnsiText(RObjectText property) noexcept = 0;
  virtual char* AnsiFontBuffer() noexcept = 0;
  // Has no stored char behind it: the answer is converted from the wide character at each read.
  virtual char AnsiChar(RObjectChar property) noexcept = 0;

 private:
  const char* Get_bufTx() noexcept final { return AnsiText(RObjectText::bufTx); }
  const char* Get_bufTxGr() noexcept final { return AnsiText(RObjectText::bufTxGr); }
  char* Get_czcionka() noexcept final { return AnsiFontBuffer(); }
  const char* Get_dlaSekcji() noexcept final { return AnsiText(RObjectText::dlaSekcji); }
  const char* Get_nPlFont() noexcept final { return AnsiText(RObjectText::nPlFont); }
  const char* Get_nPlfont2() noexcept final { return AnsiText(RObjectText::nPlfont2); }
  char Get_separatorDaty() noexcept final { return AnsiChar(RObjectChar::separatorDaty); }
  const char* Get_trescStopki() noexcept final { return AnsiText(RObjectText::trescStopki); }
  char Get_znakDec() noexcept final { return AnsiChar(RObjectChar::znakDec); }
};

// Both interfaces work on one set of fields, so a number, a flag or a text such as bufTx written
// through one side can be read through the other. The exceptions are the two font buffers, which
// are separate, and dlaSekcji and trescStopki, whose wide and single-byte values are independent.
// The object interprets nothing it holds: it stores, converts between the text kinds and counts
// references to the string list.
class tRObject_implement
    : public core::Implements<core::TKemoLibInterfacedObject, RObjectWideSide, RObjectAnsiSide> {
 public:
  // Room of each font-name buffer, terminating zero included.
  static constexpr std::size_t kFontBufferBytes = 50;

  // Registers the object, so that OwnObject can recognise it from here on.
  tRObject_implement();

  // The program's own print object behind an interface a module hands back;
  // null for any other object, which is never read.
  static tRObject_implement* OwnObject(const IInterface* intf);

// One entry of the property list becomes a getter and a setter over a field: X(uint16_t, maxPol)
// gives Get_maxPol, Set_maxPol and F_maxPol. Values are copied as they are, so for a pointer such
// as exportProc only the address is kept and nothing is freed.
#define BLANKOR_PRINT_STATE_ACCESSORS(Type, Name) \
  Type Get_##Name() noexcept override {           \
    return F_##Name;                              \
  }                                               \
  void Set_##Name(Type Value) noexcept override { \
    F_##Name = Value;                             \
  }
  // Where both interfaces declare a function with the same signature, this one override serves
  // both, which is why only properties of equal type on both sides belong in the list.
  BLANKOR_PRINT_STATE_PLAIN_PROPERTIES(BLANKOR_PRINT_STATE_ACCESSORS)
#undef BLANKOR_PRINT_STATE_ACCESSORS

  // Reads hand out a reference of their own.
  IStringListForModules* Get_listaSw() noexcept override;
  // Takes a reference of its own and gives up the one held before; null just clears the list.
  void Set_listaSw(IStringListForModules* Value) noexcept override;

  // The setters need no side classes: char16_t and char parameters make them ordinary overloads,
  // so both sets can stand here together.
  void Set_bufTx(const char16_t* Value) noexcept override {
    SetWide(RObjectText::bufTx, Value);
  }
  void Set_bufTxGr(const char16_t* Value) noexcept override {
    SetWide(RObjectText::bufTxGr, Value);
  }
  void Set_nPlFont(const char16_t* Value) noexcept override {
    SetWide(RObjectText::nPlFont, Value);
  }
  void Set_nPlfont2(const char16_t* Value) noexcept override {
    SetWide(RObjectText::nPlfont2, Value);
  }
  void Set_dlaSekcji(const char16_t* Value) noexcept override {
    SetWide(RObjectText::dlaSekcji, Value);
  }
  void Set_trescStopki(const char16_t* Value) noexcept override {
    SetWide(RObjectText::trescStopki, Value);
  }
  // Stored in the one field both sides read; a single-byte module gets it converted.
  void Set_separatorDaty(char16_t Value) noexcept override {
    FChars[Index(RObjectChar::separatorDaty)] = Value;
  }
  void Set_znakDec(char16_t Value) noexcept override {
    FChars[Index(RObjectChar::znakDec)] = Value;
  }

  // This setter and the three after it convert to UTF-16 first, so a wide read afterwards sees the
  // same text.
  void Set_bufTx(const char* Value) noexcept override {
    SetFromAnsi(RObjectText::bufTx, Value);
  }
  void Set_bufTxGr(const char* Value) noexcept override {
    SetFromAnsi(RObjectText::bufTxGr, Value);
  }
  void Set_nPlFont(const char* Value) noexcept override {
    SetFromAnsi(RObjectText::nPlFont, Value);
  }
  void Set_nPlfont2(const char* Value) noexcept override {
    SetFromAnsi(RObjectText::nPlfont2, Value);
  }
  // From here the two independent texts: the bytes go only to the single-byte store, and the wide
  // value stays as it was.
  void Set_dlaSekcji(const char* Value) noexcept override {
    SetAnsiOnly(RObjectText::dlaSekcji, Value);
  }
  void Set_trescStopki(const char* Value) noexcept override {
    SetAnsiOnly(RObjectText::trescStopki, Value);
  }
  // Unlike the single-byte texts, the character is widened by its bare code, with no code page
  // conversion.
  void Set_separatorDaty(char Value) noexcept override {
    SetCharCode(RObjectChar::separatorDaty, Value);
  }
  void Set_znakDec(char Value) noexcept override {
    SetCharCode(RObjectChar::znakDec, Value);
  }

  // The font name a module wrote into a buffer; an untouched buffer is empty.
  QString WideFontName() const;
  // Looks only at the single-byte buffer; a name written into the wide one does not show here, so
  // the caller has to ask for the kind the module uses.
  QString AnsiFontName() const;

 protected:
  // Protected, so outside code can neither delete the object nor keep one as a local variable. It
  // also releases the string list still held.
  ~tRObject_implement() override;

 private:
  // Hands out the data of the held text itself, so the address is good only until that property is
  // written again.
  const char16_t* WideText(RObjectText property) noexcept override;
  char16_t* WideFontBuffer() noexcept override;
  char16_t WideChar(RObjectChar property) noexcept override {
    return FChars[Index(property)];
  }
  // Answers from bytes already converted when the text was set, so a read allocates nothing and
  // repeated reads give the same address.
  const char* AnsiText(RObjectText property) noexcept override;
  char* AnsiFontBuffer() noexcept override;
  char AnsiChar(RObjectChar property) noexcept override;

  // dlaSekcji and trescStopki keep a single-byte value of their own; the
  // other texts are held wide and converted on a single-byte read.
  static bool HasOwnAnsiValue(RObjectText property) {
    return property == RObjectText::dlaSekcji || property == RObjectText::trescStopki;
  }
  static std::vector<tRObject_implement*>& Living();
  // Null is taken as an empty text here and in the two setters below.
  void SetWide(RObjectText property, const char16_t* value);
  void SetFromAnsi(RObjectText property, const char* value);
  void SetAnsiOnly(RObjectText property, const char* value);
  void SetCharCode(RObjectChar property, char value);
  // Common end of SetWide and SetFromAnsi: it stores the wide text and, for the texts without a
  // value of their own, refreshes the single-byte copy in the same step so the two cannot drift
  // apart.
  void Hold(RObjectText property, const QString& value);

// Built from the same list as the accessors, so a property cannot have one without the other. The
// braces make numbers start at 0, flags at false and pointers at null.
#define BLANKOR_PRINT_STATE_FIELD(Type, Name) Type F_##Name{};
  BLANKOR_PRINT_STATE_PLAIN_PROPERTIES(BLANKOR_PRINT_STATE_FIELD)
#undef BLANKOR_PRINT_STATE_FIELD

  IStringListForModules* FListaSw = nullptr;
  // The wide values, by Index of the property. For dlaSekcji and trescStopki only the wide setters
  // write here.
  std::array<QString, Index(RObjectText::count)> FTexts;
  // The single-byte values: own ones, or the conversion of the held text.
  std::array<QByteArray, Index(RObjectText::count)> FAnsiTexts;
  // Start as zero characters; single-byte writes land here as well, so there is no second array
  // for char.
  std::array<char16_t, Index(RObjectChar::count)> FChars{};
  // Both buffers stay null until a module first asks for them, which lets the name functions
  // answer empty without reading. Once made, a buffer lives as long as the object, so the module
  // may keep its pointer while the object exists.
  std::unique_ptr<char16_t[]> FWideFont;
  std::unique_ptr<char[]> FAnsiFont;
};

#undef BLANKOR_PRINT_STATE_PLAIN_PROPERTIES

}  // namespace blankor::modules
