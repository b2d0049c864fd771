/*
 * Keeps a document alive around its form module: the field list, notes, errors, data streams and
 * the ties to parent and child documents. SetFormul3DLL empties the field list, and
 * UpdatePolaFormul builds it on the first call that finds the module active, so methods that need
 * fields call it first. Many questions to the module go through AskModule, which takes a fallback
 * answer. Format settings are held in the document and copied to the field list's RObject by
 * ApplyFormatSettings. Related documents point at one another with plain pointers, which the
 * destructor must take out on both sides.
 */
#include "calc/doc/formul3_fields.h"

#include <algorithm>
#include <dlfcn.h>

#include <QFileInfo>

#include "calc/doc/data_stream.h"
#include "calc/doc/field_help_table.h"
#include "calc/doc/field_list_build.h"
#include "calc/doc/form_specification.h"
#include "calc/doc/pelvor_error.h"
#include "calc/fields/formul3_field.h"
#include "calc/fields/text_field.h"
#include "core/files/resource_loader.h"
#include "core/text/hex_text.h"
#include "core/text/unique_name.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"

namespace blankor::calc {

using namespace Qt::StringLiterals;

namespace {

// Appended to a DigX name to make the name of the resource that DigXExists and GetDigX look for.
const QString kDigXSuffix = u".DigX"_s;

// The handle of a library that is already loaded, held for one call.
class TLoadedLibrary {
 public:
  // RTLD_NOLOAD makes dlopen answer only for a library already in the process; it loads nothing. A
  // successful call still adds a reference, which the destructor gives back. The handle stays null
  // for an empty name or a library that is not loaded.
  explicit TLoadedLibrary(const QString& fileName)
      : handle_(fileName.isEmpty()
                    ? nullptr
                    : dlopen(QFile::encodeName(fileName).constData(), RTLD_NOW | RTLD_NOLOAD)) {}
  // A copy would call dlclose twice for one dlopen.
  TLoadedLibrary(const TLoadedLibrary&) = delete;
  TLoadedLibrary& operator=(const TLoadedLibrary&) = delete;
  ~TLoadedLibrary() {
    if (handle_ != nullptr)
      dlclose(handle_);
  }
  void* Handle() const { return handle_; }

 private:
  void* handle_;
};

}  // namespace

TFormul3Fields::TFormul3Fields()
    : FGraph(core::New<TPelvor_GraphDefinition>()),
      FPolaFormul(core::New<TPolaFormul_implement>()) {
  // This is a plain back pointer. The field list is reference counted and may be held by others
  // longer than the document lives, so the destructor sets it to null again.
  FPolaFormul->SetFormul3Fields(this);
}

TFormul3Fields::~TFormul3Fields() {
  // Set first: from here on UpdatePolaFormul returns at once, so nothing called during the
  // teardown can build the fields again.
  FTrwaDestroy = true;
  FExtErrors.clear();
  FDataLinkSectionList.reset();
  // Related documents must not find this one by alias any more.
  for (auto child = FChildrens.rbegin(); child != FChildrens.rend(); ++child) {
    // FParents and FAliases of a child hold plain pointers to this document, which would dangle if
    // they stayed.
    std::erase((*child)->FParents, this);
    std::erase_if((*child)->FAliases, [this](const auto& entry) { return entry.second == this; });
  }
  // A parent's module must not keep the services that go with this document.
  for (auto parent = FParents.rbegin(); parent != FParents.rend(); ++parent) {
    (*parent)->TellDetached(*this);
    // Comes after TellDetached, so the parent still lists this document while it is being told.
    std::erase((*parent)->FChildrens, this);
    std::erase_if((*parent)->FAliases, [this](const auto& entry) { return entry.second == this; });
  }
  ClearNotes();
  // The module must let go of the field list before the fields are cleared below.
  if (FFormul3DLL)
    FFormul3DLL->SetPolaFormul_(nullptr);
  // Pole0 works on the RObject that belongs to FPolaFormul, so it is released before the list is
  // taken apart.
  FPole0 = nullptr;
  FPolaFormul->ClearFields();
  FPolaFormul->SetFormul3Fields(nullptr);
}

// Setting the module already in use changes nothing. Another one clears the fields and both marks
// of earlier work: the initialised flag, so that UpdatePolaFormul builds again, and the dependency
// table, which UpdatePolaFormul loads only when there is none. A null module leaves the document
// without fields and with its format settings as they were.
void TFormul3Fields::SetFormul3DLL(modules::TFormul3DLL* module) {
  if (FFormul3DLL.get() == module)
    return;
  FFormul3DLL = module;
  FGraph->SetFormul3DLL(module);
  FPolaFormul->ClearFields();
  CzyPolaFormulZainicjalizowane = false;
  FZaleznosciObliczen.reset();
  if (FFormul3DLL)
    FFormul3DLL->SetPolaFormul_(IntfPtr<IPolaFormulEx>(FPolaFormul.get()));
  UstawDomyslneParametry();
}

// Overwrites the document's separators, date format and amount settings with the module's own, so
// values set by the caller must be set after the module.
void TFormul3Fields::UstawDomyslneParametry() {
  if (!FFormul3DLL)
    return;
  modules::IFormul3DLL& module = *FFormul3DLL;
  FCrossedFieldsBlank = AskModule([](auto& m) { return m.CzyPustePolaPrzekreslone(); }, false);
  FDateSeparator = module.SeparatorDaty();
  FDateFormat = module.FormatDaty();
  FDecimalSeparator = module.SeparatorDec();
  FThousandSeparator = module.SeparatorTh();
  FUseThousandsSeparator = module.UseSeparatorTh();
  FTerminatesAmountWithoutDecimal = module.ZakanczanieKwotBezDec();
  // Taken only while still empty, so a caption once found survives a change of module.
  // SetFormul3DLL clears the fields before it calls this, so the module then proposes a caption
  // for a form without data, which DefaultCaption(true) hands out later.
  if (FDefaultCaptionForEmptyData.isEmpty())
    FDefaultCaptionForEmptyData =
        AskModule([this](auto& m) { return m.ProponowanyOpis(FPolaFormul.get()); }, QString());
  FKontrolaUjemnychWartosci =
      AskModule([](auto& m) { return m.KontrolaUjemnychWartosci(); }, false);
  ApplyFormatSettings();
}

// Carries the document's format values over to the settings the fields use. A setter that changes
// one of these values must call it, or the fields go on with the old one. Without thousands
// separators the character is emptied and the flag switched off as well.
void TFormul3Fields::ApplyFormatSettings() {
  TRObjectPolaFormul_Implement& settings = FPolaFormul->RObject();
  settings.SetZnakDziesietny(QString(FDecimalSeparator));
  if (FUseThousandsSeparator) {
    settings.SetZnakTysiecy(QString(FThousandSeparator));
  } else {
    settings.SetZnakTysiecy(QString());
    settings.SetJestZnakTysiecy(false);
  }
  settings.zakanczanieKwotBezDec = FTerminatesAmountWithoutDecimal;
  settings.formatDaty = FDateFormat;
  settings.formatDatyFormul = FDateFormat;
  settings.separatorDaty = FDateSeparator;
}

// Brings the field list up to date and is called from many getters, so it does little when nothing
// is due. The first call with an active module builds everything. A later call builds again only
// if a sub-field update was requested and the module confirms it. Otherwise the tab order alone is
// made again, until the first calculation or a set tab stop ends that too. With an inactive module
// nothing is built and the next call tries again.
void TFormul3Fields::UpdatePolaFormul() {
  if (FTrwaDestroy)
    return;
  const bool active = FFormul3DLL && FFormul3DLL->GetActive();
  // The module is asked only when an update was requested; its "no" withdraws the request.
  if (FUaktualnijPodpola && !ModuleSubfieldsChanged())
    FUaktualnijPodpola = false;
  if ((!CzyPolaFormulZainicjalizowane || FUaktualnijPodpola) && active) {
    const bool rebuild = FUaktualnijPodpola;
    FKolejkaPoruszaniaAllFields.reset();
    FUaktualnijPodpola = false;
    // Both flags are settled before the work starts, so a call that comes back here during the
    // build does not start a second one. It also means that a failed build is not repeated by the
    // next call.
    CzyPolaFormulZainicjalizowane = true;
    try {
      const TFormDeclarations declarations = ReadFormDeclarations(*FFormul3DLL);
      BuildFieldList(*this, declarations, rebuild);
      TidyCaptions(*this);
    } catch (const platform::Exception& error) {
      // A failure becomes a system error on the document, and the steps below go on with the
      // fields made so far.
      FPolaFormul->Errors().push_back({0, TRodzajBledu::rb_BladSysHigh, error.Message()});
    }
    FPolaFormul->KolejkaPoruszaniaClear();
    BuildTabOrder();
    ReadHelpTable();
    // Loaded once for a module; a sub-field rebuild keeps the table it finds.
    if (!FZaleznosciObliczen)
      LoadDependencyTable();
    LoadChildDocSpecs();
  } else if (CzyPolaFormulZainicjalizowane && !FCzyByloPierwszeObliczenia && !FByloUstawTabStop) {
    FPolaFormul->KolejkaPoruszaniaClear();
    BuildTabOrder();
  }
}

bool TFormul3Fields::ModuleSubfieldsChanged() {
  return AskModule([this](auto& m) { return m.CzyZmianaPodpol(FPolaFormul.get()); }, false);
}

bool TFormul3Fields::ModuleEntersSubfields() {
  return AskModule([this](auto& m) { return m.AutoWchodzenieWPodpola(FPolaFormul.get()); }, false);
}

IntfPtr<IPelvor_DataFieldAdditionalParameters> TFormul3Fields::GetGraphicParams(
    const QString& Symbol) {
  // The drawing list is made on first demand, apart from the field list, and costs another drawing
  // of the module's pages. Without an active module the search runs on the list as it is, and a
  // later call can still build it.
  if (!FListaGraficznejDefinicjiPol.Built() && FFormul3DLL && FFormul3DLL->GetActive()) {
    try {
      FListaGraficznejDefinicjiPol.Build(ReadFormDeclarations(*FFormul3DLL));
    } catch (const platform::Exception&) {
      // A drawing that cannot be read places no field.
    }
  }
  return FListaGraficznejDefinicjiPol.Find(Symbol);
}

// Symbols without a field are passed over. GetHelpURL may come here before the fields exist and
// then gets only the form's address; UpdatePolaFormul reads the table again after its build, and
// the fields get theirs then. Without a module the flag at the end stays unset, so a later call
// tries again.
void TFormul3Fields::ReadHelpTable() {
  if (!FFormul3DLL)
    return;
  const QString table = AskModule([](auto& m) { return m.GetTabPomocy(); }, QString());
  const THelpTable help = ParseHelpTable(table, QFileInfo(FFormul3DLL->GetLibFileName()).path());
  FHelpURL = help.formURL;
  for (const auto& [symbol, address] : help.fieldURLs)
    if (TFormul3Field* field = FPolaFormul->FieldBySymbol(symbol))
      field->SetHelpURL(address);
  FCzyHelpUstawiony = true;
}

QString TFormul3Fields::GetHelpURL() {
  if (!FCzyHelpUstawiony)
    ReadHelpTable();
  return FHelpURL;
}

// A dependent field stands also for its sub-fields whose symbols are
// numbers.
void TFormul3Fields::LoadDependencyTable() {
  // Filled by the module through the reference in the call below. If the module gives no answer it
  // stays false, and FObliczeniaZaleznychDoKonca ends up true.
  bool strict = false;
  const QString table = AskModule(
      [&](auto& m) { return m.GetTabZaleZnosciPol(FPolaFormul.get(), strict); }, QString());
  const QString linked =
      AskModule([&](auto& m) { return m.GetTabPolZwiazanych(FPolaFormul.get()); }, QString());
  const auto subFields = [this](uint16_t nrPola) {
    std::vector<uint16_t> numbers;
    if (TFormul3Field* field = FPolaFormul->FieldByNumber(nrPola)) {
      for (TFormul3Field* sub : field->SubFieldList()) {
        // Field numbers are 16 bits wide, so a larger number is left out and not cut: 70000 would
        // turn into 4464 and point at another field. Zero and negative numbers are left out too.
        int32_t number = 0;
        if (core::TryStrToIntHex(sub->Symbol(), number) && number > 0 && number <= 0xFFFF)
          numbers.push_back(static_cast<uint16_t>(number));
      }
    }
    return numbers;
  };
  FZaleznosciObliczen = std::make_unique<TZaleznosciObliczen>();
  QStringList errors;
  FZaleznosciObliczen->Load(table, linked, subFields, errors);
  // The same table text also holds what is read about parent documents.
  LoadParentDocSpecs(table, strict);
  for (const QString& error : errors)
    FPolaFormul->Errors().push_back({0, TRodzajBledu::rb_BladSysHigh, error});
  FObliczeniaZaleznychDoKonca = !strict;
}

// Made on first use and kept outside the field list, so it is not counted or cleared with the
// fields. Its value has bit number 1 set. The modified mark is taken off last, so that setting
// this value does not count as a change.
TFormul3Field* TFormul3Fields::Pole0() {
  if (!FPole0) {
    FPole0 = IntfPtr<TFormul3Field>(core::New<TTekstField>(this));
    FPole0->SetRObject(&FPolaFormul->RObject());
    TBitsValue first;
    first.set(1);
    FPole0->SetAsBits(first);
    FPole0->SetModified(false);
  }
  return FPole0.get();
}

void TFormul3Fields::AddField(TFormul3Field* field) {
  FPolaFormul->AddField(field);
}

// A stream with the same symbol gets the new text in place, so those who already hold the stream
// see it. The symbol is compared with case, unlike in DataStreamBySymbol.
IntfPtr<IPelvor_DataStream> TFormul3Fields::AddDataStream(const QString& ADataStreamSymbol,
                                                          const QString& ADataStream) {
  // The tax scale and the contribution rates are taken again.
  FPolaFormul->RObject().Set_hStrukPodDoch(0);
  FPolaFormul->RObject().hStawkiZUS = 0;
  for (const IntfPtr<IPelvor_DataStream>& stream : FPolaFormul->DataStreams()) {
    if (stream->GetDataStreamSymbol() == ADataStreamSymbol) {
      stream->SetDataStream(ADataStream);
      return stream;
    }
  }
  IntfPtr<IPelvor_DataStream> stream(core::New<TDataStream>(ADataStreamSymbol));
  stream->SetDataStream(ADataStream);
  FPolaFormul->DataStreams().push_back(stream);
  return stream;
}

// Looks in three places. The document's own streams come first, without regard to case. Then the
// callback is asked for a text, which is added to the document, so the next call finds it in the
// first step. Last comes the callback's default, wrapped in a global stream that is not added, so
// it is asked for again each time. Null means that no place had it.
IntfPtr<IPelvor_DataStream> TFormul3Fields::DataStreamBySymbol(const QString& ADataStreamSymbol) {
  const QString symbol = ADataStreamSymbol.toUpper();
  for (const IntfPtr<IPelvor_DataStream>& stream : FPolaFormul->DataStreams()) {
    if (stream->GetDataStreamSymbol().toUpper() == symbol)
      return stream;
  }
  if (!FOnGetDataStream)
    return {};
  if (const QString text = FOnGetDataStream->GetDataStream(symbol); !text.isEmpty())
    return AddDataStream(symbol, text);
  const QString fallback = FOnGetDataStream->GetDataStreamDefault(symbol);
  if (fallback.isEmpty())
    return {};
  IntfPtr<IPelvor_DataStream> global(core::New<TDataStreamGlobal>(symbol));
  global->SetDataStream(fallback);
  return global;
}

void TFormul3Fields::SaveDataStream(IPelvor_DataStream* ADataStream) {
  if (FFeedBack)
    FFeedBack->SaveDataStream(ADataStream, FDataArea);
}

// Makes an empty note if the field has none. The reference must not be kept past ClearNotes or
// SetAllNotes, which replace the whole list; the same holds for the pointer from FindNotes.
QString& TFormul3Fields::NewNotes(TFormul3Field* AField) {
  return FNotesList.Edit()[AField->Symbol()];
}

const QString* TFormul3Fields::FindNotes(TFormul3Field* AField) {
  // A field's symbol is made afresh; most documents have no notes at all.
  if (FNotesList->empty())
    return nullptr;
  const auto found = FNotesList->find(AField->Symbol());
  return found == FNotesList->end() ? nullptr : &found->second;
}

void TFormul3Fields::ClearNotes() {
  FNotesList = TNotesList();
  FNotes.clear();
}

bool TFormul3Fields::ModuleHasFieldFunction(uint16_t nrPola) {
  return AskModule(
      [this, nrPola](auto& m) { return m.DajFunkcjePola(FPolaFormul.get(), nrPola) != nullptr; },
      false);
}

void TFormul3Fields::RunModuleFieldFunction(uint16_t nrPola, intptr_t parentWindow) {
  FPolaFormul->RObject().OrgValue = true;
  AskModule(
      [&](auto& m) {
        m.UruchomFunkcjePola(FPolaFormul.get(), nrPola, static_cast<uintptr_t>(parentWindow));
        // The value serves only to give AskModule a result to return; it is not used.
        return true;
      },
      false);
  // The module's function may have changed fields, so the document's flag is taken from the state
  // of the list afterwards.
  SetModifiedFlag(FPolaFormul->GetIsModified());
}

QString TFormul3Fields::GetSymbol() {
  return AskModule([](auto& m) { return m.FormulSymbol(); }, QString());
}

// A document without an alias goes by its form symbol once it has attachments; without them the
// alias stays empty.
QString TFormul3Fields::GetAlias() {
  if (FAlias.isEmpty() && !FChildrens.empty())
    return GetSymbol();
  return FAlias;
}

void TFormul3Fields::CalculateDocs(const TPelvor_Docs& Docs, IPelvor_DataField* ASenderDataField,
                                   bool TestOnly, bool CheckingDetailed, bool FormatOnly,
                                   bool FullCalc) {
  for (const IntfPtr<IPelvor_Doc>& doc : Docs)
    doc->Calculate(ASenderDataField, TestOnly, CheckingDetailed, FormatOnly, FullCalc);
}

IntfPtr<IPelvor_DataField> TFormul3Fields::DataFieldBySymbol(const QString& ASymbol) {
  UpdatePolaFormul();
  return IntfPtr<IPelvor_DataField>(FPolaFormul->FieldBySymbol(ASymbol));
}

int32_t TFormul3Fields::DataFieldCount() {
  UpdatePolaFormul();
  return static_cast<int32_t>(FPolaFormul->Fields().size());
}

// The given field is first looked up among this document's own, so null or a field of another
// document gives null. The comparison is made on interface pointers, the type the caller holds.
IntfPtr<IPelvor_DataField> TFormul3Fields::DataFieldNext(IPelvor_DataField* ADataField) {
  UpdatePolaFormul();
  for (const IntfPtr<TFormul3Field>& field : FPolaFormul->Fields()) {
    if (static_cast<IPelvor_DataField*>(field.get()) == ADataField)
      return IntfPtr<IPelvor_DataField>(FPolaFormul->NextOfSameNumber(field.get()));
  }
  return {};
}

void TFormul3Fields::DataFieldsClear() {
  FPolaFormul->Errors().clear();
  ClearNotes();
  // The copy holds a reference to each field, so the loop stands even if clearing a field alters
  // the list. Errors added through AddError are not touched here.
  const std::vector<IntfPtr<TFormul3Field>> fields = FPolaFormul->Fields();
  for (const IntfPtr<TFormul3Field>& field : fields)
    field->Clear();
  SetModifiedFlag(true);
}

int32_t TFormul3Fields::DataStreamCount() {
  return static_cast<int32_t>(FPolaFormul->DataStreams().size());
}

// The caption for empty data is the one remembered from the module's defaults; the other is asked
// for afresh, as it can depend on the present field values.
QString TFormul3Fields::DefaultCaption(bool ForEmptyData) {
  if (ForEmptyData)
    return FDefaultCaptionForEmptyData;
  return AskModule([this](auto& m) { return m.ProponowanyOpis(FPolaFormul.get()); }, QString());
}

int32_t TFormul3Fields::ErrorCount() {
  return static_cast<int32_t>(FPolaFormul->Errors().size() + FExtErrors.size());
}

// Only the errors of the field list are weighed; those from AddError count in ErrorCount but not
// here. Kinds past rb_bladProgramisty are skipped before they reach ErrorRangeOf.
TPelvor_ErrorRange TFormul3Fields::ErrorRange() {
  TPelvor_ErrorRange highest = TPelvor_ErrorRange::er_none;
  for (const TRListaBledow& error : FPolaFormul->Errors()) {
    if (static_cast<uint8_t>(error.kind) <= static_cast<uint8_t>(TRodzajBledu::rb_bladProgramisty))
      highest = std::max(highest, ErrorRangeOf(error.kind));
  }
  return highest;
}

// One index runs over two lists, the field list's errors first. With 3 of those and 2 added ones,
// index 3 gives the first added error and index 5 gives null. An error of the field list is
// wrapped in a new object at each call, while an added one is the stored object itself.
IntfPtr<IPelvor_Error> TFormul3Fields::GetErrors(int32_t Index) {
  const auto own = static_cast<int32_t>(FPolaFormul->Errors().size());
  if (Index >= 0 && Index < own) {
    const TRListaBledow& error = FPolaFormul->Errors()[static_cast<size_t>(Index)];
    return IntfPtr<IPelvor_Error>(TPelvor_Error::Make(ErrorRangeOf(error.kind), error.text).get());
  }
  if (Index >= own && Index - own < static_cast<int32_t>(FExtErrors.size()))
    return FExtErrors[static_cast<size_t>(Index - own)];
  return {};
}

// Notes are joined by line breaks, so the breaks inside a note are encoded to keep it on one line.
// SetAllNotes reads this form back.
QString TFormul3Fields::GetAllNotes() {
  QStringList lines;
  for (const auto& [symbol, note] : *FNotesList)
    lines.append(symbol + u'=' + EncodeLineBreaks(note));
  return lines.join(u"\r\n"_s);
}

void TFormul3Fields::SetAllNotes(const QString& Value) {
  TNotesList notes;
  for (const QString& line : Value.split(u"\r\n"_s, Qt::SkipEmptyParts)) {
    // Only the first equals sign divides: "12=a=b" gives symbol "12" and note "a=b". A line
    // without one makes an empty note, and for a repeated symbol the last line wins.
    const qsizetype equals = line.indexOf(u'=');
    const QString symbol = equals < 0 ? line : line.left(equals);
    notes[symbol] = equals < 0 ? QString() : DecodeLineBreaks(line.mid(equals + 1));
  }
  FNotesList = std::move(notes);
}

void TFormul3Fields::SetAlwaysNullVisibleInCurrencyResult(bool Value) {
  if (Value == FAlwaysNullVisibleInCurrencyResult)
    return;
  FAlwaysNullVisibleInCurrencyResult = Value;
  // The fields read the setting from RObject, so both copies must change together.
  FPolaFormul->RObject().czyZeraKwotWidoczne = Value;
  FModifiedFlag = true;
}

void TFormul3Fields::SetAlwaysNullVisibleInNumbersResult(bool Value) {
  if (Value == FAlwaysNullVisibleInNumbersResult)
    return;
  FAlwaysNullVisibleInNumbersResult = Value;
  FPolaFormul->RObject().czyZeraNumerowWidoczne = Value;
  FModifiedFlag = true;
}

IntfPtr<IPelvor_Doc> TFormul3Fields::GetParentDoc(int32_t Index) {
  if (Index < 0 || Index >= ParentDocCount())
    return {};
  return IntfPtr<IPelvor_Doc>(FParents[static_cast<size_t>(Index)]);
}

IntfPtr<IPelvor_Doc> TFormul3Fields::GetChildDoc(int32_t Index) {
  if (Index < 0 || Index >= ChildDocCount())
    return {};
  return IntfPtr<IPelvor_Doc>(FChildrens[static_cast<size_t>(Index)]);
}

// Does not build the field list. DataFieldCount does, so it should be called first; before any
// build each index gives null.
IntfPtr<IPelvor_DataField> TFormul3Fields::GetDataFields(int32_t index) {
  const auto& fields = FPolaFormul->Fields();
  if (index < 0 || static_cast<size_t>(index) >= fields.size())
    return {};
  return IntfPtr<IPelvor_DataField>(fields[static_cast<size_t>(index)].get());
}

IntfPtr<IPelvor_DataStream> TFormul3Fields::GetDataStreams(int32_t Index) {
  const auto& streams = FPolaFormul->DataStreams();
  if (Index < 0 || static_cast<size_t>(Index) >= streams.size())
    return {};
  return streams[static_cast<size_t>(Index)];
}

// Replaces an existing entry only; an index outside the list is ignored and nothing is appended.
void TFormul3Fields::SetDataStreams(int32_t Index, IPelvor_DataStream* Value) {
  auto& streams = FPolaFormul->DataStreams();
  if (Index >= 0 && static_cast<size_t>(Index) < streams.size())
    streams[static_cast<size_t>(Index)] = Value;
}

QString TFormul3Fields::GetDataStreamsAsString() {
  QStringList lines;
  // The module's own text comes first and is added as it stands, without a "symbol=" prefix.
  if (const QString own =
          AskModule([this](auto& m) { return m.GetDataStream(FPolaFormul.get()); }, QString());
      !own.isEmpty())
    lines.append(own);
  for (const IntfPtr<IPelvor_DataStream>& stream : FPolaFormul->DataStreams())
    lines.append(stream->GetDataStreamSymbol() + u'=' + stream->GetDataStream());
  return lines.join(u"\r\n"_s);
}

// Made when first asked for and then kept, so later calls give the same name.
QString TFormul3Fields::GetID() {
  if (FID.isEmpty())
    FID = core::NewUniqueName(true);
  return FID;
}

// The area is passed down to the attached documents. The value "*" is ignored. A document that
// already has the value stops the descent, and since the field is set before the loop, the call
// ends even if it comes back to this document.
void TFormul3Fields::SetDataArea(const QString& Value) {
  if (Value == FDataArea || Value == u"*"_s)
    return;
  FDataArea = Value;
  FModifiedFlag = true;
  for (TFormul3Fields* child : FChildrens)
    child->SetDataArea(Value);
}

void TFormul3Fields::SetDateFormat(const QString& Value) {
  // The early return keeps an unchanged value from marking the document as modified.
  if (Value == FDateFormat)
    return;
  FDateFormat = Value;
  ApplyFormatSettings();
  FModifiedFlag = true;
}

void TFormul3Fields::SetDateSeparator(QChar Value) {
  if (Value == FDateSeparator)
    return;
  FDateSeparator = Value;
  ApplyFormatSettings();
  FModifiedFlag = true;
}

void TFormul3Fields::SetDecimalSeparator(QChar Value) {
  if (Value == FDecimalSeparator)
    return;
  FDecimalSeparator = Value;
  ApplyFormatSettings();
  FModifiedFlag = true;
}

// Sets the document's flag and passes the value to the field list. Setters that write
// FModifiedFlag directly leave the list's marks alone.
void TFormul3Fields::SetModifiedFlag(bool Value) {
  FModifiedFlag = Value;
  FPolaFormul->MarkModified(Value);
}

void TFormul3Fields::SetTerminatesAmountWithoutDecimal(bool Value) {
  if (Value == FTerminatesAmountWithoutDecimal)
    return;
  FTerminatesAmountWithoutDecimal = Value;
  ApplyFormatSettings();
}

void TFormul3Fields::SetThousandSeparator(QChar Value) {
  if (Value == FThousandSeparator)
    return;
  FThousandSeparator = Value;
  ApplyFormatSettings();
}

void TFormul3Fields::SetUpperCaseOutputText(bool Value) {
  if (Value == FUpperCaseOutputText)
    return;
  FUpperCaseOutputText = Value;
  FModifiedFlag = true;
}

void TFormul3Fields::SetUseThousandsSeparator(bool Value) {
  if (Value == FUseThousandsSeparator)
    return;
  FUseThousandsSeparator = Value;
  ApplyFormatSettings();
  FModifiedFlag = true;
}

// A non-empty ID names one entry: a second call with ID "a" replaces the first error in its place,
// and a further one with an empty text removes it. Errors without an ID are not compared and are
// appended each time.
void TFormul3Fields::AddError(const QString& ID, TPelvor_ErrorRange err_Range,
                              const QString& ErrText, const QString& ExtErrText,
                              const QString& URL) {
  IntfPtr<TPelvor_Error> error = TPelvor_Error::Make(err_Range, ErrText);
  error->SetID(ID);
  error->SetExtended(ExtErrText);
  error->SetURL(URL);
  if (!ID.isEmpty()) {
    const auto same = std::find_if(FExtErrors.begin(), FExtErrors.end(),
                                   [&](const IntfPtr<IPelvor_Error>& e) { return e->ID() == ID; });
    if (same != FExtErrors.end()) {
      if (error->Text().isEmpty())
        FExtErrors.erase(same);
      else
        *same = IntfPtr<IPelvor_Error>(error.get());
      return;
    }
  }
  FExtErrors.push_back(IntfPtr<IPelvor_Error>(error.get()));
}

// Removes all added errors with this ID, so an empty ID removes those that were added without one.
void TFormul3Fields::DeleteError(const QString& ID) {
  std::erase_if(FExtErrors, [&](const IntfPtr<IPelvor_Error>& e) { return e->ID() == ID; });
}

// Answers -1 for yes and 0 for no, also 0 when the module is inactive or its library is not
// loaded. The handle is held until the resource has been looked up.
int16_t TFormul3Fields::DigXExists() {
  if (!FFormul3DLL || !FFormul3DLL->GetActive())
    return 0;
  const TLoadedLibrary library(FFormul3DLL->GetLibFileName());
  if (library.Handle() == nullptr)
    return 0;
  return core::ResourceExists(DigXName() + kDigXSuffix, library.Handle()) ? -1 : 0;
}

QString TFormul3Fields::DigXName() {
  return AskModule([this](auto& m) { return m.GetDigXName(FPolaFormul.get()); }, QString());
}

// The parameter hides the method of the same name, so the caller passes the name, which DigXName
// can supply. An empty text stands for an inactive module, a library that is not loaded or an
// absent resource.
QString TFormul3Fields::GetDigX(const QString& DigXName) {
  if (!FFormul3DLL || !FFormul3DLL->GetActive())
    return QString();
  const TLoadedLibrary library(FFormul3DLL->GetLibFileName());
  platform::TStringList lines;
  if (library.Handle() == nullptr ||
      !core::LoadResourceStrings(DigXName + kDigXSuffix, lines, library.Handle()))
    return QString();
  return lines.Text();
}

QString TFormul3Fields::GetSpecification() {
  return FormSpecificationXML(*this);
}

QString TFormul3Fields::GetDigXPackID() {
  return AskModule([this](auto& m) { return m.GetDigXPackID(FPolaFormul.get()); }, QString());
}

// Gathers the sections from the fields on first use and then keeps them. The fields are built
// before the list is made, because BuildFieldList looks at whether the document has sections when
// it decides on filling links.
TDataLinkSectionList& TFormul3Fields::DataLinkSections() {
  if (!FDataLinkSectionList) {
    if (FPolaFormul->Fields().empty())
      UpdatePolaFormul();
    // Assigned before it is filled, so a call back into this method from AddDataField gets this
    // list and does not start another.
    FDataLinkSectionList = std::make_unique<TDataLinkSectionList>();
    const std::vector<IntfPtr<TFormul3Field>> fields = FPolaFormul->Fields();
    for (const IntfPtr<TFormul3Field>& field : fields)
      FDataLinkSectionList->AddDataField(*field);
  }
  return *FDataLinkSectionList;
}

IntfPtr<IPelvor_DataLinkSection> TFormul3Fields::GetDefaultDataLinkSection(int32_t index) {
  return IntfPtr<IPelvor_DataLinkSection>(DataLinkSections().Section(index).get());
}

int32_t TFormul3Fields::DataLinkSectionCount() {
  return DataLinkSections().Count();
}

IntfPtr<IPelvor_DataLinkSection> TFormul3Fields::DefaultDataLinkSectionByID(const QString& ID) {
  return IntfPtr<IPelvor_DataLinkSection>(DataLinkSections().FindDataLinkSectionById(ID).get());
}

bool TFormul3Fields::GetDefaultDataLinkSectionParams(const QString& SectionID, QString& Caption,
                                                     int32_t& DataSourceVariant,
                                                     int32_t& DataSourceType) {
  Caption.clear();
  if (!FFormul3DLL)
    return false;
  const platform::TStringList& sections = FFormul3DLL->ListaSekcjiFormularza();
  bool isNumber = false;
  // A section ID is one leading character and a number counted from 1: "S3" gives "3" and so index
  // 2. The leading character itself is not checked. On failure the caption is empty, and the two
  // numbers keep what the caller had in them.
  const qsizetype index = SectionID.mid(1).toInt(&isNumber) - 1;
  if (!isNumber || index < 0 || index >= sections.Count())
    return false;
  Caption = sections.Strings(index);
  // The object slot carries a packed number, not an address: 0x00020005 means variant 5 in the low
  // 16 bits and type 2 in the high ones. It must not be dereferenced.
  const auto packed = reinterpret_cast<uintptr_t>(sections.Objects(index));
  DataSourceVariant = static_cast<int32_t>(packed & 0xFFFF);
  DataSourceType = static_cast<int32_t>((packed >> 16) & 0xFFFF);
  return true;
}

void TFormul3Fields::InitValues() {
  // The fields must exist before the module can put its starting values into them.
  UpdatePolaFormul();
  AskModule(
      [this](auto& m) {
        m.InitValues(FPolaFormul.get());
        return true;
      },
      false);
}

QString TFormul3Fields::GetScripts() {
  // A separate flag is used instead of testing for an empty text, so a module without scripts is
  // asked only once.
  if (!FScriptsRead) {
    FScripts = AskModule([](auto& m) { return m.GetScripts(); }, QString());
    FScriptsRead = true;
  }
  return FScripts;
}

void TFormul3Fields::UpdateBeforeClose() {
  AskModule(
      [this](auto& m) {
        m.UpdateBeforeClose(FPolaFormul.get());
        return true;
      },
      false);
}

// The state is one member of a set, so switching it leaves the other states as they are.
void TFormul3Fields::SetTrwaWpisywanieDanych(bool Value) {
  if (Value)
    FFStates.Include(TFormul3State::fs_WpisywanieDanych);
  else
    FFStates.Exclude(TFormul3State::fs_WpisywanieDanych);
}

bool TFormul3Fields::GetTrwaWpisywanieDanych() {
  return FFStates.Contains(TFormul3State::fs_WpisywanieDanych);
}

}  // namespace blankor::calc
