// One keystroke in an amount field of the generated 1,000-field form: the
// number editor takes a digit and the value is accepted (what Enter or Tab
// does: stored in the engine's characters, the document recalculated, its
// texts refreshed), then the viewport is repainted. The editor shows the
// typed text in the field one 1 ms timer tick after the key, which counts. The same through the
// editor base alone, and the parts apart.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>

#include "calc/doc/formul3_fields.h"
#include "core/xml/simple_xml.h"
#include "docview/data/document_data.h"
#include "docview/editors/field_editor_classes.h"
#include "docview/editors/main_memo.h"
#include "docview/editors/number_editors.h"
#include "docview/model/gorv5_xml_loader.h"
#include "docview/view/dokument.h"
#include "docview/view/field_rectangle.h"
#include "docview/view/pages_viewer.h"
#include "docview/view/rysownik.h"
#include "modules/formul3_dll.h"

namespace blankor::docview {
namespace {

using namespace Qt::StringLiterals;

// The module stands 1,000 fields to a page.
IntfPtr<modules::TFormul3DLL> LoadModule(int fields) {
  void* library = dlopen(GENERATED_FORM_MODULE, RTLD_NOW);
  reinterpret_cast<void (*)(int)>(dlsym(library, "BenchSetFieldCount"))(fields);
  IntfPtr<modules::TFormul3DLL> module(core::New<modules::TFormul3DLL>());
  module->SetLibFileName(QString::fromUtf8(GENERATED_FORM_MODULE));
  module->SetMode(modules::TMode::f3m_Gorv5);
  module->SetActive(true);
  dlclose(library);
  return module;
}

// The generated form's filled document on a viewer of 1280 x 1024, with the
// editor open on the typed amount.
struct TEditedForm {
  // With the base alone the field's text is set as an editor sets it.
  TEditedForm(bool baseOnly, int fields) : module(LoadModule(fields)) {
    IntfPtr<core::IKemoLIBSimpleXMLParser> parser(
        core::New<core::TKemoLIBSimpleXMLParser>(QString(), true, false));
    QStringList errors;
    definition = LoadDefinicjaFormularza(parser, module->GetXML(), &errors);
    doc = core::New<calc::TFormul3Fields>();
    doc->SetFormul3DLL(module.get());
    doc->InitValues();
    data = core::New<TGorv5DaneDokumentu>(doc.get(), u"2024"_s, definition.get());
    data->Calculate(nullptr, false, false, false, true);
    InstallFieldEditors();
    if (baseOnly)
      SetFieldEditorFactory(
          [](TFMRysownik& page, TFieldRectangle& field, const TFieldFormatChars& chars) {
            return CreateFieldEditor<TMainFieldEditor>(MakeFieldEditorArgs(page, field, chars));
          });
    viewer.resize(1280, 1024);
    viewer.SetFieldRectCreating(true);
    viewer.SetFieldRectVisible(true);
    viewer.SetEditing(true);
    TFMDokument* shown = viewer.DodajNowyDokument();
    shown->SetDefFormularza(definition.get());
    shown->SetDaneDokumentu(data.get());
    viewer.show();
    viewer.Realign();
    TFMRysownik* page = viewer.GetRysownik(0);
    page->TworzRysunek();
    for (int32_t i = 0; i < page->FieldRectangleCount() && field == nullptr; ++i)
      if (page->GetFieldRectangle(i)->FieldSymbol() == u"5"_s)
        field = page->GetFieldRectangle(i);
    viewer.activateWindow();
    viewer.setFocus();
    viewer.StartEditor(field, true, false);
    Settle();
    editor = dynamic_cast<TMainFieldEditor*>(viewer.GetFieldEditor());
    image = QImage(viewer.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    Repaint();
  }
  ~TEditedForm() {
    viewer.StopEditor(true);
    SetFieldEditorFactory(nullptr);
  }
  void Repaint() { viewer.viewport()->render(&image); }
  // The editors' 1 ms timers (focus, caret) have run.
  static void Settle() {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 25)
      QApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  QString NextText() { return u"1 %1,5"_s.arg(++typed % 1000, 3, 10, QChar(u'0')); }

  IntfPtr<modules::TFormul3DLL> module;
  IntfPtr<IGorv5DefinicjaFormularza> definition;
  IntfPtr<calc::TFormul3Fields> doc;
  IntfPtr<TGorv5DaneDokumentu> data;
  TFMPagesViewer viewer;
  TFieldRectangle* field = nullptr;
  TMainFieldEditor* editor = nullptr;
  QImage image;
  int typed = 0;
};

void BM_KeystrokeToRepaintedPage(benchmark::State& state) {
  TEditedForm form(false, static_cast<int>(state.range(0)));
  auto* editor = dynamic_cast<TMainCurrencyEditor*>(form.editor);
  if (editor == nullptr || editor->Memo() == nullptr) {
    state.SkipWithError("no number editor on the amount field");
    return;
  }
  for (auto _ : state) {
    // The digit replaces the amount, so that it stays one of a few.
    editor->Memo()->selectAll();
    const QString digit = QString::number(++form.typed % 10);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + form.typed % 10, Qt::NoModifier, digit);
    QApplication::sendEvent(&form.viewer, &press);
    // The editor shows the memo's text in the field one timer tick later.
    while (form.field->Text() != digit)
      QApplication::processEvents();
    editor->AcceptValue(false);
    form.Repaint();
  }
  if (form.field->DataField()->GetInputText() != QString::number(form.typed % 10))
    state.SkipWithError(("the typed digit did not reach the field: " +
                         form.field->DataField()->GetInputText().toStdString())
                            .c_str());
  state.counters["fields"] = form.doc->DataFieldCount();
}
BENCHMARK(BM_KeystrokeToRepaintedPage)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

void BM_BaseKeystrokeToRepaintedPage(benchmark::State& state) {
  TEditedForm form(true, 1000);
  if (form.editor == nullptr) {
    state.SkipWithError("no editor on the amount field");
    return;
  }
  for (auto _ : state) {
    form.field->SetEditText(form.NextText(), false);
    form.editor->Save(true, true);
    form.Repaint();
  }
}
BENCHMARK(BM_BaseKeystrokeToRepaintedPage)->Unit(benchmark::kMillisecond);

// The parts: storing and recalculating with the texts refreshed, and the
// repaint alone after a change of the field.
void BM_StoreAndRecalculate(benchmark::State& state) {
  TEditedForm form(true, 1000);
  for (auto _ : state) {
    form.field->SetEditText(form.NextText(), false);
    form.editor->Save(true, true);
  }
}
BENCHMARK(BM_StoreAndRecalculate)->Unit(benchmark::kMillisecond);

void BM_RepaintAfterKeystroke(benchmark::State& state) {
  TEditedForm form(true, 1000);
  for (auto _ : state) {
    form.field->SetEditText(form.NextText(), false);
    form.Repaint();
  }
}
BENCHMARK(BM_RepaintAfterKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace blankor::docview
