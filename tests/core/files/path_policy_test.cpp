#include "core/files/path_policy.h"

#include <gtest/gtest.h>

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;

TEST(PathPolicy, StoredWindowsPathsBecomeLocalFolders) {
  const struct {
    QString stored;
    QString local;
    QString folder;  // the local path completed by AddPathDelimiter
  } cases[] = {
      {u""_s, u""_s, u""_s},
      {u"C"_s, u"C"_s, u"C/"_s},  // no drive on Linux: a folder named C
      {u"C:"_s, u"/"_s, u"/"_s},
      {u"c:\\"_s, u"/"_s, u"/"_s},
      {u"C:\\Dane"_s, u"/Dane"_s, u"/Dane/"_s},
      {u"C:\\Dane\\"_s, u"/Dane/"_s, u"/Dane/"_s},
      {u"D:\\Mervant\\KXF\\a.kxf"_s, u"/Mervant/KXF/a.kxf"_s, u"/Mervant/KXF/a.kxf/"_s},
      {u"C:Dane"_s, u"Dane"_s, u"Dane/"_s},
      {u"X:P:PDF"_s, u"PDF"_s, u"PDF/"_s},  // a drive after the drive is no folder name either
      {u"X:P:"_s, u"/"_s, u"/"_s},
      {u".\\XJQHTMLViewer.dll"_s, u"./XJQHTMLViewer.dll"_s, u"./XJQHTMLViewer.dll/"_s},
      {u"\\\\serwer\\udział\\plik"_s, u"//serwer/udział/plik"_s, u"//serwer/udział/plik/"_s},
      {u"/home/jan/Dokumenty"_s, u"/home/jan/Dokumenty"_s, u"/home/jan/Dokumenty/"_s},
      {u"/mnt/c:x"_s, u"/mnt/c:x"_s, u"/mnt/c:x/"_s},
      {u"1:\\x"_s, u"1:/x"_s, u"1:/x/"_s},  // a digit is no drive
  };
  for (const auto& c : cases) {
    const QString local = LocalPath(c.stored);
    EXPECT_EQ(local, c.local) << c.stored.toStdString();
    EXPECT_EQ(AddPathDelimiter(local), c.folder) << c.stored.toStdString();
    EXPECT_EQ(LocalPath(local), local) << "read twice: " << c.stored.toStdString();
  }
}

TEST(PathPolicy, CleanFileNameKeepsTheFolderAndMendsTheName) {
  const struct {
    QString name;
    QString clean;
  } cases[] = {
      {u""_s, u""_s},
      {u"/tmp/Pierwszy w pliku - PIT-37.PDF"_s, u"/tmp/Pierwszy w pliku - PIT-37.PDF"_s},
      // Only the last "/" divides: the colon and the backslash are name characters.
      {u"/tmp/PIT: 2024\\korekta?.pdf"_s, u"/tmp/PIT 2024korekta.pdf"_s},
      {u"/tm<p>/a*b|\"c\".pdf"_s, u"/tmp/abc.pdf"_s},
      {u"/a:b*c/d\te\x01.pdf"_s, u"/a:b*c/de.pdf"_s},
      {u"żółw.pdf"_s, u"żółw.pdf"_s},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CleanFileName(c.name), c.clean) << c.name.toStdString();
}

}  // namespace
}  // namespace blankor::core
