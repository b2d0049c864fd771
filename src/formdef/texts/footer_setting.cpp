/*
 * Keeps one footer setting for the whole process in a function's static, which the setters and
 * getters share.
 */
#include "formdef/texts/footer_setting.h"

namespace blankor::formdef {
namespace {

struct TFooterSetting {
  bool isSet = false;
  QString text;
  TFooterReplacedTexts replaced;
};

TFooterSetting& Setting() {
  static TFooterSetting setting;
  return setting;
}

}  // namespace

void SetFooterText(const QString& Value) {
  // Set for an empty text too.
  Setting().isSet = true;
  Setting().text = Value;
}

bool FooterTextIsSet() {
  return Setting().isSet;
}

QString FooterText() {
  return Setting().text;
}

const TFooterReplacedTexts& FooterReplacedTexts() {
  return Setting().replaced;
}

void SetFooterReplacedTexts(const TFooterReplacedTexts& Value) {
  Setting().replaced = Value;
}

void ClearFooterSetting() {
  // The replaced texts go back to their default imprint line as well.
  Setting() = {};
}

}  // namespace blankor::formdef
