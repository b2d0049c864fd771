// The document data string: everything the store keeps of one open document
// beside its form, as one line of comma text, and the way back. A calling
// program asks a viewer window for it and may hand it back later.
#pragma once

#include <QString>
#include <QStringList>

#include "docview/data/document_data.h"
#include "platform/exceptions.h"

namespace blankor::shell {

// A data string that cannot be what a writer produced; the document it was
// meant for has not been changed.
class EDamagedDataString : public platform::Exception {
  using Exception::Exception;
};

struct TDataStringReadOptions {
  // Only the creation and modification dates are taken.
  bool OnlyDates = false;
  // Handed to the document's data text reader unchanged.
  QStringList OnlyDataLinkSections;
  QStringList ExcludeDataLinkSections;
  // Extra data blocks not to take: none listed takes all, "*" first takes
  // none, otherwise the listed names (letter case ignored) are skipped.
  QStringList ExcludeExtDataNames;
};

class TDocumentDataString {
 public:
  // Empty without a document.
  static QString Write(docview::IGorv5DaneDokumentu* ADaneDokumentu);
  // Nothing happens without a document or for a string without items.
  // Raises EDamagedDataString, before anything is changed, for a quoted item
  // left open, an item without "=", a data text without its version line or
  // extra data blocks announced but missing.
  static void Read(docview::IGorv5DaneDokumentu* ADaneDokumentu, const QString& Data,
                   const TDataStringReadOptions& Options);
};

}  // namespace blankor::shell
