/*
 * Turns textual references to procedures of outside libraries into calls. A reference is split,
 * its library is looked up among the loaded ones or resolved to a file and opened, and the
 * procedure's address is cached for the next call. TGlobalRec owns the library handles;
 * TGlobalLoadedModules counts users by name and has TGlobalRec close a library when the last one
 * leaves. Addresses handed out hold only until their library is released. Nothing here takes a
 * lock, so calls from several threads must be kept apart by the caller.
 */
#include "calc/links/outside_procedures.h"

#include <dlfcn.h>

#include <QDir>
#include <QFileInfo>

#include "calc/fields/sumator.h"
#include "core/files/folder_utils.h"
#include "platform/library_loading.h"
#include "platform/library_symbols.h"

namespace blankor::calc {

using namespace Qt::StringLiterals;

namespace {

bool SameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The file of that name in the folder, its letter case aside as on the
// system the modules were written for.
QString FileInFolder(const QString& folder, const QString& name) {
  // An empty path would make QDir stand for the current folder, which must not be searched.
  if (folder.isEmpty())
    return QString();
  const QDir dir(folder);
  // The exact spelling is tried first, so it wins where two files differ only in letter case.
  if (const QFileInfo exact(dir, name); exact.isFile())
    return exact.absoluteFilePath();
  const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
  for (const QString& entry : entries)
    if (SameName(entry, name))
      return dir.absoluteFilePath(entry);
  return QString();
}

}  // namespace

bool IsBareLibraryName(const QString& name) {
  // A ".." is refused anywhere in the name, so "A..DLL" fails as well; a lone "." and an embedded
  // null character are refused too.
  return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') &&
         !name.contains(u"..") && !name.contains(QChar(0)) && name != u"."_s;
}

bool SplitOutsideProcRef(const QString& Reference, QString& DLLName, QString& ProcName,
                         QString& Argument) {
  Argument.clear();
  const qsizetype at = Reference.indexOf(u'@');
  // Covers both a missing "@" (-1) and an empty library name (0). DLLName and ProcName are then
  // left as they were; only Argument has been cleared.
  if (at <= 0)
    return false;
  DLLName = Reference.left(at);
  const QString rest = Reference.mid(at + 1);
  // Only the first colon after the "@" divides: "A.DLL@Proc:x:y" gives the procedure "Proc" and
  // the argument "x:y".
  const qsizetype colon = rest.indexOf(u':');
  ProcName = colon < 0 ? rest : rest.left(colon);
  if (colon >= 0)
    Argument = rest.mid(colon + 1);
  return !ProcName.isEmpty();
}

TGlobalRec& TGlobalRec::Instance() {
  static TGlobalRec registry;
  return registry;
}

QString TGlobalRec::ResolveLibrary(const QString& Name, const QString& moduleFile) const {
  if (!IsBareLibraryName(Name))
    return QString();
  const QString moduleFolder =
      moduleFile.isEmpty() ? QString() : QFileInfo(moduleFile).absolutePath();
  // The order is the precedence. An unknown module folder or an unset configured folder is an
  // empty string, which FileInFolder answers with no match.
  for (const QString& folder : {moduleFolder, core::GetProgramDir(), FConfiguredFolder})
    if (QString path = FileInFolder(folder, Name); !path.isEmpty())
      return path;
  return QString();
}

// The first file found is the one loaded: a file that is there but cannot be
// loaded ends the search.
void* TGlobalRec::LoadOutsideLibrary(const QString& Name, const QString& moduleFile) {
  const QString path = ResolveLibrary(Name, moduleFile);
  return path.isEmpty() ? nullptr : platform::OpenLibraryByPath(path).Handle;
}

void* TGlobalRec::GetOutsideLibrary(const QString& Name, const QString& moduleFile) {
  // A loaded library is matched by name alone: once one module's copy is registered, `moduleFile`
  // plays no part for later callers.
  for (const TRDLL& entry : FTRDLL)
    if (SameName(entry.DLLName, Name))
      return entry.lib;
  void* lib = LoadOutsideLibrary(Name, moduleFile);
  // A failed load is not remembered, so the next request searches the folders again.
  if (lib != nullptr)
    FTRDLL.push_back({Name, lib});
  return lib;
}

bool TGlobalRec::GetOutsideProc(const QString& DLLName, const QString& ProcName,
                                const QString& moduleFile, void*& Proc) {
  Proc = nullptr;
  if (ProcName.isEmpty())
    return false;
  for (const TRProc& entry : FTRProc)
    if (SameName(entry.ProcName, ProcName) && SameName(entry.DLLName, DLLName)) {
      Proc = entry.proc;
      return true;
    }
  // Tells a library opened just for this lookup from one that was registered before, which must
  // survive a failed lookup.
  bool loadedHere = false;
  void* lib = nullptr;
  for (const TRDLL& entry : FTRDLL)
    if (SameName(entry.DLLName, DLLName)) {
      lib = entry.lib;
      break;
    }
  if (lib == nullptr) {
    lib = LoadOutsideLibrary(DLLName, moduleFile);
    if (lib == nullptr)
      return false;
    FTRDLL.push_back({DLLName, lib});
    loadedHere = true;
  }
  // The symbol is sought as spelled by the caller, although the cache above compares names without
  // letter case.
  void* proc = platform::OwnSymbol(lib, ProcName.toUtf8().constData());
  if (proc == nullptr) {
    // The entry pushed above is still the last one, so pop_back removes exactly that library
    // before its handle is closed.
    if (loadedHere) {
      FTRDLL.pop_back();
      dlclose(lib);
    }
    return false;
  }
  FTRProc.push_back({DLLName, ProcName, lib, proc});
  Proc = proc;
  return true;
}

bool TGlobalRec::ParseOutsideProcRef(const QString& Reference, QString& Argument,
                                     const QString& moduleFile, void*& Proc) {
  Proc = nullptr;
  QString dllName, procName;
  if (!SplitOutsideProcRef(Reference, dllName, procName, Argument))
    return false;
  return GetOutsideProc(dllName, procName, moduleFile, Proc);
}

bool TGlobalRec::CallOutsideProc(const QString& Reference, const QString& moduleFile,
                                 QString& Result) {
  Result.clear();
  QString argument;
  void* proc = nullptr;
  if (!ParseOutsideProcRef(Reference, argument, moduleFile, proc))
    return false;
  try {
    // `argument` is a local that outlives the call, so the pointer from utf16() stays valid
    // throughout it.
    const OwnedBSTR answer(
        reinterpret_cast<TExtProcIn>(proc)(reinterpret_cast<const char16_t*>(argument.utf16())));
    Result = QString::fromUtf16(answer.data(), answer.size());
  } catch (...) {
    Result.clear();  // a procedure that fails answers nothing
  }
  // True means that the procedure was found and called, even if it threw; an empty Result alone
  // does not tell the two apart.
  return true;
}

bool TGlobalRec::CanBindOutsideProcRef(const QString& Reference, const QString& moduleFile) const {
  QString dllName, procName, argument;
  if (!SplitOutsideProcRef(Reference, dllName, procName, argument))
    return false;
  for (const TRProc& entry : FTRProc)
    if (SameName(entry.ProcName, procName) && SameName(entry.DLLName, dllName))
      return true;
  // A loaded library is enough for true: the procedure is not looked up in it, so GetOutsideProc
  // can still fail.
  for (const TRDLL& entry : FTRDLL)
    if (SameName(entry.DLLName, dllName))
      return true;
  return !ResolveLibrary(dllName, moduleFile).isEmpty();
}

void TGlobalRec::ReleaseOutsideLibrary(const QString& Name) {
  // Cached addresses go first, since they would point into unmapped code once the library is
  // closed.
  std::erase_if(FTRProc, [&](const TRProc& entry) { return SameName(entry.DLLName, Name); });
  for (auto entry = FTRDLL.begin(); entry != FTRDLL.end(); ++entry)
    if (SameName(entry->DLLName, Name)) {
      dlclose(entry->lib);
      FTRDLL.erase(entry);
      // The erase has invalidated the iterator, so the loop must not go on; a name is registered
      // only once.
      return;
    }
}

void TGlobalRec::ReleaseAllOutsideLibraries() {
  for (const TRDLL& entry : FTRDLL)
    dlclose(entry.lib);
  FTRDLL.clear();
  FTRProc.clear();
}

TGlobalLoadedModules& TGlobalLoadedModules::Instance() {
  static TGlobalLoadedModules modules;
  return modules;
}

void TGlobalLoadedModules::Add(const QString& Name) {
  // The first user gives 0 and the second 1. Two Adds followed by two Removes run 0, 1, 0, and
  // then the entry is gone.
  const auto [entry, added] = FList.try_emplace(Name.toUpper(), 0);
  if (!added)
    ++entry->second;
}

void TGlobalLoadedModules::Remove(const QString& Name) {
  const auto entry = FList.find(Name.toUpper());
  if (entry == FList.end())
    return;
  // Above 0 other users remain; at 0 this is the last one, and the library is released along with
  // the entry.
  if (entry->second > 0) {
    --entry->second;
    return;
  }
  TGlobalRec::Instance().ReleaseOutsideLibrary(Name);
  FList.erase(entry);
}

void TGlobalLoadedModules::Remove(const QStringList& Names) {
  // A name listed twice gives up two uses.
  for (qsizetype i = Names.size() - 1; i >= 0; --i)
    Remove(Names[i]);
}

int TGlobalLoadedModules::UseCount(const QString& Name) const {
  const auto entry = FList.find(Name.toUpper());
  return entry == FList.end() ? -1 : entry->second;
}

void StartCalculationUnit() {
  RegisterSumatorFunction();
  // With no module file only the program's and the configured folder are searched, so the latter
  // has to be set before this. The result is ignored: the start goes on without the library.
  TGlobalRec::Instance().GetOutsideLibrary(kAddressLibrary, QString());
}

void ShutDownCalculationUnit() {
  TGlobalRec::Instance().ReleaseAllOutsideLibraries();
}

}  // namespace blankor::calc
