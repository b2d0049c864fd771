#include "core/app/reported_call.h"

#include <exception>

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

#include "core/app/message_boxes.h"
#include "platform/exceptions.h"
#include "platform/message_box.h"

namespace blankor::core {
namespace {

// An error box of this routine is open: its own event loop may deliver more
// failures (a timer that fails at each tick), which must not pile up boxes.
bool gBoxOpen = false;

bool MayShowBox() {
  const QCoreApplication* app = QCoreApplication::instance();
  // The flag belongs to the user-interface thread: asked there only.
  return app != nullptr && QThread::currentThread() == app->thread() && !gBoxOpen &&
         !QCoreApplication::closingDown();
}

}  // namespace

void ReportCurrentException(const QString& lead) noexcept {
  try {
    QString text;
    try {
      throw;
    } catch (const platform::EAbort&) {
      return;
    } catch (const platform::Exception& error) {
      text = error.Message();
    } catch (const std::exception& error) {
      text = QString::fromLocal8Bit(error.what());
    } catch (...) {
      text = QStringLiteral("Nieznany błąd.");
    }
    if (!lead.isEmpty())
      text = lead + QStringLiteral("\n\n") + text;
    qCritical().noquote() << "Błąd:" << text;
    if (!MayShowBox())
      return;
    struct TBoxOpen {
      TBoxOpen() { gBoxOpen = true; }
      ~TBoxOpen() { gBoxOpen = false; }
    } open;
    MessageBoxByIcon(text, platform::MB_ICONERROR);
  } catch (...) {
    // Not even the report could be made (no memory for the box): the log
    // line above, if any, has to do.
  }
}

namespace {

bool gDeliveryReports = false;

}  // namespace

bool DeliveryReportsFailures() {
  return gDeliveryReports;
}

void SetDeliveryReportsFailures(bool Value) {
  gDeliveryReports = Value;
}

bool ReportedCall(const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (...) {
    ReportCurrentException();
  }
  return false;
}

}  // namespace blankor::core
