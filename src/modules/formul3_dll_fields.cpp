// The field tables a form module answers and the subfields read from them,
// and the corrections file of its fields' places.
#include "modules/field_corrections_file.h"
#include "modules/formul3_dll.h"
#include "modules/module_protocol.h"

namespace blankor::modules {

// The namespace is spelled out because the method hides the free function of the same name inside
// the class.
void TFormul3DLL::AddFieldsCorrections(platform::TStringList& S) {
  modules::AddFieldsCorrections(FieldsCorrectionsFileName(FLibFileName), FormulSymbol(), S);
}

// The text is fetched before the list is replaced, so a failing request leaves ListaPodpol as it
// was.
void TFormul3DLL::ReadSubfields() {
  const QString text = ServicesBlock(dp::Subfields);
  ListaPodpol = std::make_unique<platform::TStringList>();
  ListaPodpol->SetText(text);
}

// The table is read on first use and then held; CzyZmianaPodpol and PodpolaRefresh read it anew.
// The requested field is picked out by parsing at each call.
TFormul3SubFieldsArray TFormul3DLL::GetSubfields(IPolaFormulEx* APolaFormul, uint16_t FieldNum) {
  SetPolaFormul_(APolaFormul);
  if (!ListaPodpol)
    ReadSubfields();
  return ParseSubfields(*ListaPodpol, FieldNum);
}

bool TFormul3DLL::CzyZmianaPodpol(IPolaFormulEx* APolaFormul) {
  SetPolaFormul_(APolaFormul);
  // Kept before the reset destroys the old list. Where none was read yet this is empty, so a first
  // table with lines in it counts as a change. Both sides pass through Text, which evens out line
  // ends.
  const QString before = ListaPodpol ? ListaPodpol->Text() : QString();
  ListaPodpol.reset();
  ReadSubfields();
  return ListaPodpol->Text() != before;
}

void TFormul3DLL::PodpolaRefresh(IPolaFormulEx* APolaFormul) {
  SetPolaFormul_(APolaFormul);
  ListaPodpol.reset();
  ReadSubfields();
}

bool TFormul3DLL::AutoWchodzenieWPodpola(IPolaFormulEx* APolaFormul) {
  SetPolaFormul_(APolaFormul);
  return AnswerNumber(DajParamServices(dp::AutoEnterSubfields)) != 0;
}

QString TFormul3DLL::GetTabPomocy() {
  return DajParamBlock(dp::HelpTable);
}

QString TFormul3DLL::GetTabWyboru(IPolaFormulEx* APolaFormul, uint16_t ANrPola) {
  SetPolaFormul_(APolaFormul);
  return ServicesBlock(dp::ChoiceTable, FieldArgument(ANrPola));
}

QString TFormul3DLL::GetTabZaleZnosciPol(IPolaFormulEx* APolaFormul, bool& CzyPowiazaniaScisle) {
  SetPolaFormul_(APolaFormul);
  const QString table = ServicesBlock(dp::DependencyTable);
  // An empty table settles the flag as false, and the module is then not asked the second
  // question.
  CzyPowiazaniaScisle =
      !table.isEmpty() && AnswerNumber(DajParamServices(dp::StrictDependencies)) != 0;
  return table;
}

QString TFormul3DLL::GetTabPolZwiazanych(IPolaFormulEx* APolaFormul) {
  SetPolaFormul_(APolaFormul);
  return ServicesBlock(dp::LinkedFields);
}

QString TFormul3DLL::GetTabAliasowSymboli(IPolaFormulEx* APolaFormul) {
  SetPolaFormul_(APolaFormul);
  return ServicesBlock(dp::AliasTable);
}

QString TFormul3DLL::GetFieldCalcQueue(IPolaFormulEx* APolaFormul) {
  SetPolaFormul_(APolaFormul);
  return ServicesBlock(dp::CalcQueue);
}

QString TFormul3DLL::GetFieldTabsQueue(IPolaFormulEx* APolaFormul) {
  SetPolaFormul_(APolaFormul);
  return ServicesBlock(dp::TabsQueue);
}

// Reads the list that PageXML fills, so a field can be found only after its page has been listed.
QString TFormul3DLL::DajOpisPola(uint16_t nrPola, uint16_t nrPodpola) const {
  return FieldDescription(FListaOpisowPol, nrPola, nrPodpola);
}

// The key is built from field and subfield number together; a key not in the list gives an empty
// text.
QString TFormul3DLL::DajTekstowyNumerPola(uint16_t nrPola, uint16_t nrPodpola) const {
  return FListaTekstowychNumerPol.Values(MakeFieldSymbol(nrPola, nrPodpola));
}

}  // namespace blankor::modules
