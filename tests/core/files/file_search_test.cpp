/*
 * Runs FindFilesRecursive over small temporary trees and compares the paths it finds with the
 * expected ones. The fixture lays out a fresh tree for each test; the search appends to list_, and
 * LinesOf turns that list into strings. The tests fix the order of results, what is skipped, how a
 * stop callback ends the search and how masks match.
 */
#include "core/files/file_search.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/exceptions.h"
#include "support/string_list_lines.h"

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;

using test::LinesOf;

// root: a.txt b.TXT c.dat .ukryty.txt, sub/ (d.txt e.dat .git/f.txt),
// .ukryty/g.txt, and a link back to root that must not be followed.
class FileSearch : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    for (const QString& path :
         {u"a.txt"_s, u"b.TXT"_s, u"c.dat"_s, u".ukryty.txt"_s, u"sub/d.txt"_s, u"sub/e.dat"_s,
          u"sub/.git/f.txt"_s, u".ukryty/g.txt"_s}) {
      // Opening a file for writing creates no folders, so its parent is made first; for a.txt that
      // is the root itself.
      ASSERT_TRUE(QDir(root_.path()).mkpath(QFileInfo(Path(path)).path()));
      QFile file(Path(path));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(root_.path(), Path(u"petla"_s)));
  }

  QString Path(const QString& relative) const { return root_.path() + u'/' + relative; }

  QTemporaryDir root_;
  platform::TStringList list_;
};

TEST_F(FileSearch, EachMaskIsSearchedThroughTheSubfoldersBeforeTheNext) {
  FindFilesRecursive(u"*.txt,*.dat"_s, root_.path(), list_, true);
  QStringList found = LinesOf(list_);
  // Asserted because the sort below reaches into the first two entries. Sorting no further keeps
  // it visible that sub/d.txt comes after the root's own matches.
  ASSERT_EQ(found.size(), 5) << found.join(u'\n').toStdString();
  // Entries of one folder come in the order the file system gives them.
  std::sort(found.begin(), found.begin() + 2);
  EXPECT_EQ(found, QStringList({Path(u"a.txt"_s), Path(u"b.TXT"_s), Path(u"sub/d.txt"_s),
                                Path(u"c.dat"_s), Path(u"sub/e.dat"_s)}));
}

TEST_F(FileSearch, WithoutRecursionAndOverSeveralFolders) {
  list_.Add(u"kept"_s);
  // The folders are sub, the root and a missing one. The slash already ending sub/ is not doubled,
  // the missing folder adds nothing, and results follow the order of the folders.
  FindFilesRecursive(u"*.dat"_s, Path(u"sub/,"_s) + root_.path() + u", nowhere"_s, list_, false);
  EXPECT_EQ(LinesOf(list_), QStringList({u"kept"_s, Path(u"sub/e.dat"_s), Path(u"c.dat"_s)}));
}

TEST_F(FileSearch, EmptyTextsSearchNothing) {
  FindFilesRecursive({}, root_.path(), list_, true);
  FindFilesRecursive(u"*"_s, {}, list_, true);
  EXPECT_EQ(list_.Count(), 0);
}

TEST_F(FileSearch, StopSeesMatchesAndSubfoldersAndEndsTheSearchSilently) {
  QStringList seen;
  const auto stop = [&](const QString& path) {
    seen.append(path);
    return path.endsWith(u"d.txt");
  };
  EXPECT_THROW(FindFilesRecursive(u"*.txt,*.dat"_s, root_.path(), list_, true, stop),
               platform::EAbort);
  // a.txt, b.TXT and sub/d.txt: a match is listed before the callback is asked about it, so the
  // one that stops the search is kept.
  EXPECT_EQ(list_.Count(), 3);
  EXPECT_EQ(list_.Strings(2), Path(u"sub/d.txt"_s));
  EXPECT_TRUE(seen.contains(Path(u"sub"_s)));
  EXPECT_TRUE(seen.contains(Path(u".ukryty.txt"_s)));  // matched, though not listed
  EXPECT_FALSE(seen.contains(Path(u"c.dat"_s)));
  EXPECT_EQ(seen.last(), Path(u"sub/d.txt"_s));
}

TEST(FileSearchMasks, MatchAsTheyDidOnWindows) {
  QTemporaryDir dir;
  for (const QString& name : {u"README"_s, u"a.txt"_s, u"x[1].txt"_s, u"b.tar.gz"_s}) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // Masks follow the Windows rules where these differ from a plain glob: "*.*" also takes README,
  // "*." takes names without a dot, and brackets stand for themselves.
  const struct {
    QString mask;
    QStringList names;
  } cases[] = {
      {u"*.*"_s, {u"README"_s, u"a.txt"_s, u"b.tar.gz"_s, u"x[1].txt"_s}},
      {u"*."_s, {u"README"_s}},
      {u"readme.*"_s, {u"README"_s}},
      {u"x[1].*"_s, {u"x[1].txt"_s}},
      {u"?.TXT"_s, {u"a.txt"_s}},
      {u"*.gz"_s, {u"b.tar.gz"_s}},
  };
  for (const auto& c : cases) {
    platform::TStringList list;
    FindFilesRecursive(c.mask, dir.path(), list, false);
    QStringList names;
    for (const QString& path : LinesOf(list))
      names.append(QFileInfo(path).fileName());
    names.sort();
    EXPECT_EQ(names, c.names) << c.mask.toStdString();
  }
}

}  // namespace
}  // namespace blankor::core
