#include "store/exchange_import.h"

#include <algorithm>
#include <map>
#include <set>

#include <QDate>

#include "platform/exceptions.h"

namespace blankor::store {

using namespace Qt::StringLiterals;
using TValueType = TDataFormRW::TValueType;

namespace {

const QString kIndent = u"   "_s;
const QString kDateFormat = u"dd-MM-yyyy"_s;
const QString kTimeFormat = u"hh:mm:ss"_s;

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
  return value;
}

// The store's data files by form symbol, and its index.
class TDfBuffer {
 public:
  TDfBuffer(IPelvor_DBManager& DB, const QString& UserID)
      : FDBManager(DB), FUserID(UserID), FDfi(DB.GetDataFileIndex(UserID, u"*"_s)) {}

  IntfPtr<IPelvor_DataFile> GetDf(const QString& FormSymbol) {
    IntfPtr<IPelvor_DataFile>& df = FList[FormSymbol];
    if (!df)
      df = FDBManager.GetDataFile(FormSymbol, FUserID, u"*"_s);
    return df;
  }
  IntfPtr<IPelvor_DataFile> GetDFByDocID(const QString& ID) {
    const QString symbol = FDfi ? FDfi->GetFormSymbol(ID) : QString();
    return symbol.isEmpty() ? nullptr : GetDf(symbol);
  }

 private:
  IPelvor_DBManager& FDBManager;
  QString FUserID;
  std::map<QString, IntfPtr<IPelvor_DataFile>> FList;
  IntfPtr<IPelvor_DataFileIndex> FDfi;
};

bool Posted(IPelvor_DataFile& df) {
  try {
    return df.Post(true);
  } catch (const platform::Exception&) {
    return false;
  }
}

// A stored document as it was before the import replaced it.
struct TRecordCopy {
  IntfPtr<IPelvor_DataFile> File;
  QString ID;
  QString Data, UserCaption, DataArea, Alias, Parents, Children;
  platform::TDateTime Created = 0, Modified = 0;
};

class TImportRun {
 public:
  TImportRun(IPelvor_DBManager& DB, const QString& UserID, bool ReplaceAllways,
             const TProgressEvent& Progress, const TRaportEvent& Raport)
      : FBuffer(DB, UserID),
        FReplaceAllways(ReplaceAllways),
        FProgress(Progress),
        FRaport(Raport),
        FBegan(platform::DateTimeToDateTime(QDateTime::currentDateTime())) {}

  void CountForms(const TDataFormRW& form) {
    ++FTotal;
    for (int32_t i = 0; i < form.ChildFormCount(); ++i)
      CountForms(*form.GetChildForms(i));
  }
  // The tree of a top-level form: stored whole, or the store as before.
  bool ImportTree(TDataFormRW& form) {
    FCreated.clear();
    FReplaced.clear();
    FStaleChildren.clear();
    FTreeIDs.clear();
    FReplacingTree = false;
    QString id;
    const bool ok = ImportForm(form, nullptr, id);
    if (!ok || FBreak)
      RollBack();
    else
      for (const QString& id : FStaleChildren)
        if (!FTreeIDs.contains(id))
          RemoveDocuments({id});
    return ok;
  }
  bool Break() const { return FBreak; }
  void Report(const QString& text, bool error) {
    if (FRaport)
      FRaport(text, error);
  }
  // Skipped documents count as imported; a tree taken back does not.
  qsizetype Imported() const { return static_cast<qsizetype>(FImportedIDs.size()); }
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
  void RollBack();
  void RemoveDocuments(const QStringList& ids);

  TDfBuffer FBuffer;
  bool FReplaceAllways;
  const TProgressEvent& FProgress;
  const TRaportEvent& FRaport;
  platform::TDateTime FBegan;
  int32_t FTotal = 0;
  int32_t FPosition = 0;
  bool FBreak = false;
  QString FIndent;
  std::map<QString, int> FCaptionCounters;
  std::set<QString> FImportedIDs;
  // What the current tree did to the store, to undo when it fails.
  QStringList FCreated;
  std::vector<TRecordCopy> FReplaced;
  QStringList FStaleChildren;
  QStringList FTreeIDs;
  bool FReplacingTree = false;
};

void TImportRun::Fill(IPelvor_DataDoc& doc, const TDataFormRW& form, const TDataFormRW* parent,
                      const QString& caption) {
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

bool TImportRun::ImportForm(TDataFormRW& form, const TDataFormRW* parent, QString& storedID) {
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
    const IntfPtr<IPelvor_DataFile> df = FBuffer.GetDf(form.FormSymbol);
    if (!df) {
      Report(u"Błąd tworzenia formularza o symbolu %1."_s.arg(form.FormSymbol), true);
      ok = false;
    } else {
      doc = df->DataDocByID(form.ID);
      bool skipped = false;
      if (doc) {
        // The children of a replaced document come anew from the file.
        skipped = !FReplaceAllways && !FReplacingTree && doc->GetDateModify() >= form.CreationDate;
        FReplaced.push_back({df, doc->GetID(), doc->GetData(), doc->GetUserCaption(),
                             doc->GetDataAreaID(), doc->GetAlias(), doc->GetParentDataDocsID(),
                             doc->GetChildDataDocsID(), doc->GetDateCreate(),
                             doc->GetDateModify()});
        if (!parent && !skipped) {
          FReplacingTree = true;
          FStaleChildren << doc->GetChildDataDocsID().split(u';', Qt::SkipEmptyParts);
        }
      } else {
        doc = df->NewDataDoc(form.ID, form.FormSymbol);
        doc->SetDateCreate(form.CreationDate);
        doc->SetDateModify(form.CreationDate);
        FCreated << doc->GetID();
      }
      bool saveFailed = false;
      if (!skipped) {
        Fill(*doc, form, parent, caption);
        if (!Posted(*df)) {
          Report(FIndent + u"Wystąpił błąd zapisu dokumentu: \"%1\" (%2)"_s.arg(form.UserCaption,
                                                                                form.ID),
                 false);
          saveFailed = true;
        }
      }
      QStringList collected;
      for (int32_t i = 0; !saveFailed && ok && !FBreak && i < form.ChildFormCount(); ++i) {
        QString childID;
        // A child that cannot be stored fails its whole tree.
        ok = ImportForm(*form.GetChildForms(i), &form, childID);
        if (!childID.isEmpty())
          collected << childID;
      }
      if (ok && !FBreak) {
        // Only a changed list of children has to be saved.
        if (const QString children = collected.join(u';');
            !collected.isEmpty() && children != doc->GetChildDataDocsID()) {
          doc->SetChildDataDocsID(children);
          skipped = false;
        }
        if (skipped) {
          Report(
              FIndent + u"Pominięty import dokumentu ponieważ był już zapisany - \"%1\" (%2)"_s.arg(
                            doc->GetUserCaption(), doc->GetID()),
              false);
        } else {
          ok = Posted(*df);
        }
      }
    }
  }
  if (ok && doc) {
    FTreeIDs << doc->GetID();
    FImportedIDs.insert(doc->GetID());
    storedID = doc->GetID();
  }
  if (!FBreak || !ok)
    Progress(position, ok ? TProgressPositionStatus::pps_ok : TProgressPositionStatus::pps_err,
             FIndent + (ok ? u"OK! "_s : u"Błąd! "_s) + caption);
  if (!ok)
    Report(u"Błąd zapisu formularza %1 (%2)"_s.arg(doc ? doc->GetUserCaption() : caption,
                                                   doc ? doc->GetID() : form.ID),
           true);
  if (parent)
    FIndent.chop(kIndent.size());
  return ok;
}

void TImportRun::RollBack() {
  for (const QString& id : FCreated)
    FImportedIDs.erase(id);
  RemoveDocuments(FCreated);
  for (const TRecordCopy& copy : FReplaced) {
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
      Posted(*copy.File);
    }
  }
}

void TImportRun::RemoveDocuments(const QStringList& ids) {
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

}  // namespace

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
  TExchangeImportResult result;
  if (!DBManager)
    return result;
  result.AllWentWell = true;
  TImportRun run(*DBManager, UserID, ReplaceAllways, Progress, Raport);
  for (const TDataFormReadWrite* file : Files)
    for (int32_t i = 0; file && i < file->FormCount(); ++i)
      run.CountForms(*file->GetForms(i));
  for (TDataFormReadWrite* file : Files)
    for (int32_t i = 0; file && i < file->FormCount(); ++i)
      if (!run.ImportTree(*file->GetForms(i)) || run.Break()) {
        result.AllWentWell = false;
        break;
      }
  run.Report(u"Importowano %1 dokumentów"_s.arg(run.Imported()), false);
  result.ImportedIDs = run.ImportedIDs();
  return result;
}

}  // namespace blankor::store
