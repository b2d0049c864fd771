// The sample declaration "PIT-próbny" driven through the module object, in
// its wide and single-byte builds: what the loader reads, the field tables,
// and a calculation run against services that record what the module asked.
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>

#include <blankor/wide_string.h>

#include "modules/drawing_callbacks.h"
#include "modules/fixture_modules.h"
#include "modules/pola_formul_double.h"
#include "platform/codepage.h"
#include "support/string_list_lines.h"

namespace blankor::modules {
namespace {

using namespace Qt::StringLiterals;
using fixtures::ModulePtr;
using fixtures::NewModule;

// Declared ahead because TAnsiView keeps a reference to it; the view's members are therefore
// defined after the full class, where they can call into it.
class TRecordingServices;

// Amounts are compared and logged as text with two decimals, so tiny binary differences such as
// 1031.9999999 against 1032 do not fail a test.
QString Money(long double value) {
  return QString::number(static_cast<double>(value), 'f', 2);
}

// Fields {12, 16} give "12,16"; a count of 0 gives an empty text and never touches the pointer.
QString FieldList(const uint16_t* fields, int32_t count) {
  QStringList numbers;
  for (int32_t k = 0; k < count; ++k)
    numbers.append(QString::number(fields[k]));
  return numbers.join(u',');
}

// The text goes through the code page first, so a Polish letter takes one byte in the short string
// rather than its UTF-8 pair.
TShortString Short(const QString& text) {
  return TShortString::From(platform::ToAnsi(text).toStdString());
}

// Reads exactly Length bytes, so the result does not depend on a terminating zero.
QString FromShort(const TShortString& text) {
  return platform::FromAnsi(QByteArrayView(text.Chars, text.Length));
}

// The single-byte view: the same document, texts in Windows-1250.
class TAnsiView : public fixtures::TNeutralPolaFormulA {
 public:
  // Runs while the owner is still being built, since the view is one of its members, so it may
  // only bind the reference and must not call through it.
  explicit TAnsiView(TRecordingServices& owner) : owner_(owner) {}
  HRESULT QueryInterface(const TGUID& iid, void** obj) noexcept override;
  int32_t _AddRef() noexcept override;
  int32_t _Release() noexcept override;
  long double GetKwota(uint16_t nrPola) noexcept override;
  long double GetProcent(uint16_t nrPola) noexcept override;
  int32_t GetNumer(uint16_t nrPola) noexcept override;
  bool GetPuste(uint16_t nrPola) noexcept override;
  bool Get_CzyTest() noexcept override;
  TShortString GetTekst(uint16_t nrPola) noexcept override;
  void SetTekst(uint16_t nrPola, const TShortString& text) noexcept override;
  bool Tak(uint16_t nrPola, const uint8_t* ramki, int32_t count) noexcept override;
  long double Suma(const uint16_t* fields, int32_t count) noexcept override;
  long double OblPodDoch(long double base, uint16_t year) noexcept override;
  long double Zaokraglij(long double value) noexcept override;
  void Set_WynikKwota(long double value) noexcept override;
  void Set_WynikTekst(const TShortString& text) noexcept override;
  void Set_Blad0(const TShortString& text) noexcept override;
  void Set_Blad1(const TShortString& text) noexcept override;

 private:
  // The view is a member of this object and so cannot outlive it.
  TRecordingServices& owner_;
};

// The document's values and a log of every operation the module called.
class TRecordingServices : public fixtures::TNeutralPolaFormulEx {
 public:
  // Members are built before this body runs, so ansi_ already exists when its address is
  // published. In the wide build AnsiView keeps the value the base class gave it.
  explicit TRecordingServices(bool ansi) {
    if (ansi)
      AnsiView = &ansi_;
  }

  // Holds percentages as well as amounts: the 20 stored for field 14 is read back through
  // GetProcent. Looking up a field that was never set adds a zero entry.
  std::map<uint16_t, long double> amounts;
  std::map<uint16_t, int32_t> numbers;
  std::map<uint16_t, QString> texts;
  std::map<uint16_t, std::set<uint8_t>> ticked;
  bool czyTest = false;
  uint16_t current = 0;  // the field whose result the module sets
  // Entries stand in call order with their arguments written out. Both builds must produce the
  // same strings, because the tests compare them with one shared list.
  QStringList calls;
  // The three procedure addresses stay null until StartRun copies them from the module; the
  // Get_Proc methods hand them back unchanged.
  void* procObliczenia = nullptr;
  void* procFormatowanie = nullptr;
  void* procInfo = nullptr;

  // This and the methods down to Result do the work for both views. The wide overrides and
  // TAnsiView only convert texts around them, which keeps the log identical in either build.
  long double Amount(uint16_t nrPola) {
    Log(u"GetKwota(%1)"_s.arg(nrPola));
    return amounts[nrPola];
  }
  // Reads the same map as Amount; only the log entry tells the two apart.
  long double Percent(uint16_t nrPola) {
    Log(u"GetProcent(%1)"_s.arg(nrPola));
    return amounts[nrPola];
  }
  int32_t Number(uint16_t nrPola) {
    Log(u"GetNumer(%1)"_s.arg(nrPola));
    return numbers[nrPola];
  }
  // A field is empty while none of the three maps has a key for it. The value does not count, so a
  // stored 0 or an empty text makes the field filled.
  bool Empty(uint16_t nrPola) {
    Log(u"GetPuste(%1)"_s.arg(nrPola));
    return !texts.contains(nrPola) && !amounts.contains(nrPola) && !numbers.contains(nrPola);
  }
  bool Test() {
    Log(u"Get_CzyTest"_s);
    return czyTest;
  }
  QString Text(uint16_t nrPola) {
    Log(u"GetTekst(%1)"_s.arg(nrPola));
    return texts[nrPola];
  }
  void PutText(uint16_t nrPola, const QString& text) {
    Log(u"SetTekst(%1,%2)"_s.arg(nrPola).arg(text));
    texts[nrPola] = text;
  }
  // True when at least one of the listed frames is ticked. The loop does not stop at the first
  // hit, because the log entry names each frame asked about, as in "Tak(26:1)".
  bool Ticked(uint16_t nrPola, const uint8_t* ramki, int32_t count) {
    QStringList frames;
    bool any = false;
    for (int32_t k = 0; k < count; ++k) {
      frames.append(QString::number(ramki[k]));
      any = any || ticked[nrPola].contains(ramki[k]);
    }
    Log(u"Tak(%1:%2)"_s.arg(nrPola).arg(frames.join(u',')));
    return any;
  }
  // Fields without an amount count as 0. With 4000 in field 12 and 1600 in field 16, the list
  // 12,16 gives 5600.
  long double Sum(const uint16_t* fields, int32_t count) {
    Log(u"Suma(%1)"_s.arg(FieldList(fields, count)));
    long double sum = 0;
    for (int32_t k = 0; k < count; ++k)
      sum += amounts[fields[k]];
    return sum;
  }
  // 12% up to 3000, 32% above.
  long double IncomeTax(long double base, uint16_t year) {
    Log(u"OblPodDoch(%1,%2)"_s.arg(Money(base)).arg(year));
    // Both branches give 360 at 3000, so the scale has no jump. For 5100 the tax is 360 + 2100 *
    // 0.32 = 1032.
    return base <= 3000 ? base * 0.12L : 360 + (base - 3000) * 0.32L;
  }
  // Logs the value as it came in, then rounds to hundredths with halves going away from zero.
  long double Rounded(long double value) {
    Log(u"Zaokraglij(%1)"_s.arg(Money(value)));
    return std::roundl(value * 100) / 100;
  }
  // The call carries no field number, so the value is stored under current, which must be set
  // beforehand. Later fields of the run then read it through Amount or Sum.
  void Result(long double value) {
    Log(u"Set_WynikKwota(%1)"_s.arg(Money(value)));
    amounts[current] = value;
  }
  void Log(const QString& call) { calls.append(call); }

  long double GetKwota(uint16_t nrPola) noexcept override { return Amount(nrPola); }
  long double GetProcent(uint16_t nrPola) noexcept override { return Percent(nrPola); }
  int32_t GetNumer(uint16_t nrPola) noexcept override { return Number(nrPola); }
  bool GetPuste(uint16_t nrPola) noexcept override { return Empty(nrPola); }
  bool Get_CzyTest() noexcept override { return Test(); }
  // The BSTR is a fresh allocation that passes to the caller, who frees it. The local text keeps
  // the buffer alive while it is copied, and the explicit length makes a terminator search
  // unnecessary.
  BSTR GetTekst(uint16_t nrPola) noexcept override {
    const QString text = Text(nrPola);
    return SysAllocStringLen(reinterpret_cast<const char16_t*>(text.utf16()),
                             static_cast<uint32_t>(text.size()));
  }
  // The text has to end with a zero character, since no length comes with it.
  void SetTekst(uint16_t nrPola, const char16_t* text) noexcept override {
    PutText(nrPola, QString::fromUtf16(text));
  }
  bool Tak(uint16_t nrPola, const uint8_t* ramki, int32_t count) noexcept override {
    return Ticked(nrPola, ramki, count);
  }
  long double Suma(const uint16_t* fields, int32_t count) noexcept override {
    return Sum(fields, count);
  }
  long double OblPodDoch(long double base, uint16_t year) noexcept override {
    return IncomeTax(base, year);
  }
  long double Zaokraglij(long double value) noexcept override { return Rounded(value); }
  void Set_WynikKwota(long double value) noexcept override { Result(value); }
  // Only logged: texts keeps the old value, so a test can tell what the module proposed from what
  // the document holds.
  void Set_WynikTekst(const char16_t* text) noexcept override {
    Log(u"Set_WynikTekst(%1)"_s.arg(QString::fromUtf16(text)));
  }
  void Set_Blad0(const char16_t* text) noexcept override {
    Log(u"Set_Blad0(%1)"_s.arg(QString::fromUtf16(text)));
  }
  void Set_Blad1(const char16_t* text) noexcept override {
    Log(u"Set_Blad1(%1)"_s.arg(QString::fromUtf16(text)));
  }
  void* Get_ProcObliczenia() noexcept override { return procObliczenia; }
  void* Get_ProcFormatowanie() noexcept override { return procFormatowanie; }
  void* Get_ProcInfo() noexcept override { return procInfo; }

  // The view the module is expected to hold in each build. The test compares addresses, so the
  // cast goes through IPolaFormul to name exactly which base supplies the IInterface.
  IInterface* ViewFor(bool wide) {
    return wide ? static_cast<IInterface*>(static_cast<IPolaFormul*>(this)) : &ansi_;
  }

 private:
  TAnsiView ansi_{*this};
};

// The view has no identity of its own: a query on it is answered by the owner, as if both were one
// object.
HRESULT TAnsiView::QueryInterface(const TGUID& iid, void** obj) noexcept {
  return owner_.QueryInterface(iid, obj);
}
// References taken through the view are counted on the owner, which contains it, so holding the
// view keeps the whole document alive.
int32_t TAnsiView::_AddRef() noexcept {
  return owner_._AddRef();
}
int32_t TAnsiView::_Release() noexcept {
  return owner_._Release();
}
long double TAnsiView::GetKwota(uint16_t nrPola) noexcept {
  return owner_.Amount(nrPola);
}
long double TAnsiView::GetProcent(uint16_t nrPola) noexcept {
  return owner_.Percent(nrPola);
}
int32_t TAnsiView::GetNumer(uint16_t nrPola) noexcept {
  return owner_.Number(nrPola);
}
bool TAnsiView::GetPuste(uint16_t nrPola) noexcept {
  return owner_.Empty(nrPola);
}
bool TAnsiView::Get_CzyTest() noexcept {
  return owner_.Test();
}
// The owner logs and looks up the Unicode text; the conversion to single bytes comes last.
TShortString TAnsiView::GetTekst(uint16_t nrPola) noexcept {
  return Short(owner_.Text(nrPola));
}
// Converted back before it reaches the owner, so "Łucja Wąsowicz" is logged and stored the same as
// in the wide build.
void TAnsiView::SetTekst(uint16_t nrPola, const TShortString& text) noexcept {
  owner_.PutText(nrPola, FromShort(text));
}
bool TAnsiView::Tak(uint16_t nrPola, const uint8_t* ramki, int32_t count) noexcept {
  return owner_.Ticked(nrPola, ramki, count);
}
long double TAnsiView::Suma(const uint16_t* fields, int32_t count) noexcept {
  return owner_.Sum(fields, count);
}
long double TAnsiView::OblPodDoch(long double base, uint16_t year) noexcept {
  return owner_.IncomeTax(base, year);
}
long double TAnsiView::Zaokraglij(long double value) noexcept {
  return owner_.Rounded(value);
}
void TAnsiView::Set_WynikKwota(long double value) noexcept {
  owner_.Result(value);
}
// Written in the same form as the wide override's entry, so the expected strings hold for both
// builds.
void TAnsiView::Set_WynikTekst(const TShortString& text) noexcept {
  owner_.Log(u"Set_WynikTekst(%1)"_s.arg(FromShort(text)));
}
void TAnsiView::Set_Blad0(const TShortString& text) noexcept {
  owner_.Log(u"Set_Blad0(%1)"_s.arg(FromShort(text)));
}
void TAnsiView::Set_Blad1(const TShortString& text) noexcept {
  owner_.Log(u"Set_Blad1(%1)"_s.arg(FromShort(text)));
}

// The flag has to match the build found at the path: it selects which view the services publish,
// and the first test compares it with ModeW.
struct Variant {
  const char* path;
  bool wide;
};

// Each test runs once for each Variant, with a newly loaded module and services of its own, so
// values set in one test do not reach another.
class SampleModule : public testing::TestWithParam<Variant> {
 protected:
  SampleModule() : module(NewModule(QString::fromUtf8(GetParam().path))) {
    module->SetActive(true);
  }

  // Binds the module's procedures into the services, as the engine does,
  // and opens the document's run with field 0.
  void StartRun() {
    // The three addresses are in place before StartObliczenia, so the services can return them
    // from the start of the run.
    module->SetPolaFormul_(services.get());
    services->procObliczenia = reinterpret_cast<void*>(module->ProcObliczenia());
    services->procFormatowanie = reinterpret_cast<void*>(module->ProcFormatowanie());
    services->procInfo = reinterpret_cast<void*>(module->ProcInfo());
    module->StartObliczenia(services.get());
    uint16_t next = 0;
    // A failed assertion leaves only this helper; the calling test carries on.
    ASSERT_TRUE(module->ObliczPole(services.get(), 0, 0, next));
  }

  // What the module asked while it calculated one field.
  QStringList Calculate(uint16_t nrPola) {
    // Cleared first, so the returned list covers this one field and nothing from earlier calls.
    services->calls.clear();
    // Must be set before ObliczPole, because Result files the amount under it.
    services->current = nrPola;
    uint16_t next = 0;
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(module->ObliczPole(services.get(), nrPola, nrPola, next));
    return services->calls;
  }

  // Declared before module and therefore destroyed after it, so the services StartRun handed over
  // still exist while the module goes away.
  IntfPtr<TRecordingServices> services{core::New<TRecordingServices>(!GetParam().wide)};
  ModulePtr module;
};

// The last argument names the two runs Wide and Ansi, so a failure shows at once which build it
// came from.
INSTANTIATE_TEST_SUITE_P(Builds, SampleModule,
                         testing::Values(Variant{SAMPLE_DECLARATION_WIDE, true},
                                         Variant{SAMPLE_DECLARATION_ANSI, false}),
                         [](const auto& info) { return info.param.wide ? "Wide" : "Ansi"; });

TEST_P(SampleModule, LoadsWithItsDefaultParameters) {
  EXPECT_TRUE(module->GetActive());
  EXPECT_EQ(module->ModeW(), GetParam().wide);
  module->LoadDefParams();
  EXPECT_EQ(module->ColorArr(), (std::vector<int32_t>{0x000000, 0xE0E0E0, 0x0000C0}));
  // Colour numbers count from 1: number 1 is black, the first entry of the array, and number 2 is
  // the grey 0xE0E0E0 that the page test expects for the section bands.
  EXPECT_EQ(module->Color_KreskiDef(), 1);
  EXPECT_EQ(module->Color_ObszaryDef(), 1);
  EXPECT_EQ(module->Color_TekstyDef(), 1);
  EXPECT_EQ(module->NazwaFontowDef(), u"Arial CE"_s);
  EXPECT_TRUE(module->NazwaFontow2Def().isEmpty()) << "the module names no second font";
  // The picture and the separator are separate settings: the picture has dashes although the
  // separator is a dot.
  EXPECT_EQ(module->FormatDaty(), u"dd-mm-yyyy"_s);
  EXPECT_EQ(module->SeparatorDaty(), u'.');
  EXPECT_EQ(module->SeparatorDec(), u',');
  EXPECT_EQ(module->SeparatorTh(), u' ');
  EXPECT_TRUE(module->UseSeparatorTh());
  EXPECT_FALSE(module->ZakanczanieKwotBezDec());
  // One "page=orientation" line for each of the two pages; GetPageOrientation gives the same 0 for
  // page 2.
  EXPECT_EQ(module->TabOrientation().Text(), u"1=0\r\n2=0\r\n"_s);
  EXPECT_EQ(module->GetPageOrientation(2), 0);
}

TEST_P(SampleModule, TheFormsProperties) {
  EXPECT_EQ(module->ModuleVersion(), 3);
  EXPECT_EQ(module->FormulSymbol(), u"PIT-PROBNY"_s);
  EXPECT_EQ(module->FormulFamilySymbol(), u"PIT"_s);
  EXPECT_EQ(module->FormulShortCaption(), u"PIT-próbny"_s);
  EXPECT_EQ(module->FormulCaption(), u"Zeznanie o wysokości osiągniętego dochodu (PIT-próbny)"_s);
  EXPECT_EQ(module->FormulFamilyCaption(), u"Zeznania roczne PIT"_s);
  EXPECT_EQ(module->FormulVersion(), 2);
  EXPECT_EQ(module->FormulGroups().Text(), u"Podatki\r\nZeznania roczne\r\n"_s);
  EXPECT_EQ(module->FormulSubgroups().Text(), u"PIT\r\n"_s);
  EXPECT_EQ(platform::DateTimeToQDate(module->FormulDataWaznosciOd()), QDate(2026, 1, 1));
  EXPECT_EQ(platform::DateTimeToQDate(module->FormulDataDaznosciDo()), QDate(2026, 12, 31));
  EXPECT_TRUE(module->CzyPustePolaPrzekreslone());
  EXPECT_TRUE(module->KontrolaUjemnychWartosci());
  EXPECT_EQ(module->PageCount(false), 2);
  // With true the count is 1 instead of 2, which fits the pair checked next: pair 1 holds pages 1
  // and 2.
  EXPECT_EQ(module->PageCount(true), 1);
  uint16_t first = 0;
  uint16_t second = 0;
  EXPECT_TRUE(module->DajPareStrony(1, first, second));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(module->GetDefaultPrintMargins(1, true), QPoint(50, 70));
  EXPECT_EQ(module->GetDefaultPrintMargins(2, false), QPoint(50, 70));
  // Page 2 with the flag set is the one combination checked here that starts far to the right, at
  // 21500 and 0, rather than at 50 and 70.
  EXPECT_EQ(module->GetDefaultPrintMargins(2, true), QPoint(21500, 0));
  EXPECT_EQ(module->GetDigXName(services.get()), u"PIT-PROBNY"_s) << "named after the symbol";

  EXPECT_EQ(module->ProponowanyOpis(services.get()), u"Zeznanie PIT-próbny"_s);
  // The year is taken from field 5 at the time of the call: without it the description ends after
  // the form's name, and with 2026 it gains "za rok 2026".
  services->numbers[5] = 2026;
  EXPECT_EQ(module->ProponowanyOpis(services.get()), u"Zeznanie PIT-próbny za rok 2026"_s);
}

TEST_P(SampleModule, TheFieldTables) {
  const TFormul3SubFieldsArray contributions = module->GetSubfields(services.get(), 21);
  // Fatal on a wrong size, because the lines below index both entries.
  ASSERT_EQ(contributions.size(), 2u);
  EXPECT_EQ(contributions[0].nrPola, 22);
  EXPECT_EQ(contributions[0].caption, u"Składka na ubezpieczenie\r\nemerytalne"_s);
  EXPECT_EQ(contributions[0].userSymbol, u"21a"_s);
  EXPECT_TRUE(contributions[0].UseSubfieldType);
  EXPECT_EQ(contributions[0].SubfieldType, 1);
  EXPECT_EQ(contributions[0].TypParam, 2);
  EXPECT_EQ(contributions[1].nrPola, 23);
  EXPECT_EQ(contributions[1].caption, u"Składka na ubezpieczenie\r\nrentowe"_s);
  EXPECT_EQ(contributions[1].userSymbol, u"21b"_s);
  // A field without subfields gives an empty array.
  EXPECT_TRUE(module->GetSubfields(services.get(), 20).empty());
  EXPECT_TRUE(module->AutoWchodzenieWPodpola(services.get()));

  EXPECT_TRUE(
      module->GetTabPomocy().startsWith(u"nPl=pit_probny.htm\r\n1,2,3,4,5=dane_podatnika"_s));
  // Only the ends of the long list are compared. The last entry has no line break after it.
  const QString offices = module->GetTabWyboru(services.get(), 7);
  EXPECT_TRUE(offices.startsWith(u"Wybierz urząd skarbowy=\u0002\r\n1471=Urząd Skarbowy"_s));
  EXPECT_TRUE(offices.endsWith(u"0224=Urząd Skarbowy Wrocław-Fabryczna"_s));
  EXPECT_EQ(module->GetTabWyboru(services.get(), 6), u"-"_s);
  // Starts as true so that the check below proves the module wrote false into it.
  bool strict = true;
  EXPECT_EQ(module->GetTabZaleZnosciPol(services.get(), strict), u"20=PITZ.5-6"_s);
  EXPECT_FALSE(strict);
  // Fields 12 and 16 both point to 20, the field that adds them up.
  EXPECT_EQ(module->GetTabPolZwiazanych(services.get()), u"12=20\r\n16=20"_s);
  EXPECT_EQ(
      module->GetTabAliasowSymboli(services.get()),
      u"A_PITZ=PIT-Z\r\nOPIS_PITZ=Informacja o dochodach z zagranicy\r\nGR_PITZ=zalaczniki"_s);
  // The order matters: a field comes after those it is worked out from, so 22 and 23 stand before
  // 21, and 12 and 16 before 20.
  EXPECT_EQ(
      module->GetFieldCalcQueue(services.get()),
      u"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n10\r\n11\r\n12\r\n13\r\n14\r\n15\r\n16\r\n20\r\n22\r\n23\r\n21\r\n24\r\n25\r\n26\r\n27\r\n28\r\n29\r\n30\r\n31"_s);
  // Leaves out fields the calculation fills, such as 12, 20 and 25, and the subfields 22 and 23,
  // but keeps their parent 21.
  EXPECT_EQ(
      module->GetFieldTabsQueue(services.get()),
      u"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n10\r\n11\r\n13\r\n14\r\n21\r\n26\r\n27\r\n30\r\n31"_s);
}

// The whole declaration in the module's calculation order.
TEST_P(SampleModule, ACalculationRunInTheModulesOrder) {
  // Only entered values are given; the rest must come from the module. 5000 less 1000 is 4000 in
  // field 12, 20% of 2000 is 400 in 15, leaving 1600 in 16 and 5600 in 20. Taking off 300 + 200
  // leaves 5100 in 24, whose tax is 1032, and 100 less is 932 in 28.
  services->amounts = {{10, 5000}, {11, 1000}, {13, 2000}, {14, 20},
                       {22, 300},  {23, 200},  {27, 100}};
  services->numbers[5] = 2026;
  StartRun();
  // The queue has no closing line break, so the split yields no empty entry, which would turn into
  // field 0.
  for (const QString& field : module->GetFieldCalcQueue(services.get()).split(u"\r\n"_s))
    Calculate(field.toUShort());
  const std::map<uint16_t, long double> expected = {{12, 4000}, {15, 400}, {16, 1600},
                                                    {20, 5600}, {21, 500}, {24, 5100},
                                                    {25, 1032}, {28, 932}, {29, 0}};
  for (const auto& [field, amount] : expected)
    EXPECT_EQ(Money(services->amounts[field]), Money(amount)) << "field " << field;

  // The results of the run stay in amounts, so a field can be calculated again by itself and gives
  // the same value, now with its calls visible.
  EXPECT_EQ(Calculate(20),
            (QStringList{u"Suma(12,16)"_s, u"Set_WynikKwota(5600.00)"_s, u"Get_CzyTest"_s}));
  // The product 2000 * 20 / 100 is formed in the module; the services only supply both factors and
  // round the 400.
  EXPECT_EQ(Calculate(15),
            (QStringList{u"GetKwota(13)"_s, u"GetProcent(14)"_s, u"Zaokraglij(400.00)"_s,
                         u"Set_WynikKwota(400.00)"_s, u"Get_CzyTest"_s}));
  EXPECT_EQ(Calculate(25), (QStringList{u"GetKwota(24)"_s, u"GetNumer(5)"_s, u"Tak(26:1)"_s,
                                        u"OblPodDoch(5100.00,2026)"_s, u"Zaokraglij(1032.00)"_s,
                                        u"Set_WynikKwota(1032.00)"_s, u"Get_CzyTest"_s}));
  // Spouses settling jointly pay twice the tax of half the base.
  services->ticked[26] = {1};
  EXPECT_TRUE(Calculate(25).contains(u"OblPodDoch(2550.00,2026)"_s));
  // Half of 5100 is 2550, which stays in the 12% band: 306, doubled to 612, against 1032 without
  // the tick.
  EXPECT_EQ(Money(services->amounts[25]), u"612.00"_s);
  module->StopObliczenia(services.get());
}

// One row of the checking table: fill prepares an otherwise empty document, and error is the
// complete log entry expected, including which of the two error calls is used.
struct CheckCase {
  const char* name;
  uint16_t field;
  std::function<void(TRecordingServices&)> fill;
  QString error;  // empty: the field passes
};

// One run serves the whole table; each row calculates a single field against its own document and
// compares the errors the module raised.
TEST_P(SampleModule, ChecksRaiseFieldErrors) {
  const CheckCase cases[] = {
      {"no identifier", 1, [](TRecordingServices&) {},
       u"Set_Blad1(Nie podano identyfikatora podatkowego (poz. 1).)"_s},
      {"short identifier", 1, [](TRecordingServices& s) { s.texts[1] = u"12345"_s; },
       u"Set_Blad1(Identyfikator podatkowy (poz. 1) musi mieć 10 cyfr (NIP) lub 11 cyfr (PESEL).)"_s},
      {"NIP", 1, [](TRecordingServices& s) { s.texts[1] = u"1234567890"_s; }, {}},
      {"PESEL", 1, [](TRecordingServices& s) { s.texts[1] = u"90010112345"_s; }, {}},
      {"year too early", 5, [](TRecordingServices& s) { s.numbers[5] = 1999; },
       u"Set_Blad1(Rok podatkowy (poz. 5) musi być z przedziału 2000–2100.)"_s},
      {"year", 5, [](TRecordingServices& s) { s.numbers[5] = 2026; }, {}},
      {"no purpose", 6, [](TRecordingServices&) {},
       u"Set_Blad1(Zaznacz cel złożenia zeznania (poz. 6).)"_s},
      {"correction", 6, [](TRecordingServices& s) { s.ticked[6] = {2}; }, {}},
      {"costs above income", 11,
       [](TRecordingServices& s) {
         // Both amounts are needed, since the rule compares them: costs of 200 exceed the income
         // of 100.
         s.amounts = {{10, 100}, {11, 200}};
       },
       u"Set_Blad0(Koszty uzyskania przychodów (poz. 11) są wyższe od przychodu (poz. 10).)"_s},
      {"negative amount", 13, [](TRecordingServices& s) { s.amounts[13] = -1; },
       u"Set_Blad1(Kwota w poz. 13 nie może być ujemna.)"_s},
  };
  StartRun();
  for (const CheckCase& c : cases) {
    // All four maps are emptied, so a row sees only what its own fill puts in.
    services->texts.clear();
    services->numbers.clear();
    services->amounts.clear();
    services->ticked.clear();
    c.fill(*services);
    // The module reports errors only while this flag is set, as the last check of the test shows.
    services->czyTest = true;
    // Keeps both Set_Blad0 and Set_Blad1 entries and drops the reads around them, so a row does
    // not depend on how the module looks up its values.
    const QStringList errors = Calculate(c.field).filter(u"Set_Blad"_s);
    EXPECT_EQ(errors, c.error.isEmpty() ? QStringList() : QStringList{c.error}) << c.name;
  }
  // Outside the checking pass nothing is reported.
  services->texts.clear();
  // Field 1 is empty again, which raised an error in the first row; with the flag off it must stay
  // silent.
  services->czyTest = false;
  EXPECT_TRUE(Calculate(1).filter(u"Set_Blad"_s).isEmpty());
}

TEST_P(SampleModule, FormatsTheTaxIdentifier) {
  StartRun();
  services->texts[1] = u"123-456-78-90"_s;
  // Starting the run may already have logged calls, so the list is emptied just before the call
  // under test.
  services->calls.clear();
  module->FormatujPole(services.get(), 1, 1);
  // The dashes are dropped and the ten digits come back through Set_WynikTekst; the stored text
  // itself is left as it was.
  EXPECT_EQ(services->calls, (QStringList{u"GetTekst(1)"_s, u"Set_WynikTekst(1234567890)"_s}));
  for (const QString& kept : {u"1234567890"_s, u"90010112345"_s}) {  // digits stay as they are
    services->texts[1] = kept;
    services->calls.clear();
    module->FormatujPole(services.get(), 1, 1);
    // Text that needs no change is read but not set again.
    EXPECT_EQ(services->calls, QStringList{u"GetTekst(1)"_s});
  }
  services->calls.clear();
  // Field 2 has no formatting of its own, so the module does not even read it.
  module->FormatujPole(services.get(), 2, 2);
  EXPECT_TRUE(services->calls.isEmpty());
}

TEST_P(SampleModule, TheFieldFunctionAsksForTheServices) {
  // Field 31 has a function and its neighbour 30 has none, which is reported as null.
  EXPECT_NE(module->DajFunkcjePola(services.get(), 31), nullptr);
  EXPECT_EQ(module->DajFunkcjePola(services.get(), 30), nullptr);
  services->texts = {{2, u"Wąsowicz"_s}, {3, u"Łucja"_s}};
  module->UruchomFunkcjePola(services.get(), 31, 0);
  // The two names may be read in either order.
  ASSERT_EQ(services->calls.size(), 3);
  EXPECT_TRUE(services->calls.contains(u"GetTekst(2)"_s));
  EXPECT_TRUE(services->calls.contains(u"GetTekst(3)"_s));
  // The write must come last, as it needs both names; it puts field 3 before field 2.
  EXPECT_EQ(services->calls.last(), u"SetTekst(31,Łucja Wąsowicz)"_s);
  // The module must work on the view made for its build: the single-byte one takes the object
  // published in AnsiView, not the wide interface.
  EXPECT_EQ(module->ServicesView().get(), services->ViewFor(GetParam().wide));
}

TEST_P(SampleModule, PageOneDrawsThroughTheProgramsDrawingObject) {
  // The list owns the page that the reference below points into, so it has to stay alive to the
  // end of the test.
  IntfPtr<TProjectArrList> records = module->ProjectArrList();
  TProjectArr& page = *records->GetProjectArr(0);
  // The drawing object writes its records into page, which is where the checks below find them.
  IntfPtr<TDruk_Formularz_implement> druk =
      core::New<TDruk_Formularz_implement>(module->ModeW(), &page, module.get());
  // In the page converter's order.
  const int32_t modes[] = {3, kPageDrawing, kPageNumbers, kPageSymbols, kPageFieldTexts};
  // All passes append to the same page, so their order fixes the order of the records expected
  // below.
  for (int32_t mode : modes)
    module->DrawPage(*druk, 1, mode);

  using enum TProjectArrTypeId;
  const std::vector<TProjectArrTypeId> expected = {
      pat_TypyPol, pat_Obszary, pat_Rectangle, pat_Kreski, pat_OpisyPol, pat_Ramki,
      pat_Rysunki, pat_Teksty,  pat_Teksty,    pat_Pola,   pat_Pola};
  // Fatal on a different count, because the loop uses the same index for both lists.
  ASSERT_EQ(page.Count(), static_cast<qsizetype>(expected.size()));
  for (qsizetype i = 0; i < page.Count(); ++i) {
    const TRProjectArr& record = page.Items(i);
    EXPECT_EQ(record.IdType, expected[i]) << "record " << i;
    // The section bands are grey, everything else black.
    EXPECT_EQ(record.nrKoloru, record.IdType == pat_Obszary ? 2 : 1) << "record " << i;
    // Texts are written in a font; other records may name one too.
    if (record.IdType == pat_Teksty)
      EXPECT_NE(record.FontName, nullptr) << "record " << i;
    if (record.FontName != nullptr) {
      EXPECT_EQ(QString::fromUtf16(record.FontName), u"Arial CE"_s) << "record " << i;
      EXPECT_EQ(record.CharSet, 238) << "record " << i;
    }
  }
  // Record 1 is the section band: its fill is colour 2 as well, the grey.
  EXPECT_EQ(page.Items(1).nrKoloruBrush, 2);
  EXPECT_EQ(page.Items(2).StylBrush, 1) << "the boxes are not filled";
  // InfoHdr has no type of its own, so the cast relies on record 8 being a pat_Teksty, as the list
  // above requires. It is the second text record, turned by 90 degrees.
  const auto& upright = *static_cast<const TProjectHdrTeksty*>(page.Items(8).InfoHdr);
  EXPECT_EQ(upright.ile, 1);
  EXPECT_EQ(upright.kat, 90);
  // Record 10 is the last one and the second pat_Pola; the cast follows its type in the same way.
  const auto& combs = *static_cast<const TProjectHdrPola*>(page.Items(10).InfoHdr);
  EXPECT_EQ(combs.ile, 2);
  EXPECT_EQ(combs.rowno, 1);
  EXPECT_EQ(combs.grKratki, 2);

  const QStringList numbers = test::LinesOf(druk->ListaNumerowPol());
  EXPECT_EQ(numbers.size(), 15);
  EXPECT_TRUE(numbers.contains(u"6_1=6.1"_s));
  EXPECT_EQ(druk->ListaSymboli().Values(u"1"_s), u"NIP,PESEL"_s);
  // Field 1 above does have symbols; a field without them is missing from the list rather than
  // present with an empty value.
  EXPECT_EQ(druk->ListaSymboli().IndexOfName(u"10"_s), -1) << "field 10 links no data";
  EXPECT_EQ(test::LinesOf(module->ListaSekcjiFormularza()),
            (QStringList{u"Dane podatnika"_s, u"Urząd skarbowy"_s, u"Przychody"_s}));
  EXPECT_EQ(druk->TekstyDoPol().Values(u"12"_s), u"12. Dochód (poz. 10 – poz. 11)"_s);
  EXPECT_EQ(test::LinesOf(druk->WMFFiles()), QStringList{u"godlo.wmf"_s});
}

TEST_P(SampleModule, GathersThePicturesItsPagesUse) {
  EXPECT_EQ(module->GetWMFFilesRequired(), u"godlo.wmf\r\n"_s);
  // The names were gathered while the module was active; asking again after switching it off must
  // give the same list.
  module->SetActive(false);
  EXPECT_EQ(module->GetWMFFilesRequired(), u"godlo.wmf\r\n"_s) << "kept after unloading";
}

}  // namespace
}  // namespace blankor::modules
