// A register of the form-definition vocabulary: element names mapped to
// engine classes, and per class the names of its parameter keys mapped to
// key codes and kinds. Names are matched without regard to case and are
// unique within one register.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QHash>
#include <QString>
#include <QStringList>

#include "formdef/engine/engine_basic.h"

namespace blankor::formdef {

// Makes a new object of one engine class, with count 0.
using TGorv2ClassFactory = std::function<TGorv2Basic*()>;

struct TRegisteredVal {
  QStringList ValueKeyNames;  // upper-cased
  int32_t ValueKeyCode = 0;
  uint16_t ValueType = 0;
};

struct TRegisteredClasses {
  QStringList KeyNames;  // upper-cased, the long name first
  TGorv2BasicClass BasicClass;
  std::vector<TRegisteredVal> RegisteredValues;
  // Kept as the vocabulary gives it; nothing in the model acts on it.
  bool Duplicate = false;
};

class TGorv2ClassesRegister {
 public:
  // Raises platform::Exception when the class is registered already or any
  // of the names is taken.
  void RegisterClass(const TGorv2BasicClass& BasicClass, const QStringList& KeyNames,
                     bool Duplicate);
  // Does nothing for a class not registered; raises platform::Exception
  // when a name is taken among the class's keys.
  void RegisterValuesKey(const TGorv2BasicClass& BasicClass, int32_t ValueKeyCode,
                         uint16_t ValueType, const QStringList& ValueKeyNames);
  // The units that build the engine classes bind each registered class to
  // its constructor; until then the class is known but cannot be created.
  void RegisterFactory(const TGorv2BasicClass& BasicClass, TGorv2ClassFactory Factory);
  template <class T>
  void RegisterFactory() {
    RegisterFactory(ClassNameOf(typeid(T)), []() -> TGorv2Basic* { return new T(); });
  }

  // Empty when no class has that name.
  TGorv2BasicClass ClassByKeyName(const QString& KeyName) const;
  // None when no class has that name or the class has no factory yet.
  TGorv2Basic* CreateByKeyName(const QString& KeyName) const;
  bool DuplicateByKeyName(const QString& KeyName) const;
  // The first of the shortest names below 100 characters; writers use it.
  static QString GetShortestName(const QStringList& Names);
  QString KeyNameByClass(const TGorv2BasicClass& BasicClass) const;
  // 0 when the class has no key of that name.
  int32_t ValueIDByName(const TGorv2BasicClass& BasicClass, const QString& ValueKeyName) const;
  // The shortest name of the first key with that code; empty when none.
  QString ValueNameByID(const TGorv2BasicClass& BasicClass, int32_t ValueKeyCode) const;
  // 0 when the class has no key of that name.
  uint16_t ValueTypeByName(const TGorv2BasicClass& BasicClass, const QString& ValueKeyName) const;

 private:
  struct TEntry {
    TRegisteredClasses registered;
    TGorv2ClassFactory factory;
    QHash<QString, qsizetype> valueByName;
    QHash<int32_t, qsizetype> valueByCode;
  };

  const TEntry* EntryByKeyName(const QString& KeyName) const;
  const TEntry* EntryByClass(const TGorv2BasicClass& BasicClass) const;
  const TRegisteredVal* ValueByName(const TGorv2BasicClass& BasicClass,
                                    const QString& ValueKeyName) const;

  // In registration order.
  std::vector<TEntry> RegisteredClassesList;
  QHash<QString, qsizetype> FClassByKeyName;
  QHash<TGorv2BasicClass, qsizetype> FClassByClass;
};

}  // namespace blankor::formdef
