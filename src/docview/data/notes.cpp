/*
 * Keeps notes in a list that tolerates indexes outside it: reading there gives null and deleting
 * does nothing, while adding returns the position of the new last note.
 */
#include "docview/data/notes.h"

namespace blankor::docview {

void TGorv5Note::SetText(const QString& Value) {
  FText = Value;
  FModified = false;
}

IntfPtr<IGorv5Note> TGorv5NotesList::Get(int32_t Index) {
  if (Index < 0 || Index >= FItems.size())
    return nullptr;
  return FItems[Index];
}

int32_t TGorv5NotesList::Add(IGorv5Note* Item) {
  FItems.append(Item);
  return static_cast<int32_t>(FItems.size() - 1);
}

void TGorv5NotesList::Delete(int32_t Index) {
  if (Index >= 0 && Index < FItems.size())
    FItems.removeAt(Index);
}

}  // namespace blankor::docview
