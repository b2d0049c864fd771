/*
 * Holds a form design: reads it from XML, finds its parts by ID, writes it back and supplies its
 * elements with text. LoadFromNode makes each child through LoadChildObject, PlaceLoaded sorts it
 * into its list by class, and the figure IDs that elements draw are checked at the end. Pages and
 * figures sit in two lists, which searches for elements walk figures first. Painters belong to the
 * design and are made for its pages, so Clear deletes them before it empties the lists. Field
 * texts come from a handler by way of the field definitions, temporary ones from a keyed store.
 */
#include "formdef/painter/formul_design.h"

#include <memory>

#include <QSet>
#include <QXmlStreamWriter>

#include "formdef/engine/form_definition_model.h"
#include "formdef/engine/load_errors.h"
#include "formdef/engine/param_writer.h"
#include "formdef/fields/field_definition.h"
#include "formdef/figures/figure_definition.h"
#include "formdef/figures/figure_elements.h"
#include "formdef/graphics/graphic_element.h"
#include "formdef/painter/page_painter.h"
#include "platform/exceptions.h"
#include "platform/screen_cursor.h"

namespace blankor::formdef {
namespace {

constexpr QStringView kUnit = u"UGorv2GraphicClasses";

QString GraphicName(const TGorv2Basic& object) {
  return GraphicsRegister().KeyNameByClass(object.ClassName());
}

// Shows the hourglass for the life of the object and restores the cursor found at the start, also
// when an exception leaves the scope. Nested use is possible, since the inner object puts back the
// outer one's hourglass. Copying is barred so that the cursor is restored once.
class TBusyCursor {
 public:
  TBusyCursor() : FPrevious(platform::ScreenCursor()) {
    platform::SetScreenCursor(platform::crHourGlass);
  }
  ~TBusyCursor() { platform::SetScreenCursor(FPrevious); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;

 private:
  platform::TCursor FPrevious;
};

// Writes figures and their objects so that the reader, which gives every
// element the attributes current at its place, gets back the same drawing.
class TDesignWriter {
 public:
  // The XML writer keeps a pointer to the text, which must therefore outlive this object.
  TDesignWriter(const TGorv2FormulDesign& design, QString& text) : FDesign(design), FXml(&text) {
    FXml.setAutoFormatting(true);
  }

  QXmlStreamWriter& Xml() { return FXml; }

  void Figure(TGorv2FigureDefinition& figure) {
    // A figure of a class the vocabulary has no name for cannot be read back.
    const QString name = GraphicName(figure);
    if (name.isEmpty() || figure.State().testFlag(TGorv2BasicGraphState::bgs_noSave) ||
        FWrittenFigures.contains(&figure))
      return;
    // Marked before its used figures are followed, so that figures drawing each other come to an
    // end. If A draws B and B draws A, then A is marked, B is written, the way back to A stops at
    // the test above, and A follows B.
    FWrittenFigures.insert(&figure);
    // Used figures are written before this one's start tag is opened, which makes them earlier
    // siblings and not children of it.
    for (int32_t i = 0; i < figure.ElementCount(); ++i) {
      if (auto* element = dynamic_cast<TGorv2GraphicElement*>(figure.GetElements(i)))
        UsedFigures(*element);
    }
    FXml.writeStartElement(name);
    if (figure.ID() != 0)
      FXml.writeAttribute(QStringLiteral("ID"), QString::number(figure.ID()));
    WriteParams(FXml, figure);
    for (int32_t i = 0; i < figure.ElementCount(); ++i) {
      auto* element = dynamic_cast<TGorv2GraphicElement*>(figure.GetElements(i));
      if (element == nullptr)
        continue;
      // Attributes go out just before the element that draws with them, since the reader applies
      // what is current at that place.
      for (qsizetype j = 0; j < element->AttributeCount(); ++j)
        Attribute(*element->Attributes(j));
      Element(*element);
    }
    FXml.writeEndElement();
  }

 private:
  void UsedFigures(const TGorv2GraphicElement& element) {
    for (const int32_t id : element.GetIDUsedFigures()) {
      // An ID can also name an element inside a figure, as CheckDrawnFigures allows. Such an ID
      // finds no figure here and brings nothing forward.
      if (TGorv2FigureDefinition* used = FDesign.GetFigureDefinitionByID(id))
        Figure(*used);
    }
  }

  void Attribute(TGorv2GraphicAttribute& attribute) {
    const QString name = GraphicName(attribute);
    // An attribute that is still current needs no repeating, so neighbouring elements with the
    // same pen share one written entry.
    if (name.isEmpty() || attribute.State().testFlag(TGorv2BasicGraphState::bgs_noSave) ||
        FCurrent.IndexOf(&attribute) >= 0)
      return;
    // The reader makes a written attribute current again by its ID alone.
    const bool known = attribute.ID() != 0 && FWrittenAttributes.contains(attribute.ID());
    // This displaces the current attribute of the same class. With pens 5, 6 and 5 used in turn,
    // the first two are written in full, and the third entry carries just ID 5, because that pen
    // is known but no longer current. An attribute with ID 0 cannot be referred to and is written
    // in full each time it becomes current.
    FCurrent.Add(&attribute);
    FXml.writeStartElement(name);
    if (attribute.ID() != 0)
      FXml.writeAttribute(QStringLiteral("ID"), QString::number(attribute.ID()));
    if (!known) {
      if (attribute.ID() != 0)
        FWrittenAttributes.insert(attribute.ID());
      WriteParams(FXml, attribute);
    }
    FXml.writeEndElement();
  }

  void Element(TGorv2GraphicElement& element) {
    const QString name = GraphicName(element);
    if (name.isEmpty() || element.State().testFlag(TGorv2BasicGraphState::bgs_noSave))
      return;
    FXml.writeStartElement(name);
    if (element.ID() != 0)
      FXml.writeAttribute(QStringLiteral("ID"), QString::number(element.ID()));
    WriteParams(FXml, element);
    FXml.writeEndElement();
  }

  const TGorv2FormulDesign& FDesign;
  QXmlStreamWriter FXml;
  // Mirrors what the reader will have as current attributes. It lasts as long as the writer and so
  // carries over from one figure to the next.
  TGorv2ActualAttributesList FCurrent;
  QSet<int32_t> FWrittenAttributes;
  // Kept by address and not by ID, because figures with ID 0 would otherwise be taken for one
  // another.
  QSet<const TGorv2FigureDefinition*> FWrittenFigures;
};

void WriteFieldsCorrect(QXmlStreamWriter& xml, const TGorv2CustomFieldsCorrect& set) {
  xml.writeStartElement(GraphicName(set));
  xml.writeAttribute(QStringLiteral("ID"), set.IDText());
  xml.writeAttribute(QStringLiteral("T"), set.Title());
  for (qsizetype i = 0; i < set.Count(); ++i) {
    const TGorv2CustomFieldCorrect& correct = *set.FieldCorrect(i);
    xml.writeStartElement(GraphicName(correct));
    xml.writeAttribute(QStringLiteral("S"), correct.FieldSymbol());
    WriteParams(xml, correct);
    xml.writeEndElement();
  }
  xml.writeEndElement();
}

// The key for data "AB", panel 3 and element 12 is "ab_3_12". Folding makes the data ID
// independent of letter case, and elements with ID 0 share one key for the same data and panel.
QString TempSection(const TGorv2BasicGraph& element, const QString& dataID, int32_t panelID) {
  return QStringLiteral("%1_%2_%3").arg(dataID).arg(panelID).arg(element.ID()).toCaseFolded();
}

}  // namespace

TGorv2FormulDesign::TGorv2FormulDesign(TGorv2BasicComponent* AOwner) : TGorv2BasicManager(AOwner) {}

TGorv2FormulDesign::~TGorv2FormulDesign() {
  // Clear touches neither the corrections nor the temporary texts, so they are dropped here.
  FFieldsCorrectList.Clear();
  FTempData.clear();
  if (GlobalFieldsCorrectListExists())
    GlobalFieldsCorrectList().ForgetDesign(this);
  TGorv2FormulDesign::Clear();
}

void TGorv2FormulDesign::Clear() {
  // The list is emptied before any painter is deleted and the loop runs over a local copy, so
  // nothing that changes FPagePainterList meanwhile can disturb it. Withdrawing the notification
  // first keeps a dying painter from calling back.
  const std::vector<TGorv2PagePainter*> painters = std::move(FPagePainterList);
  FPagePainterList.clear();
  for (TGorv2PagePainter* painter : painters) {
    painter->RemoveFreeNotification(this);
    delete painter;
  }
  // Needs the figures still in their lists, so it has to come before those are cleared.
  ReleaseResolvedFigures();
  FPageDefsList.Clear();
  FFigureDefsList.Clear();
  FAttributesList.Clear();
  ErrorsList().clear();
  FActualAttributes.Clear();
  if (FFieldsDefinitions)
    FFieldsDefinitions->Clear();
}

void TGorv2FormulDesign::Notification(TGorv2BasicComponent* AComponent, TOperation Operation) {
  TGorv2BasicManager::Notification(AComponent, Operation);
  // A painter deleted by someone else leaves the list here, otherwise Clear would delete it a
  // second time. NewPagePainter asks for this notification.
  if (Operation == TOperation::opRemove)
    std::erase(FPagePainterList, AComponent);
}

bool TGorv2FormulDesign::LoadFromNode(TGorv2XMLParser& XMLParser, TGorv2XMLNode ActualNode) {
  for (const TGorv2XMLNode& child : ActualNode.ChildElements()) {
    bool loaded = false;
    std::unique_ptr<TGorv2Basic> object = LoadChildObject(*this, this, XMLParser, child, loaded);
    // An object that failed to load stays with the unique_ptr and is freed at the end of the
    // round. Its messages have been passed on already, and the design's own result stays true.
    if (loaded)
      PlaceLoaded(object.release(), child.NodeName());
  }
  CheckDrawnFigures();
  return true;
}

// Takes over the object: each branch hands it to a holder or deletes it.
void TGorv2FormulDesign::PlaceLoaded(TGorv2Basic* AObject, const QString& AName) {
  if (auto* section = dynamic_cast<TGorv2DataFieldsDefinitions*>(AObject)) {
    if (FFieldsDefinitions)
      ReportProblem(QStringLiteral("Zdublowana sekcja FIELDSDEF"));
    // The later of two sections wins; the earlier one is given up after the report.
    FFieldsDefinitions.Reset(section);
  } else if (auto* set = dynamic_cast<TGorv2CustomFieldsCorrect*>(AObject)) {
    // Pages have to be tested before figures: a page definition is a figure definition too, and
    // the figure branch would put it in the wrong list.
    FFieldsCorrectList.Add(set);
  } else if (auto* page = dynamic_cast<TGorv2PageDefinition*>(AObject)) {
    FPageDefsList.Add(page);
  } else if (auto* figure = dynamic_cast<TGorv2FigureDefinition*>(AObject)) {
    FFigureDefsList.Add(figure);
  } else {
    ReportProblem(QStringLiteral("Niewłaściwe miejsce elementu %1.").arg(AName));
    delete AObject;
  }
}

// Figures may be defined after the pages that draw them, so the names are
// checked once the whole section is read.
void TGorv2FormulDesign::CheckDrawnFigures() {
  for (const TGorv2BasicGraphList* list : {&FFigureDefsList, &FPageDefsList}) {
    for (qsizetype i = 0; i < list->Count(); ++i) {
      const TGorv2BasicGraph* figure = list->Items(i);
      for (int32_t j = 0; j < figure->ElementCount(); ++j) {
        const auto* element = dynamic_cast<const TGorv2GraphicElement*>(figure->GetElements(j));
        if (element == nullptr)
          continue;
        for (const int32_t id : element->GetIDUsedFigures()) {
          // A drawn ID may belong to a whole figure or to an element within one; it is reported
          // when it is neither.
          if (GetFigureDefinitionByID(id) == nullptr && GetElementByID(id) == nullptr)
            ReportProblem(QStringLiteral("Element %1 (ID %2) rysuje figurę o ID %3, "
                                         "której nie zdefiniowano.")
                              .arg(GraphicName(*element))
                              .arg(element->ID())
                              .arg(id));
        }
      }
    }
  }
}

// A figure may repeat or draw a figure that holds it; the holds are let go
// first so that the lists free every figure.
void TGorv2FormulDesign::ReleaseResolvedFigures() {
  for (const TGorv2BasicGraphList* list : {&FFigureDefsList, &FPageDefsList}) {
    for (qsizetype i = 0; i < list->Count(); ++i) {
      TGorv2BasicGraph* figure = list->Items(i);
      for (int32_t j = 0; j < figure->ElementCount(); ++j) {
        // The element may be null. Both casts then give null, and it is passed over.
        TGorv2BasicGraph* element = figure->GetElements(j);
        if (auto* repeat = dynamic_cast<TGorv2Repeat*>(element))
          repeat->ReleaseResolved();
        else if (auto* draw = dynamic_cast<TGorv2Draw*>(element))
          draw->ReleaseResolved();
      }
    }
  }
}

void TGorv2FormulDesign::SaveToStrings(platform::TStringList& AStrings, bool, bool) const {
  const TBusyCursor busy;
  QString text;
  {
    // The block ends the writer before its text is handed over below.
    TDesignWriter writer(*this, text);
    QXmlStreamWriter& xml = writer.Xml();
    xml.writeStartElement(DocumentsRegister().KeyNameByClass(QStringLiteral("TGorv2FormulDesign")));
    // A clone page stands for its source, which is written.
    for (int32_t i = 0; i < PageDefCount(); ++i) {
      if (dynamic_cast<TGorv2ClonePageDefinition*>(GetPageDefinition(i)) == nullptr)
        writer.Figure(*GetPageDefinition(i));
    }
    // Figures that the pages draw have been written ahead of those pages. The writer skips them
    // here, so this adds the ones no page has drawn.
    for (int32_t i = 0; i < FigureDefCount(); ++i)
      writer.Figure(*GetFigureDefinition(i));
    if (FFieldsDefinitions)
      FFieldsDefinitions->WriteTo(xml);
    for (qsizetype i = 0; i < FFieldsCorrectList.Count(); ++i)
      WriteFieldsCorrect(xml, *FFieldsCorrectList.FieldsCorrect(i));
    xml.writeEndElement();
  }
  // The whole XML goes in as a single entry, line breaks included.
  AStrings.Add(text);
}

int32_t TGorv2FormulDesign::FigureDefCount() const {
  return static_cast<int32_t>(FFigureDefsList.Count());
}

TGorv2FigureDefinition* TGorv2FormulDesign::GetFigureDefinition(int32_t Index) const {
  // The cast relies on PlaceLoaded, which puts nothing but figure definitions in this list.
  return static_cast<TGorv2FigureDefinition*>(FFigureDefsList.Items(Index));
}

TGorv2FigureDefinition* TGorv2FormulDesign::GetFigureDefinitionByID(int32_t AID) const {
  return static_cast<TGorv2FigureDefinition*>(FFigureDefsList.ItemByID(AID));
}

int32_t TGorv2FormulDesign::PageDefCount() const {
  return static_cast<int32_t>(FPageDefsList.Count());
}

TGorv2PageDefinition* TGorv2FormulDesign::GetPageDefinition(int32_t Index) const {
  return static_cast<TGorv2PageDefinition*>(FPageDefsList.Items(Index));
}

TGorv2PageDefinition* TGorv2FormulDesign::PageDefByID(int32_t APageID) const {
  return static_cast<TGorv2PageDefinition*>(FPageDefsList.ItemByID(APageID));
}

int32_t TGorv2FormulDesign::PageDefIndex(const TGorv2PageDefinition* APageDef) const {
  return static_cast<int32_t>(FPageDefsList.IndexOf(APageDef));
}

TGorv2BasicGraph* TGorv2FormulDesign::GetElementByID(int32_t AID) const {
  // Figures come before pages, so of equal IDs the element in a figure is found.
  for (const TGorv2BasicGraphList* list : {&FFigureDefsList, &FPageDefsList}) {
    for (qsizetype i = 0; i < list->Count(); ++i) {
      if (TGorv2BasicGraph* element = list->Items(i)->ElementByID(AID))
        return element;
    }
  }
  return nullptr;
}

void TGorv2FormulDesign::RemoveElementByID(int32_t AID) {
  for (const TGorv2BasicGraphList* list : {&FFigureDefsList, &FPageDefsList}) {
    for (qsizetype i = 0; i < list->Count(); ++i) {
      TGorv2BasicGraph* holder = list->Items(i);
      // The search goes on after a hit, so an element listed in several figures or pages leaves
      // all of them. One match is removed from each holder per call.
      if (TGorv2BasicGraph* element = holder->ElementByID(AID))
        holder->ElementRemove(element);
    }
  }
}

int32_t TGorv2FormulDesign::ClonePageDefCount(int32_t ASourcePageDefID) const {
  int32_t count = 0;
  for (int32_t i = 0; i < PageDefCount(); ++i) {
    const auto* clone = dynamic_cast<const TGorv2ClonePageDefinition*>(GetPageDefinition(i));
    // The comparison adds 1 or 0. A clone without a source is tested for null first and counts for
    // none.
    count += clone != nullptr && clone->SourcePageDefinition() != nullptr &&
             clone->SourcePageDefinition()->ID() == ASourcePageDefID;
  }
  return count;
}

int32_t TGorv2FormulDesign::ClonePageDefinition(int32_t ASourcePageDefID, int32_t AClonePageDefID,
                                                int32_t Index) {
  TGorv2PageDefinition* source = PageDefByID(ASourcePageDefID);
  // CloneMax 0 forbids clones, a negative value sets no limit, and a positive one is the highest
  // number: with 2 allowed and 2 present, 2 >= 2 refuses a third. The result 0 means that no page
  // was made.
  if (source == nullptr || source->CloneMax() == 0 ||
      (source->CloneMax() > 0 && ClonePageDefCount(ASourcePageDefID) >= source->CloneMax()))
    return 0;
  auto* clone = new TGorv2ClonePageDefinition(this);
  clone->SetSourcePageDefinition(source);
  // The ID must be set before the page enters the list, because the list indexes an item by the ID
  // it has on entry. Later lookups by the returned ID depend on this.
  clone->SetID(AClonePageDefID != 0 ? AClonePageDefID : NewID());
  if (Index < 0)
    FPageDefsList.Add(clone);
  else
    FPageDefsList.Insert(Index, clone);
  return clone->ID();
}

bool TGorv2FormulDesign::DeletePageDefinition(int32_t APageDefID) {
  TGorv2PageDefinition* page = PageDefByID(APageDefID);
  return page != nullptr && FPageDefsList.Remove(page) >= 0;
}

TGorv2PagePainter* TGorv2FormulDesign::NewPagePainter(int32_t APageDefID, const QString&) {
  TGorv2PageDefinition* page = PageDefByID(APageDefID);
  if (page == nullptr)
    return nullptr;
  auto* painter = new TGorv2PagePainter(this, page);
  painter->SetID(NewID());
  // The design now owns the painter, and Clear deletes it. The notification asked for next covers
  // a painter that is deleted earlier by other code.
  FPagePainterList.push_back(painter);
  painter->FreeNotification(this);
  return painter;
}

void TGorv2FormulDesign::GetDefaultParams(const TGorv2BasicGraph& AElement,
                                          const QString& AFormulDataID,
                                          TRDefaultParams& RDefaultParams) {
  // Without a handler the caller gets these empty defaults and nothing left from an earlier call.
  RDefaultParams = {};
  const TGorv2BasicGraph* element = &AElement;
  if (dynamic_cast<const TGorv2FieldDefinition*>(element) == nullptr && element->ID() != 0 &&
      FFieldsDefinitions) {
    // The handler receives the bound field in place of the element where there is one. A field
    // definition passed in, or an element with ID 0, goes through as it is.
    if (TGorv2FieldDefinition* field = FFieldsDefinitions->GetFieldByElementID(element->ID()))
      element = field;
  }
  if (OnGetDefaultParams)
    OnGetDefaultParams(this, *element, AFormulDataID, RDefaultParams);
}

bool TGorv2FormulDesign::GetVisibleTextAndParamForElement(const TGorv2BasicGraph& AElement,
                                                          const QString& AFormulDataID,
                                                          QString& AText,
                                                          TRParamForFieldData& AParamForFieldData) {
  if (!OnGetTextForField || !FFieldsDefinitions)
    return false;
  TGorv2FieldDefinition* field = FFieldsDefinitions->GetFieldByElementID(AElement.ID());
  if (field == nullptr)
    return false;
  int32_t subField = 0;
  if (field->MainFieldID() != 0) {
    TGorv2FieldDefinition* mainField = field->MainField();
    if (mainField == nullptr)
      return false;
    // The handler knows a sub-field by its main field's symbol and a number counted from 1, as 0
    // stands for the field itself: position 2 among the sub-fields is passed as 3.
    subField = mainField->IndexOfSubField(field->ID()) + 1;
    field = mainField;
  }
  AText.clear();
  AParamForFieldData = {};
  // A handler that leaves this alone counts as having no text, although AText and the parameters
  // have been reset by then. The earlier returns leave both untouched.
  bool exist = false;
  OnGetTextForField(this, field->Symbol(), subField, AFormulDataID, exist, AText,
                    AParamForFieldData);
  return exist;
}

bool TGorv2FormulDesign::GetTempTextForElement(const TGorv2BasicGraph& AElement,
                                               const QString& AFormulDataID, int32_t APanelID,
                                               QString& AText) const {
  const auto found = FTempData.constFind(TempSection(AElement, AFormulDataID, APanelID));
  // AText keeps its old value when no text is stored.
  if (found == FTempData.constEnd())
    return false;
  AText = *found;
  return true;
}

void TGorv2FormulDesign::SetTempTextForElement(const TGorv2BasicGraph& AElement,
                                               const QString& AFormulDataID, int32_t APanelID,
                                               const QString& AText) {
  FTempData.insert(TempSection(AElement, AFormulDataID, APanelID), AText);
}

int32_t TGorv2FormulDesign::FieldsCorrectCount() const {
  // Has to count by the same rule as GetFieldsCorrect, which takes its index from this range: own
  // sets first, then the global ones for the same symbol and version.
  qsizetype count = FFieldsCorrectList.Count();
  if (GlobalFieldsCorrectListExists())
    count += GlobalFieldsCorrectList().Count(FFormulSymbol, FFormulVersion);
  return static_cast<int32_t>(count);
}

TGorv2CustomFieldsCorrect* TGorv2FormulDesign::GetFieldsCorrect(int32_t Index) const {
  if (Index < 0)
    return nullptr;
  if (Index < FFieldsCorrectList.Count())
    return FFieldsCorrectList.FieldsCorrect(Index);
  if (!GlobalFieldsCorrectListExists())
    return nullptr;
  // With 2 sets of its own, index 3 gives wanted = 1: the first matching global set lowers it to 0
  // and the second is returned. Sets for other forms are passed over without counting.
  qsizetype wanted = Index - FFieldsCorrectList.Count();
  const TGorv2FieldsCorrectList& global = GlobalFieldsCorrectList();
  for (qsizetype i = 0; i < global.Count(); ++i) {
    TGorv2CustomFieldsCorrect* set = global.FieldsCorrect(i);
    if (set->FormulSymbol() != FFormulSymbol || set->FormulVersion() != FFormulVersion)
      continue;
    if (wanted-- == 0)
      return set;
  }
  return nullptr;
}

TGorv2CustomFieldsCorrect* TGorv2FormulDesign::FieldsCorrectByID(const QString& AID) const {
  // The design's own sets come first in this numbering, so they win over a global set with the
  // same ID.
  for (int32_t i = 0; i < FieldsCorrectCount(); ++i) {
    TGorv2CustomFieldsCorrect* set = GetFieldsCorrect(i);
    if (set != nullptr && set->IDText() == AID)
      return set;
  }
  return nullptr;
}

void TGorv2FormulDesign::ReportProblem(const QString& AText) {
  // The same text is kept once, so a problem met repeatedly does not flood the list.
  if (!ErrorsList().contains(AText))
    ErrorsList().append(AText);
}

}  // namespace blankor::formdef
