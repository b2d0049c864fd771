// The viewer's tests run each in a store of its own in a temporary folder,
// with the registry hives of the process redirected, and open documents of
// the sample declaration module.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <blankor/intf_ptr.h>

#include "core/ini/fast_mem_ini_file.h"
#include "core/ini/registry.h"
#include "core/xml/simple_xml.h"
#include "docview/data/document_data.h"
#include "docview/model/definition_registry.h"
#include "docview/sample_document.h"
#include "formdef/drawing/selected_font.h"
#include "platform/message_box.h"
#include "platform/registry_hives.h"
#include "platform/string_list.h"
#include "shell/builtin_store_entry.h"
#include "shell/global_rec.h"
#include "shell/params/application_params.h"
#include "shell/shell_services.h"
#include "shell/viewer/documents_form.h"
#include "shell/viewer/documents_forms_list.h"
#include "shell/viewer/form_specification_file.h"

namespace blankor::shell::testing_support {

using namespace Qt::StringLiterals;

// Provides everything a viewer test needs to run apart from the user's own data: redirected
// registry locations, shell services that point into a temporary folder, and a fixture that opens
// sample documents. The environment serves the whole process, the sample module one suite, and the
// folder, the services and the shell a single test. NewForm starts the shell on first use;
// NewSample builds a document without a window, OpenSample also adds it to a form, and Save writes
// it to the store. The symbol returned here names the sample form in all of them.
inline QString SampleSymbol() {
  return u"PIT-PROBNY"_s;
}

// The registry of the whole process lives in a temporary folder: the
// application parameters are made once per process and read it.
class ViewerEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    // Remembered before the switch, so that TearDown can put the locations back.
    saved_ = platform::RegistryLocations();
    platform::SetRegistryLocations({dir_.filePath(u"machine"_s), dir_.filePath(u"user"_s), false});
    core::StartSimpleXML();
    formdef::InstallFontSubstitutions();
  }
  void TearDown() override {
    // The setup is undone backwards. The parameters read the registry and so go before it, and the
    // old locations return last, so that shutting down still works on the temporary folder.
    FreeParametryAplikacji();
    core::ShutDownRegistry();
    core::ShutDownSimpleXML();
    platform::SetRegistryLocations(saved_);
  }

 private:
  QTemporaryDir dir_;
  platform::TRegistryLocations saved_;
};

// Answers the shell from one folder. Settings are not kept: the setters drop their values and the
// getters always return an empty string.
class StoreServices : public IShellServices {
 public:
  explicit StoreServices(QString folder) : folder_(std::move(folder)) {}

  // Empty unless a test sets it; the shell gets whatever it holds at the time of the question.
  QString dbDLL;

  QString ProgramDir() override { return folder_ + u"/program"_s; }
  QString ApplicationSymbol() override { return u"BLANKOR"_s; }
  QString DBManagerModuleName() override { return dbDLL; }
  QString DBManagerModuleDataBaseSymbol() override { return BuiltInStoreEntry().ProcParams; }
  QString KartManagerModuleName() override { return {}; }
  QString KartManagerModuleSymbol() override { return {}; }
  TDataBaseArgs DataBaseArgs() override {
    // The three databases share one folder and differ only in their file names.
    const QString path = folder_ + u"/store/"_s;
    return {u"Dane.DTA"_s, path, u"App.DTA"_s, path, u"User.DTA"_s, path, false, false, false};
  }
  QString ParametryBazyDanych(const QString&) override { return {}; }
  void SetParametryBazyDanych(const QString&, const QString&) override {}
  QString ParametryKartoteki(const QString&) override { return {}; }
  void SetParametryKartoteki(const QString&, const QString&) override {}
  IntfPtr<store::IPelvor_UserProfile> DefaultUserProfile(IInterface* manager) override {
    // The cast is not checked, so the manager passed in has to be a database manager.
    return static_cast<store::IPelvor_DBManager*>(manager)->GetUserProfile(QString());
  }

 private:
  QString folder_;
};

// An open document of the sample module, with what made it.
struct SampleDocument {
  // The pointers are released in reverse order: the data first, then the definition, and the
  // engine document last.
  IntfPtr<calc::TFormul3Fields> doc;
  IntfPtr<docview::IGorv5DefinicjaFormularza> definition;
  IntfPtr<docview::IGorv5DaneDokumentu> data;

  void Type(const QString& symbol, const QString& text) const {
    data->DataFieldBySymbol(symbol)->SetInputText(text);
  }
  // The value item of the field's comma text.
  QString Value(const QString& symbol) const {
    // For a text such as "V=2025,I=2025" this gives "2025", without the other items.
    platform::TStringList items;
    items.SetCommaText(data->DataFieldBySymbol(symbol)->GetAsString());
    return items.Values(u"V"_s);
  }
};

class ViewerTest : public testing::Test {
 protected:
  // Loading the module once for the suite saves each test from doing it again. It is switched off
  // before the last pointer to it is dropped.
  static void SetUpTestSuite() {
    module_ = docview::testing_support::LoadSample();
    ASSERT_TRUE(module_->GetActive());
  }
  static void TearDownTestSuite() {
    module_->SetActive(false);
    module_ = nullptr;
  }

  // Relies on dir_ being declared before services_, so that the folder exists when its path is
  // handed over.
  ViewerTest() : services_(dir_.path()) {}
  // Runs before the members are destroyed, so the folder and the services are still there while
  // the shell is taken down. The windows' list goes first and the global record after it, since
  // windows work on the shell's store. Unsaved ini changes are taken out and dropped, so that the
  // next test does not inherit them.
  ~ViewerTest() override {
    FreeDocumentsFormsList();
    SetProgramParams({});
    FreeWrittenSpecifications();
    FreeGlobalRec();
    core::TakeUnsavedIniChanges();
  }

  void StartShell() {
    TBuiltInEntries entries;
    entries.DB.push_back(BuiltInStoreEntry());
    StartGlobalRec(services_, entries);
  }

  // A window past its first initialisation, not shown.
  TDocumentsForm* NewForm() {
    // A test may have started the shell itself, and it must not be started twice.
    if (!GlobalRec())
      StartShell();
    auto* form = new TDocumentsForm;
    form->FormInitialize(false, false, true);
    return form;
  }

  // Needs a started shell, by StartShell or NewForm: before that there is no global record to ask.
  store::IPelvor_DBManager& Store() {
    return *static_cast<store::IPelvor_DBManager*>(GlobalRec()->GetDBManager().get());
  }

  // The order is fixed: the definition is made from the engine document, and the data needs both.
  static SampleDocument NewSample(const QString& area = u"2024"_s) {
    SampleDocument sample;
    sample.doc = docview::testing_support::NewDocument(module_.get());
    const auto param = docview::testing_support::SampleFormParam();
    docview::GetDefinicjaFormularza(param.get(), sample.doc.get(), sample.definition);
    sample.data =
        core::New<docview::TGorv5DaneDokumentu>(sample.doc.get(), area, sample.definition.get());
    return sample;
  }

  // The form receives the same data object that the sample keeps, so typing through the sample
  // changes the open document.
  static SampleDocument OpenSample(TDocumentsForm& form, const QString& area = u"2024"_s) {
    SampleDocument sample = NewSample(area);
    form.AddMojDokument(sample.data.get(), sample.definition.get());
    return sample;
  }

  // Saves a document into its record as the main window does, with the
  // record's times taken back by the document.
  IntfPtr<store::IPelvor_DataDoc> Save(TDocumentsForm& form, const SampleDocument& sample,
                                       platform::TDateTime modified = 0) {
    const IntfPtr<store::IPelvor_DataFile> file =
        Store().GetDataFile(SampleSymbol(), QString(), sample.data->GetDataArea());
    // A second save of the same document finds its record by the ID and writes into it instead of
    // adding another.
    IntfPtr<store::IPelvor_DataDoc> record = file->DataDocByID(sample.data->GetID());
    if (!record)
      record = file->NewDataDoc(sample.data->GetID(), SampleSymbol());
    // Zero means that no time was given. A given time has to be set before the document is written
    // to the record, and the same condition chooses the flag for Post.
    if (modified != 0)
      sample.data->SetDateModify(modified);
    form.SaveToDataDoc(sample.data.get(), record.get(), false);
    EXPECT_TRUE(file->Post(modified != 0));
    // The times are read only after Post, so that the document matches the stored record. The
    // modified mark is cleared last, after all the setters.
    sample.data->SetDateCreate(record->GetDateCreate());
    sample.data->SetDateModify(record->GetDateModify());
    sample.data->SetIsModified(false);
    return record;
  }

  // Shared by the tests of a suite and empty outside it, so documents can be made only between the
  // suite's setup and teardown.
  static inline IntfPtr<modules::TFormul3DLL> module_;
  QTemporaryDir dir_;
  StoreServices services_;
  platform::ScriptedMessageBoxes boxes_;
};

}  // namespace blankor::shell::testing_support
