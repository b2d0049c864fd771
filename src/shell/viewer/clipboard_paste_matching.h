// How pasted clipboard data lines ("field symbol=comma text") find their
// target fields: by the user's order, through the card-file link sections
// of both forms, and whether a filled target keeps its value.
#pragma once

#include <QString>
#include <QStringList>

namespace blankor::shell {

// Line k takes name k of the comma list, as far as both go.
void RenameInUserOrder(QStringList& Lines, const QString& ItemsOut);

// Source lines to the target fields linked to the same card-file data:
// `Target` holds the target's extended lines, `TargetSections` its lines
// section ID=section name, `SourceSections` a header line and then the
// source's lines section ID=section name. Lines that find no field go.
void RenameThroughDataSections(QStringList& Lines, const QStringList& Target,
                               const QStringList& TargetSections,
                               const QStringList& SourceSections);

// Drops the lines of target fields whose value or output text is filled.
void DropLinesOfFilledFields(QStringList& Lines, const QStringList& Target);

// The name and the value of a "name=value" line.
QString LineName(const QString& Line);
QString LineValue(const QString& Line);

}  // namespace blankor::shell
