/*
 * Gives the catalogue tests their sample modules, signing key, archives and a manager that works
 * over a temporary folder. The CatalogueTest constructor makes the forms folder and resets the
 * process-wide server settings to the test key. Manager then binds a manager to that folder and to
 * the in-memory store, Reload drives a scan, and Errors gathers what the scan complained of. The
 * destructor shuts the catalogue down and clears the global settings, so one test's state does not
 * reach the next.
 */
#include "catalogue_fixture.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "catalogue/forms_server.h"
#include "catalogue/module_cache.h"
#include "catalogue/module_signature.h"

namespace blankor::modules::test {

const std::vector<std::pair<QString, QString>>& SampleModules() {
  static const std::vector<std::pair<QString, QString>> samples = {
      {QStringLiteral("PIT-PROBNY"), QStringLiteral(SAMPLE_DECLARATION_WIDE)},
      {QStringLiteral("PIT-PROBNY-3"), QStringLiteral(SAMPLE_PIT_V3)},
      {QStringLiteral("PIT-PROBNY-1"), QStringLiteral(SAMPLE_PIT_OLD)},
      {QStringLiteral("PIT-PROBNY-T"), QStringLiteral(SAMPLE_PIT_TEST)},
      {QStringLiteral("VAT-PROBNY"), QStringLiteral(SAMPLE_VAT)}};
  return samples;
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns a
  // value. After a failed open the test goes on with empty data.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return file.readAll();
}

void WriteFile(const QString& path, const QByteArray& data) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(data);
}

QByteArray TestSeed() {
  return QByteArray::fromHex(ReadFile(QStringLiteral(TEST_SIGNING_SEED)).trimmed());
}

QString TestPublicKeyHex() {
  return QString::fromLatin1(PublicKeyOfSeed(TestSeed()).toHex());
}

bool TStoredText::LoadData(const QString& Path, QString& Data) {
  const auto found = texts.find(Path);
  // A miss clears Data, so the caller does not keep a text from an earlier call.
  Data = found != texts.end() ? found->second : QString();
  return found != texts.end();
}

bool TStoredText::SaveData(const QString& Path, const QString& Data) {
  texts[Path] = Data;
  ++saves;
  return true;
}

QByteArray MakeArchive(const std::vector<std::pair<QString, QByteArray>>& members) {
  archive* writer = archive_write_new();
  archive_write_set_format_7zip(writer);
  // Fast, and big runs of one byte pack to almost nothing.
  archive_write_set_options(writer, "7zip:compression=deflate");
  // The 16 MiB bound the packed size, not the contents: members of 129 MiB of one byte still fit
  // once deflated.
  QByteArray buffer(16 << 20, '\0');
  size_t used = 0;
  archive_write_open_memory(writer, buffer.data(), buffer.size(), &used);
  for (const auto& [name, data] : members) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, name.toUtf8().constData());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, data.size());
    archive_write_header(writer, entry);
    archive_write_data(writer, data.constData(), data.size());
    archive_entry_free(entry);
  }
  // The 7-Zip header is written on closing, so `used` is final only after this call.
  archive_write_close(writer);
  archive_write_free(writer);
  buffer.truncate(static_cast<qsizetype>(used));
  return buffer;
}

CatalogueTest::CatalogueTest() : stored(core::New<TStoredText>()) {
  QDir().mkpath(Folder());
  FormsServerSettings() = {};
  FormsServerSettings().MakerPublicKey = TestPublicKeyHex();
}

CatalogueTest::~CatalogueTest() {
  ShutDownFormsCatalogue();
  SetFormBufferSize(0);
  FormsServerSettings() = {};
}

void CatalogueTest::Copy(const QString& samplePath, const QString& name) const {
  const QString target = QDir(Folder()).filePath(name);
  // QFile::copy does not overwrite, so an earlier file of that name has to go first.
  QFile::remove(target);
  ASSERT_TRUE(QFile::copy(samplePath, target));
}

IntfPtr<IMainFormXJQMan_ver1_0> CatalogueTest::Manager(const QString& path) {
  IMainFormXJQMan_ver1_0* intf = nullptr;
  // Named locals, because the utf16() pointers handed over below must outlive the call.
  const QString folder = path.isEmpty() ? Folder() : path;
  const QString temp = dir.filePath(QStringLiteral("temp"));
  FormsXJQManagerMainIntfEx(&intf, reinterpret_cast<const char16_t*>(folder.utf16()),
                            reinterpret_cast<const char16_t*>(temp.utf16()), stored.get(),
                            TUpdateType::ut_none, false, TUpdateType::ut_none, "", u"ID1");
  IntfPtr<IMainFormXJQMan_ver1_0> manager(intf);
  // Gives up the reference the call returned; the smart pointer holds its own.
  intf->_Release();
  return manager;
}

void CatalogueTest::Reload(IMainFormXJQMan_ver1_0& manager, TUpdateType offLine,
                           TUpdateType internet) {
  manager.Reload(offLine, true, internet, nullptr, dir.filePath(QStringLiteral("temp")),
                 QStringLiteral("ID1"));
}

QStringList CatalogueTest::Errors(IMainFormXJQMan_ver1_0& manager) {
  QStringList texts;
  for (int32_t i = 0; i < manager.LastErrorCount(); ++i)
    texts << manager.GetLastErrors(i)->Text();
  return texts;
}

}  // namespace blankor::modules::test
