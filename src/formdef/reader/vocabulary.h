// The form-definition vocabulary: every element with its engine class and
// every parameter key with its code, kind and names, long name first. The
// misspelt names are those of stored files and stay as they are.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "formdef/engine/classes_register.h"

namespace blankor::formdef {

// The register that governs an element's position: children of the root and
// the parameters of definitions and document data, everything inside
// GRAPHICS, or the field values inside document data.
enum class TVocabularyRegister { Documents, Graphics, Data };

struct TVocabularyKey {
  int32_t code;
  uint16_t type;                             // varEmpty for a value word
  std::array<std::u16string_view, 2> names;  // the second empty for a key of one name
};

struct TVocabularyClass {
  TVocabularyRegister governing;
  std::u16string_view className;
  std::array<std::u16string_view, 2> names;
  bool duplicate;
  // Keys several classes share, registered before the class's own.
  std::span<const TVocabularyKey> sharedKeys;
  std::span<const TVocabularyKey> keys;
};

// In registration order.
std::span<const TVocabularyClass> FormDefinitionVocabulary();

// Registers the vocabulary of one register, without factories.
void RegisterVocabulary(TVocabularyRegister governing, TGorv2ClassesRegister& target);

}  // namespace blankor::formdef
