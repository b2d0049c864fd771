// A viewer window with many documents open (the generated form of 500
// fields on 6 pages, each document on the strip's "Razem" viewer and on a
// tab of its own): a keystroke in an amount of the first document, pressed
// on the editor, accepted with Enter (stored, recalculated, the snapshot for
// undo taken, the error box and the tab captions updated) and painted, as a
// user pays for it; the same value stored by the editor alone, without keys
// and painting, for information; and one more document opened and closed
// again with the texts of all documents refreshed after each, as the
// window's refresh timer does; and one more document opened with the event
// loop run until the window is idle again, its page painted (CPU time).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGraphicsScene>
#include <QTest>

#include "docview/panels/page_view_install.h"
#include "docview/view/field_rectangle.h"
#include "docview/view/pages_viewer.h"
#include "docview/view/rysownik.h"
#include "docview/view/view_seams.h"
#include "event_loop_idle.h"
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

// One digit typed at the end of the amount, then Enter, until the window has
// painted what changed.
void BM_TypingWithDocumentsOpen(benchmark::State& state) {
  TWindowWithDocuments shown(state.range(0));
  docview::TFieldRectangle* field = shown.opened ? shown.StartEditorOnAmount() : nullptr;
  if (field == nullptr) {
    state.SkipWithError("no editor on the amount field");
    return;
  }
  // Keys reach the editor through the view, whose scene has it in focus.
  docview::TFMPagesViewer* viewer = shown.window.PagesViewer();
  int typed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (viewer->GetFieldEditor() == nullptr || viewer->GetFieldEditor()->Fieldrectangle() != field)
      field = shown.StartEditorOnAmount();
    QTest::keyClick(viewer, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(viewer, u"1 %1,"_s.arg(++typed % 1000, 3, 10, QChar(u'0')));
    QApplication::processEvents();
    state.ResumeTiming();
    QTest::keyClick(viewer, Qt::Key_5);
    QTest::keyClick(viewer, Qt::Key_Return);
    shown.window.repaint();
    QApplication::processEvents();
  }
  const QString stored = field->DataField()->GetInputText();
  if (stored.size() < 3 || !stored.startsWith(u'1') || !stored.endsWith(u'5'))
    state.SkipWithError("the typed key did not reach the field");
  state.counters["documents"] = shown.window.MojeDokumentyCount();
}
BENCHMARK(BM_TypingWithDocumentsOpen)
    ->Arg(1)
    ->Arg(10)
    ->Arg(25)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond);

// For information: the value handed to the editor and stored, with no key,
// no event-loop turn and no painting.
void BM_StoringAnEditedValueWithDocumentsOpen(benchmark::State& state) {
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
BENCHMARK(BM_StoringAnEditedValueWithDocumentsOpen)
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

// What opening one more document costs the user: the window's CPU from the
// open until its event loop is idle and the new page is painted. The close
// that makes room for the next measurement is not counted.
void BM_OpeningOneMoreUntilIdleWithDocumentsOpen(benchmark::State& state) {
  TWindowWithDocuments shown(state.range(0));
  if (!shown.opened) {
    state.SkipWithError("the form did not open");
    return;
  }
  bench::RunUntilIdle();
  for (auto _ : state) {
    if (!shown.Open()) {
      state.SkipWithError("the form did not open");
      return;
    }
    bench::RunUntilIdle();
    state.PauseTiming();
    shown.CloseLast();
    bench::RunUntilIdle();
    state.ResumeTiming();
  }
  state.counters["documents"] = shown.window.MojeDokumentyCount();
}
BENCHMARK(BM_OpeningOneMoreUntilIdleWithDocumentsOpen)
    ->Arg(1)
    ->Arg(10)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace blankor::shell
