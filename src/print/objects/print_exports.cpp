#include "print/objects/print_exports.h"

#include "formdef/engine/form_definition_model.h"
#include "print/objects/main_objects.h"

namespace blankor::print {
namespace {

// Not references: a root lives while its host holds it.
TMain_ver1_0* gMain_ver1_0 = nullptr;
TMain_ver1_0* gMain_ver1_1 = nullptr;
TMain_ver1_0* gMain_ver1_2 = nullptr;

// A program of the maker may load the program body and call an export
// alone: the form definition model the objects stand on is started then,
// and stays to the program's end.
void StartWhatTheObjectsNeed() {
  if (!formdef::FormDefinitionModelStarted())
    formdef::StartFormDefinitionModel();
}

template <class Root>
Root* ExportedRoot(TMain_ver1_0*& kept, bool& made) {
  StartWhatTheObjectsNeed();
  made = kept == nullptr;
  if (made)
    kept = core::New<Root>();
  return static_cast<Root*>(kept);
}

// Main is an interface variable: the old reference goes, a new one comes.
template <class I>
void Assign(I** Main, I* value) {
  value->_AddRef();
  if (*Main != nullptr)
    (*Main)->_Release();
  *Main = value;
}

}  // namespace

void ForgetExportedRoot(TMain_ver1_0* Main) {
  for (TMain_ver1_0** kept : {&gMain_ver1_0, &gMain_ver1_1, &gMain_ver1_2}) {
    if (*kept == Main)
      *kept = nullptr;
  }
}

}  // namespace blankor::print

using namespace blankor;
using namespace blankor::print;

// An export given no variable for its answer makes nothing.
extern "C" __attribute__((visibility("default"))) void FormXJQMainInterface(IFeedBack* Events,
                                                                            IMain_ver1_0** Main) {
  if (Main == nullptr)
    return;
  bool made = false;
  TMain_ver1_0* root = ExportedRoot<TMain_ver1_0>(gMain_ver1_0, made);
  root->SetEvents(Events);
  Assign<IMain_ver1_0>(Main, root);
}

extern "C" __attribute__((visibility("default"))) void FormXJQMainInterface_ver1_1(
    IMainEvents_v1_1* Events, IMain_ver1_1** Main) {
  if (Main == nullptr)
    return;
  bool made = false;
  TMain_ver1_1* root = ExportedRoot<TMain_ver1_1>(gMain_ver1_1, made);
  if (made)
    root->SetMainEvents(Events);
  Assign<IMain_ver1_1>(Main, root->MainForHost());
}

extern "C" __attribute__((visibility("default"))) void FormXJQMainInterface_ver1_2(
    IMainEvents_v1_1* Events, IMain_ver1_2** Main) {
  if (Main == nullptr)
    return;
  bool made = false;
  TMain_ver1_2* root = ExportedRoot<TMain_ver1_2>(gMain_ver1_2, made);
  if (made)
    root->SetMainEvents(Events);
  Assign<IMain_ver1_2>(Main, static_cast<TMainEntries_ver1_2*>(root));
}
