/*
 * Walks folders and collects the files whose names match a mask, each mask being turned into a
 * regular expression first. A folder's own matches are added before its subfolders are entered,
 * and the walk is repeated from the top for each pair of folder and mask. The stop callback is
 * asked along the way and ends everything by an exception that passes through all levels of the
 * recursion.
 */
#include "core/files/file_search.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/files/path_policy.h"
#include "platform/exceptions.h"

namespace blankor::core {
namespace {

constexpr QDir::Filters kEveryEntry =
    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// A mask as Windows reads one: "*" and "?" are the only wildcards, a final
// ".*" also takes names without a dot ("*.*" takes every name) and a final
// "." takes only names without one.
QRegularExpression MaskExpression(QString mask) {
  QString tail;
  QString head;
  // "*.*" loses its last two characters and becomes ".*(\..*)?", which takes "readme" as well as
  // "a.txt". "a*." becomes "(?!.*\.)a.*", where the lookahead at the start refuses a dot anywhere
  // in the name.
  if (mask.endsWith(u".*")) {
    mask.chop(2);
    tail = QStringLiteral("(\\..*)?");
  } else if (mask.endsWith(u'.')) {
    mask.chop(1);
    head = QStringLiteral("(?!.*\\.)");
  }
  QString pattern = head;
  for (const QChar c : mask) {
    if (c == u'*')
      pattern += QStringLiteral(".*");
    else if (c == u'?')
      pattern += u'.';
    else
      pattern += QRegularExpression::escape(QString(c));
  }
  // Anchored, so that the mask has to cover the whole name: "a?" does not take "abc".
  return QRegularExpression(
      QRegularExpression::anchoredPattern(pattern + tail),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}

class TFileSearch {
 public:
  TFileSearch(platform::TStringList& list, const TFindFilesStop& stop) : list_(list), stop_(stop) {}

  void Search(const QString& folder, const QString& mask, bool recurse) {
    const QString dir = AddPathDelimiter(folder);
    AddMatches(dir, mask);
    if (!recurse)
      return;
    // The names are collected in full before the first descent.
    for (const QString& subfolder : Subfolders(dir))
      Search(dir + subfolder, mask, true);
  }

 private:
  void AddMatches(const QString& dir, const QString& mask) {
    const QRegularExpression expression = MaskExpression(mask);
    const QFileInfoList entries = QDir(dir).entryInfoList(kEveryEntry, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
      if (!expression.match(entry.fileName()).hasMatch())
        continue;
      const QString path = dir + entry.fileName();
      // Folders and dot names that match are not listed, yet the callback below still sees them.
      if (!entry.isDir() && !entry.fileName().startsWith(u'.'))
        list_.Add(path);
      // Asked after the addition, so a file at which the search is stopped is already in the list.
      Check(path);
    }
  }

  QStringList Subfolders(const QString& dir) const {
    QStringList subfolders;
    const QFileInfoList entries = QDir(dir).entryInfoList(kEveryEntry, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
      if (entry.isDir() && !entry.isSymLink()) {
        if (entry.fileName().startsWith(u'.'))
          continue;
        subfolders.append(entry.fileName());
        Check(dir + entry.fileName());
      } else {
        // Files and links report the folder itself, which gives the callback a chance to stop even
        // where no name matches.
        Check(dir);
      }
    }
    return subfolders;
  }

  void Check(const QString& path) const {
    if (stop_ && stop_(path))
      platform::Abort();
  }

  platform::TStringList& list_;
  // Both members are references: the list and the callback must outlive the search object.
  const TFindFilesStop& stop_;
};

}  // namespace

void FindFilesRecursive(const QString& masks, const QString& folders, platform::TStringList& list,
                        bool recurse, const TFindFilesStop& stop) {
  TFileSearch search(list, stop);
  for (const QString& folder : folders.split(u',', Qt::SkipEmptyParts)) {
    // A file that matches two masks is added once for each: "*.txt,a*" passes "a.txt" to the list
    // twice. Spaces beside a comma stay part of the item.
    for (const QString& mask : masks.split(u',', Qt::SkipEmptyParts))
      search.Search(folder, mask, recurse);
  }
}

}  // namespace blankor::core
