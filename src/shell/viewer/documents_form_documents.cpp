// The document set of a viewer window: lookups, the removal marks, the
// calculation and fixed-data queues, clearing and the contexts.
#include <algorithm>
#include <functional>
#include <set>

#include <QCheckBox>

#include "core/app/wait_cursor.h"
#include "docview/view/dokument.h"
#include "docview/view/field_state.h"
#include "docview/view/page_notes.h"
#include "docview/view/pages_viewer.h"
#include "docview/view/rysownik.h"
#include "shell/params/application_params.h"
#include "shell/viewer/documents_form.h"
#include "shell/viewer/viewer_routines.h"

namespace blankor::shell {
namespace {

// Keeps the viewer window's list of documents and finds entries in it by data ID, by engine
// document or through the viewers that show them. Work is collected first and done later:
// ToCalculate and ToLoadDaneStale fill two queues, and CalculateMojeDokumenty loads the fixed
// data, calculates what is queued and then empties the calculation queue. Removal runs in steps as
// well, with SelectFormulsToDelete setting marks that RemoveDeletedMojeDokumenty or
// ClearDeletedMarks acts on afterwards. Walks over parent and child documents guard against
// cycles, because the links run both ways.
bool Contains(const TMojeDokumenty& list, IMojDokument* document) {
  return std::any_of(list.begin(), list.end(), [document](const IntfPtr<IMojDokument>& item) {
    return item.get() == document;
  });
}

// Gives null both for a document without data and for data without an engine document, so callers
// need a single check.
IntfPtr<calc::IPelvor_Doc> EngineDocOf(IMojDokument& document) {
  const IntfPtr<docview::IGorv5DaneDokumentu> data = document.GetDaneDokumentu();
  return data ? data->GetPelvor_Doc() : nullptr;
}

}  // namespace

// at() throws std::out_of_range for a bad index. The downcast relies on the list holding
// TMojDokument objects only.
TMojDokument* TDocumentsForm::GetMojeDokumenty(int32_t index) const {
  return static_cast<TMojDokument*>(FMojeDokumenty.at(index).get());
}

// Compares the ID of the document's data, whereas FindMojDok(AID) compares the ID of the engine
// document. The first match in list order wins, and entries without data are passed over.
IntfPtr<IMojDokument> TDocumentsForm::MojDokumentByDaneDokumentuID(const QString& ID) const {
  for (const IntfPtr<IMojDokument>& document : FMojeDokumenty)
    if (const auto data = document->GetDaneDokumentu(); data && data->GetID() == ID)
      return document;
  return nullptr;
}

// The result is a plain pointer into the list; the list entry keeps the object alive, not the
// caller.
TMojDokument* TDocumentsForm::FindMojDok(const QString& AID) const {
  for (const IntfPtr<IMojDokument>& document : FMojeDokumenty)
    if (const auto doc = EngineDocOf(*document); doc && doc->GetID() == AID)
      return static_cast<TMojDokument*>(document.get());
  return nullptr;
}

TMojDokument* TDocumentsForm::FindMojDok(calc::IPelvor_Doc* doc) const {
  return FindMojDok(doc, FMojeDokumenty);
}

// Matches by identity of the engine object, not by ID. The test of doc comes first because an
// entry without an engine document also yields null, and a null doc would otherwise match it.
TMojDokument* TDocumentsForm::FindMojDok(calc::IPelvor_Doc* doc,
                                         const TMojeDokumenty& MojeDokumenty) {
  for (const IntfPtr<IMojDokument>& document : MojeDokumenty)
    if (doc && EngineDocOf(*document).get() == doc)
      return static_cast<TMojDokument*>(document.get());
  return nullptr;
}

// Looks through what the viewers show, not through FMojeDokumenty, so a listed document that no
// viewer shows is not found. The first viewer that shows it wins.
docview::TFMDokument* TDocumentsForm::FindFMDok(calc::IPelvor_Doc* doc) const {
  if (!doc)
    return nullptr;
  const std::vector<docview::TFMPagesViewer*> viewers = EveryPagesViewer();
  for (docview::TFMPagesViewer* viewer : viewers)
    for (int32_t i = 0; i < viewer->DokumentyCount(); ++i) {
      docview::TFMDokument* shown = viewer->GetDokument(i);
      if (shown->DaneDokumentu() && shown->DaneDokumentu()->GetPelvor_Doc().get() == doc)
        return shown;
    }
  return nullptr;
}

// Null when doc is null or when no viewer shows it, even if the document is in FMojeDokumenty.
IntfPtr<docview::IGorv5DaneDokumentu> TDocumentsForm::GetDaneDokumentu(
    calc::IPelvor_Doc* ADoc) const {
  docview::TFMDokument* shown = FindFMDok(ADoc);
  return shown ? shown->DaneDokumentu() : nullptr;
}

IntfPtr<TMojDokument> TDocumentsForm::AddMojDokument(
    docview::IGorv5DaneDokumentu* data, docview::IGorv5DefinicjaFormularza* definition) {
  // The document joins the list before UpdateAll runs, so that the refresh already finds it there.
  IntfPtr<TMojDokument> document = NewMojDokument(this, data, definition);
  FMojeDokumenty.push_back(document);
  UpdateAll(nullptr);
  return document;
}

// Takes the marked documents out of both queues before UpdateAll, so that a later pass does not
// load or calculate them. The marks must therefore be set beforehand by SelectFormulsToDelete.
void TDocumentsForm::RemoveDeletedMojeDokumenty() {
  const auto deleted = [](const IntfPtr<IMojDokument>& item) { return item->GetDeleted(); };
  std::erase_if(FMojeDokumentyForCalculate, deleted);
  std::erase_if(FMojeDokumentyForLoadDaneStale,
                [](const TMojDokumentForLoadDaneStale& item) { return item.MojDok->GetDeleted(); });
  UpdateAll(nullptr);
}

// Widens the documents of the given viewers to whole families: parents and children are followed
// through FindFMDok, so relatives shown in other viewers are collected too, while relatives shown
// nowhere are left out.
void TDocumentsForm::SelectFormulsToDelete(
    const std::vector<docview::TFMPagesViewer*>& PagesViewers) {
  std::set<QString> collected;
  TMojeDokumenty family;
  // The ID is recorded before the walk goes on to relatives, which ends the loop from parent to
  // child and back. With A the parent of B, starting at B: B is recorded, A is visited and added,
  // A's child B stops at once, then B is added, giving A, B.
  std::function<void(docview::TFMDokument*)> collect = [&](docview::TFMDokument* shown) {
    docview::IGorv5DaneDokumentu* data = shown ? shown->DaneDokumentu() : nullptr;
    if (!data || !collected.insert(data->GetID()).second)
      return;
    const IntfPtr<calc::IPelvor_Doc> doc = data->GetPelvor_Doc();
    for (int32_t i = 0; doc && i < doc->ParentDocCount(); ++i)
      collect(FindFMDok(doc->GetParentDoc(i).get()));
    // A temporary entry without a window. It serves only to carry the data to the other overload,
    // which matches by data ID and marks the window's own entries.
    family.push_back(NewMojDokument(nullptr, data, shown->DefFormularza()));
    for (int32_t i = 0; doc && i < doc->ChildDocCount(); ++i)
      collect(FindFMDok(doc->GetChildDoc(i).get()));
  };
  for (auto viewer = PagesViewers.rbegin(); viewer != PagesViewers.rend(); ++viewer)
    for (int32_t i = (*viewer)->DokumentyCount() - 1; i >= 0; --i)
      collect((*viewer)->GetDokument(i));
  SelectFormulsToDelete(family);
}

// Marks each listed document whose data ID occurs in the argument, so the two lists need not share
// objects. Marks are only added here: those from an earlier call stay until ClearDeletedMarks.
void TDocumentsForm::SelectFormulsToDelete(const TMojeDokumenty& MojeDokumentyDoUsuniecia) {
  std::set<QString> ids;
  for (const IntfPtr<IMojDokument>& document : MojeDokumentyDoUsuniecia)
    if (const auto data = document->GetDaneDokumentu())
      ids.insert(data->GetID());
  for (const IntfPtr<IMojDokument>& document : FMojeDokumenty)
    if (const auto data = document->GetDaneDokumentu(); data && ids.contains(data->GetID()))
      document->SetDeleted(true);
}

void TDocumentsForm::ClearDeletedMarks() {
  for (const IntfPtr<IMojDokument>& document : FMojeDokumenty)
    document->SetDeleted(false);
}

// Queues a document at most once. The flags are stored on the document itself, not in the queue; a
// repeated call replaces TestOnly and leaves FormatOnly as it was queued.
void TDocumentsForm::ToCalculate(IMojDokument* AMojdokument, bool ATestOnly, bool AFormatOnly) {
  if (!AMojdokument)
    return;
  if (Contains(FMojeDokumentyForCalculate, AMojdokument)) {
    AMojdokument->SetTestOnly(ATestOnly);
    return;
  }
  AMojdokument->SetTestOnly(ATestOnly);
  AMojdokument->SetFormatOnly(AFormatOnly);
  FMojeDokumentyForCalculate.emplace_back(AMojdokument);
}

void TDocumentsForm::CalculateMojeDokumenty(bool TestOnly, bool FormatOnly, bool All) {
  // While the lock is set the queue is left untouched, so the documents wait for a later pass.
  if (FCalculateLock)
    return;
  core::TWaitCursor busy;
  TMojeDokumenty entering;
  // The marked documents are remembered in a list of their own, so the marks can be taken off
  // again whatever LoadDaneStale does to its queue. Documents without data are not entered, which
  // lets the destructor below use the data unchecked.
  for (const TMojDokumentForLoadDaneStale& entry : FMojeDokumentyForLoadDaneStale)
    if (const auto data = entry.MojDok->GetDaneDokumentu()) {
      data->SetTrwaWpisywanieDanych(true);
      entering.push_back(entry.MojDok);
    }
  // The marks go and the queue empties however the pass ends.
  struct TPassEnd {
    TMojeDokumenty& entering;
    TMojeDokumenty& queue;
    // Runs on a normal return and on an exception alike. It is declared after the list it refers
    // to, and so is destroyed before it.
    ~TPassEnd() {
      for (const IntfPtr<IMojDokument>& document : entering)
        document->GetDaneDokumentu()->SetTrwaWpisywanieDanych(false);
      queue.clear();
    }
  } passEnd{entering, FMojeDokumentyForCalculate};

  // The fixed data must be in place before the calculation reads it, and the marks set above must
  // already stand while it is loaded.
  LoadDaneStale();
  const bool detailed = cAllErrors->isChecked();
  // Without All, a document that has parents is left out and only top-level documents are
  // calculated directly. Documents without an engine document are left out in both cases.
  const auto skipped = [All](IMojDokument& document) {
    const IntfPtr<calc::IPelvor_Doc> doc = EngineDocOf(document);
    return !doc || (!All && doc->ParentDocCount() > 0);
  };
  calc::TPelvor_Docs docs;
  bool mixed = false;
  for (const IntfPtr<IMojDokument>& document : FMojeDokumentyForCalculate) {
    if (skipped(*document))
      continue;
    // One document whose flags differ from those of the pass is enough to give up the joint
    // calculation. With a pass of TestOnly false, A queued as false and B as true, mixed becomes
    // true and each is calculated on its own, B as a test.
    if (document->GetTestOnly() != TestOnly || document->GetFormatOnly() != FormatOnly) {
      mixed = true;
      break;
    }
    docs.push_back(EngineDocOf(*document));
  }
  if (mixed) {
    // A flag set for the pass holds for each document; a flag set only on a document holds for
    // that one alone.
    for (const IntfPtr<IMojDokument>& document : FMojeDokumentyForCalculate)
      if (!skipped(*document))
        document->GetDaneDokumentu()->Calculate(nullptr, TestOnly || document->GetTestOnly(),
                                                detailed, FormatOnly || document->GetFormatOnly(),
                                                All);
  } else if (!docs.empty()) {
    // The first engine document merely carries the call: the whole list goes in as one joint
    // calculation.
    docs.front()->CalculateDocs(docs, nullptr, TestOnly, detailed, FormatOnly, All);
  }
  // Reached even when nothing was calculated, and before passEnd takes the data-entry marks off.
  StoreToUndo(true);
}

// The first request for a document wins: a later one with another area or dates flag is ignored
// while the entry is still queued.
void TDocumentsForm::ToLoadDaneStale(IMojDokument* AMojdokument, const QString& ADataArea,
                                     bool ALoadingDaneStaleOnlyDates) {
  if (!AMojdokument)
    return;
  const bool queued =
      std::any_of(FMojeDokumentyForLoadDaneStale.begin(), FMojeDokumentyForLoadDaneStale.end(),
                  [AMojdokument](const TMojDokumentForLoadDaneStale& entry) {
                    return entry.MojDok.get() == AMojdokument;
                  });
  if (!queued)
    FMojeDokumentyForLoadDaneStale.push_back(
        {IntfPtr<IMojDokument>(AMojdokument), ADataArea, ALoadingDaneStaleOnlyDates});
}

// Clears and queues the documents one by one but calculates once at the end. The profile settings
// are applied after the clearing, so that they are what remains in the data.
void TDocumentsForm::ClearData(const TMojeDokumenty& AMojeDokumenty) {
  for (const IntfPtr<IMojDokument>& document : AMojeDokumenty) {
    const IntfPtr<docview::IGorv5DaneDokumentu> data = document->GetDaneDokumentu();
    if (!data)
      continue;
    data->ClearData();
    LoadDaneDokumentuParamsFromUserProfile(data.get(), FUserProfile.get());
    ToCalculate(document.get(), false, false);
  }
  CalculateMojeDokumenty(false, false, false);
}

void TDocumentsForm::LoadDaneDokumentuParamsFromUserProfile(
    docview::IGorv5DaneDokumentu* ADaneDokumentu, store::IPelvor_UserProfile* UP) {
  if (!ADaneDokumentu || !UP)
    return;
  ADaneDokumentu->SetFontNameForEdit(UP->GetFontName());
  ADaneDokumentu->SetFontColorForEdit(docview::AlphaColorToColor(UP->GetFontColor()));
  // The profile keeps the styles as a value that toInt must read; one that cannot be read becomes
  // 0, which means no style flags.
  ADaneDokumentu->SetFontStylesForEdit(
      static_cast<docview::TGorv5FontStyles>(UP->GetFontStyles().toInt()));
  ADaneDokumentu->SetUpperCaseOutputText(UP->GetUpperCaseOutputText());
  ADaneDokumentu->SetAlwaysNullVisibleInCurrencyResult(UP->GetAlwaysNullVisibleInCurrencyResult());
  ADaneDokumentu->SetAlwaysNullVisibleInNumbersResult(UP->GetAlwaysNullVisibleInNumbersResult());
}

// Loads into copies and assigns the results back, since the other overload works on interface
// lists. Results are paired by position, so the copies must keep their number and order.
void TDocumentsForm::LoadDaneDokumentow(const std::vector<TMojDokument*>& MojeDokumentyDoOdczytu,
                                        const QStringList& OnlyDataLinkSections,
                                        const QStringList& ExcludeDataLinkSections,
                                        const QStringList& ExcludeExtDataNames) {
  TMojeDokumenty copies;
  for (TMojDokument* document : MojeDokumentyDoOdczytu) {
    IntfPtr<TMojDokument> copy(core::New<TMojDokument>(document->MainForm()));
    copy->Assign(*document);
    copies.push_back(copy);
  }
  LoadDaneDokumentow(copies, OnlyDataLinkSections, ExcludeDataLinkSections, ExcludeExtDataNames);
  for (size_t i = 0; i < MojeDokumentyDoOdczytu.size(); ++i)
    MojeDokumentyDoOdczytu[i]->Assign(*static_cast<TMojDokument*>(copies[i].get()));
}

// Areas "A", "A" give "A"; "A", "B" give "*", which then stays for the rest of the list. A
// document without data counts as having an empty area, and an empty list gives an empty string.
QString TDocumentsForm::CalcDataArea(const TMojeDokumenty& AMojeDokumenty) {
  if (AMojeDokumenty.empty())
    return {};
  const auto areaOf = [](IMojDokument& document) {
    const auto data = document.GetDaneDokumentu();
    return data ? data->GetDataArea() : QString();
  };
  QString candidate = areaOf(*AMojeDokumenty.front());
  for (size_t i = 1; i < AMojeDokumenty.size(); ++i)
    if (areaOf(*AMojeDokumenty[i]) != candidate)
      candidate = QStringLiteral("*");
  return candidate;
}

// With no documents the previous area stays in force.
void TDocumentsForm::UstawCurrentDataArea() {
  if (MojeDokumentyCount() == 0)
    return;
  SetCurrentDataArea(CalcDataArea(FMojeDokumenty));
}

void TDocumentsForm::SetCurrentDataArea(const QString& Value) {
  // Stored first, because permissions and caption are refreshed next and may depend on it.
  FCurrentDataArea = Value;
  UpdatePerrmisionsOfAllWindows();
  UpdateWindowCaption();
}

// Relatives are found through FindFMDok, so parents and children shown in other viewers switch as
// well. The viewer's own flag is set last, after its documents.
void TDocumentsForm::SetViewerDetailedErrors(docview::TFMPagesViewer* Viewer, bool Value) {
  if (!Viewer)
    return;
  const core::TWaitCursor busy;
  // A document already switched stops the walk, so each is switched once.
  std::function<void(docview::TFMDokument*)> apply = [&](docview::TFMDokument* document) {
    if (!document || document->DetailedErrors() == Value)
      return;
    // Switched before the relatives are visited; otherwise a parent and its child would call each
    // other without end.
    document->SetDetailedErrors(Value);
    document->TestingErrors();
    document->AktualizujTekstyWDokumentach();
    const IntfPtr<calc::IPelvor_Doc> doc =
        document->DaneDokumentu() ? document->DaneDokumentu()->GetPelvor_Doc() : nullptr;
    if (!doc)
      return;
    for (int32_t i = 0; i < doc->ParentDocCount(); ++i)
      apply(FindFMDok(doc->GetParentDoc(i).get()));
    for (int32_t i = 0; i < doc->ChildDocCount(); ++i)
      apply(FindFMDok(doc->GetChildDoc(i).get()));
  };
  for (int32_t i = 0; i < Viewer->DokumentyCount(); ++i)
    apply(Viewer->GetDokument(i));
  Viewer->SetDetailedErrors(Value);
}

// An empty text or missing parameters leave the existing footers as they are rather than blanking
// them.
void TDocumentsForm::UpdateFooter() {
  const TParametryAplikacji* params = GetParametryAplikacji();
  const QString text = params ? params->FooterText() : QString();
  if (text.isEmpty())
    return;
  const std::vector<docview::TFMPagesViewer*> viewers = EveryPagesViewer();
  for (docview::TFMPagesViewer* viewer : viewers)
    for (int32_t i = 0; i < viewer->DokumentyCount(); ++i) {
      docview::TFMDokument* document = viewer->GetDokument(i);
      for (int32_t page = 0; page < document->RysownikCount(); ++page)
        docview::UpdateFooter(*document->GetRysownik(page), text);
    }
}

}  // namespace blankor::shell
