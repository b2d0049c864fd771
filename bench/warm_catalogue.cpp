/*
 * Shapes the generated module, links it into a temporary folder, has a forms manager list that
 * folder and installs the manager until the object is destroyed.
 */
#include "warm_catalogue.h"

#include <dlfcn.h>

#include <QFile>

#include "shell/outside_modules.h"

namespace blankor::bench {

using namespace Qt::StringLiterals;

// The forms folder holds a link to the generated module, so that the
// catalogue loads the very library the benchmark shaped.
TWarmCatalogue::TWarmCatalogue(int fields, int pages)
    : library_(dlopen(GENERATED_FORM_MODULE, RTLD_NOW)), fields_(fields), pages_(pages) {
  // The shape is set before Reload lists the module: 500 fields on 6 pages are then looked up as
  // BENCH-500-6.
  reinterpret_cast<void (*)(int)>(dlsym(library_, "BenchSetFieldCount"))(fields);
  reinterpret_cast<void (*)(int)>(dlsym(library_, "BenchSetPageCount"))(pages);
  QFile::link(QStringLiteral(GENERATED_FORM_MODULE), dir_.filePath(u"BENCH.KXF"_s));
  const QString folder = dir_.path();
  modules::IMainFormXJQMan_ver1_0* intf = nullptr;
  FormsXJQManagerMainIntfEx(&intf, reinterpret_cast<const char16_t*>(folder.utf16()), nullptr,
                            nullptr, modules::TUpdateType::ut_none, false,
                            modules::TUpdateType::ut_none, "", u"");
  manager_ = intf;
  // manager_ holds a reference of its own, so the one the call handed out is given back.
  intf->_Release();
  manager_->Reload(modules::TUpdateType::ut_now, false, modules::TUpdateType::ut_none, nullptr, {},
                   {});
  SetMainFormXJQMan(manager_.get());
}

TWarmCatalogue::~TWarmCatalogue() {
  // The installed pointer goes before the reference behind it, and the library last, after the
  // catalogue that loaded it has shut down.
  SetMainFormXJQMan(nullptr);
  manager_ = nullptr;
  modules::ShutDownFormsCatalogue();
  dlclose(library_);
}

QString TWarmCatalogue::Symbol() const {
  return u"BENCH-%1-%2"_s.arg(fields_).arg(pages_);
}

}  // namespace blankor::bench
