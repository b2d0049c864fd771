// The forms list the server sends, merged into a cache that already lists
// modules: an answer either merges whole, naming no file outside the forms
// folder and leaving a cache text that reads back unchanged, or is refused
// with a Polish message and leaves the cache as it was.
#include "catalogue/forms_server.h"
#include "catalogue/off_line_files.h"
#include "fuzz_support.h"
#include "platform/exceptions.h"

using namespace blankor;
using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  modules::TOffLineFiles cache;
  cache.SetAsString(QStringLiteral(
      "A.kxf=SY=A,OL=1,FS=1,FT=2,AFT=3,FE=0,IV=1,GN=a,GS=a,TI=a,ST=a,SE=<SE>x</SE>,MV=3\r\n"
      "B.KXF=SY=B,FS=1,FT=2,AFT=3,FE=0,IV=1,GN=b,GS=b,TI=b,ST=b,SE=,MV=3\r\n"));
  const QString before = cache.AsString();
  const bool merged = fuzz::CompletesOr<platform::Exception>([&] {
    try {
      cache.ApplyFormsList(input.RestText());
    } catch (const platform::Exception& e) {
      Require(!e.Message().isEmpty(), "a refused answer says why");
      throw;
    }
  });
  const QString written = cache.AsString();
  if (!merged) {
    Require(written == before, "a refused answer changes nothing", written);
    return 0;
  }
  for (int32_t i = 0; i < cache.Count(); ++i)
    Require(i < 2 || modules::IsBareModuleFileName(cache.GetItems(i)->FFileName),
            "a listed file stays inside the forms folder", cache.GetItems(i)->FFileName);
  modules::TOffLineFiles again;
  again.SetAsString(written);
  Require(again.Count() == cache.Count(), "every entry reads back");
  Require(again.AsString() == written, "the written text reads back unchanged", written);
  return 0;
}
