// Every call into a form module goes through here, so that nothing a module
// throws ever reaches the program as anything but a platform exception.
#pragma once

#include <exception>

#include <QString>

#include "platform/exceptions.h"

namespace blankor::modules {

// Whatever the module throws is read inside the handler, while the module
// that owns the exception is still loaded, and goes on as a platform
// exception naming the module.
template <class Call>
auto Guarded(const QString& fileName, Call&& call) -> decltype(call()) {
  using namespace Qt::StringLiterals;
  QString reason;
  try {
    return call();
  } catch (const std::exception& error) {
    reason = u": "_s + QString::fromLocal8Bit(error.what());
  } catch (...) {
  }
  throw platform::Exception(u"Błąd w module \""_s + fileName + u'"' + reason + u'.');
}

}  // namespace blankor::modules
