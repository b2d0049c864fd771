#include "core/ini/fast_mem_ini_file.h"

#include <algorithm>
#include <map>
#include <type_traits>
#include <utility>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "core/ini/fast_string_list.h"
#include "platform/codepage.h"
#include "platform/date_time_text.h"
#include "platform/exceptions.h"
#include "platform/number_conversion.h"
#include "platform/shared_file.h"
#include "platform/text_encoding.h"

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;
using platform::TDateTime;
using platform::TEncoding;
using platform::TFileStamp;
using platform::TStringList;

// Sections in file order, found by name; of equal names the last answers.
template <class Section>
class NamedList {
 public:
  qsizetype Count() const { return static_cast<qsizetype>(sections_.size()); }
  Section& At(qsizetype index) { return sections_[index]; }
  const Section& At(qsizetype index) const { return sections_[index]; }
  auto begin() const { return sections_.begin(); }
  auto end() const { return sections_.end(); }

  qsizetype IndexOf(QStringView name) const {
    return index_.Find(name, Count(),
                       [this](qsizetype i) { return QStringView(sections_[i].name); });
  }
  // The reference holds until the next change of the list.
  Section& Add(Section section) {
    sections_.push_back(std::move(section));
    index_.Added(sections_.back().name, Count() - 1);
    return sections_.back();
  }
  void Delete(qsizetype index) {
    sections_.erase(sections_.begin() + index);
    index_.Invalidate();
  }
  void RemoveAll(QStringView name) {
    std::erase_if(sections_, [name](const Section& section) {
      return QStringView(section.name).compare(name, Qt::CaseInsensitive) == 0;
    });
    index_.Invalidate();
  }
  void Clear() {
    sections_.clear();
    index_.Invalidate();
  }

 private:
  std::vector<Section> sections_;
  TNameIndex index_;
};

enum class TLineKind { Skip, Header, Content };

// Lines are scanned as decoded text or, for files whose delimiters are
// ASCII (UTF-8, the code page), as bytes.
template <class View>
using CharOf = std::conditional_t<std::is_same_v<View, QStringView>, char16_t, char>;

bool IsBlank(QChar c) {
  return c.unicode() <= u' ';
}

bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

template <class View>
View TrimBlanks(View text) {
  static_assert(std::is_same_v<View, QStringView> || std::is_same_v<View, QByteArrayView>);
  while (!text.isEmpty() && IsBlank(text.front()))
    text = text.sliced(1);
  while (!text.isEmpty() && IsBlank(text.back()))
    text.chop(1);
  return text;
}

// Empty lines (after trimming blanks and control characters) and comments
// are skipped; "[" first and "]" last make a header.
template <class View>
TLineKind Judge(View line) {
  using Char = CharOf<View>;
  if (std::all_of(line.begin(), line.end(), [](auto c) { return IsBlank(c); }) ||
      line.front() == Char(';'))
    return TLineKind::Skip;
  return line.front() == Char('[') && line.back() == Char(']') ? TLineKind::Header
                                                               : TLineKind::Content;
}

template <class View>
View HeaderName(View header) {
  return TrimBlanks(header.sliced(1, header.size() - 2));
}

std::vector<QString> ContentLines(QStringView text) {
  std::vector<QString> lines;
  platform::ForEachLine(text, [&](QStringView line, qsizetype, bool) {
    if (Judge(line) != TLineKind::Skip)
      lines.push_back(line.toString());
  });
  return lines;
}

// Bytes scanned as a file's text are in the code page or in UTF-8.
QString DecodeScanned(QByteArrayView bytes, TEncoding encoding) {
  return encoding == TEncoding::Ansi ? platform::FromAnsi(bytes) : QString::fromUtf8(bytes);
}

// A stored section keeps its lines as the file had them, in the scanned
// bytes, and decodes and splits them only when the section is first used;
// an untouched clean section goes back to the file as it came.
struct StoredSection {
  QString name;
  QByteArrayView nameBytes;  // the trimmed name as the file spelled it
  QByteArrayView body;
  TEncoding encoding = TEncoding::UTF8;  // of the bytes: the code page or UTF-8
  bool clean = false;                    // the body is the section's lines, each ended by CR LF
  mutable std::optional<TFastStringList> lines;

  const TFastStringList& Lines() const {
    if (!lines)
      lines.emplace(ContentLines(DecodeScanned(body, encoding)));
    return *lines;
  }
  TFastStringList& Lines() { return const_cast<TFastStringList&>(std::as_const(*this).Lines()); }
};

// A complete copy of a section as it is to be written, with the lines it was
// copied from, so that a merge can tell this instance's changes from those
// another process made to the section meanwhile. Without a base the copy
// replaces the section whole.
struct PendingSection {
  QString name;
  TFastStringList lines;
  std::optional<TFastStringList> base;

  const TFastStringList& Lines() const { return lines; }
};

// What one file holds, shared by the instances of that file in the process.
struct IniContent {
  std::optional<QByteArray> bytes;  // the file as last read or written; none: no file
  QByteArray scanned;  // what the stored sections point into: the file's own bytes when
                       // its delimiters are ASCII, else the file in UTF-8
  NamedList<StoredSection> sections;
  TFileStamp stamp;                   // the file's stamp when `bytes` were taken
  bool known = false;                 // sections and bytes hold what the file holds
  std::optional<TEncoding> encoding;  // shown by the file's byte-order mark
};

std::map<QString, std::weak_ptr<IniContent>>& SharedContents() {
  static std::map<QString, std::weak_ptr<IniContent>> contents;
  return contents;
}

std::shared_ptr<IniContent> ShareContent(const QString& path) {
  std::weak_ptr<IniContent>& slot = SharedContents()[path];
  std::shared_ptr<IniContent> content = slot.lock();
  if (!content) {
    content = std::make_shared<IniContent>();
    slot = content;
  }
  return content;
}

void ReleaseContent(std::shared_ptr<IniContent>& content, const QString& path) {
  content.reset();
  const auto found = SharedContents().find(path);
  if (found != SharedContents().end() && found->second.expired())
    SharedContents().erase(found);
}

std::vector<const TFastMemIniFile*>& OpenIniFiles() {
  static std::vector<const TFastMemIniFile*> files;
  return files;
}

std::vector<TUnsavedIniChanges>& UnsavedChanges() {
  static std::vector<TUnsavedIniChanges> changes;
  return changes;
}

QString Absolute(const QString& fileName) {
  return QFileInfo(fileName).absoluteFilePath();
}

// Lines of a list are judged on their raw text as at a load, or on their
// trimmed text as in a pending-changes file; content lines stay untrimmed.
// Lines before the first header are dropped.
template <class OnHeader, class OnLine>
void ParseLines(const TStringList& lines, bool judgeTrimmed, OnHeader onHeader, OnLine onLine) {
  bool inSection = false;
  for (qsizetype i = 0; i < lines.Count(); ++i) {
    const QString& line = lines.Strings(i);
    const QStringView judged = judgeTrimmed ? TrimBlanks(QStringView(line)) : QStringView(line);
    switch (Judge(judged)) {
      case TLineKind::Skip:
        break;
      case TLineKind::Header:
        onHeader(HeaderName(judged).toString());
        inSection = true;
        break;
      case TLineKind::Content:
        if (inSection)
          onLine(line);
        break;
    }
  }
}

TStringList LinesOf(const QString& text) {
  TStringList lines;
  lines.SetText(text);
  return lines;
}

const QByteArrayView kUtf8Mark("\xEF\xBB\xBF");

// An untouched clean section is copied as it came when its bytes are in the
// encoding the file is built in.
bool IsVerbatim(const StoredSection& section, TEncoding working) {
  return !section.lines && section.clean && section.encoding == working;
}

// The file layout: a header, the lines, an empty line, CR LF after each.
// Built in the code page or in UTF-8, whose delimiters are ASCII, so that
// untouched sections are copied as they came, every piece once into a buffer
// of the final size; UTF-16 is made from UTF-8.
template <class Section>
QByteArray FileBytes(const NamedList<Section>& sections, TEncoding encoding, bool writeMark) {
  const TEncoding working = encoding == TEncoding::Ansi ? TEncoding::Ansi : TEncoding::UTF8;
  std::vector<QByteArrayView> pieces;
  std::vector<QByteArray> encoded;  // sections made anew, reserved so that no view moves
  encoded.reserve(static_cast<std::size_t>(sections.Count()));
  if (writeMark && encoding == TEncoding::UTF8)
    pieces.push_back(kUtf8Mark);
  QString text;
  for (const Section& section : sections) {
    if constexpr (std::is_same_v<Section, StoredSection>)
      if (IsVerbatim(section, working)) {
        pieces.insert(pieces.end(), {"[", section.nameBytes, "]\r\n", section.body, "\r\n"});
        continue;
      }
    text = u'[' + section.name + u"]\r\n"_s;
    const TFastStringList& lines = section.Lines();
    for (qsizetype i = 0; i < lines.Count(); ++i)
      text += lines.Strings(i) + u"\r\n"_s;
    text += u"\r\n"_s;
    encoded.push_back(working == TEncoding::Ansi ? platform::ToAnsi(text) : text.toUtf8());
    pieces.push_back(encoded.back());
  }
  qsizetype size = 0;
  for (const QByteArrayView piece : pieces)
    size += piece.size();
  QByteArray bytes(size, Qt::Uninitialized);
  char* out = bytes.data();
  for (const QByteArrayView piece : pieces)
    out = std::copy(piece.begin(), piece.end(), out);
  return working == encoding ? bytes
                             : platform::EncodeText(QString::fromUtf8(bytes), encoding, writeMark);
}

template <class Section>
void AppendFileLines(TStringList& list, const NamedList<Section>& sections) {
  list.BeginUpdate();
  list.Clear();
  for (const Section& section : sections) {
    list.Add(u'[' + section.name + u']');
    const TFastStringList& lines = section.Lines();
    for (qsizetype i = 0; i < lines.Count(); ++i)
      list.Add(lines.Strings(i));
    list.Add(QString());
  }
  list.EndUpdate();
}

// One scan over the file finds the sections; their lines are taken later.
void Parse(IniContent& content, const QByteArray& bytes) {
  const TEncoding encoding = platform::EncodingOfMark(bytes);
  content.sections.Clear();
  TEncoding scannedEncoding = encoding;
  qsizetype start = 0;
  if (encoding == TEncoding::Ansi || encoding == TEncoding::UTF8) {
    content.scanned = bytes;
    start = encoding == TEncoding::UTF8 ? kUtf8Mark.size() : 0;
  } else {
    content.scanned = platform::DecodeText(bytes, encoding).toUtf8();
    scannedEncoding = TEncoding::UTF8;
  }
  const QByteArrayView text = QByteArrayView(content.scanned).sliced(start);
  qsizetype current = -1;
  qsizetype bodyStart = 0;
  bool gap = false;
  platform::ForEachLine(text, [&](QByteArrayView line, qsizetype next, bool crlf) {
    switch (Judge(line)) {
      case TLineKind::Skip:
        gap = true;
        break;
      case TLineKind::Header: {
        const QByteArrayView name = HeaderName(line);
        content.sections.Add({DecodeScanned(name, scannedEncoding),
                              name,
                              text.sliced(next, 0),
                              scannedEncoding,
                              true,
                              {}});
        current = content.sections.Count() - 1;
        bodyStart = next;
        gap = false;
        break;
      }
      case TLineKind::Content:
        if (current < 0)
          break;
        StoredSection& section = content.sections.At(current);
        section.clean = section.clean && crlf && !gap;
        section.body = text.sliced(bodyStart, next - bodyStart);
        gap = false;
        break;
    }
  });
  content.encoding = encoding;
  content.bytes = bytes;
}

// Brings the content up to the file as it is now, parsing only when the bytes
// differ. False when the file exists but cannot be read.
bool Reload(IniContent& content, const QString& path) {
  const TFileStamp stamp = platform::FileStamp(path);
  QByteArray bytes;
  switch (platform::ReadWholeFile(path, bytes)) {
    case platform::TFileRead::Failed:
      content.known = false;
      return false;
    case platform::TFileRead::Missing:
      if (!content.known || content.bytes) {
        content.sections.Clear();
        content.bytes.reset();
      }
      break;
    case platform::TFileRead::Read:
      if (!content.known || content.bytes != bytes)
        Parse(content, bytes);
      break;
  }
  content.stamp = stamp;
  content.known = true;
  return true;
}

// Lays the keys this instance changed (from `base` to `mine`) over a section
// that another writer changed too; the other keys keep that writer's lines.
void MergeKeys(TFastStringList& current, const TFastStringList& base, const TFastStringList& mine) {
  QStringList names;
  QSet<QString> seen;
  for (const TFastStringList* lines : {&mine, &base})
    for (qsizetype i = 0; i < lines->Count(); ++i)
      if (const QString key = lines->Names(i).toString().toCaseFolded(); !seen.contains(key)) {
        seen.insert(key);
        names.append(lines->Names(i).toString());
      }
  for (const QString& name : names) {
    const qsizetype was = base.IndexOfName(name);
    const qsizetype now = mine.IndexOfName(name);
    if (was < 0 ? now < 0 : now >= 0 && base.Strings(was) == mine.Strings(now))
      continue;
    if (now < 0) {
      for (qsizetype i = current.IndexOfName(name); i >= 0; i = current.IndexOfName(name))
        current.Delete(i);
    } else if (const qsizetype at = current.IndexOfName(name); at >= 0) {
      current.SetStrings(at, mine.Strings(now));
    } else {
      current.Add(mine.Strings(now));
    }
  }
}

platform::Exception LockedError(const QString& fileName) {
  return platform::Exception(
      u"Nie można zapisać pliku \"%1\" ponieważ jest zablokowany!"_s.arg(fileName));
}

}  // namespace

const platform::TFormatSettings& IniFormatSettings() {
  static const platform::TFormatSettings settings = [] {
    platform::TFormatSettings ini;
    ini.CurrencyFormat = 0;
    ini.NegCurrFormat = 0;
    ini.ThousandSeparator = QChar();
    ini.DecimalSeparator = u'.';
    ini.CurrencyDecimals = 3;
    ini.DateSeparator = u'-';
    ini.TimeSeparator = u':';
    ini.ListSeparator = QChar();
    ini.CurrencyString.clear();
    ini.ShortDateFormat = u"dd-MM-yyyy"_s;
    ini.LongDateFormat.clear();
    ini.ShortTimeFormat = u"hh:mm:ss"_s;
    ini.LongTimeFormat = u"hh:mm:ss"_s;
    ini.TwoDigitYearCenturyWindow = 0;
    return ini;
  }();
  return settings;
}

struct TFastMemIniFile::Private {
  QString newFileName;
  QString path;  // the current file name made absolute
  std::shared_ptr<IniContent> content;
  NamedList<PendingSection> pending;
  QStringList erased;  // applied before the pending sections, kept until written
  QSet<QString> erasedKeys;
  platform::TFormatSettings settings = IniFormatSettings();
  bool memoryMode = false;
  bool noWriteBOM = false;
  std::optional<TEncoding> encoding;
  TFileStamp stamp;
  std::unique_ptr<platform::TFileWriteLock> lock;
  bool locked = false;   // by Lock, until Unlock
  bool renamed = false;  // the content goes whole to the new name

  bool IsErased(const QString& section) const {
    return erasedKeys.contains(section.toCaseFolded());
  }
  void AddErased(const QString& section) {
    if (!IsErased(section)) {
      erased.append(section);
      erasedKeys.insert(section.toCaseFolded());
    }
  }

  std::optional<TEncoding> Encoding() const { return encoding ? encoding : content->encoding; }
  template <class Section>
  QByteArray Encoded(const NamedList<Section>& sections) const {
    return FileBytes(sections, Encoding().value_or(TEncoding::Ansi), !noWriteBOM);
  }

  void LoadValues() {
    if (!content->known || platform::FileStamp(path) != content->stamp)
      Reload(*content, path);
    stamp = platform::FileStamp(path);
  }

  // The lines that reads of the section see, or null.
  const TFastStringList* SectionLines(const QString& section) const {
    if (const qsizetype i = pending.IndexOf(section); i >= 0)
      return &pending.At(i).lines;
    if (IsErased(section))
      return nullptr;
    const qsizetype i = content->sections.IndexOf(section);
    return i >= 0 ? &content->sections.At(i).Lines() : nullptr;
  }

  TFastStringList& PendingCopy(const QString& section) {
    if (const qsizetype i = pending.IndexOf(section); i >= 0)
      return pending.At(i).lines;
    TFastStringList lines;
    if (!IsErased(section))
      if (const qsizetype i = content->sections.IndexOf(section); i >= 0)
        lines = content->sections.At(i).Lines();
    return pending.Add({section, lines, lines}).lines;
  }

  // The pending section of each header, replacing the lines of an earlier
  // header of the same name, so that what is read is what is written.
  void ParsePending(const TStringList& lines, bool judgeTrimmed) {
    ParseSections(pending, lines, judgeTrimmed);
  }

  static void ParseSections(NamedList<PendingSection>& into, const TStringList& lines,
                            bool judgeTrimmed) {
    qsizetype current = -1;
    ParseLines(
        lines, judgeTrimmed,
        [&](const QString& name) {
          current = into.IndexOf(name);
          if (current >= 0) {
            into.At(current).lines.Clear();
          } else {
            into.Add({name, {}, std::nullopt});
            current = into.Count() - 1;
          }
        },
        [&](const QString& line) { into.At(current).lines.Add(line); });
  }

  // The lines the pending sections were copied from, as sections of a file.
  NamedList<PendingSection> Bases() const {
    NamedList<PendingSection> bases;
    for (const PendingSection& section : pending)
      if (section.base)
        bases.Add({section.name, *section.base, std::nullopt});
    return bases;
  }

  void AttachBases(const TStringList& lines) {
    NamedList<PendingSection> bases;
    ParseSections(bases, lines, true);
    for (const PendingSection& base : bases)
      if (const qsizetype i = pending.IndexOf(base.name); i >= 0)
        pending.At(i).base = base.lines;
  }

  std::optional<TStringList> FileLines(const QString& fileName) const {
    QByteArray bytes;
    if (platform::ReadWholeFile(fileName, bytes) != platform::TFileRead::Read)
      return std::nullopt;
    return LinesOf(
        platform::DecodeText(bytes, Encoding().value_or(platform::EncodingOfMark(bytes))));
  }

  void ApplyChanges(IniContent& target) const {
    for (const QString& name : erased)
      target.sections.RemoveAll(name);
    for (const PendingSection& section : pending) {
      const qsizetype i = target.sections.IndexOf(section.name);
      if (i < 0) {
        target.sections.Add({section.name, {}, {}, TEncoding::UTF8, false, section.lines});
        continue;
      }
      TFastStringList& current = target.sections.At(i).Lines();
      if (current == section.lines)
        continue;
      if (!section.base || current == *section.base)
        current = section.lines;
      else
        MergeKeys(current, *section.base, section.lines);
    }
  }

  bool AcquireLock() {
    if (!lock)
      lock = std::make_unique<platform::TFileWriteLock>(path);
    return lock->Acquire();
  }
  void ReleaseUnlessLocked() {
    if (!locked)
      lock.reset();
  }
};

TFastMemIniFile::TFastMemIniFile(const QString& fileName, bool noWriteBOM,
                                 std::optional<TEncoding> encoding)
    : TCustomIniFile(fileName), d_(std::make_unique<Private>()) {
  OpenIniFiles().push_back(this);
  d_->path = Absolute(fileName);
  d_->content = ShareContent(d_->path);
  d_->noWriteBOM = noWriteBOM;
  d_->encoding = encoding || !noWriteBOM ? encoding : TEncoding::UTF8;
  d_->LoadValues();
}

TFastMemIniFile::~TFastMemIniFile() {
  QString error;
  try {
    UpdateFile();
  } catch (const platform::Exception& e) {
    error = e.Message();
  } catch (const std::exception& e) {
    error = QString::fromUtf8(e.what());
  } catch (...) {
    error = u"?"_s;
  }
  if (Modified() && !d_->memoryMode) {
    TUnsavedIniChanges changes{FileName(), d_->erased, {}, error};
    GetStringsNew(changes.pendingSections);
    qWarning().noquote() << "INI changes kept for recovery:" << changes.fileName << error;
    UnsavedChanges().push_back(std::move(changes));
  }
  d_->lock.reset();
  ReleaseContent(d_->content, d_->path);
  std::erase(OpenIniFiles(), this);
}

QString TFastMemIniFile::FileName() const {
  return d_->newFileName.isEmpty() ? TCustomIniFile::FileName() : d_->newFileName;
}

QString TFastMemIniFile::ReadString(const QString& section, const QString& ident,
                                    const QString& fallback) {
  const TFastStringList* lines = d_->SectionLines(section);
  const qsizetype i = lines != nullptr ? lines->IndexOfName(ident) : -1;
  return i >= 0 ? lines->Values(i).toString() : fallback;
}

void TFastMemIniFile::WriteString(const QString& section, const QString& ident,
                                  const QString& value) {
  if (d_->IsErased(section))
    UpdateSections();
  TFastStringList& lines = d_->PendingCopy(section);
  const QString line = ident + u'=' + value;
  if (const qsizetype i = lines.IndexOfName(ident); i >= 0)
    lines.SetStrings(i, line);
  else
    lines.Add(line);
}

TDateTime TFastMemIniFile::ReadDate(const QString& section, const QString& name,
                                    TDateTime fallback) {
  TDateTime value = 0;
  const QString text = ReadString(section, name, QString());
  return !text.isEmpty() && platform::TryStrToDate(text, value, d_->settings) ? value : fallback;
}

TDateTime TFastMemIniFile::ReadDateTime(const QString& section, const QString& name,
                                        TDateTime fallback) {
  TDateTime value = 0;
  const QString text = ReadString(section, name, QString());
  return !text.isEmpty() && platform::TryStrToDateTime(text, value, d_->settings) ? value
                                                                                  : fallback;
}

double TFastMemIniFile::ReadFloat(const QString& section, const QString& name, double fallback) {
  platform::Extended value = 0;
  const QString text = ReadString(section, name, QString());
  return !text.isEmpty() && platform::TryStrToFloat(text, value, d_->settings)
             ? static_cast<double>(value)
             : fallback;
}

TDateTime TFastMemIniFile::ReadTime(const QString& section, const QString& name,
                                    TDateTime fallback) {
  TDateTime value = 0;
  const QString text = ReadString(section, name, QString());
  return !text.isEmpty() && platform::TryStrToTime(text, value, d_->settings) ? value : fallback;
}

void TFastMemIniFile::WriteDate(const QString& section, const QString& name, TDateTime value) {
  WriteString(section, name, platform::DateToStr(value, d_->settings));
}

void TFastMemIniFile::WriteDateTime(const QString& section, const QString& name, TDateTime value) {
  WriteString(section, name, platform::DateTimeToStr(value, d_->settings));
}

void TFastMemIniFile::WriteFloat(const QString& section, const QString& name, double value) {
  WriteString(section, name, platform::FloatToStr(value, d_->settings));
}

void TFastMemIniFile::WriteTime(const QString& section, const QString& name, TDateTime value) {
  WriteString(section, name, platform::TimeToStr(value, d_->settings));
}

void TFastMemIniFile::ReadSection(const QString& section, TStringList& strings) {
  strings.BeginUpdate();
  strings.Clear();
  if (const TFastStringList* lines = d_->SectionLines(section))
    for (qsizetype i = 0; i < lines->Count(); ++i)
      strings.Add(lines->Names(i).toString());
  strings.EndUpdate();
}

void TFastMemIniFile::ReadSections(TStringList& strings) {
  strings.BeginUpdate();
  strings.Clear();
  QSet<QString> listed;
  for (const StoredSection& section : d_->content->sections)
    if (!d_->IsErased(section.name)) {
      strings.Add(section.name);
      listed.insert(section.name.toCaseFolded());
    }
  for (const PendingSection& section : d_->pending)
    if (!listed.contains(section.name.toCaseFolded())) {
      strings.Add(section.name);
      listed.insert(section.name.toCaseFolded());
    }
  strings.EndUpdate();
}

void TFastMemIniFile::ReadSectionValues(const QString& section, TStringList& strings) {
  strings.BeginUpdate();
  strings.Clear();
  if (const TFastStringList* lines = d_->SectionLines(section))
    for (qsizetype i = 0; i < lines->Count(); ++i)
      strings.Add(lines->Strings(i));
  strings.EndUpdate();
}

void TFastMemIniFile::EraseSection(const QString& section) {
  if (const qsizetype i = d_->pending.IndexOf(section); i >= 0)
    d_->pending.Delete(i);
  d_->AddErased(section);
}

void TFastMemIniFile::DeleteKey(const QString& section, const QString& ident) {
  if (d_->SectionLines(section) == nullptr)
    return;
  TFastStringList& lines = d_->PendingCopy(section);
  if (const qsizetype i = lines.IndexOfName(ident); i >= 0)
    lines.Delete(i);
}

void TFastMemIniFile::UpdateFile() {
  if (!Modified() || d_->memoryMode)
    return;
  if (!d_->AcquireLock())
    throw LockedError(FileName());
  struct LockScope {
    Private& d;
    ~LockScope() { d.ReleaseUnlessLocked(); }
  } scope{*d_};
  IniContent& content = *d_->content;
  // Under the lock the file is read again whatever its stamp says, so the
  // merge starts from what is on disk now.
  if (!d_->renamed && !Reload(content, d_->path))
    throw LockedError(FileName());
  d_->ApplyChanges(content);
  const QByteArray bytes = d_->Encoded(content.sections);
  const bool empty = content.sections.Count() == 0;
  const bool written = empty ? !QFile::exists(d_->path) || QFile::remove(d_->path)
                             : platform::ReplaceFile(d_->path, bytes);
  if (!written) {
    content.known = false;  // memory holds the merge, the file does not
    throw LockedError(FileName());
  }
  content.bytes = empty ? std::nullopt : std::optional<QByteArray>(bytes);
  content.stamp = platform::FileStamp(d_->path);
  content.known = true;
  d_->stamp = content.stamp;
  d_->renamed = false;
  ClearNew();
}

void TFastMemIniFile::WriteSectionValues(const QString& section, const TStringList& strings) {
  if (d_->IsErased(section))
    UpdateSections();
  TFastStringList& lines = d_->PendingCopy(section);
  lines.Clear();
  for (qsizetype i = 0; i < strings.Count(); ++i) {
    const QString& line = strings.Strings(i);
    if (const qsizetype at = lines.IndexOfName(TFastStringList::NameOf(line)); at >= 0)
      lines.SetStrings(at, line);
    else
      lines.Add(line);
  }
}

void TFastMemIniFile::RenameSection(const QString& oldName, const QString& newName) {
  TStringList lines;
  ReadSectionValues(oldName, lines);
  // Erasing first keeps the lines when the new name differs only in case.
  EraseSection(oldName);
  if (!newName.isEmpty())
    WriteSectionValues(newName, lines);
}

bool TFastMemIniFile::UpdateSections() {
  if (!d_->renamed && platform::FileStamp(d_->path) != d_->stamp)
    d_->LoadValues();
  d_->ApplyChanges(*d_->content);
  return true;
}

bool TFastMemIniFile::Refresh() {
  if (platform::FileStamp(d_->path) == d_->stamp)
    return false;
  UpdateSections();
  return true;
}

bool TFastMemIniFile::Lock() {
  if (d_->locked)
    return true;
  d_->locked = d_->AcquireLock();
  return d_->locked;
}

bool TFastMemIniFile::Unlock() {
  if (!d_->locked)
    return false;
  d_->locked = false;
  d_->lock.reset();
  return true;
}

bool TFastMemIniFile::Locked() const {
  return d_->locked;
}

bool TFastMemIniFile::Modified() const {
  return d_->pending.Count() > 0 || !d_->erased.isEmpty();
}

void TFastMemIniFile::Clear() {
  d_->content->sections.Clear();
  d_->content->known = false;
}

void TFastMemIniFile::ClearNew() {
  d_->pending.Clear();
  d_->erased.clear();
  d_->erasedKeys.clear();
}

void TFastMemIniFile::GetStrings(TStringList& list) const {
  AppendFileLines(list, d_->content->sections);
}

void TFastMemIniFile::GetStringsNew(TStringList& list) const {
  AppendFileLines(list, d_->pending);
}

void TFastMemIniFile::SetStrings(const TStringList& list) {
  ClearNew();
  for (const StoredSection& section : d_->content->sections)
    d_->AddErased(section.name);
  d_->ParsePending(list, false);
}

void TFastMemIniFile::SetStringsNew(const TStringList& list) {
  d_->pending.Clear();
  d_->ParsePending(list, true);
}

QString PendingBasesFileName(const QString& fileName) {
  return fileName + u".base"_s;
}

// The bases go beside the pending sections, so that whoever writes them back
// later lays only this instance's changes over what the file holds by then.
// They are written first: pending lines never stand beside older bases.
bool TFastMemIniFile::UpdateFileNew(const QString& fileName) {
  if (d_->memoryMode)
    return true;
  if (!QDir().mkpath(QFileInfo(fileName).absolutePath()))
    return false;
  const QString basesName = PendingBasesFileName(fileName);
  const NamedList<PendingSection> bases = d_->Bases();
  const bool basesWritten = bases.Count() == 0
                                ? !QFile::exists(basesName) || QFile::remove(basesName)
                                : platform::ReplaceFile(basesName, d_->Encoded(bases));
  if (!basesWritten || !platform::ReplaceFile(fileName, d_->Encoded(d_->pending)))
    return false;
  d_->stamp = platform::FileStamp(d_->path);
  return true;
}

void TFastMemIniFile::LoadValuesNew(const QString& fileName) {
  const std::optional<TStringList> lines = d_->FileLines(fileName);
  if (!lines)
    return;
  SetStringsNew(*lines);
  if (const std::optional<TStringList> bases = d_->FileLines(PendingBasesFileName(fileName)))
    d_->AttachBases(*bases);
}

void TFastMemIniFile::Rename(const QString& newFileName) {
  auto copy = std::make_shared<IniContent>(*d_->content);
  ReleaseContent(d_->content, d_->path);
  d_->content = std::move(copy);
  d_->newFileName = newFileName;
  d_->path = Absolute(newFileName);
  d_->lock.reset();
  d_->locked = false;
  d_->renamed = true;
}

QString TFastMemIniFile::Text() {
  TStringList sections;
  ReadSections(sections);
  QString text;
  TStringList values;
  for (qsizetype i = 0; i < sections.Count(); ++i) {
    text += u'[' + sections.Strings(i) + u"]\r\n"_s;
    ReadSectionValues(sections.Strings(i), values);
    for (qsizetype j = 0; j < values.Count(); ++j)
      text += values.Strings(j) + u"\r\n"_s;
  }
  return text;
}

void TFastMemIniFile::SetText(const QString& text) {
  SetStrings(LinesOf(text));
}

const platform::TFormatSettings& TFastMemIniFile::FormatSettings() const {
  return d_->settings;
}

void TFastMemIniFile::SetFormatSettings(const platform::TFormatSettings& settings) {
  d_->settings = settings;
}

bool TFastMemIniFile::MemoryMode() const {
  return d_->memoryMode;
}

void TFastMemIniFile::SetMemoryMode(bool memoryMode) {
  d_->memoryMode = memoryMode;
}

std::optional<TEncoding> TFastMemIniFile::Encoding() const {
  return d_->Encoding();
}

void TFastMemIniFile::SetEncoding(std::optional<TEncoding> encoding) {
  d_->encoding = encoding;
}

std::vector<TUnsavedIniChanges> TakeUnsavedIniChanges() {
  return std::exchange(UnsavedChanges(), {});
}

void ShutDownIniFiles() {
  QString message = u"Pozostały otwarte pliki INI !\r\n"_s;
  for (const TFastMemIniFile* file : OpenIniFiles())
    message += file->FileName() + u"\r\n"_s;
  platform::Assert(OpenIniFiles().empty(), u"UKemoINIFiles", message);
}

}  // namespace blankor::core
