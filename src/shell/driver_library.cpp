/*
 * Opens driver libraries, keeps their handles owned, and reads the entries they list through
 * exported functions. A configured name is first made an absolute path, then loaded into a
 * move-only holder; the walkers look up a count and an item export in it and hand each entry to a
 * visitor as QStrings. Both walkers run inside one guard that turns whatever is thrown into a
 * platform exception naming the library. The holder must outlive the procedures taken from it,
 * since its end unloads the library.
 */
#include "shell/driver_library.h"

#include <cerrno>
#include <dlfcn.h>
#include <exception>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <blankor/driver_library.h>
#include <blankor/wide_string.h>

#include "core/app/message_boxes.h"
#include "core/version/version_info.h"
#include "platform/library_loading.h"
#include "platform/library_symbols.h"
#include "platform/message_box.h"
#include "platform/wide_text.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;

namespace {

// The original's load failures that are not shown: no file, no folder.
bool IsMissing(const QString& path) {
  const QFileInfo file(path);
  return !file.exists() || !file.dir().exists();
}

void ShowLoadError(const QString& path, int code, const QString& reason) {
  core::MessageBoxByIcon(
      u"Wystąpił błąd nr %1 w otwarciu biblioteki: \"%2\" o treści: \"%3\""_s.arg(
          QString::number(code), path, reason),
      platform::MB_OK | platform::MB_ICONERROR);
}

QString TakeText(BSTR& text) {
  // Nulling the member first leaves the destructor nothing to free a second time.
  return platform::TakeBSTR(std::exchange(text, nullptr));
}

// The out texts of one item call, freed whatever the call did.
struct TItemTexts {
  BSTR Kind = nullptr;
  BSTR Caption = nullptr;
  BSTR ProcName = nullptr;
  BSTR ProcParams = nullptr;

  ~TItemTexts() {
    for (BSTR text : {Kind, Caption, ProcName, ProcParams})
      SysFreeString(text);
  }
  TListedEntry Take() {
    return {TakeText(Kind), TakeText(Caption), TakeText(ProcName), TakeText(ProcParams)};
  }
};

}  // namespace

TModuleLibrary::TModuleLibrary(TModuleLibrary&& other) noexcept
    : FHandle(std::exchange(other.FHandle, nullptr)), FPath(std::move(other.FPath)) {}

TModuleLibrary& TModuleLibrary::operator=(TModuleLibrary&& other) noexcept {
  if (this != &other) {
    // The library held so far is unloaded before the new handle comes in; without the self test
    // above, a self-move would unload its own.
    Reset();
    FHandle = std::exchange(other.FHandle, nullptr);
    FPath = std::move(other.FPath);
  }
  return *this;
}

void* TModuleLibrary::Export(const char* name) const {
  return platform::OwnSymbol(FHandle, name);
}

void TModuleLibrary::Reset() {
  // The handle is cleared before dlclose, so a repeated Reset does not close it again.
  if (void* handle = std::exchange(FHandle, nullptr))
    dlclose(handle);
  FPath.clear();
}

QString ResolveLibraryPath(const QString& name, const QString& programDir) {
  if (name.isEmpty() || QDir::isAbsolutePath(name))
    return name;
  // With a program folder of /opt/app, drivers/x.so becomes /opt/app/drivers/x.so and ../x.so
  // becomes /opt/x.so.
  return QDir::cleanPath(QDir(programDir).absoluteFilePath(name));
}

TModuleLibrary LoadModuleLibrary(const QString& path) {
  if (QDir::isAbsolutePath(path) && IsMissing(path))
    return {};
  const platform::TOpenedLibrary opened = platform::OpenLibraryByPath(path);
  if (opened.Handle != nullptr)
    return {opened.Handle, path};
  ShowLoadError(path, opened.Error, opened.Reason);
  return {};
}

QString LibraryProductVersion(const QString& path) {
  const IntfPtr<core::IVersionInfo> info = core::VersionInfoOfFile(path);
  if (!info || !info->GetValid())
    return {};
  return info->GetProductVersion();
}

bool VersionAtLeast(const QString& version, const QString& minimum) {
  const int8_t order = core::CompareVersions(version, minimum);
  // 0 is an equal version and 1 a newer one; every other result fails the test.
  return order == 0 || order == 1;
}

void GuardedLibraryCall(const QString& path, const std::function<void()>& call) {
  // The reason stays empty for a thrown object of another type, and the message then names just
  // the library.
  QString reason;
  try {
    call();
    return;
  } catch (const platform::Exception& error) {
    reason = u": "_s + error.Message();
  } catch (const std::exception& error) {
    reason = u": "_s + QString::fromLocal8Bit(error.what());
  } catch (...) {
  }
  throw platform::Exception(u"Błąd w bibliotece \""_s + path + u'"' + reason + u'.');
}

bool WalkEntriesEx(const TModuleLibrary& lib, const QString& appSymbol,
                   const TEntryVisitor& visit) {
  const auto count = lib.ExportAs<TDLLManagerListCountEx>(kDLLManagerListCountEx);
  const auto item = lib.ExportAs<TDLLManagerListItemEx>(kDLLManagerListItemEx);
  if (count == nullptr || item == nullptr)
    return false;
  // Kept in a local for the whole walk, because each call gets a pointer into it.
  const std::u16string symbol = appSymbol.toStdU16String();
  GuardedLibraryCall(lib.Path(), [&] {
    const int32_t entries = count(symbol.c_str());
    for (int32_t i = 0; i < entries; ++i) {
      TItemTexts texts;
      const bool listed = item(symbol.c_str(), i, &texts.Kind, &texts.Caption, &texts.ProcName,
                               &texts.ProcParams) != 0;
      // The visitor runs inside the guard as well, so what it throws is also reported under the
      // library's name. An entry the library did not list is still visited, with listed false.
      visit(static_cast<uint32_t>(i), listed, texts.Take());
    }
  });
  return true;
}

bool WalkEntries(const TModuleLibrary& lib, const TEntryVisitor& visit) {
  const auto count = lib.ExportAs<TDLLManagerListCount>(kDLLManagerListCount);
  const auto item = lib.ExportAs<TDLLManagerListItem>(kDLLManagerListItem);
  if (count == nullptr || item == nullptr)
    return false;
  GuardedLibraryCall(lib.Path(), [&] {
    const int32_t entries = count();
    for (int32_t i = 0; i < entries; ++i) {
      TItemTexts texts;
      const bool listed =
          item(i, &texts.Kind, &texts.Caption, &texts.ProcName, &texts.ProcParams) != 0;
      visit(static_cast<uint32_t>(i), listed, texts.Take());
    }
  });
  // True says that both exports exist; a count of 0 gives true with no visit.
  return true;
}

}  // namespace blankor::shell
