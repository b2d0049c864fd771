// Fixed data from the card file: the queued documents filled automatically,
// and the chooser's fields filled on the user's command. The card file
// writes the values through the fields' own objects; a fill it answers
// badly changes no form and says why in the window's red strip.
#include <exception>
#include <set>

#include "core/app/message_boxes.h"
#include "dialogs/dialog_services.h"
#include "dialogs/select_dane_stale_form.h"
#include "docview/editors/main_field_editor.h"
#include "docview/view/dokument.h"
#include "docview/view/pages_viewer.h"
#include "platform/message_box.h"
#include "shell/fixed_data_fill.h"
#include "shell/main/blankor_form.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;

namespace {

// Values reach document fields by two routes. LoadDaneStale empties the queue of waiting
// documents, registers their fields with a TFixedDataFill and lets the card file write them;
// without a card file LoadDatesOnly writes just the chosen dates. PagesViewerLoadDaneStale runs a
// chooser over a viewer's documents, keeps their fields registered in FViewerFields meanwhile, and
// passes an accepted selection to FillChosenFields, which fills, recalculates what changed and
// refreshes the window. The guard classes undo their flag, settings and data-entry state in
// destructors, so an exception undoes them too.
const QString kDateSection = u"DATADEKLAR"_s;
const QString kFillDateSection = u"DATAWYPELNIENIA"_s;

// A field without a default link gives an empty name, which matches neither date section, so an
// entry limited to dates skips it.
QString SectionNameOf(calc::IPelvor_DataField& field) {
  const IntfPtr<calc::IPelvor_DataLink> link = field.DefaultDataLink();
  return link ? link->GetSectionName() : QString();
}

// Day and month are padded to two digits: 5 March 2024 becomes 05-03-2024.
QString DateText(platform::TDateTime date) {
  return platform::DateTimeToQDate(date).toString(u"dd-MM-yyyy"_s);
}

// The window's activation handler stays away while the card file works.
class TActivateHandlerOff {
 public:
  // The old value is kept instead of assuming false, so a guard nested in another puts back true
  // and leaves the outer one in force.
  explicit TActivateHandlerOff(bool& flag) : FFlag(flag), FOld(flag) { FFlag = true; }
  ~TActivateHandlerOff() { FFlag = FOld; }
  TActivateHandlerOff(const TActivateHandlerOff&) = delete;
  TActivateHandlerOff& operator=(const TActivateHandlerOff&) = delete;

 private:
  bool& FFlag;
  bool FOld;
};

// Setting changes the card file was not told to store are dropped however
// the work ends.
class TRestoreUserSettingsAtEnd {
 public:
  explicit TRestoreUserSettingsAtEnd(IKarotekaPodmiotowQuickAccess_Intf& access)
      : FAccess(access) {}
  ~TRestoreUserSettingsAtEnd() { FAccess.RestoreUserSettings(nullptr); }
  TRestoreUserSettingsAtEnd(const TRestoreUserSettingsAtEnd&) = delete;
  TRestoreUserSettingsAtEnd& operator=(const TRestoreUserSettingsAtEnd&) = delete;

 private:
  IKarotekaPodmiotowQuickAccess_Intf& FAccess;
};

// The documents of the chosen fields are in the state of data being
// entered while they recalculate.
class TEnteringData {
 public:
  explicit TEnteringData(const dialogs::TSelectedFields& chosen) : FChosen(chosen) {
    for (const dialogs::TRSelectedFields& entry : FChosen)
      entry.doc->SetTrwaWpisywanieDanych(true);
  }
  ~TEnteringData() {
    for (const dialogs::TRSelectedFields& entry : FChosen)
      entry.doc->SetTrwaWpisywanieDanych(false);
  }
  TEnteringData(const TEnteringData&) = delete;
  TEnteringData& operator=(const TEnteringData&) = delete;

 private:
  // Held by reference, so the list must outlive the guard; FillChosenFields declares its own copy
  // first for that.
  const dialogs::TSelectedFields& FChosen;
};

}  // namespace

// A kind of date that is not wanted is passed as 0. With All false, FLoadDataDok off and
// FLoadDataWypel on, the three document dates are 0 and only the fill date is given; All ignores
// both flags.
IntfPtr<IKartotekaPodmiotowQAInData> TBlankorForm::ChosenDates(bool All) const {
  const bool doc = All || FLoadDataDok;
  const bool fill = All || FLoadDataWypel;
  return IntfPtr<IKartotekaPodmiotowQAInData>(core::New<TKartotekaPodmiotowQAInData>(
      doc ? FWybranaDataDokumentu : 0, doc ? FWybranaDataDokumentuOd : 0,
      doc ? FWybranaDataDokumentuDo : 0, fill ? FWybranaDataWypelnienia : 0));
}

void TBlankorForm::LoadDaneStale() {
  const IntfPtr<IKarotekaPodmiotowQuickAccess_Intf> access = dialogs::GetQuickAccess();
  if (!access || FMojeDokumentyForLoadDaneStale.empty()) {
    LoadDatesOnly();
    return;
  }
  // The queue is taken over and emptied before any work, so documents queued during the fill start
  // a new queue and an exception does not leave these entries behind for a second fill.
  const TMojeDokumentyForLoadDaneStale queue = std::move(FMojeDokumentyForLoadDaneStale);
  FMojeDokumentyForLoadDaneStale.clear();
  // Declared after access, so it is destroyed first and its reference still holds when the
  // settings are restored.
  const TRestoreUserSettingsAtEnd restore(*access);
  TFixedDataFill fill(*access, FCurrentDataArea);
  // The fill runs also when registering failed half way.
  std::exception_ptr failure;
  try {
    for (const TMojDokumentForLoadDaneStale& entry : queue) {
      const IntfPtr<docview::IGorv5DaneDokumentu> data = entry.MojDok->GetDaneDokumentu();
      const IntfPtr<calc::IPelvor_Doc> doc = data->GetPelvor_Doc();
      const QString form = entry.MojDok->GetDefFormul()->GetSymbol();
      for (int32_t i = 0; i < data->DataFieldCount(); ++i) {
        const IntfPtr<calc::IPelvor_DataField> field = data->GetDataField(i);
        if (!field || field->Symbol().contains(u'~'))
          continue;
        // An entry marked for dates only registers the fields of the two date sections and passes
        // over the rest.
        if (entry.LoadingDaneStaleOnlyDates && SectionNameOf(*field) != kDateSection &&
            SectionNameOf(*field) != kFillDateSection)
          continue;
        fill.Register(form, *doc, *field, true, true);
      }
    }
  } catch (...) {
    // The exception is kept, not lost: fields registered before it are still filled, and it is
    // rethrown once the fill is over. In that case the fill's own problem text is not shown.
    failure = std::current_exception();
  }
  TFixedDataFill::TResult result;
  {
    // The inner block ends this guard before the rethrow or the message below, so the activation
    // handler's flag is back by then.
    const TActivateHandlerOff off(FActivateHandlerOff);
    result = fill.Fill(ChosenDates(false).get());
  }
  if (failure)
    std::rethrow_exception(failure);
  if (!result.Problem.isEmpty())
    ShowFastInfo(result.Problem, false, -1);
}

void TBlankorForm::LoadDatesOnly() {
  // Emptied even when neither date is wanted, so that a later load does not pick up these
  // documents.
  const TMojeDokumentyForLoadDaneStale queue = std::move(FMojeDokumentyForLoadDaneStale);
  FMojeDokumentyForLoadDaneStale.clear();
  if (!FLoadDataDok && !FLoadDataWypel)
    return;
  for (const TMojDokumentForLoadDaneStale& entry : queue) {
    const IntfPtr<docview::IGorv5DaneDokumentu> data = entry.MojDok->GetDaneDokumentu();
    for (int32_t i = 0; i < data->DataFieldCount(); ++i) {
      const IntfPtr<calc::IPelvor_DataField> field = data->GetDataField(i);
      if (!field || field->Symbol().contains(u'~'))
        continue;
      const IntfPtr<calc::IPelvor_DataLink> link = field->DefaultDataLink();
      if (!link)
        continue;
      const QString section = link->GetSectionName();
      for (int32_t k = 0; k < link->LinkSymbolCount(); ++k) {
        // Link symbols are compared in lower case, so their case does not matter, while section
        // names must match exactly. A field may have several symbols; each match writes the field,
        // and the last one stands.
        const QString symbol = QString::fromLatin1(link->GetLinkSymbols(k)).toLower();
        platform::TDateTime date = 0;
        if (section == kDateSection && FLoadDataDok) {
          if (symbol == u"data_deklar"_s)
            date = FWybranaDataDokumentu;
          else if (symbol == u"data_deklar_od"_s)
            date = FWybranaDataDokumentuOd;
          else if (symbol == u"data_deklar_do"_s)
            date = FWybranaDataDokumentuDo;
        } else if (section == kFillDateSection && FLoadDataWypel && symbol == u"data_wypel"_s) {
          date = FWybranaDataWypelnienia;
        }
        // Zero means that no symbol matched or that the matching date is not set; the field then
        // keeps its value.
        if (date != 0)
          field->SetValueAsText(DateText(date));
      }
    }
  }
}

void TBlankorForm::RegisterViewerFields(docview::TFMPagesViewer* pv, const QString& Context) {
  const IntfPtr<IKarotekaPodmiotowQuickAccess_Intf> access = dialogs::GetQuickAccess();
  if (!access || pv == nullptr)
    return;
  // Resetting first destroys the previous registration before the next is built on the same card
  // file; assignment alone would build the new one while the old still existed.
  FViewerFields.reset();
  FViewerFields = std::make_unique<TFixedDataFill>(*access, Context);
  for (int32_t i = 0; i < pv->DokumentyCount(); ++i) {
    docview::TFMDokument* dokument = pv->GetDokument(i);
    FViewerFields->RegisterDocument(dokument->DefFormularza()->GetSymbol(),
                                    *dokument->DaneDokumentu()->GetPelvor_Doc(), true, false);
  }
}

// Sender is cast without a check, so this handler may be connected only to a
// TSelectDaneStale_Form, and FDefaultPV has to be set before it runs.
void TBlankorForm::FixedDataContextChanged(QObject* Sender) {
  RegisterViewerFields(FDefaultPV,
                       static_cast<dialogs::TSelectDaneStale_Form*>(Sender)->DataArea());
}

void TBlankorForm::PagesViewerLoadDaneStale(docview::TFMPagesViewer* pv,
                                            docview::TFMDokument* dok) {
  const IntfPtr<IKarotekaPodmiotowQuickAccess_Intf> access = dialogs::GetQuickAccess();
  if (!access || pv == nullptr || dok == nullptr)
    return;
  if (!pv->Editing() || pv->EditingReadOnly()) {
    core::MessageBoxByIcon(
        u"Dokument jest przeznaczony tylko do odczytu. Nie można pobrać danych stałych."_s,
        platform::MB_ICONINFORMATION);
    return;
  }
  dialogs::TSelectDaneStale_Dokumenty documents;
  for (int32_t i = 0; i < pv->DokumentyCount(); ++i) {
    docview::TFMDokument* dokument = pv->GetDokument(i);
    documents.push_back({dokument->DaneDokumentu()->GetPelvor_Doc(),
                         dokument->DefFormularza()->GetSymbol(), dokument->GetShortCaption(),
                         false});
  }
  // Set before the handler is connected, because FixedDataContextChanged registers the fields of
  // this viewer.
  FDefaultPV = pv;
  const TRestoreUserSettingsAtEnd restore(*access);
  dialogs::TSelectDaneStale_Form chooser(this);
  chooser.SetOnChangeDataArea([this](QObject* sender) { FixedDataContextChanged(sender); });
  chooser.SetKartotekaPodmiotow(access);
  // When the chooser already stands at the current area the fields are registered directly;
  // otherwise SetDataArea moves it there and registration is left to the change handler.
  if (chooser.DataArea() == FCurrentDataArea)
    RegisterViewerFields(pv, FCurrentDataArea);
  else
    chooser.SetDataArea(FCurrentDataArea);
  // Passed by pointer: the list is declared before the chooser and so outlives it.
  chooser.SetDokumenty(&documents);
  const IntfPtr<calc::IPelvor_Doc> selected = dok->DaneDokumentu()->GetPelvor_Doc();
  chooser.SetSelectedDoc(selected);
  if (docview::IMainFieldEditor* editor = pv->GetFieldEditor();
      editor != nullptr && editor->DataField() != nullptr) {
    chooser.SetSelectedField(editor->DataField());
    chooser.SetSelectedSection(SectionOf(*selected, *editor->DataField()));
  }
  chooser.SetDataIn(ChosenDates(true));
  // Accepting with no field selected counts as a cancel.
  const bool chosen = chooser.exec() == QDialog::Accepted && !chooser.SelectedFields().empty();
  // The viewer's registration ends here, before FillChosenFields registers the selected fields in
  // a fill of its own.
  FViewerFields.reset();
  if (chosen)
    FillChosenFields(*pv, *access, chooser);
}

void TBlankorForm::FillChosenFields(docview::TFMPagesViewer& pv,
                                    IKarotekaPodmiotowQuickAccess_Intf& access,
                                    dialogs::TSelectDaneStale_Form& chooser) {
  const dialogs::TSelectedFields chosen = chooser.SelectedFields();
  TFixedDataFill fill(access, chooser.DataArea());
  QStringList old;
  for (const dialogs::TRSelectedFields& entry : chosen) {
    fill.Register(entry.FormSymbol, *entry.doc, *entry.DataField, true, false);
    // Texts are noted in the order of chosen, so old[i] is what chosen[i] held before the fill.
    old << entry.DataField->GetValueAsText();
  }
  const TFixedDataFill::TResult result = fill.Fill(chooser.DataIn().get());
  if (!result.Problem.isEmpty() || result.Written == 0) {
    ShowFastInfo(result.Problem.isEmpty() ? u"Kartoteka nie podała danych stałych dla wybranych "
                                            u"pól; formularze pozostały bez zmian."_s
                                          : result.Problem,
                 false, -1);
    return;
  }
  // The guard starts only after the fill has succeeded and lasts to the end of the method, so the
  // calculation and the refresh below also run in this state.
  const TEnteringData entering(chosen);
  std::set<calc::IPelvor_Doc*> changed;
  for (size_t i = 0; i < chosen.size(); ++i)
    if (chosen[i].DataField->GetValueAsText() != old[static_cast<qsizetype>(i)]) {
      // Only fields whose text differs are recalculated. If the first goes from 10 to 10 and the
      // second from 10 to 12, just the second is, and its document enters the set once however
      // many of its fields changed.
      chosen[i].doc->Calculate(chosen[i].DataField.get(), false, pv.DetailedErrors(), false, false);
      changed.insert(chosen[i].doc.get());
    }
  // The card file giving what the forms hold already changes none of them.
  if (changed.empty())
    return;
  for (int32_t i = 0; i < pv.DokumentyCount(); ++i) {
    const IntfPtr<calc::IPelvor_Doc> doc = pv.GetDokument(i)->DaneDokumentu()->GetPelvor_Doc();
    if (changed.contains(doc.get()))
      doc->SetModifiedFlag(true);
    // Every document of the viewer is handed over for calculation, but the modified flag above
    // goes only to those with a changed field.
    ToCalculate(FindMojDok(doc.get()), false, false);
  }
  CalculateMojeDokumenty(false, false, false);
  RefreshDocumentTexts();
}

}  // namespace blankor::shell
