// Filling an error box from the engine's results: all errors of a document
// with the notices about it and its form template, or the errors and the
// note of one field. They fix the IDs that the hidden-error lists store.
#pragma once

#include <QDate>

namespace blankor::calc {
class IPelvor_DataField;
}

namespace blankor::docview {

class IGorv5DaneDokumentu;
class IGorv5DefinicjaFormularza;
class TFMErrorBox;

// Neither clears the box first. `today` decides whether the template is
// still current.
void FillErrorBoxForDocument(IGorv5DefinicjaFormularza* ADefFormul,
                             IGorv5DaneDokumentu* ADaneDokumentu, TFMErrorBox& AErrorBox,
                             bool AShowDocNote, bool AReadOnly, QDate today = QDate::currentDate());
void FillErrorBoxForField(IGorv5DefinicjaFormularza* ADefFormul,
                          IGorv5DaneDokumentu* ADaneDokumentu, TFMErrorBox& AErrorBox,
                          calc::IPelvor_DataField* ADataField, bool AWithLinks, bool AWithNote,
                          bool AReadOnly);

// The error text with the field's position in front, unless it names it.
QString WithFieldPosition(const QString& text, const QString& userSymbol);

}  // namespace blankor::docview
