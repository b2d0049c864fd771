/*
 * Keeps the user's field-correction sets in step between the program-wide list, a private list of
 * the sets loaded or saved here, and one stored text per form symbol and version. Loading turns
 * each definition's hexadecimal text into XML and fills sets that go into both lists; saving
 * gathers a definition's sets from the program-wide list and overwrites its text. For that reason
 * a change to the program-wide list has to come before the save. The sets are reference counted,
 * and the counts decide which of them Clear may take out of the program-wide list.
 */
#include "print/profiles/user_fields_corrects.h"

#include "core/text/hex_text.h"
#include "core/text/unique_name.h"
#include "formdef/forms/formul_definition.h"
#include "formdef/painter/formul_design.h"
#include "formdef/reader/xml_parser.h"
#include "platform/exceptions.h"
#include "print/profiles/data_transfer.h"

namespace blankor::print {

using formdef::TGorv2CustomFieldsCorrect;
using formdef::TGorv2FieldsCorrect;
using formdef::TGorv2FormulDefinition;

namespace {

QString SetID(formdef::TGorv2XMLNode Node) {
  return Node.Attribute(QStringLiteral("ID"));
}

}  // namespace

QString FieldsCorrectDataID(const QString& FormulSymbol, const QString& FormulVersion) {
  return QStringLiteral("FieldsCorrects_") + FormulSymbol + u'_' + FormulVersion;
}

QStringList TUserFieldsCorrects::Load(const TGorv2VCLFormuls& Formuls) {
  // The old sets go first, so they are dropped even when no handler is assigned and nothing can be
  // loaded in their place.
  Clear();
  QStringList problems;
  const TDataTransfer transfer(FEvent, FSender);
  if (!transfer.Assigned())
    return problems;
  for (qsizetype i = 0; i < Formuls.FormulDefCount(); ++i) {
    TGorv2FormulDefinition& definition = *Formuls.GetFormulDef(i);
    const QString id = FieldsCorrectDataID(definition.Symbol(), definition.Version());
    const QByteArray text = transfer.Load(id, TDataTransferType::dtt_FormulFieldsCorrect);
    // A new set is built on the definition's design, so without one the text is left alone in the
    // store.
    if (text.isEmpty() || definition.FormulDesign() == nullptr)
      continue;
    // Caught per definition, so one damaged text does not stop the others from loading. It is set
    // aside because the next Save for this definition writes over the same ID.
    try {
      LoadDefinition(definition, text);
    } catch (const platform::Exception&) {
      // The parser's own detail is English and means nothing to the user.
      problems.append(
          QStringLiteral("Formularz %1: zapisane korekty pól są uszkodzone i nie dają się "
                         "odczytać. Odłożono je jako \"%2\".")
              .arg(definition.Symbol(),
                   transfer.SetAside(id, TDataTransferType::dtt_FormulFieldsCorrect, text)));
    }
  }
  return problems;
}

void TUserFieldsCorrects::LoadDefinition(TGorv2FormulDefinition& Definition,
                                         const QByteArray& Text) {
  // Decoding drops what is not hexadecimal: such a text would read as no
  // corrections at all.
  if (!IsWholeHexText(Text))
    throw platform::Exception(QStringLiteral("Not a hexadecimal text"));
  platform::TStringList lines;
  // The stored text is a run of elements without a common parent; the parser gets it wrapped in a
  // single root.
  lines.SetText(QStringLiteral("<?xml version=\"1.0\" encoding=\"UNICODE\"?><root>") +
                core::UTF8HexToStr(Text) + QStringLiteral("</root>"));
  formdef::TGorv2XMLParser parser;
  parser.CheckXML(lines);
  const formdef::TGorv2XMLNode root = parser.FindNode(QStringLiteral("ROOT"));
  if (!root)
    throw platform::Exception(QStringLiteral("Brak ROOT"));
  formdef::TGorv2FieldsCorrectList& global = formdef::GlobalFieldsCorrectList();
  for (const formdef::TGorv2XMLNode& child : root.ChildElements()) {
    const QString id = SetID(child);
    TGorv2CustomFieldsCorrect* set = id.isEmpty() ? nullptr : global.FieldsCorrectByID(id);
    if (set != nullptr) {
      // A set that something else still holds survives Clear in the program-wide list. Refilling
      // that same object keeps its holders' pointers valid and shows them the loaded content,
      // where a second set would leave two with one ID.
      set->Clear();
    } else {
      set = new TGorv2FieldsCorrect(Definition.FormulDesign());
      global.Add(set);
    }
    // Two elements with the same ID lead to the same set: it is listed once, and the later
    // element's content stays.
    if (FLoaded.IndexOf(set) < 0)
      FLoaded.Add(set);
    set->LoadFromNode(parser, child);
  }
}

void TUserFieldsCorrects::Clear() {
  // The destructor comes here too, possibly when there is no program-wide list; then just the
  // private references are dropped.
  if (!formdef::GlobalFieldsCorrectListExists()) {
    FLoaded.Clear();
    return;
  }
  formdef::TGorv2FieldsCorrectList& global = formdef::GlobalFieldsCorrectList();
  for (qsizetype i = 0; i < FLoaded.Count(); ++i) {
    TGorv2CustomFieldsCorrect* set = FLoaded.FieldsCorrect(i);
    // The two lists account for two references. A count of 3 means another holder, so the set
    // stays in the program-wide list. FLoaded is emptied last because its reference keeps the set
    // alive through the removal.
    if (set->RefCount() <= 2 && global.IndexOf(set) >= 0)
      global.Remove(set);
  }
  FLoaded.Clear();
}

bool TUserFieldsCorrects::IsLoaded(const TGorv2CustomFieldsCorrect* Set) const {
  return Set != nullptr && FLoaded.IndexOf(Set) >= 0;
}

void TUserFieldsCorrects::Save(const QString& FormulSymbol, const QString& FormulVersion) {
  platform::TStringList lines;
  // Reads the program-wide list rather than FLoaded, so a set missing there is missing from the
  // stored text. With no match the text is empty, which Load takes as nothing stored.
  const formdef::TGorv2FieldsCorrectList& global = formdef::GlobalFieldsCorrectList();
  for (qsizetype i = 0; i < global.Count(); ++i) {
    const TGorv2CustomFieldsCorrect* set = global.FieldsCorrect(i);
    if (set->FormulSymbol() == FormulSymbol && set->FormulVersion() == FormulVersion)
      set->SaveToStrings(lines, false, false);
  }
  TDataTransfer(FEvent, FSender)
      .Save(FieldsCorrectDataID(FormulSymbol, FormulVersion),
            TDataTransferType::dtt_FormulFieldsCorrect, LinesToHexText(lines));
}

TGorv2FieldsCorrect* TUserFieldsCorrects::NewSet(TGorv2FormulDefinition& Definition,
                                                 const TGorv2CustomFieldsCorrect* Source) const {
  auto* set = new TGorv2FieldsCorrect(Definition.FormulDesign());
  if (Source != nullptr)
    Source->AssignTo(*set);
  // The ID and the title are set after the copy, so that the new set cannot end up with those of
  // Source.
  set->SetIDText(core::NewUniqueName(true));
  const auto taken = [this](const QString& title) {
    for (qsizetype i = 0; i < FLoaded.Count(); ++i)
      if (FLoaded.FieldsCorrect(i)->Title().compare(title, Qt::CaseInsensitive) == 0)
        return true;
    return false;
  };
  // For the caption ABC the first title is "ABC - korekta użytkownika."; if a loaded set has it in
  // any letter case, the next try is "ABC - korekta użytkownika (2).". Both arguments go in with
  // one arg call, so a percent sign in the caption is not taken for a place marker.
  const QString pattern = QStringLiteral("%1 - korekta użytkownika%2.");
  QString title = pattern.arg(Definition.ShortCaption(), QString());
  for (int n = 2; taken(title); ++n)
    title = pattern.arg(Definition.ShortCaption(), QStringLiteral(" (%1)").arg(n));
  set->SetTitle(title);
  return set;
}

void TUserFieldsCorrects::Saved(TGorv2CustomFieldsCorrect* Set) {
  if (Set == nullptr || Set->FormulDesign() == nullptr)
    return;
  // The set joins the program-wide list before Save, which would otherwise leave it out of the
  // text.
  formdef::TGorv2FieldsCorrectList& global = formdef::GlobalFieldsCorrectList();
  if (global.IndexOf(Set) < 0)
    global.Add(Set);
  if (FLoaded.IndexOf(Set) < 0)
    FLoaded.Add(Set);
  Save(Set->FormulSymbol(), Set->FormulVersion());
}

void TUserFieldsCorrects::Delete(TGorv2CustomFieldsCorrect* Set) {
  if (Set == nullptr)
    return;
  // The two removals may drop the last list references, so this one keeps the set alive until the
  // function ends. The removals come before Save so that the rewritten text no longer contains the
  // set.
  const formdef::TCountedRef<TGorv2CustomFieldsCorrect> keep(Set);
  const QString symbol = Set->FormulSymbol();
  const QString version = Set->FormulVersion();
  FLoaded.Remove(Set);
  formdef::GlobalFieldsCorrectList().Remove(Set);
  Save(symbol, version);
}

}  // namespace blankor::print
