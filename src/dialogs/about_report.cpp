/*
 * Finds the files the running program uses and writes their version information as one Polish
 * text. AboutFilesOfProgram gathers paths and library handles; AboutVersionReport then walks them
 * in a fixed order, passing what it finds through FactsOf, which copies the fields into a plain
 * struct, and VersionBlock, which sets them out as lines. Whatever has no valid version
 * information adds nothing, so the lists may hold empty names and missing files.
 */
#include "dialogs/about_report.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include "modules/formul3_dll.h"
#include "platform/date_time.h"
#include "shell/maker_contacts.h"
#include "shell/params/application_params.h"

using namespace Qt::StringLiterals;

namespace blankor::dialogs {
namespace {

// A configured name as a path: relative names are the program folder's.
QString ModulePath(const QString& programDir, QString name) {
  // Qt separates folders with "/", so backslashes are turned first: "mods\a.so" under "/opt/p"
  // becomes "/opt/p/mods/a.so".
  name.replace(u'\\', u'/');
  // An empty name must stay empty: joined to programDir it would name the folder itself.
  if (name.isEmpty() || QDir::isAbsolutePath(name))
    return name;
  return QDir(programDir).absoluteFilePath(name);
}

// Swaps the last part of the path: "/opt/p/db.so" with "x.dll" gives "/opt/p/x.dll". An empty
// module stays empty.
QString Beside(const QString& module, const QString& fileName) {
  return module.isEmpty() ? QString() : QFileInfo(module).dir().filePath(fileName);
}

QString BlockOfFile(const QString& fileName) {
  if (fileName.isEmpty() || !QFileInfo::exists(fileName))
    return {};
  const IntfPtr<core::IVersionInfo> info = core::VersionInfoOfFile(fileName);
  return info && info->GetValid() ? VersionBlock(FactsOf(*info)) : QString();
}

}  // namespace

TVersionFacts FactsOf(core::IVersionInfo& info) {
  TVersionFacts facts;
  facts.ProductName = info.GetProductName();
  facts.FileName = info.GetFileName();
  facts.ProductVersion = info.GetProductVersion();
  facts.FileVersion = info.GetFileVersion();
  // The time of day is dropped; the default locale sets the order of day, month and year.
  facts.FileDate = QLocale().toString(platform::DateTimeToQDateTime(info.GetVerFileDate()).date(),
                                      QLocale::ShortFormat);
  facts.LegalCopyright = info.GetLegalCopyright();
  facts.Author = info.GetVerValue(u"Author"_s);
  return facts;
}

QString VersionBlock(const TVersionFacts& facts) {
  QString block;
  if (!facts.ProductName.isEmpty())
    block += u"  nazwa: "_s + facts.ProductName + u'\n';
  block += u"  plik: "_s + facts.FileName + u'\n';
  block += u"  wersja: "_s + facts.ProductVersion + u'\n';
  block += u"  wersja pliku: "_s + facts.FileVersion + u'\n';
  block += u"  data pliku: "_s + facts.FileDate + u'\n';
  if (!facts.LegalCopyright.isEmpty())
    block += u"  ©: "_s + facts.LegalCopyright + u'\n';
  // The maker's own name is not repeated in the blocks; another author's is shown.
  if (!facts.Author.isEmpty() && facts.Author != QStringView(shell::kMakerAuthorName))
    block += u"  autor: "_s + facts.Author + u'\n';
  return block + u'\n';
}

QString CardDispatcherFile(const QString& Program, const QString& DBManagerModule) {
  return Beside(DBManagerModule.isEmpty() ? Program : DBManagerModule, u"libXJQDataBase.so"_s);
}

TAboutFiles AboutFilesOfProgram() {
  TAboutFiles files;
  files.Program = QCoreApplication::applicationFilePath();
  shell::TParametryAplikacji* params = shell::GetParametryAplikacji();
  const QString programDir = QCoreApplication::applicationDirPath();
  if (params != nullptr) {
    const QString db = ModulePath(programDir, params->DBManagerModuleName());
    const QString sender = ModulePath(programDir, params->EDeklaracjeManager());
    files.Modules = {ModulePath(programDir, params->FormManager()),
                     ModulePath(programDir, params->PrintManager()),
                     db,
                     CardDispatcherFile(files.Program, db),
                     ModulePath(programDir, params->KartManagerModuleName()),
                     ModulePath(programDir, params->HTMLViewer()),
                     sender};
    // With no sender configured Beside gives empty strings here, which BlockOfFile passes over.
    for (const QString& name :
         {u"Sendrel.dll"_s, u"ssleay.dll"_s, u"libeay32.dll"_s, u"libssl32.dll"_s})
      files.Modules.append(Beside(sender, name));
  }
  // These are library handles, not paths, so the report asks VersionInfoOfModule about them.
  files.Libraries = modules::TFormul3DLL::LoadedLibraries();
  for (const QString& name : {u"Mirvex.d32"_s, u"wPDF300W.dll"_s, u"7za.DLL"_s, u"7z.DLL"_s})
    files.ProgramFolderFiles.append(QDir(programDir).filePath(name));
  return files;
}

TAboutReport AboutVersionReport(const TAboutFiles& files) {
  TAboutReport report;
  const IntfPtr<core::IVersionInfo> program = core::VersionInfoOfFile(files.Program);
  // Also decides whether the About window shows its credits; the heading and the modules follow
  // even when it is false.
  report.ProgramValid = program && program->GetValid();
  if (report.ProgramValid)
    report.Memo += VersionBlock(FactsOf(*program));
  report.Memo += u"\nDołączone moduły:\n\n"_s;
  for (const QString& module : files.Modules)
    report.Memo += BlockOfFile(module);
  for (void* library : files.Libraries)
    if (const IntfPtr<core::IVersionInfo> info = core::VersionInfoOfModule(library);
        info && info->GetValid())
      report.Memo += VersionBlock(FactsOf(*info));
  for (const QString& file : files.ProgramFolderFiles)
    report.Memo += BlockOfFile(file);
  return report;
}

}  // namespace blankor::dialogs
