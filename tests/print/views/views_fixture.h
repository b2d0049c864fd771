// The sample declaration with one filled-in document in the print module's
// set of forms, the Liberation fonts pinned, and the reference images of the
// views kept in tests/print/reference.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "../../formdef/render_helpers.h"
#include "../model_test_fixture.h"
#include "formdef/data/field_data.h"
#include "formdef/forms/formul_data.h"
#include "formdef/forms/formul_definition.h"
#include "print/objects/engine_components.h"
#include "print/views/page_panel.h"

namespace blankor::print::testing {

inline const QString kSampleDocumentID = QStringLiteral("D1");
// Everything on the sample's pages lies in one of these.
inline const QString kSampleLayers = QStringLiteral("bg,im,cf,dt");

// The taxpayer's name, an amount, a date and the first of two switches;
// the set of forms holds two such documents, D1 and D2.
inline QString SampleDocument(const QString& id = kSampleDocumentID) {
  return QStringLiteral(
             "<DOCDATA ID=\"%1\"><FDS>PIT-PROBNY</FDS><FDV>FORMUL3</FDV>"
             "<S S=\"2\"><V>\"KOWALSKA\"</V></S><C S=\"10\"><V>\"100,00\"</V></C>"
             "<D S=\"4\"><V>15-03-1985</V></D><B S=\"6\"><V>\"10\"</V></B></DOCDATA>")
      .arg(id);
}

class ViewsTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    formdef::testing::PinLiberationFonts();
    formuls = std::make_unique<TGorv2VCLFormuls>();
    // As the print module's register answers: the definition comes when a
    // document asks for it, and shows that document's values.
    formuls->OnGetFormulDefinition = [](TGorv2VCLFormuls*, const QString&, const QString&,
                                        formdef::TGorv2FormulDefinition*& definition) {
      definition = new formdef::TGorv2FormulDefinition;
      definition->LoadFromStrings(Lines(SampleDefinition()));
    };
    ASSERT_TRUE(formuls->LoadFromStrings(
        Lines(Rooted(SampleDocument() + SampleDocument(QStringLiteral("D2"))))));
    ASSERT_NE(formuls->FormulDataByID(kSampleDocumentID)->FormulDefinition(), nullptr);
  }
  void TearDown() override {
    formuls.reset();
    ModelTest::TearDown();
  }

  // A panel on page 1 (or that page) of the document, at 100 per cent.
  void SetUpPanel(TGorv2VCLCustomPagePanel& panel, int32_t pageID = 1) {
    panel.SetVCLFormuls(formuls.get());
    panel.SetFormulDefSymbol(QStringLiteral("PIT-PROBNY"));
    panel.SetFormulDefVersion(QStringLiteral("FORMUL3"));
    panel.SetFormulDataID(kSampleDocumentID);
    panel.SetPageNum(1);
    panel.SetVisibleLayersSymbols(kSampleLayers);
    panel.SetPageDefID(pageID);
  }

  formdef::TGorv2FormulData& Document() { return *formuls->FormulDataByID(kSampleDocumentID); }
  formdef::TGorv2CustomFieldData& Value(const QString& symbol) {
    return *Document().FieldDataList().ItemBySymbol(symbol);
  }

  std::unique_ptr<TGorv2VCLFormuls> formuls;
};

// A quarter of the grab in each direction, so that the references stay small.
inline void ExpectLikeViewReference(const QImage& grab, const QString& name) {
  if (qEnvironmentVariableIsSet("BLANKOR_RENDER_OUT"))
    grab.save(QDir(qEnvironmentVariable("BLANKOR_RENDER_OUT"))
                  .filePath(name + QStringLiteral("_full.png")));
  const QImage small = grab.scaled(grab.size() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           .convertToFormat(QImage::Format_RGB32);
  formdef::testing::ExpectLikeReferenceIn(
      QDir(QDir(QStringLiteral(BLANKOR_PRINT_TESTS_DIR)).filePath(QStringLiteral("reference"))),
      small, name);
}

// A check of what an edit changed: the grab, at 1/Divisor of its size in
// each direction, is like its reference within Allowed pixels, and Before,
// the same view before the change, is not. BLANKOR_RENDER_OUT keeps both
// pictures for a look; BLANKOR_UPDATE_REFERENCES makes the grab the
// reference.
inline void ExpectViewReferenceTellsApart(const QImage& grab, const QImage& before,
                                          const QString& name, int divisor, int allowed) {
  const auto scaled = [divisor](const QImage& image) {
    return image.scaled(image.size() / divisor, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
  };
  const QImage shown = scaled(grab);
  const QImage unchanged = scaled(before);
  const QDir references(
      QDir(QStringLiteral(BLANKOR_PRINT_TESTS_DIR)).filePath(QStringLiteral("reference")));
  const QString path = references.filePath(name + QStringLiteral(".png"));
  if (qEnvironmentVariableIsSet("BLANKOR_RENDER_OUT")) {
    const QDir out(qEnvironmentVariable("BLANKOR_RENDER_OUT"));
    shown.save(out.filePath(name + QStringLiteral(".png")));
    unchanged.save(out.filePath(name + QStringLiteral("_before.png")));
  }
  if (qEnvironmentVariableIsSet("BLANKOR_UPDATE_REFERENCES"))
    shown.save(path);
  const QImage reference = QImage(path).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(reference.size(), shown.size()) << path.toStdString();
  EXPECT_LT(formdef::testing::DifferentPixels(reference, shown), allowed) << name.toStdString();
  EXPECT_GT(formdef::testing::DifferentPixels(reference, unchanged), allowed)
      << name.toStdString() << ": the check cannot tell the change";
}

}  // namespace blankor::print::testing
