// The default data streams from DataStreamDef.dta and from the catalogue's
// form modules, the modules' replacing the file's.
#include "docview/data/data_stream_defaults.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "calc/doc/data_stream.h"
#include "docview/data/stream_store.h"
#include "docview/services/catalogue_services.h"

namespace blankor::docview {
namespace {

using namespace Qt::StringLiterals;

class TForm : public core::Implements<core::TKemoLibInterfacedObject, IFormParam_ver1_0> {
 public:
  QString GetSymbol() override { return u"PIT-1"_s; }
  int32_t DataStreamDefaultCount() override { return static_cast<int32_t>(streams.size()); }
  IntfPtr<calc::IPelvor_DataStream> Get_DataStream(int32_t index) override {
    return index >= 0 && index < streams.size() ? streams[index] : nullptr;
  }

  QList<IntfPtr<calc::IPelvor_DataStream>> streams;
};

class TCatalogue : public core::Implements<core::TKemoLibInterfacedObject, IMainFormXJQMan_ver1_0> {
 public:
  int32_t GetFormCount() override { return 1; }
  IntfPtr<IFormParam_ver1_0> Get_Forms(int32_t) override { return form; }

  IntfPtr<TForm> form = core::New<TForm>();
};

IntfPtr<TCatalogue>& Catalogue() {
  static IntfPtr<TCatalogue> catalogue;
  return catalogue;
}

class DataStreamDefaults : public ::testing::Test {
 protected:
  void SetUp() override {
    Catalogue() = core::New<TCatalogue>();
    FormsManagerProc = [](IntfPtr<IMainFormXJQMan_ver1_0>& manager) { manager = Catalogue(); };
    IntfPtr<calc::IPelvor_DataStream> stream(core::New<calc::TDataStream>(u"PL_ZUS"_s));
    stream->SetDataStream(u"emerytalna=9,76"_s);
    Catalogue()->form->streams.append(stream);
  }
  void TearDown() override {
    FormsManagerProc = nullptr;
    Catalogue() = nullptr;
  }

  void WriteDefinitions(const QByteArray& text) {
    QFile file(folder.filePath(u"DataStreamDef.dta"_s));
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
  EXPECT_EQ(defaults->GetAsString(u"PL_ZUS"_s), u"emerytalna=9,76"_s);
}

TEST_F(DataStreamDefaults, WithoutTheFileTheModulesStreamsStillCount) {
  LoadDataStreamDefaults(folder.path());
  const IntfPtr<IPelvor_DataStreamFile> defaults = store->GetDataStreamDefaultFile(QString());
  EXPECT_EQ(defaults->GetAsString(u"PL_ZUS"_s), u"emerytalna=9,76"_s);
  EXPECT_EQ(defaults->GetAsString(u"PL_PITSCALE"_s), u""_s);
}

TEST_F(DataStreamDefaults, NothingWithoutACatalogue) {
  FormsManagerProc = nullptr;
  WriteDefinitions("[A]\r\nx=1\r\n");
  LoadDataStreamDefaults(folder.path());
  EXPECT_EQ(store->GetDataStreamDefaultFile(QString())->GetAsString(u"A"_s), u""_s);
}

}  // namespace
}  // namespace blankor::docview
