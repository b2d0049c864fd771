// A store folder of its own for every test, opened as the program opens its
// data database, and the raw look at a table that the checks need.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <blankor/intf_ptr.h>

#include "core/ini/fast_mem_ini_file.h"
#include "core/ini/ini_database.h"
#include "core/objects/interfaced_object.h"

namespace blankor::store::test {

inline IntfPtr<core::TINIDataBase> OpenDataBase(const QString& dir) {
  IntfPtr<core::TINIDataBase> db(core::New<core::TINIDataBase>());
  db->SetDataBaseName(QStringLiteral("Dane"));
  db->SetDir(dir);
  return db;
}

class StoreTest : public testing::Test {
 protected:
  ~StoreTest() override { core::TakeUnsavedIniChanges(); }

  QString Dir() const { return dir_.path() + u'/' + store_ + u'/'; }
  // Tests that need several stores move on to another folder.
  void SetStore(const QString& name) { store_ = name; }
  QString Path(const QString& table) const { return Dir() + table; }
  IntfPtr<core::TINIDataBase> Open() const { return OpenDataBase(Dir()); }
  QByteArray Bytes(const QString& table) const {
    QFile file(Path(table));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  void Store(const QString& table, const QByteArray& bytes) const {
    ASSERT_TRUE(QDir().mkpath(Dir()));
    QFile file(Path(table));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }

 private:
  QTemporaryDir dir_;
  QString store_ = QStringLiteral("Dane");
};

}  // namespace blankor::store::test
