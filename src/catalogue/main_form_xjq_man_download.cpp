// The manager's downloads of modules from the forms server: the address of
// each module asked for, the files queued, and at the end the check of what
// came, the catalogue reloaded and the report of what failed.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "catalogue/forms_server.h"
#include "catalogue/main_form_xjq_man.h"
#include "catalogue/module_archive.h"
#include "catalogue/module_file_move.h"
#include "catalogue/module_signature.h"
#include "catalogue/off_line_files.h"
#include "core/app/message_boxes.h"
#include "core/net/http_client.h"
#include "platform/elf_image.h"
#include "platform/exceptions.h"
#include "platform/message_box.h"
#include "platform/string_list.h"

using namespace Qt::StringLiterals;

namespace blankor::modules {

namespace {

using calc::TPelvor_ErrorRange;

// Both texts take the symbol as %1, and the second also takes the caption as %2. The two-argument
// arg fills both places in one pass, so a percent sign inside a symbol is not expanded again.
QString FormNaming(const QString& withSymbol, const QString& withCaption, IFormParam_ver1_0& form) {
  const QString caption = form.GetShortTitle();
  return caption.isEmpty() ? withSymbol.arg(form.GetSymbol())
                           : withCaption.arg(form.GetSymbol(), caption);
}

// Why a received file may not be loaded: cut short, or not signed by the
// maker; empty when it may.
QString ReceivedFileRefusal(const QString& path, const QByteArray& key) {
  const QString name = QFileInfo(path).fileName();
  // Completeness is tested before the signature, so a truncated file is reported as incomplete and
  // not as wrongly signed.
  if (platform::ElfImageOfFile(path) == platform::TElfImage::CutShort)
    return u"Plik %1 pobrany z serwera jest niepełny: pobieranie urwało się przed końcem pliku. "
           u"Plik został usunięty."_s.arg(name);
  if (const TSignatureCheck result = CheckModuleFile(path, key); result != TSignatureCheck::Valid)
    return SignatureRefusal(name, result);
  return {};
}

// A module older than the one installed under its name replaces it only
// when the user asks for it; empty when it may be installed.
QString OlderVersionRefusal(const QString& name, int32_t received, const QString& installedPath) {
  // Empty both when nothing is installed under the name and when the installed file yields no
  // version; either way there is nothing to compare, and the received module goes in. Equal
  // versions pass without a question too: 7 over 7 installs at once, 5 over 7 asks.
  const auto installed =
      QFileInfo::exists(installedPath) ? ModuleIntVersion(installedPath) : std::nullopt;
  if (!installed || received >= *installed)
    return {};
  const QString question =
      u"Pobrany moduł formularza %1 ma wersję %2, starszą od zainstalowanej wersji %3.\n"
      u"Czy zastąpić zainstalowany moduł starszym?"_s.arg(name)
          .arg(received)
          .arg(*installed);
  // No is the default button, and any answer but Yes keeps the installed module.
  if (core::MessageBoxByIcon(question, platform::MB_YESNO | platform::MB_ICONQUESTION |
                                           platform::MB_DEFBUTTON2) == platform::IDYES)
    return {};
  return u"Pobrany moduł formularza %1 (wersja %2) jest starszy od zainstalowanego (wersja %3) "
         u"i nie został zainstalowany."_s.arg(name)
             .arg(received)
             .arg(*installed);
}

// Why the file failed to come, as the user reads it; empty when it came.
QString FileFailure(IPelvor_DownloadForm& file) {
  // An empty error text counts as success, whatever the code says.
  const auto error = file.GetLastError();
  const QString text = error ? error->GetErrorMessage() : QString();
  if (text.isEmpty())
    return {};
  const int32_t code = error->GetErrorCode();
  const QString prefix = code != 0 ? u'(' + QString::number(code) + u") "_s : QString();
  // The match ignores letter case. Code 404 with the text "Not Found" becomes "(404) " followed by
  // the Polish sentence naming the form; any other text is passed on unchanged after its code.
  if (!text.toUpper().contains(u"NOT FOUND"_s))
    return prefix + text;
  IFormParam_ver1_0& form = *file.GetForm();
  const QString caption = form.GetShortTitle().isEmpty() ? form.GetTitle() : form.GetShortTitle();
  return prefix +
         (caption.isEmpty()
              ? u"Nie odnaleziono pliku z formularzem o symbolu %1."_s.arg(form.GetSymbol())
              : u"Nie odnaleziono pliku z formularzem: %1 (%2)."_s.arg(caption, form.GetSymbol()));
}

bool IsPackedModule(const QString& path) {
  return QFileInfo(path).suffix().compare(u"kxz"_s, Qt::CaseInsensitive) == 0;
}

}  // namespace

void TMainFormXJQMan_ver1_0::Download(IPelvor_DownloadProgress* ProgressObj, bool Modal,
                                      const QString& UniqueID) {
  // The symbols go one a line because the other overload splits its text into lines.
  QStringList symbols;
  for (const auto& form : FFormsParam) {
    if (form->GetForDownload())
      symbols << form->GetSymbol();
  }
  Download(symbols.join(u"\r\n"_s), ProgressObj, Modal, UniqueID);
}

void TMainFormXJQMan_ver1_0::Download(const QString& FormsSymbols,
                                      IPelvor_DownloadProgress* ProgressObj, bool Modal,
                                      const QString& UniqueID) {
  FProgressObj = ProgressObj;
  FErrors.clear();
  try {
    platform::TStringList symbols;
    symbols.SetText(FormsSymbols);
    // Settings are only reported as missing when at least one symbol was asked for; an empty
    // request adds no error.
    if (const QString missing = MissingFormsServerSetting(true);
        symbols.Count() > 0 && !missing.isEmpty()) {
      AddError(TPelvor_ErrorRange::er_Low, 0, false, missing);
      AbandonDownload();
      return;
    }
    std::unique_ptr<core::TMainIdHTTP> client;
    QStringList queued;
    for (qsizetype i = 0; i < symbols.Count(); ++i) {
      const QString symbol = symbols.Strings(i);
      // Created at the first symbol and shared by the rest. With this manager as its progress
      // object, the list's reports arrive in DownloadWork, which passes them on to the caller's
      // object.
      if (!FDownloadForms) {
        FDownloadForms = core::New<TPelvor_DownloadForms>();
        FDownloadForms->SetInternetSettings(FInternetSettings.asString());
        FDownloadForms->SetProgressObject(this);
      }
      if (!client)
        client = CreateServerClient(&FInternetSettings);
      IntfPtr<IFormParam_ver1_0> form = Get_FormBySymbol(symbol);
      // A symbol the catalogue does not know can still be downloaded: a form holding just the
      // symbol stands in for it in the messages and in the queue.
      if (!form) {
        auto* bare = core::New<TFormParam_ver1_0>(nullptr, nullptr);
        bare->FSymbol = symbol;
        form = IntfPtr<IFormParam_ver1_0>(bare);
      }
      QString answer;
      QString failure;
      try {
        answer = QString::fromUtf8(AskServer(*client, ModuleQuestion(symbol, UniqueID)));
      } catch (const platform::Exception& e) {
        // Kept rather than reported here: the answer stays empty, and the test for no lines below
        // turns that into the error.
        failure = e.Message();
      }
      platform::TStringList lines;
      lines.SetText(answer);
      // No answer at all ends the whole run, since the remaining symbols would go to the same
      // server. An answer that cannot be used, further down, only skips its own symbol.
      if (lines.Count() == 0) {
        AddError(TPelvor_ErrorRange::er_Low, 0, false,
                 u"Nie można uzyskać połączenia z serwerem."_s +
                     (failure.isEmpty() ? QString() : u' ' + failure));
        AbandonDownload();
        return;
      }
      const auto module = ReadModuleAnswer(answer);
      if (!module) {
        AddError(TPelvor_ErrorRange::er_Low, 0, false,
                 FormNaming(u"Nie można uzyskać informacji o formularzu o symbolu %1."_s,
                            u"Nie można uzyskać informacji o formularzu (%1) %2."_s, *form));
        continue;
      }
      if (module->positions < 2 || module->address.isEmpty()) {
        AddError(TPelvor_ErrorRange::er_Low, 0, false,
                 FormNaming(u"Wystapił błąd w informacji o formularzu o symbolu %1."_s,
                            u"Wystapił błąd w informacji o formularzu (%1) %2."_s, *form));
        continue;
      }
      if (FProgressObj) {
        bool breakForm = false;
        bool breakAll = false;
        FProgressObj->DownloadWork(nullptr, -1, breakForm, breakAll);
        if (breakAll)
          return;
      }
      const QString address = FixModuleAddress(module->address);
      // Takes what follows the last separator of either kind: "a/b/x.kxz" gives "x.kxz". With no
      // separator lastIndexOf returns -1, so mid starts at 0 and keeps the whole text.
      QString fileName = address;
      fileName.replace(u'/', u'\\');
      fileName = fileName.mid(fileName.lastIndexOf(u'\\') + 1);
      // The name comes from the server and is joined to the staging folder's path, so it must be a
      // bare file name; one with folder parts could lead outside that folder. Strict parsing
      // rejects a malformed address instead of repairing it.
      if (!IsServerAddress(QUrl(address, QUrl::StrictMode)) || !IsBareModuleFileName(fileName)) {
        AddError(TPelvor_ErrorRange::er_Low, 0, false,
                 u"Serwer podał dla formularza o symbolu %1 niedozwolony adres pliku: %2"_s.arg(
                     symbol, address));
        continue;
      }
      // Several symbols may lead to the same file. It is fetched once, under the first form that
      // asked for it.
      if (queued.contains(address, Qt::CaseInsensitive))
        continue;
      queued << address;
      // Received files wait outside the forms folder until they pass the check.
      FDownloadForms->Add(form.get(), address, module->size,
                          QDir(StagingFolder()).filePath(fileName));
    }
    if (FDownloadForms) {
      // Every symbol was skipped, so there is nothing to fetch, but the progress object still has
      // to hear of the end.
      if (FDownloadForms->GetFileCount() == 0) {
        AbandonDownload();
        return;
      }
      // The local reference keeps the list alive while it runs, because DownloadWork may clear the
      // member during the call. If the member still holds this list after a modal download, the
      // end has not been handled yet and is handled here; otherwise it would be processed twice.
      IntfPtr<TPelvor_DownloadForms> list = FDownloadForms;
      list->Download(Modal);
      // A download in this thread sends no report of its end.
      if (Modal && FDownloadForms == list) {
        bool breakForm = false;
        bool breakAll = false;
        DownloadWork(list.get(), -1, breakForm, breakAll);
      }
    }
  } catch (const std::exception&) {
    AbandonDownload();
  }
}

// Ends a run through the same path as a normal end, by calling DownloadWork with breakAll set.
// With no list yet, that call skips the file check and the reload. The state is cleared again
// afterwards because the progress object gets breakAll by reference and may reset it, and
// DownloadWork would then return without clearing.
void TMainFormXJQMan_ver1_0::AbandonDownload() {
  bool breakAll = true;
  bool breakForm = false;
  IntfPtr<TPelvor_DownloadForms> list = FDownloadForms;
  DownloadWork(list.get(), -1, breakForm, breakAll);
  ClearDownloadState();
}

void TMainFormXJQMan_ver1_0::ClearDownloadState() {
  FDownloadForms = nullptr;
  FProgressObj = nullptr;
  FToldFiles.clear();
}

QString TMainFormXJQMan_ver1_0::StagingFolder() const {
  // Falls back to the system's temporary folder when the manager was given none.
  const QString folder =
      QDir(FTempDir.isEmpty() ? QDir::tempPath() : FTempDir).filePath(u"pobrane_formularze"_s);
  QDir().mkpath(folder);
  return folder;
}

QStringList TMainFormXJQMan_ver1_0::CheckReceivedModules(IPelvor_DownloadForms& list) {
  QStringList refusals;
  const QByteArray key =
      PublicKeyFromHex(FormsServerSettings().MakerPublicKey).value_or(QByteArray());
  // Loaded only once it came whole and its signature holds.
  const auto check = [&](const QString& path) {
    // Used for single modules and for those inside archives. The version question comes last, so
    // the user is only asked about a file that is whole, signed and has a readable version.
    const QString name = QFileInfo(path).fileName();
    QString refusal = ReceivedFileRefusal(path, key);
    if (refusal.isEmpty()) {
      if (const auto version = ModuleIntVersion(path))
        refusal = OlderVersionRefusal(name, *version, QDir(FPath).filePath(name));
      else
        refusal =
            u"Pobrany plik %1 nie jest poprawnym modułem formularza i został usunięty."_s.arg(name);
    }
    if (!refusal.isEmpty())
      refusals << refusal;
    return refusal.isEmpty();
  };
  // Every file that came whole, whichever others failed.
  for (int32_t i = 0; i < list.GetFileCount(); ++i) {
    const IntfPtr<IPelvor_DownloadForm> file = list.GetForms(i);
    if (!file)
      continue;
    const QString path = file->GetDestFileName();
    const auto error = file->GetLastError();
    // Whatever part of a failed file reached the disk is removed. No refusal is added, because
    // DownloadReport reads the failure from the file's own error.
    if (!QFileInfo::exists(path) || (error && !error->GetErrorMessage().isEmpty())) {
      QFile::remove(path);
      continue;
    }
    if (IsPackedModule(path)) {
      // Every module in it is checked before it is moved into the folder.
      const TArchiveResult unpacked = ExtractModuleArchive(path, FPath, true, check);
      const QString archive = QFileInfo(path).fileName();
      if (!unpacked.ok)
        refusals << u"Pobrane archiwum %1 jest uszkodzone (%2) i zostało usunięte."_s.arg(
            archive, unpacked.failure);
      for (const QString& name : unpacked.withheld)
        refusals << u"Plik %1 z pobranego archiwum %2 nie został zainstalowany: w archiwum nie ma "
                    u"modułu formularza z prawidłowym podpisem."_s.arg(name, archive);
      refusals << unpacked.moveErrors;
    } else if (QString error;
               check(path) &&
               !MoveModuleFile(path, QDir(FPath).filePath(QFileInfo(path).fileName()), error)) {
      refusals << error;
    }
    // Clears what is still in staging: a refused module, one that could not be moved, or an
    // archive whose unpacking failed.
    QFile::remove(path);
  }
  return refusals;
}

QString TMainFormXJQMan_ver1_0::DownloadReport(IPelvor_DownloadForms& list, bool& BreakAll,
                                               bool& broken) {
  QString report;
  for (int32_t i = 0; i < list.GetFileCount(); ++i) {
    if (const IntfPtr<IPelvor_DownloadForm> file = list.GetForms(i);
        file && !FToldFiles.contains(i)) {
      if (const QString failure = FileFailure(*file); !failure.isEmpty())
        report += (report.isEmpty() ? QString() : u"\r\n"_s) + failure;
    }
    // Here the flag means broken off before the end, and it drops the whole report, including
    // failures already gathered.
    if (BreakAll) {
      broken = true;
      return {};
    }
  }
  return report;
}

void TMainFormXJQMan_ver1_0::DownloadWork(IPelvor_DownloadForms* DownloadForms, int32_t FormsIndex,
                                          bool& BreakForm, bool& BreakAll) {
  // The caller's object goes first, since the flags it sets decide what happens below.
  if (FProgressObj)
    FProgressObj->DownloadWork(DownloadForms, FormsIndex, BreakForm, BreakAll);
  IntfPtr<TPelvor_DownloadForms> own = FDownloadForms;
  // Only the end of the manager's current list counts as finished; a report from another list ends
  // nothing unless BreakAll is set.
  const bool ours = own && DownloadForms == static_cast<IPelvor_DownloadForms*>(own.get());
  const bool finished = ours && own->GetFinished();
  if (BreakAll || finished) {
    QStringList refusals;
    if (DownloadForms != nullptr) {
      // Accepted modules must be in the forms folder before LoadForms reads it. Errors gathered so
      // far are saved across the load and put back ahead of those it adds; the refusals are added
      // after it, so they come last.
      refusals = CheckReceivedModules(*DownloadForms);
      const std::vector<IntfPtr<calc::TPelvor_Error>> before = FErrors;
      LoadForms(TUpdateType::ut_planned, {}, {}, nullptr, TUpdateType::ut_none, true);
      FErrors.insert(FErrors.begin(), before.begin(), before.end());
    }
    for (const QString& refusal : refusals)
      AddError(TPelvor_ErrorRange::er_Mid, 0, false, refusal);
    bool broken = false;
    // The end of a whole download comes with BreakAll set too; only a
    // download broken before its end goes without a report.
    bool brokenOff = BreakAll && !finished;
    const QString report = own ? DownloadReport(*own, brokenOff, broken) : QString();
    ClearDownloadState();
    if (!broken && !report.isEmpty())
      AddError(TPelvor_ErrorRange::er_Mid, 0, false,
               u"Podczas pobierania plików z serwera wystąpiły błędy.\r\n"_s, report);
    return;
  }
  if (BreakForm && own && FormsIndex >= 0) {
    const IntfPtr<IPelvor_DownloadForm> file = own->GetForms(FormsIndex);
    // The index is recorded only when there is a failure text, and insert succeeds once per index,
    // so a repeated report for file 3 adds no second error and the final report leaves it out.
    if (const QString failure = file ? FileFailure(*file) : QString();
        !failure.isEmpty() && FToldFiles.insert(FormsIndex).second)
      AddError(TPelvor_ErrorRange::er_Mid, 0, false, failure);
  }
}

}  // namespace blankor::modules
