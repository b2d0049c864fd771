// The script of the scripted driver library: the entries it lists.
#pragma once

#include <cstdint>

struct TScriptedEntry {
  const char16_t* kind;
  const char16_t* caption;
  const char16_t* proc;
  const char16_t* params;
  int32_t listed;
};

// Exported as ScriptDriver: the count the library answers and its entries.
extern "C" using TScriptDriver =
    void(*)(int32_t count, const TScriptedEntry* entries, int32_t size);
