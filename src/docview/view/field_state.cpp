/*
 * Works out how a field looks and what is said about it, from the engine's state alone. Nothing is
 * stored here: the functions read the field on each call and return values that the caller
 * applies. FieldStateFill rests on FieldErrorRange, FieldShowsBackground and FieldNotes, and
 * FieldInfoHints shares the notes and subfield rules with them. Error ranges are compared as plain
 * numbers, where a higher one wins.
 */
#include "docview/view/field_state.h"

#include <algorithm>

#include "core/text/number_texts.h"

namespace blankor::docview {
namespace {

using calc::IPelvor_DataField;
using calc::TPelvor_ValueType;

// Used in both directions: for a lone typed character and for the third character of a cross mark.
bool IsCrossCharacter(QChar c) {
  return c == u'-' || c == u'/' || c == u'X' || c == u'\\' || c == u'x';
}

// FieldErrorRange takes a maximum of these numbers and others compare them with 2 and 4, so the
// enumerators must stay in rising order.
int32_t RangeNumber(calc::TPelvor_ErrorRange range) {
  return static_cast<int32_t>(range);
}

// A missing value object counts as text, so the special cases for vt_Bool do not apply to it.
TPelvor_ValueType ValueTypeOf(IPelvor_DataField& field) {
  const IntfPtr<calc::IPelvor_Value> value = field.GetFieldValue();
  return value ? value->ValueType() : TPelvor_ValueType::vt_Text;
}

// A number outside 1 to 4, such as 0, leaves the caller's colour in place.
TAlphaColor RangeColor(int32_t range, TAlphaColor otherwise) {
  switch (range) {
    case 1:
      return kNotesColor;
    case 2:
      return kErrorRange2Color;
    case 3:
      return kErrorRange3Color;
    case 4:
      return kErrorRange4Color;
    default:
      return otherwise;
  }
}

}  // namespace

// Marks a field as crossed by a leading "!!". With blank crossing on and ct_slash, "" becomes
// "!!/"; "X" becomes "!!x", and "-5" stays as it is.
QString CrossedFieldText(const QString& Text, bool CrossedBlank, calc::TCrossType CrossType) {
  using calc::TCrossType;
  if (Text.isEmpty()) {
    if (!CrossedBlank)
      return Text;
    switch (CrossType) {
      case TCrossType::ct_x:
        return QStringLiteral("!!x");
      case TCrossType::ct_dash:
        return QStringLiteral("!!-");
      case TCrossType::ct_slash:
        return QStringLiteral("!!/");
      case TCrossType::ct_backslash:
        return QStringLiteral("!!\\");
      // Other cross types leave the blank field blank.
      default:
        return Text;
    }
  }
  // A lone cross character is marked even when blank fields are not crossed.
  if (Text.size() == 1 && IsCrossCharacter(Text[0]))
    return QStringLiteral("!!") + (Text[0] == u'X' ? QChar(u'x') : Text[0]);
  return Text;
}

// Gives back an empty text and not the character: "!!-" becomes "", so a "-" that was crossed does
// not return as "-".
QString UncrossedFieldText(const QString& Text) {
  if (Text.size() == 3 && Text.startsWith(QStringLiteral("!!")) && IsCrossCharacter(Text[2]))
    return {};
  return Text;
}

// 30 characters are still short, 31 are long.
bool IsLongText(const QString& Text) {
  return Text.size() > 30;
}

// The two formats hold red and blue in opposite order. 0x00112233 becomes 0xFF332211: the outer
// bytes swap, green stays, and the top byte is replaced by full opacity.
TAlphaColor ColorToAlphaColor(uint32_t C) {
  return 0xFF000000u | ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF);
}

// The reverse swap, which drops the opacity: 0xFF332211 becomes 0x00112233.
uint32_t AlphaColorToColor(TAlphaColor A) {
  return ((A & 0xFF) << 16) | (A & 0xFF00) | ((A >> 16) & 0xFF);
}

// Compares object identity and looks at direct subfields only.
bool IsSubFieldOf(IPelvor_DataField* MainField, IPelvor_DataField* Field) {
  if (MainField == nullptr)
    return false;
  for (int32_t i = 0; i < MainField->SubFieldCount(); ++i)
    if (MainField->GetSubFields(i).get() == Field)
      return true;
  return false;
}

// The worst range of the field and its direct subfields: own 1 with subfields at 0 and 3 gives 3.
// The loop ends early at 4, and null gives 0.
int32_t FieldErrorRange(IPelvor_DataField* Field) {
  if (Field == nullptr)
    return 0;
  int32_t range = RangeNumber(Field->ErrorRange());
  for (int32_t i = 0; range < 4 && i < Field->SubFieldCount(); ++i)
    range = std::max(range, RangeNumber(Field->GetSubFields(i)->ErrorRange()));
  return range;
}

// Looks for an error of exactly this range, not of this range or worse, so a field with a range 3
// error has none of range 1 by that alone.
bool FieldHasErrorOfRange(IPelvor_DataField* Field, int32_t Range) {
  if (Field == nullptr)
    return false;
  auto hasRange = [Range](IPelvor_DataField& field) {
    for (int32_t i = 0; i < field.ErrorCount(); ++i)
      if (RangeNumber(field.GetErrors(i)->Range()) == Range)
        return true;
    return false;
  };
  if (hasRange(*Field))
    return true;
  for (int32_t i = 0; i < Field->SubFieldCount(); ++i) {
    const IntfPtr<IPelvor_DataField> sub = Field->GetSubFields(i);
    // Subfields whose parent is this very field are passed over; only those that belong to another
    // parent add their errors.
    if (sub->ParentField().get() != Field && hasRange(*sub))
      return true;
  }
  return false;
}

// One direct subfield that can be edited and reached by Tab is enough, even if the field itself is
// not.
bool FieldCanTabStop(IPelvor_DataField* Field) {
  if (Field == nullptr)
    return false;
  if (Field->DoTabStop() && !Field->DoNoEdit())
    return true;
  for (int32_t i = 0; i < Field->SubFieldCount(); ++i) {
    const IntfPtr<IPelvor_DataField> sub = Field->GetSubFields(i);
    if (sub->DoTabStop() && !sub->DoNoEdit())
      return true;
  }
  return false;
}

// For a vt_Bool field the notes are read from its parent, and without a parent there are none.
QString FieldNotes(IPelvor_DataField* Field) {
  if (Field == nullptr)
    return {};
  if (ValueTypeOf(*Field) == TPelvor_ValueType::vt_Bool) {
    const IntfPtr<IPelvor_DataField> parent = Field->ParentField();
    return parent ? parent->GetNotes() : QString();
  }
  return Field->GetNotes();
}

// True when the field's parent lists it among its subfields. The field must not be null; one
// without a parent gives false.
bool IsOwnParentsSubField(IPelvor_DataField* Field) {
  const IntfPtr<IPelvor_DataField> parent = Field->ParentField();
  return IsSubFieldOf(parent.get(), Field);
}

// The order of the tests matters: a range of 2 or more shows the background even on a field that
// cannot be reached. After that, a calculated field needs subfields and must not itself be a
// subfield of its parent.
bool FieldShowsBackground(IPelvor_DataField* Field) {
  if (Field == nullptr)
    return false;
  if (FieldErrorRange(Field) >= 2)
    return true;
  if (Field->OrderIndex() <= 0 || !FieldCanTabStop(Field))
    return false;
  if (!Field->IsResultingField())
    return true;
  return Field->SubFieldCount() > 0 && !IsOwnParentsSubField(Field);
}

// Starts from the current fill, so a hidden field loses its kind but keeps its colour.
TFieldFill FieldStateFill(IPelvor_DataField& field, const TFieldColourState& state,
                          TFieldFill current) {
  TFieldFill fill = current;
  if (!field.Visible()) {
    fill.Kind = TBrushKind::bkNone;
    return fill;
  }
  const TBrushKind shown = state.Colorize ? TBrushKind::bkSolid : TBrushKind::bkNone;
  const int32_t range = FieldErrorRange(&field);
  // A selected field with errors and no editor focus falls through to the idle colours unless
  // hovered, which lets its error colour show.
  const bool highlighted =
      state.Editing &&
      ((state.Selected && (state.EditorFocused || field.ErrorCount() == 0)) || state.Hovered);
  if (highlighted) {
    if (!field.IsResultingField())
      fill.Color = state.Selected ? kSelectedInputColor : kHoverInputColor;
    else if (state.Selected)
      fill.Color = kCalculatedColor;
    else
      fill.Color = field.SubFieldCount() > 0 ? kHoverInputColor : HalfColor(kCalculatedColor);
    fill.Kind = shown;
    // Errors tint only a hovered field: unselected at range 3 it gets half of kErrorRange3Color,
    // while a selected one keeps its selection colour.
    if (!state.Selected && range > 0)
      fill.Color = HalfColor(RangeColor(range, fill.Color));
    return fill;
  }
  if (FieldShowsBackground(&field)) {
    fill.Color = kIdleInputColor;
    fill.Kind = shown;
  } else {
    fill.Kind = TBrushKind::bkNone;
  }
  // Later lines win: notes override the idle colour, and the error range overrides both. They
  // change the colour alone, so a field without a background keeps bkNone.
  if (!FieldNotes(&field).isEmpty())
    fill.Color = kNotesColor;
  fill.Color = RangeColor(range, fill.Color);
  return fill;
}

// Collects the hints in the order they are shown. One error of range 1 suppresses them all; hints
// the user has hidden are removed later by the caller through their identifiers.
std::vector<TFieldInfoEntry> FieldInfoHints(IPelvor_DataField& field,
                                            const TFieldFormatChars& chars) {
  std::vector<TFieldInfoEntry> hints;
  if (FieldHasErrorOfRange(&field, 1))
    return hints;
  if (const QString notes = FieldNotes(&field); !notes.isEmpty())
    hints.push_back(
        {QStringLiteral("errGlobal!NOTESExits"), QStringLiteral("Notatka:\r\n") + notes, {}});
  if (const QString adder = GetAdderText(&field); !adder.isEmpty())
    hints.push_back({QStringLiteral("errGlobal!SUMExists"),
                     core::ChangeNumberSeparators(adder, calc::EngineDecimalSeparator,
                                                  calc::EngineThousandSeparator, chars.DecimalChar,
                                                  chars.ThousandChar),
                     {}});
  // A field with its own subfields ends here, so it never also gets the hint about calculated
  // fields.
  if (field.SubFieldCount() > 0 && !IsOwnParentsSubField(&field)) {
    hints.push_back(
        {QStringLiteral("errGlobal!EditSubfields"), QStringLiteral("Wypełnij dane szczegółowe."),
         field.IsResultingField()
             ? QStringLiteral("To pole jest obliczane na podstawie dodatkowych danych. Nalezy "
                              "wypełnić \"podpola\".")
             : QStringLiteral(
                   "To pole wyposażono w możliwość podania dodatkowych danych "
                   "uszczegóławiających obliczenia. Zaleca się wypełnienie \"podpól\".")});
    return hints;
  }
  // The last hint is for calculated fields without errors, their subfields included.
  if (!field.IsResultingField() || FieldErrorRange(&field) != 0)
    return hints;
  const QString id = QStringLiteral("errGlobal!NoEditResField");
  // A vt_Bool field words its hint by GetIsEmpty(), other types by whether the output text is
  // empty.
  if (ValueTypeOf(field) == TPelvor_ValueType::vt_Bool) {
    const QString extended = QStringLiteral(
        "Jeśli istnieje potrzeba ustawienia innego niż wynikające z obliczeń programu można to "
        "zrobić, ale aby zapobiec zmianie ustawienia przez program należy zablokować przeliczanie "
        "tego pola.");
    hints.push_back(
        {id,
         field.GetIsEmpty()
             ? QStringLiteral("To pole zostało wyzerowane na podstawie aktualnych danych "
                              "z innych pól.\nBez wyraźnej potrzeby nie zaznaczaj tego "
                              "pola!")
             : QStringLiteral("To pole zostało zaznaczone na podstawie aktualnych danych "
                              "z innych pól.\nBez wyraźnej potrzeby nie zeruj tego pola!"),
         extended});
    return hints;
  }
  const QString extended = QStringLiteral(
      "Jeśli istnieje potrzeba wpisania innej wartości niż obliczona przez program można to "
      "zrobić, ale aby zapobiec zmianie wartości przez program należy zablokować przeliczanie "
      "tego pola.");
  hints.push_back({id,
                   field.GetOutputText().isEmpty()
                       ? QStringLiteral("To pole zostało wyzerowane na podstawie aktualnej "
                                        "zawartości innych pól.\nBez wyraźnej potrzeby nie "
                                        "edytuj tego pola!")
                       : QStringLiteral("To pole zostało wypełnione na podstawie aktualnej "
                                        "zawartości innych pól.\nBez wyraźnej potrzeby nie "
                                        "edytuj tego pola!"),
                   extended});
  return hints;
}

// Above a vertical scale of 0.5 the panel grows with the page: 1.25 with a panel scale of 1 gives
// 1.75. At 0.5 or below the size is fixed, 1 for the info panel and 0.7 for the buttons.
QPointF FieldPanelScale(qreal m11, qreal m22, QPointF panelScale, bool buttonsPanel) {
  if (m22 > 0.5)
    return {m11 - 0.5 + panelScale.x(), m22 - 0.5 + panelScale.y()};
  return buttonsPanel ? panelScale * 0.7 : panelScale;
}

}  // namespace blankor::docview
