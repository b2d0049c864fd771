/*
 * Keeps a last-in, first-out list of objects, each paired with the function that deletes it.
 */
#include "core/objects/release_list.h"

#include <utility>
#include <vector>

namespace blankor::core {
namespace {

struct Entry {
  void* object;
  void (*release)(void*);
};

std::vector<Entry>& List() {
  static std::vector<Entry> list;
  return list;
}

}  // namespace

void release_detail::Append(void* object, void (*release)(void*)) {
  List().push_back({object, release});
}

void ReleaseRegisteredObjects() {
  std::vector<Entry>& list = List();
  while (!list.empty()) {
    // Copied and popped before the call, so a destructor may itself register objects.
    const Entry last = list.back();
    list.pop_back();
    last.release(last.object);
  }
}

}  // namespace blankor::core
