// Qt's own texts (its dialogs, the edit fields' context menus) in Polish,
// and Polish dates and numbers wherever the program shows them by the
// default locale; both for as long as this lives.
#pragma once

#include <QLocale>
#include <QTranslator>

namespace blankor::shell {

class TPolishUserInterface {
 public:
  TPolishUserInterface();
  ~TPolishUserInterface();
  TPolishUserInterface(const TPolishUserInterface&) = delete;
  TPolishUserInterface& operator=(const TPolishUserInterface&) = delete;

  // False when Qt's Polish translations are not installed: Qt's texts
  // then stay English.
  bool TranslationsLoaded() const { return FLoaded; }

 private:
  QLocale FPrevious;
  QTranslator FQtTexts;
  bool FLoaded = false;
};

}  // namespace blankor::shell
