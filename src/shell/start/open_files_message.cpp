/*
 * Packs file names and an action number into one byte string and unpacks it again. The decoder
 * checks size, header, action and names in that order and gives up at the first damage, so a
 * caller gets the whole message or none of it. The encoder drops names that the decoder would
 * refuse or split.
 */
#include "shell/start/open_files_message.h"

#include <QStringDecoder>

namespace blankor::shell {
namespace {

// Then the action in decimal digits and a line break; the names end in
// NUL, the one byte no file name holds.
constexpr char kHeader[] = "BLANKORPro open 2\n";
constexpr qsizetype kMaxActionDigits = 10;

// The action's digits up to the line break; none when damaged.
std::optional<uint32_t> ReadAction(const QByteArray& body, qsizetype& end) {
  end = body.indexOf('\n');
  if (end <= 0 || end > kMaxActionDigits)
    return std::nullopt;
  uint64_t action = 0;
  for (qsizetype i = 0; i < end; ++i) {
    // A leading zero is refused, so each number has one spelling: "0" passes, "01" does not.
    if (body[i] < '0' || body[i] > '9' || (i == 0 && body[i] == '0' && end > 1))
      return std::nullopt;
    action = action * 10 + uint64_t(body[i] - '0');
  }
  // Ten digits reach 9999999999, past the 32-bit limit of 4294967295, hence the 64-bit sum.
  if (action > UINT32_MAX)
    return std::nullopt;
  return uint32_t(action);
}

}  // namespace

QByteArray EncodeOpenFilesMessage(const QStringList& fileNames, uint32_t action) {
  QByteArray message(kHeader);
  message += QByteArray::number(action) + '\n';
  for (const QString& name : fileNames) {
    if (name.isEmpty() || name.contains(QChar(0)))
      continue;
    message += name.toUtf8();
    message += '\0';
  }
  return message;
}

std::optional<TOpenFilesMessage> DecodeOpenFilesMessage(const QByteArray& message) {
  if (message.size() > kMaxOpenFilesMessage || !message.startsWith(kHeader))
    return std::nullopt;
  QByteArray body = message.mid(qsizetype(sizeof kHeader) - 1);
  qsizetype actionEnd = 0;
  const std::optional<uint32_t> action = ReadAction(body, actionEnd);
  if (!action)
    return std::nullopt;
  body = body.mid(actionEnd + 1);
  // With a closing NUL certain, the search in the loop below cannot fail. An empty body is valid
  // and means no names.
  if (!body.isEmpty() && !body.endsWith('\0'))
    return std::nullopt;
  TOpenFilesMessage decoded{*action, {}};
  qsizetype start = 0;
  while (start < body.size()) {
    const qsizetype end = body.indexOf('\0', start);
    const QByteArray name = body.mid(start, end - start);
    if (name.isEmpty())
      return std::nullopt;
    // Stateless makes a character cut off at the name's end an error.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(name);
    if (decoder.hasError())
      return std::nullopt;
    decoded.FileNames.append(std::move(text));
    start = end + 1;
  }
  return decoded;
}

}  // namespace blankor::shell
