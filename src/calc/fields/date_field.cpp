/*
 * Reads text into a date and writes it back under a picture that may lack the day, month or year.
 * SetInputText tries the engine's pictures and otherwise hands over to SetAsTekst, which tries
 * several more; a date found goes to SetAsData, and text that fits none goes to SetInvalid, which
 * keeps it in FBlednyTekst in place of a value. AsTekst and TekstWyswietlany therefore look at
 * FBlednyTekst before FValue. SysValues() decides whether the engine's picture or the field's own
 * one applies.
 */
#include "calc/fields/date_field.h"

#include <algorithm>

#include <QDate>

#include "calc/texts/number_date_texts.h"
#include "core/text/date_pictures.h"
#include "core/text/number_texts.h"
#include "platform/date_time.h"

namespace blankor::calc {

using namespace Qt::StringLiterals;

namespace {

const QString kInvalidShown = u"-!!-"_s;

std::optional<int> WholeNumber(const QString& text) {
  // Nine characters at most, since 999999999 still fits a 32-bit int; longer text gives no number
  // instead of an overflow.
  if (text.isEmpty() || ZawieraNieCyfre(text) || text.size() > 9)
    return std::nullopt;
  return text.toInt();
}

std::optional<TDateTime> DateOf(int year, int month, int day) {
  const QDate date(year, month, day);
  // The year range is checked apart from isValid, because QDate also accepts years before 1 and
  // after 9999.
  if (!date.isValid() || year < 1 || year > 9999)
    return std::nullopt;
  return platform::DateToDateTime(date);
}

// For pictures only: "dd-mm-yyyy" becomes "yyyy-mm-dd" because each part is a run of one letter,
// while typed digits would be turned round.
QString Reversed(const QString& text) {
  QString reversed = text;
  std::reverse(reversed.begin(), reversed.end());
  return reversed;
}

// The separators of a picture as "-", so that its parts compare by shape.
QString PartsShape(const QString& picture) {
  QString shape;
  for (QChar c : picture) {
    const QChar lower = c.toLower();
    shape += lower == u'd' || lower == u'm' || lower == u'y' ? lower : u'-';
  }
  return shape;
}

}  // namespace

void TDataField::SetFormatDaty(const QString& value) {
  if (value != FFormatDaty)
    SetModified(true);
  FFormatDaty = value;
}

void TDataField::SetSeparatorDaty(QChar value) {
  if (value != FSeparatorDaty)
    SetModified(true);
  FSeparatorDaty = value;
}

int TDataField::YearLen() const {
  int longest = 0;
  int run = 0;
  for (QChar c : FFormatDaty) {
    // Another character ends the run, so "yy-yy" gives 2 and not 4.
    run = c.toLower() == u'y' ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return std::min(longest, 4);
}

QString TDataField::EnginePictureOfParts() {
  return core::ReduceDatePicture(EngineDateFormat, YearExists(), MonthExists(), DayExists());
}

QString TDataField::AsTekst() {
  CalculateOnRead();
  if (!FBlednyTekst->isEmpty())
    return FBlednyTekst;
  // An absent value has to be ruled out before **FValue is read below; FEmptyValue hides even a
  // date that is there.
  if (!FValue->has_value() || FEmptyValue)
    return QString();
  if (SysValues())
    return DataNaTekst(EngineDateFormat, QChar(), **FValue);
  return DataNaTekst(FFormatDaty, FSeparatorDaty, **FValue);
}

void TDataField::SetAsData(TDateTime Value) {
  // Compared before FValue is overwritten, with an absent value counting as 0.
  TakeAssignedValue(Value != FValue->value_or(0));
  FValue = Value;
  SetWartoscPelna(true);
  ErrClear();
  MirrorToDuplicates([&](TFormul3Field& other) { other.SetAsData(Value); });
}

void TDataField::SetInvalid(const QString& text) {
  // Has to come first: SetAsData stores a value and calls ErrClear, so the value is dropped and
  // the text kept only afterwards.
  SetAsData(0);
  FValue = std::nullopt;
  FBlednyTekst = text;
  FErrorText.clear();
}

// Tries the engine picture cut to the field's parts, then bare numbers, then the reduced picture
// forwards and backwards. Null settings count as no parts chosen.
std::optional<TDateTime> TDataField::ReadByPictureBase(const QString& c, bool enginePicture) {
  const TRObjectPolaFormul_Implement* settings = GetRObject();
  const tSkladnikiDaty parts = settings != nullptr ? settings->skladnikiDaty : 0;
  const QString base =
      enginePicture ? QString(EngineDateFormat).replace(u'-', EngineDateSeparator) : FFormatDaty;
  const QChar baseSeparator = enginePicture ? EngineDateSeparator : FSeparatorDaty;
  const QString reduced = FormatDatyWgSkladnikow(base, baseSeparator, parts).toLower();
  const QString separators = u"-"_s + EngineDateSeparator + FSeparatorDaty;
  if (auto date = ReadDateByPicture(c, EnginePictureOfParts(), u"-"_s + EngineDateSeparator))
    return date;
  const QString shape = PartsShape(reduced);
  // Missing parts are filled in, day and month with 1, the year with 1900: "7" under "mm" gives 1
  // July 1900. A matching shape is final, so "13" there gives no date and the pictures below are
  // not tried.
  if (const auto number = WholeNumber(c)) {
    if (shape == u"yyyy"_s || shape == u"yy"_s)
      return DateOf(WidenTwoDigitYear(*number), 1, 1);
    if (shape == u"mm"_s)
      return DateOf(1900, *number, 1);
  }
  QStringList halves;
  // Both separators split the text, so "12-2024" under "mm-yyyy" gives 1 December 2024; an empty
  // half is no number and falls through.
  for (const QString& piece : QString(c).replace(EngineDateSeparator, u'-').split(u'-'))
    halves.append(piece);
  if (halves.size() == 2) {
    const auto first = WholeNumber(halves[0]);
    const auto second = WholeNumber(halves[1]);
    if (first && second) {
      if (shape == u"dd-mm"_s)
        return DateOf(1900, *second, *first);
      if (shape == u"mm-dd"_s)
        return DateOf(1900, *first, *second);
      if (shape == u"mm-yyyy"_s)
        return DateOf(WidenTwoDigitYear(*second), *first, 1);
      if (shape == u"yyyy-mm"_s)
        return DateOf(WidenTwoDigitYear(*first), *second, 1);
    }
  }
  if (auto date = ReadDateByPicture(c, reduced, separators))
    return date;
  return ReadDateByPicture(c, Reversed(reduced), separators);
}

void TDataField::SetAsTekst(const QString& Value) {
  if (FLockTekst)
    return;
  if (Value.isEmpty()) {
    SetAsData(0);
    FValue = std::nullopt;
    FBlednyTekst = QString();
    FErrorText.clear();
    return;
  }
  const bool sys = SysValues();
  // Text of blanks alone stays as it is, so it is not taken for an empty value.
  const QString c = Value.trimmed().isEmpty() ? Value : Value.trimmed();
  const QString picture = sys ? EngineDateFormat : FFormatDaty;
  if (const auto date = ReadDateByPicture(c, picture, u"-"_s + FSeparatorDaty)) {
    SetAsData(*date);
    return;
  }
  // The picture in force goes first, because the same digits may read differently under the other
  // one.
  for (bool enginePicture : {sys, !sys}) {
    if (const auto date = ReadByPictureBase(c, enginePicture)) {
      SetAsData(*date);
      return;
    }
  }
  // Last resort whatever the picture: "2024" becomes 1 January 2024, while "0000" fails in DateOf.
  if (c.size() == 4) {
    if (const auto year = WholeNumber(c)) {
      if (const auto date = DateOf(*year, 1, 1)) {
        SetAsData(*date);
        return;
      }
    }
  }
  SetInvalid(Value);
}

void TDataField::SetInputText(const QString& Value) {
  if (Value != FInputText)
    SetModified(true);
  if (!FLockInputCalc) {
    const QString trimmed = Value.trimmed();
    if (Value.isEmpty()) {
      SetAsTekst(Value);
    } else {
      std::optional<TDateTime> date;
      if (!IsCrossMark(Value)) {
        date = ReadDateByPicture(trimmed, EnginePictureOfParts(), QString(EngineDateSeparator));
        if (!date)
          date = ReadDateByPicture(trimmed, EngineDateFormat, QString(EngineDateSeparator));
      }
      if (date)
        SetAsData(*date);
      else
        InSysValues([&] { SetAsTekst(trimmed); });
      // SetAsData has done this already, except when FLockTekst made SetAsTekst return early.
      SetWartoscPelna(true);
    }
  }
  StoreInputText(Value);
  FEmptyValue = Value.isEmpty();
}

QString TDataField::TekstWyswietlany() {
  // The text built below is kept in FTekstWyswietlany and returned from there until something
  // empties it.
  if (JestTekstWyswietlany() || !FTekstWyswietlany->isEmpty())
    return FTekstWyswietlany;
  const bool locked = GetObliczeniaZablokowane();
  const platform::CharSet engineSeparator(u"~");
  if (!FBlednyTekst->isEmpty()) {
    if (locked || FNiePokazujBleduPola || IsCrossMark(FBlednyTekst))
      FTekstWyswietlany =
          core::ReplaceCharsBetweenDigits(FBlednyTekst, engineSeparator, FSeparatorDaty);
    else
      FTekstWyswietlany = kInvalidShown;
  } else if (!FValue->has_value()) {
    FTekstWyswietlany = QString();
  } else if (!locked) {
    FTekstWyswietlany = DataNaTekst(FFormatDaty, FSeparatorDaty, **FValue);
  } else {
    // While calculations are locked, the typed text is rewritten instead of the value being
    // formatted. The parts go in as day, month, year, the reverse of ReduceDatePicture.
    const QString rewritten = core::ReformatDateText(FInputText, EngineDateFormat, FFormatDaty,
                                                     DayExists(), MonthExists(), YearExists());
    FTekstWyswietlany = core::ReplaceCharsBetweenDigits(rewritten, engineSeparator, FSeparatorDaty);
  }
  return FTekstWyswietlany;
}

QString TDataField::GetValueAsText() {
  if (!SysValues())
    return AsTekst();
  // A date of 0 is written only when the value is full and not marked empty.
  if (!(FValue->value_or(0) != 0 || (!FEmptyValue && WartoscPelna())))
    return QString();
  // Day, month, year is the order here, whatever the order in FFormatDaty.
  QStringList parts;
  if (DayExists())
    parts.append(u"dd"_s);
  if (MonthExists())
    parts.append(u"MM"_s);
  if (YearExists())
    parts.append(u"yyyy"_s);
  return DataNaTekst(parts.join(u'-'), QChar(), FValue->value_or(0));
}

void TDataField::SetValueAsText(const QString& Value) {
  if (!SysValues()) {
    SetAsTekst(Value);
    return;
  }
  SetAsTekst(core::ReplaceCharsBetweenDigits(Value, platform::CharSet(u"-."), FSeparatorDaty));
}

void TDataField::Test() {
  const TRObjectPolaFormul_Implement* settings = GetRObject();
  if (settings == nullptr || !settings->czyTest || FBlednyTekst->isEmpty() ||
      IsCrossMark(FBlednyTekst))
    return;
  AddErr(TRodzajBledu::rb_blad2,
         u"Tekstu \"%1\" nie można przetłumaczyć na datę."_s.arg(FBlednyTekst));
}

}  // namespace blankor::calc
