// The attachment kinds of one parent document as the attachments chooser
// shows them: how many of each the parent has, how many to add, and the
// groups of kinds that exclude one another.
#pragma once

#include <cstdint>
#include <vector>

#include <QString>
#include <QStringList>

#include <blankor/intf_ptr.h>

#include "calc/doc/pelvor_interfaces.h"
#include "catalogue/forms_xjq_man_intf.h"
#include "shell/viewer/viewer_types.h"

namespace blankor::dialogs {

struct TRListaDokumentowDoZalaczenia {
  IntfPtr<calc::IChildDocSpec> ChildDocSpec;
  int32_t UsedCount = 0;
  // The chooser's result: new attachments of the kind to add (below 0
  // when the user unticked used ones).
  int32_t FToAppendCount = 0;
  // The row's text; may hold a number place of a name template.
  QString Opis;
  std::vector<shell::TRFormSymbolAndDataID> OpenedDocs;
  IntfPtr<modules::IFormParam_ver1_0> param;
  // Kinds of one group exclude one another across all parent documents.
  QString ConditionalId;
  // Kinds of one group exclude one another between different parents.
  QString ConditionalId2;
  bool Gray = false;
  // Why no attachment of the kind can be added (its form's module is
  // missing); empty when it can.
  QString Unavailable;
};

using TListaDokumentowDoZalaczenia = std::vector<TRListaDokumentowDoZalaczenia>;

// The option "Pobieraj dane z kartotek": not offered, shown disabled,
// shown unticked, shown ticked.
enum class TWybZal_LoadingDaneStale { lds_none, lds_disable, lds_unchecked, lds_checked };

}  // namespace blankor::dialogs
