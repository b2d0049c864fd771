// The calculation driver of a field set: the module's calculation,
// formatting and test passes in its order, the commands it queues, the
// errors it leaves, and the tab order built afterwards.
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "calc/doc/formul3_fields.h"
#include "calc/doc/value_scope.h"
#include "calc/fields/formul3_field.h"
#include "calc/fields/switch_fields.h"
#include "core/text/number_texts.h"
#include "platform/exceptions.h"

namespace blankor::calc {

using namespace Qt::StringLiterals;

namespace {

const QString kUnknownCalculationError = u"Wystąpił nieznany błąd w obliczeniach!"_s;
// Kept beside the module's errors, which the test pass of the same
// calculation clears, and taken away by the next calculation.
const QString kUnknownCalculationErrorID = u"calculationFailed"_s;

}  // namespace

void TFormul3Fields::Calculate(IPelvor_DataField* ASenderDataField, bool TestOnly,
                               bool CheckingDetailed, bool FormatOnly, bool FullCalc) {
  if (!FFormul3DLL || !FFormul3DLL->GetActive())
    return;
  DeleteError(kUnknownCalculationErrorID);
  UpdatePolaFormul();
  if (FTrwajaObliczenia)
    return;  // the run in progress is not nested into
  TFormul3Field* sender = dynamic_cast<TFormul3Field*>(ASenderDataField);
  if (sender != nullptr && !FPolaFormul->IsRegistered(sender))
    sender = nullptr;
  if (CalculationMode() == 1) {
    Run(sender, false, TestOnly, CheckingDetailed, FormatOnly, false, true);
    return;
  }
  if (!TestOnly)
    Run(sender, true, false, CheckingDetailed, FormatOnly, false, FullCalc);
  Run(sender, false, true, CheckingDetailed, FormatOnly, false, FullCalc);
}

// A module that cannot tell its mode is calculated in the usual one.
uint8_t TFormul3Fields::CalculationMode() {
  return AskModule([this](auto& m) { return m.TrybObliczen(FPolaFormul.get()); }, uint8_t{0});
}

// An address chosen into a waiting address field fills the other fields of
// its section before the run calculates them; the waiting list goes either
// way.
void TFormul3Fields::FillAddressFields(uint16_t changed) {
  const std::vector<TRPolaAdresowego> records = std::exchange(FPolaAdresowe, {});
  if (changed == 0)
    return;
  TPolaFormul_implement& services = *FPolaFormul;
  services.nrPolaZmienianego = 0;
  ApplyAddressSelection(services, changed, records);
  services.nrPolaZmienianego = changed;
}

// A failing module never ends the run silently: the document keeps the
// error, whatever level the module had set.
void TFormul3Fields::Run(TFormul3Field* sender, bool CalculateOnly, bool TestOnly,
                         bool CheckingDetailed, bool FormatOnly, bool Allways, bool AllFormuls) {
  if (!FFormul3DLL)
    return;
  FCalculatedTestOnly = TestOnly;
  FCalculatecheckingDetailed = CheckingDetailed;
  FCalculateFormatOnly = FormatOnly;
  if ((FTrwajaObliczenia && !Allways) || FTrwaDestroy)
    return;
  SetFullCalc(AllFormuls);
  TPolaFormul_implement& services = *FPolaFormul;
  TRObjectPolaFormul_Implement& settings = services.RObject();
  settings.OrgValue = true;
  if (!TestOnly)
    FPolaDoPrzeliczenia.clear();
  const bool crossedFieldsBlank = FCrossedFieldsBlank;
  FCrossedFieldsBlank = false;
  bool failed = false;
  std::vector<uint16_t> keptQueue;
  bool queueTaken = false;
  try {
    FFormul3DLL->StartObliczenia(&services);
    services.FKoniecObliczen = false;
    services.MarkModified(false);
    services.ListaRozkazow().clear();
    services.ZbudujKolejkeObliczen();
    if (!Allways)
      services.ErrClear();
    services.FsprawdzanieBledow = CheckingDetailed;
    FTrwajaObliczenia = true;
    ++FTrwajaObliczeniaCount;
    services.nrPolaZmienianego = 0;
    if (sender != nullptr) {
      if (auto* bit = dynamic_cast<TPrzelacznikField*>(sender); bit && bit->Przelaczniki())
        sender = bit->Przelaczniki();
      services.FpoleNadawca = Allways ? nullptr : sender;
      services.nrPolaZmienianego = sender->GetnrPola();
    }
    const std::vector<uint16_t> queue = services.KolejkaObliczen();
    if (!TestOnly && !FormatOnly) {
      keptQueue = queue;
      queueTaken = true;
      FFormul3DLL->SetTrwaBlokadaRozkazow(Allways);
      FillAddressFields(services.nrPolaZmienianego);
      CalculateFieldByNumber(0, false);
      FFormul3DLL->SetTrwaBlokadaRozkazow(false);
      for (uint16_t number : queue) {
        if (number == 0)
          continue;
        CalculateFieldByNumber(number, true);
        if (services.CzyKoniecObliczen())
          break;
      }
      services.KolejkaObliczen() = keptQueue;
      queueTaken = false;
    }
    if (!TestOnly) {
      FormatTexts(queue);
      PropagateToRelated(CalculateOnly, TestOnly, CheckingDetailed, FormatOnly, Allways,
                         AllFormuls);
      if (!CalculateOnly) {
        services.FKoniecObliczen = false;
        TestAll(queue);
      }
    } else if (PropagateToRelated(CalculateOnly, TestOnly, CheckingDetailed, FormatOnly, Allways,
                                  AllFormuls) &&
               !CalculateOnly) {
      TestField(0);
      TestAll(queue);
    }
    if (!TestOnly)
      services.FCzyTest = false;
    services.PrzeniesBledyDoPol();
    if (!TestOnly)
      RebuildSubfieldsAfterRun();
  } catch (...) {
    failed = true;
  }
  if (queueTaken)
    services.KolejkaObliczen() = keptQueue;
  FFormul3DLL->SetTrwaBlokadaRozkazow(false);
  if (!TestOnly && services.GetIsModified())
    FModifiedFlag = true;
  services.FpoleNadawca = nullptr;
  FTrwajaObliczenia = false;
  --FTrwajaObliczeniaCount;
  FCzyByloPierwszeObliczenia = true;
  FCrossedFieldsBlank = crossedFieldsBlank;
  if (!TestOnly && !Allways)
    RefreshTabOrder();
  services.FCzyTest = false;
  FFStates.Exclude(TFormul3State::fs_TworzenieFormularza);
  services.nrPolaZmienianego = 0;
  try {
    FFormul3DLL->StopObliczenia(&services);
  } catch (...) {
    failed = true;
  }
  if (failed)
    AddError(kUnknownCalculationErrorID, TPelvor_ErrorRange::er_High, kUnknownCalculationError,
             QString(), QString());
}

// In the usual mode the related documents take up the fields this run
// marked in them, and are tested; a parent's test pass tests this document
// too, so the outermost run leaves its own test to it.
bool TFormul3Fields::PropagateToRelated(bool CalculateOnly, bool TestOnly, bool CheckingDetailed,
                                        bool FormatOnly, bool Allways, bool AllFormuls) {
  const uint8_t mode = CalculationMode();
  if (mode != 0) {
    if (mode == 1 && !TestOnly && AllFormuls) {
      if (!FParents.empty()) {
        for (TFormul3Fields* parent : std::vector<TFormul3Fields*>(FParents))
          parent->Run(nullptr, CalculateOnly, TestOnly, CheckingDetailed, FormatOnly, Allways,
                      AllFormuls);
      } else {
        RunChildrenDepthFirst(CalculateOnly, TestOnly, CheckingDetailed, FormatOnly, Allways,
                              AllFormuls);
      }
    }
    return true;
  }
  if (Allways)
    return true;
  bool ownTest = true;
  {
    const TValueScope related(TrwaObliczFormularz, true);
    const std::vector<TFormul3Fields*> children = FChildrens;
    const std::vector<TFormul3Fields*> parents = FParents;
    if (!TestOnly) {
      for (int pass = 0; pass < 2; ++pass) {
        for (TFormul3Fields* child : children)
          child->RecalculatePending(true, 0);
        for (TFormul3Fields* parent : parents)
          parent->RecalculatePending(true, 0);
      }
      if (AllFormuls) {
        for (TFormul3Fields* child : children)
          child->Run(nullptr, CalculateOnly, TestOnly, CheckingDetailed, FormatOnly, Allways,
                     AllFormuls);
        for (TFormul3Fields* parent : parents)
          parent->Run(nullptr, CalculateOnly, TestOnly, CheckingDetailed, FormatOnly, Allways,
                      AllFormuls);
      }
    }
    if (!CalculateOnly) {
      for (TFormul3Fields* child : children)
        child->Run(nullptr, false, true, CheckingDetailed, FormatOnly, Allways, AllFormuls);
      if (FTrwajaObliczeniaCount == 1) {
        for (TFormul3Fields* parent : parents) {
          if (parent->FTrwajaObliczenia)
            continue;
          const TValueScope tested(FTrwajaObliczenia, false);
          parent->Run(nullptr, false, true, CheckingDetailed, FormatOnly, Allways, AllFormuls);
          ownTest = false;
        }
      }
    }
  }
  if (FTrwajaObliczenia) {
    const TValueScope pending(FTrwajaObliczenia, false);
    RecalculatePending(true, 0);
  }
  return ownTest;
}

void TFormul3Fields::RunChildrenDepthFirst(bool CalculateOnly, bool TestOnly, bool CheckingDetailed,
                                           bool FormatOnly, bool Allways, bool AllFormuls) {
  for (TFormul3Fields* child : std::vector<TFormul3Fields*>(FChildrens)) {
    child->RunChildrenDepthFirst(CalculateOnly, TestOnly, CheckingDetailed, FormatOnly, Allways,
                                 AllFormuls);
    child->Run(nullptr, CalculateOnly, TestOnly, CheckingDetailed, FormatOnly, Allways, AllFormuls);
  }
}

// A document whose last calculation was a full one recalculates what waits
// for a field before the field's value is read.
void TFormul3Fields::SetFullCalc(bool value) {
  if (FFullCalc == value)
    return;
  FFullCalc = value;
  for (TFormul3Fields* child : FChildrens)
    child->SetFullCalc(value);
}

void TFormul3Fields::RecalculateOnRead(uint16_t nrPola) {
  if (FFullCalc && !FPolaDoPrzeliczenia.empty())
    RecalculatePending(false, nrPola);
}

void TFormul3Fields::RebuildSubfieldsAfterRun() {
  if (!FZmienPodpolaPoObliczeniach)
    return;
  FZmienPodpolaPoObliczeniach = false;
  if (!ModuleSubfieldsChanged())
    return;
  // The last field handled stays the services' current one; a rebuild may
  // take it away.
  const IntfPtr<TFormul3Field> current(FPolaFormul->obliczanePole);
  RequestSubfieldRebuild();
  UpdatePolaFormul();
  RefreshTabOrder();
  if (current && !FPolaFormul->IsRegistered(current.get()))
    FPolaFormul->obliczanePole = nullptr;
}

void TFormul3Fields::MarkDependentFields(uint16_t nrPola) {
  RememberDependentFields(GetAlias(), FCalculateFormatOnly, FCalculatecheckingDetailed,
                          FCalculatedTestOnly, nrPola);
}

// Marks are added to those still waiting, so that a second change before
// the recalculation keeps the fields of the first. The guard stops the walk
// through related documents that list each other.
void TFormul3Fields::RememberDependentFields(const QString& CallingAlias, bool FormatOnly,
                                             bool CheckingDetailed, bool TestOnly,
                                             uint16_t CallingField) {
  if (trwaZapamietajPolaSender || FPolaFormul->FCzyTest)
    return;
  const TValueScope guard(trwaZapamietajPolaSender, true);
  FCalculateFormatOnly = FormatOnly;
  FCalculatecheckingDetailed = CheckingDetailed;
  FCalculatedTestOnly = TestOnly;
  if (CallingAlias != GetAlias() && FZaleznosciObliczen) {
    FPolaDoPrzeliczenia.insert(0);
    for (uint16_t field : FZaleznosciObliczen->DajPolaZalezne(CallingAlias, CallingField))
      FPolaDoPrzeliczenia.insert(field);
  }
  for (TFormul3Fields* related : FParents)
    related->RememberDependentFields(CallingAlias, FormatOnly, CheckingDetailed, TestOnly,
                                     CallingField);
  for (TFormul3Fields* related : FChildrens)
    related->RememberDependentFields(CallingAlias, FormatOnly, CheckingDetailed, TestOnly,
                                     CallingField);
}

// Only the marked fields are left in the queue (or, without strict
// dependencies, the queue from the first of them on) for one run. The walk
// through related documents is guarded too, as they list each other.
void TFormul3Fields::RecalculatePending(bool AlsoRelated, uint16_t FieldNumber) {
  if (FTrwajaObliczenia || TrwaObliczFormularz || FPolaFormul->FCzyTest)
    return;
  const TValueScope related(TrwaObliczFormularz, true);
  if (!FPolaDoPrzeliczenia.empty() &&
      (FieldNumber == 0 || FPolaDoPrzeliczenia.contains(FieldNumber))) {
    TPolaFormul_implement& services = *FPolaFormul;
    services.ZbudujKolejkeObliczen();
    const std::vector<uint16_t> kept = services.KolejkaObliczen();
    std::vector<uint16_t>& queue = services.KolejkaObliczen();
    const auto pending = [this](uint16_t number) { return FPolaDoPrzeliczenia.contains(number); };
    if (FObliczeniaZaleznychDoKonca)
      std::fill(queue.begin(), std::find_if(queue.begin(), queue.end(), pending), uint16_t{0});
    else
      std::replace_if(queue.begin(), queue.end(), std::not_fn(pending), uint16_t{0});
    FPolaDoPrzeliczenia.clear();
    Run(nullptr, true, false, FCalculatecheckingDetailed, FCalculateFormatOnly, true, false);
    services.KolejkaObliczen() = kept;
  }
  if (!AlsoRelated)
    return;
  for (TFormul3Fields* child : std::vector<TFormul3Fields*>(FChildrens))
    child->RecalculatePending(true, 0);
  for (TFormul3Fields* parent : std::vector<TFormul3Fields*>(FParents))
    parent->RecalculatePending(true, 0);
}

void TFormul3Fields::CalculateFieldByNumber(uint16_t number, bool createMissing) {
  TPolaFormul_implement& services = *FPolaFormul;
  TFormul3Field* field = number == 0 ? nullptr : services.FieldByNumber(number);
  bool created = false;
  if (field == nullptr && number != 0 && createMissing) {
    field = services.FieldByNrPola(number, true);
    created = true;
  }
  services.obliczanePole = field;
  CalculateField(field, number);
  if (created && !field->FBylZapisWyniku && !field->GetModified())
    services.RemoveField(field);
}

// Every step of the module starts from the same flags: no system-error
// level, value texts, and the kind of run.
void TFormul3Fields::PrepareModuleStep(bool testMode) {
  TPolaFormul_implement& services = *FPolaFormul;
  TRObjectPolaFormul_Implement& settings = services.RObject();
  services.NieDajBleduNiezgodnosci = false;
  settings.bladSys = 0;
  settings.OrgValue = true;
  settings.orgValueWrite = true;
  settings.wszystkieKwotyNZ = false;
  services.FCzyTest = testMode;
  settings.czyTest = testMode;
  services.FBylBlad = false;
}

void TFormul3Fields::CalculateField(TFormul3Field* field, uint16_t number) {
  TPolaFormul_implement& services = *FPolaFormul;
  if (field != nullptr) {
    field->FPrzetestowane = false;
    if (!FNieZerujWynikowe)
      field->SetWynikowe(false);
    field->SetObliczone(false);
    field->SetModified(false);
    field->SetZmienioneObliczane(services.nrPolaZmienianego == number);
    field->FBylZapisWyniku = false;
    field->FBylZapisWynikuWFormatujPole = false;
  }
  PrepareModuleStep(false);
  if (field != nullptr && field->ValueType() == TPelvor_ValueType::vt_Bool)
    return;
  uint16_t first = 0;
  if (FFormul3DLL->ObliczPole(&services, number, services.nrPolaZmienianego, first)) {
    ExecuteModuleCommands(false);
    if (field != nullptr)
      field->SetZmienioneObliczane(false);
  } else if (first != 0 && first != number) {
    CalculateFieldByNumber(first, false);
    CalculateFieldByNumber(number, false);
  }
}

void TFormul3Fields::TestField(uint16_t number) {
  TPolaFormul_implement& services = *FPolaFormul;
  TFormul3Field* field = services.FieldByNumber(number);
  if (field != nullptr && field->FPrzetestowane && number != 0)
    return;
  PrepareModuleStep(true);
  services.obliczanePole = field;
  if (field == nullptr || field->ValueType() == TPelvor_ValueType::vt_Bool)
    return;
  uint16_t first = 0;
  if (FFormul3DLL->ObliczPole(&services, number, 0, first)) {
    ExecuteModuleCommands(true);
    field->Test();
    field->TestFieldText();
    field->FPrzetestowane = true;
    if (number != 0 && field->GetModified()) {
      services.MarkModified(true);
      FModifiedFlag = true;
    }
  } else if (first != 0 && first != number) {
    TestField(first);
    TestField(number);
  }
}

void TFormul3Fields::FormatTexts(const std::vector<uint16_t>& queue) {
  FPolaFormul->FKoniecObliczen = false;
  FPolaFormul->RObject().OrgValue = true;
  FormatField(0);
  for (uint16_t number : queue) {
    if (FPolaFormul->CzyKoniecObliczen())
      return;
    if (number != 0)
      FormatField(number);
  }
}

void TFormul3Fields::TestAll(const std::vector<uint16_t>& queue) {
  for (uint16_t number : queue) {
    if (number != 0)
      TestField(number);
  }
}

void TFormul3Fields::FormatField(uint16_t number) {
  TPolaFormul_implement& services = *FPolaFormul;
  services.RObject().orgValueWrite = false;
  TFormul3Field* field = services.FieldByNumber(number);
  services.obliczanePole = field;
  services.FCzyTest = false;
  services.RObject().czyTest = false;
  services.FBylBlad = false;
  if (field == nullptr || field->ValueType() == TPelvor_ValueType::vt_Bool)
    return;
  field->FBylZapisWyniku = false;
  field->FBylZapisWynikuWFormatujPole = false;
  field->FPrzetestowane = false;
  const TValueScope formatting(services.CzyTrwaFormatowanieTekstowWyswietlanych, true);
  FFormul3DLL->FormatujPole(&services, number, services.nrPolaZmienianego);
  if (field->FRemoveSeparatorsInOutputText)
    RemoveOutputSeparators(*field);
}

// Number fields keep their mark of a shown text: the text without the
// separators is still the module's.
void TFormul3Fields::RemoveOutputSeparators(TFormul3Field& field) {
  const QString shown = field.TekstWyswietlany();
  if (shown.isEmpty())
    return;
  const TRObjectPolaFormul_Implement& settings = FPolaFormul->RObject();
  const bool hadShownText = field.JestTekstWyswietlany();
  switch (field.ValueType()) {
    case TPelvor_ValueType::vt_Int:
      field.SetTekstWyswietlany(
          core::RemoveSeparatorsInNumbers(shown, settings.ThousandsChar(), {}));
      field.SetJestTekstWyswietlany(hadShownText);
      break;
    case TPelvor_ValueType::vt_Float:
    case TPelvor_ValueType::vt_Currency:
      field.SetTekstWyswietlany(
          core::RemoveSeparatorsInNumbers(shown, settings.DecimalChar(), settings.ThousandsChar()));
      field.SetJestTekstWyswietlany(hadShownText);
      break;
    case TPelvor_ValueType::vt_Date:
      field.SetTekstWyswietlany(QString(shown).remove(settings.separatorDaty));
      break;
    default:
      break;
  }
}

// The commands run first to last, each taken off the list before it runs,
// so that none can block those queued after it. Ranges to calculate that
// follow each other are collected and calculated together, each field once.
void TFormul3Fields::ExecuteModuleCommands(bool testMode) {
  TPolaFormul_implement& services = *FPolaFormul;
  if (services.trwaWykonywanieRozkazow)
    return;
  const TValueScope executing(services.trwaWykonywanieRozkazow, true);
  std::vector<IntfPtr<IRozkaz>>& commands = services.ListaRozkazow();
  std::vector<uint16_t> collected;
  const auto plainRange = [](IRozkaz* command) {
    return command->GetTypRozkazu() == TRozkaz::kObliczajPola &&
           dynamic_cast<TRozkaz_ObliczajPolaJakoSender*>(command) == nullptr;
  };
  while (!commands.empty()) {
    const IntfPtr<IRozkaz> command = commands.front();
    commands.erase(commands.begin());
    switch (command->GetTypRozkazu()) {
      case TRozkaz::kObliczajPola: {
        const auto* range = dynamic_cast<const TRozkaz_ObliczajPola*>(command.get());
        if (range == nullptr)
          break;
        if (testMode || !plainRange(command.get())) {
          RunCommandRange(*range, testMode);
        } else {
          CollectCommandRange(*range, collected);
          if (commands.empty() || !plainRange(commands.front().get()))
            CalculateCollected(collected);
        }
        break;
      }
      case TRozkaz::kWezKolPoruszania:
        RefreshTabOrder();
        break;
      case TRozkaz::kWezKolObliczen:
        services.KolejkaObliczenClear();
        services.ZbudujKolejkeObliczen();
        break;
      case TRozkaz::kWezPodpola:
        FZmienPodpolaPoObliczeniach = true;
        break;
    }
  }
}

// A range runs over the calculation queue: after the entry of the first
// number up to and including the entry of the last (that entry alone when
// both are one); `withFirst` takes the first entry too.
std::vector<size_t> TFormul3Fields::CommandRangePositions(const TRozkaz_ObliczajPola& command,
                                                          bool withFirst) {
  const std::vector<uint16_t>& queue = FPolaFormul->KolejkaObliczen();
  std::vector<size_t> positions;
  const auto first = std::find(queue.begin(), queue.end(), command.nrPolaOd);
  if (first == queue.end())
    return positions;
  const auto at = static_cast<size_t>(first - queue.begin());
  if (withFirst || command.nrPolaOd == command.nrPolaDo)
    positions.push_back(at);
  if (command.nrPolaOd == command.nrPolaDo)
    return positions;
  for (size_t next = at + 1; next < queue.size(); ++next) {
    positions.push_back(next);
    if (queue[next] == command.nrPolaDo)
      break;
  }
  return positions;
}

void TFormul3Fields::CollectCommandRange(const TRozkaz_ObliczajPola& command,
                                         std::vector<uint16_t>& collected) {
  const std::vector<uint16_t>& queue = FPolaFormul->KolejkaObliczen();
  collected.resize(queue.size(), 0);
  for (size_t at : CommandRangePositions(command, false))
    collected[at] = queue[at];
}

void TFormul3Fields::CalculateCollected(std::vector<uint16_t>& collected) {
  const TValueScope noSender(FPolaFormul->FpoleNadawca, static_cast<TFormul3Field*>(nullptr));
  for (uint16_t& number : collected) {
    if (number != 0)
      CalculateFieldByNumber(std::exchange(number, uint16_t{0}), true);
  }
}

// A test walk tests the range with its first entry; a field to be
// calculated as if typed starts a run of its own, which is not nested into
// a run in progress.
void TFormul3Fields::RunCommandRange(const TRozkaz_ObliczajPola& command, bool testMode) {
  TPolaFormul_implement& services = *FPolaFormul;
  const std::vector<uint16_t> queue = services.KolejkaObliczen();
  const TValueScope noSender(services.FpoleNadawca, static_cast<TFormul3Field*>(nullptr));
  for (size_t at : CommandRangePositions(command, testMode)) {
    const uint16_t number = queue[at];
    if (number == 0)
      continue;
    if (testMode)
      TestField(number);
    else if (!FTrwajaObliczenia)
      Run(services.FieldByNumber(number), true, false, false, false, false, false);
  }
}

// As the services' full moving list: one field per number (the first
// registered), each followed by its sub-fields.
void TFormul3Fields::BuildAllFieldsMovingList() {
  std::map<QString, IntfPtr<TFormul3Field>> byKey;
  const auto fiveDigits = [](int32_t n) { return u"%1"_s.arg(n, 5, 10, QChar(u'0')); };
  for (const IntfPtr<TFormul3Field>& field : FPolaFormul->Fields()) {
    if (field->Hide() || field->NoEdit() || field->PoleGlowne() != nullptr)
      continue;
    const QString key = fiveDigits(field->GetnrPola());
    byKey.emplace(key, field);
    const TSubFieldList& subs = field->SubFieldList();
    for (size_t i = 0; i < subs.size(); ++i)
      byKey.emplace(key + u'_' + fiveDigits(static_cast<int32_t>(i + 1)),
                    IntfPtr<TFormul3Field>(subs[i]));
  }
  std::vector<IntfPtr<TFormul3Field>>& list = FKolejkaPoruszaniaAllFields.emplace();
  for (auto& [key, field] : byKey)
    list.push_back(field);
}

// The module's moving queue decides which fields are tab stops and in what
// order they are visited; every visible, editable field still gets an
// order index, the queue's first.
void TFormul3Fields::BuildTabOrder() {
  TPolaFormul_implement& services = *FPolaFormul;
  if (!FKolejkaPoruszaniaAllFields)
    BuildAllFieldsMovingList();
  const bool enterSubfields = ModuleEntersSubfields();
  services.WezKolejkePoruszania();
  const std::vector<IntfPtr<TFormul3Field>> fields = services.Fields();
  std::vector<bool> modified;
  modified.reserve(fields.size());
  for (const IntfPtr<TFormul3Field>& field : fields) {
    modified.push_back(field->GetModified());
    field->SetKolPorIndex(0);
    field->SetTabStop(false);
  }
  const std::vector<uint16_t>& queue = services.KolejkaPoruszania();
  // Positions in the queue compare as decimal texts ("10" before "9").
  std::set<QString> inQueue;
  for (uint16_t number : queue)
    inQueue.insert(QString::number(number));
  const auto queued = [&](uint16_t number) { return inQueue.contains(QString::number(number)); };
  std::set<uint16_t> visited;
  std::vector<TFormul3Field*> order;
  const auto takeStop = [&](TFormul3Field* field) {
    field->SetTabStop(true);
    order.push_back(field);
    visited.insert(field->GetnrPola());
  };
  size_t at = 0;
  for (const IntfPtr<TFormul3Field>& candidate : *FKolejkaPoruszaniaAllFields) {
    TFormul3Field* field = candidate.get();
    const uint16_t number = field->GetnrPola();
    if (field->Hide() || field->NoEdit() || !visited.insert(number).second)
      continue;
    if (!queued(number)) {
      const TSubFieldList& subs = field->SubFieldList();
      if (std::any_of(subs.begin(), subs.end(),
                      [&](TFormul3Field* sub) { return queued(sub->GetnrPola()); }))
        field->SetTabStop(true);
      else
        order.push_back(field);
      continue;
    }
    while (at < queue.size()) {
      const uint16_t entry = queue[at++];
      TFormul3Field* taken = entry == 0 ? nullptr : services.FieldByNumber(entry);
      if (taken == nullptr || taken->Hide() || taken->NoEdit())
        taken = entry == number ? field : nullptr;
      if (taken != nullptr) {
        takeStop(taken);
        const QString takenText = QString::number(taken->GetnrPola());
        for (TFormul3Field* sub : enterSubfields ? taken->SubFieldList() : TSubFieldList{}) {
          const uint16_t subNumber = sub->GetnrPola();
          if (subNumber != taken->GetnrPola() && queued(subNumber) &&
              QString::number(subNumber) >= takenText)
            continue;
          takeStop(sub);
        }
      }
      if (entry == number)
        break;
    }
  }
  NumberTabOrder(order, inQueue);
  for (size_t i = 0; i < fields.size(); ++i) {
    if (!modified[i])
      fields[i]->SetModified(false);
  }
  FTabOrderQueue = services.KolejkaPoruszania();
  FTabOrderLayout = services.LayoutGeneration();
  FByloUstawTabStop = true;
}

// A field met again stands for its first sub-field, else for the next
// field of its number; the main field is numbered before it, the
// sub-fields after it.
void TFormul3Fields::NumberTabOrder(const std::vector<TFormul3Field*>& order,
                                    const std::set<QString>& inQueue) {
  int32_t counter = 0;
  for (TFormul3Field* entry : order) {
    TFormul3Field* field = entry;
    if (field->KolPorIndex() != 0 && !field->SubFieldList().empty())
      field = field->SubFieldList().front();
    while (field != nullptr && field->KolPorIndex() != 0)
      field = FPolaFormul->NextOfSameNumber(field);
    if (field == nullptr)
      continue;
    TFormul3Field* main = field->PoleGlowne();
    if (main != nullptr && main->KolPorIndex() == 0 &&
        main->ValueType() != TPelvor_ValueType::vt_Bits)
      main->SetKolPorIndex(++counter);
    if (field->KolPorIndex() == 0)
      field->SetKolPorIndex(++counter);
    const TSubFieldList& subs = field->SubFieldList();
    const bool ownSymbolQueued = inQueue.contains(field->Symbol()) &&
                                 std::any_of(subs.begin(), subs.end(), [&](TFormul3Field* sub) {
                                   return sub->Symbol() == field->Symbol();
                                 });
    if (!ownSymbolQueued)
      for (TFormul3Field* sub : subs)
        sub->SetKolPorIndex(++counter);
  }
}

void TFormul3Fields::RefreshTabOrder() {
  TPolaFormul_implement& services = *FPolaFormul;
  services.KolejkaPoruszaniaClear();
  services.WezKolejkePoruszania();
  if (!FByloUstawTabStop || services.KolejkaPoruszania() != FTabOrderQueue ||
      services.LayoutGeneration() != FTabOrderLayout)
    BuildTabOrder();
}

}  // namespace blankor::calc
