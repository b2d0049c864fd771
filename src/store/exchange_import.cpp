#include "store/exchange_import.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include <QDate>

#include "calc/values/engine_types.h"
#include "platform/exceptions.h"
#include "store/data_file.h"
#include "store/record_check.h"

namespace blankor::store {

using namespace Qt::StringLiterals;
using TValueType = TDataFormRW::TValueType;

namespace {

const QString kIndent = u"   "_s;
const QString kDateFormat = u"dd-MM-yyyy"_s;
const QString kTimeFormat = u"hh:mm:ss"_s;
// Trees held in memory before their tables are saved together: at least
// this many forms, and at least half as many as the tables hold, so that
// the cost of a form does not grow with its table; but no more than the
// largest block, whose save the progress window must wait for.
constexpr int32_t kSmallestBlock = 64;
constexpr int32_t kLargestBlock = 4096;

QString MomentText(platform::TDateTime moment) {
  const QDateTime value = platform::DateTimeToQDateTime(moment);
  QString text = value.date().toString(kDateFormat);
  if (value.time() != QTime(0, 0))
    text += u' ' + value.time().toString(kTimeFormat);
  return text;
}

QString DataValue(const TDataFormRW::TDataFieldRW& field) {
  QString value = field.AsText;
  switch (field.ValueType) {
    case TValueType::vt_Text:
      value.remove(u'\r');
      value.replace(u'\n', u'\u02D9');
      break;
    case TValueType::vt_Int:
    case TValueType::vt_Float:
    case TValueType::vt_Currency:
      if (const qsizetype dot = value.indexOf(u'.'); dot >= 0)
        value[dot] = u'\u00B7';
      break;
    case TValueType::vt_Date:
      if (value.size() > 4) {
        const QDate date = QDate::fromString(value, kDateFormat);
        value = (date.isValid() ? date : QDate(1899, 12, 30)).toString(u"yyyy-MM-dd"_s);
      }
      break;
    case TValueType::vt_Bool:
    case TValueType::vt_Bits:
      break;
  }
  // Whatever the type, a value stays on its own line.
  return calc::EncodeLineBreaks(value);
}

bool HasControl(const QString& text) {
  return std::any_of(text.begin(), text.end(),
                     [](QChar c) { return c.unicode() < u' ' || c.unicode() == 0x7F; });
}

// The store's rule, and an ID also stands in the lists of parents and
// children, which are divided by ";".
bool IsStorableLinkedID(const QString& id) {
  return IsStorableDocumentID(id) && !id.contains(u';');
}

// A field symbol comes before the first "=" of its line of the data text.
bool IsStorableFieldSymbol(const QString& symbol) {
  return !HasControl(symbol) && !symbol.contains(u'=');
}

// Why the store cannot take the form as the file gives it; empty when it can.
QString RefusalOf(const TDataFormRW& form) {
  // The store would make a new data file of a generated name for it.
  if (form.FormSymbol.isEmpty())
    return u"Błąd tworzenia formularza \"%1\": formularz nie ma symbolu, więc nie można "
           u"utworzyć jego pliku danych."_s.arg(form.ID);
  if (!IsSafeFormSymbol(form.FormSymbol))
    return u"Błąd tworzenia formularza o symbolu %1."_s.arg(form.FormSymbol);
  if (!IsStorableLinkedID(form.ID))
    return u"Nieprawidłowy identyfikator dokumentu \"%1\" formularza o symbolu %2."_s.arg(
        form.ID, form.FormSymbol);
  for (int32_t i = 0; i < form.DataFieldCount(); ++i)
    if (const QString& symbol = form.GetDataField(i)->nrP; !IsStorableFieldSymbol(symbol))
      return u"Nieprawidłowy symbol pola \"%1\" formularza o symbolu %2."_s.arg(symbol,
                                                                                form.FormSymbol);
  return {};
}

// The store's data files by form symbol, and its index.
class TDfBuffer {
 public:
  TDfBuffer(IPelvor_DBManager& DB, const QString& UserID)
      : FDBManager(DB), FUserID(UserID), FDfi(DB.GetDataFileIndex(UserID, u"*"_s)) {}

  // Null when the store gives no data file for the symbol; `refusal` then
  // holds the store's reason, when it gave one.
  IntfPtr<IPelvor_DataFile> GetDf(const QString& FormSymbol, QString* refusal = nullptr) {
    IntfPtr<IPelvor_DataFile>& df = FList[FormSymbol];
    if (!df) {
      try {
        df = FDBManager.GetDataFile(FormSymbol, FUserID, u"*"_s);
      } catch (const platform::Exception& error) {
        df = nullptr;
        if (refusal)
          *refusal = error.Message();
      }
    }
    return df;
  }
  IntfPtr<IPelvor_DataFile> GetDFByDocID(const QString& ID) {
    const QString symbol = FDfi ? FDfi->GetFormSymbol(ID) : QString();
    return symbol.isEmpty() ? nullptr : GetDf(symbol);
  }
  // The documents of every data file the run has opened.
  int32_t DocumentsHeld() const {
    int32_t count = 0;
    for (const auto& [symbol, df] : FList)
      if (df)
        count += df->DataDocCount();
    return count;
  }

 private:
  IPelvor_DBManager& FDBManager;
  QString FUserID;
  std::map<QString, IntfPtr<IPelvor_DataFile>> FList;
  IntfPtr<IPelvor_DataFileIndex> FDfi;
};

using TRefusedPost = TPelvor_DataFile::TRefusedPost;

// The store's reason when it failed. A table of the built-in store whose
// block the run takes back itself keeps the run's changes when refused, so
// that it is not read twice; another store's is always loaded again.
QString PostError(IPelvor_DataFile& df, TRefusedPost refused = TRefusedPost::LoadAgain) {
  try {
    if (auto* own = dynamic_cast<TPelvor_DataFile*>(&df))
      own->Post(true, refused);
    else
      df.Post(true);
    return {};
  } catch (const platform::Exception& error) {
    return error.Message().isEmpty() ? u"Błąd zapisu."_s : error.Message();
  }
}

// A stored document as it was before the import replaced it.
struct TRecordCopy {
  IntfPtr<IPelvor_DataFile> File;
  QString ID;
  QString Data, UserCaption, DataArea, Alias, Parents, Children;
  platform::TDateTime Created = 0, Modified = 0;
};

// A form of a tree whose documents are in the tables' memory: its lines,
// sent once they are on disk.
struct TFormDone {
  int32_t Position = 0;
  QString Indent, Caption, ID;
};

// What one top-level form's tree did to the store: to take back when it
// fails, to finish once its tables are saved.
struct TTreeChanges {
  // Not yet in the index: taken back through their own data files.
  std::vector<std::pair<IntfPtr<IPelvor_DataFile>, QString>> Created;
  std::vector<TRecordCopy> Replaced;
  QStringList StaleChildren;
  QStringList TreeIDs;
  std::vector<TFormDone> Done;
  std::set<IPelvor_DataFile*> Files;
  QString Caption, ID;
};

}  // namespace

class TExchangeImport::TRun {
 public:
  TRun(IPelvor_DBManager& DB, const QString& UserID, bool ReplaceAllways, int32_t Total,
       const TProgressEvent& Progress, const TRaportEvent& Raport)
      : FBuffer(DB, UserID),
        FReplaceAllways(ReplaceAllways),
        FTotal(Total),
        FProgress(Progress),
        FRaport(Raport),
        FBegan(platform::DateTimeToDateTime(QDateTime::currentDateTime())) {}

  // The tree of a top-level form: stored whole, or the store as before.
  bool ImportTree(TDataFormRW& form);
  // Saves the trees held; false when their tables could not be saved.
  bool Commit();
  bool Break() const { return FBreak; }
  bool Stopped() const { return FBreak || FSaveFailed; }
  bool AnyFailed() const { return FAnyFailed; }
  void Report(const QString& text, bool error) {
    if (FRaport)
      FRaport(text, error);
  }
  // Forms, not IDs: one ID may be stored under two symbols. Skipped forms
  // count as imported; a tree taken back does not.
  int32_t Imported() const { return FImportedForms; }
  QStringList ImportedIDs() const { return {FImportedIDs.begin(), FImportedIDs.end()}; }

 private:
  void Progress(int32_t position, TProgressPositionStatus status, const QString& text) {
    if (FProgress)
      FProgress(position, FTotal, FBreak, status, text);
  }
  QString Caption(const TDataFormRW& form) {
    if (!form.UserCaption.isEmpty())
      return form.UserCaption;
    const int count = ++FCaptionCounters[form.FormSymbol];
    return u"%1[%2] data dok.: %3 import w dniu: %4"_s.arg(
        form.FormSymbol, QString::number(count).rightJustified(4, u'0'),
        MomentText(form.CreationDate), MomentText(FBegan));
  }
  bool ImportForm(TDataFormRW& form, const TDataFormRW* parent, QString& storedID);
  void Fill(IPelvor_DataDoc& doc, const TDataFormRW& form, const TDataFormRW* parent,
            const QString& caption);
  // The tree's forms that were held are named failed, and its documents are
  // put back in memory as they were before the tree; the tables wait for
  // their next save in FToSave. The documents it made are left to TakeOut,
  // so that those of many trees go out of their tables at once.
  void TakeBack(TTreeChanges& tree);
  void TakeBackReplaced(TTreeChanges& tree);
  void TakeOut(const std::vector<std::pair<IntfPtr<IPelvor_DataFile>, QString>>& created);
  // One save of each table taken back, each failure reported.
  void SaveTakenBack();
  void RemoveDocuments(const QStringList& ids);

  TDfBuffer FBuffer;
  bool FReplaceAllways;
  int32_t FTotal = 0;
  TProgressEvent FProgress;
  TRaportEvent FRaport;
  platform::TDateTime FBegan;
  int32_t FPosition = 0;
  bool FBreak = false;
  bool FSaveFailed = false;
  bool FAnyFailed = false;
  QString FIndent;
  std::map<QString, int> FCaptionCounters;
  std::set<QString> FImportedIDs;
  int32_t FImportedForms = 0;
  TTreeChanges FTree;
  bool FReplacingTree = false;
  // Trees whose documents wait in the tables' memory for the next save.
  std::vector<TTreeChanges> FHeld;
  int32_t FHeldForms = 0;
  std::set<IPelvor_DataFile*> FSavedOnce;
  std::set<IPelvor_DataFile*> FToSave;
};

bool TExchangeImport::TRun::ImportTree(TDataFormRW& form) {
  FTree = TTreeChanges{};
  FTree.Caption = form.UserCaption;
  FTree.ID = form.ID;
  FReplacingTree = false;
  QString id;
  const bool ok = ImportForm(form, nullptr, id);
  if (!ok || FBreak) {
    FAnyFailed = true;
    TakeBack(FTree);
    return false;
  }
  // A table the run has not saved yet is saved with its first tree, so that
  // a table that cannot be written takes back that tree alone.
  const bool newTable = std::any_of(FTree.Files.begin(), FTree.Files.end(),
                                    [&](IPelvor_DataFile* df) { return !FSavedOnce.contains(df); });
  FHeldForms += static_cast<int32_t>(FTree.Done.size());
  FHeld.push_back(std::move(FTree));
  if (newTable ||
      FHeldForms >= std::clamp(FBuffer.DocumentsHeld() / 2, kSmallestBlock, kLargestBlock))
    return Commit();
  return true;
}

bool TExchangeImport::TRun::Commit() {
  std::set<IPelvor_DataFile*> files = FToSave;
  for (const TTreeChanges& tree : FHeld)
    files.insert(tree.Files.begin(), tree.Files.end());
  QString error;
  for (IPelvor_DataFile* df : files)
    if (error.isEmpty())
      error = PostError(*df, TRefusedPost::KeepChanges);
  if (!error.isEmpty()) {
    Report(error, true);
    FSaveFailed = FAnyFailed = true;
    // The tables saved before the one that failed hold the block, the others
    // its changes in memory: each is saved once more without it.
    FToSave = files;
    // The later trees first: one may have replaced what an earlier made.
    std::vector<std::pair<IntfPtr<IPelvor_DataFile>, QString>> created;
    for (auto tree = FHeld.rbegin(); tree != FHeld.rend(); ++tree) {
      Report(u"Wystąpił błąd zapisu dokumentu: \"%1\" (%2)"_s.arg(tree->Caption, tree->ID), false);
      TakeBackReplaced(*tree);
      created.insert(created.end(), tree->Created.begin(), tree->Created.end());
      const TFormDone& top = tree->Done.back();
      Report(u"Błąd zapisu formularza %1 (%2)"_s.arg(top.Caption, top.ID), true);
    }
    TakeOut(created);
    SaveTakenBack();
  } else {
    FToSave.clear();
    FSavedOnce.insert(files.begin(), files.end());
    for (TTreeChanges& tree : FHeld) {
      FImportedForms += static_cast<int32_t>(tree.Done.size());
      for (const TFormDone& done : tree.Done) {
        FImportedIDs.insert(done.ID);
        Progress(done.Position, TProgressPositionStatus::pps_ok,
                 done.Indent + u"OK! "_s + done.Caption);
      }
      // The replaced documents' old children go once the new tree is on disk.
      for (const QString& id : tree.StaleChildren)
        if (!tree.TreeIDs.contains(id))
          RemoveDocuments({id});
    }
  }
  FHeld.clear();
  FHeldForms = 0;
  return error.isEmpty();
}

void TExchangeImport::TRun::Fill(IPelvor_DataDoc& doc, const TDataFormRW& form,
                                 const TDataFormRW* parent, const QString& caption) {
  QString txID = form.TxID;
  if (parent) {
    doc.SetParentDataDocsID(u'"' + parent->ID + u'"');
    if (txID.isEmpty())
      txID = parent->TxID;
  }
  doc.SetDataAreaID(txID);
  doc.SetUserCaption(caption);
  doc.SetDateModify(form.CreationDate);
  doc.SetAlias(form.Alias);
  doc.SetData(ExchangeFormDataText(form));
}

// The documents are filled in the tables' memory; the tree's tables are
// saved together once it is whole (Commit).
bool TExchangeImport::TRun::ImportForm(TDataFormRW& form, const TDataFormRW* parent,
                                       QString& storedID) {
  if (FBreak)
    return true;
  if (parent)
    FIndent += kIndent;
  const int32_t position = ++FPosition;
  const QString caption = Caption(form);
  Progress(position, TProgressPositionStatus::pps_work, u"..."_s + caption);
  bool ok = true;
  IntfPtr<IPelvor_DataDoc> doc;
  if (!FBreak) {
    const QString refusal = RefusalOf(form);
    QString reason;
    const IntfPtr<IPelvor_DataFile> df =
        refusal.isEmpty() ? FBuffer.GetDf(form.FormSymbol, &reason) : nullptr;
    if (!df) {
      Report(refusal.isEmpty() ? u"Błąd tworzenia formularza o symbolu %1. %2"_s
                                     .arg(ShownFormSymbol(form.FormSymbol), reason)
                                     .trimmed()
                               : refusal,
             true);
      ok = false;
    } else {
      FTree.Files.insert(df.get());
      doc = df->DataDocByID(form.ID);
      bool skipped = false;
      if (doc) {
        // The children of a replaced document come anew from the file.
        skipped = !FReplaceAllways && !FReplacingTree && doc->GetDateModify() >= form.CreationDate;
        FTree.Replaced.push_back({df, doc->GetID(), doc->GetData(), doc->GetUserCaption(),
                                  doc->GetDataAreaID(), doc->GetAlias(), doc->GetParentDataDocsID(),
                                  doc->GetChildDataDocsID(), doc->GetDateCreate(),
                                  doc->GetDateModify()});
        if (!parent && !skipped) {
          FReplacingTree = true;
          FTree.StaleChildren << doc->GetChildDataDocsID().split(u';', Qt::SkipEmptyParts);
        }
      } else {
        doc = df->NewDataDoc(form.ID, form.FormSymbol);
        doc->SetDateCreate(form.CreationDate);
        doc->SetDateModify(form.CreationDate);
        FTree.Created.emplace_back(df, doc->GetID());
      }
      if (!skipped)
        Fill(*doc, form, parent, caption);
      QStringList collected;
      for (int32_t i = 0; ok && !FBreak && i < form.ChildFormCount(); ++i) {
        QString childID;
        // A child that cannot be stored fails its whole tree.
        ok = ImportForm(*form.GetChildForms(i), &form, childID);
        if (!childID.isEmpty())
          collected << childID;
      }
      if (ok && !FBreak) {
        if (const QString children = collected.join(u';');
            !collected.isEmpty() && children != doc->GetChildDataDocsID()) {
          doc->SetChildDataDocsID(children);
          skipped = false;
        }
        if (skipped)
          Report(
              FIndent + u"Pominięty import dokumentu ponieważ był już zapisany - \"%1\" (%2)"_s.arg(
                            doc->GetUserCaption(), doc->GetID()),
              false);
      }
    }
  }
  if (ok && !FBreak && doc) {
    FTree.TreeIDs << doc->GetID();
    FTree.Done.push_back({position, FIndent, caption, doc->GetID()});
    storedID = doc->GetID();
  }
  if (!ok) {
    Progress(position, TProgressPositionStatus::pps_err, FIndent + u"Błąd! "_s + caption);
    Report(u"Błąd zapisu formularza %1 (%2)"_s.arg(doc ? doc->GetUserCaption() : caption,
                                                   doc ? doc->GetID() : form.ID),
           true);
  }
  if (parent)
    FIndent.chop(kIndent.size());
  return ok;
}

void TExchangeImport::TRun::TakeBack(TTreeChanges& tree) {
  TakeBackReplaced(tree);
  TakeOut(tree.Created);
}

void TExchangeImport::TRun::TakeBackReplaced(TTreeChanges& tree) {
  for (const TFormDone& done : tree.Done)
    Progress(done.Position, TProgressPositionStatus::pps_err,
             done.Indent + u"Błąd! "_s + done.Caption);
  for (const TRecordCopy& copy : tree.Replaced) {
    FToSave.insert(copy.File.get());
    FImportedIDs.erase(copy.ID);
    if (const IntfPtr<IPelvor_DataDoc> doc = copy.File->DataDocByID(copy.ID)) {
      doc->SetData(copy.Data);
      doc->SetUserCaption(copy.UserCaption);
      doc->SetDataAreaID(copy.DataArea);
      doc->SetAlias(copy.Alias);
      doc->SetParentDataDocsID(copy.Parents);
      doc->SetChildDataDocsID(copy.Children);
      doc->SetDateCreate(copy.Created);
      doc->SetDateModify(copy.Modified);
    }
  }
}

// The built-in store's tables take the documents out in memory, to be saved
// once; another store's remove them one by one.
void TExchangeImport::TRun::TakeOut(
    const std::vector<std::pair<IntfPtr<IPelvor_DataFile>, QString>>& created) {
  std::map<IPelvor_DataFile*, std::vector<IPelvor_DataDoc*>> byFile;
  // Alive until all are out.
  std::vector<IntfPtr<IPelvor_DataDoc>> docs;
  for (const auto& [df, id] : created) {
    FImportedIDs.erase(id);
    FToSave.insert(df.get());
    if (IntfPtr<IPelvor_DataDoc> doc = df->DataDocByID(id)) {
      byFile[df.get()].push_back(doc.get());
      docs.push_back(std::move(doc));
    }
  }
  for (const auto& [df, fileDocs] : byFile) {
    if (auto* own = dynamic_cast<TPelvor_DataFile*>(df)) {
      own->TakeOutDataDocs(fileDocs);
      continue;
    }
    for (IPelvor_DataDoc* doc : fileDocs) {
      try {
        df->RemoveDataDoc(doc);
      } catch (const platform::Exception& error) {
        Report(error.Message(), true);
      }
    }
  }
}

void TExchangeImport::TRun::SaveTakenBack() {
  for (IPelvor_DataFile* df : FToSave)
    if (const QString error = PostError(*df); !error.isEmpty())
      Report(error, true);
  FToSave.clear();
}

void TExchangeImport::TRun::RemoveDocuments(const QStringList& ids) {
  for (const QString& id : ids) {
    FImportedIDs.erase(id);
    const IntfPtr<IPelvor_DataFile> df = FBuffer.GetDFByDocID(id);
    const IntfPtr<IPelvor_DataDoc> doc = df ? df->DataDocByID(id) : nullptr;
    if (!doc)
      continue;
    const QStringList children = doc->GetChildDataDocsID().split(u';', Qt::SkipEmptyParts);
    try {
      df->RemoveDataDoc(doc.get());
    } catch (const platform::Exception& error) {
      Report(error.Message(), true);
    }
    RemoveDocuments(children);
  }
}

TExchangeImport::TExchangeImport(IPelvor_DBManager& DBManager, const QString& UserID,
                                 bool ReplaceAllways, int32_t Total, const TProgressEvent& Progress,
                                 const TRaportEvent& Raport)
    : F(std::make_unique<TRun>(DBManager, UserID, ReplaceAllways, Total, Progress, Raport)) {}

TExchangeImport::~TExchangeImport() = default;

bool TExchangeImport::ImportTree(TDataFormRW& Form) {
  if (F->Stopped())
    return false;
  F->ImportTree(Form);
  // A form the store refuses is passed over; a failed save or a break ends
  // the file.
  return !F->Stopped();
}

void TExchangeImport::Report(const QString& Text, bool IsError) {
  F->Report(Text, IsError);
}

TExchangeImportResult TExchangeImport::Finish() {
  F->Commit();
  F->Report(u"Importowano %1 dokumentów"_s.arg(F->Imported()), false);
  return {!F->AnyFailed(), F->ImportedIDs()};
}

int32_t ExchangeFormCount(const TDataFormRW& Form) {
  int32_t count = 1;
  for (int32_t i = 0; i < Form.ChildFormCount(); ++i)
    count += ExchangeFormCount(*Form.GetChildForms(i));
  return count;
}

QString ExchangeFormDataText(const TDataFormRW& Form) {
  QString text;
  for (int32_t i = 0; i < Form.DataFieldCount(); ++i) {
    const TDataFormRW::TDataFieldRW& field = *Form.GetDataField(i);
    // A quote of the value is doubled, as the field's comma text has it.
    text += field.nrP + u"=\"V="_s + DataValue(field).replace(u'"', u"\"\""_s) + u"\"\r\n"_s;
  }
  return text;
}

TExchangeImportResult ImportDataFormsToStore(const std::vector<TDataFormReadWrite*>& Files,
                                             IPelvor_DBManager* DBManager, const QString& UserID,
                                             bool ReplaceAllways, const TProgressEvent& Progress,
                                             const TRaportEvent& Raport) {
  if (!DBManager)
    return {};
  int32_t total = 0;
  for (const TDataFormReadWrite* file : Files)
    for (int32_t i = 0; file && i < file->FormCount(); ++i)
      total += ExchangeFormCount(*file->GetForms(i));
  TExchangeImport run(*DBManager, UserID, ReplaceAllways, total, Progress, Raport);
  for (TDataFormReadWrite* file : Files)
    for (int32_t i = 0; file && i < file->FormCount(); ++i)
      if (!run.ImportTree(*file->GetForms(i)))
        break;
  return run.Finish();
}

}  // namespace blankor::store
