/*
 * Tests how addresses are opened in an outside HTML viewer and how help windows get and keep their
 * placement, with in-memory fakes in place of the viewer module. The fixture offers a fake manager
 * through GetHTMLViewerManagerFunc; OpenInHTMLViewer draws windows from it, and the tests act for
 * the module by setting what a window shows and reporting its closing by handle through
 * OnCloseWindow. The open windows, the event handlers and the manager function are shared by the
 * whole process, so TearDown empties them between tests. The second fixture joins a TFormHTML to
 * the same two events.
 */
#include "shell/html_viewer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRect>
#include <QTemporaryDir>

#include "platform/exceptions.h"
#include "shell/help_window_placement.h"
#include "shell/procedure_variables.h"

using namespace Qt::StringLiterals;

namespace blankor::shell {
namespace {

// Stands for the outside viewer module: windows that remember what they
// were asked to open and in which folder.
class TViewerWindow : public core::Implements<core::TKemoLibInterfacedObject, IHTMLViewerForm> {
 public:
  explicit TViewerWindow(uint32_t handle) : FHandle(handle) {}
  void OpenURL(const char16_t* URL, int32_t Param1, int32_t Param2) override {
    opened = QString::fromUtf16(URL);
    // Taken during the call, so a change of folder that lasts only while the address is opened is
    // still seen afterwards.
    folder = QDir::currentPath();
    // Two zeros give 0, while the initial -1 marks a window that was not asked to open anything.
    params = Param1 + Param2;
  }
  uint32_t Handle() override { return FHandle; }
  // Answers with a newly allocated string, which the receiver has to free.
  void GetURL(BSTR* URL) override {
    *URL = SysAllocStringLen(reinterpret_cast<const char16_t*>(shown.utf16()),
                             static_cast<uint32_t>(shown.size()));
  }
  void GetBounds(int32_t* Left, int32_t* Top, int32_t* Width, int32_t* Height) override {
    *Left = bounds.x();
    *Top = bounds.y();
    *Width = bounds.width();
    *Height = bounds.height();
  }
  void SetBounds(int32_t Left, int32_t Top, int32_t Width, int32_t Height) override {
    bounds = QRect(Left, Top, Width, Height);
  }
  QRect bounds{0, 0, 0, 0};
  QString opened;
  QString shown;
  QString folder;
  int32_t params = -1;

 private:
  uint32_t FHandle;
};

class TViewerManager : public core::Implements<core::TKemoLibInterfacedObject, IHTMLViewerManager> {
 public:
  IHTMLViewerForm* NewViewerForm(IHTMLEvent* Events) override {
    events = Events;
    // Handles run from 1 in order of making. Closed windows stay in the list, so a number is not
    // given twice within a test.
    auto* window = core::New<TViewerWindow>(static_cast<uint32_t>(windows.size() + 1));
    windows.append(IntfPtr<TViewerWindow>(window));
    // The raw pointer returned carries a reference of its own, beside the one the list holds.
    window->_AddRef();
    return window;
  }
  QList<IntfPtr<TViewerWindow>> windows;
  IHTMLEvent* events = nullptr;
};

// Reached through a function because the lambda in SetUp captures nothing.
IntfPtr<TViewerManager>& Manager() {
  static IntfPtr<TViewerManager> manager;
  return manager;
}

class HTMLViewerTest : public testing::Test {
 protected:
  void SetUp() override {
    // A new manager for each test starts the handles at 1 again.
    Manager() = core::New<TViewerManager>();
    GetHTMLViewerManagerFunc = [] { return IntfPtr<IHTMLViewerManager>(Manager().get()); };
  }
  void TearDown() override {
    // Ends only because OnCloseWindow takes the window with that handle off the list.
    while (!OpenHTMLViewerForms().isEmpty())
      HTMLViewerEvents().OnCloseWindow(OpenHTMLViewerForms().first()->Handle());
    HTMLViewerEvents().SetOnBeforeOpenWindow(nullptr);
    HTMLViewerEvents().SetOnBeforeCloseWindow(nullptr);
    GetHTMLViewerManagerFunc = nullptr;
    Manager() = nullptr;
  }
  // The module shows what it was asked to open.
  void ShowOpened() {
    for (const auto& window : Manager()->windows)
      window->shown = window->opened;
  }
};

TEST_F(HTMLViewerTest, TheWindowShowingAnAddressIsReusedUntilClosed) {
  int32_t opened = 0;
  HTMLViewerEvents().SetOnBeforeOpenWindow([&](THTMLViewerEvents* sender, IHTMLViewerForm*) {
    EXPECT_EQ(sender, &HTMLViewerEvents());
    ++opened;
  });
  uint32_t closed = 0;
  HTMLViewerEvents().SetOnBeforeCloseWindow(
      [&](THTMLViewerEvents*, uint32_t handle) { closed = handle; });
  const QString url = u"https://pomoc.example/pole12.html"_s;
  ASSERT_TRUE(OpenInHTMLViewer(url));
  // Before this the fake window reports an empty address, not the one it was asked to open.
  ShowOpened();
  ASSERT_TRUE(OpenInHTMLViewer(url));
  // Two calls, one window and one opening event: a reused window is not announced again.
  EXPECT_EQ(Manager()->windows.size(), 1);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(Manager()->events, &HTMLViewerEvents());
  EXPECT_EQ(Manager()->windows[0]->params, 0);

  // Another case of letters is another address.
  ASSERT_TRUE(OpenInHTMLViewer(u"https://pomoc.example/POLE12.html"_s));
  EXPECT_EQ(Manager()->windows.size(), 2);

  HTMLViewerEvents().OnCloseWindow(1);
  EXPECT_EQ(closed, 1u);
  EXPECT_EQ(OpenHTMLViewerForms().size(), 1);
  // The closed fake still reports this address, but it is off the list of open windows, so a third
  // window is made.
  ASSERT_TRUE(OpenInHTMLViewer(url));
  EXPECT_EQ(Manager()->windows.size(), 3);
}

TEST_F(HTMLViewerTest, AnHTAFileOpensFromItsFolderWithItsAnchor) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString before = QDir::currentPath();
  // The current folder is reported with symbolic links resolved, so a temporary folder reached
  // through a link would otherwise compare unequal.
  const QString folder = QDir(dir.path()).canonicalPath();
  // The path is split at the folder: the window gets "Pomoc.Hta#pole_7", and the mixed-case
  // extension counts even with an anchor after it.
  ASSERT_TRUE(OpenInHTMLViewer(folder + u"/Pomoc.Hta#pole_7"_s));
  EXPECT_EQ(Manager()->windows[0]->opened, u"Pomoc.Hta#pole_7"_s);
  EXPECT_EQ(Manager()->windows[0]->folder, folder);
  EXPECT_EQ(QDir::currentPath(), before);
}

TEST_F(HTMLViewerTest, AnHTAInAMissingFolderFailsAndKeepsTheCurrentFolder) {
  const QString before = QDir::currentPath();
  EXPECT_THROW(OpenInHTMLViewer(u"/nie/ma/takiego/folderu/a.hta"_s), platform::Exception);
  EXPECT_EQ(QDir::currentPath(), before);
  // The window had already been made when the folder failed, but OpenURL was not reached.
  EXPECT_TRUE(Manager()->windows[0]->opened.isEmpty());
}

TEST_F(HTMLViewerTest, WithoutTheModuleNothingOpens) {
  GetHTMLViewerManagerFunc = nullptr;
  EXPECT_FALSE(OpenInHTMLViewer(u"https://pomoc.example/"_s));
  EXPECT_TRUE(Manager()->windows.isEmpty());
  EXPECT_TRUE(OpenHTMLViewerForms().isEmpty());
}

// The "HELPForms" placement of the user profile.
class TStoredPlacement
    : public core::Implements<core::TKemoLibInterfacedObject, store::IPelvor_WindowParam> {
 public:
  float GetControlsScale() override { return 1; }
  store::TPoint GetPosition() override { return position; }
  store::TPoint GetSize() override { return size; }
  store::TWindowState GetState() override { return store::TWindowState::wsNormal; }
  void SetControlsScale(float) override {}
  void SetPosition(store::TPoint Value) override { position = Value; }
  void SetSize(store::TPoint Value) override { size = Value; }
  void SetState(store::TWindowState) override {}
  store::TPoint position;
  store::TPoint size;
};

class HelpWindowPlacementTest : public HTMLViewerTest {
 protected:
  void SetUp() override {
    HTMLViewerTest::SetUp();
    // The handlers point into this fixture; the base TearDown removes them before placement_ is
    // destroyed.
    HTMLViewerEvents().SetOnBeforeOpenWindow(
        [this](THTMLViewerEvents* sender, IHTMLViewerForm* viewer) {
          placement_.BeforeOpenWindow(sender, viewer);
        });
    HTMLViewerEvents().SetOnBeforeCloseWindow([this](THTMLViewerEvents* sender, uint32_t handle) {
      placement_.BeforeCloseWindow(sender, handle);
    });
  }
  // A stored size is a point: x is the width, y the height.
  QRect Stored() const { return {stored_->position, QSize(stored_->size.x(), stored_->size.y())}; }

  IntfPtr<TStoredPlacement> stored_ = core::New<TStoredPlacement>();
  bool profile_ = true;
  // The profile is looked up when the function is called, so a test can still switch profile_ off
  // after construction.
  TFormHTML placement_{[this]() -> IntfPtr<store::IPelvor_WindowParam> {
    return profile_ ? IntfPtr<store::IPelvor_WindowParam>(stored_.get()) : nullptr;
  }};
};

TEST_F(HelpWindowPlacementTest, ASecondWindowCoversTheFirstAndTheLastClosedIsKept) {
  stored_->position = {40, 30};
  stored_->size = {600, 500};
  ASSERT_TRUE(OpenInHTMLViewer(u"https://pomoc.example/a.html"_s));
  EXPECT_EQ(Manager()->windows[0]->bounds, QRect(40, 30, 600, 500));
  // Moved away from the stored placement, to tell whether the second window follows the first one
  // or the profile.
  Manager()->windows[0]->bounds = QRect(100, 80, 700, 550);
  ASSERT_TRUE(OpenInHTMLViewer(u"https://pomoc.example/b.html"_s));
  EXPECT_EQ(Manager()->windows[1]->bounds, QRect(100, 80, 700, 550)) << "over the first one";

  // With the two windows apart, the stored value shows whose bounds were written: each close
  // overwrites it, first with window 2's, then with window 1's.
  Manager()->windows[1]->bounds = QRect(5, 6, 300, 200);
  HTMLViewerEvents().OnCloseWindow(2);
  EXPECT_EQ(Stored(), QRect(5, 6, 300, 200));
  HTMLViewerEvents().OnCloseWindow(1);
  EXPECT_EQ(Stored(), QRect(100, 80, 700, 550)) << "the last one closed";
}

TEST_F(HelpWindowPlacementTest, APlacedWindowOrOneWithoutAProfileKeepsItsBounds) {
  stored_->position = {40, 30};
  stored_->size = {600, 500};
  profile_ = false;
  ASSERT_TRUE(OpenInHTMLViewer(u"https://pomoc.example/a.html"_s));
  EXPECT_TRUE(Manager()->windows[0]->bounds.isEmpty());
  // Differs from the stored placement, so a write at the close would show.
  Manager()->windows[0]->bounds = QRect(1, 2, 3, 4);
  HTMLViewerEvents().OnCloseWindow(1);
  EXPECT_EQ(Stored(), QRect(40, 30, 600, 500)) << "nothing stored without a profile";
}

}  // namespace
}  // namespace blankor::shell
