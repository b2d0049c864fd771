// The message a later start of the program sends to the running one: the
// file names it was given, to be opened there.
#pragma once

#include <optional>

#include <QByteArray>
#include <QStringList>

namespace blankor::shell {

// Larger messages are refused unread.
inline constexpr qsizetype kMaxOpenFilesMessage = 1 << 20;

QByteArray EncodeOpenFilesMessage(const QStringList& fileNames);
// None for anything but a whole message of valid UTF-8 names.
std::optional<QStringList> DecodeOpenFilesMessage(const QByteArray& message);

}  // namespace blankor::shell
