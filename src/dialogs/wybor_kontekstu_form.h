// The context chooser ("Wybór kontekstu"): a subject of the card file that
// documents belong to, all contexts at once, or an employee or contractor
// of a subject; with the card file's login, details, editor and refresh.
#pragma once

#include <QString>

#include <blankor/intf_ptr.h>
#include <blankor/kart_manager_intf.h>

#include "core/ui/list_box_forms.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace blankor::dialogs {

class TWyborKontekstuForm : public core::TKemoLIBListBoxForm {
 public:
  static const QString kAllContextsLine;

  explicit TWyborKontekstuForm(QWidget* owner = nullptr);
  ~TWyborKontekstuForm() override;

  // The name part of the selected row's line, else the one given.
  QString DataArea();
  void SetDataArea(const QString& value);
  void SetKartoteka(IntfPtr<IKarotekaPodmiotowQuickAccess_Intf> value);
  bool CzyWszystkieKonteksty() const { return FCzyWszystkieKonteksty; }
  void SetCzyWszystkieKonteksty(bool value) { FCzyWszystkieKonteksty = value; }
  // The user logged in or out in this window.
  bool LoginChanged() const { return FLoginChanged; }

  // The driver's refresh: with `force` the shared list is rebuilt.
  void RefreshContexts(bool force);
  void UpdateControls();

  // Shows a list given to it, not the shared one.
  void ShowInternal(const QStringList& lines);

  QPushButton* b_Log = nullptr;
  QToolButton* sb_Fields = nullptr;
  QMenu* pm_Kartoteka = nullptr;
  QAction* pm_Log = nullptr;
  QAction* pm_View = nullptr;
  QAction* pm_Edit = nullptr;
  QAction* pm_ListaPrac = nullptr;
  QAction* pm_ListaKontr = nullptr;
  QLabel* pCol1 = nullptr;
  QLabel* pCol2 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void BuildControls();
  // The shared lines with, when asked for, the all-contexts line on top.
  QStringList ContextLines(bool force);
  void SelectCurrentDataArea();
  void TickDefaultAction();
  void LogClick();
  void ViewClick();
  void EditClick();
  void RelatedListClick(int32_t kind);
  void KartManagerEventsNotify(void* sender);
  void LoginNotify(void* sender);
  int NamesColumnWidth() const;

  bool FLoginChanged = false;
  IntfPtr<IKarotekaPodmiotowQuickAccess_Intf> FKartoteka;
  IntfPtr<IKarotekaPodmiotowQuickAccess_IntfV02> FKartotekaV02;
  bool FCzyWszystkieKonteksty = false;
  QString FDataArea;
  QString FOrgCaption;
  bool FModeInternal = false;
};

// Opens the chooser over `owner`; on OK `DataArea` takes the choice: empty
// for none, "*" for all contexts, or an identifier.
bool ChooseContext(QWidget* owner, QString& DataArea, bool AllContexts);

}  // namespace blankor::dialogs
