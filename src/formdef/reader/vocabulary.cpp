/*
 * Holds the element and parameter names of form definitions as constant tables and copies them
 * into a class register on request. Each kVocabulary row ties an engine class and its element
 * names to spans over the key tables, so one key table can serve several classes.
 * RegisterVocabulary picks the rows of one register and, row by row, registers the class, then its
 * shared keys, then its own. Codes and short names hold within one class, and the same number or
 * letter can stand for another key in the next table. The tables are compile-time constants, so
 * the spans and string views into them stay valid for the whole run.
 */
#include "formdef/reader/vocabulary.h"

#include "formdef/reader/param_conversion.h"

namespace blankor::formdef {
namespace {

using enum TVocabularyRegister;

// The kind stored with a key tells the conversion which type its item should become. Changing a
// kind in a table therefore changes which texts convert and what type the receiving object gets.
constexpr uint16_t kText = varString;
constexpr uint16_t kInteger = varInteger;
constexpr uint16_t kBoolean = varBoolean;
constexpr uint16_t kDouble = varDouble;
constexpr uint16_t kCurrency = varCurrency;
constexpr uint16_t kDate = varDate;
// In the tables that hold value words, these take codes above those of the valued keys: from 10
// for pens, brushes, fonts and Bezier curves, from 21 for cell labels and memos.
constexpr uint16_t kWord = varEmpty;

// DocumentsRegister.

constexpr TVocabularyKey kFormulDefinitionKeys[] = {
    {1, kText, {u"CAPTION", u"C"}},
    {2, kText, {u"SHORTCAPTION", u"SC"}},
    {3, kText, {u"FORMFAMILYSHORTCAPTION", u"FFSC"}},
    {4, kText, {u"FORMFAMILYSYMBOL", u"FFS"}},
    {5, kInteger, {u"FORMVERSION", u"FV"}},
    {6, kText, {u"DEFAULTPAGES", u"DP"}},
    {7, kText, {u"DUALPAGESLIST", u"DPL"}},
    {8, kText, {u"VERSION", u"V"}},
    {9, kText, {u"DECIMALCHAR", u"DC"}},
    {10, kText, {u"THOUSANDCHAR", u"TC"}},
    {11, kText, {u"DATECHAR", u"DTC"}},
    {12, kText, {u"DATEFORMAT", u"DTF"}},
};

// The four format keys bear the same names as in kFormulDefinitionKeys but other codes:
// DECIMALCHAR is 9 there and 5 here. A code means nothing without its class.
constexpr TVocabularyKey kFormulDataKeys[] = {
    {1, kText, {u"FORMDEFSYMBOL", u"FDS"}}, {2, kText, {u"FORMDEFVERSION", u"FDV"}},
    {3, kText, {u"ALIAS", u"A"}},           {4, kText, {u"MAINDATAID", u"MDID"}},
    {5, kText, {u"DECIMALCHAR", u"DC"}},    {6, kText, {u"THOUSANDCHAR", u"TC"}},
    {7, kText, {u"DATECHAR", u"DTC"}},      {8, kText, {u"DATEFORMAT", u"DTF"}},
};

// GraphicsRegister: data-field definitions.

constexpr TVocabularyKey kFieldDefinitionKeys[] = {
    {1, kText, {u"Symbol", u"S"}},       {2, kText, {u"SymbolVisible", u"SV"}},
    {3, kText, {u"TextVisible", u"TV"}}, {4, kInteger, {u"GraphicID", u"GID"}},
    {5, kText, {u"Caption", u"CP"}},     {6, kBoolean, {u"NoEdit", u"NE"}},
};

// Registered together with kFieldDefinitionKeys, which occupies codes 1 to 6. The type-specific
// field tables start at 10 or later, so the two sets do not collide within a class; a new key must
// keep clear of both, in code and in names.
constexpr TVocabularyKey kStringFieldKeys[] = {
    {14, kText, {u"Value", u"V"}},
    {15, kText, {u"Mask", u"M"}},
    {16, kInteger, {u"MaxLength", u"ML"}},
};

// Value, Min and Max are of the currency kind, whereas Round is a plain double and Dec an integer.
constexpr TVocabularyKey kCurrencyFieldKeys[] = {
    {10, kText, {u"THOUSANDCHAR", u"TC"}}, {11, kText, {u"DECCHAR", u"DC"}},
    {14, kCurrency, {u"Value", u"V"}},     {15, kCurrency, {u"Min", u"N"}},
    {16, kCurrency, {u"Max", u"X"}},       {17, kInteger, {u"Dec", u"D"}},
    {18, kDouble, {u"Round", u"R"}},       {20, kInteger, {u"RoundType", u"RT"}},
};

// Same codes and names as kCurrencyFieldKeys; what differs is the kind of codes 14 to 16, double
// instead of currency. A key added to one table usually has to be weighed for the other.
constexpr TVocabularyKey kFloatFieldKeys[] = {
    {10, kText, {u"THOUSANDCHAR", u"TC"}}, {11, kText, {u"DECCHAR", u"DC"}},
    {14, kDouble, {u"Value", u"V"}},       {15, kDouble, {u"Min", u"N"}},
    {16, kDouble, {u"Max", u"X"}},         {17, kInteger, {u"Dec", u"D"}},
    {18, kDouble, {u"Round", u"R"}},       {20, kInteger, {u"RoundType", u"RT"}},
};

// Codes 14 to 16 mean Value, Min and Max as in the currency, float and date tables, but string
// fields use 15 and 16 for Mask and MaxLength.
constexpr TVocabularyKey kOrdinalFieldKeys[] = {
    {14, kInteger, {u"Value", u"V"}},
    {15, kInteger, {u"Min", u"N"}},
    {16, kInteger, {u"Max", u"X"}},
};

// From code 17 on the meaning departs from the numeric fields: 17 is DateFormat here and Dec
// there, 18 is DateChar here and Round there. The short name "DC" likewise selects DateChar here
// and DECCHAR in the numeric tables.
constexpr TVocabularyKey kDateFieldKeys[] = {
    {14, kDate, {u"Value", u"V"}},     {15, kDate, {u"Min", u"N"}},
    {16, kDate, {u"Max", u"X"}},       {17, kText, {u"DateFormat", u"F"}},
    {18, kText, {u"DateChar", u"DC"}},
};

// Takes no Value key of its own, unlike the string, numeric and date fields.
constexpr TVocabularyKey kBooleanFieldKeys[] = {
    {15, kInteger, {u"Group", u"G"}},
    {16, kInteger, {u"BitsID", u"BI"}},
};

// "BI" is BoolID with code 15 here, but BitsID with code 16 in kBooleanFieldKeys. The class of the
// element settles which one is meant.
constexpr TVocabularyKey kBitsFieldKeys[] = {
    {15, kInteger, {u"BoolID", u"BI"}},
};

// GraphicsRegister: layers, pens, brushes and fonts.

constexpr TVocabularyKey kLayerKeys[] = {
    {1, kText, {u"SYMBOL", u"S"}},
    {2, kText, {u"CAPTION", u"CP"}},
};

// A pen can be described by valued keys (1 to 3) and by bare words (10 to 21). The words have a
// single name, so the second array element stays an empty view, which NamesOf leaves out.
constexpr TVocabularyKey kPenKeys[] = {
    {1, kInteger, {u"COLOR", u"C"}}, {2, kInteger, {u"WIDTH", u"W"}},
    {3, kInteger, {u"STYLE", u"S"}}, {10, kWord, {u"Solid"}},
    {11, kWord, {u"Clear"}},         {12, kWord, {u"Dot"}},
    {13, kWord, {u"Dash"}},          {14, kWord, {u"DashDot"}},
    {15, kWord, {u"DashDotDot"}},    {16, kWord, {u"JoinRound"}},
    {17, kWord, {u"JoinMitter"}},    {18, kWord, {u"JoinBevel"}},
    {19, kWord, {u"EndcapRound"}},   {20, kWord, {u"EndcapSquare"}},
    {21, kWord, {u"EndcapFlat"}},
};

constexpr TVocabularyKey kBrushKeys[] = {
    {1, kInteger, {u"COLOR", u"C"}}, {2, kInteger, {u"STYLE", u"S"}}, {10, kWord, {u"Solid"}},
    {11, kWord, {u"Clear"}},         {12, kWord, {u"Horizontal"}},    {13, kWord, {u"Vartical"}},
    {14, kWord, {u"FDiagonal"}},     {15, kWord, {u"BDiagonal"}},     {16, kWord, {u"Cross"}},
    {17, kWord, {u"DiagCross"}},
};

// Unlike the pen and brush words, the font words have a short name too. "B" is therefore a
// complete item for code 10.
constexpr TVocabularyKey kFontKeys[] = {
    {1, kInteger, {u"COLOR", u"C"}},    {2, kText, {u"NAME", u"N"}},
    {3, kInteger, {u"STYLE", u"S"}},    {4, kInteger, {u"WEIGHT", u"W"}},
    {5, kInteger, {u"CHARSET", u"CS"}}, {10, kWord, {u"Bold", u"B"}},
    {11, kWord, {u"Italic", u"I"}},     {12, kWord, {u"Undeline", u"U"}},
    {13, kWord, {u"StrikeOut", u"SO"}},
};

// GraphicsRegister: figures, pages, elements and field corrections.

constexpr TVocabularyKey kPageDefKeys[] = {
    {1, kInteger, {u"MARGINS", u"M"}},      {2, kInteger, {u"MARGINSDUALMODE", u"MDM"}},
    {3, kInteger, {u"CloneMax", u"CLX"}},   {4, kInteger, {u"RECT", u"R"}},
    {5, kInteger, {u"ROTATEANGLE", u"RA"}}, {6, kInteger, {u"ROTATEANGLEDUALMODE", u"RADM"}},
};

constexpr TVocabularyKey kRepeatKeys[] = {
    {1, kInteger, {u"ELEMENTS", u"E"}},
    {2, kInteger, {u"XY"}},
    {3, kText, {u"VISIBLEFILTER", u"VF"}},
    {4, kText, {u"FILTERNAME", u"FN"}},
};

// RECT is shortened to "RC" here, while the other tables with that key use "R". The difference
// belongs to the names being matched, so the tables cannot be unified without changing what is
// recognised.
constexpr TVocabularyKey kDrawKeys[] = {
    {1, kInteger, {u"ELEMENT", u"E"}},  {2, kInteger, {u"RECT", u"RC"}},
    {3, kInteger, {u"ANGLE", u"AE"}},   {4, kText, {u"VISIBLEFILTER", u"VF"}},
    {5, kText, {u"FILTERNAME", u"FN"}},
};

// Shared by PolyLine, Polygon, Ellipse and FieldCorrect through the keys column, so a key added
// here reaches all four classes.
constexpr TVocabularyKey kPointsKeys[] = {
    {1, kInteger, {u"XY"}},
};

constexpr TVocabularyKey kPolyPolygonKeys[] = {
    {1, kInteger, {u"XY"}},
    {2, kInteger, {u"PC"}},
};

constexpr TVocabularyKey kRectangleKeys[] = {
    {1, kInteger, {u"RECT", u"R"}},
};

constexpr TVocabularyKey kFieldRectangleKeys[] = {
    {1, kInteger, {u"XY"}},
    {2, kInteger, {u"RECT", u"R"}},
    {3, kText, {u"FIELDSYMBOL", u"FS"}},
};

// "RA" means RADIUS here and ROTATEANGLE in kPageDefKeys; both are integers, so the kind would not
// reveal a mix-up of the two tables.
constexpr TVocabularyKey kRoundRectKeys[] = {
    {1, kInteger, {u"RECT", u"R"}},
    {2, kInteger, {u"RADIUS", u"RA"}},
};

constexpr TVocabularyKey kPolyBezierKeys[] = {
    {1, kInteger, {u"XY"}},
    {2, kInteger, {u"STYLE", u"S"}},
    {10, kWord, {u"FILL"}},
};

constexpr TVocabularyKey kBitmapKeys[] = {
    {1, kInteger, {u"XY"}},
    {2, kText, {u"BMP", u"B"}},
    {3, kInteger, {u"IDBMP", u"IB"}},
};

constexpr TVocabularyKey kLabelKeys[] = {
    {1, kInteger, {u"RECT", u"R"}},
    {2, kText, {u"TEXT", u"TX"}},
    {3, kInteger, {u"ANGLE", u"AE"}},
    {4, kText, {u"HIDEFILTER", u"HF"}},
};

// Codes 1 to 3 and the words 21 to 23 agree with kMemoKeys, apart from code 1 being XY here and
// RECT there. ALIGN is 6 here but 8 there, and HIDEFILTER is 7 here, 4 in kLabelKeys and 14 in
// kMemoKeys.
constexpr TVocabularyKey kCellLabelKeys[] = {
    {1, kInteger, {u"XY"}},
    {2, kText, {u"TEXT", u"TX"}},
    {3, kInteger, {u"ANGLE", u"AE"}},
    {6, kInteger, {u"ALIGN", u"AL"}},
    {7, kText, {u"HIDEFILTER", u"HF"}},
    {21, kWord, {u"Left"}},
    {22, kWord, {u"Right"}},
    {23, kWord, {u"Center"}},
};

// Valued keys run from 1 to 14 and words from 21, so the gap between them leaves room for more
// valued keys without renumbering.
constexpr TVocabularyKey kMemoKeys[] = {
    {1, kInteger, {u"RECT", u"R"}},
    {2, kText, {u"TEXT", u"TX"}},
    {3, kInteger, {u"ANGLE", u"AE"}},
    {4, kInteger, {u"FONTHEIGHT", u"FH"}},
    {5, kInteger, {u"LINESCOUNT", u"LC"}},
    {6, kInteger, {u"MAXLINES", u"MXL"}},
    {7, kInteger, {u"MAXCHARS", u"MXC"}},
    {8, kInteger, {u"ALIGN", u"AL"}},
    {9, kInteger, {u"MARGINLEFT", u"MGL"}},
    {10, kInteger, {u"MARGINRIGHT", u"MGR"}},
    {11, kInteger, {u"MARGINLEFTTYPE", u"MGLT"}},
    {12, kInteger, {u"MARGINRIGTHTYPE", u"MGRT"}},
    {13, kText, {u"DECCHAR", u"DC"}},
    {14, kText, {u"HIDEFILTER", u"HF"}},
    {21, kWord, {u"Left"}},
    {22, kWord, {u"Right"}},
    {23, kWord, {u"Center"}},
    {24, kWord, {u"Justify"}},
    {25, kWord, {u"Decimal"}},
    {31, kWord, {u"MarginFloat", u"MFL"}},
    {32, kWord, {u"MarginFixed", u"MFX"}},
};

// DataRegister.

constexpr TVocabularyKey kFieldDataKeys[] = {
    {1, kText, {u"VALUE", u"V"}},
    {2, kText, {u"VALUEVISIBLE", u"VV"}},
    {3, kText, {u"FORMULA", u"F"}},
};

// Added to kFieldDataKeys, whose codes end at 3. VALUE is of the text kind there for each data
// class, whereas the field definitions give Value the field's own kind.
constexpr TVocabularyKey kOrdinalDataKeys[] = {
    {10, kText, {u"THOUSANDCHAR", u"TC"}},
};

// Used by both float and currency data, so a change here affects the two classes alike.
constexpr TVocabularyKey kDecimalDataKeys[] = {
    {10, kText, {u"THOUSANDCHAR", u"TC"}},
    {11, kText, {u"DECIMALCHAR", u"DC"}},
};

// Codes continue after those of kDecimalDataKeys, yet "DC" is DATECHAR here and DECIMALCHAR there.
constexpr TVocabularyKey kDateDataKeys[] = {
    {12, kText, {u"DATECHAR", u"DC"}},
    {13, kText, {u"DATEFORMAT", u"DF"}},
};

// The columns are register, engine class, element names, duplicate flag, shared keys and own keys.
// Empty braces give an empty span, for which no key is registered. The rows are registered from
// top to bottom. The duplicate flag is set for the form definition and the document data and is
// handed to RegisterClass unchanged.
constexpr TVocabularyClass kVocabulary[] = {
    {Documents,
     u"TGorv2FormulDefinition",
     {u"FORMDEFINITION", u"FDEF"},
     true,
     {},
     kFormulDefinitionKeys},
    {Documents, u"TGorv2FormulData", {u"DOCUMENTSDATA", u"DOCDATA"}, true, {}, kFormulDataKeys},
    {Documents, u"TGorv2FormulDesign", {u"GRAPHICS", u"GRAPH"}, false, {}, {}},

    {Graphics, u"TGorv2DataFieldsDefinitions", {u"FIELDSDEF"}, false, {}, {}},
    {Graphics,
     u"TGorv2StringFieldDefinition",
     {u"StringField", u"SF"},
     false,
     kFieldDefinitionKeys,
     kStringFieldKeys},
    {Graphics,
     u"TGorv2CurrencyFieldDefinition",
     {u"CurrencyField", u"CF"},
     false,
     kFieldDefinitionKeys,
     kCurrencyFieldKeys},
    {Graphics,
     u"TGorv2FloatFieldDefinition",
     {u"FloatField", u"FF"},
     false,
     kFieldDefinitionKeys,
     kFloatFieldKeys},
    {Graphics,
     u"TGorv2OrdinalFieldDefinition",
     {u"OrdinalField", u"OF"},
     false,
     kFieldDefinitionKeys,
     kOrdinalFieldKeys},
    {Graphics,
     u"TGorv2DateFieldDefinition",
     {u"DateField", u"DF"},
     false,
     kFieldDefinitionKeys,
     kDateFieldKeys},
    {Graphics,
     u"TGorv2BooleanFieldDefinition",
     {u"BooleanField", u"BF"},
     false,
     kFieldDefinitionKeys,
     kBooleanFieldKeys},
    {Graphics,
     u"TGorv2BitsFieldDefinition",
     {u"BitsField", u"BIF"},
     false,
     kFieldDefinitionKeys,
     kBitsFieldKeys},

    {Graphics, u"TGorv2Layer", {u"LAYER", u"LY"}, false, {}, kLayerKeys},
    {Graphics, u"TGorv2Pen", {u"PEN", u"PN"}, false, {}, kPenKeys},
    {Graphics, u"TGorv2Brush", {u"BRUSH", u"BR"}, false, {}, kBrushKeys},
    {Graphics, u"TGorv2Font", {u"FONT", u"FN"}, false, {}, kFontKeys},

    {Graphics, u"TGorv2FigureDef", {u"FIGUREDEF", u"FD"}, false, {}, {}},
    {Graphics, u"TGorv2PageDef", {u"PAGEDEF", u"PD"}, false, {}, kPageDefKeys},
    {Graphics, u"TGorv2Repeat", {u"REPEAT", u"RT"}, false, {}, kRepeatKeys},
    {Graphics, u"TGorv2Draw", {u"DRAW", u"DW"}, false, {}, kDrawKeys},
    {Graphics, u"TGorv2PolyLine", {u"PolyLine", u"PL"}, false, {}, kPointsKeys},
    {Graphics, u"TGorv2Polygon", {u"Polygon", u"PG"}, false, {}, kPointsKeys},
    {Graphics, u"TGorv2PolyPolygon", {u"PolyPolygon", u"PPG"}, false, {}, kPolyPolygonKeys},
    {Graphics, u"TGorv2Ellipse", {u"Ellipse", u"EL"}, false, {}, kPointsKeys},
    {Graphics, u"TGorv2Rectangle", {u"Rectangle", u"RC"}, false, {}, kRectangleKeys},
    {Graphics,
     u"TGorv2FieldRectangle",
     {u"FieldRectangle", u"FRC"},
     false,
     {},
     kFieldRectangleKeys},
    {Graphics, u"TGorv2RoundRect", {u"RoundRect", u"RR"}, false, {}, kRoundRectKeys},
    {Graphics, u"TGorv2PolyBezier", {u"PolyBezier", u"PB"}, false, {}, kPolyBezierKeys},
    {Graphics, u"TGorv2Bitmap", {u"BitMap", u"BM"}, false, {}, kBitmapKeys},
    {Graphics, u"TGorv2LabelElement", {u"Label", u"LL"}, false, {}, kLabelKeys},
    {Graphics, u"TGorv2CellLabelElement", {u"CellLabel", u"CL"}, false, {}, kCellLabelKeys},
    {Graphics, u"TGorv2MemoElement", {u"MemoLabel", u"ML"}, false, {}, kMemoKeys},
    {Graphics, u"TGorv2FieldsCorrect", {u"FIELDSCORRECT", u"FSC"}, false, {}, {}},
    {Graphics, u"TGorv2FieldCorrect", {u"FieldCorrect", u"FC"}, false, {}, kPointsKeys},

    {Data, u"TGorv2StringData", {u"P_STRING", u"S"}, false, kFieldDataKeys, {}},
    {Data, u"TGorv2BitsData", {u"P_BITS", u"B"}, false, kFieldDataKeys, {}},
    {Data, u"TGorv2OrdinalData", {u"P_ORDINAL", u"O"}, false, kFieldDataKeys, kOrdinalDataKeys},
    {Data, u"TGorv2FloatData", {u"P_FLOAT", u"F"}, false, kFieldDataKeys, kDecimalDataKeys},
    {Data, u"TGorv2CurrencyData", {u"P_CURRENCY", u"C"}, false, kFieldDataKeys, kDecimalDataKeys},
    {Data, u"TGorv2DateData", {u"P_Date", u"D"}, false, kFieldDataKeys, kDateDataKeys},
};

// Copies the view into a string that owns its characters. The length is passed explicitly, so no
// terminating zero is needed, and the cast relies on QChar having the layout of a 16-bit code
// unit.
QString ToQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// Keeps the order of the table, long name first, and drops empty entries: {"COLOR", "C"} gives two
// names, {"Solid"} gives one. Without the test a one-name key would also be registered under an
// empty name.
QStringList NamesOf(const std::array<std::u16string_view, 2>& names) {
  QStringList list;
  for (const std::u16string_view name : names) {
    if (!name.empty())
      list.append(ToQString(name));
  }
  return list;
}

// Called twice for each class, once for its shared keys and once for its own; an empty span
// registers nothing. For the pen, the first key becomes code 1, the integer kind and the names
// "COLOR" and "C".
void RegisterKeys(TGorv2ClassesRegister& target, const QString& basicClass,
                  std::span<const TVocabularyKey> keys) {
  for (const TVocabularyKey& key : keys)
    target.RegisterValuesKey(basicClass, key.code, key.type, NamesOf(key.names));
}

}  // namespace

// Hands out a view of the static table, not a copy, so callers may keep it but cannot alter it.
std::span<const TVocabularyClass> FormDefinitionVocabulary() {
  return kVocabulary;
}

// Scans the whole table and skips the rows of other registers, so each register needs its own
// call. The order of the matching rows is kept.
void RegisterVocabulary(TVocabularyRegister governing, TGorv2ClassesRegister& target) {
  for (const TVocabularyClass& entry : kVocabulary) {
    if (entry.governing != governing)
      continue;
    const QString basicClass = ToQString(entry.className);
    // The class goes in ahead of its keys, because these refer to it by the same basicClass name.
    target.RegisterClass(basicClass, NamesOf(entry.names), entry.duplicate);
    RegisterKeys(target, basicClass, entry.sharedKeys);
    RegisterKeys(target, basicClass, entry.keys);
  }
}

}  // namespace blankor::formdef
