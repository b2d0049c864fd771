// What the clipboard import window lists: the documents of the clipboard
// data text merged with those open in the calling window, and the field
// rows of one document, as the user picks sources, fields and targets.
#pragma once

#include <functional>
#include <vector>

#include <QString>
#include <QStringList>

#include "core/ini/mem_ini_text.h"

namespace blankor::dialogs {

struct TClipboardDocuments {
  // The clipboard's documents with the open ones laid over them.
  core::TMemIniText Ini;
  // The open documents alone.
  core::TMemIniText Open;
  QStringList ZeSchowkaList;      // IDs only in the clipboard
  QStringList JestTakzeWSchowku;  // IDs in the clipboard and open
  QStringList sectionsIn;
  QStringList sectionsOut;
};

// A clipboard text without a document's section adds nothing. `progress`
// is told, now and then, how many characters of both texts have been read.
TClipboardDocuments ReadClipboardDocuments(
    const QString& ClipboardText, const QString& DataDok,
    const std::function<void(qsizetype read, qsizetype size)>& progress = {});
// A document's section: the first item of its name's comma text is the
// "ID" item, whether or not the ID put it in quotes.
bool IsDocumentSection(const QString& SectionName);

struct TListRow {
  QString Text;
  // The section or line the row stands for; -2 for a header row.
  int Index = -1;
};

// "schowek: ..." entries first, then "otwarty: ...", each group by caption.
std::vector<TListRow> DocumentEntries(const QStringList& Sections, const QStringList& ZeSchowka,
                                      const QStringList& JestTakzeWSchowku);
// The value of `Name` in a section name or data value read as comma text.
QString CommaItem(const QString& CommaText, const QString& Name);

struct TFieldRowsOptions {
  // "Wklej od pola" (target fields) rather than the data list.
  bool Target = false;
  bool DaneStale = false;
  bool NotEmpty = false;
};

// The rows of a document's lines ("name=value"); `DataSections` holds the
// source's lines SID=caption for the fixed-data grouping.
std::vector<TListRow> FieldRows(const QStringList& Lines, const QStringList& DataSections,
                                const TFieldRowsOptions& Options);

}  // namespace blankor::dialogs
