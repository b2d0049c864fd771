// The enumerations and fixed characters that the whole calculation engine
// shares: value kinds, error kinds and ranges, cross-out styles, field kinds
// and date parts, and the characters of the engine's own number and date
// texts, which the editors convert to and from a document's own.
#pragma once

#include <cstdint>

#include <QChar>
#include <QString>

#include <blankor/module_types.h>

namespace blankor::calc {

enum class TPelvor_ValueType : uint8_t {
  vt_Text,
  vt_Int,
  vt_Float,
  vt_Currency,
  vt_Date,
  vt_Bool,
  vt_Bits,
};

// Only fields of these kinds may have an adder.
inline bool IsNumericValueType(TPelvor_ValueType type) {
  return type == TPelvor_ValueType::vt_Int || type == TPelvor_ValueType::vt_Float ||
         type == TPelvor_ValueType::vt_Currency;
}

enum class TPelvor_ErrorRange : uint8_t { er_none, er_info, er_Low, er_Mid, er_High };
enum class TCrossType : uint8_t { ct_none, ct_x, ct_dash, ct_slash, ct_backslash, ct_equals };
enum class TOnSaveFormulsResult : uint8_t { sfr_NoSave, sft_Saved, sfr_Cancel };
enum class TPelvor_DataStreamStatus : uint8_t { tds_ok, tds_NoDataForDate, tds_calculateError };
enum class TPelvor_GraphDefinitionType : uint8_t { gdt_Gorv2, gdt_Gorv4, gdt_Gorv5 };

enum class TFormul3State : uint8_t {
  fs_TworzenieFormularza,
  fs_WpisywanieDanych,
  fs_DolaczanieDoGlownego,
  fs_OdlaczanieOdGlownego,
};

// A set of TFormul3State.
class TFormul3States {
 public:
  constexpr TFormul3States() = default;
  constexpr TFormul3States(std::initializer_list<TFormul3State> states) {
    for (TFormul3State state : states)
      Include(state);
  }
  constexpr bool Contains(TFormul3State state) const { return (bits_ & Bit(state)) != 0; }
  constexpr void Include(TFormul3State state) { bits_ |= Bit(state); }
  constexpr void Exclude(TFormul3State state) { bits_ &= static_cast<uint8_t>(~Bit(state)); }
  // The states as the flags a module reads.
  constexpr uint8_t Raw() const { return bits_; }

 private:
  static constexpr uint8_t Bit(TFormul3State state) {
    return static_cast<uint8_t>(1u << static_cast<uint8_t>(state));
  }
  uint8_t bits_ = 0;
};

// The weight of a field or module error, in this order (0 to 8).
enum class TRodzajBledu : uint8_t {
  rb_brak,
  rb_informacja,
  rb_blad0,
  rb_blad1,
  rb_blad2,
  rb_BladSysLow,
  rb_BladSysMid,
  rb_BladSysHigh,
  rb_bladProgramisty,
};

TPelvor_ErrorRange ErrorRangeOf(TRodzajBledu kind);

// The characters of every number and date text that the engine builds or
// reads in its own format.
inline constexpr QChar EngineDecimalSeparator{0x00B7};
inline constexpr QChar EngineThousandSeparator{0x00A0};
inline constexpr QChar EngineDateSeparator{u'~'};
inline const QString EngineDateFormat = QStringLiteral("yyyy-MM-dd");
// Stands for each line break inside one field's text, so that a field stays on one line.
inline constexpr QChar LineBreakSubstitute{0x02D9};

// A text of exactly one of "-", "/", "X", "\", "x" crosses the field out.
bool IsCrossMark(const QString& text);

// Every line break of a value, CR LF, a lone CR or a lone LF, becomes one
// LineBreakSubstitute, so that no value starts a new line of a line-based
// text. Stored texts have only ever held the substitute for CR LF, so a
// substitute reads back as CR LF, the line break of the program's values:
// a lone CR or LF comes back as CR LF.
QString EncodeLineBreaks(QString text);
QString DecodeLineBreaks(QString text);

}  // namespace blankor::calc
