/*
 * Describes the XML of a form definition as a tree of nodes, each with its names, the class for
 * its content and its occurrence bounds. RegisterGorv5Vocabulary is the way in and builds the tree
 * in the global structure unless it is already there. The tree grows from the root down: AddNode
 * hangs a node under its parent, with one level of children if given, and returns it for further
 * additions. Shapes and data fields go through shared helpers, so figures and pages take the same
 * shapes, and the field kinds share their common entries.
 */
#include "docview/model/vocabulary.h"

#include <initializer_list>

#include "core/xml/xml_value_holders.h"
#include "docview/model/form_definition.h"
#include "docview/model/labels.h"
#include "docview/model/shapes.h"

namespace blankor::docview {

using core::StructureXMLClassOf;
using core::TKemoLibInterfacedObjectForStructureXMLClass;
using core::TKemoLibXMLStructureNode;
using namespace Qt::StringLiterals;

namespace {

// The value type the attribute names are declared with (a text).
constexpr int32_t VarUString = 0x0102;

// Occurrence bounds as the structure records them: upper, then lower.
struct TBounds {
  // AddNode passes min first and then max.
  int32_t min;
  int32_t max;
};
constexpr TBounds Once{0, 1};
constexpr TBounds Required{1, 1};
// Zero in both places: nothing is required, and max is not a positive limit as it is in Once and
// Required.
constexpr TBounds Many{0, 0};

struct TChild {
  // The long name comes first, then the short one where there is one. Short names repeat between
  // levels: DC is DECIMALCHAR under the root, DECCHAR in a number field and DATECHAR in a date
  // field.
  QStringList names;
  TKemoLibInterfacedObjectForStructureXMLClass cls;
  TBounds bounds = Once;
};

// These must stay above Filters, whose initializer uses Text: objects in one file are initialized
// in the order they are written.
const auto Text = StructureXMLClassOf<core::TKemoLIBString>;
const auto Integer = StructureXMLClassOf<core::TKemoLIBInteger>;
const auto Integers = StructureXMLClassOf<core::TKemoLIBIntegerDynArray>;
const auto Point = StructureXMLClassOf<core::TKemoLIBPoint>;
const auto Points = StructureXMLClassOf<core::TKemoLIBPointDynArray>;
const auto Number = StructureXMLClassOf<core::TKemoLIBDouble>;
const auto DateTime = StructureXMLClassOf<core::TKemoLIBTDateTime>;
const auto Boolean = StructureXMLClassOf<core::TKemoLIBBoolean>;
const auto Texts = StructureXMLClassOf<core::TKemoLIBStringDynArray>;

TKemoLibXMLStructureNode* AddNode(TKemoLibXMLStructureNode* parent, const TChild& child) {
  return parent->AddXMLStructureNode(child.cls, child.names, child.bounds.min, child.bounds.max);
}

TKemoLibXMLStructureNode* AddNode(TKemoLibXMLStructureNode* parent, const TChild& child,
                                  std::initializer_list<TChild> children) {
  // The children go one level down only, as each is added with the two-argument form. Deeper
  // levels are hung on the returned node, as RegisterVocabulary does for pages.
  TKemoLibXMLStructureNode* node = AddNode(parent, child);
  for (const TChild& grandChild : children)
    AddNode(node, grandChild);
  return node;
}

// Filled at start-up, since a QStringList is constructed at run time. RegisterGorv5Vocabulary must
// therefore not be called from another file's static initializer, when this table may not be ready
// yet.
const TChild Filters[] = {{{u"HIDEFILTER"_s, u"HF"_s}, Text},
                          {{u"VISIBLEFILTER"_s, u"VF"_s}, Text}};

// Called for figures directly under GRAPHICS, for figures inside a page and for the page itself,
// each time making new nodes. A shape added here is thus described in all three places. No
// FIGUREDEF is among the items, so figures are not described as nested.
void AddGraphicItems(TKemoLibXMLStructureNode* parent) {
  AddNode(parent, {{u"PEN"_s}, StructureXMLClassOf<TGorv5Pen>, Many},
          {{{u"WIDTH"_s, u"W"_s}, Integer},
           {{u"COLOR"_s, u"C"_s}, Integer, Required},
           {{u"STYLE"_s, u"S"_s}, Texts}});
  AddNode(parent, {{u"BRUSH"_s}, StructureXMLClassOf<TGorv5Brush>, Many},
          {{{u"COLOR"_s, u"C"_s}, Integer, Required}, {{u"STYLE"_s, u"S"_s}, Texts}});
  AddNode(parent, {{u"FONT"_s, u"FN"_s}, StructureXMLClassOf<TGorv5Font>, Many},
          {{{u"NAME"_s, u"N"_s}, Text, Required},
           {{u"COLOR"_s, u"C"_s}, Integer},
           {{u"WEIGHT"_s, u"W"_s}, Integer},
           {{u"STYLE"_s, u"S"_s}, Texts}});
  AddNode(parent, {{u"LAYER"_s, u"LY"_s}, StructureXMLClassOf<TGorv5Layer>, Many},
          {{{u"CAPTION"_s, u"CP"_s}, Text}, {{u"SYMBOL"_s, u"S"_s}, Text, Required}});
  AddNode(parent, {{u"REPEAT"_s, u"RT"_s}, StructureXMLClassOf<TGorv5Repeat>, Many},
          {{{u"ELEMENTS"_s, u"E"_s}, Integers, Required}, {{u"XY"_s}, Points, Required}});
  // Kept in a variable, like the three label nodes, so that the filters can be added at the end.
  // RECT is shortened to RC here but to R in the other shapes that have one, so the entries are
  // not interchangeable.
  TKemoLibXMLStructureNode* draw =
      AddNode(parent, {{u"DRAW"_s, u"DW"_s}, StructureXMLClassOf<TGorv5Draw>, Many},
              {{{u"ELEMENT"_s, u"E"_s}, Integer, Required},
               {{u"RECT"_s, u"RC"_s}, Points, Required},
               {{u"ANGLE"_s, u"AE"_s}, Integer}});
  AddNode(parent, {{u"ELLIPSE"_s, u"EL"_s}, StructureXMLClassOf<TGorv5Ellipse>, Many},
          {{{u"XY"_s}, Points, Required}});
  AddNode(parent, {{u"RECTANGLE"_s, u"RC"_s}, StructureXMLClassOf<TGorv5Rectangle>, Many},
          {{{u"RECT"_s, u"R"_s}, Points, Required}});
  AddNode(parent, {{u"ROUNDRECT"_s, u"RR"_s}, StructureXMLClassOf<TGorv5RoundRectangle>, Many},
          {{{u"RECT"_s, u"R"_s}, Points, Required}, {{u"RADIUS"_s, u"RA"_s}, Point, Required}});
  AddNode(parent,
          {{u"FIELDRECTANGLE"_s, u"FRC"_s}, StructureXMLClassOf<TGorv5FieldRectangle>, Many},
          {{{u"RECT"_s, u"R"_s}, Points, Required}, {{u"FIELDSYMBOL"_s, u"FS"_s}, Text, Required}});
  AddNode(parent, {{u"POLYLINE"_s, u"PL"_s}, StructureXMLClassOf<TGorv5PolyLine>, Many},
          {{{u"XY"_s}, Points, Required}});
  AddNode(parent, {{u"POLYGON"_s, u"PG"_s}, StructureXMLClassOf<TGorv5Polygon>, Many},
          {{{u"XY"_s}, Points, Required}});
  AddNode(parent, {{u"POLYPOLYGON"_s, u"PPG"_s}, StructureXMLClassOf<TGorv5PolyPolygon>, Many},
          {{{u"XY"_s}, Points, Required}, {{u"PC"_s}, Integers, Required}});
  TKemoLibXMLStructureNode* label =
      AddNode(parent, {{u"LABEL"_s, u"LL"_s}, StructureXMLClassOf<TGorv5Label>, Many},
              {{{u"RECT"_s, u"R"_s}, Points, Required},
               {{u"TEXT"_s, u"TX"_s}, Text},
               {{u"ANGLE"_s, u"AE"_s}, Integer}});
  // Placed by XY, where the other two label kinds use RECT.
  TKemoLibXMLStructureNode* cells =
      AddNode(parent, {{u"CELLLABEL"_s, u"CL"_s}, StructureXMLClassOf<TGorv5CellLabel>, Many},
              {{{u"XY"_s}, Points, Required},
               {{u"TEXT"_s, u"TX"_s}, Text},
               {{u"ANGLE"_s, u"AE"_s}, Integer},
               {{u"ALIGN"_s, u"AL"_s}, Text}});
  TKemoLibXMLStructureNode* memo =
      AddNode(parent, {{u"MEMOLABEL"_s, u"ML"_s}, StructureXMLClassOf<TGorv5MemoLabel>, Many},
              {{{u"RECT"_s, u"R"_s}, Points, Required},
               {{u"TEXT"_s, u"TX"_s}, Text},
               {{u"ANGLE"_s, u"AE"_s}, Integer},
               {{u"LINESCOUNT"_s, u"LC"_s}, Integer},
               {{u"MAXLINES"_s, u"MXL"_s}, Integer},
               {{u"MAXCHARS"_s, u"MXC"_s}, Integer},
               {{u"MARGINLEFT"_s, u"MGL"_s}, Integer},
               {{u"MARGINRIGHT"_s, u"MGR"_s}, Integer},
               {{u"ALIGN"_s, u"AL"_s}, Text},
               {{u"MARGINLEFTTYPE"_s, u"MGLT"_s}, Text},
               {{u"MARGINRIGHTTYPE"_s, u"MGRT"_s}, Text},
               {{u"DECCHAR"_s, u"DC"_s}, Text}});
  // Only these four take HIDEFILTER and VISIBLEFILTER, each with the default bounds of 0 to 1. A
  // new kind that needs filters has to keep its node and join this list.
  for (TKemoLibXMLStructureNode* filtered : {draw, label, cells, memo}) {
    for (const TChild& filter : Filters)
      AddNode(filtered, filter);
  }
}

void AddFieldCommon(TKemoLibXMLStructureNode* field) {
  AddNode(field, {{u"SYMBOL"_s, u"S"_s}, Text, Once});
  // Each entry is spelled TChild{...} because a range-for over a braced list needs one type it can
  // deduce. These names become siblings of each kind's own entries, so a new short name must
  // differ from those used in AddFields, such as V, N, X and R.
  for (const TChild& child : {TChild{{u"SYMBOLVISIBLE"_s, u"SV"_s}, Text, Many},
                              TChild{{u"TEXTVISIBLE"_s, u"TV"_s}, Text, Many},
                              TChild{{u"CAPTION"_s, u"CP"_s}, Text, Many},
                              TChild{{u"DATALINKSYMBOLS"_s, u"LS"_s}, Text, Many},
                              TChild{{u"DATASECTION"_s, u"DS"_s}, Text, Many},
                              TChild{{u"GRAPHICID"_s, u"GID"_s}, Integers, Many},
                              TChild{{u"NOEDIT"_s, u"NE"_s}, Boolean, Many}})
    AddNode(field, child);
}

void AddFields(TKemoLibXMLStructureNode* fields) {
  // Shared by the currency and float kinds. The array behind an initializer_list lives as long as
  // this variable, so the list can be passed twice by value but must not be kept after the
  // function returns.
  const std::initializer_list<TChild> numberChildren = {
      {{u"VALUE"_s, u"V"_s}, Number},       {{u"MIN"_s, u"N"_s}, Number},
      {{u"MAX"_s, u"X"_s}, Number},         {{u"ROUND"_s, u"R"_s}, Number},
      {{u"DEC"_s, u"D"_s}, Integer},        {{u"ROUNDTYPE"_s, u"RT"_s}, Integer},
      {{u"THOUSANDCHAR"_s, u"TC"_s}, Text}, {{u"DECCHAR"_s, u"DC"_s}, Text}};
  AddFieldCommon(
      AddNode(fields, {{u"STRINGFIELD"_s, u"SF"_s}, StructureXMLClassOf<TGorv5StringField>, Many},
              {{{u"VALUE"_s, u"V"_s}, Text},
               {{u"MASK"_s, u"M"_s}, Text},
               {{u"MAXLENGTH"_s, u"ML"_s}, Integer}}));
  AddFieldCommon(AddNode(
      fields, {{u"CURRENCYFIELD"_s, u"CF"_s}, StructureXMLClassOf<TGorv5CurrencyField>, Many},
      numberChildren));
  AddFieldCommon(AddNode(fields,
                         {{u"FLOATFIELD"_s, u"FF"_s}, StructureXMLClassOf<TGorv5FloatField>, Many},
                         numberChildren));
  // Ordinals have a list of their own: value, limits and rounding are Integer rather than Number,
  // and there are no entries for decimals or separators.
  AddFieldCommon(
      AddNode(fields, {{u"ORDINALFIELD"_s, u"OF"_s}, StructureXMLClassOf<TGorv5OrdinalField>, Many},
              {{{u"VALUE"_s, u"V"_s}, Integer},
               {{u"MIN"_s, u"N"_s}, Integer},
               {{u"MAX"_s, u"X"_s}, Integer},
               {{u"ROUND"_s, u"R"_s}, Integer}}));
  AddFieldCommon(AddNode(fields,
                         {{u"DATEFIELD"_s, u"DF"_s}, StructureXMLClassOf<TGorv5DateField>, Many},
                         {{{u"VALUE"_s, u"V"_s}, DateTime},
                          {{u"MIN"_s, u"N"_s}, DateTime},
                          {{u"MAX"_s, u"X"_s}, DateTime},
                          {{u"DATECHAR"_s, u"DC"_s}, Text},
                          {{u"DATEFORMAT"_s, u"F"_s}, Text}}));
  // BITSID is the one required entry among the field kinds. TSubFieldFrameBuilder sets it to the
  // bit's index, counted from 0.
  AddFieldCommon(
      AddNode(fields, {{u"BOOLEANFIELD"_s, u"BF"_s}, StructureXMLClassOf<TGorv5BooleanField>, Many},
              {{{u"VALUE"_s, u"V"_s}, Boolean},
               {{u"GROUP"_s, u"G"_s}, Integer},
               {{u"BITSID"_s, u"BI"_s}, Integer, Required}}));
}

void RegisterVocabulary() {
  TKemoLibXMLStructureNode* root = core::RegisterXMLStructureNode(
      StructureXMLClassOf<TGorv5DefinicjaFormularza>, {u"FORMULDEFINITION"_s, u"FDEF"_s}, 1, 1);
  root->AddXMLAttribute({u"SYMBOL"_s, u"S"_s}, {VarUString}, 1, 1);
  root->AddXMLAttribute({u"VERSION"_s, u"V"_s}, {VarUString}, 0, 1);
  // The two separators, the date character and the date format are required; the rest may be
  // absent.
  for (const TChild& child :
       {TChild{{u"DECIMALCHAR"_s, u"DC"_s}, Text, Required},
        TChild{{u"THOUSANDCHAR"_s, u"TC"_s}, Text, Required},
        TChild{{u"DATECHAR"_s, u"DTC"_s}, Text, Required},
        TChild{{u"DATEFORMAT"_s, u"DTF"_s}, Text, Required},
        TChild{{u"FORMULCAPTION"_s, u"C"_s}, Text},
        TChild{{u"FORMULSHORTCAPTION"_s, u"SC"_s}, Text},
        TChild{{u"FORMULFAMILYSHORTCAPTION"_s, u"FFSC"_s}, Text},
        TChild{{u"FORMULFAMILYSYMBOL"_s, u"FFS"_s}, Text},
        TChild{{u"FORMULVERSION"_s, u"FV"_s}, Integer},
        TChild{{u"TESTVERSION"_s, u"TV"_s}, Integer}, TChild{{u"DEFPAGESNUM"_s, u"DP"_s}, Text},
        TChild{{u"DEFPAGESNUMDUALMODE"_s, u"DPL"_s}, Text, Many}})
    AddNode(root, child);

  TKemoLibXMLStructureNode* graphics =
      AddNode(root, {{u"GRAPHICS"_s}, StructureXMLClassOf<TGorv5DefinicjaRysunkuFormularza>});
  TKemoLibXMLStructureNode* figure =
      AddNode(graphics, {{u"FIGUREDEF"_s, u"FD"_s}, StructureXMLClassOf<TGorv5Figure>, Many});
  AddGraphicItems(figure);
  TKemoLibXMLStructureNode* page = AddNode(
      graphics, {{u"PAGEDEF"_s, u"PD"_s}, StructureXMLClassOf<TGorv5DefinicjaRysunkuStrony>, Many},
      {{{u"MARGINS"_s, u"M"_s}, Point}, {{u"MARGINSDUALMODE"_s, u"MDM"_s}, Point}});
  AddGraphicItems(
      AddNode(page, {{u"FIGUREDEF"_s, u"FD"_s}, StructureXMLClassOf<TGorv5Figure>, Many}));
  // Shapes may also stand directly on a page, outside a figure. GRAPHICS itself takes only figures
  // and pages.
  AddGraphicItems(page);

  TKemoLibXMLStructureNode* sections = AddNode(
      root, {{u"DATASECTIONS"_s}, StructureXMLClassOf<TGorv5ListaDefinicjiSekcjiDanych>, Many});
  // The ID attribute goes on the DATASECTION node that AddNode returns, not on the list around it.
  AddNode(sections,
          {{u"DATASECTION"_s, u"DS"_s}, StructureXMLClassOf<TGorv5DefinicjaSekcjiDanych>, Many})
      ->AddXMLAttribute({u"ID"_s}, {VarUString}, 1, 1);
  AddFields(AddNode(root, {{u"FIELDSDEF"_s}, StructureXMLClassOf<TGorv5DefinicjaPolDanych>, Many}));
}

}  // namespace

core::TKemoLibXMLStructure* RegisterGorv5Vocabulary() {
  core::TKemoLibXMLStructure* structure = core::GlobalXMLStructure();
  // A later call finds the root's name and returns the structure unchanged, so nodes are not added
  // twice. The name tested must stay the one RegisterVocabulary gives the root.
  if (structure == nullptr || structure->FindXMLName(u"FORMULDEFINITION"_s) == nullptr) {
    RegisterVocabulary();
    // Read again, because the pointer may have been null before the root was registered.
    structure = core::GlobalXMLStructure();
  }
  return structure;
}

}  // namespace blankor::docview
