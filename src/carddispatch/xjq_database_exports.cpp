// The exports of libXJQDataBase.so. The scan runs once, when the first
// export is called: at the library's load its static objects (the registry
// reader's among them) may not exist yet. The providers go when the library
// is unloaded. No exception leaves an export: a failure gives the export's
// nothing-answer.
#include <dlfcn.h>

#include <QFileInfo>

#include <blankor/card_dispatcher.h>

#include "carddispatch/card_dispatcher.h"
#include "core/ini/registry.h"
#include "platform/wide_text.h"

using namespace Qt::StringLiterals;
using namespace blankor;
using blankor::carddispatch::TCardDispatcher;

extern "C" int32_t DBListCount();

namespace {

// The folder of this library itself, with a trailing separator.
QString OwnFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&DBListCount), &info) == 0 || info.dli_fname == nullptr)
    return {};
  return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath() + u'/';
}

// A registry that cannot be read leaves the providers of the folder.
QStringList RegistryProviders() {
  QStringList paths;
  try {
    core::TRegIniFile registry(u"Software\\Mervant\\DLLs"_s, platform::KEY_READ);
    platform::TStringList values;
    registry.ReadSectionValues(u"DBs"_s, values);
    for (qsizetype i = 0; i < values.Count(); ++i)
      paths.append(values.ValueFromIndex(i));
  } catch (...) {
    paths.clear();
  }
  return paths;
}

TCardDispatcher& Dispatcher() {
  static TCardDispatcher dispatcher;
  static const bool scanned = [] {
    dispatcher.ScanProviders(OwnFolder(), RegistryProviders());
    return true;
  }();
  (void)scanned;
  return dispatcher;
}

// Runs an export's body; what it throws gives `nothing`.
template <class TResult, class TBody>
TResult Served(TResult nothing, TBody body) noexcept {
  try {
    return body();
  } catch (...) {
    return nothing;
  }
}

void SetOut(BSTR* out, const QString& value) {
  if (out != nullptr)
    *out = value.isEmpty() ? nullptr : platform::ToBSTR(value);
}

// The answer to a caller that left out one of the places: no, and nothing
// in the other.
LongBool AnswerError(BSTR* first, BSTR* second) {
  SetOut(first, {});
  SetOut(second, {});
  return 0;
}

void GetIntf(const char* name, const char16_t* DataBaseID, IInterface** Intf) noexcept {
  if (Intf == nullptr)
    return;
  if (IInterface* held = std::exchange(*Intf, nullptr))
    held->_Release();
  *Intf = Served<IInterface*>(
      nullptr, [&] { return Dispatcher().GetIntf(name, platform::FromWide(DataBaseID)); });
}

}  // namespace

extern "C" {

LongBool GetLastError(int32_t ErrCode, const char16_t* DataBaseID, BSTR* Text, BSTR* Link) {
  if (Text == nullptr || Link == nullptr)
    return AnswerError(Text, Link);
  QString text, link;
  const bool answered = Served(false, [&] {
    return Dispatcher().GetLastError(ErrCode, platform::FromWide(DataBaseID), text, link);
  });
  SetOut(Text, answered ? text : QString());
  SetOut(Link, answered ? link : QString());
  return answered ? kLongTrue : 0;
}

void GetOstrevoIntf02(const char16_t* DataBaseID, IInterface** Intf) {
  GetIntf(kGetOstrevoIntf02, DataBaseID, Intf);
}

void GetOstrevoIntf(const char16_t* DataBaseID, IInterface** Intf) {
  GetIntf(kGetOstrevoIntf, DataBaseID, Intf);
}

void GetKartotekaIntf(const char16_t* DataBaseID, IInterface** Intf) {
  GetIntf(kGetKartotekaIntf, DataBaseID, Intf);
}

void GetBlankorIntf02(const char16_t* DataBaseID, IInterface** Intf) {
  GetIntf(kGetBlankorIntf02, DataBaseID, Intf);
}

void GetBlankorIntf(const char16_t* DataBaseID, IInterface** Intf) {
  GetIntf(kGetBlankorIntf, DataBaseID, Intf);
}

LongBool DBListItem(int32_t Index, BSTR* DBSymbol, BSTR* Caption) {
  if (DBSymbol == nullptr || Caption == nullptr)
    return AnswerError(DBSymbol, Caption);
  QString symbol, caption;
  const bool own = Served(false, [&] { return Dispatcher().DBListItem(Index, symbol, caption); });
  SetOut(DBSymbol, symbol);
  SetOut(Caption, caption);
  return own ? kLongTrue : 0;
}

int32_t DBListCount() {
  return Served(0, [] { return Dispatcher().DBListCount(); });
}
}
