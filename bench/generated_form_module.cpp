// A form module of the protocol with as many amount fields as the
// benchmark asks for before it loads the form (BenchSetFieldCount). Every
// tenth field sums the nine before it and every hundredth the nine sums of
// its hundred, so that one typed amount changes three fields; the checking
// pass refuses negative amounts. The fields stand 1,000 to a page unless the
// benchmark spreads them over a page count of its own (BenchSetPageCount),
// each with its description beside it.
#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include <blankor/form_module.h>

using namespace blankor;

namespace {

constexpr int kFieldsPerPage = 1000;

int fieldCount = 1000;
int fieldsPerPage = kFieldsPerPage;
std::u16string symbol;
std::u16string calcQueue;
std::vector<tRTypowPol> kinds;
std::vector<tRekTekstowWPolach> places;
std::vector<std::u16string> captions;
std::vector<tRekTekstow> descriptions;

int PageCount() {
  return (fieldCount + fieldsPerPage - 1) / fieldsPerPage;
}

std::u16string Digits(int value) {
  const std::string text = std::to_string(value);
  return std::u16string(text.begin(), text.end());
}

intptr_t Block(const std::u16string& text) {
  const HGLOBAL block = GlobalAlloc((text.size() + 1) * sizeof(char16_t));
  if (block == nullptr)
    return 0;
  std::copy(text.begin(), text.end(), static_cast<char16_t*>(GlobalLock(block)));
  return reinterpret_cast<intptr_t>(block);
}

// The fields one field sums: none for a typed amount.
std::vector<uint16_t> Summands(uint16_t nrPola) {
  std::vector<uint16_t> summands;
  if (nrPola % 100 == 0) {
    for (int step = 9; step >= 1; --step)
      summands.push_back(static_cast<uint16_t>(nrPola - 10 * step));
  } else if (nrPola % 10 == 0) {
    for (int step = 9; step >= 1; --step)
      summands.push_back(static_cast<uint16_t>(nrPola - step));
  }
  return summands;
}

void ObliczPole(uint16_t nrPola, uint16_t, IInterface* polaFormul) {
  try {
    auto* s = static_cast<IPolaFormul*>(polaFormul);
    if (nrPola == 0)
      return;
    const std::vector<uint16_t> summands = Summands(nrPola);
    if (!summands.empty())
      s->Set_WynikKwota(s->Suma(summands.data(), static_cast<int32_t>(summands.size())));
    else if (s->Get_CzyTest() && s->GetKwota(nrPola) < 0)
      s->Set_Blad1(u"Kwota nie może być ujemna.");
  } catch (...) {
    // Nothing may leave the module by an exception.
  }
}

template <int Page>
void DrawPage(IDruk_Formularz* druk, int32_t tryb) {
  if (tryb != kPageDrawing)
    return;
  const int first = Page * fieldsPerPage;
  const int count = std::min(fieldsPerPage, fieldCount - first);
  if (count <= 0)
    return;
  druk->PrzegladajTypyPol(kinds.data() + first, count, Page + 1);
  druk->RysujTekstyWPolach(places.data() + first, count, 0, 35, 0, 1, Page + 1);
  if (!descriptions.empty())
    druk->RysujOpisyPol(descriptions.data() + first, count, 0, 25, 1, Page + 1);
}

using PageProc = void (*)(IDruk_Formularz*, int32_t);
template <int... Page>
constexpr std::array<PageProc, sizeof...(Page)> PageProcs(std::integer_sequence<int, Page...>) {
  return {&DrawPage<Page>...};
}
constexpr auto kPages = PageProcs(std::make_integer_sequence<int, 20>());

}  // namespace

extern "C" {

// At most 1,000 fields to each page the module has.
__attribute__((visibility("default"))) void BenchSetFieldCount(int count) {
  fieldCount = std::clamp(count, 1, kFieldsPerPage * static_cast<int>(std::size(kPages)));
  symbol = u"BENCH-" + Digits(fieldCount);
  calcQueue.clear();
  kinds.clear();
  places.clear();
  for (int nr = 1; nr <= fieldCount; ++nr) {
    calcQueue += Digits(nr) + u"\r\n";
    kinds.push_back({static_cast<uint16_t>(nr), tTypPola::tp_kwota, 0.01L, 2, 0, 0});
    tRekTekstowWPolach place{};
    place.nrp = static_cast<uint16_t>(nr);
    place.xl = static_cast<int16_t>(100 + (nr % 4) * 450);
    place.xp = static_cast<int16_t>(place.xl + 400);
    place.xs = place.xl;
    place.y1 = static_cast<int16_t>(100 + (nr % fieldsPerPage) / 4 * 11);
    place.maxLin = 1;
    place.miejsce.maxZn = 16;
    places.push_back(place);
  }
}

// Spreads the fields over `pages` pages (at most 20), each field with a
// description; the symbol names the count of both.
__attribute__((visibility("default"))) void BenchSetPageCount(int pages) {
  pages = std::clamp(pages, 1, static_cast<int>(std::size(kPages)));
  fieldsPerPage = (fieldCount + pages - 1) / pages;
  symbol = u"BENCH-" + Digits(fieldCount) + u"-" + Digits(pages);
  captions.clear();
  descriptions.clear();
  for (int nr = 1; nr <= fieldCount; ++nr)
    captions.push_back(Digits(nr) + u". Kwota pozycji " + Digits(nr));
  for (int index = 0; index < fieldCount; ++index) {
    tRekTekstowWPolach& place = places[static_cast<std::size_t>(index)];
    place.y1 = static_cast<int16_t>(100 + ((index + 1) % fieldsPerPage) / 4 * 60);
    descriptions.push_back({place.xl, static_cast<int16_t>(place.y1 - 30), place.xp, u'L', 0, 0,
                            captions[static_cast<std::size_t>(index)].c_str(), 0});
  }
}

// A new symbol for the same form, so that its pages are converted afresh.
__attribute__((visibility("default"))) void BenchSetSymbol(const char16_t* name) {
  symbol = name;
}

intptr_t DajParamF(IInterface*, uint8_t nrParam, intptr_t) {
  switch (nrParam) {
    case 0:
      return 3;
    case 2:
      return PageCount();
    case 4:
      return 1;  // wide texts
    case 51:
      return reinterpret_cast<intptr_t>(symbol.c_str());
    case 57:
      return Block(calcQueue);
    case 109:
      return ',' | (' ' << 8) | (2 << 16) | (1 << 24);
    case 211:
      return reinterpret_cast<intptr_t>(&ObliczPole);
    default:
      return 0;
  }
}

TCodePointer GetPageProc(uint16_t PageNum) {
  if (PageNum == 0 || PageNum > PageCount())
    return nullptr;
  return reinterpret_cast<TCodePointer>(kPages[PageNum - 1]);
}

void ZerujDruk(IInterface**) {}

void SetPolaFormul(IInterface*, bool) {}

}  // extern "C"
