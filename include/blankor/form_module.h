// What a form module exports and the procedures it hands the program.
//
// A form module is a Linux x86-64 shared library (file ending ".KXF"). Its
// binary interface carries the 32-bit Windows original over with these
// changes of convention, made once here and used by every header of the
// module interface (module_types.h, pola_formul.h, robject.h,
// druk_formularz.h):
// - Exports: DajParamF, GetPageProc, ZerujDruk and SetPolaFormul are
//   extern "C" functions with default visibility, in the platform's default
//   calling convention (no stdcall, no register convention).
// - Procedures a module hands back (page drawing, TProcObliczenia,
//   TProcFormatowanie, TProcInfo, the field functions TFunkcjaPola) are plain
//   function pointers; an answer of DajParamF that carries one is that
//   pointer cast to intptr_t. An object-bound procedure (a method pointer) is
//   a struct of a code pointer and the object pointer it is called with.
// - A 32-bit value that carries an address (an argument or an answer of
//   DajParamF holding a text address or a global block) is intptr_t; other
//   answers keep their values in its low 32 bits.
// - A global block is a block of the C heap that knows its size, made and
//   freed with the routines of global_block.h, holding a text with its
//   terminating zero; the text is read within the block alone. A block a
//   module answers belongs to the program, which frees it; the block the
//   program passes with query 219 stays the program's and is freed after
//   the call.
// - Texts: wide texts are UTF-16 (char16_t), single-byte texts Windows-1250
//   (char). A WideString argument is `const char16_t*`; a WideString result
//   is a BSTR of wide_string.h, allocated by the callee with SysAllocStringLen
//   and freed by the caller with SysFreeString; a var WideString is a BSTR*
//   whose old text the callee frees. A UnicodeString argument is
//   `const char16_t*` as well.
// - ShortString is TShortString (a length byte and 255 characters), taken
//   by const reference and returned by value.
// - Interfaces are abstract classes deriving from IInterface, their
//   operations standing in the table order after QueryInterface, _AddRef and
//   _Release; each single-byte twin (suffix A) stands beside its wide
//   interface. An interface result comes with one reference added for the
//   caller (as the original's hidden result variable); an interface argument
//   is lent for the call. All results come back as function values; the
//   original's hidden result pointers are gone.
// - Extended is long double (80-bit on x86-64), TDateTime double, Boolean
//   bool, WordBool int16_t, Word uint16_t, Byte uint8_t, Integer int32_t,
//   Cardinal uint32_t; window and device handles, HWND and NativeUInt are
//   uintptr_t.
// - A set is spelled out where it is declared (tTakNie: 32 bytes; small sets:
//   a flag byte). An open array is a pointer to its first element and the
//   element count (not the highest index).
// - Tables and records have the platform's natural C layout; the original's
//   byte packing is dropped, since addresses are now 8 bytes.
// - No exception crosses the boundary in either direction: the program's
//   operations for modules are noexcept and report by their results, and the
//   program catches whatever a module's function throws at the call. The
//   string lists (string_list_intf.h) alone keep their failures as
//   exceptions derived from std::exception, as lists always had them.
// - A module's initialisation (its static constructors and constructor
//   functions) must not throw. The program refuses a module whose
//   initialisation throws with load error 1114, as a failed initialisation
//   was refused on Windows, but the system's loader is left locked for every
//   other thread (their loading of libraries waits for ever) and the failed
//   library stays mapped.
#pragma once

#include <cstdint>

#include <blankor/druk_formularz.h>
#include <blankor/global_block.h>
#include <blankor/interface.h>
#include <blankor/module_types.h>
#include <blankor/pola_formul.h>
#include <blankor/robject.h>

namespace blankor {

// Names the program looks the exports up by.
inline constexpr char kDajParamFExport[] = "DajParamF";
inline constexpr char kGetPageProcExport[] = "GetPageProc";
inline constexpr char kZerujDrukExport[] = "ZerujDruk";
inline constexpr char kSetPolaFormulExport[] = "SetPolaFormul";

// The services argument is the document's IPolaFormul for a wide module and
// its IPolaFormulA for a single-byte one, or null.
using tDajParamF = intptr_t (*)(IInterface* PolaFormul, uint8_t nrParam, intptr_t paramWej);
// Any code address a module answers; cast to its procedure type to call it.
using TCodePointer = void (*)();
// PageNum counts from 1; null when the page has no drawing procedure.
using TGetPageProc = TCodePointer (*)(uint16_t PageNum);
// RObject: the variable holding the IRObject (IRObjectA for a single-byte
// module) that the module draws the next pages with.
using TZerujDruk = void (*)(IInterface** RObject);
using TSetPolaFormul = void (*)(IInterface* APolaFormul, bool AInit);

// Page drawing procedures, by the module's text kind, and the modes they are
// called with: mode 0 draws the page; modes 4, 2 and 1 ask it to tell its
// printed field numbers, data-link symbols and texts for fields. The program
// calls mode 3 before the others; what a module does then is its own.
enum TPageMode : int32_t {
  kPageDrawing = 0,
  kPageFieldTexts = 1,
  kPageSymbols = 2,
  kPageNumbers = 4
};
using TPageProc = void (*)(IDruk_Formularz* Druk, int32_t Tryb);
using TPageProcA = void (*)(IDruk_FormularzA* Druk, int32_t Tryb);

using TProcObliczenia = void (*)(uint16_t nrPola, uint16_t nrPolaZmienianego,
                                 IInterface* polaFormul);
using TProcFormatowanie = void (*)(uint16_t nrPola, uint16_t nrPolaZmienianego,
                                   IInterface* polaFormul);
// The answer, a single-byte text of the module, is not used.
using TProcInfo = const char* (*)(uint8_t nr, IInterface* polaFormul, uint16_t nrPola);

// The program's answer to a field function's question, bound to the module
// object. pytanie is UTF-16 for a wide module and Windows-1250 otherwise.
struct TClassProcPytanieDoProg {
  void (*Code)(void* Data, int32_t id, const void* pytanie, intptr_t* odp) noexcept = nullptr;
  void* Data = nullptr;
};

// Calls the bound procedure with an answer variable and returns the variable.
using TProcPytanieDoProg = intptr_t (*)(TClassProcPytanieDoProg classProcPytanieDoProg, int32_t id,
                                        const void* pytanie) noexcept;

// A field function, exported under the name the module answers for a field.
using TFunkcjaPola = void (*)(TProcPytanieDoProg procPytaniedoProg,
                              TClassProcPytanieDoProg classProcPytanieDoProg, int32_t id,
                              uint16_t nrPola, const char16_t* param);

}  // namespace blankor

// A module defines these with C linkage; the program binds them by name.
extern "C" {
__attribute__((visibility("default"))) intptr_t DajParamF(blankor::IInterface* PolaFormul,
                                                          uint8_t nrParam, intptr_t paramWej);
__attribute__((visibility("default"))) blankor::TCodePointer GetPageProc(uint16_t PageNum);
__attribute__((visibility("default"))) void ZerujDruk(blankor::IInterface** RObject);
__attribute__((visibility("default"))) void SetPolaFormul(blankor::IInterface* APolaFormul,
                                                          bool AInit);
}
