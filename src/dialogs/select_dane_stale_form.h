// The fixed-data chooser ("Pobieranie danych do formularzy"): which open
// documents and which of their fields take card-file data, the values that
// would come, the context, and the card file's per-form settings: its
// sections with their fields (select_dane_stale_sections.cpp) and each
// section's data source and parameters (select_dane_stale_properties.cpp).
// Every change goes to the card file at once; the lists mirror its answers.
// The window copies nothing: the opener takes SelectedFields.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QDialog>
#include <QString>

#include <blankor/intf_ptr.h>
#include <blankor/kart_manager_intf.h>

#include "calc/doc/pelvor_interfaces.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTableWidget;
class QToolButton;
class QWidget;

namespace blankor::dialogs {

struct TRSelectDaneStale_Dokumenty {
  IntfPtr<calc::IPelvor_Doc> doc;
  QString FormSymbol;
  QString Caption;
  bool Check = false;
};
using TSelectDaneStale_Dokumenty = std::vector<TRSelectDaneStale_Dokumenty>;

struct TRSelectedFields {
  IntfPtr<calc::IPelvor_Doc> doc;
  QString FormSymbol;
  IntfPtr<calc::IPelvor_DataField> DataField;
};
using TSelectedFields = std::vector<TRSelectedFields>;

class TSelectDaneStale_Form : public QDialog {
 public:
  using TNotifyEvent = std::function<void(QObject* Sender)>;

  struct TRSectionList {
    int32_t DokumentyIndex = -1;
    QString SectionID;
    QString SectionName;
  };
  class TSectionList : public std::vector<TRSectionList> {
   public:
    // The first entry of that document with exactly that ID, else -1.
    int32_t IndexOf(const QString& SectionID, int32_t DocIndex) const;
  };
  struct TRFieldList {
    int32_t DokumentyIndex = -1;
    QString SectionID;
    IntfPtr<calc::IPelvor_DataField> DataField;
    bool Check = false;
  };

  explicit TSelectDaneStale_Form(QWidget* owner = nullptr);
  ~TSelectDaneStale_Form() override;

  // Set by the opener, in this order, before exec().
  void SetOnChangeDataArea(TNotifyEvent Event) { FOnChangeDataArea = std::move(Event); }
  void SetKartotekaPodmiotow(IntfPtr<IKarotekaPodmiotowQuickAccess_Intf> Value);
  IntfPtr<IKarotekaPodmiotowQuickAccess_Intf> KartotekaPodmiotow() const {
    return FKartotekaPodmiotow;
  }
  void SetDataArea(const QString& Value);
  QString DataArea() const { return FDataArea; }
  // The window works on the opener's array: the ticks reach it.
  void SetDokumenty(TSelectDaneStale_Dokumenty* Value) { FDokumenty = Value; }
  void SetSelectedDoc(IntfPtr<calc::IPelvor_Doc> Value) { FSelectedDoc = std::move(Value); }
  IntfPtr<calc::IPelvor_Doc> SelectedDoc() const { return FSelectedDoc; }
  void SetSelectedField(IntfPtr<calc::IPelvor_DataField> Value) {
    FSelectedField = std::move(Value);
  }
  void SetSelectedSection(IntfPtr<calc::IPelvor_DataLinkSection> Value);
  void SetDataIn(IntfPtr<IKartotekaPodmiotowQAInData> Value) { FDataIn = std::move(Value); }
  IntfPtr<IKartotekaPodmiotowQAInData> DataIn() const { return FDataIn; }

  // The chosen fields of ticked documents, in list order.
  TSelectedFields SelectedFields() const;
  IntfPtr<IKarotekaPodmiotowCurrentData_Intf> GetCurrentData();
  bool Modified() const { return FModified; }
  uint16_t Capabilities() const;

  const TSectionList& SectionList() const { return FSectionList; }
  const std::vector<TRFieldList>& FieldList() const { return FFieldList; }
  int32_t CurrentDocIndex() const;

  // The card file's context chooser result applied: settings not stored
  // are dropped and everything reloads.
  void ChangeContext(const QString& Context);

  QPushButton* b_Kontekst = nullptr;
  QLabel* l_Form = nullptr;
  QListWidget* clb_form = nullptr;
  QLabel* l_Sections = nullptr;
  QToolButton* sb_Sections = nullptr;
  QListWidget* clb_Sections = nullptr;
  QCheckBox* cb_Fields = nullptr;
  QToolButton* sb_Fields = nullptr;
  QListWidget* clb_fields = nullptr;
  QLabel* l_Dane = nullptr;
  QListWidget* lb_Dane = nullptr;
  QPushButton* b_SectionParams = nullptr;
  QCheckBox* cb_SectionParams = nullptr;
  QPushButton* b_FieldsParams = nullptr;
  QSplitter* p_mid = nullptr;
  QWidget* p_Sekcja = nullptr;
  QPushButton* b_KontekstZrodla = nullptr;
  QComboBox* cb_ZrodloDanych = nullptr;
  QComboBox* cb_TypDanych = nullptr;
  QLabel* Label6 = nullptr;
  QTableWidget* g_Params = nullptr;
  QLabel* Label7 = nullptr;
  QPlainTextEdit* e_Opis = nullptr;
  QPushButton* bOK = nullptr;
  QToolButton* sb_Menu = nullptr;
  QPushButton* bCancel = nullptr;
  QPushButton* b_DefaultSetup = nullptr;
  QPushButton* b_UserSetup = nullptr;

  QMenu* pm_Fields = nullptr;
  QAction* pm_sel = nullptr;
  QAction* pm_Clear = nullptr;
  QAction* pm_DolaczDoSekcji = nullptr;
  QAction* pm_UsunZSekcji = nullptr;
  QAction* pm_SelAll = nullptr;
  QAction* pm_ClearAll = nullptr;
  QAction* pm_AllFields = nullptr;
  QMenu* pm_Sections = nullptr;
  QAction* pmDodajSekcje = nullptr;
  QAction* pmUsunSekcje = nullptr;
  QAction* pmAddFieldsToSection = nullptr;
  QAction* pmRemoveFieldsFromSection = nullptr;
  QMenu* pm_OK = nullptr;
  QAction* pm_OK_tylkoRaz = nullptr;
  QAction* pm_OK_DataArea = nullptr;
  QAction* pm_OK_All = nullptr;
  QAction* pm_RestoreDefaultSetup = nullptr;
  QAction* pm_RestoreUserSetup = nullptr;
  QAction* pm_Import = nullptr;
  QAction* pm_Export = nullptr;

  // The popups' enabling, run before they open.
  void pm_OKPopup();
  void pm_SectionsPopup();
  void pm_FieldsPopup();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void reject() override;

 private:
  void BuildControls();
  void BuildPropertiesPanel(QWidget& panel);
  void BuildMenus();
  void RestoreGeometry();
  void RestoreSplitters();
  void RememberGeometry() const;
  bool GridHasFocus() const;
  IntfPtr<calc::IPelvor_Doc> CurrentDoc() const;
  QString CurrentFormSymbol() const;
  static int32_t RowObject(const QListWidgetItem* item);
  static bool IsOutside(const QString& SectionID) { return SectionID.startsWith(u'X'); }
  static const char16_t* W(const QString& text) {
    return reinterpret_cast<const char16_t*>(text.utf16());
  }
  // The card file's caption of the context when asked and it gives one,
  // else the shared contexts list's; tabs as two blanks.
  static QString CaptionOf(const QString& Context, bool AskCardFile);
  void MatchSelection(const QListWidget& from, QListWidget& to);

  // Loading and the lists.
  void LoadSectionsAndFields();
  void FillFormsList();
  void FillSectionsList();
  void FillFieldsList();
  void FillDataList();
  void UpdateFieldsCheckBox();
  void ReloadAll();

  // Keeping the lists in step.
  QListWidgetItem* SectionRowOf(const QString& SectionID);
  void ShowFieldChecks();
  void FieldChecksToSections();
  void SectionChecksToFields();
  void SetFieldChecks(bool All, bool Value);
  void FieldSelectionToData();
  void DataSelectionToFields();
  void SectionSelectionToFields();
  void FieldSelectionToSections();

  // Events.
  void clb_formClick();
  void clb_formClickCheck(QListWidgetItem* item);
  void clb_SectionsClick();
  void clb_SectionsClickCheck();
  void clb_fieldsClick();
  void clb_fieldsClickCheck(QListWidgetItem* item);
  void lb_DaneClick();
  void cb_FieldsClick();
  void cb_AllFieldsClick();
  void b_KontekstClick();
  void ReapplyContext();
  void pm_OK_DataAreaClick();
  void pm_OK_AllClick();
  void RestoreSetup(bool Default);
  void pm_ImportClick();
  void pm_ExportClick();
  void bOKClick();
  void KartManagerEventsNotify(void* sender);
  void PopupAt(QMenu& menu, void (TSelectDaneStale_Form::*prepare)());

  // Section properties.
  void PreparePropertiesPanel();
  void LoadSectionProperties();
  void UpdateEnabled();
  QString GetGridText() const;
  void SaveSectionParams();
  void ShowSourceDataArea(const QString& Value);
  void ShowDataSourceCode(int32_t n);
  int32_t ListsToDataSourceCode() const;
  void b_KontekstZrodlaClick();
  void cb_ZrodloDanychClick();
  void b_FieldsParamsClick();
  void cb_SectionParamsClick();
  void g_ParamsChanged();
  void g_ParamsSelectCell(int row, int column, int previousRow, int previousColumn);
  // Tab from the value column, Shift+Tab from the name column: the focus
  // leaves the grid; false when the move stays in it.
  bool g_ParamsLeave(bool Forward);
  void e_OpisChange();
  void WidenValueColumn();
  std::vector<IntfPtr<IKartotekaSectionParams>> SelectedSectionParams();
  void PostSourceContextQuestion();

  // Editing sections.
  QStringList GetFieldsForChoice(std::vector<int32_t>& Objects, bool InSections,
                                 bool Outside) const;
  void AfterFieldsMoved();
  void pmDodajSekcjeClick();
  void pmUsunSekcjeClick();
  void pmAddFieldsToSectionClick();
  void pmRemoveFieldsFromSectionClick();
  void pm_DolaczDoSekcjiClick();
  void pm_UsunZSekcjiClick();

  TSelectDaneStale_Dokumenty FNoDocuments;
  TSelectDaneStale_Dokumenty* FDokumenty = &FNoDocuments;
  IntfPtr<calc::IPelvor_DataField> FSelectedField;
  IntfPtr<calc::IPelvor_Doc> FSelectedDoc;
  IntfPtr<calc::IPelvor_DataLinkSection> FSelectedSection;
  IntfPtr<IKarotekaPodmiotowQuickAccess_Intf> FKartotekaPodmiotow;
  TSectionList FSectionList;
  std::vector<TRFieldList> FFieldList;
  IntfPtr<IKarotekaPodmiotowCurrentData_Intf> FCurrentData;
  TNotifyEvent FOnChangeDataArea;
  QString FDataArea;
  IntfPtr<IKartotekaPodmiotowQAInData> FDataIn;
  QString FSourceDataArea;
  QString FLastGridText;
  bool FSaveParamsLock = false;
  bool FModified = false;
  // Check handlers are detached while the lists are filled.
  bool FFilling = false;
  int FDesignMinHeight = 0;
  // The forms list, the lists' columns and the properties panel.
  QSplitter* FPanels = nullptr;
};

// The chooser while it exists, else null: there is one at a time.
TSelectDaneStale_Form* SelectDaneStale_Form();

}  // namespace blankor::dialogs
