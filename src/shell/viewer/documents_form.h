// TDocumentsForm: the window in which the user fills in forms. It holds the
// documents of one working set with their pages viewers, opens the store
// and the profiles at its first initialisation, keeps the calculation and
// fixed-data queues, copies documents to and from the store and, on every
// activation, takes over what other windows saved meanwhile. The main
// window derives it and fills the operations left empty here.
//
// Its work is spread over several files, one per area:
//   documents_form.cpp            structure, life cycle, timers, parameters
//   documents_form_documents.cpp  the document set, lookups and queues
//   documents_form_data_doc.cpp   transfer to and from the store, change check
//   documents_form_data_string.cpp  the document data string
//   documents_form_new_formuls.cpp  opening forms by symbol
//   documents_form_saving.cpp     closing, saving, save as and rename
//   documents_form_document_commands.cpp  open commands, notes, fixed data,
//                                 the attach and detach flows' timer
//   documents_form_app_params.cpp  the program parameters command
//   documents_form_send.cpp       sending to e-Deklaracje and the sending queue
//   documents_form_undo.cpp       undo snapshots
//   documents_form_tabs.cpp       tabs, pages viewers, captions, close commands
//   documents_form_errors.cpp     error strip, error list, quick info
//   documents_form_zoom.cpp       zoom, controls scale, layout, go-to page, keys
//   documents_form_tool_bars.cpp  the pop-up tool bars and the find tree
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <QFont>
#include <QMainWindow>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <blankor/intf_ptr.h>

#include "calc/doc/pelvor_interfaces.h"
#include "catalogue/forms_xjq_man_intf.h"
#include "dialogs/attachments_list.h"
#include "docview/data/document_data.h"
#include "docview/model/form_definition.h"
#include "docview/view/suggestion_words.h"
#include "platform/date_time.h"
#include "shell/login_manager.h"
#include "shell/viewer/edeklaracje_send.h"
#include "shell/viewer/main_tab_item.h"
#include "shell/viewer/moj_dokument.h"
#include "shell/viewer/viewer_types.h"
#include "store/pelvor_db_intf.h"

class QCheckBox;
class QFrame;
class QHBoxLayout;
class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTabBar;
class QUrl;
class QToolBar;
class QToolButton;

namespace blankor::core {
class TKemoLibTreeNode;
class TMemIniText;
}  // namespace blankor::core

namespace blankor::dialogs {
class TImportClipboardForm;
}

namespace blankor::docview {
class TFMDokument;
class TFMErrorBox;
class TFMPagesViewer;
class TFMRysownik;
}  // namespace blankor::docview

namespace blankor::shell {

class TSendQueue;
class TAppEvents;
class TFindToolBar;
class TUndoManagerForForms;
struct TViewerMenus;
class IImportFormsDatas;

class TDocumentsForm : public QMainWindow {
 public:
  explicit TDocumentsForm(QWidget* parent = nullptr);
  ~TDocumentsForm() override;

  // Creates and registers a window of the class `make` gives, armed to
  // initialise itself; null when making it failed.
  using TWindowClass = std::function<TDocumentsForm*()>;
  static TDocumentsForm* NewWindow(const TWindowClass& make, bool Show);
  virtual TDocumentsForm* NewWindow_(const TWindowClass& make, bool Show) {
    return NewWindow(make, Show);
  }

  // First initialisation: opens the store and the profiles. With Defer only
  // the start timer is armed; once done, a later call only opens the files
  // queued meanwhile.
  virtual void FormInitialize(bool Show, bool Defer, bool LoadWindowParamsToo);
  bool FormInitialized() const { return FFormInitialized; }
  // Files to open; before the initialisation they wait for its end.
  void QueueFileNamesToLoad(const QString& FileNames);
  // Whether the window may close: its editors stop and the save question
  // answers.
  bool CloseQuery() { return FormCloseQuery(); }

  // Application and window parameters.
  virtual void LoadApplicationParams(store::IPelvor_UserProfile* UP);
  virtual void SaveApplicationParams(store::IPelvor_UserProfile* UP);
  virtual void LoadWindowParams();
  virtual void SaveWindowParams();
  QString MakeUniqueID();
  IntfPtr<store::IPelvor_UserProfile> UserProfile() const { return FUserProfile; }
  IntfPtr<store::IPelvor_AppProfile> AppProfile() const { return FAppProfile; }
  TCloseAction CloseAction() const { return FCloseAction; }
  void SetCloseAction(TCloseAction Value) { FCloseAction = Value; }
  QPointF ScaleControls() const { return FScale; }
  void SetScaleControls(QPointF Value) { FScale = Value; }

  // Frame commands.
  bool GotoRegisteredCMDProc_(const QString& ACMD, const QString& AParams);
  virtual void OpenHelpForApp();
  // "Właściwości programu": the parameters dialog, then the profile's
  // settings into the open documents when the user asked for it.
  void OpenAppParams();
  // "Kopiuj dane do schowka": the field data of the active viewer's
  // documents as the clipboard data text.
  void mClipBrdCopyClick();
  // "Wklej dane": the clipboard import window, then its choice pasted into
  // the chosen or a new document, through the same gate as typing.
  void mClipBrdPasteClick();
  // The caption of the first tab, beside the main one, that shows the
  // document of this ID; empty without one.
  QString TabCaptionOf(const QString& ID) const;

  // "Otwórz" and its variants ("Otwórz jako nowy", the drop-down of the start
  // button "Otwórz"); the main window tells the variant by the sender.
  virtual void mOpenClick(QObject* Sender);
  // The drop-down of the start button "Otwórz", just below it.
  void bOpenByClick();
  QMenu* OpenByMenu() const { return pmOpenBy; }

  // Commands on one document: its note ("Notatka do formularza" of the
  // document pop-up for the page under it; of the menu for the only document,
  // or for the document at Index of the active viewer) and its fixed data
  // ("Pobierz dane stałe").
  void pmNoteClick(docview::TFMRysownik* Page);
  void mNoteForFormClick(int32_t Index = -1);
  void LoadDaneStaleOf(docview::TFMDokument* Document);

  // The open/select timer's flows, once the current event is over: detach
  // the attachment the active viewer shows, or attach to the documents of
  // Page, else of the active viewer.
  enum class TOpenSelectFormsMode : uint8_t { Detach = 0, Attach = 1 };
  void OpenSelectFormsLater(TOpenSelectFormsMode Mode, docview::TFMRysownik* Page = nullptr);

  // Pages viewers.
  docview::TFMPagesViewer* PagesViewer() const { return FPagesViewer; }
  int32_t PagesViewerCount() const { return static_cast<int32_t>(FPagesViewers.size()); }
  docview::TFMPagesViewer* GetPagesViewers(int32_t index) const { return FPagesViewers.at(index); }
  // The first visible tab viewer, else the main one.
  docview::TFMPagesViewer* ActivePagesViewer() const;
  // Documents of the active pages viewer.
  int32_t DocumentsCount() const;
  bool StopEditor();
  bool Editing() const;

  // The information strip: green when Ok; Time below 0 keeps it until its
  // "OK" button is pressed, above 0 hides it after so many milliseconds.
  void ShowFastInfo(const QString& AText, bool Ok, int32_t Time);
  void HideFastInfoPanel(bool Always, bool IsButton);

  // The document set.
  int32_t MojeDokumentyCount() const { return static_cast<int32_t>(FMojeDokumenty.size()); }
  TMojDokument* GetMojeDokumenty(int32_t index) const;
  // Letter case counts.
  IntfPtr<IMojDokument> MojDokumentByDaneDokumentuID(const QString& ID) const;
  TMojDokument* FindMojDok(const QString& AID) const;
  TMojDokument* FindMojDok(calc::IPelvor_Doc* doc) const;
  static TMojDokument* FindMojDok(calc::IPelvor_Doc* doc, const TMojeDokumenty& MojeDokumenty);
  docview::TFMDokument* FindFMDok(calc::IPelvor_Doc* doc) const;
  IntfPtr<docview::IGorv5DaneDokumentu> GetDaneDokumentu(calc::IPelvor_Doc* ADoc) const;
  // Shows a document on the main pages viewer and adds it to the set; it
  // and RemoveDeletedMojeDokumenty keep the start buttons up to date.
  IntfPtr<TMojDokument> AddMojDokument(docview::IGorv5DaneDokumentu* data,
                                       docview::IGorv5DefinicjaFormularza* definition);
  // Takes the documents marked deleted off the window and its pages
  // viewers, without asking about saving.
  void RemoveDeletedMojeDokumenty();

  // Removal marks: whole families of the documents on the given viewers,
  // or every window document with an ID of the given documents.
  void SelectFormulsToDelete(const std::vector<docview::TFMPagesViewer*>& PagesViewers);
  void SelectFormulsToDelete(const TMojeDokumenty& MojeDokumentyDoUsuniecia);
  void ClearDeletedMarks();

  // Calculation queue.
  void ToCalculate(IMojDokument* AMojdokument, bool ATestOnly, bool AFormatOnly);
  void CalculateMojeDokumenty(bool TestOnly, bool FormatOnly, bool All);
  const TMojeDokumenty& MojeDokumentyForCalculate() const { return FMojeDokumentyForCalculate; }
  void SetCalculateLock(bool Value) { FCalculateLock = Value; }

  // Undo: a snapshot of every document's data; with SameControl none is
  // added when nothing changed since the last one.
  void StoreToUndo(bool SameControl);
  void ClearUndoManager();
  void SetNoStoreUndo(bool Value) { FNoStoreUndo = Value; }
  TUndoManagerForForms* UndoManager() const { return FUndoManager.get(); }

  // Undo and redo: the open field editor's own steps first, then the
  // window's snapshots; the menu commands swallow what fails.
  void RestoreFromUndo();
  void RestoreFromRedo();
  // One step of the snapshots, back or forward, reloading the documents of
  // the snapshot reached; no snapshot is taken meanwhile.
  void StepUndoHistory(bool Back);
  void mUndoClick();
  void mRedoClick();
  // Makes the window's documents match the records: the same set only takes
  // the data back; another set is opened, marked for removal (RemoveMissing)
  // and linked to match.
  void LoadForms(IImportFormsDatas* FormsDatas, const QString& DataArea, bool RemoveMissing,
                 bool Calculate, bool FormatOnly);

  // Menu states: every change calls UpdateMenu; the 100 ms menu timer then
  // computes them once in UpdateMenuStates.
  virtual void UpdateMenu(QObject* Sender = nullptr);
  void UpdateMenuStates(QObject* Sender = nullptr);
  // Fills the variable parts of "Widok", "Edycja", "Plik / formularz" and
  // "Pomoc" as they open.
  void MenuItemOnBeforePopup(QMenu* MenuItem);
  // Adapts the close commands of the document pop-up to the page under the
  // point (viewer coordinates).
  void pmDokumentBeforePopup(QPointF Point);
  const TViewerMenus& Menus() const { return *FMenus; }

  // Commands of the menus.
  // "Układ": the active viewer's pages in so many columns (0: one row).
  void mColClick(int32_t Columns);
  // "Pomoc" (F1): the program's help, or a pop-up of the shown forms that
  // have help of their own.
  void mHelpAppClick();
  // The help of the shown form at Index; kOnlyFormHelp: of the only one.
  static constexpr int32_t kOnlyFormHelp = -1;
  void mHelpForFormClick(int32_t Index);
  void mForumClick();
  void mLicClick();
  // The card file's login again; a new login rebuilds the contexts list.
  void mLoginClick();
  // "Usuń dane i ustawienia" for the documents of the active viewer.
  void mClearDataAndParamsClick();

  // Attachments. The kinds document D can take (filtered: only the kinds
  // the form of F can be, each after grey entries of the earlier kinds its
  // parents' aliases name).
  dialogs::TListaDokumentowDoZalaczenia ListaDokumentowDoZalaczenia(
      calc::IPelvor_Doc* D, docview::TFMDokument* F = nullptr);
  // The open main documents that still have room for d; none when d has a
  // parent or attachments itself.
  TMojeDokumenty PossibleParents(calc::IPelvor_Doc* d);
  // Carries out the counts chosen for Parent: removes (highest numbers
  // first) and closes, reuses OpenDocs (entries taken are cleared), opens
  // the rest; answers the documents it opened.
  TMojeDokumenty ApplyAttachmentList(calc::IPelvor_Doc* Parent,
                                     const dialogs::TListaDokumentowDoZalaczenia& List,
                                     TMojeDokumenty& OpenDocs, bool TestOnly, bool Calculate,
                                     bool CloseDetached = true);
  // The attachments window for the documents: their own kinds (an
  // attachment's through its top-most parent), then the parents an
  // unlinked one can join. PresetCount above 0 asks to add, below 0 to
  // remove so many of the kinds Aliases name (all without aliases).
  void OpenSelectChildFormsform(const std::vector<calc::IPelvor_Doc*>& docs, int32_t PresetCount,
                                const QStringList& Aliases, bool CloseDetached);

  // Fixed-data queue.
  void ToLoadDaneStale(IMojDokument* AMojdokument, const QString& ADataArea,
                       bool ALoadingDaneStaleOnlyDates);
  void SetLoadingDaneStaleActive(bool Value) { FLoadingDaneStaleActive = Value; }
  void SetLoadingDaneStaleOnlyDates(bool Value) { FLoadingDaneStaleOnlyDates = Value; }
  const TMojeDokumentyForLoadDaneStale& MojeDokumentyForLoadDaneStale() const {
    return FMojeDokumentyForLoadDaneStale;
  }

  void ClearData(const TMojeDokumenty& AMojeDokumenty);
  virtual void LoadDaneDokumentuParamsFromUserProfile(docview::IGorv5DaneDokumentu* ADaneDokumentu,
                                                      store::IPelvor_UserProfile* UP);

  // Contexts.
  static QString CalcDataArea(const TMojeDokumenty& AMojeDokumenty);
  void UstawCurrentDataArea();
  QString CurrentDataArea() const { return FCurrentDataArea; }
  virtual void SetCurrentDataArea(const QString& Value);

  // Transfer to and from the store.
  virtual void LoadFromDataDoc(docview::IGorv5DaneDokumentu* ADaneDokumentu,
                               store::IPelvor_DataDoc* ADataDoc, bool OnlyDates,
                               const QStringList& OnlyDataLinkSections,
                               const QStringList& ExcludeDataLinkSections,
                               const QStringList& ExcludeExtDataNames);
  virtual void SaveToDataDoc(docview::IGorv5DaneDokumentu* ADaneDokumentu,
                             store::IPelvor_DataDoc* ADataDoc, bool SaveAllways);
  // The document data string (TDocumentDataString); reading a damaged one
  // raises EDamagedDataString and leaves the document as it was.
  virtual void SaveToDataString(docview::IGorv5DaneDokumentu* ADaneDokumentu, QString& DataString);
  virtual void LoadFromDataString(docview::IGorv5DaneDokumentu* ADaneDokumentu, const QString& Data,
                                  bool OnlyDates, const QStringList& OnlyDataLinkSections,
                                  const QStringList& ExcludeDataLinkSections,
                                  const QStringList& ExcludeExtDataNames);
  // Takes over what was saved elsewhere since the documents were loaded.
  void SprawdzCzyZapisaneDaneSieZmienily();
  const std::vector<TRFormSymbolAndDataID>& DokumentyDoWczytania() const {
    return FDokumentyDoWczytania;
  }

  // Opening forms by symbol. The single opening leaves its reason in
  // LastErrorText and LastError; unless Silent it shows it too.
  struct TNewFormulOptions {
    bool Silent = false;
    bool NoDownload = false;
    // Stored data are loaded unless the document is new and UseData is off.
    bool AsNew = true;
    bool UseData = false;
    QStringList OnlyDataLinkSections;
    QStringList ExcludeDataLinkSections;
    QStringList ExcludeExtData;
  };
  // A new document, not yet in the window's set, or null.
  IntfPtr<TMojDokument> AddNewFormul_(const TRFormSymbolAndDataID& symbol, const QString& ADataArea,
                                      const TNewFormulOptions& options);
  // The same, shown and added to the window's set when made.
  IntfPtr<TMojDokument> AddNewFormul(const TRFormSymbolAndDataID& symbol, const QString& ADataArea,
                                     const TNewFormulOptions& options);
  // A batch with one download pass and one summary of what did not open.
  void AddNewFormuls(const std::vector<TRFormSymbolAndDataID>& symbols, const QString& ADataArea,
                     bool AllOrNothing, bool AsNew, bool UseData,
                     const QStringList& OnlyDataLinkSections,
                     const QStringList& ExcludeDataLinkSections, const QStringList& ExcludeExtData,
                     TMojeDokumenty& opened);
  // New documents of the symbols.
  void AddNewFormuls(const QStringList& symbols, const QString& ADataArea, TMojeDokumenty& opened);
  const QString& LastErrorText() const { return FLastErrorText; }
  TNewFormulError LastError() const { return FLastError; }
  // The download window for the symbols (none: every form marked for
  // download); true when it closed with OK.
  virtual bool DownloadForms(const QStringList& FormSymbols);
  // The forms-list update of the main window; its information text.
  virtual QString UpdateFormList(modules::TUpdateType /*OffLineUpdate*/,
                                 modules::TUpdateType /*UseInternet*/, bool /*IgnoreParams*/) {
    return {};
  }

  // Closing and saving. Only main documents are handed to the save
  // question and to SaveDaneDokumentow; attachments go with them.
  bool RemoveDokumentyQuery(const TMojeDokumenty& AMojeDokumentyDoUsuniecia, bool NoSave);
  bool DeleteMojeDokumenty(const TMojeDokumenty& MojeDokumenty, bool ASaveQuery);
  TMojeDokumenty GetMojeDokumentyToDelete() const;
  TMojeDokumenty GetMojeDokumentyToSave(bool All);
  // Every field editor of the window closed; false with the quick info.
  bool CloseEditorsBeforeSave();
  // Whether a document of one viewer shares a root with one of the other.
  static bool PagesViewersRelated(docview::TFMPagesViewer* First, docview::TFMPagesViewer* Second);
  // "Zapisz", "Zapisz kopię", "Tylko zmień nazwę" / "Zmień nazwę",
  // "Zapisz do pliku"; each asks the permission gate first.
  void mSaveClick();
  void mSaveAsCopyClick();
  void mRenameClick();
  void mSaveToFileClick();
  virtual void SaveFormsAs(const TMojeDokumenty& AMojeDokumenty);
  // Printing, PDF and PDF by e-mail through the print module: the active
  // viewer's documents in one print window; SelID is preselected there.
  void SetPrintType(TPrintType Value) { FPrintType = Value; }
  void Print(const QString& SelID = {});
  // "Drukuj", "Twórz PDF", "Wyślij jako PDF" of the menus and tool bar, and
  // of the document pop-up menu for the document under it.
  void PrintAs(TPrintType Type);
  void PrintPopupDocumentAs(TPrintType Type);
  virtual void RenameForms(const TMojeDokumenty& AMojeDokumenty);
  // Deferred close actions of the tab and document pop-up menus.
  enum class TCloseCommand : uint8_t { None, CloseDocument, CloseAllButThis, CloseAll };
  void RequestClose(TCloseCommand Command, docview::TFMDokument* Document = nullptr);
  TCloseCommand PendingCloseCommand() const { return FCloseCommand; }
  docview::TFMDokument* PendingCloseDocument() const { return FCloseDocument; }

  // Left empty here; the main window implements them.
  virtual void LoadDaneStale() {}
  virtual void LoadDaneDokumentow(const TMojeDokumenty& /*MojeDokumentyDoOdczytu*/,
                                  const QStringList& /*OnlyDataLinkSections*/,
                                  const QStringList& /*ExcludeDataLinkSections*/,
                                  const QStringList& /*ExcludeExtDataNames*/) {}
  // Loads through working copies, which the objects then take back.
  void LoadDaneDokumentow(const std::vector<TMojDokument*>& MojeDokumentyDoOdczytu,
                          const QStringList& OnlyDataLinkSections,
                          const QStringList& ExcludeDataLinkSections,
                          const QStringList& ExcludeExtDataNames);
  // True when every document of the list was saved.
  virtual bool SaveDaneDokumentow(const TMojeDokumenty& /*MojeDokumentyDoZapisu*/,
                                  bool /*ToFile*/) {
    return true;
  }
  virtual void DeleteDaneDokumentow(const TMojeDokumenty& /*MojeDokumentyDoUsuniecia*/) {}
  virtual void LoadFormsFromFiles(const QString& /*AFileNames*/, QStringList& /*IDsLoaded*/) {}
  virtual bool SaveQueryForm(TMojeDokumenty& /*MojeDokumentyDoZapisu*/,
                             TSaveQueryFormMode /*SaveQueryFormMode*/) {
    return true;
  }
  virtual void OpenForms() {}
  virtual void OpenFormsFromFile() {}
  virtual void SaveFormsToFile() {}
  virtual void NewForms(const QString& /*ADataArea*/) {}
  virtual void ShowAbautForm() {}
  // After the first initialisation.
  virtual void AfterFormInitialize() {}
  // Permissions and the caption follow the login and the card file.
  virtual void UpdatePerrmisions();
  // The application parameters' footer text on every document of the window.
  virtual void UpdateFooter();
  virtual void UpdateWindowCaption();

  // The window the save question takes as its parent while a module asks
  // for saving; 0 for this window.
  uintptr_t SaveQueryFormParentHandle() const { return FSaveQueryFormParentHandle; }
  void SetSaveQueryFormParentHandle(uintptr_t Value) { FSaveQueryFormParentHandle = Value; }
  // Detailed errors on or off for every document of the viewer with its
  // family, each document switched once, then for the viewer.
  void SetViewerDetailedErrors(docview::TFMPagesViewer* Viewer, bool Value);

  // Sending to e-Deklaracje: through the sender module, into the sending
  // queue, or the queue through the sibling program.
  void SendToEDeklaracje(bool OpenWizard);
  void bSendClick();
  void bSendMenuClick();
  void m_DodajDoKolejkiDoWysylaniaClick();
  void m_WyslijZKolejkiDoWysylaniaClick();

  // Deferred refresh of the texts shown in the documents.
  void RestartAktualizujTekstyWDokumentach();
  void RefreshDocumentTexts();

  // Tabs and pages viewers: the strip "Razem" plus one tab per document,
  // rebuilt after every change of the document set.
  virtual void UpdateAll(IMojDokument* Selected);
  virtual void UpdatePagesViewers();
  void SortTabItems();
  virtual void UpdateTabControl();
  void UpdateVisiblePagesViewer();
  void FocusActivePage();
  void SetActivePagesViewer(docview::TFMPagesViewer* Value);
  void SetActivePagesViewerByMojDokument(IMojDokument* ADocument);
  virtual QString MakeLabelCaption(docview::TFMDokument* ADocument);
  virtual QString MakeTabCaption(docview::TFMDokument* ADocument, int32_t Ordinal);
  // Refreshes the captions of the document (all with null) once the
  // current event is over.
  void UpdateTabsCaptions(docview::TFMDokument* ADocument);
  void SetEditing(bool Value);
  bool EditingReadOnly() const;
  void SetEditingReadOnly(bool Value);
  IntfPtr<store::IPelvor_DictionaryFile> DictFile();
  void TabControlChange();
  void TabcontrolPopupMenuBeforePopup();
  void TabControlPopupMenuRemoveClick();
  void TabsListItemOnClick(int32_t Tag);
  void PagesListItemOnClick(int32_t Tag);

  // Error strip, error box and quick info.
  void WypelnijOknoBledow(bool AlwaysUpdateHeight);
  void FillErrorBox(bool AlwaysUpdateHeight);
  void UpdateErrorsStatusPanel();
  void OpenErrorBox(bool Visible);
  void ErrorBoxHideError(const QString& ID, bool Hide);
  void ErrorBoxGotoLink(const QString& Link);
  void UpdateTopAreaHeight();
  // The list follows the width of its area, the area the height of the list.
  void ErrorBoxRectangleResize(QObject* Watched);
  // While set no quick info shows (an import that runs long sets it).
  static void SetFastInfoSuppressed(bool Value);
  static bool FastInfoSuppressed();

  // Zoom, controls scale, layout, go-to page and keys.
  enum class TLoupe : uint8_t { ZoomIn, ZoomOut, ActualSize };
  void bLoupeClick(TLoupe Loupe);
  void sbSizeIncClick();
  void sbSizeDecClick();
  void UpdateScale();
  void bRealignTypeClick(bool Proportional, bool VertFit);
  // The tool bars that pop up under their buttons; showing one hides the
  // others, the tool-bar timer hides one the mouse or the focus has left.
  void ShowRealignToolBar();
  void HideRealignToolBar();
  void ShowPrintToolBar();
  void HidePrintToolBar();
  void ShowFindToolBar();
  void HideFindToolBar();
  void HideToolBars();
  void bRealignMenuClick();
  void bPrintMenuClick();
  void ToolbarTimerTimer();
  // The find tree of the active viewer: its editable fields (the go-to
  // button, Ctrl+F), or with its pages too (Ctrl+0); going to a node.
  void bGotoClick();
  void OpenPagesFindTree();
  void bGotoTreeViewToobarClick(core::TKemoLibTreeNode* Node);
  // The go-to page menu of the active viewer, filled afresh.
  QMenu* GotoPageMenu();
  void bGotoPageClick();

 protected:
  // The window's own handlers run as a slot of ours (guarded_slot.h).
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

  // Closing: the editors stop and the save question answers.
  virtual bool FormCloseQuery();
  TCloseAction FormClose();
  virtual void FormActivate();

  // The store manager in use; null when none could be made.
  static store::IPelvor_DBManager* DBManager();

  // The import drivers' entries, appended to mImport once, after what
  // follows its separator; nothing while nothing follows it.
  void UpdateMenuImports();
  void MenuImportOnClick(QAction* Item);
  void RunImportEntry(int32_t Index);

  // Controls.
  QMenuBar* MenuBar1 = nullptr;
  QMenu* mFormularz = nullptr;
  QMenu* mEdit = nullptr;
  QMenu* mView = nullptr;
  QMenu* mHelp = nullptr;
  QAction* mNewWindow = nullptr;
  // "Importuj ...": "Z pliku", then the separator MenuImports_ after which
  // a window's own imports and the import drivers' entries stand.
  QMenu* mImport = nullptr;
  QToolBar* ErrorStatusPanel = nullptr;
  QCheckBox* cAllErrors = nullptr;
  QPushButton* bOpenErrorBox = nullptr;
  QCheckBox* cShowHide = nullptr;
  QToolButton* bLoupeDec = nullptr;
  QToolButton* bLoupeInc = nullptr;
  QToolButton* bScaleType = nullptr;
  QToolButton* bPrint = nullptr;
  QToolButton* bGoto = nullptr;
  QToolButton* sbSizeInc = nullptr;
  QToolButton* sbSizeDec = nullptr;
  QToolButton* bCloseTab0 = nullptr;
  QToolButton* bSend = nullptr;
  QScrollArea* ErrorScrollBox = nullptr;
  QWidget* TabControlLayout = nullptr;
  QTabBar* TabControl = nullptr;
  QToolButton* bCloseTab = nullptr;
  QWidget* FMLayout = nullptr;
  docview::TFMPagesViewer* FPagesViewer = nullptr;
  QWidget* StartButtons = nullptr;
  QPushButton* bNew = nullptr;
  QPushButton* bOpen = nullptr;
  QToolButton* bOpenBy = nullptr;
  QMenu* pmOpenBy = nullptr;
  QPushButton* bFromFile = nullptr;
  QPushButton* bForum = nullptr;
  QFrame* FastInfoPanel = nullptr;
  QLabel* FastInfoLabel = nullptr;
  QPushButton* FastInfoButtonOK = nullptr;
  QWidget* MilkRectangle = nullptr;

  // Timers.
  QTimer TimerStart;
  QTimer TimerOpenSelectForms;
  QTimer TimerUpdateTabsCaption;
  QTimer AktualizujTekstyWDokumentachTimer;
  QTimer TimerWypelnijOknoBledow;
  QTimer FShowFastInfoTimer;

  // State.
  std::vector<docview::TFMPagesViewer*> FPagesViewers;
  TMojeDokumenty FMojeDokumenty;
  IntfPtr<store::IPelvor_DictionaryFile> FDictFile;
  IntfPtr<store::IPelvor_UserProfile> FUserProfile;
  IntfPtr<store::IPelvor_AppProfile> FAppProfile;
  QPointF FScale{1, 1};
  std::unique_ptr<TUndoManagerForForms> FUndoManager;
  std::unique_ptr<TViewerMenus> FMenus;
  IntfPtr<TAppEvents> FAppEvents;
  bool FFormInitialized = false;
  bool FTimerStartFormInitializeShow = false;
  // Set while the start timer initialises the window.
  bool FRestAfterFirstPaint = false;
  // The store is open and the window placed; the card file, the
  // after-initialisation hook and the queued files are still to come.
  bool FRestOfInitializePending = false;
  QString FFileNamesToLoad;
  TCloseAction FCloseAction = TCloseAction::caFree;
  bool bNewVisible = true;
  bool bOpenVisible = true;
  bool bFromFileVisible = true;
  bool bforumVisible = true;
  QString FCurrentDataArea;
  QString FOrgCaption;
  QPointer<QTimer> FTimerCMD;
  QString FCMD;
  QString FCMDPArams;
  bool FNoStoreUndo = false;
  bool FLockUpdateAll = false;
  // The window's activation handler is taken away while set.
  bool FActivateHandlerOff = false;
  TOpenSelectFormsMode FTimerOpenSelectFormsMode = TOpenSelectFormsMode::Detach;
  QPointer<docview::TFMRysownik> FTimerOpenSelectFormsRysownik;
  // A page was given; it may have gone with its document since.
  bool FTimerOpenSelectFormsForPage = false;
  std::vector<TRFormSymbolAndDataID> FDokumentyDoWczytania;
  bool FCalculateLock = false;
  bool FLoadingDaneStaleActive = false;
  bool FLoadingDaneStaleOnlyDates = false;
  TMojeDokumenty FMojeDokumentyForCalculate;
  TMojeDokumentyForLoadDaneStale FMojeDokumentyForLoadDaneStale;
  TNewFormulError FLastError = TNewFormulError::nfe_ModuleNotExist;
  QString FLastErrorText;
  // Stored copies the user chose not to take over, by document ID, with
  // the modification time they had, so that the question comes once.
  std::map<QString, platform::TDateTime> FDeclinedStoredCopies;
  TCloseCommand FCloseCommand = TCloseCommand::None;
  docview::TFMDokument* FCloseDocument = nullptr;
  // The import driver entry chosen in mImport, run by the tabs timer.
  std::optional<int32_t> FImportEntry;
  uintptr_t FSaveQueryFormParentHandle = 0;
  TPrintType FPrintType = TPrintType::pt_ToPrinter;
  // A print window is open.
  bool FStayPrinted = false;

 private:
  // Sending: the view-only message, the errors question, the answer of the
  // sender module, the saving of queued documents.
  bool RefusedAsViewOnly();
  bool ErrorsAllowSending();
  void TakeSendResults(IEFormXJQLibMain& Module,
                       const std::vector<TEDeklaracjeSend::TEntry>& Collected, bool Result,
                       bool& Changed);
  bool SaveQueuedDocuments(TSendQueue& Queue);
  void ConnectSendCommands();
  void BuildControls();
  void BuildTopArea();
  void BuildPageArea();
  void BuildFastInfoPanel();
  // "Nowy", "Otwórz" and the save commands of "Plik / formularz".
  void AddDocumentCommandsToMenu();
  void TimerStartTimer();
  // FormInitialize from the unique ID on.
  void FinishFormInitialize();
  void LoadQueuedFiles();
  // Reopens the documents queued by the change check.
  void TimerOpenSelectFormsTimer();
  void DetachShownAttachment();
  void AttachToShownDocuments();
  // The drop-down beside the start button "Otwórz", put in its row.
  void BuildOpenByMenu(QHBoxLayout* StartRow);
  void AktualizujTekstyWDokumentachTimerTimer();
  bool OpenStore();
  void ShowStoreProblem(const QString& Detail);
  // A card file that cannot be opened is said once; the program goes on
  // without it.
  void ConnectKartManager();
  void LoginChanged(void* Sender);
  void KartManagerChanged(void* Sender);
  void SubscribeToManagers(bool Subscribe);
  void UpdateStartButtons();
  // The documents to save without closing the editors first.
  TMojeDokumenty CollectMojeDokumentyToSave(bool All);
  // The document as the paste sees it: extended, with its tab caption.
  void WriteForPaste(IMojDokument& Document, core::TMemIniText& Ini) const;
  docview::TFMPagesViewer* ViewerHolding(IMojDokument& Document) const;
  void PasteLines(IMojDokument& Target, QStringList Lines,
                  const dialogs::TImportClipboardForm& Window);
  // The permission gate of every save, copy, rename and close; says why not.
  bool MayDoWithDocuments(TDocumentAction Action);
  // Reloading one document from a newer stored copy, with its family.
  bool MayReplaceByStoredCopy(IMojDokument& document, store::IPelvor_DataDoc& record);
  void QueueFamilyForCalculate(calc::IPelvor_Doc* doc, std::vector<calc::IPelvor_Doc*>& path);

  // Tabs, errors and zoom.
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool FilterWindowEvent(QObject* watched, QEvent* event);
  void ConnectPagesViewerEvents(docview::TFMPagesViewer& Viewer);
  void DisconnectPagesViewersEvents();
  docview::TSuggestionWordsEvents WindowDictionaryEvents();
  docview::TFMPagesViewer* TabViewer(int32_t Index) const;
  // The window's own viewer first, then those of the tabs.
  std::vector<docview::TFMPagesViewer*> EveryPagesViewer() const;
  void TimerUpdateTabsCaptionTimer();
  void RunCloseCommand(TCloseCommand Command);
  void CloseDocumentUnderMouse(docview::TFMDokument* ADocument);
  void RefreshCaptions(docview::TFMDokument* ADocument);
  void BuildTabs();
  void BuildErrorBox();
  QGraphicsOpacityEffect* FastInfoOpacity();
  QGraphicsOpacityEffect* VeilOpacity();
  void HideVeil();
  void PlaceFastInfoPanel();
  // A click on the quick-info panel, or on its text.
  void FastInfoClick(QObject* Watched);
  // The error list and the pages below it, split by a handle the user drags.
  QSplitter* BuildErrorListSplitter();
  QSplitter* ErrorSplitter = nullptr;
  bool FErrorListDragged = false;
  QPointer<QPropertyAnimation> FFastInfoFade;
  void BuildRealignToolBar();
  void cAllErrorsChange();
  void cShowHideChange();
  void AfterErrorCheckChange();
  void ScrollActiveViewerToPage(int32_t Index);
  void FillGotoPageMenu(QMenu& Menu);
  bool HandleWindowKey(QKeyEvent* event);
  docview::TFMErrorBox* ErrorBox = nullptr;
  QFrame* RealignToolBar = nullptr;
  std::vector<QToolButton*> FColumnButtons;
  QCheckBox* cRealignProportional = nullptr;
  QCheckBox* cRealignVertFit = nullptr;
  QToolButton* bRealignMenu = nullptr;
  void BuildPopUpToolBars();
  void SetRealignChecksFromViewer();
  void ShowPopUpToolBar(QWidget* Bar, QWidget* Button);
  void HidePopUpToolBar(QWidget* Bar);
  void RememberFocusBeforeFindToolBar();
  void ForgetFocusBeforeFindToolBar();
  // Leaving the find bar for another control hides it.
  void TreeViewToolBarExit(QWidget* Old, QWidget* Now);
  QFrame* PrintToolBar = nullptr;
  QToolButton* bPrintMenu = nullptr;
  // Made when first needed: no window shows it before its first use.
  TFindToolBar* TreeViewToolBar = nullptr;
  TFindToolBar& FindToolBar();
  // The tool bars' font once the controls' scale has been changed.
  std::optional<QFont> FScaledFont;
  bool SzybkoZamknijPrintToolBar = false;
  bool SzybkoZamknijTreeViewToolbar = false;
  QPointer<QWidget> FFocusBeforeTreeViewOpen;
  // Ends with the window's members, before the window's controls go: what
  // the controls report while they are destroyed finds no window then.
  QObject FAliveGuard;
  int FFocusBeforeTreeViewOpenSelStart = 0;
  int FFocusBeforeTreeViewOpenSelLength = 0;
  QToolButton* bGotoPage = nullptr;
  QMenu* FGotoPageMenu = nullptr;
  QTimer ToolBarTimer;
  bool SzybkoZamknijRealignToolbar = false;
  bool FWypelnijOknoBledowAlwaysUpdateHeight = false;
  bool FNoShowFastInfoMouseHide = false;
  docview::TFMDokument* FDocumentUpdateCaption = nullptr;
  bool FCaptionRefreshPending = false;
  int32_t FPreviousTabIndex = -1;
  // The viewer each tab shows, by tab index.
  std::vector<TMainTabItem> FTabItems;

  bool DropTabsOfViewersGone();

  // LoadForms for another set: false when a form did not open, with what
  // this call opened taken off again.
  bool ReplaceDocumentSet(IImportFormsDatas& FormsDatas, const QString& DataArea,
                          bool RemoveMissing);
  // Opens what the set lacks; false, with what it opened marked for
  // removal, when a form did not open.
  bool OpenDocumentSet(IImportFormsDatas& FormsDatas, const QString& DataArea, bool RemoveMissing);
  void RelinkDocumentSet(IImportFormsDatas& FormsDatas);
  // The menu items of the window's menus and pop-ups, then their commands.
  void BuildViewerMenus();
  void BuildViewerPopupMenus();
  // The pop-up of program and form help, made on first need.
  QMenu& FormHelpPopup();
  // Attachments of D whose alias fits the matrix, not counting open ones of
  // another form; else the same count in the first attachment that has any.
  int32_t UsedAttachmentCount(calc::IPelvor_Doc& D, const QString& AliasMatrix,
                              const QString& Symbol);
  // Detaches the last attachment of that alias, looking under the
  // attachments too; with ToClose it is collected and marked deleted.
  bool RemoveAttachment(calc::IPelvor_Doc& Parent, const QString& Alias, TMojeDokumenty* ToClose);
};

// The rule of the extra data blocks that a load skips: none for an empty
// list, all when its first item is "*", else those named (letter case
// ignored).
bool IsExtDataNameExcluded(const QString& name, const QStringList& ExcludeExtDataNames);

// The attachments window's option of fixed data from the card file: not
// offered without a card file, disabled without a context.
dialogs::TWybZal_LoadingDaneStale FixedDataChoice(const QString& area, bool onlyDates);

// The program forum's page for the application symbol.
QUrl ForumAddress(const QString& ApplicationSymbol);

// The context part of the window caption for a comma text of contexts
// ("*" stands for several): at most two named, the rest counted.
QString ContextsCaption(const QString& DataArea);

// The window class that is made when a window is needed and none is open.
void SetMainWindowClass(TDocumentsForm::TWindowClass make);
const TDocumentsForm::TWindowClass& MainWindowClass();
// The most recently created window; made (initialised, not shown) when none
// is open.
TDocumentsForm* GetDocumentsForm();

// The parameters dialog on its database page; true when closed with OK.
// Set by the dialog's start-up; without it nothing opens.
void SetDatabaseParamsDialog(std::function<bool(QWidget* owner)> dialog);
const std::function<bool(QWidget* owner)>& DatabaseParamsDialog();

// The parameters dialog with every tab, for the user; true when closed with
// OK. ApplyInOpenForms comes in as whether "Zastosuj w otwartych
// formularzach" is offered and goes out as whether it was checked; the two
// "now" flags tell which update button closed it. Without it nothing opens.
struct TApplicationParamsChoice {
  bool UpdateFormListNow = false;
  bool UpdateFormsOfflineNow = false;
  bool ApplyInOpenForms = false;
};
using TApplicationParamsDialog =
    std::function<bool(QWidget* owner, const QString& UserID, TApplicationParamsChoice& Choice)>;
void SetApplicationParamsDialog(TApplicationParamsDialog dialog);
const TApplicationParamsDialog& ApplicationParamsDialog();

}  // namespace blankor::shell
