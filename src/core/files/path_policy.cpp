#include "core/files/path_policy.h"

#include "core/text/text_utils.h"
#include "platform/char_set.h"

namespace blankor::core {
namespace {

bool IsDriveLetter(QChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool StartsWithDrive(QStringView path) {
  return path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == u':';
}

const platform::CharSet& InvalidInPath() {
  static const platform::CharSet set =
      platform::CharSet::Range(0, 31) | platform::CharSet(u"\"<>|");
  return set;
}

const platform::CharSet& InvalidInFileName() {
  static const platform::CharSet set = InvalidInPath() | platform::CharSet(u"*/:?\\");
  return set;
}

}  // namespace

QString LocalPath(QStringView stored) {
  QString path = stored.toString();
  // Every leading drive goes, not only the first: "X:P:PDF" read once more
  // must not lose another part, so a local path reads back as itself.
  const bool hadDrive = StartsWithDrive(path);
  while (StartsWithDrive(path))
    path.remove(0, 2);
  if (hadDrive && path.isEmpty())
    path = PathDelimiter;
  path.replace(u'\\', PathDelimiter);
  return path;
}

QString AddPathDelimiter(const QString& path) {
  if (path.isEmpty() || path.endsWith(PathDelimiter))
    return path;
  return path + PathDelimiter;
}

QString CleanFileName(QStringView name) {
  const qsizetype split = name.lastIndexOf(PathDelimiter) + 1;
  return DeleteChars(name.first(split), InvalidInPath()) +
         DeleteChars(name.sliced(split), InvalidInFileName());
}

}  // namespace blankor::core
