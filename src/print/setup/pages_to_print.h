// The pages a print run sends to the printer: which pages of the loaded
// documents, in which order, where printing pauses for the user and which
// entries are blank filler pages; the default list, the order for two-sided
// printing on a printer without duplex, and the pages text the user edits
// and the per-form setup stores. The printer frame holds one of these.
#pragma once

#include <cstdint>
#include <functional>

#include <QList>
#include <QString>

namespace blankor::formdef {
class TGorv2FormulData;
class TGorv2FormulDefinition;
}  // namespace blankor::formdef

namespace blankor::print {

class TGorv2VCLFormuls;

struct TRPagesToPrint {
  // From 1 over the documents in their order; one number a sheet in
  // two-page mode.
  int32_t PageNo = 0;
  // -1 for an empty page.
  int32_t PageIndex = 0;
  // The entry's place among the non-empty entries; -1 for an empty page.
  int32_t PageSetupIndex = 0;
  bool StopBeforePrint = false;
  bool EmptyPage = false;

  bool operator==(const TRPagesToPrint&) const = default;
};
using TPagesToPrint = QList<TRPagesToPrint>;

// Pages the user put on one sheet in two-page mode.
struct TParaStron {
  QList<uint16_t> nr;

  bool operator==(const TParaStron&) const = default;
};

class TPrinterFramePages {
 public:
  // The frame's set of documents; none leaves every list empty.
  TGorv2VCLFormuls* Formuls = nullptr;
  // -1 for all documents.
  int32_t FormulDataIndex = -1;
  bool DualPageMode = false;
  bool StopAllPages = false;
  bool OddFirstPrint = false;
  bool EvenInReverseOrderPrint = false;
  // The frame's list of visible pages follows the pages to print.
  std::function<void()> OnRefreshVisiblePages;

  // The stored pages text of a single document is taken when
  // UseUserPages; when it is damaged the default list stands and AError
  // gets the message.
  TPagesToPrint MakePagesToPrint(int32_t AFormulDataIndex, bool UseUserPages,
                                 QString* AError = nullptr);
  TPagesToPrint PagesToPrint();
  // Keeps the entries within MaxPageNum.
  void SetPagesToPrint(const TPagesToPrint& Value);
  int32_t MaxPageNum();
  bool IsPageToPrint(const TRPagesToPrint& pageNum);
  void ArrangeOrderPages(bool always);
  TPagesToPrint ArrangePages(const TPagesToPrint& pages, bool sorted, bool oddFirst,
                             bool evenReversed, bool stop) const;

  QString PagesToText(const TPagesToPrint& pages) const;
  // A damaged text gives the default list and a Polish message in AError.
  TPagesToPrint TextToPages(const QString& text, QString* AError = nullptr);

  const QList<TParaStron>& ParyStron() const { return FParyStron; }

 private:
  formdef::TGorv2FormulData* SelectedDocument() const;
  int32_t DocumentPageCount(formdef::TGorv2FormulDefinition& definition) const;
  bool DocumentPageEmpty(formdef::TGorv2FormulDefinition& definition, int32_t index) const;
  bool LastPageEmpty(formdef::TGorv2FormulData* document) const;
  // The definition of the selected document, or of the only one.
  formdef::TGorv2FormulDefinition* DefinitionWithUserPages() const;
  TPagesToPrint ReadPagesText(const QString& text);
  void RefreshVisiblePages() const;

  TPagesToPrint FPagesToPrint;
  QList<TParaStron> FParyStron;
};

// PageSetupIndex by the non-empty entries' places.
void NumberPageSetupIndexes(TPagesToPrint& pages);

}  // namespace blankor::print
