// The faint hint an empty field shows while it is edited: the parts of its
// date picture in words, or its caption, led by the field's printed number.
#pragma once

#include <QChar>
#include <QString>

namespace blankor::docview {

// "dd.MM.yyyy" with separator "." gives "dzień.miesiąc.rok"; a user symbol
// "4" makes it "4. dzień.miesiąc.rok".
QString DateHintText(const QString& dateFormat, QChar dateSeparator, const QString& userSymbol);
// The caption on one line without "niepotrzebne skreślić" and the brackets
// it leaves empty, led by the user symbol unless the caption names it.
QString CaptionHintText(const QString& caption, const QString& userSymbol);

}  // namespace blankor::docview
