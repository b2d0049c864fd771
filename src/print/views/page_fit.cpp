/*
 * Scale and offset arithmetic for fitting a page into a panel, without any widget state.
 */
#include "print/views/page_fit.h"

#include <cstdlib>

namespace blankor::print {

std::optional<double> FitScale(int clientExtent, int pageExtent) {
  if (pageExtent == 0)
    return std::nullopt;
  // A client of 500 over a page of 1000 gives 50; a negative page extent counts by its size.
  return double(clientExtent) / std::abs(pageExtent) * 100;
}

double AcceptedScale(double value) {
  return value <= 0 ? 1.0 : value;
}

formdef::TPoint PageOffset(const formdef::TRect& client, const formdef::TRect& page, int marginX,
                           int marginY) {
  // With margin 10, client left 2 and page left -30 the offset is 42, which puts the page's left
  // edge at 12.
  return formdef::TPoint(marginX + client.Left - page.Left, marginY + client.Top - page.Top);
}

}  // namespace blankor::print
