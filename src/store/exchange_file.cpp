#include "store/exchange_file.h"

#include <algorithm>
#include <array>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

#include "platform/codepage.h"

namespace blankor::store {

using namespace Qt::StringLiterals;
using TValueType = TDataFormRW::TValueType;

namespace {

// No network, no entity substitution, no DTD loaded or checked; libxml2's
// own size and depth limits stay on.
constexpr int kParseOptions = XML_PARSE_NONET;

constexpr std::array<TValueType, 7> kValueTypes{
    TValueType::vt_Text, TValueType::vt_Int,  TValueType::vt_Float, TValueType::vt_Currency,
    TValueType::vt_Date, TValueType::vt_Bool, TValueType::vt_Bits};

const QString kDateFormat = u"dd-MM-yyyy hh:mm:ss"_s;

QStringList& Messages() {
  static QStringList messages;
  return messages;
}

// Called inside libxml2: it only notes the message, and nothing leaves it.
void CollectMessage(void* /*context*/, xmlErrorPtr error) noexcept {
  try {
    QString text = QString::fromUtf8(error && error->message ? error->message : "");
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
      text.chop(1);
    Messages().append(text + u"\r\n"_s);
  } catch (...) {
  }
}

// libxml2's message handler for the time of one call, the earlier one put
// back afterwards.
class TMessageCollection {
 public:
  TMessageCollection()
      : FHandler(xmlStructuredError),
        FContext(xmlStructuredErrorContext),
        FFirst(Messages().size()) {
    xmlSetStructuredErrorFunc(nullptr, &CollectMessage);
  }
  ~TMessageCollection() { xmlSetStructuredErrorFunc(FContext, FHandler); }
  TMessageCollection(const TMessageCollection&) = delete;
  TMessageCollection& operator=(const TMessageCollection&) = delete;

  // The first message of this call, without its line end.
  QString First() const {
    return Messages().size() > FFirst ? Messages()[FFirst].trimmed() : QString();
  }

 private:
  xmlStructuredErrorFunc FHandler;
  void* FContext;
  qsizetype FFirst;
};

struct TFreeDoc {
  void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};
using TDocPtr = std::unique_ptr<xmlDoc, TFreeDoc>;

const xmlChar* Chars(const QByteArray& utf8) {
  return reinterpret_cast<const xmlChar*>(utf8.constData());
}

bool NameIs(xmlNodePtr node, const char* name) {
  return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST name) == 0;
}

// The text nodes under `first` joined; references to entities of a
// document type are not expanded.
QString TextOf(xmlNodePtr first) {
  QByteArray text;
  for (xmlNodePtr node = first; node; node = node->next)
    if ((node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) && node->content)
      text += reinterpret_cast<const char*>(node->content);
  return QString::fromUtf8(text);
}

bool ReadAttribute(xmlNodePtr node, const char* name, QString& value) {
  const xmlAttrPtr attribute = xmlHasProp(node, BAD_CAST name);
  if (!attribute || attribute->type != XML_ATTRIBUTE_NODE)
    return false;
  value = TextOf(attribute->children);
  return true;
}

void WriteAttribute(xmlNodePtr node, const char* name, const QString& value) {
  if (!value.isEmpty())
    xmlNewProp(node, BAD_CAST name, Chars(value.toUtf8()));
}

QString NewGuidText() {
  return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

platform::TDateTime NowOr(platform::TDateTime date) {
  return date == 0 ? platform::DateTimeToDateTime(QDateTime::currentDateTime()) : date;
}

void ReadField(xmlNodePtr node, TDataFormRW& form) {
  QString symbol;
  QString typeName;
  ReadAttribute(node, "symbol", symbol);
  TValueType type = TValueType::vt_Text;
  if (ReadAttribute(node, "type", typeName))
    ValueTypeFromName(typeName, type);
  form.AddField(symbol, TextOf(node->children), type);
}

void ReadForm(xmlNodePtr node, TDataFormRW& form) {
  ReadAttribute(node, "form_symbol", form.FormSymbol);
  ReadAttribute(node, "alias", form.Alias);
  if (QString id; ReadAttribute(node, "id", id) && !id.isEmpty())
    form.ID = id;
  ReadAttribute(node, "txid", form.TxID);
  if (QString date; ReadAttribute(node, "creation_date", date))
    if (const platform::TDateTime value = ExchangeDateFromText(date); value > 0)
      form.CreationDate = value;
  ReadAttribute(node, "name", form.UserCaption);
  for (xmlNodePtr part = node->children; part; part = part->next) {
    for (xmlNodePtr item = part->children; item; item = item->next) {
      if (item->type != XML_ELEMENT_NODE)
        continue;
      if (NameIs(part, "data_fields"))
        ReadField(item, form);
      else if (NameIs(part, "child_forms"))
        ReadForm(item, form.NewChildForm(QString(), form.CreationDate));
    }
  }
}

void WriteForm(xmlNodePtr parent, const TDataFormRW& form) {
  const xmlNodePtr node = xmlNewChild(parent, nullptr, BAD_CAST "form", nullptr);
  WriteAttribute(node, "form_symbol", form.FormSymbol);
  WriteAttribute(node, "id", form.ID);
  WriteAttribute(node, "txid", form.TxID);
  WriteAttribute(node, "alias", form.Alias);
  WriteAttribute(node, "name", form.UserCaption);
  if (form.DataFieldCount() > 0) {
    const xmlNodePtr fields = xmlNewChild(node, nullptr, BAD_CAST "data_fields", nullptr);
    for (int32_t i = 0; i < form.DataFieldCount(); ++i) {
      const TDataFormRW::TDataFieldRW& field = *form.GetDataField(i);
      if (field.AsText.isEmpty())
        continue;
      // As text, escaped: an "&" or "<" of a value stays what it is.
      const xmlNodePtr element =
          xmlNewTextChild(fields, nullptr, BAD_CAST "field", Chars(field.AsText.toUtf8()));
      WriteAttribute(element, "symbol", field.nrP);
      xmlNewProp(element, BAD_CAST "type", Chars(ValueTypeName(field.ValueType).toUtf8()));
    }
  }
  if (form.ChildFormCount() > 0) {
    const xmlNodePtr children = xmlNewChild(node, nullptr, BAD_CAST "child_forms", nullptr);
    for (int32_t i = 0; i < form.ChildFormCount(); ++i)
      WriteForm(children, *form.GetChildForms(i));
  }
}

// A value's line breaks would start lines of their own in the summary (a
// section of their own, say); they are written as the stored texts' mark.
QString SummaryValue(QString text) {
  text.replace(u"\r\n"_s, u"\u02D9"_s);
  text.replace(u'\r', u'\u02D9');
  text.replace(u'\n', u'\u02D9');
  return text;
}

void WriteSummarySection(const TDataFormRW& form, QStringList& lines) {
  if (!lines.isEmpty())
    lines << QString();
  const auto line = [&](const QString& name, const QString& value) {
    lines << name + SummaryValue(value);
  };
  lines << u"[FORM_%1]"_s.arg(SummaryValue(form.ID));
  line(u"symbol="_s, form.FormSymbol);
  line(u"ID="_s, form.ID);
  if (!form.TxID.isEmpty())
    line(u"TxID="_s, form.TxID);
  if (form.DukFormParam.ToSend == 1) {
    if (!form.PackID.isEmpty()) {
      line(u"PackID="_s, form.PackID);
      if (!form.DigX.isEmpty())
        line(u"DigXNameZ="_s, form.DigX);
    } else if (!form.DigX.isEmpty()) {
      line(u"DigXName="_s, form.DigX);
    }
  }
  lines << u"Type=01"_s << u"ToSend=%1"_s.arg(form.DukFormParam.ToSend)
        << u"edit=%1"_s.arg(form.DukFormParam.edit) << u"calc=%1"_s.arg(form.DukFormParam.calc);
  line(u"name="_s, form.UserCaption);
}

bool WriteWhole(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() &&
         file.commit();
}

template <typename T>
T* At(const std::vector<std::unique_ptr<T>>& list, int32_t index) {
  return index >= 0 && index < static_cast<int32_t>(list.size()) ? list[index].get() : nullptr;
}

template <typename T>
void Remove(std::vector<std::unique_ptr<T>>& list, const T* item) {
  std::erase_if(list, [item](const std::unique_ptr<T>& entry) { return entry.get() == item; });
}

}  // namespace

QString ValueTypeName(TValueType Type) {
  static const std::array<QString, 7> names{u"vt_Text"_s,     u"vt_Int"_s,  u"vt_Float"_s,
                                            u"vt_Currency"_s, u"vt_Date"_s, u"vt_Bool"_s,
                                            u"vt_Bits"_s};
  return names[static_cast<size_t>(Type)];
}

bool ValueTypeFromName(const QString& Name, TValueType& Type) {
  const auto match = [&](const QString& text) {
    for (TValueType type : kValueTypes)
      if (ValueTypeName(type).compare(text, Qt::CaseInsensitive) == 0) {
        Type = type;
        return true;
      }
    return false;
  };
  return match(Name) || match(u"vt"_s + QString(Name).replace(u' ', u'_'));
}

QString ExchangeDateText(platform::TDateTime Value) {
  return platform::DateTimeToQDateTime(Value).toString(kDateFormat);
}

platform::TDateTime ExchangeDateFromText(const QString& Text) {
  const QDateTime moment = QDateTime::fromString(Text.trimmed(), kDateFormat);
  return moment.isValid() ? platform::DateTimeToDateTime(moment) : 0;
}

TDataFormRW::TDataFormRW(const QString& AID, platform::TDateTime ACreationDate)
    : ID(AID), CreationDate(ACreationDate) {}

TDataFormRW::TDataFieldRW& TDataFormRW::AddField(const QString& NrPola, const QString& Value,
                                                 TValueType ValueType) {
  FFields.push_back({NrPola, ValueType, Value});
  return FFields.back();
}

const TDataFormRW::TDataFieldRW* TDataFormRW::GetDataField(int32_t Index) const {
  return Index >= 0 && Index < DataFieldCount() ? &FFields[Index] : nullptr;
}

QString TDataFormRW::GetDataFieldValueBySymbol(const QString& FieldSymbol,
                                               TValueType& FieldType) const {
  for (const TDataFieldRW& field : FFields)
    if (field.nrP == FieldSymbol) {
      FieldType = field.ValueType;
      return field.AsText;
    }
  return {};
}

TDataFormRW* TDataFormRW::GetChildForms(int32_t Index) const {
  return At(FChildForms, Index);
}

TDataFormRW& TDataFormRW::NewChildForm(const QString& AID, platform::TDateTime ACreationDate) {
  FChildForms.push_back(
      std::make_unique<TDataFormRW>(AID.isEmpty() ? NewGuidText() : AID, NowOr(ACreationDate)));
  TDataFormRW& child = *FChildForms.back();
  child.IsChildForm = true;
  child.DukFormParam = DukFormParam;
  return child;
}

void TDataFormRW::DeleteChildForm(const TDataFormRW* FormRW) {
  Remove(FChildForms, FormRW);
}

TDataFormReadWrite::TDataFormReadWrite() {
  xmlInitParser();
}

TDataFormRW& TDataFormReadWrite::NewForm(const QString& AID, platform::TDateTime ACreationDate) {
  FForms.push_back(
      std::make_unique<TDataFormRW>(AID.isEmpty() ? NewGuidText() : AID, NowOr(ACreationDate)));
  FForms.back()->DukFormParam = DukFormParam;
  return *FForms.back();
}

void TDataFormReadWrite::Delete(const TDataFormRW* FormRW) {
  Remove(FForms, FormRW);
}

void TDataFormReadWrite::Clear() {
  FForms.clear();
  FFerlinDef.clear();
}

TDataFormRW* TDataFormReadWrite::GetForms(int32_t Index) const {
  return At(FForms, Index);
}

int32_t TDataFormReadWrite::LoadFromFile(const QString& FilePath) {
  Clear();
  FLastError.clear();
  QFile file(FilePath);
  if (!QFileInfo(FilePath).isFile() || !file.open(QIODevice::ReadOnly)) {
    FLastError = u"Nie można odczytać pliku „%1”."_s.arg(FilePath);
    return 0;
  }
  if (file.size() > kMaxExchangeFileSize) {
    FLastError = u"Plik „%1” jest za duży do importu (więcej niż %2 MB)."_s.arg(FilePath).arg(
        kMaxExchangeFileSize / (1024 * 1024));
    return 0;
  }
  const QByteArray xml = file.read(kMaxExchangeFileSize + 1);
  if (file.error() != QFile::NoError || xml.size() > kMaxExchangeFileSize) {
    FLastError = u"Nie można odczytać pliku „%1”."_s.arg(FilePath);
    return 0;
  }
  ReadXML(xml, FilePath);
  return FormCount();
}

bool TDataFormReadWrite::SetAsXML(const QByteArray& Xml) {
  Clear();
  FLastError.clear();
  if (Xml.size() > kMaxExchangeFileSize) {
    FLastError = u"Dane są za duże do importu."_s;
    return false;
  }
  return ReadXML(Xml, QString());
}

bool TDataFormReadWrite::ReadXML(const QByteArray& Xml, const QString& Source) {
  const QString name = Source.isEmpty() ? u"noname.xml"_s : Source;
  const TMessageCollection messages;
  const TDocPtr doc(xmlReadMemory(Xml.constData(), static_cast<int>(Xml.size()), "noname.xml",
                                  nullptr, kParseOptions));
  FCreationDate = 0;
  if (!doc) {
    FLastError = u"Plik „%1” nie jest poprawnym plikiem XML: %2"_s.arg(name, messages.First());
    return false;
  }
  const xmlNodePtr root = xmlDocGetRootElement(doc.get());
  if (!root || !NameIs(root, "root")) {
    FLastError = u"Plik „%1” nie jest plikiem wymiany danych programu Ferlin."_s.arg(name);
    return false;
  }
  QString date;
  if (ReadAttribute(root, "creation_date", date))
    FCreationDate = ExchangeDateFromText(date);
  FCreationDate = NowOr(FCreationDate);
  for (xmlNodePtr node = root->children; node; node = node->next)
    if (NameIs(node, "form"))
      ReadForm(node, NewForm(QString(), FCreationDate));
  return true;
}

QByteArray TDataFormReadWrite::BuildXML() {
  FFerlinDef.clear();
  const TDocPtr doc(xmlNewDoc(BAD_CAST "1.0"));
  const xmlNodePtr root = xmlNewNode(nullptr, BAD_CAST "root");
  xmlDocSetRootElement(doc.get(), root);
  xmlNewProp(root, BAD_CAST "creation_date", Chars(ExchangeDateText(NowOr(0)).toUtf8()));
  for (const std::unique_ptr<TDataFormRW>& form : FForms) {
    WriteForm(root, *form);
    if (MakeShortDtaFile)
      WriteSummarySection(*form, FFerlinDef);
  }
  xmlChar* buffer = nullptr;
  int size = 0;
  xmlIndentTreeOutput = 1;
  xmlDocDumpFormatMemoryEnc(doc.get(), &buffer, &size, "UTF-8", WellFormated ? 1 : 0);
  QByteArray xml(reinterpret_cast<const char*>(buffer), size);
  xmlFree(buffer);
  return xml;
}

bool TDataFormReadWrite::SaveToFile(const QString& FilePath) {
  const QByteArray xml = BuildXML();
  if (FilePath.isEmpty() || !QFileInfo(FilePath).absoluteDir().exists())
    return false;
  if (!WriteWhole(FilePath, xml))
    return false;
  if (!MakeShortDtaFile)
    return QFileInfo::exists(FilePath);
  if (!FFerlinDef.isEmpty())
    FFerlinDef << QString();
  FFerlinDef << u"[Formularze]"_s
             << u"xmlPath="_s + SummaryValue(QFileInfo(FilePath).absoluteFilePath())
             << u"Count=%1"_s.arg(FormCount());
  return WriteWhole(SummaryFileName(FilePath),
                    platform::ToAnsi(FFerlinDef.join(u"\r\n"_s) + u"\r\n"_s));
}

QByteArray TDataFormReadWrite::AsXML() {
  if (!OutFileName.isEmpty() && QFileInfo(OutFileName).absoluteDir().exists())
    SaveToFile(OutFileName);
  return BuildXML();
}

QString TDataFormReadWrite::OutDtaFileName() const {
  return OutFileName.isEmpty() ? QString() : SummaryFileName(OutFileName);
}

QString SummaryFileName(const QString& XmlFileName) {
  const QFileInfo info(XmlFileName);
  return info.dir().filePath(info.completeBaseName() + u".dta"_s);
}

const QStringList& ExchangeFileMessages() {
  return Messages();
}

}  // namespace blankor::store
