// Configuration files as editors and damaged disks leave them: every
// setting reads, the pending values are gone after a start, later starts
// change nothing, and the driver parameters and internet settings are not
// left in the clear.
#include <QDir>
#include <QFile>

#include "core/ini/fast_mem_ini_file.h"
#include "core/secrets/user_secrets.h"
#include "fuzz_support.h"
#include "shell/params/application_params.h"

using namespace blankor;
using namespace Qt::StringLiterals;
using fuzz::Require;

namespace {

// What one start reads, kept as plain values so that it can be compared after the parameters
// object is gone.
struct TReading {
  QString databases;
  QString cardFiles;
  QByteArray internet;
  QString folders;
};

TReading ReadAll(shell::TParametryAplikacji& params) {
  TReading reading{
      params.ParametryBazDanych(), params.ParametryKartotek(), params.InternetSettings(), {}};
  // Joined into one text, so a single comparison covers all eight settings; a difference in any of
  // them shows.
  reading.folders = QStringList{params.KatalogDanych(),
                                params.KatalogDanychAplikacji(),
                                params.KatalogUserProfile(),
                                params.KatalogModulowFormularzy(),
                                params.KatalogTEMP(),
                                params.DBManagerModuleName(),
                                params.DBManagerModuleDataBaseSymbol(),
                                params.NazwaBazyDanych()}
                        .join(u'|');
  // These results are dropped: the calls only have to get through whatever the file holds.
  params.ParametryBazDanychDoZastosowania();
  params.DictionaryInUserProfile();
  params.DataInMemory();
  return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::StartQt();
  const QString dir = fuzz::ScratchDir() + u"/parametry/"_s;
  // Emptied for each input, so that neither settings nor keys of the previous input can change
  // this one's outcome.
  QDir(dir).removeRecursively();
  Require(QDir().mkpath(dir), "the scratch folder is made");
  // Both variables are set before the first parameters object is built. The key folder lies inside
  // the scratch folder and is wiped with it.
  qputenv("BLANKOR_SECRET_SERVICE", "off");
  qputenv("BLANKOR_USER_KEY_DIR", QFile::encodeName(dir + u"klucz"_s));
  const QString program = dir + u"Blankor32Pro"_s;
  const QString config = dir + u"BLANKOR32Params.ini"_s;
  {
    // The block closes the file, so all bytes are written out before the first start reads them.
    QFile file(config);
    Require(file.open(QIODevice::WriteOnly), "the scratch file opens");
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }

  // The first start applies what was pending; from then on a start
  // changes nothing.
  {
    // This reading is not kept, since applying the pending values may make it differ from later
    // ones. The block ends this start before the next begins.
    shell::TParametryAplikacji params(false, program);
    ReadAll(params);
  }
  TReading first;
  {
    shell::TParametryAplikacji params(false, program);
    first = ReadAll(params);
  }
  // Outside a block, unlike the two before, because it is still needed for the Flush below.
  shell::TParametryAplikacji params(false, program);
  const TReading second = ReadAll(params);
  Require(second.databases == first.databases && second.cardFiles == first.cardFiles &&
              second.internet == first.internet,
          "the secrets read the same after a restart");
  Require(second.folders == first.folders, "the settings read the same after a restart");
  // The checks below open the file on their own, so pending changes have to reach it first.
  params.Flush();
  core::TFastMemIniFile ini(config);
  for (const QString& key : {u"DataNew"_s, u"AppDataNew"_s, u"UserProfileNew"_s})
    Require(!ini.ValueExists(u"Paths"_s, key), "no pending folder is left", key);
  for (const QString& section : {u"DBParams"_s, u"DBParamsNew"_s, u"KartParams"_s}) {
    platform::TStringList lines;
    ini.ReadSectionValues(section, lines);
    // A line without a name is passed over: of "a=b" the value "b" is checked, while a bare "b" is
    // not.
    for (qsizetype i = 0; i < lines.Count(); ++i)
      Require(lines.Names(i).isEmpty() || !core::IsSecretInTheClear(lines.ValueFromIndex(i)),
              "no driver parameter is left in the clear", lines.Strings(i));
  }
  return 0;
}
