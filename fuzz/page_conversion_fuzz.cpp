// The page conversion of drawing records a module hands over: records of
// every kind with headers, print states and table entries from the input,
// recorded by the program's drawing object and converted with the colours
// of the scripted module. The page text is well-formed XML whatever the
// module's numbers and texts, and the conversion neither crashes nor
// overflows.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "formdef/reader/xml_parser.h"
#include "fuzz_support.h"
#include "modules/conversion/page_converter.h"
#include "modules/drawing_callbacks.h"
#include "modules/formul3_dll.h"
#include "platform/codepage.h"

using namespace blankor;
using namespace Qt::StringLiterals;
using modules::TFormul3DLL;

namespace {

// Turns the input into drawing records and converts them to the XML of a page. The entry point
// fills moduleScript before it activates the module, because the scripted module fetches its
// answers through FuzzModuleScript. TRecorder then sets the print state and calls the drawing
// methods of druk, which was given the list of records, and TPageConverter reads that list
// together with the module. TRecorder owns the tables and texts handed to those calls, so it has
// to live until the conversion is over.
QByteArray moduleScript;

// The module is ended through its own Free, so the unique_ptr must not fall back on a plain
// delete.
struct FreeModule {
  void operator()(TFormul3DLL* module) const { module->Free(); }
};

// The scripted module: the text kind, a colour table of `colours` + 1
// entries and the default colours.
QByteArray Script(bool wide, uint8_t colours) {
  QByteArray script(1, wide ? '\1' : '\0');
  // Each answer takes six bytes: the code, a zero byte and the value with its lowest byte first.
  // So number(43, 0x336699) appends 43, 0, 0x99, 0x66, 0x33, 0.
  const auto number = [&](uint8_t code, int32_t value) {
    script += char(code);
    script += '\0';
    for (int i = 0; i < 4; ++i)
      script += char((uint32_t(value) >> (8 * i)) & 0xFF);
  };
  number(42, colours);
  number(43, 0x336699);
  number(96, 1);
  return script;
}

// Texts the tables point to, kept for the run.
class TTexts {
 public:
  explicit TTexts(bool wide) : wide_(wide) {}
  // The result points to char16_t or char depending on wide_, so whoever casts it back must go by
  // the same flag.
  const void* Add(const QString& text) {
    if (wide_)
      return wideTexts_.emplace_back(text.toStdU16String()).c_str();
    return ansiTexts_.emplace_back(platform::ToAnsi(text).toStdString()).c_str();
  }

 private:
  bool wide_;
  // A deque does not move its elements when it grows at the end. In a vector, growth would move
  // short strings, which hold their characters inside the object, and the pointers given out by
  // Add would dangle.
  std::deque<std::u16string> wideTexts_;
  std::deque<std::string> ansiTexts_;
};

// Keeps the low 16 bits, so the whole signed range turns up: 40000 becomes -25536.
int16_t Coordinate(fuzz::TInput& input) {
  return static_cast<int16_t>(input.Int32());
}

// Makes a table of 0 to 5 entries, so a byte of 6 gives an empty one, and lets fill read each
// entry from the input in turn. The reference and the table's data stay valid after later calls,
// because kept is a deque and a finished table is not resized.
template <class Entry, class Fill>
std::vector<Entry>& Entries(std::deque<std::vector<Entry>>& kept, fuzz::TInput& input, Fill fill) {
  std::vector<Entry>& entries = kept.emplace_back(input.Byte() % 6);
  for (Entry& entry : entries)
    fill(entry);
  return entries;
}

class TRecorder {
 public:
  TRecorder(modules::TDruk_Formularz_implement& druk, bool wide, fuzz::TInput& input)
      : druk_(druk), wide_(wide), input_(input), texts_(wide) {}

  void Record() {
    // The state is set before the drawing call below, so that call is made with these colours,
    // brush style and font.
    modules::tRObject_implement& state = druk_.PrintState();
    state.Set_nrKoloru(input_.Byte());
    state.Set_nrKoloruBrush(input_.Byte());
    state.Set_stylBrush(input_.Byte() % 3);
    state.Set_strKodowa(input_.Byte());
    // Cut to 20 units, the name takes at most 21 with its closing zero.
    const std::u16string font = input_.Text().left(20).toStdU16String();
    std::copy(font.begin(), font.end() + 1, static_cast<IRObject&>(state).Get_czcionka());
    IDruk_Formularz& draw = druk_;
    // Texts own two of the nine values, 3 and 4, and default is reached by 8 alone.
    switch (input_.Byte() % 9) {
      case 0: {
        auto& lines = Entries(lines_, input_, [&](tRekKreski& e) {
          // Values in braces are evaluated from left to right, so the members take their input in
          // the order they are written.
          e = {Coordinate(input_), Coordinate(input_), Coordinate(input_), Coordinate(input_),
               Coordinate(input_)};
        });
        draw.RysujKreski0(lines.data(), int32_t(lines.size()), 1);
        break;
      }
      case 1: {
        auto& areas = Entries(areas_, input_, [&](tRekObszarow& e) {
          e = {Coordinate(input_), Coordinate(input_), Coordinate(input_), Coordinate(input_)};
        });
        draw.RysujObszary0(areas.data(), int32_t(areas.size()), input_.Byte(), 1);
        break;
      }
      case 2: {
        auto& boxes = Entries(lines_, input_, [&](tRekKreski& e) {
          e = {Coordinate(input_), Coordinate(input_), Coordinate(input_), Coordinate(input_),
               Coordinate(input_)};
        });
        draw.RysujRectangle0(boxes.data(), int32_t(boxes.size()), 1);
        break;
      }
      case 3:
      case 4:
        RecordTexts();
        break;
      case 5: {
        auto& frames = Entries(frames_, input_, [&](tRekProstokatow& e) {
          e = {uint16_t(input_.Byte()),
               input_.Byte(),
               Coordinate(input_),
               Coordinate(input_),
               Coordinate(input_),
               0,
               input_.Byte()};
        });
        draw.RysujRamki0(frames.data(), int32_t(frames.size()), Coordinate(input_),
                         Coordinate(input_), 1, 1);
        break;
      }
      case 6:
        RecordFields();
        break;
      case 7: {
        auto& types = Entries(types_, input_, [&](tRTypowPol& e) {
          // The amount is read in hundredths: 12345 becomes 123.45.
          e = {uint16_t(input_.Byte()), tTypPola(input_.Byte() % 7),
               input_.Int32() / 100.0L, input_.Byte(),
               input_.Byte(),           input_.Byte()};
        });
        draw.PrzegladajTypyPol0(types.data(), int32_t(types.size()), 1);
        break;
      }
      default: {
        auto& pictures = Entries(pictures_, input_, [&](tRekRysunku& e) {
          e = {Coordinate(input_),
               Coordinate(input_),
               Coordinate(input_),
               Coordinate(input_),
               0,
               texts_.Add(input_.Text())};
        });
        // Unlike the calls above, this one passes one less than the number of entries: three
        // pictures give 2 and an empty table gives -1.
        draw.RysujRysunki(pictures.data(), int32_t(pictures.size()) - 1, 0, 0, 0);
        break;
      }
    }
  }

 private:
  void RecordTexts() {
    const int16_t wys = Coordinate(input_);
    const int16_t gr = Coordinate(input_);
    // A coordinate divisible by 4 gives 0 and reads no further byte. Otherwise kat is 0, 90, 180
    // or 270: coordinate 5 followed by byte 7 gives 7 % 4 * 90 = 270.
    const int16_t kat = Coordinate(input_) % 4 == 0 ? 0 : int16_t(input_.Byte() % 4 * 90);
    const bool descriptions = input_.Flag();
    // The two text kinds have entry types and drawing interfaces of their own. The casts below
    // match what Add stored, since the constructor gives texts_ the same flag.
    if (wide_) {
      auto& texts = Entries(wideTexts_, input_, [&](tRekTekstow& e) {
        e = {Coordinate(input_),
             Coordinate(input_),
             Coordinate(input_),
             u'L',
             0,
             0,
             static_cast<const char16_t*>(texts_.Add(input_.Text())),
             0};
      });
      IDruk_Formularz& draw = druk_;
      if (descriptions)
        draw.RysujOpisyPol0(texts.data(), int32_t(texts.size()), 0, wys, gr, kat, 1);
      else
        draw.RysujTeksty0(texts.data(), int32_t(texts.size()), 0, wys, gr, kat, 1);
      return;
    }
    auto& texts = Entries(ansiTexts_, input_, [&](tRekTekstowA& e) {
      e = {Coordinate(input_),
           Coordinate(input_),
           Coordinate(input_),
           'L',
           0,
           0,
           static_cast<const char*>(texts_.Add(input_.Text())),
           0};
    });
    IDruk_FormularzA& draw = druk_;
    if (descriptions)
      draw.RysujOpisyPol0(texts.data(), int32_t(texts.size()), 0, wys, gr, kat, 1);
    else
      draw.RysujTeksty0A(texts.data(), int32_t(texts.size()), 0, wys, gr, kat, 1);
  }

  void RecordFields() {
    const int32_t wys = input_.Int32();
    const uint8_t wyr = input_.Byte() % 4;
    const uint8_t rowno = input_.Byte() % 2;
    const auto grKratki = static_cast<int8_t>(input_.Byte());
    auto& fields = Entries(fields_, input_, [&](tRekTekstowWPolach& e) {
      // Clears the members that are not filled below, so no leftover value reaches the conversion.
      e = {};
      e.nrp = input_.Byte();
      e.xl = Coordinate(input_);
      e.xp = Coordinate(input_);
      e.xs = Coordinate(input_);
      e.y1 = Coordinate(input_);
      e.maxLin = input_.Byte();
      // Only the low 16 bits are kept, so -1 becomes 65535 and extreme lengths are reached easily.
      e.miejsce.maxZn = uint16_t(input_.Int32());
      e.miejsce.zapas = uint16_t(input_.Int32());
    });
    // Both kinds share the layout of the entries the conversion reads.
    IDruk_Formularz& draw = druk_;
    draw.RysujTekstyWPolachEx0(fields.data(), int32_t(fields.size()), 0, wys, wyr, 1, rowno,
                               grKratki, 1);
  }

  modules::TDruk_Formularz_implement& druk_;
  bool wide_;
  fuzz::TInput& input_;
  TTexts texts_;
  // One inner table is kept per drawing call until the recorder is destroyed, so an address held
  // by a record outlasts the call that passed it.
  std::deque<std::vector<tRekKreski>> lines_;
  std::deque<std::vector<tRekObszarow>> areas_;
  std::deque<std::vector<tRekProstokatow>> frames_;
  std::deque<std::vector<tRTypowPol>> types_;
  std::deque<std::vector<tRekRysunku>> pictures_;
  std::deque<std::vector<tRekTekstow>> wideTexts_;
  std::deque<std::vector<tRekTekstowA>> ansiTexts_;
  std::deque<std::vector<tRekTekstowWPolach>> fields_;
};

}  // namespace

// The font configuration library keeps blocks of its own that nothing frees
// while the application object of the run lives on.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

// The scripted module asks for its answers here.
extern "C" __attribute__((visibility("default"))) const uint8_t* FuzzModuleScript(size_t* size) {
  *size = static_cast<size_t>(moduleScript.size());
  // The pointer leads into moduleScript itself and holds only until the next input assigns a new
  // script; by then the module of the previous input has been freed.
  return reinterpret_cast<const uint8_t*>(moduleScript.constData());
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Qt is started once for the process, before the first input.
  fuzz::StartQt();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  const bool wide = input.Flag();
  moduleScript = Script(wide, input.Byte() % 4);
  // Locals are destroyed in reverse order, so druk, which was given both the module and the
  // records, goes before either of them.
  const std::unique_ptr<TFormul3DLL, FreeModule> module(core::New<TFormul3DLL>());
  module->SetLibFileName(QString::fromUtf8(FUZZ_SCRIPTED_MODULE));
  module->SetActive(true);
  module->SetMode(modules::TMode(input.Byte() % 3));
  module->SetFormatDaty(input.Text());
  module->ListaTekstowychNumerPol().SetText(input.Text());
  module->ListaSymboliPol().SetText(input.Text());

  modules::TProjectArr records;
  const IntfPtr<modules::TDruk_Formularz_implement> druk =
      core::New<modules::TDruk_Formularz_implement>(wide, &records, module.get());
  TRecorder recorder(*druk, wide, input);
  // Makes 0 to 7 drawing calls; with 0 the converter gets a page on which nothing was drawn, and
  // its text must still be well formed.
  for (int count = input.Byte() % 8; count > 0; --count)
    recorder.Record();

  modules::TConvertedPage page;
  modules::TPageConverter(*module, records, page).Convert();
  platform::TStringList text;
  // An XML document needs exactly one root element, while the page text alone may be empty or hold
  // several elements side by side.
  text.SetText(u"<root>"_s + page.XML + u"</root>"_s);
  formdef::TGorv2XMLParser parser;
  try {
    // A malformed text is reported by an exception, which is turned into a failure that shows the
    // page; other exception types are not caught here.
    parser.CheckXML(text);
  } catch (const formdef::EXMLDocError& error) {
    fuzz::Fail("a converted page is well-formed XML", error.Message() + u'\n' + page.XML);
  }
  return 0;
}
