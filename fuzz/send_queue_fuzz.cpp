// A sending queue file of any content, as the sibling program may leave it:
// its queued documents are listed and the cleaning runs without failing;
// afterwards no document whose states say it is finished is left queued.
// Then a document whose texts are taken from the input is added: what the
// queue holds of it reads back as it was given, and no other entry changes.
#include <QFile>
#include <QTemporaryDir>

#include "core/ini/fast_mem_ini_file.h"
#include "core/ini/ini_escape.h"
#include "fuzz_support.h"
#include "platform/codepage.h"
#include "platform/string_list.h"
#include "platform/text_encoding.h"
#include "shell/send_queue.h"

using namespace blankor;
using namespace Qt::StringLiterals;
using fuzz::Require;

namespace {

const QString kDataID = u"fuzz_dokument_5c1e"_s;
const QString kCalcID = u"fuzz_obliczenia_5c1e"_s;

// The input's text cut into the document's captions at NUL characters.
shell::TSendSpecDocument DocumentOf(const QString& text) {
  const QStringList parts = text.split(QChar(0));
  return {kDataID,        parts.value(0), kCalcID,        parts.value(1),
          parts.value(2), parts.value(3), parts.value(4), u"States=301"_s};
}

QString Stored(const QString& path, const QString& section, const QString& key) {
  core::TFastMemIniFile ini(path);
  return core::UnescapeIni(ini.ReadString(section, key, u"<brak>"_s));
}

// A file without a byte-order mark keeps what the Windows-1250 code page
// holds of a text.
QString AsKept(const QString& path, const QString& text) {
  core::TFastMemIniFile ini(path);
  return ini.Encoding() == platform::TEncoding::Ansi ? platform::FromAnsi(platform::ToAnsi(text))
                                                     : text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const QTemporaryDir dir;
  const QString path = dir.filePath(u"KOLEJKADOKUMENTOW.DTA"_s);
  {
    QFile file(path);
    Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the file is made");
    file.write(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  }
  {
    shell::TSendQueue queue(path);
    queue.QueuedIDs();
    queue.CleanSendQueue();
    queue.Save();
  }
  std::map<QString, QString> queued;
  {
    shell::TSendQueue queue(path);
    core::TFastMemIniFile ini(path);
    queued = queue.QueuedIDs();
    for (const auto& [section, id] : queued) {
      const QString own = core::UnescapeIni(ini.ReadString(section, u"ID"_s, {}));
      Require(own.isEmpty() || !shell::SendFinished(core::UnescapeIni(
                                   ini.ReadString(u"EDEKLARACJE_"_s + own, u"States"_s, {}))),
              "a finished document is not left queued", section);
    }
  }
  // An input that names the added document's sections already is left.
  if (QByteArrayView(data, static_cast<qsizetype>(size)).toByteArray().toLower().contains("5c1e"))
    return 0;

  const shell::TSendSpecDocument document =
      DocumentOf(fuzz::Utf8Text(QByteArrayView(data, static_cast<qsizetype>(size))));
  {
    shell::TSendQueue queue(path);
    queue.AddToSendSpec(document, nullptr);
    queue.Save();
  }
  const QString section = u"Form_"_s + kDataID;
  const auto readsBack = [&](const QString& key, const QString& text) {
    return Stored(path, section, key) == AsKept(path, text);
  };
  Require(readsBack(u"symbol"_s, document.FormSymbol), "the symbol reads back");
  Require(readsBack(u"Alias"_s, document.Alias), "the alias reads back");
  Require(readsBack(u"name"_s, document.UserCaption), "the caption reads back");
  if (!document.DigXName.isEmpty() && !document.PackID.isEmpty())
    Require(readsBack(u"PackID"_s, document.DigXName + u'_' + document.PackID),
            "the pack reads back");
  shell::TSendQueue queue(path);
  std::map<QString, QString> expected = queued;
  expected[section] = kCalcID;
  Require(queue.QueuedIDs() == expected, "the document adds its own entry and changes no other");
  return 0;
}
