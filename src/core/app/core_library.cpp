/*
 * Starts and shuts down the core units in a fixed order. Each shutdown step runs through
 * ShutDownReporting, which turns an exception into an error box so that the next step still runs.
 */
#include "core/app/core_library.h"

#include "core/app/message_boxes.h"
#include "core/app/named_commands.h"
#include "core/app/utils_unit.h"
#include "core/formula/formula_functions.h"
#include "core/ini/fast_mem_ini_file.h"
#include "core/ini/ini_database.h"
#include "core/ini/registry.h"
#include "core/xml/simple_xml.h"
#include "platform/exceptions.h"
#include "platform/heap_policy.h"
#include "platform/message_box.h"

namespace blankor::core {
namespace {

void ShutDownReporting(void (*shutDown)()) {
  try {
    shutDown();
  } catch (const platform::Exception& e) {
    MessageBoxByIcon(e.Message(), platform::MB_ICONERROR);
  } catch (const std::exception& e) {
    MessageBoxByIcon(QString::fromLocal8Bit(e.what()), platform::MB_ICONERROR);
  }
}

}  // namespace

void StartCoreLibrary() {
  platform::KeepFreedHeapForReuse();
  StartUtilsUnit();
  StartSimpleXML();
}

void ShutDownCoreLibrary() {
  // Simple XML and the utils unit go last, in the reverse of their starting order, so both remain
  // up while the other units shut down.
  ShutDownReporting(ShutDownRegistry);
  ShutDownReporting(ShutDownIniDataBases);
  ShutDownReporting(ShutDownIniFiles);
  ShutDownReporting(ShutDownFormulaFunctions);
  ShutDownReporting(ShutDownNamedCommands);
  ShutDownReporting(ShutDownSimpleXML);
  ShutDownReporting(ShutDownUtilsUnit);
}

}  // namespace blankor::core
