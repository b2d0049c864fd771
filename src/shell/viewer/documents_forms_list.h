// The program-wide list of open viewer windows, in the order they opened,
// and the window that was activated last.
#pragma once

#include <cstdint>
#include <vector>

namespace blankor::shell {

class TDocumentsForm;

class TDocumentsFormsList {
 public:
  void Add(TDocumentsForm* DocumentsForm) { FList.push_back(DocumentsForm); }
  // The first occurrence; nothing when absent.
  void Remove(TDocumentsForm* DocumentsForm);
  int32_t Count() const { return static_cast<int32_t>(FList.size()); }
  TDocumentsForm* GetItems(int32_t index) const { return FList.at(index); }

 private:
  std::vector<TDocumentsForm*> FList;
};

// Null before the viewer's start-up and after its end.
TDocumentsFormsList* DocumentsFormsList();
void StartDocumentsFormsList();
// Frees every window still open, from the last to the first, then the list.
void FreeDocumentsFormsList();

// Asks every window, first to last, whether it may close (its save
// question, its save); false at the first that keeps its documents.
bool EveryDocumentsFormMayClose();
// Closes every window, first to last, as "Koniec" closes one; stops at the
// first that keeps its documents. The last one's going ends the program;
// with no window open the application quits.
void CloseEveryDocumentsForm();

// Null when no window is open or the last activated one went.
TDocumentsForm* CurrentDocumentsForm();
void SetCurrentDocumentsForm(TDocumentsForm* form);

}  // namespace blankor::shell
