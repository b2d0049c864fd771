// One run of the import wizard: the year import for each chosen taxpayer
// or context and each year, then, when the user agrees, the set members
// that lie in other years or taxpayers; every step a line of the report.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <QString>
#include <QStringList>

#include <blankor/kart_manager_intf.h>

#include "shell/old_import/import_year_from_old.h"
#include "shell/old_import/old_import_lists.h"

namespace blankor::shell {

enum class TImportMode : uint8_t { im_None, im_ToAnyPodmiot, im_ToImportedPodmiotow };

struct TOldImportChoice {
  TImportMode Mode = TImportMode::im_None;
  // The old data folder, ending with "/".
  QString Dir;
  uint16_t YearFrom = 2000;
  uint16_t YearTo = 2000;
  bool ReplaceData = false;
  bool SingleTaxpayerOnly = false;
  // Mode 1: the chosen taxpayer and context, -1 for none.
  int32_t Taxpayer = -1;
  int32_t Context = -1;
};

struct TOldImportServices {
  std::function<std::unique_ptr<TImportYearFromOldXJQ>()> NewImport;
  std::function<TKartotekaUserPermission(const QString& Context)> Permission;
  // Whether to fetch the set members queued; asked only when some are.
  std::function<bool()> AskForQueued;
  std::function<void(const QString& Line)> Report;
  // The bars of the documents of a form and of the forms of a year; lets
  // the user's break through.
  std::function<void(int32_t DocumentsMax, int32_t DocumentPosition, int32_t FormsMax,
                     int32_t FormPosition)>
      DocumentProgress;
  // The whole run's bar.
  std::function<void(int32_t Maximum, int32_t Position)> Progress;
};

// The message that keeps a run from starting, empty when it may start.
QString OldImportChoiceError(const TOldImportChoice& Choice, const TListaKontekstow& Contexts);

class TOldImportRun {
 public:
  TOldImportRun(const TOldImportChoice& Choice, const TListaPodatnikwTarnex& Taxpayers,
                const TListaKontekstow& Contexts, TOldImportServices Services, bool& Break);

  // Runs to the end or the break; the report's closing lines included.
  void Run();
  QStringList Errors() const { return FErrors; }
  // The import under way, for the progress of its documents.
  TImportYearFromOldXJQ* Current() const { return FImport.get(); }

 private:
  void ImportTaxpayer(const QString& Caption, const QString& Folder, const QString& DataArea,
                      const QString& ContextCaption);
  void ImportYear(uint16_t Year, const QString& Caption);
  void ImportQueued();
  void ImportGroup(const std::vector<store::TRDoImportu>& Group);
  void Error(const QString& Text);
  void Message(const QString& Text);
  void Step(int32_t By);
  int32_t Years() const { return FChoice.YearTo - FChoice.YearFrom + 1; }

  TOldImportChoice FChoice;
  const TListaPodatnikwTarnex& FTaxpayers;
  const TListaKontekstow& FContexts;
  TOldImportServices FServices;
  bool& FBreak;
  std::unique_ptr<TImportYearFromOldXJQ> FImport;
  store::TDoImportu FQueue;
  store::TImportowane FImported;
  QStringList FErrors;
  int32_t FMaximum = 0;
  int32_t FPosition = 0;
};

}  // namespace blankor::shell
