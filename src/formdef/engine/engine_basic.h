// The base of every object of the form definition model: a manual reference
// count, an entry in the list of live engine objects, an error sink, and the
// loading of an object from its element of the form-definition text.
#pragma once

#include <cstdint>
#include <typeinfo>

#include <QString>
#include <QStringList>

#include "formdef/engine/engine_types.h"
#include "formdef/reader/xml_parser.h"
#include "platform/string_list.h"

namespace blankor::formdef {

class TGorv2ClassesRegister;

// An engine class by its name ("TGorv2Pen"), as ClassName answers it for
// the class's objects.
using TGorv2BasicClass = QString;

// The class's name without its namespaces.
const QString& ClassNameOf(const std::type_info& type);

// Counting is manual: a new object has count 0, every holder adds a
// reference when it takes the object and releases it when it lets go, and
// the last release may destroy it. Destroying an object directly does not
// look at the count.
class TGorv2Basic {
 public:
  TGorv2Basic();
  virtual ~TGorv2Basic();
  TGorv2Basic(const TGorv2Basic&) = delete;
  TGorv2Basic& operator=(const TGorv2Basic&) = delete;

  // Kept rather than dropped, so that whoever holds the object can report
  // what went wrong while it loaded.
  virtual void AddErr(const QString& AErrText);
  // One parameter read from the text, by the key name as written there.
  virtual bool AddParamValues(const QString& KeyName, const TVariants& Values);
  virtual void Clear();
  // The parameter with key code `Index`, under its shortest key name; false
  // when the object has none of that code.
  virtual bool GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                              bool& IsNull) const;
  virtual bool LoadFromNode(TGorv2XMLParser& XMLParser, TGorv2XMLNode ActualNode);
  // Loads the object from the first element inside ROOT; a text that does
  // not parse, or has no ROOT, is reported through AddErr.
  virtual bool LoadFromStrings(const platform::TStringList& AStrings);
  // One parameter element: its text is a comma text whose items are value
  // words of the class or values converted by the element's key kind.
  virtual bool LoadParamsFromNode(TGorv2XMLNode XMLNode, const TGorv2ClassesRegister& RegisterList);
  virtual void SaveToStrings(platform::TStringList& AStrings, bool AFormulsDefinitions,
                             bool AFormulData) const;

  int32_t _AddRef();
  int32_t _ReleaseRef();
  int32_t RefCount() const { return FRef; }

  const QString& ClassName() const { return ClassNameOf(typeid(*this)); }
  // Callers clear it before a load and read it after.
  QStringList& ErrorsList() { return FErrors; }
  const QStringList& ErrorsList() const { return FErrors; }

 private:
  // 32 bits: one pen or font may be shared by far more than 32,767 elements.
  int32_t FRef = 0;
  uint64_t FLiveSerial;
  QStringList FErrors;
};

// Every holder of the engine takes and lets go of objects through these.
void BasicAddRef(TGorv2Basic* Obj);
// Destroys the object when `FreeWhenUnused` and no reference is left, and
// then answers none; otherwise answers the object.
TGorv2Basic* BasicRelease(TGorv2Basic* Obj, bool FreeWhenUnused);

class TGorv2IDBasic : public TGorv2Basic {
 public:
  int32_t ID() const { return FID; }
  // Descendants also register the ID with their manager.
  virtual void SetID(int32_t Value);

  // Reads the ID attribute (0 when it is no number).
  bool LoadFromNode(TGorv2XMLParser& XMLParser, TGorv2XMLNode ActualNode) override;

 private:
  int32_t FID = 0;
};

qsizetype LiveEngineObjectsCount();
// The text of the check that no engine object outlives the model, naming
// the classes of the first three; empty when none is alive.
QString LiveEngineObjectsReport();

}  // namespace blankor::formdef
