// Splitting, trimming, padding and comparing texts, and the small array
// builders of the utility unit.
#pragma once

#include <cstdint>
#include <initializer_list>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/char_set.h"

namespace blankor::core {

// The non-empty runs of non-separators; runs of separators only divide.
QStringList SplitByChars(QStringView text, const platform::CharSet& separators);
// Maximal runs of non-separators and of separators, alternating, nothing dropped.
QStringList SplitKeepingSeparators(QStringView text, const platform::CharSet& separators);
QString TrimChars(QStringView text, const platform::CharSet& chars);
QString DeleteChars(QStringView text, const platform::CharSet& chars);

// A text already `length` long or longer stays unchanged.
QString PadLeft(const QString& text, qsizetype length);
QString PadLeftChar(const QString& text, qsizetype length, QChar fill);
// A one-line text (a name, a caption): each line break becomes one space,
// as a caption's CR LF does, so that none starts a line.
QString OnOneLine(QString text);
// Cuts to `maxLength` characters and "..." only when the text is longer than
// `maxLength + tolerance`.
QString ShortenText(const QString& text, qsizetype maxLength, qsizetype tolerance);

// Over the length of the shorter text: `start` is the first index where the
// texts agree (the shorter length when they never do), `diff` the first index
// after it where they differ. False, with `diff` -1, when none differs there.
bool FindDifference(QStringView a, QStringView b, bool ignoreCase, qsizetype& start,
                    qsizetype& diff);

QStringList MakeStringArray(std::initializer_list<QString> items);
QList<int32_t> MakeIntegerArray(std::initializer_list<int32_t> items);
void AddVariant(const QVariant& value, QVariantList& array);

}  // namespace blankor::core
