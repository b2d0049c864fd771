// The drawable element: a graphic object drawn with a list of shared
// attributes (pens, brushes, fonts, layers), at most one of each class.
#pragma once

#include <cstdint>

#include <QList>

#include "formdef/graphics/graphic_lists.h"
#include "formdef/graphics/graphic_object.h"

namespace blankor::formdef {

class TGorv2GraphicElement : public TGorv2BasicGraph {
 public:
  using TGorv2BasicGraph::TGorv2BasicGraph;

  // Also clears each attribute.
  void Clear() override;
  // The ID attribute first; then an ATTR (or A) child names attributes of
  // the design by their IDs, and any other child is a parameter. Unknown
  // IDs and refused parameters are passed over; the answer is true.
  bool LoadFromNode(TGorv2XMLParser& XMLParser, TGorv2XMLNode ActualNode) override;
  bool CheckPaint(const TPaintParams& APaintParams) override;
  // The copy holds copies of the attributes.
  TGorv2BasicGraph* GetDuplicate(bool ACopy) override;
  TPoints GetPoints(const TPaintParams& APaintParams, bool AUseTransformate,
                    bool AOnlyRect) override;
  TRect GetRect(const TPaintParams& APaintParams, bool AUseTransformate) override;
  // These three go on to every attribute, in order.
  void MovePosition(TPoint DXY) override;
  void Rotate(TPoint ARotatePoint, int32_t AAngle) override;
  void ScaleSize(const TGorv2Scaler& AScaler) override;
  void Paint(const TPaintParams& APaintParams) override;
  bool Transform(const TPaintParams& APaintParams) override;

  // Replaces an attribute of the same class; elements that draw with only
  // some classes refuse the others.
  virtual bool AddAttribute(TGorv2GraphicAttribute* AAttribute);
  // The figure definitions the element draws, written before its page.
  virtual TIntegerDynArray GetIDUsedFigures() const;
  virtual void PaintAttributes(const TPaintParams& APaintParams);
  // Transforms every attribute; true when all of them answer true.
  virtual bool TransformAttributes(const TPaintParams& APaintParams);

  // Raises platform::EListError for an index outside the list.
  TGorv2GraphicAttribute* Attributes(qsizetype Index) const;
  TGorv2GraphicAttribute* AttributeByClass(const TGorv2BasicClass& AClass) const;
  TGorv2GraphicAttribute* AttributeByID(int32_t AID) const;
  qsizetype AttributeCount() const { return FAttributesList.Count(); }
  // Gives the element copies of its own, no longer shared.
  void DuplicateAttributes();
  // Drops the given attributes; with none given, all of them.
  void RemoveAttributes(const QList<TGorv2GraphicAttribute*>& AAttributes);

 protected:
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;

 private:
  template <class Action>
  void ForEachAttribute(Action action) const {
    for (qsizetype i = 0; i < FAttributesList.Count(); ++i)
      action(*Attributes(i));
  }

  TGorv2ActualAttributesList FAttributesList;
};

}  // namespace blankor::formdef
