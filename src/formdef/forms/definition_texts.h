// The definition texts a set of printed forms holds, and its answer to the
// document manager's request for a definition that a loaded text lacked.
// The print module takes it over with its set of forms.
#pragma once

#include <functional>

#include <QString>
#include <QStringList>

#include "formdef/forms/formuls.h"

namespace blankor::formdef {

class TGorv2FormulDefinitionTexts {
 public:
  // A text of form-definition XML with any number of definitions.
  void RegisterText(const QString& AText) { FTexts.append(AText); }
  const QStringList& Texts() const { return FTexts; }

  // A new definition without owner and with count 0, loaded from the first
  // definition element of that symbol and version; none when no text holds
  // a loadable one. When no text holds the form at all, OnRegisterForm is
  // asked first. Raises nothing.
  TGorv2FormulDefinition* GetFormulDefinition(const QString& DefFormulSymbol,
                                              const QString& DefFormulVersion);
  // The handler for TGorv2Formuls::OnGetFormulDefinition; it holds this
  // object, which must outlive the manager's use of it.
  TGetFormulDefinitionEvent Handler();

  // Lets the host register the form's text (RegisterText) before the
  // search is repeated.
  std::function<void(const QString& DefFormulSymbol, const QString& DefFormulVersion)>
      OnRegisterForm;

 private:
  // Every definition element of that symbol and version, in order, each
  // wrapped as a text of its own.
  QStringList DefinitionTexts(const QString& DefFormulSymbol,
                              const QString& DefFormulVersion) const;

  QStringList FTexts;
};

}  // namespace blankor::formdef
