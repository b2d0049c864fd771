// The sample form's filled document on an offscreen pages viewer, with
// editing on, as the viewer window shows it.
#pragma once

#include <gtest/gtest.h>
#include <memory>
#include <utility>

#include <QApplication>
#include <QPoint>
#include <QString>

#include "core/xml/simple_xml.h"
#include "docview/data/document_data.h"
#include "docview/model/definition_registry.h"
#include "docview/model/form_definition.h"
#include "docview/sample_document.h"
#include "docview/view/dokument.h"
#include "docview/view/field_rectangle.h"
#include "docview/view/pages_viewer.h"
#include "docview/view/rysownik.h"
#include "docview/view/view_seams.h"
#include "formdef/drawing/selected_font.h"

namespace blankor::docview::testing_support {

// SetUp builds a chain in which the later objects use the earlier ones: module, document,
// definition, data, viewer. TearDown takes it apart from the viewer back to the module.
class SampleViewerTest : public ::testing::Test {
 protected:
  // These run once for the whole suite, so XML support and font substitutions are in place before
  // the first SetUp.
  static void SetUpTestSuite() {
    core::StartSimpleXML();
    formdef::InstallFontSubstitutions();
  }
  static void TearDownTestSuite() { core::ShutDownSimpleXML(); }

  void SetUp() override {
    module = LoadSample();
    ASSERT_TRUE(module->GetActive());
    doc = NewDocument(module.get());
    const auto param = SampleFormParam();
    GetDefinicjaFormularza(param.get(), doc.get(), definition);
    // A failed ASSERT ends SetUp here and skips the test body, but TearDown still runs, so it has
    // to cope with members that were not yet set.
    ASSERT_TRUE(definition);
    data = core::New<TGorv5DaneDokumentu>(doc.get(), QStringLiteral("2024"), definition.get());
    const std::pair<const char16_t*, const char16_t*> values[] = {
        {u"1", u"85010112345"}, {u"2", u"KOWALSKA"}, {u"3", u"ANNA"},  {u"4", u"1985~01~15"},
        {u"5", u"2024"},        {u"10", u"85000"},   {u"11", u"3000"}, {u"13", u"2000"}};
    // A symbol the form does not have gives a null field and is passed over.
    for (const auto& [symbol, text] : values)
      if (IntfPtr<calc::IPelvor_DataField> field = Field(QString::fromUtf16(symbol)))
        field->SetInputText(QString::fromUtf16(text));
    // Calculation comes after all the inputs, so that computed fields are based on the complete
    // set.
    data->Calculate(nullptr, false, true, false, true);

    viewer = std::make_unique<TFMPagesViewer>();
    viewer->resize(640, 900);
    viewer->SetFieldRectCreating(true);
    viewer->SetFieldRectVisible(true);
    viewer->SetEditing(true);
    TFMDokument* shown = viewer->DodajNowyDokument();
    shown->SetDefFormularza(definition.get());
    shown->SetDaneDokumentu(data.get());
    // Showing, realigning and processing events settle the layout before a test asks for positions
    // through Centre.
    viewer->show();
    viewer->Realign();
    QApplication::processEvents();
  }

  void TearDown() override {
    // Both factories are set through free functions and outlive the fixture, so they are cleared
    // to keep one test's editors out of the next.
    SetFieldEditorFactory(nullptr);
    SetFieldPanelFactory({});
    viewer.reset();
    data = nullptr;
    definition = nullptr;
    doc = nullptr;
    // The module is deactivated last, once the fixture has let go of the document that was given
    // it.
    if (module)
      module->SetActive(false);
  }

  IntfPtr<calc::IPelvor_DataField> Field(const QString& symbol) {
    return data->DataFieldBySymbol(symbol);
  }

  // The first match wins; a missing page or an unknown symbol gives nullptr.
  TFieldRectangle* FieldOnPage(int32_t pageIndex, const QString& symbol) {
    TFMRysownik* page = viewer->GetRysownik(pageIndex);
    for (int32_t i = 0; page != nullptr && i < page->FieldRectangleCount(); ++i)
      if (page->GetFieldRectangle(i)->FieldSymbol() == symbol)
        return page->GetFieldRectangle(i);
    return nullptr;
  }

  TFieldRectangle* FieldOnFirstPage(const QString& symbol) { return FieldOnPage(0, symbol); }

  // The field must not be null, so check the result of FieldOnPage first. The point is in the
  // viewer's coordinates, not the scene's.
  QPoint Centre(TFieldRectangle* field) {
    return viewer->mapFromScene(field->sceneBoundingRect().center());
  }

  IntfPtr<modules::TFormul3DLL> module;
  IntfPtr<calc::TFormul3Fields> doc;
  IntfPtr<IGorv5DefinicjaFormularza> definition;
  IntfPtr<TGorv5DaneDokumentu> data;
  std::unique_ptr<TFMPagesViewer> viewer;
};

}  // namespace blankor::docview::testing_support
