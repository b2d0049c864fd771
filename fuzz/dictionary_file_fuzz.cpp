// Auto-hint dictionaries as damaged disks and hand edits leave them, and any
// word a user may type: the word added reads back after a reload, every word
// listed before is still listed, and the other dictionaries stay line for
// line. The input is the word, a NUL, then the table.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include "core/ini/ini_database.h"
#include "fuzz_support.h"
#include "store/app_tables.h"
#include "store/dictionary_file.h"

using namespace blankor;
using namespace Qt::StringLiterals;
using fuzz::Require;

namespace {

const QString kTable = u"Slownik.dta"_s;
const QString kSymbol = u"A_1"_s;

// Each call builds a new database object, so a check made after a change does not read through the
// object that made the change.
IntfPtr<core::TINIDataBase> OpenDataBase(const QString& dir) {
  IntfPtr<core::TINIDataBase> db(core::New<core::TINIDataBase>());
  db->SetDir(dir);
  return db;
}

IntfPtr<store::TPelvor_DictionaryFile> OpenDictionary(const QString& dir) {
  const IntfPtr<core::TINIDataBase> db = OpenDataBase(dir);
  const IntfPtr<store::TPelvor_DataStreamDefaultFile> defaults(
      core::New<store::TPelvor_DataStreamDefaultFile>(db, QString()));
  return IntfPtr<store::TPelvor_DictionaryFile>(
      core::New<store::TPelvor_DictionaryFile>(defaults.get(), nullptr, QString(), QString(), db));
}

// Folding the case makes later comparisons ignore it, and the set drops order and repeats. Callers
// must fold their own words the same way before looking them up here.
QSet<QString> Words(store::TPelvor_DictionaryFile& dictionary) {
  bool wordsSeparate = false;
  QSet<QString> words;
  for (const QString& word : dictionary.GetStrings(kSymbol, wordsSeparate).split(u"\r\n"_s))
    words.insert(word.toCaseFolded());
  return words;
}

// Every section but the dictionary's own, line for line.
QMap<QString, QStringList> OtherSections(const QString& dir) {
  const IntfPtr<core::TINIDataBase> db = OpenDataBase(dir);
  platform::TStringList sections;
  db->ReadSections(kTable, sections);
  QMap<QString, QStringList> result;
  for (qsizetype i = 0; i < sections.Count(); ++i) {
    const QString& section = sections.Strings(i);
    // The comparison ignores case, so a section named "a_1" also counts as the dictionary's own
    // and is left out.
    if (section.compare(kSymbol, Qt::CaseInsensitive) == 0)
      continue;
    platform::TStringList lines;
    db->ReadSectionValues(kTable, section, lines);
    // Taking the reference creates the entry even when a section has no lines, so the loss of an
    // empty section would still show up in a comparison. A name listed twice gathers its lines in
    // one list.
    QStringList& kept = result[section];
    for (qsizetype l = 0; l < lines.Count(); ++l)
      kept.append(lines.Strings(l));
  }
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::StartQt();
  fuzz::TInput input(data, size);
  const QString word = input.Text().trimmed();
  const QByteArrayView table = input.RestBytes();
  // Each line a word, as the hint adds them.
  QSet<QString> typed;
  // CR LF comes first in the pattern so that it is matched as one break. Blank lines are skipped,
  // but other lines keep their outer spaces, since only the whole word was trimmed. Typing "Nowa",
  // a line break and "nowa" gives a single entry.
  for (const QString& line : word.split(QRegularExpression(u"\r\n|\r|\n"_s)))
    if (!line.trimmed().isEmpty())
      typed.insert(line.toCaseFolded());
  const QString dir = fuzz::ScratchDir() + u"/slownik/"_s;
  // Clears what an earlier input left behind, so that the result depends on this input alone.
  QDir(dir).removeRecursively();
  Require(QDir().mkpath(dir), "the scratch folder is made");
  for (const auto& [name, bytes] :
       {std::pair{kTable, table}, {u"DataStreamDef.dta"_s, "[DictCaptions]\r\nA_1=Adresy\r\n"}}) {
    // The file object closes at the end of each pass, so both tables are fully written before a
    // database reads them.
    QFile file(dir + name);
    Require(file.open(QIODevice::WriteOnly), "the scratch table opens");
    file.write(bytes.data(), bytes.size());
  }

  // Taken before any change, this is the baseline for the comparisons after the addition and after
  // the deletion.
  const QMap<QString, QStringList> others = OtherSections(dir);
  QSet<QString> before;
  {
    const IntfPtr<store::TPelvor_DictionaryFile> dictionary = OpenDictionary(dir);
    // The words have to be read before AddStrings, or the added ones would count as stored. The
    // block then ends to release this dictionary before the next one is opened.
    before = Words(*dictionary);
    dictionary->AddStrings(kSymbol, word);
  }
  {
    const IntfPtr<store::TPelvor_DictionaryFile> dictionary = OpenDictionary(dir);
    const QSet<QString> after = Words(*dictionary);
    for (const QString& added : typed)
      Require(after.contains(added), "an added word reads back after a reload", added);
    for (const QString& stored : before)
      Require(after.contains(stored), "a stored word survives an added one", stored);
    // Checked before DeleteStrings, so a difference found here comes from the addition and not
    // from the deletion.
    Require(OtherSections(dir) == others, "other dictionaries stay line for line");
    dictionary->DeleteStrings(kSymbol, word);
  }
  const IntfPtr<store::TPelvor_DictionaryFile> dictionary = OpenDictionary(dir);
  const QSet<QString> left = Words(*dictionary);
  // A typed word may already have been stored, and then the deletion may take it. With x and y
  // stored and Y typed, y may go but x must stay.
  for (const QString& stored : before)
    Require(typed.contains(stored) || left.contains(stored), "only the deleted word goes", stored);
  Require(OtherSections(dir) == others, "a deletion leaves other dictionaries as they were");
  return 0;
}
