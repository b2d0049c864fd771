// What a field overlay shows, decided without a screen: the crossed-out
// texts, the field's error range with its sub-fields, whether it shows a
// background, the fill of each state and the scale of its panels.
#pragma once

#include <cstdint>
#include <vector>

#include <QPointF>
#include <QString>

#include "calc/doc/pelvor_interfaces.h"
#include "docview/data/field_format_chars.h"
#include "docview/view/shape_caches.h"

namespace blankor::docview {

// The state palette of field overlays.
inline constexpr TAlphaColor kSelectedInputColor = 0xFFFFFFA0;
inline constexpr TAlphaColor kHoverInputColor = 0xFFFAFAD2;
inline constexpr TAlphaColor kCalculatedColor = 0xFFD3D3D3;
inline constexpr TAlphaColor kIdleInputColor = 0xFFE4FBE4;
inline constexpr TAlphaColor kNotesColor = 0xFFA7EEFA;
inline constexpr TAlphaColor kErrorRange2Color = 0xFFFFF0F0;
inline constexpr TAlphaColor kErrorRange3Color = 0xFFFFE3C7;
inline constexpr TAlphaColor kErrorRange4Color = 0xFFFF6F4F;

// The same colour with its alpha byte halved.
inline constexpr TAlphaColor HalfColor(TAlphaColor color) {
  return (((color >> 24) / 2) << 24) | (color & 0x00FFFFFFu);
}

QString CrossedFieldText(const QString& Text, bool CrossedBlank, calc::TCrossType CrossType);
// Empty for a crossing marker, else the text.
QString UncrossedFieldText(const QString& Text);
bool IsLongText(const QString& Text);
// Windows #00BBGGRR to opaque #FFRRGGBB, and back with the alpha dropped.
TAlphaColor ColorToAlphaColor(uint32_t C);
uint32_t AlphaColorToColor(TAlphaColor A);

bool IsSubFieldOf(calc::IPelvor_DataField* MainField, calc::IPelvor_DataField* Field);
int32_t FieldErrorRange(calc::IPelvor_DataField* Field);
bool FieldHasErrorOfRange(calc::IPelvor_DataField* Field, int32_t Range);
bool FieldCanTabStop(calc::IPelvor_DataField* Field);
QString FieldNotes(calc::IPelvor_DataField* Field);
bool FieldShowsBackground(calc::IPelvor_DataField* Field);
// The field sits among the sub-fields of its own parent field.
bool IsOwnParentsSubField(calc::IPelvor_DataField* Field);

struct TFieldFill {
  TAlphaColor Color = kIdleInputColor;
  TBrushKind Kind = TBrushKind::bkSolid;
};

struct TFieldColourState {
  bool Editing = false;
  bool Selected = false;
  bool Hovered = false;
  bool EditorFocused = false;
  bool Colorize = true;
};

// The fill of a field's overlay in its state; `current` is what the fill
// shows now (some states change only its kind or only its colour).
TFieldFill FieldStateFill(calc::IPelvor_DataField& field, const TFieldColourState& state,
                          TFieldFill current);

// A hint of the info panel, under the ID a user hides it by.
struct TFieldInfoEntry {
  QString ID;
  QString Text;
  QString Extended;
  bool operator==(const TFieldInfoEntry&) const = default;
};

// The hints the info panel adds for the field it stands by, after the
// field's errors and notes: none while the field has an error of range 1.
// Numbers of an adder's rows are shown in `chars`.
std::vector<TFieldInfoEntry> FieldInfoHints(calc::IPelvor_DataField& field,
                                            const TFieldFormatChars& chars);

// Panels grow with the zoom from half of it on; below that the buttons
// panel is drawn at 0.7 of the base scale and the info panel at the base.
QPointF FieldPanelScale(qreal m11, qreal m22, QPointF panelScale, bool buttonsPanel);

}  // namespace blankor::docview
