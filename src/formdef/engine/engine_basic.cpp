/*
 * Gives engine objects what they share: a record of those alive, a manual reference count,
 * readable class names and loading from XML. Construction enters an object in one process-wide map
 * and destruction removes it; the live-object report reads that map. LoadFromStrings parses a text
 * and passes the first element in ROOT to the virtual LoadFromNode, while LoadParamsFromNode turns
 * one parameter element into values for the virtual AddParamValues. The class name, taken from the
 * run-time type, is what finds those parameters in the register.
 */
#include "formdef/engine/engine_basic.h"

#include <cstdlib>
#include <cxxabi.h>
#include <limits>
#include <map>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "formdef/engine/classes_register.h"
#include "formdef/reader/param_conversion.h"
#include "platform/exceptions.h"
#include "platform/number_conversion.h"

namespace blankor::formdef {
namespace {

constexpr QStringView kUnit = u"UGorv2Classes";

// Keyed by creation, so that the report names the oldest objects first and
// a destruction finds its entry without a scan.
struct TLiveObjects {
  std::map<uint64_t, const TGorv2Basic*> objects;
  // Grows with each object made and is never lowered, so a serial is not reused after a
  // destruction.
  uint64_t nextSerial = 0;
};

// Lives as long as the process, so that objects destroyed after the model's
// shut-down still find it.
TLiveObjects& LiveObjects() {
  static TLiveObjects live;
  return live;
}

// Where the qualification ends: after the last "::" outside brackets.
QString WithoutNamespaces(const QString& name) {
  // The depth keeps template arguments whole: "a::B<c::D>" gives "B<c::D>", as the "::" inside the
  // brackets is passed over.
  int depth = 0;
  qsizetype start = 0;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const QChar c = name[i];
    if (c == u'<' || c == u'(')
      ++depth;
    else if (c == u'>' || c == u')')
      --depth;
    else if (depth == 0 && c == u':' && i + 1 < name.size() && name[i + 1] == u':')
      start = i + 2;
  }
  return name.mid(start);
}

QString Demangled(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
  const std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  return QString::fromUtf8(status == 0 ? name.get() : type.name());
}

}  // namespace

const QString& ClassNameOf(const std::type_info& type) {
  // References into an unordered_map survive rehashing, so a returned name stays valid as more
  // types are added.
  static std::unordered_map<std::type_index, QString> names;
  auto found = names.find(type);
  if (found == names.end())
    found = names.emplace(type, WithoutNamespaces(Demangled(type))).first;
  return found->second;
}

// The derived part does not exist yet at this point, so just the address is recorded and the class
// name is asked for when the report is made.
TGorv2Basic::TGorv2Basic() : FLiveSerial(LiveObjects().nextSerial++) {
  LiveObjects().objects.emplace(FLiveSerial, this);
}

TGorv2Basic::~TGorv2Basic() {
  LiveObjects().objects.erase(FLiveSerial);
}

void TGorv2Basic::AddErr(const QString& AErrText) {
  FErrors.append(AErrText);
}

bool TGorv2Basic::AddParamValues(const QString&, const TVariants&) {
  return true;
}

void TGorv2Basic::Clear() {}

bool TGorv2Basic::GetParamValues(int32_t, QString& ASymbol, TVariants& Values, bool& IsNull) const {
  ASymbol.clear();
  Values.clear();
  IsNull = false;
  return true;
}

bool TGorv2Basic::LoadFromNode(TGorv2XMLParser&, TGorv2XMLNode) {
  return true;
}

bool TGorv2Basic::LoadFromStrings(const platform::TStringList& AStrings) {
  try {
    TGorv2XMLParser parser;
    parser.CheckXML(AStrings);
    const TGorv2XMLNode root = parser.FindNode(QStringLiteral("ROOT"));
    if (!root)
      throw platform::Exception(QStringLiteral("Brak elementu ROOT"));
    // Comments and texts beside the elements are no objects.
    const QList<TGorv2XMLNode> children = root.ChildElements();
    // A ROOT without elements gives false and adds no error.
    return !children.isEmpty() && LoadFromNode(parser, children.first());
  } catch (const platform::Exception& e) {
    AddErr(QStringLiteral("XML Parser: Błąd w pliku XML: \r\n\r\n") + e.Message());
    return false;
  }
}

bool TGorv2Basic::LoadParamsFromNode(TGorv2XMLNode XMLNode,
                                     const TGorv2ClassesRegister& RegisterList) {
  if (!XMLNode)
    return false;
  const std::optional<QString> text = XMLNode.NodeValue();
  if (!text)
    return false;
  try {
    platform::TStringList items;
    items.SetCommaText(*text);
    const TGorv2BasicClass& basicClass = ClassName();
    const QString keyName = XMLNode.NodeName();
    const uint16_t valueType = RegisterList.ValueTypeByName(basicClass, keyName);
    TVariants values;
    values.reserve(items.Count());
    for (qsizetype i = 0; i < items.Count(); ++i) {
      const QString& item = items.Strings(i);
      // Value words stay as text and the rest is converted, in the order written. If "SOLID" has a
      // non-zero code, "2,solid" gives the converted 2 and then the text "solid". An item with a
      // conversion error still adds a value, so later ones keep their places.
      if (RegisterList.ValueIDByName(basicClass, item) != 0) {
        values.append(item);
        continue;
      }
      QString errText;
      values.append(ParamTextToVariant(item, valueType, keyName, errText));
      if (!errText.isEmpty())
        AddErr(errText);
    }
    AddParamValues(keyName, values);
    return true;
  } catch (const platform::Exception&) {
    return false;
  }
}

void TGorv2Basic::SaveToStrings(platform::TStringList&, bool, bool) const {}

int32_t TGorv2Basic::_AddRef() {
  // Checked before the increment, because overflowing a signed integer is undefined.
  platform::Assert(FRef < std::numeric_limits<int32_t>::max(), kUnit);
  return ++FRef;
}

int32_t TGorv2Basic::_ReleaseRef() {
  if (FRef <= 0)
    platform::Assert(false, kUnit,
                     QStringLiteral("W %1 licznik referencji mniejszy od 0").arg(ClassName()));
  return --FRef;
}

void BasicAddRef(TGorv2Basic* Obj) {
  if (Obj != nullptr)
    Obj->_AddRef();
}

TGorv2Basic* BasicRelease(TGorv2Basic* Obj, bool FreeWhenUnused) {
  if (Obj == nullptr)
    return nullptr;
  // From a count of 1, a release with FreeWhenUnused deletes the object and answers null; without
  // it the object comes back alive at count 0.
  if (Obj->_ReleaseRef() == 0 && FreeWhenUnused) {
    delete Obj;
    return nullptr;
  }
  return Obj;
}

void TGorv2IDBasic::SetID(int32_t Value) {
  FID = Value;
}

bool TGorv2IDBasic::LoadFromNode(TGorv2XMLParser& XMLParser, TGorv2XMLNode ActualNode) {
  platform::Assert(static_cast<bool>(ActualNode), kUnit);
  const bool result = TGorv2Basic::LoadFromNode(XMLParser, ActualNode);
  const QString id = QStringLiteral("ID");
  // Without the attribute the present ID stays and SetID is not called.
  if (ActualNode.HasAttribute(id))
    SetID(platform::StrToIntDef(ActualNode.Attribute(id), 0));
  return result;
}

qsizetype LiveEngineObjectsCount() {
  return static_cast<qsizetype>(LiveObjects().objects.size());
}

QString LiveEngineObjectsReport() {
  const auto& objects = LiveObjects().objects;
  if (objects.empty())
    return {};
  QString report = QStringLiteral("Nie usunięto %1 obiektów TBasicGraphic: ").arg(objects.size());
  // Five live objects give the count 5, the three oldest names and " ..."; with three or fewer the
  // dots are left out.
  constexpr std::size_t kNamed = 3;
  std::size_t named = 0;
  for (auto it = objects.begin(); it != objects.end() && named < kNamed; ++it, ++named)
    report += u'\n' + it->second->ClassName();
  if (objects.size() > kNamed)
    report += QStringLiteral(" ...");
  return report;
}

}  // namespace blankor::formdef
