/*
 * Gathers default data streams from two sources and writes them into the current store's default
 * file. Sections of the ini file go first, then the streams of the catalogue's forms, so a form's
 * stream is stored after a section of the same name. Both sources share one TDefaultStreams, and a
 * static pointer remembers which store was served.
 */
#include "docview/data/data_stream_defaults.h"

#include <QDir>
#include <QFileInfo>

#include "core/files/folder_utils.h"
#include "core/ini/fast_mem_ini_file.h"
#include "docview/services/catalogue_services.h"
#include "docview/services/store_services.h"
#include "platform/exceptions.h"

namespace blankor::docview {

using namespace Qt::StringLiterals;

namespace {

// The default file, asked of the store only when the first value comes.
class TDefaultStreams {
 public:
  explicit TDefaultStreams(IntfPtr<IPelvor_DBManager> store) : FStore(std::move(store)) {}

  void Store(const QString& symbol, const QString& text) {
    // While the store gives no file, the current value is dropped and the next one asks again.
    if (FFile == nullptr)
      FFile = FStore->GetDataStreamDefaultFile(QString());
    if (FFile != nullptr)
      FFile->SetAsString(symbol, text);
  }

 private:
  IntfPtr<IPelvor_DBManager> FStore;
  IntfPtr<IPelvor_DataStreamFile> FFile;
};

void StoreFileSections(const QString& path, TDefaultStreams& defaults) {
  if (!QFileInfo::exists(path))
    return;
  // The try covers the whole loop, so sections stored before a failure stay stored.
  try {
    core::TFastMemIniFile file(path);
    platform::TStringList sections;
    file.ReadSections(sections);
    for (qsizetype i = 0; i < sections.Count(); ++i) {
      platform::TStringList lines;
      file.ReadSectionValues(sections.Strings(i), lines);
      defaults.Store(sections.Strings(i), lines.Text());
    }
  } catch (const platform::Exception&) {
    // A damaged file gives no defaults; the modules' own still count.
  }
}

// The store last given the defaults, known by its address alone.
const void*& LoadedInto() {
  static const void* store = nullptr;
  return store;
}

}  // namespace

bool DataStreamDefaultsLoaded() {
  const IntfPtr<IPelvor_DBManager> store = CurrentDBManager();
  // Without the null test, a missing store would equal the initial null pointer and count as
  // loaded.
  return store != nullptr && LoadedInto() == store.get();
}

void LoadDataStreamDefaults() {
  LoadDataStreamDefaults(core::GetProgramDir());
}

void LoadDataStreamDefaults(const QString& folder) {
  IntfPtr<IMainFormXJQMan_ver1_0> catalogue;
  if (FormsManagerProc != nullptr)
    FormsManagerProc(catalogue);
  const IntfPtr<IPelvor_DBManager> store = CurrentDBManager();
  if (catalogue == nullptr || store == nullptr)
    return;
  // Set after the early return, so a call without a catalogue or store leaves
  // DataStreamDefaultsLoaded() as it was.
  LoadedInto() = store.get();
  TDefaultStreams defaults(store);
  StoreFileSections(QDir(folder).filePath(u"DataStreamDef.dta"_s), defaults);
  for (int32_t i = 0, forms = catalogue->GetFormCount(); i < forms; ++i) {
    const IntfPtr<IFormParam_ver1_0> form = catalogue->Get_Forms(i);
    if (form == nullptr)
      continue;
    for (int32_t j = 0, count = form->DataStreamDefaultCount(); j < count; ++j) {
      if (const IntfPtr<calc::IPelvor_DataStream> stream = form->Get_DataStream(j))
        defaults.Store(stream->GetDataStreamSymbol(), stream->GetDataStream());
    }
  }
}

}  // namespace blankor::docview
