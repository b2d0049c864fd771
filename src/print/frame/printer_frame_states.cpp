/*
 * Works out check box states and tab icons afresh from the lists and setups passed in, storing
 * nothing. An order is recognised by its text: ArrangePages produces each candidate, PagesToText
 * writes it out, and equal text means a match. Short lists can match several orders at once, so
 * the sequence of the tests and the frame's options decide between them.
 */
#include "print/frame/printer_frame_states.h"

#include <algorithm>

namespace blankor::print {

namespace {

using namespace Qt::StringLiterals;

// Stops do not tell one order from another.
QString OrderText(const TPrinterFramePages& Pages, const TPagesToPrint& List) {
  // Lower-casing comes first, so that "S," is removed as well as "s,".
  return Pages.PagesToText(List).toLower().remove(u"s,"_s);
}

}  // namespace

TOrderBoxes OrderBoxesOf(TPrinterFramePages& Pages, const TPagesToPrint& List) {
  const TPagesToPrint defaults = Pages.MakePagesToPrint(Pages.FormulDataIndex, false);
  const QString current = OrderText(Pages, List);
  const auto arranged = [&](bool oddFirst, bool evenReversed) {
    return OrderText(Pages, Pages.ArrangePages(defaults, true, oddFirst, evenReversed, false));
  };
  const QString oddFirst = arranged(true, false);
  const QString evenReversed = arranged(true, true);
  const QString plain = arranged(false, false);
  TOrderBoxes boxes;
  bool oddMatched = false;
  bool plainMatched = false;
  // For pages 1 to 4, odd first gives 1,3,2,4 and even reversed 1,3,4,2; the latter ticks both
  // boxes.
  if (current != oddFirst && current == evenReversed) {
    boxes = {Qt::Checked, Qt::Checked};
    oddMatched = true;
  }
  // With pages 1 to 3 both odd-first orders read 1,3,2, so the option decides whether the second
  // box is ticked.
  if (current == oddFirst) {
    boxes.OddFirst = Qt::Checked;
    boxes.EvenReversed =
        current == evenReversed && Pages.EvenInReverseOrderPrint ? Qt::Checked : Qt::Unchecked;
    oddMatched = true;
  }
  if (current == plain) {
    boxes = {Qt::Unchecked, Qt::Unchecked};
    plainMatched = true;
  }
  if (Pages.DualPageMode || (!oddMatched && !plainMatched))
    return {Qt::PartiallyChecked, Qt::PartiallyChecked};
  // Pages 1,2 read the same in every order, so the list tells nothing and the options are shown.
  if (oddMatched && plainMatched)
    return {Pages.OddFirstPrint ? Qt::Checked : Qt::Unchecked,
            Pages.EvenInReverseOrderPrint ? Qt::Checked : Qt::Unchecked};
  return boxes;
}

Qt::CheckState StopBoxOf(const TPrinterFramePages& Pages, const TPagesToPrint& List) {
  const auto stops = [](const TRPagesToPrint& page) { return page.StopBeforePrint; };
  // An empty list counts as all stopping and ends here as ticked.
  if (std::all_of(List.begin(), List.end(), stops))
    return Qt::Checked;
  if (std::none_of(List.begin(), List.end(), stops))
    return Qt::Unchecked;
  struct Arrangement {
    bool sorted, stop, oddFirst, evenReversed;
  };
  // The first match wins: unsorted rows come before sorted ones, and within each half those with
  // stops come first.
  static constexpr Arrangement kArrangements[] = {
      {false, true, false, false},  {false, true, true, false},  {false, true, true, true},
      {false, false, false, false}, {false, false, true, false}, {false, false, true, true},
      {true, true, false, false},   {true, true, true, false},   {true, true, true, true},
      {true, false, false, false},  {true, false, true, false},  {true, false, true, true},
  };
  // Stops stay in this text, unlike in OrderText, since they are what is being compared.
  const QString text = Pages.PagesToText(List);
  for (const Arrangement& a : kArrangements) {
    const TPagesToPrint arranged =
        Pages.ArrangePages(List, a.sorted, a.oddFirst, a.evenReversed, a.stop);
    if (Pages.PagesToText(arranged) == text)
      return a.stop ? Qt::Checked : Qt::Unchecked;
  }
  return Qt::PartiallyChecked;
}

TTabIcon TabIconOf(const TPagesSetup& Basic, const QString& FormSymbol, bool PagesTextChanged) {
  const bool all = FormSymbol.isEmpty();
  bool anyStored = false;
  bool everyStoredOrChanged = true;
  for (qsizetype i = 0; i < Basic.Count(); ++i) {
    if (!all && Basic.GetFormulDefSymbol(i) != FormSymbol)
      continue;
    const TRLargePages* sheet = Basic.GetLargePage(i);
    // One modified sheet settles the icon, so the flags below gather only unmodified sheets.
    if (sheet->LastModified())
      return TTabIcon::Changed;
    anyStored = anyStored || sheet->IsDataLoaded;
    everyStoredOrChanged = everyStoredOrChanged && sheet->IsDataLoaded;
  }
  if (!all && PagesTextChanged)
    return TTabIcon::Changed;
  if (!anyStored)
    return TTabIcon::None;
  // With one sheet loaded and another not, a form's tab shows Stored but the tab of all sheets
  // shows Changed.
  return all && !everyStoredOrChanged ? TTabIcon::Changed : TTabIcon::Stored;
}

}  // namespace blankor::print
