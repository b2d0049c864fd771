/*
 * Checks TFormul3DLL by loading small fixture libraries and comparing what the object asks them,
 * what it keeps and what it refuses. A FixtureLog, where a test uses one, records the queries as
 * "number:argument;" text and can replace an answer, so the order of calls is tested as well as
 * the results. NewModule only makes the object, and SetActive(true) does the loading. Failures are
 * read through ErrorOf as the exact Polish message. Later tests cover unloading, the destruction
 * callback, the virtual table order of IFormul3DLL and the search for files beside the module.
 */
#include "modules/formul3_dll.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "modules/fixture_modules.h"

namespace blankor::modules {
namespace {

using namespace Qt::StringLiterals;
using fixtures::FixtureLog;
using fixtures::ModulePtr;
using fixtures::NewModule;

// What a new object asks a wide module, in the order the program keeps.
const std::string kWideLoadQueries = "4:0;219:" FIXTURE_MODULE_WIDE
                                     ";42:0;43:1;43:2;43:3;96:1;96:3;11:0;11:0;"
                                     "9:W:Arial CE;47:0;104:0;109:0;67:0;";

// Turns a thrown platform::Exception into its message, so that a test can compare texts. An empty
// result stands for a call that did not throw; an exception of another type passes through and
// fails the test.
QString ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const platform::Exception& error) {
    return error.Message();
  }
  return {};
}

// Gives the text of a failed load, or an empty string when the module became active. After success
// the module stays loaded.
QString ErrorOf(TFormul3DLL& module) {
  return ErrorOf([&] { module.SetActive(true); });
}

TEST(Formul3DLL, LoadsAWideModuleAndReadsItsDefaults) {
  // Declared before the module, the log is destroyed after it, so it still exists when the
  // module's destructor runs.
  FixtureLog log(FIXTURE_MODULE_WIDE);
  const ModulePtr module = NewModule(QString::fromUtf8(FIXTURE_MODULE_WIDE));
  module->SetActive(true);
  ASSERT_TRUE(module->GetActive());
  EXPECT_TRUE(module->ModeW());
  EXPECT_NE(module->GetPageProc_(), nullptr);
  EXPECT_NE(module->ZerujDruk_(), nullptr);
  EXPECT_NE(module->SetPolaFormulProc(), nullptr);

  // The whole text is compared, so an added, dropped or reordered query fails here, and so does
  // losing one of the two 11:0 queries. The log is compared before the getters below are called.
  EXPECT_EQ(log.Text(), kWideLoadQueries);
  EXPECT_EQ(module->ColorArr(), (std::vector<int32_t>{0x000000, 0xFF0000, 0x0000FF}));
  EXPECT_EQ(module->Color_KreskiDef(), 2);
  EXPECT_EQ(module->Color_ObszaryDef(), 2);
  EXPECT_EQ(module->Color_TekstyDef(), 3);  // 7 lies outside the table
  EXPECT_EQ(module->NazwaFontowDef(), u"Czcionka Łódź"_s);
  EXPECT_TRUE(module->NazwaFontow2Def().isEmpty());
  EXPECT_EQ(module->FormatDaty(), u"dd-mm-yyyy"_s);
  EXPECT_EQ(module->SeparatorDaty(), u'.');
  EXPECT_EQ(module->SeparatorDec(), u',');
  EXPECT_EQ(module->SeparatorTh(), u' ');
  EXPECT_FALSE(module->UseSeparatorTh());
  EXPECT_TRUE(module->ZakanczanieKwotBezDec());
  EXPECT_EQ(module->TabOrientation().Values(u"2"_s), u"1"_s);
}

TEST(Formul3DLL, AnAnsiModuleGetsAndGivesSingleByteTexts) {
  FixtureLog log(FIXTURE_MODULE_ANSI);
  const ModulePtr module = NewModule(QString::fromUtf8(FIXTURE_MODULE_ANSI));
  module->SetActive(true);
  EXPECT_FALSE(module->ModeW());
  // The letter in query 9 tells the text kind of the font name handed over: A here, W in the wide
  // module's log.
  EXPECT_NE(log.Text().find(";9:A:Arial CE;"), std::string::npos) << log.Text();
  // The library path always goes as UTF-16.
  EXPECT_NE(log.Text().find("219:" FIXTURE_MODULE_ANSI ";"), std::string::npos);
  // The same text as from the wide module, ł and ź included: the single bytes were converted when
  // the answer was read.
  EXPECT_EQ(module->NazwaFontowDef(), u"Czcionka Łódź"_s);
  EXPECT_EQ(module->FormatDaty(), u"dd-mm-yyyy"_s);
}

TEST(Formul3DLL, LoadFailuresAndTheirTexts) {
  // The path is absolute, so it passes the check that stops a bare PIT37.KXF with error 22 and
  // gets as far as the system's loader.
  const QString missing = QDir::temp().filePath(u"brak-takiego-modulu.KXF"_s);
  const struct {
    QString fileName;
    QString text;
  } cases[] = {
      {QString(), u"Brak nazwy modułu."_s},
      {u"PIT37.KXF"_s, u"LoadLibrary(PIT37.KXF) error: 22 (not an absolute path)."_s},
      {QString::fromUtf8(FIXTURE_MODULE_NO_ZERUJDRUK),
       u"Brak ZerujDruk w: "_s + QString::fromUtf8(FIXTURE_MODULE_NO_ZERUJDRUK) + u'.'},
      {QString::fromUtf8(FIXTURE_MODULE_EMPTY_COLOURS), u"Brak definicji tablicy kolorów."_s},
      {QString::fromUtf8(FIXTURE_MODULE_THROWS), u"Błąd w module \""_s +
                                                     QString::fromUtf8(FIXTURE_MODULE_THROWS) +
                                                     u"\": no date picture."_s},
  };
  // The cases stop at different stages: the name, the path, a required export, the colour table
  // and an exception thrown inside the module. A new object for each keeps one failure from
  // affecting the next.
  for (const auto& c : cases) {
    const ModulePtr module = NewModule(c.fileName);
    EXPECT_EQ(ErrorOf(*module), c.text);
    EXPECT_FALSE(module->GetActive()) << c.text.toStdString();
    // The entry point must be null even where the library had already been opened and queried, as
    // with the empty colour table.
    EXPECT_EQ(module->DajParamF_(), nullptr) << c.text.toStdString();
  }

  const ModulePtr module = NewModule(missing);
  EXPECT_EQ(ErrorOf(*module),
            u"LoadLibrary("_s + missing +
                u") error: 2 (cannot open shared object file: No such file or directory)."_s);
  // Reading the error also clears it: the first call gives 2, the second 0. A caller that needs
  // the code twice has to keep it.
  EXPECT_EQ(module->LastError(), 2u);
  EXPECT_EQ(module->LastError(), 0u);
}

// A module whose initialisation throws is refused as one whose
// initialisation failed. The system's loader stays locked for other threads
// after it, so the load runs in a process of its own.
TEST(Formul3DLLDeathTest, AModuleWhoseInitialisationThrowsIsRefused) {
  // In this style the child process starts the test binary afresh and runs this test there, so the
  // loader it leaves locked is not the one used by the other tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const QString path = QString::fromUtf8(FIXTURE_MODULE_THROWS_AT_LOAD);
  // True only if the message, the inactive state and the error code all match. It makes its own
  // object, so calling it twice gives two independent loads.
  const auto refused = [&] {
    const ModulePtr module = NewModule(path);
    const QString error = ErrorOf(*module);
    // InstanceCount is read while the module is still alive, so the expected number includes it,
    // as the number in the message does. LastError is asked once, since reading it resets it.
    return error == u"LoadLibrary("_s + path + u") error: 1114 Ilość otwartych modułów: "_s +
                        QString::number(TFormul3DLL::InstanceCount()) &&
           !module->GetActive() && module->LastError() == kErrorDllInitFailed;
  };
  // The half-made library stays with the system: a second load is refused
  // as well, not handed that library.
  EXPECT_EXIT(std::_Exit(refused() && refused() ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST(Formul3DLL, AFileThatIsNoLibraryFailsToLoad) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"ZLY.KXF"_s);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a library");
  // Closing writes the buffered bytes out, so the loader finds the text and not an empty file.
  file.close();
  const ModulePtr module = NewModule(path);
  // Only the start of the message is compared, because the rest comes from the system's loader.
  EXPECT_TRUE(ErrorOf(*module).startsWith(u"LoadLibrary("_s + path + u") error: "_s));
  EXPECT_NE(module->LastError(), 0u);
}

// A load that failed half-way leaves nothing loaded: the next activation
// loads again and fails again instead of passing for loaded.
TEST(Formul3DLL, AHalfLoadedModuleIsNeverTakenAsLoaded) {
  // One log spans both activations, so it shows whether the second one really queried the library
  // again.
  FixtureLog log(FIXTURE_MODULE_EMPTY_COLOURS);
  const ModulePtr module = NewModule(QString::fromUtf8(FIXTURE_MODULE_EMPTY_COLOURS));
  EXPECT_EQ(ErrorOf(*module), u"Brak definicji tablicy kolorów."_s);
  EXPECT_EQ(ErrorOf(*module), u"Brak definicji tablicy kolorów."_s);
  // Both runs stop at query 42, the size of the colour table. No 43 follows, so the refusal comes
  // before a colour is asked for.
  EXPECT_EQ(log.Text(), "4:0;219:" FIXTURE_MODULE_EMPTY_COLOURS
                        ";42:0;"
                        "4:0;219:" FIXTURE_MODULE_EMPTY_COLOURS ";42:0;");
}

TEST(Formul3DLL, ExportsThatAFolderScanDoesNotNeed) {
  // The second argument marks an object made for a folder scan. Without it the same library is
  // refused with "Brak ZerujDruk w:", as LoadFailuresAndTheirTexts shows.
  const ModulePtr scanned = NewModule(QString::fromUtf8(FIXTURE_MODULE_NO_ZERUJDRUK), true);
  scanned->SetActive(true);
  EXPECT_TRUE(scanned->GetActive());
  EXPECT_EQ(scanned->GetPageProc_(), nullptr);

  // Made without the scan flag: SetPolaFormul may be absent from an ordinary load too. Callers
  // must therefore expect a null SetPolaFormulProc on an active module.
  const ModulePtr withoutSetPolaFormul =
      NewModule(QString::fromUtf8(FIXTURE_MODULE_NO_SET_POLA_FORMUL));
  withoutSetPolaFormul->SetActive(true);
  EXPECT_TRUE(withoutSetPolaFormul->GetActive());
  EXPECT_EQ(withoutSetPolaFormul->SetPolaFormulProc(), nullptr);
}

TEST(Formul3DLL, ReloadsWithoutReadingTheDefaultsAgain) {
  // Two logs, one for each library, show which of them was asked what across the change of name.
  FixtureLog wideLog(FIXTURE_MODULE_WIDE);
  FixtureLog ansiLog(FIXTURE_MODULE_ANSI);
  const ModulePtr module = NewModule(QString::fromUtf8(FIXTURE_MODULE_WIDE));
  module->SetActive(true);
  module->SetLibFileName(QString::fromUtf8(FIXTURE_MODULE_WIDE));
  EXPECT_EQ(wideLog.Text(), kWideLoadQueries) << "the same name loads nothing again";

  // A new name on an active object swaps the library at once and leaves the object active, with
  // ModeW taken from the new library.
  module->SetLibFileName(QString::fromUtf8(FIXTURE_MODULE_ANSI));
  EXPECT_TRUE(module->GetActive());
  EXPECT_FALSE(module->ModeW());
  // The new library gets just the two opening queries. The colours, fonts and separators are not
  // asked for again, so the defaults read from the wide module stay in force.
  EXPECT_EQ(ansiLog.Text(), "4:0;219:" FIXTURE_MODULE_ANSI ";");
  EXPECT_EQ(module->NazwaFontowDef(), u"Czcionka Łódź"_s);
}

// Counts a module answers are bounded by what the protocol carries: colour
// numbers of 8 bits, page numbers of 16 bits, tables of kMaxTabEntries.
TEST(Formul3DLL, CountsBeyondTheProtocolAreRefused) {
  const QString path = QString::fromUtf8(FIXTURE_MODULE_WIDE);
  FixtureLog log(FIXTURE_MODULE_WIDE);
  const ModulePtr module = NewModule(path);
  // Query 42 answers the highest index, so the table has one entry more: INT32_MAX gives
  // 2147483648. That sum does not fit 32 signed bits and has to be worked out in a wider type to
  // appear correctly in the message.
  log.Answer(42, INT32_MAX);
  EXPECT_EQ(ErrorOf(*module),
            u"Tablica kolorów modułu ma 2147483648 pozycji, a może mieć najwyżej 256."_s);
  EXPECT_FALSE(module->GetActive());
  EXPECT_EQ(log.Text().find("43:"), std::string::npos) << "no colour is asked";
  // 255 + 1 = 256 entries is the largest table accepted. The object that has just refused a load
  // is used again, so a refusal does not spoil it.
  log.Answer(42, 255);
  module->SetActive(true);
  EXPECT_EQ(module->ColorArr().size(), 256u);

  const QString refused = u"Moduł \""_s + path + u"\" podaje liczbę stron "_s;
  const struct {
    intptr_t answer;
    QString error;
  } counts[] = {
      {65535, QString()},
      {70000, refused + u"70000, a może ich mieć najwyżej 65535."_s},
      {-1, refused + u"-1, a może ich mieć najwyżej 65535."_s},
  };
  // Cutting the answer to 16 bits would hide both bad cases: 70000 would become 4464 and -1 would
  // become 65535, a permitted count. The check must see the full answer.
  for (const auto& c : counts) {
    log.Answer(2, c.answer);
    EXPECT_EQ(ErrorOf([&] { module->PageCount(false); }), c.error) << c.answer;
  }
  // The number of page pairs comes from query 2 as well and has the same limit, but its message
  // names pairs.
  log.Answer(2, 70000);
  uint16_t first = 0;
  uint16_t second = 0;
  EXPECT_EQ(ErrorOf([&] { module->DajPareStrony(1, first, second); }),
            u"Moduł \""_s + path +
                u"\" podaje liczbę par stron 70000, a może ich mieć najwyżej 65535."_s);
  // Emptied so that the text below holds only what GetWMFFilesRequired asks.
  log.Clear();
  EXPECT_FALSE(ErrorOf([&] { module->GetWMFFilesRequired(); }).isEmpty());
  EXPECT_EQ(log.Text(), "2:0;") << "no page is drawn";

  // Page 3 of the fixture hands over a picture table longer than a table.
  log.Answer(2, 3);
  // With three pages answered the walk reaches page 3, whose table of 2001 entries is one over the
  // limit.
  EXPECT_EQ(
      ErrorOf([&] { module->GetWMFFilesRequired(); }),
      u"Moduł \""_s + path +
          u"\" podał na stronie 3 tabelę o 2001 pozycjach, a tabela może mieć najwyżej 2000."_s);
}

// The library really goes when the object is unloaded, and a new load
// starts it afresh.
TEST(Formul3DLL, UnloadingLetsTheLibraryGo) {
  // A fixture and a sample declaration are both tried, so the result does not hang on how one
  // library was built.
  for (const char* path : {FIXTURE_MODULE_WIDE, SAMPLE_DECLARATION_WIDE}) {
    const ModulePtr module = NewModule(QString::fromUtf8(path));
    module->SetActive(true);
    EXPECT_TRUE(fixtures::IsLoaded(path));
    module->SetActive(false);
    // The system must have dropped the library, not just the object its pointers. A reference left
    // behind would keep the library loaded, along with its static data.
    EXPECT_FALSE(fixtures::IsLoaded(path)) << path;
    module->SetActive(true);
    EXPECT_TRUE(fixtures::IsLoaded(path));
    EXPECT_EQ(module->ModuleVersion(), 3);
  }
}

TEST(Formul3DLL, QueriesOfAnInactiveObject) {
  // The file need not exist: the name is only stored, and it appears in the message because
  // nothing is loaded before SetActive.
  const ModulePtr module = NewModule(u"/opt/formy/PIT37.KXF"_s);
  try {
    module->LoadDefParams();
    ADD_FAILURE();
  } catch (const platform::Exception& error) {
    EXPECT_EQ(error.Message(), u"Moduł \"/opt/formy/PIT37.KXF\" jest nieaktywny."_s);
  }
  EXPECT_THROW(module->DajParam(nullptr, 0, 0), platform::Exception);
}

TEST(Formul3DLL, ObjectLife) {
  // The count covers the whole process, so the test compares with the number found at the start
  // and not with zero.
  const qsizetype before = TFormul3DLL::InstanceCount();
  TFormul3DLL* seen = nullptr;
  {
    FixtureLog log(FIXTURE_MODULE_WIDE);
    ModulePtr module = NewModule(QString::fromUtf8(FIXTURE_MODULE_WIDE));
    module->SetActive(true);
    EXPECT_EQ(TFormul3DLL::InstanceCount(), before + 1);
    // Numbers start at 1 for a new object and rise by one with every call.
    EXPECT_EQ(module->NextID(), 1);
    EXPECT_EQ(module->NextID(), 2);
    module->OnDestroy = [&](TFormul3DLL* sender) {
      seen = sender;
      EXPECT_TRUE(sender->GetActive());  // called before anything is let go
    };
    // Kept only to compare addresses with the sender; it is not dereferenced after the reset.
    TFormul3DLL* raw = module.get();
    module.reset();
    EXPECT_EQ(seen, raw);
    // Destroying an active module sends it query 255 with nil. The log outlives the reset and can
    // still show it.
    EXPECT_NE(log.Text().find("255:nil;"), std::string::npos);
  }
  EXPECT_EQ(TFormul3DLL::InstanceCount(), before);
}

// Under the Itanium C++ ABI a pointer to a virtual member function holds one
// more than the byte offset of its table slot.
template <class Op>
std::ptrdiff_t SlotOf(Op op) {
  // Mirrors the two words of a member pointer: the function part and the adjustment of this.
  struct {
    std::uintptr_t ptr;
    std::ptrdiff_t adj;
  } repr;
  // Stops compilation where member pointers have another size, since the copy below would then
  // read the wrong bytes.
  static_assert(sizeof op == sizeof repr);
  std::memcpy(&repr, &op, sizeof repr);
  // For _Release with 8-byte pointers the stored value is 17: (17 - 1) / 8 = 2, the slot checked
  // at the end of the next test.
  return static_cast<std::ptrdiff_t>((repr.ptr - 1) / sizeof(void*));
}

// The engine reaches the object by slot: every operation in its place.
TEST(Formul3DLL, InterfaceOperationsStandInTheirSlots) {
  using I = IFormul3DLL;
  // The order of the rows is the expected order of the table, so a row must stand where its
  // operation is declared in IFormul3DLL. The names serve only the failure messages.
  const struct {
    std::ptrdiff_t actual;
    const char* name;
  } slots[] = {
      {SlotOf(&I::ModuleVersion), "ModuleVersion"},
      {SlotOf(&I::CzyPustePolaPrzekreslone), "CzyPustePolaPrzekreslone"},
      {SlotOf(&I::DajFunkcjePola), "DajFunkcjePola"},
      {SlotOf(&I::DajZnakDziesietnyITysieczny), "DajZnakDziesietnyITysieczny"},
      {SlotOf(&I::DataFieldByNrPola), "DataFieldByNrPola"},
      {SlotOf(&I::GetActive), "GetActive"},
      {SlotOf(&I::GetDataStream), "GetDataStream"},
      {SlotOf(&I::DataStreamDefault), "DataStreamDefault"},
      {SlotOf(&I::GetDefaultPrintMargins), "GetDefaultPrintMargins"},
      {SlotOf(&I::FormatDaty), "FormatDaty"},
      {SlotOf(&I::FormulCaption), "FormulCaption"},
      {SlotOf(&I::FormulFamilyCaption), "FormulFamilyCaption"},
      {SlotOf(&I::FormulFamilySymbol), "FormulFamilySymbol"},
      {SlotOf(&I::FormulGroups), "FormulGroups"},
      {SlotOf(&I::FormulShortCaption), "FormulShortCaption"},
      {SlotOf(&I::FormulSubgroups), "FormulSubgroups"},
      {SlotOf(&I::FormulSymbol), "FormulSymbol"},
      {SlotOf(&I::FormulVersion), "FormulVersion"},
      {SlotOf(&I::FormulDataWaznosciOd), "FormulDataWaznosciOd"},
      {SlotOf(&I::FormulDataDaznosciDo), "FormulDataDaznosciDo"},
      {SlotOf(&I::GetLibFileName), "GetLibFileName"},
      {SlotOf(&I::GetMode), "GetMode"},
      {SlotOf(&I::GetProjectArrItems), "GetProjectArrItems"},
      {SlotOf(&I::SeparatorDaty), "SeparatorDaty"},
      {SlotOf(&I::SeparatorDec), "SeparatorDec"},
      {SlotOf(&I::SeparatorTh), "SeparatorTh"},
      {SlotOf(&I::GetTabPomocy), "GetTabPomocy"},
      {SlotOf(&I::GetTabWyboru), "GetTabWyboru"},
      {SlotOf(&I::UseSeparatorTh), "UseSeparatorTh"},
      {SlotOf(&I::GetXML), "GetXML"},
      {SlotOf(&I::ZakanczanieKwotBezDec), "ZakanczanieKwotBezDec"},
      {SlotOf(&I::GetDigXName), "GetDigXName"},
      {SlotOf(&I::ProjectArrCount), "ProjectArrCount"},
      {SlotOf(&I::ProponowanyOpis), "ProponowanyOpis"},
      {SlotOf(&I::SetActive), "SetActive"},
      {SlotOf(&I::SetFormatDaty), "SetFormatDaty"},
      {SlotOf(&I::SetLibFileName), "SetLibFileName"},
      {SlotOf(&I::SetMode), "SetMode"},
      {SlotOf(&I::SetSeparatorDaty), "SetSeparatorDaty"},
      {SlotOf(&I::SetSeparatorDec), "SetSeparatorDec"},
      {SlotOf(&I::SetSeparatorTh), "SetSeparatorTh"},
      {SlotOf(&I::SetUseSeparatorTh), "SetUseSeparatorTh"},
      {SlotOf(&I::SetZakanczanieKwotBezDec), "SetZakanczanieKwotBezDec"},
      {SlotOf(&I::UruchomFunkcjePola), "UruchomFunkcjePola"},
      {SlotOf(&I::KontrolaUjemnychWartosci), "KontrolaUjemnychWartosci"},
      {SlotOf(&I::GetWMFFilesRequired), "GetWMFFilesRequired"},
      {SlotOf(&I::StartObliczenia), "StartObliczenia"},
      {SlotOf(&I::StopObliczenia), "StopObliczenia"},
      {SlotOf(&I::ModeW), "ModeW"},
      {SlotOf(&I::UpdateBeforeClose), "UpdateBeforeClose"},
  };
  // Slots 0 to 2 are QueryInterface, _AddRef and _Release.
  std::ptrdiff_t expected = 3;
  // The expected slot grows by one per row, so an operation inserted or removed in the interface
  // makes all the rows after it fail. The first name reported shows where the shift begins.
  for (const auto& slot : slots)
    EXPECT_EQ(slot.actual, expected++) << slot.name;
  EXPECT_EQ(SlotOf(&I::_Release), 2);
}

// Operations whose conversion of the module's pages is not built answer as
// for a module without them, and say so.
TEST(Formul3DLL, OperationsOfThePageConversion) {
  const ModulePtr module = NewModule(QString::fromUtf8(FIXTURE_MODULE_WIDE));
  // The calls go through the interface, as the engine makes them, while activation goes through
  // the object.
  IFormul3DLL& intf = *module;
  EXPECT_EQ(ErrorOf([&] { intf.GetXML(); }),
            u"Moduł \""_s + QString::fromUtf8(FIXTURE_MODULE_WIDE) + u"\" jest nieaktywny."_s);
  module->SetActive(true);
  // Two pages that draw nothing: a definition without fields.
  const QString definition = intf.GetXML();
  EXPECT_TRUE(definition.contains(u"<FDEF SYMBOL=\"PIT-37ż\" VERSION=\"FORMUL3\">"_s));
  EXPECT_TRUE(definition.contains(u"<FIELDSDEF>\r\n</FIELDSDEF>"_s));
  EXPECT_EQ(intf.DataFieldByNrPola(12), nullptr);
}

TEST(Formul3DLL, FilesBesideTheModule) {
  QTemporaryDir dir;
  // An empty file will do: the lookup depends on the file being there, not on its content.
  QFile picture(dir.filePath(u"strona1.wmf"_s));
  ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
  picture.close();
  const ModulePtr module = NewModule(dir.filePath(u"PIT37.KXF"_s));
  // The folder in the given name is dropped: "inne/strona1.wmf" is looked for as strona1.wmf in
  // the module's own folder.
  EXPECT_EQ(module->ModuleRelativeFile(u"inne/strona1.wmf"_s), picture.fileName());
  // With no such file beside the module the name comes back unchanged, so the result is not proof
  // that a file exists.
  EXPECT_EQ(module->ModuleRelativeFile(u"brak.wmf"_s), u"brak.wmf"_s);
  // The module's folder itself is no file beside it.
  EXPECT_EQ(module->ModuleRelativeFile(QString()), QString());
  EXPECT_EQ(module->ModuleRelativeFile(u"rysunki/"_s), u"rysunki/"_s);
}

}  // namespace
}  // namespace blankor::modules
