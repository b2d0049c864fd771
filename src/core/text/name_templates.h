// Numbered-name templates for copies of documents and attachments: the
// placeholder "%N" stands for a number, "%S" for a letter (1 is "A") and
// "%T" for a Polish ordinal word; placeholders are found without regard to
// letter case.
#pragma once

#include <cstdint>

#include <QString>

namespace blankor::core {

// Replaces the first placeholder by the index: "%T" gives nothing for 0,
// "pierwszy" to "dwudziesty" for 1 to 20 and "25." beyond. The kinds are
// tried N, S, T, each on the template as given, so that of several kinds
// only the last is replaced.
QString ExpandNameTemplate(const QString& nameTemplate, int32_t index);
QString NameFromTemplate(const QString& nameTemplate, int32_t index);

// The number a name carries at the "%N" or "%S" of its template; 0 when
// there is none.
int32_t ExtractTemplateNumber(const QString& nameTemplate, const QString& name);

// Whether the name begins with the template's text before its "%N" or "%S"
// and ends with the text after it; without either, whether the two are the
// same text. Letter case does not count.
bool MatchesNameTemplate(const QString& name, const QString& nameTemplate);

// The template two names of one series share ("Kopia 1", "Kopia 2" give
// "Kopia %N"), or empty when they share none. Not `numbered`, it is their
// common beginning alone. `hint`, such as the form's symbol, names digits
// that belong to the common beginning.
QString GuessNameTemplate(const QString& name1, const QString& name2, bool numbered,
                          const QString& hint);

}  // namespace blankor::core
