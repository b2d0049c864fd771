// The card-file driver interface: taxpayer data ("kartoteka") of an outside
// card-file driver, the quick access to its entities, and the objects the
// program hands the driver (events receiver, query dates).
//
// Conventions of this boundary (besides those of interface.h and
// wide_string.h): a Boolean is 16-bit (0 False, any other value True); a
// window handle is pointer-sized; an interface result carries one reference
// for the caller, or is null; an `out` text is a BSTR* that the callee fills
// and the caller frees; a `var` text holds the caller's BSTR, which the
// callee may free and replace.
//
// Capability bits. The two descriptions of this set differ on bits 2 to 6;
// this program gives each bit one meaning:
// - bits 0, 1 and 10 mean the same in both: logins, editing, viewing;
// - bit 2 is the driver's parameters dialog (only one description names it);
// - bit 3 is field properties of the fixed-data chooser;
// - bits 4 and 5 are the data-source list and the data types with their
//   codes: the two "caption texts" of quick-access slots 3 and 4 are exactly
//   those lists, so both descriptions agree on what is shown;
// - bit 6 is section parameters of the fixed-data chooser: the only window
//   that asks for it shows them, which is what "fixed-data controls shown"
//   comes to;
// - bits 7, 8 and 9 are adding sections, deleting sections and moving fields
//   between sections.
#pragma once

#include <cstdint>

#include <blankor/interface.h>
#include <blankor/wide_string.h>

namespace blankor {

using WordBool = uint16_t;
inline constexpr WordBool kWordTrue = 0xFFFF;

namespace kart_caps {
inline constexpr uint16_t Logins = 1u << 0;
inline constexpr uint16_t Editing = 1u << 1;
inline constexpr uint16_t ParamsDialog = 1u << 2;
inline constexpr uint16_t FieldProperties = 1u << 3;
inline constexpr uint16_t DataSources = 1u << 4;
inline constexpr uint16_t DataTypes = 1u << 5;
inline constexpr uint16_t SectionParams = 1u << 6;
inline constexpr uint16_t AddSections = 1u << 7;
inline constexpr uint16_t DeleteSections = 1u << 8;
inline constexpr uint16_t MoveFields = 1u << 9;
inline constexpr uint16_t Viewing = 1u << 10;
}  // namespace kart_caps

// Ordered: a higher right includes the lower ones.
enum class TKartotekaUserPermission : uint8_t {
  kup_noPermission,
  kup_ReadOnly,
  kup_ReadWrite,
  kup_Create,
  kup_DeleteAndModifyDocApproved,
};

enum class TKartManagerEventID : uint8_t { eid_RecordChange, eid_Append, eid_Delete };

class IKartManager_Intf;

// Implemented by the program: the dates the driver's queries use.
class IKartotekaPodmiotowQAInData : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{0CB03AB1-F506-43B2-AF95-8AECE86222D2}");

  // TDateTime values: days since 1899-12-30.
  virtual double GetDateDoc() noexcept = 0;
  virtual double GetDateDocFrom() noexcept = 0;
  virtual double GetDateDocTo() noexcept = 0;
  virtual double GetDateCurrent() noexcept = 0;

 protected:
  ~IKartotekaPodmiotowQAInData() = default;
};

// Implemented by the program: the driver reports its changes here.
class IKartManagerEvents : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{78743B0E-C36B-4CF2-B73F-500BF11006E6}");

  virtual void KartManagerEvent(IKartManager_Intf* Sender,
                                TKartManagerEventID EventID) noexcept = 0;

 protected:
  ~IKartManagerEvents() = default;
};

class IKarotekaPodmiotowCurrentData_Intf : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual WordBool GetValue(const char16_t* DocumentID, const char16_t* FieldSymbol,
                            BSTR* Value) noexcept = 0;

 protected:
  ~IKarotekaPodmiotowCurrentData_Intf() = default;
};

// The sections, section settings and field lists of the fixed-data chooser
// cross as their root interface here; their own operations belong to the
// chooser.
class IKarotekaPodmiotowQuickAccess_Intf : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{3EFE9DF3-E987-40DE-9554-C4E33B8BBBEE}");

  virtual BSTR GetDataSourceNames() noexcept = 0;                            // 3
  virtual BSTR GetDataTypeNames() noexcept = 0;                              // 4
  virtual void SetInData(IKartotekaPodmiotowQAInData* InData) noexcept = 0;  // 5
  virtual void Reserved6() noexcept = 0;
  virtual void Reserved7() noexcept = 0;
  virtual void Reserved8() noexcept = 0;
  virtual WordBool First() noexcept = 0;                                                     // 9
  virtual WordBool Next() noexcept = 0;                                                      // 10
  virtual WordBool Locate(const char16_t* ID) noexcept = 0;                                  // 11
  virtual BSTR ID() noexcept = 0;                                                            // 12
  virtual BSTR Caption() noexcept = 0;                                                       // 13
  virtual BSTR GetInfoText(const char16_t* Text, int32_t Kind) noexcept = 0;                 // 14
  virtual void FillDataFields(const char16_t* FormSymbol, IInterface* Fields) noexcept = 0;  // 15
  virtual IKarotekaPodmiotowCurrentData_Intf* OpenCurrentData(
      int32_t Kind, IKartotekaPodmiotowQAInData* InData) noexcept = 0;  // 16
  virtual void Reserved17() noexcept = 0;
  virtual void AddDataField(const char16_t* FormSymbol, const char16_t* FieldSymbol,
                            const char16_t* Caption) noexcept = 0;  // 18
  virtual void PrepareSections(int32_t Kind) noexcept = 0;          // 19
  virtual void Reserved20() noexcept = 0;
  virtual IInterface* GetSection(const char16_t* FormSymbol, int32_t Index) noexcept = 0;  // 21
  virtual int32_t SectionCount(const char16_t* FormSymbol) noexcept = 0;                   // 22
  virtual IInterface* GetSectionParams(const char16_t* FormSymbol,
                                       const char16_t* SectionID) noexcept = 0;  // 23
  virtual IInterface* AddSection(const char16_t* FormSymbol,
                                 const char16_t* Name) noexcept = 0;  // 24
  virtual WordBool DeleteSection(const char16_t* FormSymbol,
                                 const char16_t* SectionID) noexcept = 0;  // 25
  virtual WordBool AddFieldToSection(const char16_t* FormSymbol, const char16_t* SectionID,
                                     const char16_t* FieldSymbol) noexcept = 0;  // 26
  virtual WordBool RemoveFieldFromSection(const char16_t* FormSymbol,
                                          const char16_t* FieldSymbol) noexcept = 0;  // 27
  virtual WordBool EditFieldsProperties(const char16_t* FormSymbol, const char16_t* Scripts,
                                        IInterface* Fields,
                                        IKartotekaPodmiotowQAInData* InData) noexcept = 0;  // 28
  virtual void SaveSettings(const char16_t* Context) noexcept = 0;                          // 29
  virtual void ExportSettings(const char16_t* FormSymbol) noexcept = 0;                     // 30
  virtual WordBool ImportSettings(const char16_t* FormSymbol) noexcept = 0;                 // 31
  virtual void StartDataFields() noexcept = 0;                                              // 32
  virtual void RestoreUserSettings(const char16_t* FormSymbol) noexcept = 0;                // 33
  virtual void RestoreDefaultSettings(const char16_t* FormSymbol) noexcept = 0;             // 34

 protected:
  ~IKarotekaPodmiotowQuickAccess_Intf() = default;
};

class IKarotekaPodmiotowQuickAccess_IntfV02 : public IKarotekaPodmiotowQuickAccess_Intf {
 public:
  static constexpr TGUID IID = MakeGUID("{2FE7A8CC-F080-4232-ADAC-31C09052130D}");

  virtual void GetCaption(const char16_t* ID, BSTR* Caption) noexcept = 0;  // 35
  // ID=caption lines; Kind 1 counterparties, 0 employees.
  virtual BSTR GetRelatedList(int32_t Kind) noexcept = 0;  // 36

 protected:
  ~IKarotekaPodmiotowQuickAccess_IntfV02() = default;
};

class IKartManager_Intf : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{FEA0594C-3B74-4DF5-8576-0004AE5FF906}");

  virtual uint16_t GetCapabilities() noexcept = 0;  // 3
  // True when the login was done; NotLogged 0 means a user is logged in.
  virtual WordBool Login(WordBool Relog, BSTR* LoginText, TKartotekaUserPermission* Permission,
                         int32_t* NotLogged) noexcept = 0;                    // 4
  virtual IKarotekaPodmiotowQuickAccess_Intf* GetQuickAccess() noexcept = 0;  // 5
  virtual void Connect() noexcept = 0;                                        // 6
  // True: Params changed and are to be kept.
  virtual WordBool ParamsWindow(uintptr_t OwnerWindow, BSTR* Params,
                                int32_t Kind) noexcept = 0;             // 7
  virtual void Edit(uintptr_t OwnerWindow, int32_t Kind) noexcept = 0;  // 8
  virtual void SetEvents(IKartManagerEvents* Events) noexcept = 0;      // 9

 protected:
  ~IKartManager_Intf() = default;
};

}  // namespace blankor
