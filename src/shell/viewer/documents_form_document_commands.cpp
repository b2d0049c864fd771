// Commands on the window's documents that other windows carry out: the
// open commands with the drop-down of the start button "Otwórz", a
// document's note, its fixed data from the card file, and the open/select
// timer that reopens documents and starts the attach and detach flows once
// the event that asked for them is over.
#include <algorithm>
#include <utility>

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "core/app/guarded_connect.h"
#include "docview/view/dokument.h"
#include "docview/view/page_notes.h"
#include "docview/view/pages_viewer.h"
#include "docview/view/rysownik.h"
#include "shell/viewer/documents_form.h"

namespace blankor::shell {
namespace {

using namespace Qt::StringLiterals;

IntfPtr<calc::IPelvor_Doc> EngineDocOf(docview::TFMDokument& shown) {
  docview::IGorv5DaneDokumentu* data = shown.DaneDokumentu();
  return data ? data->GetPelvor_Doc() : nullptr;
}

void AddOnce(std::vector<calc::IPelvor_Doc*>& docs, calc::IPelvor_Doc* doc) {
  if (doc && std::find(docs.begin(), docs.end(), doc) == docs.end())
    docs.push_back(doc);
}

}  // namespace

void TDocumentsForm::mOpenClick(QObject* /*Sender*/) {
  OpenForms();
}

void TDocumentsForm::BuildOpenByMenu(QHBoxLayout* StartRow) {
  bOpenBy = new QToolButton(StartButtons);
  bOpenBy->setObjectName(u"bOpenBy"_s);
  bOpenBy->setArrowType(Qt::DownArrow);
  bOpenBy->setMinimumHeight(bOpen->minimumHeight());
  StartRow->addWidget(bOpenBy);
  core::GuardedConnect(bOpenBy, &QToolButton::clicked, this, [this] { bOpenByClick(); });

  pmOpenBy = new QMenu(this);
  pmOpenBy->setObjectName(u"pmOpenBy"_s);
  // The entries stand for the menu's open variants, which they name as the
  // sender; "Otwórz zapisany" opens the saved document itself.
  QAction* open = pmOpenBy->addAction(u"Otwórz zapisany"_s);
  open->setObjectName(u"pmOpen"_s);
  core::GuardedConnect(open, &QAction::triggered, this, [this, open] { mOpenClick(open); });
  const std::pair<QString, QString> asNew[] = {
      {u"Otwórz nowy - użyj dane"_s, u"mOpenAs"_s},
      {u"Otwórz nowy - użyj \"dane stałe\""_s, u"mOpenAsOnlyDataLinks"_s},
      {u"Otwórz nowy - pusty (nie pobieraj danych)"_s, u"mOpenAsNewWithoutData"_s},
  };
  for (const auto& [text, variant] : asNew) {
    QAction* entry = pmOpenBy->addAction(text);
    core::GuardedConnect(entry, &QAction::triggered, this, [this, name = variant] {
      mOpenClick(mFormularz->findChild<QAction*>(name));
    });
  }
}

void TDocumentsForm::bOpenByClick() {
  pmOpenBy->popup(bOpen->mapToGlobal(QPoint(0, bOpen->height())));
}

void TDocumentsForm::pmNoteClick(docview::TFMRysownik* Page) {
  UpdateErrorsStatusPanel();
  if (Page && Page->DaneDokumentu())
    docview::EditNote(*Page, nullptr);
}

void TDocumentsForm::mNoteForFormClick(int32_t Index) {
  UpdateErrorsStatusPanel();
  docview::TFMPagesViewer* viewer = ActivePagesViewer();
  if (Index < 0) {
    if (viewer->DokumentyCount() != 1)
      return;
    Index = 0;
  }
  if (Index >= viewer->DokumentyCount())
    return;
  docview::TFMDokument* document = viewer->GetDokument(Index);
  if (document->RysownikCount() > 0)
    pmNoteClick(document->GetRysownik(0));
}

void TDocumentsForm::LoadDaneStaleOf(docview::TFMDokument* Document) {
  if (Document && Document->OnLoadDaneStale)
    Document->OnLoadDaneStale(Document);
}

void TDocumentsForm::OpenSelectFormsLater(TOpenSelectFormsMode Mode, docview::TFMRysownik* Page) {
  FTimerOpenSelectFormsMode = Mode;
  FTimerOpenSelectFormsRysownik = Page;
  FTimerOpenSelectFormsForPage = Page != nullptr;
  TimerOpenSelectForms.start();
}

void TDocumentsForm::TimerOpenSelectFormsTimer() {
  TimerOpenSelectForms.stop();
  if (!FDokumentyDoWczytania.empty()) {
    // The mode waits for a tick of its own.
    const std::vector<TRFormSymbolAndDataID> queued = std::exchange(FDokumentyDoWczytania, {});
    TMojeDokumenty opened;
    AddNewFormuls(queued, FCurrentDataArea, true, false, true, {}, {}, {}, opened);
    for (const IntfPtr<IMojDokument>& document : opened)
      document->GetDaneDokumentu()->SetIsModified(false);
    SortTabItems();
    UpdateTabsCaptions(nullptr);
    RestartAktualizujTekstyWDokumentach();
    return;
  }
  // Reset first: a flow that waits on a window may be asked for again.
  switch (std::exchange(FTimerOpenSelectFormsMode, TOpenSelectFormsMode::Detach)) {
    case TOpenSelectFormsMode::Detach:
      DetachShownAttachment();
      break;
    case TOpenSelectFormsMode::Attach:
      AttachToShownDocuments();
      break;
  }
}

// The documents the active viewer shows are the ones chosen; their
// families are not, or an attachment would never be chosen alone.
void TDocumentsForm::DetachShownAttachment() {
  docview::TFMPagesViewer* viewer = ActivePagesViewer();
  TMojeDokumenty shown;
  for (int32_t i = 0; i < viewer->DokumentyCount(); ++i)
    if (const IntfPtr<calc::IPelvor_Doc> doc = EngineDocOf(*viewer->GetDokument(i)))
      if (TMojDokument* document = FindMojDok(doc.get()))
        shown.emplace_back(document);
  SelectFormulsToDelete(shown);
  const TMojeDokumenty chosen = GetMojeDokumentyToDelete();
  if (chosen.size() == 1) {
    const IntfPtr<calc::IPelvor_Doc> doc = chosen.front()->GetDaneDokumentu()->GetPelvor_Doc();
    if (doc && doc->ParentDocCount() > 0) {
      ClearDeletedMarks();
      OpenSelectChildFormsform({doc.get()}, -1, {doc->GetAlias()}, true);
    }
  }
  ClearDeletedMarks();
}

void TDocumentsForm::AttachToShownDocuments() {
  std::vector<calc::IPelvor_Doc*> docs;
  // Kept alive while the flow runs; the page may go with its document.
  std::vector<IntfPtr<calc::IPelvor_Doc>> held;
  if (FTimerOpenSelectFormsForPage) {
    docview::TFMRysownik* page = FTimerOpenSelectFormsRysownik;
    if (page && page->Dokument())
      if (IntfPtr<calc::IPelvor_Doc> doc = EngineDocOf(*page->Dokument())) {
        docs.push_back(doc.get());
        held.push_back(std::move(doc));
      }
  } else {
    docview::TFMPagesViewer* viewer = ActivePagesViewer();
    const bool mainViewer = viewer == FPagesViewer;
    for (int32_t i = 0; i < viewer->DokumentyCount(); ++i) {
      const IntfPtr<calc::IPelvor_Doc> doc = EngineDocOf(*viewer->GetDokument(i));
      if (!doc || (mainViewer && doc->ParentDocCount() > 0))
        continue;
      held.push_back(doc);
      if (doc->ChildDocSpecCount() == 0 && doc->ParentDocSpecCount() == 0) {
        for (int32_t p = 0; p < doc->ParentDocCount(); ++p) {
          held.push_back(doc->GetParentDoc(p));
          AddOnce(docs, held.back().get());
        }
      } else {
        AddOnce(docs, doc.get());
      }
    }
  }
  if (!docs.empty())
    OpenSelectChildFormsform(docs, 0, {}, true);
  WypelnijOknoBledow(true);
  RestartAktualizujTekstyWDokumentach();
}

}  // namespace blankor::shell
