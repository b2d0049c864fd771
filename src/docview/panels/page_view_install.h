// What a program calls once before it shows documents: the page view's
// in-place editors, the panels beside a field and the windows they open.
#pragma once

namespace blankor::docview {

void InstallPageViewWindows();

}  // namespace blankor::docview
