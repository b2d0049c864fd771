/*
 * Builds the texts that the exceptions carry and throws for callers that abort or whose check
 * fails.
 */
#include "platform/exceptions.h"

namespace blankor::platform {

// `message_` is declared first and so is ready when `utf8_` is made from it; what() points into
// `utf8_`, which must live as long as the exception.
Exception::Exception(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}

EListError EListError::IndexOutOfBounds(qsizetype index) {
  return EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

EInvalidPointer::EInvalidPointer() : Exception(QStringLiteral("Invalid pointer operation")) {}

EAbstractError::EAbstractError() : Exception(QStringLiteral("Abstract Error")) {}

EAbort::EAbort() : Exception(QStringLiteral("Operation aborted")) {}

void Abort() {
  throw EAbort();
}

void Assert(bool condition, QStringView unit, QStringView message, std::source_location where) {
  if (condition)
    return;
  const QString text = message.isEmpty() ? QStringLiteral("Assertion failure") : message.toString();
  // The default `where` is evaluated at the call, so the line is the caller's.
  throw EAssertionFailed(
      QStringLiteral("%1 (%2, line %3)").arg(text, unit.toString()).arg(where.line()));
}

}  // namespace blankor::platform
