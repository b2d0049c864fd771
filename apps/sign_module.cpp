// Signs form module files in place with the key whose 32-byte seed stands,
// as 64 hexadecimal digits, in the given file:
//   sign_module <seed file> <module>...
// A file signed before gets its signature replaced.
#include <cstdio>

#include <QByteArray>
#include <QFile>
#include <QSaveFile>

#include "catalogue/module_signature.h"

namespace {

int Fail(const char* what, const char* name) {
  std::fprintf(stderr, "sign_module: %s: %s\n", what, name);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3)
    return Fail("usage", "sign_module <seed file> <module>...");
  QFile seedFile(QString::fromLocal8Bit(argv[1]));
  if (!seedFile.open(QIODevice::ReadOnly))
    return Fail("cannot read the seed", argv[1]);
  const QByteArray seed = QByteArray::fromHex(seedFile.readAll().trimmed());
  if (seed.size() != blankor::modules::kSigningKeySize)
    return Fail("the seed is not 64 hexadecimal digits", argv[1]);
  for (int i = 2; i < argc; ++i) {
    QFile module(QString::fromLocal8Bit(argv[i]));
    if (!module.open(QIODevice::ReadOnly))
      return Fail("cannot read", argv[i]);
    const QByteArray signedData = blankor::modules::SignModuleData(module.readAll(), seed);
    module.close();
    QSaveFile out(module.fileName());
    if (!out.open(QIODevice::WriteOnly) || out.write(signedData) != signedData.size() ||
        !out.commit())
      return Fail("cannot write", argv[i]);
    QFile::setPermissions(module.fileName(), module.permissions());
  }
  return 0;
}
