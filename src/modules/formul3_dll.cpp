/*
 * Loads one form module library, binds its exported procedures, reads its default drawing
 * parameters and puts the questions to it through one guarded call, DajParam. SetActive drives the
 * life cycle: LoadModule opens the library, binds, learns the text kind, reads the defaults and
 * hands the procedures to the services. The text kind has to come before any text is exchanged,
 * because FModeW decides how texts are read. UnloadModule lets go of whatever points into the
 * library before closing it. Living objects also stand in a shared list, used for counting them
 * and finding their libraries.
 */
#include "modules/formul3_dll.h"

#include <algorithm>
#include <dlfcn.h>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "modules/guarded_call.h"
#include "modules/module_protocol.h"
#include "platform/library_loading.h"
#include "platform/library_symbols.h"

namespace blankor::modules {

using namespace Qt::StringLiterals;

namespace {

// Unowned pointers to the living objects: the constructor adds one and the destructor takes it
// out.
std::vector<TFormul3DLL*>& Instances() {
  static std::vector<TFormul3DLL*> instances;
  return instances;
}

QString LoadLibraryError(const QString& fileName, uint32_t code) {
  return u"LoadLibrary("_s + fileName + u") error: "_s + QString::number(code);
}

// The system's reason after the code.
QString LoadLibraryError(const QString& fileName, uint32_t code, const QString& reason) {
  return LoadLibraryError(fileName, code) + u" ("_s + reason + u")."_s;
}

// Drawing records name a colour by an 8-bit number, so no table is longer.
constexpr int32_t kMaxColours = 256;

// A colour index outside 1 … length falls back to the last colour.
int32_t ClampColourIndex(int32_t index, std::size_t length) {
  // With 16 colours, 5 stays 5, while 0 and 17 both become 16. LoadColours makes at least one
  // entry, so the result is a valid index counted from 1.
  const auto last = static_cast<int32_t>(length);
  return index < 1 || index > last ? last : index;
}

bool IsAsciiLetterOrDigit(QChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

}  // namespace

TFormul3DLL::TFormul3DLL() {
  listaDataField_sort.SetSorted(true);
  listaDataField_sort.SetDuplicates(platform::TDuplicates::dupAccept);
  Instances().push_back(this);
}

TFormul3DLL::~TFormul3DLL() {
  if (OnDestroy)
    OnDestroy(this);
  // Runs before UnloadModule, so the library is still loaded while the calculation is stopped.
  try {
    StopObliczenia(nullptr);
  } catch (const platform::Exception&) {
    // A module that fails while it is let go is unloaded all the same.
  }
  UnloadModule();
  auto& instances = Instances();
  instances.erase(std::remove(instances.begin(), instances.end(), this), instances.end());
}

qsizetype TFormul3DLL::InstanceCount() {
  return static_cast<qsizetype>(Instances().size());
}

// The handles are borrowed: closing stays with each object's UnloadModule, so a handle is good
// only while its module stays loaded.
std::vector<void*> TFormul3DLL::LoadedLibraries() {
  std::vector<void*> handles;
  for (const TFormul3DLL* module : Instances())
    if (module->LibraryHandle() != nullptr)
      handles.push_back(module->LibraryHandle());
  return handles;
}

void TFormul3DLL::SetLibFileName(const QString& name) {
  if (name == FLibFileName)
    return;
  // The subfield text and converted pages came from the old library, so they go before the new one
  // can be asked. An active object is then reloaded; if that load fails, the new name stays and
  // the object is inactive.
  ListaPodpol.reset();
  FLibFileName = name;
  ForgetConvertedPages();
  if (FActive) {
    SetActive(false);
    SetActive(true);
  }
}

void TFormul3DLL::SetMode(TMode mode) {
  if (mode != FMode)
    ForgetConvertedPages();
  FMode = mode;
}

void TFormul3DLL::SetActive(bool active) {
  if (active == FActive)
    return;
  if (FActive)
    UnloadModule();
  // Set before the load, since LoadDefParams refuses to run on an inactive object; the catch below
  // takes it back when loading fails.
  FActive = active;
  if (!active)
    return;
  try {
    LoadModule();
  } catch (...) {
    FActive = false;
    throw;
  }
}

uint32_t TFormul3DLL::LastError() {
  return std::exchange(FLastError, 0);
}

void TFormul3DLL::LoadModule() {
  if (lib != nullptr)
    return;
  if (FLibFileName.isEmpty())
    throw platform::Exception(u"Brak nazwy modułu."_s);
  // Stands outside the try block: when opening fails, lib is still null and there is nothing to
  // undo.
  LoadLibrary();
  FLoading = true;
  // A load that fails from here on never leaves a half-bound library behind.
  try {
    BindExports();
    // Asked first, because the texts and blocks read later are decoded by FModeW. Only the answer
    // 1 means wide; the path that follows is sent as a wide block in either case.
    FModeW = AnswerNumber(DajParam(nullptr, dp::WideMode, 0)) == 1;
    const TGlobalBlock path = NewWideGlobalBlock(FLibFileName);
    DajParam(nullptr, dp::LibraryPath, reinterpret_cast<intptr_t>(path.get()));
    // An optional export: unlike those in BindExports, its absence does not stop the load.
    FSetPolaFormul = Bind<TSetPolaFormul>(kSetPolaFormulExport);
    LoadDefParams();
    HandServicesTheProcedures();
  } catch (...) {
    FLoading = false;
    UnloadModule();
    throw;
  }
  FLoading = false;
}

void TFormul3DLL::LoadLibrary() {
  const platform::TOpenedLibrary opened = platform::OpenLibraryByPath(FLibFileName);
  lib = opened.Handle;
  if (lib != nullptr)
    return;
  // Room for thread-local data of loaded libraries is what runs out when
  // too many modules are open.
  if (opened.InitialisationThrew || opened.Reason.contains(u"static TLS"_s))
    InitialisationFailed();
  // The code is kept for LastError as well as put in the message.
  FLastError = static_cast<uint32_t>(opened.Error);
  throw platform::Exception(LoadLibraryError(FLibFileName, FLastError, opened.Reason));
}

void TFormul3DLL::InitialisationFailed() {
  FLastError = kErrorDllInitFailed;
  throw TRuntimeError226(LoadLibraryError(FLibFileName, FLastError) +
                         u" Ilość otwartych modułów: "_s + QString::number(InstanceCount()));
}

template <class Proc>
Proc TFormul3DLL::Bind(const char* name) const {
  return reinterpret_cast<Proc>(platform::OwnSymbol(lib, name));
}

void TFormul3DLL::MissingExport(const char* name) {
  // Unloads before raising; the second UnloadModule, from the catch in LoadModule, then finds no
  // library to close.
  UnloadModule();
  throw platform::Exception(u"Brak "_s + QLatin1StringView(name) + u" w: "_s + FLibFileName + u'.');
}

void TFormul3DLL::BindExports() {
  // With DajParamFOnly both pointers stay null, and a library without these two exports still
  // loads; DajParamF is required either way.
  if (!DajParamFOnly) {
    FGetPageProc = Bind<TGetPageProc>(kGetPageProcExport);
    if (FGetPageProc == nullptr)
      MissingExport(kGetPageProcExport);
    FZerujDruk = Bind<TZerujDruk>(kZerujDrukExport);
    if (FZerujDruk == nullptr)
      MissingExport(kZerujDrukExport);
  }
  FDajParamF = Bind<tDajParamF>(kDajParamFExport);
  if (FDajParamF == nullptr)
    MissingExport(kDajParamFExport);
}

// The services keep the module's procedures; those of an earlier load point
// into a library that is gone.
void TFormul3DLL::HandServicesTheProcedures() {
  if (FPolaformul)
    SetServicesProcedures(
        reinterpret_cast<void*>(FDajParamF), reinterpret_cast<void*>(ProcObliczenia()),
        reinterpret_cast<void*>(ProcFormatowanie()), reinterpret_cast<void*>(ProcInfo()));
}

void TFormul3DLL::SetServicesProcedures(void* dajParamF, void* obliczenia, void* formatowanie,
                                        void* info) {
  FPolaformul->Set_ProcDajParamF(dajParamF);
  FPolaformul->Set_ProcObliczenia(obliczenia);
  FPolaformul->Set_ProcFormatowanie(formatowanie);
  FPolaformul->Set_ProcInfo(info);
}

// The records point into the module's drawing tables, which go with the
// library.
void TFormul3DLL::ForgetDrawingRecords() {
  if (FProjectArrList)
    FProjectArrList->Clear();
  if (!FProjectArrKey)
    return;
  // Other objects of the same symbol and version share this list, so it is emptied for them too.
  // Resetting the key keeps a repeated unload from searching again.
  if (TProjectArrList* reached = FindProjectArrList(FProjectArrKey->first, FProjectArrKey->second))
    reached->Clear();
  FProjectArrKey.reset();
}

void TFormul3DLL::UnloadModule() {
  // Records and services are cleared while the library is still mapped; after dlclose their
  // pointers would lead into memory that is gone. The method may run with nothing loaded, as after
  // a failed load, hence the null test before dlclose.
  ForgetDrawingRecords();
  if (FPolaformul)
    SetServicesProcedures(nullptr, nullptr, nullptr, nullptr);
  if (FSekcje)
    FSekcje->Clear();
  // Lets the next load read the groups again.
  FSekcjeRead = false;
  if (FSubsekcje)
    FSubsekcje->Clear();
  FDajParamF = nullptr;
  FGetPageProc = nullptr;
  FZerujDruk = nullptr;
  FSetPolaFormul = nullptr;
  if (lib != nullptr)
    dlclose(lib);
  lib = nullptr;
}

void TFormul3DLL::RequireLoaded() const {
  // Tests the library and not FActive, which is already true while a load is still under way.
  if (lib == nullptr)
    ErrorNotActive();
}

intptr_t TFormul3DLL::DajParam(IInterface* services, uint8_t nrParam, intptr_t paramWej) {
  // Nothing is asked while no library is loaded, and a load asks the library
  // it has just bound before the services hold its procedures.
  RequireLoaded();
  tDajParamF proc = FDajParamF;
  // Services that hold no procedure leave the module's own FDajParamF in use.
  if (FPolaformul && !FLoading) {
    if (void* own = FPolaformul->Get_ProcDajParamF())
      proc = reinterpret_cast<tDajParamF>(own);
  }
  return Guarded(FLibFileName, [&] { return proc(services, nrParam, paramWej); });
}

IntfPtr<IInterface> TFormul3DLL::ViewOf(IPolaFormulEx* services) const {
  const IntfPtr<IPolaFormulEx> held(services);
  if (FModeW)
    return held.Query<IPolaFormul>();
  return held.Query<IPolaFormulA>();
}

intptr_t TFormul3DLL::DajParamServices(uint8_t nrParam, intptr_t paramWej) {
  // The local holds the view until the module has answered.
  const IntfPtr<IInterface> view = ServicesView();
  return DajParam(view.get(), nrParam, paramWej);
}

QString TFormul3DLL::ServicesText(uint8_t nrParam, intptr_t paramWej) {
  return TextAtAddress(DajParamServices(nrParam, paramWej), FModeW);
}

QString TFormul3DLL::ServicesBlock(uint8_t nrParam, intptr_t paramWej) {
  return TakeGlobalBlock(DajParamServices(nrParam, paramWej), FModeW);
}

// The parameter decides which reader fits: the answer to dp::Font1 is taken as the address of a
// text, that to dp::DatePicture as a global block, which DajParamBlock handles.
QString TFormul3DLL::DajParamText(uint8_t nrParam, intptr_t paramWej) {
  return TextAtAddress(DajParam(nullptr, nrParam, paramWej), FModeW);
}

QString TFormul3DLL::DajParamBlock(uint8_t nrParam, intptr_t paramWej) {
  return TakeGlobalBlock(DajParam(nullptr, nrParam, paramWej), FModeW);
}

void TFormul3DLL::LoadDefParams() {
  if (DefParamsLoaded)
    return;
  if (!FActive)
    ErrorNotActive();
  LoadColours();
  LoadFonts();
  LoadDatePicture();
  const TModuleSeparators separators =
      DecodeSeparators(AnswerNumber(DajParam(nullptr, dp::Separators, 0)));
  FSeparatorDec = separators.Decimal;
  FSeparatorTh = separators.Thousands;
  FUseSeparatorTh = separators.UseThousands;
  FZakanczanieKwotBezDec = separators.AmountsEndWithoutDecimals;
  FTabOrientation.SetText(DajParamBlock(dp::PageOrientation));
  // Only a read that went through counts, so a failed one is read again.
  DefParamsLoaded = true;
}

void TFormul3DLL::LoadColours() {
  // The answer is the last index counted from 0, while colours are asked for from 1: an answer of
  // 15 gives 16 entries, asked as 1 to 16 and stored at 0 to 15. A negative answer means no table,
  // and 255 is the highest accepted. The check comes before the table is allocated, and the
  // message widens to 64 bits so that adding 1 cannot overflow.
  const int32_t last = AnswerNumber(DajParam(nullptr, dp::ColourCount, 0));
  if (last < 0)
    throw platform::Exception(u"Brak definicji tablicy kolorów."_s);
  if (last >= kMaxColours)
    throw platform::Exception(u"Tablica kolorów modułu ma "_s + QString::number(int64_t{last} + 1) +
                              u" pozycji, a może mieć najwyżej "_s + QString::number(kMaxColours) +
                              u'.');
  FColorArr.assign(static_cast<std::size_t>(last) + 1, 0);
  for (int32_t k = 1; k <= last + 1; ++k)
    FColorArr[static_cast<std::size_t>(k - 1)] = AnswerNumber(DajParam(nullptr, dp::Colour, k));
  // The defaults are indexes into the table, not colours, so they are clamped only once its length
  // is known.
  FColor_KreskiDef =
      ClampColourIndex(AnswerNumber(DajParam(nullptr, dp::DefaultColour, 1)), FColorArr.size());
  FColor_TekstyDef =
      ClampColourIndex(AnswerNumber(DajParam(nullptr, dp::DefaultColour, 3)), FColorArr.size());
}

// The module's own default fonts are kept, and the module is set to
// "Arial CE" until a page is drawn.
void TFormul3DLL::LoadFonts() {
  // One text in the module's own kind serves both calls and lives until they are done. A zero
  // answer means the module has no such font, and nothing is set; otherwise the name is read
  // first, because setting the font replaces it.
  const TModuleText arialCE(u"Arial CE"_s, FModeW);
  if (DajParam(nullptr, dp::Font1, 0) != 0) {
    FNazwaFontowDef = DajParamText(dp::Font1);
    DajParam(nullptr, dp::SetFont1, arialCE.Address());
  }
  if (DajParam(nullptr, dp::Font2, 0) != 0) {
    FNazwaFontow2Def = DajParamText(dp::Font2);
    DajParam(nullptr, dp::SetFont2, arialCE.Address());
  }
}

void TFormul3DLL::LoadDatePicture() {
  FFormatDaty = DajParamBlock(dp::DatePicture);
  // Stays the separator when the picture has none. "dd.mm.yyyy" becomes "dd-mm-yyyy" with '.' kept
  // as separator; of differing separators the last one is kept, so "dd.mm/yyyy" gives '/'.
  FSeparatorDaty = u'-';
  for (QChar& c : FFormatDaty) {
    if (!IsAsciiLetterOrDigit(c)) {
      FSeparatorDaty = c;
      c = u'-';
    }
  }
}

QString TFormul3DLL::ModuleRelativeFile(const QString& name) const {
  // Only the file part of the name counts: for a library in /m, "sub/a.wmf" becomes "/m/a.wmf" if
  // that is a file, and a folder of that name does not qualify. Otherwise the name comes back
  // unchanged, with its "sub/".
  const QString candidate =
      QFileInfo(FLibFileName).absoluteDir().filePath(QFileInfo(name).fileName());
  return QFileInfo(candidate).isFile() ? candidate : name;
}

void TFormul3DLL::AddError(const QString& text) {
  if (!text.isEmpty())
    FErrors.append(text);
}

void TFormul3DLL::ErrorNotActive() const {
  throw platform::Exception(u"Moduł \""_s + FLibFileName + u"\" jest nieaktywny."_s);
}

}  // namespace blankor::modules
