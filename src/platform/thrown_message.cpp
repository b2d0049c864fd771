/*
 * Rethrows a captured exception to sort it by type, trying Exception first so that its own message
 * is used rather than what().
 */
#include "platform/thrown_message.h"

#include "platform/exceptions.h"

namespace blankor::platform {

QString ThrownMessage(const std::exception_ptr& thrown) {
  try {
    // The pointer must hold an exception, since rethrow_exception does not accept a null one.
    std::rethrow_exception(thrown);
  } catch (const Exception& error) {
    return error.Message();
  } catch (const std::exception& error) {
    return QString::fromLocal8Bit(error.what());
  } catch (...) {
    return {};
  }
}

}  // namespace blankor::platform
