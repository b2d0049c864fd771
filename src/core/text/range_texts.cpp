#include "core/text/range_texts.h"

#include <QStringList>

#include "core/text/number_texts.h"
#include "platform/number_conversion.h"

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;

bool IsNumberChar(QChar c) {
  return IsDecimalDigit(c) || c == u'+' || c == u'-';
}

// The values after `from` up to `to`, counting up or down; none when equal.
// The counter is wide so that a range ending at the integer limits stops.
void AppendSteps(QList<int32_t>& values, int64_t from, int64_t to) {
  const int64_t step = to > from ? 1 : -1;
  for (int64_t value = from; value != to;) {
    value += step;
    values.append(static_cast<int32_t>(value));
  }
}

}  // namespace

QList<int32_t> RangeTextToIntegers(QStringView text) {
  QString plain = text.toString();
  plain.remove(u' ').replace(u".."_s, u"x"_s);
  QList<int32_t> values;
  QString number;
  QChar separator;
  const auto endNumber = [&](QChar next) {
    if (!number.isEmpty()) {
      const int32_t value = platform::StrToInt(number);
      if (separator == u'x')
        AppendSteps(values, values.isEmpty() ? -1 : values.last(), value);
      else
        values.append(value);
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
  return values;
}

QList<int32_t> RangeTextToIntegerArray(QStringView text) {
  QList<int32_t> values;
  QString number;
  bool hasStart = false;
  int32_t start = 0;
  int points = 0;
  const auto endNumber = [&] {
    if (!number.isEmpty()) {
      const int32_t value = platform::StrToInt(number);
      if (hasStart && points >= 2) {
        values.append(start);
        if (value == start)
          values.append(value);
        else
          AppendSteps(values, start, value);
      } else {
        values.append(value);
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
  return values;
}

QString IntegersToRangeText(const QList<int32_t>& values) {
  QStringList items;
  for (qsizetype i = 0; i < values.size();) {
    qsizetype end = i + 1;
    if (end < values.size()) {
      const int64_t step = int64_t{values[end]} - values[i];
      if (step == 1 || step == -1) {
        while (end < values.size() && int64_t{values[end]} - values[end - 1] == step)
          ++end;
      }
    }
    if (end - i >= 3) {
      items.append(QString::number(values[i]) + u".."_s + QString::number(values[end - 1]));
    } else {
      end = i + 1;
      items.append(QString::number(values[i]));
    }
    i = end;
  }
  return items.join(u',');
}

}  // namespace blankor::core
