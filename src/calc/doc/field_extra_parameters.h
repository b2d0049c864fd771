// The extra parameters of the fields: where the module's page drawing
// places each field, sub-field and switch, looked up by symbol.
#pragma once

#include <cstdint>
#include <map>

#include <QString>

#include <blankor/intf_ptr.h>

#include "calc/doc/pelvor_interfaces.h"
#include "core/objects/interfaced_object.h"

namespace blankor::calc {

struct TFormDeclarations;

class TFormul3DodatkoweParametryPola
    : public core::Implements<core::TKemoLibInterfacedObject,
                              IPelvor_DataFieldAdditionalParameters> {
 public:
  TFormul3DodatkoweParametryPola(const QString& symbol, uint16_t page, core::TRect rect,
                                 int32_t maxChars = 0, int32_t maxLines = 0, bool hide = false)
      : FFormulPage(page),
        FHide(hide),
        FMaxChars(maxChars),
        FMaxLines(maxLines),
        FRect(rect),
        FSymbol(symbol) {}

  uint16_t FormulPage() override { return FFormulPage; }
  bool Hide() override { return FHide; }
  int32_t MaxChars() override { return FMaxChars; }
  int32_t MaxLines() override { return FMaxLines; }
  core::TRect Rect() override { return FRect; }
  const QString& Symbol() const { return FSymbol; }

 private:
  uint16_t FFormulPage;
  bool FHide;
  int32_t FMaxChars;
  int32_t FMaxLines;
  core::TRect FRect;
  QString FSymbol;
};

// Built once from the drawing; a symbol drawn twice answers its first place.
class TFieldExtraParameterList {
 public:
  void Build(const TFormDeclarations& declarations);
  bool Built() const { return FBuilt; }
  IntfPtr<IPelvor_DataFieldAdditionalParameters> Find(const QString& symbol) const;

 private:
  void Add(const QString& symbol, uint16_t page, core::TRect rect, int32_t maxChars = 0,
           int32_t maxLines = 0, bool hide = false);

  std::multimap<QString, IntfPtr<TFormul3DodatkoweParametryPola>> FList;
  bool FBuilt = false;
};

}  // namespace blankor::calc
