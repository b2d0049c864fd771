/*
 * Writes the outcome of reading an archive as lines of text, and reads such text back strictly.
 * ReaderAnswer gives "ok" and one member name a line, or "failure" and a one-line reason;
 * ReadReaderAnswer answers nullopt to what breaks that form.
 */
#include "catalogue/archive_reader_answer.h"

#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace blankor::modules {

namespace {

const QByteArray kOk = "ok"_ba;
const QByteArray kFailure = "failure"_ba;

std::optional<QString> Utf8(QByteArrayView bytes) {
  // Stateless makes a character cut off at the end an error instead of a wait for more bytes.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = decoder(bytes);
  if (decoder.hasError())
    return std::nullopt;
  return text;
}

// A reason may quote libarchive or a file name: no line of its own in it.
QString OneLine(QString text) {
  for (QChar& c : text) {
    if (c.unicode() < 0x20)
      c = u' ';
  }
  return text;
}

std::optional<TArchiveReading> ReadNames(const QList<QByteArrayView>& lines) {
  TArchiveReading reading;
  reading.ok = true;
  // The first line is the "ok", so it does not count as a member.
  if (lines.size() - 1 > kMaxArchiveMembers)
    return std::nullopt;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const std::optional<QString> name = Utf8(lines[i]);
    // One bad or repeated name refuses the whole answer, not just that name.
    if (!name || !IsModuleArchiveMember(*name) || name->contains(u'/') || name->contains(u'\\') ||
        reading.names.contains(*name))
      return std::nullopt;
    reading.names << *name;
  }
  return reading;
}

}  // namespace

QByteArray ReaderAnswer(const TArchiveReading& reading) {
  if (!reading.ok)
    return kFailure + '\n' + OneLine(reading.failure).left(kMaxReaderFailureLength).toUtf8() + '\n';
  QByteArray answer = kOk + '\n';
  for (const QString& name : reading.names)
    answer += name.toUtf8() + '\n';
  return answer;
}

std::optional<TArchiveReading> ReadReaderAnswer(QByteArrayView answer) {
  // The closing line feed shows that the last line is whole. It also guarantees that indexOf below
  // finds an end each time and that lines.first() exists.
  if (answer.size() > kMaxReaderAnswerSize || !answer.endsWith('\n'))
    return std::nullopt;
  QList<QByteArrayView> lines;
  for (qsizetype at = 0; at < answer.size();) {
    const qsizetype end = answer.indexOf('\n', at);
    lines << answer.sliced(at, end - at);
    at = end + 1;
  }
  if (lines.first() == kOk)
    return ReadNames(lines);
  if (lines.first() != kFailure || lines.size() != 2 || lines[1].isEmpty())
    return std::nullopt;
  const std::optional<QString> failure = Utf8(lines[1]);
  // Holds the reason to the length and the one-line form that ReaderAnswer gives it.
  if (!failure || failure->size() > kMaxReaderFailureLength || *failure != OneLine(*failure))
    return std::nullopt;
  return TArchiveReading{false, *failure, {}};
}

}  // namespace blankor::modules
