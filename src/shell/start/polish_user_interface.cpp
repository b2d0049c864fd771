/*
 * Makes Polish the default locale and installs Qt's Polish translations, undoing both when
 * destroyed.
 */
#include "shell/start/polish_user_interface.h"

#include <QCoreApplication>
#include <QLibraryInfo>

using namespace Qt::StringLiterals;

namespace blankor::shell {

TPolishUserInterface::TPolishUserInterface() {
  const QLocale polish(QLocale::Polish, QLocale::Poland);
  QLocale::setDefault(polish);
  FLoaded =
      FQtTexts.load(polish, u"qt"_s, u"_"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  if (FLoaded)
    QCoreApplication::installTranslator(&FQtTexts);
}

TPolishUserInterface::~TPolishUserInterface() {
  if (FLoaded)
    QCoreApplication::removeTranslator(&FQtTexts);
  // FPrevious was built before the constructor's body ran, so it holds the default locale from
  // before the change.
  QLocale::setDefault(FPrevious);
}

}  // namespace blankor::shell
