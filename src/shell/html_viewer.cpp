/*
 * Shows addresses and help pages in viewer windows made by an outside module. OpenInHTMLViewer
 * reuses a window that already shows the address or has the manager make one, and keeps it in a
 * shared list until OnCloseWindow takes it out. OpenHelpURL first checks that a local help file is
 * on disk, then tries the viewer, and at last hands the address to the system.
 */
#include "shell/html_viewer.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <blankor/wide_string.h>

#include "core/app/message_boxes.h"
#include "core/files/shell_open.h"
#include "platform/exceptions.h"
#include "platform/message_box.h"
#include "shell/outside_modules.h"
#include "shell/procedure_variables.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;

namespace {

// Each entry holds a reference, so a viewer window stays alive at least until OnCloseWindow
// removes it.
QList<IntfPtr<IHTMLViewerForm>>& Forms() {
  static QList<IntfPtr<IHTMLViewerForm>> forms;
  return forms;
}

// The pointer is good only as long as text lives and is not changed.
const char16_t* Wide(const QString& text) {
  return reinterpret_cast<const char16_t*>(text.utf16());
}

QString ShownURL(IHTMLViewerForm& form) {
  BSTR url = nullptr;
  form.GetURL(&url);
  const OwnedBSTR owned(url);
  return QString::fromUtf16(owned.data(), owned.size());
}

// Asks each window for its address at this moment and compares exactly, so a difference in letter
// case leads to a second window.
IntfPtr<IHTMLViewerForm> FormShowing(const QString& URL) {
  for (const IntfPtr<IHTMLViewerForm>& form : Forms()) {
    if (ShownURL(*form) == URL)
      return form;
  }
  return nullptr;
}

// Puts the folder back also when opening throws.
class TCurrentFolderGuard {
 public:
  // The current folder belongs to the whole process, so other code sees the change while the guard
  // lives. When the constructor throws, the folder has not been changed and there is nothing to
  // put back.
  explicit TCurrentFolderGuard(const QString& folder) : FSaved(QDir::currentPath()) {
    if (folder.isEmpty() || !QDir::setCurrent(folder))
      throw platform::Exception(
          u"Błąd wejścia/wyjścia: nie można przejść do folderu %1."_s.arg(folder));
  }
  ~TCurrentFolderGuard() { QDir::setCurrent(FSaved); }
  TCurrentFolderGuard(const TCurrentFolderGuard&) = delete;
  TCurrentFolderGuard& operator=(const TCurrentFolderGuard&) = delete;

 private:
  QString FSaved;
};

void OpenIn(IHTMLViewerForm& form, const QString& URL) {
  // An address with ".hta" in any letter case is opened by its bare name from its own folder. For
  // "C:/app/Start.hta?x=1" the match is at 12, file is "C:/app/Start.hta", folder is "C:/app", and
  // "Start.hta?x=1" is opened. Without a slash the folder is empty and the guard throws.
  const qsizetype hta = URL.toUpper().indexOf(u".HTA"_s);
  if (hta < 0) {
    form.OpenURL(Wide(URL), 0, 0);
    return;
  }
  const QString file = URL.left(hta + 4);
  const qsizetype separator = file.lastIndexOf(u'/');
  const QString folder = separator < 0 ? QString() : file.left(separator);
  const TCurrentFolderGuard guard(folder);
  form.OpenURL(Wide(URL.mid(folder.size() + 1)), 0, 0);
}

// The help file a local address names, when it is not on disk: the address
// up to its anchor, or the file that holds the page ("pomoc.chm/strona.htm").
// Empty for a web address and for a file that is there.
QString MissingHelpFile(const QString& URL) {
  const QUrl url(URL);
  // A one-letter scheme is a drive letter, as in "C:/pomoc.htm", and is treated as a path.
  if (url.scheme().size() > 1 && !url.isLocalFile())
    return {};
  const QString named = url.isLocalFile() ? url.toLocalFile() : URL.section(u'#', 0, 0);
  // Cuts one part off the end at a time: "pomoc.chm/strona.htm" is no file, but "pomoc.chm" is, so
  // nothing is missing.
  for (QString path = named; !path.isEmpty(); path = path.left(path.lastIndexOf(u'/'))) {
    const QFileInfo file(path);
    if (file.isFile())
      return {};
    // Having reached an existing folder, the search ends: no file further up could hold the page.
    if (file.exists() || !path.contains(u'/'))
      break;
  }
  return named;
}

// A path keeps its anchor; a drive letter is no scheme.
QUrl HelpLink(const QString& URL) {
  const QUrl url(URL);
  if (url.scheme().size() > 1)
    return url;
  // "C:/pomoc/a.htm#p2" becomes the file link for "C:/pomoc/a.htm" with the fragment "p2"; left in
  // the path, the "#" would be taken as part of the file name.
  QUrl local = QUrl::fromLocalFile(URL.section(u'#', 0, 0));
  if (URL.contains(u'#'))
    local.setFragment(URL.section(u'#', 1));
  return local;
}

}  // namespace

void THTMLViewerEvents::OnCloseWindow(uint32_t Handle) {
  // Called before the removal, so the handler still finds the window in OpenHTMLViewerForms.
  if (FOnBeforeCloseWindow)
    FOnBeforeCloseWindow(this, Handle);
  QList<IntfPtr<IHTMLViewerForm>>& forms = Forms();
  for (qsizetype i = 0; i < forms.size(); ++i) {
    if (forms[i]->Handle() == Handle) {
      // May drop the last reference to the window, and it shifts the later entries, so the loop
      // ends here.
      forms.removeAt(i);
      return;
    }
  }
}

THTMLViewerEvents& HTMLViewerEvents() {
  static const IntfPtr<THTMLViewerEvents> events(core::New<THTMLViewerEvents>());
  return *events;
}

const QList<IntfPtr<IHTMLViewerForm>>& OpenHTMLViewerForms() {
  return Forms();
}

bool OpenInHTMLViewer(const QString& URL) {
  const IntfPtr<IHTMLViewerManager> manager = HTMLViewerManager();
  if (!manager)
    return false;
  IntfPtr<IHTMLViewerForm> form = FormShowing(URL);
  if (!form) {
    THTMLViewerEvents& events = HTMLViewerEvents();
    form = IntfPtr<IHTMLViewerForm>::Attach(manager->NewViewerForm(&events));
    if (!form)
      return false;
    // Listed before the handler runs and before the address is opened; if opening throws, the
    // window stays in the list until it is closed.
    Forms().append(form);
    if (events.OnBeforeOpenWindow())
      events.OnBeforeOpenWindow()(&events, form.get());
  }
  OpenIn(*form, URL);
  return true;
}

void OpenHelpURL(const QString& URL) {
  if (const QString missing = MissingHelpFile(URL); !missing.isEmpty()) {
    core::MessageBoxByIcon(u"Nie znaleziono pliku pomocy: %1."_s.arg(missing),
                           platform::MB_ICONERROR);
    return;
  }
  // The quiet object lives only for this statement, so it is gone before the fallback below runs.
  if (const TQuietMissingHTMLViewer quiet; OpenInHTMLViewer(URL))
    return;
  // Holds its own copy of URL, so it can also be run after this function has returned.
  const auto failed = [URL] {
    core::MessageBoxByIcon(u"Nie udało się otworzyć pomocy: %1."_s.arg(URL),
                           platform::MB_ICONERROR);
  };
  // A refusal known at once is reported here, with the same message the call-back shows.
  if (!core::ShellOpen(HelpLink(URL).toString(), {}, failed))
    failed();
}

}  // namespace blankor::shell
