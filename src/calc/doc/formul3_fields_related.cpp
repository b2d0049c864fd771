// Parent and child documents: attaching documents under aliases made from
// alias templates, detaching them with the renumbering of their family,
// finding related documents by alias, and the specifications of the
// attachments a form accepts and of its possible parents.
#include <algorithm>

#include "calc/doc/formul3_fields.h"
#include "calc/doc/value_scope.h"
#include "calc/fields/formul3_field.h"
#include "core/text/name_templates.h"
#include "platform/exceptions.h"

namespace blankor::calc {

using namespace Qt::StringLiterals;

namespace {

const QStringView kUnit = u"calc/doc/formul3_fields_related";

// Aliases are compared without regard to case. Symbols and alias matrices elsewhere in these
// methods are compared exactly.
bool SameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Goes by the document and not by the name, so an entry is found even after its alias was
// renumbered.
void EraseAliasesOf(std::vector<std::pair<QString, TFormul3Fields*>>& aliases,
                    TFormul3Fields* doc) {
  std::erase_if(aliases, [doc](const auto& entry) { return entry.second == doc; });
}

// The value Attach gives Pole0 of an attached child; RemoveChildDoc puts the empty set back.
TBitsValue AttachedMark() {
  TBitsValue bits;
  bits.set(1);
  return bits;
}

}  // namespace

// Gives nullptr for a null pointer and for a document of another class, so callers must test the
// result.
TFormul3Fields* TFormul3Fields::AsFieldSet(IPelvor_Doc* doc) {
  return dynamic_cast<TFormul3Fields*>(doc);
}

// The name under which children list this document. They hold a copy of it, which SetAlias must
// refresh.
QString TFormul3Fields::NameAsParent() {
  return FAlias.isEmpty() ? GetSymbol() : FAlias;
}

void TFormul3Fields::LoadChildDocSpecs() {
  FChildDocsSpec = ReadChildDocSpecs(
      AskModule([this](auto& m) { return m.GetTabAliasowSymboli(FPolaFormul.get()); }, QString()));
}

// An empty table leaves FObliczeniaZaleznychDoKonca as it was; strict counts only when at least
// one specification was read.
void TFormul3Fields::LoadParentDocSpecs(const QString& table, bool strict) {
  FParentDocsSpec = ReadParentDocSpecs(table);
  if (!FParentDocsSpec.empty())
    FObliczeniaZaleznychDoKonca = !strict;
}

IntfPtr<IParentDocSpec> TFormul3Fields::GetParentDocSpec(int32_t index) {
  if (index < 0 || index >= ParentDocSpecCount())
    return {};
  return IntfPtr<IParentDocSpec>(FParentDocsSpec[static_cast<size_t>(index)].get());
}

IntfPtr<IChildDocSpec> TFormul3Fields::GetChildDocSpec(int32_t index) {
  if (index < 0 || index >= ChildDocSpecCount())
    return {};
  return IntfPtr<IChildDocSpec>(FChildDocsSpec[static_cast<size_t>(index)].get());
}

// A given matrix wins, then the first specification with the child's symbol. An empty result means
// that the child is attached without an alias.
QString TFormul3Fields::AliasMatrixFor(TFormul3Fields& child, const QString& given) {
  if (!given.isEmpty())
    return given;
  const QString symbol = child.GetSymbol();
  for (const IntfPtr<TChildDocSpec>& spec : FChildDocsSpec) {
    if (spec->GetSymbol() == symbol)
      return spec->GetAliasMatrix();
  }
  return QString();
}

// Looks for an attached document that should take the child in place of this one. The order of the
// parent aliases in the specification decides before the order of the children.
TFormul3Fields* TFormul3Fields::SiblingToAttachUnder(TFormul3Fields& child,
                                                     const QString& aliasMatrix) {
  const QString symbol = child.GetSymbol();
  for (const IntfPtr<TChildDocSpec>& spec : FChildDocsSpec) {
    if (spec->GetSymbol() != symbol || spec->GetAliasMatrix() != aliasMatrix)
      continue;
    for (int32_t i = 0; i < spec->ParentsAliasesCount(); ++i) {
      for (TFormul3Fields* sibling : FChildrens) {
        if (sibling != &child &&
            core::MatchesNameTemplate(sibling->FAlias, spec->GetParentsAliases(i)))
          return sibling;
      }
    }
  }
  return nullptr;
}

// The number is one more than the count of children already in the family: with two attached under
// the matrix the third gets 3. The result is false when the alias is already listed here, be it
// for a child or for a parent.
bool TFormul3Fields::NextAlias(const QString& aliasMatrix, QString& alias) {
  int32_t number = 1;
  const bool family = aliasMatrix.contains(u'%');
  for (TFormul3Fields* attached : FChildrens) {
    if (attached->FAliasMatrix == aliasMatrix ||
        (family && core::MatchesNameTemplate(attached->FAliasMatrix, aliasMatrix)))
      ++number;
  }
  alias = core::ExpandNameTemplate(aliasMatrix, number);
  return std::none_of(FAliases.begin(), FAliases.end(),
                      [&](const auto& entry) { return SameName(entry.first, alias); });
}

// A document is attached once, and never to itself or below itself: a loop
// of links would never end a walk through them.
bool TFormul3Fields::AddChildDocs(const TPelvor_Docs& Docs, const QStringList& AliasMatrices,
                                  bool ACalculate, bool ACheckingDetailed, bool ATestOnly) {
  bool result = true;
  // A document of a foreign class only makes the result false and the rest go on; a refused one
  // ends the loop and rolls back.
  bool refused = false;
  std::vector<TFormul3Fields*> attached;
  for (size_t i = 0; i < Docs.size() && !refused; ++i) {
    TFormul3Fields* child = AsFieldSet(Docs[i].get());
    if (child == nullptr) {
      result = false;
      continue;
    }
    // The list of matrices may be shorter than that of documents; a document without one falls
    // back on the specifications.
    const QString given = i < static_cast<size_t>(AliasMatrices.size())
                              ? AliasMatrices[static_cast<qsizetype>(i)]
                              : QString();
    const QString aliasMatrix = AliasMatrixFor(*child, given);
    if (!aliasMatrix.isEmpty()) {
      if (TFormul3Fields* sibling = SiblingToAttachUnder(*child, aliasMatrix)) {
        // The call stands before "&& result" so that the document is still attached when an
        // earlier one has failed. The sibling searches its own children in turn, so the document
        // may settle several levels down. It does not enter "attached": the sibling's call
        // calculates it and clears its state.
        result =
            sibling->AddChildDoc(child, aliasMatrix, ACalculate, ACheckingDetailed, ATestOnly) &&
            result;
        continue;
      }
    }
    QString alias;
    // IsChildDoc(this) asks whether this document already lies below the child, which would close
    // a loop. NextAlias comes last and fills the alias used by Attach; with an empty matrix it is
    // not asked.
    if (child == this || child->IsChildDoc(this) ||
        std::find(FChildrens.begin(), FChildrens.end(), child) != FChildrens.end() ||
        (!aliasMatrix.isEmpty() && !NextAlias(aliasMatrix, alias))) {
      refused = true;
      break;
    }
    // Attached at once, not after the loop, so that NextAlias counts it: two documents of one call
    // under a new matrix get 1 and 2.
    Attach(*child, aliasMatrix, alias);
    attached.push_back(child);
  }
  // A refused document undoes the attachments of the call.
  if (refused) {
    // Last attached goes first, so that no alias is renumbered on the way: with 2 and 3 just
    // added, removing 2 first would turn 3 into 2.
    for (auto child = attached.rbegin(); child != attached.rend(); ++child)
      RemoveChildDoc(*child, false, false);
    attached.clear();
    result = false;
  }
  if (!FZaleznosciObliczen && !attached.empty())
    LoadDependencyTable();
  // ATestOnly is enough to start the calculation, even without ACalculate. The children are
  // calculated before the document they were attached to.
  if (!refused && (ACalculate || ATestOnly) && CalculationMode() == 0) {
    for (TFormul3Fields* child : attached)
      child->Calculate(nullptr, ATestOnly, ACheckingDetailed, false, false);
    Calculate(nullptr, ATestOnly, ACheckingDetailed, false, false);
  }
  // Attach set this state on both sides, and it stays on during the calculations above.
  FFStates.Exclude(TFormul3State::fs_DolaczanieDoGlownego);
  for (TFormul3Fields* child : attached)
    child->FFStates.Exclude(TFormul3State::fs_DolaczanieDoGlownego);
  return result;
}

bool TFormul3Fields::AddChildDoc(IPelvor_Doc* AChildDoc, const QString& AAliasMatrix,
                                 bool ACalculate, bool ACheckingDetailed, bool ATestOnly) {
  return AddChildDocs({IntfPtr<IPelvor_Doc>(AChildDoc)}, {AAliasMatrix}, ACalculate,
                      ACheckingDetailed, ATestOnly);
}

// Makes no checks: AddChildDocs must have excluded loops, repeated children and taken aliases. The
// link and the alias are stored before TellAttached, so the modules told can already find the
// child from this side; the child lists its parent only afterwards.
void TFormul3Fields::Attach(TFormul3Fields& child, const QString& aliasMatrix,
                            const QString& alias) {
  if (!alias.isEmpty())
    FAliases.emplace_back(alias, &child);
  FChildrens.push_back(&child);
  child.SetDataArea(FDataArea);
  FFStates.Include(TFormul3State::fs_DolaczanieDoGlownego);
  child.FAlias = alias;
  child.FAliasMatrix = aliasMatrix;
  TellAttached(child);
  child.Pole0()->SetAsBits(AttachedMark());
  child.RegisterParent(*this);
  child.FFStates.Include(TFormul3State::fs_DolaczanieDoGlownego);
  UpdatePolaFormul();
}

void TFormul3Fields::RegisterParent(TFormul3Fields& parent) {
  FParents.push_back(&parent);
  FAliases.emplace_back(parent.NameAsParent(), &parent);
  UpdatePolaFormul();
}

// Walks upwards with a stack, filled in reverse so that the first parent is taken first. A
// document reached by two paths is listed once. With parents A and B, and C above A, the result is
// A, C, B.
std::vector<TFormul3Fields*> TFormul3Fields::Ancestors() {
  std::vector<TFormul3Fields*> found;
  std::vector<TFormul3Fields*> waiting(FParents.rbegin(), FParents.rend());
  while (!waiting.empty()) {
    TFormul3Fields* next = waiting.back();
    waiting.pop_back();
    if (std::find(found.begin(), found.end(), next) != found.end())
      continue;
    found.push_back(next);
    waiting.insert(waiting.end(), next->FParents.rbegin(), next->FParents.rend());
  }
  return found;
}

// From the top-most ancestor down to this document.
void TFormul3Fields::TellAttached(TFormul3Fields& child) {
  std::vector<TFormul3Fields*> told = Ancestors();
  std::reverse(told.begin(), told.end());
  told.push_back(this);
  for (TFormul3Fields* doc : told) {
    doc->AskModule(
        [&](auto& m) {
          m.InfoDolaczonyZalacznik(child.FPolaFormul.get());
          return true;
        },
        false);
  }
}

// Tells the module of this document alone; ForgetParent tells those of the ancestors.
void TFormul3Fields::TellDetached(TFormul3Fields& child) {
  AskModule(
      [&](auto& m) {
        m.InfoOdlaczonyZalacznik(child.FPolaFormul.get());
        return true;
      },
      false);
}

// Only a child is detached: any other document leaves everything as it was.
int32_t TFormul3Fields::RemoveChildDoc(IPelvor_Doc* AChildDoc, bool ACalculate,
                                       bool ACheckingDetailed) {
  platform::Assert(AChildDoc != nullptr, kUnit, u"AChildDoc=nil");
  TFormul3Fields* child = AsFieldSet(AChildDoc);
  const auto listed = std::find(FChildrens.begin(), FChildrens.end(), child);
  if (child == nullptr || listed == FChildrens.end())
    return -1;
  const auto position = static_cast<int32_t>(listed - FChildrens.begin());
  // Assigning the state drops any other, including the one set by Attach. It also hides the child
  // from SearchAlias while its entry is still in FAliases.
  if (!FTrwaDestroy) {
    child->FFStates = {TFormul3State::fs_OdlaczanieOdGlownego};
    child->Pole0()->SetAsBits({});
    child->SetModifiedFlag(true);
  }
  TellDetached(*child);
  FChildrens.erase(listed);
  child->ForgetParent(*this);
  // Until its recalculation the child is not found by alias.
  if (ACalculate && !child->FTrwaDestroy) {
    child->Calculate(nullptr, false, ACheckingDetailed, false, false);
    const TValueScope keepResults(FNieZerujWynikowe, true);
    Calculate(nullptr, false, ACheckingDetailed, false, false);
  }
  // Clearing the state would make the child findable again, so its alias entries go right after
  // it.
  child->FFStates = {};
  EraseAliasesOf(FAliases, child);
  std::set<TFormul3Fields*> renumbered;
  RenumberChildren(child->FAliasMatrix, renumbered);
  UpdatePolaFormul();
  if (ACalculate) {
    const TValueScope calculating(FTrwajaObliczenia, true);
    // Runs over a copy, so a calculation that changes FChildrens does not upset the loop. Only
    // siblings whose alias changed are reset first; the others are just calculated.
    for (TFormul3Fields* sibling : std::vector<TFormul3Fields*>(FChildrens)) {
      if (sibling->FTrwaDestroy)
        continue;
      const TValueScope related(sibling->TrwaObliczFormularz, true);
      if (renumbered.contains(sibling))
        sibling->ResetAndRecalculate(false);
      sibling->Calculate(nullptr, false, ACheckingDetailed, false, false);
    }
  }
  child->UpdatePolaFormul();
  if (ACalculate && !child->FTrwaDestroy) {
    // Calculated a second time, since the siblings now have their new aliases and values.
    const TValueScope keepResults(FNieZerujWynikowe, true);
    Calculate(nullptr, false, ACheckingDetailed, false, false);
  }
  SetModifiedFlag(true);
  return position;
}

// The family of the detached child is numbered again from 1 in child order.
void TFormul3Fields::RenumberChildren(const QString& aliasMatrix,
                                      std::set<TFormul3Fields*>& renumbered) {
  // Without a matrix the child belonged to no family. Otherwise, when 1 of 1, 2, 3 leaves, 2
  // becomes 1 and 3 becomes 2, and both are put in "renumbered"; when 3 leaves, nothing changes.
  if (aliasMatrix.isEmpty())
    return;
  int32_t number = 0;
  for (TFormul3Fields* child : FChildrens) {
    if (child->FAliasMatrix != aliasMatrix)
      continue;
    const QString alias = core::ExpandNameTemplate(aliasMatrix, ++number);
    if (child->FAlias == alias)
      continue;
    for (auto& entry : FAliases) {
      if (entry.second == child)
        entry.first = alias;
    }
    child->SetAlias(alias);
    renumbered.insert(child);
  }
}

// The parent itself has been told by RemoveChildDoc, and Ancestors does not include it, so each
// module hears once.
void TFormul3Fields::ForgetParent(TFormul3Fields& parent) {
  for (TFormul3Fields* ancestor : parent.Ancestors())
    ancestor->TellDetached(*this);
  std::erase(FParents, &parent);
  EraseAliasesOf(FAliases, &parent);
  UpdatePolaFormul();
}

// Updates the lists of the children only. The entry in the parent's list is the caller's task, as
// in RenumberChildren.
void TFormul3Fields::SetAlias(const QString& Value) {
  FAlias = Value;
  const QString listedAs = NameAsParent();
  for (TFormul3Fields* child : FChildrens) {
    for (auto& entry : child->FAliases) {
      if (entry.second == this)
        entry.first = listedAs;
    }
  }
}

// Calculates from cleared fields, then puts the old text back and adds the fresh one over it. The
// order matters: SetAsString clears a field before setting it, so it would wipe fresh values added
// earlier, while AddAsString spares locked fields and typed texts.
void TFormul3Fields::ResetAndRecalculate(bool FullCalc) {
  const QString before = GetAsString({}, {});
  for (const IntfPtr<TFormul3Field>& field :
       std::vector<IntfPtr<TFormul3Field>>(FPolaFormul->Fields()))
    field->Clear();
  Calculate(nullptr, false, false, false, FullCalc);
  const QString fresh = GetAsString({}, {});
  SetAsString({}, {}, before);
  AddAsString(fresh);
}

bool TFormul3Fields::ListsAlias(const QString& Alias) {
  return std::any_of(FAliases.begin(), FAliases.end(),
                     [&](const auto& entry) { return SameName(entry.first, Alias); });
}

// The flag marks this document as being searched. Parents and children ask each other, so without
// it the search would go back and forth between them without end.
bool TFormul3Fields::FindFieldSetByAlias(const QString& Alias, TFormul3Fields*& FieldSet) {
  FieldSet = nullptr;
  if (trwaFindFormul3FieldsByAlias)
    return false;
  const TValueScope searching(trwaFindFormul3FieldsByAlias, true);
  return SearchAlias(Alias, FieldSet);
}

// The own list comes first, then the parents, then the children, each searching further in the
// same way.
bool TFormul3Fields::SearchAlias(const QString& Alias, TFormul3Fields*& FieldSet) {
  const auto listed = std::find_if(FAliases.begin(), FAliases.end(),
                                   [&](const auto& entry) { return SameName(entry.first, Alias); });
  if (listed != FAliases.end()) {
    // A child being detached ends the search from this document instead of passing it on to
    // relatives.
    if (listed->second->FFStates.Contains(TFormul3State::fs_OdlaczanieOdGlownego))
      return false;
    FieldSet = listed->second;
    return true;
  }
  for (TFormul3Fields* related : FParents) {
    if (related->FindFieldSetByAlias(Alias, FieldSet))
      return true;
  }
  for (TFormul3Fields* related : FChildrens) {
    if (related->FindFieldSetByAlias(Alias, FieldSet))
      return true;
  }
  return false;
}

// Looks at every depth, but a document is not its own child. The recursion ends only because
// AddChildDocs lets no loop arise.
bool TFormul3Fields::IsChildDoc(IPelvor_Doc* doc) {
  return std::any_of(FChildrens.begin(), FChildrens.end(), [doc](TFormul3Fields* child) {
    return static_cast<IPelvor_Doc*>(child) == doc || child->IsChildDoc(doc);
  });
}

bool TFormul3Fields::IsParentDoc(IPelvor_Doc* doc) {
  return std::any_of(FParents.begin(), FParents.end(), [doc](TFormul3Fields* parent) {
    return static_cast<IPelvor_Doc*>(parent) == doc || parent->IsParentDoc(doc);
  });
}

}  // namespace blankor::calc
