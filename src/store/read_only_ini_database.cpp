/*
 * Answers reads over a list of files by asking one inner TINIDataBase about each file in turn.
 * Files turns the table name into paths and caches the last list, so the loops below share that
 * state. Typed reads let FileWith pick the file and then have the inner database fetch and convert
 * the value, while section lists are joined from all the files.
 */
#include "store/read_only_ini_database.h"

namespace blankor::store {

TIniDataBaseForReadOnly::TIniDataBaseForReadOnly() : FInner(core::New<core::TINIDataBase>()) {
  // No folder: the table names are full paths.
  FInner->SetMemoryMode(true);
}

const QStringList& TIniDataBaseForReadOnly::Files(const QString& name) {
  // The list is rebuilt only when the name differs from the last one. Callers get a reference to
  // the member, so a call with another name while a loop still walks the list would change it
  // underneath. An empty name matches the initial state and gives no files.
  if (name != FLastName) {
    FLastName = name;
    platform::TStringList lines;
    lines.SetText(name);
    FFileNames.clear();
    // Blank lines are dropped, which lets FileWith return an empty string for "not found" without
    // mistaking it for a path.
    for (qsizetype i = 0; i < lines.Count(); ++i)
      if (!lines.Strings(i).isEmpty())
        FFileNames.append(lines.Strings(i));
  }
  return FFileNames;
}

QString TIniDataBaseForReadOnly::FileWith(const QString& name, const QString& section,
                                          const QString& ident) {
  // Tests for the key and not its value, so list order alone decides: with the key in the second
  // and third files, the second is returned and the third is not asked.
  for (const QString& file : Files(name))
    if (FInner->ValueExists(file, section, ident))
      return file;
  return {};
}

bool TIniDataBaseForReadOnly::Lock(const QString& name) {
  bool locked = true;
  // The call stands left of && so that every file is tried even after one has failed; the other
  // way round, the first failure would skip the rest. False means that at least one file was
  // refused, while others may be locked. An empty list gives true.
  for (const QString& file : Files(name))
    locked = FInner->Lock(file) && locked;
  return locked;
}

bool TIniDataBaseForReadOnly::Unlock(const QString& name) {
  bool unlocked = true;
  // As in Lock, the call comes first, so one failure does not keep the remaining files from being
  // tried.
  for (const QString& file : Files(name))
    unlocked = FInner->Unlock(file) && unlocked;
  return unlocked;
}

QString TIniDataBaseForReadOnly::LockError(const QString& name) {
  QStringList errors;
  for (const QString& file : Files(name))
    if (const QString error = FInner->LockError(file); !error.isEmpty())
      errors.append(error);
  return errors.join(u' ');
}

bool TIniDataBaseForReadOnly::SectionExists(const QString& name, const QString& section) {
  for (const QString& file : Files(name))
    if (FInner->SectionExists(file, section))
      return true;
  return false;
}

bool TIniDataBaseForReadOnly::ValueExists(const QString& name, const QString& section,
                                          const QString& ident) {
  return !FileWith(name, section, ident).isEmpty();
}

QString TIniDataBaseForReadOnly::ReadString(const QString& name, const QString& section,
                                            const QString& ident, const QString& fallback) {
  const QString file = FileWith(name, section, ident);
  return file.isEmpty() ? fallback : FInner->ReadString(file, section, ident, fallback);
}

QChar TIniDataBaseForReadOnly::ReadChar(const QString& name, const QString& section,
                                        const QString& ident, QChar fallback) {
  const QString file = FileWith(name, section, ident);
  return file.isEmpty() ? fallback : FInner->ReadChar(file, section, ident, fallback);
}

int32_t TIniDataBaseForReadOnly::ReadInteger(const QString& name, const QString& section,
                                             const QString& ident, int32_t fallback) {
  // The first file with the key settles it, even if its text is no number: with "abc" in the first
  // file and 5 in the second, the 5 is not looked at.
  const QString file = FileWith(name, section, ident);
  return file.isEmpty() ? fallback : FInner->ReadInteger(file, section, ident, fallback);
}

bool TIniDataBaseForReadOnly::ReadBool(const QString& name, const QString& section,
                                       const QString& ident, bool fallback) {
  const QString file = FileWith(name, section, ident);
  return file.isEmpty() ? fallback : FInner->ReadBool(file, section, ident, fallback);
}

int32_t TIniDataBaseForReadOnly::ReadBinaryStream(const QString& name, const QString& section,
                                                  const QString& ident, QIODevice& value) {
  // Goes by the bytes read and not by FileWith, so a file whose read gives 0 is passed over:
  // results of 0 and then 12 return 12.
  for (const QString& file : Files(name))
    if (const int32_t read = FInner->ReadBinaryStream(file, section, ident, value); read > 0)
      return read;
  return 0;
}

platform::TDateTime TIniDataBaseForReadOnly::ReadDate(const QString& name, const QString& section,
                                                      const QString& ident,
                                                      platform::TDateTime fallback) {
  const QString file = FileWith(name, section, ident);
  return file.isEmpty() ? fallback : FInner->ReadDate(file, section, ident, fallback);
}

platform::TDateTime TIniDataBaseForReadOnly::ReadDateTime(const QString& name,
                                                          const QString& section,
                                                          const QString& ident,
                                                          platform::TDateTime fallback) {
  const QString file = FileWith(name, section, ident);
  return file.isEmpty() ? fallback : FInner->ReadDateTime(file, section, ident, fallback);
}

double TIniDataBaseForReadOnly::ReadFloat(const QString& name, const QString& section,
                                          const QString& ident, double fallback) {
  const QString file = FileWith(name, section, ident);
  return file.isEmpty() ? fallback : FInner->ReadFloat(file, section, ident, fallback);
}

platform::TDateTime TIniDataBaseForReadOnly::ReadTime(const QString& name, const QString& section,
                                                      const QString& ident,
                                                      platform::TDateTime fallback) {
  const QString file = FileWith(name, section, ident);
  return file.isEmpty() ? fallback : FInner->ReadTime(file, section, ident, fallback);
}

void TIniDataBaseForReadOnly::ReadSection(const QString& name, const QString& section,
                                          platform::TStringList& strings) {
  strings.Clear();
  for (const QString& file : Files(name)) {
    // A separate list for each file keeps the names gathered so far even if the inner read clears
    // its target.
    platform::TStringList each;
    FInner->ReadSection(file, section, each);
    strings.AddStrings(each);
  }
}

void TIniDataBaseForReadOnly::ReadSections(const QString& name, platform::TStringList& strings) {
  strings.Clear();
  for (const QString& file : Files(name)) {
    platform::TStringList each;
    // Nothing here filters repeats: a section that two files hold is handed to strings twice.
    FInner->ReadSections(file, each);
    strings.AddStrings(each);
  }
}

void TIniDataBaseForReadOnly::ReadSectionValues(const QString& name, const QString& section,
                                                platform::TStringList& strings) {
  strings.Clear();
  for (const QString& file : Files(name)) {
    platform::TStringList each;
    // A key held by two files hands over a line from each, the first file's first, whereas
    // ReadString gives only the first file's value.
    FInner->ReadSectionValues(file, section, each);
    strings.AddStrings(each);
  }
}

}  // namespace blankor::store
