// The exception family of the run-time layer: one root carrying a text, and
// the kinds that callers tell apart.
#pragma once

#include <exception>
#include <source_location>

#include <QString>

namespace blankor::platform {

class Exception : public std::exception {
 public:
  explicit Exception(QString message);

  const QString& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return utf8_.constData(); }

 private:
  QString message_;
  QByteArray utf8_;
};

// A text that does not read as the number or date asked for.
class EConvertError : public Exception {
  using Exception::Exception;
};

// An index outside a list.
class EListError : public Exception {
 public:
  using Exception::Exception;
  static EListError IndexOutOfBounds(qsizetype index);
};

// A refused operation of a string list (duplicates, insert into a sorted list).
class EStringListError : public EListError {
  using EListError::EListError;
};

// Freeing an object that is still referenced, and similar misuse of pointers.
class EInvalidPointer : public Exception {
 public:
  EInvalidPointer();
};

// A call of an operation that the object's class leaves unimplemented.
class EAbstractError : public Exception {
 public:
  EAbstractError();
};

// An internal check that failed; the message names the unit that checked.
class EAssertionFailed : public Exception {
  using Exception::Exception;
};

// Bad or truncated compressed data.
class EZDecompressionError : public Exception {
  using Exception::Exception;
};

// The silent abort: ends an operation without a message; handlers that
// report failures show nothing for it.
class EAbort : public Exception {
 public:
  EAbort();
};

[[noreturn]] void Abort();

// Raises EAssertionFailed naming `unit` and the line of the check when
// `condition` does not hold.
void Assert(bool condition, QStringView unit, QStringView message = {},
            std::source_location where = std::source_location::current());

}  // namespace blankor::platform
