// The version report of the About window: the program's own block, then
// "Dołączone moduły:" and a block for every module it uses that exists and
// carries version information.
#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "core/version/version_info.h"

namespace blankor::dialogs {

struct TVersionFacts {
  QString ProductName;
  QString FileName;
  QString ProductVersion;
  QString FileVersion;
  QString FileDate;
  QString LegalCopyright;
  QString Author;
};

TVersionFacts FactsOf(core::IVersionInfo& info);
// The block's lines, each ending in a line feed, an empty line last.
QString VersionBlock(const TVersionFacts& facts);

struct TAboutFiles {
  QString Program;
  // Shown in this order: the modules the parameters name, the loaded form
  // modules' libraries, the files beside the program. Missing files and
  // empty names are passed over.
  QStringList Modules;
  std::vector<void*> Libraries;
  QStringList ProgramFolderFiles;
};

// The files the running program uses, from its parameters and the form
// modules it has loaded.
TAboutFiles AboutFilesOfProgram();

// The card-file dispatcher library lies beside the database manager's
// library, beside the program when the store is the program's own.
QString CardDispatcherFile(const QString& Program, const QString& DBManagerModule);

struct TAboutReport {
  bool ProgramValid = false;
  QString Memo;
};
TAboutReport AboutVersionReport(const TAboutFiles& files);

}  // namespace blankor::dialogs
