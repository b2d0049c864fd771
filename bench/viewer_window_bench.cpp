// A viewer window with many documents open (the generated form of 500
// fields on 6 pages, each document on the strip's "Razem" viewer and on a
// tab of its own): a value typed and accepted in the first document (stored,
// recalculated, the snapshot for undo taken, the error box and the tab
// captions updated), and one more document opened and closed again with
// the texts of all documents refreshed after each, as the window's refresh
// timer does.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGraphicsScene>

#include "docview/panels/page_view_install.h"
#include "docview/view/field_rectangle.h"
#include "docview/view/pages_viewer.h"
#include "docview/view/rysownik.h"
#include "docview/view/view_seams.h"
#include "shell/viewer/documents_form.h"
#include "warm_catalogue.h"

namespace blankor::shell {
namespace {

using namespace Qt::StringLiterals;

constexpr int kFields = 500;
constexpr int kPages = 6;

struct TWindowWithDocuments {
  explicit TWindowWithDocuments(int64_t count) : catalogue(kFields, kPages) {
    // The program's editors, panels and windows of the page view.
    docview::InstallPageViewWindows();
    // As the window's first set-up leaves its viewer, without its store.
    window.PagesViewer()->SetFieldRectCreating(true);
    window.PagesViewer()->SetFieldRectVisible(true);
    window.PagesViewer()->SetEditing(true);
    window.resize(1280, 1024);
    // Its first set-up finds no store and closes the window, which stays.
    window.SetCloseAction(TCloseAction::caNone);
    window.show();
    QApplication::processEvents();
    for (int64_t i = 0; i < count; ++i)
      if (!Open())
        return;
    window.RefreshDocumentTexts();
    Settle();
    opened = true;
  }
  ~TWindowWithDocuments() {
    if (docview::TFMPagesViewer* viewer = window.ActivePagesViewer())
      viewer->StopEditor(true);
  }
  // What a shown window's event loop does within a turn of an open: the
  // scene polishes its new items (a posted call) and indexes them (a timer,
  // here an area query).
  void Settle() {
    QCoreApplication::sendPostedEvents();
    window.PagesViewer()->scene()->items(QRectF(0, 0, 1, 1));
  }
  bool Open() {
    return window.AddNewFormul({catalogue.Symbol(), QString()}, QString(), {.Silent = true}) !=
           nullptr;
  }
  void CloseLast() {
    window.GetMojeDokumenty(window.MojeDokumentyCount() - 1)->SetDeleted(true);
    window.RemoveDeletedMojeDokumenty();
  }
  // The editor on the first amount of the first document of the "Razem" viewer.
  docview::TFieldRectangle* StartEditorOnAmount() {
    docview::TFMPagesViewer* viewer = window.PagesViewer();
    docview::TFMRysownik* page = viewer->GetRysownik(0);
    page->TworzRysunek();
    for (int32_t i = 0; i < page->FieldRectangleCount(); ++i)
      if (docview::TFieldRectangle* field = page->GetFieldRectangle(i);
          field->FieldSymbol() == u"5"_s)
        return viewer->StartEditor(field, true, false) ? field : nullptr;
    return nullptr;
  }

  bench::TWarmCatalogue catalogue;
  TDocumentsForm window;
  bool opened = false;
};

void BM_TypingWithDocumentsOpen(benchmark::State& state) {
  TWindowWithDocuments shown(state.range(0));
  docview::TFieldRectangle* field = shown.opened ? shown.StartEditorOnAmount() : nullptr;
  docview::IMainFieldEditor* editor = shown.window.PagesViewer()->GetFieldEditor();
  if (field == nullptr || editor == nullptr) {
    state.SkipWithError("no editor on the amount field");
    return;
  }
  int typed = 0;
  for (auto _ : state) {
    field->SetEditText(u"1 %1,5"_s.arg(++typed % 1000, 3, 10, QChar(u'0')), false);
    editor->Save(true, true);
  }
  if (!field->DataField()->GetInputText().startsWith(u"1"_s))
    state.SkipWithError("the typed value did not reach the field");
  state.counters["documents"] = shown.window.MojeDokumentyCount();
}
BENCHMARK(BM_TypingWithDocumentsOpen)
    ->Arg(1)
    ->Arg(10)
    ->Arg(25)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond);

void BM_OpeningAndClosingWithDocumentsOpen(benchmark::State& state) {
  TWindowWithDocuments shown(state.range(0));
  if (!shown.opened) {
    state.SkipWithError("the form did not open");
    return;
  }
  for (auto _ : state) {
    if (!shown.Open()) {
      state.SkipWithError("the form did not open");
      return;
    }
    shown.window.RefreshDocumentTexts();
    shown.Settle();
    shown.CloseLast();
    shown.window.RefreshDocumentTexts();
  }
  state.counters["documents"] = shown.window.MojeDokumentyCount();
}
BENCHMARK(BM_OpeningAndClosingWithDocumentsOpen)
    ->Arg(1)
    ->Arg(10)
    ->Arg(25)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace blankor::shell
