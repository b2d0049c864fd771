// The message another process sends to the running program: the file names
// to open there and where to open them.
#pragma once

#include <cstdint>
#include <optional>

#include <QByteArray>
#include <QStringList>

namespace blankor::shell {

// Larger messages are refused unread.
inline constexpr qsizetype kMaxOpenFilesMessage = 1 << 20;

// Where the documents open: in a window, in a new window; any other value
// keeps the place of the previous message.
inline constexpr uint32_t kOpenInWindow = 0;
inline constexpr uint32_t kOpenInNewWindow = 1;

struct TOpenFilesMessage {
  uint32_t Action = kOpenInWindow;
  QStringList FileNames;

  friend bool operator==(const TOpenFilesMessage&, const TOpenFilesMessage&) = default;
};

QByteArray EncodeOpenFilesMessage(const QStringList& fileNames, uint32_t action = kOpenInWindow);
// None for anything but a whole message of valid UTF-8 names.
std::optional<TOpenFilesMessage> DecodeOpenFilesMessage(const QByteArray& message);

}  // namespace blankor::shell
