/*
 * Moves sheet placements and page choices between a pages setup in memory and the per-form texts
 * of the data-transfer store. Loading and saving walk the documents, build a key from profile,
 * mode and form symbol, and collect the document's sheets; a sheet's place in that collection,
 * counted from 1, names its line in the text. Loading re-bases the positions and marks the sheet
 * loaded and unmodified, and saving relies on the modified mark to find what changed. The chosen
 * pages live on the form definition, not in the setup.
 */
#include "print/profiles/print_setups.h"

#include <algorithm>

#include <QSet>

#include "formdef/figures/figure_definition.h"
#include "formdef/forms/formul_data.h"
#include "formdef/forms/formul_definition.h"

namespace blankor::print {

using formdef::TGorv2FormulData;
using formdef::TGorv2FormulDefinition;
using formdef::TGorv2PageDefinition;

namespace {

const QString kPagesToPrintKey = QStringLiteral("PTP");

int32_t SheetCount(TGorv2FormulDefinition& Definition, bool DualPagesMode) {
  return DualPagesMode ? Definition.DualPagesCount() : Definition.DefaultPageCount();
}

// The document's sheets in Setup, in order, no more than its form has.
QList<qsizetype> DocumentSheets(const TPagesSetup& Setup, TGorv2FormulData& Document,
                                TGorv2FormulDefinition& Definition, bool DualPagesMode) {
  // Both the data ID and the form symbol must match. Loading and saving number the text's lines by
  // position in this list, so its order must mean the same to both.
  QList<qsizetype> sheets;
  const int32_t count = SheetCount(Definition, DualPagesMode);
  const QString id = Document.DataID();
  for (qsizetype i = 0; i < Setup.Count() && sheets.size() < count; ++i)
    if (Setup.GetFormulDataID(i) == id && Setup.GetFormulDefSymbol(i) == Definition.Symbol())
      sheets.append(i);
  return sheets;
}

TPoint TopLeft(const core::TRect& Rect) {
  return {Rect.Left, Rect.Top};
}

// The page's default place for the mode, relative to the first half for a
// later half of a sheet whose first half is empty.
TPoint DefaultPosition(const TGorv2PageDefinition& Page, qsizetype SmallPage, bool DualPagesMode,
                       bool FirstHalfDefined) {
  if (!DualPagesMode)
    return TopLeft(Page.DefaultPrintMargins());
  // With the two-page corner at (150, 10) and the single-page corner at (5, 10), a second half
  // starts at (150, 10) beside a defined first half and at (145, 0) beside an empty one.
  const TPoint dual = TopLeft(Page.DefaultPrintMarginsForDualMode());
  if (SmallPage > 0 && !FirstHalfDefined)
    return dual - TopLeft(Page.DefaultPrintMargins());
  return dual;
}

// The printed place (position + correction) stays; the position becomes
// the definition's default and the correction takes up the difference.
void Rebase(TPagesSetup& Setup, qsizetype Sheet, TGorv2FormulDefinition& Definition,
            bool DualPagesMode) {
  const bool firstHalfDefined = Definition.PageDefByID(Setup.GetPageDefID(Sheet, 0)) != nullptr;
  for (qsizetype p = 0; p < Setup.PageCount(Sheet); ++p) {
    // An empty half, or a page the definition does not know, has no default to move to and keeps
    // its stored numbers.
    const int32_t id = Setup.GetPageDefID(Sheet, p);
    const TGorv2PageDefinition* page = id != 0 ? Definition.PageDefByID(id) : nullptr;
    if (page == nullptr)
      continue;
    // A stored position (10, 20) with correction (5, 0) prints at (15, 20). If the default is now
    // (12, 20), the correction becomes (3, 0) and the sum is unchanged. The sum must be taken
    // before SetPagePos overwrites one part of it.
    const TPoint place = Setup.GetPagePos(Sheet, p) + Setup.GetPagePosCorrect(Sheet, p);
    const TPoint position = DefaultPosition(*page, p, DualPagesMode, firstHalfDefined);
    Setup.SetPagePos(Sheet, p, position);
    Setup.SetPagePosCorrect(Sheet, p, place - position);
  }
}

QString DamagedSetupMessage(const TGorv2FormulDefinition& Definition, const QString& Detail) {
  return QStringLiteral("Formularz %1: pominięto uszkodzone zapisane ustawienia wydruku. %2")
      .arg(Definition.Symbol(), Detail);
}

void ReadStoredSetup(TPagesSetup& Setup, const QList<qsizetype>& Sheets,
                     TGorv2FormulDefinition& Definition, const QByteArray& Text, bool DualPagesMode,
                     QStringList& Problems) {
  const platform::TStringList lines = HexTextToLines(Text);
  const QString pages = lines.Values(kPagesToPrintKey);
  // Both copies get the stored text, the same state SavePrintSetups leaves after storing.
  Definition.SetPagesToPrint(DualPagesMode, pages);
  Definition.SetPagesToPrintOld(DualPagesMode, pages);
  for (qsizetype n = 0; n < Sheets.size(); ++n) {
    const qsizetype sheet = Sheets[n];
    TRLargePages* data = Setup.GetLargePage(sheet);
    if (data->IsDataLoaded)
      continue;
    QString error;
    // A refused sheet stays unloaded with its settings untouched, and the remaining sheets are
    // still read.
    if (!Setup.SetPagesSetupData(sheet, lines.Values(QString::number(n + 1)), &error)) {
      Problems.append(DamagedSetupMessage(Definition, error));
      continue;
    }
    Rebase(Setup, sheet, Definition, DualPagesMode);
    data->IsDataLoaded = true;
    // SetPagesSetupData has already cleared this mark, but Rebase changed the positions after
    // that. Without the second clearing a mere load could pass for a change and be stored.
    data->ClearLastModified();
  }
}

}  // namespace

// The mode is part of the key, so a form keeps separate placements for the two modes: profile P1
// and form ABC give P1#ABC and P1#DM#ABC.
QString PrintSetupKey(const QString& ProfileID, const QString& FormSymbol, bool DualPagesMode) {
  return ProfileID + (DualPagesMode ? QStringLiteral("#DM#") : QStringLiteral("#")) + FormSymbol;
}

QStringList LoadPrintSetups(TPagesSetup& Setup, const TPrintSetupsRun& Run, bool NoDataLoad) {
  QStringList problems;
  QSet<QString> done;
  for (qsizetype i = 0; i < Run.Formuls.FormulDataCount(); ++i) {
    TGorv2FormulData* document = Run.Formuls.GetFormulData(i);
    TGorv2FormulDefinition* definition = document->FormulDefinition();
    if (definition == nullptr)
      continue;
    const QString key = PrintSetupKey(Run.ProfileID, definition->Symbol(), Run.DualPagesMode);
    const QList<qsizetype> sheets =
        DocumentSheets(Setup, *document, *definition, Run.DualPagesMode);
    // all_of is true for an empty list, so a document without sheets in Setup causes no read.
    const bool allLoaded = std::all_of(sheets.begin(), sheets.end(), [&](qsizetype sheet) {
      return Setup.GetLargePage(sheet)->IsDataLoaded;
    });
    if (allLoaded || done.contains(key)) {
      done.insert(key);
      continue;
    }
    // Marked before the read, so the store is asked at most once for a key in a run, even when it
    // answers with nothing.
    done.insert(key);
    const QByteArray text =
        NoDataLoad ? QByteArray() : Run.Transfer.Load(key, TDataTransferType::dtt_FormulPrintSetup);
    if (!text.isEmpty())
      ReadStoredSetup(Setup, sheets, *definition, text, Run.DualPagesMode, problems);
  }
  return problems;
}

void SavePrintSetups(TPagesSetup& Setup, const TPrintSetupsRun& Run, int32_t SelectedIndex) {
  QSet<QString> stored;
  for (qsizetype i = 0; i < Run.Formuls.FormulDataCount(); ++i) {
    if (SelectedIndex >= 0 && i != SelectedIndex)
      continue;
    TGorv2FormulData* document = Run.Formuls.GetFormulData(i);
    TGorv2FormulDefinition* definition = document->FormulDefinition();
    if (definition == nullptr)
      continue;
    const QString key = PrintSetupKey(Run.ProfileID, definition->Symbol(), Run.DualPagesMode);
    // Documents of one form share the key; the first one stored supplies the text for this call.
    if (stored.contains(key))
      continue;
    const QList<qsizetype> sheets =
        DocumentSheets(Setup, *document, *definition, Run.DualPagesMode);
    const bool changed = std::any_of(sheets.begin(), sheets.end(), [&](qsizetype sheet) {
      return Setup.GetLargePage(sheet)->LastModified();
    });
    if (!changed && i != SelectedIndex)
      continue;
    platform::TStringList lines;
    for (qsizetype n = 0; n < sheets.size(); ++n) {
      // A line looks like 1=PA=0,SM=0 and so on: its name ends at the first equals sign, and the
      // rest is the sheet's own text.
      lines.Add(QString::number(n + 1) + u'=' + Setup.GetPagesSetupData(sheets[n]));
      TRLargePages* data = Setup.GetLargePage(sheets[n]);
      data->ClearLastModified();
      data->IsDataLoaded = true;
    }
    // Without sheet lines only the form's symbol and version would be written, over a text that
    // may hold placements.
    if (lines.Count() == 0)
      continue;
    lines.Insert(0, QStringLiteral("FS=") + definition->Symbol());
    lines.Insert(1, QStringLiteral("FV=") + definition->Version());
    const QString pages = definition->PagesToPrint(Run.DualPagesMode);
    if (!pages.isEmpty())
      lines.Insert(3, kPagesToPrintKey + u'=' + pages);
    definition->SetPagesToPrintOld(Run.DualPagesMode, pages);
    Run.Transfer.Save(key, TDataTransferType::dtt_FormulPrintSetup, LinesToHexText(lines));
    stored.insert(key);
  }
}

// Works on the store and the definitions alone: sheets in memory keep their placements and marks,
// so a later save of a changed sheet writes the text anew.
void DeletePrintSetups(const TPrintSetupsRun& Run, int32_t SelectedIndex) {
  for (qsizetype i = 0; i < Run.Formuls.FormulDataCount(); ++i) {
    if (SelectedIndex >= 0 && i != SelectedIndex)
      continue;
    TGorv2FormulDefinition* definition = Run.Formuls.GetFormulData(i)->FormulDefinition();
    if (definition == nullptr)
      continue;
    Run.Transfer.Delete(PrintSetupKey(Run.ProfileID, definition->Symbol(), Run.DualPagesMode),
                        TDataTransferType::dtt_FormulPrintSetup);
    definition->SetPagesToPrint(Run.DualPagesMode, QString());
  }
}

}  // namespace blankor::print
