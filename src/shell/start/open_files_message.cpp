#include "shell/start/open_files_message.h"

#include <QStringDecoder>

namespace blankor::shell {
namespace {

// The names end in NUL, the one byte no file name holds.
constexpr char kHeader[] = "BLANKORPro open 1\n";

}  // namespace

QByteArray EncodeOpenFilesMessage(const QStringList& fileNames) {
  QByteArray message(kHeader);
  for (const QString& name : fileNames) {
    if (name.isEmpty() || name.contains(QChar(0)))
      continue;
    message += name.toUtf8();
    message += '\0';
  }
  return message;
}

std::optional<QStringList> DecodeOpenFilesMessage(const QByteArray& message) {
  if (message.size() > kMaxOpenFilesMessage || !message.startsWith(kHeader))
    return std::nullopt;
  const QByteArray body = message.mid(qsizetype(sizeof kHeader) - 1);
  if (!body.isEmpty() && !body.endsWith('\0'))
    return std::nullopt;
  QStringList names;
  qsizetype start = 0;
  while (start < body.size()) {
    const qsizetype end = body.indexOf('\0', start);
    const QByteArray name = body.mid(start, end - start);
    if (name.isEmpty())
      return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(name);
    if (decoder.hasError())
      return std::nullopt;
    names.append(std::move(text));
    start = end + 1;
  }
  return names;
}

}  // namespace blankor::shell
