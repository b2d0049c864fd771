/*
 * Keeps a list of plain pointers to the living global streams; constructor and destructor maintain
 * it, and it owns none of them.
 */
#include "calc/doc/data_stream.h"

#include <algorithm>
#include <vector>

namespace blankor::calc {

namespace {

std::vector<TDataStreamGlobal*>& GlobalStreams() {
  static std::vector<TDataStreamGlobal*> streams;
  return streams;
}

}  // namespace

TDataStreamGlobal::TDataStreamGlobal(const QString& symbol) : TDataStream(symbol) {
  GlobalStreams().push_back(this);
}

TDataStreamGlobal::~TDataStreamGlobal() {
  std::erase(GlobalStreams(), this);
}

IntfPtr<IPelvor_DataStream> FindGlobalDataStream(const QString& symbol) {
  const QString wanted = symbol.toUpper();
  // Symbols are read at search time, so a renamed stream is found under its new symbol; among
  // equals, the earliest registered wins.
  for (TDataStreamGlobal* stream : GlobalStreams()) {
    if (stream->GetDataStreamSymbol().toUpper() == wanted)
      return IntfPtr<IPelvor_DataStream>(stream);
  }
  return {};
}

}  // namespace blankor::calc
