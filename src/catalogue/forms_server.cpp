/*
 * Builds the questions to the forms server, fetches the answers and turns them into cache entries,
 * a module address or a version list. A question is made from the checked base address, sent by a
 * client from CreateServerClient through AskServer, and its packed answer is unpacked by
 * InflateAnswer before any line is read. All addresses and checks draw on one settings object of
 * the process, so it must be filled before the first question. The lower functions raise
 * exceptions. The two calls that run a whole exchange, UpdateFromInternet and DownloadVersionList,
 * turn them into false and a message.
 */
#include "catalogue/forms_server.h"

#include <functional>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>
#include <zlib.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>

#include "catalogue/dos_date_time.h"
#include "catalogue/module_signature.h"
#include "catalogue/off_line_files.h"
#include "core/net/http_client.h"
#include "core/text/zlib_inflate.h"
#include "platform/case_folding.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"
#include "platform/text_encoding.h"

using namespace Qt::StringLiterals;

namespace blankor::modules {

namespace {

// Far above any forms list; a bigger answer is refused, not unpacked.
constexpr qsizetype kMaxAnswerSize = qsizetype{64} << 20;

bool IsLoopback(const QString& host) {
  if (host.compare(u"localhost"_s, Qt::CaseInsensitive) == 0)
    return true;
  return host == u"::1" || (host.startsWith(u"127."_s) && host.count(u'.') == 3);
}

// QUrl keeps the scheme in lower case, so a plain comparison is enough. Both the base address and
// the addresses found in answers pass through here, so a change of the rule reaches both.
bool SchemeAllowed(const QUrl& url) {
  if (url.scheme() == u"https")
    return true;
  return url.scheme() == u"http" && FormsServerSettings().AllowPlainHttpOnLoopback &&
         IsLoopback(url.host());
}

const QString kNoAddress = u"Nie ustawiono adresu serwera formularzy."_s;

QUrl BaseUrl() {
  QString base = FormsServerSettings().BaseUrl.trimmed();
  if (base.isEmpty())
    throw platform::Exception(kNoAddress);
  // The last slash decides how Question resolves its relative path. With base "host/app/" the
  // result is "host/app/external/ask.php"; without the slash "app" would be replaced and the
  // result would be "host/external/ask.php".
  if (!base.endsWith(u'/'))
    base += u'/';
  const QUrl url(base, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty() || !SchemeAllowed(url))
    throw platform::Exception(
        u"Adres serwera formularzy \"%1\" jest niepoprawny: wymagane jest połączenie HTTPS."_s.arg(
            base));
  return url;
}

// Percent-encodes all but letters, digits and "-._~", so that an "&" or "=" inside a value cannot
// start a new parameter of the question.
QString Encoded(const QString& value) {
  return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// The quotation marks are added before the encoding and so travel as %22: the id "A 1" is sent as
// %22A%201%22.
QString Quoted(const QString& id) {
  return Encoded(u'"' + id + u'"');
}

// Expects a query whose values have already gone through Encoded or Quoted; the separators between
// parameters must still be plain. Raises through BaseUrl when the address is missing or not
// allowed.
QString Question(const QString& query) {
  QUrl url = BaseUrl().resolved(QUrl(u"external/ask.php"_s));
  url.setQuery(query, QUrl::StrictMode);
  return url.toString(QUrl::FullyEncoded);
}

// The answer's lines, split at CR, LF or CR LF.
platform::TStringList Lines(const QString& text) {
  platform::TStringList lines;
  lines.SetText(text);
  return lines;
}

// Text that is no number, or one beyond 32 bits, gives 0, so callers cannot tell it from a real 0.
int32_t Number(QStringView text) {
  bool ok = false;
  const int32_t value = text.trimmed().toInt(&ok);
  return ok ? value : 0;
}

// 0 stands for no date. It is returned both for an empty or unreadable item and for a number that
// does not convert to a date.
platform::TDateTime DosDate(QStringView text) {
  const int32_t value = Number(text);
  return value == 0 ? 0 : DosDateToDateTime(value).value_or(0);
}

// 0 not current, 1 current, 2 and 3 the same of a test version; -1 for
// any other text, which changes nothing.
int State(QStringView text) {
  bool ok = false;
  const int state = text.trimmed().toInt(&ok);
  return ok && state >= 0 && state <= 3 ? state : -1;
}

void ApplyState(TROffLineFile& entry, int state) {
  if (state < 0)
    return;
  // Only bit 0 of FTestVersion is touched; its other bits keep their values. State 2 gives a test
  // version that is not current, state 3 a current test version, and state 0 or 1 clears the bit.
  entry.FIsNotCurrent = state == 0 || state == 2;
  entry.FTestVersion = state >= 2 ? (entry.FTestVersion | 1) : (entry.FTestVersion & ~1);
}

}  // namespace

TFormsServerSettings& FormsServerSettings() {
  static TFormsServerSettings settings;
  return settings;
}

// Tests the address only for being empty, trimmed as in BaseUrl. A malformed or disallowed address
// passes here and raises later, when the question is built. The key is parsed in full, so a
// malformed key counts as missing.
QString MissingFormsServerSetting(bool forDownloads) {
  if (FormsServerSettings().BaseUrl.trimmed().isEmpty())
    return kNoAddress;
  if (forDownloads && !PublicKeyFromHex(FormsServerSettings().MakerPublicKey))
    return u"Nie ustawiono klucza publicznego producenta, którym sprawdzane są pobrane "
           u"formularze."_s;
  return {};
}

QString FormsListQuestion(const QString& uniqueID) {
  return Question(u"ask=1&p1=0&arch=zip&ID="_s + Quoted(uniqueID));
}

QString ModuleQuestion(const QString& symbol, const QString& uniqueID) {
  return Question(u"ask=3&p1="_s + Encoded(symbol) + u"&ID="_s + Quoted(uniqueID));
}

QString VersionListQuestion(const QString& appSymbol, const QString& uniqueID) {
  return Question(u"ask=4&p1="_s + Encoded(appSymbol) + u"&p2=0&arch=zip&ID="_s + Quoted(uniqueID));
}

std::unique_ptr<core::TMainIdHTTP> CreateServerClient(core::TKemoLIBInternetSettings* settings) {
  auto client = core::CreateHTTPClient(settings, true);
  // With redirects off, an answer such as 302 keeps its own code and AskServer refuses it.
  // MaxResponseSize bounds the packed bytes; InflateAnswer applies the same bound again to the
  // unpacked text, since a small answer can unpack to a very large one.
  client->HandleRedirects = false;
  client->MaxResponseSize = kMaxAnswerSize;
  return client;
}

QByteArray AskServer(core::TMainIdHTTP& client, const QString& question) {
  QByteArray answer = client.Get(question);
  if (client.ResponseCode() != 200)
    throw platform::Exception(u"Serwer formularzy odpowiedział: %1"_s.arg(client.ResponseText()));
  return answer;
}

bool IsServerAddress(const QUrl& address) {
  if (!address.isValid() || !SchemeAllowed(address))
    return false;
  const QUrl base = BaseUrl();
  // Host and port must match, the path is not compared. A missing port counts as the default of
  // its scheme, so an https address with port 443 equals one without a port. BaseUrl raises here
  // when the settings hold no usable address.
  return address.host().compare(base.host(), Qt::CaseInsensitive) == 0 &&
         address.port(address.scheme() == u"https" ? 443 : 80) ==
             base.port(base.scheme() == u"https" ? 443 : 80);
}

bool IsBareModuleFileName(const QString& name) {
  // No folder separator, drive colon, control character or "..".
  QChar before;
  for (const QChar c : name) {
    if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20 || (c == u'.' && before == u'.'))
      return false;
    before = c;
  }
  // At least one character must stand before the last dot: "a.kxf" passes, while ".kxf" and a name
  // with no dot are refused.
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot <= 0)
    return false;
  const QStringView suffix = QStringView(name).mid(dot + 1);
  return suffix.compare(u"kxf"_s, Qt::CaseInsensitive) == 0 ||
         suffix.compare(u"kxz"_s, Qt::CaseInsensitive) == 0;
}

// Reads only the second line, as comma-separated items: item 1 is the address and item 2 the size.
// "x,addr,1200" gives positions 3, address "addr" and size 1200. A missing, unreadable or negative
// size becomes 0, and `positions` tells the caller how many items there were.
std::optional<TModuleAnswer> ReadModuleAnswer(const QString& answer) {
  const platform::TStringList lines = Lines(answer);
  if (lines.Count() < 2)
    return std::nullopt;
  platform::TStringList items;
  items.SetCommaText(lines.Strings(1));
  TModuleAnswer result;
  result.positions = items.Count();
  if (items.Count() > 1)
    result.address = items.Strings(1);
  if (items.Count() > 2)
    result.size = std::max(Number(items.Strings(2)), 0);
  return result;
}

// Works on the text before it is parsed as an address: "server.pliki/a.k_f" becomes
// "server.pl/pliki/a.kxz". The lengths 7 and 4 are those of the searched texts and must change
// with them.
QString FixModuleAddress(QString address) {
  if (const qsizetype at = address.indexOf(u".pliki/"_s); at >= 0)
    address.replace(at, 7, u".pl/pliki/"_s);
  if (const qsizetype at = address.indexOf(u".k_f"_s); at >= 0)
    address.replace(at, 4, u".kxz"_s);
  return address;
}

QString InflateAnswer(const QByteArray& answer) {
  QByteArray text;
  const int result = core::InflateZlib(answer, text, kMaxAnswerSize);
  // Z_MEM_ERROR is taken as the sign that the text would outgrow kMaxAnswerSize and gets its own
  // message; the shift by 20 turns the bytes into 64 MB. Other failures are reported as damage.
  if (result == Z_MEM_ERROR)
    throw platform::Exception(
        u"Odpowiedź serwera formularzy po rozpakowaniu przekracza %1 MB."_s.arg(kMaxAnswerSize >>
                                                                                20));
  if (result != Z_OK)
    throw platform::Exception(
        u"Odpowiedź serwera formularzy jest uszkodzona: nie daje się rozpakować (zlib %1)."_s.arg(
            result));
  return QString::fromUtf8(text);
}

namespace {

// What one line of a forms list sets in the entry of its file.
struct TListedModule {
  // The number of items in the line. ApplyListedModule uses it to tell a value the line gave from
  // a default left here.
  qsizetype positions = 0;
  QString fileName;
  QString symbol;
  QString groupSymbol;
  QString title;
  QString url;
  int32_t serverFileTime = 0;
  platform::TDateTime dateStart = 0;
  platform::TDateTime dateEnd = 0;
  int state = -1;
  IntfPtr<TFormSection_ver1_0> sections;
};

// Nothing for a line of fewer than six items or one whose file name would
// leave the forms folder.
std::optional<TListedModule> ReadListedModule(const platform::TStringList& items) {
  if (items.Count() < 6)
    return std::nullopt;
  TListedModule module;
  // The list gives the module's name without a suffix. The suffix is added first, so that the
  // check sees the very name the entry will hold.
  module.fileName = items.Strings(5) + u".kxf"_s;
  if (!IsBareModuleFileName(module.fileName))
    return std::nullopt;
  module.positions = items.Count();
  // A line without a symbol takes the module's name as its symbol.
  module.symbol = items.Strings(0).isEmpty() ? items.Strings(5) : items.Strings(0);
  module.groupSymbol = items.Strings(1);
  module.title = items.Strings(2);
  module.url = items.Strings(3) + u".kxf"_s;
  if (items.Count() > 6)
    module.serverFileTime = Number(items.Strings(6));
  if (items.Count() > 7)
    module.dateStart = DosDate(items.Strings(7));
  if (items.Count() > 8)
    module.dateEnd = DosDate(items.Strings(8));
  if (items.Count() > 9)
    module.state = State(items.Strings(9));
  if (items.Count() > 10) {
    module.sections = core::New<TFormSection_ver1_0>();
    module.sections->ParseSectionText(items.Strings(10));
  }
  return module;
}

// The symbol, group, title and address are replaced each time, the later values only when the line
// was long enough to hold them. A line of eight items sets the file time and the start date but
// leaves the end date, state and sections of a held entry as they were.
void ApplyListedModule(TROffLineFile& entry, TListedModule&& module) {
  entry.FSymbol = std::move(module.symbol);
  entry.FGroupSymbol = std::move(module.groupSymbol);
  entry.FTitle = std::move(module.title);
  entry.FURL = std::move(module.url);
  if (module.positions > 6)
    entry.FActualFileTime = module.serverFileTime;
  if (module.positions > 7)
    entry.FDateStart = module.dateStart;
  if (module.positions > 8)
    entry.FDateEnd = module.dateEnd;
  if (module.positions > 9)
    ApplyState(entry, module.state);
  if (module.sections)
    entry.FSections = std::move(module.sections);
}

// A question to the server; false, with its failure's message, when it
// raises.
bool Succeeds(const std::function<void()>& question, QString& failure) {
  try {
    // Runs at once, in the caller's thread, so the questions may capture the caller's locals by
    // reference. `failure` is written only when an exception is caught.
    question();
    return true;
  } catch (const platform::Exception& e) {
    failure = e.Message();
  } catch (const std::exception& e) {
    failure = QString::fromUtf8(e.what());
  }
  return false;
}

// Every entry by its name, the first of equal names as a lookup finds it.
QHash<platform::TNoCaseName, TROffLineFile*> NameIndex(
    const std::vector<std::unique_ptr<TROffLineFile>>& entries) {
  // The keys view the names held by the entries and the values are bare pointers. The index is
  // valid only while the entries live and their names stay unchanged.
  QHash<platform::TNoCaseName, TROffLineFile*> index;
  index.reserve(static_cast<qsizetype>(entries.size()));
  for (const auto& entry : entries) {
    TROffLineFile*& slot = index[platform::TNoCaseName(entry->FFileName)];
    if (slot == nullptr)
      slot = entry.get();
  }
  return index;
}

}  // namespace

// Merges a forms list into the cache. Files are matched by name without regard to letter case:
// known ones are updated, new ones appended, and entries the list does not mention stay.
void TOffLineFiles::ApplyFormsList(const QString& answer) {
  QHash<platform::TNoCaseName, TROffLineFile*> byName = NameIndex(List);
  // The whole list is read before a held entry changes. A new file's entry
  // is filled from its line at once, while the line is at hand, and joins
  // the cache at the end; a later line of the same file updates it then.
  std::vector<std::unique_ptr<TROffLineFile>> added;
  // The pointers stay good while both lists grow, because the vectors move only the owning
  // pointers and not the entries.
  std::vector<std::pair<TROffLineFile*, TListedModule>> updates;
  // One list for every line keeps its room from line to line.
  platform::TStringList items;
  bool header = true;
  platform::ForEachLine(QStringView(answer), [&](QStringView line, bool) {
    // The first line is skipped whatever it holds.
    if (std::exchange(header, false))
      return;
    items.SetCommaText(line.toString());
    std::optional<TListedModule> module = ReadListedModule(items);
    if (!module)
      return;
    // A new entry shares the name's text, which the key views.
    TROffLineFile*& entry = byName[platform::TNoCaseName(module->fileName)];
    if (entry != nullptr) {
      updates.emplace_back(entry, std::move(*module));
      return;
    }
    // `entry` refers to the slot in the index, so this assignment also registers the new file. A
    // second line with the same name then finds it and goes to `updates`.
    entry = added.emplace_back(std::make_unique<TROffLineFile>(module->sections)).get();
    entry->FFileName = module->fileName;
    ApplyListedModule(*entry, std::move(*module));
  });
  List.insert(List.end(), std::make_move_iterator(added.begin()),
              std::make_move_iterator(added.end()));
  // Runs in the order of the answer, so of several lines for one file the last one wins for each
  // value it gives.
  for (auto& [entry, module] : updates)
    ApplyListedModule(*entry, std::move(module));
  // Symbols may have changed.
  FSortListsValid = false;
}

// Both dates are set only after the answer has been fetched and unpacked, and FLastOnlineDate only
// once the list is applied. A failed attempt therefore leaves the old time, and a planned update
// stays due.
bool TOffLineFiles::UpdateFromInternet(const QString& uniqueID, QString& failure) {
  return Succeeds(
      [&] {
        const auto client = CreateServerClient(FInternetSettings.get());
        const QString text = InflateAnswer(AskServer(*client, FormsListQuestion(uniqueID)));
        FActualDate = DateTimeToDosDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
        ApplyFormsList(text);
        FLastOnlineDate = platform::DateTimeToDateTime(QDateTime::currentDateTime());
      },
      failure);
}

void ReadVersionListAnswer(const QByteArray& answer, core::TListVersions& versions) {
  const QString text = InflateAnswer(answer);
  if (text.isEmpty())
    throw platform::Exception(u"Serwer nie podał listy wersji programu."_s);
  // The sort type belongs to the class and not to this list, so the setting also reaches other
  // lists. The lower bound must be in place before Filtruj runs.
  core::TListVersions::SetSortType(core::TSortType::stVersion);
  versions.SetAsString(text);
  versions.Filtr().FromVersion = QCoreApplication::applicationVersion();
  versions.Filtruj();
}

bool DownloadVersionList(const QString& appSymbol, const QString& uniqueID,
                         core::TListVersions& versions, const QByteArray& settingsText,
                         QString& failure) {
  return Succeeds(
      [&] {
        // Declared before the client, which receives its address, so that it is destroyed after
        // the client.
        core::TKemoLIBInternetSettings settings;
        settings.SetAsString(settingsText);
        const auto client = CreateServerClient(&settings);
        ReadVersionListAnswer(AskServer(*client, VersionListQuestion(appSymbol, uniqueID)),
                              versions);
      },
      failure);
}

}  // namespace blankor::modules
