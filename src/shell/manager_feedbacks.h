// The call-back objects handed to the forms and print managers: they keep
// the managers' data in the program's document store, for the store's
// default user. Neither holds data of its own.
#pragma once

#include <cstdint>
#include <functional>

#include <QString>

#include <blankor/outside_modules.h>

#include "catalogue/forms_xjq_man_intf.h"
#include "core/objects/interfaced_object.h"
#include "store/pelvor_db_intf.h"

namespace blankor::shell {

// The store in use; null when there is none.
using TDBManagerSource = std::function<IntfPtr<store::IPelvor_DBManager>()>;

class TFormXJQManagerFeedBack : public core::Implements<core::TKemoLibInterfacedObject,
                                                        modules::IMainFormXJQMan_Events_ver1_0> {
 public:
  explicit TFormXJQManagerFeedBack(TDBManagerSource store) : FStore(std::move(store)) {}

  bool LoadData(const QString& Path, QString& Data) override;
  bool SaveData(const QString& Path, const QString& Data) override;
  void SaveDataStream(calc::IPelvor_DataStream* ADataStream, const QString& ADataArea) override;

 private:
  IntfPtr<store::IPelvor_FormsListData> FormsList() const;

  TDBManagerSource FStore;
};

// Where the print window stands; the viewer's print command records its own
// window here just before it opens the print window.
struct TPrintWindowPlacement {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  // 0 normal, 1 minimised, 2 maximised.
  uint8_t State = 0;
};
void SetPrintWindowPlacement(const TPrintWindowPlacement& placement);

// The placement as the print manager reads it: the comma text
// left=…,top=…,width=…,height=…,state=… in UTF-8, each byte as two
// upper-case hexadecimal digits; empty while no width is recorded.
QString PrintWindowPlacementText();

// A form definition text as the print manager takes it.
QString AdaptDefinitionForPrint(QString text);

// The definition text the print manager asks for by form symbol: the loaded
// definition of the symbol, else the one of a new document of the forms
// manager's form; empty without either.
QString FormDefinitionText(const QString& FormSymbol);

// What the print manager keeps: printer profiles (0), print set-ups (1),
// corrected field positions (2) and the print window's placement (3).
class TPrintManagerFeedBack
    : public core::Implements<core::TKemoLibInterfacedObject, IMainEvents_v1_1> {
 public:
  // The definition text of a form symbol; empty when none can be had.
  using TDefinitionSource = std::function<QString(const QString& FormSymbol)>;

  TPrintManagerFeedBack(TDBManagerSource store, TDefinitionSource definitions)
      : FStore(std::move(store)), FDefinitions(std::move(definitions)) {}

  void LoadData(const char16_t* DataID, int32_t DataType, BSTR* Data) override;
  void SaveData(const char16_t* DataID, int32_t DataType, const char16_t* Data) override;
  HRESULT DeleteData(const char16_t* DataID, int32_t DataType) noexcept override;
  HRESULT RegisterFormDefinition(IMain_ver1_1* Main, const char16_t* FormSymbol) noexcept override;
  HRESULT PrintWindowCloseQuery(IInterface* PrintWindow, WordBool* CanClose) noexcept override;
  HRESULT PrintWindowClose(IInterface* PrintWindow) noexcept override;

 private:
  QString Load(const QString& id, int32_t type);
  void Save(const QString& id, int32_t type, const QString& data);
  void Delete(const QString& id, int32_t type);

  TDBManagerSource FStore;
  TDefinitionSource FDefinitions;
};

}  // namespace blankor::shell
