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

// Implemented by the program: one field of an open document, handed to the
// driver for fixed data. The driver reads the field's link symbols and
// writes its value as the field's exchange text. A value written during
// FillDataFields takes effect once the driver's whole answer was checked:
// a damaged or oversized answer leaves every field as it was.
class IKartotekaDataField : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{6A0F3C52-1D8E-4B7A-9C21-5E4D7B3A8F60}");

  virtual BSTR Symbol() noexcept = 0;                               // 3
  virtual BSTR UserSymbol() noexcept = 0;                           // 4
  virtual BSTR Caption() noexcept = 0;                              // 5
  virtual int32_t LinkSymbolCount() noexcept = 0;                   // 6
  virtual BSTR GetLinkSymbol(int32_t Index) noexcept = 0;           // 7
  virtual BSTR GetValueAsText() noexcept = 0;                       // 8
  virtual void SetValueAsText(const char16_t* Value) noexcept = 0;  // 9

 protected:
  ~IKartotekaDataField() = default;
};

// Implemented by the program: the data-link section of a field.
class IKartotekaDataLinkSection : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{9B7E2D14-3C6A-4F58-8E0D-2A1C5F7B9E33}");

  virtual BSTR SectionID() noexcept = 0;                    // 3
  virtual BSTR SectionName() noexcept = 0;                  // 4
  virtual int32_t DefaultDataSourceVariant() noexcept = 0;  // 5
  virtual int32_t DefaultDataSourceType() noexcept = 0;     // 6

 protected:
  ~IKartotekaDataLinkSection() = default;
};

// Implemented by the program: the fields whose settings the driver edits.
class IKartotekaDataFieldList : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{C4D1A7E9-5B2F-4E36-A0B8-7F3E9D6C1A25}");

  virtual int32_t Count() noexcept = 0;                               // 3
  virtual IKartotekaDataField* GetField(int32_t Index) noexcept = 0;  // 4

 protected:
  ~IKartotekaDataFieldList() = default;
};

// Implemented by the driver: a section of a form's fields. The slots the
// program does not call are kept free so that the positions stay.
class IKartotekaSection : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{1E5B9C37-8A4D-4C2F-B6E1-3D7A0F9C5B48}");

  virtual int32_t DataFieldCount() noexcept = 0;                // 3
  virtual BSTR GetDataFieldSymbol(int32_t Index) noexcept = 0;  // 4
  virtual void Reserved5() noexcept = 0;
  virtual BSTR SectionID() noexcept = 0;    // 6
  virtual BSTR SectionName() noexcept = 0;  // 7
  virtual void Reserved8() noexcept = 0;
  virtual void Reserved9() noexcept = 0;
  virtual void Reserved10() noexcept = 0;
  virtual void Reserved11() noexcept = 0;
  virtual void Reserved12() noexcept = 0;
  // The card file knows the section but does not use it for the form.
  virtual WordBool IsInactive() noexcept = 0;  // 13

 protected:
  ~IKartotekaSection() = default;
};

// Implemented by the driver: one named parameter of a section's data source.
class IKartoteka_DataSourceParam : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{7C2A5E91-4F3B-4D68-9A1E-6B8D2C0F4E57}");

  virtual void Reserved3() noexcept = 0;
  virtual void Reserved4() noexcept = 0;
  virtual void Reserved5() noexcept = 0;
  virtual BSTR Description() noexcept = 0;  // 6
  virtual BSTR Name() noexcept = 0;         // 7
  virtual BSTR Value() noexcept = 0;        // 8

 protected:
  ~IKartoteka_DataSourceParam() = default;
};

// Implemented by the driver: the data-source settings of one section.
class IKartotekaSectionParams : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{3F8D6B20-9E1C-4A75-B4D3-8C5E1A7F2D96}");

  virtual void Reserved3() noexcept = 0;
  virtual void Reserved4() noexcept = 0;
  virtual void Reserved5() noexcept = 0;
  virtual BSTR SectionKey() noexcept = 0;  // 6
  virtual void Reserved7() noexcept = 0;
  virtual BSTR GetSourceDataArea() noexcept = 0;                       // 8
  virtual int32_t GetDataSourceCode() noexcept = 0;                    // 9
  virtual void SetSourceDataArea(const char16_t* Value) noexcept = 0;  // 10
  virtual void SetDataSourceCode(int32_t Value) noexcept = 0;          // 11
  virtual void Reserved12() noexcept = 0;
  virtual void Reserved13() noexcept = 0;
  virtual int32_t ParamCount() noexcept = 0;                                 // 14
  virtual IKartoteka_DataSourceParam* GetParam(int32_t Index) noexcept = 0;  // 15
  virtual void AddParam(const char16_t* Name, const char16_t* Value,
                        const char16_t* Description) noexcept = 0;  // 16
  virtual void RemoveParam(const char16_t* Name) noexcept = 0;      // 17

 protected:
  ~IKartotekaSectionParams() = default;
};

class IKarotekaPodmiotowQuickAccess_Intf : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{3EFE9DF3-E987-40DE-9554-C4E33B8BBBEE}");

  virtual BSTR GetDataSourceNames() noexcept = 0;                            // 3
  virtual BSTR GetDataTypeNames() noexcept = 0;                              // 4
  virtual void SetInData(IKartotekaPodmiotowQAInData* InData) noexcept = 0;  // 5
  virtual void Reserved6() noexcept = 0;
  virtual void Reserved7() noexcept = 0;
  virtual void Reserved8() noexcept = 0;
  virtual WordBool First() noexcept = 0;                                      // 9
  virtual WordBool Next() noexcept = 0;                                       // 10
  virtual WordBool Locate(const char16_t* ID) noexcept = 0;                   // 11
  virtual BSTR ID() noexcept = 0;                                             // 12
  virtual BSTR Caption() noexcept = 0;                                        // 13
  virtual BSTR GetInfoText(const char16_t* Text, int32_t Kind) noexcept = 0;  // 14
  // Writes the current context's values into the registered fields.
  virtual void FillDataFields(IKartotekaPodmiotowQAInData* InData) noexcept = 0;  // 15
  virtual IKarotekaPodmiotowCurrentData_Intf* OpenCurrentData(
      int32_t Kind, IKartotekaPodmiotowQAInData* InData) noexcept = 0;  // 16
  virtual void Reserved17() noexcept = 0;
  // Registers a field to be filled with the data of its section; the two
  // flags are the driver's to read.
  virtual void AddDataField(const char16_t* FormSymbol, IKartotekaDataField* Field,
                            IKartotekaDataLinkSection* Section, WordBool Flag1,
                            WordBool Flag2) noexcept = 0;   // 18
  virtual void PrepareSections(int32_t Kind) noexcept = 0;  // 19
  virtual void Reserved20() noexcept = 0;
  virtual IKartotekaSection* GetSection(const char16_t* FormSymbol,
                                        int32_t Index) noexcept = 0;      // 21
  virtual int32_t SectionCount(const char16_t* FormSymbol) noexcept = 0;  // 22
  virtual IKartotekaSectionParams* GetSectionParams(const char16_t* FormSymbol,
                                                    const char16_t* SectionID) noexcept = 0;  // 23
  virtual IKartotekaSection* AddSection(const char16_t* FormSymbol,
                                        const char16_t* Name) noexcept = 0;  // 24
  virtual WordBool DeleteSection(const char16_t* FormSymbol,
                                 const char16_t* SectionID) noexcept = 0;  // 25
  virtual WordBool AddFieldToSection(const char16_t* FormSymbol, const char16_t* SectionID,
                                     const char16_t* FieldSymbol) noexcept = 0;  // 26
  virtual WordBool RemoveFieldFromSection(const char16_t* FormSymbol,
                                          const char16_t* FieldSymbol) noexcept = 0;  // 27
  virtual WordBool EditFieldsProperties(const char16_t* FormSymbol, const char16_t* Scripts,
                                        IKartotekaDataFieldList* Fields,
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
