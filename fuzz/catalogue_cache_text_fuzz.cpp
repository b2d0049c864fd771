// The cache text a caller stores for a forms folder: any text reads into
// entries or is refused with a Polish message, leaving the cache as it was;
// the text written from them reads back into the same text; and entries of
// any names and captions come back from their text as they were.
#include "catalogue/off_line_files.h"
#include "fuzz_support.h"
#include "platform/exceptions.h"

using namespace blankor;
using fuzz::Require;

namespace {

void ReadAnyText(fuzz::TInput& input) {
  modules::TOffLineFiles cache;
  const bool read =
      fuzz::CompletesOr<platform::Exception>([&] { cache.SetAsString(input.RestText()); });
  if (!read) {
    Require(cache.Count() == 0 && cache.AsString().isEmpty(), "a refused text adds nothing");
    return;
  }
  const QString written = cache.AsString();
  modules::TOffLineFiles again;
  again.SetAsString(written);
  Require(again.Count() == cache.Count(), "every entry reads back", written);
  Require(again.AsString() == written, "the written text reads back unchanged", written);
}

// File names as the folder scan and the forms list give them: no folder.
QString FileName(fuzz::TInput& input) {
  QString name = input.Text();
  name.remove(u'/').remove(u'\\').remove(QChar(0));
  return name.isEmpty() || name == QStringLiteral("ActualDate") ? QStringLiteral("X.KXF") : name;
}

void WriteAndReadEntries(fuzz::TInput& input) {
  modules::TOffLineFiles cache;
  const int count = input.Byte() % 4 + 1;
  for (int i = 0; i < count; ++i) {
    modules::TROffLineFile* entry = cache.AddEntry(FileName(input), input.Text(), input.Flag());
    entry->FTitle = input.Text();
    entry->FShortTitle = input.Text();
    entry->FGroupName = input.Text();
    entry->FGroupSymbol = input.Text();
  }
  modules::TOffLineFiles again;
  again.SetAsString(cache.AsString());
  Require(again.Count() == cache.Count(), "every entry reads back", cache.AsString());
  for (int32_t i = 0; i < cache.Count(); ++i) {
    const modules::TROffLineFile& a = *cache.GetItems(i);
    const modules::TROffLineFile& b = *again.GetItems(i);
    Require(a.FFileName == b.FFileName, "the file name comes back", a.FFileName);
    Require(a.FSymbol == b.FSymbol && a.FTitle == b.FTitle && a.FShortTitle == b.FShortTitle &&
                a.FGroupName == b.FGroupName && a.FGroupSymbol == b.FGroupSymbol,
            "every text comes back", cache.AsString());
    Require(a.FFileExists == b.FFileExists, "the presence comes back");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  if (input.Byte() % 4 == 0)
    WriteAndReadEntries(input);
  else
    ReadAnyText(input);
  return 0;
}
