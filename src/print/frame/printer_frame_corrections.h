// The printer frame's field corrections: the list of the correction sets of
// the form in view, the corrections menu and its main-menu twin, the choice
// of a form for them, making, editing and deleting the user's sets in the
// host's editor window, and the states of these commands.
#pragma once

#include <functional>

#include <QObject>
#include <QString>

#include "print/profiles/user_fields_corrects.h"

class QAction;
class QComboBox;
class QDialog;
class QLabel;
class QMenu;
class QToolButton;
class QWidget;

namespace blankor::formdef {
class TGorv2CustomFieldsCorrect;
class TGorv2FormulData;
class TGorv2FormulDefinition;
class TGorv2FormulDesign;
}  // namespace blankor::formdef

namespace blankor::print {

class TGorv2VCLCustomFieldsCorrectFrame;
class TGorv2VCLCustomPrinterFrame;

// The host makes the editor window holding a corrections frame and answers
// both; without either the correction commands do nothing.
using TGorv2GetFieldsCorrectEditorFrameEvent = std::function<void(
    QObject* Sender, TGorv2VCLCustomFieldsCorrectFrame*& AFrame, QDialog*& AForm)>;

class TPrinterFrameCorrections : public QObject {
 public:
  explicit TPrinterFrameCorrections(TGorv2VCLCustomPrinterFrame& Frame);
  ~TPrinterFrameCorrections() override;

  // The label, the list and its menu button, for the frame's layout.
  QWidget* Panel() const { return FPanel; }
  // Adds "Korekta pól" with the main-menu twins of the popup's items.
  void AddMainMenu(QMenu& Parent);

  // Replaces the sets loaded before with those stored for the frame's
  // definitions; a damaged stored text is reported and skipped.
  void LoadUserFieldsCorrect();
  void ClearLoadedUserFieldsCorrect();
  const TUserFieldsCorrects& LoadedUserFieldsCorrect() const { return FLoaded; }
  void Updatecb_CorrectFieldList();
  // Run by the frame's refresh.
  void UpdateCommandStates();

  // The document the list and the commands are for: the current one, or
  // with all documents shown the first when all share one design.
  formdef::TGorv2FormulData* ReferenceDocument() const;

  void CorrectFieldListChosen(int Item);
  void NewCorrection(bool FromChosen);
  void EditCorrection();
  void FieldsCorrectSaved(TGorv2VCLCustomFieldsCorrectFrame* Sender);
  void DeleteCorrection(const QString& ID);
  // A new definition loaded from the frame's definition text of that
  // symbol and version, which must exist.
  formdef::TGorv2FormulDefinition* GetDefinitionForEditor(const QString& Symbol,
                                                          const QString& Version) const;
  // Set when the list was chosen without a form in view, so that choosing
  // a form goes on to the list.
  bool MialBycWyborKorekty = false;

  QComboBox* cb_CorrectFieldList = nullptr;
  QToolButton* b_CorrectFieldListMenu = nullptr;
  QMenu* CorrectFieldListMenu = nullptr;
  QAction* m_FieldCorrectSelect = nullptr;
  QMenu* m_FieldCorrectInfo1 = nullptr;
  QAction* m_FieldCorrectNew = nullptr;
  QAction* m_FieldCorrectDuplicate = nullptr;
  QAction* m_FieldCorrectEdit = nullptr;
  QMenu* m_FieldCorrectDelete = nullptr;
  QMenu* m_CorrectFields = nullptr;
  QMenu* m2_FieldCorrectInfo1 = nullptr;
  QAction* m2_FieldCorrectNew = nullptr;
  QAction* m2_FieldCorrectDuplicate = nullptr;
  QAction* m2_FieldCorrectEdit = nullptr;
  QMenu* m2_FieldCorrectDelete = nullptr;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void BuildPanel();
  void BuildPopup();
  // The items both menus have; the form choice of the popup goes on.
  void AddItems(QMenu& Menu, QMenu*& Info, QAction*& New, QAction*& Duplicate, QAction*& Edit,
                QMenu*& Delete, bool Popup);
  void FillFormChoice(QMenu& Menu, bool Popup);
  void FillDeleteMenu(QMenu& Menu);
  void FormChosen(int Tab, bool Popup);
  void PopupCorrectFieldListMenu();
  void PostPopupCorrectFieldListMenu();
  void DropDownCorrectFieldList();

  formdef::TGorv2FormulDesign* ReferenceDesign() const;
  QString CorrectionOf(formdef::TGorv2FormulData& Document) const;
  // Every document of that document's form takes the set.
  void ApplyCorrection(formdef::TGorv2FormulData& Document, const QString& ID);
  void ShowCorrections();
  // Gives the set to the host's editor over the document's empty data.
  void RunEditor(formdef::TGorv2FormulData& Document, formdef::TGorv2CustomFieldsCorrect* Set);

  TGorv2VCLCustomPrinterFrame& FFrame;
  TUserFieldsCorrects FLoaded;
  QWidget* FPanel = nullptr;
};

}  // namespace blankor::print
