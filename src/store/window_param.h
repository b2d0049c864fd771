// Parameter objects kept in a table of the store, and the saved placement of
// one window in "UserProfile.dta", section [Window_<window ID>].
#pragma once

#include <functional>

#include "core/ini/ini_database.h"
#include "core/objects/interfaced_object.h"
#include "store/pelvor_db_intf.h"

namespace blankor::store {

class TPelvor_CustomParams : public core::TKemoLibInterfacedObject {
 public:
  using TOnDestroy = std::function<void(TPelvor_CustomParams*)>;

  TPelvor_CustomParams(const QString& AID, IntfPtr<core::IIniDataBase> AIniDB,
                       TOnDestroy AOnDestroy);

  virtual void Load() = 0;
  virtual void Save() = 0;

  QString ID() const { return FID; }
  void SetID(const QString& Value) { FID = Value; }
  const IntfPtr<core::IIniDataBase>& IniDB() const { return FIniDB; }
  bool Modified() const { return FModified; }
  void SetModified(bool Value) { FModified = Value; }
  void SetOnDestroy(TOnDestroy Value) { FOnDestroy = std::move(Value); }

 protected:
  // Tells the owner last, after a derived class has saved.
  ~TPelvor_CustomParams() override;

 private:
  QString FID;
  IntfPtr<core::IIniDataBase> FIniDB;
  bool FModified = false;
  TOnDestroy FOnDestroy;
};

class TPelvor_WindowParam : public core::Implements<TPelvor_CustomParams, IPelvor_WindowParam> {
 public:
  // Loads at once; the database must be given.
  TPelvor_WindowParam(const QString& AID, IntfPtr<core::IIniDataBase> AIniDB,
                      TOnDestroy AOnDestroy = {});

  // A stored scale below one half reads as 1.
  void Load() override;
  // Written to disk at once.
  void Save() override;

  float GetControlsScale() override { return FControlsScale; }
  TPoint GetPosition() override { return FPosition; }
  TPoint GetSize() override { return FSize; }
  TWindowState GetState() override { return FState; }
  void SetControlsScale(float Value) override;
  void SetPosition(TPoint Value) override;
  void SetSize(TPoint Value) override;
  void SetState(TWindowState Value) override;

 protected:
  // Saves a changed placement.
  ~TPelvor_WindowParam() override;

 private:
  QString Section() const;

  float FControlsScale = 1.0F;
  TPoint FPosition;
  TPoint FSize;
  TWindowState FState = TWindowState::wsNormal;
};

}  // namespace blankor::store
