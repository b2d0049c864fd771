#include "print/objects/forms_register.h"

#include <algorithm>

#include "formdef/forms/formul_definition.h"
#include "platform/string_list.h"

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;

// Only a-z change, so that positions in the upper-cased text are those of
// the original.
QString UpperAscii(const QString& text) {
  QString upper = text;
  for (QChar& c : upper) {
    if (c >= u'a' && c <= u'z')
      c = QChar(c.unicode() - u'a' + u'A');
  }
  return upper;
}

qsizetype FindElement(const QString& upper, qsizetype from) {
  const qsizetype found = upper.indexOf(u"<FORMDEFINITION"_s, from);
  return found >= 0 ? found : upper.indexOf(u"<FDEF"_s, from);
}

// The quoted value of the first long attribute name at or after `from`, or
// of the short one when the long one occurs nowhere further on; `from`
// moves behind the opening quote. Empty when neither occurs.
QString QuotedValue(const QString& upper, qsizetype& from, const QString& longName,
                    const QString& shortName) {
  qsizetype found = upper.indexOf(longName, from);
  qsizetype length = longName.size();
  if (found < 0) {
    found = upper.indexOf(shortName, from);
    length = shortName.size();
  }
  if (found < 0)
    return QString();
  from = found + length;
  const qsizetype close = upper.indexOf(u'"', from);
  return close < 0 ? QString() : upper.mid(from, close - from);
}

// One definition element as the scan sees it: where it starts, the symbol
// and version it bears, and where the scan goes on.
struct TScannedElement {
  qsizetype Start = -1;
  QString Symbol;
  QString Version;
  qsizetype Next = -1;
};

// The scan runs over the whole rest of the text, not the element alone, as
// the register always has: an element without a symbol of its own takes
// the next one further on.
class TDefinitionScan {
 public:
  explicit TDefinitionScan(const QString& text) : FUpper(UpperAscii(text)) {
    FNext = FindElement(FUpper, 0);
  }

  bool Next(TScannedElement& element) {
    if (FNext < 0)
      return false;
    element = {};
    element.Start = FNext;
    qsizetype p = FNext;
    element.Symbol = QuotedValue(FUpper, p, u"SYMBOL=\""_s, u"S=\""_s);
    if (!element.Symbol.isEmpty())
      element.Version = QuotedValue(FUpper, p, u"VERSION=\""_s, u"V=\""_s);
    element.Next = element.Symbol.isEmpty() ? element.Start + 1 : p;
    FNext = FindElement(FUpper, element.Next);
    return true;
  }

  const QString& Upper() const { return FUpper; }

 private:
  QString FUpper;
  qsizetype FNext = -1;
};

QString Key(const QString& symbol, const QString& version) {
  return UpperAscii(symbol + u'=' + version);
}

formdef::TGorv2FormulDefinition* LoadWrapped(const QString& element) {
  platform::TStringList lines;
  lines.SetText(u"<?xml version=\"1.0\" encoding=\"UNICODE\"?><root>"_s + element + u"</root>"_s);
  auto* definition = new formdef::TGorv2FormulDefinition;
  if (definition->LoadFromStrings(lines))
    return definition;
  delete definition;
  return nullptr;
}

}  // namespace

qsizetype TFormsRegister::LowerBound(const QString& Key) const {
  const auto place = std::lower_bound(
      FEntries.begin(), FEntries.end(), Key, [](const TEntry& entry, const QString& key) {
        return QString::compare(entry.Key, key, Qt::CaseInsensitive) < 0;
      });
  return place - FEntries.begin();
}

const TRFormsDefs* TFormsRegister::Find(const QString& ASymbol, const QString& AVersion) const {
  const QString key = Key(ASymbol, AVersion);
  const qsizetype place = LowerBound(key);
  if (place < Count() &&
      QString::compare(FEntries[static_cast<size_t>(place)].Key, key, Qt::CaseInsensitive) == 0)
    return FEntries[static_cast<size_t>(place)].Defs.get();
  return nullptr;
}

int32_t TFormsRegister::RegisterFromText(const QString& Text) {
  int32_t added = 0;
  TDefinitionScan scan(Text);
  TScannedElement element;
  while (scan.Next(element)) {
    if (element.Symbol.isEmpty() || Find(element.Symbol, element.Version) != nullptr)
      continue;
    const QString key = element.Symbol + u'=' + element.Version;
    auto defs = std::make_unique<TRFormsDefs>();
    defs->Data = Text;
    FEntries.insert(FEntries.begin() + LowerBound(key), TEntry{key, std::move(defs)});
    ++added;
  }
  return added;
}

QString TFormsRegister::Symbol(qsizetype Index) const {
  if (Index < 0 || Index >= Count())
    return QString();
  const QString& key = FEntries[static_cast<size_t>(Index)].Key;
  return key.left(key.indexOf(u'='));
}

QString TFormsRegister::Version(qsizetype Index) const {
  if (Index < 0 || Index >= Count())
    return QString();
  const QString& key = FEntries[static_cast<size_t>(Index)].Key;
  return key.mid(key.indexOf(u'=') + 1);
}

qsizetype TFormsRegister::IndexOfSymbol(const QString& ASymbol) const {
  for (qsizetype i = 0; i < Count(); ++i) {
    if (QString::compare(Symbol(i), ASymbol, Qt::CaseInsensitive) == 0)
      return i;
  }
  return -1;
}

formdef::TGorv2FormulDefinition* LoadDefinitionFromXMLString(const QString& Text,
                                                             const QString& Symbol,
                                                             const QString& Version) {
  TDefinitionScan scan(Text);
  TScannedElement element;
  while (scan.Next(element)) {
    if (QString::compare(element.Symbol, Symbol, Qt::CaseInsensitive) != 0 ||
        QString::compare(element.Version, Version, Qt::CaseInsensitive) != 0)
      continue;
    qsizetype end = scan.Upper().indexOf(u"</FORMDEFINITION>"_s, element.Next);
    qsizetype endLength = 17;
    if (end < 0) {
      end = scan.Upper().indexOf(u"</FDEF>"_s, element.Next);
      endLength = 7;
    }
    if (end < 0)
      continue;
    if (formdef::TGorv2FormulDefinition* definition =
            LoadWrapped(Text.mid(element.Start, end + endLength - element.Start)))
      return definition;
  }
  return nullptr;
}

}  // namespace blankor::print
