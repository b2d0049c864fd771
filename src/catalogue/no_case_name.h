// A file name of the catalogue compared as its lookups compare names: letter
// case aside, exactly as QString::compare with Qt::CaseInsensitive, and a
// hash that agrees with that comparison, so that names are found in a QHash
// in one step instead of by bisection or an ordered map.
#pragma once

#include <cstddef>

#include <QStringView>

namespace blankor::modules {

// Views the name; the text must outlive every hash that holds the key.
struct TNoCaseName {
  QStringView name;
};

bool operator==(TNoCaseName a, TNoCaseName b) noexcept;
std::size_t qHash(TNoCaseName key, std::size_t seed = 0) noexcept;

}  // namespace blankor::modules
