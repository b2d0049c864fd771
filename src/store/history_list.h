// A most-recently-used list with a maximum length, kept by the user profile
// as one comma text: the recently opened forms and documents.
#pragma once

#include "core/objects/interfaced_object.h"
#include "platform/string_list.h"
#include "store/pelvor_db_intf.h"

namespace blankor::store {

class TPelvor_HistoryList
    : public core::Implements<core::TKemoLibInterfacedObject, IPelvor_HistoryList> {
 public:
  TPelvor_HistoryList();

  void SetMaxCount(int32_t Value) override { FMaxCount = Value; }
  int32_t GetMaxCount() override { return FMaxCount; }
  QString GetAsString() override { return FEntries.CommaText(); }
  // Entries split at commas and at blanks outside double quotes; the
  // maximum is not applied here.
  void SetAsString(const QString& Value) override;
  // An entry already there moves to the end; the oldest goes when the list
  // grows past its maximum.
  void Add(const QString& S) override;
  void Remove(const QString& S) override;
  bool Exists(const QString& S) override;

 private:
  void RemoveLookUp(const QString& S);

  // Oldest first.
  platform::TStringList FEntries;
  platform::TStringList FLookUp;
  int32_t FMaxCount = 0;
};

}  // namespace blankor::store
