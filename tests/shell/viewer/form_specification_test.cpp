// The form specification file of "/SPECOUT=": which parameter names it, that
// each top-level document adds its specification once, and that an earlier
// file is never lost.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/codepage.h"
#include "shell/viewer/viewer_fixture.h"

namespace blankor::shell {
namespace {

using namespace Qt::StringLiterals;
using testing_support::SampleDocument;

TEST(SpecOutSwitch, TheFirstMatchingParameterNamesTheFile) {
  const struct {
    QStringList params;
    QString file;
  } cases[] = {
      {{u"/specout=a.xml"_s, u"/SPECOUT=b.xml"_s}, u"a.xml"_s},
      {{u"/SPECOUT="_s, u"/SPECOUT=b.xml"_s}, QString()},
      {{u"-x"_s, u"/SpecOut=C:/spec.xml"_s}, u"C:/spec.xml"_s},
      {{u"/SPECOUTx.xml"_s}, QString()},
      {{}, QString()},
  };
  for (const auto& [params, file] : cases)
    EXPECT_EQ(SpecOutFileName(params), file) << params.join(u' ').toStdString();
}

class FormSpecificationFile : public testing_support::ViewerTest {
 protected:
  QString File(const QString& name) const { return dir_.filePath(name); }

  // A file that is missing or cannot be opened reads as empty, so a test that needs the difference
  // checks for existence itself.
  static QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // A document goes with its last reference.
  static void Release(const SampleDocument& sample) {
    // The returned document is held by nobody and goes at the end of the statement, which is what
    // writes the specification. The sample keeps the data and definition, so it can be released
    // again.
    NewMojDokument(nullptr, sample.data.get(), sample.definition.get());
  }

  static int Specifications(const QByteArray& text) {
    return static_cast<int>(text.count("<FORM SYMBOL="));
  }
};

TEST_F(FormSpecificationFile, AFamilyAddsTheMainDocumentsSpecificationOnce) {
  // Set before any document is released, as the release does the writing. Both parameters match
  // and only the first may produce a file.
  SetProgramParams({u"/specout="_s + File(u"a.xml"_s), u"/SPECOUT="_s + File(u"b.xml"_s)});
  const SampleDocument main = NewSample();
  const SampleDocument first = NewSample();
  const SampleDocument second = NewSample();
  main.Type(u"2"_s, u"Żółć"_s);
  ASSERT_TRUE(main.doc->AddChildDoc(first.doc.get(), u"ZAL%N"_s, true, false, false));
  ASSERT_TRUE(main.doc->AddChildDoc(second.doc.get(), u"ZAL%N"_s, true, false, false));

  // The attachments go first, while the main document has written nothing yet, so a file at this
  // point could only come from them.
  Release(first);
  Release(second);
  EXPECT_FALSE(QFile::exists(File(u"a.xml"_s))) << "attachments write nothing";
  Release(main);
  // The second release of the same document must add nothing: the count of specifications at the
  // end stays 1.
  Release(main);

  const QByteArray written = Read(File(u"a.xml"_s));
  EXPECT_TRUE(written.startsWith("<?xml version=\"1.0\" encoding=\"WINDOWS-1250\"?>\r\n"));
  EXPECT_EQ(written.count("<?xml"), 1);
  EXPECT_TRUE(written.contains(platform::ToAnsi(u"Żółć"_s))) << "written in Windows-1250";
  // The UTF-8 bytes of these letters differ from the Windows-1250 ones, so this rules out a file
  // written in both.
  EXPECT_FALSE(written.contains(QByteArrayView(u"Żółć"_s.toUtf8())));
  EXPECT_FALSE(QFile::exists(File(u"b.xml"_s)));
  EXPECT_TRUE(boxes_.shown().isEmpty());
  EXPECT_EQ(Specifications(written), 1);
}

TEST_F(FormSpecificationFile, AnEarlierFileKeepsItsContentAndGrows) {
  const QString path = File(u"spec.xml"_s);
  {
    // The braces close the file, so its content is on disk before the first release adds to it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        platform::ToAnsi(u"<?xml version=\"1.0\" encoding=\"WINDOWS-1250\"?>\r\n"
                         u"<!-- wcześniejsza -->\r\n"_s));
  }
  SetProgramParams({u"/SPECOUT="_s + path});
  // Two separate samples are two top-level documents, so two specifications are added, yet the XML
  // declaration stays the single one already in the file.
  Release(NewSample());
  Release(NewSample());
  const QString text = platform::FromAnsi(Read(path));
  EXPECT_TRUE(text.contains(u"<!-- wcześniejsza -->\r\n"_s));
  EXPECT_EQ(text.count(u"<?xml"_s), 1);
  EXPECT_EQ(text.count(u"encoding=\"WINDOWS-1250\"?>"_s), 1);
  EXPECT_EQ(Specifications(platform::ToAnsi(text)), 2);
}

// A folder in the file's place cannot be read, whoever runs the test (root
// reads a file without read rights).
TEST_F(FormSpecificationFile, AnUnreadableEarlierFileIsLeftAloneAndReported) {
  const QString path = File(u"locked.xml"_s);
  ASSERT_TRUE(QDir().mkpath(path));
  // A file within the folder shows that the folder was neither emptied nor replaced.
  const QString inside = QDir(path).filePath(u"earlier.xml"_s);
  {
    QFile file(inside);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("earlier content");
  }
  SetProgramParams({u"/SPECOUT="_s + path});
  const SampleDocument sample = NewSample();
  Release(sample);
  EXPECT_TRUE(QFileInfo(path).isDir());
  EXPECT_EQ(Read(inside), "earlier content");
  ASSERT_EQ(boxes_.shown().size(), 1);
  EXPECT_TRUE(boxes_.shown()[0].text.startsWith(u"Wystąpił błąd zapisu specyfikacji"_s));
  EXPECT_EQ(boxes_.shown()[0].caption, u"Błąd !"_s);

  // Unlike a document already written, one that failed is not counted as done, so the same sample
  // tries again and a second box appears.
  Release(sample);
  EXPECT_EQ(boxes_.shown().size(), 2) << "a failed document is tried again by a later copy";
}

TEST_F(FormSpecificationFile, AnEarlierUnicodeFileIsRewrittenInWindows1250UnlessItWouldLoseText) {
  // Writes the text as UTF-8 after its byte order mark EF BB BF and returns the path. The file
  // closes when the lambda returns, before a document is released.
  const auto earlier = [this](const QString& name, const QString& text) {
    const QString path = File(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBF" + text.toUtf8());
    return path;
  };
  const QString polish = earlier(u"pl.xml"_s, u"<!-- zażółć -->\r\n"_s);
  SetProgramParams({u"/SPECOUT="_s + polish});
  Release(NewSample());
  const QByteArray rewritten = Read(polish);
  // The file now begins with the comment itself, so the byte order mark is gone as well as the
  // UTF-8 letters.
  EXPECT_TRUE(rewritten.startsWith(platform::ToAnsi(u"<!-- zażółć -->\r\n"_s)));
  EXPECT_EQ(Specifications(rewritten), 1);
  EXPECT_TRUE(boxes_.shown().isEmpty());

  // Cyrillic letters have no code in Windows-1250, so a rewrite would lose them. The file must
  // stay the same to the byte, and the message asks for another file name.
  const QString cyrillic = earlier(u"ru.xml"_s, u"<!-- жук -->\r\n"_s);
  const QByteArray before = Read(cyrillic);
  SetProgramParams({u"/SPECOUT="_s + cyrillic});
  Release(NewSample());
  EXPECT_EQ(Read(cyrillic), before) << "left as it was";
  ASSERT_EQ(boxes_.shown().size(), 1);
  EXPECT_TRUE(boxes_.shown()[0].text.contains(u"Zmodyfikuj parametr /SPECOUT=nazwa_pliku"_s));
}

TEST_F(FormSpecificationFile, WithoutAFileNameNothingIsWrittenOrShown) {
  SetProgramParams({u"/SPECOUT="_s});
  Release(NewSample());
  EXPECT_TRUE(boxes_.shown().isEmpty());
  // The whole temporary folder is listed, so a file written under any name would show.
  EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files).isEmpty());
}

}  // namespace
}  // namespace blankor::shell
