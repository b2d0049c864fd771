/*
 * Finds a form definition by symbol and version among the registered XML texts and loads it. The
 * texts are parsed anew at each search; matching elements are cut out and wrapped as documents of
 * their own, and GetFormulDefinition tries them in order until one loads. The host gets one chance
 * to register a text in between, and Handler offers the whole search as a callback.
 */
#include "formdef/forms/definition_texts.h"

#include <memory>

#include "formdef/engine/form_definition_model.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"

namespace blankor::formdef {
namespace {

bool IsDefinitionElement(const TGorv2XMLNode& node) {
  return DocumentsRegister().ClassByKeyName(node.NodeName()) == u"TGorv2FormulDefinition";
}

// The definition elements of one text that bear the symbol and version.
void CollectDefinitions(const QString& text, const QString& symbol, const QString& version,
                        QStringList& found) {
  platform::TStringList lines;
  lines.SetText(text);
  TGorv2XMLParser parser;
  parser.CheckXML(lines);
  // A text without this node adds nothing to the result.
  const TGorv2XMLNode root = parser.FindNode(QStringLiteral("ROOT"));
  if (!root)
    return;
  for (const TGorv2XMLNode& child : root.ChildElements()) {
    if (IsDefinitionElement(child) && child.Attribute(QStringLiteral("SYMBOL")) == symbol &&
        child.Attribute(QStringLiteral("VERSION")) == version)
      found.append(QStringLiteral("<?xml version=\"1.0\" encoding=\"UNICODE\"?><root>") +
                   child.XML() + QStringLiteral("</root>"));
  }
}

}  // namespace

QStringList TGorv2FormulDefinitionTexts::DefinitionTexts(const QString& DefFormulSymbol,
                                                         const QString& DefFormulVersion) const {
  QStringList found;
  // The exception is caught inside the loop, so one malformed text does not keep the later ones
  // from being searched.
  for (const QString& text : FTexts) {
    try {
      CollectDefinitions(text, DefFormulSymbol, DefFormulVersion, found);
    } catch (const platform::Exception&) {
      // A text that does not parse holds no definition.
    }
  }
  return found;
}

TGorv2FormulDefinition* TGorv2FormulDefinitionTexts::GetFormulDefinition(
    const QString& DefFormulSymbol, const QString& DefFormulVersion) {
  QStringList texts = DefinitionTexts(DefFormulSymbol, DefFormulVersion);
  // Asked only when no element matches. If elements match but none of them loads, the host is not
  // asked and the result is null.
  if (texts.isEmpty() && OnRegisterForm) {
    OnRegisterForm(DefFormulSymbol, DefFormulVersion);
    texts = DefinitionTexts(DefFormulSymbol, DefFormulVersion);
  }
  for (const QString& text : texts) {
    platform::TStringList lines;
    lines.SetText(text);
    // A definition that fails to load is freed here before the next text is tried; release hands
    // the loaded one to the caller.
    auto definition = std::make_unique<TGorv2FormulDefinition>();
    if (definition->LoadFromStrings(lines))
      return definition.release();
  }
  return nullptr;
}

TGetFormulDefinitionEvent TGorv2FormulDefinitionTexts::Handler() {
  return [this](TGorv2BasicComponent*, const QString& DefFormulSymbol,
                const QString& DefFormulVersion, TGorv2FormulDefinition*& FormulDefinition) {
    try {
      FormulDefinition = GetFormulDefinition(DefFormulSymbol, DefFormulVersion);
    } catch (const platform::Exception&) {
      // The assignment above does not happen when the search throws, so the result is set to null
      // here.
      FormulDefinition = nullptr;
    }
  };
}

}  // namespace blankor::formdef
