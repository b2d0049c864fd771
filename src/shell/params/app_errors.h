// Application-wide messages shown in the error strip of every viewer window
// (news of updates, missing modules and the like). The application
// parameters keep the one list.
#pragma once

#include <cstdint>
#include <vector>

#include <QString>

#include <blankor/intf_ptr.h>

#include "calc/doc/pelvor_interfaces.h"
#include "core/objects/interfaced_object.h"

namespace blankor::shell {

using calc::TPelvor_ErrorRange;

// The application's own error record; the engine's has the same interface.
class TPelvor_Error : public core::Implements<core::TKemoLibInterfacedObject, calc::IPelvor_Error> {
 public:
  TPelvor_Error(QString ID, TPelvor_ErrorRange Range, QString URL);

  QString Extended() override { return FExtended; }
  TPelvor_ErrorRange Range() override { return FRange; }
  QString Text() override { return FText; }
  int32_t TimeInSec() override { return 0; }
  bool Single() override { return false; }
  QString ID() override { return FID; }
  QString URL() override { return FURL; }

  // The first line becomes the text, the rest the extended text, each
  // without line ends at either end.
  void SetText(const QString& Value);
  void SetExtended(const QString& Value) { FExtended = Value; }

 private:
  QString FText;
  TPelvor_ErrorRange FRange;
  QString FExtended;
  QString FID;
  QString FURL;
};

// IDs are those of the callers with "errGlobal!" before them.
class TAppErrors {
 public:
  static const QString kIDPrefix;

  // Replaces the first error of the same ID, or appends; answers the full ID.
  QString AddAppError(const QString& ID, TPelvor_ErrorRange ErrorRange, const QString& AText,
                      const QString& ATextExt, const QString& ALink);
  void RemoveAppError(const QString& ID);
  int32_t ErrorCount() const { return static_cast<int32_t>(FErrors.size()); }
  IntfPtr<calc::IPelvor_Error> Errors(int32_t i) const { return FErrors.at(i); }

 private:
  std::vector<IntfPtr<calc::IPelvor_Error>> FErrors;
};

}  // namespace blankor::shell
