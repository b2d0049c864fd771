/*
 * Runs the multi-file downloader against a loopback HTTP server and compares the files on disk,
 * the error kept for a file and the progress calls. A test registers routes, lists files with
 * their targets in a temporary folder, then starts the download. Download(true) has its results
 * ready on return, while Download(false) needs an event loop, which the tests run until the
 * progress index -1 arrives. The progress log is filled by the handler set in the fixture, unless
 * a test installs its own.
 */
#include "core/net/download_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "core/net/id_http.h"
#include "support/loopback_http_server.h"

namespace blankor::core {
namespace {

using test::TLoopbackHttpServer;
using test::TResponse;

// The pairs hold the first and last index, both inclusive. With 7 files on 3 threads the share is
// 7 / 3 = 2, so the slices are 0-1 and 2-3, and the last thread also takes the remainder: 4-6.
TEST(DownloadSlice, ThreadsTakeEqualSlicesAndTheLastTheRest) {
  EXPECT_EQ(DownloadSlice(7, 3, 0), std::make_pair(0, 1));
  EXPECT_EQ(DownloadSlice(7, 3, 1), std::make_pair(2, 3));
  EXPECT_EQ(DownloadSlice(7, 3, 2), std::make_pair(4, 6));
  // With as many threads as files a slice holds one index, so first and last are equal.
  EXPECT_EQ(DownloadSlice(2, 2, 0), std::make_pair(0, 0));
  EXPECT_EQ(DownloadSlice(2, 2, 1), std::make_pair(1, 1));
}

// What the progress handler saw: every call on the user-interface thread.
struct TProgressLog {
  // Kept in order of arrival, so that a test can check that -1, the end of the whole download,
  // came last.
  QList<int32_t> indexes;
  bool offThread = false;
  // A count instead of a flag, because a repeated end notification has to show.
  int ends = 0;
};

class DownloadFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    downloader_ = IntfPtr<IKemoLIBDownloadFiles>(New<TKemoLIBDownloadFiles>());
    downloader_->SetOnProgress([this](TKemoLIBDownloadFiles*, int32_t index, bool&, bool&) {
      // The application object lives on the user-interface thread. The |= keeps one wrong call
      // visible after later correct ones.
      log_.offThread |= QThread::currentThread() != qApp->thread();
      log_.indexes << index;
      log_.ends += index == -1 ? 1 : 0;
    });
  }

  QString Target(const QString& name) const { return folder_.filePath(name); }
  QString Url(const char* path) const { return server_.Url(QString::fromLatin1(path)); }
  // A size of 0 means unknown, and the server is then asked for it. A size above 0 is also the
  // limit at which the transfer is stopped.
  int32_t Add(const char* path, const QString& name, int64_t size = 0) {
    return downloader_->AddFile(Url(path), size, Target(name));
  }
  // The error object exists once the file has been attempted, with code 0 on success. It is null
  // for a file no thread has reached, so dereference it only after the file was tried.
  IntfPtr<IKemoLIBDownloadFilesError> ErrorOf(int32_t index) {
    return downloader_->GetFiles(index)->GetLastError();
  }
  // The marker text tells a missing file from one that exists but is empty.
  QByteArray Content(const QString& name) const {
    QFile file(Target(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
  }
  // QDir sorts by name by default, so the result can be compared with an ordered list.
  QStringList FolderFiles() const { return QDir(folder_.path()).entryList(QDir::Files); }

  TLoopbackHttpServer server_;
  QTemporaryDir folder_;
  IntfPtr<IKemoLIBDownloadFiles> downloader_;
  TProgressLog log_;
};

TEST_F(DownloadFilesTest, AModalDownloadWritesWholeFilesAndReportsEachFailure) {
  server_.Route("/a.kxz", TResponse{200, "OK", "moduł A"});
  TResponse unknown{200, "OK", "bez długości"};
  // Without a length the receiver cannot compare the byte count with an announced one.
  unknown.contentLength = false;
  server_.Route("/b.kxz", unknown);
  server_.Route("/pusty", TResponse{200, "OK", {}});
  TResponse dropped{200, "OK", QByteArray(5000, 'x')};
  // The answer announces 5000 bytes and ends after 2000, so the shortfall can be noticed.
  dropped.dropAfter = 2000;
  server_.Route("/zerwany", dropped);
  Add("/a.kxz", QStringLiteral("a.kxz"));
  Add("/b.kxz", QStringLiteral("b.kxz"));
  // This path has no route, which the server answers with 404.
  Add("/brak.kxz", QStringLiteral("brak.kxz"));
  Add("/pusty", QStringLiteral("pusty.kxz"));
  Add("/zerwany", QStringLiteral("zerwany.kxz"));
  // The source is one that downloads well as the first file, so the target name alone can make
  // this entry fail.
  Add("/a.kxz", QStringLiteral("../poza.kxz"));

  // The result is true although four of the six files fail: failures are told per file, not by the
  // return value.
  ASSERT_TRUE(downloader_->Download(true));
  EXPECT_EQ(Content(QStringLiteral("a.kxz")), QByteArray("moduł A"));
  EXPECT_EQ(ErrorOf(0)->GetErrorCode(), 0);
  EXPECT_TRUE(ErrorOf(0)->GetErrorMessage().isEmpty());
  // The file was listed with size 0, so this value was learned from the server. It counts bytes:
  // in UTF-8 the text has 7 characters but 8 bytes.
  EXPECT_EQ(downloader_->GetFiles(0)->GetSize(), QByteArray("moduł A").size());
  EXPECT_TRUE(downloader_->GetFiles(0)->GetDownloadIsEnd());
  EXPECT_EQ(Content(QStringLiteral("b.kxz")), QByteArray("bez długości"))
      << "a whole answer of unknown size is taken";
  EXPECT_EQ(ErrorOf(2)->GetErrorCode(), 1);
  EXPECT_EQ(ErrorOf(2)->GetErrorMessage(),
            QStringLiteral("Na serwerze nie ma pliku %1 (HTTP/1.1 404 Not Found).")
                .arg(Url("/brak.kxz")));
  // An empty body counts as a failure even with status 200.
  EXPECT_EQ(ErrorOf(3)->GetErrorMessage(),
            QStringLiteral("Pliku %1 nie udało się pobrać").arg(Url("/pusty")));
  EXPECT_EQ(ErrorOf(4)->GetErrorMessage(),
            QStringLiteral("Połączenie z %1 zostało zerwane w trakcie przesyłania danych (odebrano "
                           "2000 B).")
                .arg(Url("/zerwany")))
      << "a connection dropped half-way, told in Polish alone";
  EXPECT_EQ(ErrorOf(5)->GetErrorMessage(),
            QStringLiteral("Nieprawidłowa nazwa pliku docelowego: %1")
                .arg(Target(QStringLiteral("../poza.kxz"))));
  EXPECT_FALSE(QFile::exists(Target(QStringLiteral("../poza.kxz"))));
  EXPECT_EQ(FolderFiles(), (QStringList{QStringLiteral("a.kxz"), QStringLiteral("b.kxz")}))
      << "no part of a failed file appears, not even under a temporary name";
  // Compares the objects themselves: the downloader's last error is that of the last listed file.
  EXPECT_EQ(downloader_->GetLastError(), ErrorOf(5));
  EXPECT_FALSE(log_.offThread);
  EXPECT_EQ(log_.ends, 0) << "a modal download makes no end notification";
}

TEST_F(DownloadFilesTest, AFileIsTakenOnlyFromTheServerItWasListedOn) {
  TLoopbackHttpServer other;
  other.Route("/a.kxz", TResponse{200, "OK", "cudzy moduł"});
  // Both servers share the loopback host and differ by port, which is enough to make them
  // different servers.
  server_.Route(
      "/a.kxz",
      TResponse{302, "Found", {}, {{"Location", other.Url(QStringLiteral("/a.kxz")).toLatin1()}}});
  // A relative Location stays on the listing server and is followed.
  server_.Route("/b.kxz", TResponse{302, "Found", {}, {{"Location", "/b2.kxz"}}});
  server_.Route("/b2.kxz", TResponse{200, "OK", "swój moduł"});
  Add("/a.kxz", QStringLiteral("a.kxz"));
  Add("/b.kxz", QStringLiteral("b.kxz"));
  ASSERT_TRUE(downloader_->Download(true));
  // The final true asks for the origin-bound wording, so a match shows that the downloader binds
  // its client to the origin.
  EXPECT_EQ(ErrorOf(0)->GetErrorMessage(),
            RefusedRedirect(Url("/a.kxz"), other.Url(QStringLiteral("/a.kxz")), true));
  EXPECT_FALSE(QFile::exists(Target(QStringLiteral("a.kxz"))));
  EXPECT_TRUE(other.Requests().isEmpty()) << "neither the file nor its size was asked there";
  EXPECT_EQ(Content(QStringLiteral("b.kxz")), QByteArray("swój moduł"));
}

TEST_F(DownloadFilesTest, ManyFilesOverSeveralWorkersReportOnTheUserInterfaceThread) {
  for (int file = 0; file < 7; ++file) {
    // Every file gets its own letter, so data written to the wrong target by another thread would
    // show in the content.
    TResponse slow{200, "OK", QByteArray(3000, char('a' + file))};
    // Three chunks of 1000 bytes with a pause let the transfers of several threads overlap.
    slow.chunkSize = 1000;
    slow.chunkDelayMs = 5;
    server_.Route("/plik" + QByteArray::number(file), slow);
    downloader_->AddFile(server_.Url(QStringLiteral("/plik%1").arg(file)), 0,
                         Target(QStringLiteral("plik%1").arg(file)));
  }
  // Seven files on three threads give the slices 0-1, 2-3 and 4-6.
  downloader_->SetMaxThreadCount(3);
  ASSERT_TRUE(downloader_->Download(false));
  EXPECT_FALSE(downloader_->GetFinished());
  // The wait must process events: the workers' reports are delivered through this thread's event
  // loop and would not arrive during a plain sleep.
  ASSERT_TRUE(QTest::qWaitFor([this] { return log_.ends == 1; }, 20000));
  EXPECT_TRUE(downloader_->GetFinished());
  EXPECT_EQ(log_.indexes.last(), -1) << "the end comes last";
  EXPECT_FALSE(log_.offThread);
  for (int file = 0; file < 7; ++file) {
    EXPECT_EQ(Content(QStringLiteral("plik%1").arg(file)), QByteArray(3000, char('a' + file)));
    EXPECT_EQ(ErrorOf(file)->GetErrorCode(), 0);
  }
  EXPECT_EQ(downloader_->GetProgressAll(), 7 * 3000);
  EXPECT_EQ(downloader_->GetSizeAll(), 7 * 3000);
  // A thread waits until its report is delivered, and every thread has
  // ended: anything else still queued would show here.
  QCoreApplication::processEvents();
  EXPECT_EQ(log_.ends, 1);
}

TEST_F(DownloadFilesTest, BreakAllStopsOnlyTheReportingThreadAfterItsTransfer) {
  TResponse slow{200, "OK", QByteArray(4000, 's')};
  // 4000 bytes in chunks of 200 make 20 chunks 30 ms apart, long enough for the handler to break
  // in before the end.
  slow.chunkSize = 200;
  slow.chunkDelayMs = 30;
  server_.Route("/wolny", slow);
  server_.Route("/szybki", TResponse{200, "OK", "szybki"});
  Add("/wolny", QStringLiteral("0"));
  Add("/szybki", QStringLiteral("1"));
  Add("/szybki", QStringLiteral("2"));
  Add("/szybki", QStringLiteral("3"));
  // Four files on two threads give the slices 0-1 and 2-3. File 1 therefore waits behind the slow
  // file on the same thread, while files 2 and 3 belong to the other.
  downloader_->SetMaxThreadCount(2);
  downloader_->SetOnProgress([this](TKemoLIBDownloadFiles*, int32_t index, bool&, bool& breakAll) {
    log_.indexes << index;
    log_.ends += index == -1 ? 1 : 0;
    // Waits for the first bytes, so a running transfer is broken and not one about to start. The
    // flag stays untouched in calls for other files, which lets the other thread finish.
    if (index == 0 && downloader_->GetFiles(0)->GetProgressPosition() > 0)
      breakAll = true;
  });
  ASSERT_TRUE(downloader_->Download(false));
  ASSERT_TRUE(QTest::qWaitFor([this] { return log_.ends == 1; }, 20000));
  EXPECT_EQ(ErrorOf(0)->GetErrorCode(), 1);
  EXPECT_TRUE(ErrorOf(0)->GetErrorMessage().contains(QStringLiteral("przerwane")))
      << ErrorOf(0)->GetErrorMessage().toStdString();
  EXPECT_FALSE(QFile::exists(Target(QStringLiteral("0"))));
  // A null error means that the file was not attempted, as opposed to attempted and failed.
  EXPECT_FALSE(downloader_->GetFiles(1)->GetLastError()) << "its thread took no further file";
  EXPECT_EQ(Content(QStringLiteral("2")), QByteArray("szybki")) << "the other thread goes on";
  EXPECT_EQ(Content(QStringLiteral("3")), QByteArray("szybki"));
  EXPECT_EQ(log_.indexes.last(), -1);
}

// Without data the transfer still reports, so that breaking takes effect.
TEST_F(DownloadFilesTest, BreakAllStopsATransferThatReceivesNothing) {
  TResponse stalled{200, "OK", QByteArray(5000, 's')};
  // Sends 1000 of the announced 5000 bytes and then falls silent.
  stalled.stallAfter = 1000;
  server_.Route("/milczy", stalled);
  Add("/milczy", QStringLiteral("m"));
  QList<int64_t> positions;
  downloader_->SetOnProgress([&](TKemoLIBDownloadFiles*, int32_t index, bool&, bool& breakAll) {
    log_.ends += index == -1 ? 1 : 0;
    // The end call carries -1, which is no file index.
    if (index != 0)
      return;
    positions << downloader_->GetFiles(0)->GetProgressPosition();
    // Position 1000 seen a second time proves that a report came without new data, and the break
    // is requested from that report.
    breakAll = positions.count(1000) == 2;
  });
  ASSERT_TRUE(downloader_->Download(false));
  ASSERT_TRUE(QTest::qWaitFor([this] { return log_.ends == 1; }, 20000));
  EXPECT_EQ(ErrorOf(0)->GetErrorMessage(),
            QStringLiteral("Połączenie z %1 zostało przerwane.").arg(Url("/milczy")));
  EXPECT_TRUE(FolderFiles().isEmpty());
}

TEST_F(DownloadFilesTest, AFileLargerThanListedIsStoppedAtItsSize) {
  TResponse endless{200, "OK", QByteArray(400000, 'e')};
  // No length is announced, so the limit can be noticed only while data arrives: with chunks of
  // 20000 the third one, reaching 60000, passes 50000.
  endless.contentLength = false;
  endless.chunkSize = 20000;
  server_.Route("/bez-konca", endless);
  // Here the announced 400000 already exceeds the listed 50000.
  server_.Route("/zapowiedziany", TResponse{200, "OK", QByteArray(400000, 'z')});
  Add("/bez-konca", QStringLiteral("a"), 50000);
  Add("/zapowiedziany", QStringLiteral("b"), 50000);
  ASSERT_TRUE(downloader_->Download(true));
  for (int file = 0; file < 2; ++file) {
    EXPECT_TRUE(ErrorOf(file)->GetErrorMessage().endsWith(
        QStringLiteral("przekracza dopuszczalny rozmiar 50000 B; pobieranie przerwano.")))
        << ErrorOf(file)->GetErrorMessage().toStdString();
    // The position stays within the limit even when the data received would pass it.
    EXPECT_LE(downloader_->GetFiles(file)->GetProgressPosition(), 50000);
  }
  EXPECT_TRUE(FolderFiles().isEmpty());
}

TEST_F(DownloadFilesTest, NoFilesStartNoThreadAndAnUnknownSizeIsAskedFromTheServer) {
  // An empty list succeeds without a single notification, not even the end one, so a caller must
  // not wait for -1 here.
  EXPECT_TRUE(downloader_->Download(false));
  QCoreApplication::processEvents();
  EXPECT_TRUE(log_.indexes.isEmpty());
  EXPECT_TRUE(downloader_->GetFinished());

  server_.Route("/rozmiar", TResponse{200, "OK", QByteArray(1234, 'r')});
  Add("/rozmiar", QStringLiteral("r"));
  Add("/brak", QStringLiteral("b"), 0);
  EXPECT_EQ(downloader_->GetFiles(0)->GetSize(), 1234);
  EXPECT_EQ(downloader_->GetFiles(1)->GetSize(), 0) << "a refused probe leaves the size";
  EXPECT_EQ(downloader_->GetSizeAll(), 1234);
  EXPECT_TRUE(server_.Requests().contains("HEAD /rozmiar HTTP/1.1"));
  // An index past the last file gives null.
  EXPECT_FALSE(downloader_->GetFiles(2));
}

}  // namespace
}  // namespace blankor::core
