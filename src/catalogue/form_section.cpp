#include "catalogue/form_section.h"

#include <algorithm>

#include "platform/string_list.h"

using namespace Qt::StringLiterals;

namespace blankor::modules {

namespace {

const QString kOpen = u"<SE>"_s;
const QString kClose = u"</SE>"_s;

// Where the name that starts the text ends: at the first marker, or the end.
qsizetype NameEnd(const QString& text) {
  qsizetype end = text.size();
  for (const QString& marker : {kOpen, kClose, u"\\"_s}) {
    const qsizetype at = text.indexOf(marker);
    if (at >= 0)
      end = std::min(end, at);
  }
  return end;
}

}  // namespace

IntfPtr<IFormSection_ver1_0> TFormSection_ver1_0::Get_Subsections(int32_t Index) {
  if (Index < 0 || Index >= GetSubSectionCount())
    return {};
  return IntfPtr<IFormSection_ver1_0>(FSubSections[Index].get());
}

QString TFormSection_ver1_0::Get_Symbol(int32_t index) {
  return index >= 0 && index < FSymbols.size() ? FSymbols[index] : QString();
}

TFormSection_ver1_0* TFormSection_ver1_0::AddSubSection(const QString& text) {
  QString name = text;
  QString below;
  if (const qsizetype slash = name.indexOf(u'\\'); slash >= 0) {
    below = name.mid(slash + 1);
    name.truncate(slash);
  }
  QStringList symbols;
  if (const qsizetype hash = name.indexOf(u'#'); hash >= 0) {
    QString list = name.mid(hash + 1);
    if (const qsizetype second = list.indexOf(u'#'); second >= 0)
      list.truncate(second);
    platform::TStringList items;
    items.SetCommaText(list);
    for (qsizetype i = 0; i < items.Count(); ++i)
      symbols << items.Strings(i);
    name.truncate(hash);
  }
  auto* section = core::New<TFormSection_ver1_0>(name, this);
  section->FSymbols = symbols;
  FSubSections.emplace_back(section);
  if (!below.isEmpty())
    section->AddSubSection(below);
  return section;
}

QString TFormSection_ver1_0::SectionText() const {
  QString out;
  AppendText(out);
  return out.remove(u"\r\n"_s);
}

void TFormSection_ver1_0::AppendText(QString& out) const {
  const bool named = !FName.isEmpty();
  if (named)
    out += kOpen + FName;
  for (const auto& sub : FSubSections)
    sub->AppendText(out);
  if (named)
    out += kClose;
}

void TFormSection_ver1_0::ParseSectionText(const QString& given) {
  QStringView text(given);
  TFormSection_ver1_0* current = this;
  bool consumed = true;
  while (!text.isEmpty() && consumed) {
    const qsizetype before = text.size();
    qsizetype skip = 0;
    if (text.startsWith(kOpen))
      skip = kOpen.size();
    else if (text.startsWith(u'\\'))
      skip = 1;
    if (skip > 0) {
      text = text.mid(skip);
      const qsizetype end = NameEnd(text.toString());
      current = current->AddSubSection(text.left(end).toString());
      text = text.mid(end);
    }
    if (text.startsWith(kClose)) {
      text = text.mid(kClose.size());
      if (current->Parent != nullptr)
        current = current->Parent;
    }
    consumed = text.size() != before;
  }
}

}  // namespace blankor::modules
