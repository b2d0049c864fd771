/*
 * Keeps the style name in a dynamic property and, since Qt does not re-evaluate property selectors
 * when a property changes, unpolishes and polishes a control that was polished already.
 */
#include "core/ui/style_lookup.h"

#include <QStyle>
#include <QVariant>
#include <QWidget>

namespace blankor::core {
namespace {

constexpr char kStyleLookup[] = "StyleLookup";

}  // namespace

QString StyleLookup(const QWidget& control) {
  return control.property(kStyleLookup).toString();
}

void SetStyleLookup(QWidget& control, const QString& name) {
  control.setProperty(kStyleLookup, name);
  if (!control.testAttribute(Qt::WA_WState_Polished))
    return;
  control.style()->unpolish(&control);
  control.style()->polish(&control);
}

}  // namespace blankor::core
