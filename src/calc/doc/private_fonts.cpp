/*
 * Keeps a register of the live font objects by file name: the constructor enters an object and
 * registers its file, and the destructor undoes both, so ForFile can share an object for as long
 * as one lives.
 */
#include "calc/doc/private_fonts.h"

#include <map>

#include <QFileInfo>
#include <QFontDatabase>

namespace blankor::calc {

namespace {

// The live font objects by file name.
std::map<QString, TRDodanaCzcionka*>& Fonts() {
  // The map holds plain pointers and keeps no font alive.
  static std::map<QString, TRDodanaCzcionka*> fonts;
  return fonts;
}

}  // namespace

TRDodanaCzcionka* TRDodanaCzcionka::Find(const QString& fileName) {
  const auto font = Fonts().find(fileName);
  return font == Fonts().end() ? nullptr : font->second;
}

IntfPtr<TRDodanaCzcionka> TRDodanaCzcionka::ForFile(const QString& fileName) {
  if (TRDodanaCzcionka* font = Find(fileName))
    return IntfPtr<TRDodanaCzcionka>(font);
  if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
    return {};
  return IntfPtr<TRDodanaCzcionka>(core::New<TRDodanaCzcionka>(fileName));
}

TRDodanaCzcionka::TRDodanaCzcionka(const QString& fileName)
    : FNazwa(fileName), FFontId(QFontDatabase::addApplicationFont(fileName)) {
  // A second object for the same name would displace this entry, which is why ForFile searches
  // first.
  Fonts()[fileName] = this;
}

TRDodanaCzcionka::~TRDodanaCzcionka() {
  if (FFontId >= 0)
    QFontDatabase::removeApplicationFont(FFontId);
  Fonts().erase(FNazwa);
}

}  // namespace blankor::calc
