// Loading definition texts the way the loader entry does, with a parser of
// the test's own so that nothing is shared between tests.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <blankor/intf_ptr.h>

#include "core/xml/simple_xml.h"
#include "docview/model/form_definition.h"
#include "docview/model/gorv5_xml_loader.h"

namespace blankor::docview::testing_support {

inline IntfPtr<IGorv5DefinicjaFormularza> Load(const QString& xml, QStringList* errors = nullptr) {
  IntfPtr<core::IKemoLIBSimpleXMLParser> parser(
      core::New<core::TKemoLIBSimpleXMLParser>(QString(), true, false));
  return LoadDefinicjaFormularza(parser, xml, errors);
}

// A definition text around `body`, the children of FORMULDEFINITION.
inline QString Definition(const QString& body) {
  return QStringLiteral("<FORMULDEFINITION SYMBOL=\"T\">") + body +
         QStringLiteral("</FORMULDEFINITION>");
}

inline QString ReadFixture(const QString& name) {
  QFile file(QStringLiteral(DOCVIEW_FIXTURES "/") + name);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return QString::fromUtf8(file.readAll());
}

template <class T>
T* ElementAs(IGorv5DefinicjaFormularza& definition, int32_t id) {
  return dynamic_cast<T*>(definition.ElementByID(id));
}

}  // namespace blankor::docview::testing_support
