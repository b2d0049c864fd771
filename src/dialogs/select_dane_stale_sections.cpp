// The fixed-data chooser's editing of the card file's sections: adding and
// deleting sections, moving fields into a section or out of every one. The
// card file is asked first; the entries follow only its answers.
#include <set>

#include <QAction>
#include <QInputDialog>
#include <QListWidget>
#include <QMenu>

#include "core/app/message_boxes.h"
#include "core/ui/list_box_forms.h"
#include "dialogs/select_dane_stale_form.h"
#include "platform/message_box.h"
#include "platform/wide_text.h"

namespace blankor::dialogs {

using namespace Qt::StringLiterals;

namespace {

// Section ID given to a field entry once the card file has taken the field out of its section or
// has deleted the section itself.
const QString kOutsideID = u"XXX"_s;

// Returns true, after telling the user why, when caps holds none of the needed bits, and callers
// then leave at once. Each caller passes a single flag; with several flags joined, one of them
// being present would be enough to pass.
bool Refused(uint16_t caps, uint16_t needed, const QString& text) {
  if (caps & needed)
    return false;
  core::MessageBoxByIcon(text, platform::MB_ICONINFORMATION);
  return true;
}

// The ticked lines' positions, or none when the window was left otherwise.
std::vector<int> AskChecked(QWidget* owner, const QString& caption, const QStringList& lines,
                            bool& accepted) {
  core::TKemoLIBCheckListBoxForm form(owner);
  form.setWindowTitle(caption);
  form.SetInfoPanelVisible(false);
  form.SetStrings(&lines);
  std::vector<int> ticked;
  // The outcome is reported apart from the positions, because an accepted window with nothing
  // ticked gives the same empty vector as a cancelled one. pmDodajSekcjeClick depends on that
  // difference.
  accepted = form.ShowModal() == QDialog::Accepted;
  if (accepted)
    for (int i = 0; i < lines.size(); ++i)
      if (form.GetChecked(i))
        ticked.push_back(i);
  return ticked;
}

}  // namespace

// Brings the menu into line with what the card file can do and with the number of selected
// sections. The singular caption also serves when nothing is selected, where the entry is disabled
// anyway.
void TSelectDaneStale_Form::pm_SectionsPopup() {
  const uint16_t caps = Capabilities();
  const qsizetype selected = clb_Sections->selectedItems().size();
  pmUsunSekcje->setEnabled((caps & kart_caps::DeleteSections) && selected > 0);
  pmUsunSekcje->setText(selected < 2 ? u"Usuń sekcję"_s : u"Usuń sekcje"_s);
  for (QAction* item : {pmAddFieldsToSection, pmRemoveFieldsFromSection})
    item->setEnabled((caps & kart_caps::MoveFields) && selected > 0);
  // Stays enabled whatever the capabilities are: pmDodajSekcjeClick makes the check itself and
  // explains a refusal in a message.
  pmDodajSekcje->setEnabled(true);
}

// Both entries hang on the MoveFields capability. Their click handlers do not ask for it again, so
// the state set here has to match what the card file supports.
void TSelectDaneStale_Form::pm_FieldsPopup() {
  const bool moves = (Capabilities() & kart_caps::MoveFields) != 0;
  pm_DolaczDoSekcji->setEnabled(moves);
  pm_UsunZSekcji->setEnabled(moves);
}

// Builds the lines for a tick window together with Objects, a parallel list of positions: line n
// describes FFieldList[Objects[n]]. Callers use it to get from a ticked line back to its entry, so
// both must grow together.
QStringList TSelectDaneStale_Form::GetFieldsForChoice(std::vector<int32_t>& Objects,
                                                      bool InSections, bool Outside) const {
  QStringList lines;
  // Emptied before the early return, so that without a current document the lines and the
  // positions are both empty.
  Objects.clear();
  const int32_t doc = CurrentDocIndex();
  if (doc < 0)
    return lines;
  // Two passes put the fields that lie in sections ahead of those outside when a caller asks for
  // both. Within a pass the order of FFieldList is kept.
  for (const bool outside : {false, true}) {
    if ((outside && !Outside) || (!outside && !InSections))
      continue;
    for (size_t i = 0; i < FFieldList.size(); ++i) {
      const TRFieldList& entry = FFieldList[i];
      // Passed over are fields of other documents, fields belonging to the other pass and fields
      // whose symbol contains a tilde.
      if (entry.DokumentyIndex != doc || IsOutside(entry.SectionID) != outside ||
          entry.DataField->Symbol().contains(u'~'))
        continue;
      lines << entry.DataField->UserSymbol() + u" - "_s + entry.DataField->Caption();
      Objects.push_back(static_cast<int32_t>(i));
    }
  }
  return lines;
}

// Shows the new state of FFieldList after a move. The lists are refilled first, so that the
// section selection is carried over to the new field rows and not to rows about to disappear.
void TSelectDaneStale_Form::AfterFieldsMoved() {
  FillFieldsList();
  FillDataList();
  SectionSelectionToFields();
  LoadSectionProperties();
}

void TSelectDaneStale_Form::pmDodajSekcjeClick() {
  if (Refused(Capabilities(), kart_caps::AddSections,
              u"Dodawanie sekcji nie jest obsługiwane przez podłączoną kartotekę."_s))
    return;
  if (CurrentDocIndex() < 0)
    return;
  const QString form = CurrentFormSymbol();
  QStringList lines;
  std::vector<int32_t> objects;
  const int32_t count = FKartotekaPodmiotow->SectionCount(W(form));
  for (int32_t k = 0; k < count; ++k) {
    const auto s = IntfPtr<IKartotekaSection>::Attach(FKartotekaPodmiotow->GetSection(W(form), k));
    // Sections already active are of no interest here; the inactive ones are offered for adding by
    // name.
    if (!s || s->IsInactive() == 0)
      continue;
    // The line for a brand new section appears only once an inactive one has been found, and -1
    // marks it as having no position. With a single inactive section at position 3, objects
    // becomes {-1, 3}. With none, lines stays empty and the name is asked for directly.
    if (lines.isEmpty()) {
      lines << u"Nowa... "_s;
      objects.push_back(-1);
    }
    lines << platform::TakeBSTR(s->SectionName()) + u" ("_s + platform::TakeBSTR(s->SectionID()) +
                 u")"_s;
    objects.push_back(k);
  }
  bool askName = true;
  QStringList names;
  if (!lines.isEmpty()) {
    bool accepted = false;
    const std::vector<int> ticked = AskChecked(this, u"Wybór sekcji do dodania"_s, lines, accepted);
    if (accepted) {
      // After an accepted choice the name question is asked only if the line for a new section was
      // ticked too.
      askName = false;
      for (const int line : ticked) {
        if (objects[line] < 0) {
          askName = true;
          continue;
        }
        if (const auto s = IntfPtr<IKartotekaSection>::Attach(
                FKartotekaPodmiotow->GetSection(W(form), objects[line])))
          names << platform::TakeBSTR(s->SectionName());
      }
    }
  }
  if (askName) {
    bool ok = false;
    const QString name = QInputDialog::getText(this, u"Dodawanie sekcji"_s, u"Nazwa nowej sekcji"_s,
                                               QLineEdit::Normal, QString(), &ok);
    if (ok && !name.isEmpty())
      names << name;
  }
  bool added = false;
  // The |= evaluates its right side even when added is already true, so each name is sent to the
  // card file. A short-circuiting || would stop after the first success.
  for (const QString& name : names)
    added |= IntfPtr<IKartotekaSection>::Attach(
                 FKartotekaPodmiotow->AddSection(W(form), W(name))) != nullptr;
  if (!added)
    return;
  // Forgotten before the reload, so that nothing from the old state remains current while the
  // lists are built again.
  FCurrentData = nullptr;
  ReloadAll();
  SectionChecksToFields();
  LoadSectionProperties();
  FModified = true;
}

// Works in two phases: the card file is asked about each selected row while rows and FSectionList
// still agree, and only then are the entries of the deleted sections removed.
void TSelectDaneStale_Form::pmUsunSekcjeClick() {
  if (Refused(Capabilities(), kart_caps::DeleteSections,
              u"Usuwanie sekcji nie jest obsługiwane przez podłączoną kartotekę."_s))
    return;
  const QString form = CurrentFormSymbol();
  // Positions in FSectionList, kept sorted by the set so that they can be walked from the highest
  // down.
  std::set<int32_t> deleted;
  for (int row = 0; row < clb_Sections->count(); ++row) {
    const QListWidgetItem* item = clb_Sections->item(row);
    if (item->isSelected() && FKartotekaPodmiotow->DeleteSection(
                                  W(form), W(FSectionList[RowObject(item)].SectionID)) != 0)
      deleted.insert(RowObject(item));
  }
  if (deleted.empty())
    return;
  // Erasing from the back keeps the remaining positions valid. For {1, 3}, entry 3 goes first and
  // 1 is unaffected; the other way round, erasing 1 would move entry 3 to position 2.
  for (auto index = deleted.rbegin(); index != deleted.rend(); ++index) {
    const QString id = FSectionList[*index].SectionID;
    // Fields outlive their section: they stay in FFieldList, marked as outside.
    for (TRFieldList& entry : FFieldList)
      if (entry.SectionID == id)
        entry.SectionID = kOutsideID;
    FSectionList.erase(FSectionList.begin() + *index);
  }
  // The section rows hold positions in FSectionList, which the erasing has shifted, so they must
  // be rebuilt before anything reads them again.
  FillSectionsList();
  FillFieldsList();
  FillDataList();
  SectionChecksToFields();
  LoadSectionProperties();
  FModified = true;
}

void TSelectDaneStale_Form::pmAddFieldsToSectionClick() {
  if (Refused(Capabilities(), kart_caps::MoveFields,
              u"Przenoszenie pól pomiędzy sekcjami nie jest obsługiwane przez podłączoną "
              u"kartotekę."_s))
    return;
  if (clb_Sections->selectedItems().size() >= 2) {
    core::MessageBoxByIcon(
        u"Pola można dołączyć tylko do jednej sekcji na raz. Zaznacz jedną sekcję."_s,
        platform::MB_ICONINFORMATION);
    return;
  }
  QListWidgetItem* target = clb_Sections->currentItem();
  if (target == nullptr)
    return;
  std::vector<int32_t> objects;
  // Only fields outside every section are offered, so they can be added without first being taken
  // out of another one, unlike in pm_DolaczDoSekcjiClick.
  const QStringList lines = GetFieldsForChoice(objects, false, true);
  bool accepted = false;
  const std::vector<int> ticked =
      AskChecked(this, u"Wybór pól dla sekcji: "_s + target->text(), lines, accepted);
  const QString form = CurrentFormSymbol();
  const QString targetID = FSectionList[RowObject(target)].SectionID;
  // A cancelled window gives no ticked lines, so nothing is moved and only the refresh below runs.
  for (const int line : ticked) {
    TRFieldList& entry = FFieldList[objects[line]];
    if (FKartotekaPodmiotow->AddFieldToSection(W(form), W(targetID),
                                               W(entry.DataField->Symbol())) != 0)
      entry.SectionID = targetID;
    FModified = true;
  }
  AfterFieldsMoved();
}

void TSelectDaneStale_Form::pmRemoveFieldsFromSectionClick() {
  const QString caption = u"Usuwanie pól z sekcji"_s;
  const QList<QListWidgetItem*> sections = clb_Sections->selectedItems();
  if (sections.isEmpty()) {
    core::AppMessageBox(u"Nie wybrano żadnej sekcji."_s, caption, platform::MB_ICONINFORMATION);
    return;
  }
  if (!(Capabilities() & kart_caps::MoveFields)) {
    core::AppMessageBox(u"Usuwanie pól z sekcji nie jest obsługiwane przez podłączoną kartotekę."_s,
                        caption, platform::MB_ICONINFORMATION);
    return;
  }
  QStringList lines;
  std::vector<int32_t> objects;
  QString lastID;
  bool selected = false;
  for (int row = 0; row < clb_fields->count(); ++row) {
    const QListWidgetItem* item = clb_fields->item(row);
    const QString& id = FFieldList[RowObject(item)].SectionID;
    // The section row is looked up only when the ID differs from the previous row's: for A, A, B
    // that makes two lookups. The test for row 0 forces the first one, since an empty ID would
    // equal the initial lastID.
    if (row == 0 || id != lastID) {
      const QListWidgetItem* section = SectionRowOf(id);
      selected = section != nullptr && section->isSelected();
      lastID = id;
    }
    if (selected) {
      lines << item->text();
      objects.push_back(RowObject(item));
    }
  }
  if (lines.isEmpty()) {
    core::AppMessageBox(u"Brak pól w zaznaczonych sekcjach."_s, caption,
                        platform::MB_ICONINFORMATION);
    return;
  }
  QStringList names;
  for (int row = 0; row < clb_Sections->count(); ++row)
    if (clb_Sections->item(row)->isSelected())
      names << clb_Sections->item(row)->text();
  bool accepted = false;
  const std::vector<int> ticked = AskChecked(
      this, u"Wybór pól do usunięcia z sekcji: "_s + names.join(u", "_s), lines, accepted);
  const QString form = CurrentFormSymbol();
  for (const int line : ticked) {
    TRFieldList& entry = FFieldList[objects[line]];
    // The call names the form and the field but no section, so the entry's current SectionID is
    // not needed for it.
    if (FKartotekaPodmiotow->RemoveFieldFromSection(W(form), W(entry.DataField->Symbol())) != 0)
      entry.SectionID = kOutsideID;
    FModified = true;
  }
  AfterFieldsMoved();
}

void TSelectDaneStale_Form::pm_DolaczDoSekcjiClick() {
  QStringList lines;
  std::vector<int32_t> objects;
  for (int row = 0; row < clb_Sections->count(); ++row) {
    const QListWidgetItem* item = clb_Sections->item(row);
    // The row for fields outside sections is no possible target. Leaving it out makes window lines
    // differ from list rows, hence the positions in objects.
    if (!IsOutside(FSectionList[RowObject(item)].SectionID)) {
      lines << item->text();
      objects.push_back(RowObject(item));
    }
  }
  core::TKemoLIBListBoxForm form(this);
  form.setWindowTitle(u"Wybór sekcji do dołączenia pól"_s);
  form.SetInfoPanelVisible(false);
  form.SetStrings(&lines);
  if (form.ShowModal() == QDialog::Accepted && form.ItemIndex() >= 0) {
    // Taken before the section selection changes, so the loop works on the fields the user picked.
    // The item pointers remain usable because the field list is not refilled until
    // AfterFieldsMoved.
    const QList<QListWidgetItem*> fields = clb_fields->selectedItems();
    // FFilling is raised around selection changes made by the code itself, to set them apart from
    // the user's.
    FFilling = true;
    clb_Sections->clearSelection();
    FFilling = false;
    const int32_t targetIndex = objects[form.ItemIndex()];
    const QString targetID = FSectionList[targetIndex].SectionID;
    const QString symbol = CurrentFormSymbol();
    for (const QListWidgetItem* item : fields) {
      TRFieldList& entry = FFieldList[RowObject(item)];
      const QString field = entry.DataField->Symbol();
      // When the card file takes the field out and then refuses it there,
      // the field is outside every section, here as well.
      if (FKartotekaPodmiotow->RemoveFieldFromSection(W(symbol), W(field)) != 0)
        entry.SectionID =
            FKartotekaPodmiotow->AddFieldToSection(W(symbol), W(targetID), W(field)) != 0
                ? targetID
                : kOutsideID;
      FModified = true;
    }
    // The target ends up as the only selected section, and AfterFieldsMoved then carries that
    // selection over to the fields.
    FFilling = true;
    if (QListWidgetItem* row = SectionRowOf(targetID))
      row->setSelected(true);
    FFilling = false;
  }
  AfterFieldsMoved();
}

// Takes the selected fields out of their sections at once, without a tick window. If the card file
// agrees to none of them, the lists and FModified are left as they were.
void TSelectDaneStale_Form::pm_UsunZSekcjiClick() {
  const QString form = CurrentFormSymbol();
  bool removed = false;
  for (const QListWidgetItem* item : clb_fields->selectedItems()) {
    TRFieldList& entry = FFieldList[RowObject(item)];
    if (FKartotekaPodmiotow->RemoveFieldFromSection(W(form), W(entry.DataField->Symbol())) != 0) {
      entry.SectionID = kOutsideID;
      removed = true;
    }
  }
  if (!removed)
    return;
  FModified = true;
  AfterFieldsMoved();
}

}  // namespace blankor::dialogs
