// Catalogue entries with what the forms chooser reads of them: title,
// sections, dates and the current, test, off-line and hidden marks.
#pragma once

#include <initializer_list>

#include "catalogue/form_section.h"
#include "catalogue_stand_ins.h"

namespace blankor::docview::testing_support {

class TCatalogueEntry : public TFormParamStandIn {
 public:
  // Each section text as the catalogue writes it: "Podatki\PIT" is "PIT"
  // under "Podatki".
  TCatalogueEntry(QString symbol, QString title, std::initializer_list<QString> sectionTexts = {})
      : TFormParamStandIn(std::move(symbol)),
        title(std::move(title)),
        sections(core::New<modules::TFormSection_ver1_0>()) {
    for (const QString& text : sectionTexts)
      sections->AddSubSection(text);
  }

  QString GetTitle() override { return title; }
  QString GetShortTitle() override { return shortTitle.isEmpty() ? GetSymbol() : shortTitle; }
  bool GetCurrent() override { return current; }
  platform::TDateTime GetDateEnd() override { return dateEnd; }
  bool GetTestVersion() override { return testVersion; }
  bool GetOffLine() override { return offLine; }
  bool GetHiddenModule() override { return hidden; }
  int32_t GetSectionCount() override { return sections->GetSubSectionCount(); }
  IntfPtr<modules::IFormSection_ver1_0> Get_Sections(int32_t index) override {
    return sections->Get_Subsections(index);
  }

  QString title;
  QString shortTitle;
  bool current = true;
  platform::TDateTime dateEnd = 0;
  bool testVersion = false;
  bool offLine = true;
  bool hidden = false;
  IntfPtr<modules::TFormSection_ver1_0> sections;
};

inline IntfPtr<TCatalogueEntry> Entry(QString symbol, QString title,
                                      std::initializer_list<QString> sectionTexts = {}) {
  return IntfPtr<TCatalogueEntry>(
      core::New<TCatalogueEntry>(std::move(symbol), std::move(title), sectionTexts));
}

}  // namespace blankor::docview::testing_support
