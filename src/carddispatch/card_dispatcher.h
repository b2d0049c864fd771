// The card-file dispatcher: finds the provider libraries of its family,
// lists the databases they serve, and hands each request for a database's
// interface to the provider that serves it. Providers are loaded by their
// absolute paths only; a provider that is missing, damaged, lacks the list
// exports or answers garbage is skipped, and its error is kept for
// GetLastError.
#pragma once

#include <cstdint>
#include <vector>

#include <QString>
#include <QStringList>

#include <blankor/card_dispatcher.h>

namespace blankor::carddispatch {

struct TDBListItemRecord {
  QString DBSymbol;
  QString Caption;
  // The provider's file name, and the path it is loaded by.
  QString DLLName;
  QString DLLPath;
  bool Enabled = false;
};

struct TRFilesList {
  QString name;
  QString Path;
};

// A provider loaded for one symbol; no handle stands for no provider.
struct TRLibs {
  QString DBSymbol;
  TGetLastError GetLastError = nullptr;
  void* lib = nullptr;
};

// The file-name pattern of the providers, and the dispatcher's own names,
// which the scan leaves out.
inline constexpr char16_t kProviderPattern[] = u"XJQDataBase*.so";
inline constexpr char16_t kDispatcherName[] = u"XJQDataBase.so";
inline constexpr char16_t kDispatcherLibraryName[] = u"libXJQDataBase.so";

// "FileVersion" of the library's version record; empty without one.
QString ProviderFileVersion(const QString& path);

class TCardDispatcher {
 public:
  TCardDispatcher() = default;
  ~TCardDispatcher() { Unload(); }
  TCardDispatcher(const TCardDispatcher&) = delete;
  TCardDispatcher& operator=(const TCardDispatcher&) = delete;

  // OwnFolder ends with a separator; RegistryValues are the provider paths
  // of the registry, in the order read.
  void ScanProviders(const QString& OwnFolder, const QStringList& RegistryValues);
  // The candidates in the order they are asked.
  static std::vector<TRFilesList> Candidates(const QString& OwnFolder,
                                             const QStringList& RegistryValues);

  int32_t DBListCount() const { return static_cast<int32_t>(FDBList.size()); }
  // True exactly when the provider lies in the own folder.
  bool DBListItem(int32_t Index, QString& DBSymbol, QString& Caption) const;
  // Calls the provider's export of that name; null when there is none.
  IInterface* GetIntf(const char* Export, const QString& DataBaseID);
  // The loaded providers first; then why the last interface request gave
  // nothing, when a reason is known.
  bool GetLastError(int32_t ErrCode, const QString& DataBaseID, QString& Text, QString& Link);

  const std::vector<TDBListItemRecord>& DBList() const { return FDBList; }
  const std::vector<TRLibs>& Libs() const { return FLibs; }
  // Frees every cached provider, then the lists.
  void Unload();

 private:
  TRLibs FindProviderLib(const QString& Symbol);
  // No handle on failure, with the reason; a missing file has none.
  static void* LoadProviderLibrary(const QString& Path, QString& Reason);
  // The reason of a provider that cannot serve; empty when it can.
  QString ListDatabasesOf(const TRFilesList& Candidate, void* Library);
  // The path of the first provider listed for the symbol.
  QString ProviderPath(const QString& Symbol) const;
  IInterface* CallGetter(const TRLibs& Provider, const char* Export, const QString& DataBaseID);

  QString FOwnFolder;
  std::vector<TDBListItemRecord> FDBList;
  std::vector<TRLibs> FLibs;
  // Why providers of the scan were skipped, and why the last interface
  // request gave nothing.
  QStringList FScanErrors;
  QString FRequestError;
};

}  // namespace blankor::carddispatch
