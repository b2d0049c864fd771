// The host's store behind the data-transfer event: texts kept by kind and
// ID for as long as the test runs, so that a new object model finds them.
#pragma once

#include <map>
#include <utility>

#include <QByteArray>
#include <QString>

#include "print/profiles/data_transfer.h"

namespace blankor::print::testing {

class FakeStore {
 public:
  TDataTransferEvent Event() {
    return [this](QObject*, const QString& id, QByteArray& data, TDataTransferType type,
                  TDataTransferAction action) {
      const auto key = std::make_pair(type, id);
      switch (action) {
        case TDataTransferAction::dta_Load:
          data = texts.count(key) ? texts[key] : QByteArray();
          break;
        case TDataTransferAction::dta_Save:
          ++saves[key];
          texts[key] = data;
          break;
        case TDataTransferAction::dta_Delete:
          texts.erase(key);
          break;
      }
    };
  }
  QByteArray& Text(TDataTransferType type, const QString& id) { return texts[{type, id}]; }
  int Saves(TDataTransferType type, const QString& id) { return saves[{type, id}]; }

  std::map<std::pair<TDataTransferType, QString>, QByteArray> texts;
  std::map<std::pair<TDataTransferType, QString>, int> saves;
};

}  // namespace blankor::print::testing
