// What the document model needs of the application shell: the program-wide
// list of hidden error IDs and the user profile's editing settings. The
// shell keeps both in the user profile it loads.
#pragma once

#include <cstdint>

#include <QString>

namespace blankor::docview {

// The program-wide list of hidden message IDs. The shell keeps the one list,
// in the user profile of the store in use.
class IGlobalnaListaUkrytychBledow {
 public:
  virtual void Add(const QString& ID) = 0;
  // Whether the ID was listed.
  virtual bool Remove(const QString& ID) = 0;
  virtual bool IsID(const QString& ID) const = 0;
  virtual int32_t Count() const = 0;
  // One ID a line, each ending in CR LF; empty without IDs.
  virtual QString AsText() const = 0;

 protected:
  ~IGlobalnaListaUkrytychBledow() = default;
};

// Filled by the shell while it runs; the list may raise when the store
// cannot be opened.
using TGlobalnaListaUkrytychBledowProc = IGlobalnaListaUkrytychBledow* (*)();
extern TGlobalnaListaUkrytychBledowProc GlobalnaListaUkrytychBledowProc;
// Null without a shell: then nothing is hidden program-wide.
IGlobalnaListaUkrytychBledow* GetGlobalnaListaUkrytychBledow();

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
