/*
 * Drives one import from start to closing report. Run creates the import object, hands each
 * taxpayer to ImportTaxpayer, which goes year by year through ImportYear, and gathers the set
 * members left over in FQueue; ImportQueued then works these off in groups. The one FImport object
 * is shared by all steps, so its path, year, taxpayer and data area have to be set before each
 * ImportData call. FBreak refers to the caller's flag and is tested between taxpayers, years and
 * groups.
 */
#include "shell/old_import/old_import_run.h"

#include <QDateTime>
#include <QFileInfo>

#include "store/old_xjq_data.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;

namespace {

// One ImportData call takes a single source year and taxpayer, a single target and a single set
// year, so records that differ in any of these need separate calls. The ID is left out because it
// is what varies within a group.
bool SameGroup(const store::TRDoImportu& a, const store::TRDoImportu& b) {
  return a.Year == b.Year && a.PodatnikIndex == b.PodatnikIndex && a.ToDataArea == b.ToDataArea &&
         a.ToYear == b.ToYear && a.ToPodatnikIndex == b.ToPodatnikIndex;
}

int32_t FindTaxpayer(const TListaKontekstow& Taxpayers, int32_t Number) {
  for (int32_t i = 0; i < Taxpayers.Count(); ++i)
    if (TListaKontekstow::GetPodatnikIndex(Taxpayers.GetDataArea(i)) == Number)
      return i;
  return -1;
}

}  // namespace

// Mode im_None yields no message although nothing can run; Run tests for that mode itself. With
// neither taxpayer nor context chosen, both messages come back, one per line.
QString OldImportChoiceError(const TOldImportChoice& Choice, const TListaKontekstow& Contexts) {
  switch (Choice.Mode) {
    case TImportMode::im_None:
      return {};
    case TImportMode::im_ToImportedPodmiotow:
      return Contexts.CheckedCount() > 0 ? QString() : u"Nie zaznaczono żadnej pozycji."_s;
    case TImportMode::im_ToAnyPodmiot: {
      QStringList missing;
      if (Choice.Taxpayer < 0)
        missing.append(u"Nie wybrano podatnika."_s);
      if (Choice.Context < 0)
        missing.append(u"Nie wybrano kontekstu."_s);
      return missing.join(u'\n');
    }
  }
  return {};
}

TOldImportRun::TOldImportRun(const TOldImportChoice& Choice, const TListaPodatnikwTarnex& Taxpayers,
                             const TListaKontekstow& Contexts, TOldImportServices Services,
                             bool& Break)
    : FChoice(Choice),
      FTaxpayers(Taxpayers),
      FContexts(Contexts),
      FServices(std::move(Services)),
      FBreak(Break) {
  // The single-taxpayer data is recognised by its ROK2000 folder, so the year range shrinks to
  // 2000 whatever was chosen, and Years() becomes 1.
  if (FChoice.SingleTaxpayerOnly)
    FChoice.YearFrom = FChoice.YearTo = 2000;
}

// Goes through FImport, so it can be called only after Run has created the import; the same holds
// for Message.
void TOldImportRun::Error(const QString& Text) {
  FImport->AddErr(Text);
}

void TOldImportRun::Message(const QString& Text) {
  FImport->AddMessage(Text);
}

void TOldImportRun::Step(int32_t By) {
  FPosition += By;
  if (FServices.Progress)
    FServices.Progress(FMaximum, FPosition);
}

void TOldImportRun::Run() {
  // Leaves before the import exists, so a refused choice produces no report lines at all, not even
  // the closing ones.
  if (FChoice.Mode == TImportMode::im_None || !OldImportChoiceError(FChoice, FContexts).isEmpty())
    return;
  FImport = FServices.NewImport();
  FImport->OnAddMessage = [this](TImportYearFromOldXJQ*, const QString& Text, int32_t) {
    FServices.Report(Text);
  };
  FImport->OnImportProgress = [this](TImportYearFromOldXJQ*, int32_t DocumentsMax, bool& Break,
                                     int32_t FormPosition, int32_t FormsMax,
                                     int32_t DocumentPosition) {
    if (FServices.DocumentProgress)
      FServices.DocumentProgress(DocumentsMax, DocumentPosition, FormsMax, FormPosition);
    // Carries a break set by the caller, possibly during the progress call just above, into the
    // import under way; ImportYear and ImportGroup bring the import's own break back.
    Break = FBreak;
  };
  const bool anyContext = FChoice.Mode == TImportMode::im_ToAnyPodmiot;
  // One step per taxpayer and year: three checked contexts with 2004 to 2006 make 3 * 3 = 9.
  FMaximum = (anyContext ? 1 : FContexts.CheckedCount()) * Years();
  Step(0);
  if (anyContext) {
    const QString caption = FTaxpayers.GetCaption(FChoice.Taxpayer);
    const QString context = FContexts.GetCaption(FChoice.Context);
    ImportTaxpayer(caption, FTaxpayers.GetDataArea(FChoice.Taxpayer),
                   FContexts.GetDataArea(FChoice.Context), context);
  } else {
    Message(u"Import do skojarzonych kontekstów od %1 do %2 r. (%3)"_s.arg(
        QString::number(FChoice.YearFrom), QString::number(FChoice.YearTo),
        QDateTime::currentDateTime().toString(u"yyyy-MM-dd hh:mm:ss"_s)));
    // A context's data area also serves as the folder name in the old data, so the same value goes
    // in as source and as target.
    for (int32_t i = 0; i < FContexts.Count() && !FBreak; ++i)
      if (FContexts.GetChecked(i))
        ImportTaxpayer(FContexts.GetCaption(i), FContexts.GetDataArea(i), FContexts.GetDataArea(i),
                       FContexts.GetCaption(i));
  }
  // Members that a later year or taxpayer of this run has brought in are taken out first, so the
  // question comes up only for those still outstanding.
  FQueue.Remove(FImported.AsStrings());
  if (!FBreak && FQueue.Count() > 0 && FServices.AskForQueued && FServices.AskForQueued())
    ImportQueued();

  const QString stars(108, u'*');
  FServices.Report(stars);
  if (FImport->ErrorCount() == 0) {
    FServices.Report(FBreak ? u"Import został przerwany przez użytkownika:"_s
                            : u"Import zakończony."_s);
  } else {
    FServices.Report(FBreak ? u"Import został przerwany przez użytkownika. Do tej pory "
                              u"wystąpiły błędy:"_s
                            : u"Import zakończony. Wystąpiły błędy:"_s);
    // The errors are copied only here, so Errors() stays empty until the run closes.
    for (int32_t i = 0; i < FImport->ErrorCount(); ++i) {
      FErrors.append(FImport->Error(i));
      FServices.Report(u"* "_s + FImport->Error(i));
    }
  }
  FServices.Report(stars);
}

void TOldImportRun::ImportTaxpayer(const QString& Caption, const QString& Folder,
                                   const QString& DataArea, const QString& ContextCaption) {
  const QString path = store::OldDataPath(FChoice.Dir, Folder);
  if (path.isEmpty() || !QFileInfo(path).isDir()) {
    Error(u"Brak katalogu \"%1\" podatnika \"%2\""_s.arg(FChoice.Dir + Folder, Caption));
    // Skipped years still count as done, otherwise the bar would stop short of FMaximum.
    Step(Years());
    return;
  }
  if (FServices.Permission(DataArea) < TKartotekaUserPermission::kup_Create) {
    Error(u"Użytkownik nie ma uprawnień do tworzenia dokumentów dla: %1"_s.arg(ContextCaption));
    Step(Years());
    return;
  }
  if (FChoice.Mode == TImportMode::im_ToAnyPodmiot)
    Message(u"Import z podatnika \"%1\" do kontekstu \"%2\"."_s.arg(Caption, ContextCaption));
  else
    Message(u"Import do kontekstu \"%1\"."_s.arg(ContextCaption));
  FImport->PodatnikOpis = Caption;
  FImport->PodatnikIndex = TListaKontekstow::GetPodatnikIndex(Folder);
  FImport->OldXJQDataBasePath = path;
  FImport->DataArea = DataArea;
  for (uint16_t year = FChoice.YearFrom; year <= FChoice.YearTo && !FBreak; ++year) {
    ImportYear(year, Caption);
    Step(1);
  }
}

// Relies on ImportTaxpayer having set the path and the target. A missing year folder is recorded
// as an error and the loop goes on with the next year.
void TOldImportRun::ImportYear(uint16_t Year, const QString& Caption) {
  FImport->OldYear = Year;
  const QString folder =
      store::OldDataPath(FImport->OldXJQDataBasePath, u"ROK"_s + QString::number(Year));
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
    Error(u"W katalogu %1 brak danych z roku \"%2\" podatnika \"%3\""_s.arg(
        FImport->OldXJQDataBasePath, QString::number(Year), Caption));
    return;
  }
  Message(FChoice.SingleTaxpayerOnly ? u"Import danych Blankor Ex"_s
                                     : u"Import roku %1."_s.arg(QString::number(Year)));
  FImport->RaportLevelInc();
  FImport->ImportData(FChoice.ReplaceData);
  FImport->RaportLevelDec();
  // Keeps a break that the caller has already set even when the import did not end on one. The
  // queue and the list of imported documents are taken over after a break too.
  FBreak = FBreak || FImport->Broken();
  FQueue.Append(FImport->DoImportu);
  FImported.Append(FImport->Importowane);
}

void TOldImportRun::ImportQueued() {
  // The bar starts afresh and now counts records: groups of 3 and 2 move it to 3 and then 5 of 5.
  FMaximum = FQueue.Count();
  FPosition = 0;
  Step(0);
  Message(u"Import dodatkowych formularzy brakujących w zestawach."_s);
  // Every record of a group leaves the queue, whatever becomes of the group.
  while (!FBreak) {
    const store::TRDoImportu* first = FQueue.First();
    if (!first)
      break;
    // A copy, because the record it comes from is deleted from the queue while the others are
    // still being compared with it.
    const store::TRDoImportu key = *first;
    std::vector<store::TRDoImportu> group;
    for (store::TRDoImportu* record = FQueue.First(); record; record = FQueue.Next())
      if (SameGroup(*record, key)) {
        group.push_back(*record);
        FQueue.Delete();
      }
    ImportGroup(group);
    Step(static_cast<int32_t>(group.size()));
  }
}

// The group must not be empty, since its first record supplies the values common to all.
// ImportQueued ensures this, as the record that gives the key matches itself.
void TOldImportRun::ImportGroup(const std::vector<store::TRDoImportu>& Group) {
  const store::TRDoImportu& first = Group.front();
  const int32_t context = FContexts.FindByDataArea(first.ToDataArea);
  const QString contextCaption = context >= 0 ? FContexts.GetCaption(context) : first.ToDataArea;
  if (FServices.Permission(first.ToDataArea) < TKartotekaUserPermission::kup_Create) {
    Error(u"Użytkownik nie ma uprawnień do tworzenia dokumentów dla: %1"_s.arg(contextCaption));
    return;
  }
  const int32_t taxpayer = FindTaxpayer(FTaxpayers, first.PodatnikIndex);
  const QString folder =
      taxpayer >= 0 ? store::OldDataPath(FChoice.Dir, FTaxpayers.GetDataArea(taxpayer)) : QString();
  if (folder.isEmpty()) {
    // The area is rebuilt from the number, padded to four digits: 12 becomes "DANE0012".
    Error(u"Nie znaleziono danych %1 z roku %2 z obszaru %3."_s.arg(
        first.ID, QString::number(first.Year),
        u"DANE"_s + QString::number(first.PodatnikIndex).rightJustified(4, u'0')));
    return;
  }
  const QString caption = FTaxpayers.GetCaption(taxpayer);
  FImport->PodatnikOpis = caption;
  FImport->OldXJQDataBasePath = folder;
  FImport->PodatnikIndex = first.PodatnikIndex;
  FImport->DataArea = first.ToDataArea;
  FImport->OldYear = first.Year;
  Message(u"Import z podatnika \"%1\" z roku %2 do kontekstu \"%3\"."_s.arg(
      caption, QString::number(first.Year), contextCaption));
  const QString year = store::OldDataPath(folder, u"ROK"_s + QString::number(first.Year));
  if (year.isEmpty() || !QFileInfo(year).isDir()) {
    Error(u"W katalogu %1 brak danych z roku \"%2\" podatnika \"%3\""_s.arg(
        folder, QString::number(first.Year), caption));
    return;
  }
  // The sets lie with the taxpayer that refers to these documents, who may differ from the one
  // that holds them; when that taxpayer is not listed, the source folder is used.
  const int32_t referring = FindTaxpayer(FTaxpayers, first.ToPodatnikIndex);
  const QString setFolder =
      referring >= 0 ? store::OldDataPath(FChoice.Dir, FTaxpayers.GetDataArea(referring)) : folder;
  QStringList ids;
  for (const store::TRDoImportu& record : Group)
    ids.append(record.ID);
  FImport->RaportLevelInc();
  // Two years are in play: with Year 2004 and ToYear 2005 the documents come from 2004 and their
  // sets from 2005.
  FImport->ImportData(FChoice.ReplaceData, setFolder, ids, first.ToYear);
  FImport->RaportLevelDec();
  FBreak = FBreak || FImport->Broken();
}

}  // namespace blankor::shell
