/*
 * Checks an INI store and the line list it is built on by what ends up in real files and what
 * reads return. Most store tests put raw bytes into a temporary folder, open them with
 * TFastMemIniFile, change something, save by UpdateFile or by closing the instance, and compare
 * the bytes on disk. The layout expected of a save ends lines with CR LF and puts an empty line
 * after each section. Changes stay pending in their instance until a save, which merges them with
 * whatever the file holds by then. Changes that could not be saved, and the list of open files,
 * belong to the whole process, so tests must not leave them behind. The TFastStringList tests at
 * the end compare quick lookups and bulk deletions with plain searches and single steps.
 */
#include "core/ini/fast_mem_ini_file.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "core/app/guarded_slot.h"
#include "core/ini/fast_string_list.h"
#include "core/ini/ini_escape.h"
#include "platform/codepage.h"
#include "platform/date_time.h"
#include "platform/exceptions.h"
#include "platform/message_box.h"
#include "platform/shared_file.h"
#include "platform/text_encoding.h"
#include "support/full_disk.h"
#include "support/line_break_values.h"

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;
using platform::TEncoding;
using platform::TStringList;
using testing::HasSubstr;

// Copies the lines into a QStringList, so that one EXPECT_EQ compares the whole list, its order
// and its length, and prints both sides when they differ.
QStringList Items(const TStringList& list) {
  QStringList items;
  for (qsizetype i = 0; i < list.Count(); ++i)
    items.append(list.Strings(i));
  return items;
}

// Gives each test a folder of its own, so files, locks and damaged copies of one test cannot meet
// those of another.
class FastMemIniFileTest : public testing::Test {
 protected:
  // An instance that cannot save as it closes leaves its changes in a list of the whole process.
  // Taking them empties that list, so the next test starts with none.
  void TearDown() override { TakeUnsavedIniChanges(); }

  QString Path(const QString& name) const { return dir_.filePath(name); }

  // Replaces the whole content, as another program would, behind the back of any open instance.
  // The bytes are on disk on return, since the QFile closes with the scope. A failed ASSERT leaves
  // only this helper; the calling test goes on.
  static void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  // A file that is missing or cannot be opened gives the same empty array as an empty file. Tests
  // that must tell these apart ask QFile::exists as well.
  static QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // Its destructor removes the folder with its contents. Instances declared in a test body are
  // closed before that, so what they save on closing still has a folder to go to.
  QTemporaryDir dir_;
};

// Builds the bytes a file in the given encoding should have. Ansi has no mark; the other three get
// theirs by hand, because QStringEncoder writes none unless asked. The letter "A" becomes 41, EF
// BB BF 41, FF FE 41 00 or FE FF 00 41.
QByteArray EncodeAs(TEncoding encoding, const QString& text) {
  switch (encoding) {
    case TEncoding::Ansi:
      return platform::ToAnsi(text);
    case TEncoding::UTF8:
      return "\xEF\xBB\xBF" + text.toUtf8();
    case TEncoding::Unicode:
      return "\xFF\xFE" + QStringEncoder(QStringConverter::Utf16LE).encode(text);
    case TEncoding::BigEndianUnicode:
      // Leaves the switch for the return below it, so the compiler sees a value returned on each
      // path.
      break;
  }
  return "\xFE\xFF" + QStringEncoder(QStringConverter::Utf16BE).encode(text);
}

// Whoever writes the file, a line break in a value stays inside it, escaped
// as the store keeps its values; a name that would need one is refused.
TEST_F(FastMemIniFileTest, ALineBreakNeverStartsALineOfTheFile) {
  // Each value goes in by two ways, WriteString and WriteSectionValues, and is read by a new
  // instance after the first one saved on closing. A break that got through could start a line
  // such as "[X]" and add a section, so the count of exactly two sections would fail.
  const QString path = Path(u"a.ini"_s);
  for (const QString& value : test::LineBreakValues()) {
    // Starts from no file, so that nothing of the value before can stand in for the one being
    // tested.
    QFile::remove(path);
    {
      TFastMemIniFile ini(path);
      ini.WriteString(u"S"_s, u"K"_s, value);
      TStringList lines;
      lines.Add(u"L="_s + value);
      ini.WriteSectionValues(u"T"_s, lines);
    }
    TFastMemIniFile ini(path);
    TStringList sections;
    ini.ReadSections(sections);
    EXPECT_EQ(sections.Count(), 2) << value.left(40).toStdString();
    // Texts without a line break stay as they were given.
    const bool broken = value.contains(u'\r') || value.contains(u'\n');
    for (const auto& [section, key] : {std::pair{u"S"_s, u"K"_s}, {u"T"_s, u"L"_s}}) {
      // ReadString hands back the stored form. A value that held a break comes back escaped and
      // needs UnescapeIni; one without a break must equal the original with no unescaping.
      const QString stored = ini.ReadString(section, key, {});
      EXPECT_EQ(broken ? UnescapeIni(stored) : stored, value) << value.left(40).toStdString();
    }
  }
  TFastMemIniFile ini(path);
  // Section and key names are refused rather than escaped. Written raw, the first would open a
  // section [X] and the second would add a line X=1.
  for (const auto& [section, key] : {std::pair{u"S\r\n[X]"_s, u"K"_s}, {u"S"_s, u"K\nX=1"_s}})
    EXPECT_THROW(ini.WriteString(section, key, u"v"_s), platform::Exception);
}

// Any text, escapes and near-escapes included, reads back as it was given.
TEST(IniEscape, KeysAndValuesReadBackAsGiven) {
  // The list mixes real escapes, halves of escapes and lone percent signs. Escaping has to mark a
  // percent sign that would otherwise be read as an escape: if "%25%" were stored as it is,
  // unescaping would shorten it.
  for (const QString& text :
       test::LineBreakValues() + QStringList{u"%"_s, u"%%0D"_s, u"%\r"_s, u"%0"_s, u"%25%"_s,
                                             u"%3d%5b%3B"_s, u"bez zmian"_s,
                                             u"A"_s + QChar(0) + u"%00"_s}) {
    EXPECT_EQ(UnescapeIni(EscapeIniValue(text)), text) << text.left(40).toStdString();
    EXPECT_EQ(UnescapeIni(EscapeIniKey(text)), text) << text.left(40).toStdString();
    EXPECT_FALSE(BreaksALine(EscapeIniValue(text))) << text.left(40).toStdString();
  }
  // The percent sign here is followed by a space, so it cannot be taken for an escape and needs no
  // marking. The characters = [ ] ; are harmless inside a value, because a line is split at its
  // first "=".
  EXPECT_EQ(EscapeIniValue(u"50% i a=b [x] ;"_s), u"50% i a=b [x] ;"_s) << "stored as it is";
  // Each of these would be read back as something else or not at all: no name, a name cut at "=",
  // a section header, a comment, or blanks at the edges. A tab is refused inside a name too.
  for (const QString& bad : {u""_s, u"a=b"_s, u"[x"_s, u";x"_s, u" x"_s, u"x "_s, u"a\tb"_s})
    EXPECT_FALSE(IsPlainIniName(bad)) << bad.toStdString();
  // An opening bracket or a semicolon matters only as the first character; further on, like a
  // space between words, it is part of a plain name.
  EXPECT_TRUE(IsPlainIniName(u"Doc_D1 [x];y"_s));
}

// One round per encoding, with non-ASCII letters in a value, a section name and an added key, so a
// wrong guess on reading or a wrong choice on saving changes the bytes.
TEST_F(FastMemIniFileTest, TheByteOrderMarkChoosesTheEncodingAndIsKeptOnSave) {
  for (const TEncoding encoding :
       {TEncoding::UTF8, TEncoding::Unicode, TEncoding::BigEndianUnicode, TEncoding::Ansi}) {
    SCOPED_TRACE(static_cast<int>(encoding));
    const QString path = Path(u"table%1.ini"_s.arg(static_cast<int>(encoding)));
    WriteBytes(path,
               EncodeAs(encoding, u"[Sekcja]\r\nNazwa=Zażółć gęślą jaźń\r\n[Źródło]\r\nx=ą\r\n"_s));
    {
      TFastMemIniFile ini(path);
      // Section and key are both asked for in another letter case than the file has.
      EXPECT_EQ(ini.ReadString(u"sekcja"_s, u"NAZWA"_s, {}), u"Zażółć gęślą jaźń"_s);
      EXPECT_EQ(ini.Encoding(), encoding);
      ini.WriteString(u"Sekcja"_s, u"Miasto"_s, u"Łódź"_s);
      ini.UpdateFile();
    }
    // The new key goes after the last line of its section. The empty lines are the save's own
    // layout; the input had none.
    EXPECT_EQ(Bytes(path), EncodeAs(encoding,
                                    u"[Sekcja]\r\nNazwa=Zażółć gęślą jaźń\r\nMiasto=Łódź\r\n"
                                    u"\r\n[Źródło]\r\nx=ą\r\n\r\n"_s));
  }
}

// A file far larger than the pieces it is encoded in, with letters of two
// UTF-16 units on every line, goes back byte for byte, changed or not.
TEST_F(FastMemIniFileTest, ALargeFileIsWrittenBackWholeInItsEncoding) {
  // The two sections are built in the layout a save produces, so one that is untouched must come
  // back byte for byte, while the other gains a single line.
  QString untouched = u"[Stała]\r\n"_s;
  QString changed = u"[Zmieniana]\r\n"_s;
  for (int i = 0; i < 20'000; ++i) {
    // The number grows from one digit to five, so the two-unit letters stand at shifting offsets
    // and a boundary between encoded pieces can fall in the middle of one. Split there, the pair
    // would no longer encode as one character.
    untouched += u"klucz%1=żółć \U0001F600 %1\r\n"_s.arg(i);
    changed += u"k%1=ąę \U0001D11E\r\n"_s.arg(i);
  }
  for (const TEncoding encoding :
       {TEncoding::UTF8, TEncoding::Unicode, TEncoding::BigEndianUnicode, TEncoding::Ansi}) {
    SCOPED_TRACE(static_cast<int>(encoding));
    const QString path = Path(u"large%1.ini"_s.arg(static_cast<int>(encoding)));
    WriteBytes(path, EncodeAs(encoding, untouched + u"\r\n"_s + changed + u"\r\n"_s));
    {
      TFastMemIniFile ini(path);
      ini.WriteString(u"Zmieniana"_s, u"nowy"_s, u"ź"_s);
      ini.UpdateFile();
    }
    // The expected text passes through the same EncodeAs as the input, so in Ansi whatever ToAnsi
    // makes of the two-unit letters stands on both sides.
    EXPECT_EQ(Bytes(path),
              EncodeAs(encoding, untouched + u"\r\n"_s + changed + u"nowy=ź\r\n\r\n"_s));
  }
}

// A large file goes to disk while the event loop answers; what runs
// meanwhile cannot save the file again nor free its lock, and a change it
// makes waits for the next save instead of being lost.
TEST_F(FastMemIniFileTest, ALargeFileIsWrittenWhileTheEventLoopAnswers) {
  const QString path = Path(u"large.ini"_s);
  TFastMemIniFile ini(path);
  // The table has to be large enough for the save to let the event loop run; a save done in one go
  // would leave the queued call unanswered.
  for (int i = 0; i < 40'000; ++i)
    ini.WriteString(u"Duża"_s, u"klucz%1"_s.arg(i), u"wartość numer %1"_s.arg(i));
  ASSERT_TRUE(ini.Lock());
  bool answered = false;
  QString secondSave;
  // Starts as true, so the test also fails when the queued call never gets to try the lock.
  bool lockTaken = true;
  // The queued call waits for the event loop, and nothing but the UpdateFile below runs one here.
  // That places its body in the middle of the save.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), Guarded([&] {
        answered = true;
        try {
          // A save inside a save of the same instance is refused with a message. It must neither
          // wait nor write a second time.
          ini.UpdateFile();
        } catch (const platform::Exception& error) {
          secondSave = error.Message();
        }
        ini.WriteString(u"Nowa"_s, u"w"_s, u"trakcie"_s);
        // This asks for the lock to be freed while the outer save still needs it. The attempt on
        // the next line, with no waiting, shows that it is still held.
        ini.Unlock();
        lockTaken = platform::TFileWriteLock(path).Acquire(std::chrono::milliseconds(0));
      }),
      Qt::QueuedConnection);
  ini.UpdateFile();
  EXPECT_TRUE(answered);
  EXPECT_THAT(secondSave.toStdString(), HasSubstr("jest właśnie zapisywany"));
  EXPECT_FALSE(lockTaken) << "the lock stays until the file is on disk";
  // A separate instance does not see the pending changes of this one, so the last key it reads
  // must have come from the first save.
  EXPECT_EQ(TFastMemIniFile(path).ReadString(u"Duża"_s, u"klucz39999"_s, {}),
            u"wartość numer 39999"_s);
  // The line added during the save was not part of the text being written. It has to stay pending,
  // or the end of the first save would mark it as stored and it would be lost.
  ASSERT_TRUE(ini.Modified());
  ini.UpdateFile();
  TFastMemIniFile read(path);
  EXPECT_EQ(read.ReadString(u"Nowa"_s, u"w"_s, {}), u"trakcie"_s);
  EXPECT_EQ(read.ReadString(u"Duża"_s, u"klucz0"_s, {}), u"wartość numer 0"_s);
}

TEST_F(FastMemIniFileTest, TheStoreWritesNewTablesInUtf8WithTheMarkUnlessTold) {
  // The old table is in the code page and without a mark, yet the instance is given UTF8 as its
  // encoding, so the next save converts the whole file, the untouched section [Inna] included.
  WriteBytes(Path(u"old.dta"_s), platform::ToAnsi(u"[Stara]\r\nk=żółw\r\n[Inna]\r\nn=ą\r\n"_s));
  {
    TFastMemIniFile old(Path(u"old.dta"_s), false, TEncoding::UTF8);
    old.WriteString(u"Stara"_s, u"m"_s, u"1"_s);
  }
  EXPECT_EQ(Bytes(Path(u"old.dta"_s)),
            u"\uFEFF[Stara]\r\nk=żółw\r\nm=1\r\n\r\n[Inna]\r\nn=ą\r\n\r\n"_s.toUtf8());
  {
    TFastMemIniFile table(Path(u"new.dta"_s), false, TEncoding::UTF8);
    table.WriteString(u"S"_s, u"k"_s, u"ż"_s);
    // No encoding is given here. A new file is then written in UTF-8 as well, but without the
    // mark, which is the difference the last two checks compare.
    TFastMemIniFile plain(Path(u"plain.ini"_s), true);
    plain.WriteString(u"S"_s, u"k"_s, u"ż"_s);
  }
  EXPECT_EQ(Bytes(Path(u"new.dta"_s)), "\xEF\xBB\xBF[S]\r\nk=\xC5\xBC\r\n\r\n");
  EXPECT_EQ(Bytes(Path(u"plain.ini"_s)), "[S]\r\nk=\xC5\xBC\r\n\r\n");
}

TEST_F(FastMemIniFileTest, LinesAreJudgedOnTheirRawTextAndWrittenBackUnchanged) {
  const QString path = Path(u"raw.ini"_s);
  // A header has to start with "[" and end with "]" with nothing around them, and a comment has to
  // start with ";". So " ;nie komentarz", " [nie sekcja]" and "[inna] " with its trailing space
  // are ordinary lines of [S]. Dropped are the lines before the first section, real comments and
  // lines of blanks.
  WriteBytes(path,
             "przed=1\r\n; komentarz\r\n[S]\r\n ;nie komentarz\r\n [nie sekcja]\r\n[inna] \n"
             "k=a=b\rbez\r\n   \r\n"
             "[U]\nu=1\n;c\nv=2\r\n[C]\r\nc=1\r\n\r\n\r\n[E]\r\n[L]\r\nlast=1");
  TFastMemIniFile ini(path);
  TStringList sections;
  ini.ReadSections(sections);
  EXPECT_EQ(Items(sections), (QStringList{u"S"_s, u"U"_s, u"C"_s, u"E"_s, u"L"_s}));
  // The line is split at its first "=", so the second one belongs to the value.
  EXPECT_EQ(ini.ReadString(u"S"_s, u"K"_s, {}), u"a=b"_s);
  // A line without "=" is a key with an empty value. It exists, so the default "x" must not be
  // returned.
  EXPECT_EQ(ini.ReadString(u"S"_s, u"bez"_s, u"x"_s), QString());
  EXPECT_TRUE(ini.ValueExists(u"S"_s, u" ;nie komentarz"_s));
  ini.WriteString(u"S"_s, u"n"_s, u"1"_s);
  ini.UpdateFile();
  // Sections left untouched are written back in the file's own layout too.
  EXPECT_EQ(Bytes(path),
            "[S]\r\n ;nie komentarz\r\n [nie sekcja]\r\n[inna] \r\nk=a=b\r\nbez\r\nn=1\r\n\r\n"
            "[U]\r\nu=1\r\nv=2\r\n\r\n[C]\r\nc=1\r\n\r\n[E]\r\n\r\n[L]\r\nlast=1\r\n\r\n");
}

TEST_F(FastMemIniFileTest, LinesEndWithCrLfCrOrLfMixedAsTheyCome) {
  // A lone CR or LF ends a line as CR LF does. "\n\r" is therefore two ends with an empty line
  // between, and "\r\r\n" is a CR followed by a CR LF. Empty lines are dropped, so the six files
  // give the same sections.
  const std::pair<const char*, QByteArray> files[] = {
      {"CR LF", "[A]\r\nx=1\r\n\r\ny=2\r\n[B]\r\nz=3\r\n"},
      {"LF", "[A]\nx=1\n\ny=2\n[B]\nz=3\n"},
      {"CR", "[A]\rx=1\r\ry=2\r[B]\rz=3\r"},
      {"mixed", "[A]\rx=1\n\r\ny=2\r[B]\r\nz=3"},
      {"LF CR", "[A]\n\rx=1\n\ry=2\n\r[B]\n\rz=3\n\r"},
      {"CR CR LF", "[A]\r\r\nx=1\r\r\ny=2\r[B]\r\r\nz=3\r\r\n"},
  };
  for (const auto& [style, bytes] : files) {
    SCOPED_TRACE(style);
    const QString path = Path(QString::fromLatin1(style) + u".ini"_s);
    WriteBytes(path, bytes);
    TFastMemIniFile ini(path);
    TStringList lines;
    ini.ReadSectionValues(u"A"_s, lines);
    EXPECT_EQ(Items(lines), (QStringList{u"x=1"_s, u"y=2"_s}));
    // The same list is used again without clearing it: ReadSectionValues replaces its content,
    // otherwise the lines of [A] would still be there.
    ini.ReadSectionValues(u"B"_s, lines);
    EXPECT_EQ(Items(lines), QStringList{u"z=3"_s});
    ini.WriteString(u"B"_s, u"w"_s, u"4"_s);
    ini.UpdateFile();
    // Whatever line ends came in, the save uses CR LF throughout, also for the section that was
    // not changed.
    EXPECT_EQ(Bytes(path), "[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\nw=4\r\n\r\n");
  }
}

// A NUL is never part of an INI text: the lines holding one are what is
// left of a damaged file, which is set aside before the first write.
TEST_F(FastMemIniFileTest, LinesHoldingANulAreDroppedAndTheDamagedFileIsSetAside) {
  using namespace std::string_view_literals;
  const struct {
    const char* name;
    // A string_view literal keeps its full length; as a C string the bytes would end at the first
    // NUL.
    std::string_view bytes;
    bool damaged;
  } files[] = {
      {"sound", "[A]\r\nx=1\r\n[B]\r\nz=3\r\n"sv, false},
      {"NUL in a line", "[A]\r\nx=1\r\ny\0=2\r\n[B]\r\nz=3\r\n"sv, true},
      {"cut", "[A]\r\nx=1\r\n[B]\r\nz=3\r\n\0\0\0\0"sv, true},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    const QString path = Path(QString::fromLatin1(file.name) + u".ini"_s);
    const QByteArray bytes(file.bytes.data(), static_cast<qsizetype>(file.bytes.size()));
    WriteBytes(path, bytes);
    TFastMemIniFile ini(path);
    EXPECT_EQ(ini.Damaged(), file.damaged);
    TStringList lines;
    ini.ReadSectionValues(u"A"_s, lines);
    // In the second file the whole line "y\0=2" goes, not just the NUL in it, so no key "y"
    // appears that the file never had.
    EXPECT_EQ(Items(lines), QStringList{u"x=1"_s});
    ini.WriteString(u"B"_s, u"w"_s, u"4"_s);
    ini.UpdateFile();
    EXPECT_EQ(Bytes(path), "[A]\r\nx=1\r\n\r\n[B]\r\nz=3\r\nw=4\r\n\r\n");
    // The copy has to hold the bytes as they were found, NULs included. For the sound file Bytes
    // returns an empty array, because no copy was made.
    EXPECT_EQ(Bytes(DamagedCopyName(path)), file.damaged ? bytes : QByteArray());
  }
}

// The damaged file stays in place until the new text replaces it whole: a
// copy that cannot be made stops the write, a write that fails after the
// copy was made leaves both, and the next write takes the same copy.
TEST_F(FastMemIniFileTest, ADamagedFileStaysInPlaceWhenTheWriteAfterItsCopyFails) {
  // The length is given because the constructor would otherwise stop at the NUL. The lines take 5
  // + 5 + 6 + 5 + 5 = 26 bytes, where a C string would give 11.
  const QByteArray damaged("[A]\r\nx=1\r\ny\0=2\r\n[B]\r\nz=3\r\n", 26);
  const QString path = Path(u"kept.ini"_s);
  WriteBytes(path, damaged);
  TFastMemIniFile ini(path);
  // A hundred characters make the new text 128 bytes long, well above the 26 of the damaged file.
  // The second attempt below depends on that gap.
  const QString value(100, u'4');
  ini.WriteString(u"B"_s, u"w"_s, value);
  {
    // No room even for the copy: nothing is written, nothing is left beside.
    const test::TNoRoomForWrites room;
    EXPECT_THROW(ini.UpdateFile(), platform::Exception);
  }
  EXPECT_EQ(Bytes(path), damaged);
  // The pattern does not match kept.ini itself. Hidden files are listed too, so a half-made copy
  // or temporary file would be seen; only the lock file may stay.
  EXPECT_EQ(QDir(Path(QString())).entryList({u"kept.ini.*"_s}, QDir::Files | QDir::Hidden),
            QStringList{u"kept.ini.lock"_s});
  {
    // The room equals the size of the damaged file: enough for its copy of 26 bytes, too little
    // for the new text of 128. The write therefore fails between the two steps.
    const test::TNoRoomForWrites room(static_cast<rlim_t>(damaged.size()));
    EXPECT_THROW(ini.UpdateFile(), platform::Exception);
  }
  EXPECT_EQ(Bytes(path), damaged);
  EXPECT_EQ(Bytes(DamagedCopyName(path)), damaged);
  // The changes survived both failures, so a plain repeat saves them.
  ini.UpdateFile();
  EXPECT_EQ(Bytes(path), "[A]\r\nx=1\r\n\r\n[B]\r\nz=3\r\nw=" + value.toLatin1() + "\r\n\r\n");
  // One copy and no "uszkodzony2": the last save recognised the copy made by the attempt before
  // it.
  EXPECT_EQ(QDir(Path(QString())).entryList({u"kept.ini.uszkodzony*"_s}, QDir::Files),
            QStringList{DamagedCopyName(u"kept.ini"_s)});
}

// A program killed after its copy of a damaged file and before its write
// left the copy: the next program takes a copy with the same bytes, and
// makes one only beside copies of other bytes.
TEST_F(FastMemIniFileTest, ACopyOfTheSameDamagedBytesLeftBeforeIsTakenAgain) {
  const QByteArray damaged("[A]\r\nx=1\r\ny\0=2\r\n[B]\r\nz=3\r\n", 26);
  const QByteArray other("[A]\r\nx=0\r\n\0\0", 12);
  // "left" lists the copies already there when the program starts, "after" those expected once it
  // has saved. Only the last case needs a new one, since its single copy holds other bytes.
  const struct {
    const char* name;
    std::vector<QByteArray> left;  // .uszkodzony, .uszkodzony2, ...
    std::vector<QByteArray> after;
  } cases[] = {
      {"the same bytes", {damaged}, {damaged}},
      {"the same bytes in the second copy", {other, damaged}, {other, damaged}},
      {"other bytes", {other}, {other, damaged}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Path(QString::fromLatin1(c.name).replace(u' ', u'_') + u".ini"_s);
    WriteBytes(path, damaged);
    // Names the copies by their place: index 0 has no number, index 1 ends in "2".
    const auto copy = [&](size_t i) {
      return DamagedCopyName(path) + (i == 0 ? QString() : QString::number(i + 1));
    };
    for (size_t i = 0; i < c.left.size(); ++i)
      WriteBytes(copy(i), c.left[i]);
    TFastMemIniFile ini(path);
    ini.WriteString(u"B"_s, u"w"_s, u"4"_s);
    ini.UpdateFile();
    EXPECT_EQ(Bytes(path), "[A]\r\nx=1\r\n\r\n[B]\r\nz=3\r\nw=4\r\n\r\n");
    for (size_t i = 0; i < c.after.size(); ++i)
      EXPECT_EQ(Bytes(copy(i)), c.after[i]) << i;
    // Looks one place past the expected copies, so that a needless extra copy is noticed.
    EXPECT_FALSE(QFile::exists(copy(c.after.size())));
  }
}

// A copy that finds no room says so, and the file stays as it was.
TEST_F(FastMemIniFileTest, ACopyOfADamagedFileRefusedByAFullDiskSaysWhy) {
  // The body reports by text: an empty string means success, anything else says what went wrong.
  // No value at all means that the full disk could not be set up, and the test is skipped.
  const std::optional<QString> failure = test::OnFullDisk([](const QString& dir) -> QString {
    const QString path = dir + u"/kept.ini"_s;
    const QByteArray damaged = "[A]\r\nx=1\r\n" + QByteArray(4096, '\0');
    WriteBytes(path, damaged);
    TFastMemIniFile ini(path);
    ini.WriteString(u"A"_s, u"y"_s, u"2"_s);
    // The disk is filled only now, when the damaged file is written and the change is pending, so
    // the first thing to find no room is the copy made by UpdateFile.
    test::FillDisk(dir);
    QString said;
    try {
      ini.UpdateFile();
    } catch (const platform::Exception& e) {
      said = e.Message();
    }
    if (!said.contains(u"\"kept.ini.uszkodzony\" (brak miejsca na dysku)"_s))
      return u"said: "_s + said;
    // Both halves matter: the original bytes are untouched, and no partial copy is left that a
    // later run could take for a whole one.
    if (Bytes(path) != damaged || QFile::exists(DamagedCopyName(path)))
      return u"the file or its copy changed"_s;
    return {};
  });
  if (!failure)
    GTEST_SKIP() << "no private filesystem here";
  EXPECT_EQ(failure->toStdString(), "");
}

// A damaged file is said once a run, naming it, when the event loop next
// runs: as it will be set aside, or as it was when a write came first; a
// file nobody holds open by then is not named.
TEST_F(FastMemIniFileTest, ADamagedFileIsSaidOnceARunNamingIt) {
  const QByteArray damaged("[A]\r\nx=1\r\n\0\0\xFE\xFF\x01garbage", 21);
  // The text depends on when the message is shown. With no write yet it tells what will be done;
  // after a write it tells what was done, and under which name the copy lies.
  const struct {
    const char* name;
    bool writtenFirst;
    QString said;
  } cases[] = {
      {"kept", false,
       u"Plik \"%1\" jest uszkodzony i nie daje się w całości odczytać. Nie zostanie nadpisany: "
       u"przed najbliższym zapisem program odłoży go jako \"kept.dta.uszkodzony\"."_s},
      {"written", true,
       u"Plik \"%1\" był uszkodzony i nie dawał się w całości odczytać: program odłożył go jako "
       u"\"written.dta.uszkodzony\", a w jego miejscu zapisał to, co dało się odczytać."_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Path(QString::fromLatin1(c.name) + u".dta"_s);
    WriteBytes(path, damaged);
    // Made before the file is opened, so that a box shown too early, during reading or writing,
    // would be recorded too.
    platform::ScriptedMessageBoxes boxes;
    TFastMemIniFile ini(path);
    if (c.writtenFirst) {
      ini.WriteString(u"A"_s, u"y"_s, u"2"_s);
      ini.UpdateFile();
    }
    EXPECT_TRUE(boxes.shown().isEmpty()) << "not while the file is being read or written";
    // Delivers the posted message. Until here it was only queued, because a box opened in the
    // middle of a read or a save would run an event loop there.
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, c.said.arg(QDir::toNativeSeparators(path)));
    // One more byte makes this a new damaged state of the same file, and it is still not announced
    // again. The two cases use different files and each gets its box, so the limit is per file.
    WriteBytes(path, damaged + "x");
    const TFastMemIniFile again(path);
    EXPECT_TRUE(again.Damaged());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(boxes.shown().size(), 1) << "once a run";
  }
  const QString closed = Path(u"closed.dta"_s);
  WriteBytes(closed, damaged);
  platform::ScriptedMessageBoxes boxes;
  { const TFastMemIniFile ini(closed); }
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(FastMemIniFileTest, NamesIgnoreCaseAndTheLaterOfDuplicatesAnswers) {
  const QString path = Path(u"dup.ini"_s);
  // Holds two lines of one key and two sections whose names differ only in case, with non-ASCII
  // letters, so the comparison has to fold more than ASCII.
  WriteBytes(path,
             platform::ToAnsi(u"[Łódź]\r\nŻółw=1\r\nk=1\r\nk=2\r\n[X]\r\na=1\r\n[x]\r\na=2\r\n"_s));
  TFastMemIniFile ini(path);
  EXPECT_EQ(ini.ReadString(u"ŁÓDŹ"_s, u"żÓŁW"_s, {}), u"1"_s);
  EXPECT_EQ(ini.ReadString(u"Łódź"_s, u"k"_s, {}), u"2"_s);
  EXPECT_EQ(ini.ReadString(u"X"_s, u"a"_s, {}), u"2"_s);
  TStringList keys;
  ini.ReadSection(u"Łódź"_s, keys);
  // The list of keys shows both lines named k, although reading the key answers from the later
  // one.
  EXPECT_EQ(Items(keys), (QStringList{u"Żółw"_s, u"k"_s, u"k"_s}));
  // A write goes to the line that reads answer from, the last one, and takes the spelling given:
  // "k=2" becomes "K=3" while "k=1" stays. Sections of the same name are not joined in the file.
  ini.WriteString(u"Łódź"_s, u"K"_s, u"3"_s);
  ini.UpdateFile();
  EXPECT_EQ(platform::FromAnsi(Bytes(path)),
            u"[Łódź]\r\nŻółw=1\r\nk=1\r\nK=3\r\n\r\n[X]\r\na=1\r\n\r\n[x]\r\na=2\r\n\r\n"_s);
}

// Long sections and long tables are found through an index, short ones by a
// search; both must give the same answers.
TEST_F(FastMemIniFileTest, LongSectionsAndTablesAnswerAsShortOnes) {
  // With 3 sections the table and its sections are short; with 40, each section has 42 lines and
  // the table 41 sections, so the index is used for both.
  for (const int count : {3, 40}) {
    SCOPED_TRACE(count);
    QString text;
    for (int i = 0; i < count; ++i) {
      text += u"[Sekcja %1]\r\n"_s.arg(i);
      for (int k = 0; k < count; ++k)
        text += u"Klucz%1=%2\r\n"_s.arg(k).arg(i);
      text += u"Żółw=pierwszy\r\nżÓŁW=drugi\r\n"_s;
    }
    // A later section with the name of an earlier one answers alone. Klucz0 is read from it, and
    // Klucz1, which only the earlier [Sekcja 1] has, gives the default below.
    text += u"[sekcja 1]\r\nKlucz0=później\r\n"_s;
    const QString path = Path(u"long%1.ini"_s.arg(count));
    WriteBytes(path, EncodeAs(TEncoding::UTF8, text));
    TFastMemIniFile ini(path);
    EXPECT_EQ(ini.ReadString(u"SEKCJA 0"_s, u"klucz%1"_s.arg(count - 1), {}), u"0"_s);
    EXPECT_EQ(ini.ReadString(u"Sekcja 0"_s, u"ŻÓŁW"_s, {}), u"drugi"_s);
    EXPECT_EQ(ini.ReadString(u"Sekcja 1"_s, u"Klucz0"_s, {}), u"później"_s);
    EXPECT_EQ(ini.ReadString(u"Sekcja 1"_s, u"Klucz1"_s, u"brak"_s), u"brak"_s);
    // "Klucz" is the beginning of many names here and the whole of none, so it must not be found.
    EXPECT_EQ(ini.ReadString(u"Sekcja 2"_s, u"Klucz"_s, u"brak"_s), u"brak"_s);

    // Deleting the first line moves up the lines after it. The reads below fail if an index still
    // points to the old places: Klucz2 must give "2", not the value of a neighbour.
    ini.DeleteKey(u"Sekcja 2"_s, u"Klucz0"_s);
    ini.WriteString(u"Sekcja 2"_s, u"klucz1"_s, u"zmieniony"_s);
    ini.WriteString(u"Sekcja 2"_s, u"Nowy"_s, u"1"_s);
    EXPECT_EQ(ini.ReadString(u"Sekcja 2"_s, u"Klucz0"_s, u"brak"_s), u"brak"_s);
    EXPECT_EQ(ini.ReadString(u"Sekcja 2"_s, u"Klucz1"_s, {}), u"zmieniony"_s);
    EXPECT_EQ(ini.ReadString(u"Sekcja 2"_s, u"Klucz2"_s, {}), u"2"_s);
    EXPECT_EQ(ini.ReadString(u"Sekcja 2"_s, u"nowy"_s, {}), u"1"_s);
    EXPECT_EQ(ini.ReadString(u"Sekcja 2"_s, u"żółw"_s, {}), u"drugi"_s);
  }
}

// An indexed table read in the order of its sections, backwards or at random
// answers the same, sections added later included.
TEST_F(FastMemIniFileTest, SectionsReadInAnyOrderAnswerTheirOwnLines) {
  QString text;
  for (int i = 0; i < 40; ++i)
    text += u"[S%1]\r\nk=%1\r\n"_s.arg(i);
  const QString path = Path(u"order.ini"_s);
  WriteBytes(path, EncodeAs(TEncoding::UTF8, text));
  TFastMemIniFile ini(path);
  // Forwards, backwards, then 7, 8, 8, 3, 39, 0, 1: a step ahead, a repeat and jumps. A lookup
  // that starts from the place of the one before must not answer from the wrong section.
  QList<int> order;
  for (int i = 0; i < 40; ++i)
    order.append(i);
  for (int i = 39; i >= 0; --i)
    order.append(i);
  order.append({7, 8, 8, 3, 39, 0, 1});
  for (const int i : order)
    EXPECT_EQ(ini.ReadString(u"s%1"_s.arg(i), u"K"_s, {}), QString::number(i)) << i;
  // Asked before the section exists; the write below must undo any memory of its absence.
  EXPECT_EQ(ini.ReadString(u"S40"_s, u"k"_s, u"brak"_s), u"brak"_s);

  ini.WriteString(u"S40"_s, u"k"_s, u"40"_s);
  ini.UpdateFile();
  EXPECT_EQ(ini.ReadString(u"S39"_s, u"k"_s, {}), u"39"_s);
  EXPECT_EQ(ini.ReadString(u"S40"_s, u"k"_s, {}), u"40"_s);
}

TEST_F(FastMemIniFileTest, SubSectionsAreTheSectionsNamedBelowASection) {
  const QString path = Path(u"tree.ini"_s);
  // There is no section [A\D], only [A\D\E] below it, and the name A is also spelled "a" in one
  // header.
  WriteBytes(path,
             "[A]\r\nx=1\r\n[a\\B]\r\nx=1\r\n[A\\B\\C]\r\nx=1\r\n[A\\D\\E]\r\nx=1\r\n[F]\r\n");
  TFastMemIniFile ini(path);
  TStringList names;
  ini.ReadSections(u"A"_s, names);
  // Gives the direct children only. B comes from both [a\B] and [A\B\C] but is listed once, and D
  // is listed though just its child has a section.
  EXPECT_EQ(Items(names), (QStringList{u"B"_s, u"D"_s}));
  ini.ReadSubSections(u"a"_s, names, true);
  // With true the deeper levels come too, as paths below the asked section.
  EXPECT_EQ(Items(names), (QStringList{u"B"_s, u"B\\C"_s, u"D"_s, u"D\\E"_s}));
  ini.ReadSubSections(QString(), names);
  // An empty name stands for the top of the tree, where "a" and "A" are one name in its first
  // spelling.
  EXPECT_EQ(Items(names), (QStringList{u"A"_s, u"F"_s}));
}

TEST_F(FastMemIniFileTest, DeletesAndErasuresShowAtOnceAndReachTheFileOnUpdate) {
  const QString path = Path(u"erase.ini"_s);
  WriteBytes(path, "[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n");
  TFastMemIniFile ini(path);
  // Deleting from a section that is not there changes nothing, so it must not mark the table as
  // modified and cause a save.
  ini.DeleteKey(u"Nowhere"_s, u"x"_s);
  EXPECT_FALSE(ini.Modified());
  ini.DeleteKey(u"A"_s, u"x"_s);
  EXPECT_FALSE(ini.ValueExists(u"A"_s, u"x"_s));
  EXPECT_EQ(ini.ReadString(u"A"_s, u"x"_s, u"def"_s), u"def"_s);
  ini.EraseSection(u"B"_s);
  ini.DeleteKey(u"B"_s, u"z"_s);  // an erased section does not come back
  EXPECT_FALSE(ini.SectionExists(u"B"_s));
  ini.WriteString(u"B"_s, u"new"_s, u"1"_s);
  // Writing into an erased section starts it empty. The old z=3 stays gone, although the file on
  // disk still has it at this moment.
  EXPECT_EQ(ini.ReadString(u"B"_s, u"z"_s, u"def"_s), u"def"_s);
  ini.UpdateFile();
  EXPECT_EQ(Bytes(path), "[A]\r\ny=2\r\n\r\n[B]\r\nnew=1\r\n\r\n");

  // With nothing pending, UpdateFile must leave the file alone; an equal stamp shows that it was
  // not rewritten.
  const platform::TFileStamp stamp = platform::FileStamp(path);
  ini.UpdateFile();
  EXPECT_EQ(platform::FileStamp(path), stamp);

  // When no section is left, the save removes the file instead of leaving an empty one.
  ini.EraseSection(u"A"_s);
  ini.EraseSection(u"B"_s);
  ini.UpdateFile();
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(FastMemIniFileTest, TypedValuesKeepTheirFixedFormsWhateverTheRegionalSettings) {
  const QString path = Path(u"typed.ini"_s);
  WriteBytes(path,
             "[T]\r\ncomma=1,5\r\nhex=0x1F\r\nbare=0x\r\nneg=-12\r\nbad=31-02-2024\r\n"
             "blob=00AB10zz\r\n");
  TFastMemIniFile ini(path);
  const platform::TDateTime day = platform::DateToDateTime(QDate(2024, 12, 31));
  // A TDateTime counts days and keeps the time as a fraction of one: 13:45:30 is 49530 seconds, so
  // 49530 / 86400 is added.
  const platform::TDateTime moment = day + (13 * 3600 + 45 * 60 + 30) / 86400.0;
  ini.WriteDateTime(u"T"_s, u"midnight"_s, day);
  ini.WriteDateTime(u"T"_s, u"moment"_s, moment);
  ini.WriteDate(u"T"_s, u"date"_s, moment);
  ini.WriteTime(u"T"_s, u"time"_s, moment);
  ini.WriteFloat(u"T"_s, u"float"_s, 1234.5);
  ini.WriteFloat(u"T"_s, u"large"_s, 1e20);
  // A moment at midnight is stored as the date alone; the time is added only when there is one.
  EXPECT_EQ(ini.ReadString(u"T"_s, u"midnight"_s, {}), u"31-12-2024"_s);
  EXPECT_EQ(ini.ReadString(u"T"_s, u"moment"_s, {}), u"31-12-2024 13:45:30"_s);
  EXPECT_EQ(ini.ReadString(u"T"_s, u"date"_s, {}), u"31-12-2024"_s);
  EXPECT_EQ(ini.ReadString(u"T"_s, u"time"_s, {}), u"13:45:30"_s);
  EXPECT_EQ(ini.ReadString(u"T"_s, u"float"_s, {}), u"1234.5"_s);
  EXPECT_EQ(ini.ReadString(u"T"_s, u"large"_s, {}), u"1E20"_s);

  EXPECT_DOUBLE_EQ(ini.ReadDateTime(u"T"_s, u"moment"_s, 0), moment);
  EXPECT_DOUBLE_EQ(ini.ReadDate(u"T"_s, u"date"_s, 0), day);
  // Compared with a tolerance: taking the day, a number above 45000, from the moment leaves fewer
  // exact digits in the fraction.
  EXPECT_NEAR(ini.ReadTime(u"T"_s, u"time"_s, 0), moment - day, 1e-9);
  EXPECT_DOUBLE_EQ(ini.ReadFloat(u"T"_s, u"float"_s, 0), 1234.5);
  // Text that is not a valid value gives the caller's default: a decimal comma here, the 31st of
  // February next, and "0x" without digits further down.
  EXPECT_DOUBLE_EQ(ini.ReadFloat(u"T"_s, u"comma"_s, -1), -1);
  EXPECT_DOUBLE_EQ(ini.ReadDate(u"T"_s, u"bad"_s, -1), -1);
  EXPECT_DOUBLE_EQ(ini.ReadDate(u"T"_s, u"missing"_s, -1), -1);
  // A prefix 0x means hexadecimal: 0x1F is 16 + 15 = 31.
  EXPECT_EQ(ini.ReadInteger(u"T"_s, u"hex"_s, 0), 31);
  EXPECT_EQ(ini.ReadInteger(u"T"_s, u"bare"_s, 7), 7);
  EXPECT_EQ(ini.ReadInteger(u"T"_s, u"neg"_s, 0), -12);
  ini.WriteBool(u"T"_s, u"flag"_s, true);
  EXPECT_TRUE(ini.ReadBool(u"T"_s, u"flag"_s, false));
  // The value here is 31, so a number other than 1 also counts as true.
  EXPECT_TRUE(ini.ReadBool(u"T"_s, u"hex"_s, false));

  QBuffer stream;
  stream.open(QIODevice::ReadWrite);
  // Pairs of hex digits are decoded until the first that is not one: 00, AB and 10 give three
  // bytes, and "zz" ends the reading. The returned number is the count of bytes.
  EXPECT_EQ(ini.ReadBinaryStream(u"T"_s, u"blob"_s, stream), 3);
  EXPECT_EQ(stream.data(), QByteArray("\x00\xAB\x10", 3));
  // Writing starts at the stream's current position, so after the seek the first byte is left out
  // and AB10 is stored.
  stream.seek(1);
  ini.WriteBinaryStream(u"T"_s, u"tail"_s, stream);
  EXPECT_EQ(ini.ReadString(u"T"_s, u"tail"_s, {}), u"AB10"_s);
}

TEST_F(FastMemIniFileTest, InstancesOfOneFileShareWhatIsWrittenAndKeepTheirOwnChanges) {
  const QString path = Path(u"shared.ini"_s);
  WriteBytes(path, "[A]\r\nx=1\r\n[B]\r\ny=1\r\n");
  TFastMemIniFile first(path);
  TFastMemIniFile second(path);
  second.WriteString(u"B"_s, u"y"_s, u"second"_s);
  first.WriteString(u"A"_s, u"x"_s, u"2"_s);
  first.WriteString(u"B"_s, u"w"_s, u"first"_s);
  first.UpdateFile();
  // No refresh is asked for: the second instance sees what the first saved, while its own unsaved
  // y still covers the value from the file.
  EXPECT_EQ(second.ReadString(u"A"_s, u"x"_s, {}), u"2"_s);
  EXPECT_EQ(second.ReadString(u"B"_s, u"y"_s, {}), u"second"_s);
  second.UpdateFile();
  // Both wrote to [B]. The second save lays only its own key over the section, so the first one's
  // w=first remains.
  EXPECT_EQ(Bytes(path), "[A]\r\nx=2\r\n\r\n[B]\r\ny=second\r\nw=first\r\n\r\n");
}

// What a reader may skip reading again: the generation moves with every
// change that reads could see, the outside count only with others' changes.
TEST_F(FastMemIniFileTest, GenerationFollowsEveryChangeAndOutsideChangesOnlyOthers) {
  const QString path = Path(u"versions.ini"_s);
  WriteBytes(path, "[A]\r\nx=1\r\n");
  TFastMemIniFile mine(path);
  TFastMemIniFile other(path);
  EXPECT_EQ(mine.ReadString(u"A"_s, u"x"_s, {}), u"1"_s);
  uint64_t generation = mine.Generation();
  uint64_t outside = mine.OutsideChanges();
  // Compares both counters with those remembered from the step before, then remembers the new
  // ones, so each step is judged on its own. The order of the steps therefore matters.
  const auto step = [&](const char* what, bool changed, bool byOthers) {
    EXPECT_EQ(mine.Generation() != generation, changed) << what;
    EXPECT_EQ(mine.OutsideChanges() != outside, byOthers) << what;
    generation = mine.Generation();
    outside = mine.OutsideChanges();
  };
  EXPECT_EQ(mine.ReadString(u"A"_s, u"x"_s, {}), u"1"_s);
  EXPECT_FALSE(mine.Refresh());
  step("reads and a look at an unchanged file", false, false);
  mine.WriteString(u"A"_s, u"x"_s, u"2"_s);
  step("an own change", true, false);
  mine.UpdateFile();
  step("an own save", true, false);
  other.WriteString(u"A"_s, u"y"_s, u"3"_s);
  other.UpdateFile();
  // The save of another instance in this process shows in the counters even before this one reads
  // again.
  step("another instance's save", true, true);
  EXPECT_EQ(mine.ReadString(u"A"_s, u"y"_s, {}), u"3"_s);
  // A raw write stands for another program. Here the change is noticed by Refresh, which says so
  // by returning true.
  WriteBytes(path, "[A]\r\nx=4\r\n");
  EXPECT_TRUE(mine.Refresh());
  step("another program's save", true, true);
  EXPECT_EQ(mine.ReadString(u"A"_s, u"x"_s, {}), u"4"_s);
}

// A file that another program cut short while this one held it is set aside,
// and the save writes the whole file as held; a file that only lost its last
// section to another writer, or was rewritten by hand, is taken as it is.
TEST_F(FastMemIniFileTest, AFileCutShortUnderTheProgramIsSetAsideAndWrittenWhole) {
  // Held are 29 bytes: [A] with its closing empty line ends at 12, "y=1" at 22, "z=2" at 27. The
  // cuts below are taken at these places.
  const QByteArray held = "[A]\r\nx=1\r\n\r\n[B]\r\ny=1\r\nz=2\r\n\r\n";
  const QByteArray whole = "[A]\r\nx=1\r\nw=3\r\n\r\n[B]\r\ny=1\r\nz=2\r\n\r\n";
  const struct {
    const char* name;
    QByteArray onDisk;
    QByteArray written;
    bool setAside;
  } cases[] = {
      {"cut in a line", held.first(24), whole, true},
      {"cut after a line", held.first(22), whole, true},
      {"cut in the last line break", held.first(held.size() - 1), whole, true},
      {"last section erased", held.first(12), "[A]\r\nx=1\r\nw=3\r\n\r\n", false},
      {"rewritten by hand", "[A]\r\nx=1\r\n[B]\r\ny=5",
       "[A]\r\nx=1\r\nw=3\r\n\r\n[B]\r\ny=5\r\n\r\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Path(QString::fromLatin1(c.name) + u".ini"_s);
    WriteBytes(path, held);
    TFastMemIniFile ini(path);
    ini.WriteString(u"A"_s, u"w"_s, u"3"_s);
    // The file changes after the instance has loaded it and has a change of its own pending, so
    // the save has to judge the new bytes against those it holds.
    WriteBytes(path, c.onDisk);
    ini.UpdateFile();
    EXPECT_EQ(Bytes(path), c.written);
    EXPECT_EQ(QFile::exists(DamagedCopyName(path)), c.setAside);
    EXPECT_EQ(Bytes(DamagedCopyName(path)), c.setAside ? c.onDisk : QByteArray());
    // After the save the file on disk is whole again, so the instance no longer reports damage.
    EXPECT_FALSE(ini.Damaged());
  }
  // Without changes of its own the program writes the file back as it closes it.
  const QString path = Path(u"unchanged.ini"_s);
  WriteBytes(path, held);
  {
    TFastMemIniFile ini(path);
    WriteBytes(path, held.first(24));
    EXPECT_TRUE(ini.Refresh());
    EXPECT_TRUE(ini.Damaged());
    // The cut file has only "z=" for this key. The value 2 comes from the text held in memory,
    // which outweighs a cut file.
    EXPECT_EQ(ini.ReadString(u"B"_s, u"z"_s, {}), u"2"_s);
  }
  EXPECT_EQ(Bytes(path), held);
  EXPECT_EQ(Bytes(DamagedCopyName(path)), held.first(24));
}

TEST_F(FastMemIniFileTest, AChangeOnDiskIsNeverLostWhateverTheStampSays) {
  const QString path = Path(u"stamp.ini"_s);
  WriteBytes(path, "[A]\r\nx=1\r\n[B]\r\ny=1\r\n");
  // Remembered so that the other writer can put it back. Both contents are 20 bytes long, so
  // neither size nor time gives the change away.
  const QDateTime modified = QFileInfo(path).lastModified();
  TFastMemIniFile ini(path);
  ini.WriteString(u"A"_s, u"w"_s, u"3"_s);
  ini.WriteString(u"B"_s, u"z"_s, u"2"_s);
  {
    // Another writer rewrites the file in place, same size, same time.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.write("[A]\r\nx=9\r\n[B]\r\ny=8\r\n");
    file.setFileTime(modified, QFileDevice::FileModificationTime);
  }
  ini.UpdateFile();
  // x=9 and y=8 are the other writer's, w and z this one's. A save that trusted the stamp would
  // have written back x=1 and y=1.
  EXPECT_EQ(Bytes(path), "[A]\r\nx=9\r\nw=3\r\n\r\n[B]\r\ny=8\r\nz=2\r\n\r\n");
}

// A section another writer changed meanwhile takes this one's deletions,
// changes and additions key by key over its own: every line of a deleted
// key goes, whatever its letter case; the other's lines stay.
TEST_F(FastMemIniFileTest, ASectionChangedOnDiskMeanwhileTakesThisWritersKeysOverItsOwn) {
  const QString path = Path(u"merge.ini"_s);
  WriteBytes(path, "[A]\r\na=1\r\nb=1\r\nc=1\r\nd=1\r\ne=1\r\n");
  TFastMemIniFile ini(path);
  // The key is given as "C" while the file has "c"; a deletion ignores letter case as a read does.
  for (const QString& key : {u"a"_s, u"C"_s, u"e"_s})
    ini.DeleteKey(u"A"_s, key);
  ini.WriteString(u"A"_s, u"b"_s, u"mine"_s);
  ini.WriteString(u"A"_s, u"f"_s, u"mine"_s);
  WriteBytes(path, "[A]\r\na=1\r\nb=1\r\nc=1\r\nd=other\r\ne=1\r\nA=2\r\ng=other\r\n");
  ini.UpdateFile();
  // Both a=1 and the other writer's A=2 go, since the deletion covers the name and not one line. b
  // is changed where it stands, c and e go, d and g stay as the other writer left them, and the
  // new f comes last.
  EXPECT_EQ(Bytes(path), "[A]\r\nb=mine\r\nd=other\r\ng=other\r\nf=mine\r\n\r\n");
}

// Far beyond the first megabyte of a large file, a change of the same size is
// still seen when the next save lays its own over it.
TEST_F(FastMemIniFileTest, AChangeDeepInALargeFileIsNeverLost) {
  const QString path = Path(u"deep.ini"_s);
  QByteArray bytes = "[A]\r\n";
  // A line takes 15 bytes plus the digits of its number, so these lines come to almost two million
  // bytes, and "ostatni" lies far past the first 1048576.
  for (int i = 0; i < 100'000; ++i)
    bytes += "klucz" + QByteArray::number(i) + "=wartosc\r\n";
  bytes += "ostatni=1\r\n";
  WriteBytes(path, bytes);
  TFastMemIniFile ini(path, true);
  ini.WriteString(u"B"_s, u"k"_s, u"1"_s);
  ini.UpdateFile();
  QByteArray changed = Bytes(path);
  // One digit is exchanged for another, so the size of the file does not change.
  changed.replace("ostatni=1", "ostatni=2");
  WriteBytes(path, changed);
  ini.WriteString(u"B"_s, u"k"_s, u"2"_s);
  ini.UpdateFile();
  TFastMemIniFile reader(path, true);
  EXPECT_EQ(reader.ReadString(u"A"_s, u"ostatni"_s, {}), u"2"_s);
  EXPECT_EQ(reader.ReadString(u"B"_s, u"k"_s, {}), u"2"_s);
}

// Each save after the first copies the sections it did not change from the
// bytes it wrote before: whatever changed in between (values, erasures, new
// sections, the encoding, another instance's or process's writes), the file
// is the sections in their layout.
TEST_F(FastMemIniFileTest, EverySaveWritesTheSectionsAsTheyStandWhateverWasSavedBefore) {
  const QString path = Path(u"saves.ini"_s);
  // The input is deliberately not in the layout of a save: a header ended by LF, no empty lines
  // between sections, and empty lines inside some of them. The first save cannot simply copy what
  // it read.
  QByteArray bytes = "\xEF\xBB\xBF[ S0 ]\n";
  for (int i = 1; i < 40; ++i)
    bytes += "[S" + QByteArray::number(i) + "]\r\nk=" + QByteArray::number(i) +
             (i % 7 == 0 ? "\r\n\r\nl=\xC5\x82\r\n" : "\r\nl=x\r\n");
  WriteBytes(path, bytes);
  TFastMemIniFile ini(path);
  // Builds the expected file from the lines the instance holds, in the encoding it reports, and
  // compares it with the disk. Stale bytes copied from an earlier save would show here at the step
  // that let them in.
  const auto expectLayout = [&](const char* step) {
    TStringList lines;
    ini.GetStrings(lines);
    const QString text = Items(lines).join(u"\r\n"_s) + u"\r\n"_s;
    EXPECT_EQ(Bytes(path), platform::EncodeText(text, ini.Encoding().value(), true)) << step;
  };
  // The steps run in this order on one instance, and each starts from the file the one before
  // left. Moving one changes what the later ones test.
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"first save", [&] { ini.WriteString(u"S20"_s, u"k"_s, u"dwadzieścia"_s); }},
      {"middle again", [&] { ini.WriteString(u"S20"_s, u"k"_s, u"20"_s); }},
      {"first and last",
       [&] {
         ini.WriteString(u"S0"_s, u"k"_s, u"0"_s);
         ini.WriteString(u"S39"_s, u"nowy"_s, u"1"_s);
       }},
      {"erased and added",
       [&] {
         ini.EraseSection(u"S10"_s);
         ini.WriteString(u"Nowa"_s, u"a"_s, u"ą"_s);
       }},
      {"other encoding",
       [&] {
         // After this the bytes of the last save are of no use for any section, changed or not,
         // because each must be encoded anew.
         ini.SetEncoding(TEncoding::Unicode);
         ini.WriteString(u"S1"_s, u"k"_s, u"jeden"_s);
       }},
      {"code page",
       [&] {
         ini.SetEncoding(TEncoding::Ansi);
         ini.WriteString(u"S2"_s, u"k"_s, u"dwa"_s);
       }},
      {"another instance",
       [&] {
         TFastMemIniFile other(path, false, TEncoding::Ansi);
         other.WriteString(u"S30"_s, u"k"_s, u"trzydzieści"_s);
         other.EraseSection(u"S31"_s);
         other.UpdateFile();
         // The instance now has a change of its own on top of the other's save, so its next save
         // must keep S30 as changed and S31 erased.
         ini.WriteString(u"S32"_s, u"k"_s, u"32"_s);
       }},
      {"another process",
       [&] {
         QByteArray changed = Bytes(path);
         // The file is in the code page by now, so the ASCII text can be found in its bytes; in
         // UTF-16 it would not match.
         changed.replace("[S5]\r\nk=5", "[S5]\r\nk=piec");
         platform::ReplaceFile(path, changed);
         ini.WriteString(u"S6"_s, u"k"_s, u"6"_s);
       }},
      {"once more", [&] { ini.WriteString(u"S38"_s, u"k"_s, u"38"_s); }},
  };
  for (const auto& [step, change] : steps) {
    change();
    ini.UpdateFile();
    expectLayout(step);
  }
  EXPECT_EQ(ini.ReadString(u"S5"_s, u"k"_s, {}), u"piec"_s);
  EXPECT_FALSE(ini.SectionExists(u"S31"_s));
}

TEST_F(FastMemIniFileTest, AFailedLoadNeverLetsThePendingSectionsAloneOverwriteTheFile) {
  const QString path = Path(u"unreadable.ini"_s);
  // Opening a folder for reading fails, which gives a load error without touching access rights.
  ASSERT_TRUE(QDir().mkpath(path));  // a folder cannot be read as a table
  TFastMemIniFile ini(path);
  EXPECT_FALSE(ini.SectionExists(u"A"_s));
  ini.WriteString(u"C"_s, u"k"_s, u"v"_s);
  // The pending [C] must not be written as if it were the whole table, since what lies at the path
  // could not be read.
  EXPECT_THROW(ini.UpdateFile(), platform::Exception);
  ASSERT_TRUE(QDir().rmdir(path));
  WriteBytes(path, "[A]\r\na=1\r\n[B]\r\nb=1\r\n");
  // With a readable file in place, the same instance loads it now and adds [C] to its sections;
  // nothing had to be entered again.
  ini.UpdateFile();
  EXPECT_EQ(Bytes(path), "[A]\r\na=1\r\n\r\n[B]\r\nb=1\r\n\r\n[C]\r\nk=v\r\n\r\n");
}

TEST_F(FastMemIniFileTest, AFailedSaveKeepsTheChangesUntilASaveSucceeds) {
  const QString blocker = Path(u"blocker"_s);
  WriteBytes(blocker, "a file where the folder should be");
  // The folder "sub" would have to be made inside something that is a file, so the save fails
  // before any lock or file can be made.
  const QString path = blocker + u"/sub/table.ini"_s;
  TFastMemIniFile ini(path);
  ini.WriteString(u"S"_s, u"k"_s, u"v"_s);
  try {
    // A save that returns without an exception is a failure of the test; EXPECT_THROW is not used
    // because the message is compared as well.
    ini.UpdateFile();
    FAIL() << "the folder cannot be made";
  } catch (const platform::Exception& error) {
    // The true reason, not a lock somebody else holds.
    EXPECT_EQ(error.Message(),
              u"Nie można zapisać pliku \"%1\": folder \"%2\" nie istnieje i nie można go "
              u"utworzyć."_s.arg(path, blocker + u"/sub"_s));
  }
  EXPECT_TRUE(ini.Modified());
  EXPECT_EQ(ini.ReadString(u"S"_s, u"k"_s, {}), u"v"_s);
  ASSERT_TRUE(QFile::remove(blocker));
  // With the obstacle gone the save makes the missing folders itself and writes the change kept
  // since the failed attempt.
  ini.UpdateFile();
  EXPECT_FALSE(ini.Modified());
  EXPECT_EQ(Bytes(path), "[S]\r\nk=v\r\n\r\n");
}

TEST_F(FastMemIniFileTest, ChangesThatCannotBeWrittenAtDestructionAreKeptForRecovery) {
  const QString blocker = Path(u"blocker"_s);
  WriteBytes(blocker, "x");
  const QString path = blocker + u"/table.ini"_s;
  {
    // The instance closes with changes that cannot be written. A destructor has no caller to
    // report to, so they go to the process-wide list instead of being dropped.
    TFastMemIniFile ini(path);
    ini.WriteString(u"S"_s, u"k"_s, u"v"_s);
    ini.EraseSection(u"Old"_s);
  }
  std::vector<TUnsavedIniChanges> kept = TakeUnsavedIniChanges();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].fileName, path);
  // Erasures are kept apart from the pending lines, because a section that is simply absent from
  // those lines would not be known to be erased.
  EXPECT_EQ(kept[0].erasedSections, QStringList{u"Old"_s});
  EXPECT_EQ(Items(kept[0].pendingSections), (QStringList{u"[S]"_s, u"k=v"_s, QString()}));
  EXPECT_THAT(kept[0].error.toStdString(), HasSubstr("nie można go utworzyć"));
  // The first call handed the changes over and emptied the list, so whoever takes them is the only
  // one holding them.
  EXPECT_TRUE(TakeUnsavedIniChanges().empty());

  ASSERT_TRUE(QFile::remove(blocker));
  ASSERT_TRUE(QDir().mkpath(blocker));
  WriteBytes(path, "[Old]\r\no=1\r\n[Keep]\r\nq=1\r\n");
  {
    TFastMemIniFile ini(path);
    // Replays the kept changes over a file that has changed since. Erasures go first: erasing a
    // section after its new lines were set would take them away again.
    for (const QString& section : kept[0].erasedSections)
      ini.EraseSection(section);
    ini.SetStringsNew(kept[0].pendingSections);
  }
  // [Old] is gone and [S] is added, while [Keep], which the failed instance knew nothing of,
  // stays.
  EXPECT_EQ(Bytes(path), "[Keep]\r\nq=1\r\n\r\n[S]\r\nk=v\r\n\r\n");
  EXPECT_TRUE(TakeUnsavedIniChanges().empty());
}

TEST_F(FastMemIniFileTest, MemoryModeNeverWrites) {
  const QString path = Path(u"memory.ini"_s);
  {
    TFastMemIniFile ini(path);
    // From here on the changes live in the instance only. Reads see them, but neither save, nor
    // closing, nor the pending-changes file touches the disk, and calling UpdateFileNew still
    // reports success.
    ini.SetMemoryMode(true);
    ini.WriteString(u"S"_s, u"k"_s, u"v"_s);
    ini.UpdateFile();
    EXPECT_EQ(ini.ReadString(u"S"_s, u"k"_s, {}), u"v"_s);
    EXPECT_TRUE(ini.UpdateFileNew(Path(u"pending.TEMP"_s)));
  }
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_FALSE(QFile::exists(Path(u"pending.TEMP"_s)));
  // Changes dropped in memory mode are not unsaved work, so nothing is kept for recovery.
  EXPECT_TRUE(TakeUnsavedIniChanges().empty());
}

TEST_F(FastMemIniFileTest, PendingSectionsTravelThroughAPendingChangesFile) {
  const QString temp = Path(u"TEMP_db_/table.dta.TEMP"_s);
  TFastMemIniFile ini(Path(u"table.dta"_s), false, TEncoding::UTF8);
  ini.WriteString(u"S"_s, u"k"_s, u"ż"_s);
  // Writes only the pending sections, to another file whose folder does not exist yet, and leaves
  // the table itself unwritten.
  ASSERT_TRUE(ini.UpdateFileNew(temp));
  EXPECT_EQ(Bytes(temp), "\xEF\xBB\xBF[S]\r\nk=\xC5\xBC\r\n\r\n");

  WriteBytes(temp, "\xEF\xBB\xBF  [T]  \r\n  ;komentarz\r\n k=\xC5\xBC\r\n[T]\r\nz=1\r\n");
  // Drops the pending [S], so that what is pending afterwards comes from the file alone.
  ini.ClearNew();
  ini.LoadValuesNew(temp);
  TStringList lines;
  ini.ReadSectionValues(u"T"_s, lines);
  // Just z=1 from the last [T] is left; nothing of the lines above it reaches the section.
  EXPECT_EQ(Items(lines), QStringList{u"z=1"_s});
  EXPECT_FALSE(ini.SectionExists(u"S"_s));
  ini.UpdateFile();
  EXPECT_EQ(Bytes(Path(u"table.dta"_s)), "\xEF\xBB\xBF[T]\r\nz=1\r\n\r\n");
}

TEST_F(FastMemIniFileTest, ParkedSectionsKeepTheLinesTheyWereTakenFromForTheMerge) {
  const QString table = Path(u"table.dta"_s);
  const QString temp = Path(u"TEMP_db_/table.dta.TEMP"_s);
  WriteBytes(table, "[S]\r\nm=0\r\no=0\r\n\r\n");
  {
    TFastMemIniFile parked(table);
    parked.WriteString(u"S"_s, u"o"_s, u"other"_s);
    parked.WriteString(u"N"_s, u"n"_s, u"1"_s);  // new: nothing to take it from
    ASSERT_TRUE(parked.UpdateFileNew(temp));
    // Beside the parked sections goes a second file with the lines they started from: [S] as it
    // was, and an empty [N], because that section is new. A later merge needs them to tell a
    // change from a value merely carried along.
    EXPECT_EQ(Bytes(PendingBasesFileName(temp)), "[S]\r\nm=0\r\no=0\r\n\r\n[N]\r\n\r\n");
    // Without this, closing the instance would save the parked changes into the table and leave
    // nothing to recover.
    parked.ClearNew();
  }
  WriteBytes(table, "[S]\r\nm=mine\r\no=0\r\n\r\n");

  TFastMemIniFile recovered(table);
  recovered.LoadValuesNew(temp);
  recovered.UpdateFile();
  // For m the parked value 0 equals its base, so the table's "mine" stays. For o the parked
  // "other" differs from the base 0, so it wins. Without the base the parked m=0 would look like a
  // change and undo "mine".
  EXPECT_EQ(Bytes(table), "[S]\r\nm=mine\r\no=other\r\n\r\n[N]\r\nn=1\r\n\r\n");

  // Sections read back without their bases park without them and leave no
  // older bases beside the file.
  ASSERT_TRUE(QFile::remove(PendingBasesFileName(temp)));
  TFastMemIniFile plain(table);
  plain.LoadValuesNew(temp);
  // Planted after the sections were loaded, as bases left by an earlier run. Kept beside the newly
  // parked sections, they would steer a later merge by lines those sections never came from.
  WriteBytes(PendingBasesFileName(temp), "[S]\r\nstale=1\r\n");
  ASSERT_TRUE(plain.UpdateFileNew(temp));
  EXPECT_FALSE(QFile::exists(PendingBasesFileName(temp)));
}

TEST_F(FastMemIniFileTest, TextRenameSectionAndRenameRewriteTheContent) {
  const QString path = Path(u"text.ini"_s);
  WriteBytes(path, "[A]\r\nx=1\r\n[abc]\r\nk=1\r\n");
  TFastMemIniFile ini(path);
  // The text is given as it was read; the empty lines between sections appear only in the saved
  // file.
  EXPECT_EQ(ini.Text(), u"[A]\r\nx=1\r\n[abc]\r\nk=1\r\n"_s);
  // Old and new name differ only in case, and names compare without regard to case. The renaming
  // must neither be skipped as no change nor lose the lines as if the section met itself.
  ini.RenameSection(u"abc"_s, u"ABC"_s);
  EXPECT_EQ(ini.ReadString(u"ABC"_s, u"k"_s, {}), u"1"_s);
  ini.UpdateFile();
  EXPECT_EQ(Bytes(path), "[A]\r\nx=1\r\n\r\n[ABC]\r\nk=1\r\n\r\n");

  ini.SetText(u"[C]\r\nz=3\r\n"_s);
  EXPECT_EQ(ini.Text(), u"[C]\r\nz=3\r\n"_s);
  // Later saves go to the new name. The old file keeps what was saved last, so the text set just
  // before never reaches it.
  ini.Rename(Path(u"renamed.ini"_s));
  ini.UpdateFile();
  EXPECT_EQ(Bytes(Path(u"renamed.ini"_s)), "[C]\r\nz=3\r\n\r\n");
  EXPECT_EQ(Bytes(path), "[A]\r\nx=1\r\n\r\n[ABC]\r\nk=1\r\n\r\n");
}

TEST_F(FastMemIniFileTest, LockIsHeldUntilUnlockAndTheUnitEndNamesOpenFiles) {
  const QString path = Path(u"lock.ini"_s);
  {
    TFastMemIniFile ini(path);
    EXPECT_TRUE(ini.Lock());
    // Locking again succeeds but is not counted: one Unlock below frees the file and a second
    // returns false.
    EXPECT_TRUE(ini.Lock());
    EXPECT_TRUE(ini.Locked());
    platform::TFileWriteLock other(path);
    EXPECT_FALSE(other.Acquire(std::chrono::milliseconds(0)));
    ini.WriteString(u"S"_s, u"k"_s, u"v"_s);
    ini.UpdateFile();
    // A save made under a lock the caller took leaves that lock in place; only Unlock gives it
    // back.
    EXPECT_TRUE(ini.Locked());
    EXPECT_TRUE(ini.Unlock());
    EXPECT_FALSE(ini.Unlock());
    EXPECT_TRUE(other.Acquire(std::chrono::milliseconds(0)));
    try {
      // Shutting down while an instance is open is a mistake of the program, reported with the
      // paths still open. Once the instance is closed, the same call below passes.
      ShutDownIniFiles();
      FAIL() << "an instance is still open";
    } catch (const platform::EAssertionFailed& error) {
      EXPECT_THAT(
          error.Message().toStdString(),
          HasSubstr((u"Pozostały otwarte pliki INI !\r\n"_s + path + u"\r\n"_s).toStdString()));
    }
  }
  EXPECT_NO_THROW(ShutDownIniFiles());
}

// A second process holds the table's lock longer than the wait, then
// releases it while the next update waits: the first update fails, the
// second is only delayed, and both processes' changes reach the file.
TEST_F(FastMemIniFileTest, AnotherProcessHoldingTheLockFailsOrDelaysTheUpdateAndNothingIsLost) {
  const QString path = Path(u"contended.ini"_s);
  WriteBytes(path, "[Shared]\r\ncommon=0\r\n");
  TFastMemIniFile ini(path);
  ini.WriteString(u"Shared"_s, u"parent"_s, u"1"_s);
  ini.WriteString(u"Parent"_s, u"a"_s, u"1"_s);

  QProcess child;
  // The helper lies beside the test program. It gets the path, a time of 6500 and the section, key
  // and value it is to write.
  child.start(QCoreApplication::applicationDirPath() + u"/ini_lock_holder"_s,
              {path, u"6500"_s, u"Shared"_s, u"child"_s, u"1"_s});
  // Waits for the word "locked" before going on; otherwise the update could get the lock before
  // the child does.
  ASSERT_TRUE(child.waitForReadyRead(10000)) << child.errorString().toStdString();
  ASSERT_EQ(child.readLine().trimmed(), "locked");

  QElapsedTimer elapsed;
  elapsed.start();
  EXPECT_THROW(ini.UpdateFile(), platform::Exception);
  // The update has to wait at least five seconds before it gives up, so a failure at once would be
  // wrong too.
  EXPECT_GE(elapsed.elapsed(), 5000);
  EXPECT_TRUE(ini.Modified());
  elapsed.restart();
  // About 1500 of the 6500 milliseconds are left when the second update starts, so it gets the
  // lock within its own wait.
  ini.UpdateFile();
  EXPECT_LT(elapsed.elapsed(), 5000);
  ASSERT_TRUE(child.waitForFinished(5000));
  EXPECT_EQ(child.exitCode(), 0);
  // The child's line is in [Shared] already when this save merges, so "parent" is added after it.
  EXPECT_EQ(Bytes(path),
            "[Shared]\r\ncommon=0\r\nchild=1\r\nparent=1\r\n\r\n[Parent]\r\na=1\r\n\r\n");
}

TEST(FastStringList, NamesCompareWithoutRegardToLetterCase) {
  // "[" and "{" differ by the same single bit as "K" and "k", so a comparison that just ignored
  // that bit would call them equal. "k1Ż" mixes ASCII and other letters in one name.
  const struct {
    const char16_t* a;
    const char16_t* b;
    bool same;
  } cases[] = {{u"Kwota", u"kWOTA", true}, {u"Łódź", u"łÓDŹ", true}, {u"k1Ż", u"K1ż", true},
               {u"a", u"ą", false},        {u"ab", u"abc", false},   {u"Ab1", u"aB2", false},
               {u"[", u"{", false},        {u"", u"", true}};
  for (const auto& c : cases)
    EXPECT_EQ(SameName(c.a, c.b), c.same)
        << QString::fromUtf16(c.a).toStdString() << " " << QString::fromUtf16(c.b).toStdString();
}

// A line's name is its text before the first "=", or the whole line.
TEST(FastStringList, ANameIsFoundOnlyAsTheWholeTextBeforeTheFirstEquals) {
  TFastStringList list;
  // The place in this list is the expected index: "Kwota2=5" is 0, the bare "Kwota" is 1, and
  // "=pusta", whose name is empty, is 3.
  for (const char16_t* line : {u"Kwota2=5", u"Kwota", u"Ab=c=d", u"=pusta", u"ŁÓDŹ=1", u"x=1"})
    list.Add(line);
  // "Kwot" is only the beginning of a name, and "Ab=c" and "x=1" reach past the first "=", so none
  // is found. The empty name finds "=pusta".
  const struct {
    const char16_t* name;
    qsizetype index;
  } cases[] = {{u"kwota", 1}, {u"Kwota2", 0}, {u"Kwot", -1}, {u"Ab", 2},   {u"Ab=c", -1},
               {u"", 3},      {u"łódź", 4},   {u"X", 5},     {u"x=1", -1}, {u"Kwota2=5", -1}};
  for (const auto& c : cases)
    EXPECT_EQ(list.IndexOfName(c.name), c.index) << QString::fromUtf16(c.name).toStdString();
}

// A list too long to be searched builds an index; whatever the case of a name
// and wherever ASCII and other letters stand in it, the index finds what a
// search of the whole list finds.
TEST(FastStringList, TheIndexOfALongListFindsWhatASearchFinds) {
  // Chosen for unusual case pairs: U+017F has the capital S, and U+1040C takes two UTF-16 units.
  // An index that folds letters differently from SameName would miss some of these.
  const QString stems[] = {u"Kwota"_s, u"Łódź"_s,     u"ab\u017Fcd"_s,
                           u"x"_s,     u"NazwaŻ12"_s, u"\U0001040Ck"_s};
  TFastStringList list;
  for (int i = 0; i < 48; ++i)
    list.Add(stems[i % 6] + QString::number(i / 6) + u'=' + QString::number(i));
  list.Add(u"kwota0=again"_s);  // a later line of an equal name answers
  QStringList probes;
  for (int i = 0; i < 48; ++i) {
    const QString name = stems[i % 6] + QString::number(i / 6);
    // U+212A, the Kelvin sign, has a plain k as its small letter, so it links ASCII and other
    // letters. The test asks only that index and search agree about it.
    probes << name << name.toUpper() << name.toLower()
           << QString(name).replace(u'k', u'\u212A').replace(u'K', u'\u212A');
  }
  probes << u"kwota"_s << u"Kwota99"_s << u"ab\u017Fcd"_s << QString();
  for (qsizetype p = 0; p < probes.size(); ++p) {
    // Far apart, so that no lookup finds its name beside the one before.
    const QString& probe = probes[(p * 37) % probes.size()];
    qsizetype searched = -1;
    // Searches from the end, because the last of equal names answers: "Kwota0" must give 48, the
    // line added last, and not 0.
    for (qsizetype i = list.Count() - 1; i >= 0 && searched < 0; --i)
      if (SameName(list.Names(i), probe))
        searched = i;
    EXPECT_EQ(list.IndexOfName(probe), searched) << probe.toStdString();
  }
}

TEST(FastStringList, ACopySharesTheLinesUntilEitherChanges) {
  auto shared = std::make_shared<TSharedLines>();
  shared->text = u"a=1|B=2|a=3|c"_s;
  // Each pair is the start and the length of a line in the shared text: {4, 3} is "B=2", and the
  // "|" between lines belongs to none.
  shared->lines = {{0, 3}, {4, 3}, {8, 3}, {12, 1}};
  const TFastStringList run(shared, 1, 3);  // B=2, a=3, c
  // Places count from the start of the run, so "a=3" is 1. The line "a=1" has the same name but
  // lies outside the run.
  EXPECT_EQ(run.IndexOfName(u"A"), 1);
  EXPECT_EQ(run.Values(1), u"3");
  EXPECT_EQ(run.Names(2), u"c");
  EXPECT_TRUE(run.Values(2).isEmpty());

  TFastStringList changed = run;
  changed.SetStrings(0, u"b=22");   // longer: moves to the end of its text
  changed.SetStrings(1, u"a=");     // shorter: written in place
  changed.SetStrings(2, u"d=4");    // renamed
  // The argument points into the text that Add is about to extend. If that text moves while it
  // grows, the view must already have been copied or placed anew.
  changed.Add(changed.Strings(0));  // a view into its own text
  changed.Delete(1);
  std::vector<QString> lines;
  for (qsizetype i = 0; i < changed.Count(); ++i)
    lines.push_back(changed.Strings(i).toString());
  EXPECT_EQ(lines, (std::vector<QString>{u"b=22"_s, u"d=4"_s, u"b=22"_s}));
  // "b=22" stands at 0 and 2 after the deletion, and the later one answers.
  EXPECT_EQ(changed.IndexOfName(u"B"), 2);
  EXPECT_EQ(changed.IndexOfName(u"c"), -1);
  EXPECT_EQ(changed.IndexOfName(u"a"), -1);

  // The changes went to a text of the copy's own. The shared text and the run that still uses it
  // are as they were.
  EXPECT_EQ(shared->text, u"a=1|B=2|a=3|c"_s);
  EXPECT_EQ(run.Strings(0), u"B=2");
  EXPECT_EQ(run.IndexOfName(u"c"), 2);
}

// Deleting many names at once leaves what deleting the last line of each in
// turn leaves: duplicates lose their later lines first, a name asked twice
// takes two lines, letter case aside, and names no line has take none. Every
// line of each name deleted at once leaves what deleting them one by one
// leaves.
TEST(FastStringList, ManyNamesDeletedAtOnceLeaveWhatOneByOneLeaves) {
  TFastStringList lines;
  // The numbers 0 to 29 modulo 12 give Doc0 to Doc5 three lines each and Doc6 to Doc11 two. With
  // the five lines below the list has 35.
  for (int i = 0; i < 30; ++i)
    lines.Add(u"Doc%1=%2"_s.arg(i % 12).arg(i));
  for (const char16_t* line : {u"Łódź=1", u"bez", u"=pusta", u"ŁÓDŹ=2", u"a=b=c"})
    lines.Add(line);
  // Covers names asked less often, just as often and more often than they have lines: Doc0 four
  // times for three lines, "łódź" three times for two. The empty name takes "=pusta"; "a=b" names
  // no line.
  const QStringList asked[] = {
      {u"doc3"_s, u"DOC5"_s},
      {u"Doc3"_s, u"doc3"_s, u"doc3"_s, u"Doc11"_s},
      {u"łódź"_s, u"Bez"_s, QString(), u"a=b"_s, u"brak"_s},
      {u"a"_s, u"Doc0"_s, u"Doc0"_s, u"Doc0"_s, u"Doc0"_s, u"łódź"_s, u"łódź"_s, u"łódź"_s},
      {u"Doc12"_s, u"doc"_s},
  };
  const auto texts = [](const TFastStringList& list) {
    QStringList all;
    for (qsizetype i = 0; i < list.Count(); ++i)
      all << list.Strings(i).toString();
    return all.join(u'|').toStdString();
  };
  for (const QStringList& names : asked) {
    TFastStringList oneByOne = lines;
    // The slow way serves as the reference: IndexOfName gives the last line of the name, so each
    // pass removes one line from the end.
    for (const QString& name : names)
      if (const qsizetype i = oneByOne.IndexOfName(name); i >= 0)
        oneByOne.Delete(i);
    TFastStringList atOnce = lines;
    atOnce.DeleteLastOfEach(names);
    EXPECT_EQ(texts(atOnce), texts(oneByOne)) << names.join(u',').toStdString();
    // Asks for a name that is not deleted, to see that lookups follow the lines to their new
    // places after a bulk deletion.
    EXPECT_EQ(atOnce.IndexOfName(u"doc1"), oneByOne.IndexOfName(u"doc1"));
    TFastStringList everyOneByOne = lines;
    // Searches again after each deletion until the name is gone, since the places change every
    // time.
    for (const QString& name : names)
      for (qsizetype i = everyOneByOne.IndexOfName(name); i >= 0;
           i = everyOneByOne.IndexOfName(name))
        everyOneByOne.Delete(i);
    TFastStringList everyAtOnce = lines;
    everyAtOnce.DeleteEveryLineOf(names);
    EXPECT_EQ(texts(everyAtOnce), texts(everyOneByOne)) << names.join(u',').toStdString();
    EXPECT_EQ(everyAtOnce.IndexOfName(u"doc1"), everyOneByOne.IndexOfName(u"doc1"));
    // The four lists were copies of this one, which must still have its 30 + 5 lines.
    EXPECT_EQ(lines.Count(), 35);
  }
}

// Long lists find names through their index, which copies share: a name one
// of them adds, renames or deletes is found only in that one.
TEST(FastStringList, CopiesOfALongListFindOnlyTheirOwnNames) {
  TFastStringList original;
  for (int i = 0; i < 40; ++i)
    original.Add(u"k%1=%1"_s.arg(i));
  // The order matters: the index has to exist before the copies are made, or they would have none
  // to share.
  ASSERT_EQ(original.IndexOfName(u"K7"), 7);  // builds the index
  TFastStringList added = original;
  added.Add(u"nowy=1");
  TFastStringList renamed = original;
  renamed.SetStrings(3, u"inny=3");
  TFastStringList deleted;
  // Made by assignment rather than by the copy constructor, so that both ways of sharing are
  // tested.
  deleted = original;
  deleted.Delete(0);
  const TFastStringList copyOfAdded = added;
  const struct {
    const TFastStringList* list;
    const char16_t* name;
    qsizetype index;
  } cases[] = {{&original, u"nowy", -1}, {&original, u"inny", -1},    {&original, u"k3", 3},
               {&original, u"k0", 0},    {&original, u"k39", 39},     {&added, u"nowy", 40},
               {&added, u"k39", 39},     {&copyOfAdded, u"NOWY", 40}, {&renamed, u"inny", 3},
               {&renamed, u"k3", -1},    {&renamed, u"k4", 4},        {&deleted, u"k0", -1},
               {&deleted, u"k1", 0},     {&deleted, u"k39", 38}};
  for (const auto& c : cases)
    EXPECT_EQ(c.list->IndexOfName(c.name), c.index) << QString::fromUtf16(c.name).toStdString();
  // The original's index holds its own names still after the copies changed.
  original.Add(u"ostatni=1");
  EXPECT_EQ(original.IndexOfName(u"ostatni"), 40);
  EXPECT_EQ(added.IndexOfName(u"ostatni"), -1);
  EXPECT_EQ(added.IndexOfName(u"nowy"), 40);
}

TEST(FastStringList, ManyChangesOfOneListKeepEveryLineRight) {
  TFastStringList list;
  for (int i = 0; i < 20; ++i)
    list.Add(u"k%1=0"_s.arg(i));
  for (int round = 0; round < 2000; ++round)
    list.SetStrings(round % 20, u"k%1=%2"_s.arg(round % 20).arg(QString(round % 50, u'x')));
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(list.IndexOfName(u"K%1"_s.arg(i)), i);
  EXPECT_EQ(list.Values(19), QString(1999 % 50, u'x'));
}

}  // namespace
}  // namespace blankor::core
