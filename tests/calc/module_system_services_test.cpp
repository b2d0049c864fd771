// The services' system operations for a module: text files kept in data
// streams, the streams themselves, shared objects, private fonts, outside
// procedures and the showing window's hooks.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>

#include <blankor/shared_objects.h>
#include <blankor/wide_string.h>

#include "calc/doc/formul3_fields.h"
#include "calc/doc/private_fonts.h"
#include "calc/links/outside_procedures.h"
#include "core/ui/kemo_lib_platform.h"
#include "document_fixture.h"
#include "platform/wide_text.h"

namespace blankor::calc {
namespace {

using namespace Qt::StringLiterals;
using testing_support::TestDocument;

// The pointer looks into the QString's own storage, so it holds only while that string lives
// unchanged. A temporary lasts just to the end of the full expression.
const char16_t* W(const QString& text) {
  return reinterpret_cast<const char16_t*>(text.utf16());
}

// The line starts as null, so TakeBSTR gets a defined value even if the call delivers nothing.
QString ReadLine(TPolaFormul_implement& s, int32_t file) {
  BSTR line = nullptr;
  s.ReadLn(file, &line);
  return platform::TakeBSTR(line);
}

TEST(ModuleTextFiles, LinesTravelThroughTheDocumentsDataStream) {
  TestDocument d;
  TPolaFormul_implement& s = d.Doc().PolaFormul();
  int32_t file = 0, again = 0;
  s.AssignFile(&file, u"dane");
  s.AssignFile(&again, u"DANE");
  EXPECT_EQ(file, 1);
  EXPECT_EQ(again, file) << "names are upper-cased";

  // Reset on a name without a stream does not fail by itself; the error shows in IoResult after
  // the read.
  s.Reset(file);
  EXPECT_EQ(ReadLine(s, file), QString());
  EXPECT_EQ(s.IoResult(), 103) << "no stream, no lines";
  s.CloseFile(file);
  EXPECT_EQ(s.IoResult(), 102) << "a file only read cannot be closed";

  // Rewrite makes the file writable, which is why CloseFile now ends with 0 where it gave 102
  // after Reset alone. The comma, quotes and Polish letters of the first line must survive the
  // round trip.
  s.Rewrite(file);
  s.Writeln(file, u"pierwsza, z \"cudzysłowem\"");
  s.Writeln(file, u"druga");
  s.CloseFile(file);
  EXPECT_EQ(s.IoResult(), 0);
  ASSERT_TRUE(d.Doc().DataStreamBySymbol(u"DANE"_s));

  s.AssignFile(&again, u"Dane");
  s.Reset(again);
  EXPECT_FALSE(s.Eof(again));
  EXPECT_EQ(ReadLine(s, again), u"pierwsza, z \"cudzysłowem\""_s);
  // QueryInterface hands out a counted reference in a raw pointer, so it is released by hand. Both
  // views share one reading position: the wide one took the first line, so this one gets the
  // second.
  IPolaFormulA* ansi = nullptr;
  ASSERT_EQ(s.QueryInterface(IPolaFormulA::IID, reinterpret_cast<void**>(&ansi)), S_OK);
  TShortString second;
  ansi->ReadLn(again, &second);
  ansi->_Release();
  EXPECT_EQ(second.View(), "druga") << "the single-byte view reads on";
  EXPECT_TRUE(s.Eof(again));
  EXPECT_EQ(ReadLine(s, again), QString());
  EXPECT_EQ(s.IoResult(), 100);

  // Number 77 was never assigned. Eof still answers true, so a loop that reads until the end of
  // the file stops.
  s.Writeln(77, u"x");
  EXPECT_EQ(s.IoResult(), 102);
  EXPECT_TRUE(s.Eof(77));
}

TEST(ModuleDataStreams, AStreamIsCopiedWithinTheModulesBuffer) {
  TestDocument d;
  TPolaFormul_implement& s = d.Doc().PolaFormul();
  // The result is the number of bytes stored: one for \xA5, then k, a, the comma and 2. The escape
  // ends before k because k is not a hexadecimal digit.
  EXPECT_EQ(s.SetDataStream(TShortString::From("ULGI"), "\xA5ka,2"), 5);  // "Ąka,2"
  // Three bytes are asked for and the fourth takes the closing zero, so a caller's buffer needs
  // one byte more than the size it passes. The x filling shows that the zero was really written.
  char buf[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(s.GetDataStream(TShortString::From("ulgi"), buf, 3), 3);
  EXPECT_EQ(std::string(buf), "\xA5ka");
  // A missing stream gives length 0 and an empty text, which replaces what the buffer held from
  // the call before.
  EXPECT_EQ(s.GetDataStream(TShortString::From("BRAK"), buf, 3), 0);
  EXPECT_EQ(buf[0], 0);
}

// A shared object that reports its destruction and sees the program's
// messages.
class SharedThing : public core::Implements<core::TKemoLibInterfacedObject, IMsgClient,
                                            IKemoLibInterfaceEventsSink> {
 public:
  // The count tells a test whether the platform still has this object registered.
  bool HandleMsg(TKemoMsg) override {
    ++messages;
    return false;
  }
  void Reserved() override {}
  void SetEventsListener(IKemoLibInterfaceEvents* Listener) noexcept override {
    listener = Listener;
  }
  // What the object does when it is freed on its own.
  void ReportDestruction() { listener->OnDestroyEvent(static_cast<IMsgClient*>(this)); }

  int messages = 0;
  // A counted reference keeps the listener alive after the document has gone, so a late report
  // still has a valid object to call.
  IntfPtr<IKemoLibInterfaceEvents> listener;
};

TEST(SharedObjects, AnEntryLivesFromAddToRemoveAndGivesBackItsReferences) {
  TestDocument d;
  TPolaFormul_implement& s = d.Doc().PolaFormul();
  IntfPtr<SharedThing> thing(core::New<SharedThing>());
  // The list holds the object and the object holds its listener. If the listener held the services
  // too, the three would keep each other alive, so the count must not move.
  const int32_t servicesCount = s.RefCount();
  s.AddObject(u"wspolny", static_cast<IMsgClient*>(thing.get()));
  EXPECT_EQ(s.RefCount(), servicesCount) << "the object's listener holds no services";
  ASSERT_TRUE(thing->listener);
  core::InstallMsgClientPlatform()->HandleMessage({});
  EXPECT_EQ(thing->messages, 1) << "registered with the platform while listed";

  // GetObject returns a reference that belongs to the caller. It is given back before the count is
  // taken below, so the later drop comes from the list alone.
  IInterface* got = s.GetObject(u"wspolny");
  ASSERT_NE(got, nullptr);
  got->_Release();
  EXPECT_EQ(s.GetObject(u"inny"), nullptr);

  const int32_t listed = thing->RefCount();
  s.RemoveObject(u"wspolny");
  EXPECT_EQ(s.SharedObjects().Count(), 0u);
  EXPECT_LT(thing->RefCount(), listed) << "the list's references are given back";
  const int32_t removed = thing->RefCount();
  s.RemoveObject(u"wspolny");
  EXPECT_EQ(thing->RefCount(), removed) << "nothing given back twice";
  core::InstallMsgClientPlatform()->HandleMessage({});
  EXPECT_EQ(thing->messages, 1) << "no longer registered";
}

TEST(SharedObjects, ADestructionReportRemovesTheEntryAndALateOneIsHarmless) {
  // Declared outside the block so that the object outlives the document and can report after it.
  IntfPtr<SharedThing> thing(core::New<SharedThing>());
  {
    TestDocument d;
    TPolaFormul_implement& s = d.Doc().PolaFormul();
    s.AddObject(u"a", static_cast<IMsgClient*>(thing.get()));
    s.AddObject(u"b", nullptr);
    const int32_t listed = thing->RefCount();
    thing->ReportDestruction();
    EXPECT_EQ(s.SharedObjects().Count(), 1u) << "the nil entry stays";
    EXPECT_EQ(thing->RefCount(), listed - 1)
        << "only the platform lets go; the list releases nothing of a going object";
    // The list's reference is this test's to give back now.
    thing->_Release();
    // After the report the count is listed - 1, and these two releases make it listed - 3. Only
    // the test's own reference is then left, which makes listed 4: one for the test, one for the
    // platform and two for the entry.
    thing->_Release();
    // Listed once more, so that the document closes with a live entry beside the nil one and has
    // to release it.
    s.AddObject(u"c", static_cast<IMsgClient*>(thing.get()));
  }
  thing->ReportDestruction();  // the document is gone: nothing happens
  EXPECT_EQ(thing->RefCount(), 1) << "the document's clearing gave back what it held";
}

TEST(PrivateFonts, DocumentsAddingOneFileShareItsFont) {
  QTemporaryDir dir;
  const QString font = dir.filePath(u"Formularz.ttf"_s);
  // The font is copied to a fresh folder, so its path is one that no other document can have
  // added.
  ASSERT_TRUE(
      QFile::copy(u"/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf"_s, font));
  int fontId = -1;
  {
    TestDocument first;
    {
      TestDocument second;
      // One document adds the file twice and also names a file that does not exist, yet its list
      // ends with one entry: neither a repeat nor a failed load adds anything.
      first.Doc().PolaFormul().DodajCzcionke(W(font));
      second.Doc().PolaFormul().DodajCzcionke(W(font));
      second.Doc().PolaFormul().DodajCzcionke(W(font));
      second.Doc().PolaFormul().DodajCzcionke(u"/nie/ma/takiego.ttf");
      ASSERT_EQ(second.Doc().PolaFormul().DodaneCzcionki().size(), 1u);
      EXPECT_EQ(first.Doc().PolaFormul().DodaneCzcionki()[0],
                second.Doc().PolaFormul().DodaneCzcionki()[0]);
      fontId = TRDodanaCzcionka::Find(font)->FontId();
      EXPECT_FALSE(QFontDatabase::applicationFontFamilies(fontId).isEmpty());
    }
    EXPECT_NE(TRDodanaCzcionka::Find(font), nullptr) << "the first document still holds it";
  }
  // With the last document gone the entry disappears and Qt drops the font, so the remembered id
  // has no families left.
  EXPECT_EQ(TRDodanaCzcionka::Find(font), nullptr);
  EXPECT_TRUE(QFontDatabase::applicationFontFamilies(fontId).isEmpty());
}

TEST(OutsideProcedureServices, ALibraryStaysWhileADocumentUsesIt) {
  TGlobalRec& registry = TGlobalRec::Instance();
  // The registry is one for the whole program, so the folder set here is emptied again at the end
  // for the tests that follow.
  registry.SetConfiguredFolder(QString::fromUtf8(OUTSIDE_PROCEDURES_DIR));
  {
    TestDocument first;
    {
      TestDocument second;
      // GetProc gives an untyped address; the cast must match the signature the library exports,
      // since nothing checks it.
      auto* echo =
          reinterpret_cast<TExtProcIn>(first.Doc().PolaFormul().GetProc(u"OUTPROCS.DLL", u"Echo"));
      ASSERT_NE(echo, nullptr);
      EXPECT_EQ(platform::TakeBSTR(echo(u"x")), u"echo:x"_s);
      // The library's name is matched without regard to case, so both documents share one registry
      // entry. A name with a folder part is refused, and an unknown procedure gives null.
      EXPECT_NE(second.Doc().PolaFormul().GetProc(u"outprocs.dll", u"Echo"), nullptr);
      EXPECT_EQ(second.Doc().PolaFormul().GetProc(u"../OUTPROCS.DLL", u"Echo"), nullptr);
      EXPECT_EQ(second.Doc().PolaFormul().GetProc(u"OUTPROCS.DLL", u"Brak"), nullptr);
    }
    EXPECT_EQ(registry.Libraries().size(), 1u);
  }
  EXPECT_TRUE(registry.Libraries().empty());
  registry.SetConfiguredFolder(QString());
}

// All hooks write into one list, so a test can check their order as well as their arguments. The
// message box answers with its type plus one, which proves that the type went in and the answer
// came back: 4 gives 5.
class RecordingAppEvents : public core::Implements<core::TKemoLibInterfacedObject, IAppEvents> {
 public:
  void OnCloseUserinterface(const QString& ID) override { calls.append(u"close "_s + ID); }
  int32_t OnSaveFormuls(bool SaveAs, uintptr_t) override {
    calls.append(SaveAs ? u"save as"_s : u"save"_s);
    return saveAnswer;
  }
  int32_t OnMessageBox(const QString& Text, const QString&, uint32_t uType) override {
    calls.append(Text);
    return static_cast<int32_t>(uType) + 1;
  }
  void OnOpenWWW(const QString& url, int32_t) override { calls.append(url); }

  QStringList calls;
  int32_t saveAnswer = 0;
};

TEST(WindowHooks, TheServicesCallTheDocumentsApplicationEvents) {
  TestDocument d;
  TPolaFormul_implement& s = d.Doc().PolaFormul();
  EXPECT_EQ(s.MessageBox(u"x", u"y", 4), 0) << "no window: nothing";
  IntfPtr<RecordingAppEvents> events(core::New<RecordingAppEvents>());
  d.Doc().SetAppEvents(events.get());
  d.Doc().SetID(u"DOK1"_s);
  s.CloseUserinterface();
  EXPECT_EQ(s.MessageBox(u"Uwaga", u"T", 4), 5);
  s.OpenWWW(u"https://example.invalid/");
  // Answers 0, 1 and 2 each have their own result; 7 stands for a number outside them and counts
  // as not saved.
  for (auto [answer, result] : {std::pair{0, TSaveFormulsResult::sfr_NoSave},
                                {1, TSaveFormulsResult::sfr_Saved},
                                {2, TSaveFormulsResult::sfr_Cancel},
                                {7, TSaveFormulsResult::sfr_NoSave}}) {
    events->saveAnswer = answer;
    EXPECT_EQ(s.SaveFormuls(true, 0), result) << answer;
  }
  // Only the first four calls are compared, as the loop added three more "save as" entries.
  EXPECT_EQ(events->calls.mid(0, 4), (QStringList{u"close DOK1"_s, u"Uwaga"_s,
                                                  u"https://example.invalid/"_s, u"save as"_s}));
  d.Doc().SetAppEvents(nullptr);
}

}  // namespace
}  // namespace blankor::calc
