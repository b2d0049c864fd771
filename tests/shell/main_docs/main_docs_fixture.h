// Main windows over the program's built-in store in a temporary folder and
// the sample form's catalogue, as the viewer tests set them up.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QTimer>

#include "docview/view/pages_viewer.h"
#include "shell/main/blankor_form.h"
#include "shell/outside_modules.h"
#include "viewer_window_fixture.h"

namespace blankor::shell::testing_support {

// Opens protected parts of the main form to the tests and adds no state of its own.
class TMainWindow : public TBlankorForm {
 public:
  using TBlankorForm::bOpenErrorBox;
  using TBlankorForm::DBManager;
  QString FastInfoText() const { return FastInfoLabel->text(); }
  // Asks isHidden because isVisible would also be false whenever the window around the panel is
  // not shown.
  bool FastInfoShown() const { return !FastInfoPanel->isHidden(); }
  // Ticks the catalogue entry of `symbol` in the forms chooser's list; the
  // test catalogue lists only its stand-ins, so the entry is added.
  void TickForm(const QString& symbol) {
    // The entry goes in already ticked, and the list box is refreshed after it. A second call with
    // the same symbol adds a second entry.
    FFormsList->push_back({GetFormsManager()->Get_FormBySymbol(symbol), true});
    WyborFormularzyForm()->UpdateFormsListBox();
  }
  platform::TDateTime ChosenDocumentDate() const { return FWybranaDataDokumentu; }
  bool ChosenDocumentDateTaken() const { return FLoadDataDok; }
  // Enters the form's handler directly with the OK action, so no button has to be clicked and the
  // chooser need not be shown.
  void ChooserOk(dialogs::TWyborDanychForm* chooser) {
    WyborDanychUserAction(chooser, dialogs::TWyborDanychForm::TUserAction::ua_OkClick);
  }
};

class MainDocsTest : public ViewerWindowTest {
 protected:
  // Destroys the windows while the ViewerWindowTest part of the fixture still exists. Members of a
  // derived fixture are already gone by then, so windows must not use them any more.
  ~MainDocsTest() override { mainWindows_.clear(); }

  TMainWindow& NewMainWindow() {
    // Held by pointer, so the returned reference stays valid when the vector grows with further
    // windows.
    mainWindows_.push_back(std::make_unique<TMainWindow>());
    TMainWindow& window = *mainWindows_.back();
    // The vector owns the window, so closing may only hide it; a window that deleted itself would
    // be destroyed twice.
    window.SetCloseAction(TCloseAction::caHide);
    window.FormInitialize(false, false, false);
    window.UserProfile()->SetDownloadFormMissing(false);
    window.UserProfile()->SetDownloadCurrentVersionForm(false);
    return window;
  }
  // On failure it records the window's error text and returns null, so check the result before
  // dereferencing it.
  static IntfPtr<docview::IGorv5DaneDokumentu> Open(TDocumentsForm& window,
                                                    const QString& context = {}) {
    const IntfPtr<TMojDokument> document =
        window.AddNewFormul({u"PIT-PROBNY"_s, QString()}, context, {});
    EXPECT_TRUE(document) << window.LastErrorText().toStdString();
    return document ? document->GetDaneDokumentu() : nullptr;
  }
  static void Attach(docview::IGorv5DaneDokumentu& parent, docview::IGorv5DaneDokumentu& child) {
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(parent.GetPelvor_Doc()->AddChildDoc(child.GetPelvor_Doc().get(), QString(), false,
                                                    false, false));
  }
  static void Type(docview::IGorv5DaneDokumentu& data, const QString& symbol, const QString& text) {
    data.DataFieldBySymbol(symbol)->SetInputText(text);
    // Marks the data as changed explicitly, without relying on SetInputText to do it.
    data.SetIsModified(true);
  }
  // Looks in the store and not in a window, and only among the sample form's data. Null means that
  // either the data file or the document is not there.
  static IntfPtr<store::IPelvor_DataDoc> Stored(const QString& id) {
    const IntfPtr<store::IPelvor_DataFile> file =
        TMainWindow::DBManager()->GetDataFile(u"PIT-PROBNY"_s, QString(), u"*"_s);
    return file ? file->DataDocByID(id) : nullptr;
  }
  // The document-level error of that identifier, or null.
  static IntfPtr<calc::IPelvor_Error> ErrorOf(docview::IGorv5DaneDokumentu& data,
                                              const QString& id) {
    const IntfPtr<calc::IPelvor_Doc> doc = data.GetPelvor_Doc();
    for (int32_t i = 0; i < doc->ErrorCount(); ++i)
      if (const IntfPtr<calc::IPelvor_Error> error = doc->GetErrors(i); error->ID() == id)
        return error;
    return nullptr;
  }
  // The user ticks `ids` in the saved-documents chooser and presses OK.
  static void Choose(TMainWindow& window, TBlankorForm::TOpenMode mode, const QStringList& ids,
                     const QString& context = {}) {
    // The list, context and mode are set afresh before the ticks are added, so that nothing from
    // an earlier use of the chooser decides the outcome.
    dialogs::TWyborDanychForm* chooser = window.EnsureDataChooser();
    chooser->SetDatasList({});
    chooser->SetDataArea(context);
    chooser->SetOpenMode(mode);
    for (const QString& id : ids)
      chooser->AddSelectedID(id);
    window.ChooserOk(chooser);
  }
  // How many questions closing the window asks, each cancelled; `closes`
  // gets whether it would close.
  static int QuestionsOnClose(TDocumentsForm& window, bool* closes = nullptr) {
    // CloseQuery blocks while a question is open, but the question's own event loop keeps the
    // timer firing every 5 ms. Each tick that finds a modal dialog counts it and rejects it, so
    // two questions in a row give 2. The timer has to be started before the query.
    int asked = 0;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&asked] {
      if (auto* question = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        ++asked;
        question->reject();
      }
    });
    answer.start(5);
    const bool closing = window.CloseQuery();
    if (closes != nullptr)
      *closes = closing;
    return asked;
  }
  static int32_t DocumentsFormsCount() { return DocumentsFormsList()->Count(); }
  // Needs at least one registered window, as it takes the item at Count() - 1.
  static TDocumentsForm& LastDocumentsForm() {
    return *DocumentsFormsList()->GetItems(DocumentsFormsList()->Count() - 1);
  }
  // Finds the window's document for each piece of data by identifier, keeping the order given. The
  // entries of `data` must not be null.
  static TMojeDokumenty Mine(TDocumentsForm& window,
                             const std::vector<IntfPtr<docview::IGorv5DaneDokumentu>>& data) {
    TMojeDokumenty list;
    for (const auto& d : data)
      list.push_back(window.MojDokumentByDaneDokumentuID(d->GetID()));
    return list;
  }

  // Sole owner of the windows; the references handed to tests are valid until the fixture is
  // destroyed.
  std::vector<std::unique_ptr<TMainWindow>> mainWindows_;
};

}  // namespace blankor::shell::testing_support
