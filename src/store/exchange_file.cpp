/*
 * Reads and writes an XML exchange format whose root element holds forms with typed fields and
 * nested child forms. TExchangeFileReader pulls one top-level form at a time from libxml2's
 * streaming reader, expands it into a small tree and copies that into a TDataFormRW; the first
 * failure ends the reading and is kept as a message. TDataFormReadWrite collects such forms, or
 * builds a tree from its own and saves it, on request with an INI-style summary beside it. Parsing
 * calls must run inside a TReadScope, which installs the error handler and entity loader and puts
 * the earlier ones back.
 */
#include "store/exchange_file.h"

#include <algorithm>
#include <array>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUuid>

#include "platform/codepage.h"

namespace blankor::store {

using namespace Qt::StringLiterals;
using TValueType = TDataFormRW::TValueType;

namespace {

// No network; the entities of the file's own document type are expanded
// within libxml2's size and depth limits, while whatever lies outside the
// file (an external DTD, entity or inclusion) is refused by the loader
// below and never opened.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOENT;

constexpr std::array<TValueType, 7> kValueTypes{
    TValueType::vt_Text, TValueType::vt_Int,  TValueType::vt_Float, TValueType::vt_Currency,
    TValueType::vt_Date, TValueType::vt_Bool, TValueType::vt_Bits};

// Used for writing and reading alike: day first and a 24-hour clock, as in "05-03-2024 14:07:09".
const QString kDateFormat = u"dd-MM-yyyy hh:mm:ss"_s;

// xmlFreeDoc releases the whole tree, so nodes linked under the document are never freed one by
// one.
struct TFreeDoc {
  void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};
using TDocPtr = std::unique_ptr<xmlDoc, TFreeDoc>;

// The pointer goes into the given array. A temporary from toUtf8() lives until the end of the full
// expression, which is enough because libxml2 copies the text when it makes the node or attribute.
const xmlChar* Chars(const QByteArray& utf8) {
  return reinterpret_cast<const xmlChar*>(utf8.constData());
}

// Text and comments between elements are nodes too, so the type is tested before the name.
bool NameIs(xmlNodePtr node, const char* name) {
  return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST name) == 0;
}

// An empty value writes no attribute; on reading, a missing attribute leaves the form's preset
// value in place.
void WriteAttribute(xmlNodePtr node, const char* name, const QString& value) {
  if (!value.isEmpty())
    xmlNewProp(node, BAD_CAST name, Chars(value.toUtf8()));
}

QString NewGuidText() {
  return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// Zero stands for "no date" here and in ExchangeDateFromText.
platform::TDateTime NowOr(platform::TDateTime date) {
  return date == 0 ? platform::DateTimeToDateTime(QDateTime::currentDateTime()) : date;
}

// The tree of one element read into forms. A reference to an entity that
// libxml2 left unexpanded (one it does not know) is noted: the text would
// be missing it.
struct TTreeReading {
  // Stays set once raised. TState::Refused turns it into a failure, so a form with a gap in its
  // text is not handed out.
  bool EntityMissing = false;

  // One text may be split over several nodes, so the pieces are joined as bytes and decoded once
  // at the end. Elements among them add nothing.
  QString TextOf(xmlNodePtr first) {
    QByteArray text;
    for (xmlNodePtr node = first; node; node = node->next)
      if ((node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) && node->content)
        text += reinterpret_cast<const char*>(node->content);
      else if (node->type == XML_ENTITY_REF_NODE)
        EntityMissing = true;
    return QString::fromUtf8(text);
  }
  // The value is left alone when the attribute is missing, so callers can preset a default.
  // xmlHasProp may also return a default declared in the document type, which is a node of another
  // kind; the type test makes it count as missing.
  bool Attribute(xmlNodePtr node, const char* name, QString& value) {
    const xmlAttrPtr attribute = xmlHasProp(node, BAD_CAST name);
    if (!attribute || attribute->type != XML_ATTRIBUTE_NODE)
      return false;
    value = TextOf(attribute->children);
    return true;
  }
  void Field(xmlNodePtr node, TDataFormRW& form) {
    QString symbol;
    QString typeName;
    Attribute(node, "symbol", symbol);
    // The preset holds when the attribute is missing or names an unknown type, since
    // ValueTypeFromName changes its argument only on a match.
    TValueType type = TValueType::vt_Text;
    if (Attribute(node, "type", typeName))
      ValueTypeFromName(typeName, type);
    form.AddField(symbol, TextOf(node->children), type);
  }
  // Fills a form that already has an ID and a date, replacing them only by usable values. It calls
  // itself for child forms, as deep as they are nested in the file.
  void Form(xmlNodePtr node, TDataFormRW& form) {
    Attribute(node, "form_symbol", form.FormSymbol);
    Attribute(node, "alias", form.Alias);
    if (QString id; Attribute(node, "id", id) && !id.isEmpty())
      form.ID = id;
    Attribute(node, "txid", form.TxID);
    if (QString date; Attribute(node, "creation_date", date))
      if (const platform::TDateTime value = ExchangeDateFromText(date); value > 0)
        form.CreationDate = value;
    Attribute(node, "name", form.UserCaption);
    // The creation date must be settled by now: child forms are made with it below and keep it
    // when they have none of their own.
    for (xmlNodePtr part = node->children; part; part = part->next) {
      for (xmlNodePtr item = part->children; item; item = item->next) {
        if (item->type != XML_ELEMENT_NODE)
          continue;
        // The enclosing element decides how an item is read; the item's own name is not looked at.
        if (NameIs(part, "data_fields"))
          Field(item, form);
        else if (NameIs(part, "child_forms"))
          Form(item, form.NewChildForm(QString(), form.CreationDate));
      }
    }
  }
};

void WriteForm(xmlNodePtr parent, const TDataFormRW& form) {
  // xmlNewChild links the node under its parent, so the document owns it and nothing is freed
  // here.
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
      // A field without text is left out, so it does not come back on reading; the "data_fields"
      // element is written even if that leaves it empty.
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
  // The pair goes first, so that one CR LF gives one mark and not two.
  text.replace(u"\r\n"_s, u"\u02D9"_s);
  text.replace(u'\r', u'\u02D9');
  text.replace(u'\n', u'\u02D9');
  return text;
}

void WriteSummarySection(const TDataFormRW& form, QStringList& lines) {
  // The list is shared by all the forms of one build, so a blank line is put between sections but
  // not before the first.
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
  // DigX is written under one key only: "DigXNameZ" next to a PackID, "DigXName" when there is no
  // PackID. With ToSend other than 1 neither it nor PackID appears.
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

// QSaveFile writes to a temporary file and renames it over the target in commit(). The chain stops
// at the first failing step, so commit() is not reached after a short write and the old file
// stays.
bool WriteWhole(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() &&
         file.commit();
}

// What one read of a file met: libxml2's messages, the first error and
// whatever made the file's text incomplete.
struct TReadState {
  QStringList Messages;
  // Zero also means that no error has been met yet, which keeps the first one from being
  // overwritten.
  int FirstErrorCode = 0;
  int FirstErrorLine = 0;
  int FirstErrorColumn = 0;
  bool EntityUndeclared = false;
  // The first outside address libxml2 asked for; when not empty, the read is refused.
  QString OutsideAsked;
};

// The entity loader is called without a context of the caller's choosing, so it finds the read it
// serves through this pointer, which TReadScope sets. It is one variable for the whole program, so
// reads must not run on several threads at once.
TReadState* CurrentRead = nullptr;

// Called inside libxml2: it only notes the message, and nothing leaves it.
void NoteMessage(void* context, xmlErrorPtr error) noexcept {
  // Building the strings may throw, for instance when memory runs out. An exception must not pass
  // through libxml2's C code, so the note is dropped instead.
  try {
    auto& state = *static_cast<TReadState*>(context);
    if (!error)
      return;
    QString text = QString::fromUtf8(error->message ? error->message : "");
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
      text.chop(1);
    state.Messages.append(text + u"\r\n"_s);
    // Noted whatever its level: libxml2 may report it as a mere warning and go on, with the
    // entity's text missing.
    if (error->code == XML_WAR_UNDECLARED_ENTITY || error->code == XML_ERR_UNDECLARED_ENTITY)
      state.EntityUndeclared = true;
    // Warnings do not count, and only the first error is kept, since later ones often follow from
    // it. libxml2 gives the column in int2.
    if (error->level >= XML_ERR_ERROR && state.FirstErrorCode == 0) {
      state.FirstErrorCode = error->code;
      state.FirstErrorLine = error->line;
      state.FirstErrorColumn = error->int2;
    }
  } catch (...) {
  }
}

// Nothing outside the file is read: an external DTD, entity or inclusion
// is refused, and noted.
xmlParserInputPtr RefuseOutside(const char* url, const char* id, xmlParserCtxtPtr) noexcept {
  try {
    if (CurrentRead && CurrentRead->OutsideAsked.isEmpty())
      CurrentRead->OutsideAsked = QString::fromUtf8(url ? url : id ? id : "");
  } catch (...) {
  }
  // Null tells libxml2 that the entity could not be loaded, and parsing goes on or stops by its
  // own rules.
  return nullptr;
}

// libxml2's handlers for the time of one call into it, the earlier ones
// put back afterwards.
class TReadScope {
 public:
  // The earlier handler, context and loader are saved in the initialisers, before the body
  // installs the new ones; the other order would save the new ones and lose the old.
  explicit TReadScope(TReadState& state)
      : FHandler(xmlStructuredError),
        FContext(xmlStructuredErrorContext),
        FLoader(xmlGetExternalEntityLoader()),
        FRead(std::exchange(CurrentRead, &state)) {
    xmlSetStructuredErrorFunc(&state, &NoteMessage);
    xmlSetExternalEntityLoader(&RefuseOutside);
  }
  // Restoring the saved values, rather than clearing them, lets one scope sit inside another.
  ~TReadScope() {
    xmlSetExternalEntityLoader(FLoader);
    xmlSetStructuredErrorFunc(FContext, FHandler);
    CurrentRead = FRead;
  }
  TReadScope(const TReadScope&) = delete;
  TReadScope& operator=(const TReadScope&) = delete;

 private:
  xmlStructuredErrorFunc FHandler;
  void* FContext;
  xmlExternalEntityLoader FLoader;
  TReadState* FRead;
};

struct TFreeReader {
  void operator()(xmlTextReaderPtr reader) const { xmlFreeTextReader(reader); }
};

template <typename T>
T* At(const std::vector<std::unique_ptr<T>>& list, int32_t index) {
  return index >= 0 && index < static_cast<int32_t>(list.size()) ? list[index].get() : nullptr;
}

// Items are matched by address, so a pointer not in the list removes nothing. A match is
// destroyed, and the caller's pointer must not be used afterwards.
template <typename T>
void Remove(std::vector<std::unique_ptr<T>>& list, const T* item) {
  std::erase_if(list, [item](const std::unique_ptr<T>& entry) { return entry.get() == item; });
}

}  // namespace

QString ValueTypeName(TValueType Type) {
  // Indexed by the enumerator's number, so the names must stand in the order in which TValueType
  // declares its values. A new type needs an entry here and in kValueTypes, or ValueTypeFromName
  // will not find it.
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
  // The second try accepts a name without its "vt" and with blanks for underscores: " Int" becomes
  // "_Int" and then "vt_Int". Type is unchanged when both tries fail.
  return match(Name) || match(u"vt"_s + QString(Name).replace(u' ', u'_'));
}

QString ExchangeDateText(platform::TDateTime Value) {
  return platform::DateTimeToQDateTime(Value).toString(kDateFormat);
}

// Text that is empty or in another form gives 0. A date before the calendar's start gives a
// negative number, so callers can tell the two apart.
platform::TDateTime ExchangeDateFromText(const QString& Text) {
  const QDateTime moment = QDateTime::fromString(Text.trimmed(), kDateFormat);
  return moment.isValid() ? platform::DateTimeToDateTime(moment) : 0;
}

TDataFormRW::TDataFormRW(const QString& AID, platform::TDateTime ACreationDate)
    : ID(AID), CreationDate(ACreationDate) {}

// Symbols are not checked for duplicates; a second field of the same symbol is simply added.
TDataFormRW::TDataFieldRW& TDataFormRW::AddField(const QString& NrPola, const QString& Value,
                                                 TValueType ValueType) {
  FFields.push_back({NrPola, ValueType, Value});
  return FFields.back();
}

const TDataFormRW::TDataFieldRW* TDataFormRW::GetDataField(int32_t Index) const {
  return Index >= 0 && Index < DataFieldCount() ? &FFields[Index] : nullptr;
}

// The first field with the symbol wins and letter case counts. When there is none, the text is
// empty and FieldType keeps the caller's value.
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

// An empty ID becomes a new GUID and a zero date the current time. The list holds pointers, so the
// returned reference survives further additions and ends only when the child is deleted or its
// parent destroyed.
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
  // Calling this again, as each reader does, has no further effect.
  xmlInitParser();
}

// Follows the same defaults for ID and date as NewChildForm, but the parameters come from this
// object rather than from a parent form.
TDataFormRW& TDataFormReadWrite::NewForm(const QString& AID, platform::TDateTime ACreationDate) {
  FForms.push_back(
      std::make_unique<TDataFormRW>(AID.isEmpty() ? NewGuidText() : AID, NowOr(ACreationDate)));
  FForms.back()->DukFormParam = DukFormParam;
  return *FForms.back();
}

void TDataFormReadWrite::Delete(const TDataFormRW* FormRW) {
  Remove(FForms, FormRW);
}

// The last error and the messages stay, which lets ReadAll drop the forms after a failure and
// still report it.
void TDataFormReadWrite::Clear() {
  FForms.clear();
  FFerlinDef.clear();
}

TDataFormRW* TDataFormReadWrite::GetForms(int32_t Index) const {
  return At(FForms, Index);
}

namespace {

// Enough of a file's start to hold its mark and its XML declaration.
constexpr qint64 kHeadSize = 512;

struct TByteOrderMark {
  QByteArrayView Bytes;
  const char* Name;
  QStringConverter::Encoding Encoding;
  // The declared names that agree with the mark, without "-" and "_".
  std::array<const char*, 3> Agreeing;
};

const std::array<TByteOrderMark, 3> kMarks{{
    {"\xEF\xBB\xBF", "UTF-8", QStringConverter::Utf8, {"UTF8", nullptr, nullptr}},
    {"\xFF\xFE", "UTF-16LE", QStringConverter::Utf16LE, {"UTF16", "UTF16LE", "UCS2"}},
    {"\xFE\xFF", "UTF-16BE", QStringConverter::Utf16BE, {"UTF16", "UTF16BE", "UCS2"}},
}};

// Why a text cannot be read when its byte-order mark and the encoding its
// declaration names disagree: either reading would garble its letters.
QString MarkAgainstDeclaration(QByteArrayView head, const QString& name) {
  for (const TByteOrderMark& mark : kMarks) {
    if (!head.startsWith(mark.Bytes))
      continue;
    QStringDecoder decode(mark.Encoding);
    // Decoded by the mark and not by the declaration, so that a UTF-16 declaration can be read at
    // all. A character cut in half at the end of the head does not matter, because the declaration
    // stands at the very start.
    const QString text = decode(head.sliced(mark.Bytes.size()));
    static const QRegularExpression kDeclared(
        uR"(^<\?xml\s[^>]*?\bencoding\s*=\s*["']([^"']*)["'])"_s);
    const QRegularExpressionMatch declared = kDeclared.match(text);
    // With a mark and no declared encoding there is nothing to disagree, and the mark alone
    // decides.
    if (!declared.hasMatch())
      return {};
    const QString encoding = declared.captured(1);
    // "utf-16le" becomes "UTF16LE" and agrees with the bytes FF FE, while "windows-1250" becomes
    // "WINDOWS1250" and is refused after any of the marks.
    const QString bare = encoding.toUpper().remove(u'-').remove(u'_');
    for (const char* agreeing : mark.Agreeing)
      if (agreeing && bare == QLatin1StringView(agreeing))
        return {};
    return u"Plik „%1” zaczyna się znacznikiem kodowania %2, a jego deklaracja XML podaje "
           u"kodowanie „%3”: nie wiadomo, jak odczytać jego tekst."_s.arg(
               name, QLatin1StringView(mark.Name), encoding);
  }
  return {};
}

}  // namespace

// What one reader keeps between calls. libxml2 holds this object's address as its read context, so
// it must not move. Members are destroyed in reverse order, so Reader goes before the File and Xml
// it reads from.
struct TExchangeFileReader::TState {
  QString Name;
  QFile File;
  // Keeps the bytes of an in-memory read alive for as long as Reader needs them.
  QByteArray Xml;
  qint64 BytesRead = 0;
  bool TooLarge = false;
  // Nothing but blanks so far.
  bool Blank = true;
  std::unique_ptr<xmlTextReader, TFreeReader> Reader;
  TReadState Read;
  TTreeReading Tree;
  QString LastError;
  bool AtRoot = false;
  // Set when the element under the reader has been dealt with, so that the next step passes over
  // its content.
  bool OnElement = false;
  // Set at the proper end as well as on a failure; only a non-empty LastError marks the failure.
  bool Ended = false;
  platform::TDateTime CreationDate = 0;

  // libxml2 takes the file through this, never more than the cap.
  static int ReadFile(void* context, char* buffer, int length) noexcept {
    auto& state = *static_cast<TState*>(context);
    const qint64 read = state.File.read(buffer, length);
    if (read < 0)
      return -1;
    state.BytesRead += read;
    state.Blank = state.Blank && QByteArrayView(buffer, read).trimmed().isEmpty();
    // The constructor has tested the size already, but a file may grow or report no size, so the
    // bytes really read are counted too. The flag is set before returning, so that Refused can
    // name the cause.
    if (state.BytesRead > kMaxExchangeFileSize) {
      state.TooLarge = true;
      return -1;
    }
    return static_cast<int>(read);
  }
  // The file belongs to the state and closes with it; libxml2 only needs to be told that closing
  // succeeded.
  static int CloseFile(void*) noexcept { return 0; }

  void Fail(const QString& message) {
    // The first message wins, because later failures are usually consequences of it.
    if (LastError.isEmpty())
      LastError = message;
    Ended = true;
  }
  // Why the text cannot be read, when it cannot.
  bool Refused() {
    // These causes are tested before any XML error: a read cut off at the cap or an entity refused
    // by the loader also makes libxml2 report errors of its own, which would hide the real reason.
    if (TooLarge)
      Fail(u"Plik „%1” jest za duży do importu (więcej niż %2 MB)."_s.arg(Name).arg(
          kMaxExchangeFileSize / (1024 * 1024)));
    else if (!Read.OutsideAsked.isEmpty())
      Fail(
          u"Plik „%1” odwołuje się do danych spoza pliku („%2”), których program nie "
          u"wczytuje."_s.arg(Name, Read.OutsideAsked));
    else if (Read.EntityUndeclared || Tree.EntityMissing)
      Fail(u"Plik „%1” odwołuje się do nieokreślonej encji, więc jego tekst byłby niepełny."_s.arg(
          Name));
    return Ended && !LastError.isEmpty();
  }
  // Picks the most exact message there is: a cause known to Refused, then an empty file, then a
  // failure libxml2 gave no error for, and last the place of the first error.
  void FailAsXML() {
    if (Refused())
      return;
    if (Blank)
      Fail(u"Plik „%1” nie jest poprawnym plikiem XML: plik jest pusty."_s.arg(Name));
    else if (Read.FirstErrorCode == 0)
      Fail(u"Nie można odczytać pliku „%1”."_s.arg(Name));
    else
      Fail(
          u"Plik „%1” nie jest poprawnym plikiem XML: błąd w wierszu %2, w kolumnie %3."_s.arg(Name)
              .arg(Read.FirstErrorLine)
              .arg(Read.FirstErrorColumn));
  }
  // The next node: the one after the current element's subtree when the
  // reader stands on one already read; false at the end or on a failure.
  bool Step() {
    // Read goes on to the following node, which may be a child; Next jumps over the whole subtree.
    // After a form has been copied, this leads to its next sibling and not into its fields.
    // FindRoot leaves the flag clear, so the root is entered.
    const int result = std::exchange(OnElement, false) ? xmlTextReaderNext(Reader.get())
                                                       : xmlTextReaderRead(Reader.get());
    // Tested after a successful step too, since libxml2 can carry on past an undeclared entity.
    if (result < 0 || Refused()) {
      FailAsXML();
      return false;
    }
    if (result == 0) {
      Ended = true;
      return false;
    }
    return true;
  }
  // Passes over comments and the document type until the first element, which alone decides
  // whether this is an exchange file.
  bool FindRoot() {
    while (Step())
      if (xmlTextReaderNodeType(Reader.get()) == XML_READER_TYPE_ELEMENT) {
        const xmlNodePtr root = xmlTextReaderCurrentNode(Reader.get());
        if (!root || !NameIs(root, "root")) {
          Fail(u"Plik „%1” nie jest plikiem wymiany danych programu Ferlin."_s.arg(Name));
          return false;
        }
        QString date;
        if (Tree.Attribute(root, "creation_date", date))
          CreationDate = ExchangeDateFromText(date);
        // The forms take this date as theirs: one before the calendar's
        // start could not be shown or stored.
        if (CreationDate < 0) {
          Fail(u"Plik „%1” ma niepoprawną datę utworzenia „%2”."_s.arg(Name, date.trimmed()));
          return false;
        }
        // A missing or unreadable date is 0 by now and becomes the current time.
        CreationDate = NowOr(CreationDate);
        AtRoot = true;
        return true;
      }
    if (LastError.isEmpty())
      FailAsXML();
    return false;
  }
};

TExchangeFileReader::TExchangeFileReader(const QString& FilePath) : F(std::make_unique<TState>()) {
  F->Name = FilePath;
  F->File.setFileName(FilePath);
  // Nothing is thrown for an unreadable file: the message waits in LastError and Next returns
  // null. The first test turns away folders.
  if (!QFileInfo(FilePath).isFile() || !F->File.open(QIODevice::ReadOnly)) {
    F->Fail(u"Nie można odczytać pliku „%1”."_s.arg(FilePath));
    return;
  }
  if (F->File.size() > kMaxExchangeFileSize) {
    F->TooLarge = true;
    F->Refused();
    return;
  }
  // Peeking leaves the position at the start, so libxml2 still gets the mark and the declaration.
  if (const QString refusal = MarkAgainstDeclaration(F->File.peek(kHeadSize), FilePath);
      !refusal.isEmpty()) {
    F->Fail(refusal);
    return;
  }
  xmlInitParser();
  // Must be in place before the reader is made, because libxml2 may already read and report errors
  // while creating it.
  const TReadScope scope(F->Read);
  F->Reader.reset(xmlReaderForIO(&TState::ReadFile, &TState::CloseFile, F.get(),
                                 FilePath.toUtf8().constData(), nullptr, kParseOptions));
  if (!F->Reader)
    F->FailAsXML();
}

TExchangeFileReader::TExchangeFileReader(const QByteArray& Xml, const QString& Name)
    : F(std::make_unique<TState>()) {
  F->Name = Name.isEmpty() ? u"noname.xml"_s : Name;
  if (Xml.size() > kMaxExchangeFileSize) {
    F->Fail(u"Dane są za duże do importu."_s);
    return;
  }
  if (const QString refusal = MarkAgainstDeclaration(
          QByteArrayView(Xml).first(std::min<qsizetype>(Xml.size(), kHeadSize)), F->Name);
      !refusal.isEmpty()) {
    F->Fail(refusal);
    return;
  }
  F->Xml = Xml;
  // No callback watches the bytes of an in-memory read, so whether they are blank is settled here.
  F->Blank = Xml.trimmed().isEmpty();
  xmlInitParser();
  const TReadScope scope(F->Read);
  F->Reader.reset(xmlReaderForMemory(F->Xml.constData(), static_cast<int>(F->Xml.size()),
                                     "noname.xml", nullptr, kParseOptions));
  if (!F->Reader)
    F->FailAsXML();
}

// Defined here, where TState is complete, as the unique_ptr needs in order to delete it.
TExchangeFileReader::~TExchangeFileReader() = default;

// Meant to be called until it returns null; an empty LastError then means the end of the file and
// a filled one a failure. The first call also finds the root and its date.
std::unique_ptr<TDataFormRW> TExchangeFileReader::Next(const TDukFormParam& Params) {
  if (F->Ended || !F->Reader)
    return nullptr;
  const TReadScope scope(F->Read);
  if (!F->AtRoot && !F->FindRoot())
    return nullptr;
  while (F->Step()) {
    xmlTextReaderPtr reader = F->Reader.get();
    if (xmlTextReaderNodeType(reader) != XML_READER_TYPE_ELEMENT)
      continue;
    // Its subtree is passed over at the next step.
    F->OnElement = true;
    // Other elements under the root are ignored together with their content.
    if (xmlStrcmp(xmlTextReaderConstName(reader), BAD_CAST "form") != 0)
      continue;
    // Reads the rest of the element into a tree that belongs to the reader and lasts only until
    // its next step, so all that is needed is copied out before returning.
    const xmlNodePtr node = xmlTextReaderExpand(reader);
    if (!node) {
      F->FailAsXML();
      return nullptr;
    }
    // The new GUID and the root's date are presets, which the form's own attributes replace when
    // they hold usable values.
    auto form = std::make_unique<TDataFormRW>(NewGuidText(), F->CreationDate);
    form->DukFormParam = Params;
    F->Tree.Form(node, *form);
    // Asked only after the copying, because a missing entity may first be noticed while the texts
    // are read. The form is then dropped.
    if (F->Refused())
      return nullptr;
    return form;
  }
  return nullptr;
}

platform::TDateTime TExchangeFileReader::CreationDate() const {
  return F->CreationDate;
}

const QString& TExchangeFileReader::LastError() const {
  return F->LastError;
}

const QStringList& TExchangeFileReader::Messages() const {
  return F->Read.Messages;
}

void TDataFormReadWrite::ReadAll(TExchangeFileReader& Reader) {
  Clear();
  while (std::unique_ptr<TDataFormRW> form = Reader.Next(DukFormParam))
    FForms.push_back(std::move(form));
  FCreationDate = Reader.CreationDate();
  FLastError = Reader.LastError();
  FMessages = Reader.Messages();
  // All or nothing: an error in the third form also drops the two read before it. The error and
  // messages were copied above and remain.
  if (!FLastError.isEmpty())
    Clear();
}

int32_t TDataFormReadWrite::LoadFromFile(const QString& FilePath) {
  TExchangeFileReader reader(FilePath);
  ReadAll(reader);
  // Zero means either a failure or a file without forms; the last error tells them apart.
  return FormCount();
}

bool TDataFormReadWrite::SetAsXML(const QByteArray& Xml) {
  TExchangeFileReader reader(Xml, QString());
  ReadAll(reader);
  // True also for valid XML that holds no forms.
  return FLastError.isEmpty();
}

QByteArray TDataFormReadWrite::BuildXML() {
  FFerlinDef.clear();
  const TDocPtr doc(xmlNewDoc(BAD_CAST "1.0"));
  const xmlNodePtr root = xmlNewNode(nullptr, BAD_CAST "root");
  // Attached at once, so that the document's deleter frees the root and all that is put under it.
  xmlDocSetRootElement(doc.get(), root);
  xmlNewProp(root, BAD_CAST "creation_date", Chars(ExchangeDateText(NowOr(0)).toUtf8()));
  for (const std::unique_ptr<TDataFormRW>& form : FForms) {
    WriteForm(root, *form);
    // Only top-level forms get a section; child forms appear in the XML alone.
    if (MakeShortDtaFile)
      WriteSummarySection(*form, FFerlinDef);
  }
  xmlChar* buffer = nullptr;
  int size = 0;
  xmlIndentTreeOutput = 1;
  xmlDocDumpFormatMemoryEnc(doc.get(), &buffer, &size, "UTF-8", WellFormated ? 1 : 0);
  // The bytes are copied, so libxml2's buffer can be released with its own xmlFree. If the dump
  // fails, the buffer stays null and the result is empty.
  QByteArray xml(reinterpret_cast<const char*>(buffer), size);
  xmlFree(buffer);
  return xml;
}

bool TDataFormReadWrite::SaveToFile(const QString& FilePath) {
  // Built before the path is tested, so the summary lines are refilled even when the save is
  // refused.
  const QByteArray xml = BuildXML();
  if (FilePath.isEmpty() || !QFileInfo(FilePath).absoluteDir().exists())
    return false;
  if (!WriteWhole(FilePath, xml))
    return false;
  if (!MakeShortDtaFile)
    return QFileInfo::exists(FilePath);
  if (!FFerlinDef.isEmpty())
    FFerlinDef << QString();
  // The closing section counts the top-level forms and gives the absolute path of the XML just
  // written.
  FFerlinDef << u"[Formularze]"_s
             << u"xmlPath="_s + SummaryValue(QFileInfo(FilePath).absoluteFilePath())
             << u"Count=%1"_s.arg(FormCount());
  // The summary is written in the ANSI code page, unlike the UTF-8 XML. A failure here returns
  // false although the XML file has already been replaced.
  return WriteWhole(SummaryFileName(FilePath),
                    platform::ToAnsi(FFerlinDef.join(u"\r\n"_s) + u"\r\n"_s));
}

QByteArray TDataFormReadWrite::AsXML() {
  // Saving is a side effect whose result is not reported: the XML is returned either way. Building
  // it again also takes the closing section back out of the summary lines.
  if (!OutFileName.isEmpty() && QFileInfo(OutFileName).absoluteDir().exists())
    SaveToFile(OutFileName);
  return BuildXML();
}

QString TDataFormReadWrite::OutDtaFileName() const {
  return OutFileName.isEmpty() ? QString() : SummaryFileName(OutFileName);
}

QString SummaryFileName(const QString& XmlFileName) {
  const QFileInfo info(XmlFileName);
  // Only the last extension is replaced and the folder stays: "a.b.xml" gives "a.b.dta".
  return info.dir().filePath(info.completeBaseName() + u".dta"_s);
}

}  // namespace blankor::store
