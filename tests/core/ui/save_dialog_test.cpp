/*
 * Opens Qt's own save dialog with a proposed path, presses its save button from a timer and checks
 * the path that comes back. Where folders in the proposal are missing, the file name must be kept
 * and offered in the closest folder that exists.
 */
#include "core/ui/save_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;

// Runs Qt's own dialog and accepts what it offers, as a user pressing
// "Zachowaj" at once.
QString AcceptedName(const QString& Proposed) {
  TSaveDialog dialog;
  dialog.DefaultExt = u"PDF"_s;
  dialog.FileName = Proposed;
  // Execute blocks until the dialog closes, so the click has to come from a timer. It repeats
  // because a tick that finds no file dialog with buttons does nothing.
  QTimer accept;
  QObject::connect(&accept, &QTimer::timeout, [] {
    auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (auto* buttons = shown != nullptr ? shown->findChild<QDialogButtonBox*>() : nullptr)
      buttons->button(QDialogButtonBox::Save)->click();
  });
  accept.start(20);
  return dialog.Execute(nullptr) ? dialog.FileName : u"(cancelled)"_s;
}

TEST(SaveDialog, TheProposedNameIsOfferedInTheNearestFolderThatExists) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  struct TCase {
    const char* proposed;
    const char* accepted;
  };
  // Neither "Dokumenty" nor the "PDF" folder in it exists in the fresh temporary folder, so the
  // last two cases both fall back to that folder.
  for (const TCase& c : {TCase{"PDF_1.PDF", "PDF_1.PDF"}, TCase{"Dokumenty/PDF_1.PDF", "PDF_1.PDF"},
                         TCase{"Dokumenty/PDF/PDF_1.PDF", "PDF_1.PDF"}})
    EXPECT_EQ(AcceptedName(dir.filePath(QString::fromUtf8(c.proposed))).toStdString(),
              dir.filePath(QString::fromUtf8(c.accepted)).toStdString());
}

}  // namespace
}  // namespace blankor::core
