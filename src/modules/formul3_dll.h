// TFormul3DLL: one form module library, its loading and unloading, the
// binding of its exports, its text kind and its default drawing parameters.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <QChar>
#include <QString>
#include <QStringList>

#include <blankor/form_module.h>
#include <blankor/intf_ptr.h>

#include "core/objects/interfaced_object.h"
#include "modules/conversion/page_text_cache.h"
#include "modules/drawing_callbacks.h"
#include "modules/field_tables.h"
#include "modules/formul3_dll_interface.h"
#include "modules/project_arr_list.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"

namespace blankor::platform {
class TEnhMetafile;
}

namespace blankor::modules {

class TFormul3Figure;
class TFormul3GraphList;

// The library could not be loaded because the process ran out of room for
// more loaded modules; the catalogue answers it by emptying its cache.
class TRuntimeError226 : public platform::Exception {
  using platform::Exception::Exception;
};

// LastError of a load that failed for want of room for more modules.
inline constexpr uint32_t kErrorDllInitFailed = 1114;
// The highest page number a module's page procedure can be asked for.
inline constexpr int32_t kMaxPageNumber = 65535;

class TFormul3DLL : public core::Implements<core::TKemoLibInterfacedObject, IFormul3DLL> {
 public:
  TFormul3DLL();

  const QString& GetLibFileName() const override { return FLibFileName; }
  void SetLibFileName(const QString& name) override;
  TMode GetMode() const override { return FMode; }
  void SetMode(TMode mode) override;
  bool GetActive() const override { return FActive; }
  // Loads the library on True; a failed load leaves the object inactive and
  // unloaded and passes the error on.
  void SetActive(bool active) override;
  // Answers the code of the last failed load and clears it.
  uint32_t LastError();
  bool ModeW() const override { return FModeW; }

  // Set before activation: bind only DajParamF (and SetPolaFormul).
  bool DajParamFOnly = false;
  // Called first when the object is destroyed.
  std::function<void(TFormul3DLL*)> OnDestroy;

  void SetPolaFormul_(IntfPtr<IPolaFormulEx> services) { FPolaformul = std::move(services); }
  // The view of the services that the module's text kind needs (IPolaFormul
  // or IPolaFormulA); null when the services offer none.
  IntfPtr<IInterface> ViewOf(IPolaFormulEx* services) const;
  IntfPtr<IInterface> ServicesView() const { return ViewOf(FPolaformul.get()); }
  const IntfPtr<IPolaFormulEx>& GetPolaFormul_() const { return FPolaformul; }

  // Default parameters.
  const std::vector<int32_t>& ColorArr() const { return FColorArr; }
  int32_t Color_KreskiDef() const { return FColor_KreskiDef; }
  int32_t Color_ObszaryDef() const { return FColor_KreskiDef; }
  int32_t Color_TekstyDef() const { return FColor_TekstyDef; }
  const QString& NazwaFontowDef() const { return FNazwaFontowDef; }
  const QString& NazwaFontow2Def() const { return FNazwaFontow2Def; }
  const platform::TStringList& TabOrientation() const { return FTabOrientation; }
  const QString& FormatDaty() const override { return FFormatDaty; }
  void SetFormatDaty(const QString& value) override { FFormatDaty = value; }
  QChar SeparatorDaty() const override { return FSeparatorDaty; }
  void SetSeparatorDaty(QChar value) override { FSeparatorDaty = value; }
  QChar SeparatorDec() const override { return FSeparatorDec; }
  void SetSeparatorDec(QChar value) override { FSeparatorDec = value; }
  QChar SeparatorTh() const override { return FSeparatorTh; }
  void SetSeparatorTh(QChar value) override { FSeparatorTh = value; }
  bool UseSeparatorTh() const override { return FUseSeparatorTh; }
  void SetUseSeparatorTh(bool value) override { FUseSeparatorTh = value; }
  bool ZakanczanieKwotBezDec() const override { return FZakanczanieKwotBezDec; }
  void SetZakanczanieKwotBezDec(bool value) override { FZakanczanieKwotBezDec = value; }

  // The form's own properties.
  int32_t ModuleVersion() override;
  QString FormulSymbol() override;
  QString FormulCaption() override;
  QString FormulShortCaption() override;
  QString FormulFamilyCaption() override;
  QString FormulFamilySymbol() override;
  int32_t FormulVersion() override;
  platform::TDateTime FormulDataWaznosciOd() override;
  platform::TDateTime FormulDataDaznosciDo() override;
  // Read once after each load.
  const platform::TStringList& FormulGroups() override;
  // Every request appends the module's answer to the kept list.
  const platform::TStringList& FormulSubgroups() override;
  void DajZnakDziesietnyITysieczny(QChar& ZnakDec, QChar& ZnakTys, bool& JestZnakTys,
                                   bool& ZakanczanieKwotBezDec) override;
  QPoint GetDefaultPrintMargins(int32_t PageNum, bool TwoPagesOption) override;
  // Raises an error for a count beyond the page numbers.
  int32_t PageCount(bool ADualPagesMode);
  bool DajPareStrony(int32_t DualPageNum, uint16_t& pageNum1, uint16_t& pageNum2);
  int32_t GetPageOrientation(int32_t PageNum) const;
  QString DataStreamDefault() override;
  QString GetDataStream(IPolaFormulEx* APolaFormul) override;
  QString GetDigXName(IPolaFormulEx* APolaFormul) override;
  QString GetDigXPackID(IPolaFormulEx* APolaFormul);
  QString GetScripts();
  QString ProponowanyOpis(IPolaFormulEx* APolaFormul) override;
  bool CzyPustePolaPrzekreslone() override;
  bool KontrolaUjemnychWartosci() override;
  // The page-drawing records of this symbol and version, shared with every
  // other module object of them.
  IntfPtr<TProjectArrList> ProjectArrList();
  int32_t ProjectArrCount(int32_t index) override;
  TRProjectArr GetProjectArrItems(int32_t PageIndex, int32_t Index) override;
  // The picture files every page draws, one per line; gathered once in the
  // object's life.
  QString GetWMFFilesRequired() override;
  // The form-definition text of the module, every line followed by CR LF.
  QString GetXML() override;
  // Appends the form-definition text of the module to `S` in the dialect of
  // its Mode; the first line goes in front of what `S` held.
  void SaveToStrings(platform::TStringList& S);
  // Converts pages 1 … PageCount one after another.
  void LoadFormulPages();
  // The converted text of page `PageNum` (from 1), from the pages kept for
  // the form version and Mode when it is there; empty for 0.
  QString PageXML(int32_t PageNum);
  // The pages kept for the form version and Mode.
  IntfPtr<TXMLMem> XMLStron();
  // The figure text of one metafile picture, without its FD element; empty
  // without a file name. A file that does not read as a metafile raises
  // EInvalidGraphic.
  QString WMFToXML(const QString& ImageFileName);
  // Appends the correction blocks of the module's corrections file.
  void AddFieldsCorrections(platform::TStringList& S);
  // Runs the drawing procedure of page `page` (from 1), when the module has
  // one, with the drawing interface of `druk` that its text kind takes.
  void DrawPage(TDruk_Formularz_implement_szukanieWMF& druk, uint16_t page, int32_t tryb);

  // Field tables; the texts go to the engine as the module gave them.
  TFormul3SubFieldsArray GetSubfields(IPolaFormulEx* APolaFormul, uint16_t FieldNum);
  bool CzyZmianaPodpol(IPolaFormulEx* APolaFormul);
  void PodpolaRefresh(IPolaFormulEx* APolaFormul);
  bool AutoWchodzenieWPodpola(IPolaFormulEx* APolaFormul);
  QString GetTabPomocy() override;
  QString GetTabWyboru(IPolaFormulEx* APolaFormul, uint16_t ANrPola) override;
  QString GetTabZaleZnosciPol(IPolaFormulEx* APolaFormul, bool& CzyPowiazaniaScisle);
  QString GetTabPolZwiazanych(IPolaFormulEx* APolaFormul);
  QString GetTabAliasowSymboli(IPolaFormulEx* APolaFormul);
  QString GetFieldCalcQueue(IPolaFormulEx* APolaFormul);
  QString GetFieldTabsQueue(IPolaFormulEx* APolaFormul);
  // Filled by the page conversion: lines symbol=description and
  // symbol=printed number, the form's sections and field symbols.
  platform::TStringList& ListaOpisowPol() { return FListaOpisowPol; }
  platform::TStringList& ListaTekstowychNumerPol() { return FListaTekstowychNumerPol; }
  platform::TStringList& ListaSekcjiFormularza() { return FListaSekcjiFormularza; }
  platform::TStringList& ListaSymboliPol() { return FListaSymboliPol; }
  // The data fields of the converted pages: by field number (of several,
  // the one listed last), by position in the order made, and their count.
  TFormul3DataField* DataFieldByNrPola(int32_t nrPola) override;
  // Raises EListError outside the list.
  TFormul3DataField* GetDataFieldItems(int32_t Index) const;
  int32_t DataFieldCount() const;
  // The field types the converted pages declared, the first of a number
  // kept.
  std::map<uint16_t, tRTypowPol>& TypyPolList_() { return TypyPolList; }
  QString DajOpisPola(uint16_t nrPola, uint16_t nrPodpola) const;
  QString DajTekstowyNumerPola(uint16_t nrPola, uint16_t nrPodpola) const;

  // The calculation run.
  void StartObliczenia(IPolaFormulEx* APolaFormul) override;
  void StopObliczenia(IPolaFormulEx* APolaFormul) override;
  bool ObliczPole(IPolaFormulEx* APolaFormul, uint16_t nrPola, uint16_t nrPolaZmienianego,
                  uint16_t& nrPolaDoObliczenia);
  void OdswierzGlobalne(IPolaFormulEx* APolaFormul);
  void FormatujPole(IPolaFormulEx* APolaFormul, uint16_t nrPola, uint16_t nrPolaZmienianego);
  uint8_t TrybObliczen(IPolaFormulEx* APolaFormul);
  bool ToCalculate(IPolaFormulEx* APolaFormul);
  void InitValues(IPolaFormulEx* APolaFormul);
  void UpdateBeforeClose(IPolaFormulEx* APolaFormul) override;
  void InfoDolaczonyZalacznik(IPolaFormulEx* PolaFormulChild);
  void InfoOdlaczonyZalacznik(IPolaFormulEx* PolaFormulChild);
  TFunkcjaPola DajFunkcjePola(IPolaFormulEx* APolaFormul, uint16_t nrPola) override;
  void UruchomFunkcjePola(IPolaFormulEx* APolaFormul, uint16_t nrPola,
                          uintptr_t AParentWindowHandle) override;
  bool TrwaBlokadaRozkazow() const { return FTrwaBlokadaRozkazow; }
  void SetTrwaBlokadaRozkazow(bool value) { FTrwaBlokadaRozkazow = value; }
  // The module's procedures, read by the services object.
  tDajParamF ProcDajParam() const { return FDajParamF; }
  TProcObliczenia ProcObliczenia();
  TProcFormatowanie ProcFormatowanie();
  TProcInfo ProcInfo();

  // The answers a field function gets to its questions.
  static void ClassProcPytanieDoProgW(void* self, int32_t id, const void* pytanie,
                                      intptr_t* odp) noexcept;
  static void ClassProcPytanieDoProgA(void* self, int32_t id, const void* pytanie,
                                      intptr_t* odp) noexcept;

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
  // The loaded library, for its resources; null while unloaded.
  void* LibraryHandle() const { return lib; }
  [[noreturn]] void ErrorNotActive() const;

  // Number of living module objects.
  static qsizetype InstanceCount();
  // The libraries of the living module objects that are loaded, in the
  // order the objects were made.
  static std::vector<void*> LoadedLibraries();

 protected:
  ~TFormul3DLL() override;

 private:
  // Adds the picture's elements to `figure`, fitted into `rectangle`; a
  // damaged record ends the walk and leaves its message in the error list.
  int MetafileToFigure(const platform::TEnhMetafile& metafile, TFormul3GraphList& objects,
                       TFormul3Figure& figure, const TRect_& rectangle);
  void LoadModule();
  void LoadLibrary();
  void BindExports();
  void LoadColours();
  void LoadFonts();
  void LoadDatePicture();
  void UnloadModule();
  void HandServicesTheProcedures();
  void SetServicesProcedures(void* dajParamF, void* obliczenia, void* formatowanie, void* info);
  void ForgetDrawingRecords();
  // A new library or dialect converts its pages anew.
  void ForgetConvertedPages();
  void SetDefaultFontsOfModule(const QString& first, const QString& second);
  void PreparePrintState(TDruk_Formularz_implement& druk);
  // Add what the conversion of the page gave to this object's lists, once
  // per page: the texts (false when the page is listed already), then the
  // fields.
  bool ListPageTexts(int32_t PageNum, const TConvertedPage& page);
  void ListPageFields(const TConvertedPage& page);
  void WriteHeader(platform::TStringList& S, int32_t v, int32_t TV);
  void WriteDataSections(platform::TStringList& S);
  void WriteFieldDefinitions(platform::TStringList& S);
  void WritePagePairs(platform::TStringList& S, const platform::TStringList& pageIDs);
  void RequireLoaded() const;
  template <class Proc>
  Proc Bind(const char* name) const;
  [[noreturn]] void MissingExport(const char* name);
  [[noreturn]] void InitialisationFailed();
  intptr_t DajParamServices(uint8_t nrParam, intptr_t paramWej = 0);
  QString ServicesText(uint8_t nrParam, intptr_t paramWej = 0);
  QString ServicesBlock(uint8_t nrParam, intptr_t paramWej = 0);
  void ReadSubfields();
  static void AnswerQuestion(const void* self, const void* pytanie, bool wide,
                             intptr_t* odp) noexcept;
  TFunkcjaPola ModuleFieldFunction(const QString& name) const;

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
  bool FLoading = false;
  platform::TStringList FListaOpisowPol;
  platform::TStringList FListaSekcjiFormularza;
  platform::TStringList FListaSymboliPol;
  platform::TStringList FListaTekstowychNumerPol;
  std::unique_ptr<platform::TStringList> ListaPodpol;
  std::unique_ptr<platform::TStringList> FSekcje;
  bool FSekcjeRead = false;
  std::unique_ptr<platform::TStringList> FSubsekcje;
  IntfPtr<TProjectArrList> FProjectArrList;
  // Symbol and version of the records this object last reached, kept or
  // shared with another object.
  std::optional<std::pair<QString, int32_t>> FProjectArrKey;
  platform::TStringList FWMFFilesRequired;
  IntfPtr<TXMLMem> FXMLStron;
  // The pages whose conversion the lists of this object hold, and those
  // pages in the order listed.
  std::set<int32_t> FPagesListed;
  std::vector<const TConvertedPage*> FListedPages;
  // Owned by the kept pages.
  std::vector<TFormul3DataField*> listaDataField;
  // The same under their symbols, sorted, duplicates accepted.
  platform::TStringList listaDataField_sort;
  std::map<uint16_t, tRTypowPol> TypyPolList;
  bool FTrwaBlokadaRozkazow = false;
  bool trwaOdswierzGlobalne = false;
  uintptr_t FParentWindowHandle = 0;
};

}  // namespace blankor::modules
