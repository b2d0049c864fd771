/*
 * Copies what a form module declares by drawing its pages into plain structures, then makes the
 * document's fields out of them. ReadFormDeclarations draws and reads the pages; BuildFieldList
 * hands the result to a builder that lists drawn fields, then sub-fields, then switches in one
 * multimap by number, and refills the registry from it only at the end. Each stage looks up what
 * the earlier ones listed, so their order matters. FillDataLinks finds fields through the registry
 * and so runs after it is filled. TidyCaptions works on registered fields alone and joins caption
 * lines that neighbours share.
 */
#include "calc/doc/field_list_build.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "calc/doc/formul3_fields.h"
#include "calc/fields/amount_fields.h"
#include "calc/fields/date_field.h"
#include "calc/fields/field_alias.h"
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

// IdType tells which header InfoHdr points to and so the element type of tab, while hdr.ile gives
// the number of elements. Records of other types are passed over. Entries are copied by value into
// the page; line height, frame width and frame height are given once for a whole record.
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
      TDeclaredFieldRecord& fields = page.fieldRecords.emplace_back();
      fields.lineHeight = hdr.wys;
      for (int32_t e = 0; e < hdr.ile; ++e) {
        // The cast must match ModeW, because indexing steps by the size of the entry type;
        // FromEntry then brings both layouts to one form.
        fields.entries.push_back(
            module.ModeW() ? FromEntry(static_cast<const tRekTekstowWPolach*>(hdr.tab)[e])
                           : FromEntry(static_cast<const tRekTekstowWPolachA*>(hdr.tab)[e]));
      }
    } else if (record.IdType == TProjectArrTypeId::pat_Ramki) {
      const auto& hdr = *static_cast<const modules::TProjectHdrRamki*>(record.InfoHdr);
      const auto* entries = static_cast<const tRekProstokatow*>(hdr.tab);
      TDeclaredFrameRecord& frames = page.frameRecords.emplace_back();
      frames.width = hdr.szer;
      frames.height = hdr.wys;
      for (int32_t e = 0; e < hdr.ile; ++e)
        frames.entries.push_back(
            {entries[e].nrp, entries[e].nrRamki, entries[e].typ, entries[e].x1, entries[e].y1});
    }
  }
}

// The first line of a name wins, as emplace leaves an entry that is already there.
void TakeLines(const platform::TStringList& lines, std::map<QString, QString>& into) {
  for (qsizetype i = 0; i < lines.Count(); ++i)
    into.emplace(lines.Names(i), lines.ValueFromIndex(i));
}

// The object slot of a list line carries a number here, not a pointer: for a symbol line its
// zero-based section, for a section line two 16-bit halves that FillDataLinks takes apart. The
// values are only cast and must not be dereferenced.
void TakeLinks(modules::TFormul3DLL& module, TFormDeclarations& declarations) {
  const platform::TStringList& symbols = module.ListaSymboliPol();
  for (qsizetype i = 0; i < symbols.Count(); ++i)
    declarations.links.push_back({symbols.Names(i),
                                  symbols.ValueFromIndex(i).split(u',', Qt::SkipEmptyParts),
                                  reinterpret_cast<intptr_t>(symbols.Objects(i))});
  const platform::TStringList& sections = module.ListaSekcjiFormularza();
  for (qsizetype i = 0; i < sections.Count(); ++i)
    declarations.sections.push_back(
        {sections.Strings(i),
         static_cast<uint32_t>(reinterpret_cast<uintptr_t>(sections.Objects(i)))});
}

// The kind code of the alias classes: 1 amount, 2 percent, 3 number,
// 4 date, 5 switch group, 0 text.
uint8_t AliasKindOf(TFormul3Field& field) {
  // The class is tested before the value type because no case of the switch stands for a percent
  // field.
  if (dynamic_cast<TProcentField*>(&field) != nullptr)
    return 2;
  switch (field.ValueType()) {
    case TPelvor_ValueType::vt_Currency:
      return 1;
    case TPelvor_ValueType::vt_Int:
      return 3;
    case TPelvor_ValueType::vt_Date:
      return 4;
    case TPelvor_ValueType::vt_Bits:
      return 5;
    default:
      return 0;
  }
}

// One builder serves one Build: its maps are never cleared, so a second call would find numbers
// already listed and switches already taken. It keeps references to the document and the
// declarations, and both must outlive it.
class TFieldListBuilder {
 public:
  TFieldListBuilder(TFormul3Fields& doc, const TFormDeclarations& declarations, bool rebuild)
      : doc_(doc),
        decl_(declarations),
        services_(doc.PolaFormul()),
        settings_(services_.RObject()),
        rebuild_(rebuild) {}

  // Fields of all pages are listed before any sub-field, so that a sub-field whose number is drawn
  // on a later page still becomes an alias of that field. Switches come last because a frame may
  // belong to a group listed as a field or sub-field. The registry stays readable until Register,
  // as a rebuild looks up its existing fields there.
  void Build() {
    if (rebuild_)
      for (const TRListaPol_& field : services_.Fields())
        if (auto* group = dynamic_cast<TPrzelacznikiField*>(field.get());
            group != nullptr && group->PoleGlowne() == nullptr)
          keptGroups_.emplace(group->GetnrPola(), group);
    for (const TDeclaredPage& page : decl_.pages)
      for (const tRTypowPol& kind : page.kinds)
        kinds_.emplace(kind.nrPola, kind);
    for (const TDeclaredPage& page : decl_.pages)
      for (const auto& record : page.fieldRecords)
        for (const TDeclaredField& entry : record.entries)
          ListField(entry);
    for (const TDeclaredPage& page : decl_.pages)
      for (const auto& record : page.fieldRecords)
        for (const TDeclaredField& entry : record.entries)
          ListSubfields(entry.nrp);
    for (const TDeclaredPage& page : decl_.pages)
      ListSwitches(page);
    Register();
  }

 private:
  // The build holds its fields through these, as the registry does.
  using TRListaPol_ = IntfPtr<TFormul3Field>;

  TRListaPol_ MakeField(const tRTypowPol* kind) {
    // A number without a declared kind becomes a text field. The other cases may therefore read
    // kind without a null check.
    const tTypPola type = kind == nullptr ? tTypPola::tp_tekst : kind->typ;
    switch (type) {
      case tTypPola::tp_kwota:
      case tTypPola::tp_procent: {
        IntfPtr<TKwotaField> field(type == tTypPola::tp_kwota ? core::New<TKwotaField>(&doc_)
                                                              : core::New<TProcentField>(&doc_));
        long double step = kind->zaokr;
        // A missing rounding step follows from the decimals: dokl 2 gives 0.01. A step given by
        // the module stands, and dokl 0 leaves the step at 0.
        if (kind->dokl >= 1 && kind->dokl <= 10 && step == 0)
          step = std::pow(10.0L, -static_cast<int>(kind->dokl));
        field->SetDec(kind->dokl);
        field->SetRound(static_cast<double>(step));
        field->SetTrunc(kind->obcGr != 0);
        return TRListaPol_(field.get());
      }
      case tTypPola::tp_numer:
        return TRListaPol_(core::New<TNumerField>(&doc_));
      case tTypPola::tp_data: {
        IntfPtr<TDataField> field(core::New<TDataField>(&doc_));
        field->SetSeparatorDaty(settings_.separatorDaty);
        field->SetFormatDaty(
            FormatDatyWgSkladnikow(settings_.formatDaty, settings_.separatorDaty, kind->skladDaty));
        return TRListaPol_(field.get());
      }
      case tTypPola::tp_przel:
        return TRListaPol_(core::New<TPrzelacznikiField>(&doc_));
      default:
        return TRListaPol_(core::New<TTekstField>(&doc_));
    }
  }

  const tRTypowPol* KindOf(uint16_t nrPola) const {
    const auto found = kinds_.find(nrPola);
    return found == kinds_.end() ? nullptr : &found->second;
  }

  TFormul3Field* Listed(uint16_t nrPola) const {
    const auto found = listed_.find(nrPola);
    return found == listed_.end() ? nullptr : found->second.get();
  }

  // Looks for this very object and not just its number, since several fields can be listed under
  // one number.
  bool IsListed(TFormul3Field* field) const {
    const auto [first, last] = listed_.equal_range(field->GetnrPola());
    return std::any_of(first, last, [&](const auto& entry) { return entry.second.get() == field; });
  }

  void List(TFormul3Field* field) { listed_.emplace(field->GetnrPola(), TRListaPol_(field)); }

  void AttachParams(TFormul3Field& field, const QString& symbol) {
    if (auto* typed = dynamic_cast<TFormul3Field_*>(&field))
      typed->SetAdditionalParams(doc_.GetGraphicParams(symbol));
  }

  // The printed number, and "-" in front of it for a field not to be edited.
  void Describe(TFormul3Field& field, uint16_t nrPola, uint16_t index) {
    const QString printed = decl_.PrintedNumber(nrPola, index);
    field.SetNrPolaUzytkownika(printed);
    field.SetNoEdit(printed.startsWith(u'-'));
    field.SetOpisPola(decl_.Description(nrPola, index));
  }

  // A rebuild takes the sub-fields off a field it keeps; they are made
  // again. They live until the build ends, as an alias among them may stand
  // for another of them.
  void DetachSubfields(TFormul3Field& field) {
    // The list is copied first, because RemoveSubField changes the field's own list while the loop
    // runs.
    const TSubFieldList subs = field.SubFieldList();
    for (TFormul3Field* sub : subs) {
      // The reference is taken before the field and the registry let go of the sub-field, so that
      // it is still alive for the calls below.
      detached_.emplace_back(sub);
      field.RemoveSubField(sub);
      sub->SetPoleGlowne(nullptr);
      if (auto* group = dynamic_cast<TPrzelacznikiField*>(sub))
        for (const IntfPtr<TPrzelacznikField>& bit : group->Switches())
          services_.RemoveField(bit.get());
      services_.RemoveField(sub);
    }
  }

  // A number drawn several times takes its length, lines and flags from the first place. In a
  // rebuild the field already registered is kept as it is and only loses its sub-fields; a number
  // not yet registered is made anew.
  void ListField(const TDeclaredField& entry) {
    if (listed_.contains(entry.nrp))
      return;
    if (rebuild_) {
      if (TFormul3Field* existing = services_.FieldBySymbol(QString::number(entry.nrp))) {
        List(existing);
        DetachSubfields(*existing);
        return;
      }
    }
    TRListaPol_ field = MakeField(KindOf(entry.nrp));
    field->SetnrPola(entry.nrp);
    // Bit 1 of paramPola concerns separators in numbers, bit 2 those in dates, and bit 4 hides a
    // field of whatever type. So paramPola 5 on a number field removes separators and hides it,
    // while on a date field it only hides it. Without a maxZn the separator setting is left alone.
    if (entry.maxZn != 0) {
      const TPelvor_ValueType type = field->ValueType();
      const bool date = type == TPelvor_ValueType::vt_Date;
      const bool number = type == TPelvor_ValueType::vt_Int ||
                          type == TPelvor_ValueType::vt_Currency ||
                          type == TPelvor_ValueType::vt_Float;
      if (number || date)
        field->FRemoveSeparatorsInOutputText = (entry.paramPola & (date ? 2 : 1)) != 0;
    }
    AttachParams(*field, QString::number(entry.nrp));
    field->SetHide((entry.paramPola & 4) != 0);
    field->SetMaxLines(entry.maxLin);
    field->SetMaxLength(entry.maxZn);
    Describe(*field, entry.nrp, 0);
    field->SetModified(false);
    List(field.get());
  }

  // A broken rule is added to the error list and the build goes on.
  void RecordRuleBroken(uint16_t nrPola, const QString& text) {
    services_.Errors().push_back({nrPola, TRodzajBledu::rb_BladSysHigh, text});
  }

  // A sub-field of the owner's own number, or of a number that the drawing
  // already has, is an alias of that field; any other is a field of its own.
  TRListaPol_ MakeSubfield(TFormul3Field& main, const modules::TFormul3SubFieldsRecord& record,
                           uint16_t& ownAliases) {
    // The counter belongs to the caller's loop over one owner and is raised before use, so the
    // first alias of the owner's own number gets 1, the second 2.
    if (record.nrPola == main.GetnrPola())
      return TRListaPol_(NewFieldAlias(&doc_, AliasKindOf(main), &main, ++ownAliases).get());
    // The alias takes over the input: the field it stands for is hidden and closed to editing,
    // while alias and owner are opened. Listed also finds sub-fields that earlier records or
    // owners brought in, so a number used again as a sub-field becomes an alias too.
    if (TFormul3Field* drawn = Listed(record.nrPola)) {
      TRListaPol_ alias(NewFieldAlias(&doc_, AliasKindOf(*drawn), drawn, 1).get());
      alias->SetTabStop(drawn->TabStop());
      drawn->SetNoEdit(true);
      drawn->SetHide(true);
      drawn->SetModified(false);
      alias->SetNoEdit(false);
      alias->SetHide(false);
      main.SetNoEdit(false);
      main.SetModified(false);
      return alias;
    }
    tRTypowPol own{
        record.nrPola,  static_cast<tTypPola>(record.SubfieldType), 0, record.TypParam, 0,
        record.TypParam};
    // TypParam 2 gives a step of 0.01 and TypParam 0 a step of 1. As the step is then not zero,
    // MakeField takes it as given and does not derive one from the decimals.
    if (record.UseSubfieldType)
      own.zaokr = std::pow(10.0L, -static_cast<int>(record.TypParam));
    TRListaPol_ sub = MakeField(record.UseSubfieldType ? &own : KindOf(record.nrPola));
    sub->SetnrPola(record.nrPola);
    return sub;
  }

  void ListSubfields(uint16_t owner) {
    const auto found = decl_.subfields.find(owner);
    TFormul3Field* main = Listed(owner);
    // An owner drawn in several places comes here once for each of them; done_ lets only the first
    // through, as its sub-fields would otherwise be added again. The insert stands last in the
    // condition, so just owners that are listed and have an entry are marked.
    if (found == decl_.subfields.end() || main == nullptr || !done_.insert(owner).second)
      return;
    if (rebuild_)
      RemoveCodeFields(found->second);
    uint16_t ownAliases = 0;
    for (const modules::TFormul3SubFieldsRecord& record : found->second) {
      if (record.nrPola == 0) {
        RecordRuleBroken(owner, u"NrPola podpola=0."_s);
        continue;
      }
      TRListaPol_ sub = MakeSubfield(*main, record, ownAliases);
      // The link is made in both directions because Register needs both: a field with an owner is
      // skipped at the top level and is reached only through the owner's SubFieldList. With one
      // half missing it would be registered twice or not at all.
      sub->SetPoleGlowne(main);
      main->AddSubField(sub.get());
      sub->SetNrPolaUzytkownika(record.userSymbol);
      sub->SetOpisPola(record.caption);
      sub->SetModified(false);
      List(sub.get());
      if (auto* group = dynamic_cast<TPrzelacznikiField*>(sub.get()))
        AddSubfieldSwitches(*group, record);
    }
  }

  // Fields a data text made for numbers that are sub-fields now give way.
  void RemoveCodeFields(const modules::TFormul3SubFieldsArray& records) {
    for (const modules::TFormul3SubFieldsRecord& record : records) {
      TFormul3Field* existing = services_.FieldBySymbol(QString::number(record.nrPola));
      // Left in the registry, such a field would be kept by Register and stand beside the new
      // sub-field of the same number. One that this build has listed is in use and stays.
      if (existing != nullptr && existing->FCreatedInCode && !IsListed(existing))
        services_.RemoveField(existing);
    }
  }

  void AddSubfieldSwitches(TPrzelacznikiField& group,
                           const modules::TFormul3SubFieldsRecord& record) {
    if (record.BitsCaptions.isEmpty())
      return;
    // Empty parts keep their place: "a,,c" gives three switches, with c at index 2 and Podnumer 3.
    const QStringList captions = record.BitsCaptions.split(u',');
    for (qsizetype index = 0; index < captions.size(); ++index) {
      IntfPtr<TPrzelacznikField> bit(core::New<TPrzelacznikField>(&doc_));
      bit->SetTabStop(group.TabStop());
      // A params value other than 1 or 2 leaves the switch's choice group as it was created.
      if (record.params == 1 || record.params == 2)
        bit->SetChoiceGroup(record.params == 1 ? 1 : 0);
      bit->SetIndex(static_cast<int32_t>(index));
      bit->SetnrPola(record.nrPola);
      bit->SetPodnumer(static_cast<uint16_t>(index + 1));
      bit->SetNrPolaUzytkownika(decl_.PrintedNumber(record.nrPola, static_cast<uint16_t>(index)));
      bit->SetOpisPola(captions[index]);
      group.AddBit(bit.get());
      // Marks the position as filled, so that a run of drawn frames starting with the same number
      // and position goes to another group.
      taken_.insert({&group, static_cast<int32_t>(index)});
      List(bit.get());
    }
  }

  // The group of a run of frames: the drawn field of the number, else one
  // made on this page, else (in a rebuild) one that the document has. A
  // group that took the frame's switch in this build already stands for
  // another copy and is passed over.
  TPrzelacznikiField* GroupOf(const TDeclaredFrame& frame,
                              std::multimap<uint16_t, TPrzelacznikiField*>& pageGroups) {
    const int32_t index = frame.nrRamki - 1;
    const auto free = [&](TPrzelacznikiField* group) { return !taken_.contains({group, index}); };
    auto* drawn = dynamic_cast<TPrzelacznikiField*>(Listed(frame.nrp));
    // The number belongs to a field that is not a switch group; the null makes ListSwitches drop
    // the frames of this run.
    if (drawn == nullptr && Listed(frame.nrp) != nullptr)
      return nullptr;
    // Take frames 5/1, 5/2, 6/1, 5/3 in a first build: 5/3 starts a new run, but position 2 is
    // still free in the group of 5, so it joins that group. Were the last frame 5/1 again,
    // position 0 would be taken and a second group would be made.
    if (drawn != nullptr && free(drawn))
      return drawn;
    // The order of candidates decides between equals: groups of this page come before those kept
    // from the registry. A group can be in both maps, hence the test for duplicates.
    std::vector<TPrzelacznikiField*> candidates;
    const auto consider = [&](TPrzelacznikiField* group) {
      if (group != drawn &&
          std::find(candidates.begin(), candidates.end(), group) == candidates.end())
        candidates.push_back(group);
    };
    const auto [first, last] = pageGroups.equal_range(frame.nrp);
    for (auto it = first; it != last; ++it)
      consider(it->second);
    const auto [keptFirst, keptLast] = keptGroups_.equal_range(frame.nrp);
    for (auto it = keptFirst; it != keptLast; ++it)
      consider(it->second);
    // A rebuild gives the frame back to the copy its switch stood in.
    auto chosen = std::find_if(candidates.begin(), candidates.end(),
                               [&](auto* group) { return free(group) && group->BitExists(index); });
    if (chosen == candidates.end())
      chosen = std::find_if(candidates.begin(), candidates.end(), free);
    if (chosen == candidates.end())
      return NewGroup(frame.nrp, pageGroups);
    // A kept group enters the build only when a frame first chooses it. From then on it counts as
    // one of this page's groups and is held by listed_.
    if (!IsListed(*chosen)) {
      List(*chosen);
      pageGroups.emplace(frame.nrp, *chosen);
    }
    return *chosen;
  }

  TPrzelacznikiField* NewGroup(uint16_t nrPola,
                               std::multimap<uint16_t, TPrzelacznikiField*>& pageGroups) {
    IntfPtr<TPrzelacznikiField> group(core::New<TPrzelacznikiField>(&doc_));
    group->SetnrPola(nrPola);
    AttachParams(*group, QString::number(nrPola));
    Describe(*group, nrPola, 0);
    group->SetModified(false);
    // Listing stores a reference in listed_, which keeps the returned plain pointer valid after
    // the local one is gone.
    List(group.get());
    pageGroups.emplace(nrPola, group.get());
    return group.get();
  }

  void ListSwitches(const TDeclaredPage& page) {
    // The map starts empty on each page, but the run goes on from one frame record to the next.
    // The group is chosen by the first frame of a run and serves the whole run, including a null
    // choice.
    std::multimap<uint16_t, TPrzelacznikiField*> pageGroups;
    TPrzelacznikiField* group = nullptr;
    std::optional<uint16_t> runNumber;
    for (const TDeclaredFrameRecord& record : page.frameRecords) {
      for (const TDeclaredFrame& frame : record.entries) {
        if (frame.nrRamki == 0)
          continue;  // frames are numbered from 1
        if (runNumber != frame.nrp)
          group = GroupOf(frame, pageGroups);
        runNumber = frame.nrp;
        if (group != nullptr)
          AddSwitch(*group, frame);
      }
    }
  }

  // A switch the group already has at this position is used again and keeps its caption and choice
  // group; only NoEdit is taken afresh from the group. A new one gets choice group 1 when the
  // lowest bit of typ is clear and 0 when it is set.
  void AddSwitch(TPrzelacznikiField& group, const TDeclaredFrame& frame) {
    const int32_t index = frame.nrRamki - 1;
    taken_.insert({&group, index});
    IntfPtr<TPrzelacznikField> bit;
    for (const IntfPtr<TPrzelacznikField>& existing : group.Switches())
      if (existing->Index() == index)
        bit = existing;
    if (!bit) {
      const QString symbol = modules::MakeFieldSymbol(frame.nrp, frame.nrRamki);
      bit = core::New<TPrzelacznikField>(&doc_);
      bit->SetChoiceGroup((frame.typ & 1) == 0 ? 1 : 0);
      bit->SetIndex(index);
      bit->SetnrPola(frame.nrp);
      bit->SetPodnumer(frame.nrRamki);
      AttachParams(*bit, symbol);
      Describe(*bit, frame.nrp, frame.nrRamki);
      group.AddBit(bit.get());
    }
    bit->SetNoEdit(group.NoEdit());
    // Two frames with the same number and position within a run lead to one switch, which must be
    // listed once.
    if (!IsListed(bit.get()))
      List(bit.get());
  }

  // The registry is filled again in number order, each field after its
  // sub-fields. Fields registered apart from the drawing (those a data text
  // made for numbers the module does not know) stay, after them.
  void Register() {
    std::vector<TRListaPol_> keptFromText;
    // Both vectors are filled before ClearFields: afterwards the registry could no longer tell
    // which fields it had, and these references keep the unlisted ones alive. A field with an
    // owner is left out here, as it follows its owner.
    const std::vector<TRListaPol_> previous = services_.Fields();
    for (const TRListaPol_& field : previous)
      if (field->PoleGlowne() == nullptr && !IsListed(field.get()))
        keptFromText.push_back(field);
    services_.ClearFields();
    // The multimap is keyed by the number itself, so field 2 comes before field 10, which an order
    // by symbol text would reverse.
    for (auto& [number, field] : listed_)
      if (field->PoleGlowne() == nullptr)
        RegisterWithSubfields(*field);
    for (const TRListaPol_& field : keptFromText)
      RegisterWithSubfields(*field);
  }

  void RegisterWithSubfields(TFormul3Field& field) {
    for (TFormul3Field* sub : field.SubFieldList())
      services_.AddField(sub);
    services_.AddField(&field);
  }

  TFormul3Fields& doc_;
  const TFormDeclarations& decl_;
  TPolaFormul_implement& services_;
  TRObjectPolaFormul_Implement& settings_;
  bool rebuild_;
  std::map<uint16_t, tRTypowPol> kinds_;
  // Fields by number; a number listed twice keeps the order of listing.
  std::multimap<uint16_t, TRListaPol_> listed_;
  // Owners whose sub-fields this build has already listed.
  std::set<uint16_t> done_;
  std::vector<TRListaPol_> detached_;
  // The switch groups a rebuild finds, by number.
  std::multimap<uint16_t, TPrzelacznikiField*> keptGroups_;
  // Switches placed in this build, by group and position.
  std::set<std::pair<TPrzelacznikiField*, int32_t>> taken_;
};

// ---- Tidying the descriptions of neighbouring fields ----

QStringList Lines(const QString& text) {
  // A text without a line break, even an empty one, gives a list of one line.
  return text.split(u"\r\n"_s);
}

bool SameLine(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The lines two descriptions share: the first line of the earlier one that
// the later one has, then each further line equal to the later one's at
// the same distance (others are passed over).
QStringList SharedLines(const QStringList& earlier, const QStringList& later) {
  for (qsizetype i = 0; i < earlier.size(); ++i) {
    for (qsizetype k = 0; k < later.size(); ++k) {
      if (!SameLine(earlier[i], later[k]))
        continue;
      // With earlier lines A, B, C and later lines X, A, Z, C the match starts at A; B and Z
      // differ and are passed over, C equals C, and the result is A, C.
      QStringList shared{earlier[i]};
      for (qsizetype d = 1; i + d < earlier.size() && k + d < later.size(); ++d)
        if (SameLine(earlier[i + d], later[k + d]))
          shared.append(earlier[i + d]);
      return shared;
    }
  }
  return {};
}

// Replaces the first unbroken run of the shared lines by one line joined with spaces: "Tax",
// "base", "A" with shared "Tax", "base" becomes "Tax base", "A". A caption in which the shared
// lines do not follow each other directly stays unchanged. The joined line has the letter case of
// shared, not of the field. An empty shared list would match at once and insert a blank line, so
// callers pass at least two lines.
void JoinShared(TFormul3Field& field, const QStringList& shared) {
  QStringList lines = Lines(field.OpisPola());
  for (qsizetype at = 0; at + shared.size() <= lines.size(); ++at) {
    bool match = true;
    for (qsizetype d = 0; d < shared.size() && match; ++d)
      match = SameLine(lines[at + d], shared[d]);
    if (!match)
      continue;
    lines.remove(at, shared.size());
    lines.insert(at, shared.join(u' '));
    field.SetOpisPola(lines.join(u"\r\n"_s));
    return;
  }
}

// The first pair of neighbours that share a line settles the whole group: its shared lines are
// joined in every member that has them. A single shared line leaves nothing to join, yet it ends
// the search as well.
void CheckGroup(const std::vector<TFormul3Field*>& group) {
  if (group.size() < 2)
    return;
  for (size_t i = 0; i + 1 < group.size(); ++i) {
    const QStringList shared =
        SharedLines(Lines(group[i]->OpisPola()), Lines(group[i + 1]->OpisPola()));
    if (shared.isEmpty())
      continue;
    if (shared.size() > 1)
      for (TFormul3Field* member : group)
        JoinShared(*member, shared);
    return;
  }
}

// Needs a field that has additional parameters; TidyCaptions collects only such fields.
int32_t TopOf(TFormul3Field& field) {
  return field.AdditionalParams()->Rect().Top;
}

}  // namespace

// Index 0 asks for the field itself, a higher one for the switch of that frame number. An unknown
// symbol gives an empty text.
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
    // A page is drawn only while its record array is empty. Reading the same module again thus
    // reuses the records and does not add the page's texts to the module's lists a second time.
    if (records.Count() == 0) {
      IntfPtr<modules::TDruk_Formularz_implement> druk(
          core::New<modules::TDruk_Formularz_implement>(module.ModeW(), &records, &module));
      for (int32_t mode : {int32_t{3}, int32_t{kPageDrawing}, int32_t{kPageNumbers},
                           int32_t{kPageSymbols}, int32_t{kPageFieldTexts}})
        module.DrawPage(*druk, static_cast<uint16_t>(number), mode);
      module.ListaTekstowychNumerPol().AddStrings(druk->ListaNumerowPol());
      module.ListaOpisowPol().AddStrings(druk->TekstyDoPol());
      module.ListaSymboliPol().AddStrings(druk->ListaSymboli());
    }
    // Every page gets an entry, even one without records, because the list of extra parameters
    // counts page numbers by position. DrawPage counts from 1, the record arrays from 0.
    ReadRecords(module, number - 1, declarations.pages.emplace_back());
  }
  // Drawing adds to these lists page by page, so they are read only after the last page.
  TakeLines(module.ListaTekstowychNumerPol(), declarations.printedNumbers);
  TakeLines(module.ListaOpisowPol(), declarations.descriptions);
  TakeLinks(module, declarations);
  // The module is asked once for each number; an empty answer is stored too, so a field drawn on
  // several pages does not cause another call.
  for (const TDeclaredPage& page : declarations.pages)
    for (const auto& record : page.fieldRecords)
      for (const TDeclaredField& entry : record.entries)
        if (!declarations.subfields.contains(entry.nrp))
          declarations.subfields.emplace(
              entry.nrp, module.GetSubfields(module.GetPolaFormul_().get(), entry.nrp));
  return declarations;
}

void BuildFieldList(TFormul3Fields& doc, const TFormDeclarations& declarations,
                    bool subfieldRebuild) {
  // The places are worked out once and kept for later builds. They come before the builder, which
  // asks the document for graphic parameters as it makes fields.
  if (!doc.ExtraParameters().Built())
    doc.ExtraParameters().Build(declarations);
  TFieldListBuilder(doc, declarations, subfieldRebuild).Build();
  // A rebuild leaves the links alone unless the document reports its link sections missing or
  // empty.
  if (!subfieldRebuild || doc.DataLinkSectionsMissingOrEmpty())
    FillDataLinks(doc, declarations);
}

void FillDataLinks(TFormul3Fields& doc, const TFormDeclarations& declarations) {
  for (const TDeclaredLinks& line : declarations.links) {
    auto* field = dynamic_cast<TFormul3Field_*>(doc.PolaFormul().FieldBySymbol(line.symbol));
    if (field == nullptr)
      continue;
    TDataLink& link = field->DataLink();
    // Clearing first makes a repeated fill replace the symbols instead of adding to them.
    link.ClearLinkSymbol();
    link.AddLinkSymbols(line.linkSymbols);
    // A section number outside the list, such as -1, leaves the link's section data untouched.
    // Section 0 gets the ID "S1", and a dataSource of 0x00020005 is passed on as 5 and 2.
    if (line.section >= 0 && static_cast<size_t>(line.section) < declarations.sections.size()) {
      const TDeclaredSection& section = declarations.sections[size_t(line.section)];
      link.SetSectionID(u'S' + QString::number(line.section + 1));
      link.SetSectionName(section.caption);
      link.SetDefaultDataSource(int32_t(section.dataSource & 0xFFFF),
                                int32_t(section.dataSource >> 16));
    }
    // A field linked to NRREF alone, or to nothing, does not count. The section name is read back
    // from the link, so it may come from an earlier fill when this line names no section.
    const bool linksCardFile =
        std::any_of(line.linkSymbols.begin(), line.linkSymbols.end(),
                    [](const QString& symbol) { return symbol.toUpper() != u"NRREF"_s; });
    if (linksCardFile && link.GetSectionName().toUpper() == u"EDEKLARACJE"_s)
      field->FNoUpperCase = true;
  }
  doc.ForgetDataLinkSections();
}

// Rows are runs of equal Top in registry order. Each is checked with up to two fields after it,
// and a row of one field also with the field before it. With tops 100, 100, 200, 300 the groups
// are fields 0 to 3, then 1 to 3; the last row is checked by itself. Groups overlap, so a later
// one reads captions that an earlier one may have joined.
void TidyCaptions(TFormul3Fields& doc) {
  std::vector<TFormul3Field*> placed;
  for (const IntfPtr<TFormul3Field>& field : doc.PolaFormul().Fields())
    if (field->PoleGlowne() == nullptr && field->AdditionalParams())
      placed.push_back(field.get());
  size_t rowStart = 0;
  for (size_t at = 1; at < placed.size(); ++at) {
    if (TopOf(*placed[at]) == TopOf(*placed[rowStart]))
      continue;
    const size_t first = at - rowStart == 1 && at >= 2 ? at - 2 : rowStart;
    const size_t end = std::min(at + 2, placed.size());
    CheckGroup({placed.begin() + static_cast<std::ptrdiff_t>(first),
                placed.begin() + static_cast<std::ptrdiff_t>(end)});
    rowStart = at;
  }
  if (rowStart < placed.size())
    CheckGroup({placed.begin() + static_cast<std::ptrdiff_t>(rowStart), placed.end()});
}

}  // namespace blankor::calc
