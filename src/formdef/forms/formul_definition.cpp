/*
 * Holds a form definition: its captions, its characters, its lists of default and dual pages, and
 * the one design that owns the page definitions. LoadFromNode reads the symbol and version, then
 * the children, and AdoptDesign ties the loaded design to this object through its events, symbol
 * and version. Page questions are passed to the design and get an empty answer while there is
 * none. The two page lists can be lengthened by an empty entry to an even count, so the count
 * methods also prepare that entry for the methods that read by index.
 */
#include "formdef/forms/formul_definition.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

#include "formdef/engine/form_definition_model.h"
#include "formdef/engine/load_errors.h"
#include "formdef/figures/figure_definition.h"
#include "platform/exceptions.h"
#include "platform/number_conversion.h"
#include "platform/string_list.h"

namespace blankor::formdef {
namespace {

// The key codes of a definition (DocumentsRegister).
enum TDefinitionKey : int32_t {
  kCaption = 1,
  kShortCaption = 2,
  kFamilyShortCaption = 3,
  kFamilySymbol = 4,
  kFormVersion = 5,
  kDefaultPages = 6,
  kDualPagesList = 7,
  kVersion = 8,
  kDecimalChar = 9,
  kThousandChar = 10,
  kDateChar = 11,
  kDateFormat = 12,
};

// The counter is shared by all definitions and starts at 1, which leaves 0 to mean that no ID was
// given yet. The check comes before the increment, since signed overflow would be undefined.
int32_t NextDefinitionID() {
  static int32_t counter = 0;
  platform::Assert(counter < std::numeric_limits<int32_t>::max(), u"UGorv2Documents");
  return ++counter;
}

// Two numbers of one comma text; none for a text of another shape.
std::optional<std::pair<int32_t, int32_t>> NumberPair(const QString& text) {
  // "3,1" gives 3 and 1, "a,1" gives 0 and 1 because a part that is no number becomes 0, and "3"
  // alone gives none.
  platform::TStringList items;
  items.SetCommaText(text);
  if (items.Count() != 2)
    return std::nullopt;
  return std::pair{platform::StrToIntDef(items.Strings(0), 0),
                   platform::StrToIntDef(items.Strings(1), 0)};
}

[[noreturn]] void OutOfRange() {
  throw platform::EListError(QStringLiteral("Przekroczenie zakresu."));
}

}  // namespace

TGorv2FormulDefinition::TGorv2FormulDefinition(TGorv2BasicComponent* AOwner)
    : TGorv2CustomFormulDefinition(AOwner) {}

TGorv2FormulDefinition::~TGorv2FormulDefinition() = default;

int32_t TGorv2FormulDefinition::ID() {
  // The number is drawn at the first request and kept from then on, so asking can change the
  // object.
  if (TGorv2CustomFormulDefinition::ID() == 0)
    SetID(NextDefinitionID());
  return TGorv2CustomFormulDefinition::ID();
}

bool TGorv2FormulDefinition::AddParamValues(const QString& KeyName, const TVariants& Values) {
  // An empty list is accepted without change, so a page list cannot be emptied this way.
  if (Values.isEmpty())
    return true;
  const QString first = Values.first().toString();
  switch (DocumentsRegister().ValueIDByName(ClassName(), KeyName)) {
    case kCaption:
      FCaption = first;
      return true;
    case kShortCaption:
      FShortCaption = first;
      return true;
    case kFamilyShortCaption:
      FFormulFamilyShortCaption = first;
      return true;
    case kFamilySymbol:
      FFormulFamilySymbol = first;
      return true;
    case kFormVersion:
      // A value that is no integer leaves the present version standing.
      FFormulVersion = ParamInteger(Values.first()).value_or(FFormulVersion);
      return true;
    case kDefaultPages:
      ReadDefaultPages(Values);
      return true;
    case kDualPagesList:
      ReadDualPages(Values);
      return true;
    case kVersion:
      FVersion = first;
      return true;
    case kDecimalChar:
      FDecimalChar = first;
      return true;
    case kThousandChar:
      FThousandChar = first;
      return true;
    case kDateChar:
      FDateChar = first;
      return true;
    case kDateFormat:
      FDateFormat = first;
      return true;
    default:
      return false;
  }
}

void TGorv2FormulDefinition::ReadDefaultPages(const TVariants& Values) {
  // The new values replace the list. A value that is no pair still adds an entry with the struct's
  // initial values, so the entries after it keep their positions.
  FDefaultPages.clear();
  for (const QVariant& value : Values) {
    TRDefaultPage page;
    if (const auto pair = NumberPair(value.toString()))
      std::tie(page.ID, page.PageNum) = *pair;
    FDefaultPages.push_back(page);
  }
}

void TGorv2FormulDefinition::ReadDualPages(const TVariants& Values) {
  FDualPagesList.clear();
  for (const QVariant& value : Values) {
    const QString text = value.toString();
    // "2=5,6" gives sheet 2 with the pages 5 and 6. Without an equals sign the index is -1: the
    // left part is then empty and gives sheet 0, and mid(0) reads the whole text as the pair.
    const qsizetype equals = text.indexOf(u'=');
    TRDualPages sheet;
    sheet.PageNum = platform::StrToIntDef(text.left(std::max<qsizetype>(equals, 0)), 0);
    if (const auto pair = NumberPair(text.mid(equals + 1)))
      std::tie(sheet.Page1ID, sheet.Page2ID) = *pair;
    FDualPagesList.push_back(sheet);
  }
}

bool TGorv2FormulDefinition::GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                                            bool& IsNull) const {
  ASymbol = DocumentsRegister().ValueNameByID(ClassName(), Index);
  Values.clear();
  IsNull = false;
  // Shared by the text cases. Only the four number and date characters are null when empty; an
  // empty caption is returned as an empty string. It always returns true so that a case can return
  // its result directly.
  const auto text = [&](const QString& value, bool nullWhenEmpty) {
    IsNull = nullWhenEmpty && value.isEmpty();
    if (!IsNull)
      Values.append(value);
    return true;
  };
  switch (Index) {
    case kCaption:
      return text(FCaption, false);
    case kShortCaption:
      return text(FShortCaption, false);
    case kFamilyShortCaption:
      return text(FFormulFamilyShortCaption, false);
    case kFamilySymbol:
      return text(FFormulFamilySymbol, false);
    case kFormVersion:
      Values.append(FFormulVersion);
      return true;
    case kDefaultPages:
      // Written in the form that ReadDefaultPages takes apart, ID before page number. An empty
      // list gives no values but is not null.
      for (const TRDefaultPage& page : FDefaultPages)
        Values.append(QStringLiteral("%1,%2").arg(page.ID).arg(page.PageNum));
      return true;
    case kDualPagesList:
      // The same form that ReadDualPages reads, such as 2=5,6.
      for (const TRDualPages& sheet : FDualPagesList)
        Values.append(
            QStringLiteral("%1=%2,%3").arg(sheet.PageNum).arg(sheet.Page1ID).arg(sheet.Page2ID));
      return true;
    case kVersion:
      return text(FVersion, false);
    case kDecimalChar:
      return text(FDecimalChar, true);
    case kThousandChar:
      return text(FThousandChar, true);
    case kDateChar:
      return text(FDateChar, true);
    case kDateFormat:
      return text(FDateFormat, true);
    default:
      ASymbol.clear();
      return false;
  }
}

bool TGorv2FormulDefinition::LoadFromNode(TGorv2XMLParser& XMLParser, TGorv2XMLNode ActualNode) {
  // LoadFromStrings has already stored the complete text; the node's own XML is taken only when
  // the definition is loaded directly from a node.
  if (FLoadedXML.isEmpty())
    FLoadedXML = ActualNode.XML();
  FSymbol = ActualNode.Attribute(QStringLiteral("SYMBOL"));
  // The symbol is required: without it loading stops before the version or any child is read.
  if (FSymbol.isEmpty()) {
    AddErr(QStringLiteral("Brak symbolu strony w definicji NodeName=%1 w zbiorze XML")
               .arg(XMLParser.ActualNode().NodeName()));
    return false;
  }
  // Read before the children, because AdoptDesign copies symbol and version into the design as
  // they stand at that moment.
  FVersion = ActualNode.Attribute(QStringLiteral("VERSION"));
  for (const TGorv2XMLNode& child : ActualNode.ChildElements()) {
    const QString name = child.NodeName();
    // A child is one of three things: without a registered class it is tried as a parameter, with
    // a class other than a design it is misplaced, and a design is loaded and adopted. The first
    // two may add an error, but loading goes on with the next child.
    std::unique_ptr<TGorv2Basic> object(DocumentsRegister().CreateByKeyName(name));
    if (object == nullptr) {
      if (!LoadParamsFromNode(child, DocumentsRegister()))
        AddErr(QStringLiteral("Nieznany element o nazwie %1.").arg(name));
      continue;
    }
    auto* design = dynamic_cast<TGorv2FormulDesign*>(object.get());
    if (design == nullptr) {
      AddErr(QStringLiteral("Nieprawidłowe miejsce elementu %1.").arg(name));
      continue;
    }
    design->LoadFromNode(XMLParser, child);
    // The design collects its own errors while loading; they are passed on so that they can be
    // read from the definition.
    PassErrorsOn(*design, *this);
    // Ownership moves from the pointer to the base class to one of the design's type. Nothing that
    // could throw may come between the two lines, or the design would leak.
    object.release();
    AdoptDesign(std::unique_ptr<TGorv2FormulDesign>(design));
  }
  return true;
}

void TGorv2FormulDefinition::AdoptDesign(std::unique_ptr<TGorv2FormulDesign> ADesign) {
  // A later design element takes the place of an earlier one.
  FFormulDesign = std::move(ADesign);
  FFormulDesign->OnGetTextForField = FOnGetTextForField;
  // The handler reads the characters when it is called, not now, so parameters that follow the
  // design element still count. It holds this object, so the design must not call it once the
  // definition is gone.
  FFormulDesign->OnGetDefaultParams = [this](TGorv2BasicComponent*, const TGorv2BasicGraph&,
                                             const QString&, TRDefaultParams& Params) {
    GetDesignDefaultParams(Params);
  };
  FFormulDesign->SetFormulSymbol(FSymbol);
  FFormulDesign->SetFormulVersion(FVersion);
  RegisterID(FFormulDesign->ID());
}

void TGorv2FormulDefinition::GetDesignDefaultParams(TRDefaultParams& Params) const {
  // By position, in the same order as in TGorv2FormulData::GetDefaultParams: thousand character,
  // decimal character, date format, date character.
  Params = {FThousandChar, FDecimalChar, FDateFormat, FDateChar};
}

bool TGorv2FormulDefinition::LoadFromStrings(const platform::TStringList& AStrings) {
  // Stored before the loading, so that LoadFromNode finds it filled and does not put the single
  // node's XML in its place.
  FLoadedXML = AStrings.Text();
  return TGorv2CustomFormulDefinition::LoadFromStrings(AStrings);
}

void TGorv2FormulDefinition::SaveToStrings(platform::TStringList& AStrings, bool, bool) const {
  const QString name = DocumentsRegister().KeyNameByClass(ClassName());
  QString text = u'<' + name;
  // The version too, so that the text reads back as the same form.
  if (!FSymbol.isEmpty())
    text += QStringLiteral(" SYMBOL=\"%1\"").arg(FSymbol.toHtmlEscaped());
  if (!FVersion.isEmpty())
    text += QStringLiteral(" VERSION=\"%1\"").arg(FVersion.toHtmlEscaped());
  text += QStringLiteral(">\r\n");
  if (FFormulDesign) {
    platform::TStringList design;
    FFormulDesign->SaveToStrings(design, true, true);
    text += design.Text();
  }
  text += QStringLiteral("\r\n</%1>").arg(name);
  // The finished text is parsed before it is handed over; if the parser throws, AStrings stays
  // unchanged.
  platform::TStringList check;
  check.Add(text);
  TGorv2XMLParser().CheckXML(check);
  AStrings.Add(text);
}

void TGorv2FormulDefinition::SetOnGetTextForField(TGetTextAndParamForFieldEvent Value) {
  FOnGetTextForField = std::move(Value);
  // The design holds its own copy of the handler, so a change after loading has to be passed on. A
  // design adopted later gets it from AdoptDesign.
  if (FFormulDesign)
    FFormulDesign->OnGetTextForField = FOnGetTextForField;
}

void TGorv2FormulDefinition::RecalcMaxID() {
  // Counted anew from the existing pages, so the result can also go down; without pages it is 0.
  FMaxID = 0;
  for (int32_t i = 0; i < PageDefCount(); ++i)
    FMaxID = std::max(FMaxID, PageDef(i)->ID());
}

void TGorv2FormulDefinition::BuildDefaultPages() {
  // A list that is already there, read or built, is kept. Otherwise each page definition appears
  // once in its order: the IDs 4, 7 and 9 get the page numbers 1, 2 and 3.
  if (FDefaultPages.empty()) {
    for (int32_t i = 0; i < PageDefCount(); ++i)
      FDefaultPages.push_back({PageDef(i)->ID(), i + 1, false});
  }
  // The filler page has ID 0 and the number after the last listed page, 4 in that example.
  FEmptyRDefaultPage = {0, static_cast<int32_t>(FDefaultPages.size()) + 1, true};
}

int32_t TGorv2FormulDefinition::DefaultPageCount() {
  BuildDefaultPages();
  const auto count = static_cast<int32_t>(FDefaultPages.size());
  // With the flag set, 3 pages count as 4, while 4 stay 4 and an empty list stays 0.
  return count + (FUzupelnijNieparzysteStrony && count % 2 == 1 ? 1 : 0);
}

TRDefaultPage TGorv2FormulDefinition::DefaultPage(int32_t Index) {
  // The count also builds the list and the filler page, so it has to run before either is read
  // below.
  if (Index < 0 || Index >= DefaultPageCount())
    OutOfRange();
  const auto listed = static_cast<std::size_t>(Index);
  // An index that passed the check but lies behind the list can only be the filler: index 3 with
  // three listed pages.
  return listed < FDefaultPages.size() ? FDefaultPages[listed] : FEmptyRDefaultPage;
}

int32_t TGorv2FormulDefinition::DualPagesCount() {
  // This list is not derived from the page definitions; when none was read, the count is 0. The
  // filler is renewed at each call so that its number follows the list's length.
  FEmptyDualPageRec = {0, 0, static_cast<int32_t>(FDualPagesList.size()) + 1, true};
  const auto count = static_cast<int32_t>(FDualPagesList.size());
  return count + (FUzupelnijNieparzysteStrony && count % 2 == 1 ? 1 : 0);
}

TRDualPages TGorv2FormulDefinition::DualPages(int32_t Index) {
  // The call to DualPagesCount also refreshes the filler sheet that may be returned below.
  if (Index < 0 || Index >= DualPagesCount())
    OutOfRange();
  const auto listed = static_cast<std::size_t>(Index);
  return listed < FDualPagesList.size() ? FDualPagesList[listed] : FEmptyDualPageRec;
}

int32_t TGorv2FormulDefinition::PageDefCount() const {
  return FFormulDesign ? FFormulDesign->PageDefCount() : 0;
}

TGorv2PageDefinition* TGorv2FormulDefinition::PageDef(int32_t Index) const {
  return FFormulDesign ? FFormulDesign->GetPageDefinition(Index) : nullptr;
}

TGorv2PageDefinition* TGorv2FormulDefinition::PageDefByID(int32_t APageID) const {
  return FFormulDesign ? FFormulDesign->PageDefByID(APageID) : nullptr;
}

int32_t TGorv2FormulDefinition::ClonePageDefinition(int32_t ASourcePageDefID,
                                                    int32_t AClonePageDefID, bool ASeq) {
  // A source ID of 0 names no page, and 0 is returned when nothing can be cloned.
  if (!FFormulDesign || ASourcePageDefID == 0)
    return 0;
  // With ASeq the clone goes right behind its source: a source at index 2 gives position 3.
  // Without ASeq, or when the source is not found, -1 is passed on and the choice is left to the
  // design.
  int32_t position = -1;
  if (TGorv2PageDefinition* source = PageDefByID(ASourcePageDefID); ASeq && source != nullptr)
    position = FFormulDesign->PageDefIndex(source) + 1;
  return FFormulDesign->ClonePageDefinition(ASourcePageDefID, AClonePageDefID, position);
}

bool TGorv2FormulDefinition::DeletePageDefinition(int32_t APageDefID) {
  // False without a design, as there is no page to delete.
  return FFormulDesign && FFormulDesign->DeletePageDefinition(APageDefID);
}

}  // namespace blankor::formdef
