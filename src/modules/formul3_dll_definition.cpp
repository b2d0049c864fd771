// The form definition of a module: its pages converted (and kept for every
// module object of the form version), its data fields, and the whole
// form-definition text in the three dialects.
#include <algorithm>

#include "modules/conversion/page_converter.h"
#include "modules/conversion/page_text_cache.h"
#include "modules/elements/data_fields.h"
#include "modules/elements/xml_escaping.h"
#include "modules/formul3_dll.h"
#include "modules/guarded_call.h"
#include "modules/module_protocol.h"

namespace blankor::modules {

using namespace Qt::StringLiterals;

namespace {

// The module's buffer for a font name holds 256 characters.
constexpr qsizetype kMaxFontNameArgument = 255;
// The browse runs that tell the page's printed numbers, data-link symbols
// and field descriptions, after the run that does nothing and the drawing.
constexpr int32_t kPageRuns[] = {3, kPageDrawing, kPageNumbers, kPageSymbols, kPageFieldTexts};

// An unset separator is written as nothing.
QString SeparatorText(QChar c) {
  return c.isNull() ? QString() : QuoteToXML(QString(c));
}

QString Quoted(const QString& text) {
  return u'"' + text + u'"';
}

// The value is inserted as it is, so callers must have escaped it; WriteHeader does so before it
// comes here.
void AddElement(platform::TStringList& S, const QString& tag, const QString& value) {
  S.Add(u'<' + tag + u'>' + value + u"</"_s + tag + u'>');
}

}  // namespace

// Mode, symbol and version select the kept pages, so another object with the same three reaches
// the same store. The pointer is fetched once and held until ForgetConvertedPages drops it.
IntfPtr<TXMLMem> TFormul3DLL::XMLStron() {
  if (!FXMLStron)
    FXMLStron = CachedPageTexts(FMode, FormulSymbol(), FormulVersion());
  return FXMLStron;
}

// FListedPages and both field lists hold plain addresses into pages kept by FXMLStron, so they are
// emptied along with it. FPagesListed must go too: a page number left in it would make
// ListPageTexts refuse the page, and its texts and fields would stay missing from the lists.
void TFormul3DLL::ForgetConvertedPages() {
  FXMLStron = nullptr;
  FPagesListed.clear();
  FListedPages.clear();
  listaDataField.clear();
  listaDataField_sort.Clear();
  TypyPolList.clear();
  FListaTekstowychNumerPol.Clear();
  FListaSymboliPol.Clear();
  FListaOpisowPol.Clear();
  FListaSekcjiFormularza.Clear();
}

void TFormul3DLL::SetDefaultFontsOfModule(const QString& first, const QString& second) {
  // Cutting at 255 characters leaves room for the terminator in the module's buffer. The converted
  // text is a named local because the module is given its address.
  const TModuleText firstText(first.left(kMaxFontNameArgument), FModeW);
  DajParam(nullptr, dp::SetFont1, firstText.Address());
  const TModuleText secondText(second.left(kMaxFontNameArgument), FModeW);
  DajParam(nullptr, dp::SetFont2, secondText.Address());
}

// The module starts each page from its own default fonts and a fresh print
// state, and is left with "Arial CE" as after loading.
void TFormul3DLL::PreparePrintState(TDruk_Formularz_implement& druk) {
  SetDefaultFontsOfModule(FNazwaFontowDef, FNazwaFontow2Def);
  tRObject_implement& state = druk.PrintState();
  // The two interfaces are different base parts of one object, so the address must be taken
  // through the type that the module's text mode expects. The module receives the address of this
  // pointer, not the pointer itself.
  IInterface* given = FModeW ? static_cast<IInterface*>(static_cast<IRObject*>(&state))
                             : static_cast<IInterface*>(static_cast<IRObjectA*>(&state));
  // An object that binds only the parameter procedure has no ZerujDruk.
  if (FZerujDruk != nullptr)
    Guarded(FLibFileName, [&] { FZerujDruk(&given); });
  SetDefaultFontsOfModule(u"Arial CE"_s, u"Arial CE"_s);
}

// Returns true only the first time a page number comes by; a repeat would double the field
// numbers, symbols and descriptions.
bool TFormul3DLL::ListPageTexts(int32_t PageNum, const TConvertedPage& page) {
  if (!FPagesListed.insert(PageNum).second)
    return false;
  FListaTekstowychNumerPol.AddStrings(page.ListaNumerowPol);
  FListaSymboliPol.AddStrings(page.ListaSymboli);
  FListaOpisowPol.AddStrings(page.TekstyDoPol);
  // Pages can share sections, so a name is added once. Its position at first appearance later
  // becomes its number in WriteDataSections.
  for (qsizetype i = 0; i < page.Sections.Count(); ++i)
    if (FListaSekcjiFormularza.IndexOf(page.Sections.Strings(i)) < 0)
      FListaSekcjiFormularza.AddObject(page.Sections.Strings(i), page.Sections.Objects(i));
  return true;
}

// Keeps the page's address and those of its fields without owning them, so the page has to stay in
// the store while it is listed.
void TFormul3DLL::ListPageFields(const TConvertedPage& page) {
  FListedPages.push_back(&page);
  // try_emplace leaves an existing entry alone: when a field number occurs on several pages, the
  // type listed first wins.
  for (const tRTypowPol& type : page.FieldTypes)
    TypyPolList.try_emplace(type.nrPola, type);
  for (const std::unique_ptr<TFormul3DataField>& field : page.DataFields) {
    listaDataField.push_back(field.get());
    listaDataField_sort.AddObject(field->Symbol, field.get());
  }
}

// Gives the page's text from the store, or else draws the page through the module, converts the
// records and stores the result. Both ways leave the page's texts and fields in this object's
// lists. A page number of 0 or below gives an empty text.
QString TFormul3DLL::PageXML(int32_t PageNum) {
  if (!FActive)
    ErrorNotActive();
  if (PageNum <= 0)
    return {};
  const IntfPtr<TXMLMem> pages = XMLStron();
  // Pages are numbered from 1 and stored from 0. A stored page whose text is empty is converted
  // again.
  if (const TConvertedPage* cached = pages->ConvertedPage(PageNum - 1);
      cached != nullptr && !cached->XML.isEmpty()) {
    if (ListPageTexts(PageNum, *cached))
      ListPageFields(*cached);
    // What is numbered after the page stays clear of the identifiers in it.
    FID = std::max(FID, cached->LastID);
    return cached->XML;
  }
  // A new run records the page again, so the records of an earlier one go.
  TProjectArr* records = ProjectArrList()->GetProjectArr(PageNum - 1);
  records->Clear();
  // The print object writes into records while the module draws, and the converter below reads the
  // same records.
  const IntfPtr<TDruk_Formularz_implement> druk =
      core::New<TDruk_Formularz_implement>(FModeW, records, this);
  PreparePrintState(*druk);
  const auto page = static_cast<uint16_t>(PageNum);
  // The runs go in the order of kPageRuns on one print object, which gathers the drawing and the
  // lists copied below.
  for (const int32_t run : kPageRuns)
    DrawPage(*druk, page, run);
  auto converted = std::make_unique<TConvertedPage>();
  converted->ListaNumerowPol.AddStrings(druk->ListaNumerowPol());
  converted->ListaSymboli.AddStrings(druk->ListaSymboli());
  converted->TekstyDoPol.AddStrings(druk->TekstyDoPol());
  // This copies the form's whole section list so far, earlier pages' sections included. The check
  // in ListPageTexts keeps the repeats out of the form's list.
  converted->Sections.AddStrings(FListaSekcjiFormularza);
  // The fields are made with the printed numbers and symbols of the page.
  const bool listed = ListPageTexts(PageNum, *converted);
  TPageConverter(*this, *records, *converted).Convert();
  // Read after the conversion, so it covers the identifiers handed out for this page and can move
  // FID on when the page later comes from the store.
  converted->LastID = FID;
  // The definitions are written once and kept with the page, so WriteFieldDefinitions can copy
  // them for a page taken from the store.
  for (const std::unique_ptr<TFormul3DataField>& field : converted->DataFields)
    field->SaveToStrings(converted->FieldDefinitions);
  if (listed)
    ListPageFields(*converted);
  // Copied before the move below, after which converted is null. The page object itself keeps its
  // address when its owner changes, so what ListPageFields stored remains right.
  const QString text = converted->XML;
  pages->SetPage(PageNum - 1, std::move(converted));
  return text;
}

// Each page's identifier is kept free as the writer numbers it, so that a
// page kept from here and written later clashes with no page identifier.
void TFormul3DLL::LoadFormulPages() {
  FID = 0;
  const int32_t pages = PageCount(false);
  for (int32_t page = 1; page <= pages; ++page) {
    NextID();
    PageXML(page);
  }
}

// A search in the sorted list with the number as text, 12 as "12". The index means something only
// when Find succeeds, and the cast fits because ListPageFields puts in nothing but data fields.
TFormul3DataField* TFormul3DLL::DataFieldByNrPola(int32_t nrPola) {
  qsizetype index = 0;
  if (!listaDataField_sort.Find(QString::number(nrPola), index))
    return nullptr;
  return static_cast<TFormul3DataField*>(listaDataField_sort.Objects(index));
}

// With three fields, indexes 0 to 2 are accepted and others throw. The field still belongs to its
// page, so the caller must not delete it.
TFormul3DataField* TFormul3DLL::GetDataFieldItems(int32_t Index) const {
  if (Index < 0 || Index >= DataFieldCount())
    throw platform::EListError::IndexOutOfBounds(Index);
  return listaDataField[static_cast<std::size_t>(Index)];
}

int32_t TFormul3DLL::DataFieldCount() const {
  return static_cast<int32_t>(listaDataField.size());
}

// Expects v without its sign; TV carries the sign and is written in the f3m_Gorv5 dialect alone.
// The f3m_Gorv4 dialect puts its values without quotes and nests the family's caption and symbol
// in FF.
void TFormul3DLL::WriteHeader(platform::TStringList& S, int32_t v, int32_t TV) {
  const QString dec = SeparatorText(SeparatorDec());
  const QString th = SeparatorText(SeparatorTh());
  const QString caption = QuoteToXML(FormulCaption());
  const QString shortCaption = QuoteToXML(FormulShortCaption());
  const QString familyCaption = QuoteToXML(FormulFamilyCaption());
  const QString familySymbol = QuoteToXML(FormulFamilySymbol());
  switch (FMode) {
    case TMode::f3m_Gorv2:
      AddElement(S, u"DC"_s, Quoted(dec));
      AddElement(S, u"TC"_s, Quoted(th));
      AddElement(S, u"C"_s, Quoted(caption));
      AddElement(S, u"SC"_s, Quoted(shortCaption));
      AddElement(S, u"FFSC"_s, Quoted(familyCaption));
      AddElement(S, u"FFS"_s, Quoted(familySymbol));
      AddElement(S, u"FV"_s, Quoted(QString::number(v)));
      break;
    case TMode::f3m_Gorv4:
      AddElement(S, u"VI"_s, QString::number(v));
      AddElement(S, u"T"_s, caption);
      AddElement(S, u"ST"_s, shortCaption);
      S.Add(u"<FF>"_s);
      AddElement(S, u"T"_s, familyCaption);
      AddElement(S, u"S"_s, familySymbol);
      S.Add(u"</FF>"_s);
      break;
    case TMode::f3m_Gorv5:
      AddElement(S, u"DC"_s, Quoted(dec));
      AddElement(S, u"TC"_s, Quoted(th));
      AddElement(S, u"DTF"_s, Quoted(QuoteToXML(FormatDaty())));
      AddElement(S, u"DTC"_s, Quoted(SeparatorText(SeparatorDaty())));
      AddElement(S, u"C"_s, Quoted(caption));
      AddElement(S, u"SC"_s, Quoted(shortCaption));
      AddElement(S, u"FFSC"_s, Quoted(familyCaption));
      AddElement(S, u"FFS"_s, Quoted(familySymbol));
      AddElement(S, u"FV"_s, Quoted(QString::number(v)));
      AddElement(S, u"TV"_s, QString::number(TV));
      break;
  }
}

void TFormul3DLL::WriteDataSections(platform::TStringList& S) {
  if (FMode != TMode::f3m_Gorv5 || FListaSekcjiFormularza.Count() == 0)
    return;
  S.Add(u"<DATASECTIONS>"_s);
  // IDs count from 1, so the first section is S1. The name is put in by the last arg call, so a
  // percent sign with a digit in it is not taken for a place to fill.
  for (qsizetype i = 0; i < FListaSekcjiFormularza.Count(); ++i)
    S.Add(u"<DS ID=\"S%1\">\"%2\"</DS>"_s.arg(i + 1).arg(
        EscapeXML(FListaSekcjiFormularza.Strings(i))));
  S.Add(u"</DATASECTIONS>"_s);
}

// Pages are found through FListedPages, in the order they were first listed, so PageXML must have
// run for them beforehand.
void TFormul3DLL::WriteFieldDefinitions(platform::TStringList& S) {
  S.Add(u"<FIELDSDEF>"_s);
  if (FMode == TMode::f3m_Gorv4)
    S.Add(u"<DFP><FS><D>,</D><T>.</T></FS></DFP>"_s);
  for (const TConvertedPage* page : FListedPages)
    S.AddStrings(page->FieldDefinitions);
  S.Add(u"</FIELDSDEF>"_s);
}

// A page pair names the IDs of its pages; a page number past the last page
// stands for the last one.
void TFormul3DLL::WritePagePairs(platform::TStringList& S, const platform::TStringList& pageIDs) {
  const QString format = FMode == TMode::f3m_Gorv2 ? u"<DPL>%1</DPL>"_s : u"<DPL>\"%1\"</DPL>"_s;
  const auto pageID = [&](uint16_t& page) -> QString {
    if (page == 0)
      return {};
    // Take the entries 1=1, 2=5 and 3=9. Page 7 is past the count of 3, so it becomes 3, the name
    // of the last entry, and gives identifier 9. Page 3 also enters this branch and stays 3. Page
    // 0 has already returned an empty identifier.
    if (page >= pageIDs.Count() && pageIDs.Count() > 0)
      page = static_cast<uint16_t>(pageIDs.Names(pageIDs.Count() - 1).toInt());
    return pageIDs.Values(QString::number(page));
  };
  QString DPL;
  uint16_t p1 = 0;
  uint16_t p2 = 0;
  // Pairs count from 1 until DajPareStrony refuses the number. If pair 1 joins pages with
  // identifiers 1 and 5, the entry is "1=1,5"; if its second page is 0, the entry is "1=1,".
  for (int32_t k = 1; DajPareStrony(k, p1, p2); ++k) {
    const QString id1 = pageID(p1);
    const QString id2 = pageID(p2);
    if (!DPL.isEmpty())
      DPL += u',';
    DPL += u'"' + QString::number(k) + u'=' + id1 + u',' + id2 + u'"';
  }
  if (!DPL.isEmpty())
    S.Add(format.arg(DPL));
}

void TFormul3DLL::SaveToStrings(platform::TStringList& S) {
  // Numbering restarts with each text, so identifiers do not grow from one call to the next on
  // account of earlier calls.
  FID = 0;
  LoadDefParams();
  int32_t v = FormulVersion();
  // A version of 10012 is written as 12 with TV 0, and a version of -3 as 3 with TV 1. The sign
  // must be read before abs removes it.
  if (v > 10000)
    v -= 10000;
  const int32_t TV = v < 0 ? 1 : 0;
  v = std::abs(v);
  S.Add(u"<FDEF SYMBOL=\"%1\" VERSION=\"FORMUL3\">"_s.arg(QuoteToXML(FormulSymbol())));
  WriteHeader(S, v, TV);
  S.Add(u"<GRAPHICS>"_s);
  platform::TStringList pageIDs;
  QString DP;
  const int32_t pages = PageCount(false);
  for (int32_t n = 1; n <= pages; ++n) {
    // Taken before PageXML, so a page converted now numbers its own elements after this
    // identifier.
    const int32_t id = NextID();
    S.Add(u"<PAGEDEF ID=\"%1\">"_s.arg(id));
    const QPoint margins = GetDefaultPrintMargins(n, false);
    S.Add(u"<M>%1,%2</M>"_s.arg(margins.x()).arg(margins.y()));
    const QPoint dualMargins = GetDefaultPrintMargins(n, true);
    S.Add(u"<MDM>%1,%2</MDM>"_s.arg(dualMargins.x()).arg(dualMargins.y()));
    if (const int32_t angle = GetPageOrientation(n); angle != 0)
      S.Add(u"<RA>%1</RA>"_s.arg(angle));
    S.Add(PageXML(n));
    S.Add(u"</PAGEDEF>"_s);
    if (!DP.isEmpty())
      DP += u',';
    // The two lists run opposite ways: for page 2 with identifier 17, DP gets "17,2" while pageIDs
    // gets 2=17, the form in which WritePagePairs looks pages up.
    DP += u'"' + QString::number(id) + u',' + QString::number(n) + u'"';
    pageIDs.Add(QString::number(n) + u'=' + QString::number(id));
  }
  // In f3m_Gorv2 the GRAPHICS element also encloses the field definitions and corrections, so it
  // is closed further down; the other dialects close it here.
  if (FMode != TMode::f3m_Gorv2)
    S.Add(u"</GRAPHICS>"_s);
  // Sections and field definitions are gathered while PageXML handles the pages, so both must be
  // written after the loop.
  WriteDataSections(S);
  WriteFieldDefinitions(S);
  AddFieldsCorrections(S);
  if (FMode == TMode::f3m_Gorv2)
    S.Add(u"</GRAPHICS>"_s);
  S.Add((FMode == TMode::f3m_Gorv2 ? u"<DP>%1</DP>"_s : u"<DP>\"%1\"</DP>"_s).arg(DP));
  WritePagePairs(S, pageIDs);
  S.Add(u"</FDEF>"_s);
  // Put in at the front, so lines that S already held on entry end up inside the root element too.
  S.Insert(0, u"<?xml version=\"1.0\" encoding=\"UNICODE\"?><root>"_s);
  S.Add(u"</root>"_s);
}

QString TFormul3DLL::GetXML() {
  platform::TStringList lines;
  SaveToStrings(lines);
  return lines.Text();
}

}  // namespace blankor::modules
