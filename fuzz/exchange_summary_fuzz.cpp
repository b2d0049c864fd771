// The summary written beside an exchange file: whatever the forms' texts
// hold, the summary has one section per form and its closing section
// names the file and counts them, as an INI reader sees it.
#include <QDir>
#include <QFile>

#include "core/ini/fast_mem_ini_file.h"
#include "fuzz_support.h"
#include "platform/string_list.h"
#include "store/exchange_file.h"

using namespace blankor;
using namespace Qt::StringLiterals;
using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::StartQt();
  const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  store::TDataFormReadWrite file;
  if (!file.SetAsXML(input))
    return 0;
  file.DukFormParam.ToSend = 1;
  for (int32_t i = 0; i < file.FormCount(); ++i)
    file.GetForms(i)->DukFormParam.ToSend = 1;
  const QString dir = fuzz::ScratchDir() + u"/wymiana/"_s;
  QDir(dir).removeRecursively();
  Require(QDir().mkpath(dir), "the scratch folder is made");
  const QString path = dir + u"dane.ImportDoBLANKOR"_s;
  Require(file.SaveToFile(path), "the file and its summary are written");
  Require(QFile::exists(store::SummaryFileName(path)), "the summary is there");
  // Read as the other program reads it: no byte-order mark, the code page.
  core::TFastMemIniFile ini(store::SummaryFileName(path));
  platform::TStringList sections;
  ini.ReadSections(sections);
  // Forms whose IDs differ only in case share a section.
  Require(sections.Count() >= (file.FormCount() > 0 ? 2 : 1) &&
              sections.Count() <= file.FormCount() + 1,
          "one section per form and the closing one", QString::number(sections.Count()));
  Require(ini.ReadString(u"Formularze"_s, u"Count"_s, {}) == QString::number(file.FormCount()),
          "the closing section counts the forms");
  Require(ini.ReadString(u"Formularze"_s, u"xmlPath"_s, {}) == path,
          "the closing section names the file");
  return 0;
}
