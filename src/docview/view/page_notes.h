// Three services of a drawn page: editing the notes of the document or of
// one field in the notes window, the suggestion words remembered for a
// field (kept outside the page, reached through events), and the footer
// text printed in place of the imprint.
#pragma once

#include <functional>
#include <vector>

#include <QString>

#include <blankor/intf_ptr.h>

#include "store/pelvor_db_intf.h"

namespace blankor::docview {

class TFMRysownik;
class TFieldRectangle;
class TMainText;

using TOnGetDictionaryStringsEvent =
    std::function<void(TFMRysownik* Sender, const QString& DataLinkSymbols,
                       QString& DictionaryStrings, bool& WordsSeparate, bool& Exists)>;
using TOnSaveNewDictionaryStringsEvent = std::function<void(
    TFMRysownik* Sender, const QString& DataLinkSymbol, const QString& DictionaryStrings)>;

// What the viewer window assigns, through the pages viewer and the document.
struct TDictionaryEvents {
  TOnGetDictionaryStringsEvent OnGetDictionaryStrings;
  TOnSaveNewDictionaryStringsEvent OnSaveNewDictionaryStrings;
  TOnSaveNewDictionaryStringsEvent OnDeleteDictionaryStrings;
};

// The words kept in the store's auto-hint dictionary, under the symbols
// given (a symbol or an alias of the dictionary).
TDictionaryEvents DictionaryEventsOf(IntfPtr<store::IPelvor_DictionaryFile> dictionary);

// The footer of one page: the text last applied and the labels that show it.
struct TPageFooter {
  struct TLabel {
    IntfPtr<TMainText> Shape;
    float ImprintWidth = 0;
  };
  QString Text;
  std::vector<TLabel> Labels;
};

struct TFooterSettings {
  QString ImprintText = QStringLiteral("Drukowane programem Wodrix XJQ");
  // The maker's web address, emptied and hidden by a footer; none when empty.
  QString MakerWebAddress;
};
TFooterSettings& FooterSettings();

// Footer labels grow with their text up to this width, in page units.
inline constexpr float kFooterMostWidth = 1350;

// Nothing to edit without document data; a cancelled window changes nothing.
void EditNote(TFMRysownik& page, TFieldRectangle* AFieldRectangle);

// The page's own events, else those of its document. Empty, and Exists
// false, without the event.
QString GetDictionaryStrings(TFMRysownik& page, const QString& DataLinkSymbols, bool& WordsSeparate,
                             bool& Exists);
// Of several lines of symbols only a first line with "_" stores the words,
// under every line.
void SaveDictionaryStrings(TFMRysownik& page, const QString& DataLinkSymbols,
                           const QString& Strings);
void DeleteDictionaryStrings(TFMRysownik& page, const QString& DataLinkSymbols,
                             const QString& Strings);

void UpdateFooter(TFMRysownik& page, const QString& FooterText);

}  // namespace blankor::docview
