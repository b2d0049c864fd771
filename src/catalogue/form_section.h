// A section of a form in the catalogue: a named node of the tree in which the
// form chooser shows the form, with the form symbols it lists, and the text
// form of such a tree inside the cache text and the server's forms list.
#pragma once

#include <vector>

#include <QString>
#include <QStringList>
#include <QStringView>

#include "catalogue/forms_xjq_man_intf.h"
#include "core/objects/interfaced_object.h"

namespace blankor::modules {

// How deep sections may nest below the root: far beyond any catalogue, so
// that only a damaged or hostile text reaches it.
inline constexpr int kMaxSectionDepth = 100;

class TFormSection_ver1_0
    : public core::Implements<core::TKemoLibInterfacedObject, IFormSection_ver1_0> {
 public:
  explicit TFormSection_ver1_0(const QString& name = {}, TFormSection_ver1_0* parent = nullptr)
      : FName(name), Parent(parent), FDepth(parent != nullptr ? parent->FDepth + 1 : 0) {}

  void Clear() override;
  QString GetName() override { return FName; }
  int32_t GetSubSectionCount() override { return static_cast<int32_t>(FSubSections.size()); }
  IntfPtr<IFormSection_ver1_0> Get_Subsections(int32_t Index) override;
  QString Get_Symbol(int32_t index) override;
  int32_t SymbolCount() override { return static_cast<int32_t>(FSymbols.size()); }

  TFormSection_ver1_0* GetParent() const { return Parent; }
  TFormSection_ver1_0* SubSection(int32_t index) const { return FSubSections[index].get(); }

  // Appends a section named by `text` and answers it: a part after "\" is a
  // section under it, a part after "#" the comma list of its form symbols.
  // Raises with a Polish message beyond the deepest nesting allowed.
  TFormSection_ver1_0* AddSubSection(const QString& text);

  // "<SE>" name, the sub-sections' texts, "</SE>"; the root (no name) gives
  // its sub-sections' texts only. Line breaks are left out.
  QString SectionText() const;
  // Adds what the text describes under this section; raises as
  // AddSubSection does, leaving what was added before.
  void ParseSectionText(const QString& text);

 protected:
  ~TFormSection_ver1_0() override;

 private:
  using TSubSections = std::vector<IntfPtr<TFormSection_ver1_0>>;

  // One section named by a text without "\".
  TFormSection_ver1_0* AppendSection(QStringView text);
  // Lets go of a tree level by level: a deep one must not recurse.
  static void ReleaseTree(TSubSections&& sections);

  QString FName;
  QStringList FSymbols;
  TSubSections FSubSections;
  TFormSection_ver1_0* Parent;
  int FDepth;
};

}  // namespace blankor::modules
