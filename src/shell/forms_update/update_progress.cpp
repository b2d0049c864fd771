/*
 * Runs a refresh of the forms catalogue and turns its outcome into progress messages and notices.
 * UpdateFormList hands a TUpdateProgress to the forms manager's Reload, which reports back through
 * Work; Work either shows progress at timed intervals or, when the internet is first wanted, goes
 * through PrepareInternet and CheckProgramVersion. These steer the manager through the reference
 * parameters InternetUpdate and BreakAll, so a cancelled question or a failed download ends the
 * refresh from inside the callback. The notices name commands, and the functions behind those
 * commands remove the notice once it has been dealt with.
 */
#include "shell/forms_update/update_progress.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QMessageBox>
#include <QUrl>

#include "catalogue/forms_server.h"
#include "catalogue/manager_errors.h"
#include "catalogue/ui/load_forms_list_query_form.h"
#include "core/app/message_boxes.h"
#include "core/app/named_commands.h"
#include "core/files/shell_open.h"
#include "dialogs/html_windows.h"
#include "docview/data/data_stream_defaults.h"
#include "docview/data/document_data.h"
#include "docview/services/catalogue_services.h"
#include "docview/services/shell_services.h"
#include "platform/exceptions.h"
#include "platform/message_box.h"
#include "shell/documents_windows.h"
#include "shell/maker_contacts.h"
#include "shell/params/application_params.h"

using namespace Qt::StringLiterals;

namespace blankor::shell {
namespace {

using modules::TUpdateType;

// Milliseconds between two progress messages, so that a long run of small files does not repaint
// the strip for each one.
constexpr int64_t kUnzipInterval = 50;
constexpr int64_t kOfflineInterval = 250;

const QString kConnectionError = u"Wystąpił błąd połączenia z serwerem danych."_s;
const QString kFirewallHint =
    u"Należy sprawdzić ustawienia połaczenia internetowego i zapory internetowej (\"firewall\")."_s;

TParametryAplikacji& Params() {
  return *GetParametryAplikacji();
}

// The application message of a failed question; a server that is not set
// is named as such, with where it is set, rather than blamed on the line.
// The cause, when known, follows the hint.
void PostInternetError(const QString& whatFailed, const QString& cause = {}) {
  // A non-empty text means that a server setting is missing. It then becomes the headline, and
  // whatFailed and cause are both left out in favour of where to set it.
  const QString missing = modules::MissingFormsServerSetting(false);
  Params().AddAppError(
      u"InternetError"_s, calc::TPelvor_ErrorRange::er_info,
      missing.isEmpty() ? kConnectionError : missing,
      missing.isEmpty()
          ? whatFailed + kFirewallHint + (cause.isEmpty() ? QString() : u"\nPrzyczyna: "_s + cause)
          : u"Adres serwera formularzy (FormsServer) i klucz producenta "
            u"(FormsServerKey) ustawia się w sekcji [Internet] parametrów "
            u"programu (BLANKOR32Params.ini)."_s,
      u"cmd:HideInfo&InternetError"_s);
}

void RegisterNoticeCommand(const QString& name, std::function<bool(const QString&)> proc) {
  core::RegisterCommand([proc](const QString& param, QObject*) { proc(param); }, name);
}

void RegisterAppUpgradeError() {
  RegisterNoticeCommand(u"cmd:AppUpgradeError"_s, &AppUpgradeErrorCommand);
}

// Every window refills its error box and shows it.
void ShowNoticesEverywhere() {
  RefreshAllErrorBoxes(true);
  OpenAllErrorBoxes(true);
}

void PostAppUpgradeError() {
  Params().AddAppError(u"AppUpgradeError"_s, calc::TPelvor_ErrorRange::er_info,
                       u"Wystąpił błąd w pobranych danych o nowszej wersji programu."_s,
                       u"Program nie potrafi określić przyczyny błędu. Prosimy o zawiadomienie "
                       u"pomocy technicznej"_s,
                       u"cmd:AppUpgradeError&"_s + Params().ApplicationSymbol() + u":\n"_s);
  RegisterAppUpgradeError();
  ShowNoticesEverywhere();
}

// The notice shows even when the user hid it earlier.
void Unhide(const QString& key) {
  try {
    if (docview::IGlobalnaListaUkrytychBledow* hidden = docview::GetGlobalnaListaUkrytychBledow())
      hidden->Remove(key);
  } catch (const platform::Exception&) {
    // Without the store nothing is hidden.
  }
}

// The page of a new version, opened only on the configured server and only
// after the user saw its address.
bool OpenDownloadPage(const QString& address) {
  // The address comes from downloaded data, so it is checked before the user is asked to open it.
  // False also covers a No from the user and a failed ShellOpen; the caller quits the program only
  // on true.
  if (!modules::IsServerAddress(QUrl(address))) {
    core::MessageBoxByIcon(
        u"Adres pobrania nowej wersji programu nie prowadzi do serwera producenta i nie "
        u"zostanie otwarty:\n%1"_s.arg(address),
        platform::MB_OK | platform::MB_ICONWARNING);
    return false;
  }
  return core::AppMessageBox(
             u"Zostanie otwarta strona pobrania nowej wersji programu:\n%1\n\n"
             u"Czy otworzyć ją teraz?"_s.arg(address),
             u"Aktualizacja programu"_s,
             platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES &&
         core::ShellOpen(address);
}

// The catalogue the window's forms come from, or null.
IntfPtr<modules::IMainFormXJQMan_ver1_0> Catalogue() {
  IntfPtr<modules::IMainFormXJQMan_ver1_0> manager;
  if (docview::FormsManagerProc)
    docview::FormsManagerProc(manager);
  return manager;
}

// A box already open (what the start's reading of the settings found) is
// answered before the question comes, never left under it.
void WaitForOpenBoxes() {
  // WaitForMoreEvents sleeps until something happens, so the loop does not spin while the box is
  // up. Only a QMessageBox holds it; another kind of modal window lets the question come at once.
  while (qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace

TUpdateServices& UpdateServices() {
  static TUpdateServices services{
      [](bool& saveResult, bool& formsList, bool& appNews, bool& serviceNews) {
        WaitForOpenBoxes();
        return modules::TLoadFormsListQueryForm::AskLoadFormsList(saveResult, formsList, appNews,
                                                                  serviceNews);
      },
      &modules::DownloadVersionList, [] { return QDateTime::currentMSecsSinceEpoch(); }};
  return services;
}

TUpdateProgress::TUpdateProgress(IUpdateProgressWindow* ADocForm) : DocForm(ADocForm) {
  Q_ASSERT(ADocForm != nullptr);
  StartTime = StartTime0 = UpdateServices().Now();
}

// InternetUpdate is tested first and wins over the other two flags, and unpacking wins over the
// offline update. Once NextWorkInternet is set, the internet branch asks and shows nothing more.
void TUpdateProgress::Work(bool OffLineUpdate, bool UnZIP, bool& InternetUpdate, int32_t MaxValue,
                           int32_t Progress, bool& BreakAll) {
  if (InternetUpdate) {
    if (!NextWorkInternet && !PrepareInternet(InternetUpdate, BreakAll))
      return;
  } else if (UnZIP) {
    ShowProgress(NextUnZIP, kUnzipInterval, true,
                 u"Proszę czekać - Trwa Odpakowywanie formularzy (%1 / %2)."_s, MaxValue, Progress,
                 BreakAll);
  } else if (OffLineUpdate) {
    ShowProgress(NextWorkOffline, kOfflineInterval, false,
                 u"Proszę czekać - Trwa aktualizacja listy formularzy (%1 / %2)."_s, MaxValue,
                 Progress, BreakAll);
  }
  if (BreakAll)
    DocForm->HideFastInfoPanel(true, false);
}

// Settles once what may be fetched. With News chosen but not FormulList, for example, the version
// is checked, then BreakAll is set and false returned, so no forms are fetched. NextWorkInternet
// is set only on the way to returning true.
bool TUpdateProgress::PrepareInternet(bool& InternetUpdate, bool& BreakAll) {
  TDownloadChoices choices = DocForm->DownloadChoices();
  bool serviceNews = false;
  // FormulListNotAsk is handed over as the question's saveResult, so the user's answer there
  // decides whether the question comes next time. A cancel returns before SetDownloadChoices, and
  // no choice is stored.
  if (!choices.FormulListNotAsk &&
      !UpdateServices().AskLoadFormsList(choices.FormulListNotAsk, choices.FormulList, choices.News,
                                         serviceNews)) {
    BreakAll = true;
    DocForm->HideFastInfoPanel(true, false);
    return false;
  }
  DocForm->SetDownloadChoices(choices);
  InternetUpdate = choices.FormulList;
  if (choices.FormulList || choices.News || serviceNews)
    DocForm->ShowFastInfo(u"Proszę czekać - Trwa pobieranie danych z serwera."_s, true, -1);
  if (DocForm->DownloadChoices().News && !CheckProgramVersion(BreakAll))
    return false;
  if (!DocForm->DownloadChoices().FormulList) {
    BreakAll = true;
    DocForm->HideFastInfoPanel(true, false);
    return false;
  }
  NextWorkInternet = true;
  return true;
}

// False only when the download failed, with BreakAll set and the strip hidden. Version data that
// cannot be used posts a notice but still returns true, so a chosen forms list is fetched all the
// same.
bool TUpdateProgress::CheckProgramVersion(bool& BreakAll) {
  core::TListVersions& versions = docview::GetListVersions();
  QString failure;
  if (!UpdateServices().DownloadVersionList(Params().ApplicationSymbol(), DocForm->MakeUniqueID(),
                                            versions, Params().InternetSettings(), failure)) {
    PostInternetError(u"Program nie mógł pobrać informacji o dostępności aktualizacji. "_s,
                      failure);
    RegisterAppUpgradeError();
    ShowNoticesEverywhere();
    BreakAll = true;
    DocForm->HideFastInfoPanel(true, false);
    return false;
  }
  try {
    versions.Filtruj();
    if (versions.Count() == 0) {
      Params().AddAppError(u"AppUpgradeNoExists"_s, calc::TPelvor_ErrorRange::er_none,
                           u"Brak nowszej wersji programu"_s, {}, u"cmd:AppUpgradeNoExists"_s);
      ShowNoticesEverywhere();
      RegisterNoticeCommand(u"cmd:AppUpgradeNoExists"_s,
                            [](const QString&) { return AppUpgradeNoExistsCommand(); });
    } else {
      if (versions.GetItems(versions.Count() - 1).url.isEmpty())
        throw platform::Exception(u"Wersja bez adresu pobrania."_s);
      // What AddAppError returns is the key that Unhide takes off the hidden list. Both come
      // before the boxes are refilled, otherwise a notice hidden earlier would be missing from
      // them.
      Unhide(Params().AddAppError(u"AppUpgradeExists"_s, calc::TPelvor_ErrorRange::er_info,
                                  u"Jest nowsza wersja programu. Możesz zobaczyć zmiany i pobrać"_s,
                                  {}, u"cmd:AppUpgradeExists"_s));
      ShowNoticesEverywhere();
      RegisterNoticeCommand(u"cmd:AppUpgradeExists"_s,
                            [](const QString&) { return AppUpgradeExistsCommand(); });
    }
  } catch (const std::exception&) {
    PostAppUpgradeError();
  }
  return true;
}

// Decides by the clock whether a message is shown. The first call of a kind of work starts the
// clock and shows its message only with showFirst. An offline update started at 0 with interval
// 250 shows nothing at 100, shows at 260 and is next due at 510, because StartTime moves with each
// message shown.
void TUpdateProgress::ShowProgress(bool& started, int64_t interval, bool showFirst,
                                   const QString& message, int32_t MaxValue, int32_t Progress,
                                   bool BreakAll) {
  const int64_t now = UpdateServices().Now();
  bool show = false;
  if (!started) {
    started = true;
    StartTime = StartTime0 = now;
    dTime = interval;
    show = showFirst;
  } else {
    // The second test measures from StartTime0, so the closing message comes through even right
    // after another. With interval 50, a message at 60 and the last item at 70, only 10 have
    // passed since the message but 70 since the start. A run that ends within the interval gets no
    // closing message.
    show = now - StartTime >= dTime ||
           ((BreakAll || Progress == MaxValue) && now - StartTime0 > dTime);
  }
  if (!show)
    return;
  StartTime = now;
  DocForm->ShowFastInfo(message.arg(Progress).arg(MaxValue), true, -1);
}

QString UpdateFormList(IUpdateProgressWindow& window, TUpdateType offline, TUpdateType internet,
                       bool ignoreParams) {
  QString result;
  const TDownloadChoices remembered = window.DownloadChoices();
  if (ignoreParams) {
    TDownloadChoices forced = remembered;
    forced.FormulList = true;
    forced.FormulListNotAsk = true;
    window.SetDownloadChoices(forced);
  }
  try {
    if (const IntfPtr<modules::IMainFormXJQMan_ver1_0> manager = Catalogue()) {
      // Read before Reload, so that errors already waiting come first in the result. Pending "A"
      // and current "B" give "A", CR LF, "B"; when one of them is empty the other stands alone,
      // without a line break.
      const QString pending = modules::LastErrorTexts(*manager);
      const IntfPtr<TUpdateProgress> progress = core::New<TUpdateProgress>(&window);
      manager->Reload(offline, offline != TUpdateType::ut_none, internet, progress.get(),
                      Params().KatalogTEMP(), Params().UniqueID());
      const QString current = modules::LastErrorTexts(*manager);
      if (!pending.isEmpty() || !current.isEmpty()) {
        result = pending.isEmpty() || current.isEmpty() ? pending + current
                                                        : pending + u"\r\n"_s + current;
        PostInternetError({});
        RegisterAppUpgradeError();
        RefreshAllErrorBoxes(true);
        window.OpenErrorBox(true);
      }
      docview::LoadDataStreamDefaults();
    }
  } catch (const std::exception&) {
    // The refresh reports through the manager's errors; nothing else stops the caller.
  }
  // Stands after the catch, so the profile gets its options back also when the refresh threw. It
  // also undoes what PrepareInternet stored during the run.
  if (ignoreParams)
    window.SetDownloadChoices(remembered);
  return result;
}

QString KeptCatalogueProblems() {
  const IntfPtr<modules::IMainFormXJQMan_ver1_0> manager = Catalogue();
  return manager ? modules::LastErrorTexts(*manager) : QString();
}

// The notice is removed only after SendMailTo succeeded; on failure it stays in the error boxes,
// so the user can try again.
bool AppUpgradeErrorCommand(const QString& param) {
  if (!core::SendMailTo(QStringView(kSupportMailAddress).toString(),
                        u"Zgłoszenie błędu w programie: "_s + Params().ApplicationSymbol(),
                        u"Dane z serwera:\n\n"_s + param))
    return false;
  Params().RemoveAppError(u"AppUpgradeError"_s);
  RefreshAllErrorBoxes(true);
  return true;
}

bool AppUpgradeExistsCommand() {
  if (!dialogs::ShowUpgradeHistory() || !DocumentsWindowsCloseQuery())
    return true;
  Params().RemoveAppError(u"AppUpgradeExists"_s);
  RefreshAllErrorBoxes(true);
  const core::TListVersions& versions = docview::GetListVersions();
  // With no versions listed, the maker's page is opened instead. Its address is a constant of the
  // program, so it skips the check and the question of OpenDownloadPage.
  const bool opened = versions.Count() > 0
                          ? OpenDownloadPage(versions.GetItems(0).url)
                          : core::ShellOpen(QStringView(kMakerWebAddress).toString());
  if (opened)
    QCoreApplication::quit();
  return true;
}

bool AppUpgradeNoExistsCommand() {
  Params().RemoveAppError(u"AppUpgradeNoExists"_s);
  RefreshAllErrorBoxes(true);
  return true;
}

}  // namespace blankor::shell
