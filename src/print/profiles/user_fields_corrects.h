// The user's field corrections: named sets of moved and resized field
// rectangles per form definition, kept in the program-wide list while the
// program runs and stored per definition as lines of XML through the
// data-transfer event. The printer frame loads them when it gets its
// documents and stores a definition's sets after each change.
#pragma once

#include <QString>
#include <QStringList>

#include "formdef/corrections/field_corrections.h"
#include "print/objects/engine_components.h"
#include "print/profiles/data_transfer.h"

namespace blankor::formdef {
class TGorv2FormulDefinition;
}

namespace blankor::print {

// "FieldsCorrects_" symbol "_" version.
QString FieldsCorrectDataID(const QString& FormulSymbol, const QString& FormulVersion);

class TUserFieldsCorrects {
 public:
  TUserFieldsCorrects(const TDataTransferEvent& Event, QObject* Sender)
      : FEvent(Event), FSender(Sender) {}
  ~TUserFieldsCorrects() { Clear(); }
  TUserFieldsCorrects(const TUserFieldsCorrects&) = delete;
  TUserFieldsCorrects& operator=(const TUserFieldsCorrects&) = delete;

  // The sets of every definition of Formuls, replacing those loaded before.
  // A stored text that does not read is skipped; the answer names each
  // such form.
  QStringList Load(const TGorv2VCLFormuls& Formuls);
  // Sets that nothing else holds leave the program-wide list.
  void Clear();
  const formdef::TGorv2FieldsCorrectList& Loaded() const { return FLoaded; }
  bool IsLoaded(const formdef::TGorv2CustomFieldsCorrect* Set) const;

  // Stores every program-wide set of that definition, an empty text when
  // none is left.
  void Save(const QString& FormulSymbol, const QString& FormulVersion);
  // A new set of the definition's design with a new ID and a title not yet
  // taken, a copy of Source's corrections when given. The caller holds it.
  formdef::TGorv2FieldsCorrect* NewSet(formdef::TGorv2FormulDefinition& Definition,
                                       const formdef::TGorv2CustomFieldsCorrect* Source) const;
  // The editor saved Set: it joins both lists when missing and its
  // definition's sets are stored.
  void Saved(formdef::TGorv2CustomFieldsCorrect* Set);
  void Delete(formdef::TGorv2CustomFieldsCorrect* Set);

 private:
  void LoadDefinition(formdef::TGorv2FormulDefinition& Definition, const QByteArray& Text);

  const TDataTransferEvent& FEvent;
  QObject* FSender;
  formdef::TGorv2FieldsCorrectList FLoaded;
};

}  // namespace blankor::print
