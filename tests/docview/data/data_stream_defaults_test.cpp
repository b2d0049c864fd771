// The default data streams from DataStreamDef.dta and from the catalogue's
// form modules, the modules' replacing the file's.
#include "docview/data/data_stream_defaults.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "calc/doc/data_stream.h"
#include "calc/services/tax_scale.h"
#include "docview/catalogue_stand_ins.h"
#include "docview/data/stream_store.h"

namespace blankor::docview {
namespace {

using namespace Qt::StringLiterals;

using testing_support::TCatalogueStandIn;
using testing_support::TFormParamStandIn;

// These tests load default data streams from a definitions file and from catalogue entries, then
// read the merged result back from the stream store. The catalogue sits in a function-level static
// because the FormsManagerProc callback captures nothing and still has to reach it. SetUp fills it
// and installs the callback, and TearDown undoes both, so nothing passes from one test to the
// next. Each test must write its file before it calls LoadDataStreamDefaults.
IntfPtr<TCatalogueStandIn>& Catalogue() {
  static IntfPtr<TCatalogueStandIn> catalogue;
  return catalogue;
}

class DataStreamDefaults : public ::testing::Test {
 protected:
  void SetUp() override {
    Catalogue() = core::New<TCatalogueStandIn>();
    Catalogue()->forms.append(IntfPtr<TFormParamStandIn>(core::New<TFormParamStandIn>(u"PIT-1"_s)));
    // The catalogue is returned through the reference parameter, read from the static at the time
    // of the call.
    FormsManagerProc = [](IntfPtr<IMainFormXJQMan_ver1_0>& manager) { manager = Catalogue(); };
    IntfPtr<calc::IPelvor_DataStream> stream(core::New<calc::TDataStream>(u"PL_ZUS"_s));
    stream->SetDataStream(u"emerytalna=9,76"_s);
    Catalogue()->forms[0]->streams.append(stream);
  }
  void TearDown() override {
    // The callback is removed before the catalogue it hands out is released.
    FormsManagerProc = nullptr;
    Catalogue() = nullptr;
  }

  void WriteDefinitions(const QByteArray& text) {
    QFile file(folder.filePath(u"DataStreamDef.dta"_s));
    // WriteOnly replaces an earlier file. The text reaches the disk when the QFile closes at the
    // end of this helper, before the loader reads it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }

  QTemporaryDir folder;
  testing_support::TInstalledStreamStore store;
};

TEST_F(DataStreamDefaults, FileSectionsThenTheModulesStreams) {
  WriteDefinitions("[PL_PITSCALE]\r\nrok=2024\r\nprog=120000\r\n[PL_ZUS]\r\nstara=1\r\n");
  LoadDataStreamDefaults(folder.path());
  const IntfPtr<IPelvor_DataStreamFile> defaults = store->GetDataStreamDefaultFile(QString());
  EXPECT_EQ(defaults->GetAsString(u"PL_PITSCALE"_s), u"rok=2024\r\nprog=120000"_s);
  // The module's stream replaces the whole section instead of merging with it: stara=1 from the
  // file is gone.
  EXPECT_EQ(defaults->GetAsString(u"PL_ZUS"_s), u"emerytalna=9,76"_s);
}

TEST_F(DataStreamDefaults, WithoutTheFileTheModulesStreamsStillCount) {
  LoadDataStreamDefaults(folder.path());
  const IntfPtr<IPelvor_DataStreamFile> defaults = store->GetDataStreamDefaultFile(QString());
  EXPECT_EQ(defaults->GetAsString(u"PL_ZUS"_s), u"emerytalna=9,76"_s);
  // A section nobody defined reads as empty text, not as an error.
  EXPECT_EQ(defaults->GetAsString(u"PL_PITSCALE"_s), u""_s);
}

TEST_F(DataStreamDefaults, NothingWithoutACatalogue) {
  FormsManagerProc = nullptr;
  WriteDefinitions("[A]\r\nx=1\r\n");
  LoadDataStreamDefaults(folder.path());
  // The file does hold [A], but without a catalogue its sections aren't loaded either.
  EXPECT_EQ(store->GetDataStreamDefaultFile(QString())->GetAsString(u"A"_s), u""_s);
}

// The scale the program ships: the tax of each year it names, the
// reducing amount taking the tax of a small base to nothing.
TEST_F(DataStreamDefaults, TheShippedFileGivesTheIncomeTaxOfItsYears) {
  LoadDataStreamDefaults(QStringLiteral(PROGRAM_FILES));
  EXPECT_TRUE(DataStreamDefaultsLoaded());
  const QString text =
      store->GetDataStreamDefaultFile(QString())->GetAsString(u"PL_PITScaleFrom1992"_s);
  IntfPtr<calc::TFormul3TaxScale> scale = core::New<calc::TFormul3TaxScale>();
  scale->SetFormul3TaxScale(0, text);
  struct Case {
    long double base;
    long double tax;
  };
  // The expected figures fit 12% up to 120000 and 32% above, less 3600. For 88000 that is 10560 -
  // 3600 = 6960, and for 150000 it is 10800 + 9600 = 20400. At 30000 the reduction equals the tax,
  // and at 20000 it exceeds it, so the result must stop at 0 and not go negative.
  for (uint16_t year = 2022; year <= 2026; ++year)
    for (const Case& c : {Case{88000, 6960}, Case{120000, 10800}, Case{150000, 20400},
                          Case{30000, 0}, Case{20000, 0}}) {
      // EXPECT_DOUBLE_EQ takes doubles, so the long double values are narrowed first.
      EXPECT_DOUBLE_EQ(static_cast<double>(scale->Calculate(year, c.base)),
                       static_cast<double>(c.tax))
          << year << " " << static_cast<double>(c.base);
      EXPECT_EQ(scale->Status(), calc::TPelvor_DataStreamStatus::tds_ok);
    }
  // A year before the ones tested must be reported as absent from this scale.
  EXPECT_FALSE(scale->HasYear(2021));
}

}  // namespace
}  // namespace blankor::docview
