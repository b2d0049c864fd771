#include "core/files/shell_open.h"

#include <optional>
#include <utility>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include "core/app/guarded_connect.h"
#include "core/app/message_boxes.h"
#include "core/app/wait_cursor.h"
#include "platform/message_box.h"

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;

// The opener ends with a non-zero code when it finds no program for the
// target or the program fails; it is seen when it ends, the window going on
// meanwhile.
void OpenUrl(const QUrl& url, const QString& What, TOpenFailed Failed) {
  const TWaitCursor busy;
  if (!Failed)
    Failed = [What] { MessageBoxByIcon(CannotOpenText(What), platform::MB_ICONERROR); };
  auto* opener = new QProcess(QCoreApplication::instance());
  const auto ended = [opener, Failed](bool failed) {
    opener->deleteLater();
    if (failed)
      Failed();
  };
  core::GuardedConnect(opener, &QProcess::finished, opener,
                       [ended](int exitCode, QProcess::ExitStatus status) {
                         ended(status != QProcess::NormalExit || exitCode != 0);
                       });
  core::GuardedConnect(opener, &QProcess::errorOccurred, opener,
                       [ended](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart)
                           ended(true);
                       });
  opener->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  opener->setStandardInputFile(QProcess::nullDevice());
  // A file's anchor (a help page's section) only a link can carry.
  const bool plainFile = url.isLocalFile() && !url.hasFragment();
  opener->start(u"xdg-open"_s, {plainFile ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
}

// What exists on disk is a file, whatever it looks like; a link names its
// scheme ("https://...", "mailto:...") or a web host ("www.example.pl"). Any
// other text is a missing file, never guessed into a web address; a drive
// letter is no scheme.
std::optional<QUrl> TargetUrl(const QString& target, const QFileInfo& file) {
  if (file.exists())
    return QUrl::fromLocalFile(file.absoluteFilePath());
  if (target.startsWith(u"www.", Qt::CaseInsensitive))
    return QUrl::fromUserInput(target);
  const QUrl link(target, QUrl::StrictMode);
  if (link.isValid() && link.scheme().size() > 1)
    return link;
  return std::nullopt;
}

// The list separator and the at sign are the address's own syntax.
QString EncodeMailAddress(const QString& address) {
  return QString::fromLatin1(QUrl::toPercentEncoding(address, "@,"));
}

}  // namespace

bool ShellOpen(const QString& target, const QStringList& /*parameters*/, TOpenFailed Failed) {
  if (target.isEmpty())
    return false;
  const std::optional<QUrl> url = TargetUrl(target, QFileInfo(target));
  if (!url)
    return false;
  OpenUrl(*url, target, std::move(Failed));
  return true;
}

bool ShellOpenDocument(const QString& target) {
  return ShellOpen(target);
}

bool SendMailTo(const QString& address, const QString& subject, const QString& body) {
  QString link = QStringLiteral("mailto:") + EncodeMailAddress(address);
  if (!subject.isEmpty() || !body.isEmpty())
    link += QStringLiteral("?subject=") + EncodeMailText(subject);
  if (!body.isEmpty())
    link += QStringLiteral("&body=") + EncodeMailText(body);
  const QUrl url(link, QUrl::StrictMode);
  if (!url.isValid())
    return false;
  OpenUrl(url, u"nowa wiadomość do "_s + address, {});
  return true;
}

QString EncodeMailText(QStringView text) {
  QString withoutReturns = text.toString();
  withoutReturns.remove(u'\r');
  return QString::fromLatin1(QUrl::toPercentEncoding(withoutReturns));
}

QString CannotOpenText(const QString& What) {
  return u"Nie udało się otworzyć: %1\nW systemie nie ma programu, który by to otworzył, albo "
         "ten program zawiódł."_s.arg(What);
}

}  // namespace blankor::core
