// The print module's footer: once its host gives a forms footer text, the
// labels that carry the program's imprint line print that text instead and
// the label with the maker's web address prints nothing. The print module
// writes it; the labels read it while they lay out.
#pragma once

#include <QString>
#include <QStringList>

namespace blankor::formdef {

// The flag stays set for the rest of the run, whatever text comes later.
void SetFooterText(const QString& Value);
bool FooterTextIsSet();
QString FooterText();

// The maker's texts a footer stands in for, which come from the
// configuration: the imprint lines a footer replaces, and the web address
// it blanks (none while empty).
struct TFooterReplacedTexts {
  QStringList ImprintLines{QStringLiteral("Drukowane programem Wodrix XJQ")};
  QString WebAddress;
};
const TFooterReplacedTexts& FooterReplacedTexts();
void SetFooterReplacedTexts(const TFooterReplacedTexts& Value);

// The program's end, from the model's shut-down: the text goes, and so does
// the flag, so that nothing of one run reaches the next start-up.
void ClearFooterSetting();

}  // namespace blankor::formdef
