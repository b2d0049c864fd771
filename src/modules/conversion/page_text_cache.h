// The converted pages of one form version in one form-definition dialect,
// shared by every module object of them for the life of the process: each
// page's text together with what its conversion added to the module
// object's lists, so that a page taken from here leaves a module object as
// a conversion would.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QString>

#include <blankor/druk_formularz.h>
#include <blankor/intf_ptr.h>

#include "core/objects/interfaced_object.h"
#include "modules/formul3_dll_interface.h"
#include "platform/string_list.h"

namespace blankor::modules {

// What one page's conversion gave besides its text.
struct TConvertedPage {
  TConvertedPage();
  ~TConvertedPage();

  QString XML;
  // The last identifier the page's elements took.
  int32_t LastID = 0;
  // Lines symbol=printed number, key=data-link symbols (object: section
  // index) and symbol=description, as the page's browse runs told them.
  platform::TStringList ListaNumerowPol;
  platform::TStringList ListaSymboli;
  platform::TStringList TekstyDoPol;
  // The form's sections after the page, with their objects.
  platform::TStringList Sections;
  // The field types the page declared.
  std::vector<tRTypowPol> FieldTypes;
  // The data fields the page made, in the order made; owned here, since
  // every module object of the form version lists the same ones.
  std::vector<std::unique_ptr<TFormul3DataField>> DataFields;
  // Their field definitions, written once: the fields do not change after
  // the conversion, and a form opened again writes them again.
  platform::TStringList FieldDefinitions;
};

class IXMLMem : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual void AddPage(const QString& XML) = 0;
  virtual QString GetFormulSymbol() const = 0;
  virtual int32_t GetFormulVersion() const = 0;
  virtual TMode GetMode() const = 0;
  // Empty outside the pages.
  virtual QString GetPage(int32_t Index) const = 0;
  virtual int32_t PagesCount() const = 0;
  virtual void SetFormulSymbol(const QString& value) = 0;
  virtual void SetFormulVersion(int32_t value) = 0;
  virtual void SetMode(TMode value) = 0;

 protected:
  ~IXMLMem() = default;
};

class TXMLMem : public core::Implements<core::TKemoLibInterfacedObject, IXMLMem> {
 public:
  void AddPage(const QString& XML) override;
  // Page `Index` (from 0), with empty pages before it where missing, so
  // that pages converted out of order stay at their numbers.
  void SetPage(int32_t Index, std::unique_ptr<TConvertedPage> page);
  QString GetFormulSymbol() const override { return FFormulSymbol; }
  int32_t GetFormulVersion() const override { return FFormulVersion; }
  TMode GetMode() const override { return FMode; }
  QString GetPage(int32_t Index) const override;
  // Null outside the pages.
  const TConvertedPage* ConvertedPage(int32_t Index) const;
  int32_t PagesCount() const override { return static_cast<int32_t>(FPages.size()); }
  void SetFormulSymbol(const QString& value) override { FFormulSymbol = value; }
  void SetFormulVersion(int32_t value) override { FFormulVersion = value; }
  void SetMode(TMode value) override { FMode = value; }

 private:
  QString FFormulSymbol;
  int32_t FFormulVersion = 0;
  TMode FMode = TMode::f3m_Gorv2;
  std::vector<std::unique_ptr<TConvertedPage>> FPages;
};

// The entry of the process-wide cache for the dialect, symbol and version,
// made when missing; entries live until the process ends.
IntfPtr<TXMLMem> CachedPageTexts(TMode mode, const QString& formulSymbol, int32_t formulVersion);
// The shut-down of the cache: its list goes, and with it every entry no
// module object holds.
void FreePageTextCache();

}  // namespace blankor::modules
