// A file name of the catalogue compared as its lookups compare names: letter
// case aside, exactly as QString::compare with Qt::CaseInsensitive, with a
// hash that agrees with that comparison, so that names are found in a QHash
// in one step instead of by bisection or an ordered map. The hash is worked
// out once, when the key is made, and seeded as every QHash of the process.
#pragma once

#include <cstddef>

#include <QStringView>

namespace blankor::modules {

class TNoCaseName {
 public:
  // Views the name; its text must outlive every hash that holds the key.
  explicit TNoCaseName(QStringView name) noexcept;

  friend bool operator==(const TNoCaseName& a, const TNoCaseName& b) noexcept;
  friend std::size_t qHash(const TNoCaseName& key, std::size_t) noexcept { return key.hash_; }

 private:
  QStringView name_;
  std::size_t hash_;
};

}  // namespace blankor::modules
