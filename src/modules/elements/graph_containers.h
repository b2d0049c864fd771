// The containers of a converted page: a layer of elements, and a figure, a
// reusable drawing that draws place on the page. Each writes its elements
// with their attributes, an attribute only when it differs from the one of
// its kind written last.
#pragma once

#include <QString>

#include "modules/elements/formul3_graph.h"

namespace blankor::modules {

class TFormul3Layer : public TFormul3Graph {
 public:
  using TFormul3Graph::TFormul3Graph;
  void SaveToStrings(platform::TStringList& S) const override;

  QString Caption;
  QString Symbol;
};

class TFormul3Figure : public TFormul3Graph {
 public:
  using TFormul3Graph::TFormul3Graph;
  // A figure keeps one attribute of each kind: a new pen replaces its pen.
  TFormul3Graph* AddGraphAttributes(TFormul3Graph* ga) override;
  void SaveToStrings(platform::TStringList& S) const override { SaveToStrings(S, false); }
  // Without the FD element around it when `NoSaveFD`.
  void SaveToStrings(platform::TStringList& S, bool NoSaveFD) const;

  const QString& IntXML() const { return FIntXML; }
  void SetIntXML(const QString& xml) { FIntXML = xml; }

 private:
  QString FIntXML;
};

}  // namespace blankor::modules
