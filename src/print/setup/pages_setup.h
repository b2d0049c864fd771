// Page setups: which form pages go on each printed sheet, where each lies
// and how it is turned, how the sheet is scaled and which field-position
// correction set applies; and the text in which a sheet's setup is stored.
#pragma once

#include <cstdint>
#include <vector>

#include <QList>
#include <QString>

#include "core/objects/points.h"
#include "formdef/drawing/geometry.h"

namespace blankor::print {

using core::TPoint;
using formdef::TScaleXY;

enum class TPageScaleMethod : uint8_t {
  // Natural size, shrunk to fit when the content does not fit.
  psm_auto,
  // Natural size, never shrunk.
  psm_orginal,
  psm_scale,
  // Each axis stretched on its own to fill the printable area.
  psm_Justify,
  psm_ProportionalJustify,
};

// One form page on a sheet; positions in 0.01 mm, angles in tenths of a
// degree. The position of a second half is relative to the first half.
struct TRPageSetup_ {
  // 0 for an empty half of a two-page sheet.
  int32_t PageDefID = 0;
  int32_t PageAngle = 0;
  TPoint PagePos;
  TPoint PagePosCorrect;

  bool operator==(const TRPageSetup_&) const = default;
};
using TRPageSetup = QList<TRPageSetup_>;

struct TRLargePageRec {
  int32_t PageAngle = 0;
  TScaleXY Scale;
  TPageScaleMethod ScaleMethod = TPageScaleMethod::psm_auto;
  TRPageSetup SmallPages;
  QString FieldCorrectID;
};

// One sheet, shared by every setup that holds it: a change through one
// holder shows through all. The count starts at 0; the release that brings
// it from 1 to 0 frees the sheet.
class TRLargePages {
 public:
  TRLargePages() = default;
  TRLargePages(const TRLargePages&) = delete;
  TRLargePages& operator=(const TRLargePages&) = delete;

  void AddRef() { ++RefCount; }
  void ReleaseRef();

  // The settings without the snapshots, the count and IsDataLoaded.
  void AssignTo(TRLargePages& Dest) const;
  void ClearLastModified() { FLastRec = Snapshot(); }
  void ClearOrgModified() { FOrgRec = Snapshot(); }
  bool LastModified() const { return DiffersFrom(FLastRec); }
  bool OrgModified() const { return DiffersFrom(FOrgRec); }

  int32_t RefCount = 0;
  QString FieldCorrectID;
  QString FormulDefSymbol;
  QString FormulDefVersion;
  bool IsDataLoaded = false;
  int32_t PageAngle = 0;
  TScaleXY Scale;
  TPageScaleMethod ScaleMethod = TPageScaleMethod::psm_auto;
  TRPageSetup SmallPages;

 private:
  ~TRLargePages() = default;
  TRLargePageRec Snapshot() const;
  bool DiffersFrom(const TRLargePageRec& rec) const;

  TRLargePageRec FLastRec;
  TRLargePageRec FOrgRec;
};

// The sheets of a print run, each with the document printed on it. Reads
// outside the list give zeros, empty texts or none; writes outside it do
// nothing. Negative small-page indexes are outside too.
class TPagesSetup {
 public:
  TPagesSetup() = default;
  ~TPagesSetup();
  TPagesSetup(const TPagesSetup&) = delete;
  TPagesSetup& operator=(const TPagesSetup&) = delete;

  qsizetype Count() const { return static_cast<qsizetype>(FLargePages.size()); }
  qsizetype PageCount(qsizetype Index) const;
  // Both answer the new entry's index; Add of none answers -1.
  qsizetype New();
  qsizetype Add(TRLargePages* PageSetup);
  void Delete(qsizetype Index);
  void Clear();
  // Shares the source's sheets.
  void Assign(const TPagesSetup& Source);

  TRLargePages* GetLargePage(qsizetype Index) const;
  QString GetFormulDataID(qsizetype Index) const;
  void SetFormulDataID(qsizetype Index, const QString& Value);
  QString GetFormulDefSymbol(qsizetype Index) const;
  void SetFormulDefSymbol(qsizetype Index, const QString& Value);
  QString GetFormulDefVersion(qsizetype Index) const;
  void SetFormulDefVersion(qsizetype Index, const QString& Value);
  int32_t GetLargePageAngle(qsizetype Index) const;
  void SetLargePageAngle(qsizetype Index, int32_t Value);
  TScaleXY GetLargePageScale(qsizetype Index) const;
  void SetLargePageScale(qsizetype Index, TScaleXY Value);
  TPageScaleMethod GetPageScaleMethod(qsizetype Index) const;
  void SetPageScaleMethod(qsizetype Index, TPageScaleMethod Value);

  int32_t GetPageDefID(qsizetype Index, qsizetype smallPageIndex) const;
  int32_t GetPageAngle(qsizetype Index, qsizetype smallPageIndex) const;
  TPoint GetPagePos(qsizetype Index, qsizetype smallPageIndex) const;
  TPoint GetPagePosCorrect(qsizetype Index, qsizetype smallPageIndex) const;
  // Beyond the last small page the sheet first grows with zero pages.
  void SetPageDefID(qsizetype Index, qsizetype smallPageIndex, int32_t Value);
  void SetPageAngle(qsizetype Index, qsizetype smallPageIndex, int32_t Value);
  void SetPagePos(qsizetype Index, qsizetype smallPageIndex, TPoint Value);
  void SetPagePosCorrect(qsizetype Index, qsizetype smallPageIndex, TPoint Value);

  // Of the first entry of that document (compared exactly).
  QString GetFieldCorrectID(const QString& FormulDataID) const;
  // Of every entry of that document.
  void SetFieldCorrectID(const QString& FormulDataID, const QString& Value);

  // The sheet's settings as the stored text; empty outside the list.
  QString GetPagesSetupData(qsizetype Index) const;
  // Reads a stored text into the sheet. A damaged text leaves the sheet as
  // it was and answers false with a Polish message in AError.
  bool SetPagesSetupData(qsizetype Index, const QString& AText, QString* AError = nullptr);

  void ClearModified();
  bool Modified() const;

 private:
  struct TRLargePagesEntry {
    TRLargePages* SetupData = nullptr;
    QString FormulDataID;
  };

  const TRLargePagesEntry* Entry(qsizetype Index) const;
  TRLargePagesEntry* Entry(qsizetype Index);
  const TRPageSetup_* SmallPage(qsizetype Index, qsizetype smallPageIndex) const;
  TRPageSetup_* GrownSmallPage(qsizetype Index, qsizetype smallPageIndex);

  std::vector<TRLargePagesEntry> FLargePages;
};

}  // namespace blankor::print
