// Copying an open document to and from its record in the store, and taking
// over, at activation, what was saved elsewhere meanwhile.
#include <algorithm>

#include "calc/values/engine_types.h"
#include "core/app/message_boxes.h"
#include "docview/view/field_state.h"
#include "platform/message_box.h"
#include "shell/viewer/documents_form.h"

namespace blankor::shell {
using namespace Qt::StringLiterals;

// Copies a document's text, formatting settings, links, notes and dates between the open data
// object and its store record, in both directions. At activation the modify dates of the two are
// compared, and a newer record is either loaded into the open document or, when its child links
// differ, makes the document close and reopen. Unsaved changes are given up only after the user
// agrees. FDokumentyDoWczytania carries the documents to reopen over to the timer, and
// FDeclinedStoredCopies remembers the versions the user refused.
bool IsExtDataNameExcluded(const QString& name, const QStringList& ExcludeExtDataNames) {
  if (ExcludeExtDataNames.isEmpty())
    return false;
  // A "*" excludes every name, but it is looked for only in first place. Other names are matched
  // without regard to case.
  return ExcludeExtDataNames.front() == u"*"_s ||
         ExcludeExtDataNames.contains(name, Qt::CaseInsensitive);
}

// With OnlyDates, just the create and modify dates are taken and everything else in the document
// stays. Otherwise the whole record is copied, limited by the section and extra data lists. A null
// document or record leaves things as they are.
void TDocumentsForm::LoadFromDataDoc(docview::IGorv5DaneDokumentu* ADaneDokumentu,
                                     store::IPelvor_DataDoc* ADataDoc, bool OnlyDates,
                                     const QStringList& OnlyDataLinkSections,
                                     const QStringList& ExcludeDataLinkSections,
                                     const QStringList& ExcludeExtDataNames) {
  if (!ADaneDokumentu || !ADataDoc)
    return;
  docview::IGorv5DaneDokumentu& data = *ADaneDokumentu;
  store::IPelvor_DataDoc& record = *ADataDoc;
  if (!OnlyDates) {
    data.SetID(record.GetID());
    data.SetDataArea(record.GetDataAreaID());
    // A zero character or an empty format means the record holds no setting, so the document keeps
    // its own. These are set before the data text is loaded below.
    if (record.GetDecimalSeparator() != QChar(0))
      data.SetDecimalChar(record.GetDecimalSeparator());
    if (record.GetThousandSeparator() != QChar(0))
      data.SetThousadChar(record.GetThousandSeparator());
    if (record.GetDateSeparator() != QChar(0))
      data.SetDateChar(record.GetDateSeparator());
    if (!record.GetDateFormat().isEmpty())
      data.SetDateFormat(record.GetDateFormat());
    data.SetUseThousandChar(record.GetUseThousandSeparator());
    data.SetTerminatesAmountWithoutDecimal(record.GetTerminatesAmountWithoutDecimal());
    data.SetUpperCaseOutputText(record.GetUpperCaseOutputText());
    data.SetFontNameForEdit(record.GetFontName());
    data.SetFontColorForEdit(docview::AlphaColorToColor(record.GetFontColor()));
    data.SetFontStylesForEdit(
        static_cast<docview::TGorv5FontStyles>(record.GetFontStyles().toInt()));
    data.SetAlwaysNullVisibleInCurrencyResult(record.GetAlwaysNullVisibleInCurrencyResult());
    data.SetAlwaysNullVisibleInNumbersResult(record.GetAlwaysNullVisibleInNumbersResult());
    data.SetParentDataDocsID(record.GetParentDataDocsID());
    data.SetChildDataDocsID(record.GetChildDataDocsID());
    data.SetAlias(record.GetAlias());
    data.SetUserCaption(record.GetUserCaption());
    data.SetAsString(OnlyDataLinkSections, ExcludeDataLinkSections, record.GetData());
  }
  data.SetDateCreate(record.GetDateCreate());
  data.SetDateModify(record.GetDateModify());
  if (OnlyDates)
    return;
  // Line breaks are stored encoded; SaveToDataDoc does the reverse, so the two have to change
  // together.
  data.SetNotes(calc::DecodeLineBreaks(record.GetNotes()));
  data.SetHideErrorList(true, record.HiddenInfoIDs()->GetAsString());
  for (int32_t i = 0; i < record.DataExCount(); ++i) {
    const QString name = record.GetDataExName(i);
    if (!IsExtDataNameExcluded(name, ExcludeExtDataNames))
      data.SetDataEx(name, record.GetDataEx(name));
  }
}

// Writes everything but the document's ID, so the caller must pass the record that belongs to this
// document. Extra data is added or overwritten by name; names that exist only in the record stay
// there.
void TDocumentsForm::SaveToDataDoc(docview::IGorv5DaneDokumentu* ADaneDokumentu,
                                   store::IPelvor_DataDoc* ADataDoc, bool SaveAllways) {
  if (!ADaneDokumentu || !ADataDoc)
    return;
  docview::IGorv5DaneDokumentu& data = *ADaneDokumentu;
  store::IPelvor_DataDoc& record = *ADataDoc;
  record.SetData(data.GetAsString({}, {}));
  record.SetUserCaption(data.GetUserCaption());
  record.SetNotes(calc::EncodeLineBreaks(data.GetNotes()));
  record.HiddenInfoIDs()->SetAsString(data.GetHideErrorList(true));

  record.SetDecimalSeparator(data.GetDecimalChar());
  record.SetThousandSeparator(data.GetThousadChar());
  record.SetDateSeparator(data.GetDateChar());
  record.SetDateFormat(data.GetDateFormat());
  record.SetUseThousandSeparator(data.GetUseThousandChar());
  record.SetTerminatesAmountWithoutDecimal(data.GetTerminatesAmountWithoutDecimal());
  record.SetUpperCaseOutputText(data.GetUpperCaseOutputText());
  record.SetFontName(data.GetFontNameForEdit());
  record.SetFontColor(docview::ColorToAlphaColor(data.GetFontColorForEdit()));
  record.SetFontStyles(store::TFontStyles::fromInt(data.GetFontStylesForEdit()));
  record.SetAlwaysNullVisibleInCurrencyResult(data.GetAlwaysNullVisibleInCurrencyResult());
  record.SetAlwaysNullVisibleInNumbersResult(data.GetAlwaysNullVisibleInNumbersResult());
  record.SetDateCreate(data.GetDateCreate());
  record.SetDateModify(data.GetDateModify());
  record.SetDataAreaID(data.GetDataArea());

  // The link texts come from the live links when the document has them.
  record.SetParentDataDocsID(data.GetParentDataDocsID());
  record.SetChildDataDocsID(data.GetChildDataDocsID());
  record.SetAlias(data.GetAlias());

  for (int32_t i = 0; i < data.DataExCount(); ++i) {
    const QString name = data.GetDataExName(i);
    record.SetDataEx(name, data.GetDataEx(name));
  }
  // Setting another alias and then the real one gives the record a change even when all values
  // match what it held. With the alias "A" it goes through "Ax" and ends as "A" again.
  if (SaveAllways) {
    const QString alias = data.GetAlias();
    record.SetAlias(alias + u'x');
    record.SetAlias(alias);
  }
}

// Decides whether the open copy may be overwritten. An unmodified document agrees without asking;
// otherwise the user is asked once for each stored version.
bool TDocumentsForm::MayReplaceByStoredCopy(IMojDokument& document,
                                            store::IPelvor_DataDoc& record) {
  const IntfPtr<docview::IGorv5DaneDokumentu> data = document.GetDaneDokumentu();
  if (!data->GetIsModified())
    return true;
  const QString id = data->GetID();
  // A refusal holds for the version it was given for. After refusing a version of date 10, a
  // record of date 10 is declined silently, while one of date 12 brings the question up again.
  if (const auto declined = FDeclinedStoredCopies.find(id);
      declined != FDeclinedStoredCopies.end() && declined->second >= record.GetDateModify())
    return false;
  // The second button, "No", is the default, so a hasty Enter keeps the unsaved changes.
  const int32_t answer = core::MessageBoxByIcon(
      u"Dokument \""_s + data->GetUserCaption() +
          u"\" został zapisany w innym oknie lub programie, a w tym oknie ma niezapisane "
          u"zmiany.\n\nCzy wczytać zapisaną wersję? Zmiany wprowadzone w tym oknie zostaną "
          u"utracone."_s,
      platform::MB_YESNO | platform::MB_ICONWARNING | platform::MB_DEFBUTTON2);
  if (answer == platform::IDYES) {
    FDeclinedStoredCopies.erase(id);
    return true;
  }
  FDeclinedStoredCopies[id] = record.GetDateModify();
  return false;
}

// Walks parents and children recursively, so starting from an attachment also reaches its parent
// and the parent's other attachments. The path holds the documents on the current route and stops
// the walk from going back: from child C to parent P, C is met again and ends that branch. It must
// be empty on the first call.
void TDocumentsForm::QueueFamilyForCalculate(calc::IPelvor_Doc* doc,
                                             std::vector<calc::IPelvor_Doc*>& path) {
  if (!doc || std::find(path.begin(), path.end(), doc) != path.end())
    return;
  path.push_back(doc);
  // A relative that is not open in this window is not queued, but the walk still continues through
  // it.
  if (TMojDokument* document = FindMojDok(doc))
    ToCalculate(document, true, false);
  for (int32_t i = 0; i < doc->ParentDocCount(); ++i)
    QueueFamilyForCalculate(doc->GetParentDoc(i).get(), path);
  for (int32_t i = 0; i < doc->ChildDocCount(); ++i)
    QueueFamilyForCalculate(doc->GetChildDoc(i).get(), path);
  path.pop_back();
}

void TDocumentsForm::SprawdzCzyZapisaneDaneSieZmienily() {
  store::IPelvor_DBManager* manager = FUserProfile ? DBManager() : nullptr;
  if (!manager)
    return;
  TMojeDokumenty toClose;
  QStringList damaged;
  FDokumentyDoWczytania.clear();
  // Loops over a copy because the question to the user can run inside the loop; the copy keeps the
  // iteration valid and the documents alive if the list changes meanwhile.
  const TMojeDokumenty documents = FMojeDokumenty;
  for (const IntfPtr<IMojDokument>& document : documents) {
    const IntfPtr<docview::IGorv5DaneDokumentu> data = document->GetDaneDokumentu();
    const IntfPtr<docview::IGorv5DefinicjaFormularza> definition = document->GetDefFormul();
    if (!data || !definition || data->GetDateCreate() == 0)
      continue;
    const IntfPtr<store::IPelvor_DataFile> file =
        manager->GetDataFile(definition->GetSymbol(), QString(), data->GetDataArea());
    // Another program may have written the table since it was read.
    if (file)
      file->Refresh();
    const IntfPtr<store::IPelvor_DataDoc> record =
        file ? file->DataDocByID(data->GetID()) : nullptr;
    // Only a strictly newer record counts. Equal dates mean the open copy is up to date, and a
    // record that is gone leaves the open document alone.
    if (!record || !(record->GetDateModify() > data->GetDateModify()))
      continue;
    // Taking over a record that failed its check could blank the open copy.
    if (record->LastError() != store::TDataDocError::dderr_none) {
      damaged.append(data->GetUserCaption());
      continue;
    }
    // Asked after the damage check, so the user is not offered a version that would not be loaded.
    if (!MayReplaceByStoredCopy(*document, *record))
      continue;
    const IntfPtr<calc::IPelvor_Doc> doc = data->GetPelvor_Doc();
    // Different child links mean a different set of attachments, which loading into the open
    // document would not rebuild. The document and its open children are therefore marked for
    // closing, and the document itself is queued for reopening by symbol and ID.
    if (data->GetChildDataDocsID() != record->GetChildDataDocsID()) {
      document->SetDeleted(true);
      toClose.push_back(document);
      for (int32_t i = 0; i < doc->ChildDocCount(); ++i)
        if (TMojDokument* child = FindMojDok(doc->GetChildDoc(i).get())) {
          child->SetDeleted(true);
          toClose.emplace_back(child);
        }
      FDokumentyDoWczytania.push_back({definition->GetSymbol(), data->GetID()});
      continue;
    }
    // Loads without any filter and takes over the modify date too, so the next activation no
    // longer finds this record newer.
    LoadFromDataDoc(data.get(), record.get(), false, {}, {}, {});
    std::vector<calc::IPelvor_Doc*> path;
    QueueFamilyForCalculate(doc.get(), path);
    doc->SetModifiedFlag(true);
  }

  if (!damaged.isEmpty())
    ShowFastInfo(u"Zapisana w innym oknie lub programie wersja dokumentów: "_s +
                     damaged.join(u", "_s) +
                     u" jest uszkodzona i nie została wczytana; w oknie pozostają ich otwarte "
                     u"wersje."_s,
                 false, -1);
  if (!FMojeDokumentyForCalculate.empty()) {
    // The list is copied before the calculation because it is needed afterwards, whatever the
    // calculation does to the queue.
    const TMojeDokumenty calculated = FMojeDokumentyForCalculate;
    CalculateMojeDokumenty(true, false, false);
    RefreshDocumentTexts();
    for (const IntfPtr<IMojDokument>& document : calculated)
      document->GetDaneDokumentu()->SetIsModified(false);
  }
  if (!toClose.empty()) {
    // The old documents are removed and the marks cleared before the timer starts, so the
    // reopening does not meet the copies it replaces.
    SelectFormulsToDelete(toClose);
    RemoveDeletedMojeDokumenty();
    ClearDeletedMarks();
    if (!FDokumentyDoWczytania.empty())
      TimerOpenSelectForms.start();
  }
}

}  // namespace blankor::shell
