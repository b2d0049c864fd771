// Start-up and shut-down of the form definition model and its three class
// registers. The program calls StartFormDefinitionModel once before any
// form-definition text is read and ShutDownFormDefinitionModel once at its end.
#pragma once

#include "formdef/engine/classes_register.h"

namespace blankor::formdef {

// Creates the registers (graphics, data, documents) and fills them with the
// vocabulary. The units of the engine classes bind their factories after it.
void StartFormDefinitionModel();
// Frees the registers in the reverse order; engine objects still alive are
// reported as a failed internal check in a message box.
void ShutDownFormDefinitionModel();
// Between start-up and shut-down.
bool FormDefinitionModelStarted();

// Each is there between start-up and shut-down only (internal check).
TGorv2ClassesRegister& DocumentsRegister();
TGorv2ClassesRegister& GraphicsRegister();
TGorv2ClassesRegister& DataRegister();

}  // namespace blankor::formdef
