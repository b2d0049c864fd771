// What the buttons of a field's panel do: help, the list of defined texts,
// the note, the adder and the calendar. The list, adder and calendar first
// start the field's editor and do nothing when it refuses.
#pragma once

#include <functional>

#include <QString>

namespace blankor::docview {

class TFieldRectangle;

void FieldHelpClick(TFieldRectangle& field);
void FieldListClick(TFieldRectangle& field);
void FieldNotesClick(TFieldRectangle& field);
void FieldAdderClick(TFieldRectangle& field);
void FieldCalendarClick(TFieldRectangle& field);

// Where help addresses open; the shell sets its HTML viewer. By default web
// addresses open in the desktop's browser and other addresses not at all.
using TOpenHelpURL = std::function<void(const QString& url)>;
void SetHelpViewer(TOpenHelpURL viewer);
const TOpenHelpURL& HelpViewer();

}  // namespace blankor::docview
