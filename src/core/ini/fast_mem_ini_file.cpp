#include "core/ini/fast_mem_ini_file.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <type_traits>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QSet>

#include "core/app/guarded_connect.h"
#include "core/app/message_boxes.h"
#include "core/files/answering_write.h"
#include "core/files/file_faults.h"
#include "core/ini/fast_string_list.h"
#include "core/ini/ini_escape.h"
#include "platform/case_folding.h"
#include "platform/codepage.h"
#include "platform/date_time_text.h"
#include "platform/exceptions.h"
#include "platform/heap_policy.h"
#include "platform/message_box.h"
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
  // Before the last section, which moves one place on; the index follows
  // the two without being built again.
  Section& AddBeforeLast(Section section) {
    Section last = std::move(sections_.back());
    sections_.back() = std::move(section);
    Add(std::move(last));
    index_.Added(sections_[sections_.size() - 2].name, Count() - 2);
    return sections_[sections_.size() - 2];
  }
  void MoveToEnd(qsizetype index) {
    std::rotate(sections_.begin() + index, sections_.begin() + index + 1, sections_.end());
    index_.Invalidate();
  }
  void Delete(qsizetype index) {
    sections_.erase(sections_.begin() + index);
    index_.Invalidate();
  }
  // Every section of each name, in one pass over the sections.
  template <class Named>
  void RemoveAllOf(const NamedList<Named>& names) {
    if (names.Count() == 0)
      return;
    QSet<platform::TNoCaseName> gone;
    gone.reserve(names.Count());
    for (const Named& named : names)
      gone.insert(platform::TNoCaseName(named.name));
    std::erase_if(sections_, [&gone](const Section& section) {
      return gone.contains(platform::TNoCaseName(section.name));
    });
    index_.Invalidate();
  }
  void Clear() {
    sections_.clear();
    index_.Invalidate();
  }
  void Reserve(qsizetype count) { sections_.reserve(static_cast<std::size_t>(count)); }

 private:
  std::vector<Section> sections_;
  TNameIndex index_;
};

// A line break never starts a line of the file: a text that holds one is
// kept as the store keeps its values.
QString OnOneLine(const QString& text) {
  return BreaksALine(text) ? EscapeIniValue(text) : text;
}

enum class TLineKind { Skip, Header, Content };

bool IsBlank(QChar c) {
  return c.unicode() <= u' ';
}

QStringView TrimBlanks(QStringView text) {
  while (!text.isEmpty() && IsBlank(text.front()))
    text = text.sliced(1);
  while (!text.isEmpty() && IsBlank(text.back()))
    text.chop(1);
  return text;
}

// Empty lines (after trimming blanks and control characters) and comments
// are skipped; "[" first and "]" last make a header. Inline: it judges every
// line of a file.
inline TLineKind Judge(QStringView line) {
  // Most lines start with a letter: only a blank first one needs the whole line looked at.
  if (line.isEmpty() || IsBlank(line.front()))
    return std::all_of(line.begin(), line.end(), IsBlank) ? TLineKind::Skip : TLineKind::Content;
  if (line.front() == u';')
    return TLineKind::Skip;
  return line.front() == u'[' && line.back() == u']' ? TLineKind::Header : TLineKind::Content;
}

QStringView HeaderName(QStringView header) {
  return TrimBlanks(header.sliced(1, header.size() - 2));
}

// Where a section's bytes stand in the file as last written.
struct TWrittenPlace {
  qsizetype at = -1;  // none
  qsizetype size = 0;
};

// A stored section read from the file keeps its name and lines as places in
// the file's text, which the content holds; an untouched clean one goes back
// to the file as it came.
struct StoredSection {
  QStringView name;  // in the file's text, or in `ownName`
  QString ownName;   // of a section that a merge added
  TFastStringList lines;
  bool clean = false;  // read from the file, each line ended by CR LF, no line between them
  // In the content's bytes, while it is written as it stands there; dropped by a change.
  TWrittenPlace written;

  static StoredSection Added(const QString& name, TFastStringList lines) {
    StoredSection section{{}, name, std::move(lines), false, {}};
    section.name = section.ownName;
    return section;
  }

  const TFastStringList& Lines() const { return lines; }
  TFastStringList& LinesToChange() {
    clean = false;
    written = {};
    return lines;
  }
  // The section's lines with their line ends, as the file had them.
  std::optional<QStringView> Verbatim() const {
    if (!clean)
      return std::nullopt;
    if (lines.Count() == 0)
      return QStringView();
    const QStringView first = lines.Strings(0);
    const QStringView last = lines.Strings(lines.Count() - 1);
    return QStringView(first.data(), last.data() + last.size() + 2);
  }
};

struct ErasedSection {
  QString name;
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
  std::optional<QByteArray> bytes;          // the file as last read or written; none: no file
  std::shared_ptr<TSharedLines> fileLines;  // of `bytes`, which the stored sections point into
  NamedList<StoredSection> sections;
  TFileStamp stamp;                   // the file's stamp when `bytes` were taken
  bool known = false;                 // sections and bytes hold what the file holds
  std::optional<TEncoding> encoding;  // shown by the file's byte-order mark
  // The encoding of `bytes` when this process wrote them and the sections
  // know their places in them; none after a read.
  std::optional<TEncoding> writtenAs;
  // The file is not an INI text (binary, cut, in an encoding its mark does
  // not show): the sections hold only what could be read from it.
  bool damaged = false;
  // Damaged by a cut: the sections hold the whole file as last seen.
  bool cut = false;
  // The section that every write of the file ends with, or none: a file
  // last seen whole that no longer ends with it was cut.
  QString closing;
  QString setAsideAs;       // the name the damaged file was kept under
  uint64_t generation = 0;  // counts every look at the file and change of the sections
  // Of those, the reads of the file's bytes and the merges of each instance.
  uint64_t fileReads = 0;
  uint64_t merges = 0;
  // UpdateFile waits for its bytes to reach the disk; what runs meanwhile
  // neither saves nor reads the file again.
  bool writing = false;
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

// Encodes a file's text a run of whole lines at a time, so that a large file
// never stands in memory a second time as one text (a fresh block of the
// heap for each save, twice the size of the file).
class TChunkedEncoder {
 public:
  TChunkedEncoder(TEncoding encoding, bool writeMark, qsizetype sizeHint)
      : encoding_(encoding), bytes_(platform::EncodeText(QStringView(), encoding, writeMark)) {
    bytes_.reserve(sizeHint);
    // A large file's bytes go into a fresh mapping at every save.
    platform::PopulateForWriting(bytes_.data(), static_cast<std::size_t>(bytes_.capacity()));
    chunk_.reserve(kChunkSize + kChunkSize / 4);
  }
  void Append(QStringView text) { chunk_ += text; }
  // After a line's end: a character split between two runs would not encode.
  void LineDone() {
    if (chunk_.size() >= kChunkSize)
      Flush();
  }
  QByteArray Take() {
    Flush();
    return std::move(bytes_);
  }
  // Bytes encoded already, after what was appended so far.
  void AppendEncoded(QByteArrayView bytes) {
    Flush();
    bytes_ += bytes;
  }
  // The size of what was appended so far, when the last append was encoded.
  qsizetype EncodedSize() const { return bytes_.size(); }

 private:
  static constexpr qsizetype kChunkSize = 64 * 1024;
  // Stored sections come encoded already, most with no text between them.
  void Flush() {
    if (chunk_.isEmpty())
      return;
    bytes_ += platform::EncodeText(chunk_, encoding_, false);
    chunk_.resize(0);
  }

  TEncoding encoding_;
  QByteArray bytes_;
  QString chunk_;
};

// The file layout: a header, the lines, an empty line, CR LF after each;
// untouched clean sections are copied as they came.
template <class Output, class Section>
void AppendSection(Output& out, const Section& section) {
  out.Append(u"[");
  out.Append(section.name);
  out.Append(u"]\r\n");
  std::optional<QStringView> verbatim;
  if constexpr (std::is_same_v<Section, StoredSection>)
    verbatim = section.Verbatim();
  if (verbatim) {
    // It ends at a line's end: copied whole, not line by line.
    out.Append(*verbatim);
    out.LineDone();
  } else {
    const TFastStringList& lines = section.Lines();
    for (qsizetype i = 0; i < lines.Count(); ++i) {
      out.Append(lines.Strings(i));
      out.Append(u"\r\n");
      out.LineDone();
    }
  }
  out.Append(u"\r\n");
}

// One section's text, encoded at once.
class TSectionEncoder {
 public:
  void Append(QStringView text) { text_ += text; }
  void LineDone() {}
  QByteArray Take(TEncoding encoding) const { return platform::EncodeText(text_, encoding, false); }

 private:
  QString text_;
};

template <class Section>
QByteArray FileBytes(const NamedList<Section>& sections, TEncoding encoding, bool writeMark,
                     qsizetype sizeHint) {
  TChunkedEncoder out(encoding, writeMark, sizeHint);
  for (const Section& section : sections)
    AppendSection(out, section);
  return out.Take();
}

// The stored sections as a file; each section learns its place in it. A
// section unchanged since the last write is copied from the bytes written then
// (`written`, null when they are in another encoding), neighbours there in
// one run, so that a save that changed a few sections encodes only those.
QByteArray StoredFileBytes(NamedList<StoredSection>& sections, TEncoding encoding, bool writeMark,
                           qsizetype sizeHint, const QByteArray* written) {
  TChunkedEncoder out(encoding, writeMark, sizeHint);
  TWrittenPlace run;  // of `written`, not yet appended
  const auto appendRun = [&] {
    if (run.at >= 0)
      out.AppendEncoded(QByteArrayView(*written).sliced(run.at, run.size));
    run = {};
  };
  qsizetype next = out.EncodedSize();  // where the next section starts
  for (qsizetype i = 0; i < sections.Count(); ++i) {
    StoredSection& section = sections.At(i);
    const TWrittenPlace was = section.written;
    qsizetype size = 0;
    if (written != nullptr && was.at >= 0 && was.at + was.size <= written->size()) {
      if (run.at >= 0 && run.at + run.size == was.at) {
        run.size += was.size;
      } else {
        appendRun();
        run = was;
      }
      size = was.size;
    } else {
      appendRun();
      TSectionEncoder text;
      AppendSection(text, section);
      const QByteArray bytes = text.Take(encoding);
      out.AppendEncoded(bytes);
      size = bytes.size();
    }
    section.written = {next, size};
    next += size;
  }
  appendRun();
  return out.Take();
}

template <class Section>
void AppendFileLines(TStringList& list, const NamedList<Section>& sections) {
  list.BeginUpdate();
  list.Clear();
  for (const Section& section : sections) {
    list.Add(u'[' + QStringView(section.name).toString() + u']');
    const TFastStringList& lines = section.Lines();
    for (qsizetype i = 0; i < lines.Count(); ++i)
      list.Add(lines.Strings(i).toString());
    list.Add(QString());
  }
  list.EndUpdate();
}

// A header the scan found. Its section is made once the scan has counted
// them all, in a list that never grows again.
struct TFoundHeader {
  QStringView name;
  qsizetype first;  // of the section's lines
  bool clean;
};

// Each header's section takes the lines up to the next header.
void MakeSections(NamedList<StoredSection>& sections, const std::vector<TFoundHeader>& headers,
                  const std::shared_ptr<TSharedLines>& shared) {
  sections.Clear();
  sections.Reserve(static_cast<qsizetype>(headers.size()));
  for (std::size_t i = 0; i < headers.size(); ++i) {
    const TFoundHeader& header = headers[i];
    const qsizetype end = i + 1 < headers.size() ? headers[i + 1].first
                                                 : static_cast<qsizetype>(shared->lines.size());
    const qsizetype count = end - header.first;
    sections.Add({header.name, {}, TFastStringList(shared, header.first, count), header.clean, {}});
  }
}

// One scan over the file's text finds the sections and their lines, which
// stay places in that text.
void Parse(IniContent& content, const QByteArray& bytes) {
  // A guess at the count of lines, which spares most regrowth of the list.
  constexpr qsizetype kUsualLineLength = 16;
  const TEncoding encoding = platform::EncodingOfMark(bytes);
  auto shared = std::make_shared<TSharedLines>();
  shared->text = platform::DecodeText(bytes, encoding);
  const QChar* const text = shared->text.constData();
  std::vector<TLine>& lines = shared->lines;
  lines.reserve(static_cast<std::size_t>(shared->text.size() / kUsualLineLength));
  std::vector<TFoundHeader> headers;
  bool gap = false;
  bool damaged = false;
  platform::ForEachLineNotingNul(
      QStringView(shared->text), [&](QStringView line, bool crlf, bool holdsNul) {
        // No INI text holds a NUL: such a line is what is left of a damaged file.
        if (holdsNul) {
          damaged = true;
          gap = true;
          return;
        }
        switch (Judge(line)) {
          case TLineKind::Skip:
            gap = true;
            break;
          case TLineKind::Header:
            headers.push_back({HeaderName(line), static_cast<qsizetype>(lines.size()), true});
            gap = false;
            break;
          case TLineKind::Content:
            if (headers.empty()) {
              damaged = true;
              break;
            }
            headers.back().clean = headers.back().clean && crlf && !gap;
            lines.push_back({line.data() - text, line.size()});
            gap = false;
            break;
        }
      });
  MakeSections(content.sections, headers, shared);
  content.damaged = damaged;
  content.cut = false;
  content.fileLines = std::move(shared);
  content.encoding = encoding;
  content.bytes = bytes;
  content.writtenAs.reset();
}

// Compared a piece at a time, so that a large file that nobody changed is not
// read into a fresh copy of itself on every save.
bool FileHolds(const QString& path, const QByteArray& bytes) {
  // A piece small enough to stay in the cache while it is compared.
  constexpr qint64 kPieceSize = 64 * 1024;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() != bytes.size())
    return false;
  QByteArray piece(kPieceSize, Qt::Uninitialized);
  for (qint64 at = 0; at < bytes.size();) {
    const qint64 read = file.read(piece.data(), kPieceSize);
    if (read <= 0 || read > bytes.size() - at ||
        std::memcmp(piece.constData(), bytes.constData() + at, static_cast<size_t>(read)) != 0)
      return false;
    at += read;
  }
  // Nothing more: the file did not grow since its size was taken.
  return file.read(piece.data(), 1) == 0;
}

// A start of the file as last seen, cut where no section of it ended: a file
// that lost its last sections to another writer ends with a section's blank line.
bool CutShort(const QByteArray& now, const QByteArray& was) {
  if (now.size() >= was.size() || !was.startsWith(now))
    return false;
  return !now.endsWith(platform::EncodeText(u"\r\n\r\n", platform::EncodingOfMark(was), false));
}

QString DamagedFileMessage(const QString& path, const IniContent& content) {
  const QString file = QDir::toNativeSeparators(path);
  if (content.cut)
    return u"Plik \"%1\" został obcięty przez inny program. Program zachował jego pełną "
           u"treść: obcięty plik odkłada jako \"%2\" i zapisuje w jego miejscu całość."_s.arg(
               file, content.setAsideAs.isEmpty() ? DamagedCopyName(QFileInfo(path).fileName())
                                                  : content.setAsideAs);
  if (content.damaged)
    return u"Plik \"%1\" jest uszkodzony i nie daje się w całości odczytać. Nie zostanie "
           u"nadpisany: przed najbliższym zapisem program odłoży go jako \"%2\"."_s.arg(
               file, DamagedCopyName(QFileInfo(path).fileName()));
  return u"Plik \"%1\" był uszkodzony i nie dawał się w całości odczytać: program odłożył go "
         u"jako \"%2\", a w jego miejscu zapisał to, co dało się odczytać."_s.arg(
             file, content.setAsideAs);
}

// Said once a run for each file, when the event loop next runs: the box may
// not open while the file's lock is held or its table is half open. A file
// that nobody has open by then is not named.
void TellDamagedLater(const QString& path) {
  static QSet<QString> told;
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || told.contains(path))
    return;
  core::GuardedInvoke(
      app,
      [path] {
        const auto found = SharedContents().find(path);
        const std::shared_ptr<IniContent> content =
            found != SharedContents().end() ? found->second.lock() : nullptr;
        if (!content || (!content->damaged && content->setAsideAs.isEmpty()) || told.contains(path))
          return;
        told.insert(path);
        MessageBoxByIcon(DamagedFileMessage(path, *content), platform::MB_ICONERROR);
      },
      Qt::QueuedConnection);
}

// Ends with the section that every write of the file ends with.
bool EndsClosed(const IniContent& content) {
  const qsizetype count = content.sections.Count();
  return !content.closing.isEmpty() && count > 0 &&
         SameName(content.sections.At(count - 1).name, content.closing);
}

void RestoreRead(IniContent& content, bool damaged) {
  const bool cut = content.cut;
  if (content.bytes) {
    const QByteArray bytes = *content.bytes;
    Parse(content, bytes);
  } else {
    content.sections.Clear();
    content.fileLines.reset();
  }
  content.writtenAs.reset();
  content.damaged = damaged || content.damaged;
  content.cut = cut;
  ++content.generation;
}

void KeepAsCut(IniContent& content, const QString& path) {
  content.damaged = true;
  content.cut = true;
  TellDamagedLater(path);
}

void TakeParsed(IniContent& content, IniContent&& read) {
  content.sections = std::move(read.sections);
  content.fileLines = std::move(read.fileLines);
  content.damaged = read.damaged;
  content.cut = false;
  content.encoding = read.encoding;
  content.bytes = std::move(read.bytes);
  content.writtenAs.reset();
}

// Brings the content up to the file as it is now, parsing only when the bytes
// differ. A file last seen whole that no longer ends with its closing section
// lost its end: what was seen stays. False when the file exists but cannot be read.
bool Reload(IniContent& content, const QString& path) {
  ++content.generation;
  const TFileStamp stamp = platform::FileStamp(path);
  if (content.known && content.bytes && FileHolds(path, *content.bytes)) {
    content.stamp = stamp;
    return true;
  }
  ++content.fileReads;
  QByteArray bytes;
  switch (platform::ReadWholeFile(path, bytes)) {
    case platform::TFileRead::Failed:
      content.known = false;
      return false;
    case platform::TFileRead::Missing:
      if (!content.known || content.bytes) {
        content.sections.Clear();
        content.fileLines.reset();
        content.bytes.reset();
        content.writtenAs.reset();
      }
      content.damaged = false;
      content.cut = false;
      break;
    case platform::TFileRead::Read:
      // A cut file holds only a start of what was read before, which stays.
      if (content.known && content.bytes && CutShort(bytes, *content.bytes)) {
        KeepAsCut(content, path);
      } else if (!content.known || content.bytes != bytes) {
        const bool wasWhole = content.known && EndsClosed(content);
        IniContent read;
        read.closing = content.closing;
        Parse(read, bytes);
        if (wasWhole && !EndsClosed(read)) {
          KeepAsCut(content, path);
          break;
        }
        TakeParsed(content, std::move(read));
        if (content.damaged)
          TellDamagedLater(path);
      }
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
  QStringList deleted;
  std::vector<std::pair<QString, QStringView>> written;
  for (const QString& name : names) {
    const qsizetype was = base.IndexOfName(name);
    const qsizetype now = mine.IndexOfName(name);
    if (now < 0)
      deleted.append(name);
    else if (was < 0 || base.Strings(was) != mine.Strings(now))
      written.emplace_back(name, mine.Strings(now));
  }
  // Deleted in one pass: a deletion one by one looks for the next name anew
  // through the whole section.
  current.DeleteEveryLineOf(deleted);
  for (const auto& [name, line] : written)
    if (const qsizetype at = current.IndexOfName(name); at >= 0)
      current.SetStrings(at, line);
    else
      current.Add(line);
}

platform::Exception WriteError(const QString& fileName, const QString& path,
                               QFileDevice::FileError error) {
  return platform::Exception(FileFaultMessage(fileName, path, WriteFaultOf(path, error)));
}

// A damaged file is never written over: what could not be read from it stays
// in a copy beside it. The file itself stays in place until the new text
// replaces it whole, so a write that fails leaves it as it was; the next
// attempt finds its copy already made.
void SetAside(IniContent& content, const QString& path, const QString& fileName) {
  QByteArray bytes;
  const QString made = QFileInfo(path).dir().filePath(content.setAsideAs);
  const bool read = platform::ReadWholeFile(path, bytes) == platform::TFileRead::Read;
  if (read && !content.setAsideAs.isEmpty() && FileHolds(made, bytes)) {
    content.damaged = false;
    return;
  }
  // A program killed between its copy and its write left the copy: the same
  // bytes are not set aside twice.
  QString aside = DamagedCopyName(path);
  bool copied = read && FileHolds(aside, bytes);
  for (int n = 2; !copied && QFile::exists(aside); ++n) {
    aside = DamagedCopyName(path) + QString::number(n);
    copied = read && FileHolds(aside, bytes);
  }
  QFileDevice::FileError error = QFileDevice::ReadError;
  if (!copied && (!read || !platform::ReplaceFile(aside, bytes, &error))) {
    const QString why =
        read ? u" (%1)"_s.arg(FileFaultReason(aside, WriteFaultOf(aside, error))) : QString();
    throw platform::Exception(
        u"Plik \"%1\" jest uszkodzony i nie udało się go odłożyć jako \"%2\"%3, więc nie "
        u"zostanie zapisany."_s.arg(fileName, QFileInfo(aside).fileName(), why));
  }
  qWarning().noquote() << "Damaged INI file set aside as" << aside;
  content.damaged = false;
  content.setAsideAs = QFileInfo(aside).fileName();
}

}  // namespace

QString FileFaultMessage(const QString& fileName, const QString& path, platform::TFileFault fault) {
  if (fault == platform::TFileFault::Locked)
    return u"Nie można zapisać pliku \"%1\" ponieważ jest zablokowany!"_s.arg(fileName);
  return u"Nie można zapisać pliku \"%1\": %2."_s.arg(fileName, FileFaultReason(path, fault));
}

QString DamagedCopyName(const QString& fileName) {
  return fileName + u".uszkodzony"_s;
}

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

struct TIniChangesMark {
  NamedList<PendingSection> pending;
  NamedList<ErasedSection> erased;
};

struct TFastMemIniFile::Private {
  QString newFileName;
  QString path;  // the current file name made absolute
  std::shared_ptr<IniContent> content;
  NamedList<PendingSection> pending;
  NamedList<ErasedSection> erased;  // applied before the pending sections, kept until written
  platform::TFormatSettings settings = IniFormatSettings();
  bool memoryMode = false;
  bool noWriteBOM = false;
  std::optional<TEncoding> encoding;
  TFileStamp stamp;
  std::unique_ptr<platform::TFileWriteLock> lock;
  bool locked = false;   // by Lock, until Unlock
  bool renamed = false;  // the content goes whole to the new name
  uint64_t edits = 0;    // counts every call that may change what reads see
  uint64_t ownMerges = 0;

  bool IsErased(QStringView section) const { return erased.IndexOf(section) >= 0; }
  void AddErased(const QString& section) {
    if (!IsErased(section))
      erased.Add({section});
  }
  QStringList ErasedNames() const {
    QStringList names;
    for (const ErasedSection& section : erased)
      names.append(section.name);
    return names;
  }

  std::optional<TEncoding> Encoding() const { return encoding ? encoding : content->encoding; }
  template <class Section>
  QByteArray Encoded(const NamedList<Section>& sections, qsizetype sizeHint = 0) const {
    return FileBytes(sections, Encoding().value_or(TEncoding::Ansi), !noWriteBOM, sizeHint);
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

  void ApplyChanges(IniContent& target) {
    ++target.generation;
    ++target.merges;
    ++ownMerges;
    target.sections.RemoveAllOf(erased);
    KeepClosingLast(target);
    const bool closed = EndsClosed(target);
    for (const PendingSection& section : pending) {
      const qsizetype i = target.sections.IndexOf(section.name);
      if (i < 0) {
        StoredSection added = StoredSection::Added(section.name, section.lines);
        if (closed && !SameName(section.name, target.closing))
          target.sections.AddBeforeLast(std::move(added));
        else
          target.sections.Add(std::move(added));
        continue;
      }
      if (target.sections.At(i).Lines() == section.lines) {
        section.lines.ShareIndexWith(target.sections.At(i).Lines());
        continue;
      }
      TFastStringList& current = target.sections.At(i).LinesToChange();
      if (!section.base || current == *section.base)
        current = section.lines;
      else
        MergeKeys(current, *section.base, section.lines);
    }
  }

  // A file written before it had a closing section gets it at its end.
  static void KeepClosingLast(IniContent& target) {
    if (target.closing.isEmpty())
      return;
    const qsizetype i = target.sections.IndexOf(target.closing);
    if (i >= 0 && i + 1 < target.sections.Count())
      target.sections.MoveToEnd(i);
  }

  bool AcquireLock(std::chrono::milliseconds wait = platform::kFileLockWait) {
    if (!lock)
      lock = std::make_unique<platform::TFileWriteLock>(path);
    return lock->Acquire(wait);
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
    TUnsavedIniChanges changes{FileName(), d_->ErasedNames(), {}, error};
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
  for (const QString& name : {section, ident})
    if (BreaksALine(name))
      throw platform::Exception(
          u"Nie można zapisać w pliku \"%1\" nazwy \"%2\": nazwa sekcji ani klucza nie może "
          u"zawierać końca wiersza."_s.arg(FileName(), name));
  ++d_->edits;
  if (d_->IsErased(section))
    UpdateSections();
  TFastStringList& lines = d_->PendingCopy(section);
  const QString line = ident + u'=' + OnOneLine(value);
  // A line written as it stands leaves a long section shared with the file.
  if (const qsizetype i = lines.IndexOfName(ident); i < 0)
    lines.Add(line);
  else if (lines.Strings(i) != line)
    lines.SetStrings(i, line);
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
      strings.Add(section.name.toString());
      listed.insert(section.name.toString().toCaseFolded());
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
      strings.Add(lines->Strings(i).toString());
  strings.EndUpdate();
}

TFastStringList TFastMemIniFile::SectionSnapshot(const QString& section) const {
  const TFastStringList* lines = d_->SectionLines(section);
  return lines != nullptr ? *lines : TFastStringList();
}

bool TFastMemIniFile::StoredValueExists(const QString& section, const QString& ident) const {
  const qsizetype i = d_->content->sections.IndexOf(section);
  return i >= 0 && d_->content->sections.At(i).Lines().IndexOfName(ident) >= 0;
}

void TFastMemIniFile::EraseSection(const QString& section) {
  ++d_->edits;
  if (const qsizetype i = d_->pending.IndexOf(section); i >= 0)
    d_->pending.Delete(i);
  d_->AddErased(section);
}

void TFastMemIniFile::DeleteKey(const QString& section, const QString& ident) {
  ++d_->edits;
  if (d_->SectionLines(section) == nullptr)
    return;
  TFastStringList& lines = d_->PendingCopy(section);
  if (const qsizetype i = lines.IndexOfName(ident); i >= 0)
    lines.Delete(i);
}

void TFastMemIniFile::DeleteKeys(const QString& section, const QStringList& idents) {
  ++d_->edits;
  if (!idents.isEmpty() && d_->SectionLines(section) != nullptr)
    d_->PendingCopy(section).DeleteLastOfEach(idents);
}

void TFastMemIniFile::UpdateFile() {
  ++d_->edits;
  // A file cut under the program is written back whole, with or without changes.
  const bool cutOnDisk = d_->content->cut && d_->content->damaged;
  if ((!Modified() && !cutOnDisk) || d_->memoryMode)
    return;
  if (d_->content->writing)
    throw platform::Exception(
        u"Nie można zapisać pliku \"%1\": jest właśnie zapisywany."_s.arg(FileName()));
  if (!d_->AcquireLock())
    throw platform::Exception(LockError());
  struct LockScope {
    Private& d;
    ~LockScope() { d.ReleaseUnlessLocked(); }
  } scope{*d_};
  IniContent& content = *d_->content;
  // Under the lock the file is read again whatever its stamp says, so the
  // merge starts from what is on disk now.
  if (!d_->renamed && !Reload(content, d_->path))
    throw platform::Exception(
        u"Nie można zapisać pliku \"%1\": nie udało się go odczytać przed zapisem."_s.arg(
            FileName()));
  const bool damaged = content.damaged;
  if (content.damaged && !d_->renamed)
    SetAside(content, d_->path, FileName());
  d_->ApplyChanges(content);
  const TEncoding encoding = d_->Encoding().value_or(TEncoding::Ansi);
  const bool placesHold = content.bytes && content.writtenAs == encoding;
  // The sections' places become those in the new bytes, which hold only once written.
  content.writtenAs.reset();
  // The file as read under the lock sizes the one it becomes.
  const QByteArray bytes = StoredFileBytes(content.sections, encoding, !d_->noWriteBOM,
                                           content.bytes ? content.bytes->size() + 4096 : 0,
                                           placesHold ? &*content.bytes : nullptr);
  const bool empty = content.sections.Count() == 0;
  QFileDevice::FileError error = QFileDevice::WriteError;
  const uint64_t merged = d_->edits;
  content.writing = true;
  struct WritingScope {
    IniContent& content;
    ~WritingScope() { content.writing = false; }
  };
  const bool written = [&] {
    const WritingScope writing{content};
    return empty ? !QFile::exists(d_->path) || QFile::remove(d_->path)
                 : ReplaceFileAnswering(d_->path, bytes, &error);
  }();
  if (!written) {
    // Memory holds the merge, the file what was read: the bytes read go back
    // into the sections, without a look at the disk, so that what was held
    // of a damaged file stays held and goes on waiting to be written back.
    RestoreRead(content, damaged);
    throw WriteError(FileName(), d_->path, error);
  }
  content.bytes = empty ? std::nullopt : std::optional<QByteArray>(bytes);
  content.writtenAs = encoding;
  content.stamp = platform::FileStamp(d_->path);
  content.known = true;
  d_->stamp = content.stamp;
  d_->renamed = false;
  // Changes made while the bytes went to disk stay for the next save, with
  // those already written, which it lays over the file again.
  if (d_->edits == merged)
    ClearNew();
}

void TFastMemIniFile::WriteSectionValues(const QString& section, const TStringList& strings) {
  ++d_->edits;
  if (d_->IsErased(section))
    UpdateSections();
  TFastStringList& lines = d_->PendingCopy(section);
  lines.Clear();
  for (qsizetype i = 0; i < strings.Count(); ++i) {
    const QString line = OnOneLine(strings.Strings(i));
    if (const qsizetype at = lines.IndexOfName(TFastStringList::NameOf(line)); at >= 0)
      lines.SetStrings(at, line);
    else
      lines.Add(line);
  }
}

void TFastMemIniFile::RenameSection(const QString& oldName, const QString& newName) {
  ++d_->edits;
  TStringList lines;
  ReadSectionValues(oldName, lines);
  // Erasing first keeps the lines when the new name differs only in case.
  EraseSection(oldName);
  if (!newName.isEmpty())
    WriteSectionValues(newName, lines);
}

std::shared_ptr<const TIniChangesMark> TFastMemIniFile::MarkChanges() const {
  return std::make_shared<const TIniChangesMark>(TIniChangesMark{d_->pending, d_->erased});
}

void TFastMemIniFile::TakeBackChanges(const TIniChangesMark& mark) {
  ++d_->edits;
  d_->pending = mark.pending;
  d_->erased = mark.erased;
  if (!d_->renamed && !d_->content->known)
    d_->LoadValues();
}

bool TFastMemIniFile::UpdateSections() {
  ++d_->edits;
  // Memory that a refused write left holding its merge is not the file; a
  // file being written is what the memory holds.
  if (!d_->renamed && !d_->content->writing &&
      (!d_->content->known || platform::FileStamp(d_->path) != d_->stamp))
    d_->LoadValues();
  d_->ApplyChanges(*d_->content);
  return true;
}

uint64_t TFastMemIniFile::Generation() const {
  return d_->edits + d_->content->generation;
}

uint64_t TFastMemIniFile::OutsideChanges() const {
  return d_->content->fileReads + d_->content->merges - d_->ownMerges;
}

bool TFastMemIniFile::Refresh() {
  if (d_->content->writing || platform::FileStamp(d_->path) == d_->stamp)
    return false;
  UpdateSections();
  return true;
}

bool TFastMemIniFile::Lock(std::chrono::milliseconds wait) {
  if (d_->locked)
    return true;
  d_->locked = d_->AcquireLock(wait);
  return d_->locked;
}

bool TFastMemIniFile::Unlock() {
  if (!d_->locked)
    return false;
  d_->locked = false;
  // A file being written keeps its lock until it is on disk.
  if (!d_->content->writing)
    d_->lock.reset();
  return true;
}

bool TFastMemIniFile::Locked() const {
  return d_->locked;
}

QString TFastMemIniFile::LockError() const {
  const platform::TFileFault fault = d_->lock ? d_->lock->Fault() : platform::TFileFault::None;
  return fault == platform::TFileFault::None ? QString()
                                             : FileFaultMessage(FileName(), d_->path, fault);
}

bool TFastMemIniFile::Damaged() const {
  return d_->content->damaged;
}

bool TFastMemIniFile::Modified() const {
  return d_->pending.Count() > 0 || d_->erased.Count() > 0;
}

void TFastMemIniFile::Clear() {
  ++d_->edits;
  d_->content->sections.Clear();
  d_->content->known = false;
}

void TFastMemIniFile::ClearNew() {
  ++d_->edits;
  d_->pending.Clear();
  d_->erased.Clear();
}

void TFastMemIniFile::GetStrings(TStringList& list) const {
  AppendFileLines(list, d_->content->sections);
}

void TFastMemIniFile::GetStringsNew(TStringList& list) const {
  AppendFileLines(list, d_->pending);
}

void TFastMemIniFile::SetStrings(const TStringList& list) {
  ++d_->edits;
  ClearNew();
  for (const StoredSection& section : d_->content->sections)
    d_->AddErased(section.name.toString());
  d_->ParsePending(list, false);
}

void TFastMemIniFile::SetStringsNew(const TStringList& list) {
  ++d_->edits;
  d_->pending.Clear();
  d_->ParsePending(list, true);
}

QString PendingBasesFileName(const QString& fileName) {
  return fileName + u".base"_s;
}

QString PendingErasedFileName(const QString& fileName) {
  return fileName + u".erased"_s;
}

void RemovePendingCompanions(const QString& fileName) {
  for (const QString& beside : {PendingBasesFileName(fileName), PendingErasedFileName(fileName)})
    if (QFile::exists(beside))
      QFile::remove(beside);
}

// The bases and the erased sections go beside the pending sections, so that
// whoever writes them back later lays only this instance's changes over what
// the file holds by then. They are written first: pending lines never stand
// beside older bases.
bool TFastMemIniFile::UpdateFileNew(const QString& fileName) {
  if (d_->memoryMode)
    return true;
  if (!QDir().mkpath(QFileInfo(fileName).absolutePath()))
    return false;
  const auto besides = [](const QString& name, const QByteArray& bytes) {
    return bytes.isEmpty() ? !QFile::exists(name) || QFile::remove(name)
                           : platform::ReplaceFile(name, bytes);
  };
  const NamedList<PendingSection> bases = d_->Bases();
  const QStringList erased = d_->ErasedNames();
  if (!besides(PendingBasesFileName(fileName),
               bases.Count() == 0 ? QByteArray() : d_->Encoded(bases)) ||
      !besides(PendingErasedFileName(fileName),
               erased.isEmpty() ? QByteArray() : (erased.join(u"\r\n"_s) + u"\r\n"_s).toUtf8()) ||
      !platform::ReplaceFile(fileName, d_->Encoded(d_->pending))) {
    // Beside no pending sections they would be nobody's.
    if (!QFile::exists(fileName))
      RemovePendingCompanions(fileName);
    return false;
  }
  d_->stamp = platform::FileStamp(d_->path);
  return true;
}

void TFastMemIniFile::LoadValuesNew(const QString& fileName) {
  ++d_->edits;
  const std::optional<TStringList> lines = d_->FileLines(fileName);
  if (!lines)
    return;
  QByteArray erased;
  if (platform::ReadWholeFile(PendingErasedFileName(fileName), erased) == platform::TFileRead::Read)
    for (const QString& name : QString::fromUtf8(erased).split(u"\r\n"_s, Qt::SkipEmptyParts))
      d_->AddErased(name);
  SetStringsNew(*lines);
  if (const std::optional<TStringList> bases = d_->FileLines(PendingBasesFileName(fileName)))
    d_->AttachBases(*bases);
}

void TFastMemIniFile::SetClosingSection(const QString& section) {
  d_->content->closing = section;
}

void TFastMemIniFile::MarkDamaged() {
  d_->content->damaged = true;
  TellDamagedLater(d_->path);
}

void TFastMemIniFile::Rename(const QString& newFileName) {
  ++d_->edits;
  auto copy = std::make_shared<IniContent>(*d_->content);
  copy->damaged = false;  // the damaged file stays where it is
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
  ++d_->edits;
  SetStrings(LinesOf(text));
}

const platform::TFormatSettings& TFastMemIniFile::FormatSettings() const {
  return d_->settings;
}

void TFastMemIniFile::SetFormatSettings(const platform::TFormatSettings& settings) {
  ++d_->edits;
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
  ++d_->edits;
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
