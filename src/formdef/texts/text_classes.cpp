/*
 * Gives the register one factory each for the label, cell label and memo elements; a further text
 * element class needs its own line here.
 */
#include "formdef/texts/text_classes.h"

#include "formdef/texts/cell_label.h"
#include "formdef/texts/label_element.h"
#include "formdef/texts/memo_element.h"

namespace blankor::formdef {

void RegisterTextElementClasses(TGorv2ClassesRegister& Register) {
  Register.RegisterFactory<TGorv2LabelElement>();
  Register.RegisterFactory<TGorv2CellLabelElement>();
  Register.RegisterFactory<TGorv2MemoElement>();
}

}  // namespace blankor::formdef
