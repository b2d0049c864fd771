/*
 * Keeps the sending queue as sections of one INI object that all the methods of TSendQueue share.
 * Queuing a document writes its specification under its data ID, and its results and sending ID in
 * two further sections named by its calculation ID. That calculation ID, stored as "ID" in the
 * first section, is the link that lookup, removal and cleaning follow to the other two. Texts are
 * escaped on the way in and unescaped on the way out.
 */
#include "shell/send_queue.h"

#include <QDebug>

#include "core/ini/fast_mem_ini_file.h"
#include "core/ini/ini_escape.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;

namespace {

const QString kFormPrefix = u"FORM_"_s;
const QString kFerlinPrefix = u"FERLIN_FORM_"_s;
const QString kEDeklaracjePrefix = u"EDEKLARACJE_"_s;
const QString kID = u"ID"_s;

// A state as a number; text that is no number counts as 0.
int32_t StateNumber(const QString& state) {
  bool ok = false;
  const int32_t number = state.toInt(&ok);
  return ok ? number : 0;
}

bool IsTest(const QString& state) {
  return state.compare(u"TEST"_s, Qt::CaseInsensitive) == 0;
}

// Split at commas only, blanks kept.
QStringList StateList(const QString& States) {
  return States.isEmpty() ? QStringList() : States.split(u',');
}

// A section's states that allow its results to go.
bool ResultsDone(const QString& States) {
  for (const QString& state : StateList(States)) {
    const int32_t number = StateNumber(state);
    // Wider than SendFinished, which takes 200 alone from the 200 to 299 range: "100,250" passes
    // here but does not end a sending there. States from 300 to 399 pass in neither.
    if ((number >= 200 && number <= 299) || number >= 400 || IsTest(state))
      return true;
  }
  return false;
}

// A queue section is named by an ID, which must read back as written.
void CheckQueueID(const QString& id) {
  if (!core::IsPlainIniName(id))
    throw platform::Exception(
        u"Nie można dodać dokumentu do kolejki: identyfikator \"%1\" nie może być pusty, "
        u"zawierać znaku \"=\" ani znaków sterujących, zaczynać się od \"[\" lub \";\" ani "
        u"zaczynać się lub kończyć spacją."_s.arg(id));
}

// The answer's name=value lines whose names stand as written, values
// escaped; a line that would start a section, hide itself or name another
// key is left out.
platform::TStringList ResultLines(const QString& answer) {
  platform::TStringList lines;
  lines.SetText(answer);
  platform::TStringList kept;
  for (qsizetype i = 0; i < lines.Count(); ++i) {
    const QString& line = lines.Strings(i);
    if (line.trimmed().isEmpty())
      continue;
    const qsizetype separator = line.indexOf(u'=');
    const QString name = separator < 0 ? line : line.left(separator);
    // The key is checked as written, before any escaping, since only values are escaped. A line
    // without "=" is tested whole.
    if (!core::IsPlainIniName(name)) {
      qWarning().noquote() << "Sending answer line left out of the queue:" << line;
      continue;
    }
    // Only the first "=" separates, so "a=b=c" keeps the key "a" and the value "b=c".
    kept.Add(separator < 0 ? line : name + u'=' + core::EscapeIniValue(line.mid(separator + 1)));
  }
  return kept;
}

}  // namespace

bool SendFinished(const QString& States) {
  const QStringList states = StateList(States);
  // One matching entry anywhere is enough: for "100,200,300" the 300 is passed over and the 200
  // gives true. An empty list gives false, so a document without states stays queued.
  for (qsizetype i = states.size() - 1; i >= 0; --i) {
    const int32_t number = StateNumber(states[i]);
    if (number == 200 || number >= 400 || IsTest(states[i]))
      return true;
  }
  return false;
}

TSendQueue::TSendQueue(const QString& FileName)
    : FIni(std::make_unique<core::TFastMemIniFile>(FileName)) {
  // The sibling program may have written it since it was last read.
  FIni->Refresh();
}

// Defined here because the header only forward-declares TFastMemIniFile, and unique_ptr needs the
// complete type to delete it.
TSendQueue::~TSendQueue() = default;

QString TSendQueue::FileName() const {
  return FIni->FileName();
}

void TSendQueue::AddToSendSpec(const TSendSpecDocument& Document, TSendNames* Names) {
  // Both IDs become parts of section names. They are checked before the first write, so a refused
  // document leaves the queue as it was.
  CheckQueueID(Document.DataID);
  CheckQueueID(Document.CalcID);
  const QString section = u"Form_"_s + Document.DataID;
  core::TFastMemIniFile& ini = *FIni;
  // Every text on its own line, as the store keeps its values.
  const auto write = [&](const QString& key, const QString& value) {
    ini.WriteString(section, key, core::EscapeIniValue(value));
  };
  // Queuing the same data ID again starts from an empty section; otherwise an old "Status",
  // "PackID" or "DigXNameZ" would survive when the new document does not set it.
  ini.EraseSection(section);
  write(u"symbol"_s, Document.FormSymbol);
  write(kID, Document.CalcID);
  write(u"Alias"_s, Document.Alias);
  write(u"ToSend"_s, u"1"_s);
  write(u"Edit"_s, u"1"_s);
  write(u"Calc"_s, u"0"_s);
  // Both parts are needed, or neither key is written. "ABC" with package "7" gives PackID "ABC_7"
  // and DigXNameZ "ABCZ".
  if (!Document.DigXName.isEmpty() && !Document.PackID.isEmpty()) {
    write(u"PackID"_s, Document.DigXName + u'_' + Document.PackID);
    write(u"DigXNameZ"_s, Document.DigXName + u'Z');
  }
  QString name = Document.UserCaption;
  if (Names != nullptr) {
    // A new key starts at 0, so the first document counts 1 and keeps its plain caption, while the
    // second gets " (2)". The caller must pass the same map for the whole command for the count to
    // go on.
    const int32_t count = ++(*Names)[Document.CalcID + u'\n' + Document.UserCaption];
    if (count > 1)
      name += u" (%1)"_s.arg(count);
  }
  write(u"name"_s, name);
  write(u"Type"_s, u"01"_s);
  const QString results = kEDeklaracjePrefix + Document.CalcID;
  // Erased even when the new document brings no result lines, so that states of an earlier sending
  // cannot end this one.
  ini.EraseSection(results);
  if (const platform::TStringList lines = ResultLines(Document.EDeklaracje); lines.Count() > 0)
    ini.WriteSectionValues(results, lines);
  // Puts the sending ID back to the calculation ID, replacing another one left there, which
  // QueuedIDs would otherwise prefer.
  ini.WriteString(kFerlinPrefix + Document.CalcID, kID, Document.CalcID);
}

void TSendQueue::SetStatus(const QString& DataID, int32_t Status) {
  const QString section = u"Form_"_s + DataID;
  // Without this test the write would create a section holding nothing but a status, which
  // QueuedIDs would then list as a document.
  if (FIni->SectionExists(section))
    FIni->WriteInteger(section, u"Status"_s, Status);
}

std::map<QString, QString> TSendQueue::QueuedIDs() {
  std::map<QString, QString> ids;
  for (const QString& section : SectionsStartingWith(kFormPrefix)) {
    const QString id = core::UnescapeIni(FIni->ReadString(section, kID, {}));
    const QString sentAs = core::UnescapeIni(FIni->ReadString(kFerlinPrefix + id, kID, {}));
    ids[section] = sentAs.isEmpty() ? id : sentAs;
  }
  return ids;
}

void TSendQueue::Remove(const QString& FormSection, const QString& ID) {
  // ID has to be the calculation ID that AddToSendSpec used in the section name. The
  // "EDEKLARACJE_" section stays; CleanSendQueue erases it separately.
  FIni->EraseSection(FormSection);
  FIni->EraseSection(kFerlinPrefix + ID);
}

QString TSendQueue::States(const QString& ID) {
  return core::UnescapeIni(FIni->ReadString(kEDeklaracjePrefix + ID, u"States"_s, {}));
}

void TSendQueue::CleanSendQueue() {
  for (const QString& section : SectionsStartingWith(kFormPrefix)) {
    const QString id = core::UnescapeIni(FIni->ReadString(section, kID, {}));
    // A section without an ID cannot be tied to any states, so it is left in the queue.
    if (id.isEmpty() || !SendFinished(States(id)))
      continue;
    Remove(section, id);
    FIni->EraseSection(kEDeklaracjePrefix + id);
  }
  // Runs second because the first pass still needs the states. It also takes result sections that
  // no queued document refers to.
  for (const QString& section : SectionsStartingWith(kEDeklaracjePrefix))
    if (ResultsDone(core::UnescapeIni(FIni->ReadString(section, u"States"_s, {}))))
      FIni->EraseSection(section);
}

void TSendQueue::Save() {
  FIni->UpdateFile();
}

QString TSendQueue::Text() {
  return FIni->Text();
}

// Returns a separate list of names, so callers may erase sections while walking it. Ignoring case
// lets "FORM_" find the sections written as "Form_"; "FERLIN_FORM_" does not match, as only the
// start is compared.
QStringList TSendQueue::SectionsStartingWith(const QString& Prefix) {
  platform::TStringList sections;
  FIni->ReadSections(sections);
  QStringList found;
  for (qsizetype i = 0; i < sections.Count(); ++i)
    if (sections.Strings(i).startsWith(Prefix, Qt::CaseInsensitive))
      found << sections.Strings(i);
  return found;
}

}  // namespace blankor::shell
