// Saving the window's documents to a document file: the question window
// with the target file, the check of an existing file (replace it or add
// to it), the writing and the choice of another name after a problem.
// Writing to a file leaves the documents' state in the program's store as
// it was: they do not look saved there.
#include <algorithm>
#include <memory>

#include <QDebug>
#include <QFile>

#include "core/app/message_boxes.h"
#include "core/ui/decision_form.h"
#include "dialogs/save_query_to_file_form.h"
#include "platform/exceptions.h"
#include "platform/message_box.h"
#include "shell/global_rec.h"
#include "shell/main/blankor_form.h"
#include "store/document_file_writer.h"
#include "store/one_file_store.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;

namespace {

constexpr int32_t kErrorQuestion = platform::MB_YESNOCANCEL | platform::MB_ICONERROR;

// The documents' contexts cleared while they are written to a file, put
// back however the writing ends.
class TContextsCleared {
 public:
  explicit TContextsCleared(const TMojeDokumenty& Docs) : FDocs(Docs) {
    for (const IntfPtr<IMojDokument>& document : FDocs) {
      FContexts << document->GetDaneDokumentu()->GetDataArea();
      document->GetDaneDokumentu()->SetDataArea(QString());
    }
  }
  ~TContextsCleared() {
    for (size_t i = 0; i < FDocs.size(); ++i)
      FDocs[i]->GetDaneDokumentu()->SetDataArea(FContexts[static_cast<qsizetype>(i)]);
  }
  TContextsCleared(const TContextsCleared&) = delete;
  TContextsCleared& operator=(const TContextsCleared&) = delete;

 private:
  const TMojeDokumenty& FDocs;
  QStringList FContexts;
};

// Whether the file's store took every document; a refusal is already
// shown in the information strip.
bool AllWritten(const TMojeDokumenty& Docs, store::IPelvor_DBManager& File) {
  const IntfPtr<store::IPelvor_DataFile> file = File.GetDataFile({}, {}, {});
  return std::all_of(Docs.begin(), Docs.end(), [&](const IntfPtr<IMojDokument>& document) {
    const QString id = document->GetDaneDokumentu()->GetPelvor_Doc()->GetID();
    return !id.isEmpty() && file->DataDocByID(id) != nullptr;
  });
}

// An existing target: whether it can be written and is a document file of
// this version, to which documents can be added.
struct TTargetCheck {
  QString Error;
  bool Valid = false;
};

TTargetCheck CheckExistingTarget(const QString& FileName,
                                 const IntfPtr<store::IPelvor_DBManager>& Main) {
  QFile file(FileName);
  if (!file.open(QIODevice::ReadWrite))
    return {u"Nie można otworzyć pliku do zapisu: %1"_s.arg(FileName), false};
  file.close();
  const IntfPtr<store::TPelvorOneFile_DBManager> store(
      core::New<store::TPelvorOneFile_DBManager>(FileName, false, Main));
  // A file of a newer version is not added to: it can only be replaced.
  return {QString(), store->CheckDataFile().isEmpty()};
}

bool ChooseAnotherName(dialogs::TSaveQueryToFileForm& Question, QWidget* Owner) {
  if (!Question.SaveDialog1.Execute(Owner))
    return false;
  Question.SetFileName(Question.SaveDialog1.FileName);
  return true;
}

}  // namespace

bool TBlankorForm::AskReplaceOrAdd(const QString& FileName, bool Valid, bool& Replace) {
  const QString exists = u"Plik \"%1\" już istnieje!"_s.arg(FileName);
  if (!Valid) {
    Replace =
        core::MessageBoxByIcon(exists + u"\n\nCzy zastąpić go?"_s,
                               platform::MB_YESNO | platform::MB_ICONWARNING) == platform::IDYES;
    return Replace;
  }
  core::TKemoLIBDecisionForm choice(this,
                                    {u"Zastąpić plik."_s, u"Dołączyć dokument/y do pliku."_s});
  choice.setWindowTitle(core::CaptionForIcon(platform::MB_ICONWARNING));
  choice.SetTopText(exists);
  choice.SetItemIndex(0);
  if (choice.exec() != QDialog::Accepted)
    return false;
  Replace = choice.ItemIndex() == 0;
  return true;
}

void TBlankorForm::SaveFormsToFile() {
  TDocumentsForm::SaveFormsToFile();
  const TMojeDokumenty handed = GetMojeDokumentyToSave(true);
  TGlobalRec* rec = GlobalRec();
  const IntfPtr<store::IPelvor_DBManager> main(DBManager());
  if (handed.empty() || !rec || !main)
    return;
  dialogs::TSaveQueryToFileForm question(this);
  question.SetMojeDokumentyDoZapisu(handed);
  question.SaveDialog1.OverwritePrompt = false;
  if (!question.SaveDialog1.Execute(this))
    return;
  question.SetFileName(question.SaveDialog1.FileName);

  enum class TStep { Ask, Check, Write };
  TStep step = TStep::Ask;
  for (;;) {
    if (step == TStep::Ask && question.exec() != QDialog::Accepted)
      return;
    const QString fileName = question.FileName();
    bool replace = false;
    if (QFile::exists(fileName)) {
      TTargetCheck target = CheckExistingTarget(fileName, main);
      if (!target.Error.isEmpty()) {
        const int32_t answer = core::MessageBoxByIcon(
            u"\"%1\" !\n\nCzy wybierzesz inną nazwę pliku?"_s.arg(target.Error), kErrorQuestion);
        if (answer == platform::IDCANCEL || answer == 0)
          return;
        if (answer == platform::IDNO) {
          step = TStep::Check;
          continue;
        }
        if (ChooseAnotherName(question, this)) {
          step = TStep::Ask;
          continue;
        }
      }
      if (!AskReplaceOrAdd(fileName, target.Valid, replace))
        return;
    }
    const TMojeDokumenty docs = handed.size() > 1 ? question.MojeDokumentyDoZapisu() : handed;
    if (docs.empty())
      return;
    if (WriteFormsToFile(docs, fileName, replace))
      return;
    const int32_t answer = core::MessageBoxByIcon(
        u"Pliku \"%1\" nie można zapisać!\n\nCzy wybierzesz inną nazwę pliku?"_s.arg(fileName),
        kErrorQuestion);
    if (answer == platform::IDYES) {
      if (!ChooseAnotherName(question, this))
        return;
      step = TStep::Check;
    } else if (answer == platform::IDNO) {
      step = TStep::Ask;
    } else {
      return;
    }
  }
}

bool TBlankorForm::WriteFormsToFile(const TMojeDokumenty& Docs, const QString& FileName,
                                    bool Replace) {
  TGlobalRec* rec = GlobalRec();
  const IntfPtr<store::IPelvor_DBManager> main(DBManager());
  if (!rec || !main)
    return false;
  try {
    store::TDocumentFileWriter writer(FileName, Replace, main);
    {
      const TDBManagerReplacement toFile(*rec, IntfPtr<store::IPelvor_DBManager>(writer.Store()));
      const TContextsCleared cleared(Docs);
      SaveDaneDokumentow(Docs, true);
    }
    if (!AllWritten(Docs, *writer.Store()))
      return false;
    writer.Commit();
  } catch (const platform::Exception& e) {
    qWarning().noquote() << "Document file not written:" << e.Message();
    return false;
  }
  ShowFastInfo(u"Zapisano do pliku: \"%1\""_s.arg(FileName), true, 1000);
  return true;
}

}  // namespace blankor::shell
