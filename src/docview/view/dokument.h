// One filled-in document on the pages viewer: a form definition joined with
// the data of one document, one page per page drawing, recalculation after
// an edit and the refresh of every open document afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QGraphicsScene>
#include <QMarginsF>
#include <QString>
#include <QTimer>

#include <blankor/intf_ptr.h>

#include "calc/doc/pelvor_interfaces.h"
#include "docview/view/editor_controller.h"
#include "docview/view/page_notes.h"
#include "docview/view/suggestion_words.h"

namespace blankor::docview {

class IGorv5DaneDokumentu;
class IGorv5DefinicjaFormularza;
class TFieldRectangle;
class TFMRysownik;

class TFMDokument {
 public:
  TFMDokument();
  ~TFMDokument();
  TFMDokument(const TFMDokument&) = delete;
  TFMDokument& operator=(const TFMDokument&) = delete;

  IGorv5DefinicjaFormularza* DefFormularza() const { return FDefFormularza.get(); }
  void SetDefFormularza(IGorv5DefinicjaFormularza* Value);
  IGorv5DaneDokumentu* DaneDokumentu() const { return FDaneDokumentu.get(); }
  void SetDaneDokumentu(IGorv5DaneDokumentu* Value);

  void Calculate(calc::IPelvor_DataField* ASenderDataField);
  void TestingErrors();
  void AktualizujTekstyElementow();
  // Every document of the program: texts where the data changed, field
  // colours elsewhere; then no data is marked modified.
  void AktualizujTekstyWDokumentach();
  void UpdateFillRect();

  QString GetShortCaption() const;
  QString GetLongCaption() const;
  void SetShortCaption(const QString& value) { FShortCaption = value; }
  void SetLongCaption(const QString& value) { FLongCaption = value; }
  QString GetUserCaption() const;
  void SetUserCaption(const QString& value);
  bool HelpExists() const;
  QString HelpURL() const;

  // Tells, on the next turn of the loop, that the document's errors changed.
  void StartErrorsChangeTimer();
  bool ErrorsChangePending() const { return FTimerErrorsChange != nullptr; }
  void AddHideError(const QString& IDErr);
  void RemoveHideError(const QString& IDErr);
  bool IsHideError(const QString& errID) const;
  QString HideErrors() const;

  bool IsEditing() const;
  bool StopEditor(bool always);
  // Starts the editor on the field of the symbol (a sub-field through its
  // parent field; a switch group at its first member, or at the edited
  // member with NextToCurrent); false when the document does not show it.
  bool OpenEditor(const QString& FieldSymbol, bool NextToCurrent);
  // The pages asked in order (APrevious: from the last); the search wraps
  // round to the start once after the current overlay.
  TFieldRectangle* GetNextFieldRectangleByDataField(TFieldRectangle* ACurrentFieldRectangle,
                                                    calc::IPelvor_DataField* ADataField,
                                                    bool APrevious);

  int32_t RysownikCount() const { return static_cast<int32_t>(FRysownik.size()); }
  TFMRysownik* GetRysownik(int32_t index) const;

  int32_t LP() const { return FLP; }
  // The same number on every document of the same data.
  void SetLP(int32_t Value);

  bool DetailedErrors() const { return FDetailedErrors; }
  void SetDetailedErrors(bool value) { FDetailedErrors = value; }
  bool Editing() const { return FEditing; }
  void SetEditing(bool Value);
  bool EditingReadOnly() const { return FEditingReadOnly; }
  void SetEditingReadOnly(bool Value);
  bool FieldRectCreating() const { return FFieldRectCreating; }
  void SetFieldRectCreating(bool Value);
  bool FieldRectVisible() const { return FFieldRectVisible; }
  void SetFieldRectVisible(bool Value);
  IUserFontForEditor* FontForEditor() const { return FFontForEditor.get(); }
  void SetFontForEditor(IUserFontForEditor* Value);
  void SetSuggestionWords(const TSuggestionWordsEvents& Value);
  QMarginsF PagesMargins() const { return FPagesMargins; }
  void SetPagesMargins(QMarginsF value) { FPagesMargins = value; }
  // The scene the pages lie on and the controller above them.
  void SetParentControl(QGraphicsScene* scene, IFMEditorController* controller);
  bool ToDelete() const { return FToDelete; }
  void SetToDelete(bool value) { FToDelete = value; }

  // The suggestion words of its pages (page_notes.h).

  std::function<void(TFMDokument*, TFMDokument*, calc::IPelvor_DataField*)> OnAfterCalculate;
  std::function<void(TFMDokument*)> OnErrorsUpdate;
  // An editor asks for the fixed data of the card file.
  std::function<void(TFMDokument*)> OnLoadDaneStale;
  std::function<bool(TFMDokument*)> OnCanStopEditor;
  std::function<void(TFMDokument*)> OnAfterStartEditor;
  std::function<void(TFMDokument*)> OnAfterStopEditor;
  std::function<void(TFMDokument*)> OnChangeEditorValue;
  std::function<void(TFMDokument*)> OnEditorMenuUpdate;

 private:
  void CreatePages();

  IntfPtr<IGorv5DaneDokumentu> FDaneDokumentu;
  IntfPtr<IGorv5DefinicjaFormularza> FDefFormularza;
  bool FDetailedErrors = false;
  bool FEditing = false;
  bool FEditingReadOnly = false;
  bool FFieldRectCreating = false;
  bool FFieldRectVisible = false;
  IntfPtr<IUserFontForEditor> FFontForEditor = DefaultFontForEditor();
  TSuggestionWordsEvents FSuggestionWords;
  QMarginsF FPagesMargins;
  QGraphicsScene* FScene = nullptr;
  IFMEditorController* FParentController = nullptr;
  std::vector<std::unique_ptr<TFMRysownik>> FRysownik;
  QString FShortCaption;
  QString FLongCaption;
  std::unique_ptr<QTimer> FTimerErrorsChange;
  bool FToDelete = false;
  int32_t FLP = 0;
};

// Every document of the program, in creation order.
const std::vector<TFMDokument*>& AllDokuments();

}  // namespace blankor::docview
