// The save question ("Czy zapisać?"): which of a window's documents are to
// be saved, under which names and into which contexts. The same window asks
// on close, on save, save as a copy, rename and before sending.
#pragma once

#include <cstdint>
#include <functional>

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "shell/viewer/moj_dokument.h"
#include "shell/viewer/viewer_types.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace blankor::dialogs {

// The question's texts for the documents given: how many, and how many of
// them belong to a set of forms.
struct TSaveQueryTexts {
  QString Caption;  // empty: the caption stays as it was
  QString Title;
  QString SaveButton;
  QString NoSaveButton;
  bool NoSaveVisible = false;
  QString CancelButton;
  bool CheckBoxes = true;
};
TSaveQueryTexts SaveQueryTexts(shell::TSaveQueryFormMode mode, int32_t count, int32_t setCount);

// A context button's text for line `index` of `lineCount`, naming `name`.
QString ContextButtonText(int32_t index, int32_t lineCount, const QString& name);

class TSaveQueryForm : public QDialog {
 public:
  explicit TSaveQueryForm(QWidget* owner = nullptr);
  ~TSaveQueryForm() override;

  // The single instance, made on first use; its user frees it.
  static TSaveQueryForm* GetSaveQueryForm(QWidget* ParentForm);
  static TSaveQueryForm* GetSaveQueryFormForWindow(uintptr_t ParentWindowHandle);

  // Every document listed under its user caption, checked except when
  // renaming.
  void SetMojeDokumentyDoZapisu(const shell::TMojeDokumenty& value);
  // The checked documents in list order, each taking the name it was given.
  shell::TMojeDokumenty MojeDokumentyDoZapisu() const;
  shell::TSaveQueryFormMode Mode() const { return FMode; }
  void SetMode(shell::TSaveQueryFormMode value);
  // A comma text of contexts; "*" for all of them, empty for none.
  QString DataArea() const;
  void SetDataArea(const QString& value);
  QWidget* ParentForm() const { return FParent; }
  uintptr_t ParentWindowHandle() const { return FParentWindowHandle; }

  // The context chooser; the program's own unless a caller puts another.
  std::function<bool(QWidget* owner, QString& DataArea, bool AllContexts)> ChooseContextProc;

  // The in-place editor on the current item.
  void EditCurrentItem();

  QLabel* TitleLabel = nullptr;
  QListWidget* ListBox = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QWidget* l_konteksty = nullptr;
  QPushButton* b_kontekst = nullptr;
  QPushButton* b_AddKontekst = nullptr;
  QPushButton* bSave = nullptr;
  QPushButton* bNoSave = nullptr;
  QPushButton* Button2 = nullptr;
  QTimer Timer1;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();
  void UpdateTexts();
  void UpdateSaveButton();
  void ArrangeContextButtons();
  void UpdateContextButtons();
  QString ContextName(const QString& line) const;
  QList<QPushButton*> ContextButtons() const;
  void ContextButtonClick(int32_t line);
  void AddContextClick();
  void ItemChanged(QListWidgetItem* item);
  void ItemRenamed(QListWidgetItem& item, shell::IMojDokument& document);
  void bSaveClick();
  void bNoSaveClick();
  void Timer1Timer();
  shell::IMojDokument* DocumentOf(const QListWidgetItem& item) const;

  shell::TMojeDokumenty FMojeDokumentyDoZapisu;
  shell::TSaveQueryFormMode FMode = shell::TSaveQueryFormMode::sqfm_saveModified;
  QWidget* FParent = nullptr;
  uintptr_t FParentWindowHandle = 0;
  // One line per chosen context; never without a line.
  QStringList FDataArea{QString()};
  QVBoxLayout* FContextsLayout = nullptr;
  // Set while the list is filled, so that no change counts as a rename.
  bool FFilling = false;
  bool FCheckBoxes = true;
};

}  // namespace blankor::dialogs
