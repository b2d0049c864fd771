// TFormul3DLL: one form module library, its loading and unloading, the
// binding of its exports, its text kind and its default drawing parameters.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QChar>
#include <QString>
#include <QStringList>

#include <blankor/form_module.h>
#include <blankor/intf_ptr.h>

#include "core/interfaced_object.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"

namespace blankor::modules {

// The library could not be loaded because the process ran out of room for
// more loaded modules; the catalogue answers it by emptying its cache.
class TRuntimeError226 : public platform::Exception {
  using platform::Exception::Exception;
};

enum class TMode : uint8_t { f3m_Gorv2, f3m_Gorv4, f3m_Gorv5 };

// LastError of a load that failed for want of room for more modules.
inline constexpr uint32_t kErrorDllInitFailed = 1114;

class TFormul3DLL : public core::TKemoLibInterfacedObject {
 public:
  TFormul3DLL();

  const QString& GetLibFileName() const { return FLibFileName; }
  void SetLibFileName(const QString& name);
  TMode GetMode() const { return FMode; }
  void SetMode(TMode mode);
  bool GetActive() const { return FActive; }
  // Loads the library on True; a failed load leaves the object inactive and
  // unloaded and passes the error on.
  void SetActive(bool active);
  // Answers the code of the last failed load and clears it.
  uint32_t LastError();
  bool ModeW() const { return FModeW; }

  // Set before activation: bind only DajParamF (and SetPolaFormul).
  bool DajParamFOnly = false;
  // Called first when the object is destroyed.
  std::function<void(TFormul3DLL*)> OnDestroy;

  void SetPolaFormul_(IntfPtr<IPolaFormulEx> services) { FPolaformul = std::move(services); }
  const IntfPtr<IPolaFormulEx>& GetPolaFormul_() const { return FPolaformul; }

  // Default parameters.
  const std::vector<int32_t>& ColorArr() const { return FColorArr; }
  int32_t Color_KreskiDef() const { return FColor_KreskiDef; }
  int32_t Color_ObszaryDef() const { return FColor_KreskiDef; }
  int32_t Color_TekstyDef() const { return FColor_TekstyDef; }
  const QString& NazwaFontowDef() const { return FNazwaFontowDef; }
  const QString& NazwaFontow2Def() const { return FNazwaFontow2Def; }
  const platform::TStringList& TabOrientation() const { return FTabOrientation; }
  const QString& FormatDaty() const { return FFormatDaty; }
  void SetFormatDaty(const QString& value) { FFormatDaty = value; }
  QChar SeparatorDaty() const { return FSeparatorDaty; }
  void SetSeparatorDaty(QChar value) { FSeparatorDaty = value; }
  QChar SeparatorDec() const { return FSeparatorDec; }
  void SetSeparatorDec(QChar value) { FSeparatorDec = value; }
  QChar SeparatorTh() const { return FSeparatorTh; }
  void SetSeparatorTh(QChar value) { FSeparatorTh = value; }
  bool UseSeparatorTh() const { return FUseSeparatorTh; }
  void SetUseSeparatorTh(bool value) { FUseSeparatorTh = value; }
  bool ZakanczanieKwotBezDec() const { return FZakanczanieKwotBezDec; }
  void SetZakanczanieKwotBezDec(bool value) { FZakanczanieKwotBezDec = value; }

  // Reads the default parameters once in the object's life.
  void LoadDefParams();

  // Asks the module; the services' parameter procedure is preferred when
  // services are set. An exception of the module becomes a platform
  // exception here.
  intptr_t DajParam(IInterface* services, uint8_t nrParam, intptr_t paramWej);
  QString DajParamText(uint8_t nrParam, intptr_t paramWej = 0);
  QString DajParamBlock(uint8_t nrParam, intptr_t paramWej = 0);

  TGetPageProc GetPageProc_() const { return FGetPageProc; }
  TZerujDruk ZerujDruk_() const { return FZerujDruk; }
  TSetPolaFormul SetPolaFormulProc() const { return FSetPolaFormul; }
  tDajParamF DajParamF_() const { return FDajParamF; }

  // The folder of the library joined with the file part of `name` when that
  // file exists there; otherwise `name`.
  QString ModuleRelativeFile(const QString& name) const;
  void AddError(const QString& text);
  const QStringList& Errors() const { return FErrors; }
  int32_t NextID() { return ++FID; }
  [[noreturn]] void ErrorNotActive() const;

  // Number of living module objects.
  static qsizetype InstanceCount();

 protected:
  ~TFormul3DLL() override;

 private:
  void LoadModule();
  void LoadLibrary();
  void BindExports();
  void LoadColours();
  void LoadFonts();
  void LoadDatePicture();
  void UnloadModule();
  template <class Proc>
  Proc Bind(const char* name) const;
  [[noreturn]] void MissingExport(const char* name);

  std::vector<int32_t> FColorArr;
  int32_t FColor_KreskiDef = 0;
  int32_t FColor_TekstyDef = 0;
  tDajParamF FDajParamF = nullptr;
  bool DefParamsLoaded = false;
  bool FActive = false;
  QString FFormatDaty;
  int32_t FID = 0;
  QString FLibFileName;
  TMode FMode = TMode::f3m_Gorv2;
  QChar FSeparatorDaty;
  QChar FSeparatorDec;
  QChar FSeparatorTh;
  platform::TStringList FTabOrientation;
  bool FUseSeparatorTh = false;
  bool FZakanczanieKwotBezDec = false;
  TGetPageProc FGetPageProc = nullptr;
  QStringList FErrors;
  QString FNazwaFontowDef;
  QString FNazwaFontow2Def;
  TZerujDruk FZerujDruk = nullptr;
  uint32_t FLastError = 0;
  IntfPtr<IPolaFormulEx> FPolaformul;
  bool FModeW = false;
  TSetPolaFormul FSetPolaFormul = nullptr;
  void* lib = nullptr;
};

}  // namespace blankor::modules
