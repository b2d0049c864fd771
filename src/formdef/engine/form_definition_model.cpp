/*
 * Holds the three class registers from start-up to shut-down. Start-up creates each register with
 * its vocabulary and then lets the other units bind their classes to it, and the accessors check
 * that a register is there before they hand out a reference. Shut-down first frees the global
 * lists and the registers, then asks which engine objects are still alive and reports them, and
 * last removes the font and footer settings.
 */
#include "formdef/engine/form_definition_model.h"

#include <memory>

#include "core/app/message_boxes.h"
#include "formdef/corrections/field_corrections.h"
#include "formdef/data/field_values.h"
#include "formdef/drawing/logo_font.h"
#include "formdef/drawing/selected_font.h"
#include "formdef/fields/data_field_definitions.h"
#include "formdef/fields/field_definition.h"
#include "formdef/figures/figure_elements.h"
#include "formdef/forms/formul_data.h"
#include "formdef/forms/formul_definition.h"
#include "formdef/forms/registered_formul_files.h"
#include "formdef/graphics/graphic_attributes.h"
#include "formdef/painter/formul_design.h"
#include "formdef/reader/vocabulary.h"
#include "formdef/shapes/field_rectangle.h"
#include "formdef/shapes/simple_elements.h"
#include "formdef/texts/footer_setting.h"
#include "formdef/texts/text_classes.h"
#include "platform/exceptions.h"
#include "platform/message_box.h"

namespace blankor::formdef {
namespace {

constexpr QStringView kUnit = u"UGorv2Classes";

struct TRegisters {
  std::unique_ptr<TGorv2ClassesRegister> graphics;
  std::unique_ptr<TGorv2ClassesRegister> data;
  std::unique_ptr<TGorv2ClassesRegister> documents;
};

// A local static is built at the first call, so use does not depend on the order in which the
// program's global objects are initialised.
TRegisters& Registers() {
  static TRegisters registers;
  return registers;
}

std::unique_ptr<TGorv2ClassesRegister> FilledRegister(TVocabularyRegister governing) {
  auto target = std::make_unique<TGorv2ClassesRegister>();
  RegisterVocabulary(governing, *target);
  return target;
}

// The returned reference is good until ShutDownFormDefinitionModel resets the pointer, so callers
// must not keep it beyond that.
TGorv2ClassesRegister& Started(const std::unique_ptr<TGorv2ClassesRegister>& target) {
  platform::Assert(target != nullptr, kUnit);
  return *target;
}

// The check's own text, place included, shown the way a failed check at
// program end is shown: nothing is left to catch it.
void ReportFailedCheck(const QString& message) {
  // The check fails on purpose, because its exception carries the finished text. Catching it here
  // lets the shut-down go on with the steps after the report.
  try {
    platform::Assert(false, kUnit, message);
  } catch (const platform::EAssertionFailed& failure) {
    core::MessageBoxByIcon(failure.Message(), platform::MB_OK | platform::MB_ICONERROR);
  }
}

}  // namespace

void StartFormDefinitionModel() {
  TRegisters& registers = Registers();
  // A second start without a shut-down stops here, before a register is replaced and references
  // already handed out are left dangling.
  platform::Assert(registers.graphics == nullptr, kUnit);
  registers.graphics = FilledRegister(TVocabularyRegister::Graphics);
  registers.data = FilledRegister(TVocabularyRegister::Data);
  registers.documents = FilledRegister(TVocabularyRegister::Documents);
  RegisterGraphicAttributeClasses(*registers.graphics);
  RegisterFieldDefinitionClasses(*registers.graphics);
  RegisterDataFieldDefinitionClasses(*registers.graphics);
  RegisterFieldValueClasses(*registers.data);
  RegisterFieldCorrectClasses(*registers.graphics);
  RegisterSimpleElementClasses(*registers.graphics);
  RegisterFieldRectangleClass(*registers.graphics);
  RegisterFigureElementClasses(*registers.graphics);
  RegisterTextElementClasses(*registers.graphics);
  registers.documents->RegisterFactory<TGorv2FormulDesign>();
  registers.documents->RegisterFactory<TGorv2FormulDefinition>();
  registers.documents->RegisterFactory<TGorv2FormulData>();
  InstallFontSubstitutions();
}

void ShutDownFormDefinitionModel() {
  FreeGlobalFieldsCorrectList();
  FreeGlobalRegisteredFormulFiles();
  TRegisters& registers = Registers();
  registers.documents.reset();
  registers.data.reset();
  registers.graphics.reset();
  // Asked after the lists and registers are gone, so that nothing they own is taken for a
  // leftover.
  const QString report = LiveEngineObjectsReport();
  if (!report.isEmpty())
    ReportFailedCheck(report);
  RemoveLogoFont();
  ClearFooterSetting();
}

bool FormDefinitionModelStarted() {
  // Graphics is the first register set and the last one reset, so this already answers true while
  // start-up is still creating the other two.
  return Registers().graphics != nullptr;
}

TGorv2ClassesRegister& DocumentsRegister() {
  return Started(Registers().documents);
}

TGorv2ClassesRegister& GraphicsRegister() {
  return Started(Registers().graphics);
}

TGorv2ClassesRegister& DataRegister() {
  return Started(Registers().data);
}

}  // namespace blankor::formdef
