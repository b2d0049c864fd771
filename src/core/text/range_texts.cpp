/*
 * Turns range texts into lists of integers and such lists back into texts. Both readers gather a
 * pending number character by character, convert it at each comma and once more at the end, and
 * put the values into a collector that throws when the caller's bound would be passed. The writer
 * takes a finished list and shortens its runs.
 */
#include "core/text/range_texts.h"

#include <algorithm>

#include <QStringList>

#include "core/text/number_texts.h"
#include "platform/exceptions.h"
#include "platform/number_conversion.h"

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;

bool IsNumberChar(QChar c) {
  return IsDecimalDigit(c) || c == u'+' || c == u'-';
}

// Collects the numbers of a range text, refusing any beyond the caller's
// bound before they are made, so that a wide range costs nothing.
class BoundedValues {
 public:
  // A negative bound counts as 0, so the first value is already refused.
  explicit BoundedValues(qsizetype maxCount) : maxCount_(std::max<qsizetype>(maxCount, 0)) {}

  void Append(int32_t value) {
    Reserve(1);
    values_.append(value);
  }

  // The values after `from` up to `to`, counting up or down; none when equal.
  // The counter is wide so that a range ending at the integer limits stops.
  void AppendSteps(int64_t from, int32_t to) {
    // Only the steps after `from` are counted, since `from` itself is not added here: 1 to 3
    // reserves two places and adds 2 and 3.
    Reserve(to > from ? to - from : from - to);
    const int64_t step = to > from ? 1 : -1;
    for (int64_t value = from; value != to;) {
      value += step;
      values_.append(static_cast<int32_t>(value));
    }
  }

  bool IsEmpty() const { return values_.isEmpty(); }
  int32_t Last() const { return values_.last(); }
  QList<int32_t> Take() { return std::move(values_); }

 private:
  void Reserve(int64_t count) {
    if (count > maxCount_ - values_.size())
      throw platform::EConvertError(
          QStringLiteral("Zakres obejmuje zbyt wiele liczb (najwyżej %1).").arg(maxCount_));
  }

  qsizetype maxCount_;
  QList<int32_t> values_;
};

}  // namespace

// In "1..3,5", read as "1x3,5", the "x" stores 1, the comma ends 3 and adds 2 and 3 after it, and
// the end of the text stores 5. Characters that are no divider, digit or sign are skipped.
QList<int32_t> RangeTextToIntegers(QStringView text, qsizetype maxCount) {
  QString plain = text.toString();
  // Spaces go first, so that ". ." still becomes a range sign.
  plain.remove(u' ').replace(u".."_s, u"x"_s);
  BoundedValues values(maxCount);
  QString number;
  QChar separator;
  const auto endNumber = [&](QChar next) {
    if (!number.isEmpty()) {
      const int32_t value = platform::StrToInt(number);
      // `separator` is the divider before this number; the one just met is kept for the next.
      if (separator == u'x')
        values.AppendSteps(values.IsEmpty() ? -1 : values.Last(), value);
      else
        values.Append(value);
    }
    number.clear();
    separator = next;
  };
  for (QChar c : plain) {
    if (c == u',' || c == u'x')
      endNumber(c);
    else if (IsNumberChar(c))
      number += c;
  }
  endNumber(QChar());
  return values.Take();
}

QList<int32_t> RangeTextToIntegerArray(QStringView text, qsizetype maxCount) {
  BoundedValues values(maxCount);
  QString number;
  bool hasStart = false;
  int32_t start = 0;
  int points = 0;
  const auto endNumber = [&] {
    if (!number.isEmpty()) {
      const int32_t value = platform::StrToInt(number);
      // "5..8" stores 5 here, then 6, 7 and 8. With points but no number before them, as in "..5",
      // only 5 is stored.
      if (hasStart && points >= 2) {
        values.Append(start);
        // AppendSteps adds nothing for equal ends, so the second 5 of "5..5" is added by hand.
        if (value == start)
          values.Append(value);
        else
          values.AppendSteps(start, value);
      } else {
        values.Append(value);
      }
    }
    number.clear();
    hasStart = false;
    points = 0;
  };
  for (QChar c : text) {
    if (c == u',') {
      endNumber();
    } else if (c == u'.') {
      if (!number.isEmpty()) {
        // A later start replaces an earlier one: "1..3..5" gives 3, 4, 5.
        start = platform::StrToInt(number);
        hasStart = true;
        number.clear();
      }
      ++points;
    } else if (c != u'/') {
      number += c;
    }
  }
  endNumber();
  return values.Take();
}

QString IntegersToRangeText(const QList<int32_t>& values) {
  QStringList items;
  for (qsizetype i = 0; i < values.size();) {
    qsizetype end = i + 1;
    if (end < values.size()) {
      // Widened to 64 bits, as the difference of two 32-bit values can overflow.
      const int64_t step = int64_t{values[end]} - values[i];
      if (step == 1 || step == -1) {
        while (end < values.size() && int64_t{values[end]} - values[end - 1] == step)
          ++end;
      }
    }
    if (end - i >= 3) {
      items.append(QString::number(values[i]) + u".."_s + QString::number(values[end - 1]));
    } else {
      // A run of two gives up only its first value, so the second can open a run of its own: 5, 6,
      // 5, 4 becomes "5,6..4".
      end = i + 1;
      items.append(QString::number(values[i]));
    }
    i = end;
  }
  return items.join(u',');
}

}  // namespace blankor::core
