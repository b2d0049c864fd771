// The text in which a viewer window hands its documents' field data to the
// clipboard: one INI section per document, named by the document's header
// items, with its data lines, in the extended form also each field's value
// type, caption, card-file link and user symbol; a "SECTIONS_" section
// before it lists the card-file sections its fields are linked to.
#pragma once

#include <QString>

#include "core/ini/mem_ini_text.h"
#include "docview/data/document_data.h"
#include "docview/model/form_definition.h"

namespace blankor::shell {

// What names a document's section. An attachment is a document with parent
// documents; the tab caption is empty when unknown.
struct TClipboardDocumentHeader {
  QString ID;
  QString Symbol;
  QString ShortCaption;
  QString UserCaption;
  QString TabCaption;
  bool Attachment = false;
};

QString ClipboardSectionName(const TClipboardDocumentHeader& Header, bool Ext);
// The data line of one field in the extended form: its value, then its
// type, caption, link and user symbol as comma text items.
QString ExtendedFieldValue(calc::IPelvor_DataField& Field, const QString& Value);

// Writes the document's sections; `Header` gives the section name.
void GetDataToIni(docview::IGorv5DaneDokumentu& Data, const TClipboardDocumentHeader& Header,
                  core::TMemIniText& Ini, bool Ext);

}  // namespace blankor::shell
