/*
 * Lets the user pick a source document, its data lines and a target, and hands the choice back as
 * text. SetDataDok reads the documents into FDocs and fills both document lists. List rows carry
 * an index that leads back to FDocs, FLista or FListaOut. UpdateControls is the hub: it sets what
 * is enabled and preselects what follows from the situation, and it and WypelnijListeDanych call
 * each other. The user's changes refill the lists through one-shot timers, and BitBtn1Click checks
 * the choice before the window accepts.
 */
#include "dialogs/import_clipboard_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "core/app/guarded_connect.h"
#include "core/app/message_boxes.h"
#include "core/ui/progress_window.h"
#include "platform/message_box.h"

namespace blankor::dialogs {
namespace {

using namespace Qt::StringLiterals;

// QComboBox keeps its item data under Qt::UserRole by default, and currentData, itemData and the
// addItem of "Nowy" rely on that, so the role cannot be changed here alone.
constexpr int kIndexRole = Qt::UserRole;
// Characters of the caption of a document that a closed list is wide for.
constexpr int kDocumentCaptionLength = 40;

// Sets the timer up without starting it. Starting a timer that is already running restarts it, so
// several changes in quick succession end in one run.
void ArmOnce(QTimer& timer, QObject* owner, std::function<void()> run) {
  timer.setInterval(1);
  timer.setSingleShot(true);
  core::GuardedConnect(&timer, &QTimer::timeout, owner, std::move(run));
}

}  // namespace

TImportClipboardForm::TImportClipboardForm(QWidget* owner) : QDialog(owner) {
  setWindowTitle(u"Import danych ze schowka"_s);
  setMinimumSize(550, 400);
  CreateControls();
  ArmOnce(TimerUpdateControls, this, [this] { UpdateControls(); });
  ArmOnce(TimerWypelnijListeDanych, this, [this] { WypelnijListeDanych(); });
  ArmOnce(TimerWypelnijCbOdPola, this, [this] { WypelnijCbOdPola(); });
  if (owner)
    move(owner->geometry().center() - rect().center());
}

void TImportClipboardForm::CreateControls() {
  auto* layout = new QVBoxLayout(this);
  auto* source = new QHBoxLayout;
  auto* sourceLabel = new QLabel(u"Z formularza:"_s, this);
  cbZFormularza = new QComboBox(this);
  sourceLabel->setBuddy(cbZFormularza);
  source->addWidget(sourceLabel);
  source->addWidget(cbZFormularza, 1);
  layout->addLayout(source);

  auto* filters = new QHBoxLayout;
  BitBtn3 = new QPushButton(u"&Zaznacz wszystkie"_s, this);
  cNotEmpty = new QCheckBox(u"Pokaż tylko wypełnione"_s, this);
  cDaneStale = new QCheckBox(u"Tylko \"dane stałe\""_s, this);
  filters->addWidget(BitBtn3);
  filters->addWidget(cNotEmpty);
  filters->addWidget(cDaneStale);
  filters->addStretch();
  layout->addLayout(filters);

  lb_dane = new QListWidget(this);
  lb_dane->setSelectionMode(QAbstractItemView::ExtendedSelection);
  layout->addWidget(lb_dane, 1);

  auto* target = new QGridLayout;
  auto* targetLabel = new QLabel(u"Do formularza:"_s, this);
  cbDoFormularza = new QComboBox(this);
  targetLabel->setBuddy(cbDoFormularza);
  cIgnorujNumert = new QCheckBox(u"Ignoruj numery pól"_s, this);
  lOdPola = new QLabel(u"Wklej od pola:"_s, this);
  cbOdPola = new QComboBox(this);
  cbOdPola->setMaxVisibleItems(20);
  lOdPola->setBuddy(cbOdPola);
  cZastepuj = new QCheckBox(u"Zastąp niepuste"_s, this);
  target->addWidget(targetLabel, 0, 0);
  target->addWidget(cbDoFormularza, 0, 1);
  target->addWidget(cIgnorujNumert, 1, 1);
  target->addWidget(lOdPola, 2, 0);
  target->addWidget(cbOdPola, 2, 1);
  target->addWidget(cZastepuj, 3, 1);
  target->setColumnStretch(1, 1);
  layout->addLayout(target);
  // A list of documents is not measured entry by entry when first shown.
  for (QComboBox* documents : {cbZFormularza, cbDoFormularza}) {
    documents->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    documents->setMinimumContentsLength(kDocumentCaptionLength);
    static_cast<QListView&>(*documents->view()).setUniformItemSizes(true);
  }

  auto* buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(u"Importuj"_s, this);
  BitBtn2 = new QPushButton(u"Anuluj"_s, this);
  BitBtn1->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);

  // The two arrays run in parallel: a widget added to one needs its name at the same place in the
  // other.
  const QString names[] = {u"cbZFormularza"_s,  u"BitBtn3"_s,  u"cNotEmpty"_s,
                           u"cDaneStale"_s,     u"lb_dane"_s,  u"cbDoFormularza"_s,
                           u"cIgnorujNumert"_s, u"cbOdPola"_s, u"cZastepuj"_s,
                           u"BitBtn1"_s,        u"BitBtn2"_s};
  QWidget* widgets[] = {cbZFormularza,  BitBtn3,  cNotEmpty, cDaneStale, lb_dane, cbDoFormularza,
                        cIgnorujNumert, cbOdPola, cZastepuj, BitBtn1,    BitBtn2};
  for (size_t i = 0; i < std::size(widgets); ++i)
    widgets[i]->setObjectName(names[i]);

  core::GuardedConnect(BitBtn3, &QPushButton::clicked, lb_dane, &QListWidget::selectAll);
  // The activated signal comes from the user's choice alone, so the setCurrentIndex calls in
  // UpdateControls do not start this timer.
  core::GuardedConnect(cbZFormularza, &QComboBox::activated, this,
                       [this] { TimerWypelnijListeDanych.start(); });
  core::GuardedConnect(cNotEmpty, &QCheckBox::toggled, this,
                       [this] { TimerWypelnijListeDanych.start(); });
  core::GuardedConnect(cDaneStale, &QCheckBox::toggled, this,
                       [this] { TimerWypelnijListeDanych.start(); });
  core::GuardedConnect(cbDoFormularza, &QComboBox::activated, this, [this] { TargetChosen(); });
  core::GuardedConnect(cIgnorujNumert, &QCheckBox::toggled, this, [this] {
    // UpdateControls runs at once and sets whether cbOdPola is enabled, before the timer's
    // WypelnijCbOdPola reads that state.
    TimerWypelnijCbOdPola.start();
    UpdateControls();
  });
  core::GuardedConnect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  core::GuardedConnect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Tens of thousands of documents go in with one insertion, not one each.
void TImportClipboardForm::FillCombo(QComboBox& combo, const std::vector<TListRow>& entries) {
  QList<QStandardItem*> items;
  items.reserve(static_cast<qsizetype>(entries.size()));
  for (const TListRow& entry : entries) {
    auto* item = new QStandardItem(entry.Text);
    item->setData(entry.Index, kIndexRole);
    items.append(item);
  }
  // The cast relies on the model a QComboBox makes for itself, a QStandardItemModel. The new rows
  // go after the present ones, so "Nowy" stays first, and the model takes ownership of the items.
  auto& model = static_cast<QStandardItemModel&>(*combo.model());
  model.invisibleRootItem()->insertRows(model.rowCount(), items);
}

void TImportClipboardForm::SetDataDok(const QString& ADataDok) {
  FDataDok = ADataDok;
  try {
    core::TLateProgress progress(parentWidget(), u"Wczytywanie danych ze schowka..."_s);
    FDocs = ReadClipboardDocuments(
        QApplication::clipboard()->text(), ADataDok,
        [&progress](qsizetype read, qsizetype size) { progress.Step(read, size); });
  } catch (...) {
    // What was read stays; a damaged clipboard offers the open documents.
  }
  cbZFormularza->clear();
  FillCombo(*cbZFormularza,
            DocumentEntries(FDocs.sectionsIn, FDocs.ZeSchowkaList, FDocs.JestTakzeWSchowku));
  // Filling an empty combo box selects its first entry; this undoes it, so that UpdateControls
  // sees that nothing is chosen yet.
  cbZFormularza->setCurrentIndex(-1);
  WypelnijListeDanych();
  cbDoFormularza->clear();
  // Entry 0 is "Nowy" with index -1, so TargetSection treats it as no open document;
  // UpdateControls counts on it being first.
  cbDoFormularza->addItem(u"Nowy"_s, -1);
  FillCombo(*cbDoFormularza, DocumentEntries(FDocs.sectionsOut, {}, FDocs.JestTakzeWSchowku));
  cbDoFormularza->setCurrentIndex(-1);
  TimerWypelnijCbOdPola.start();
  UpdateControls();
}

// Only stored: UpdateControls looks for the document, at the latest when the window is shown, so
// this may be called before or after SetDataDok.
void TImportClipboardForm::SetEditingDokID(const QString& Value) {
  FEditingDokID = Value;
}

void TImportClipboardForm::SetEditingFieldSymbol(const QString& Value) {
  FEditingFieldSymbol = Value;
}

int TImportClipboardForm::SourceSection() const {
  return cbZFormularza->currentIndex() < 0 ? -1 : cbZFormularza->currentData().toInt();
}

int TImportClipboardForm::TargetSection() const {
  return cbDoFormularza->currentIndex() < 0 ? -1 : cbDoFormularza->currentData().toInt();
}

// Returning when the entry is already chosen is what ends the recursion: SelectSource fills the
// data list, WypelnijListeDanych then calls UpdateControls, and that may ask for the same entry
// again.
void TImportClipboardForm::SelectSource(int entry) {
  if (cbZFormularza->currentIndex() == entry)
    return;
  cbZFormularza->setCurrentIndex(entry);
  WypelnijListeDanych();
}

void TImportClipboardForm::TargetChosen() {
  const int section = TargetSection();
  // The choice becomes the edited document, since UpdateControls selects the document with this ID
  // again; otherwise it could put the former one back over the user's choice. "Nowy" clears the
  // ID.
  FEditingDokID = section < 0 ? QString() : CommaItem(FDocs.sectionsOut[section], u"ID"_s);
  TimerWypelnijCbOdPola.start();
}

void TImportClipboardForm::UpdateControls() {
  TimerUpdateControls.stop();
  cIgnorujNumert->setEnabled(!cDaneStale->isChecked());
  // Read only after the line above has set the enabled state. The enabled state of cbOdPola then
  // serves as the flag for pasting from a chosen field: WypelnijCbOdPola, ItemsOut and
  // BitBtn1Click test it.
  const bool fromField = cIgnorujNumert->isChecked() && cIgnorujNumert->isEnabled();
  cbOdPola->setEnabled(fromField);
  lOdPola->setEnabled(fromField);

  if (cbZFormularza->count() == 1) {
    SelectSource(0);
  } else if (FDocs.JestTakzeWSchowku.size() == 1 && cbZFormularza->currentIndex() < 0) {
    // Only while nothing is chosen: the user's own choice stays.
    for (int i = 0; i < cbZFormularza->count(); ++i)
      if (CommaItem(FDocs.sectionsIn[cbZFormularza->itemData(i).toInt()], u"ID"_s) ==
          FDocs.JestTakzeWSchowku[0]) {
        SelectSource(i);
        break;
      }
  }
  if (!FEditingDokID.isEmpty())
    for (int i = 1; i < cbDoFormularza->count(); ++i) {
      // The loop begins at 1 because the -1 stored for "Nowy" is no index into sectionsOut.
      const QString& section = FDocs.sectionsOut[cbDoFormularza->itemData(i).toInt()];
      const QString id = CommaItem(section, u"ID"_s);
      // The whole ID: "ID=1" also begins the section of document 12.
      if (id == FEditingDokID && !FDocs.JestTakzeWSchowku.contains(id)) {
        cbDoFormularza->setCurrentIndex(i);
        FEditingDokID = id;
        // Filled now and not by the timer, because the search for FEditingFieldSymbol below needs
        // the entries.
        WypelnijCbOdPola();
        break;
      }
    }
  if (cbDoFormularza->currentIndex() < 0)
    cbDoFormularza->setCurrentIndex(0);
  // Of two sources, take the one that is not the target itself: with sources A and B, target A
  // gives entry 1 and target B gives entry 0.
  if (cbZFormularza->currentIndex() < 0 && TargetIsOpenDocument() && cbZFormularza->count() == 2) {
    const QString& own = FDocs.sectionsOut[TargetSection()];
    SelectSource(FDocs.sectionsIn[cbZFormularza->itemData(0).toInt()] == own ? 1 : 0);
  }
  if (!FEditingFieldSymbol.isEmpty())
    for (int i = 0; i < cbOdPola->count(); ++i) {
      const QString& line = FListaOut.value(cbOdPola->itemData(i).toInt());
      // The whole part before the first "=" is compared, so the symbol P_1 does not match the line
      // "P_10=5".
      if (line.section(u'=', 0, 0) == FEditingFieldSymbol) {
        cbOdPola->setCurrentIndex(i);
        break;
      }
    }
}

void TImportClipboardForm::WypelnijListeDanych() {
  TimerWypelnijListeDanych.stop();
  const int source = SourceSection();
  if (source < 0)
    return;
  const QString name = FDocs.sectionsIn[source];
  FLista = FDocs.Ini.SectionLines(name);
  FListaSekcjiDanych = FDocs.Ini.SectionLines(u"SECTIONS_"_s + name);
  lb_dane->clear();
  const std::vector<TListRow> rows = FieldRows(
      FLista, FListaSekcjiDanych, {false, cDaneStale->isChecked(), cNotEmpty->isChecked()});
  QStringList texts;
  for (const TListRow& row : rows)
    texts << row.Text;
  // All rows at once: added one by one, each would take longer the longer the list.
  lb_dane->addItems(texts);
  // The list was cleared first, so item i belongs to rows[i]. The index lets SelectedData find the
  // line in FLista even when the check boxes have left some lines out.
  for (int i = 0; i < lb_dane->count(); ++i)
    lb_dane->item(i)->setData(kIndexRole, rows[static_cast<size_t>(i)].Index);
  UpdateControls();
}

void TImportClipboardForm::WypelnijCbOdPola() {
  TimerWypelnijCbOdPola.stop();
  cbOdPola->clear();
  // The entries are already cleared, so a combo box that is disabled or has no open document as
  // target stays empty.
  if (!cbOdPola->isEnabled() || cDaneStale->isChecked() || !TargetIsOpenDocument())
    return;
  FListaOut = FDocs.Open.SectionLines(FDocs.sectionsOut[TargetSection()]);
  FillCombo(*cbOdPola, FieldRows(FListaOut, {}, {true, false, false}));
  cbOdPola->setCurrentIndex(-1);
}

bool TImportClipboardForm::AnyDataSelected() const {
  return !lb_dane->selectedItems().isEmpty();
}

QString TImportClipboardForm::SelectedData() const {
  const int source = SourceSection();
  QStringList lines{u'[' + (source < 0 ? QString() : FDocs.sectionsIn[source]) + u']'};
  // Walks the rows instead of selectedItems, whose order Qt does not promise, so the lines keep
  // the order of the list. A row with a negative index stands for no line of FLista and is left
  // out.
  for (int row = 0; row < lb_dane->count(); ++row) {
    const QListWidgetItem* item = lb_dane->item(row);
    const int index = item->data(kIndexRole).toInt();
    if (item->isSelected() && index >= 0)
      lines << FLista.value(index);
  }
  return lines.join(u"\r\n"_s);
}

QString TImportClipboardForm::ItemsOut() const {
  if (cDaneStale->isChecked())
    return FListaOut.join(u"\r\n"_s);
  if (!cbOdPola->isEnabled() || cbOdPola->currentIndex() < 0)
    return {};
  // From the chosen field to the end of the list: with "A=1", "B=2" and "C=3" listed and B chosen,
  // the result is "B,C".
  QStringList symbols;
  for (int i = cbOdPola->currentIndex(); i < cbOdPola->count(); ++i)
    symbols << FListaOut.value(cbOdPola->itemData(i).toInt()).section(u'=', 0, 0);
  return symbols.join(u',');
}

QString TImportClipboardForm::ListaSekcjiIn() const {
  const int source = SourceSection();
  const QString name = source < 0 ? QString() : FDocs.sectionsIn[source];
  return (QStringList{u"[SECTIONS_"_s + name + u']'} + FListaSekcjiDanych).join(u"\r\n"_s);
}

void TImportClipboardForm::Refuse(const QString& Text, QWidget* Focus) {
  core::MessageBoxByIcon(Text, platform::MB_OK | platform::MB_ICONWARNING);
  Focus->setFocus();
}

// Stops at the first thing missing and leaves the window open. A source is needed in every case.
// With data selected a target is needed too, and a starting field when cbOdPola is in use. Without
// selected data an open document as target is refused, and "Nowy" goes on only after a Yes to
// creating an empty form.
void TImportClipboardForm::BitBtn1Click() {
  const bool selected = AnyDataSelected();
  if (SourceSection() < 0)
    return Refuse(u"Nie wybrano \"Z formularza\"."_s, cbZFormularza);
  if (selected && cbDoFormularza->currentIndex() < 0)
    return Refuse(u"Nie wybrano \"Do formularza\"."_s, cbDoFormularza);
  if (selected && cIgnorujNumert->isChecked() && cbOdPola->isEnabled() &&
      cbOdPola->currentIndex() < 0)
    return Refuse(u"Nie wybrano \"Wklej od pola\"."_s, cbOdPola);
  if (!selected && TargetIsOpenDocument())
    return Refuse(u"Nie zaznaczono danych."_s, lb_dane);
  if (!selected &&
      core::MessageBoxByIcon(u"Nie zaznaczono danych.\n\nCzy utworzyć pusty formularz?"_s,
                             platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
    return;
  accept();
}

void TImportClipboardForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Applies an edited document or field that was set after SetDataDok had already updated the
  // controls.
  UpdateControls();
}

}  // namespace blankor::dialogs
