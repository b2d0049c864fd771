/*
 * Builds, reorders and translates the list of pages a print run goes through. MakePagesToPrint
 * numbers the pages of the chosen documents or, for a single document with a stored text, reads
 * that text through TextToPages, which falls back to the default list when the text is damaged.
 * PagesToPrint keeps the result in FPagesToPrint until SetPagesToPrint or ArrangeOrderPages
 * replaces it; the latter also stores the arranged list in the definition through PagesToText.
 * Reading a text replaces FParyStron as well. A list that loses or moves entries must go through
 * NumberPageSetupIndexes, because printing finds a sheet by that number.
 */
#include "print/setup/pages_to_print.h"

#include <algorithm>

#include <QStringList>

#include "core/text/range_texts.h"
#include "formdef/forms/formul_data.h"
#include "formdef/forms/formul_definition.h"
#include "platform/exceptions.h"
#include "print/objects/engine_components.h"

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;

// Pads with spaces so that comparing texts gives number order for up to four digits: "   2" comes
// before "  10", while unpadded "10" would come before "2".
QString SortKey(int32_t pageNo) {
  return QString::number(pageNo).rightJustified(4, u' ');
}

// A pages text may name a page more than once and pages the set lacks (those
// are dropped when the list is taken up); this bound only keeps a text such
// as "1..2000000000" from filling the memory. Page numbers are 16-bit.
constexpr qsizetype kMaxListedPages = 0xFFFF;

bool IsDigits(const QString& number) {
  return !number.isEmpty() &&
         std::all_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// One item of a stretch, a page or a range of them, read only as written: a
// range without its first or last page, a character that is no page number
// and page 0 are faults rather than pages guessed at.
void CheckItem(const QString& written, bool first) {
  // The comma that PagesToText puts after the closing bracket of the groups leaves an empty first
  // item, so empty items must pass.
  if (written.isEmpty())
    return;
  // Both spellings of a range become one: "3-5" turns into "3..5" and splits into "3" and "5",
  // while "7-" gives "7" and an empty text.
  QString item = written;
  item.replace(u'-', u".."_s);
  const QStringList numbers = item.split(u".."_s);
  // Later in a stretch a range may go on from the page before it.
  if (first && numbers.size() > 1 && numbers.first().isEmpty())
    throw platform::EConvertError(u"zakres \"%1\" nie ma pierwszej strony"_s.arg(written));
  if (numbers.size() > 1 && numbers.last().isEmpty())
    throw platform::EConvertError(u"zakres \"%1\" nie ma ostatniej strony"_s.arg(written));
  for (qsizetype k = 0; k < numbers.size(); ++k) {
    // Only the open start of a later item, such as "..8" after "5", gets here; an empty number
    // further on fails the digit test below.
    if (numbers[k].isEmpty() && k == 0)
      continue;
    if (!IsDigits(numbers[k]))
      throw platform::EConvertError(
          u"w \"%1\" są znaki, które nie są numerami stron"_s.arg(written));
    if (numbers[k].toLongLong() == 0)
      throw platform::EConvertError(
          u"w \"%1\" jest strona 0, a strony liczy się od 1"_s.arg(written));
  }
}

// A stretch of the pages text; "-" stands for a range as "..", since page
// numbers carry no sign. A fault names the part of the text that has it; a
// page past the last one (0 for no bound) is one.
QList<int32_t> StretchPages(const QString& stretch, qsizetype room, int32_t last) {
  const QStringList items = stretch.split(u',');
  for (qsizetype i = 0; i < items.size(); ++i)
    CheckItem(items[i], i == 0);
  QString text = stretch;
  text.replace(u'-', u".."_s);
  const QList<int32_t> pages = core::RangeTextToIntegers(text, room);
  for (const int32_t page : pages) {
    if (page < 1)
      throw platform::EConvertError(
          u"w \"%1\" jest strona %2, a strony liczy się od 1"_s.arg(stretch).arg(page));
    if (last > 0 && page > last)
      throw platform::EConvertError(
          u"w \"%1\" jest strona %2, a stron jest %3"_s.arg(stretch).arg(page).arg(last));
  }
  return pages;
}

// For "(1,2)(3,4)" the first ")" is at 4, so mid(1, 3) gives "1,2" and five characters are
// removed. A group without ")" ends the reading, and the groups already read are kept.
QList<TParaStron> ReadGroups(QString groups) {
  QList<TParaStron> read;
  while (groups.startsWith(u'(')) {
    const qsizetype end = groups.indexOf(u')');
    if (end < 0)
      break;
    TParaStron group;
    for (const QString& item : groups.mid(1, end - 1).split(u','))
      group.nr.append(item.toUShort());  // 0 when not a number
    read.append(group);
    groups.remove(0, end + 1);
  }
  return read;
}

QString GroupsText(const QList<TParaStron>& groups) {
  QString text = u"["_s;
  for (const TParaStron& group : groups) {
    QStringList numbers;
    for (const uint16_t n : group.nr)
      numbers.append(QString::number(n));
    text += u'(' + numbers.join(u',') + u')';
  }
  return text + u']';
}

void AppendRun(QString& text, QList<int32_t>& run) {
  if (run.isEmpty())
    return;
  if (!text.isEmpty())
    text += u',';
  text += core::IntegersToRangeText(run);
  run.clear();
}

}  // namespace

// Printing uses PageSetupIndex as the sheet index in TPagesSetup, so empty pages must not use up a
// number: a page, an empty page and a page get 0, -1 and 1.
void NumberPageSetupIndexes(TPagesToPrint& pages) {
  int32_t next = 0;
  for (TRPagesToPrint& page : pages)
    page.PageSetupIndex = page.EmptyPage ? -1 : next++;
}

formdef::TGorv2FormulData* TPrinterFramePages::SelectedDocument() const {
  if (Formuls == nullptr || FormulDataIndex < 0)
    return nullptr;
  return Formuls->GetFormulData(FormulDataIndex);
}

int32_t TPrinterFramePages::DocumentPageCount(formdef::TGorv2FormulDefinition& definition) const {
  return DualPageMode ? definition.DualPagesCount() : definition.DefaultPageCount();
}

bool TPrinterFramePages::DocumentPageEmpty(formdef::TGorv2FormulDefinition& definition,
                                           int32_t index) const {
  return DualPageMode ? definition.DualPages(index).EmptyPage
                      : definition.DefaultPage(index).EmptyPage;
}

bool TPrinterFramePages::LastPageEmpty(formdef::TGorv2FormulData* document) const {
  formdef::TGorv2FormulDefinition* definition =
      document != nullptr ? document->FormulDefinition() : nullptr;
  if (definition == nullptr)
    return false;
  const int32_t count = DocumentPageCount(*definition);
  return count > 0 && DocumentPageEmpty(*definition, count - 1);
}

// With FormulDataIndex at -1 a sole document still counts, so ArrangeOrderPages(false) respects
// its stored text too. The text looked at is the one for the current page mode.
formdef::TGorv2FormulDefinition* TPrinterFramePages::DefinitionWithUserPages() const {
  formdef::TGorv2FormulData* document = SelectedDocument();
  if (document == nullptr && Formuls != nullptr && Formuls->FormulDataCount() == 1)
    document = Formuls->GetFormulData(0);
  formdef::TGorv2FormulDefinition* definition =
      document != nullptr ? document->FormulDefinition() : nullptr;
  return definition != nullptr && !definition->PagesToPrint(DualPageMode).isEmpty() ? definition
                                                                                    : nullptr;
}

void TPrinterFramePages::RefreshVisiblePages() const {
  if (OnRefreshVisiblePages)
    OnRefreshVisiblePages();
}

TPagesToPrint TPrinterFramePages::MakePagesToPrint(int32_t AFormulDataIndex, bool UseUserPages,
                                                   QString* AError) {
  TPagesToPrint pages;
  if (Formuls == nullptr)
    return pages;
  QList<formdef::TGorv2FormulData*> documents;
  if (AFormulDataIndex < 0) {
    for (qsizetype i = 0; i < Formuls->FormulDataCount(); ++i)
      documents.append(Formuls->GetFormulData(i));
  } else if (formdef::TGorv2FormulData* document = Formuls->GetFormulData(AFormulDataIndex)) {
    formdef::TGorv2FormulDefinition* definition = document->FormulDefinition();
    // A stored text replaces the whole default list, but only in a call for one document; for all
    // documents the stored texts are not looked at.
    if (UseUserPages && definition != nullptr && !definition->PagesToPrint(DualPageMode).isEmpty())
      return TextToPages(definition->PagesToPrint(DualPageMode), AError);
    documents.append(document);
  }
  // Numbers run on across documents and count empty pages too: after a document of 3 pages the
  // next one starts at PageNo 4. A document without a definition takes no numbers, as in
  // MaxPageNum.
  int32_t pageNo = 1;
  for (formdef::TGorv2FormulData* document : documents) {
    formdef::TGorv2FormulDefinition* definition = document->FormulDefinition();
    if (definition == nullptr)
      continue;
    const int32_t count = DocumentPageCount(*definition);
    for (int32_t i = 0; i < count; ++i, ++pageNo) {
      TRPagesToPrint page;
      page.PageNo = pageNo;
      page.StopBeforePrint = StopAllPages;
      page.EmptyPage = DocumentPageEmpty(*definition, i);
      page.PageIndex = page.EmptyPage ? -1 : pageNo - 1;
      pages.append(page);
    }
  }
  NumberPageSetupIndexes(pages);
  return pages;
}

// Builds the list whenever it is empty, so setting an empty list brings back the stored or default
// one. No AError is passed, so a damaged stored text becomes the default list without a message.
TPagesToPrint TPrinterFramePages::PagesToPrint() {
  if (FPagesToPrint.isEmpty())
    FPagesToPrint = MakePagesToPrint(FormulDataIndex, true);
  return FPagesToPrint;
}

void TPrinterFramePages::SetPagesToPrint(const TPagesToPrint& Value) {
  const int32_t maxPageNum = MaxPageNum();
  FPagesToPrint.clear();
  for (const TRPagesToPrint& page : Value) {
    if (page.PageNo <= maxPageNum)
      FPagesToPrint.append(page);
  }
  NumberPageSetupIndexes(FPagesToPrint);
}

// Must count as MakePagesToPrint does, since SetPagesToPrint drops entries above this number.
// Documents of 3 and 2 pages taken together give 5.
int32_t TPrinterFramePages::MaxPageNum() {
  if (Formuls == nullptr)
    return 0;
  if (FormulDataIndex >= 0) {
    formdef::TGorv2FormulData* document = SelectedDocument();
    formdef::TGorv2FormulDefinition* definition =
        document != nullptr ? document->FormulDefinition() : nullptr;
    return definition != nullptr ? DocumentPageCount(*definition) : 0;
  }
  int32_t sum = 0;
  for (qsizetype i = 0; i < Formuls->FormulDataCount(); ++i) {
    if (formdef::TGorv2FormulDefinition* definition = Formuls->GetFormulData(i)->FormulDefinition())
      sum += DocumentPageCount(*definition);
  }
  return sum;
}

bool TPrinterFramePages::IsPageToPrint(const TRPagesToPrint& pageNum) {
  const TPagesToPrint pages = PagesToPrint();
  return std::any_of(pages.begin(), pages.end(),
                     [&](const TRPagesToPrint& page) { return page.PageNo == pageNum.PageNo; });
}

// With oddFirst the odd pages come first and the even ones after them, from the end when
// evenReversed: 1 to 5 become 1, 3, 5, 4, 2. The stop marks of the given entries are overwritten.
TPagesToPrint TPrinterFramePages::ArrangePages(const TPagesToPrint& pages, bool sorted,
                                               bool oddFirst, bool evenReversed, bool stop) const {
  TPagesToPrint ordered = pages;
  if (sorted)
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const TRPagesToPrint& a, const TRPagesToPrint& b) {
                       return SortKey(a.PageNo) < SortKey(b.PageNo);
                     });
  TPagesToPrint result;
  for (TRPagesToPrint page : ordered) {
    if (!oddFirst || page.PageNo % 2 != 0) {
      page.StopBeforePrint = stop;
      result.append(page);
    }
  }
  if (oddFirst) {
    const qsizetype count = ordered.size();
    for (qsizetype i = 0; i < count; ++i) {
      const qsizetype p = evenReversed ? count - 1 - i : i;
      TRPagesToPrint page = ordered[p];
      if (page.PageNo % 2 != 0)
        continue;
      // Among consecutive pages the first even one to print lies in the first two places, or in
      // the last two when going backwards. Of pages 1 to 5 reversed, page 4 at p = 3 gets the
      // stop, since 3 >= 5 - 2, and page 2 at p = 1 does not.
      const bool turnOver = evenReversed ? p >= count - 2 : p <= 1;
      page.StopBeforePrint = stop || turnOver;
      result.append(page);
    }
  }
  NumberPageSetupIndexes(result);
  return result;
}

void TPrinterFramePages::ArrangeOrderPages(bool always) {
  if (!always && DefinitionWithUserPages() != nullptr) {
    RefreshVisiblePages();
    return;
  }
  formdef::TGorv2FormulData* selected = SelectedDocument();
  formdef::TGorv2FormulDefinition* definition =
      selected != nullptr ? selected->FormulDefinition() : nullptr;
  // Cleared before PagesToPrint is called, since that would otherwise read the old text when the
  // list is empty.
  if (definition != nullptr)
    definition->SetPagesToPrint(DualPageMode, QString());
  FPagesToPrint =
      ArrangePages(PagesToPrint(), true, OddFirstPrint, EvenInReverseOrderPrint, StopAllPages);
  if (definition != nullptr)
    definition->SetPagesToPrint(DualPageMode, PagesToText(FPagesToPrint));
  RefreshVisiblePages();
}

QString TPrinterFramePages::PagesToText(const TPagesToPrint& pages) const {
  QString text;
  if (DualPageMode && !FParyStron.isEmpty())
    text = GroupsText(FParyStron);
  QList<int32_t> run;
  for (const TRPagesToPrint& page : pages) {
    // A stop before the very first page is not written, as there is no run to end. Pages 1 to 5
    // with a stop before 4 give the run 1 to 3, then ",s", then the run 4 to 5.
    if (page.StopBeforePrint && !run.isEmpty()) {
      AppendRun(text, run);
      if (!text.isEmpty())
        text += u",s"_s;
    }
    run.append(page.PageNo);
  }
  AppendRun(text, run);
  return text;
}

TPagesToPrint TPrinterFramePages::ReadPagesText(const QString& given) {
  QString text = given;
  text.remove(u' ');
  FParyStron.clear();
  // Groups are read only in two-page mode. Otherwise, or without "]", the "[" stays in the text
  // and CheckItem refuses it.
  if (DualPageMode && text.startsWith(u'[')) {
    const qsizetype close = text.indexOf(u']', 1);
    if (close > 0) {
      FParyStron = ReadGroups(text.mid(1, close - 1));
      text.remove(0, close + 1);
    }
  }
  const int32_t maxPages = MaxPageNum();
  // An empty page is recognised only for a selected document, and only as its last page; with all
  // documents no entry is marked.
  const bool lastEmpty = FormulDataIndex >= 0 && LastPageEmpty(SelectedDocument());
  TPagesToPrint pages;
  const QStringList stretches = text.split(u's');
  for (qsizetype i = 0; i < stretches.size(); ++i) {
    QString stretch = stretches[i];
    // Takes off the commas around "s": "1..3,s,4..5" splits into "1..3," and ",4..5".
    if (i > 0 && stretch.startsWith(u','))
      stretch.remove(0, 1);
    if (i + 1 < stretches.size() && stretch.endsWith(u','))
      stretch.chop(1);
    const bool stopFirst = i > 0 && !pages.isEmpty();
    const QList<int32_t> numbers =
        StretchPages(stretch, kMaxListedPages - pages.size(), Formuls != nullptr ? maxPages : 0);
    for (qsizetype k = 0; k < numbers.size(); ++k) {
      TRPagesToPrint page;
      page.PageNo = numbers[k];
      page.StopBeforePrint = stopFirst && k == 0;
      page.EmptyPage = lastEmpty && page.PageNo == maxPages;
      page.PageIndex = page.EmptyPage ? -1 : page.PageNo - 1;
      pages.append(page);
    }
  }
  NumberPageSetupIndexes(pages);
  return pages;
}

TPagesToPrint TPrinterFramePages::TextToPages(const QString& text, QString* AError) {
  try {
    return ReadPagesText(text);
  } catch (const platform::EConvertError& error) {
    // ReadPagesText may have stored groups before it met the fault.
    FParyStron.clear();
    if (AError != nullptr)
      *AError =
          u"Uszkodzony opis stron do wydruku \"%1\" (%2); drukowane są strony domyślne."_s.arg(
              text.left(80), error.Message());
    // False here keeps the damaged text from being read again, which would call this method
    // without end.
    return MakePagesToPrint(FormulDataIndex, false);
  }
}

}  // namespace blankor::print
