/*
 * Turns a document into an indented XML text. FormSpecificationXML borrows a parser for one call
 * and has WriteForm hang the form's node under its root. WriteForm writes the fields through
 * WriteField, which calls itself for sub-fields, then the accepted attachments, and calls itself
 * for the attached documents. Values reach the tree through AddAttribute and AddText, which filter
 * them with Carried. The text must be taken from the tree before TParsedForCall goes out of scope,
 * as its destructor empties the parser.
 */
#include "calc/doc/form_specification.h"

#include <algorithm>

#include "calc/doc/formul3_fields.h"
#include "calc/fields/formul3_field.h"
#include "core/xml/markup_indent.h"
#include "core/xml/simple_xml.h"
#include "platform/codepage.h"
#include "platform/exceptions.h"

namespace blankor::calc {

using namespace Qt::StringLiterals;
using core::IKemoLIBSimpleXMLNode;
using Node = IntfPtr<IKemoLIBSimpleXMLNode>;

namespace {

// Tab, line feed and carriage return are the only control characters below 0x20 let through. The
// gap from 0xD800 to 0xDFFF shuts out lone surrogates, and 0xFFFE and 0xFFFF are shut out too.
bool XmlCarries(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Characters XML 1.0 cannot carry are left out, so that the rest of a text
// still reaches the reader; libxml2 escapes what remains.
QString Carried(const QString& text) {
  QString result;
  result.reserve(text.size());
  // Going by whole code points matters: a character above 0xFFFF is a surrogate pair in a QString,
  // and testing it half by half would drop both halves.
  for (char32_t c : text.toUcs4()) {
    if (XmlCarries(c))
      result.append(QString::fromUcs4(&c, 1));
  }
  return result;
}

void AddAttribute(IKemoLIBSimpleXMLNode& node, const QString& name, const QString& value) {
  node.AddAttribute(name, Carried(value));
}

void AddText(IKemoLIBSimpleXMLNode& node, const QString& name, const QString& value) {
  node.AddChildNode(name, Carried(value));
}

// A link without section and symbols is none: every field gets an empty
// one when it is first asked for.
void WriteDataLink(IKemoLIBSimpleXMLNode& parent, TFormul3Field& field) {
  const IntfPtr<IPelvor_DataLink> link = field.DefaultDataLink();
  if (!link || (link->GetSectionID().isEmpty() && link->LinkSymbolCount() == 0))
    return;
  const Node node = parent.AddChildNode(u"DATALINK"_s);
  AddAttribute(*node, u"SECTIONID"_s, link->GetSectionID());
  AddAttribute(*node, u"SECTIONNAME"_s, link->GetSectionName());
  for (int32_t i = 0; i < link->LinkSymbolCount(); ++i)
    AddText(*node, u"SYMBOL"_s, platform::FromAnsi(link->GetLinkSymbols(i)));
}

void WriteField(IKemoLIBSimpleXMLNode& parent, TFormul3Field& field) {
  const Node node = parent.AddChildNode(u"FIELD"_s);
  AddAttribute(*node, u"TYPE"_s, QString::number(static_cast<int>(field.ValueType())));
  AddAttribute(*node, u"SYMBOL"_s, field.Symbol());
  // An absent USERSYMBOL means that it equals SYMBOL.
  if (field.UserSymbol() != field.Symbol())
    AddAttribute(*node, u"USERSYMBOL"_s, field.UserSymbol());
  if (!field.Caption().isEmpty())
    AddAttribute(*node, u"CAPTION"_s, field.Caption());
  if (field.DoNoEdit())
    AddAttribute(*node, u"NOEDIT"_s, u"1"_s);
  if (!field.Visible())
    AddAttribute(*node, u"HIDDEN"_s, u"1"_s);
  WriteDataLink(*node, field);
  const QString value = field.GetTextValue();
  if (!value.isEmpty())
    AddText(*node, u"VALUE"_s, value);
  const QString input = field.GetInputText();
  // Input and output texts are written only where they differ from VALUE. An empty input is left
  // out, but an empty output beside a filled value is written, since it says that nothing is
  // shown.
  if (!input.isEmpty() && input != value)
    AddText(*node, u"INTEXT"_s, input);
  if (field.JestTekstWyswietlany()) {
    const QString shown = field.GetOutputText();
    if (shown != value)
      AddText(*node, u"OUTTEXT"_s, shown);
  }
  // The loop walks a copy of the list, so a change to the field's own list during the recursion
  // does not upset the iteration.
  for (TFormul3Field* sub : std::vector<TFormul3Field*>(field.SubFieldList()))
    WriteField(*node, *sub);
}

Node WriteForm(IKemoLIBSimpleXMLNode& parent, const QString& element, TFormul3Fields& doc) {
  const Node node = parent.AddChildNode(element);
  AddAttribute(*node, u"SYMBOL"_s, doc.GetSymbol());
  if (const QString alias = doc.GetAlias(); !alias.isEmpty())
    AddAttribute(*node, u"ALIAS"_s, alias);
  // DigXExists answers -1 or 0, so the attribute reads "-1" for yes.
  AddAttribute(*node, u"EDEKLARACJE"_s, QString::number(doc.DigXExists()));
  // The fields are made on demand; without this call a document not used before would be written
  // with no fields.
  doc.UpdatePolaFormul();
  for (const IntfPtr<TFormul3Field>& field :
       std::vector<IntfPtr<TFormul3Field>>(doc.PolaFormul().Fields()))
    WriteField(*node, *field);
  for (int32_t i = 0; i < doc.ChildDocSpecCount(); ++i) {
    const IntfPtr<IChildDocSpec> spec = doc.GetChildDocSpec(i);
    const Node specNode = node->AddChildNode(u"CHILDFORMSPEC"_s);
    AddAttribute(*specNode, u"FORMSYMBOL"_s, spec->GetSymbol());
    AddAttribute(*specNode, u"ALIASMATRIX"_s, spec->GetAliasMatrix());
    AddAttribute(*specNode, u"MAX"_s, QString::number(spec->GetMaxCount()));
    AddAttribute(*specNode, u"CAPTION"_s, spec->GetCaption());
  }
  for (int32_t i = 0; i < doc.ChildDocCount(); ++i) {
    // An attached document of another class is passed over, as only TFormul3Fields can be written
    // by WriteForm.
    if (auto* child = dynamic_cast<TFormul3Fields*>(doc.GetChildDoc(i).get()))
      WriteForm(*node, u"ACTIVESUBFORM"_s, *child);
  }
  return node;
}

// The tree is the parser's document only for this call.
class TParsedForCall {
 public:
  explicit TParsedForCall(IntfPtr<core::IKemoLIBSimpleXMLParser> parser)
      : FParser(std::move(parser)) {
    // The empty root gives GetNode something to hang the form under.
    FParser->SetXML(u"<root></root>"_s);
  }
  TParsedForCall(const TParsedForCall&) = delete;
  TParsedForCall& operator=(const TParsedForCall&) = delete;
  // An exception must not leave a destructor, so a refusal is swallowed here.
  ~TParsedForCall() {
    try {
      FParser->SetXML(QString());
    } catch (const platform::Exception&) {
      // a parser that refuses the empty text keeps the tree until its next load
    }
  }
  core::IKemoLIBSimpleXMLParser& Parser() const { return *FParser; }

 private:
  IntfPtr<core::IKemoLIBSimpleXMLParser> FParser;
};

}  // namespace

QString FormSpecificationXML(TFormul3Fields& doc) {
  IntfPtr<core::IKemoLIBSimpleXMLParser> parser;
  if (core::SimpleXMLParserFactory != nullptr)
    core::SimpleXMLParserFactory(parser);
  platform::Assert(parser != nullptr, u"calc/doc/form_specification",
                   u"Nie zainicjowano parsera XML");
  // Declared before the form node, so it is destroyed after it: the node is let go first, then the
  // parser drops the tree.
  const TParsedForCall call(parser);
  const Node form = WriteForm(*call.Parser().GetNode(), u"FORM"_s, doc);
  return core::IndentMarkupText(form->GetXML(), false, true);
}

}  // namespace blankor::calc
