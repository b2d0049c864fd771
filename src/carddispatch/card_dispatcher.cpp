/*
 * Finds provider libraries, records the databases they list, and later fetches interfaces from
 * them by database symbol. ScanProviders opens a candidate just long enough to read its list; the
 * first request for a symbol opens the library again and keeps it in FLibs until Unload. A scan
 * must therefore come before any request, as a symbol outside FDBList has no provider. Calls into
 * a provider are wrapped in a try, so a throw becomes an error text or a missing answer.
 * Interfaces obtained here run code of the loaded library, so they must be released before Unload.
 */
#include "carddispatch/card_dispatcher.h"

#include <cerrno>
#include <dlfcn.h>
#include <exception>

#include <QDir>
#include <QFileInfo>

#include "core/version/version_info.h"
#include "platform/library_loading.h"
#include "platform/library_symbols.h"
#include "platform/thrown_message.h"
#include "platform/wide_text.h"

using namespace Qt::StringLiterals;

namespace blankor::carddispatch {
namespace {

// More databases than a provider can sensibly serve: an answer of garbage.
constexpr int32_t kMaxDatabasesOfProvider = 10000;

template <class T>
T Export(void* library, const char* name) {
  // Nothing checks T against the real signature, so each call must pair the name with its own
  // function type. The callers test the result for null before they use it.
  return reinterpret_cast<T>(platform::OwnSymbol(library, name));
}

// What a provider's function threw, named by the library and the function.
QString ThrownIn(const QString& path, const char* function, const std::exception_ptr& thrown) {
  const QString message = platform::ThrownMessage(thrown);
  return u"Biblioteka \"%1\" zgłosiła wyjątek w %2%3"_s.arg(
      path, QLatin1StringView(function), message.isEmpty() ? QString() : u": "_s + message);
}

bool IsDispatcherItself(const QString& path) {
  const QString upper = path.toUpper();
  // The match ignores case and may start anywhere, so libXJQDataBase.so counts as well as
  // XJQDataBase.so, while XJQDataBase2.so does not.
  return upper.contains(QStringView(kDispatcherName).toString().toUpper());
}

}  // namespace

QString ProviderFileVersion(const QString& path) {
  const IntfPtr<core::IVersionInfo> info = core::VersionInfoOfFile(path);
  return info && info->GetValid() ? info->GetFileVersion() : QString();
}

std::vector<TRFilesList> TCardDispatcher::Candidates(const QString& OwnFolder,
                                                     const QStringList& RegistryValues) {
  std::vector<TRFilesList> candidates;
  const QDir own(OwnFolder);
  // The star in the pattern may stand for nothing, so the pattern also finds XJQDataBase.so
  // itself; the name test below leaves it out.
  for (const QString& name : own.entryList({QStringView(kProviderPattern).toString()},
                                           QDir::Files | QDir::NoDotAndDotDot))
    if (name.compare(QStringView(kDispatcherName), Qt::CaseInsensitive) != 0)
      candidates.push_back({name, OwnFolder + name});
  for (const QString& value : RegistryValues) {
    const QFileInfo file(value);
    // Only an absolute path names one file whatever the current folder.
    if (!file.isAbsolute() || IsDispatcherItself(value) || !file.isFile())
      continue;
    const auto samePath = [&value](const TRFilesList& c) {
      return c.Path.compare(value, Qt::CaseInsensitive) == 0;
    };
    if (std::any_of(candidates.begin(), candidates.end(), samePath))
      continue;
    // A known name is settled by version. The winner takes over the entry in place, which keeps
    // the asking order. Equal versions compare as 0, so on a tie the later registry path replaces
    // the one listed.
    const auto sameName = std::find_if(candidates.begin(), candidates.end(), [&file](auto& c) {
      return c.name.compare(file.fileName(), Qt::CaseInsensitive) == 0;
    });
    if (sameName == candidates.end()) {
      candidates.push_back({file.fileName(), value});
      continue;
    }
    // Of two same-named providers the one of the lower file version is used.
    if (core::CompareVersions(ProviderFileVersion(sameName->Path), ProviderFileVersion(value)) >= 0)
      *sameName = {file.fileName(), value};
  }
  return candidates;
}

void TCardDispatcher::ScanProviders(const QString& OwnFolder, const QStringList& RegistryValues) {
  // Without this a repeated scan would list the databases twice.
  Unload();
  FOwnFolder = OwnFolder;
  for (const TRFilesList& candidate : Candidates(OwnFolder, RegistryValues)) {
    QString reason;
    if (void* library = LoadProviderLibrary(candidate.Path, reason)) {
      // The function pointers taken from the library stay local to ListDatabasesOf, so none of
      // them outlives the close.
      reason = ListDatabasesOf(candidate, library);
      dlclose(library);
    }
    // A file that has vanished since it was listed leaves the reason empty and is passed over
    // silently.
    if (!reason.isEmpty())
      FScanErrors.append(reason);
  }
}

QString TCardDispatcher::ListDatabasesOf(const TRFilesList& Candidate, void* Library) {
  const auto count = Export<TDBListCount>(Library, kDBListCount);
  const auto item = Export<TProviderDBListItem>(Library, kDBListItem);
  if (count == nullptr || item == nullptr)
    return u"Biblioteka \"%1\" nie udostępnia funkcji listy baz danych"_s.arg(Candidate.Path);
  // Collected apart and added to FDBList only at the end: a provider that fails at its third
  // database leaves none of the first two behind.
  std::vector<TDBListItemRecord> listed;
  // Follows the function being called, so that the catch can name the one that threw.
  const char* called = kDBListCount;
  try {
    const int32_t databases = count();
    // A count of 0 is valid and adds nothing; 10000 still passes and 10001 is refused.
    if (databases < 0 || databases > kMaxDatabasesOfProvider)
      return u"Biblioteka \"%1\" podała nieprawidłową liczbę baz danych: %2"_s.arg(Candidate.Path)
          .arg(databases);
    called = kDBListItem;
    for (int32_t index = 0; index < databases; ++index) {
      BSTR symbol = nullptr;
      BSTR caption = nullptr;
      const bool enabled = item(index, &symbol, &caption) != 0;
      TDBListItemRecord record{platform::TakeBSTR(symbol), platform::TakeBSTR(caption),
                               Candidate.name, Candidate.Path, enabled};
      if (record.DBSymbol.trimmed().isEmpty())
        return u"Biblioteka \"%1\" podała bazę danych bez symbolu"_s.arg(Candidate.Path);
      listed.push_back(std::move(record));
    }
  } catch (...) {
    return ThrownIn(Candidate.Path, called, std::current_exception());
  }
  FDBList.insert(FDBList.end(), listed.begin(), listed.end());
  return {};
}

void* TCardDispatcher::LoadProviderLibrary(const QString& Path, QString& Reason) {
  const platform::TOpenedLibrary opened = platform::OpenLibraryByPath(Path);
  // On success and for a missing file Reason stays as it was, so callers must pass in an empty
  // text.
  if (opened.Handle == nullptr && opened.Error != ENOENT && opened.Error != ENOTDIR)
    Reason =
        u"Wystąpił błąd nr %1 w otwarciu biblioteki: \"%2\" o treści: \"%3\""_s.arg(opened.Error)
            .arg(Path, opened.Reason);
  return opened.Handle;
}

bool TCardDispatcher::DBListItem(int32_t Index, QString& DBSymbol, QString& Caption) const {
  DBSymbol.clear();
  Caption.clear();
  if (Index < 0 || Index >= DBListCount())
    return false;
  const TDBListItemRecord& record = FDBList[static_cast<size_t>(Index)];
  DBSymbol = record.DBSymbol;
  Caption = record.Caption;
  // False does not mean empty texts: a provider known only from the registry gets its symbol and
  // caption, yet no file of its name lies in FOwnFolder. The disk is asked at each call.
  return QFileInfo(FOwnFolder + record.DLLName).isFile();
}

TRLibs TCardDispatcher::FindProviderLib(const QString& Symbol) {
  // Symbols match without regard to case, so a request for "abc" finds the library loaded for
  // "ABC".
  for (const TRLibs& cached : FLibs)
    if (cached.DBSymbol.compare(Symbol, Qt::CaseInsensitive) == 0)
      return cached;
  for (const TDBListItemRecord& record : FDBList) {
    if (record.DBSymbol.compare(Symbol, Qt::CaseInsensitive) != 0)
      continue;
    // Only the first entry of the symbol is tried; a failed load is tried
    // again on the next request.
    void* library = LoadProviderLibrary(record.DLLPath, FRequestError);
    if (library == nullptr)
      return {};
    // There is one entry per symbol, not per library. A provider of two databases is opened once
    // for each, and Unload closes it as many times, which balances the loader's count.
    FLibs.push_back({Symbol, Export<TGetLastError>(library, kGetLastError), library});
    return FLibs.back();
  }
  // The provider of the symbol may be one the scan skipped.
  FRequestError = FScanErrors.join(u'\n');
  return {};
}

QString TCardDispatcher::ProviderPath(const QString& Symbol) const {
  for (const TDBListItemRecord& record : FDBList)
    if (record.DBSymbol.compare(Symbol, Qt::CaseInsensitive) == 0)
      return record.DLLPath;
  return {};
}

IInterface* TCardDispatcher::GetIntf(const char* Export_, const QString& DataBaseID) {
  // Cleared first so that GetLastError cannot report an older request. A provider that lacks the
  // export, or stores no interface, leaves it empty.
  FRequestError.clear();
  const TRLibs provider = FindProviderLib(DataBaseID);
  return provider.lib == nullptr ? nullptr : CallGetter(provider, Export_, DataBaseID);
}

IInterface* TCardDispatcher::CallGetter(const TRLibs& Provider, const char* Export_,
                                        const QString& DataBaseID) {
  const auto getter = Export<TGetDBIntf>(Provider.lib, Export_);
  if (getter == nullptr)
    return nullptr;
  // Stays null when the getter stores nothing. A stored interface goes to the caller with its
  // reference; nothing here releases it.
  IInterface* intf = nullptr;
  try {
    getter(reinterpret_cast<const char16_t*>(DataBaseID.utf16()), &intf);
  } catch (...) {
    // What a failing getter left in the variable is not trusted with a
    // release: it is dropped.
    FRequestError = ThrownIn(ProviderPath(Provider.DBSymbol), Export_, std::current_exception());
    return nullptr;
  }
  return intf;
}

bool TCardDispatcher::GetLastError(int32_t ErrCode, const QString& DataBaseID, QString& Text,
                                   QString& Link) {
  Text.clear();
  Link.clear();
  // Providers are asked in the order they were loaded, up to the first that answers. DataBaseID is
  // passed on to them but does not choose which one is asked.
  for (const TRLibs& cached : FLibs) {
    if (cached.GetLastError == nullptr)
      continue;
    BSTR text = nullptr;
    BSTR link = nullptr;
    LongBool answered = 0;
    try {
      answered = cached.GetLastError(ErrCode, reinterpret_cast<const char16_t*>(DataBaseID.utf16()),
                                     &text, &link);
    } catch (...) {
      answered = 0;
    }
    // Texts of a provider that declined do not reach the caller: the next provider or the fallback
    // below overwrites them.
    Text = platform::TakeBSTR(text);
    Link = platform::TakeBSTR(link);
    if (answered != 0)
      return true;
  }
  Text = FRequestError;
  Link.clear();
  return !Text.isEmpty();
}

void TCardDispatcher::Unload() {
  for (const TRLibs& cached : FLibs)
    dlclose(cached.lib);
  // Emptied along with the closes, so a second call, such as the destructor's, closes no handle
  // twice.
  FLibs.clear();
  FDBList.clear();
  FOwnFolder.clear();
  FScanErrors.clear();
  FRequestError.clear();
}

}  // namespace blankor::carddispatch
