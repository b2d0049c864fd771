// TFormul3Graph: one object of a converted page (an element, an attribute or
// a container of them), with its parameters and points, and the list that
// owns every object one conversion makes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QPoint>
#include <QString>
#include <QVariant>

#include "modules/formul3_dll_interface.h"
#include "platform/string_list.h"

namespace blankor::modules {

class TFormul3Graph {
 public:
  explicit TFormul3Graph(TMode mode) : Fmode(mode) {}
  TFormul3Graph(const TFormul3Graph&) = delete;
  TFormul3Graph& operator=(const TFormul3Graph&) = delete;
  virtual ~TFormul3Graph() = default;

  // 0 means none: the object is written without an identifier.
  int32_t ID() const { return FID; }
  void SetID(int32_t id) { FID = id; }
  TMode mode() const { return Fmode; }

  // Attributes and elements are referred to, not owned.
  const std::vector<TFormul3Graph*>& Attributes() const { return FAttributes; }
  const std::vector<TFormul3Graph*>& Elements() const { return FElements; }
  const std::vector<QVariant>& Params() const { return FParams; }
  void SetParams(std::vector<QVariant> params) { FParams = std::move(params); }
  const std::vector<QPoint>& PointsLog() const { return FPointsLog; }

  virtual TFormul3Graph* AddGraphAttributes(TFormul3Graph* ga);
  virtual TFormul3Graph* AddGraphElement(TFormul3Graph* ga);
  virtual void AddPointLog(QPoint APoint);
  // Appends the object's lines; a bare object writes nothing.
  virtual void SaveToStrings(platform::TStringList& S) const;
  // The parameters as one text, equal for equal parameters.
  virtual QString Signature() const;

  // "<key>", or "<key ID="n">" when the object has an identifier.
  QString MakeKey(const QString& key) const;

 protected:
  void ReplaceAttribute(std::size_t index, TFormul3Graph* ga) { FAttributes[index] = ga; }
  // ` ID="n"` when the identifier is not 0, else nothing.
  QString IdAttribute() const;
  // The same, only for a positive identifier.
  QString PositiveIdAttribute() const;
  // "x1,y1,x2,y2,..." of every point.
  QString PointsText() const;
  bool HasParam(std::size_t index) const { return index < FParams.size(); }
  // A number parameter as a whole number (a real one rounded, halves to
  // even); 0 when missing.
  int64_t ParamInteger(std::size_t index) const;
  // `count` parameters from `first` on as whole numbers joined by ",".
  QString IntegerParamsText(std::size_t first, std::size_t count) const;
  // A parameter as text; empty when missing.
  QString ParamText(std::size_t index) const;

 private:
  int32_t FID = 0;
  TMode Fmode;
  std::vector<TFormul3Graph*> FAttributes;
  std::vector<TFormul3Graph*> FElements;
  std::vector<QVariant> FParams;
  std::vector<QPoint> FPointsLog;
};

// Owns the objects of one conversion until it ends.
class TFormul3GraphList {
 public:
  template <class T>
  T* Add(TMode mode) {
    auto object = std::make_unique<T>(mode);
    T* made = object.get();
    FItems.push_back(std::move(object));
    return made;
  }
  std::size_t Count() const { return FItems.size(); }

 private:
  std::vector<std::unique_ptr<TFormul3Graph>> FItems;
};

// Numbers joined by ",".
QString JoinNumbers(const std::vector<int32_t>& numbers);

}  // namespace blankor::modules
