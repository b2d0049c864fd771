// The name of the style a control looks itself up by. On Qt it is the
// control's "StyleLookup" property, which style sheets select with
// [StyleLookup="..."] and whose rules may set the control's properties
// (qproperty-...), as a style of the original's style book did.
#pragma once

#include <QString>

class QWidget;

namespace blankor::core {

QString StyleLookup(const QWidget& control);
// A control already polished is polished again, so that the rules of the
// new name apply.
void SetStyleLookup(QWidget& control, const QString& name);

}  // namespace blankor::core
