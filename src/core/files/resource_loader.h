// Texts kept as raw data resources, plain or packed (see
// <blankor/resources.h>): in the program itself as Qt resources under
// ":/rcdata/", or in a loaded library through its resource table.
#pragma once

#include <cstdint>

#include <QString>

#include "platform/string_list.h"

namespace blankor::core {

// A handle from dlopen; none for the program's own resources.
using TModuleHandle = void*;

// The first "." of `name` is sought as "_" ("Abc.DigX" as "Abc_DigX",
// "a.b.c" as "a_b.c"); letter case does not count.
bool ResourceExists(const QString& name, TModuleHandle module = nullptr);

// Replaces the lines of `list` by the resource's text. False for a missing
// or empty resource and for damaged packed data; `list` stays untouched
// then.
bool LoadResourceStrings(const QString& name, platform::TStringList& list,
                         TModuleHandle module = nullptr);

// The string resource `number` (see <blankor/resources.h>) as one text; empty
// when missing or damaged.
QString LoadResourceString(int32_t number, TModuleHandle module = nullptr);

}  // namespace blankor::core
