#include "shell/viewer/documents_forms_list.h"

#include <algorithm>
#include <memory>

#include <QCoreApplication>
#include <QPointer>

#include "shell/viewer/documents_form.h"

namespace blankor::shell {
namespace {

std::unique_ptr<TDocumentsFormsList>& List() {
  static std::unique_ptr<TDocumentsFormsList> list;
  return list;
}

TDocumentsForm*& Current() {
  static TDocumentsForm* current = nullptr;
  return current;
}

}  // namespace

void TDocumentsFormsList::Remove(TDocumentsForm* DocumentsForm) {
  const auto found = std::find(FList.begin(), FList.end(), DocumentsForm);
  if (found != FList.end())
    FList.erase(found);
}

bool EveryDocumentsFormMayClose() {
  // A window may go while another is asked: the list is taken as it stands.
  std::vector<TDocumentsForm*> windows;
  if (const TDocumentsFormsList* list = List().get())
    for (int32_t i = 0; i < list->Count(); ++i)
      windows.push_back(list->GetItems(i));
  return std::all_of(windows.begin(), windows.end(),
                     [](TDocumentsForm* window) { return window->CloseQuery(); });
}

void CloseEveryDocumentsForm() {
  // Each window is deleted later, maybe while the next one asks.
  std::vector<QPointer<TDocumentsForm>> windows;
  if (const TDocumentsFormsList* list = List().get())
    for (int32_t i = 0; i < list->Count(); ++i)
      windows.emplace_back(list->GetItems(i));
  if (windows.empty()) {
    QCoreApplication::quit();
    return;
  }
  for (const QPointer<TDocumentsForm>& window : windows)
    if (window && !window->close())
      return;
}

TDocumentsFormsList* DocumentsFormsList() {
  return List().get();
}

void StartDocumentsFormsList() {
  if (!List())
    List() = std::make_unique<TDocumentsFormsList>();
}

void FreeDocumentsFormsList() {
  if (!List())
    return;
  // A window leaves the list as it goes.
  while (List()->Count() > 0)
    delete List()->GetItems(List()->Count() - 1);
  List().reset();
}

TDocumentsForm* CurrentDocumentsForm() {
  return Current();
}

void SetCurrentDocumentsForm(TDocumentsForm* form) {
  Current() = form;
}

}  // namespace blankor::shell
