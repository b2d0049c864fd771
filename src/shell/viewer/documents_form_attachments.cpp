// Attachments of a window's documents: the kinds a document can take, the
// parents an unlinked document can go to, and carrying out the user's
// choice of how many of each kind to add or remove.
#include <algorithm>
#include <set>

#include <QCheckBox>

#include "core/app/wait_cursor.h"
#include "core/text/name_templates.h"
#include "dialogs/attachments_form.h"
#include "docview/view/dokument.h"
#include "docview/view/pages_viewer.h"
#include "platform/string_list.h"
#include "shell/global_rec.h"
#include "shell/outside_modules.h"
#include "shell/viewer/documents_form.h"

namespace blankor::shell {
namespace {

using namespace Qt::StringLiterals;
using dialogs::TListaDokumentowDoZalaczenia;
using dialogs::TRListaDokumentowDoZalaczenia;

// Counts direct children by alias alone; grandchildren and form symbols play no part.
// PossibleParents compares the result with the limit of a kind.
int32_t AttachmentsMatching(calc::IPelvor_Doc& parent, const QString& aliasMatrix) {
  int32_t count = 0;
  for (int32_t i = 0; i < parent.ChildDocCount(); ++i)
    if (core::MatchesNameTemplate(parent.GetChildDoc(i)->GetAlias(), aliasMatrix))
      ++count;
  return count;
}

// The parent's own alias template for the symbol, else the given one.
QString ParentAliasTemplate(calc::IPelvor_Doc& parent, const QString& symbol,
                            const QString& aliasTemplate) {
  for (int32_t i = 0; i < parent.ChildDocSpecCount(); ++i)
    if (const auto spec = parent.GetChildDocSpec(i);
        spec->GetSymbol() == symbol && spec->GetAliasMatrix() == aliasTemplate)
      return spec->GetAliasMatrix();
  return aliasTemplate;
}

// One document to add or remove. For an addition alias holds the kind's template and opis its
// caption template; for a removal alias is the finished, numbered alias and opis stays empty.
struct TRDoc {
  QString symbol;
  QString alias;
  QString opis;
};

}  // namespace

// Without F, each kind D can take gives one entry. With F, only kinds of F's form symbol are kept,
// each preceded by grey entries for the kinds it can hang under. A null D gives an empty list.
TListaDokumentowDoZalaczenia TDocumentsForm::ListaDokumentowDoZalaczenia(calc::IPelvor_Doc* D,
                                                                         docview::TFMDokument* F) {
  TListaDokumentowDoZalaczenia list;
  if (!D)
    return list;
  const IntfPtr<modules::IMainFormXJQMan_ver1_0> catalogue = GetFormsManager();
  const auto entryFor = [&](const IntfPtr<calc::IChildDocSpec>& spec, bool gray) {
    TRListaDokumentowDoZalaczenia entry;
    entry.ChildDocSpec = spec;
    entry.param = catalogue ? catalogue->Get_FormBySymbol(spec->GetSymbol()) : nullptr;
    // A missing catalogue and a form unknown to it end the same way: the entry stays in the list
    // but carries the reason it cannot be used.
    if (!entry.param)
      entry.Unavailable =
          u"brak modułu formularza %1 w folderze formularzy"_s.arg(spec->GetSymbol());
    std::set<QString> seen;
    for (const IntfPtr<IMojDokument>& document : FMojeDokumenty) {
      const auto data = document->GetDaneDokumentu();
      // Only documents without a parent are offered. The insert comes last in the condition, so an
      // ID is recorded only for a document that passed the other tests, and each ID is listed
      // once.
      if (document->GetDefFormul()->GetSymbol() == spec->GetSymbol() &&
          data->GetParentDataDocsID().isEmpty() && seen.insert(data->GetID()).second)
        entry.OpenedDocs.push_back({spec->GetSymbol(), data->GetID()});
    }
    // ApplyAttachmentList later counts down from this number to find the aliases to remove.
    entry.UsedCount = UsedAttachmentCount(*D, spec->GetAliasMatrix(), spec->GetSymbol());
    entry.Opis = spec->GetCaption();
    entry.Gray = gray;
    list.push_back(std::move(entry));
  };
  const QString filterSymbol =
      F && F->DefFormularza() ? F->DefFormularza()->GetSymbol() : QString();
  for (int32_t i = 0; i < D->ChildDocSpecCount(); ++i) {
    const IntfPtr<calc::IChildDocSpec> spec = D->GetChildDocSpec(i);
    if (!F) {
      entryFor(spec, false);
      continue;
    }
    if (spec->GetSymbol() != filterSymbol)
      continue;
    // Only kinds declared before this one are searched for its parents, so a grey parent entry
    // comes ahead of the child kind that needs it.
    for (int32_t p = 0; p < spec->ParentsAliasesCount(); ++p)
      for (int32_t earlier = 0; earlier < i; ++earlier)
        if (const auto other = D->GetChildDocSpec(earlier);
            core::MatchesNameTemplate(spec->GetParentsAliases(p), other->GetAliasMatrix()))
          entryFor(other, true);
    entryFor(spec, false);
  }
  return list;
}

// Looks one level down, then two. Levels are not added up: if D has no match itself and its
// children have 0, 2 and 3, the answer is 2, from the first child with any.
int32_t TDocumentsForm::UsedAttachmentCount(calc::IPelvor_Doc& D, const QString& AliasMatrix,
                                            const QString& Symbol) {
  const auto count = [&](calc::IPelvor_Doc& parent) {
    int32_t used = 0;
    for (int32_t i = 0; i < parent.ChildDocCount(); ++i) {
      const IntfPtr<calc::IPelvor_Doc> child = parent.GetChildDoc(i);
      if (!core::MatchesNameTemplate(child->GetAlias(), AliasMatrix))
        continue;
      // A child that is not open here has no form to compare, so its alias alone decides; an open
      // one must also have the right symbol.
      TMojDokument* open = FindMojDok(child.get());
      if (open && open->GetDefFormul()->GetSymbol() != Symbol)
        continue;
      ++used;
    }
    return used;
  };
  if (const int32_t used = count(D); used > 0)
    return used;
  for (int32_t i = 0; i < D.ChildDocCount(); ++i)
    if (const int32_t used = count(*D.GetChildDoc(i)); used > 0)
      return used;
  return 0;
}

// Only an open document with neither parents nor children can be given a parent; for anything
// else, null included, the result is empty.
TMojeDokumenty TDocumentsForm::PossibleParents(calc::IPelvor_Doc* d) {
  TMojeDokumenty parents;
  TMojDokument* own = d ? FindMojDok(d) : nullptr;
  if (!own || d->ParentDocCount() > 0 || d->ChildDocCount() > 0)
    return parents;
  const QString symbol = own->GetDefFormul()->GetSymbol();
  for (const IntfPtr<IMojDokument>& candidate : FMojeDokumenty) {
    const IntfPtr<calc::IPelvor_Doc> P = candidate->GetDaneDokumentu()->GetPelvor_Doc();
    if (P.get() == d || P->ParentDocCount() > 0)
      continue;
    for (int32_t i = 0; i < P->ChildDocSpecCount(); ++i) {
      const auto spec = P->GetChildDocSpec(i);
      // There must be room for one more: with a limit of 3, a candidate holding 2 matching
      // children is accepted and one holding 3 is not.
      if (spec->GetSymbol() == symbol &&
          AttachmentsMatching(*P, spec->GetAliasMatrix()) < spec->GetMaxCount()) {
        parents.push_back(candidate);
        // One fitting kind is enough; going on could list the same parent twice.
        break;
      }
    }
  }
  return parents;
}

// Removes at most one document, the last direct child with exactly this alias, or failing that the
// first one found by searching the children's own subtrees in the same way. Returns false if the
// alias is nowhere below Parent.
bool TDocumentsForm::RemoveAttachment(calc::IPelvor_Doc& Parent, const QString& Alias,
                                      TMojeDokumenty* ToClose) {
  for (int32_t i = Parent.ChildDocCount() - 1; i >= 0; --i) {
    const IntfPtr<calc::IPelvor_Doc> child = Parent.GetChildDoc(i);
    if (child->GetAlias() != Alias)
      continue;
    TMojDokument* document = FindMojDok(child.get());
    // With ToClose the document is marked for deletion and handed to the caller, who must then run
    // RemoveDeletedMojeDokumenty; without it, the document is detached but stays open.
    if (document && ToClose) {
      ToClose->emplace_back(document);
      document->SetDeleted(true);
    }
    const auto data = document ? document->GetDaneDokumentu() : nullptr;
    // Detaching and renaming should not count as the user's edits, so the flag is read before both
    // and put back after them.
    const bool modified = data && data->GetIsModified();
    if (data)
      data->SetUserCaption(child->DefaultCaption(false));
    Parent.RemoveChildDoc(child.get(), true, cAllErrors->isChecked());
    if (data)
      data->SetIsModified(modified);
    return true;
  }
  for (int32_t i = Parent.ChildDocCount() - 1; i >= 0; --i)
    if (RemoveAttachment(*Parent.GetChildDoc(i), Alias, ToClose))
      return true;
  return false;
}

// Works in a fixed order: removals, then attaching documents from OpenDocs, then opening new ones
// for what is left, then calculating or loading data, and last the modified flags. The result
// holds only the newly opened documents; those taken from OpenDocs leave a null in their slot.
TMojeDokumenty TDocumentsForm::ApplyAttachmentList(calc::IPelvor_Doc* Parent,
                                                   const TListaDokumentowDoZalaczenia& List,
                                                   TMojeDokumenty& OpenDocs, bool TestOnly,
                                                   bool Calculate, bool CloseDetached) {
  core::TWaitCursor busy;
  TMojeDokumenty opened;
  TMojDokument* parentDocument = Parent ? FindMojDok(Parent) : nullptr;
  if (!parentDocument)
    return opened;
  const auto parentData = parentDocument->GetDaneDokumentu();
  const bool parentModified = parentData->GetIsModified();
  const bool detailed = cAllErrors->isChecked();

  std::vector<TRDoc> toAdd;
  std::vector<TRDoc> toRemove;
  for (const TRListaDokumentowDoZalaczenia& kind : List) {
    const QString symbol = kind.ChildDocSpec->GetSymbol();
    const QString matrix = kind.ChildDocSpec->GetAliasMatrix();
    for (int32_t n = 0; n < kind.FToAppendCount; ++n)
      toAdd.push_back({symbol, matrix, kind.ChildDocSpec->GetCaption()});
    // A negative count removes from the highest number down: with UsedCount 3 and a count of -2,
    // the template is expanded with 3 and then 2. A positive count runs only the loop above, and
    // zero runs neither.
    for (int32_t n = 0; n < -kind.FToAppendCount; ++n)
      toRemove.push_back({symbol, core::ExpandNameTemplate(matrix, kind.UsedCount - n), {}});
  }

  TMojeDokumenty toClose;
  for (const TRDoc& entry : toRemove)
    RemoveAttachment(*Parent, entry.alias, CloseDetached ? &toClose : nullptr);
  // The marked documents are dropped only after every removal is done, so the list of open
  // documents does not change while RemoveAttachment still searches it.
  if (!toClose.empty())
    RemoveDeletedMojeDokumenty();

  // Call this only after the document is attached: the number for the caption is extracted from
  // the alias the document has at that moment.
  const auto captionFor = [](IMojDokument& document, const TRDoc& entry) {
    const QString alias = document.GetDaneDokumentu()->GetPelvor_Doc()->GetAlias();
    document.SetUserCaption(
        core::NameFromTemplate(entry.opis, core::ExtractTemplateNumber(entry.alias, alias)));
  };
  // Points into toAdd, which must not grow or be reordered from here on.
  std::vector<const TRDoc*> toOpen;
  for (const TRDoc& entry : toAdd) {
    // Slots already used are null, hence the check of item before its symbol is read.
    const auto reusable = std::find_if(OpenDocs.begin(), OpenDocs.end(), [&](const auto& item) {
      return item && item->GetDefFormul()->GetSymbol() == entry.symbol;
    });
    if (reusable == OpenDocs.end()) {
      toOpen.push_back(&entry);
      continue;
    }
    // Emptying the slot keeps a second entry with the same symbol from attaching this document
    // again.
    const IntfPtr<IMojDokument> document = std::exchange(*reusable, nullptr);
    const auto data = document->GetDaneDokumentu();
    Parent->AddChildDoc(data->GetPelvor_Doc().get(),
                        ParentAliasTemplate(*Parent, entry.symbol, entry.alias), true, detailed,
                        TestOnly);
    data->SetIsModified(true);
    captionFor(*document, entry);
    if (Calculate)
      ToCalculate(document.get(), false, false);
  }

  if (!toOpen.empty()) {
    QStringList symbols;
    for (const TRDoc* entry : toOpen)
      symbols << entry->symbol;
    TMojeDokumenty batch;
    // The new documents have no parent until AddChildDocs below, so calculation is locked while
    // they are created. The earlier value is put back, as a caller may already hold the lock.
    const bool lock = std::exchange(FCalculateLock, true);
    AddNewFormuls(symbols, FCurrentDataArea, batch);
    FCalculateLock = lock;
    calc::TPelvor_Docs docs;
    QStringList aliases;
    std::vector<std::pair<IntfPtr<IMojDokument>, const TRDoc*>> taken;
    // Each entry takes the first new document that has its symbol, no parent and no earlier taker.
    // Two entries of one symbol thus get two documents, and an entry without a match is passed
    // over.
    for (const TRDoc* entry : toOpen)
      for (const IntfPtr<IMojDokument>& document : batch) {
        const auto data = document->GetDaneDokumentu();
        const bool used = std::any_of(taken.begin(), taken.end(),
                                      [&](const auto& t) { return t.first == document; });
        if (used || !data->GetParentDataDocsID().isEmpty() ||
            document->GetDefFormul()->GetSymbol() != entry->symbol)
          continue;
        // taken, docs and aliases grow together, so that a document and its alias share the same
        // index in the call below.
        taken.emplace_back(document, entry);
        docs.push_back(data->GetPelvor_Doc());
        aliases << ParentAliasTemplate(*Parent, entry->symbol, entry->alias);
        break;
      }
    if (!docs.empty()) {
      Parent->AddChildDocs(docs, aliases, true, detailed, TestOnly);
      for (const auto& [document, entry] : taken) {
        captionFor(*document, *entry);
        opened.push_back(document);
      }
    }
  }

  if (Calculate) {
    ToCalculate(parentDocument, false, false);
    CalculateMojeDokumenty(false, false, false);
  } else {
    LoadDaneStale();
    StoreToUndo(true);
  }
  // The parent gets back the modified flag it had on entry and the newly opened documents count as
  // unmodified. Documents reused from OpenDocs are left out and stay modified.
  const auto settle = [&](bool engineFlag) {
    parentData->SetIsModified(parentModified);
    parentData->SetModifiedFlag(engineFlag);
    for (const IntfPtr<IMojDokument>& document : opened) {
      document->GetDaneDokumentu()->SetIsModified(false);
      document->GetDaneDokumentu()->SetModifiedFlag(engineFlag);
    }
  };
  // The flags are settled on both sides of the refresh: the engine flag is true while texts are
  // refreshed and false afterwards, and the second pass also undoes changes the refresh made to
  // the others.
  settle(true);
  RefreshDocumentTexts();
  settle(false);
  return opened;
}

}  // namespace blankor::shell

namespace blankor::shell {
namespace {

// Follows the first parent at each step and returns doc itself when it has none. doc must not be
// null.
calc::IPelvor_Doc* TopMostAncestor(calc::IPelvor_Doc* doc) {
  IntfPtr<calc::IPelvor_Doc> top(doc);
  while (top->ParentDocCount() > 0)
    top = top->GetParentDoc(0);
  return top.get();
}

// An empty selection means every kind. Otherwise an entry may be the kind's template itself or a
// concrete alias that fits it.
bool AliasChosen(const QString& matrix, const QStringList& aliases) {
  if (aliases.isEmpty())
    return true;
  return std::any_of(aliases.begin(), aliases.end(), [&](const QString& alias) {
    return alias == matrix || core::MatchesNameTemplate(alias, matrix);
  });
}

}  // namespace

// The state in which the dialog's fixed-data choice starts: none without a manager, disabled when
// the area is empty or "*", and otherwise checked unless only dates are wanted.
dialogs::TWybZal_LoadingDaneStale FixedDataChoice(const QString& area, bool onlyDates) {
  TGlobalRec* rec = GlobalRec();
  if (!rec || !rec->GetKartManager())
    return dialogs::TWybZal_LoadingDaneStale::lds_none;
  if (area.isEmpty() || area == u"*"_s)
    return dialogs::TWybZal_LoadingDaneStale::lds_disable;
  return onlyDates ? dialogs::TWybZal_LoadingDaneStale::lds_unchecked
                   : dialogs::TWybZal_LoadingDaneStale::lds_checked;
}

// Builds the lists in two passes: first what can be added to or removed from each document's
// topmost owner, then the parents that each unlinked document could join. All are shown in one
// dialog and, once accepted, applied in the same order.
void TDocumentsForm::OpenSelectChildFormsform(const std::vector<calc::IPelvor_Doc*>& docs,
                                              int32_t PresetCount, const QStringList& Aliases,
                                              bool CloseDetached) {
  if (docs.empty() || !StopEditor())
    return;
  // Puts both loading settings back on every way out, so what the user picks in the dialog holds
  // for this one operation only.
  struct TRestore {
    bool& active;
    bool& onlyDates;
    bool keptActive;
    bool keptOnlyDates;
    ~TRestore() {
      active = keptActive;
      onlyDates = keptOnlyDates;
    }
  } restore{FLoadingDaneStaleActive, FLoadingDaneStaleOnlyDates, FLoadingDaneStaleActive,
            FLoadingDaneStaleOnlyDates};

  // Belongs to the list at the same index: document is the parent it is applied to, and toAttach
  // the open document to reuse, null for lists of the first pass.
  struct TBoundList {
    TMojDokument* document;
    TMojDokument* toAttach;
  };
  std::vector<dialogs::TListaDokumentowDoZalaczenia> lists;
  std::vector<TBoundList> bound;
  QStringList captions;
  const auto quoted = [](TMojDokument& document) {
    return u'"' + document.GetUserCaption() + u'"';
  };
  for (calc::IPelvor_Doc* d : docs) {
    calc::IPelvor_Doc* owner = d;
    if (d->ParentDocCount() > 0) {
      owner = TopMostAncestor(d);
      // The owner is among the chosen documents itself and gets its list in its own turn.
      if (std::find(docs.begin(), docs.end(), owner) != docs.end())
        continue;
    }
    TMojDokument* document = FindMojDok(owner);
    dialogs::TListaDokumentowDoZalaczenia list = ListaDokumentowDoZalaczenia(owner);
    if (!document || list.empty())
      continue;
    // The ID is that of the chosen document d, even when the list belongs to its owner.
    const QString id = FindMojDok(d) ? FindMojDok(d)->GetDaneDokumentu()->GetID() : QString();
    for (dialogs::TRListaDokumentowDoZalaczenia& entry : list) {
      entry.ConditionalId2 = id;
      // The preset count goes only to kinds that can be used and that Aliases selects; the user
      // still sees it in the dialog before anything is applied.
      if (PresetCount != 0 && entry.Unavailable.isEmpty() &&
          AliasChosen(entry.ChildDocSpec->GetAliasMatrix(), Aliases))
        entry.FToAppendCount = PresetCount;
    }
    lists.push_back(std::move(list));
    bound.push_back({document, nullptr});
    captions << quoted(*document);
  }
  for (calc::IPelvor_Doc* d : docs) {
    TMojDokument* document = FindMojDok(d);
    if (!document || d->ParentDocCount() > 0 || d->ChildDocCount() > 0)
      continue;
    for (const IntfPtr<IMojDokument>& candidate : PossibleParents(d)) {
      auto* parent = static_cast<TMojDokument*>(candidate.get());
      // Passing the document's view narrows the list to kinds of its own form, plus the grey
      // entries for their parents.
      dialogs::TListaDokumentowDoZalaczenia list = ListaDokumentowDoZalaczenia(
          parent->GetDaneDokumentu()->GetPelvor_Doc().get(), FindFMDok(d));
      const QString id = document->GetDaneDokumentu()->GetID();
      // Grey entries of another form get no ID, since the document cannot be attached as one of
      // those.
      for (dialogs::TRListaDokumentowDoZalaczenia& entry : list)
        if (entry.ChildDocSpec->GetSymbol() == document->GetDefFormul()->GetSymbol())
          entry.ConditionalId = entry.ConditionalId2 = id;
      platform::TStringList caption;
      caption.Add(quoted(*document) + u"      dołącz do: \r\n"_s + quoted(*parent));
      caption.Add(u"jako:"_s);
      lists.push_back(std::move(list));
      bound.push_back({parent, document});
      // There must be one caption string per list, so both lines are packed into one as comma
      // text.
      captions << caption.CommaText();
    }
  }
  if (lists.empty())
    return;

  dialogs::TWybZal_LoadingDaneStale choice =
      FixedDataChoice(FCurrentDataArea, FLoadingDaneStaleOnlyDates);
  if (!dialogs::ChooseAttachments(this, lists, false, Aliases, captions, choice))
    return;
  // Any answer other than checked, including the none and disabled states, means dates only.
  FLoadingDaneStaleActive = choice == dialogs::TWybZal_LoadingDaneStale::lds_checked;
  FLoadingDaneStaleOnlyDates = !FLoadingDaneStaleActive;
  // ApplyAttachmentList stores an undo entry on each call made without calculation. They are held
  // back here, so the whole choice becomes the one entry stored after the loop.
  const bool keptNoStoreUndo = std::exchange(FNoStoreUndo, true);
  for (size_t i = 0; i < lists.size(); ++i) {
    TMojeDokumenty reusable;
    if (bound[i].toAttach)
      reusable.emplace_back(bound[i].toAttach);
    ApplyAttachmentList(bound[i].document->GetDaneDokumentu()->GetPelvor_Doc().get(), lists[i],
                        reusable, false, false, CloseDetached);
    // Has to come after the call, which ends by giving the parent back its earlier modified flag.
    bound[i].document->GetDaneDokumentu()->SetIsModified(true);
  }
  FNoStoreUndo = keptNoStoreUndo;
  StoreToUndo(true);
  UpdateMenu();
  FLockUpdateAll = false;
  RemoveDeletedMojeDokumenty();
}

}  // namespace blankor::shell
