// A second process for the store's data-safety tests, writing documents as
// store_writer_loop.h says. Arguments: store folder, ID prefix, number of
// documents (0: until killed), and optionally the one form to save into.
#include <cstdlib>
#include <unistd.h>

#include <QCoreApplication>

#include "store_writer_loop.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 4)
    return 1;
  blankor::store::test::WriteDocuments(
      QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]),
      argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString(), STDOUT_FILENO);
  return 0;
}
