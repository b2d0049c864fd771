/*
 * Keeps the placement of one window in a section of its own in the user's settings table. It is
 * loaded on construction; the setters go through Change, which marks the object modified only when
 * a value differs, and the destructor saves only a modified object. A window opened and closed
 * unchanged thus causes no write. The base destructor runs after that save and tells the owner
 * that the object is gone.
 */
#include "store/window_param.h"

#include <cmath>

#include <QDebug>

#include "platform/exceptions.h"

namespace blankor::store {
namespace {

using namespace Qt::StringLiterals;

const QString kSettingsTable = u"UserProfile.dta"_s;

template <class T>
void Change(T& field, const T& value, TPelvor_CustomParams& params) {
  // Setting an equal value must not mark the object, or each closing would write the file.
  if (field == value)
    return;
  field = value;
  params.SetModified(true);
}

// A state this program never writes reads as a normal window.
TWindowState WindowStateOf(int32_t ordinal) {
  switch (ordinal) {
    case static_cast<int32_t>(TWindowState::wsMinimized):
      return TWindowState::wsMinimized;
    case static_cast<int32_t>(TWindowState::wsMaximized):
      return TWindowState::wsMaximized;
    default:
      return TWindowState::wsNormal;
  }
}

}  // namespace

TPelvor_CustomParams::TPelvor_CustomParams(const QString& AID, IntfPtr<core::IIniDataBase> AIniDB,
                                           TOnDestroy AOnDestroy)
    : FID(AID), FIniDB(std::move(AIniDB)), FOnDestroy(std::move(AOnDestroy)) {}

TPelvor_CustomParams::~TPelvor_CustomParams() {
  // The derived part is already destroyed here, so the receiver may use the pointer only to
  // identify the object.
  if (FOnDestroy)
    FOnDestroy(this);
}

TPelvor_WindowParam::TPelvor_WindowParam(const QString& AID, IntfPtr<core::IIniDataBase> AIniDB,
                                         TOnDestroy AOnDestroy)
    : Implements(AID, std::move(AIniDB), std::move(AOnDestroy)) {
  Load();
}

TPelvor_WindowParam::~TPelvor_WindowParam() {
  if (!Modified())
    return;
  // A failed save is logged, since an exception must not leave a destructor.
  try {
    Save();
  } catch (const std::exception& e) {
    qWarning().noquote() << "Window placement" << ID() << "not saved:" << e.what();
  }
}

QString TPelvor_WindowParam::Section() const {
  // The prefix keeps windows apart from the other sections of the table: "Main" gives
  // "Window_Main".
  return u"Window_"_s + ID();
}

void TPelvor_WindowParam::Load() {
  platform::Assert(IniDB() != nullptr, u"UPelvor_WindowParam", u"Brak bazy danych tabeli.");
  core::IIniDataBase& db = *IniDB();
  const QString section = Section();
  FPosition = TPoint(db.ReadInteger(kSettingsTable, section, u"Left"_s, 0),
                     db.ReadInteger(kSettingsTable, section, u"Top"_s, 0));
  FSize = TPoint(db.ReadInteger(kSettingsTable, section, u"Width"_s, 0),
                 db.ReadInteger(kSettingsTable, section, u"Height"_s, 0));
  FState = WindowStateOf(db.ReadInteger(kSettingsTable, section, u"State"_s, 0));
  // Stored as a whole percentage: 125 reads as 1.25, and a missing key as 1.0.
  FControlsScale =
      static_cast<float>(db.ReadInteger(kSettingsTable, section, u"CtrlsScale"_s, 100)) / 100.0F;
  // Too small a scale falls back to full size: 40 gives 0.4 and becomes 1.0, while 50 stays 0.5.
  if (FControlsScale < 0.5F)
    FControlsScale = 1.0F;
  SetModified(false);
}

// The scale is rounded to a whole percentage: 1.125 gives 112.5, is stored as 112 and reads back
// as 1.12.
void TPelvor_WindowParam::Save() {
  platform::Assert(IniDB() != nullptr, u"UPelvor_WindowParam", u"Brak bazy danych tabeli.");
  core::IIniDataBase& db = *IniDB();
  const QString section = Section();
  db.WriteInteger(kSettingsTable, section, u"Left"_s, FPosition.x());
  db.WriteInteger(kSettingsTable, section, u"Top"_s, FPosition.y());
  db.WriteInteger(kSettingsTable, section, u"Width"_s, FSize.x());
  db.WriteInteger(kSettingsTable, section, u"Height"_s, FSize.y());
  db.WriteInteger(kSettingsTable, section, u"State"_s, static_cast<int32_t>(FState));
  // Halves to even, as the rounding mode of the run time does.
  db.WriteInteger(kSettingsTable, section, u"CtrlsScale"_s,
                  static_cast<int32_t>(std::nearbyint(FControlsScale * 100.0F)));
  db.UpdateFiles();
  // Reached only when the write did not throw, so after a failure the object still counts as
  // modified.
  SetModified(false);
}

void TPelvor_WindowParam::SetControlsScale(float Value) {
  Change(FControlsScale, Value, *this);
}

void TPelvor_WindowParam::SetPosition(TPoint Value) {
  Change(FPosition, Value, *this);
}

void TPelvor_WindowParam::SetSize(TPoint Value) {
  Change(FSize, Value, *this);
}

void TPelvor_WindowParam::SetState(TWindowState Value) {
  Change(FState, Value, *this);
}

}  // namespace blankor::store
