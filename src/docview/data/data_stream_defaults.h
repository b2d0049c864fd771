// The program-wide default data streams: the sections of DataStreamDef.dta
// in the program's folder, then the default streams of every form module of
// the catalogue, written into the store's default data-stream file.
#pragma once

#include <QString>

namespace blankor::docview {

// Stops without a catalogue or a store. A file that cannot be read is
// passed over; the catalogue's streams are stored still.
void LoadDataStreamDefaults();
// The same with DataStreamDef.dta looked for in `folder`.
void LoadDataStreamDefaults(const QString& folder);
// Whether the current store got the defaults in this run.
bool DataStreamDefaultsLoaded();

}  // namespace blankor::docview
