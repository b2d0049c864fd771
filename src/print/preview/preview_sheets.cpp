/*
 * Numbers the sheets of a set of forms and keeps page setups in step with them. A sheet number
 * becomes a document and a sheet within it by walking the documents in order and adding up their
 * sheet counts, in single pages or in page pairs. CreateOrgPagesSetup resolves every sheet this
 * way, adds to or trims the caller's basic setup to match, and then picks the wanted sheets from
 * it. Documents without a definition are passed over in counting, summing and looking up alike;
 * the numbers agree only while that stays so.
 */
#include "print/preview/preview_sheets.h"

#include <algorithm>
#include <map>

#include "formdef/figures/figure_definition.h"
#include "formdef/forms/formul_data.h"
#include "formdef/forms/formul_definition.h"

namespace blankor::print {

using formdef::TGorv2FormulData;
using formdef::TGorv2FormulDefinition;
using formdef::TGorv2PageDefinition;

namespace {

int32_t SheetCount(TGorv2FormulDefinition& Definition, bool DualPagesMode) {
  return DualPagesMode ? Definition.DualPagesCount() : Definition.DefaultPageCount();
}

TGorv2FormulDefinition* DefinitionAt(const TGorv2VCLFormuls& Formuls, qsizetype Index) {
  TGorv2FormulData* data = Formuls.GetFormulData(Index);
  return data != nullptr ? data->FormulDefinition() : nullptr;
}

// Sheets of the documents before Index that have a definition.
int32_t SheetsBefore(const TGorv2VCLFormuls& Formuls, bool DualPagesMode, qsizetype Index) {
  int32_t total = 0;
  // The second test stops the walk at the last document when Index lies beyond it.
  for (qsizetype i = 0; i < Index && i < Formuls.FormulDataCount(); ++i)
    if (TGorv2FormulDefinition* definition = DefinitionAt(Formuls, i))
      total += SheetCount(*definition, DualPagesMode);
  return total;
}

bool Counted(qsizetype Index, int32_t FormulDataIndex) {
  return FormulDataIndex == -1 || Index == FormulDataIndex;
}

TSheetFormulPage PageOf(TGorv2FormulDefinition& Definition, int32_t PageID, int32_t Number) {
  return {PageID, Number, PageID != 0 ? Definition.PageDefByID(PageID) : nullptr};
}

void AddDualPages(TGorv2FormulDefinition& Definition, int32_t Before, int32_t SheetNumber,
                  TSheetFormulList& List) {
  for (int32_t k = 0; k < Definition.DualPagesCount(); ++k) {
    const formdef::TRDualPages pair = Definition.DualPages(k);
    // Matched by the pair's own PageNum, not by k: with Before 3 and SheetNumber 5 the pair whose
    // PageNum is 2 is taken, wherever it stands in the list. Without a match List keeps no pages,
    // which CreateOrgPagesSetup takes as not resolved.
    if (Before + pair.PageNum != SheetNumber)
      continue;
    List.PlaceInDocument = k + 1;
    List.Pages = {PageOf(Definition, pair.Page1ID, 1), PageOf(Definition, pair.Page2ID, 2)};
    return;
  }
}

void AddSinglePage(TGorv2FormulDefinition& Definition, int32_t Before, int32_t SheetNumber,
                   int32_t SinglePageNumber, TSheetFormulList& List) {
  for (int32_t k = 0; k < Definition.DefaultPageCount(); ++k) {
    const formdef::TRDefaultPage page = Definition.DefaultPage(k);
    if (Before + page.PageNum != SheetNumber)
      continue;
    // The position in the definition's list, which need not equal PageNum. NthEntryOfForm later
    // uses it to find the matching setup of another document of the form.
    List.PlaceInDocument = k + 1;
    List.Pages = {PageOf(Definition, page.ID, SinglePageNumber)};
    return;
  }
}

TPoint TopLeft(const core::TRect& Rect) {
  return {Rect.Left, Rect.Top};
}

// A new entry of Basic placed by the definition's default placements.
void AddDefaultSheet(TPagesSetup& Basic, const TSheetFormulList& List, bool DualPagesMode) {
  const qsizetype index = Basic.New();
  Basic.SetFormulDataID(index, List.FormulDataID);
  Basic.SetFormulDefSymbol(index, List.Definition->Symbol());
  Basic.SetFormulDefVersion(index, List.Definition->Version());
  Basic.SetLargePageAngle(index, 0);
  Basic.SetLargePageScale(index, {100, 100});
  for (qsizetype s = 0; s < List.Pages.size(); ++s) {
    const TGorv2PageDefinition* page = List.Pages[s].PageDef;
    // A missing page or an empty half leaves its slot as New made it.
    if (page == nullptr)
      continue;
    Basic.SetPageDefID(index, s, List.Pages[s].PageID);
    if (!DualPagesMode) {
      Basic.SetPageAngle(index, s, page->DefaultPrintRotateAngle());
      Basic.SetPagePos(index, s, TopLeft(page->DefaultPrintMargins()));
      continue;
    }
    Basic.SetPageAngle(index, s, page->DefaultPrintRotateAngleForDualMode());
    const TPoint dual = TopLeft(page->DefaultPrintMarginsForDualMode());
    // With the first half empty, the two positions are split so that they add up to the dual
    // placement. If the page stands alone at (10, 5) and in dual mode at (150, 5), the first half
    // gets (10, 5) and this one (140, 0).
    if (s > 0 && List.Pages[0].PageDef == nullptr) {
      // The empty first half stands where this page would stand alone.
      const TPoint single = TopLeft(page->DefaultPrintMargins());
      Basic.SetPagePos(index, 0, single);
      Basic.SetPagePos(index, s, dual - single);
    } else {
      Basic.SetPagePos(index, s, dual);
    }
  }
  TRLargePages* sheet = Basic.GetLargePage(index);
  // Both clearings follow the setters above; done earlier, they could not cover any mark the
  // setters leave.
  sheet->ClearLastModified();
  sheet->ClearOrgModified();
}

// The c-th entry (from 1) of Basic of that form, or -1.
qsizetype NthEntryOfForm(const TPagesSetup& Basic, const TGorv2FormulDefinition& Definition,
                         int32_t c) {
  // The countdown comes last in the condition, so it runs only for entries of this symbol and
  // version. With c = 2 and matches at 0 and 3, c drops to 1 at entry 0 and to 0 at entry 3, which
  // is returned.
  for (qsizetype i = 0; i < Basic.Count(); ++i)
    if (Basic.GetFormulDefSymbol(i) == Definition.Symbol() &&
        Basic.GetFormulDefVersion(i) == Definition.Version() && --c == 0)
      return i;
  return -1;
}

}  // namespace

int32_t GetMaxPageNum(const TGorv2VCLFormuls* Formuls, bool DualPagesMode,
                      int32_t FormulDataIndex) {
  if (Formuls == nullptr)
    return 0;
  int32_t total = 0;
  // The index test uses the position among all documents, including those without a definition, so
  // FormulDataIndex is the engine's own index.
  for (qsizetype i = 0; i < Formuls->FormulDataCount(); ++i)
    if (TGorv2FormulDefinition* definition = DefinitionAt(*Formuls, i);
        definition != nullptr && Counted(i, FormulDataIndex))
      total += SheetCount(*definition, DualPagesMode);
  return total;
}

TSheetFormulList GetFormulList(const TGorv2VCLFormuls* Formuls, int32_t SheetNumber,
                               bool DualPagesMode, int32_t FormulDataIndex,
                               int32_t SinglePageNumber) {
  TSheetFormulList list;
  if (Formuls == nullptr || Formuls->FormulDataCount() == 0)
    return list;
  qsizetype found = -1;
  int32_t before = 0;
  for (qsizetype i = 0; i < Formuls->FormulDataCount() && found < 0; ++i) {
    TGorv2FormulDefinition* definition = DefinitionAt(*Formuls, i);
    if (definition == nullptr || !Counted(i, FormulDataIndex))
      continue;
    const int32_t count = SheetCount(*definition, DualPagesMode);
    // before holds the sheets of the counted documents already passed. With documents of 2 and 3
    // sheets and SheetNumber 4, the first gives 0 + 2 < 4, so before becomes 2; the second gives 2
    // + 3 >= 4 and is taken, and its sheet 2 is wanted.
    if (before + count >= SheetNumber)
      found = i;
    else
      before += count;
  }
  // A sheet beyond the last would otherwise match the first document's
  // first sheet.
  if (found < 0)
    return list;
  TGorv2FormulData* data = Formuls->GetFormulData(found);
  TGorv2FormulDefinition* definition = data != nullptr ? data->FormulDefinition() : nullptr;
  if (definition == nullptr)
    return list;
  // Set before the page is looked for, so a list can name a document and still have no pages. Test
  // Pages, not these fields, to learn whether the sheet was found.
  list.FormulDataID = data->DataID();
  list.Definition = definition;
  if (DualPagesMode)
    AddDualPages(*definition, before, SheetNumber, list);
  else
    AddSinglePage(*definition, before, SheetNumber, SinglePageNumber, list);
  return list;
}

std::unique_ptr<TPagesSetup> CreateOrgPagesSetup(TPagesSetup& Basic,
                                                 const TGorv2VCLFormuls* Formuls,
                                                 bool DualPagesMode, int32_t FormulDataIndex,
                                                 const QList<int32_t>& SheetNumbers) {
  if (Formuls == nullptr)
    return nullptr;
  // Counts all documents even when one is chosen by FormulDataIndex, because Basic has to cover
  // the whole set before sheets are picked from it.
  const int32_t total = GetMaxPageNum(Formuls, DualPagesMode, -1);
  // Entries already set up, by document: those not met again are dropped.
  std::multimap<QString, qsizetype> unmet;
  // A document has one entry for each of its sheets, hence a multimap. The IDs are case-folded
  // here and in the search below, so that a difference in case does not make a document look new.
  for (qsizetype i = 0; i < Basic.Count(); ++i)
    unmet.emplace(Basic.GetFormulDataID(i).toCaseFolded(), i);
  for (int32_t n = 1; n <= total; ++n) {
    const TSheetFormulList list = GetFormulList(Formuls, n, DualPagesMode, -1, 1);
    // Reached when a definition counts a sheet but none of its pages or pairs carries the PageNum
    // wanted.
    if (list.Pages.isEmpty())
      return nullptr;
    const auto met = unmet.find(list.FormulDataID.toCaseFolded());
    if (met != unmet.end()) {
      // Each sheet uses up one entry of its document. A document with 3 entries but only 2 sheets
      // now leaves one behind, which is dropped after the loop.
      unmet.erase(met);
      continue;
    }
    // A further document of a form takes over the setup found at the same place among that form's
    // entries, and only the document ID is set anew. Entries of documents that are gone are still
    // in Basic at this point, so they can be found here too.
    const qsizetype shared = NthEntryOfForm(Basic, *list.Definition, list.PlaceInDocument);
    if (shared >= 0)
      Basic.SetFormulDataID(Basic.Add(Basic.GetLargePage(shared)), list.FormulDataID);
    else
      AddDefaultSheet(Basic, list, DualPagesMode);
  }
  std::vector<qsizetype> gone;
  for (const auto& [id, index] : unmet)
    gone.push_back(index);
  // Sorted from the highest index down, since each deletion moves the later entries: deleting 1
  // before 3 would leave the old entry 3 at 2.
  std::sort(gone.rbegin(), gone.rend());
  for (qsizetype index : gone)
    Basic.Delete(index);

  auto result = std::make_unique<TPagesSetup>();
  const int32_t offset =
      FormulDataIndex == -1 ? 0 : SheetsBefore(*Formuls, DualPagesMode, FormulDataIndex);
  for (int32_t p : SheetNumbers) {
    // Turns a number within the document into an index in Basic. With documents of 2 and 3 sheets,
    // FormulDataIndex 1 and p = 2, offset is 2 and the index 3. This relies on Basic's entries
    // standing in the order of the sheets.
    const qsizetype index = offset + p - 1;
    const qsizetype added = result->Add(Basic.GetLargePage(index));
    // The document ID is carried over separately, as Add is given the sheet alone.
    if (added >= 0)
      result->SetFormulDataID(added, Basic.GetFormulDataID(index));
  }
  return result;
}

}  // namespace blankor::print
