// The document data text: "#DataVersion=1", then one line per saved field,
// its symbol, "=" and its field text, in the engine's own characters.
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "calc/doc/data_link_section_filter.h"
#include "calc/doc/formul3_fields.h"
#include "calc/doc/value_scope.h"
#include "calc/fields/formul3_field.h"
#include "platform/text_encoding.h"

namespace blankor::calc {

using namespace Qt::StringLiterals;

namespace {

const QString kFirstLine = u"#DataVersion=1"_s;
const QString kFirstSymbol = u"#DataVersion"_s;

// Follows a field text's comma items: an item opening with a double quote
// at its start runs to the quote that closes it, doubled quotes inside.
struct TQuotedItems {
  bool inside = false;
  bool itemStart = true;

  bool EndsInside(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
      const QChar c = text[i];
      if (inside) {
        if (c != u'"')
          continue;
        if (i + 1 < text.size() && text[i + 1] == u'"') {
          ++i;
        } else {
          inside = false;
          itemStart = false;
        }
      } else if (c == u'"' && itemStart) {
        inside = true;
      } else {
        itemStart = c == u',' || c.unicode() <= u' ';
      }
    }
    return inside;
  }
};

// System-values mode for a scope, off again also after an error.
class TSysValuesScope {
 public:
  explicit TSysValuesScope(TFormul3Fields& doc) : doc_(doc) { doc_.SetSysValues(true); }
  TSysValuesScope(const TSysValuesScope&) = delete;
  TSysValuesScope& operator=(const TSysValuesScope&) = delete;
  ~TSysValuesScope() { doc_.SetSysValues(false); }

 private:
  TFormul3Fields& doc_;
};

}  // namespace

void TFormul3Fields::WriteFieldLine(TFormul3Field& field, QStringList& lines,
                                    std::set<QString>& written) {
  if (field.NoSave() || (field.FCreatedInCode && field.GetEmptyValue()) ||
      field.ValueType() == TPelvor_ValueType::vt_Bool)
    return;
  // One search of the written symbols, which also records this one.
  const auto [place, first] = written.insert(field.Symbol());
  if (!first)
    return;
  lines.append(*place + u'=' + field.GetAsString());
  for (TFormul3Field* sub : field.SubFieldList())
    WriteFieldLine(*sub, lines, written);
}

std::vector<TSectionRef> TFormul3Fields::SectionRefs() {
  std::vector<TSectionRef> refs;
  for (int32_t i = 0; i < DataLinkSectionCount(); ++i)
    if (IntfPtr<IPelvor_DataLinkSection> section = GetDefaultDataLinkSection(i))
      refs.push_back({section->GetSectionID(), section->GetSectionName()});
  return refs;
}

TDataStamp TFormul3Fields::DataStamp() {
  TDataStamp stamp = std::max(FDataStamp, FPolaFormul->ListStamp());
  for (const TRListaPol& field : FPolaFormul->Fields())
    stamp = std::max(stamp, field->DataStamp());
  return stamp;
}

// The stamp is taken before the text is made, so that a write made while
// it is (a value recalculated on reading) has it made again next time.
// Fields waiting for recalculation may change when read: no kept text then.
QString TFormul3Fields::GetAsString(const QStringList& OnlyDataLinkSectionsID,
                                    const QStringList& ExcludeDataLinkSectionsID) {
  UpdatePolaFormul();
  if (!OnlyDataLinkSectionsID.isEmpty() || !ExcludeDataLinkSectionsID.isEmpty())
    return MakeDataText(OnlyDataLinkSectionsID, ExcludeDataLinkSectionsID);
  const TDataStamp stamp = DataStamp();
  if (stamp == FDataTextStamp && FPolaDoPrzeliczenia.empty())
    return FDataText;
  FDataText = MakeDataText({}, {});
  FDataTextStamp = stamp;
  return FDataText;
}

// With a filter only the fields of the sections it selects are written,
// section by section.
QString TFormul3Fields::MakeDataText(const QStringList& OnlyDataLinkSectionsID,
                                     const QStringList& ExcludeDataLinkSectionsID) {
  const TSysValuesScope sysValues(*this);
  QStringList lines{kFirstLine};
  std::set<QString> written;
  if (OnlyDataLinkSectionsID.isEmpty() && ExcludeDataLinkSectionsID.isEmpty()) {
    const std::vector<IntfPtr<TFormul3Field>> fields = FPolaFormul->Fields();
    for (const IntfPtr<TFormul3Field>& field : fields)
      WriteFieldLine(*field, lines, written);
    return lines.join(u"\r\n"_s);
  }
  const std::vector<TSectionRef> sections = SectionRefs();
  const QStringList only = MakeSectionFilter(OnlyDataLinkSectionsID, sections, true);
  const QStringList exclude = MakeSectionFilter(ExcludeDataLinkSectionsID, sections, false);
  for (int32_t i = 0; i < DataLinkSectionCount(); ++i) {
    const IntfPtr<IPelvor_DataLinkSection> section = GetDefaultDataLinkSection(i);
    if (!section)
      continue;
    const QString id = section->GetSectionID();
    if ((!only.isEmpty() && !only.contains(id)) || (!exclude.isEmpty() && exclude.contains(id)))
      continue;
    for (int32_t k = 0; k < section->DataFieldCount(); ++k)
      if (TFormul3Field* field = FPolaFormul->FieldBySymbol(section->GetDataFieldSymbol(k)))
        WriteFieldLine(*field, lines, written);
  }
  return lines.join(u"\r\n"_s);
}

// An unreadable line is recorded, once for the text, whether or not a
// calculation has run (no field is the one computed while the text is
// read), and the rest is still read. Lines may end in CR LF, LF or CR; a line
// break inside a quoted item of a field text (older texts hold them raw)
// belongs to the item when a later quote closes it.
void TFormul3Fields::ReadDataText(const QString& Value,
                                  const std::function<void(TFormul3Field&, const QString&)>& take) {
  UpdatePolaFormul();
  const TSysValuesScope sysValues(*this);
  FPolaFormul->ErrClear();
  const TValueScope noComputedField(FPolaFormul->obliczanePole,
                                    static_cast<TFormul3Field*>(nullptr));
  bool first = true;
  const auto readLine = [&](QStringView line) {
    const bool atFirst = std::exchange(first, false);
    const qsizetype equals = line.indexOf(u'=');
    const QString symbol = equals < 0 ? QString() : line.left(equals).toString();
    if (atFirst && symbol == kFirstSymbol)
      return;
    TFormul3Field* field = FPolaFormul->FieldBySymbolCreating(symbol);
    if (field == nullptr) {
      FPolaFormul->DodajBlad(TRodzajBledu::rb_BladSysHigh,
                             u"Wystapił błąd w czytaniu danych o symbolu \"%1\"."_s.arg(symbol));
      return;
    }
    take(*field, line.mid(equals + 1).toString());
  };
  const QStringView text(Value);
  std::vector<std::pair<qsizetype, qsizetype>> pieces;  // where each line starts and ends
  platform::ForEachLine(text, [&](QStringView piece, bool) {
    const qsizetype at = piece.utf16() - text.utf16();
    pieces.emplace_back(at, at + piece.size());
  });
  const auto piece = [&](std::size_t i) {
    return text.sliced(pieces[i].first, pieces[i].second - pieces[i].first);
  };
  // A quoted item that no later quote closes is a damaged line of its own,
  // and the lines after it are read each for itself.
  bool joining = true;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const QStringView line = piece(i);
    const qsizetype equals = line.indexOf(u'=');
    std::size_t last = i;
    TQuotedItems quotes;
    if (joining && equals >= 0 && line.contains(u'"') &&
        quotes.EndsInside(line.sliced(equals + 1))) {
      while (last + 1 < pieces.size() && quotes.EndsInside(piece(++last))) {
      }
      if (quotes.inside) {
        joining = false;
        last = i;
      }
    }
    readLine(text.sliced(pieces[i].first, pieces[last].second - pieces[i].first));
    i = last;
  }
}

void TFormul3Fields::SetAsString(const QStringList& OnlyDataLinkSectionsID,
                                 const QStringList& ExcludeDataLinkSectionsID,
                                 const QString& Value) {
  const std::vector<TSectionRef> sections = SectionRefs();
  const bool onlyGiven = !OnlyDataLinkSectionsID.isEmpty();
  const bool excludeGiven = !ExcludeDataLinkSectionsID.isEmpty();
  const QStringList only = MakeSectionFilter(OnlyDataLinkSectionsID, sections, true);
  const QStringList exclude = MakeSectionFilter(ExcludeDataLinkSectionsID, sections, false);
  const bool excludeAll = exclude.contains(u"*"_s);
  ReadDataText(Value, [&](TFormul3Field& field, const QString& text) {
    if (onlyGiven || excludeGiven) {
      const IntfPtr<IPelvor_DataLink> link = field.DefaultDataLink();
      const QString section = link ? link->GetSectionID() : QString();
      if ((onlyGiven && !only.contains(section)) ||
          (excludeGiven && (excludeAll || exclude.contains(section))))
        return;
    }
    field.SetAsString(text);  // which clears the field first, unless the text is unreadable
  });
}

// A locked field and one with a typed text keep what they have.
void TFormul3Fields::AddAsString(const QString& Value) {
  ReadDataText(Value, [](TFormul3Field& field, const QString& text) { field.AddAsString(text); });
}

}  // namespace blankor::calc
