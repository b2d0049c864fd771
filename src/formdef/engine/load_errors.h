// Messages of a loaded object handed on to the object that loaded it, so
// that the design's error list ends up with every message of its text, and
// the check that a child element names a parameter the object knows.
#pragma once

#include "formdef/engine/classes_register.h"
#include "formdef/engine/engine_basic.h"
#include "formdef/reader/xml_parser.h"

namespace blankor::formdef {

// Appends the messages that `to` does not hold yet and empties `from`'s.
inline void PassErrorsOn(TGorv2Basic& from, TGorv2Basic& to) {
  for (const QString& message : from.ErrorsList()) {
    if (!to.ErrorsList().contains(message))
      to.ErrorsList().append(message);
  }
  from.ErrorsList().clear();
}

// A parameter element is taken whatever its name; this tells the reader
// whether the name means anything to the object's class.
inline bool IsKnownParam(const TGorv2Basic& object, const QString& name,
                         const TGorv2ClassesRegister& target) {
  return name == u"ID" || target.ValueIDByName(object.ClassName(), name) != 0;
}

// Reports every child element of the node that is no parameter of the
// object's class ("ATTR" lists excepted), naming the element it is in.
inline void ReportUnknownParams(TGorv2Basic& object, TGorv2XMLNode node,
                                const TGorv2ClassesRegister& target) {
  for (const TGorv2XMLNode& child : node.ChildElements()) {
    const QString name = child.NodeName();
    if (name.compare(u"ATTR", Qt::CaseInsensitive) == 0 ||
        name.compare(u"A", Qt::CaseInsensitive) == 0 || IsKnownParam(object, name, target))
      continue;
    object.AddErr(QStringLiteral("Nieznany element %1 w elemencie %2.").arg(name, node.NodeName()));
  }
}

}  // namespace blankor::formdef
