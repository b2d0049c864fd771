// The formatting and checking settings of a form module that the fields of
// a document read: separators, precision, rounding, date picture and parts,
// and the switches of the current calculation. One object per document,
// shared by its fields; the module reaches the same values through its
// settings interface.
#pragma once

#include <cstdint>

#include <QChar>
#include <QString>

#include <blankor/module_types.h>

#include "core/objects/interfaced_object.h"
#include "platform/currency.h"

namespace blankor::calc {

class TModuleSettings : public core::TKemoLibInterfacedObject {
 public:
  uint8_t dokladnoscKwot = 10;
  uint8_t dokladnoscProc = 10;
  bool zakanczanieKwotBezDec = false;
  bool obcinanieGroszy = false;
  platform::Extended zaokraglenieKwot = 0;
  QString formatDaty;
  QString formatDatyFormul;
  QChar separatorDaty;
  tSkladnikiDaty skladnikiDaty = 0;
  bool czyTest = false;
  bool czyZeraKwotWidoczne = false;
  bool czyZeraNumerowWidoczne = false;
  bool orgValueWrite = false;
  bool bylZapisWyniku = false;

  // "," while none is stored.
  QString ZnakDziesietny() const;
  void SetZnakDziesietny(const QString& value) { FZnakDziesietny = value; }
  // Empty when set empty on purpose, a null character (no grouping) when
  // never set; a sign equal to the decimal sign reads as "," or ".".
  QString ZnakTysiecy() const;
  void SetZnakTysiecy(const QString& value);
  bool JestZnakTysiecy() const { return FJestZnakTysiecy; }
  void SetJestZnakTysiecy(bool value) { FJestZnakTysiecy = value; }

  // The first characters of the two signs; null for none.
  QChar DecimalChar() const;
  QChar ThousandsChar() const;

 private:
  QString FZnakDziesietny;
  QString FZnakTysiecy;
  bool FJestZnakTysiecy = false;
};

}  // namespace blankor::calc
