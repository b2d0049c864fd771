/*
 * Reads, copies, looks up and writes sets of replacement rectangles keyed by field symbol, and
 * keeps the program-wide list of such sets. A set's LoadFromNode obtains its children through
 * LoadChildObject, and a correction takes its rectangle from the XY parameter in AddParamValues;
 * SaveToStrings writes the four sides back in the same order. A set's form symbol and version come
 * from its design, so ForgetDesign has to run before a design goes away. The list lives in one
 * slot shared by the three global functions, which create, test and destroy it.
 */
#include "formdef/corrections/field_corrections.h"

#include <memory>

#include "formdef/engine/form_definition_model.h"
#include "formdef/engine/load_errors.h"
#include "formdef/painter/formul_design.h"

namespace blankor::formdef {
namespace {

// Has to be the code the graphics register gives the XY parameter: AddParamValues compares the
// looked-up code with it, and GetParamValues answers for this index.
constexpr int32_t kXYKey = 1;

// The long name wins whenever it is present, even with an empty value; the short one is read only
// when the long one is absent.
QString AttributeOr(TGorv2XMLNode node, const QString& name, const QString& shortName) {
  return node.HasAttribute(name) ? node.Attribute(name) : node.Attribute(shortName);
}

// Double quotes are escaped along with angle brackets and ampersands, so the result can stand
// inside a double-quoted attribute.
QString Escaped(const QString& text) {
  return text.toHtmlEscaped();
}

}  // namespace

// --- TGorv2CustomFieldCorrect ---

bool TGorv2CustomFieldCorrect::LoadFromNode(TGorv2XMLParser& XMLParser, TGorv2XMLNode ActualNode) {
  TGorv2IDBasic::LoadFromNode(XMLParser, ActualNode);
  FFieldSymbol = AttributeOr(ActualNode, QStringLiteral("SYMBOL"), QStringLiteral("S"));
  bool result = true;
  // LoadParamsFromNode stands left of the &&, so the children after a refused one are still read;
  // turned round, the first refusal would stop the loading.
  for (const TGorv2XMLNode& child : ActualNode.ChildElements())
    result = LoadParamsFromNode(child, GraphicsRegister()) && result;
  ReportUnknownParams(*this, ActualNode, GraphicsRegister());
  return result;
}

void TGorv2CustomFieldCorrect::AssignTo(TGorv2BasicGraph& Dest) const {
  auto* correct = dynamic_cast<TGorv2CustomFieldCorrect*>(&Dest);
  if (correct == nullptr)
    return;
  correct->FFieldSymbol = FFieldSymbol;
  correct->FRectNew = FRectNew;
}

// The cast relies on a descendant's NewInstance making a correction, as TGorv2FieldCorrect does;
// the caller has to take over the new object.
TGorv2CustomFieldCorrect* TGorv2CustomFieldCorrect::NewEmpty() const {
  return static_cast<TGorv2CustomFieldCorrect*>(NewInstance(nullptr));
}

int32_t TGorv2CustomFieldCorrect::ValueIDByName(const QString& AName) const {
  return GraphicsRegister().ValueIDByName(ClassName(), AName);
}

QString TGorv2CustomFieldCorrect::ValueNameByID(int32_t AID) const {
  return GraphicsRegister().ValueNameByID(ClassName(), AID);
}

// --- TGorv2CustomFieldsCorrect ---

void TGorv2CustomFieldsCorrect::Clear() {
  // The ID text and the title survive, which lets AssignTo set them before it clears the
  // destination.
  TGorv2BasicGraphNoAbstract::Clear();
  FFieldList.Clear();
}

bool TGorv2CustomFieldsCorrect::LoadFromNode(TGorv2XMLParser& XMLParser, TGorv2XMLNode ActualNode) {
  if (ActualNode.HasAttribute(QStringLiteral("ID")))
    FID = ActualNode.Attribute(QStringLiteral("ID"));
  FTitle = AttributeOr(ActualNode, QStringLiteral("TITLE"), QStringLiteral("T"));
  for (const TGorv2XMLNode& child : ActualNode.ChildElements()) {
    bool loaded = false;
    // The pointer holds the child until its class is known: a correction passes to the list,
    // anything else is reported and destroyed at the end of the pass.
    std::unique_ptr<TGorv2Basic> object =
        LoadChildObject(*this, FormulDesign(), XMLParser, child, loaded);
    if (!loaded)
      continue;
    if (auto* correct = dynamic_cast<TGorv2CustomFieldCorrect*>(object.get())) {
      // Goes past this class's Add and its checks, so a correction with an empty or repeated
      // symbol is kept too.
      FFieldList.Add(correct);
      object.release();
    } else {
      AddErr(QStringLiteral("Niewłaściwe miejsce elementu %1.").arg(child.NodeName()));
    }
  }
  return true;
}

void TGorv2CustomFieldsCorrect::AssignTo(TGorv2BasicGraph& Dest) const {
  auto* set = dynamic_cast<TGorv2CustomFieldsCorrect*>(&Dest);
  if (set == nullptr)
    return;
  set->FID = FID;
  set->FTitle = FTitle;
  set->Clear();
  for (qsizetype i = 0; i < Count(); ++i) {
    // NewEmpty gives the copy the class of its source; the direct list insertion carries over
    // repeated symbols that Add would refuse.
    TGorv2CustomFieldCorrect* copy = FieldCorrect(i)->NewEmpty();
    FieldCorrect(i)->AssignTo(*copy);
    set->FFieldList.Add(copy);
  }
}

qsizetype TGorv2CustomFieldsCorrect::Add(TGorv2CustomFieldCorrect* AFieldCorrect) {
  // A refused correction is not taken, so it remains with the caller.
  if (AFieldCorrect == nullptr || AFieldCorrect->FieldSymbol().isEmpty() ||
      FieldCorrectByFieldSymbol(AFieldCorrect->FieldSymbol()) != nullptr)
    return -1;
  return FFieldList.Add(AFieldCorrect);
}

TGorv2CustomFieldCorrect* TGorv2CustomFieldsCorrect::FieldCorrect(qsizetype Index) const {
  // Only corrections ever enter.
  return static_cast<TGorv2CustomFieldCorrect*>(FFieldList.Items(Index));
}

TGorv2CustomFieldCorrect* TGorv2CustomFieldsCorrect::FieldCorrectByFieldSymbol(
    const QString& ASymbol) const {
  for (qsizetype i = 0; i < Count(); ++i) {
    if (FieldCorrect(i)->FieldSymbol() == ASymbol)
      return FieldCorrect(i);
  }
  return nullptr;
}

bool TGorv2CustomFieldsCorrect::RemoveFieldCorect(TGorv2CustomFieldCorrect* AFieldCorrect) {
  return AFieldCorrect != nullptr && FFieldList.Remove(AFieldCorrect) >= 0;
}

QString TGorv2CustomFieldsCorrect::IDText() const {
  if (!FID.isEmpty())
    return FID;
  // Worked on a copy, so the title keeps its blanks: "Druk A 4" gives "Druk_A_4". While no ID text
  // is stored, a new title changes the ID by which the list finds the set.
  QString id = FTitle;
  return id.replace(u' ', u'_');
}

QString TGorv2CustomFieldsCorrect::FormulSymbol() const {
  return FormulDesign() != nullptr ? FormulDesign()->FormulSymbol() : QString();
}

QString TGorv2CustomFieldsCorrect::FormulVersion() const {
  return FormulDesign() != nullptr ? FormulDesign()->FormulVersion() : QString();
}

// --- TGorv2FieldCorrect ---

bool TGorv2FieldCorrect::AddParamValues(const QString& KeyName, const TVariants& Values) {
  if (TGorv2CustomFieldCorrect::AddParamValues(KeyName, Values))
    return true;
  if (ValueIDByName(KeyName) != kXYKey)
    return false;
  // Missing values and those ParamInteger cannot read count as 0, and values past the fourth are
  // ignored: 10, 20 gives left 10, top 20, right 0, bottom 0.
  int32_t sides[4] = {0, 0, 0, 0};
  for (qsizetype i = 0; i < Values.size() && i < 4; ++i)
    sides[i] = ParamInteger(Values[i]).value_or(0);
  SetRectNew({sides[0], sides[1], sides[2], sides[3]});
  return true;
}

bool TGorv2FieldCorrect::GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                                        bool& IsNull) const {
  if (Index != kXYKey)
    return TGorv2CustomFieldCorrect::GetParamValues(Index, ASymbol, Values, IsNull);
  ASymbol = ValueNameByID(kXYKey);
  const TRect& rect = RectNew();
  Values = {rect.Left, rect.Top, rect.Right, rect.Bottom};
  IsNull = false;
  return true;
}

void TGorv2FieldCorrect::SaveToStrings(platform::TStringList& AStrings, bool AFormulsDefinitions,
                                       bool AFormulData) const {
  TGorv2CustomFieldCorrect::SaveToStrings(AStrings, AFormulsDefinitions, AFormulData);
  const TRect& rect = RectNew();
  AStrings.Add(QStringLiteral("<FC S=\"%1\"><XY>%2,%3,%4,%5</XY></FC>")
                   .arg(Escaped(FieldSymbol()))
                   .arg(rect.Left)
                   .arg(rect.Top)
                   .arg(rect.Right)
                   .arg(rect.Bottom));
}

TGorv2BasicGraph* TGorv2FieldCorrect::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return new TGorv2FieldCorrect(ADesigner);
}

// --- TGorv2FieldsCorrect ---

void TGorv2FieldsCorrect::SaveToStrings(platform::TStringList& AStrings, bool AFormulsDefinitions,
                                        bool AFormulData) const {
  TGorv2CustomFieldsCorrect::SaveToStrings(AStrings, AFormulsDefinitions, AFormulData);
  // One arg call fills both places in a single pass, so a %2 inside the ID text is not taken for
  // the title's place.
  AStrings.Add(QStringLiteral("<FSC ID=\"%1\" T=\"%2\">").arg(Escaped(IDText()), Escaped(Title())));
  for (qsizetype i = 0; i < Count(); ++i)
    FieldCorrect(i)->SaveToStrings(AStrings, AFormulsDefinitions, AFormulData);
  AStrings.Add(QStringLiteral("</FSC>"));
}

TGorv2BasicGraph* TGorv2FieldsCorrect::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return new TGorv2FieldsCorrect(ADesigner);
}

// --- TGorv2FieldsCorrectList ---

qsizetype TGorv2FieldsCorrectList::Add(TGorv2CustomFieldsCorrect* AFieldsCorrect) {
  return FList.Add(AFieldsCorrect);
}

qsizetype TGorv2FieldsCorrectList::Count(const QString& AFormulSymbol,
                                         const QString& AFormulVersion) const {
  qsizetype count = 0;
  for (qsizetype i = 0; i < Count(); ++i) {
    const TGorv2CustomFieldsCorrect* set = FieldsCorrect(i);
    // The comparison adds 1 or 0. A set without a design has both texts empty, so it is counted
    // when asked for two empty texts.
    count += set->FormulSymbol() == AFormulSymbol && set->FormulVersion() == AFormulVersion;
  }
  return count;
}

TGorv2CustomFieldsCorrect* TGorv2FieldsCorrectList::FieldsCorrect(qsizetype Index) const {
  // Only sets ever enter.
  return static_cast<TGorv2CustomFieldsCorrect*>(FList.Items(Index));
}

TGorv2CustomFieldsCorrect* TGorv2FieldsCorrectList::FieldsCorrectByID(const QString& AID) const {
  for (qsizetype i = 0; i < Count(); ++i) {
    if (FieldsCorrect(i)->IDText() == AID)
      return FieldsCorrect(i);
  }
  return nullptr;
}

qsizetype TGorv2FieldsCorrectList::IndexOf(const TGorv2CustomFieldsCorrect* AFieldsCorrect) const {
  return FList.IndexOf(AFieldsCorrect);
}

qsizetype TGorv2FieldsCorrectList::Remove(TGorv2CustomFieldsCorrect* AFieldsCorrect) {
  return AFieldsCorrect == nullptr ? -1 : FList.Remove(AFieldsCorrect);
}

void TGorv2FieldsCorrectList::ForgetDesign(const TGorv2FormulDesign* ADesigner) {
  // The sets stay in the list and lose just the pointer, which FormulSymbol and FormulVersion
  // would otherwise follow into a destroyed design.
  for (qsizetype i = 0; i < Count(); ++i) {
    if (FieldsCorrect(i)->FormulDesign() == ADesigner)
      FieldsCorrect(i)->SetFormulDesign(nullptr);
  }
}

namespace {

std::unique_ptr<TGorv2FieldsCorrectList>& GlobalList() {
  static std::unique_ptr<TGorv2FieldsCorrectList> list;
  return list;
}

}  // namespace

TGorv2FieldsCorrectList& GlobalFieldsCorrectList() {
  // After FreeGlobalFieldsCorrectList the next call makes a new, empty list; references taken
  // earlier are then dangling.
  if (!GlobalList())
    GlobalList() = std::make_unique<TGorv2FieldsCorrectList>();
  return *GlobalList();
}

bool GlobalFieldsCorrectListExists() {
  return GlobalList() != nullptr;
}

void FreeGlobalFieldsCorrectList() {
  GlobalList().reset();
}

void RegisterFieldCorrectClasses(TGorv2ClassesRegister& Register) {
  Register.RegisterFactory<TGorv2FieldCorrect>();
  Register.RegisterFactory<TGorv2FieldsCorrect>();
}

}  // namespace blankor::formdef
