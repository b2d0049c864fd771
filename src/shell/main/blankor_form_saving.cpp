// The save question and saving documents to the store. A document of a set
// is always saved with the whole set, from its top-most parent down, so
// that the parent's list of attachments and the attachments agree.
#include <memory>
#include <set>
#include <utility>

#include "calc/values/engine_types.h"
#include "core/app/wait_cursor.h"
#include "dialogs/save_query_form.h"
#include "platform/exceptions.h"
#include "shell/main/blankor_form.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;

namespace {

const QString kSaveErrorID = u"SaveError"_s;

// Through first parents; a cycle ends at the first document met again.
IntfPtr<calc::IPelvor_Doc> TopMostParent(IntfPtr<calc::IPelvor_Doc> doc) {
  std::set<calc::IPelvor_Doc*> met;
  while (doc->ParentDocCount() > 0 && met.insert(doc.get()).second)
    doc = doc->GetParentDoc(0);
  return doc;
}

// The store tells a refusal by its answer or by an exception; either way
// the reason is given.
bool PostDataFile(store::IPelvor_DataFile& file, QString& ErrorText) {
  try {
    if (file.Post(false))
      return true;
    ErrorText = file.GetErrors().trimmed();
  } catch (const platform::Exception& error) {
    ErrorText = error.Message();
  }
  return false;
}

QString SaveErrorText(IMojDokument& document) {
  return u"Wystąpił błąd zapisu danych formularza %1"_s.arg(
      document.GetDaneDokumentu()->GetUserCaption());
}

}  // namespace

bool TBlankorForm::SaveQueryForm(TMojeDokumenty& MojeDokumentyDoZapisu,
                                 TSaveQueryFormMode SaveQueryFormMode) {
  if (MojeDokumentyDoZapisu.empty())
    return true;
  const std::unique_ptr<dialogs::TSaveQueryForm> question(
      dialogs::TSaveQueryForm::GetSaveQueryForm(this));
  // The mode first: it decides which documents come ticked.
  question->SetMode(SaveQueryFormMode);
  question->SetMojeDokumentyDoZapisu(MojeDokumentyDoZapisu);
  question->SetDataArea(CalcDataArea(MojeDokumentyDoZapisu));
  if (question->exec() != QDialog::Accepted)
    return false;
  MojeDokumentyDoZapisu = question->MojeDokumentyDoZapisu();
  if (const QString area = question->DataArea(); area != u"*"_s)
    for (const IntfPtr<IMojDokument>& document : MojeDokumentyDoZapisu)
      document->GetDaneDokumentu()->SetDataArea(area);
  UstawCurrentDataArea();
  return true;
}

bool TBlankorForm::SaveDaneDokumentow(const TMojeDokumenty& MojeDokumentyDoZapisu, bool ToFile) {
  const core::TWaitCursor wait;
  struct TSavingToFile {
    bool& flag;
    const bool value;
    ~TSavingToFile() { flag = value; }
  } savingToFile{FSavingToFile, std::exchange(FSavingToFile, ToFile)};
  if (FOnSaveBefore) {
    bool handled = false;
    FOnSaveBefore(MojeDokumentyDoZapisu, handled, ToFile);
    if (handled)
      return true;
  }
  QStringList errors;
  for (const IntfPtr<IMojDokument>& document : MojeDokumentyDoZapisu) {
    const IntfPtr<calc::IPelvor_Doc> top =
        TopMostParent(document->GetDaneDokumentu()->GetPelvor_Doc());
    TMojDokument* set = FindMojDok(top.get());
    if (!set)
      continue;
    QString error;
    // A replacement may answer a failure without a reason.
    if (!SaveDocument(*set, error, set->GetDaneDokumentu()->GetDataArea() != FCurrentDataArea))
      errors << (error.isEmpty() ? SaveErrorText(*set) : error);
  }
  if (store::IPelvor_DBManager* manager = DBManager())
    manager->Flush();
  UpdateTabsCaptions(nullptr);
  WypelnijOknoBledow(false);
  if (!errors.isEmpty())
    ShowFastInfo(errors.join(u"\r\n"_s), false, -1);
  return errors.isEmpty();
}

QString TBlankorForm::AttachmentCaption(IMojDokument& MojDokument) const {
  const IntfPtr<calc::IPelvor_Doc> doc = MojDokument.GetDaneDokumentu()->GetPelvor_Doc();
  QStringList parents;
  for (int32_t i = 0; i < doc->ParentDocCount(); ++i)
    if (TMojDokument* parent = FindMojDok(doc->GetParentDoc(i).get()))
      parents << parent->GetDaneDokumentu()->UserCaptionReal();
  const QString shortCaption = MojDokument.GetDefFormul()->GetShortCaption();
  return parents.isEmpty() ? shortCaption : shortCaption + u" do: "_s + parents.join(u", "_s);
}

bool TBlankorForm::SaveDocument(IMojDokument& MojDokument, QString& ErrorText, bool SaveAllways) {
  ErrorText.clear();
  const IntfPtr<docview::IGorv5DaneDokumentu> data = MojDokument.GetDaneDokumentu();
  const IntfPtr<docview::IGorv5DefinicjaFormularza> definition = MojDokument.GetDefFormul();
  const IntfPtr<calc::IPelvor_Doc> doc = data->GetPelvor_Doc();
  store::IPelvor_DBManager* manager = DBManager();
  const QString context = data->GetDataArea();
  const IntfPtr<store::IPelvor_DataFile> file =
      manager ? manager->GetDataFile(definition->GetSymbol(), QString(),
                                     context == data->GetOrgDataArea() ? context : u"*"_s)
              : nullptr;
  if (!file) {
    ErrorText = SaveErrorText(MojDokument);
    return false;
  }
  file->SetTitle(definition->GetShortCaption());
  IntfPtr<store::IPelvor_DataDoc> record = file->DataDocByID(data->GetID());
  if (!record)
    record = file->NewDataDoc(data->GetID(), definition->GetSymbol());
  if (doc->ParentDocCount() > 0)
    data->SetUserCaption(AttachmentCaption(MojDokument));
  std::vector<TMojDokument*> attachments;
  for (int32_t i = 0; i < doc->ChildDocCount(); ++i)
    if (TMojDokument* child = FindMojDok(doc->GetChildDoc(i).get()))
      attachments.push_back(child);
  for (TMojDokument* child : attachments)
    if (child->GetDaneDokumentu()->GetIsModified())
      data->SetIsModified(true);
  SaveToDataDoc(data.get(), record.get(), SaveAllways);
  data->SaveDataStreams();
  if (PostDataFile(*file, ErrorText)) {
    doc->DeleteError(kSaveErrorID);
    // Only a document that reached the program's store looks saved; one
    // written to a document file keeps its state in the store.
    if (!FSavingToFile) {
      LoadFromDataDoc(data.get(), record.get(), true, {}, {}, {});
      data->SetIsModified(false);
      data->SetSaveQueryRequired(false);
      if (FUserProfile)
        FUserProfile->GetHistoryOpenedData()->Add(data->GetID());
    }
  } else {
    const QString failed = SaveErrorText(MojDokument);
    if (ErrorText.isEmpty())
      ErrorText = failed;
    // The error list tells why, as the red strip does.
    doc->AddError(kSaveErrorID, calc::TPelvor_ErrorRange::er_High, failed,
                  ErrorText == failed ? QString() : ErrorText, {});
  }
  for (TMojDokument* child : attachments) {
    QString childError;
    SaveDocument(*child, childError, SaveAllways);
    if (!childError.isEmpty())
      ErrorText += (ErrorText.isEmpty() ? QString() : u"\r\n"_s) + childError;
  }
  return ErrorText.isEmpty();
}

}  // namespace blankor::shell
