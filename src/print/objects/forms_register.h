// The register of form definitions a root object of the print module keeps:
// one entry per symbol and version, holding the whole text it came in, and
// the definition cut out of such a text when a set of forms needs it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QString>

#include "formdef/engine/engine_types.h"

namespace blankor::formdef {
class TGorv2FormulDefinition;
}  // namespace blankor::formdef

namespace blankor::print {

enum class TFormDefinitionDataType : uint8_t {
  // Data names a definition file.
  fddt_FileName,
  // Data is form-definition XML text.
  fddt_Gorv2XMLString,
};

struct TRFormsDefs {
  QString Data;
  TFormDefinitionDataType DataType = TFormDefinitionDataType::fddt_Gorv2XMLString;
  formdef::TGorv2FileType FileType = formdef::TGorv2FileType::aft_unknown;
};

// Keys are symbol "=" version in upper case, sorted and looked up without
// regard to letter case. Entries are never removed.
class TFormsRegister {
 public:
  // Every definition element of the text, keyed by the symbol and version
  // it bears; an existing key keeps its entry. Answers the new entries.
  int32_t RegisterFromText(const QString& Text);

  qsizetype Count() const { return static_cast<qsizetype>(FEntries.size()); }
  // The part of the key before or after "="; empty outside the register.
  QString Symbol(qsizetype Index) const;
  QString Version(qsizetype Index) const;
  // The first entry (in key order) of that symbol; -1 when none.
  qsizetype IndexOfSymbol(const QString& ASymbol) const;
  const TRFormsDefs* Find(const QString& ASymbol, const QString& AVersion) const;

 private:
  struct TEntry {
    QString Key;
    std::unique_ptr<TRFormsDefs> Defs;
  };
  // The place of the key, or where it would go.
  qsizetype LowerBound(const QString& Key) const;

  std::vector<TEntry> FEntries;
};

// A new definition without owner and with count 0, loaded from the first
// definition element of Text that bears this symbol and version (letter
// case ignored) and loads; none when there is none.
formdef::TGorv2FormulDefinition* LoadDefinitionFromXMLString(const QString& Text,
                                                             const QString& Symbol,
                                                             const QString& Version);

}  // namespace blankor::print
