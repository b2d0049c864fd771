// A second process for the store's data-safety tests, writing documents as
// store_writer_loop.h says. Arguments: store folder, ID prefix, number of
// documents (0: until killed), and optionally the one form to save into;
// "remove" first saves and removes instead (a form is then needed); "check"
// first reads the reports of such writers on standard input and prints what
// the store's table of that form holds against them, ending with 1 when it
// does not hold them all; "onefile" first adds documents to the document
// file named next until killed.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <unistd.h>

#include <QCoreApplication>

#include "store_writer_loop.h"

namespace {

using blankor::store::test::CheckStore;

int Check(const QString& dir, const QString& form) {
  QSet<QString> saved;
  QSet<QString> removed;
  for (std::string line; std::getline(std::cin, line);) {
    const QStringList parts = QString::fromStdString(line).split(u' ');
    if (parts.size() == 2 && parts[0] == u"saved")
      saved.insert(parts[1]);
    else if (parts.size() == 2 && parts[0] == u"removed")
      removed.insert(parts[1]);
  }
  const auto check = CheckStore(dir, form, saved, removed);
  std::printf("%d saved, %d removed: %s\n", static_cast<int>(saved.size()),
              static_cast<int>(removed.size()), check.Summary().toUtf8().constData());
  return check.Clean() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  if (mode == u"check" && argc == 4)
    return Check(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  if (mode == u"onefile" && argc == 4)
    blankor::store::test::AddToDocumentFile(QString::fromLocal8Bit(argv[2]),
                                            QString::fromLocal8Bit(argv[3]), STDOUT_FILENO);
  if (mode == u"remove" && argc == 6) {
    blankor::store::test::SaveAndRemove(QString::fromLocal8Bit(argv[2]),
                                        QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]),
                                        QString::fromLocal8Bit(argv[5]), STDOUT_FILENO);
    return 0;
  }
  if (argc < 4)
    return 1;
  blankor::store::test::WriteDocuments(
      QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]),
      argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString(), STDOUT_FILENO);
  return 0;
}
