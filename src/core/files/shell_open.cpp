#include "core/files/shell_open.h"

#include <optional>

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "core/app/wait_cursor.h"

namespace blankor::core {
namespace {

bool OpenUrl(const QUrl& url) {
  const TWaitCursor busy;
  return QDesktopServices::openUrl(url);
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

bool ShellOpen(const QString& target, const QStringList& /*parameters*/) {
  if (target.isEmpty())
    return false;
  const std::optional<QUrl> url = TargetUrl(target, QFileInfo(target));
  return url && OpenUrl(*url);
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
  return OpenUrl(QUrl(link, QUrl::StrictMode));
}

QString EncodeMailText(QStringView text) {
  QString withoutReturns = text.toString();
  withoutReturns.remove(u'\r');
  return QString::fromLatin1(QUrl::toPercentEncoding(withoutReturns));
}

}  // namespace blankor::core
