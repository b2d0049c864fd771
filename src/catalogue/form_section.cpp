/*
 * Builds the tree of form sections and converts it to and from its marked text. AppendSection
 * makes every new node, so the depth limit and the symbol list are handled in one place for
 * AddSubSection and ParseSectionText. A section owns its sub-sections and points back to its
 * parent without owning it. Writing the text and releasing the tree use their own lists of pending
 * work in place of recursion.
 */
#include "catalogue/form_section.h"

#include "platform/exceptions.h"
#include "platform/string_list.h"

using namespace Qt::StringLiterals;

namespace blankor::modules {

namespace {

const QString kOpen = u"<SE>"_s;
const QString kClose = u"</SE>"_s;

// Where the name that starts at `from` ends: at the first marker, or the end.
qsizetype NameEnd(QStringView text, qsizetype from) {
  for (qsizetype at = from; at < text.size(); ++at) {
    if (text[at] == u'\\')
      return at;
    // A "<" that starts neither marker is part of the name.
    if (text[at] == u'<') {
      const QStringView rest = text.sliced(at);
      if (rest.startsWith(kOpen) || rest.startsWith(kClose))
        return at;
    }
  }
  return text.size();
}

}  // namespace

TFormSection_ver1_0::~TFormSection_ver1_0() {
  ReleaseTree(std::move(FSubSections));
}

void TFormSection_ver1_0::ReleaseTree(TSubSections&& sections) {
  TSubSections pending = std::move(sections);
  while (!pending.empty()) {
    IntfPtr<TFormSection_ver1_0> section = std::move(pending.back());
    pending.pop_back();
    // Held elsewhere too, it keeps its sub-sections for that holder.
    if (section->RefCount() != 1)
      continue;
    // The children move to the pending list before their section goes, so its destructor finds
    // nothing left to release and does not nest.
    for (auto& sub : section->FSubSections)
      pending.push_back(std::move(sub));
    section->FSubSections.clear();
  }
}

void TFormSection_ver1_0::Clear() {
  ReleaseTree(std::move(FSubSections));
  FSubSections.clear();
}

IntfPtr<IFormSection_ver1_0> TFormSection_ver1_0::Get_Subsections(int32_t Index) {
  if (Index < 0 || Index >= GetSubSectionCount())
    return {};
  return IntfPtr<IFormSection_ver1_0>(FSubSections[Index].get());
}

QString TFormSection_ver1_0::Get_Symbol(int32_t index) {
  return index >= 0 && index < FSymbols.size() ? FSymbols[index] : QString();
}

TFormSection_ver1_0* TFormSection_ver1_0::AppendSection(QStringView text) {
  // The root has depth 0, so a section at depth 100 can exist but takes no children. The check
  // comes before anything is added.
  if (FDepth >= kMaxSectionDepth)
    throw platform::Exception(
        u"Sekcje formularza są zagnieżdżone zbyt głęboko (ponad %1 poziomów)."_s.arg(
            kMaxSectionDepth));
  QStringView name = text;
  QStringList symbols;
  // "Dane#A,B#x" gives the name "Dane" and the symbols A and B; all from the second "#" on is
  // dropped.
  if (const qsizetype hash = name.indexOf(u'#'); hash >= 0) {
    QStringView list = name.sliced(hash + 1);
    if (const qsizetype second = list.indexOf(u'#'); second >= 0)
      list.truncate(second);
    platform::TStringList items;
    items.SetCommaText(list.toString());
    for (qsizetype i = 0; i < items.Count(); ++i)
      symbols << items.Strings(i);
    name.truncate(hash);
  }
  auto* section = core::New<TFormSection_ver1_0>(name.toString(), this);
  section->FSymbols = symbols;
  // The list now owns the section; the pointer answered is valid only while the section stays in
  // the tree.
  FSubSections.emplace_back(section);
  return section;
}

TFormSection_ver1_0* TFormSection_ver1_0::AddSubSection(const QString& text) {
  QStringView rest(text);
  TFormSection_ver1_0* first = nullptr;
  TFormSection_ver1_0* parent = this;
  // "A\B\C" puts A here, B under A and C under B, and answers A. An empty text still adds one
  // unnamed section, while a "\" at the end adds nothing more.
  do {
    const qsizetype slash = rest.indexOf(u'\\');
    parent = parent->AppendSection(slash < 0 ? rest : rest.first(slash));
    rest = slash < 0 ? QStringView() : rest.sliced(slash + 1);
    if (first == nullptr)
      first = parent;
  } while (!rest.isEmpty());
  return first;
}

QString TFormSection_ver1_0::SectionText() const {
  struct TStep {
    const TFormSection_ver1_0* section;
    std::size_t next;
  };
  QString out;
  std::vector<TStep> path{{this, 0}};
  if (!FName.isEmpty())
    out += kOpen + FName;
  while (!path.empty()) {
    // A copy, because the push below may move the elements of the path. The sub-section counter is
    // advanced in the path itself before going down, so the walk resumes at the next one.
    const TStep step = path.back();
    if (step.next < step.section->FSubSections.size()) {
      const TFormSection_ver1_0* sub = step.section->FSubSections[step.next].get();
      ++path.back().next;
      if (!sub->FName.isEmpty())
        out += kOpen + sub->FName;
      path.push_back({sub, 0});
      continue;
    }
    // Closed once all sub-sections are written: A holding B, followed by C, gives
    // "<SE>A<SE>B</SE></SE><SE>C</SE>".
    if (!step.section->FName.isEmpty())
      out += kClose;
    path.pop_back();
  }
  return out.remove(u"\r\n"_s);
}

void TFormSection_ver1_0::ParseSectionText(const QString& given) {
  const QStringView text(given);
  TFormSection_ver1_0* current = this;
  qsizetype at = 0;
  bool consumed = true;
  while (at < text.size() && consumed) {
    const qsizetype before = at;
    qsizetype skip = 0;
    if (text.sliced(at).startsWith(kOpen))
      skip = kOpen.size();
    else if (text[at] == u'\\')
      skip = 1;
    if (skip > 0) {
      at += skip;
      const qsizetype end = NameEnd(text, at);
      // The new section becomes the current one, so an opening marker that follows nests under it
      // until a closing marker steps back up.
      current = current->AppendSection(text.sliced(at, end - at));
      at = end;
    }
    if (text.sliced(at).startsWith(kClose)) {
      at += kClose.size();
      // A closing marker too many at the root is passed over.
      if (current->Parent != nullptr)
        current = current->Parent;
    }
    // Text that starts with no marker moves nothing forward, which ends the parsing there; without
    // this the loop would never stop. "x<SE>A" adds no section.
    consumed = at != before;
  }
}

}  // namespace blankor::modules
