// The field list of a document built from its form module's declarations:
// the field kinds, the field and frame records of every page, the
// sub-fields, printed numbers and descriptions. The declarations are read
// from the module once (ReadFormDeclarations) and turned into typed fields
// (BuildFieldList), so that the build itself runs without a module.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include <QString>
#include <QStringList>

#include <blankor/druk_formularz.h>

#include "modules/field_tables.h"

namespace blankor::modules {
class TFormul3DLL;
}

namespace blankor::calc {

class TFormul3Fields;

struct TDeclaredField {
  uint16_t nrp = 0;
  int16_t xl = 0, xp = 0, y1 = 0;
  uint8_t maxLin = 0;
  uint16_t maxZn = 0;
  uint8_t paramPola = 0;
};

struct TDeclaredFieldRecord {
  int32_t lineHeight = 0;
  std::vector<TDeclaredField> entries;
};

struct TDeclaredFrame {
  uint16_t nrp = 0;
  uint8_t nrRamki = 0;
  uint8_t typ = 0;
  int16_t x1 = 0, y1 = 0;
};

struct TDeclaredFrameRecord {
  int32_t width = 0, height = 0;
  std::vector<TDeclaredFrame> entries;
};

struct TDeclaredPage {
  std::vector<tRTypowPol> kinds;
  std::vector<TDeclaredFieldRecord> fieldRecords;
  std::vector<TDeclaredFrameRecord> frameRecords;
};

// A line of the module's field-symbol list: a field, the card-file items
// that fill it, and the position of its form section.
struct TDeclaredLinks {
  QString symbol;
  QStringList linkSymbols;
  qsizetype section = -1;
};

// A form section: its caption, and the data-source variant (low 16 bits) and
// type (high 16 bits) of its card-file data.
struct TDeclaredSection {
  QString caption;
  uint32_t dataSource = 0;
};

struct TFormDeclarations {
  std::vector<TDeclaredPage> pages;
  std::map<uint16_t, modules::TFormul3SubFieldsArray> subfields;
  // Printed numbers and descriptions by symbol ("12", "6_1").
  std::map<QString, QString> printedNumbers;
  std::map<QString, QString> descriptions;
  std::vector<TDeclaredLinks> links;
  std::vector<TDeclaredSection> sections;

  QString PrintedNumber(uint16_t nrPola, uint16_t index) const;
  QString Description(uint16_t nrPola, uint16_t index) const;
};

// Draws every page of the module once to learn its records.
TFormDeclarations ReadFormDeclarations(modules::TFormul3DLL& module);

// Makes, lists and registers the document's fields. A declaration that
// breaks a rule (a sub-field numbered 0) records a system error on the
// document and is passed over. The fields get their card-file links on the
// first build, and later while the document has no data-link sections. A sub-field rebuild keeps
// the fields of the drawing and makes their sub-fields again.
void BuildFieldList(TFormul3Fields& doc, const TFormDeclarations& declarations,
                    bool subfieldRebuild = false);

// The fields of the symbol list get their card-file links and sections;
// a link is filled afresh each time.
void FillDataLinks(TFormul3Fields& doc, const TFormDeclarations& declarations);

// Neighbouring fields on one line whose descriptions share lines get that
// shared text on one line.
void TidyCaptions(TFormul3Fields& doc);

}  // namespace blankor::calc
