/*
 * Adds the embedded logo face to the application's fonts and takes it out again, with one static
 * id recording whether it is currently added.
 */
#include "formdef/drawing/logo_font.h"

#include <QFile>
#include <QFontDatabase>

#include "platform/exceptions.h"

namespace blankor::formdef {
namespace {

// Embedded from resources/XJQLogo.ttf.
const QString kLogoFontResource = QStringLiteral(":/formdef/XJQLogo.ttf");

// The face's id in the application's font database; -1 while not added.
int& LogoFontId() {
  static int id = -1;
  return id;
}

QByteArray LogoFontData() {
  QFile file(kLogoFontResource);
  if (!file.open(QIODevice::ReadOnly))
    throw platform::Exception(
        QStringLiteral("Nie można odczytać zasobu czcionki %1").arg(kLogoFontResource));
  return file.readAll();
}

}  // namespace

void RegisterLogoFont() {
  int& id = LogoFontId();
  if (id >= 0)
    return;
  const int added = QFontDatabase::addApplicationFontFromData(LogoFontData());
  if (added < 0)
    throw platform::Exception(
        QStringLiteral("Nie można dodać czcionki z zasobu %1").arg(kLogoFontResource));
  // Stored only after success, so a failed attempt leaves -1 and the next call tries again.
  id = added;
}

void RemoveLogoFont() {
  int& id = LogoFontId();
  if (id < 0)
    return;
  QFontDatabase::removeApplicationFont(id);
  // Resetting the id lets a later RegisterLogoFont add the face anew.
  id = -1;
}

}  // namespace blankor::formdef
