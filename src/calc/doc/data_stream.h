// Named data streams of a document (tax scales, contribution rates and the
// like), and the ones registered for the whole program by their symbol.
#pragma once

#include <QString>

#include "calc/doc/pelvor_interfaces.h"
#include "core/objects/interfaced_object.h"

namespace blankor::calc {

class TDataStream : public core::Implements<core::TKemoLibInterfacedObject, IPelvor_DataStream> {
 public:
  explicit TDataStream(const QString& symbol) : FSymbol(symbol) {}

  QString GetDataStream() override { return FData; }
  QString GetDataStreamSymbol() override { return FSymbol; }
  void SetDataStream(const QString& Value) override { FData = Value; }
  void SetDataStreamSymbol(const QString& Value) override { FSymbol = Value; }
  TPelvor_DataStreamStatus Status() override { return TPelvor_DataStreamStatus::tds_ok; }

 private:
  QString FSymbol;
  QString FData;
};

// Registered program-wide under its symbol while it lives.
class TDataStreamGlobal : public TDataStream {
 public:
  explicit TDataStreamGlobal(const QString& symbol);

 protected:
  ~TDataStreamGlobal() override;
};

// The program-wide stream of that symbol (compared in upper case), or none.
IntfPtr<IPelvor_DataStream> FindGlobalDataStream(const QString& symbol);

}  // namespace blankor::calc
