// The user-profile options the viewer keeps program-wide, for the pages
// viewers and the sending code to read.
#pragma once

#include <cstdint>

namespace blankor::shell {

struct TViewerOptions {
  bool DictionaryAutoHint = false;
  int32_t DictionarySaveMinLengthWord = 0;
  bool DictionaryNoSaveWord = false;
  bool ShowFieldInfoPanel = true;
  // The separators and the date format for editing come from the system
  // rather than from the form.
  bool CurrencySeparatorsFromOS = false;
  bool DateSeparatorAndFormatFromOS = false;
  bool UseThousandSeparatorInEditing = false;
  bool SendEDeklaracje_OnlySign = false;
  bool SendEDeklaracje_OpenWizard = false;
};

TViewerOptions& ViewerOptions();

}  // namespace blankor::shell
