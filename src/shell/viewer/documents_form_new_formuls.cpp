// Opening forms by symbol: the catalogue entry, the download of a missing
// or outdated module where the profile allows it, the version check, and
// the document made, defined and filled.
#include <exception>
#include <optional>
#include <set>

#include <QDialog>
#include <QFileInfo>

#include "catalogue/manager_errors.h"
#include "catalogue/ui/download_forms_form.h"
#include "core/app/message_boxes.h"
#include "core/app/wait_cursor.h"
#include "docview/data/data_stream_defaults.h"
#include "docview/model/definition_registry.h"
#include "platform/exceptions.h"
#include "platform/library_loading.h"
#include "platform/message_box.h"
#include "shell/outside_modules.h"
#include "shell/params/application_params.h"
#include "shell/viewer/documents_form.h"
#include "shell/viewer/viewer_app_events.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;
using modules::IFormParam_ver1_0;
using modules::IMainFormXJQMan_ver1_0;
using modules::TModuleVersionActual;
using modules::TUpdateType;

namespace {

// The separator goes in only when text is already there, so adding "A" and then "B" to an empty
// text gives "A\r\nB" with no blank line in front.
void AppendLine(QString& text, const QString& line) {
  if (!text.isEmpty())
    text += u"\r\n"_s;
  text += line;
}

bool ModuleFileExists(IFormParam_ver1_0& entry) {
  const QString path = entry.GetFileName();
  return !path.isEmpty() && QFileInfo::exists(path);
}

bool IsOutdated(IFormParam_ver1_0& entry) {
  return entry.ModuleVersionActual() == TModuleVersionActual::mva_modulNieaktualny;
}

// A newer module waits on the server, or this one does not fit the program
// and missing forms are not fetched anyway.
bool WantsCurrentVersion(IFormParam_ver1_0& entry, bool downloadMissing) {
  // An entry whose GetOffLine is false does not qualify. With a module time of 10:00 and a new one
  // of 12:00 the answer is true whatever downloadMissing says; with equal times it is true only
  // for an outdated module while downloadMissing is false.
  return entry.GetOffLine() && (entry.GetModuleTime() < entry.GetNewModuleTime() ||
                                (IsOutdated(entry) && !downloadMissing));
}

struct TDownloadOptions {
  bool Missing = false;
  bool CurrentVersion = false;
};

TDownloadOptions DownloadOptionsOf(store::IPelvor_UserProfile* profile) {
  if (!profile)
    return {};
  return {profile->GetDownloadFormMissing(), profile->GetDownloadCurrentVersionForm()};
}

// The catalogue's buffer of open modules is widened for a batch and put back
// however the batch ends.
class TFormBufferScope {
 public:
  // The earlier size is read before the new one is set, since the destructor has nothing else to
  // restore from. The pointer is not owned: the catalogue must outlive the scope, and null makes
  // the scope do nothing.
  TFormBufferScope(IMainFormXJQMan_ver1_0* catalogue, int32_t size) : FCatalogue(catalogue) {
    if (FCatalogue) {
      FPrevious = FCatalogue->GetFormBuffer();
      FCatalogue->SetFormBuffer(size);
    }
  }
  ~TFormBufferScope() {
    if (FCatalogue)
      FCatalogue->SetFormBuffer(FPrevious);
  }
  TFormBufferScope(const TFormBufferScope&) = delete;
  TFormBufferScope& operator=(const TFormBufferScope&) = delete;

 private:
  IMainFormXJQMan_ver1_0* FCatalogue;
  int32_t FPrevious = 0;
};

// The forms that did not open, by reason, named by their short titles.
struct TBatchFailures {
  QStringList NotFound;
  QStringList ModuleOutdated;
  QStringList ProgramOutdated;

  bool Empty() const {
    return NotFound.isEmpty() && ModuleOutdated.isEmpty() && ProgramOutdated.isEmpty();
  }

  // Some documents opened, or none.
  QString Text(bool someOpened) const {
    // One title takes the singular sentence, more take the plural: "A" and "B" not found give "Nie
    // odnaleziono formularzy: A, B."
    const auto pick = [](const QStringList& forms, const QString& one, const QString& many) {
      return (forms.size() == 1 ? one : many).arg(forms.join(u", "_s));
    };
    QString text;
    if (!NotFound.isEmpty())
      AppendLine(text, pick(NotFound, u"Nie odnaleziono formularza: %1."_s,
                            u"Nie odnaleziono formularzy: %1."_s));
    if (!ModuleOutdated.isEmpty()) {
      const QString tail = someOpened ? QString() : u" i/lub program"_s;
      AppendLine(text, pick(ModuleOutdated,
                            u"Moduł formularza %1 jest nieaktualny w stosunku do wersji programu. "
                            "Należy zaktualizować moduł formularza"_s +
                                tail + u'.',
                            u"Moduły formularzy %1 są nieaktualne w stosunku do wersji programu. "
                            "Należy zaktualizować moduły formularzy"_s +
                                tail + u'.'));
    }
    if (!ProgramOutdated.isEmpty())
      AppendLine(text, pick(ProgramOutdated,
                            someOpened ? u"Moduł formularza %1 wymagana nowszej wersji programu."_s
                                       : u"Moduł formularza %1 wymaga nowszej wersji programu."_s,
                            u"Moduły formularzy %1 wymagają nowszej wersji programu."_s));
    return text;
  }
};

// Falls back from the short title to the full one, and to the symbol when the catalogue has no
// entry, so a failed form can still be named.
QString ShortTitleOf(IMainFormXJQMan_ver1_0& catalogue, const QString& symbol) {
  const IntfPtr<IFormParam_ver1_0> entry = catalogue.Get_FormBySymbol(symbol);
  if (!entry)
    return symbol;
  const QString shortTitle = entry->GetShortTitle();
  return shortTitle.isEmpty() ? entry->GetTitle() : shortTitle;
}

QString ExceptionText(const std::exception& e) {
  if (const auto* own = dynamic_cast<const platform::Exception*>(&e))
    return own->Message();
  return QString::fromUtf8(e.what());
}

}  // namespace

// True means that the user accepted the modal window, not that the modules arrived: callers read
// LastErrorTexts afterwards to learn what went wrong. False covers both a missing forms manager
// and a window left without accepting.
bool TDocumentsForm::DownloadForms(const QStringList& FormSymbols) {
  if (!GetFormsManager())
    return false;
  modules::TDownloadForms_Form* window = modules::TDownloadForms_Form::CreateDownloadFormsWindow(
      FormSymbols, GetParametryAplikacji()->UniqueID());
  if (window->ShowModal() != QDialog::Accepted)
    return false;
  delete window;
  return true;
}

// Makes one document without putting it into the window; AddNewFormul does that. The catalogue
// entry decides first whether to download and then whether the module may be used, and only after
// that is it asked for the engine document.
IntfPtr<TMojDokument> TDocumentsForm::AddNewFormul_(const TRFormSymbolAndDataID& symbol,
                                                    const QString& ADataArea,
                                                    const TNewFormulOptions& options) {
  const IntfPtr<IMainFormXJQMan_ver1_0> catalogue = GetFormsManager();
  if (!catalogue)
    return nullptr;
  FLastErrorText.clear();
  IntfPtr<IFormParam_ver1_0> entry = catalogue->Get_FormBySymbol(symbol.FormSymbol);

  const TDownloadOptions allowed = DownloadOptionsOf(FUserProfile.get());
  bool download = false;
  // An unknown symbol is fetched if Missing is allowed. With Missing, a known module is fetched
  // when its file is gone or outdated, but not for being merely older than the one on the server.
  // With CurrentVersion alone, WantsCurrentVersion decides.
  if (!options.NoDownload) {
    if (!entry) {
      download = allowed.Missing;
    } else if (allowed.Missing) {
      download = !(ModuleFileExists(*entry) && !IsOutdated(*entry));
    } else if (allowed.CurrentVersion) {
      download = WantsCurrentVersion(*entry, allowed.Missing);
    }
    if (download && entry)
      entry->SetForDownload(true);
  }
  // If the window is not accepted the old entry stays in use, so an installed and fitting module
  // opens anyway. After an accepted one the list is refreshed only if no errors were reported, and
  // the entry is looked up anew, since there may have been none before.
  if (download && DownloadForms({symbol.FormSymbol})) {
    FLastErrorText = modules::LastErrorTexts(*catalogue);
    if (FLastErrorText.isEmpty())
      FLastErrorText = UpdateFormList(TUpdateType::ut_none, TUpdateType::ut_none, false);
    entry = catalogue->Get_FormBySymbol(symbol.FormSymbol);
  }

  // Adds the reason beneath the download errors gathered above, so both are shown together. With
  // Silent the box is left out and the caller takes the text from FLastErrorText and the kind from
  // FLastError.
  const auto refuse = [&](const QString& line, TNewFormulError error) -> IntfPtr<TMojDokument> {
    AppendLine(FLastErrorText, line);
    FLastError = error;
    if (!options.Silent)
      core::MessageBoxByIcon(FLastErrorText, platform::MB_OK | platform::MB_ICONERROR);
    return nullptr;
  };
  const QString notFound =
      u"Nie odnaleziono definicji formularza o symbolu: %1."_s.arg(symbol.FormSymbol);
  if (!entry || !entry->GetOffLine())
    return refuse(notFound, TNewFormulError::nfe_ModuleNotExist);
  switch (entry->ModuleVersionActual()) {
    case TModuleVersionActual::mva_modulNieaktualny:
      return refuse(
          u"Moduł formularza %1 jest nieaktualny w stosunku do wersji programu. "
          "Należy zaktualizować moduł formularza."_s.arg(entry->GetModuleName()),
          TNewFormulError::nfe_ModuleVersion);
    case TModuleVersionActual::mva_ProgramNieaktualny:
      return refuse(
          u"Program jest nieaktualny w stosunku do versji formularza. Aby otworzyć "
          "formularz należy zaktualizować program."_s,
          TNewFormulError::nfe_AppVersion);
    case TModuleVersionActual::mva_aktualny:
      break;
  }

  // A module that fails, or stored data that cannot be read, costs this
  // document only.
  try {
    // The count has to be taken before GetDataDoc, because opening the module may add streams. A
    // count of 0 that becomes 2 reloads the defaults; 2 that stays 2 does not, unless they were
    // not loaded yet.
    const int32_t streamCount = entry->DataStreamDefaultCount();
    const IntfPtr<calc::IPelvor_Doc> doc = entry->GetDataDoc();
    if (!doc)
      return refuse(notFound, TNewFormulError::nfe_ModuleNotExist);
    // The program's defaults (the tax scale) before the first document of
    // the run, and again when a module brought streams of its own.
    if (const int32_t now = entry->DataStreamDefaultCount();
        !docview::DataStreamDefaultsLoaded() || (now > 0 && now != streamCount))
      docview::LoadDataStreamDefaults();
    doc->SetAppEvents(FAppEvents.get());
    doc->SetDataArea(ADataArea);

    IntfPtr<docview::IGorv5DefinicjaFormularza> definition;
    docview::GetDefinicjaFormularza(entry.get(), doc.get(), definition);
    if (!definition)
      return nullptr;
    IntfPtr<docview::IGorv5DaneDokumentu> data(
        core::New<docview::TGorv5DaneDokumentu>(doc.get(), ADataArea, definition.get()));
    // The identifier must be in place before LoadDaneDokumentow below, which receives only the
    // document and filters and is not told separately which stored data is meant.
    data->SetID(symbol.DataID);
    IntfPtr<TMojDokument> document = NewMojDokument(this, data.get(), definition.get());
    if (FUserProfile)
      if (const IntfPtr<store::IPelvor_HistoryList> history = FUserProfile->GetHistoryOpenedForms())
        history->Add(entry->GetSymbol());
    LoadDaneDokumentuParamsFromUserProfile(data.get(), FUserProfile.get());
    // Data is loaded for a document opened as itself and for a new one with UseData; a new one
    // without UseData skips this step.
    if (!options.AsNew || options.UseData)
      LoadDaneDokumentow(TMojeDokumenty{document}, options.OnlyDataLinkSections,
                         options.ExcludeDataLinkSections, options.ExcludeExtData);
    return document;
  } catch (const platform::EAbort&) {
    // An abort goes on to the caller and is not turned into a refusal with a message.
    throw;
  } catch (const std::exception& e) {
    return refuse(
        u"Nie można otworzyć formularza %1: %2"_s.arg(symbol.FormSymbol, ExceptionText(e)),
        TNewFormulError::nfe_ModuleFailed);
  }
}

// The document from AddNewFormul_ is only a carrier: its data and definition are handed to
// AddMojDokument, and the document returned is the one that call gives back.
IntfPtr<TMojDokument> TDocumentsForm::AddNewFormul(const TRFormSymbolAndDataID& symbol,
                                                   const QString& ADataArea,
                                                   const TNewFormulOptions& options) {
  const IntfPtr<TMojDokument> made = AddNewFormul_(symbol, ADataArea, options);
  if (!made)
    return nullptr;
  return AddMojDokument(made->GetDaneDokumentu().get(), made->GetDefFormul().get());
}

void TDocumentsForm::AddNewFormuls(const QStringList& symbols, const QString& ADataArea,
                                   TMojeDokumenty& opened) {
  std::vector<TRFormSymbolAndDataID> records;
  for (const QString& symbol : symbols)
    records.push_back({symbol, QString()});
  AddNewFormuls(records, ADataArea, false, true, false, {}, {}, {}, opened);
}

// Runs the batch in steps: mark modules for download, fetch them in one window, open each form
// silently while sorting the failures, ask about keeping a partial result, then calculate and
// refresh the display. Messages gather in one text shown at the end, except the AllOrNothing
// refusal and the question about the remaining forms.
void TDocumentsForm::AddNewFormuls(const std::vector<TRFormSymbolAndDataID>& symbols,
                                   const QString& ADataArea, bool AllOrNothing, bool AsNew,
                                   bool UseData, const QStringList& OnlyDataLinkSections,
                                   const QStringList& ExcludeDataLinkSections,
                                   const QStringList& ExcludeExtData, TMojeDokumenty& opened) {
  opened.clear();
  // Without a forms manager nothing opens and nothing is said.
  const IntfPtr<IMainFormXJQMan_ver1_0> catalogue = GetFormsManager();
  if (symbols.empty() || !catalogue)
    return;
  QString message;
  bool updateFormList = false;
  // The attachments and parents loaded with the documents come in through
  // calls of their own; the window held none of them before.
  const std::set<IMojDokument*> heldBefore = [this] {
    std::set<IMojDokument*> held;
    for (const IntfPtr<IMojDokument>& document : FMojeDokumenty)
      held.insert(document.get());
    return held;
  }();
  {
    // The block limits the wait cursor and the widened buffer, so both are gone before the
    // collected message is shown.
    core::TWaitCursor busy;
    const TFormBufferScope buffer(catalogue.get(), 100);
    const TDownloadOptions allowed = DownloadOptionsOf(FUserProfile.get());
    const auto entryOf = [&catalogue](const QString& symbol) {
      return catalogue->Get_FormBySymbol(symbol);
    };

    bool download = false;
    // A known entry falls into one of three cases: usable with GetOffLine true needs nothing,
    // usable without it needs just a refreshed list, and a missing or outdated module is marked
    // for download. Unknown symbols are passed over here; the opening loop reports them.
    if (allowed.Missing)
      for (const TRFormSymbolAndDataID& symbol : symbols) {
        const IntfPtr<IFormParam_ver1_0> entry = entryOf(symbol.FormSymbol);
        if (!entry)
          continue;
        const bool usable = ModuleFileExists(*entry) && !IsOutdated(*entry);
        if (entry->GetOffLine() && usable)
          continue;
        if (usable) {
          updateFormList = true;
          continue;
        }
        entry->SetForDownload(true);
        download = true;
        updateFormList = updateFormList || entry->GetOffLine();
      }
    // This pass comes second and can withdraw marks set by the first. With Missing allowed,
    // outdated modules were dealt with there, so WantsCurrentVersion looks here only for a newer
    // module time.
    if (allowed.CurrentVersion)
      for (const TRFormSymbolAndDataID& symbol : symbols) {
        const IntfPtr<IFormParam_ver1_0> entry = entryOf(symbol.FormSymbol);
        if (!entry || !WantsCurrentVersion(*entry, allowed.Missing))
          continue;
        // A module whose library is loaded is in use and is not replaced: the mark is withdrawn,
        // the user is told, and the form can still open with the module at hand.
        if (platform::IsLibraryLoaded(entry->GetFileName())) {
          entry->SetForDownload(false);
          AppendLine(
              message,
              u"Formularz \"%1\" nie może zostać zaktualizowany ponieważ jest otwarty."_s.arg(
                  entry->GetTitle()));
          continue;
        }
        entry->SetForDownload(true);
        download = true;
        updateFormList = true;
      }

    bool proceed = true;
    if (download) {
      // The empty list names no symbols; the choice lies in the SetForDownload marks. If the
      // window is not accepted no form is opened, though messages gathered so far and a requested
      // list refresh still follow.
      proceed = DownloadForms({});
      if (proceed) {
        QString text = modules::LastErrorTexts(*catalogue);
        if (text.isEmpty())
          text = UpdateFormList(TUpdateType::ut_none, TUpdateType::ut_none, false);
        if (!text.isEmpty())
          AppendLine(message, text);
        updateFormList = false;
      }
    }

    TBatchFailures failures;
    // RemoveDeletedMojeDokumenty works from the deletion marks, so these come first; the list is
    // cleared last because it names the documents to mark.
    const auto takeBack = [this, &opened] {
      for (const IntfPtr<IMojDokument>& document : opened)
        document->SetDeleted(true);
      RemoveDeletedMojeDokumenty();
      opened.clear();
    };
    // The first two values switch off downloading and message boxes, since the batch has fetched
    // its modules above and reports failures itself. The values go by position, so their order
    // must follow the fields of TNewFormulOptions.
    const TNewFormulOptions options{
        true, true, AsNew, UseData, OnlyDataLinkSections, ExcludeDataLinkSections, ExcludeExtData};
    for (size_t i = 0; proceed && i < symbols.size(); ++i) {
      const TRFormSymbolAndDataID& symbol = symbols[i];
      if (IntfPtr<TMojDokument> document = AddNewFormul(symbol, ADataArea, options)) {
        // A saved document opened as itself keeps its stored values.
        if (FLoadingDaneStaleActive && (AsNew || symbol.DataID.isEmpty()))
          ToLoadDaneStale(document.get(), ADataArea, FLoadingDaneStaleOnlyDates);
        ToCalculate(document.get(), !AsNew || UseData, false);
        opened.emplace_back(document.get());
        continue;
      }
      // The first failure ends the batch: its reason is shown at once, earlier documents are taken
      // back, and proceed set to false skips the question, the calculation and the display update.
      if (AllOrNothing) {
        core::MessageBoxByIcon(
            FLastErrorText + u'\n' + u"Także pozostałe formularze nie zostaną otwarte."_s,
            platform::MB_OK | platform::MB_ICONERROR);
        takeBack();
        proceed = false;
        break;
      }
      const QString title = ShortTitleOf(*catalogue, symbol.FormSymbol);
      // Three reasons are grouped by title into one sentence each; a module that threw has an
      // error text of its own, which joins the message as it is.
      switch (FLastError) {
        case TNewFormulError::nfe_ModuleNotExist:
          failures.NotFound << title;
          break;
        case TNewFormulError::nfe_ModuleVersion:
          failures.ModuleOutdated << title;
          break;
        case TNewFormulError::nfe_AppVersion:
          failures.ProgramOutdated << title;
          break;
        case TNewFormulError::nfe_ModuleFailed:
          AppendLine(message, FLastErrorText);
          break;
      }
      updateFormList = true;
    }

    // Three forms of which one failed leave two opened, so the question is in the plural. An
    // answer other than Yes takes those two back as well.
    if (proceed && !failures.Empty()) {
      if (!opened.empty()) {
        const QString question = opened.size() == 1
                                     ? u"Czy otworzyć pozostały dostępny formularz?"_s
                                     : u"Czy otworzyć pozostałe dostępne formularze?"_s;
        if (core::MessageBoxByIcon(failures.Text(true) + u"\n\n"_s + question,
                                   platform::MB_YESNO | platform::MB_ICONQUESTION) !=
            platform::IDYES) {
          takeBack();
          proceed = false;
        }
      } else {
        AppendLine(message, failures.Text(false));
      }
    }

    if (proceed) {
      CalculateMojeDokumenty(false, false, false);
      // Opening changes nothing, also in the members of a set that the
      // calculation of the whole set went through.
      for (const IntfPtr<IMojDokument>& document : FMojeDokumenty)
        if (!heldBefore.contains(document.get()))
          document->GetDaneDokumentu()->SetIsModified(false);
      // The identifier served to load the data and is dropped only now; kept, it would tie the new
      // document to the stored one it was filled from.
      if (AsNew)
        for (const IntfPtr<IMojDokument>& document : opened) {
          const IntfPtr<docview::IGorv5DaneDokumentu> data = document->GetDaneDokumentu();
          data->SetID(QString());
          data->SetUserCaption(QString());
        }
      UpdateAll(opened.empty() ? nullptr : opened.front().get());
      UpdateFooter();
    }
  }
  if (!message.isEmpty())
    core::MessageBoxByIcon(message, platform::MB_OK | platform::MB_ICONWARNING);
  // Runs also after a download not accepted or a batch taken back, since these clear proceed and
  // not this flag.
  if (updateFormList) {
    const QString text = UpdateFormList(TUpdateType::ut_now, TUpdateType::ut_none, false);
    if (!text.isEmpty())
      ShowFastInfo(text, false, -1);
  }
}

}  // namespace blankor::shell
