// What the document model needs of the application shell: the program-wide
// list of hidden error IDs and the user profile's editing settings. The
// shell keeps both in the user profile it loads.
#pragma once

#include <QString>

#include "platform/string_list.h"

namespace blankor::docview {

class TGlobalnaListaUkrytychBledow {
 public:
  TGlobalnaListaUkrytychBledow();

  void Add(const QString& ErrorID);
  // Whether the ID was listed.
  bool Remove(const QString& ErrorID);
  bool IsID(const QString& ErrorID) const;
  int32_t Count() const { return static_cast<int32_t>(FIDs.Count()); }
  // One ID a line, each ending in CR LF; empty without IDs.
  QString GetAsText() const;
  void Clear() { FIDs.Clear(); }

 private:
  platform::TStringList FIDs;
};

TGlobalnaListaUkrytychBledow& GetGlobalnaListaUkrytychBledow();

// The editing settings of the user profile; a source of 1 means the system's.
struct TEditingFormatSettings {
  bool ProfileLoaded = false;
  int AmountSeparatorsSource = 0;
  int DateSource = 0;
  bool UseThousandSeparator = true;
};

// Set by the shell whenever it loads its application parameters.
TEditingFormatSettings& EditingFormatSettings();

}  // namespace blankor::docview
