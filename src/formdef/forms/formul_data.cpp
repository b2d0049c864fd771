/*
 * Reads one document from its XML node, answers for its parameters by key code and writes the XML
 * of an empty document. LoadFromNode offers each child to the data register first and, when it is
 * no field value, treats it as a parameter, which is where AddParamValues serves. The form's
 * symbol and version and the number and date characters read this way are also what
 * GetEmptyDataXML writes out.
 */
#include "formdef/forms/formul_data.h"

#include <memory>

#include "core/text/unique_name.h"
#include "formdef/engine/form_definition_model.h"
#include "formdef/forms/formul_definition.h"

namespace blankor::formdef {
namespace {

// The key codes of a document (DocumentsRegister).
enum TDocumentKey : int32_t {
  kFormDefSymbol = 1,
  kFormDefVersion = 2,
  kAlias = 3,
  kMainDataID = 4,
  // The codes from here on are the characters a document may leave unset. GetParamValues tests for
  // them with Index >= kDecimalChar, so a key added behind them would also be reported as null
  // when empty.
  kDecimalChar = 5,
  kThousandChar = 6,
  kDateChar = 7,
  kDateFormat = 8,
};

// One quoted item of a comma text inside an XML element or attribute.
QString QuotedItem(const QString& text) {
  // The quotes are doubled first, while they are still quotes; after the escaping there would be
  // none left to find. For example a"b becomes a""b and then a&quot;&quot;b.
  QString doubled = text;
  doubled.replace(u'"', QStringLiteral("\"\""));
  return doubled.toHtmlEscaped();
}

}  // namespace

TGorv2FormulData::TGorv2FormulData(TGorv2BasicComponent* AOwner) : TGorv2CustomFormulData(AOwner) {}

// Defined here, where the form definition's type is complete; the header only declares it forward,
// and the counted reference has to release it.
TGorv2FormulData::~TGorv2FormulData() = default;

bool TGorv2FormulData::AddParamValues(const QString& KeyName, const TVariants& Values) {
  // An empty list counts as handled and leaves the field as it was, even for an unknown key,
  // because the name is looked up only afterwards.
  if (Values.isEmpty())
    return true;
  QString* target = nullptr;
  switch (DocumentsRegister().ValueIDByName(ClassName(), KeyName)) {
    case kFormDefSymbol:
      target = &FFormulDefSymbol;
      break;
    case kFormDefVersion:
      target = &FFormulDefVersion;
      break;
    case kAlias:
      target = &FAlias;
      break;
    case kMainDataID:
      target = &FMainDataID;
      break;
    case kDecimalChar:
      target = &FDecimalChar;
      break;
    case kThousandChar:
      target = &FThousandChar;
      break;
    case kDateChar:
      target = &FDateChar;
      break;
    case kDateFormat:
      target = &FDateFormat;
      break;
    default:
      return false;
  }
  *target = Values.first().toString();
  return true;
}

bool TGorv2FormulData::GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                                      bool& IsNull) const {
  const QString* field = nullptr;
  switch (Index) {
    case kFormDefSymbol:
      field = &FFormulDefSymbol;
      break;
    case kFormDefVersion:
      field = &FFormulDefVersion;
      break;
    case kAlias:
      field = &FAlias;
      break;
    case kMainDataID:
      field = &FMainDataID;
      break;
    case kDecimalChar:
      field = &FDecimalChar;
      break;
    case kThousandChar:
      field = &FThousandChar;
      break;
    case kDateChar:
      field = &FDateChar;
      break;
    case kDateFormat:
      field = &FDateFormat;
      break;
    default:
      ASymbol.clear();
      Values.clear();
      IsNull = false;
      return false;
  }
  ASymbol = DocumentsRegister().ValueNameByID(ClassName(), Index);
  Values.clear();
  // An empty decimal character is null and gives no value, while an empty alias is not null and
  // gives one empty string.
  IsNull = Index >= kDecimalChar && field->isEmpty();
  if (!IsNull)
    Values.append(*field);
  return true;
}

bool TGorv2FormulData::LoadFromNode(TGorv2XMLParser& XMLParser, TGorv2XMLNode ActualNode) {
  const QString id = ActualNode.Attribute(QStringLiteral("ID"));
  SetDataID(id.isEmpty() ? core::NewUniqueName(true) : id);
  for (const TGorv2XMLNode& child : ActualNode.ChildElements()) {
    const QString name = child.NodeName();
    // The unique_ptr frees an object that turns out not to be a field value; the child is then
    // tried as a parameter, and only if that fails too is an error noted. Loading goes on in
    // either case.
    std::unique_ptr<TGorv2Basic> object(DataRegister().CreateByKeyName(name));
    if (auto* value = dynamic_cast<TGorv2CustomFieldData*>(object.get())) {
      // Set before the value reads its node, so that the document is already known to it while it
      // loads.
      value->SetFormulData(this);
      value->LoadFromNode(XMLParser, child);
      object.release();
      FFieldDataList.Add(value);
    } else if (!LoadParamsFromNode(child, DocumentsRegister())) {
      AddErr(QStringLiteral("Nieznany element o nazwie %1.").arg(name));
    }
  }
  return true;
}

void TGorv2FormulData::GetDefaultParams(TRDefaultParams& RDefaultParams) {
  // Filled by position: thousand character, decimal character, date format, date character. All
  // four are strings, so a changed order would still compile and swap them silently.
  RDefaultParams = {FThousandChar, FDecimalChar, FDateFormat, FDateChar};
}

void TGorv2FormulData::ClearModified() {
  for (qsizetype i = 0; i < FFieldDataList.Count(); ++i)
    FFieldDataList.Items(i)->ClearModified();
}

TGorv2FormulDesign* TGorv2FormulData::FormulDesign() const {
  return FFormulDefinition ? FFormulDefinition->FormulDesign() : nullptr;
}

QString TGorv2FormulData::GetEmptyDataXML() const {
  // The ID is left empty; LoadFromNode treats an empty ID as missing and makes a new unique one.
  return EmptyDocDataXML({}, FFormulDefSymbol, FFormulDefVersion, FDecimalChar, FThousandChar,
                         FDateChar, FDateFormat);
}

QString EmptyDocDataXML(const QString& AID, const QString& AFormulSymbol,
                        const QString& AFormulVersion, const QString& ADecimalChar,
                        const QString& AThousandChar, const QString& ADateChar,
                        const QString& ADateFormat) {
  // One arg call fills all seven places at once, so a value that itself contains %1 or the like
  // stays as it is; chained calls would substitute into it. The ID is an attribute and not a comma
  // text, so it is only escaped.
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UNICODE\"?><root><DOCDATA ID=\"%1\">"
             "<FORMDEFSYMBOL>\"%2\"</FORMDEFSYMBOL><FORMDEFVERSION>\"%3\"</FORMDEFVERSION>"
             "<DECIMALCHAR>\"%4\"</DECIMALCHAR><THOUSANDCHAR>\"%5\"</THOUSANDCHAR>"
             "<DATECHAR>\"%6\"</DATECHAR><DATEFORMAT>\"%7\"</DATEFORMAT></DOCDATA></root>")
      .arg(AID.toHtmlEscaped(), QuotedItem(AFormulSymbol), QuotedItem(AFormulVersion),
           QuotedItem(ADecimalChar), QuotedItem(AThousandChar), QuotedItem(ADateChar),
           QuotedItem(ADateFormat));
}

}  // namespace blankor::formdef
