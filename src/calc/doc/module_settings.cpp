#include "calc/doc/module_settings.h"

namespace blankor::calc {

using namespace Qt::StringLiterals;

QString TModuleSettings::ZnakDziesietny() const {
  return FZnakDziesietny.isEmpty() ? QStringLiteral(",") : FZnakDziesietny;
}

QString TModuleSettings::ZnakTysiecy() const {
  QString sign = FZnakTysiecy;
  if (sign.isEmpty() && !FJestZnakTysiecy)
    sign = QString(QChar(0));
  if (sign == FZnakDziesietny)
    sign = FZnakDziesietny == u"."_s ? u","_s : u"."_s;
  return sign;
}

void TModuleSettings::SetZnakTysiecy(const QString& value) {
  FZnakTysiecy = value;
  FJestZnakTysiecy = true;
}

QChar TModuleSettings::DecimalChar() const {
  return ZnakDziesietny()[0];
}

QChar TModuleSettings::ThousandsChar() const {
  const QString sign = ZnakTysiecy();
  return sign.isEmpty() || sign[0].isNull() ? QChar() : sign[0];
}

}  // namespace blankor::calc
