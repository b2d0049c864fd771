// The form specification file asked for with "/SPECOUT=name": every
// top-level document opened during the run adds its form specification to
// it once, however many copies of the document go.
#pragma once

#include <QString>
#include <QStringList>

namespace blankor::docview {
class IGorv5DaneDokumentu;
}

namespace blankor::shell {

// The program's command-line parameters without its own name; the start-up
// sets them.
const QStringList& ProgramParams();
void SetProgramParams(const QStringList& params);

// Whether a parameter is the "/SPECOUT=" switch (letter case ignored),
// which names no file to open.
bool IsSpecOutSwitch(const QString& param);
// The file the first "/SPECOUT=" parameter names; empty without one.
QString SpecOutFileName(const QStringList& params);

// Adds one specification to the file. The file is written in Windows-1250,
// as its header says; an earlier file is read in the encoding its mark
// names. An existing file that cannot be read, or whose content
// Windows-1250 cannot hold, is left as it is and raises, so that its
// content is never lost.
void AppendFormSpecification(const QString& fileName, const QString& specification);

// What a document does as it goes: nothing for an attachment, for a
// document already written or without the switch; a failure is reported
// and leaves the document to be written by a later copy.
void WriteFormSpecificationOnce(docview::IGorv5DaneDokumentu* data);

// Forgets the written documents (the unit's end).
void FreeWrittenSpecifications();

}  // namespace blankor::shell
