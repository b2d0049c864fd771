// TBlankorForm: the documents window of the program. The viewer window
// below it fills in forms; this class adds what needs the store and the
// forms catalogue: new documents from the catalogue, saved documents from
// the store, saving and deleting, fixed data from the card file, document
// files and the import of exchange files. Its work flows live in files of
// their own, one per area:
//   blankor_form.cpp            structure, life cycle, deferred commands,
//                               choosers, the import interface
//   blankor_form_new_forms.cpp  new documents from the forms chooser
//   blankor_form_open.cpp       saved documents
//   blankor_form_files.cpp      documents from document files
//   blankor_form_update.cpp     the forms-list update shown in the window
//   blankor_form_saving.cpp     the save question and saving to the store
//   blankor_form_to_file.cpp    saving to a document file
//   blankor_form_import.cpp     the import of exchange files
//   blankor_form_loading.cpp    stored data brought into documents
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <blankor/driver_library.h>

#include "dialogs/forms_list.h"
#include "dialogs/select_dane_stale_form.h"
#include "dialogs/wybor_danych_form.h"
#include "dialogs/wybor_formularzy_form.h"
#include "platform/date_time.h"
#include "shell/fixed_data_fill.h"
#include "shell/viewer/documents_form.h"

class QAction;
class QFileDialog;
class QDialog;

namespace blankor::shell {

// Called before documents are saved; Handled stops the store's own save.
using TLoadSaveEvent =
    std::function<void(const TMojeDokumenty& MojeDokumentyDoZapisu, bool& Handled, bool ToFile)>;

class TBlankorForm : public TDocumentsForm, public IImportManager_Intf {
 public:
  using TOpenMode = dialogs::TWyborDanychForm::TOpenMode;

  explicit TBlankorForm(QWidget* parent = nullptr);
  ~TBlankorForm() override;

  // Replaced operations of the viewer window.
  void LoadDaneStale() override;
  void LoadFormsFromFiles(const QString& AFileNames, QStringList& IDsLoaded) override;
  bool SaveQueryForm(TMojeDokumenty& MojeDokumentyDoZapisu,
                     TSaveQueryFormMode SaveQueryFormMode) override;
  bool SaveDaneDokumentow(const TMojeDokumenty& MojeDokumentyDoZapisu, bool ToFile) override;
  void LoadDaneDokumentow(const TMojeDokumenty& MojeDokumentyDoOdczytu,
                          const QStringList& OnlyDataLinkSections,
                          const QStringList& ExcludeDataLinkSections,
                          const QStringList& ExcludeExtDataNames) override;
  using TDocumentsForm::LoadDaneDokumentow;
  void OpenForms() override;
  void OpenFormsFromFile() override;
  // Asks for the documents and the file, then writes them there.
  void SaveFormsToFile() override;
  // Writes the documents, without their contexts, into the document file:
  // in place of what it held when Replace, added to it otherwise. The file
  // changes only when every document was written; false when it did not.
  // The documents keep their state in the program's store.
  bool WriteFormsToFile(const TMojeDokumenty& Docs, const QString& FileName, bool Replace);
  void NewForms(const QString& ADataArea) override;
  void ShowAbautForm() override;
  // Progress in the information strip, problems in the error box.
  QString UpdateFormList(modules::TUpdateType OffLineUpdate, modules::TUpdateType UseInternet,
                         bool IgnoreParams) override;
  void AfterFormInitialize() override;

  // Saves one document with its attachments; true when every one reached
  // the store. A failed one keeps its modified state and save question.
  virtual bool SaveDocument(IMojDokument& MojDokument, QString& ErrorText, bool SaveAllways);
  // Deletes the stored documents under the user's rights and tells what
  // was kept and why.
  void DeleteDaneDokumentow(const dialogs::TDatasList& DatasList);

  // What an open of saved documents copies of them.
  struct TOpenSettings {
    bool AsNew = false;
    bool UseData = true;
    QStringList OnlyDataLinkSections;
    QStringList ExcludeDataLinkSections;
    QStringList ExcludeExtDataNames;
    bool ClearIDs = false;
    bool SaveQueryRequired = false;
  };
  // Opens the chooser's documents in this window.
  void OpenChosenDocuments(dialogs::TWyborDanychForm& Chooser, const TOpenSettings& Settings);
  // The window that receives documents of the chooser's context: a new
  // one when this window holds documents of another context.
  TBlankorForm& TargetWindowForDocuments(dialogs::TWyborDanychForm& Chooser, bool FromFile);
  // The ticked entries, without the documents open here unless IncludeOpen.
  dialogs::TDatasList GetSelectedDocuments(bool IncludeOpen) const;
  static void ClearDocumentIDs(calc::IPelvor_Doc& Doc);
  // The question before opening more than Limit documents at once.
  static bool ConfirmOpeningMany(size_t Count, size_t Limit);
  // Above so many documents opened at once the window says to wait.
  static constexpr size_t kPleaseWaitAbove = 3;
  // The forms chooser's catalogue entries and the chosen forms; without
  // ticks, the form under the list's cursor.
  void LoadFormsList();
  void ClearFormsSelection();
  std::vector<dialogs::TRFormsList> GetSelectedForms(bool SkipOpen) const;
  QStringList GetSelectedFormSymbols(bool SkipOpen) const;
  // The window that receives new documents of the chooser's context.
  TBlankorForm& TargetWindowForForms(dialogs::TWyborFormularzyForm& Chooser);
  // Creates the chosen forms' documents in this window.
  void OpenChosenForms(dialogs::TWyborFormularzyForm& Chooser);
  // Attachments for the new documents when any of them can take some; a
  // cancel takes the new documents off again. False when a field editor
  // refused to stop.
  bool OfferAttachments(const TMojeDokumenty& NewDocs);
  // The automatic forms-list update runs once per program run.
  static inline bool FormsListUpdateDone = false;

  // The viewer's full refresh, except while a load is under way.
  void UpdateAll(IMojDokument* Selected) override;
  // The menus' state; the tab menu's rename becomes visible.
  void UpdateMenu(QObject* Sender = nullptr) override;
  // "Otwórz" and its variants: the open mode, then the chooser.
  void mOpenClick(TOpenMode Mode);
  // The variant of the sender: "Użyj dane", "Użyj tylko "dane stałe"", "Nie
  // pobieraj danych" (and the drop-down's entries that stand for them), else
  // the saved document itself.
  void mOpenClick(QObject* Sender) override;
  void mDeleteSelectedClick();
  void mImportFerlinClick();

  // Closes the chooser windows and enables the window's bars again; does
  // not recurse from a chooser's own close handling.
  void CloseForms();
  void SetOnSaveBefore(TLoadSaveEvent Handler) { FOnSaveBefore = std::move(Handler); }

  // The question for one document file: its name, empty when cancelled.
  // Null puts the file dialog back.
  using TOpenDialog = std::function<QString(QWidget* Owner)>;
  static void SetOpenDialog(TOpenDialog Dialog);
  // The same for the exchange file to import.
  static void SetOpenDialogEFerlin(TOpenDialog Dialog);

  // The import wizard of the accounting-office program's data: shown
  // (not modally) or brought to the front when it is already open.
  WordBool OpenImport(uintptr_t ParentWindowHandle, uintptr_t ParentInstance,
                      const char16_t* Params) noexcept override;
  // The window's life is its own: references do not count.
  HRESULT QueryInterface(const TGUID& iid, void** obj) noexcept override;
  int32_t _AddRef() noexcept override { return -1; }
  int32_t _Release() noexcept override { return -1; }

  // The import wizard window, made by its own unit; while it exists no
  // documents window closes.
  using TImportWizardFactory = std::function<QWidget*(QWidget* owner)>;
  static void SetImportWizardFactory(TImportWizardFactory factory);
  static const TImportWizardFactory& ImportWizardFactory();
  static QWidget* ImportWizard();

  // The choosers, made on first need.
  dialogs::TWyborFormularzyForm* WyborFormularzyForm() const { return FWyborFormularzyForm; }
  dialogs::TWyborDanychForm* WyborDanychForm() const { return FWyborDanychForm; }
  dialogs::TWyborFormularzyForm* EnsureFormsChooser();
  dialogs::TWyborDanychForm* EnsureDataChooser();

  // The deferred-command timer and what its tick does.
  enum TPolecenieTimerNew : uint8_t { ptnNewForms = 0, ptnFormsChooserAction = 101 };
  void PostDeferredCommand(TPolecenieTimerNew Command);
  QTimer& TimerNewFormsTimer_() { return TimerNewForms; }
  const QString& LoadedIDs() const { return FLoadedIDs; }
  bool Loading() const { return !FWczytaneID.isEmpty(); }

 protected:
  void closeEvent(QCloseEvent* event) override;

  // Handlers of the chooser windows.
  virtual void WyborFormularzyUserAction(dialogs::TWyborFormularzyForm* Sender,
                                         dialogs::TWyborFormularzyForm::TUserAction Action);
  virtual void WyborDanychUserAction(dialogs::TWyborDanychForm* Sender,
                                     dialogs::TWyborDanychForm::TUserAction Action);
  void TimerNewFormsTimer();
  // Fixed data on the user's command: the chooser over the viewer's
  // documents, then the chosen fields filled and recalculated.
  void PagesViewerLoadDaneStale(docview::TFMPagesViewer* pv, docview::TFMDokument* dok);
  // The chooser's context changed: the viewer's fields are registered anew.
  void FixedDataContextChanged(QObject* Sender);
  void RegisterViewerFields(docview::TFMPagesViewer* pv, const QString& Context);
  // The viewer's fields the card file knows while the chooser is open.
  std::unique_ptr<TFixedDataFill> FViewerFields;

  QTimer TimerNewForms;
  QAction* mImportFerlin = nullptr;
  QAction* mDeleteSelected = nullptr;

  dialogs::TFormsList FFormsList;
  dialogs::TDatasList FDatasList;
  QString FLoadedIDs;
  QPointer<dialogs::TWyborFormularzyForm> FWyborFormularzyForm;
  QPointer<dialogs::TWyborDanychForm> FWyborDanychForm;
  QPointer<dialogs::TWyborDanychForm> FWyborDanychFormFromFile;
  TOpenMode FWyborDanychOpenMode = TOpenMode::om_Open;
  platform::TDateTime FFormListUpdateTime = 0;
  TLoadSaveEvent FOnSaveBefore;
  // The documents whose load is in progress, by identifier.
  QMap<QString, IMojDokument*> FWczytaneID;
  bool FTrwaCloseForms = false;
  QString FDataAreaForNewForms;
  uint8_t FPolecenieTimerNew = ptnNewForms;
  dialogs::TWyborFormularzyForm::TUserAction FLastWyborFormularzy_UserAction =
      dialogs::TWyborFormularzyForm::TUserAction::ua_CancelClick;
  QPointer<QObject> FSenderUserAction;
  QStringList FWczytujacyParentIDStack;
  QStringList FWczytujacyChildIDStack;
  docview::TFMPagesViewer* FDefaultPV = nullptr;
  platform::TDateTime FWybranaDataDokumentu = 0;
  platform::TDateTime FWybranaDataDokumentuOd = 0;
  platform::TDateTime FWybranaDataDokumentuDo = 0;
  platform::TDateTime FWybranaDataWypelnienia = 0;
  bool FLoadDataDok = false;
  bool FLoadDataWypel = false;

 private:
  void AddMainWindowCommands();
  // Without a card file: only the chosen dates go into the date fields.
  void LoadDatesOnly();
  // The card file's dates for the fill: only those the chooser said to use.
  IntfPtr<IKartotekaPodmiotowQAInData> ChosenDates(bool All) const;
  // The chooser's fields filled by the card file, then recalculated.
  void FillChosenFields(docview::TFMPagesViewer& pv, IKarotekaPodmiotowQuickAccess_Intf& access,
                        dialogs::TSelectDaneStale_Form& chooser);
  // An attachment's caption: its form's and its parents' in the window.
  QString AttachmentCaption(IMojDokument& MojDokument) const;
  dialogs::TWyborDanychForm* PrepareDataChooser();
  // FDatasList: the window's own documents, ticked.
  void ListOwnDocumentsTicked();
  // An empty list of the chooser's own and the profile's download choices.
  void RefreshDataChooser(dialogs::TWyborDanychForm& Chooser) const;
  // The document-file chooser centred on the window, in its file mode.
  void PrepareFileChooser(dialogs::TWyborDanychForm& Chooser);
  // The user chooses from the files while their store stands in for the
  // program's.
  void ChooseFromDocumentFiles(const QString& AFileNames, QStringList& IDsLoaded);
  // Comma texts of files to open once the document-file choice ends.
  QStringList FFileNamesWaiting;
  void DisableBarsWhileChoosing();
  // The manual forms-list update a chooser asked for; its problem shown.
  void ShowUpdateFormListProblem();
  // The problems of a forms-list update, one a line, in a warning box;
  // nothing when there are none.
  void ShowFormsListProblems(const QString& Text);
  // A window of this class for another context, initialised at once.
  TBlankorForm* NewWindowForContext(QWidget& Chooser, const QString& DataArea);
  void CloseErrorBoxWhenEmpty();
  // For an existing target file: replace it, or add to it when it is a
  // document file; false when the user stops.
  bool AskReplaceOrAdd(const QString& FileName, bool Valid, bool& Replace);
  // Set while documents are written to a document file.
  bool FSavingToFile = false;
  // Set during an import, whose progress window lets events through.
  bool FImportRunning = false;
  // The chooser made ready: the planned update, dates and list the first
  // time, a new list when the forms manager changed it.
  dialogs::TWyborFormularzyForm* PrepareFormsChooser();
  void RunPlannedFormsListUpdate();
  void TakeChosenDates(dialogs::TWyborFormularzyForm& Chooser);
  void TakeDatesOf(const TBlankorForm& Other);
  bool FFormsChooserPrepared = false;

  // One load of stored data, with its nested loads of parents and
  // attachments; the sections lists of the outermost call go to each.
  struct TLoadSections {
    QStringList Only;
    QStringList Exclude;
    QStringList ExcludeExt;
  };
  class TDocumentIndex;
  // False stops the call: a set whose identifiers disagree.
  bool LoadDocumentWithSet(store::IPelvor_DBManager& DB, IMojDokument& D,
                           const TLoadSections& Sections, QStringList& Messages);
  bool LoadParentsOf(store::IPelvor_DBManager& DB, IMojDokument& D, TDocumentIndex& Index,
                     const TLoadSections& Sections, QStringList& Messages);
  bool LoadAttachmentsOf(store::IPelvor_DBManager& DB, IMojDokument& D, TDocumentIndex& Index,
                         const TLoadSections& Sections, QStringList& Messages);
  void LinkToLoadingParent(store::IPelvor_DBManager& DB, IMojDokument& D, IMojDokument& Parent,
                           const TLoadSections& Sections, QStringList& Messages);
  void ReadStoredData(IMojDokument& D, store::IPelvor_DataDoc& Stored,
                      const TLoadSections& Sections, QStringList& Messages);
  // The document's context, except that an empty one counts as all
  // contexts in a window of all contexts.
  QString LookupContext(IMojDokument& D) const;
  static void DocumentError(IMojDokument& D, calc::TPelvor_ErrorRange Range, const QString& Text,
                            const QString& ExtText);
  // A document loaded for the one on top of the loading stack must list it
  // among its links; otherwise its data is reported damaged and false comes.
  static bool LinkedToLoading(IMojDokument& D, const QStringList& LinkedIDs,
                              const QStringList& LoadingStack, const QString& DamagedText,
                              QStringList& Messages);
};

// The import interface of the current documents window; null without one.
IImportManager_Intf* ImportTarnexProc();

}  // namespace blankor::shell
