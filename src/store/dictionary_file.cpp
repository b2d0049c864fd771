/*
 * Keeps lists of words typed earlier, one INI section per dictionary symbol, with the escaped
 * words as its keys. The constructor reads the caption and alias definitions from the data streams
 * once, and later lookups turn an alias into symbols from those two lists alone. AddStrings and
 * DeleteStrings take the same path: resolve the alias, load each section as a sorted list, edit
 * it, write it back if it differs, then save unless auto-save is off. GetStrings reads the keys
 * back and undoes the escaping.
 */
#include "store/dictionary_file.h"

#include <algorithm>

#include "core/ini/ini_escape.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"
#include "store/table_lines.h"

namespace blankor::store {
namespace {

using namespace Qt::StringLiterals;
using platform::TStringList;

const QString kDictionaryTable = u"Slownik.dta"_s;
// The word is the key, so its line needs some value. Adding and deleting must use the same suffix,
// because the lists are searched by whole lines.
const QString kWordValue = u"=1"_s;

// A word is a key of its section: what would end, split or hide its line
// is escaped (anything else of a stored name, older words included, reads
// as it stands).
QString WordKey(QStringView word) {
  return core::EscapeIniKey(word);
}

QString WordOf(QStringView key) {
  return core::UnescapeIni(key);
}

// A missing stream counts as one with no lines, so callers need no null test of their own.
TStringList StreamLines(IPelvor_DataStreamFile* streams, const QString& symbol) {
  return streams ? LinesOf(streams->GetAsString(symbol)) : TStringList();
}

// The default lines with the data area's name=value lines laid over them; an
// empty value takes a default out.
std::vector<TDictionaryDefinition> Definitions(IPelvor_DataStreamFile* defaults,
                                               IPelvor_DataStreamFile* area,
                                               const QString& symbol) {
  TStringList lines = StreamLines(defaults, symbol);
  const TStringList own = StreamLines(area, symbol);
  for (qsizetype i = 0; i < own.Count(); ++i) {
    const QString& line = own.Strings(i);
    // The split is at the first "=", so a value may contain more of them; a line without one
    // overrides nothing. The value still carries its ";1" here, so the flag is replaced with it:
    // default "A=x;1" and own "A=y" leave "A=y" without the flag.
    const qsizetype separator = line.indexOf(u'=');
    if (separator >= 0)
      lines.SetValues(line.left(separator), line.mid(separator + 1));
  }
  std::vector<TDictionaryDefinition> result;
  result.reserve(static_cast<std::size_t>(lines.Count()));
  for (qsizetype i = 0; i < lines.Count(); ++i) {
    QString line = lines.Strings(i);
    bool wordsSeparate = false;
    // The flag comes off before the name is split from the value, so it also works on a line
    // without "=": "miasto;1" gives the name "miasto", an empty value and the flag set. Only a
    // flagged line is trimmed.
    if (const QString trimmed = line.trimmed(); trimmed.endsWith(u";1"_s)) {
      line = trimmed.chopped(2);
      wordsSeparate = true;
    }
    const qsizetype separator = line.indexOf(u'=');
    result.push_back({separator < 0 ? line : line.left(separator),
                      separator < 0 ? QString() : line.mid(separator + 1), wordsSeparate});
  }
  return result;
}

// The first match wins. The pointer goes into the given vector and holds only while that vector is
// unchanged.
const TDictionaryDefinition* FindByName(const std::vector<TDictionaryDefinition>& list,
                                        const QString& name) {
  const auto found = std::find_if(list.begin(), list.end(), [&](const auto& definition) {
    return definition.name.compare(name, Qt::CaseInsensitive) == 0;
  });
  return found == list.end() ? nullptr : &*found;
}

// An alias may name several symbols: "a_1,b_2" gives two entries.
TStringList SymbolsOf(const QString& symbols) {
  TStringList list;
  list.SetCommaText(symbols);
  return list;
}

// A section's lines as a sorted list without duplicates, letter case ignored.
TStringList SectionLines(core::IIniDataBase& db, const QString& section) {
  TStringList lines;
  db.ReadSectionValues(kDictionaryTable, section, lines);
  TStringList sorted;
  // Both settings come before the lines are added, since duplicates are dropped on insertion and
  // only in a sorted list. DeleteStrings also relies on this order for its search.
  sorted.SetDuplicates(platform::TDuplicates::dupIgnore);
  sorted.SetSorted(true);
  sorted.AddStrings(lines);
  return sorted;
}

// Writes the section only when its lines change, so that a section never
// stored is not made empty.
void ReplaceSection(core::IIniDataBase& db, const QString& section, const TStringList& lines) {
  // Read afresh, because the caller's list is already sorted, stripped of duplicates and edited,
  // and no longer shows what is stored.
  TStringList current;
  db.ReadSectionValues(kDictionaryTable, section, current);
  if (!SameLines(current, lines))
    db.WriteSectionValues(kDictionaryTable, section, lines);
}

}  // namespace

TPelvor_DictionaryFile::TPelvor_DictionaryFile(IPelvor_DataStreamFile* ADefaultStreams,
                                               IPelvor_DataStreamFile* AAreaStreams,
                                               const QString& AUserID, const QString& ADataAreaID,
                                               IntfPtr<core::IIniDataBase> AIniDB)
    : FIniDB(std::move(AIniDB)),
      FUserID(AUserID),
      FDataAreaID(ADataAreaID),
      FCaptions(Definitions(ADefaultStreams, AAreaStreams, u"DictCaptions"_s)),
      FAliases(Definitions(ADefaultStreams, AAreaStreams, u"DictAliases"_s)) {
  // The other methods and the destructor use the database without a null test, so a null one is
  // stopped here. When this raises, the destructor does not run.
  platform::Assert(FIniDB != nullptr, u"UPelvor_DictionaryFile", u"Brak bazy danych tabeli.");
}

// Saves whatever the auto-save setting is, so changes held back while it was off are written here
// at the latest.
TPelvor_DictionaryFile::~TPelvor_DictionaryFile() {
  FIniDB->UpdateFiles();
}

QString TPelvor_DictionaryFile::DictionaryCaptionBySymbol(const QString& ASymbol) const {
  const TDictionaryDefinition* caption = FindByName(FCaptions, ASymbol);
  return caption ? caption->value : QString();
}

// Tries three readings in turn: an alias name, which gives its symbols; the value of some alias,
// which gives the argument back; and a caption name, which also gives the argument back. With the
// alias "miasto=adr_miasto;1" both "miasto" and "adr_miasto" give "adr_miasto" with the flag set.
// An empty result means the argument is unknown.
QString TPelvor_DictionaryFile::DictionarySymbolsByAlias(const QString& AAlias,
                                                         bool& WordsSeparate) {
  WordsSeparate = false;
  QString result;
  if (const TDictionaryDefinition* alias = FindByName(FAliases, AAlias)) {
    result = alias->value;
    WordsSeparate = alias->wordsSeparate;
  } else if (const auto symbol = std::find_if(FAliases.begin(), FAliases.end(),
                                              [&](const auto& definition) {
                                                return definition.value.compare(
                                                           AAlias, Qt::CaseInsensitive) == 0;
                                              });
             symbol != FAliases.end()) {
    result = AAlias;
    WordsSeparate = symbol->wordsSeparate;
  }
  // Also reached by an alias whose value is empty; it then counts as a dictionary only if a
  // caption has the same name.
  if (result.isEmpty())
    if (const TDictionaryDefinition* caption = FindByName(FCaptions, AAlias)) {
      result = AAlias;
      WordsSeparate = caption->wordsSeparate;
    }
  return result;
}

bool TPelvor_DictionaryFile::Exists(const QString& AAlias) {
  bool wordsSeparate = false;
  return !DictionarySymbolsByAlias(AAlias, wordsSeparate).isEmpty();
}

QString TPelvor_DictionaryFile::GetDictionarySymbol(int32_t index) {
  return index >= 0 && index < DictionaryCount() ? FCaptions[static_cast<std::size_t>(index)].name
                                                 : QString();
}

QString TPelvor_DictionaryFile::GetStrings(const QString& AAlias, bool& WordsSeparate) {
  if (AAlias.isEmpty())
    return {};
  QString section = DictionarySymbolsByAlias(AAlias, WordsSeparate);
  if (section.isEmpty())
    section = AAlias;
  TStringList keys;
  // Only keys are read, so the "1" values stay out of the result. Each word, the last included,
  // ends with CR LF.
  FIniDB->ReadSection(kDictionaryTable, section, keys);
  QString words;
  for (qsizetype i = 0; i < keys.Count(); ++i)
    words += WordOf(keys.Strings(i)) + u"\r\n"_s;
  return words;
}

// An alias without an entry of its own keeps its words under itself.
QString TPelvor_DictionaryFile::WordSymbols(const QString& AAlias) {
  bool wordsSeparate = false;
  const QString symbols = DictionarySymbolsByAlias(AAlias, wordsSeparate);
  return symbols.isEmpty() ? AAlias : symbols;
}

void TPelvor_DictionaryFile::AddStrings(const QString& AAlias, const QString& Strings) {
  // Text of nothing but blanks stops below, before a section is read or the disk is touched.
  const QString text = Strings.trimmed();
  if (AAlias.isEmpty() || text.isEmpty())
    return;
  const TStringList list = SymbolsOf(WordSymbols(AAlias));
  const TStringList words = LinesOf(text);
  for (qsizetype s = 0; s < list.Count(); ++s) {
    const QString& symbol = list.Strings(s);
    // With "imie,os_imie" the words go under "os_imie" alone. A single symbol is taken with or
    // without "_".
    if (list.Count() > 1 && !symbol.contains(u'_'))
      continue;
    TStringList lines = SectionLines(*FIniDB, symbol);
    // The trim below only tests for blankness; a word is stored with its own outer blanks, apart
    // from those at the two ends of the whole text.
    for (qsizetype w = 0; w < words.Count(); ++w)
      // A blank line is no word to offer.
      if (!words.Strings(w).trimmed().isEmpty())
        lines.Add(WordKey(words.Strings(w)) + kWordValue);
    ReplaceSection(*FIniDB, symbol, lines);
  }
  WriteToDisk();
}

void TPelvor_DictionaryFile::DeleteStrings(const QString& AAlias, const QString& Strings) {
  if (AAlias.isEmpty())
    return;
  // Where AddStrings put them, also for an alias with no entry of its own.
  const TStringList list = SymbolsOf(WordSymbols(AAlias));
  const TStringList words = LinesOf(Strings);
  // No symbol is passed over here: the words also leave the dictionaries without "_" that
  // AddStrings skips when there are several.
  for (qsizetype s = 0; s < list.Count(); ++s) {
    const QString& symbol = list.Strings(s);
    TStringList lines = SectionLines(*FIniDB, symbol);
    for (qsizetype w = 0; w < words.Count(); ++w) {
      qsizetype index = 0;
      // Matches the escaped word with its "=1", so an entry with another value stays. The index is
      // used only when the line was found.
      if (lines.Find(WordKey(words.Strings(w)) + kWordValue, index))
        lines.Delete(index);
    }
    ReplaceSection(*FIniDB, symbol, lines);
  }
  WriteToDisk();
}

void TPelvor_DictionaryFile::WriteToDisk() {
  // With auto-save off the change waits for the destructor or for another UpdateFiles on the same
  // database.
  if (FAutoSave)
    FIniDB->UpdateFiles();
}

}  // namespace blankor::store
