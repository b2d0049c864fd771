/*
 * Forwards calls on the component to the document manager it holds, and relays the manager's
 * request for a missing definition to the component's own handler. The forwarding methods need a
 * held manager: they must not be called after SetFormuls(nullptr) or once the model has freed it.
 */
#include "print/objects/engine_components.h"

#include "core/app/wait_cursor.h"
#include "formdef/texts/footer_setting.h"

namespace blankor::print {

TGorv2VCLFormuls::TGorv2VCLFormuls(QObject* AOwner) : TOwnedEngineObject(AOwner) {
  auto* formuls = new formdef::TGorv2Formuls;
  // Only the manager made here gets this hook. It captures the component, so it must not be raised
  // once the component is gone.
  formuls->OnGetFormulDefinition =
      [this](formdef::TGorv2BasicComponent*, const QString& DefFormulSymbol,
             const QString& DefFormulVersion, formdef::TGorv2FormulDefinition*& FormulDefinition) {
        // The handler is looked up at each request, so the host may assign it after construction.
        if (OnGetFormulDefinition)
          OnGetFormulDefinition(this, DefFormulSymbol, DefFormulVersion, FormulDefinition);
      };
  Hold(formuls);
}

void TGorv2VCLFormuls::SetFooterText(const QString& Value) {
  FIsFooterText = true;
  FFooterText = Value;
  // This call names no manager, so the footer is not tied to the one held here.
  formdef::SetFooterText(Value);
}

void TGorv2VCLFormuls::Clear() {
  Formuls()->Clear();
}

bool TGorv2VCLFormuls::LoadFromStrings(const platform::TStringList& AStrings) {
  // Lives to the end of the scope, so the cursor is also restored when loading throws.
  const core::TWaitCursor busy;
  return Formuls()->LoadFromStrings(AStrings);
}

void TGorv2VCLFormuls::SaveToStrings(platform::TStringList& AStrings) const {
  Formuls()->SaveToStrings(AStrings, true, true);
}

formdef::TGorv2FormulDefinition* TGorv2VCLFormuls::FormulDefByID(int32_t ID) const {
  return Formuls()->FormulDefinitionByID(ID);
}

qsizetype TGorv2VCLFormuls::FormulDefCount() const {
  return Formuls()->FormulDefinitionCount();
}

formdef::TGorv2FormulData* TGorv2VCLFormuls::FormulDataByID(const QString& ID) const {
  return Formuls()->FormulDataByID(ID);
}

qsizetype TGorv2VCLFormuls::FormulDataCount() const {
  return Formuls()->FormulDataCount();
}

formdef::TGorv2FormulDefinition* TGorv2VCLFormuls::FormulDefinitionBySymbol(
    const QString& ASymbol, const QString& AVersion) const {
  return Formuls()->FormulDefinitionBySymbol(ASymbol, AVersion);
}

formdef::TGorv2FormulData* TGorv2VCLFormuls::GetFormulData(qsizetype Index) const {
  return Formuls()->FormulData(Index);
}

formdef::TGorv2FormulDefinition* TGorv2VCLFormuls::GetFormulDef(qsizetype Index) const {
  return Formuls()->FormulDefinition(Index);
}

}  // namespace blankor::print
