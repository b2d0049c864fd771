// IFormul3DLL: how the calculation engine reaches a loaded form module. The
// interface is the program's own (no identity to ask for); its operations
// stand in the order the module object has always offered them.
#pragma once

#include <cstdint>

#include <QChar>
#include <QPoint>
#include <QString>

#include <blankor/form_module.h>
#include <blankor/interface.h>

#include "modules/project_arr_list.h"
#include "platform/date_time.h"
#include "platform/string_list.h"

namespace blankor::modules {

// Selects the dialect of the form-definition text and is part of the key under which converted
// pages are kept. WriteHeader has a case for each value and writes no header elements for others,
// so a new value needs a case there.
enum class TMode : uint8_t { f3m_Gorv2, f3m_Gorv4, f3m_Gorv5 };

// A data field of the form, made by the page conversion.
class TFormul3DataField;

// Methods that take APolaFormul bind that document before they ask the module, so their answers
// belong to it. The other methods ask about the form as such. Moving or inserting a virtual method
// shifts the positions after it, and code that calls through this interface must then be rebuilt.
class IFormul3DLL : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual int32_t ModuleVersion() = 0;
  virtual bool CzyPustePolaPrzekreslone() = 0;
  // Null when the field has no function; UruchomFunkcjePola then does nothing.
  virtual TFunkcjaPola DajFunkcjePola(IPolaFormulEx* APolaFormul, uint16_t nrPola) = 0;
  // The four values are decoded from a single answer of the module, so they belong together.
  virtual void DajZnakDziesietnyITysieczny(QChar& ZnakDec, QChar& ZnakTys, bool& JestZnakTys,
                                           bool& ZakanczanieKwotBezDec) = 0;
  // Null when no listed page has the field. The field belongs to its converted page, so the caller
  // only borrows it.
  virtual TFormul3DataField* DataFieldByNrPola(int32_t nrPola) = 0;
  virtual bool GetActive() const = 0;
  virtual QString GetDataStream(IPolaFormulEx* APolaFormul) = 0;
  virtual QString DataStreamDefault() = 0;
  // PageNum counts from 1, while the page indexes of GetProjectArrItems and ProjectArrCount count
  // from 0.
  virtual QPoint GetDefaultPrintMargins(int32_t PageNum, bool TwoPagesOption) = 0;
  virtual const QString& FormatDaty() const = 0;
  virtual QString FormulCaption() = 0;
  virtual QString FormulFamilyCaption() = 0;
  virtual QString FormulFamilySymbol() = 0;
  virtual const platform::TStringList& FormulGroups() = 0;
  virtual QString FormulShortCaption() = 0;
  virtual const platform::TStringList& FormulSubgroups() = 0;
  virtual QString FormulSymbol() = 0;
  virtual int32_t FormulVersion() = 0;
  // Both validity dates are 0.0 when the module's answer holds no valid date.
  virtual platform::TDateTime FormulDataWaznosciOd() = 0;
  virtual platform::TDateTime FormulDataDaznosciDo() = 0;
  virtual const QString& GetLibFileName() const = 0;
  virtual TMode GetMode() const = 0;
  virtual TRProjectArr GetProjectArrItems(int32_t PageIndex, int32_t Index) = 0;
  virtual QChar SeparatorDaty() const = 0;
  virtual QChar SeparatorDec() const = 0;
  virtual QChar SeparatorTh() const = 0;
  virtual QString GetTabPomocy() = 0;
  virtual QString GetTabWyboru(IPolaFormulEx* APolaFormul, uint16_t ANrPola) = 0;
  virtual bool UseSeparatorTh() const = 0;
  // The form-definition text of the module.
  virtual QString GetXML() = 0;
  virtual bool ZakanczanieKwotBezDec() const = 0;
  // Falls back to the form's symbol when the module gives no name of its own.
  virtual QString GetDigXName(IPolaFormulEx* APolaFormul) = 0;
  virtual int32_t ProjectArrCount(int32_t index) = 0;
  virtual QString ProponowanyOpis(IPolaFormulEx* APolaFormul) = 0;
  virtual void SetActive(bool active) = 0;
  virtual void SetFormatDaty(const QString& value) = 0;
  virtual void SetLibFileName(const QString& name) = 0;
  virtual void SetMode(TMode mode) = 0;
  virtual void SetSeparatorDaty(QChar value) = 0;
  virtual void SetSeparatorDec(QChar value) = 0;
  virtual void SetSeparatorTh(QChar value) = 0;
  virtual void SetUseSeparatorTh(bool value) = 0;
  virtual void SetZakanczanieKwotBezDec(bool value) = 0;
  // The window handle is kept by the module object and handed to the field function when it asks
  // for it.
  virtual void UruchomFunkcjePola(IPolaFormulEx* APolaFormul, uint16_t nrPola,
                                  uintptr_t AParentWindowHandle) = 0;
  virtual bool KontrolaUjemnychWartosci() = 0;
  virtual QString GetWMFFilesRequired() = 0;
  // Opens the pair closed by StopObliczenia: the first hands the module a view of the document,
  // the second hands it null.
  virtual void StartObliczenia(IPolaFormulEx* APolaFormul) = 0;
  virtual void StopObliczenia(IPolaFormulEx* APolaFormul) = 0;
  virtual bool ModeW() const = 0;
  virtual void UpdateBeforeClose(IPolaFormulEx* APolaFormul) = 0;

 protected:
  // Protected and not virtual, so an object cannot be deleted through this interface; holders
  // release their reference instead.
  ~IFormul3DLL() = default;
};

}  // namespace blankor::modules
