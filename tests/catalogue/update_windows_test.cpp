// The two windows of the catalogue's updates: the download window ending
// with OK or Abort and listing what it fetches, and the question window's
// button text. With BLANKOR_SCREENSHOT_DIR set they are also saved as PNGs.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include "catalogue/download_forms.h"
#include "catalogue/ui/download_forms_form.h"
#include "catalogue/ui/load_forms_list_query_form.h"
#include "support/loopback_http_server.h"

namespace blankor::modules {
namespace {

using namespace Qt::StringLiterals;

// Shows the window and renders it to a pixmap. The pixmap is measured in device pixels, so its
// size is divided by the device pixel ratio before the comparison: at ratio 2 a 529 by 222 window
// gives 1058 by 444. The size check runs whether or not a folder is set for saving.
void Grab(QWidget& window, const QString& name) {
  window.show();
  const QPixmap picture = window.grab();
  EXPECT_EQ(picture.size() / picture.devicePixelRatio(), window.size());
  const QString folder = qEnvironmentVariable("BLANKOR_SCREENSHOT_DIR");
  if (!folder.isEmpty())
    picture.save(folder + u'/' + name);
}

class DownloadWindow : public ::testing::Test {
 protected:
  DownloadWindow()
      : window(TDownloadForms_Form::CreateDownloadFormsWindow({u"PIT-PROBNY"_s}, u"ID1"_s)),
        list(core::New<TPelvor_DownloadForms>()) {
    list->Add(nullptr, u"https://formularze.test/pliki/PIT.kxf"_s, 1000, u"/tmp/none/PIT.kxf"_s);
  }
  // Deletes through Current() and not through the window member, because a window that has closed
  // has also deleted itself and the member then dangles.
  ~DownloadWindow() override { delete TDownloadForms_Form::Current(); }

  TDownloadForms_Form* window;
  IntfPtr<TPelvor_DownloadForms> list;
};

TEST_F(DownloadWindow, OneWindowAtATimeListsTheAddressOnce) {
  // A second creation, even with empty arguments, has to hand back the window that the fixture
  // already made.
  EXPECT_EQ(TDownloadForms_Form::CreateDownloadFormsWindow({}, {}), window);
  EXPECT_EQ(window->size(), QSize(529, 222));
  EXPECT_EQ(window->windowTitle(), u"Pobieranie formularzy z internetu"_s);
  bool breakForm = false;
  bool breakAll = false;
  window->Memo()->setPlainText(u"Trwa łączenie ..."_s);
  // The same entry is reported twice, as repeated progress would do, yet its address may be added
  // to the memo once only. The entry's declared size of 1000 becomes the bar's maximum.
  window->DownloadWork(list.get(), 0, breakForm, breakAll);
  window->DownloadWork(list.get(), 0, breakForm, breakAll);
  EXPECT_EQ(window->Memo()->toPlainText(),
            u"Trwa łączenie ...\nhttps://formularze.test/pliki/PIT.kxf"_s);
  EXPECT_EQ(window->ProgressBar()->maximum(), 1000);
  Grab(*window, u"download_window.png"_s);
}

TEST_F(DownloadWindow, SizesAreNotAskedOnTheUserInterfaceThread) {
  blankor::test::TLoopbackHttpServer server;
  // The entry's size is given as 0 and the reply carries no length, so a window wanting the size
  // would have to ask the server. The test expects that reporting progress sends no request at
  // all.
  server.Route("/PIT.kxf", blankor::test::TResponse{.body = "module", .contentLength = false});
  IntfPtr<TPelvor_DownloadForms> unknown(core::New<TPelvor_DownloadForms>());
  unknown->Add(nullptr, server.Url(u"/PIT.kxf"_s), 0, u"/tmp/none/PIT.kxf"_s);
  bool breakForm = false;
  bool breakAll = false;
  window->DownloadWork(unknown.get(), 0, breakForm, breakAll);
  EXPECT_TRUE(server.Requests().isEmpty()) << server.Requests().join(' ').toStdString();
}

// Passes the reports to the window and notes the downloader's last one,
// sent when its threads have ended.
class TEndWatch
    : public core::Implements<core::TKemoLibInterfacedObject, IPelvor_DownloadProgress> {
 public:
  explicit TEndWatch(TDownloadForms_Form* window) : FWindow(window) {}
  void DownloadWork(IPelvor_DownloadForms* list, int32_t index, bool& breakForm,
                    bool& breakAll) override {
    // The QPointer turns null once the window is destroyed, while reports can still arrive from
    // the downloader; those are only checked for the end mark.
    if (FWindow)
      FWindow->DownloadWork(list, index, breakForm, breakAll);
    ended = ended || index == -1;
  }
  bool ended = false;

 private:
  QPointer<TDownloadForms_Form> FWindow;
};

// The window's result, read when it closes (it deletes itself then).
int RunUntilClosed(TDownloadForms_Form* window, IntfPtr<TPelvor_DownloadForms>& list) {
  // Stays at -1 until the window finishes, so a caller that gets -1 knows the deadline passed
  // first. The expected results, 1 and 3, are both above it.
  int result = -1;
  QObject::connect(window, &QDialog::finished, [&](int code) { result = code; });
  IntfPtr<TEndWatch> watch(core::New<TEndWatch>(window));
  list->SetProgressObject(watch.get());
  list->Download(false);
  QDeadlineTimer deadline(20000);
  // Waits for the window to close and also for the downloader's last report. Leaving on the first
  // alone could let download threads outlive the server and folder that belong to the calling
  // test.
  while ((result < 0 || !watch->ended) && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  // Carries out the window's delayed deletion here, since processEvents does not promise to handle
  // such events.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return result;
}

TEST_F(DownloadWindow, FinishedDownloadEndsWithOK) {
  blankor::test::TLoopbackHttpServer server;
  server.Route("/PIT.kxf", blankor::test::TResponse{.body = "module"});
  QTemporaryDir folder;
  IntfPtr<TPelvor_DownloadForms> fast(core::New<TPelvor_DownloadForms>());
  fast->Add(nullptr, server.Url(u"/PIT.kxf"_s), 6, folder.filePath(u"PIT.kxf"_s));
  EXPECT_EQ(RunUntilClosed(window, fast), 1);
}

TEST_F(DownloadWindow, PressingPrzerwijEndsWithAbort) {
  blankor::test::TLoopbackHttpServer server;
  // 4000 bytes in pieces of 100 make 40 pieces, and with 50 ms between them the reply takes about
  // two seconds, long enough for the abort to come first.
  server.Route("/PIT.kxf",
               blankor::test::TResponse{
                   .body = QByteArray(4000, 'x'), .chunkSize = 100, .chunkDelayMs = 50});
  QTemporaryDir folder;
  IntfPtr<TPelvor_DownloadForms> slow(core::New<TPelvor_DownloadForms>());
  slow->Add(nullptr, server.Url(u"/PIT.kxf"_s), 4000, folder.filePath(u"PIT.kxf"_s));
  // The press comes before the download starts, so the expected 3 also shows that an early press
  // is not lost.
  window->AbortButton()->click();
  EXPECT_EQ(RunUntilClosed(window, slow), 3);
}

TEST(LoadFormsListQuery, ButtonSaysWhetherAnythingIsFetched) {
  TLoadFormsListQueryForm form;
  EXPECT_EQ(form.size(), QSize(364, 170));
  form.c_FormsList->setChecked(true);
  EXPECT_EQ(form.bOK->text(), u"Pobierz"_s);
  form.c_FormsList->setChecked(false);
  EXPECT_EQ(form.bOK->text(), u"Nie pobieraj"_s);
  // This box is checked while disabled, so the button text has to depend on both states and not on
  // the check mark alone.
  form.c_ServiceNews->setChecked(true);
  EXPECT_FALSE(form.c_ServiceNews->isEnabled());
  EXPECT_EQ(form.bOK->text(), u"Nie pobieraj"_s) << "a disabled box fetches nothing";
  form.c_AppNews->setChecked(true);
  EXPECT_EQ(form.bOK->text(), u"Pobierz"_s);
  Grab(form, u"load_forms_list_query.png"_s);
}

}  // namespace
}  // namespace blankor::modules
