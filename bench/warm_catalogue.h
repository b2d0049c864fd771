// A forms catalogue that has listed a forms folder holding the generated
// module already, installed as the program's forms manager, for the
// benchmarks that open forms by symbol in a viewer window.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <blankor/intf_ptr.h>

#include "catalogue/main_form_xjq_man.h"

namespace blankor::bench {

class TWarmCatalogue {
 public:
  // The generated module shaped to that many fields over that many pages.
  TWarmCatalogue(int fields, int pages);
  ~TWarmCatalogue();
  TWarmCatalogue(const TWarmCatalogue&) = delete;
  TWarmCatalogue& operator=(const TWarmCatalogue&) = delete;

  // The symbol the catalogue lists the module under.
  QString Symbol() const;

 private:
  void* library_;
  int fields_;
  int pages_;
  QTemporaryDir dir_;
  IntfPtr<modules::IMainFormXJQMan_ver1_0> manager_;
};

}  // namespace blankor::bench
