// The list of messages the user hid for good, kept in the user profile of
// the document store.
#pragma once

#include <cstdint>

#include <QString>

#include <blankor/intf_ptr.h>

#include "docview/services/shell_services.h"
#include "store/pelvor_db_intf.h"

namespace blankor::shell {

// The IDs of hidden messages, in the hidden-message set of the user profile
// it keeps, which writes them when it goes. Without a profile it holds
// nothing and takes nothing. The document model
// reaches the one list through its own view of it.
class TGlobalnaListaUkrytychBledow final : public docview::IGlobalnaListaUkrytychBledow {
 public:
  explicit TGlobalnaListaUkrytychBledow(IntfPtr<store::IPelvor_UserProfile> UserProfile);

  void Add(const QString& ID) override;
  int32_t Count() const override;
  QString AsText() const override;
  void SetAsText(const QString& Value);
  bool IsID(const QString& ID) const override;
  bool Remove(const QString& ID) override;

 private:
  IntfPtr<store::IPelvor_HiddenInfoIDs> IDs() const;

  IntfPtr<store::IPelvor_UserProfile> FUserProfile;
};

}  // namespace blankor::shell
