/*
 * Turns a document's field data into INI sections. GetDataToIni goes through the document's text
 * line by line and, in the extended form, looks the names up as fields and lets ExtendedFieldValue
 * append their details. The document's own lines are gathered first and written last, while the
 * linked card-file sections go into the INI text during the loop.
 */
#include "shell/viewer/clipboard_data_text.h"

#include <QStringList>

#include "calc/doc/pelvor_interfaces.h"
#include "calc/values/value_interfaces.h"
#include "core/text/text_utils.h"
#include "platform/string_list.h"

namespace blankor::shell {
namespace {

using namespace Qt::StringLiterals;

// Names and captions are shown, not kept: on one line.
using core::OnOneLine;

QString CommaTextOf(const QStringList& items) {
  platform::TStringList list;
  for (const QString& item : items)
    list.Add(OnOneLine(item));
  return list.CommaText();
}

QString Quoted(const QString& text) {
  return u'"' + text + u'"';
}

// An attachment with a tab caption gets that alone, as CAPT; otherwise both items are written, the
// user's caption in quotes even when empty.
QStringList CaptionItems(const TClipboardDocumentHeader& h) {
  const QString userCaption = u"CAPT="_s + Quoted(h.UserCaption);
  if (!h.Attachment)
    return {u"SCAPT="_s + (h.TabCaption.isEmpty() ? h.ShortCaption : h.TabCaption), userCaption};
  if (!h.TabCaption.isEmpty())
    return {u"CAPT="_s + h.TabCaption};
  return {userCaption, u"SCAPT="_s + h.ShortCaption};
}

QString LinkSymbols(calc::IPelvor_DataLink& link) {
  QStringList symbols;
  for (int32_t i = 0; i < link.LinkSymbolCount(); ++i)
    symbols << QString::fromLatin1(link.GetLinkSymbols(i));
  return symbols.join(u',');
}

}  // namespace

QString ClipboardSectionName(const TClipboardDocumentHeader& Header, bool Ext) {
  QStringList items{u"ID="_s + Header.ID, u"SYM="_s + Header.Symbol};
  items << CaptionItems(Header);
  if (Ext)
    items << u"EXT=1"_s;
  return CommaTextOf(items);
}

QString ExtendedFieldValue(calc::IPelvor_DataField& Field, const QString& Value) {
  const IntfPtr<calc::IPelvor_Value> value = Field.GetFieldValue();
  // Only the low seven bits count: 130 is written as VT=2, and a field without a value as VT=0.
  const int type = value ? int(value->ValueType()) & 127 : 0;
  QStringList items{u"VT="_s + QString::number(type), u"CPT="_s + Field.Caption()};
  if (const IntfPtr<calc::IPelvor_DataLink> link = Field.DefaultDataLink();
      link && !link->GetSectionID().isEmpty()) {
    items << u"SID="_s + link->GetSectionID();
    if (link->LinkSymbolCount() > 0)
      items << u"LS="_s + LinkSymbols(*link);
  }
  // "-A" becomes US=A, unless the field answers DoNoEdit, which keeps the minus.
  QString userSymbol = Field.UserSymbol();
  if (!Field.DoNoEdit() && userSymbol.startsWith(u'-'))
    userSymbol.remove(0, 1);
  items << u"US="_s + userSymbol;
  return Value + u',' + CommaTextOf(items);
}

void GetDataToIni(docview::IGorv5DaneDokumentu& Data, const TClipboardDocumentHeader& Header,
                  core::TMemIniText& Ini, bool Ext) {
  const QString section = ClipboardSectionName(Header, Ext);
  const IntfPtr<calc::IPelvor_Doc> doc = Data.GetPelvor_Doc();
  std::vector<std::pair<QString, QString>> lines;
  for (QString line : Data.GetAsString({}, {}).split(u'\n', Qt::SkipEmptyParts)) {
    if (line.endsWith(u'\r'))
      line.chop(1);
    // Only the first equals sign splits: "A=1=2" gives the name A and the value "1=2".
    const qsizetype eq = line.indexOf(u'=');
    QString name = eq < 0 ? line : line.left(eq);
    QString value = eq < 0 ? QString() : line.mid(eq + 1);
    // Lines starting with "#", unknown names and invisible fields keep their plain value.
    const IntfPtr<calc::IPelvor_DataField> field =
        Ext && doc && !name.startsWith(u'#') ? doc->DataFieldBySymbol(name) : nullptr;
    if (field && field->Visible()) {
      value = ExtendedFieldValue(*field, value);
      if (const IntfPtr<calc::IPelvor_DataLink> link = field->DefaultDataLink();
          link && !link->GetSectionID().isEmpty())
        Ini.WriteString(u"SECTIONS_"_s + section, OnOneLine(link->GetSectionID()),
                        OnOneLine(link->GetSectionName()));
    }
    lines.emplace_back(std::move(name), std::move(value));
  }
  // Erasing here keeps lines of an earlier section with the same name from mixing with the new
  // ones.
  Ini.EraseSection(section);
  for (const auto& [name, value] : lines)
    Ini.WriteString(section, name, value);
}

}  // namespace blankor::shell
