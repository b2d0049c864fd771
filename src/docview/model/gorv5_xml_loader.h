// TGorv5XMLLoader: turns fifth-generation form-definition XML into the tree
// of a form definition. Drawing attributes work as settings in document
// order: each graphic element takes the layer, pen, brush and font declared
// last before it, and equal attributes are shared.
#pragma once

#include <cstdint>

#include <QList>
#include <QString>
#include <QStringList>

#include <blankor/intf_ptr.h>

#include "core/xml/xml_loader.h"
#include "docview/model/form_definition.h"

namespace blankor::docview {

class TGorv5XMLLoader : public core::TKemoLibXMLLoader {
 public:
  // Registers the vocabulary when it is not yet.
  explicit TGorv5XMLLoader(IntfPtr<core::IKemoLIBSimpleXMLParser> AXMLParser);

  int32_t AttachChild(const IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>& parent,
                      const IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>& child,
                      const QString& xmlName) override;
  void AfterLoad() override;

  // The first definition that received a child, or null.
  IntfPtr<IGorv5DefinicjaFormularza> DefinicjaFormularza() const {
    return FDefinicjaFormularza.get();
  }

 private:
  template <class T>
  static T* Shared(QList<IntfPtr<T>>& list, T* attribute);
  // A layer, pen, brush or font becomes the one in force; false for another kind.
  bool TakeAttribute(TGorv5AtrybutGraficzny& attribute);
  // The four in force, in one set for the graphic elements up to the next
  // attribute.
  TGorv5AttributeSet* CurrentAttributes();
  // `repeatedIDs` are those that more than one element of the list carries.
  void ReportLoadedDefinition(const QList<int32_t>& repeatedIDs);

  QList<IntfPtr<TGorv5Brush>> BrushList;
  QList<TGorv5DefinicjaFormularza::TIdentifiedElement> ElementList;
  IntfPtr<TGorv5AttributeSet> FCurrentAttributes;
  IntfPtr<TGorv5Brush> FCurrentBrush;
  IntfPtr<TGorv5Font> FCurrentFont;
  IntfPtr<TGorv5Layer> FCurrentLayer;
  IntfPtr<TGorv5Pen> FCurrentPen;
  IntfPtr<TGorv5DefinicjaFormularza> FDefinicjaFormularza;
  QList<IntfPtr<TGorv5Font>> FontList;
  QList<IntfPtr<TGorv5Layer>> LayerList;
  int32_t MaxID = 0;
  QList<IntfPtr<TGorv5Pen>> PenList;
};

// Loads one text with the vocabulary; null when it holds no definition.
// The loader's messages go to `errors` when given. Malformed XML raises
// core::EXMLParseError.
IntfPtr<IGorv5DefinicjaFormularza> LoadDefinicjaFormularza(
    const IntfPtr<core::IKemoLIBSimpleXMLParser>& parser, const QString& xml,
    QStringList* errors = nullptr);

}  // namespace blankor::docview
