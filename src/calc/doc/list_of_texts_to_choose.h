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
  // character U+0002 gives the caption. A first value U+0002 "@EXTPROCIN:"
  // names an outside procedure whose answer is the list; it is called only
  // for a table of the module (`moduleTable`), whose file `moduleFile` is.
  static IntfPtr<TListOfTextsToChoose> FromTable(const QString& table, bool moduleTable = true,
                                                 const QString& moduleFile = QString());
  // The answer of an outside procedure as entries: a caption line in front
  // gives the caption when none is set yet.
  void TakeAnswer(const QString& answer);
  void SetCaption(const QString& caption) { FCaption = caption; }
  // Whether a table text offers a list; `fromCaller` when the caller gave
  // it. An outside procedure counts when its library can be found, without
  // loading it.
  static bool TableOffersList(const QString& table, bool fromCaller,
                              const QString& moduleFile = QString());

  int32_t Count() override { return static_cast<int32_t>(FList.Count()); }
  QString GetCaption() override { return FCaption; }
  QString GetItemsCaption(int32_t index) override { return FList.Names(index); }
  QString GetItemsValue(int32_t index) override { return FList.ValueFromIndex(index); }

 private:
  QString FCaption;
  platform::TStringList FList;
};

}  // namespace blankor::calc
