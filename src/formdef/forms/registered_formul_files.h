// The register of form files by symbol and version and by file name, one
// for the whole program.
#pragma once

#include <map>
#include <memory>

#include <QString>

#include "formdef/engine/engine_types.h"

namespace blankor::formdef {

struct TGorv2RegisteredFormulFilesRecord {
  QString FileNamePath;
  TGorv2FileType FileType = TGorv2FileType::aft_unknown;
  QString FormulSymbol;
  QString FormulVersion;
};

// Symbols, versions and file names ignore letter case.
class TGorv2RegisteredFormulFiles {
 public:
  // The position of the record of that symbol and version, made when
  // there is none yet.
  qsizetype Add(const QString& AFileName, const QString& AFormulSymbol, TGorv2FileType AFileType,
                const QString& AFormulVersion);
  void Clear();
  // Empty when none is registered.
  QString GetFileName(const QString& AFormulSymbol, const QString& AFormulVersion) const;
  // By the file name without its folder; none when not registered.
  const TGorv2RegisteredFormulFilesRecord* GetItemByFileName(const QString& AFileName) const;

 private:
  std::map<QString, std::unique_ptr<TGorv2RegisteredFormulFilesRecord>> FSymbolList;
  std::map<QString, const TGorv2RegisteredFormulFilesRecord*> FFileNameList;
};

// Made at the first request.
TGorv2RegisteredFormulFiles& GlobalRegisteredFormulFiles();
// At the model's shut-down.
void FreeGlobalRegisteredFormulFiles();

}  // namespace blankor::formdef
