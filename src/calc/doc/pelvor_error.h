// An error or warning of a field or a document as the error box shows it.
#pragma once

#include <QString>

#include "calc/doc/pelvor_interfaces.h"
#include "core/objects/interfaced_object.h"

namespace blankor::calc {

class TPelvor_Error : public core::Implements<core::TKemoLibInterfacedObject, IPelvor_Error> {
 public:
  QString Extended() override { return FExtended; }
  TPelvor_ErrorRange Range() override { return FRange; }
  QString Text() override { return FText; }
  int32_t TimeInSec() override { return FTimeInSec; }
  bool Single() override { return FSingle; }
  QString ID() override { return FID; }
  QString URL() override { return FURL; }

  // The message's first line is the text, the rest after the first line feed
  // the explanation, each without line breaks at its ends.
  void SetText(const QString& text);
  void SetExtended(const QString& value) { FExtended = value; }
  void SetRange(TPelvor_ErrorRange value) { FRange = value; }
  void SetTimeInSec(int32_t value) { FTimeInSec = value; }
  void SetSingle(bool value) { FSingle = value; }
  void SetID(const QString& value) { FID = value; }
  void SetURL(const QString& value) { FURL = value; }
  bool Deleted() const { return FDelete; }
  void SetDeleted(bool value) { FDelete = value; }

  static IntfPtr<TPelvor_Error> Make(TPelvor_ErrorRange range, const QString& text);

 private:
  QString FText;
  TPelvor_ErrorRange FRange = TPelvor_ErrorRange::er_none;
  QString FExtended;
  int32_t FTimeInSec = 0;
  bool FSingle = false;
  bool FDelete = false;
  QString FID;
  QString FURL;
};

}  // namespace blankor::calc
