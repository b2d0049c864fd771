// Making the window's documents match a set of snapshot records: an undo
// or redo step, or a deferred tab action, hands such a set over.
#include <set>

#include "calc/doc/value_scope.h"
#include "core/app/wait_cursor.h"
#include "shell/shell_utils.h"
#include "shell/viewer/documents_form.h"
#include "shell/viewer/import_form_data.h"
#include "shell/viewer/viewer_routines.h"

namespace blankor::shell {
namespace {

// An empty text gives the null character, because front() must not be called on an empty QString.
// A record without a separator therefore hands the setters QChar(0).
QChar FirstChar(const QString& text) {
  return text.isEmpty() ? QChar(0) : text.front();
}

// Copies a record's content into a document's data, but not its ID: the documents already open
// were found by that ID, and OpenDocumentSet sets it on new ones. Font styles that don't convert
// to a number become 0.
void ApplyFormData(IImportFormData& record, docview::IGorv5DaneDokumentu& data) {
  data.SetAsString({}, {}, record.GetData());
  data.SetNotes(record.GetNotes());
  data.SetAlias(record.GetAlias());
  data.SetParentDataDocsID(record.GetParentDataDocsID());
  data.SetChildDataDocsID(record.GetChildDataDocsID());
  data.SetUpperCaseOutputText(record.GetUpperCaseOutputText());
  data.SetDateChar(FirstChar(record.GetDateSep()));
  data.SetDateFormat(record.GetDateFormat());
  data.SetDecimalChar(FirstChar(record.GetDecSep()));
  data.SetThousadChar(FirstChar(record.GetThSep()));
  data.SetFontNameForEdit(record.GetFontName());
  data.SetFontStylesForEdit(static_cast<docview::TGorv5FontStyles>(record.GetFontStyles().toInt()));
  data.SetFontColorForEdit(record.GetFontColor());
  data.SetAlwaysNullVisibleInCurrencyResult(record.GetAlwaysNullVisibleInCurrencyResult());
  data.SetAlwaysNullVisibleInNumbersResult(record.GetAlwaysNullVisibleInNumbersResult());
}

// Empties the document's data and takes them again from its record: after
// a link changed the number of its fields, the old text no longer fits.
void ReloadData(IMojDokument& document, IImportFormData* record) {
  const IntfPtr<docview::IGorv5DaneDokumentu> data = document.GetDaneDokumentu();
  data->SetAsString({}, {}, QString());
  // Without a record the document stays emptied and just has its values initialised. That happens
  // to a linked child whose ID has no record in the set.
  if (record)
    data->SetAsString({}, {}, record->GetData());
  data->GetPelvor_Doc()->InitValues();
}

// Goes by the parent IDs kept in the data, not by the links between the calculation documents.
bool IsMainDocument(IMojDokument& document) {
  return document.GetDaneDokumentu()->GetParentDataDocsID().isEmpty();
}

}  // namespace

// Writes the records into the open documents when both sets agree, otherwise replaces the set, and
// then recalculates starting from the main documents. FormatOnly is read just when Calculate is
// false.
void TDocumentsForm::LoadForms(IImportFormsDatas* FormsDatas, const QString& DataArea,
                               bool RemoveMissing, bool Calculate, bool FormatOnly) {
  if (!FormsDatas)
    return;
  const calc::TValueScope noFixedData(FLoadingDaneStaleActive, false);
  core::TWaitCursor busy;

  // The sets agree when the counts match, each record's ID has an open document, and the parent
  // and child links are equal. Three records for three documents still fail if one record names
  // another child.
  const auto sameSet = [&] {
    if (FormsDatas->Count() != MojeDokumentyCount())
      return false;
    for (int32_t i = 0; i < FormsDatas->Count(); ++i) {
      IImportFormData& record = *FormsDatas->GetFormData(i);
      TMojDokument* document = FindMojDok(record.GetID());
      if (!document)
        return false;
      const auto data = document->GetDaneDokumentu();
      if (data->GetParentDataDocsID() != record.GetParentDataDocsID() ||
          data->GetChildDataDocsID() != record.GetChildDataDocsID())
        return false;
    }
    return true;
  };

  // The lookup in this loop needs no null test, since sameSet has just found a document for each
  // record.
  if (sameSet()) {
    for (int32_t i = 0; i < FormsDatas->Count(); ++i) {
      IImportFormData& record = *FormsDatas->GetFormData(i);
      const auto data = FindMojDok(record.GetID())->GetDaneDokumentu();
      ApplyFormData(record, *data);
      data->SetIsModified(true);
    }
  } else if (!ReplaceDocumentSet(*FormsDatas, DataArea, RemoveMissing)) {
    // The failed replacement has already cleaned up after itself, so nothing is recalculated.
    return;
  }

  // Documents marked as deleted may still be in FMojeDokumenty, as they are dropped at the end of
  // this method, so they are filtered out here.
  TMojeDokumenty mains;
  for (const IntfPtr<IMojDokument>& document : FMojeDokumenty)
    if (!document->GetDeleted() && IsMainDocument(*document))
      mains.push_back(document);
  if (Calculate) {
    for (const IntfPtr<IMojDokument>& document : mains)
      ToCalculate(document.get(), false, false);
    CalculateMojeDokumenty(false, false, false);
  } else {
    // Formatting takes the main documents one at a time, each followed by its own calculation,
    // before the pass below handles them all together.
    if (FormatOnly)
      for (const IntfPtr<IMojDokument>& document : mains) {
        ToCalculate(document.get(), false, true);
        CalculateMojeDokumenty(false, true, false);
      }
    for (const IntfPtr<IMojDokument>& document : mains)
      ToCalculate(document.get(), true, false);
    CalculateMojeDokumenty(true, false, false);
  }
  RestartAktualizujTekstyWDokumentach();
  RemoveDeletedMojeDokumenty();
}

bool TDocumentsForm::ReplaceDocumentSet(IImportFormsDatas& FormsDatas, const QString& DataArea,
                                        bool RemoveMissing) {
  bool opened = false;
  {
    // Each form opened would update the window, which drops the documents
    // marked for removal before a failure could take the marks back.
    const calc::TValueScope noUpdates(FLockUpdateAll, true);
    opened = OpenDocumentSet(FormsDatas, DataArea, RemoveMissing);
  }
  // After a failure the marks lie on the documents this call opened, so the removal takes those
  // and leaves the earlier ones.
  if (!opened) {
    RemoveDeletedMojeDokumenty();
    return false;
  }
  // Linking waits until the whole set is open, because a parent's record may come before its
  // child's.
  RelinkDocumentSet(FormsDatas);
  return true;
}

bool TDocumentsForm::OpenDocumentSet(IImportFormsDatas& FormsDatas, const QString& DataArea,
                                     bool RemoveMissing) {
  // Without RemoveMissing, documents that have no record simply stay open.
  if (RemoveMissing)
    for (const IntfPtr<IMojDokument>& document : FMojeDokumenty)
      if (!FormsDatas.FormDataByID(document->GetDaneDokumentu()->GetID()))
        document->SetDeleted(true);

  TMojeDokumenty opened;
  for (int32_t i = 0; i < FormsDatas.Count(); ++i) {
    IImportFormData& record = *FormsDatas.GetFormData(i);
    if (TMojDokument* existing = FindMojDok(record.GetID())) {
      const IntfPtr<calc::IPelvor_Doc> doc = existing->GetDaneDokumentu()->GetPelvor_Doc();
      // Counting down keeps the remaining indexes valid: with three children, 2, 1 and 0 are
      // removed. RelinkDocumentSet adds the children again from the record.
      for (int32_t c = doc->ChildDocCount() - 1; c >= 0; --c)
        doc->RemoveChildDoc(doc->GetChildDoc(c).get(), false, false);
      ApplyFormData(record, *existing->GetDaneDokumentu());
      doc->InitValues();
      continue;
    }
    TNewFormulOptions options;
    options.Silent = true;
    const IntfPtr<TMojDokument> added =
        AddNewFormul({record.GetFormSymbol(), QString()}, DataArea, options);
    if (!added) {
      // The old marks must be cleared before the new documents are marked, or the clearing would
      // take the new marks too.
      ClearDeletedMarks();
      for (const IntfPtr<IMojDokument>& document : opened)
        document->SetDeleted(true);
      return false;
    }
    opened.push_back(added);
    // RelinkDocumentSet looks documents up by the record's ID, so a new document has to carry it
    // before then.
    added->GetDaneDokumentu()->SetID(record.GetID());
    ApplyFormData(record, *added->GetDaneDokumentu());
  }
  return true;
}

void TDocumentsForm::RelinkDocumentSet(IImportFormsDatas& FormsDatas) {
  for (int32_t i = 0; i < FormsDatas.Count(); ++i) {
    IImportFormData& record = *FormsDatas.GetFormData(i);
    TMojDokument* parent = FindMojDok(record.GetID());
    if (!parent)
      continue;
    const IntfPtr<calc::IPelvor_Doc> parentDoc = parent->GetDaneDokumentu()->GetPelvor_Doc();
    // Both field counts are taken before linking, because AddChildDoc can change either side. If a
    // child goes from 40 fields to 43, its text is loaded again from its record.
    const int32_t parentFields = parentDoc->DataFieldCount();
    for (const QString& childID : LinkedDocumentIDs(record.GetChildDataDocsID())) {
      TMojDokument* child = FindMojDok(childID);
      if (!child)
        continue;
      const auto childData = child->GetDaneDokumentu();
      const IntfPtr<calc::IPelvor_Doc> childDoc = childData->GetPelvor_Doc();
      const int32_t childFields = childDoc->DataFieldCount();
      parentDoc->AddChildDoc(childDoc.get(),
                             FindChildDocAlias(child->GetDefFormul()->GetSymbol(),
                                               childData->GetAlias(), parentDoc.get()),
                             false, false, false);
      if (childDoc->DataFieldCount() != childFields)
        ReloadData(*child, FormsDatas.FormDataByID(childID).get());
    }
    // Checked after the last child, so the parent is reloaded at most once however many children
    // it gets.
    if (parentDoc->DataFieldCount() != parentFields)
      ReloadData(*parent, &record);
  }
}

}  // namespace blankor::shell
