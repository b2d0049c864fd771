// What the catalogue's tests share: a forms folder of their own filled with
// copies of the sample modules, the test key, the caller's call-back that
// keeps the cache text in memory, and a 7-Zip archive made on the spot.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include "catalogue/forms_xjq_man_intf.h"
#include "catalogue/main_form_xjq_man.h"
#include "core/objects/interfaced_object.h"

namespace blankor::modules::test {

// The built sample modules: symbol, path.
const std::vector<std::pair<QString, QString>>& SampleModules();
QByteArray ReadFile(const QString& path);
void WriteFile(const QString& path, const QByteArray& data);
// The seed of the key that signed the sample modules, and its public key.
QByteArray TestSeed();
QString TestPublicKeyHex();

class TStoredText
    : public core::Implements<core::TKemoLibInterfacedObject, IMainFormXJQMan_Events_ver1_0> {
 public:
  bool LoadData(const QString& Path, QString& Data) override;
  bool SaveData(const QString& Path, const QString& Data) override;
  void SaveDataStream(calc::IPelvor_DataStream*, const QString&) override {}

  std::map<QString, QString> texts;
  int saves = 0;
};

// A 7-Zip archive of the named contents.
QByteArray MakeArchive(const std::vector<std::pair<QString, QByteArray>>& members);

// A manager over a fresh folder, released and shut down at the end.
class CatalogueTest {
 public:
  CatalogueTest();
  ~CatalogueTest();

  QString Folder() const { return dir.filePath(QStringLiteral("forms")); }
  // Copies a sample module into the folder under that name.
  void Copy(const QString& samplePath, const QString& name) const;
  IntfPtr<IMainFormXJQMan_ver1_0> Manager(const QString& path = {});
  void Reload(IMainFormXJQMan_ver1_0& manager, TUpdateType offLine = TUpdateType::ut_now,
              TUpdateType internet = TUpdateType::ut_none);
  // The error texts of the manager, read once.
  static QStringList Errors(IMainFormXJQMan_ver1_0& manager);

  QTemporaryDir dir;
  IntfPtr<TStoredText> stored;
};

}  // namespace blankor::modules::test
