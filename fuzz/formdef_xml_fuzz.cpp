// Form-definition texts from the catalogue and from stored documents: any
// text parses or is refused as malformed, the document-order walk ends, what
// the reader writes reads again, graphics sections, field values and whole
// texts of definitions and documents load without a message box and leave
// no engine object behind, what the document manager writes reads again,
// every parameter text given to a value of every field kind is read and
// shown, and parameter texts convert by the rules of their kind.
#include <memory>
#include <optional>

#include "core/text/hex_text.h"
#include "formdef/data/field_values.h"
#include "formdef/engine/engine_basic.h"
#include "formdef/engine/form_definition_model.h"
#include "formdef/fields/data_field_definitions.h"
#include "formdef/forms/definition_texts.h"
#include "formdef/painter/formul_design.h"
#include "formdef/reader/param_conversion.h"
#include "formdef/reader/xml_parser.h"
#include "fuzz_support.h"
#include "platform/number_conversion.h"
#include "platform/string_list.h"

using namespace blankor;
using namespace blankor::formdef;
using namespace Qt::StringLiterals;
using fuzz::Require;

namespace {

qsizetype CountNodes(TGorv2XMLNode node) {
  qsizetype count = 0;
  for (TGorv2XMLNode child = node.FirstChild(); child; child = child.NextSibling())
    count += 1 + CountNodes(child);
  return count;
}

void CheckWalk(TGorv2XMLParser& parser) {
  const qsizetype nodes = CountNodes(parser.DocumentElement());
  QString name;
  QString id;
  parser.SetFirstAsActualNode(name);
  for (qsizetype step = 0; step <= nodes + 1; ++step) {
    const QString result = parser.GetNextNode(name, id);
    if (result == u"-1" && name == u"-1" && id == u"-1")
      return;
    Require(result == name, "a step of the walk answers the node's name", name);
  }
  fuzz::Fail("the document-order walk ends within the text's nodes");
}

// The declaration and the current node.
void CheckWrittenBack(const TGorv2XMLParser& parser) {
  const std::unique_ptr<platform::TStringList> written = parser.GetXMLStrings();
  TGorv2XMLParser again;
  Require(fuzz::CompletesOr<EXMLDocError>([&] { again.CheckXML(*written); }),
          "what the reader writes reads again", written->Text());
}

bool IsHexNumber(QStringView text) {
  int64_t value = 0;
  return text.startsWith(u'#') && core::TryHexToInt64(text.mid(1), value);
}

void CheckConversions(const QString& text) {
  for (const uint16_t kind :
       {varInteger, varSingle, varDouble, varCurrency, varDate, varBoolean, varString, varEmpty}) {
    QString error = u"stale"_s;
    const QVariant value = ParamTextToVariant(text, kind, u"K"_s, error);
    Require(error.isEmpty() != value.isNull(), "a value or a message, never both", text);
  }
  QString error;
  int32_t number = 0;
  Require(ParamTextToVariant(text, varInteger, u"K"_s, error).isNull() !=
              (IsHexNumber(text) || platform::TryStrToInt(text, number)),
          "an integer reads as decimal or as hexadecimal after #", text);
  const bool no =
      text.isEmpty() || text == u"0" || text.compare(u"false", Qt::CaseInsensitive) == 0;
  Require(ParamTextToVariant(text, varBoolean, u"K"_s, error) == QVariant(!no),
          "a flag is false for nothing, 0 and false only", text);
  Require(ParamTextToVariant(text, varString, u"K"_s, error) == QVariant(text),
          "a text stays as it is", text);
}

class TDocument : public TGorv2CustomFormulData {
 public:
  void GetDefaultParams(TRDefaultParams&) override {}
};

// Every text read as the value of every field of the design, and shown.
void SetFieldValues(const TGorv2FormulDesign& design, const QStringList& texts) {
  const TGorv2DataFieldsDefinitions* fields = design.DataFieldsDefinitions();
  if (fields == nullptr)
    return;
  TDocument document;
  for (qsizetype i = 0; i < fields->Count(); ++i) {
    std::unique_ptr<TGorv2CustomFieldData> value(
        fields->FieldDefinition(i)->CreateDataField(&document));
    if (value == nullptr)
      continue;
    for (const QString& text : texts) {
      value->SetValue(0, text);
      value->GetValueVisible(0);
    }
  }
}

// A field value from a document's element, loaded and shown.
void LoadFieldValue(TGorv2XMLParser& parser, TGorv2XMLNode node) {
  std::unique_ptr<TGorv2Basic> object(DataRegister().CreateByKeyName(node.NodeName()));
  auto* value = dynamic_cast<TGorv2CustomFieldData*>(object.get());
  if (value == nullptr)
    return;
  value->LoadFromNode(parser, node);
  value->GetValueVisible(0);
}

// Loads every graphics section and field value and converts every
// parameter text.
void LoadElements(TGorv2XMLParser& parser, TGorv2XMLNode node, QStringList& texts) {
  for (const TGorv2XMLNode& child : node.ChildElements()) {
    if (const std::optional<QString> value = child.NodeValue()) {
      CheckConversions(*value);
      texts.append(*value);
    }
    LoadElements(parser, child, texts);
    const QString name = child.NodeName();
    if (name.compare(u"GRAPHICS", Qt::CaseInsensitive) == 0 ||
        name.compare(u"GRAPH", Qt::CaseInsensitive) == 0) {
      TGorv2FormulDesign design;
      platform::TStringList lines;
      lines.SetText(u"<root>"_s + child.XML() + u"</root>"_s);
      design.LoadFromStrings(lines);
      SetFieldValues(design, texts);
    } else if (name.compare(u"DOCUMENTSDATA", Qt::CaseInsensitive) == 0 ||
               name.compare(u"DOCDATA", Qt::CaseInsensitive) == 0) {
      for (const TGorv2XMLNode& field : child.ChildElements())
        LoadFieldValue(parser, field);
    }
  }
}

// The whole text through the document manager, which asks the same text
// for the definitions its documents lack.
void LoadDocuments(const platform::TStringList& lines) {
  TGorv2FormulDefinitionTexts texts;
  texts.RegisterText(lines.Text());
  TGorv2Formuls formuls;
  formuls.OnGetFormulDefinition = texts.Handler();
  formuls.LoadFromStrings(lines);
  for (qsizetype i = 0; i < formuls.FormulDataCount(); ++i) {
    const TGorv2DataList& values = formuls.FormulData(i)->FieldDataList();
    for (qsizetype j = 0; j < values.Count(); ++j)
      values.Items(j)->GetValueVisible(0);
  }
  platform::TStringList written;
  if (!fuzz::CompletesOr<EXMLDocError>([&] { formuls.SaveToStrings(written, true, true); }))
    return;
  TGorv2Formuls again;
  Require(again.LoadFromStrings(written), "what the document manager writes reads again",
          written.Text());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartQt();
  StartFormDefinitionModel();
  fuzz::RefuseMessageBoxes("a text loads");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::TStringList lines;
  lines.SetText(fuzz::Utf8Text(
      QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))));
  const qsizetype liveBefore = LiveEngineObjectsCount();
  {
    TGorv2XMLParser parser;
    if (!fuzz::CompletesOr<EXMLDocError>([&] { parser.CheckXML(lines); }))
      return 0;
    const TGorv2XMLNode root = parser.FindNode(u"ROOT"_s);
    if (root)
      CheckWrittenBack(parser);
    CheckWalk(parser);
    QStringList texts;
    if (root)
      LoadElements(parser, root, texts);
  }
  LoadDocuments(lines);
  Require(LiveEngineObjectsCount() == liveBefore, "a load leaves no engine object behind",
          LiveEngineObjectsReport());
  return 0;
}
