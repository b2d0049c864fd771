// The form's own properties as the module answers them.
#include "modules/formul3_dll.h"
#include "modules/guarded_call.h"
#include "modules/module_protocol.h"

namespace blankor::modules {

using namespace Qt::StringLiterals;

namespace {

// Cuts a text at every separator; an empty piece counts, an empty rest
// does not.
void AppendPieces(platform::TStringList& list, const QString& text, QStringView separators) {
  // Cut at a semicolon, "a;;b" gives "a", an empty piece and "b", while "a;" gives just "a" and an
  // empty text gives nothing.
  qsizetype from = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (separators.contains(text[i])) {
      list.Add(text.sliced(from, i - from));
      from = i + 1;
    }
  }
  if (from < text.size())
    list.Add(text.sliced(from));
}

// Blanks and control characters go at both ends, as data streams are kept.
QString TrimControls(const QString& text) {
  // Characters up to U+0020 are dropped. In a text made of nothing else, first runs up to last,
  // the second loop does not start and the result is empty.
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && text[first] <= u' ')
    ++first;
  while (last > first && text[last - 1] <= u' ')
    --last;
  return text.sliced(first, last - first);
}

platform::TDateTime PackedDateTime(int32_t answer) {
  const QDate date = DecodePackedDate(answer);
  // An answer that decodes to no valid date is given as 0.0.
  return date.isValid() ? platform::DateToDateTime(date) : 0.0;
}

}  // namespace

int32_t TFormul3DLL::ModuleVersion() {
  return AnswerNumber(DajParam(nullptr, dp::ModuleVersion, 0));
}

QString TFormul3DLL::FormulSymbol() {
  QString symbol = ServicesText(dp::FormSymbol);
  // Only a to z are raised, independent of language settings; other letters stay as they are. The
  // result is part of the keys for kept pages and project lists, so a change here changes what is
  // found there.
  for (QChar& c : symbol) {
    if (c >= u'a' && c <= u'z')
      c = QChar(c.unicode() - u'a' + u'A');
  }
  return symbol;
}

QString TFormul3DLL::FormulCaption() {
  return DajParamText(dp::Caption);
}

QString TFormul3DLL::FormulShortCaption() {
  return DajParamText(dp::ShortCaption);
}

QString TFormul3DLL::FormulFamilyCaption() {
  return DajParamText(dp::FamilyCaption);
}

QString TFormul3DLL::FormulFamilySymbol() {
  return DajParamText(dp::FamilySymbol);
}

int32_t TFormul3DLL::FormulVersion() {
  return AnswerNumber(DajParam(nullptr, dp::FormVersion, 0));
}

platform::TDateTime TFormul3DLL::FormulDataWaznosciOd() {
  return PackedDateTime(AnswerNumber(DajParam(nullptr, dp::ValidFrom, 0)));
}

platform::TDateTime TFormul3DLL::FormulDataDaznosciDo() {
  return PackedDateTime(AnswerNumber(DajParam(nullptr, dp::ValidUntil, 0)));
}

const platform::TStringList& TFormul3DLL::FormulGroups() {
  if (!FSekcje)
    FSekcje = std::make_unique<platform::TStringList>();
  if (!FSekcjeRead) {
    // The cuts are made at semicolons and backslashes. The flag is set after the read, so a failed
    // request is tried again, and an answer without groups is still remembered as read.
    AppendPieces(*FSekcje, DajParamText(dp::Groups), u";\\");
    FSekcjeRead = true;
  }
  return *FSekcje;
}

const platform::TStringList& TFormul3DLL::FormulSubgroups() {
  if (!FSubsekcje)
    FSubsekcje = std::make_unique<platform::TStringList>();
  AppendPieces(*FSubsekcje, DajParamText(dp::Subgroups), u";");
  return *FSubsekcje;
}

void TFormul3DLL::DajZnakDziesietnyITysieczny(QChar& ZnakDec, QChar& ZnakTys, bool& JestZnakTys,
                                              bool& ZakanczanieKwotBezDec) {
  // One number carries all four settings, so a single request is enough.
  const TModuleSeparators separators =
      DecodeSeparators(AnswerNumber(DajParam(nullptr, dp::Separators, 0)));
  ZnakDec = separators.Decimal;
  ZnakTys = separators.Thousands;
  JestZnakTys = separators.UseThousands;
  ZakanczanieKwotBezDec = separators.AmountsEndWithoutDecimals;
}

// The page number is narrowed to 16 bits for the request, which fits the numbers that PageCount
// lets through.
QPoint TFormul3DLL::GetDefaultPrintMargins(int32_t PageNum, bool TwoPagesOption) {
  const TPrintMargins margins = DecodePrintMargins(
      AnswerNumber(DajParam(nullptr, dp::PrintMargins,
                            PrintMarginsArgument(static_cast<uint16_t>(PageNum), TwoPagesOption))));
  return {margins.X, margins.Y};
}

int32_t TFormul3DLL::PageCount(bool ADualPagesMode) {
  // The parameters can be answered by the library's own procedure or by one the bound document
  // supplies. With neither, the count is 0, and this is settled before the activity test so that
  // no error is raised.
  const bool servicesProc = FPolaformul && FPolaformul->Get_ProcDajParamF() != nullptr;
  if (FDajParamF == nullptr && !servicesProc)
    return 0;
  if (!FActive)
    ErrorNotActive();
  // The argument 1 asks for page pairs and 0 for single pages; the upper limit below applies to
  // both.
  const int32_t count = AnswerNumber(DajParam(nullptr, dp::PageCount, ADualPagesMode ? 1 : 0));
  // Pages are numbered by a 16-bit value from 1.
  if (count < 0 || count > kMaxPageNumber)
    throw platform::Exception(u"Moduł \""_s + FLibFileName + u"\" podaje liczbę "_s +
                              (ADualPagesMode ? u"par stron"_s : u"stron"_s) + u' ' +
                              QString::number(count) + u", a może ich mieć najwyżej "_s +
                              QString::number(kMaxPageNumber) + u'.');
  return count;
}

// Pair numbers start at 1. Past the last pair the result is false and both out parameters keep
// their values, which is how WritePagePairs finds its end.
bool TFormul3DLL::DajPareStrony(int32_t DualPageNum, uint16_t& pageNum1, uint16_t& pageNum2) {
  if (DualPageNum > PageCount(true))
    return false;
  const TPagePair pair = DecodePagePair(AnswerNumber(DajParam(nullptr, dp::PagePair, DualPageNum)));
  pageNum1 = pair.First;
  pageNum2 = pair.Second;
  return true;
}

// A page marked "1" in the table gives 900. Other values, and pages absent from it, give 0, for
// which SaveToStrings writes no element.
int32_t TFormul3DLL::GetPageOrientation(int32_t PageNum) const {
  return FTabOrientation.Values(QString::number(PageNum)) == u"1"_s ? 900 : 0;
}

QString TFormul3DLL::DataStreamDefault() {
  return TrimControls(DajParamBlock(dp::DataStreamDefault));
}

QString TFormul3DLL::GetDataStream(IPolaFormulEx* APolaFormul) {
  SetPolaFormul_(APolaFormul);
  return TrimControls(ServicesBlock(dp::DataStream));
}

QString TFormul3DLL::GetDigXName(IPolaFormulEx* APolaFormul) {
  SetPolaFormul_(APolaFormul);
  const QString name = ServicesBlock(dp::DigXName);
  // The name is asked for after the document is bound, so it may differ between documents; the
  // form's symbol stands in when it is empty.
  return name.isEmpty() ? FormulSymbol() : name;
}

QString TFormul3DLL::GetDigXPackID(IPolaFormulEx* APolaFormul) {
  SetPolaFormul_(APolaFormul);
  return ServicesBlock(dp::DigXPackID);
}

QString TFormul3DLL::GetScripts() {
  return DajParamText(dp::Scripts);
}

QString TFormul3DLL::ProponowanyOpis(IPolaFormulEx* APolaFormul) {
  SetPolaFormul_(APolaFormul);
  return ServicesBlock(dp::ProposedCaption);
}

bool TFormul3DLL::CzyPustePolaPrzekreslone() {
  // Here an answer other than 0 means yes, whereas KontrolaUjemnychWartosci accepts only 1.
  return AnswerNumber(DajParam(nullptr, dp::CrossEmptyFields, 0)) != 0;
}

bool TFormul3DLL::KontrolaUjemnychWartosci() {
  return AnswerNumber(DajParam(nullptr, dp::ChecksNegativeValues, 0)) == 1;
}

IntfPtr<TProjectArrList> TFormul3DLL::ProjectArrList() {
  if (!FProjectArrList) {
    const QString symbol = FormulSymbol();
    const int32_t version = FormulVersion();
    // The key is noted on both ways out, whether the list is found or made.
    FProjectArrKey.emplace(symbol, version);
    // Another object's list is not kept here: its owner decides its life.
    if (TProjectArrList* shared = FindProjectArrList(symbol, version))
      return shared;
    // A list made here is owned by this object and registered by its plain address, so that other
    // objects with the same symbol and version find it. A list found above is not stored, so the
    // search is repeated at the next call.
    FProjectArrList = core::New<TProjectArrList>(symbol, version);
    AddProjectArrList(FProjectArrList.get());
  }
  return FProjectArrList;
}

int32_t TFormul3DLL::ProjectArrCount(int32_t index) {
  return static_cast<int32_t>(ProjectArrList()->GetProjectArr(index)->Count());
}

TRProjectArr TFormul3DLL::GetProjectArrItems(int32_t PageIndex, int32_t Index) {
  return ProjectArrList()->GetProjectArr(PageIndex)->Items(Index);
}

QString TFormul3DLL::GetWMFFilesRequired() {
  // An empty list stands for not searched yet, so a form that places no metafiles is drawn again
  // at each call. The search needs just the drawing run of each page, not the other runs that
  // PageXML makes.
  if (FWMFFilesRequired.Count() == 0) {
    const IntfPtr<TDruk_Formularz_implement_szukanieWMF> search =
        core::New<TDruk_Formularz_implement_szukanieWMF>(FModeW);
    const int32_t pages = PageCount(false);
    for (int32_t page = 1; page <= pages; ++page)
      DrawPage(*search, static_cast<uint16_t>(page), kPageDrawing);
    FWMFFilesRequired.AddStrings(search->WMFFiles());
  }
  return FWMFFilesRequired.Text();
}

// Works in two steps: the module first names the procedure for the page, then that procedure draws
// into druk in the given run. If either is missing, nothing is drawn and no error is raised.
// PageXML and the metafile search share this path.
void TFormul3DLL::DrawPage(TDruk_Formularz_implement_szukanieWMF& druk, uint16_t page,
                           int32_t tryb) {
  if (FGetPageProc == nullptr)
    return;
  const TCodePointer proc = Guarded(FLibFileName, [&] { return FGetPageProc(page); });
  if (proc == nullptr)
    return;
  Guarded(FLibFileName, [&] {
    // Module text mode decides the procedure's type and with it the interface of druk that is
    // passed; the wrong cast would hand the module an interface it does not expect.
    if (FModeW)
      reinterpret_cast<TPageProc>(proc)(&druk, tryb);
    else
      reinterpret_cast<TPageProcA>(proc)(&druk, tryb);
  });
  // Asked after the module has returned, so the exception starts in the program's own code and
  // does not have to pass through the module's.
  if (const std::optional<int32_t> entries = druk.OversizedTable())
    throw platform::Exception(u"Moduł \""_s + FLibFileName + u"\" podał na stronie "_s +
                              QString::number(page) + u" tabelę o "_s + QString::number(*entries) +
                              u" pozycjach, a tabela może mieć najwyżej "_s +
                              QString::number(kMaxTabEntries) + u'.');
}

}  // namespace blankor::modules
