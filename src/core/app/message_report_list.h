// Reports that must reach the user without interrupting the work that made
// them: collected, and shown together in one message box 100 ms after the
// last new one of a burst.
#pragma once

#include <QString>
#include <QTimer>

#include "platform/string_list.h"

namespace blankor::core {

class TRaportList {
 public:
  TRaportList();
  // Shows the reports still waiting.
  ~TRaportList();
  TRaportList(const TRaportList&) = delete;
  TRaportList& operator=(const TRaportList&) = delete;

  // A text already collected (in any letter case) changes nothing.
  void Add(const QString& tx);
  qsizetype Count() const { return FList.Count(); }
  QString Items(qsizetype index) const { return FList.Strings(index); }
  void Clear() { FList.Clear(); }

 private:
  void ShowRaport();

  platform::TStringList FList;  // every text since the start, in arrival order
  bool FIsOpenMsgBox = false;
  QTimer FTimer;
};

// Adds to the one report list of the program, made on first use.
void AddRaportMessage(const QString& text);
// Frees that list, showing the reports still waiting.
void FreeRaportList();

}  // namespace blankor::core
