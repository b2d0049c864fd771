// The program-wide registry of outside libraries and their procedures, which
// form modules, their choice lists and the address lookup call by name, and
// the use counts of the libraries that documents took procedures from.
//
// A library is named by its bare file name. It is loaded by the absolute
// path of that file in the form module's folder, the program's folder or
// the configured folder, never through the current folder or the system's
// search order, so that a name a module or a text gives cannot reach any
// other library.
#pragma once

#include <map>
#include <vector>

#include <QString>
#include <QStringList>

#include <blankor/outside_procedure.h>

namespace blankor::calc {

class TGlobalRec {
 public:
  struct TRDLL {
    QString DLLName;
    void* lib = nullptr;
  };
  struct TRProc {
    QString DLLName;
    QString ProcName;
    void* lib = nullptr;
    void* proc = nullptr;
  };

  static TGlobalRec& Instance();

  // The folder searched after the module's and the program's; empty for none.
  void SetConfiguredFolder(const QString& folder) { FConfiguredFolder = folder; }

  // `moduleFile` is the form module's file, whose folder is searched first
  // (empty for none). A name with a folder in it is refused.
  void* LoadOutsideLibrary(const QString& Name, const QString& moduleFile);
  void* GetOutsideLibrary(const QString& Name, const QString& moduleFile);
  bool GetOutsideProc(const QString& DLLName, const QString& ProcName, const QString& moduleFile,
                      void*& Proc);
  // "library@procedure[:argument]".
  bool ParseOutsideProcRef(const QString& Reference, QString& Argument, const QString& moduleFile,
                           void*& Proc);
  bool CallOutsideProc(const QString& Reference, const QString& moduleFile, QString& Result);
  // Whether the reference is well formed and its procedure is cached or its
  // library file is found; nothing is loaded.
  bool CanBindOutsideProcRef(const QString& Reference, const QString& moduleFile) const;
  void ReleaseOutsideLibrary(const QString& Name);
  void ReleaseAllOutsideLibraries();

  const std::vector<TRDLL>& Libraries() const { return FTRDLL; }
  const std::vector<TRProc>& Procedures() const { return FTRProc; }

 private:
  // The absolute path of the library file, or empty.
  QString ResolveLibrary(const QString& Name, const QString& moduleFile) const;

  QString FConfiguredFolder;
  std::vector<TRDLL> FTRDLL;
  std::vector<TRProc> FTRProc;
};

// A bare file name: not empty, no folder separator, no "..".
bool IsBareLibraryName(const QString& name);

// Splits "library@procedure[:argument]"; false when either name is empty.
bool SplitOutsideProcRef(const QString& Reference, QString& DLLName, QString& ProcName,
                         QString& Argument);

// Libraries in use by documents: a library goes from the registry when its
// last user removes it.
class TGlobalLoadedModules {
 public:
  static TGlobalLoadedModules& Instance();

  void Add(const QString& Name);
  void Remove(const QString& Name);
  // From the last name to the first.
  void Remove(const QStringList& Names);
  // Users of the name less one; -1 when it is not listed.
  int UseCount(const QString& Name) const;

 private:
  // Keyed in upper case; the value is the count of users less one.
  std::map<QString, int> FList;
};

// The calculation unit's start: the "@SUMATOR" function, and the address
// library loaded when it is found. Its end frees every library.
void StartCalculationUnit();
void ShutDownCalculationUnit();

// The address library named in address-table calls.
inline const QString kAddressLibrary = QStringLiteral("ADRELO2015.DLL");

}  // namespace blankor::calc
