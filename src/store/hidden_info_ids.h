// The set of message IDs hidden for one document or for a user: sorted,
// without duplicates, letter case ignored.
#pragma once

#include "core/objects/interfaced_object.h"
#include "platform/string_list.h"
#include "store/pelvor_db_intf.h"

namespace blankor::store {

class THiddenInfoIDS
    : public core::Implements<core::TKemoLibInterfacedObject, IPelvor_HiddenInfoIDs> {
 public:
  THiddenInfoIDS();

  void Add(const QString& AID) override;
  void Clear() override;
  int32_t Count() override;
  QString GetAsString() override;
  bool IsID(const QString& AID) override;
  bool GetIsModified() override { return FModified; }
  void SetIsModified(bool Value) override { FModified = Value; }
  bool Remove(const QString& AID) override;
  // The lines of Value, sorted and without duplicates, when they differ.
  void SetAsString(const QString& Value) override;

 private:
  platform::TStringList FIDs;
  bool FModified = false;
};

}  // namespace blankor::store
