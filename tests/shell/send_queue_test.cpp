// The sending queue file: what a document's send specification writes, and
// which documents the cleaning drops.
#include "shell/send_queue.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/ini/fast_mem_ini_file.h"
#include "core/ini/ini_escape.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"
#include "support/line_break_values.h"

namespace blankor::shell {
namespace {

using namespace Qt::StringLiterals;

// Each test gets a fresh temporary folder, so the queue file does not exist at the start unless
// the test writes it. The file is read back only after the queue has gone out of scope or Save()
// was called, which is why many tests keep the queue in a block of its own.
class SendQueueTest : public ::testing::Test {
 protected:
  QString FileName() const { return dir_.filePath(u"KOLEJKADOKUMENTOW.DTA"_s); }
  // The data ID and the calculation ID differ on purpose: for "A1" they are "DA1" and "A1", so the
  // document's entries land in Form_DA1 while the other two sections are FERLIN_FORM_A1 and
  // EDEKLARACJE_A1. Without states the results text is empty, which stands for a document never
  // sent.
  static TSendSpecDocument Document(const QString& id, const QString& states = {}) {
    return {u"D"_s + id,
            u"PIT-E"_s,
            id,
            u"PITE"_s,
            u"PIT-E"_s,
            {},
            u"Zeznanie Żółć"_s,
            states.isEmpty() ? QString() : u"States="_s + states + u"\r\nIdRefs=R\r\n"_s};
  }
  // The file as another program reads it.
  QString Read(const QString& section, const QString& key) const {
    core::TFastMemIniFile ini(FileName());
    return ini.ReadString(section, key, u"<none>"_s);
  }

  QTemporaryDir dir_;
};

TEST_F(SendQueueTest, TheSpecificationOfADocumentIsWrittenWithItsResults) {
  {
    TSendQueue queue(FileName());
    TSendSpecDocument packed = Document(u"A1"_s, u"301"_s);
    packed.PackID = u"PAKIET1"_s;
    queue.AddToSendSpec(packed, nullptr);
    queue.AddToSendSpec(Document(u"A2"_s), nullptr);
  }
  EXPECT_EQ(Read(u"Form_DA1"_s, u"symbol"_s), u"PIT-E"_s);
  EXPECT_EQ(Read(u"Form_DA1"_s, u"ID"_s), u"A1"_s);
  EXPECT_EQ(Read(u"Form_DA1"_s, u"Alias"_s), u"PITE"_s);
  EXPECT_EQ(Read(u"Form_DA1"_s, u"ToSend"_s), u"1"_s);
  EXPECT_EQ(Read(u"Form_DA1"_s, u"Calc"_s), u"0"_s);
  // The pack's ID is written with the form symbol in front: "PIT-E" and "PAKIET1" give
  // "PIT-E_PAKIET1".
  EXPECT_EQ(Read(u"Form_DA1"_s, u"PackID"_s), u"PIT-E_PAKIET1"_s);
  EXPECT_EQ(Read(u"Form_DA1"_s, u"DigXNameZ"_s), u"PIT-EZ"_s);
  EXPECT_EQ(Read(u"Form_DA1"_s, u"name"_s), u"Zeznanie Żółć"_s);
  EXPECT_EQ(Read(u"Form_DA1"_s, u"Type"_s), u"01"_s);
  // Each line of the document's results text becomes an entry of its own in the EDEKLARACJE_
  // section.
  EXPECT_EQ(Read(u"EDEKLARACJE_A1"_s, u"States"_s), u"301"_s);
  EXPECT_EQ(Read(u"EDEKLARACJE_A1"_s, u"IdRefs"_s), u"R"_s);
  EXPECT_EQ(Read(u"FERLIN_FORM_A1"_s, u"ID"_s), u"A1"_s);
  EXPECT_EQ(Read(u"Form_DA2"_s, u"PackID"_s), u"<none>"_s) << "no pack";
  core::TFastMemIniFile ini(FileName());
  EXPECT_FALSE(ini.SectionExists(u"EDEKLARACJE_A2"_s)) << "no results, no section";
}

// The number is counted for the calculation ID and the caption together. The second document has
// another DataID but still CalcID "A1", so its caption gets " (2)"; the third has the same caption
// under "A2" and stays unnumbered.
TEST_F(SendQueueTest, WithANameListRepeatedIDsAndCaptionsAreCounted) {
  TSendQueue queue(FileName());
  TSendNames names;
  TSendSpecDocument first = Document(u"A1"_s);
  queue.AddToSendSpec(first, &names);
  first.DataID = u"other"_s;
  queue.AddToSendSpec(first, &names);
  TSendSpecDocument other = Document(u"A2"_s);
  other.DataID = u"third"_s;
  queue.AddToSendSpec(other, &names);
  // The queue is still alive here, so the entries must be saved before Read() opens the file.
  queue.Save();
  EXPECT_EQ(Read(u"Form_DA1"_s, u"name"_s), u"Zeznanie Żółć"_s);
  EXPECT_EQ(Read(u"Form_other"_s, u"name"_s), u"Zeznanie Żółć (2)"_s);
  EXPECT_EQ(Read(u"Form_third"_s, u"name"_s), u"Zeznanie Żółć"_s) << "another ID";
}

// A caption or an answer of the sender holding line breaks and INI syntax
// reads back as written and adds no entry, no section and no ID.
TEST_F(SendQueueTest, TextsWithLineBreaksStayInsideTheirEntry) {
  for (const QString& value : test::LineBreakValues()) {
    // Sections left from the previous value would upset the count of six below.
    QFile::remove(FileName());
    {
      TSendQueue queue(FileName());
      TSendSpecDocument document = Document(u"A1"_s);
      document.UserCaption = value;
      document.Alias = value;
      // The results text is itself split into lines, so only the value's first line can belong to
      // "Opis"; what follows a line break would be an entry of its own.
      document.EDeklaracje = u"States=301\r\nOpis="_s + value.section(u'\n', 0, 0);
      queue.AddToSendSpec(document, nullptr);
      document.DataID = u"DA2"_s;
      document.CalcID = u"A2"_s;
      // Here the results text carries section headers. Were they taken as such, the ID of A2 would
      // become "PODMIENIONE" and a section Form_FAKE would appear.
      document.EDeklaracje =
          u"States=301\r\n[FERLIN_FORM_A2]\r\nID=PODMIENIONE\r\n[Form_FAKE]\r\nID=FAKE"_s;
      queue.AddToSendSpec(document, nullptr);
    }
    const std::string shown = value.left(40).toStdString();
    core::TFastMemIniFile ini(FileName());
    platform::TStringList sections;
    ini.ReadSections(sections);
    // Two documents with three sections each: Form_, FERLIN_FORM_ and EDEKLARACJE_.
    EXPECT_EQ(sections.Count(), 6) << shown;
    EXPECT_EQ(core::UnescapeIni(Read(u"Form_DA1"_s, u"name"_s)), value) << shown;
    EXPECT_EQ(core::UnescapeIni(Read(u"Form_DA1"_s, u"Alias"_s)), value) << shown;
    // A lone carriage return ends the line as well, so the expected text is cut at "\r" too: of
    // "a\rb" only "a" remains.
    EXPECT_EQ(core::UnescapeIni(Read(u"EDEKLARACJE_A1"_s, u"Opis"_s)),
              value.section(u'\n', 0, 0).section(u'\r', 0, 0))
        << shown;
    TSendQueue queue(FileName());
    EXPECT_EQ(queue.QueuedIDs(),
              (std::map<QString, QString>{{u"Form_DA1"_s, u"A1"_s}, {u"Form_DA2"_s, u"A2"_s}}))
        << shown;
  }
}

// The IDs tried hold a line break with a header, brackets ("[A]" after the prepend), a trailing
// space, and nothing at all.
TEST_F(SendQueueTest, AnIDThatCannotNameASectionIsRefused) {
  TSendQueue queue(FileName());
  for (const QString& id : {u"A\r\n[Form_X]"_s, u"A]"_s.prepend(u'['), u"A "_s, u""_s}) {
    TSendSpecDocument document = Document(u"A1"_s);
    document.CalcID = id;
    EXPECT_THROW(queue.AddToSendSpec(document, nullptr), platform::Exception) << id.toStdString();
  }
  // A refused document must leave nothing behind: with no entry added, saving does not even create
  // the file.
  queue.Save();
  EXPECT_FALSE(QFile::exists(FileName()));
}

TEST_F(SendQueueTest, CleaningDropsTheDocumentsWhoseSendingEnded) {
  struct Case {
    QString states;
    bool stays;
  };
  // One state that ends the sending is enough, wherever it stands in the list: "301,200" and
  // "200,301" both go. "450" and "test" go too, while "399", "abc" and an empty list keep the
  // document.
  const std::vector<Case> cases = {{u"301,200"_s, false}, {u"301"_s, true},   {u"200,301"_s, false},
                                   {u"450"_s, false},     {u"test"_s, false}, {u"abc"_s, true},
                                   {u""_s, true},         {u"399"_s, true}};
  {
    TSendQueue queue(FileName());
    for (std::size_t i = 0; i < cases.size(); ++i)
      queue.AddToSendSpec(Document(u"N%1"_s.arg(i), cases[i].states), nullptr);
    // DN1 is the case with "301", which stays, so its status must outlive the cleaning.
    queue.SetStatus(u"DN1"_s, 301);
    queue.CleanSendQueue();
  }
  core::TFastMemIniFile ini(FileName());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const QString id = u"N%1"_s.arg(i);
    EXPECT_EQ(ini.SectionExists(u"Form_D"_s + id), cases[i].stays) << cases[i].states.toStdString();
    EXPECT_EQ(ini.SectionExists(u"FERLIN_FORM_"_s + id), cases[i].stays);
    // A document without states stays but never had a results section, so none is expected for it.
    EXPECT_EQ(ini.SectionExists(u"EDEKLARACJE_"_s + id),
              cases[i].stays && !cases[i].states.isEmpty());
  }
  EXPECT_EQ(ini.ReadString(u"Form_DN1"_s, u"Status"_s, {}), u"301"_s);
}

// These results have no Form_ section, so their own states alone decide. "TEST" in capitals counts
// like "test" in the cleaning of documents.
TEST_F(SendQueueTest, ResultsLeftWithoutADocumentGoWhenTheirStatesSaySo) {
  {
    core::TFastMemIniFile ini(FileName());
    ini.WriteString(u"EDEKLARACJE_X"_s, u"States"_s, u"250"_s);
    ini.WriteString(u"EDEKLARACJE_Y"_s, u"States"_s, u"301"_s);
    ini.WriteString(u"EDEKLARACJE_Z"_s, u"States"_s, u"100,TEST"_s);
  }
  {
    TSendQueue queue(FileName());
    queue.CleanSendQueue();
  }
  core::TFastMemIniFile ini(FileName());
  EXPECT_FALSE(ini.SectionExists(u"EDEKLARACJE_X"_s));
  EXPECT_TRUE(ini.SectionExists(u"EDEKLARACJE_Y"_s));
  EXPECT_FALSE(ini.SectionExists(u"EDEKLARACJE_Z"_s));
}

TEST_F(SendQueueTest, QueuedDocumentsAreSentUnderTheirSiblingProgramsID) {
  {
    TSendQueue queue(FileName());
    queue.AddToSendSpec(Document(u"A1"_s), nullptr);
    queue.AddToSendSpec(Document(u"A2"_s), nullptr);
  }
  {
    core::TFastMemIniFile ini(FileName());
    // Only the ID inside the section changes, its name keeps "A2"; the queue must then report
    // "F2", the value found there.
    ini.WriteString(u"FERLIN_FORM_A2"_s, u"ID"_s, u"F2"_s);
  }
  TSendQueue queue(FileName());
  const auto ids = queue.QueuedIDs();
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(ids.at(u"Form_DA1"_s), u"A1"_s);
  EXPECT_EQ(ids.at(u"Form_DA2"_s), u"F2"_s);
  queue.Remove(u"Form_DA1"_s, u"A1"_s);
  EXPECT_EQ(queue.QueuedIDs().size(), 1u);
}

}  // namespace
}  // namespace blankor::shell
