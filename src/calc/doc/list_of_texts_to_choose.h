// The entries a field offers to choose from, each a name the user sees and
// the value written into the field, with the list's caption; and how a
// field finds them in a choice table of the module or of its caller.
#pragma once

#include <QString>

#include "calc/doc/pelvor_interfaces.h"
#include "core/objects/interfaced_object.h"
#include "platform/string_list.h"

namespace blankor::calc {

class TListOfTextsToChoose
    : public core::Implements<core::TKemoLibInterfacedObject, IListOfTextsToChoose> {
 public:
  // A choice table text: lines name=value; a first line whose value is the
  // character U+0002 gives the caption. A table naming an outside procedure
  // gives no entries until such procedures can be called.
  static IntfPtr<TListOfTextsToChoose> FromTable(const QString& table);
  // Whether a table text offers a list; `fromCaller` when the caller gave it.
  static bool TableOffersList(const QString& table, bool fromCaller);

  int32_t Count() override { return static_cast<int32_t>(FList.Count()); }
  QString GetCaption() override { return FCaption; }
  QString GetItemsCaption(int32_t index) override { return FList.Names(index); }
  QString GetItemsValue(int32_t index) override { return FList.ValueFromIndex(index); }

 private:
  QString FCaption;
  platform::TStringList FList;
};

}  // namespace blankor::calc
