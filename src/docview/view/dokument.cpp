/*
 * Holds one document's pages and passes settings, data and editor requests on to them. Setting a
 * definition discards the old pages and builds new ones from the settings stored so far; setting
 * data binds the existing pages to it. Calculate recalculates the data, raises OnAfterCalculate
 * and then refreshes all open documents, found through a list that the constructor and destructor
 * maintain. Changes to the hidden errors are reported later, through a one-shot timer.
 */
#include "docview/view/dokument.h"

#include <algorithm>

#include "calc/values/value_interfaces.h"
#include "core/app/guarded_connect.h"
#include "docview/data/document_data.h"
#include "docview/model/form_definition.h"
#include "docview/view/field_rectangle.h"
#include "docview/view/page_navigation.h"
#include "docview/view/rysownik.h"

namespace blankor::docview {
namespace {

// Created on the first call, so it exists before any document registers itself. The pointers do
// not own the documents.
std::vector<TFMDokument*>& DocumentList() {
  static std::vector<TFMDokument*> list;
  return list;
}

}  // namespace

const std::vector<TFMDokument*>& AllDokuments() {
  return DocumentList();
}

TFMDokument::TFMDokument() {
  DocumentList().push_back(this);
}

// Leaves the list first, so a refresh set off while the pages are destroyed no longer reaches this
// document. The pages then go one by one, last first, while the other members still exist. A
// pending errors timer dies with the document and never fires.
TFMDokument::~TFMDokument() {
  std::erase(DocumentList(), this);
  while (!FRysownik.empty())
    FRysownik.pop_back();
}

// The same pointer is ignored. Any other, null included, destroys the present pages, so page
// pointers taken earlier become invalid.
void TFMDokument::SetDefFormularza(IGorv5DefinicjaFormularza* Value) {
  if (Value == FDefFormularza.get())
    return;
  FDefFormularza = Value;
  CreatePages();
}

// The scene, margins and controller reach the pages only here, so they must be set before the
// definition; the other settings are also passed on by their setters.
void TFMDokument::CreatePages() {
  FRysownik.clear();
  if (!FDefFormularza)
    return;
  IGorv5DefinicjaRysunkuFormularza* drawing = FDefFormularza->GetDefinicjaRysunkuFormularza();
  if (drawing == nullptr)
    return;
  for (TGorv5DefinicjaRysunkuStrony* pageDefinition : PageDefinitions(*drawing)) {
    auto page = std::make_unique<TFMRysownik>();
    // A page's drawn shapes change rarely; repaints and scrolls blit them
    // from a device pixmap and only the changed areas are painted again.
    page->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    // QGraphicsScene deletes the items it still holds when it is destroyed, and FRysownik owns
    // them as well, so the pages must be gone before the scene is.
    if (FScene != nullptr)
      FScene->addItem(page.get());
    page->SetFontForEditor(FFontForEditor.get());
    page->SuggestionWords = FSuggestionWords;
    page->SetMargins(FPagesMargins);
    page->SetDokument(this);
    page->SetFieldRectCreating(FFieldRectCreating);
    page->SetFieldRectVisible(FFieldRectVisible);
    page->SetParentControl(FParentController);
    // These lambdas look up the document's handler at the time of the call, so handlers may be set
    // or replaced after the pages exist. Without OnCanStopEditor the answer is yes.
    page->OnCanStopEditor = [this](TFMRysownik*) {
      return !OnCanStopEditor || OnCanStopEditor(this);
    };
    page->OnAfterStartEditor = [this](TFMRysownik*) {
      if (OnAfterStartEditor)
        OnAfterStartEditor(this);
    };
    page->OnAfterStopEditor = [this](TFMRysownik*) {
      if (OnAfterStopEditor)
        OnAfterStopEditor(this);
    };
    page->OnChangeEditorValue = [this](TFMRysownik*) {
      if (OnChangeEditorValue)
        OnChangeEditorValue(this);
    };
    page->OnEditorMenuUpdate = [this](TFMRysownik*) {
      if (OnEditorMenuUpdate)
        OnEditorMenuUpdate(this);
    };
    page->SetDefinicjaRysunku(pageDefinition);
    page->SetEditing(FEditing);
    page->SetEditingReadOnly(FEditingReadOnly);
    FRysownik.push_back(std::move(page));
  }
}

void TFMDokument::SetDaneDokumentu(IGorv5DaneDokumentu* Value) {
  if (Value == FDaneDokumentu.get())
    return;
  FDaneDokumentu = Value;
  for (const std::unique_ptr<TFMRysownik>& page : FRysownik) {
    // Binding precedes the text update so that the texts are made with the new data.
    page->BindFieldRectangles();
    page->AktualizujTekstyElementow(false);
  }
}

void TFMDokument::Calculate(calc::IPelvor_DataField* ASenderDataField) {
  if (FDaneDokumentu)
    FDaneDokumentu->Calculate(ASenderDataField, false, FDetailedErrors, false, false);
  // Raised between recalculation and refresh, so data changed by the handler can still show in the
  // same refresh. Both steps happen even without data.
  if (OnAfterCalculate)
    OnAfterCalculate(this, this, ASenderDataField);
  AktualizujTekstyWDokumentach();
}

// Recalculates with no sender and the second argument true, but raises no event and refreshes
// nothing.
void TFMDokument::TestingErrors() {
  if (FDaneDokumentu)
    FDaneDokumentu->Calculate(nullptr, true, FDetailedErrors, false, false);
}

void TFMDokument::AktualizujTekstyElementow() {
  for (const std::unique_ptr<TFMRysownik>& page : FRysownik)
    page->AktualizujTekstyElementow(false);
}

void TFMDokument::UpdateFillRect() {
  for (const std::unique_ptr<TFMRysownik>& page : FRysownik)
    page->UpdateFillRect();
}

void TFMDokument::AktualizujTekstyWDokumentach() {
  // A copy, so a document created during the refresh does not invalidate the iteration.
  const std::vector<TFMDokument*> documents = DocumentList();
  for (TFMDokument* document : documents) {
    IGorv5DaneDokumentu* data = document->DaneDokumentu();
    if (data == nullptr)
      continue;
    if (data->GetModifiedFlag())
      document->AktualizujTekstyElementow();
    else
      document->UpdateFillRect();
  }
  // The flags are cleared in a second pass because documents can share data. If A and B share
  // modified data and A's turn cleared the flag, B would only get its fill colours updated and
  // keep old texts.
  for (TFMDokument* document : documents)
    if (IGorv5DaneDokumentu* data = document->DaneDokumentu())
      data->SetModifiedFlag(false);
}

// An empty caption counts as not set, so setting an empty string brings back the form's own.
QString TFMDokument::GetShortCaption() const {
  if (!FShortCaption.isEmpty())
    return FShortCaption;
  return FDefFormularza ? FDefFormularza->GetShortCaption() : QString();
}

QString TFMDokument::GetLongCaption() const {
  if (!FLongCaption.isEmpty())
    return FLongCaption;
  return FDefFormularza ? FDefFormularza->GetCaption() : QString();
}

QString TFMDokument::GetUserCaption() const {
  return FDaneDokumentu ? FDaneDokumentu->GetUserCaption() : QString();
}

void TFMDokument::SetUserCaption(const QString& value) {
  if (FDaneDokumentu)
    FDaneDokumentu->SetUserCaption(value);
}

bool TFMDokument::HelpExists() const {
  return FDefFormularza && FDefFormularza->HelpExists();
}

QString TFMDokument::HelpURL() const {
  return FDefFormularza ? FDefFormularza->GetHelpURL() : QString();
}

void TFMDokument::AddHideError(const QString& IDErr) {
  if (FDaneDokumentu)
    FDaneDokumentu->AddHideError(IDErr);
  StartErrorsChangeTimer();
}

void TFMDokument::RemoveHideError(const QString& IDErr) {
  if (FDaneDokumentu)
    FDaneDokumentu->RemoveHideError(IDErr);
  StartErrorsChangeTimer();
}

bool TFMDokument::IsHideError(const QString& errID) const {
  return FDaneDokumentu && FDaneDokumentu->IsHideError(errID);
}

QString TFMDokument::HideErrors() const {
  return FDaneDokumentu ? FDaneDokumentu->GetHideErrorList(false) : QString();
}

// Starting a running QTimer restarts it, so three hidden errors added in a row lead to one
// OnErrorsUpdate, not three.
void TFMDokument::StartErrorsChangeTimer() {
  if (!FTimerErrorsChange) {
    FTimerErrorsChange = std::make_unique<QTimer>();
    FTimerErrorsChange->setSingleShot(true);
    FTimerErrorsChange->setInterval(1);
    core::GuardedConnect(FTimerErrorsChange.get(), &QTimer::timeout, [this] {
      // The timer is inside its own signal, so it may only be deleted later. Releasing it before
      // the handler runs makes ErrorsChangePending false by then and lets the handler start a new
      // timer.
      FTimerErrorsChange.release()->deleteLater();
      if (OnErrorsUpdate)
        OnErrorsUpdate(this);
    });
  }
  FTimerErrorsChange->start();
}

bool TFMDokument::IsEditing() const {
  return std::any_of(FRysownik.begin(), FRysownik.end(),
                     [](const auto& page) { return page->IsEditing(); });
}

// Only the first page found editing is asked, as at most one editor is open; its answer is
// returned. With no editor open the result is true.
bool TFMDokument::StopEditor(bool always) {
  for (const std::unique_ptr<TFMRysownik>& page : FRysownik)
    if (page->IsEditing())
      return page->StopEditor(always);
  return true;
}

// Works in three steps: choose the target field that can carry an editor, find its rectangle and
// start the editor there, then for a sub-field go on to its own rectangle.
bool TFMDokument::OpenEditor(const QString& FieldSymbol, bool NextToCurrent) {
  if (FieldSymbol.isEmpty() || !FDaneDokumentu)
    return false;
  const IntfPtr<calc::IPelvor_DataField> requested = FDaneDokumentu->DataFieldBySymbol(FieldSymbol);
  if (!requested)
    return false;
  TFieldRectangle* current = nullptr;
  if (NextToCurrent)
    for (const std::unique_ptr<TFMRysownik>& page : FRysownik)
      if (IMainFieldEditor* editor = page->GetFieldEditor()) {
        current = AsFieldRectangle(editor->Fieldrectangle());
        break;
      }
  IntfPtr<calc::IPelvor_DataField> target = requested;
  const IntfPtr<calc::IPelvor_Value> value = requested->GetFieldValue();
  if (value && value->ValueType() == calc::TPelvor_ValueType::vt_Bits) {
    const IntfPtr<calc::IPelvor_BitsValue> group = value.Query<calc::IPelvor_BitsValue>();
    if (!group || group->CountBits() == 0)
      return false;
    // For a group of members a, b and c the target is a. If b is being edited and NextToCurrent is
    // set, both have the same parent field and the target stays b.
    target = group->GetBit(0);
    calc::IPelvor_DataField* edited = current != nullptr ? current->DataField() : nullptr;
    if (edited != nullptr && target && edited->ParentField() &&
        edited->ParentField().get() == target->ParentField().get())
      target = edited;
  } else if (const IntfPtr<calc::IPelvor_DataField> parent = requested->ParentField()) {
    // Remembering the parent as target is also what marks the sub-field case in the check further
    // down.
    target = parent;
  }
  if (!target)
    return false;
  TFieldRectangle* rectangle = GetNextFieldRectangleByDataField(current, target.get(), false);
  if (rectangle == nullptr)
    rectangle = GetNextFieldRectangleByDataField(nullptr, target.get(), false);
  TFMRysownik* page = rectangle != nullptr ? rectangle->Rysownik() : nullptr;
  if (page == nullptr || !page->StartEditor(rectangle, false, false))
    return false;
  // A sub-field is opened through its field, then in the field's frame.
  if (requested->ParentField().get() != target.get())
    return true;
  // Reached only for a sub-field, with its parent's editor already open. That is why a missing
  // rectangle for the sub-field itself still counts as success.
  page->RamkaPodpolTimer();
  TFieldRectangle* own = page->GetNextFieldRectangleByDataField(rectangle, requested.get(), false);
  return own == nullptr || own->Rysownik()->StartEditor(own, false, false);
}

TFieldRectangle* TFMDokument::GetNextFieldRectangleByDataField(
    TFieldRectangle* ACurrentFieldRectangle, calc::IPelvor_DataField* ADataField, bool APrevious) {
  const auto pageAt = [this](int32_t index) { return FRysownik[index].get(); };
  const auto search = [&](TFieldRectangle* current) {
    return NextFieldRectangleOnPages(RysownikCount(), pageAt, current, ADataField, APrevious);
  };
  TFieldRectangle* found = search(ACurrentFieldRectangle);
  // The second search starts from the beginning and can come back to the current rectangle.
  // Without a current one it would only repeat the first.
  if (found == nullptr && ACurrentFieldRectangle != nullptr)
    found = search(nullptr);
  return found;
}

TFMRysownik* TFMDokument::GetRysownik(int32_t index) const {
  return index >= 0 && index < RysownikCount() ? FRysownik[index].get() : nullptr;
}

void TFMDokument::SetLP(int32_t Value) {
  // Set here as well as in the loop, because the loop skips documents without data. Without its
  // null check, two documents lacking data would compare equal and share a number.
  FLP = Value;
  for (TFMDokument* document : DocumentList())
    if (document->FDaneDokumentu && document->FDaneDokumentu == FDaneDokumentu)
      document->FLP = Value;
}

// Like the setters below, stores the value for pages built later and hands it to the present ones.
void TFMDokument::SetEditing(bool Value) {
  FEditing = Value;
  for (const std::unique_ptr<TFMRysownik>& page : FRysownik)
    page->SetEditing(Value);
}

void TFMDokument::SetEditingReadOnly(bool Value) {
  FEditingReadOnly = Value;
  for (const std::unique_ptr<TFMRysownik>& page : FRysownik)
    page->SetEditingReadOnly(Value);
}

void TFMDokument::SetFieldRectCreating(bool Value) {
  FFieldRectCreating = Value;
  for (const std::unique_ptr<TFMRysownik>& page : FRysownik)
    page->SetFieldRectCreating(Value);
}

void TFMDokument::SetFieldRectVisible(bool Value) {
  FFieldRectVisible = Value;
  for (const std::unique_ptr<TFMRysownik>& page : FRysownik)
    page->SetFieldRectVisible(Value);
}

void TFMDokument::SetFontForEditor(IUserFontForEditor* Value) {
  FFontForEditor = Value;
  for (const std::unique_ptr<TFMRysownik>& page : FRysownik)
    page->SetFontForEditor(Value);
}

void TFMDokument::SetSuggestionWords(const TSuggestionWordsEvents& Value) {
  FSuggestionWords = Value;
  for (const std::unique_ptr<TFMRysownik>& page : FRysownik)
    page->SuggestionWords = Value;
}

// Only stores the pointers; pages that already exist stay in their scene and keep their
// controller.
void TFMDokument::SetParentControl(QGraphicsScene* scene, IFMEditorController* controller) {
  FScene = scene;
  FParentController = controller;
}

}  // namespace blankor::docview
