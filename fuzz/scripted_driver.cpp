// A driver library whose entry list is whatever the driver_answers target
// scripts through ScriptDriver; its one entry procedure wraps the system
// manager it is given.
#include "scripted_driver.h"

#include <atomic>
#include <string>
#include <vector>

#include <blankor/driver_library.h>

// Holds one script, a count and a list of entries, which ScriptDriver replaces as a whole and the
// listing exports answer from. The Ex exports ignore their text argument and pass on to the plain
// ones. FuzzDBIni does not depend on the script and gives a new Manager at each call.
#define EXPORT extern "C" __attribute__((visibility("default")))

using namespace blankor;

namespace {

struct Scripted {
  std::u16string kind, caption, proc, params;
  bool listed = false;
};

// Kept apart from the size of `scripted`, so the announced count may differ from the entries held:
// with count 5 and 2 entries, indexes 2 to 4 are refused.
int32_t scriptedCount = 0;
std::vector<Scripted> scripted;

BSTR Alloc(const std::u16string& text) {
  return SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
}

class Manager final : public IInterface {
 public:
  HRESULT QueryInterface(const TGUID&, void** obj) noexcept override {
    *obj = nullptr;
    return E_NOINTERFACE;
  }
  int32_t _AddRef() noexcept override { return ++count_; }
  int32_t _Release() noexcept override {
    // The new count is kept in a local because `count_` is gone once the object deletes itself.
    const int32_t left = --count_;
    if (left == 0)
      delete this;
    return left;
  }

 private:
  virtual ~Manager() = default;
  std::atomic<int32_t> count_{0};
};

}  // namespace

EXPORT void ScriptDriver(int32_t count, const TScriptedEntry* entries, int32_t size) {
  scriptedCount = count;
  scripted.clear();
  // The texts are copied, so the caller's pointers need to last only for this call; each must be
  // non-null and end with a zero.
  for (int32_t i = 0; i < size; ++i)
    scripted.push_back({entries[i].kind, entries[i].caption, entries[i].proc, entries[i].params,
                        entries[i].listed != 0});
}

EXPORT int32_t DLLManagerListCount() {
  return scriptedCount;
}

EXPORT WordBool DLLManagerListItem(int32_t index, BSTR* kind, BSTR* caption, BSTR* proc,
                                   BSTR* params) {
  if (index < 0 || index >= static_cast<int32_t>(scripted.size()))
    return 0;
  const Scripted& entry = scripted[index];
  *kind = Alloc(entry.kind);
  *caption = Alloc(entry.caption);
  *proc = Alloc(entry.proc);
  *params = Alloc(entry.params);
  // An unlisted entry answers 0 too, but its four texts have been allocated by then, unlike for an
  // index out of range.
  return entry.listed ? kWordTrue : 0;
}

EXPORT int32_t DLLManagerListCountEx(const char16_t*) {
  return DLLManagerListCount();
}

EXPORT WordBool DLLManagerListItemEx(const char16_t*, int32_t index, BSTR* kind, BSTR* caption,
                                     BSTR* proc, BSTR* params) {
  return DLLManagerListItem(index, kind, caption, proc, params);
}

EXPORT IInterface* FuzzDBIni(const char16_t*, BSTR*, IInterface*) {
  auto* manager = new Manager;
  // The count starts at 0, so this reference is the caller's, and releasing it deletes the object.
  manager->_AddRef();
  return manager;
}
