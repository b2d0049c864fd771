// The properties of a document's settings object that a module reads and
// writes as they are, shared by its wide and single-byte interfaces.
#pragma once

#include <cstdint>

#include <blankor/module_types.h>
#include <blankor/string_list_intf.h>

// The properties read and written as they are, as (type, name).
#define BLANKOR_MODULE_SETTINGS_PLAIN_PROPERTIES(X) \
  X(uint8_t, bladSys)                               \
  X(bool, blad_read)                                \
  X(uintptr_t, bufGlobal)                           \
  X(pBufNr, bufNr)                                  \
  X(bool, bylBlad)                                  \
  X(bool, bylZapisWyniku)                           \
  X(TClassProcDlaDLL, classProc)                    \
  X(bool, czyKoniec)                                \
  X(bool, czyTest)                                  \
  X(bool, czyTest0)                                 \
  X(bool, czyZeraKwotWidoczne)                      \
  X(bool, czyZeraNumerowWidoczne)                   \
  X(bool, czyZnakKwoty)                             \
  X(void*, exportProc)                              \
  X(uintptr_t, hStawkiZUS)                          \
  X(uintptr_t, hWynik)                              \
  X(uint16_t, ilePol)                               \
  X(void*, Init_Druk_Formul)                        \
  X(uint16_t, maxStron)                             \
  X(bool, nieDajBleduNiezgodnosci)                  \
  X(bool, niePokazujBleduPola)                      \
  X(uint16_t, nrPolaZmienianego)                    \
  X(uint16_t, nrStronicy)                           \
  X(uint16_t, nrStronicyEdytowanej)                 \
  X(uint16_t, numerPola)                            \
  X(bool, obcinanieGroszy)                          \
  X(bool, OrgValue)                                 \
  X(bool, orgValueWrite)                            \
  X(int32_t, ostIndexBledu)                         \
  X(int32_t, param)                                 \
  X(void*, procDajRObject)                          \
  X(void*, procDisposeDruk)                         \
  X(void*, procStronFormul)                         \
  X(void*, procZerujDruk)                           \
  X(uint8_t, resultOblPodDoch)                      \
  X(tSkladnikiDaty, skladnikiDaty)                  \
  X(bool, sprawdzanieBledow)                        \
  X(tTypPola, typPola)                              \
  X(uint8_t, wersjaDIG)                             \
  X(bool, wszystkieKwotyNZ)                         \
  X(long double, WynikKwota)

// The properties with behaviour of their own on the wide side whose texts
// are no texts: the single-byte view hands them over as they are.
#define BLANKOR_MODULE_SETTINGS_TEXTLESS_PROPERTIES(X) \
  X(uint8_t, dokladnoscKwot)                           \
  X(uint8_t, dokladnoscProc)                           \
  X(uintptr_t, hStrukPodDoch)                          \
  X(bool, jestZnaktysiecy)                             \
  X(IStringListForModules*, tabNumPol)                 \
  X(IStringListForModules*, tabPodpol)                 \
  X(IStringListForModules*, tabPodpol2)                \
  X(bool, zakanczanieKwotBezDec)                       \
  X(long double, zaokraglenieKwot)
