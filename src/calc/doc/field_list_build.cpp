#include "calc/doc/field_list_build.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "calc/doc/formul3_fields.h"
#include "calc/fields/amount_fields.h"
#include "calc/fields/date_field.h"
#include "calc/fields/number_field.h"
#include "calc/fields/switch_fields.h"
#include "calc/fields/text_field.h"
#include "calc/texts/number_date_texts.h"
#include "modules/drawing_callbacks.h"
#include "modules/formul3_dll.h"

namespace blankor::calc {

using namespace Qt::StringLiterals;

namespace {

using modules::TProjectArrTypeId;

// Field records hold either a text or the place of a field; the engine
// reads only the place.
template <class Entry>
TDeclaredField FromEntry(const Entry& entry) {
  return {entry.nrp,
          entry.xl,
          entry.xp,
          entry.y1,
          entry.maxLin,
          entry.miejsce.maxZn,
          entry.miejsce.maska.paramPola};
}

void ReadRecords(modules::TFormul3DLL& module, int32_t pageIndex, TDeclaredPage& page) {
  const int32_t count = module.ProjectArrCount(pageIndex);
  for (int32_t i = 0; i < count; ++i) {
    const modules::TRProjectArr record = module.GetProjectArrItems(pageIndex, i);
    if (record.IdType == TProjectArrTypeId::pat_TypyPol) {
      const auto& hdr = *static_cast<const modules::TProjectHdrTypyPol*>(record.InfoHdr);
      const auto* entries = static_cast<const tRTypowPol*>(hdr.tab);
      page.kinds.insert(page.kinds.end(), entries, entries + hdr.ile);
    } else if (record.IdType == TProjectArrTypeId::pat_Pola) {
      const auto& hdr = *static_cast<const modules::TProjectHdrPola*>(record.InfoHdr);
      std::vector<TDeclaredField>& fields = page.fieldRecords.emplace_back();
      for (int32_t e = 0; e < hdr.ile; ++e) {
        fields.push_back(module.ModeW()
                             ? FromEntry(static_cast<const tRekTekstowWPolach*>(hdr.tab)[e])
                             : FromEntry(static_cast<const tRekTekstowWPolachA*>(hdr.tab)[e]));
      }
    } else if (record.IdType == TProjectArrTypeId::pat_Ramki) {
      const auto& hdr = *static_cast<const modules::TProjectHdrRamki*>(record.InfoHdr);
      const auto* entries = static_cast<const tRekProstokatow*>(hdr.tab);
      std::vector<TDeclaredFrame>& frames = page.frameRecords.emplace_back();
      for (int32_t e = 0; e < hdr.ile; ++e)
        frames.push_back({entries[e].nrp, entries[e].nrRamki, entries[e].typ});
    }
  }
}

void TakeLines(const platform::TStringList& lines, std::map<QString, QString>& into) {
  for (qsizetype i = 0; i < lines.Count(); ++i)
    into.emplace(lines.Names(i), lines.ValueFromIndex(i));
}

class TFieldListBuilder {
 public:
  TFieldListBuilder(TFormul3Fields& doc, const TFormDeclarations& declarations)
      : doc_(doc), decl_(declarations), settings_(doc.PolaFormul().RObject()) {}

  void Build() {
    for (const TDeclaredPage& page : decl_.pages)
      for (const tRTypowPol& kind : page.kinds)
        kinds_.emplace(kind.nrPola, kind);
    for (const TDeclaredPage& page : decl_.pages)
      for (const auto& record : page.fieldRecords)
        for (const TDeclaredField& entry : record)
          ListField(entry);
    for (const TDeclaredPage& page : decl_.pages)
      for (const auto& record : page.fieldRecords)
        for (const TDeclaredField& entry : record)
          ListSubfields(entry.nrp);
    for (const TDeclaredPage& page : decl_.pages)
      for (const auto& record : page.frameRecords)
        ListSwitches(record);
    Register();
  }

 private:
  IntfPtr<TFormul3Field_> MakeField(const tRTypowPol* kind) {
    const tTypPola type = kind == nullptr ? tTypPola::tp_tekst : kind->typ;
    switch (type) {
      case tTypPola::tp_kwota:
      case tTypPola::tp_procent: {
        IntfPtr<TKwotaField> field(type == tTypPola::tp_kwota ? core::New<TKwotaField>(&doc_)
                                                              : core::New<TProcentField>(&doc_));
        long double step = kind->zaokr;
        if (kind->dokl >= 1 && kind->dokl <= 10 && step == 0)
          step = std::pow(10.0L, -static_cast<int>(kind->dokl));
        field->SetDec(kind->dokl);
        field->SetRound(static_cast<double>(step));
        return IntfPtr<TFormul3Field_>(field.get());
      }
      case tTypPola::tp_numer:
        return IntfPtr<TFormul3Field_>(core::New<TNumerField>(&doc_));
      case tTypPola::tp_data: {
        IntfPtr<TDataField> field(core::New<TDataField>(&doc_));
        field->SetSeparatorDaty(settings_.separatorDaty);
        field->SetFormatDaty(
            FormatDatyWgSkladnikow(settings_.formatDaty, settings_.separatorDaty, kind->skladDaty));
        return IntfPtr<TFormul3Field_>(field.get());
      }
      case tTypPola::tp_przel:
        return IntfPtr<TFormul3Field_>(core::New<TPrzelacznikiField>(&doc_));
      default:
        return IntfPtr<TFormul3Field_>(core::New<TTekstField>(&doc_));
    }
  }

  const tRTypowPol* KindOf(uint16_t nrPola) const {
    const auto found = kinds_.find(nrPola);
    return found == kinds_.end() ? nullptr : &found->second;
  }

  // The printed number, and "-" in front of it for a field not to be edited.
  void Describe(TFormul3Field_& field, uint16_t nrPola, uint16_t index) {
    const QString printed = decl_.PrintedNumber(nrPola, index);
    field.SetNrPolaUzytkownika(printed);
    field.SetNoEdit(printed.startsWith(u'-'));
    field.SetOpisPola(decl_.Description(nrPola, index));
  }

  void ListField(const TDeclaredField& entry) {
    if (listed_.contains(entry.nrp))
      return;
    IntfPtr<TFormul3Field_> field = MakeField(KindOf(entry.nrp));
    field->SetnrPola(entry.nrp);
    if (entry.maxZn != 0) {
      const bool date = field->ValueType() == TPelvor_ValueType::vt_Date;
      const bool number = field->ValueType() == TPelvor_ValueType::vt_Int ||
                          field->ValueType() == TPelvor_ValueType::vt_Currency ||
                          field->ValueType() == TPelvor_ValueType::vt_Float;
      if (number || date)
        field->FRemoveSeparatorsInOutputText = (entry.paramPola & (date ? 2 : 1)) != 0;
    }
    field->SetHide((entry.paramPola & 4) != 0);
    field->SetMaxLines(entry.maxLin);
    field->SetMaxLength(entry.maxZn);
    Describe(*field, entry.nrp, 0);
    field->SetModified(false);
    listed_.emplace(entry.nrp, field);
  }

  void ListSubfields(uint16_t owner) {
    const auto found = decl_.subfields.find(owner);
    const auto listedOwner = listed_.find(owner);
    if (found == decl_.subfields.end() || listedOwner == listed_.end() || done_.contains(owner))
      return;
    done_.insert(owner);
    TFormul3Field_& main = *listedOwner->second;
    for (const modules::TFormul3SubFieldsRecord& record : found->second) {
      if (record.nrPola == 0) {
        doc_.PolaFormul().Errors().push_back(
            {owner, TRodzajBledu::rb_BladSysHigh, u"NrPola podpola=0."_s});
        continue;
      }
      if (listed_.contains(record.nrPola))
        continue;
      tRTypowPol own{
          record.nrPola,  static_cast<tTypPola>(record.SubfieldType), 0, record.TypParam, 0,
          record.TypParam};
      if (record.UseSubfieldType)
        own.zaokr = std::pow(10.0L, -static_cast<int>(record.TypParam));
      IntfPtr<TFormul3Field_> sub =
          MakeField(record.UseSubfieldType ? &own : KindOf(record.nrPola));
      sub->SetnrPola(record.nrPola);
      sub->SetNrPolaUzytkownika(record.userSymbol);
      sub->SetOpisPola(record.caption);
      sub->SetPoleGlowne(&main);
      main.AddSubField(sub.get());
      sub->SetModified(false);
      listed_.emplace(record.nrPola, sub);
    }
  }

  TPrzelacznikiField* GroupOf(uint16_t nrPola) {
    const auto found = listed_.find(nrPola);
    if (found != listed_.end())
      return dynamic_cast<TPrzelacznikiField*>(found->second.get());
    IntfPtr<TPrzelacznikiField> group(core::New<TPrzelacznikiField>(&doc_));
    group->SetnrPola(nrPola);
    Describe(*group, nrPola, 0);
    listed_.emplace(nrPola, group);
    return group.get();
  }

  void ListSwitches(const std::vector<TDeclaredFrame>& record) {
    for (const TDeclaredFrame& frame : record) {
      if (frame.nrRamki == 0)
        continue;
      TPrzelacznikiField* group = GroupOf(frame.nrp);
      if (group == nullptr || group->BitExists(frame.nrRamki - 1))
        continue;
      IntfPtr<TPrzelacznikField> bit(core::New<TPrzelacznikField>(&doc_));
      bit->SetChoiceGroup((frame.typ & 1) == 0 ? 1 : 0);
      bit->SetIndex(frame.nrRamki - 1);
      bit->SetnrPola(frame.nrp);
      bit->SetPodnumer(frame.nrRamki);
      Describe(*bit, frame.nrp, frame.nrRamki);
      bit->SetNoEdit(group->NoEdit());
      group->AddBit(bit.get());
      switches_.push_back(bit);
    }
  }

  // Sub-fields first, then their field; switches after their group.
  void Register() {
    TPolaFormul_implement& services = doc_.PolaFormul();
    for (auto& [number, field] : listed_) {
      if (field->PoleGlowne() != nullptr)
        continue;
      for (TFormul3Field* sub : field->SubFieldList())
        services.AddField(sub);
      services.AddField(field.get());
      if (auto* group = dynamic_cast<TPrzelacznikiField*>(field.get()))
        for (const IntfPtr<TPrzelacznikField>& bit : group->Switches())
          services.AddField(bit.get());
    }
  }

  TFormul3Fields& doc_;
  const TFormDeclarations& decl_;
  TModuleSettings& settings_;
  std::map<uint16_t, tRTypowPol> kinds_;
  std::map<uint16_t, IntfPtr<TFormul3Field_>> listed_;
  std::set<uint16_t> done_;
  std::vector<IntfPtr<TPrzelacznikField>> switches_;
};

}  // namespace

QString TFormDeclarations::PrintedNumber(uint16_t nrPola, uint16_t index) const {
  const auto found = printedNumbers.find(modules::MakeFieldSymbol(nrPola, index));
  return found == printedNumbers.end() ? QString() : found->second;
}

QString TFormDeclarations::Description(uint16_t nrPola, uint16_t index) const {
  const auto found = descriptions.find(modules::MakeFieldSymbol(nrPola, index));
  return found == descriptions.end() ? QString() : found->second;
}

TFormDeclarations ReadFormDeclarations(modules::TFormul3DLL& module) {
  TFormDeclarations declarations;
  const int32_t pages = module.PageCount(false);
  for (int32_t number = 1; number <= pages; ++number) {
    modules::TProjectArr& records = *module.ProjectArrList()->GetProjectArr(number - 1);
    if (records.Count() == 0) {
      IntfPtr<modules::TDruk_Formularz_implement> druk(
          core::New<modules::TDruk_Formularz_implement>(module.ModeW(), &records, &module));
      for (int32_t mode : {int32_t{3}, int32_t{kPageDrawing}, int32_t{kPageNumbers},
                           int32_t{kPageSymbols}, int32_t{kPageFieldTexts}})
        module.DrawPage(*druk, static_cast<uint16_t>(number), mode);
      module.ListaTekstowychNumerPol().AddStrings(druk->ListaNumerowPol());
      module.ListaOpisowPol().AddStrings(druk->TekstyDoPol());
    }
    ReadRecords(module, number - 1, declarations.pages.emplace_back());
  }
  TakeLines(module.ListaTekstowychNumerPol(), declarations.printedNumbers);
  TakeLines(module.ListaOpisowPol(), declarations.descriptions);
  for (const TDeclaredPage& page : declarations.pages)
    for (const auto& record : page.fieldRecords)
      for (const TDeclaredField& entry : record)
        if (!declarations.subfields.contains(entry.nrp))
          declarations.subfields.emplace(
              entry.nrp, module.GetSubfields(module.GetPolaFormul_().get(), entry.nrp));
  return declarations;
}

void BuildFieldList(TFormul3Fields& doc, const TFormDeclarations& declarations) {
  TFieldListBuilder(doc, declarations).Build();
}

}  // namespace blankor::calc
