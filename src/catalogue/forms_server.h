// The maker's forms server: where it is, the three questions the program
// asks it (the forms list, the address of one module, the program's version
// list) and the reading of their answers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QString>
#include <QUrl>

#include "core/net/http_client.h"
#include "core/version/list_versions.h"

namespace blankor::modules {

struct TFormsServerSettings {
  // The server's base address; the questions go to "external/ask.php" below
  // it. Only HTTPS is used.
  QString BaseUrl;
  // The maker's Ed25519 public key, 64 hexadecimal digits, against which
  // downloaded modules are checked.
  QString MakerPublicKey;
  // Tests only: plain HTTP to a loopback address.
  bool AllowPlainHttpOnLoopback = false;
};

// The settings of the process; the shell fills them from its parameters.
TFormsServerSettings& FormsServerSettings();

// What keeps the program from asking the server, in its own words: the
// base address, and with `forDownloads` the maker's key too; empty when
// nothing is missing.
QString MissingFormsServerSetting(bool forDownloads);

// The address of a question; raises with a Polish message when the base
// address is missing or is not HTTPS.
QString FormsListQuestion(const QString& uniqueID);
QString ModuleQuestion(const QString& symbol, const QString& uniqueID);
QString VersionListQuestion(const QString& appSymbol, const QString& uniqueID);

// A client for the questions: it follows no redirection, so that every
// answer comes from the configured server, and refuses an answer beyond a
// bound far above any real one while it arrives.
std::unique_ptr<core::TMainIdHTTP> CreateServerClient(core::TKemoLIBInternetSettings* settings);
// The answer to a question; raises for anything but a plain 200 answer.
QByteArray AskServer(core::TMainIdHTTP& client, const QString& question);

// Whether an address from an answer leads to the configured server, by the
// scheme the settings allow.
bool IsServerAddress(const QUrl& address);

// A bare file name of a module or a packed module, no folder, no "..".
bool IsBareModuleFileName(const QString& name);

// The answer to the one-module question; none when it has fewer than two
// lines. `address` is empty when the second line names none.
struct TModuleAnswer {
  QString address;
  int32_t size = 0;
  qsizetype positions = 0;
};
std::optional<TModuleAnswer> ReadModuleAnswer(const QString& answer);

// The address with the server's fix-ups: a lost ".pl" before "/pliki/" and
// ".k_f" for a packed module, each at its first occurrence.
QString FixModuleAddress(QString address);

// The text of a zlib-compressed answer taken as UTF-8; raises with a Polish
// message when it is damaged or unpacks to too much.
QString InflateAnswer(const QByteArray& answer);

// The version list read from its packed answer and filtered to versions
// above the running program's; raises with a Polish message.
void ReadVersionListAnswer(const QByteArray& answer, core::TListVersions& versions);

// The version-list question: the list read from the answer and filtered to
// versions above the running program's; false, with the cause in Polish in
// `failure`, when it fails.
bool DownloadVersionList(const QString& appSymbol, const QString& uniqueID,
                         core::TListVersions& versions, const QByteArray& settingsText,
                         QString& failure);

}  // namespace blankor::modules
