// Two services of a drawn page: editing the notes of the document or of one
// field in the notes window, and the footer text printed in place of the
// imprint.
#pragma once

#include <vector>

#include <QString>

#include <blankor/intf_ptr.h>

namespace blankor::docview {

class TFMRysownik;
class TFieldRectangle;
class TMainText;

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

void UpdateFooter(TFMRysownik& page, const QString& FooterText);

}  // namespace blankor::docview
