// A viewer window over the program's built-in store in a temporary folder
// (the viewer tests' environment keeps the registry) and a forms catalogue
// of its own: the sample module in a forms folder,
// beside entries that answer what a test needs (missing, outdated module,
// outdated program). The window records what it hands to the operations the
// main window fills, and writes to the store as the main window does.
#pragma once

#include <algorithm>
#include <optional>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "catalogue/main_form_xjq_man.h"
#include "catalogue/module_cache.h"
#include "core/app/message_report_list.h"
#include "core/ini/registry.h"
#include "core/xml/simple_xml.h"
#include "docview/catalogue_stand_ins.h"
#include "docview/editors/field_editor_classes.h"
#include "docview/editors/main_field_editor.h"
#include "docview/view/dokument.h"
#include "docview/view/field_rectangle.h"
#include "docview/view/pages_viewer.h"
#include "docview/view/rysownik.h"
#include "platform/message_box.h"
#include "platform/registry_hives.h"
#include "shell/builtin_store_entry.h"
#include "shell/global_rec.h"
#include "shell/outside_modules.h"
#include "shell/params/application_params.h"
#include "shell/viewer/documents_form.h"
#include "shell/viewer/documents_forms_list.h"
#include "shell/viewer/viewer_fixture.h"
#include "shell/viewer/viewer_menus.h"
#include "store/pelvor_db_intf.h"

namespace blankor::shell::testing_support {

using namespace Qt::StringLiterals;

// A catalogue entry whose module state a test sets.
class TEntryStandIn : public docview::testing_support::TFormParamStandIn {
 public:
  TEntryStandIn(const QString& symbol, modules::TModuleVersionActual version, bool offLine = true)
      : TFormParamStandIn(symbol), FVersion(version), FOffLine(offLine) {}

  bool GetOffLine() override { return FOffLine; }
  modules::TModuleVersionActual ModuleVersionActual() override { return FVersion; }
  QString GetModuleName() override { return u"MOD_"_s + GetSymbol(); }
  QString GetShortTitle() override { return GetSymbol() + u" (skrót)"_s; }
  QString GetTitle() override { return GetSymbol() + u" - tytuł"_s; }
  bool GetForDownload() override { return forDownload; }
  void SetForDownload(bool Value) override { forDownload = Value; }
  int32_t GetModuleTime() override { return moduleTime; }
  int32_t GetNewModuleTime() override { return newModuleTime; }
  QString GetFileName() override { return fileName; }

  bool forDownload = false;
  int32_t moduleTime = 0;
  int32_t newModuleTime = 0;
  QString fileName;

 private:
  modules::TModuleVersionActual FVersion;
  bool FOffLine;
};

// The stand-in entries first, then the real catalogue of the forms folder.
class TTestCatalogue : public docview::testing_support::TCatalogueStandIn {
 public:
  IntfPtr<modules::IFormParam_ver1_0> Get_FormBySymbol(const QString& symbol) override {
    if (auto entry = TCatalogueStandIn::Get_FormBySymbol(symbol))
      return entry;
    return real ? real->Get_FormBySymbol(symbol) : nullptr;
  }
  void SetFormBuffer(int32_t size) override {
    buffer = size;
    buffers.push_back(size);
  }
  int32_t GetFormBuffer() override { return buffer; }

  IntfPtr<modules::IMainFormXJQMan_ver1_0> real;
  int32_t buffer = 7;
  std::vector<int32_t> buffers;
};

class TTestWindow : public TDocumentsForm {
 public:
  struct TAsked {
    TSaveQueryFormMode mode;
    QStringList ids;
  };

  static QStringList IDs(const TMojeDokumenty& list) {
    QStringList ids;
    for (const IntfPtr<IMojDokument>& document : list)
      ids << document->GetDaneDokumentu()->GetID();
    return ids;
  }

  bool SaveQueryForm(TMojeDokumenty& list, TSaveQueryFormMode mode) override {
    asked.push_back({mode, IDs(list)});
    for (const IntfPtr<IMojDokument>& document : list)
      if (document->GetDaneDokumentu()->UserCaptionReal().isEmpty() ||
          mode == TSaveQueryFormMode::sqfm_rename)
        document->SetUserCaption(captionGiven);
    return answer;
  }
  // As the main window: each document into its record of the store.
  bool SaveDaneDokumentow(const TMojeDokumenty& list, bool) override {
    saved.push_back(IDs(list));
    for (const IntfPtr<IMojDokument>& document : list) {
      const IntfPtr<docview::IGorv5DaneDokumentu> data = document->GetDaneDokumentu();
      const IntfPtr<store::IPelvor_DataFile> file = DataFile(*document);
      IntfPtr<store::IPelvor_DataDoc> record = file->DataDocByID(data->GetID());
      if (!record)
        record = file->NewDataDoc(data->GetID(), document->GetDefFormul()->GetSymbol());
      SaveToDataDoc(data.get(), record.get(), true);
      file->Post(false);
      data->SetIsModified(false);
    }
    return true;
  }
  void LoadDaneDokumentow(const TMojeDokumenty& list, const QStringList& only,
                          const QStringList& exclude, const QStringList& excludeExt) override {
    for (const IntfPtr<IMojDokument>& document : list) {
      const IntfPtr<docview::IGorv5DaneDokumentu> data = document->GetDaneDokumentu();
      if (const IntfPtr<store::IPelvor_DataDoc> record =
              DataFile(*document)->DataDocByID(data->GetID()))
        LoadFromDataDoc(data.get(), record.get(), false, only, exclude, excludeExt);
      if (!dataStringToLoad.isEmpty())
        LoadFromDataString(data.get(), dataStringToLoad, false, only, exclude, excludeExt);
    }
  }
  bool DownloadForms(const QStringList& symbols) override {
    downloads.push_back(symbols);
    return downloadRuns;
  }
  void SaveFormsToFile() override { enabledWhileSavingToFile = isEnabled(); }
  QString UpdateFormList(modules::TUpdateType offLine, modules::TUpdateType, bool) override {
    formsListUpdates.push_back(offLine);
    return {};
  }

  IntfPtr<store::IPelvor_DataFile> DataFile(IMojDokument& document) {
    return DBManager()->GetDataFile(document.GetDefFormul()->GetSymbol(), QString(),
                                    document.GetDaneDokumentu()->GetDataArea());
  }
  using TDocumentsForm::ActivePagesViewer;
  using TDocumentsForm::FormCloseQuery;

  // A deferred tick of the window or of a document's errors has yet to run.
  bool WorkPending() const {
    for (const QTimer* timer : {&TimerStart, &TimerOpenSelectForms, &TimerUpdateTabsCaption,
                                &AktualizujTekstyWDokumentachTimer, &TimerWypelnijOknoBledow})
      if (timer->isActive())
        return true;
    if (FTimerCMD || PendingCloseCommand() != TCloseCommand::None)
      return true;
    if (Menus().FTimerMenu && Menus().FTimerMenu->isActive())
      return true;
    for (const docview::TFMPagesViewer* viewer : FPagesViewers)
      for (int32_t i = 0; i < viewer->DokumentyCount(); ++i)
        if (viewer->GetDokument(i)->ErrorsChangePending())
          return true;
    return false;
  }

  bool answer = true;
  QString captionGiven = u"Mój dokument"_s;
  QString dataStringToLoad;
  bool downloadRuns = true;
  std::optional<bool> enabledWhileSavingToFile;
  std::vector<TAsked> asked;
  std::vector<QStringList> saved;
  std::vector<QStringList> downloads;
  std::vector<modules::TUpdateType> formsListUpdates;
};

// The application's messages live in its one parameters object, made once
// per process: a test starts and ends with none, whatever ran before it.
inline void ClearAppErrors() {
  TParametryAplikacji* params = GetParametryAplikacji();
  for (int32_t i = params != nullptr ? params->ErrorCount() - 1 : -1; i >= 0; --i)
    params->RemoveAppError(params->Errors(i)->ID().mid(TAppErrors::kIDPrefix.size()));
}

class ViewerWindowTest : public ::testing::Test {
 protected:
  ViewerWindowTest() : services_(dir_.path()) {
    ClearAppErrors();
    TBuiltInEntries entries;
    entries.DB.push_back(BuiltInStoreEntry());
    StartGlobalRec(services_, std::move(entries));

    QDir().mkpath(FormsFolder());
    QFile::copy(QString::fromUtf8(SAMPLE_DECLARATION_WIDE), FormsFolder() + u"/PROBNY.KXF"_s);
    modules::IMainFormXJQMan_ver1_0* intf = nullptr;
    const QString folder = FormsFolder();
    const QString temp = dir_.filePath(u"temp"_s);
    FormsXJQManagerMainIntfEx(&intf, reinterpret_cast<const char16_t*>(folder.utf16()),
                              reinterpret_cast<const char16_t*>(temp.utf16()), nullptr,
                              modules::TUpdateType::ut_none, false, modules::TUpdateType::ut_none,
                              "", u"ID1");
    catalogue_->real = intf;
    intf->_Release();
    catalogue_->real->Reload(modules::TUpdateType::ut_now, true, modules::TUpdateType::ut_none,
                             nullptr, temp, u"ID1"_s);
    SetMainFormXJQMan(catalogue_.get());
  }
  ~ViewerWindowTest() override {
    windows_.clear();
    FreeDocumentsFormsList();
    SetMainFormXJQMan(nullptr);
    catalogue_->real = nullptr;
    modules::ShutDownFormsCatalogue();
    modules::SetFormBufferSize(0);
    FreeGlobalRec();
    core::FreeRaportList();
    ClearAppErrors();
  }

  QString FormsFolder() const { return dir_.filePath(u"forms"_s); }

  // Every window's deferred ticks have run, however long each one takes;
  // a tick may start the next.
  void Settle() const {
    QApplication::processEvents();
    EXPECT_TRUE(QTest::qWaitFor([this] {
      return std::none_of(windows_.begin(), windows_.end(),
                          [](const auto& window) { return window->WorkPending(); });
    }));
  }

  TTestWindow& NewWindow() {
    windows_.push_back(std::make_unique<TTestWindow>());
    TTestWindow& window = *windows_.back();
    window.SetCloseAction(TCloseAction::caHide);
    window.FormInitialize(false, false, false);
    // The tests that download say so.
    window.UserProfile()->SetDownloadFormMissing(false);
    window.UserProfile()->SetDownloadCurrentVersionForm(false);
    return window;
  }

  void AddEntry(const QString& symbol, modules::TModuleVersionActual version, bool offLine = true) {
    catalogue_->forms.push_back(core::New<TEntryStandIn>(symbol, version, offLine));
  }
  TEntryStandIn& Entry(const QString& symbol) {
    return static_cast<TEntryStandIn&>(*catalogue_->TCatalogueStandIn::Get_FormBySymbol(symbol));
  }

  QTemporaryDir dir_;
  StoreServices services_;
  platform::ScriptedMessageBoxes boxes_;
  IntfPtr<TTestCatalogue> catalogue_{core::New<TTestCatalogue>()};
  std::vector<std::unique_ptr<TTestWindow>> windows_;
};

// The plain editor base on every field while a test runs.
struct TBaseFieldEditors {
  TBaseFieldEditors() {
    docview::SetFieldEditorFactory([](docview::TFMRysownik& page, docview::TFieldRectangle& field,
                                      const docview::TFieldFormatChars& chars) {
      return docview::CreateFieldEditor<docview::TMainFieldEditor>(
          docview::MakeFieldEditorArgs(page, field, chars));
    });
  }
  TBaseFieldEditors(const TBaseFieldEditors&) = delete;
  TBaseFieldEditors& operator=(const TBaseFieldEditors&) = delete;
  ~TBaseFieldEditors() { docview::SetFieldEditorFactory(nullptr); }
};

// The program's own editors, each of its kind, while a test runs.
struct TRealFieldEditors {
  TRealFieldEditors() { docview::InstallFieldEditors(); }
  TRealFieldEditors(const TRealFieldEditors&) = delete;
  TRealFieldEditors& operator=(const TRealFieldEditors&) = delete;
  ~TRealFieldEditors() { docview::SetFieldEditorFactory(nullptr); }
};

// Shows the window with its first page drawn; the field of that symbol on
// the page, or null.
inline docview::TFieldRectangle* ShownFieldOnFirstPage(TDocumentsForm& window,
                                                       const QString& symbol) {
  window.resize(900, 700);
  window.show();
  QApplication::processEvents();
  docview::TFMRysownik* page = window.PagesViewer()->GetDokument(0)->GetRysownik(0);
  page->TworzRysunek();
  for (int32_t i = 0; i < page->FieldRectangleCount(); ++i)
    if (page->GetFieldRectangle(i)->FieldSymbol() == symbol)
      return page->GetFieldRectangle(i);
  return nullptr;
}

// Shows the window active and types `text`, as a user does, into the
// opened editor of that field on its first page; the document has not
// taken the value yet.
inline bool TypedIntoOpenEditor(TDocumentsForm& window, const QString& symbol,
                                const QString& text) {
  docview::TFieldRectangle* field = ShownFieldOnFirstPage(window, symbol);
  window.activateWindow();
  if (!field || !QTest::qWaitForWindowActive(&window) ||
      !window.PagesViewer()->StartEditor(field, false, false))
    return false;
  QTest::keyClicks(QApplication::focusWidget(), text);
  return window.PagesViewer()->GetFieldEditor() != nullptr;
}

}  // namespace blankor::shell::testing_support
