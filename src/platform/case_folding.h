// Case folding as names and IDs compare: nearly all of them are plain ASCII,
// which folds without Qt's case tables.
#pragma once

#include <cstddef>

#include <QString>
#include <QStringView>

namespace blankor::platform {

constexpr char16_t AsciiLower(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

// As QString::toCaseFolded.
QString CaseFolded(const QString& text);

// A name compared letter case aside, exactly as QString::compare with
// Qt::CaseInsensitive (which folds as CaseFolded does, unit by unit), with a
// hash that agrees with that comparison, so that names are found in a QHash
// without a folded copy of each. The hash is worked out once, when the key
// is made, and seeded as every QHash of the process.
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

}  // namespace blankor::platform
