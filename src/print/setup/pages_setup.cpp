/*
 * Holds the sheets of a print run as a list of reference-counted records, each paired with the ID
 * of its document, and turns a sheet into a one-line text and back. Access by index goes through
 * the range-checked Entry, so a wrong index reads as a default and writes nothing. Assigning one
 * setup to another shares the records instead of copying them, so a change made through one shows
 * in the other. Setters just write the fields; whether a sheet changed is a matter of comparing it
 * with a snapshot, which loading renews.
 */
#include "print/setup/pages_setup.h"

#include <cmath>
#include <optional>

#include "platform/format_settings.h"
#include "platform/number_conversion.h"
#include "platform/string_list.h"

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;

// A sheet holds one or two form pages; a stored text asking for more than
// this is damaged, and is refused before anything is made of it.
constexpr int32_t kMaxStoredSmallPages = 64;

const platform::TFormatSettings& PointSettings() {
  // A fixed decimal point and no thousand separator, so a text stored under one set of regional
  // settings reads the same under another.
  static const platform::TFormatSettings settings = [] {
    platform::TFormatSettings s;
    s.DecimalSeparator = u'.';
    s.ThousandSeparator = QChar();
    return s;
  }();
  return settings;
}

QString ScaleText(double value) {
  return platform::FloatToStrFGeneral(value, 15, PointSettings());
}

// A missing or empty scale is natural size; none for a text that is no
// positive number.
std::optional<double> StoredScale(const QString& text) {
  // A text without SCX or SCY gives 100 percent, while "0", "-5" and "abc" give none and make the
  // caller refuse the sheet.
  if (text.isEmpty())
    return 100.0;
  platform::Extended read = 0;
  if (!platform::TryStrToFloat(text, read, PointSettings()))
    return std::nullopt;
  const auto value = static_cast<double>(read);
  // Checked on the narrowed value, which is the one the sheet will use.
  if (!std::isfinite(value) || value <= 0)
    return std::nullopt;
  return value;
}

int32_t StoredInteger(const platform::TStringList& items, const QString& name) {
  // Missing and unreadable numbers both become 0, so a bad angle or position does not make a sheet
  // refused, unlike a bad page count or scale.
  return platform::StrToIntDef(items.Values(name), 0);
}

QString DamagedText(const QString& detail) {
  return u"Uszkodzone ustawienia arkusza wydruku (%1); pozostają dotychczasowe."_s.arg(detail);
}

// An exact comparison: the smallest change of either scale counts as a difference.
bool ScaleXYDiffer(TScaleXY a, TScaleXY b) {
  return a.scaleX != b.scaleX || a.scaleY != b.scaleY;
}

}  // namespace

void TRLargePages::ReleaseRef() {
  // The sheet deletes itself with its last reference, so it must have been made with new, and the
  // caller must not touch it after this call.
  if (--RefCount == 0)
    delete this;
}

void TRLargePages::AssignTo(TRLargePages& Dest) const {
  // Copies the content alone; Dest keeps its own reference count and loaded mark, since its
  // holders are not those of this sheet.
  Dest.FormulDefSymbol = FormulDefSymbol;
  Dest.FormulDefVersion = FormulDefVersion;
  Dest.PageAngle = PageAngle;
  Dest.Scale = Scale;
  Dest.ScaleMethod = ScaleMethod;
  Dest.FieldCorrectID = FieldCorrectID;
  Dest.SmallPages = SmallPages;
}

// The form symbol and version are left out, so setting them does not make a sheet differ. A new
// setting has to be added both here and in DiffersFrom to count as a change.
TRLargePageRec TRLargePages::Snapshot() const {
  return {PageAngle, Scale, ScaleMethod, SmallPages, FieldCorrectID};
}

bool TRLargePages::DiffersFrom(const TRLargePageRec& rec) const {
  return PageAngle != rec.PageAngle || ScaleXYDiffer(Scale, rec.Scale) ||
         ScaleMethod != rec.ScaleMethod || FieldCorrectID != rec.FieldCorrectID ||
         SmallPages != rec.SmallPages;
}

TPagesSetup::~TPagesSetup() {
  Clear();
}

const TPagesSetup::TRLargePagesEntry* TPagesSetup::Entry(qsizetype Index) const {
  // The single range check behind the indexed methods. The pointer leads into the vector, so it
  // must not be kept across an Add, Delete or Clear.
  return Index >= 0 && Index < Count() ? &FLargePages[static_cast<size_t>(Index)] : nullptr;
}

TPagesSetup::TRLargePagesEntry* TPagesSetup::Entry(qsizetype Index) {
  return Index >= 0 && Index < Count() ? &FLargePages[static_cast<size_t>(Index)] : nullptr;
}

// Reading does not add pages: an index past the end gives null, from which the getters make 0 or
// an empty point.
const TRPageSetup_* TPagesSetup::SmallPage(qsizetype Index, qsizetype smallPageIndex) const {
  const TRLargePagesEntry* entry = Entry(Index);
  if (entry == nullptr || smallPageIndex < 0 ||
      smallPageIndex >= entry->SetupData->SmallPages.size())
    return nullptr;
  return &entry->SetupData->SmallPages[smallPageIndex];
}

TRPageSetup_* TPagesSetup::GrownSmallPage(qsizetype Index, qsizetype smallPageIndex) {
  TRLargePagesEntry* entry = Entry(Index);
  if (entry == nullptr || smallPageIndex < 0)
    return nullptr;
  TRPageSetup& pages = entry->SetupData->SmallPages;
  // Writing page 1 of a sheet that has none makes two pages, with page 0 left at its defaults. The
  // pointer holds until the pages are next resized.
  if (smallPageIndex >= pages.size())
    pages.resize(smallPageIndex + 1);
  return &pages[smallPageIndex];
}

qsizetype TPagesSetup::PageCount(qsizetype Index) const {
  const TRLargePagesEntry* entry = Entry(Index);
  return entry != nullptr ? entry->SetupData->SmallPages.size() : 0;
}

qsizetype TPagesSetup::New() {
  return Add(new TRLargePages);
}

qsizetype TPagesSetup::Add(TRLargePages* PageSetup) {
  // The answer -1 for a null sheet can be passed on to the setters, which ignore it.
  if (PageSetup == nullptr)
    return -1;
  // Each entry owns one reference, given back in Delete or Clear; the same sheet may therefore
  // stand in several entries or setups.
  PageSetup->AddRef();
  FLargePages.push_back({PageSetup, QString()});
  return Count() - 1;
}

void TPagesSetup::Delete(qsizetype Index) {
  TRLargePagesEntry* entry = Entry(Index);
  if (entry == nullptr)
    return;
  // The pointer is copied out first because erase invalidates entry, and erasing does not release
  // the sheet by itself. Sheets after Index move down by one.
  TRLargePages* sheet = entry->SetupData;
  FLargePages.erase(FLargePages.begin() + Index);
  sheet->ReleaseRef();
}

void TPagesSetup::Clear() {
  // The entries are moved out before the releases, so the setup is already empty while sheets are
  // being deleted.
  std::vector<TRLargePagesEntry> entries = std::move(FLargePages);
  FLargePages.clear();
  for (const TRLargePagesEntry& entry : entries)
    entry.SetupData->ReleaseRef();
}

void TPagesSetup::Assign(const TPagesSetup& Source) {
  // Without this check Clear would empty the source before it is read.
  if (&Source == this)
    return;
  Clear();
  // Add takes a further reference to the source's own sheet. Only the document ID belongs to the
  // entry and can differ between the two setups.
  for (const TRLargePagesEntry& entry : Source.FLargePages)
    SetFormulDataID(Add(entry.SetupData), entry.FormulDataID);
}

// Hands out the shared sheet without taking a reference: it lasts as long as some setup, or
// another holder, keeps it.
TRLargePages* TPagesSetup::GetLargePage(qsizetype Index) const {
  const TRLargePagesEntry* entry = Entry(Index);
  return entry != nullptr ? entry->SetupData : nullptr;
}

QString TPagesSetup::GetFormulDataID(qsizetype Index) const {
  const TRLargePagesEntry* entry = Entry(Index);
  return entry != nullptr ? entry->FormulDataID : QString();
}

void TPagesSetup::SetFormulDataID(qsizetype Index, const QString& Value) {
  if (TRLargePagesEntry* entry = Entry(Index))
    entry->FormulDataID = Value;
}

QString TPagesSetup::GetFormulDefSymbol(qsizetype Index) const {
  const TRLargePages* sheet = GetLargePage(Index);
  return sheet != nullptr ? sheet->FormulDefSymbol : QString();
}

void TPagesSetup::SetFormulDefSymbol(qsizetype Index, const QString& Value) {
  // Writes to the shared sheet, so other setups holding it see the value too, unlike
  // SetFormulDataID, which changes this entry alone.
  if (TRLargePages* sheet = GetLargePage(Index))
    sheet->FormulDefSymbol = Value;
}

QString TPagesSetup::GetFormulDefVersion(qsizetype Index) const {
  const TRLargePages* sheet = GetLargePage(Index);
  return sheet != nullptr ? sheet->FormulDefVersion : QString();
}

void TPagesSetup::SetFormulDefVersion(qsizetype Index, const QString& Value) {
  if (TRLargePages* sheet = GetLargePage(Index))
    sheet->FormulDefVersion = Value;
}

int32_t TPagesSetup::GetLargePageAngle(qsizetype Index) const {
  const TRLargePages* sheet = GetLargePage(Index);
  return sheet != nullptr ? sheet->PageAngle : 0;
}

void TPagesSetup::SetLargePageAngle(qsizetype Index, int32_t Value) {
  if (TRLargePages* sheet = GetLargePage(Index))
    sheet->PageAngle = Value;
}

TScaleXY TPagesSetup::GetLargePageScale(qsizetype Index) const {
  const TRLargePages* sheet = GetLargePage(Index);
  // For a missing sheet the answer is a default-made scale, so callers need no check of their own.
  return sheet != nullptr ? sheet->Scale : TScaleXY{};
}

void TPagesSetup::SetLargePageScale(qsizetype Index, TScaleXY Value) {
  if (TRLargePages* sheet = GetLargePage(Index))
    sheet->Scale = Value;
}

TPageScaleMethod TPagesSetup::GetPageScaleMethod(qsizetype Index) const {
  const TRLargePages* sheet = GetLargePage(Index);
  return sheet != nullptr ? sheet->ScaleMethod : TPageScaleMethod::psm_auto;
}

void TPagesSetup::SetPageScaleMethod(qsizetype Index, TPageScaleMethod Value) {
  if (TRLargePages* sheet = GetLargePage(Index))
    sheet->ScaleMethod = Value;
}

int32_t TPagesSetup::GetPageDefID(qsizetype Index, qsizetype smallPageIndex) const {
  const TRPageSetup_* page = SmallPage(Index, smallPageIndex);
  return page != nullptr ? page->PageDefID : 0;
}

int32_t TPagesSetup::GetPageAngle(qsizetype Index, qsizetype smallPageIndex) const {
  const TRPageSetup_* page = SmallPage(Index, smallPageIndex);
  return page != nullptr ? page->PageAngle : 0;
}

TPoint TPagesSetup::GetPagePos(qsizetype Index, qsizetype smallPageIndex) const {
  const TRPageSetup_* page = SmallPage(Index, smallPageIndex);
  return page != nullptr ? page->PagePos : TPoint();
}

TPoint TPagesSetup::GetPagePosCorrect(qsizetype Index, qsizetype smallPageIndex) const {
  const TRPageSetup_* page = SmallPage(Index, smallPageIndex);
  return page != nullptr ? page->PagePosCorrect : TPoint();
}

void TPagesSetup::SetPageDefID(qsizetype Index, qsizetype smallPageIndex, int32_t Value) {
  // Goes through GrownSmallPage like the other page setters, so a sheet's pages can be set in any
  // order without sizing it first.
  if (TRPageSetup_* page = GrownSmallPage(Index, smallPageIndex))
    page->PageDefID = Value;
}

void TPagesSetup::SetPageAngle(qsizetype Index, qsizetype smallPageIndex, int32_t Value) {
  if (TRPageSetup_* page = GrownSmallPage(Index, smallPageIndex))
    page->PageAngle = Value;
}

void TPagesSetup::SetPagePos(qsizetype Index, qsizetype smallPageIndex, TPoint Value) {
  if (TRPageSetup_* page = GrownSmallPage(Index, smallPageIndex))
    page->PagePos = Value;
}

void TPagesSetup::SetPagePosCorrect(qsizetype Index, qsizetype smallPageIndex, TPoint Value) {
  if (TRPageSetup_* page = GrownSmallPage(Index, smallPageIndex))
    page->PagePosCorrect = Value;
}

QString TPagesSetup::GetFieldCorrectID(const QString& FormulDataID) const {
  // The ID is kept per sheet but asked for per document: the first matching sheet answers, and
  // SetFieldCorrectID writes the same value to all of them.
  for (const TRLargePagesEntry& entry : FLargePages) {
    if (entry.FormulDataID == FormulDataID)
      return entry.SetupData->FieldCorrectID;
  }
  return QString();
}

void TPagesSetup::SetFieldCorrectID(const QString& FormulDataID, const QString& Value) {
  for (TRLargePagesEntry& entry : FLargePages) {
    if (entry.FormulDataID == FormulDataID)
      entry.SetupData->FieldCorrectID = Value;
  }
}

QString TPagesSetup::GetPagesSetupData(qsizetype Index) const {
  const TRLargePages* sheet = GetLargePage(Index);
  if (sheet == nullptr)
    return QString();
  platform::TStringList items;
  // The result reads like PA=0,SM=0,SCX=100,SCY=100,FCID=,SPC=1,SPA_0=0,SPPX_0=12 and so on. Small
  // pages are numbered from 0. PageDefID, the form symbol and the version are not written, so they
  // have to come from the sheet that takes the text.
  items.Add(u"PA="_s + QString::number(sheet->PageAngle));
  items.Add(u"SM="_s + QString::number(static_cast<int>(sheet->ScaleMethod)));
  items.Add(u"SCX="_s + ScaleText(sheet->Scale.scaleX));
  items.Add(u"SCY="_s + ScaleText(sheet->Scale.scaleY));
  items.Add(u"FCID="_s + sheet->FieldCorrectID);
  items.Add(u"SPC="_s + QString::number(sheet->SmallPages.size()));
  for (qsizetype i = 0; i < sheet->SmallPages.size(); ++i) {
    const TRPageSetup_& page = sheet->SmallPages[i];
    const QString n = QString::number(i);
    items.Add(u"SPA_"_s + n + u'=' + QString::number(page.PageAngle));
    items.Add(u"SPPX_"_s + n + u'=' + QString::number(page.PagePos.x()));
    items.Add(u"SPPY_"_s + n + u'=' + QString::number(page.PagePos.y()));
    items.Add(u"SPPCX_"_s + n + u'=' + QString::number(page.PagePosCorrect.x()));
    items.Add(u"SPPCY_"_s + n + u'=' + QString::number(page.PagePosCorrect.y()));
  }
  return items.CommaText();
}

bool TPagesSetup::SetPagesSetupData(qsizetype Index, const QString& AText, QString* AError) {
  TRLargePages* sheet = GetLargePage(Index);
  // With no such sheet there is nothing to damage, so this is not reported as a failure.
  if (sheet == nullptr)
    return true;
  // A refusal promises that the previous settings remain, so each refuse call has to stand before
  // the first write to the sheet.
  const auto refuse = [AError](const QString& detail) {
    if (AError != nullptr)
      *AError = DamagedText(detail);
    return false;
  };
  platform::TStringList items;
  items.SetCommaText(AText);

  const QString countText = items.Values(u"SPC"_s);
  int32_t count = 0;
  // A missing SPC leaves the count at 0. Text that is no number, a negative count or one of 65 and
  // more is refused here, before resize would allocate the pages.
  if (!countText.isEmpty() &&
      (!platform::TryStrToInt(countText, count) || count < 0 || count > kMaxStoredSmallPages))
    return refuse(u"liczba stron arkusza: %1"_s.arg(countText));
  const int32_t method = StoredInteger(items, u"SM"_s);
  // The range is checked while the value is still an integer, so that the cast below yields a
  // method the program has. A text that is no number has already become 0.
  if (method < 0 || method > static_cast<int32_t>(TPageScaleMethod::psm_ProportionalJustify))
    return refuse(u"sposób skalowania: %1"_s.arg(method));
  const std::optional<double> scaleX = StoredScale(items.Values(u"SCX"_s));
  const std::optional<double> scaleY = StoredScale(items.Values(u"SCY"_s));
  if (!scaleX || !scaleY)
    return refuse(u"skala: %1 × %2"_s.arg(items.Values(u"SCX"_s), items.Values(u"SCY"_s)));

  // The checks are over and nothing below can refuse, so the sheet does not end up half old and
  // half new.
  sheet->PageAngle = StoredInteger(items, u"PA"_s);
  sheet->ScaleMethod = static_cast<TPageScaleMethod>(method);
  sheet->Scale = {*scaleX, *scaleY};
  sheet->FieldCorrectID = items.Values(u"FCID"_s);
  // Pages that were there already keep their PageDefID, as the text does not carry it; added ones
  // start with the default. Pages beyond the count are dropped.
  sheet->SmallPages.resize(count);
  for (int32_t i = 0; i < count; ++i) {
    TRPageSetup_& page = sheet->SmallPages[i];
    const QString n = QString::number(i);
    page.PageAngle = StoredInteger(items, u"SPA_"_s + n);
    page.PagePos =
        TPoint(StoredInteger(items, u"SPPX_"_s + n), StoredInteger(items, u"SPPY_"_s + n));
    page.PagePosCorrect =
        TPoint(StoredInteger(items, u"SPPCX_"_s + n), StoredInteger(items, u"SPPCY_"_s + n));
  }
  sheet->IsDataLoaded = true;
  // The loaded state becomes the one later changes are measured against. A caller that adjusts
  // positions afterwards has to clear the mark again.
  sheet->ClearLastModified();
  return true;
}

void TPagesSetup::ClearModified() {
  // Clears both marks, where loading a text clears just the last one.
  for (const TRLargePagesEntry& entry : FLargePages) {
    entry.SetupData->ClearLastModified();
    entry.SetupData->ClearOrgModified();
  }
}

bool TPagesSetup::Modified() const {
  // One changed sheet is enough. The original-state mark is not asked, so after a load this tells
  // about changes made since then.
  for (const TRLargePagesEntry& entry : FLargePages) {
    if (entry.SetupData->LastModified())
      return true;
  }
  return false;
}

}  // namespace blankor::print
