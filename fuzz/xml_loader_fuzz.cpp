// The XML-to-object loader over a vocabulary with every value holder: any
// text loads to objects or is refused with an exception of the document,
// refusals become messages, and every holder holds what its conversion of
// the element's text gives.
#include <algorithm>

#include <QStringList>

#include <blankor/intf_ptr.h>

#include "core/xml/simple_xml.h"
#include "core/xml/xml_loader.h"
#include "core/xml/xml_value_holders.h"
#include "fuzz_support.h"
#include "platform/exceptions.h"
#include "platform/number_conversion.h"
#include "platform/string_list.h"

using namespace blankor;
using namespace Qt::StringLiterals;
using namespace blankor::core;
using fuzz::Require;

namespace {

using TObject = IntfPtr<IKemoLIBInterfacedObjectForStructureXML>;

// Checked once loaded: the text it was offered and whether it took it.
class THolderCheck {
 public:
  // This second base lets TForm::Check reach any recorded holder by a dynamic_cast from the
  // loader's object type, without knowing which holder it is.
  virtual ~THolderCheck() = default;
  virtual void Check() = 0;

 protected:
  QString offered_;
  // Tells an element that was never offered a text from one offered an empty text; most checks
  // hold only for the latter.
  bool offeredAny_ = false;
  bool accepted_ = false;
};

template <class Holder>
class TRecorded : public Holder, public THolderCheck {
 public:
  // Notes the text before passing it on, so it is kept even if the holder throws. The holder's
  // answer is returned unchanged, so the loader sees the behaviour of the plain holder.
  bool AddValue(const QString& value) override {
    offered_ = value;
    offeredAny_ = true;
    accepted_ = Holder::AddValue(value);
    return accepted_;
  }
  // Has no general body: each holder type registered below needs its own specialization, or the
  // program does not link.
  void Check() override;
};

// Splits with the string list's own comma-text reading, which gives the array checks an expected
// result apart from the holders.
QStringList CommaItems(const QString& text) {
  platform::TStringList list;
  list.SetCommaText(text);
  QStringList items;
  for (qsizetype i = 0; i < list.Count(); ++i)
    items.append(list.Strings(i));
  return items;
}

// True for an empty text too, so a lone # counts as a hexadecimal integer.
bool IsHexDigits(QStringView text) {
  for (const QChar c : text) {
    if (!c.isDigit() && !(c.toUpper() >= u'A' && c.toUpper() <= u'F'))
      return false;
    // isDigit also accepts the digits of other scripts, such as U+0663, so the range is limited to
    // ASCII.
    if (c.unicode() > 0x7F)
      return false;
  }
  return true;
}

template <class Array>
void CheckBounds(Array& array) {
  // Writes each item back over itself, then tries the two indexes just outside. With an empty
  // array, index 0 is already the one that must raise.
  const int32_t count = array.Count();
  for (int32_t i = 0; i < count; ++i)
    array.SetItem(i, array.GetItem(i));
  Require(!fuzz::CompletesOr<platform::Exception>([&] { array.GetItem(count); }) &&
              !fuzz::CompletesOr<platform::Exception>([&] { array.GetItem(-1); }),
          "an index outside the array raises");
}

template <>
void TRecorded<TKemoLIBString>::Check() {
  Require(!offeredAny_ || (accepted_ && GetValue() == offered_), "a string holds its text",
          offered_);
}

template <>
void TRecorded<TKemoLIBBoolean>::Check() {
  // Any other text, such as "yes" or an empty one, must still be accepted and give false.
  const QString upper = offered_.toUpper();
  Require(!offeredAny_ ||
              (accepted_ && GetValue() == (upper == u"TRUE" || upper == u"T" || upper == u"1")),
          "a flag is true for TRUE, T and 1 only", offered_);
}

template <>
void TRecorded<TKemoLIBInteger>::Check() {
  if (!offeredAny_)
    return;
  // For "#1F" the digits "1F" are checked, for "12" the decimal conversion decides. After # only
  // the acceptance is checked, not the value, since decimal stays 0 there.
  int32_t decimal = 0;
  const bool reads = offered_.startsWith(u'#') ? IsHexDigits(QStringView(offered_).mid(1))
                                               : platform::TryStrToInt(offered_, decimal);
  Require(accepted_ == reads, "an integer reads as decimal or as hexadecimal after #", offered_);
  if (accepted_ && !offered_.startsWith(u'#'))
    Require(GetValue() == decimal, "an integer holds the number read", offered_);
}

template <>
void TRecorded<TKemoLIBDouble>::Check() {
  if (!offeredAny_)
    return;
  // The point is set explicitly so that the expected number does not depend on the locale's
  // separator.
  platform::TFormatSettings point;
  point.DecimalSeparator = u'.';
  platform::Extended number = 0;
  // The first character is dropped whatever it is: "x1.5" is read as 1.5, while from "1.5" only
  // ".5" reaches the conversion.
  const bool reads = platform::TryStrToFloat(QStringView(offered_).mid(1), number, point);
  Require(accepted_ == reads, "a double reads after its first character with a point", offered_);
  // The second comparison is true only for NaN, which could not pass the first.
  if (reads)
    Require(GetValue() == static_cast<double>(number) || GetValue() != GetValue(),
            "a double holds the number read", offered_);
}

template <>
void TRecorded<TKemoLIBTDateTime>::Check() {
  // Only accepted texts are bound by this; a refused one may be anything.
  Require(!accepted_ || platform::DateTimeToQDateTime(GetValue()).isValid(), "a date holds a date",
          offered_);
}

template <>
void TRecorded<TKemoLIBPoint>::Check() {
  Require(!accepted_ || CommaItems(offered_).size() <= 2, "a point takes two items at most",
          offered_);
}

template <>
void TRecorded<TKemoLIBIntegerDynArray>::Check() {
  Require(!offeredAny_ || Count() == CommaItems(offered_).size(),
          "an integer array has one item for each of its text", offered_);
  CheckBounds(*this);
}

template <>
void TRecorded<TKemoLIBStringDynArray>::Check() {
  Require(!offeredAny_ || std::ranges::equal(FItems, CommaItems(offered_)),
          "a string array holds the comma items", offered_);
  CheckBounds(*this);
}

template <>
void TRecorded<TKemoLIBPointDynArray>::Check() {
  // Rounds up, as an odd last item makes a point of its own: 5 items give 2 + 1 = 3 points, 4 give
  // 2, none give 0.
  const qsizetype items = CommaItems(offered_).size();
  Require(!offeredAny_ || Count() == items / 2 + items % 2, "a point array takes two items a point",
          offered_);
  CheckBounds(*this);
}

// Takes its ID and SYMBOL, every holder and page, and refuses a LOCKED child.
class TForm : public TKemoLibInterfacedObjectForStructureXML {
 public:
  bool AddAttribute(const QString& name, const QString& value) override {
    if (name != u"ID" && name != u"SYMBOL" && name != u"CAPTION")
      return false;
    attributes.append(name + u'=' + value);
    return true;
  }
  // Returns the child's index, or a negative number when it is not taken. LOCKED is tested first,
  // in any letter case, so it gives -2 even with a null element.
  int32_t AddElement(const TObject& element, const QString& xmlName) override {
    if (xmlName.compare(u"LOCKED", Qt::CaseInsensitive) == 0)
      return -2;
    if (element == nullptr)
      return -1;
    children.append(element);
    return static_cast<int32_t>(children.size() - 1);
  }

  // Goes down through nested forms, so the holders inside pages are checked as well. Refused
  // children never enter the list and are not visited.
  void Check() {
    for (const TObject& child : children) {
      TKemoLibInterfacedObjectForStructureXML* object = child->MainObject();
      // The cast picks this object's interface base, so that both sides compare pointers of the
      // same type.
      Require(child->Parent() == static_cast<IKemoLIBInterfacedObjectForStructureXML*>(this),
              "a loaded child knows its parent");
      if (auto* holder = dynamic_cast<THolderCheck*>(object))
        holder->Check();
      else if (auto* form = dynamic_cast<TForm*>(object))
        form->Check();
    }
  }

  QStringList attributes;
  QList<TObject> children;
};

// Used for FORM and for PAGE, so every holder is met at both depths, each under a long and a short
// name.
void RegisterHolders(TKemoLibXMLStructureNode& kind) {
  kind.AddXMLAttribute({u"CAPTION"_s}, {}, 0, 1);
  kind.AddXMLStructureNode(StructureXMLClassOf<TRecorded<TKemoLIBString>>, {u"STRING"_s, u"S"_s}, 0,
                           1);
  kind.AddXMLStructureNode(StructureXMLClassOf<TRecorded<TKemoLIBPoint>>, {u"POINT"_s, u"P"_s}, 0,
                           1);
  kind.AddXMLStructureNode(StructureXMLClassOf<TRecorded<TKemoLIBInteger>>, {u"INTEGER"_s, u"I"_s},
                           0, 1);
  kind.AddXMLStructureNode(StructureXMLClassOf<TRecorded<TKemoLIBDouble>>, {u"DOUBLE"_s, u"D"_s}, 0,
                           1);
  kind.AddXMLStructureNode(StructureXMLClassOf<TRecorded<TKemoLIBTDateTime>>,
                           {u"DATETIME"_s, u"DT"_s}, 0, 1);
  kind.AddXMLStructureNode(StructureXMLClassOf<TRecorded<TKemoLIBBoolean>>, {u"BOOLEAN"_s, u"B"_s},
                           0, 1);
  kind.AddXMLStructureNode(StructureXMLClassOf<TRecorded<TKemoLIBIntegerDynArray>>,
                           {u"INTEGERS"_s, u"IA"_s}, 0, 1);
  kind.AddXMLStructureNode(StructureXMLClassOf<TRecorded<TKemoLIBStringDynArray>>,
                           {u"STRINGS"_s, u"SA"_s}, 0, 1);
  kind.AddXMLStructureNode(StructureXMLClassOf<TRecorded<TKemoLIBPointDynArray>>,
                           {u"POINTS"_s, u"PA"_s}, 0, 1);
  // Registered so that the name belongs to the vocabulary and the refusal comes from
  // TForm::AddElement.
  kind.AddXMLStructureNode(StructureXMLClassOf<TForm>, {u"LOCKED"_s}, 0, 1);
}

// FORM (or F) holds every holder and PAGE elements, which hold them too.
TKemoLibXMLStructure& Vocabulary() {
  // Built once and shared by all runs. Only the pointer is static, so the structure is never
  // destroyed, not even at exit.
  static TKemoLibXMLStructure* const vocabulary = [] {
    auto* structure = new TKemoLibXMLStructure();
    TKemoLibXMLStructureNode* form =
        structure->RegisterNode(StructureXMLClassOf<TForm>, {u"FORM"_s, u"F"_s}, 1, 1);
    RegisterHolders(*form);
    // PAGE gets the holders but no PAGE of its own, so the vocabulary does not recurse.
    RegisterHolders(
        *form->AddXMLStructureNode(StructureXMLClassOf<TForm>, {u"PAGE"_s, u"PG"_s}, 0, 99));
    return structure;
  }();
  return *vocabulary;
}

void CheckErrors(const TKemoLibXMLLoader& loader) {
  QStringList folded;
  for (qsizetype i = 0; i < loader.ErrorCount(); ++i) {
    // Lines that differ only in letter case count as the same line.
    const QString line = loader.Errors(i).toCaseFolded();
    Require(!folded.contains(line), "the error list holds no line twice", line);
    folded.append(line);
  }
  // The count itself is the first index past the end; with no errors that is 0.
  Require(!fuzz::CompletesOr<platform::EListError>([&] { loader.Errors(loader.ErrorCount()); }),
          "an error index outside the list raises");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::TStringList lines;
  lines.SetText(fuzz::Utf8Text(
      QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))));
  TKemoLibXMLLoader loader(New<TKemoLIBSimpleXMLParser>(QString(), true, true));
  // The same loader reads the same text twice, so that objects or messages left over from the
  // first load would show in the second.
  for (int load = 0; load < 2; ++load) {
    TObject root;
    // An exception is a permitted refusal of the text and ends the run.
    if (!fuzz::CompletesOr<platform::Exception>(
            [&] { root = loader.LoadFromXML(lines, &Vocabulary()); }))
      return 0;
    // A load may also end without an exception and without a root; its error list is still
    // checked.
    if (root != nullptr) {
      auto* form = dynamic_cast<TForm*>(root->MainObject());
      Require(form != nullptr && root->Parent() == nullptr,
              "the root object is a form, parentless");
      form->Check();
    }
    CheckErrors(loader);
  }
  return 0;
}
