/*
 * Form files are registered in two maps: one by symbol and version, which owns the records, and
 * one by bare file name, which only points into the first. Add fills both and Clear empties both.
 * The shared instance sits in a static pointer, so it can be made on demand and freed at a chosen
 * moment.
 */
#include "formdef/forms/registered_formul_files.h"

#include <QFileInfo>

namespace blankor::formdef {
namespace {

QString SymbolKey(const QString& symbol, const QString& version) {
  return (symbol + u'_' + version).toCaseFolded();
}

QString FileNameKey(const QString& fileName) {
  return QFileInfo(fileName).fileName().toCaseFolded();
}

std::unique_ptr<TGorv2RegisteredFormulFiles>& GlobalInstance() {
  static std::unique_ptr<TGorv2RegisteredFormulFiles> instance;
  return instance;
}

}  // namespace

qsizetype TGorv2RegisteredFormulFiles::Add(const QString& AFileName, const QString& AFormulSymbol,
                                           TGorv2FileType AFileType,
                                           const QString& AFormulVersion) {
  auto [position, added] = FSymbolList.try_emplace(SymbolKey(AFormulSymbol, AFormulVersion));
  // The first file of a symbol and version stays; a later call for them changes nothing. A bare
  // name used by two forms leads to the newer: after "a/F.xml" and "b/f.XML" the key "f.xml" finds
  // the second.
  if (added) {
    position->second = std::make_unique<TGorv2RegisteredFormulFilesRecord>(
        TGorv2RegisteredFormulFilesRecord{AFileName, AFileType, AFormulSymbol, AFormulVersion});
    FFileNameList.insert_or_assign(FileNameKey(AFileName), position->second.get());
  }
  return static_cast<qsizetype>(std::distance(FSymbolList.begin(), position));
}

void TGorv2RegisteredFormulFiles::Clear() {
  // The pointers go before the records they point to.
  FFileNameList.clear();
  FSymbolList.clear();
}

QString TGorv2RegisteredFormulFiles::GetFileName(const QString& AFormulSymbol,
                                                 const QString& AFormulVersion) const {
  const auto found = FSymbolList.find(SymbolKey(AFormulSymbol, AFormulVersion));
  return found == FSymbolList.end() ? QString() : found->second->FileNamePath;
}

const TGorv2RegisteredFormulFilesRecord* TGorv2RegisteredFormulFiles::GetItemByFileName(
    const QString& AFileName) const {
  const auto found = FFileNameList.find(FileNameKey(AFileName));
  return found == FFileNameList.end() ? nullptr : found->second;
}

TGorv2RegisteredFormulFiles& GlobalRegisteredFormulFiles() {
  std::unique_ptr<TGorv2RegisteredFormulFiles>& instance = GlobalInstance();
  if (!instance)
    instance = std::make_unique<TGorv2RegisteredFormulFiles>();
  return *instance;
}

// References handed out before are invalid afterwards; the next request makes an empty register.
void FreeGlobalRegisteredFormulFiles() {
  GlobalInstance().reset();
}

}  // namespace blankor::formdef
