// Binds the text element classes of the vocabulary to their constructors.
#pragma once

#include "formdef/engine/classes_register.h"

namespace blankor::formdef {

void RegisterTextElementClasses(TGorv2ClassesRegister& Register);

}  // namespace blankor::formdef
