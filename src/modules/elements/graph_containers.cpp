/*
 * Writes a layer or a figure as its own lines followed by its elements, each after the attributes
 * it needs. Both use a writer that remembers the last signature of each kind and skips a repeat,
 * which works because a reader keeps applying an attribute to what follows. The writer lives for
 * one save call, so a container relies on nothing that was written before it.
 */
#include "modules/elements/graph_containers.h"

#include <algorithm>
#include <typeindex>
#include <utility>
#include <vector>

#include "modules/elements/xml_escaping.h"

namespace blankor::modules {

using namespace Qt::StringLiterals;

namespace {

// Writes elements after their attributes, leaving out an attribute equal to
// the last one written of its kind.
class TAttributeWriter {
 public:
  explicit TAttributeWriter(platform::TStringList& S) : S_(S) {}

  void WriteAttribute(const TFormul3Graph& attribute) {
    // typeid of the referred object gives its actual class, so a pen and a brush with equal
    // signatures are not taken for each other.
    const std::type_index kind(typeid(attribute));
    const QString signature = attribute.Signature();
    const auto last = std::find_if(lastWritten_.begin(), lastWritten_.end(),
                                   [&](const auto& entry) { return entry.first == kind; });
    if (last != lastWritten_.end()) {
      // Only the last one counts: pens A, A, B, A are written as A, B, A.
      if (last->second == signature)
        return;
      last->second = signature;
    } else {
      lastWritten_.emplace_back(kind, signature);
    }
    attribute.SaveToStrings(S_);
  }

  void WriteElement(const TFormul3Graph& element) {
    for (const TFormul3Graph* attribute : element.Attributes())
      WriteAttribute(*attribute);
    element.SaveToStrings(S_);
  }

 private:
  platform::TStringList& S_;
  std::vector<std::pair<std::type_index, QString>> lastWritten_;
};

}  // namespace

void TFormul3Layer::SaveToStrings(platform::TStringList& S) const {
  S.Add(u"<LY><CP>\""_s + EscapeXML(Caption) + u"\"</CP><S>\""_s + EscapeXML(Symbol) +
        u"\"</S></LY>"_s);
  TAttributeWriter writer(S);
  for (const TFormul3Graph* element : Elements())
    writer.WriteElement(*element);
}

// Adding a held object again changes nothing. A new object takes the position of the held one of
// its class, so the order of the kinds stays as it was.
TFormul3Graph* TFormul3Figure::AddGraphAttributes(TFormul3Graph* ga) {
  const std::vector<TFormul3Graph*>& attributes = Attributes();
  if (std::find(attributes.begin(), attributes.end(), ga) != attributes.end())
    return ga;
  const auto sameKind = std::find_if(attributes.begin(), attributes.end(), [&](const auto* held) {
    return typeid(*held) == typeid(*ga);
  });
  if (sameKind == attributes.end())
    return TFormul3Graph::AddGraphAttributes(ga);
  ReplaceAttribute(static_cast<std::size_t>(sameKind - attributes.begin()), ga);
  return ga;
}

void TFormul3Figure::SaveToStrings(platform::TStringList& S, bool NoSaveFD) const {
  if (!NoSaveFD)
    S.Add(u"<FD ID=\""_s + QString::number(ID()) + u"\">"_s);
  // Only whole CR LF pairs are cut from the end; a text of nothing else becomes empty and adds no
  // line.
  QString xml = FIntXML;
  while (xml.endsWith(u"\r\n"_s))
    xml.chop(2);
  if (!xml.isEmpty())
    S.Add(xml);
  // The figure's own attributes go through the same writer as its elements, so an element with an
  // equal pen does not write it again.
  TAttributeWriter writer(S);
  for (const TFormul3Graph* attribute : Attributes())
    writer.WriteAttribute(*attribute);
  for (const TFormul3Graph* element : Elements())
    writer.WriteElement(*element);
  if (!NoSaveFD)
    S.Add(u"</FD>"_s);
}

}  // namespace blankor::modules
