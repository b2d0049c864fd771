/*
 * Copies one store into another in a single pass run by TStoreCopy. The shared dictionary and the
 * listed users' settings and dictionaries go first; after them the walk goes down from users to
 * data areas, form symbols and single documents. Progress counters live in the object and grow
 * over the whole run. The break flag goes to the progress receiver with each report and is checked
 * on the way back up, so that once set it ends the document walk. A failed save ends only its own
 * table: the run goes on and returns false at its end.
 */
#include "store/store_copy.h"

#include <QSet>

#include "core/ui/progress_window.h"
#include "platform/exceptions.h"
#include "platform/wide_text.h"

namespace blankor::store {
namespace {

using namespace Qt::StringLiterals;

// The store's reason when the save failed; empty when it did not.
QString PostError(IPelvor_DataFile& File) {
  // Post can fail by returning false or by throwing platform::Exception; both become a text here,
  // so that callers need only test for an empty string. Exceptions of other types pass through.
  try {
    return File.Post(true) ? QString()
                           : u"Nie udało się zapisać pliku danych \"%1\"."_s.arg(File.GetID());
  } catch (const platform::Exception& error) {
    return error.Message();
  }
}

IntfPtr<IStoreCopyTally> TallyOf(core::IKemoLIBProgress* Progress) {
  void* found = nullptr;
  if (Progress == nullptr || Progress->QueryInterface(IStoreCopyTally::IID, &found) != S_OK ||
      found == nullptr)
    return {};
  IntfPtr<IStoreCopyTally> tally(static_cast<IStoreCopyTally*>(found));
  // QueryInterface hands out a reference already counted, and the smart pointer holds its own, so
  // the extra one is given back. Releasing before the wrap could destroy the object first.
  tally->_Release();
  return tally;
}

// State of one run. It holds plain references to both stores and a bare progress pointer, so the
// caller keeps all three alive until Run returns. The counters are never reset, so each copy needs
// a new object.
class TStoreCopy {
 public:
  TStoreCopy(IPelvor_DBManager& Destination, IPelvor_DBManager& Source,
             core::IKemoLIBProgress* Progress)
      : FDest(Destination), FSource(Source), FProgress(Progress), FTally(TallyOf(Progress)) {}

  bool Run() {
    CopyDictionary({}, {});
    QStringList users;
    // No progress is reported in this loop, so no break can come here: by the time documents are
    // copied, the settings of all listed users have been dealt with.
    for (int32_t i = 0; i < FSource.UserIDCount(); ++i) {
      const QString user = FSource.GetUserID(i);
      users.append(user);
      CopyUserProfile(user);
      CopyDictionary(user, {});
    }
    // Documents kept under the empty user are walked even when the source does not list that ID.
    // The test keeps them from being walked twice, as a null and an empty QString compare equal.
    if (!users.contains(QString()))
      users.prepend(QString());
    for (const QString& user : users)
      if (!CopyUser(user))
        return false;
    // Reaching the end is not enough for true: one failed save anywhere before has cleared this.
    return FAllSaved;
  }

 private:
  void Tell(const QString& Errors = {}) {
    if (FProgress)
      FProgress->OnProgress(0, FTotal, FHandled, 0, FContexts >= 2 ? FContexts : 0,
                            FContexts >= 2 ? FContextIndex : 0, FBreak, Errors);
  }

  void CopyDictionary(const QString& User, const QString& DataArea) {
    // Run asks for a user's dictionary with an empty area, and CopyContext asks for the same pair
    // again when it walks that area; the set of copied names makes the second call a no-op.
    const IntfPtr<IPelvor_DictionaryFile> source = FSource.GetDictionaryFile(User, DataArea);
    const IntfPtr<IPelvor_DictionaryFile> dest = FDest.GetDictionaryFile(User, DataArea);
    if (!source || !dest)
      return;
    // The key comes from the dictionary found, not from the arguments, so two requests answered
    // with the same dictionary count as one.
    const QString name = source->GetUserID() + u'_' + source->GetDataAreaID();
    if (FCopiedDictionaries.contains(name))
      return;
    for (int32_t i = 0; i < source->DictionaryCount(); ++i) {
      const QString symbol = source->GetDictionarySymbol(i);
      bool wordsSeparate = false;
      dest->AddStrings(symbol, source->GetStrings(symbol, wordsSeparate));
    }
    FCopiedDictionaries.insert(name);
  }

  void CopyUserProfile(const QString& User) {
    // Each setting is carried over by hand through the interface; one added to the profile later
    // is not copied until it gets a line here.
    const IntfPtr<IPelvor_UserProfile> s = FSource.GetUserProfile(User);
    const IntfPtr<IPelvor_UserProfile> d = FDest.GetUserProfile(User);
    if (!s || !d)
      return;
    d->SetDictionaryAutoHint(s->GetDictionaryAutoHint());
    d->SetDictionaryNoSaveWord(s->GetDictionaryNoSaveWord());
    d->SetDictionarySaveMinLengthWord(s->GetDictionarySaveMinLengthWord());
    d->SetShowFieldInfoPanel(s->GetShowFieldInfoPanel());
    d->SetUseThousandSeparatorInEditing(s->GetUseThousandSeparatorInEditing());
    d->SetCurrencySeparatorsForEditingSource(s->GetCurrencySeparatorsForEditingSource());
    d->SetDateSeparatorAndFormatForEditingSource(s->GetDateSeparatorAndFormatForEditingSource());
    d->SetUpperCaseOutputText(s->GetUpperCaseOutputText());
    d->SetFontName(s->GetFontName());
    d->SetFontColor(s->GetFontColor());
    d->SetFontStyles(s->GetFontStyles());
    d->SetDownloadFormulList(s->GetDownloadFormulList());
    d->SetDownloadFormulListNotAsk(s->GetDownloadFormulListNotAsk());
    d->SetDownloadNews(s->GetDownloadNews());
    d->SetDownloadServiceNews(s->GetDownloadServiceNews());
    d->SetDownloadNewsNotAsk(s->GetDownloadNewsNotAsk());
    d->SetDownloadFormMissing(s->GetDownloadFormMissing());
    d->SetDownloadCurrentVersionForm(s->GetDownloadCurrentVersionForm());
    d->SetUpdateFormsOffLine(s->GetUpdateFormsOffLine());
    d->SetAlwaysNullVisibleInCurrencyResult(s->GetAlwaysNullVisibleInCurrencyResult());
    d->SetAlwaysNullVisibleInNumbersResult(s->GetAlwaysNullVisibleInNumbersResult());
    // The lists travel as text into the destination's own list objects, so the two profiles never
    // share one.
    d->GetHistoryOpenedForms()->SetAsString(s->GetHistoryOpenedForms()->GetAsString());
    d->GetHistoryOpenedData()->SetAsString(s->GetHistoryOpenedData()->GetAsString());
    d->SetSendEDeklaracje_OnlySign(s->GetSendEDeklaracje_OnlySign());
    d->SetSendEDeklaracje_OpenWizard(s->GetSendEDeklaracje_OpenWizard());
    d->HiddenInfoIDs()->SetAsString(s->HiddenInfoIDs()->GetAsString());
    // In TPelvor_UserProfile the setters above change memory only; this is what writes them out.
    d->Flush();
  }

  // False on a break.
  bool CopyUser(const QString& User) {
    QStringList contexts;
    for (int32_t i = 0; i < FSource.DataAreaIDCount(User); ++i)
      contexts.append(FSource.GetDataAreaID(User, i));
    // The empty area stands first and is walked even if the source does not list it.
    if (!contexts.contains(QString()))
      contexts.prepend(QString());
    FContexts = static_cast<int32_t>(contexts.size());
    FContextIndex = 0;
    // Announces the number of areas before the first is walked. A user with only the empty area is
    // reported with zero areas, here by silence and in Tell by the test for two.
    if (FContexts >= 2 && FProgress)
      FProgress->OnProgress(0, 0, 0, 0, FContexts, 0, FBreak, {});
    for (const QString& context : contexts) {
      if (!CopyContext(User, context))
        return false;
      ++FContextIndex;
      if (FContexts >= 2)
        Tell();
    }
    // The report after the last area can still ask for a break, which a plain true would lose.
    return !FBreak;
  }

  bool CopyContext(const QString& User, const QString& DataArea) {
    // Two passes follow: the first adds up the documents of all tables, the second copies them.
    // Tables of 300 and 1200 documents raise the total by 1500 before the first is handled, yet
    // the total still grows with each new area.
    CopyDictionary(User, DataArea);
    const IntfPtr<IPelvor_DataFileIndex> index = FSource.GetDataFileIndex(User, DataArea);
    // Without an index the list stays null, the loop below does not run, and the area counts as
    // copied with no tables.
    const IntfPtr<IStringList> list = index ? index->GetAllFormSymbols() : nullptr;
    QStringList symbols;
    for (int32_t i = 0; list && i < list->Count(); ++i)
      symbols.append(platform::TakeBSTR(list->GetStrings(i)));
    for (const QString& symbol : symbols) {
      FTotal += FSource.GetDataFile(symbol, User, DataArea)->DataDocCount();
      Tell();
      if (FBreak)
        return false;
    }
    for (const QString& symbol : symbols)
      if (!CopyDataFile(symbol, User, DataArea))
        return false;
    return true;
  }

  // A failed save of a block ends the table's copy: the file holds what
  // the table had before the block. The destination's damage is told of a
  // table the copy saved; one it did not touch is not read through for it.
  bool CopyDataFile(const QString& Symbol, const QString& User, const QString& DataArea) {
    const IntfPtr<IPelvor_DataFile> source = FSource.GetDataFile(Symbol, User, DataArea);
    const IntfPtr<IPelvor_DataFile> dest = FDest.GetDataFile(Symbol, User, DataArea);
    const int32_t count = source->DataDocCount();
    int32_t handled = 0;
    int32_t unsaved = 0;
    // Kept apart from the unsaved count, which returns to zero after each save, so that the errors
    // are still asked for at the end.
    bool touched = false;
    QString saveError;
    while (handled < count && saveError.isEmpty()) {
      const IntfPtr<IPelvor_DataDoc> doc = source->GetDataDocs(handled);
      // A missing document or one without an ID is passed over, but still counted as handled, so
      // that progress can reach the total.
      if (doc && !doc->GetID().isEmpty() && CopyDocument(*doc, *dest, Symbol)) {
        ++unsaved;
        touched = true;
      }
      ++handled;
      ++FHandled;
      Tell();
      if (FBreak)
        break;
      // With 2500 documents copied, saves come after 1000 and 2000, and the call after the loop
      // saves the last 500.
      if (unsaved == kCopiedDocumentsPerSave) {
        saveError = SaveCopied(*dest, unsaved, false);
        Tell();
        if (FBreak)
          break;
      }
    }
    // Also reached after a break, so that the documents copied until then are saved: stopped at
    // 1700 of 2500, it saves the last 700 but does not count the table as done. With exactly 2000
    // copied nothing is left to save, and the call only counts the table.
    if (saveError.isEmpty())
      saveError = SaveCopied(*dest, unsaved, handled == count);
    QStringList errors{touched ? dest->GetErrors() : QString(), saveError};
    errors.removeAll(QString());
    Tell(errors.join(u"\r\n"_s));
    if (FBreak)
      return false;
    Tell();
    return !FBreak;
  }

  // Saves the documents copied into `File` since its last save; a table
  // that took none since stays as it is, so that passing over a large
  // table's documents costs no save of it. The store's reason when the save
  // failed.
  QString SaveCopied(IPelvor_DataFile& File, int32_t& Unsaved, bool TableDone) {
    QString error;
    if (Unsaved > 0) {
      // Import mode covers only this one save. PostError turns a platform::Exception into text, so
      // the mode is switched off after such a failure too.
      File.SetImportMode(true);
      error = PostError(File);
      File.SetImportMode(false);
    }
    // Once false it stays false, whatever later tables do.
    FAllSaved = error.isEmpty() && FAllSaved;
    if (error.isEmpty()) {
      FSavedDocuments += Unsaved;
      // A finished table counts even when all its documents were passed over and nothing was
      // saved.
      FSavedTables += TableDone ? 1 : 0;
    }
    // Cleared after a failure too; those documents never enter the tally.
    Unsaved = 0;
    if (FTally)
      FTally->OnSavedWhole(FSavedDocuments, FSavedTables);
    return error;
  }

  // True when the document was copied, false when passed over.
  static bool CopyDocument(IPelvor_DataDoc& s, IPelvor_DataFile& DestFile, const QString& Symbol) {
    IntfPtr<IPelvor_DataDoc> d = DestFile.DataDocByID(s.GetID());
    // Equal dates pass over: only a destination copy strictly older than the source is
    // overwritten.
    if (d && d->GetDateModify() >= s.GetDateModify())
      return false;
    // The new document takes the source's ID, by which the next copy will look it up.
    if (!d)
      d = DestFile.NewDataDoc(s.GetID(), Symbol);
    d->SetAlwaysNullVisibleInCurrencyResult(s.GetAlwaysNullVisibleInCurrencyResult());
    d->SetAlwaysNullVisibleInNumbersResult(s.GetAlwaysNullVisibleInNumbersResult());
    d->SetData(s.GetData());
    d->SetAlias(s.GetAlias());
    d->SetDataAreaID(s.GetDataAreaID());
    d->SetDateFormat(s.GetDateFormat());
    d->SetDateSeparator(s.GetDateSeparator());
    d->SetDecimalSeparator(s.GetDecimalSeparator());
    d->SetFontColor(s.GetFontColor());
    d->SetFontName(s.GetFontName());
    d->SetFontStyles(s.GetFontStyles());
    d->SetNotes(s.GetNotes());
    d->SetParentDataDocsID(s.GetParentDataDocsID());
    d->SetChildDataDocsID(s.GetChildDataDocsID());
    d->SetTerminatesAmountWithoutDecimal(s.GetTerminatesAmountWithoutDecimal());
    d->SetThousandSeparator(s.GetThousandSeparator());
    d->SetUpperCaseOutputText(s.GetUpperCaseOutputText());
    d->SetUseThousandSeparator(s.GetUseThousandSeparator());
    d->SetUserCaption(s.GetUserCaption());
    d->SetDateCreate(s.GetDateCreate());
    // With the source's date carried over, repeating the copy finds equal dates and passes the
    // unchanged document over.
    d->SetDateModify(s.GetDateModify());
    d->HiddenInfoIDs()->SetAsString(s.HiddenInfoIDs()->GetAsString());
    // Adds or replaces the named extra values; the loop removes none that only the destination
    // has.
    for (int32_t i = 0; i < s.DataExCount(); ++i) {
      const QString name = s.GetDataExName(i);
      d->SetDataEx(name, s.GetDataEx(name));
    }
    return true;
  }

  IPelvor_DBManager& FDest;
  IPelvor_DBManager& FSource;
  core::IKemoLIBProgress* FProgress;
  IntfPtr<IStoreCopyTally> FTally;
  // User and area IDs joined by an underscore, as CopyDictionary builds them.
  QSet<QString> FCopiedDictionaries;
  int32_t FTotal = 0;
  int32_t FHandled = 0;
  // This and the index below belong to the user being walked; CopyUser sets them anew.
  int32_t FContexts = 0;
  int32_t FContextIndex = 0;
  // Nothing in this class assigns it; it changes only through the progress receiver.
  bool FBreak = false;
  bool FAllSaved = true;
  int32_t FSavedDocuments = 0;
  int32_t FSavedTables = 0;
};

}  // namespace

bool CopyStore(IPelvor_DBManager& Destination, IPelvor_DBManager& Source,
               core::IKemoLIBProgress* Progress) {
  return TStoreCopy(Destination, Source, Progress).Run();
}

}  // namespace blankor::store
