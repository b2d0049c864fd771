// A sending queue file of any content, as the sibling program may leave it:
// its queued documents are listed and the cleaning runs without failing;
// afterwards no document whose states say it is finished is left queued.
#include <QFile>
#include <QTemporaryDir>

#include "core/ini/fast_mem_ini_file.h"
#include "fuzz_support.h"
#include "platform/string_list.h"
#include "shell/send_queue.h"

using namespace blankor;
using namespace Qt::StringLiterals;
using fuzz::Require;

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
  shell::TSendQueue queue(path);
  core::TFastMemIniFile ini(path);
  for (const auto& [section, id] : queue.QueuedIDs()) {
    const QString own = ini.ReadString(section, u"ID"_s, {});
    Require(own.isEmpty() ||
                !shell::SendFinished(ini.ReadString(u"EDEKLARACJE_"_s + own, u"States"_s, {})),
            "a finished document is not left queued", section);
  }
  return 0;
}
