// The call-backs of calculated documents into their window, and detailed
// errors switched over a viewer.
#include "docview/view/dokument.h"
#include "docview/view/pages_viewer.h"
#include "shell/viewer/viewer_app_events.h"
#include "shell/viewer/viewer_window_fixture.h"

namespace blankor::shell::testing_support {
namespace {

// A window that notes which parent handle was in force each time the save question was asked, and
// lets a test reach its call-back object.
class EventsWindow : public TTestWindow {
 public:
  bool SaveQueryForm(TMojeDokumenty& list, TSaveQueryFormMode mode) override {
    // Read before the base class answers, since the handle is set back to 0 once the save is over.
    handles.push_back(SaveQueryFormParentHandle());
    return TTestWindow::SaveQueryForm(list, mode);
  }
  calc::IAppEvents& Events() const { return *FAppEvents; }
  std::vector<uintptr_t> handles;
};

class AppEvents : public ViewerWindowTest {
 protected:
  EventsWindow& NewEventsWindow() {
    // The windows are held by pointer, so a returned reference stays good when the vector grows;
    // it ends with eventWindows_.clear().
    eventWindows_.push_back(std::make_unique<EventsWindow>());
    EventsWindow& window = *eventWindows_.back();
    // Closing must hide the window and not free it, as eventWindows_ owns it.
    window.SetCloseAction(TCloseAction::caHide);
    window.FormInitialize(false, false, false);
    return window;
  }
  // Gives null when the document cannot be opened, so callers assert the result before using it.
  IntfPtr<TMojDokument> Open(TDocumentsForm& window) {
    const IntfPtr<TMojDokument> document =
        window.AddNewFormul({u"PIT-PROBNY"_s, QString()}, u""_s, {});
    EXPECT_TRUE(document) << window.LastErrorText().toStdString();
    return document;
  }
  std::vector<std::unique_ptr<EventsWindow>> eventWindows_;
};

TEST_F(AppEvents, SaveFromAModuleUsesItsWindowAndClearsItAfterwards) {
  EventsWindow& window = NewEventsWindow();
  const IntfPtr<TMojDokument> document = Open(window);
  ASSERT_TRUE(document);
  // Marked as modified, so that the save has something to ask about.
  document->GetDaneDokumentu()->SetIsModified(true);
  EXPECT_EQ(window.Events().OnSaveFormuls(false, 4711), 0);
  ASSERT_EQ(window.asked.size(), 1u);
  EXPECT_EQ(window.asked[0].mode, TSaveQueryFormMode::sqfm_save);
  EXPECT_EQ(window.handles, std::vector<uintptr_t>{4711});
  EXPECT_EQ(window.SaveQueryFormParentHandle(), 0u);

  // The flag true turns the question into "save as"; this handle too is cleared afterwards.
  window.Events().OnSaveFormuls(true, 17);
  ASSERT_EQ(window.asked.size(), 2u);
  EXPECT_EQ(window.asked[1].mode, TSaveQueryFormMode::sqfm_saveAs);
  EXPECT_EQ(window.SaveQueryFormParentHandle(), 0u);
}

TEST_F(AppEvents, CloseFromAModuleClosesTheDocumentsTabLaterAndAGoneWindowIgnoresCalls) {
  EventsWindow& window = NewEventsWindow();
  const IntfPtr<TMojDokument> document = Open(window);
  ASSERT_TRUE(document);
  // An unknown ID must leave no close command pending.
  window.Events().OnCloseUserinterface(u"no such document"_s);
  EXPECT_EQ(window.PendingCloseCommand(), TDocumentsForm::TCloseCommand::None);
  window.Events().OnCloseUserinterface(document->GetDaneDokumentu()->GetID());
  // The call only notes the command and its document; the tab is closed later, not inside the
  // module's call.
  EXPECT_EQ(window.PendingCloseCommand(), TDocumentsForm::TCloseCommand::CloseDocument);
  ASSERT_NE(window.PendingCloseDocument(), nullptr);
  EXPECT_EQ(window.PendingCloseDocument()->DaneDokumentu(), document->GetDaneDokumentu().get());

  // This reference keeps the call-back object alive beyond its window, so it has to be taken
  // before the windows are destroyed. The calls after that must do nothing and answer 0.
  const IntfPtr<calc::IAppEvents> events(&window.Events());
  eventWindows_.clear();
  events->OnRefreshUserinterface();
  events->OnCloseUserinterface(u"x"_s);
  EXPECT_EQ(events->OnSaveFormuls(false, 1), 0);
  EXPECT_EQ(events->OnGetAppHandle(), 0u);
}

TEST_F(AppEvents, DetailedErrorsSwitchEveryDocumentOnceAndTheViewer) {
  EventsWindow& window = NewEventsWindow();
  ASSERT_TRUE(Open(window));
  ASSERT_TRUE(Open(window));
  docview::TFMPagesViewer& viewer = *window.PagesViewer();
  ASSERT_EQ(viewer.DokumentyCount(), 2);
  // The documents start out different, one on and one off. Flipping each would turn the second
  // off; setting them must leave both on.
  viewer.GetDokument(1)->SetDetailedErrors(true);
  window.SetViewerDetailedErrors(&viewer, true);
  EXPECT_TRUE(viewer.GetDokument(0)->DetailedErrors());
  EXPECT_TRUE(viewer.GetDokument(1)->DetailedErrors());
  EXPECT_TRUE(viewer.DetailedErrors());
  window.SetViewerDetailedErrors(&viewer, false);
  EXPECT_FALSE(viewer.GetDokument(0)->DetailedErrors());
  EXPECT_FALSE(viewer.GetDokument(1)->DetailedErrors());
  EXPECT_FALSE(viewer.DetailedErrors());
}

}  // namespace
}  // namespace blankor::shell::testing_support
