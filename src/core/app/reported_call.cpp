#include "core/app/reported_call.h"

#include <exception>

#include "core/app/message_boxes.h"
#include "platform/exceptions.h"
#include "platform/message_box.h"

namespace blankor::core {

bool ReportedCall(const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (const platform::Exception& error) {
    MessageBoxByIcon(error.Message(), platform::MB_ICONERROR);
  } catch (const std::exception& error) {
    MessageBoxByIcon(QString::fromLocal8Bit(error.what()), platform::MB_ICONERROR);
  } catch (...) {
    MessageBoxByIcon(QStringLiteral("Nieznany błąd."), platform::MB_ICONERROR);
  }
  return false;
}

}  // namespace blankor::core
