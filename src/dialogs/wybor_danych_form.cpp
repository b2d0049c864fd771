/*
 * Lets the user tick stored documents to open, reuse as new ones or delete, narrowed by context,
 * search text, period and form. UpdateDatasListBox fetches and filters the names for the main
 * list, while UpdateAllChecked fills the lower list of ticked ones. Both read FSelectedDataID, so
 * ticks survive a change of filter. Period and form changes start EditFindTimer, which rebuilds
 * the main list once they settle. OKClick checks permissions and reports through OnUserAction. A
 * forms chooser belonging to the owner may be embedded from showEvent until the dialog is done.
 */
#include "dialogs/wybor_danych_form.h"

#include <algorithm>

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/app/events_manager.h"
#include "core/app/guarded_connect.h"
#include "core/app/message_boxes.h"
#include "core/ui/elided_label.h"
#include "dialogs/chooser_controls.h"
#include "dialogs/context_bar.h"
#include "dialogs/dialog_services.h"
#include "dialogs/wybor_formularzy_form.h"
#include "dialogs/wybor_kontekstu_form.h"
#include "platform/message_box.h"
#include "shell/kart_manager_events.h"
#include "shell/login_manager.h"

namespace blankor::dialogs {

using namespace Qt::StringLiterals;

namespace {

// Item data holding a position in the names the list was built from: FDataNames for DatasListBox,
// FAllDataNames for lbAllChecked. A position from one list means nothing in the other, so they are
// matched by document ID.
constexpr int kLineRole = Qt::UserRole + 1;
// The last year offered in cb_lata, which counts down to it from the current one.
constexpr int kFirstYear = 1994;

// Wording of one open mode: its menu entry, the label of both OK buttons and the end of the window
// title.
struct TOpenModeTexts {
  QString item;
  QString button;
  QString caption;
};

// The mode's value is the index, so the rows must stand in the order of the TOpenMode enumerators,
// with om_Delete last.
const TOpenModeTexts& TextsOf(TWyborDanychForm::TOpenMode mode) {
  static const TOpenModeTexts texts[] = {
      {u"Otwórz"_s, u"Otwórz"_s, u"Wybór danych do otwarcia"_s},
      {u"Otwórz jako nowy - użyj dane"_s, u"Otwórz jako nowe"_s,
       u"Wybór danych do otwarcia dla nowych formularzy"_s},
      {u"Otwórz jako nowy - użyj tylko \"dane stałe\""_s, u"Otwórz jako nowe"_s,
       u"Wybór danych do otwarcia dla nowych formularzy"_s},
      {u"Otwórz jako nowy - pusty"_s, u"Nowe - puste"_s, u"Wybór formularzy do otwarcia"_s},
      {u"Usuń zaznaczone"_s, u"Usuń"_s, u"Wybór danych do usunięcia"_s},
  };
  return texts[static_cast<int>(mode)];
}

// Opens the menu under the button's lower left corner. The menu is only borrowed, which lets the
// search row and the bottom panel share PopupMenu1.
QToolButton* MenuButton(QWidget* parent, QMenu* menu) {
  auto* button = new QToolButton(parent);
  button->setArrowType(Qt::DownArrow);
  core::GuardedConnect(button, &QToolButton::clicked, button, [button, menu] {
    menu->popup(button->mapToGlobal(button->rect().bottomLeft()));
  });
  return button;
}

// The ending carries its own leading space, as nothing is put between it and the login caption.
QString UserDenied(const QString& context, const QString& ending) {
  return u"Zalogowany użytkownik "_s + MakeLoginCaption(context) + ending;
}

}  // namespace

TWyborDanychForm::TWyborDanychForm(IntfPtr<store::IPelvor_DBManager> dbManager, QWidget* owner)
    : QDialog(owner), FDBManager(std::move(dbManager)) {
  setWindowTitle(u"Wybór danych"_s);
  setSizeGripEnabled(true);
  resize(800, 640);
  // Has to exist before BuildSearchRow and BuildBottom run, since both hand it to their arrow
  // buttons.
  PopupMenu1 = new QMenu(this);
  auto* modes = new QActionGroup(PopupMenu1);
  // Items are appended in the order of the mode values, so OpenModeItems can be indexed by mode.
  // SetMode and UpdateControls rely on this.
  for (int mode = 0; mode <= static_cast<int>(TOpenMode::om_Delete); ++mode) {
    QAction* item = PopupMenu1->addAction(TextsOf(static_cast<TOpenMode>(mode)).item);
    item->setCheckable(true);
    modes->addAction(item);
    core::GuardedConnect(item, &QAction::triggered, this,
                         [this, mode] { SetOpenMode(static_cast<TOpenMode>(mode)); });
    OpenModeItems.push_back(item);
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* splitter = new QSplitter(Qt::Vertical, this);
  // An empty holder above the lists; showEvent places the forms chooser in it, or hides it when
  // there is none.
  TopLayaut = new QWidget(splitter);
  auto* top = new QVBoxLayout(TopLayaut);
  top->setContentsMargins(0, 0, 0, 0);
  auto* middle = new QWidget(splitter);
  auto* column = new QVBoxLayout(middle);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(BuildContextRow());
  column->addWidget(BuildSearchRow());
  column->addWidget(BuildPeriodRow());
  l_Node = new core::TElidedLabel(middle);
  QFont bold = l_Node->font();
  bold.setBold(true);
  l_Node->setFont(bold);
  column->addWidget(l_Node);
  auto* lists = new QSplitter(Qt::Vertical, middle);
  DatasListBox = new QListWidget(lists);
  constexpr int kListRows = 15;
  ShowAtLeastRows(*DatasListBox, kListRows);
  lists->addWidget(DatasListBox);
  lists->addWidget(BuildBottom());
  lists->setStretchFactor(0, 3);
  lists->setStretchFactor(1, 1);
  column->addWidget(lists, 1);
  splitter->addWidget(TopLayaut);
  splitter->addWidget(middle);
  splitter->setStretchFactor(1, 1);
  layout->addWidget(splitter);

  // Every start begins the 250 ms anew, so a burst of changes ends in one rebuild of the list
  // instead of one for each.
  EditFindTimer.setInterval(250);
  EditFindTimer.setSingleShot(true);
  core::GuardedConnect(&EditFindTimer, &QTimer::timeout, this, [this] { UpdateDatasListBox(); });
  // The signal also comes when the code itself changes a tick, which is why
  // DatasListBoxCheckChanged looks at FListBoxChangeCheckLock first.
  core::GuardedConnect(DatasListBox, &QListWidget::itemChanged, this,
                       [this](QListWidgetItem* item) { DatasListBoxCheckChanged(item); });
  core::GuardedConnect(DatasListBox, &QListWidget::itemClicked, this, [this] { UpdateControls(); });
  core::GuardedConnect(DatasListBox, &QListWidget::currentItemChanged, this,
                       [this] { UpdateControls(); });
  core::GuardedConnect(DatasListBox, &QListWidget::itemDoubleClicked, this,
                       [this] { DatasListBoxDblClick(); });

  // Registered once the widgets exist, because both handlers lead to UpdateControls, which touches
  // most of the rows built above.
  GetManagerLogowania().AddEvent(core::MakeNotifyEvent<&TWyborDanychForm::LoginChanged>(this));
  GetKartManagerEvents().AddEvent(
      core::MakeNotifyEvent<&TWyborDanychForm::KartManagerEventsNotify>(this));
  SetDataArea(QString());
  UpdateControls();
}

// The chooser is handed back while this object is still whole. Both subscriptions carry a pointer
// to the dialog, so they must end with it or a later notification would call into a destroyed
// object.
TWyborDanychForm::~TWyborDanychForm() {
  DetachFormsChooser();
  GetManagerLogowania().RemoveEvent(core::MakeNotifyEvent<&TWyborDanychForm::LoginChanged>(this));
  GetKartManagerEvents().RemoveEvent(
      core::MakeNotifyEvent<&TWyborDanychForm::KartManagerEventsNotify>(this));
}

QWidget* TWyborDanychForm::BuildContextRow() {
  p_Mid = new QWidget(this);
  auto* row = new QHBoxLayout(p_Mid);
  row->setContentsMargins(6, 2, 6, 2);
  ContextBar = new TContextBar(p_Mid);
  ContextBar->OnChoose = [this] { KontekstClick(); };
  // Clearing goes through ContextChanged, because the names already fetched belong to the previous
  // context.
  ContextBar->OnClear = [this] {
    SetDataArea(QString());
    ContextChanged();
  };
  ContextBar->OnInfo = [this] { ContextBar->ShowInfo(DataArea()); };
  ContextBar->OnQuick = [this] {
    if (ContextBar->AskForCardFileParams())
      UpdateControls();
  };
  ButtonNew = new QPushButton(u"Wybór &nowego"_s, p_Mid);
  core::GuardedConnect(ButtonNew, &QPushButton::clicked, this, [this] {
    if (OnUserAction)
      OnUserAction(this, TUserAction::ua_OpenListForms);
  });
  Panel1 = new QWidget(p_Mid);
  auto* downloads = new QHBoxLayout(Panel1);
  downloads->setContentsMargins(0, 0, 0, 0);
  downloads->addWidget(new QLabel(u"Pobieraj z sieci:"_s, Panel1));
  c_DownloadMissing = new QCheckBox(u"brakujące"_s, Panel1);
  c_DownloadCurrent = new QCheckBox(u"nowsze"_s, Panel1);
  downloads->addWidget(c_DownloadMissing);
  downloads->addWidget(c_DownloadCurrent);
  // The panel is hidden, yet its boxes still hold the download settings: OKClick copies the forms
  // chooser's values into them, and the accessors read them back.
  Panel1->setVisible(false);
  b_Actual = new QPushButton(u"Aktualizuj"_s, p_Mid);
  b_Actual->setVisible(false);
  // Closes the dialog as rejected but leaves FUpdateFormListNow raised, which tells this exit from
  // a plain cancel until the next showEvent lowers it.
  core::GuardedConnect(b_Actual, &QPushButton::clicked, this, [this] {
    FUpdateFormListNow = true;
    reject();
  });
  row->addWidget(ContextBar, 1);
  row->addWidget(ButtonNew);
  row->addWidget(Panel1);
  row->addWidget(b_Actual);
  return p_Mid;
}

QWidget* TWyborDanychForm::BuildSearchRow() {
  auto* panel = new QWidget(this);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(6, 2, 6, 2);
  auto* label = new QLabel(u"S&zukaj"_s, panel);
  EditFind = new QLineEdit(panel);
  label->setBuddy(EditFind);
  SpeedButton1 = ClearButton(panel, u"czyści pole szukania"_s);
  OKButton = new QPushButton(u"Otwórz"_s, panel);
  SpeedButton3 = MenuButton(panel, PopupMenu1);
  CancelButton = new QPushButton(u"Anuluj"_s, panel);
  row->addWidget(label);
  row->addWidget(EditFind, 1);
  row->addWidget(SpeedButton1);
  row->addWidget(OKButton);
  row->addWidget(SpeedButton3);
  row->addWidget(CancelButton);
  core::GuardedConnect(EditFind, &QLineEdit::textChanged, this, [this] { EditFindChange(); });
  core::GuardedConnect(SpeedButton1, &QToolButton::clicked, EditFind, &QLineEdit::clear);
  // True says the press came from the main button, which may add the highlighted row to the
  // selection. OKButton2 passes false and works with the ticked documents alone.
  core::GuardedConnect(OKButton, &QPushButton::clicked, this, [this] { OKClick(true); });
  core::GuardedConnect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // Key presses and focus changes of the search field pass through eventFilter before the field
  // handles them.
  EditFind->installEventFilter(this);
  return panel;
}

// Listens to clicked, not toggled, so that CheckPeriodBox can set the boxes from code without
// coming back here. It parents the box to p_Bottom, which therefore has to be created first.
QCheckBox* TWyborDanychForm::PeriodBox(const QString& caption) {
  auto* box = new QCheckBox(caption, p_Bottom);
  core::GuardedConnect(box, &QCheckBox::clicked, this, [this, box] { PeriodBoxClicked(box); });
  return box;
}

QWidget* TWyborDanychForm::BuildPeriodRow() {
  p_Bottom = new QWidget(this);
  auto* row = new QHBoxLayout(p_Bottom);
  row->setContentsMargins(6, 2, 6, 2);
  row->addWidget(new QLabel(u"Pokaż z"_s, p_Bottom));
  c_rok = PeriodBox(u"roku"_s);
  cb_lata = new QComboBox(p_Bottom);
  // Period recognises these two entries by their indexes 0 and 1. The years follow from index 2,
  // starting with the current one, so an entry inserted ahead of them would have to be reflected
  // there.
  cb_lata->addItems({u"ostatni rok"_s, u"wszystkie lata"_s});
  for (int year = QDate::currentDate().year(); year >= kFirstYear; --year)
    cb_lata->addItem(QString::number(year));
  // No year is chosen at first; CheckPeriodBox selects entry 0 when the year box is ticked without
  // one.
  cb_lata->setCurrentIndex(-1);
  c_mies = PeriodBox(u"miesiąca"_s);
  c_tydzien = PeriodBox(u"tygodnia"_s);
  c_dzisiaj = PeriodBox(u"2 dni"_s);
  c_Ostatnio = PeriodBox(u"Ostatnio otwierane"_s);
  c_Ostatnio->setVisible(false);
  rb_datautworzenia = new QRadioButton(u"utworzenia"_s, p_Bottom);
  rb_datautworzenia->setChecked(true);
  rb_datamodyfikacji = new QRadioButton(u"modyfikacji"_s, p_Bottom);
  row->addWidget(c_rok);
  row->addWidget(cb_lata);
  row->addWidget(c_mies);
  row->addWidget(c_tydzien);
  row->addWidget(c_dzisiaj);
  row->addWidget(c_Ostatnio);
  row->addStretch(1);
  row->addWidget(new QLabel(u"wg daty:"_s, p_Bottom));
  row->addWidget(rb_datautworzenia);
  row->addWidget(rb_datamodyfikacji);
  // The activated signal comes from the user's choice only. Picking a year implies the year box,
  // and false leaves the focus in the combo box so that the user can go on choosing.
  core::GuardedConnect(cb_lata, &QComboBox::activated, this, [this] {
    if (!c_rok->isChecked())
      CheckPeriodBox(c_rok);
    PeriodChanged(false);
  });
  for (QRadioButton* kind : {rb_datautworzenia, rb_datamodyfikacji})
    core::GuardedConnect(kind, &QRadioButton::clicked, this, [this] { PeriodChanged(true); });
  return p_Bottom;
}

QWidget* TWyborDanychForm::BuildBottom() {
  pBottom = new QWidget(this);
  auto* row = new QHBoxLayout(pBottom);
  // The same margins as the search row above: its buttons stand clear of
  // the window's edge.
  row->setContentsMargins(6, 0, 6, 0);
  lbAllChecked = new QListWidget(pBottom);
  OKButton2 = new QPushButton(u"Otwórz"_s, pBottom);
  SpeedButton2 = MenuButton(pBottom, PopupMenu1);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(OKButton2);
  buttons->addWidget(SpeedButton2);
  buttons->addStretch(1);
  row->addWidget(lbAllChecked, 1);
  row->addLayout(buttons);
  // Hidden until UpdateAllChecked finds at least one ticked document to list.
  pBottom->setVisible(false);
  core::GuardedConnect(OKButton2, &QPushButton::clicked, this, [this] { OKClick(false); });
  core::GuardedConnect(lbAllChecked, &QListWidget::itemChanged, this,
                       [this](QListWidgetItem* item) { AllCheckedChanged(item); });
  return pBottom;
}

// The period boxes act as one choice.
void TWyborDanychForm::CheckPeriodBox(QCheckBox* box) {
  // Ticks the given box in bold and clears the other four, with signals blocked so that the change
  // is not reported as a click or toggle.
  for (QCheckBox* other : {c_rok, c_mies, c_tydzien, c_dzisiaj, c_Ostatnio}) {
    const QSignalBlocker quiet(other);
    other->setChecked(other == box);
    QFont font = other->font();
    font.setBold(other == box);
    other->setFont(font);
  }
  // Remembered for the next showEvent, which ticks the same box again.
  Last_Checkbox = box;
  if (box == c_rok && cb_lata->currentIndex() < 0)
    cb_lata->setCurrentIndex(0);
}

// A ticked box may be clicked off again, leaving none ticked, for which Period passes
// TDocsPeriodBox::None. The other boxes are clear already, so only this one's bold font has to go.
void TWyborDanychForm::PeriodBoxClicked(QCheckBox* box) {
  if (box->isChecked()) {
    CheckPeriodBox(box);
  } else {
    QFont font = box->font();
    font.setBold(false);
    box->setFont(font);
  }
  PeriodChanged(true);
}

// The cached names were fetched for the old period or date kind and cannot be filtered into the
// new one, so they are dropped and fetched again when the timer runs out.
void TWyborDanychForm::PeriodChanged(bool focusSearch) {
  DropAllDataNames();
  EditFindTimer.start();
  if (focusSearch)
    EditFind->setFocus();
}

// Turns the ticked box and the year choice into a date range. In wdm_fromFile the boxes play no
// part. The box for recently opened documents sets no range either: UpdateDatasListBox applies it
// through the history list.
TDocsPeriod TWyborDanychForm::Period() const {
  if (FMode == TWyborDanychMode::wdm_fromFile)
    return FileDocsPeriod();
  TDocsPeriodBox box = TDocsPeriodBox::None;
  if (c_rok->isChecked())
    box = TDocsPeriodBox::Year;
  else if (c_mies->isChecked())
    box = TDocsPeriodBox::Month;
  else if (c_tydzien->isChecked())
    box = TDocsPeriodBox::Week;
  else if (c_dzisiaj->isChecked())
    box = TDocsPeriodBox::TwoDays;
  TDocsYearChoice year;
  switch (cb_lata->currentIndex()) {
    // With nothing chosen the year keeps its default state.
    case -1:
      break;
    case 0:
      year.kind = TDocsYearChoice::Kind::LastYear;
      break;
    case 1:
      year.kind = TDocsYearChoice::Kind::AllYears;
      break;
    default: {
      bool number = false;
      year.kind = TDocsYearChoice::Kind::Year;
      // From index 2 on, the entry's text is itself the year. Should it not parse, the current
      // year is taken.
      year.year = cb_lata->currentText().toInt(&number);
      if (!number)
        year.year = QDate::currentDate().year();
    }
  }
  return DocsPeriod(box, year, QDateTime::currentDateTime());
}

// 1 selects by date of creation, 2 by date of modification. The value goes both to the store query
// and to the title line.
uint8_t TWyborDanychForm::DateKind() const {
  return rb_datautworzenia->isChecked() ? 1 : 2;
}

// Returns null when there is no database manager, and both list builders test for that. Outside
// wdm_normal the context is left out of account and the index for "*" is used.
IntfPtr<store::IPelvor_DataFileIndex> TWyborDanychForm::StoreIndex() const {
  if (!FDBManager)
    return nullptr;
  // The store is always asked for the default (empty) user.
  return FDBManager->GetDataFileIndex(QString(),
                                      FMode == TWyborDanychMode::wdm_normal ? DataArea() : u"*"_s);
}

// Names for every form in the current period, fetched on first need and shared by both lists.
// Whatever changes the period, the date kind or the context has to call DropAllDataNames, or old
// names would be served. Dropping the cache is harmless to FDataNames, which holds its own
// reference to the lines its rows point into.
std::shared_ptr<const TDocLines> TWyborDanychForm::AllDataNames(
    store::IPelvor_DataFileIndex& index) {
  if (!FAllDataNames) {
    const TDocsPeriod period = Period();
    FAllDataNames = std::make_shared<TDocLines>(
        index.GetDocsNames({}, period.start, period.end, DateKind(), true).get());
  }
  return FAllDataNames;
}

void TWyborDanychForm::SetDatasList(const TDatasList& value) {
  DatasListBox->clear();
  FSelectedDataID.Clear();
  FExtDatasList = value;
  DropAllDataNames();
  // An empty object instead of a null pointer, so that later lookups have something to read from.
  FDataNames = std::make_shared<TDocLines>();
  // Each document given by the owner starts out selected; the Checked value it came with is not
  // consulted.
  for (const TRDatasList& entry : FExtDatasList)
    FSelectedDataID.Add(entry.DocID);
  // A hidden dialog skips the work: the list was emptied above, and showEvent fills it when it
  // finds no rows.
  if (isVisible()) {
    UpdateDatasListBox();
    UpdateAllChecked();
  }
}

// Gives the owner's own entries back first, in their order, with Checked brought up to date, then
// the documents the user added, from the last to the first. With A and B given and A, C, D
// selected in that order, the result is A ticked, B not ticked, D, C.
TDatasList TWyborDanychForm::DatasList() const {
  TDatasList list = FExtDatasList;
  for (TRDatasList& entry : list)
    entry.Checked = FSelectedDataID.Contains(entry.DocID);
  for (int i = FSelectedDataID.Count() - 1; i >= 0; --i) {
    const QString& id = FSelectedDataID.ID(i);
    const bool given = std::any_of(FExtDatasList.begin(), FExtDatasList.end(),
                                   [&id](const TRDatasList& e) { return e.DocID == id; });
    if (!given)
      list.push_back({id, true});
  }
  return list;
}

void TWyborDanychForm::SetOpenMode(TOpenMode value) {
  FOpenMode = value;
  UpdateControls();
}

void TWyborDanychForm::SetMode(TWyborDanychMode value) {
  FMode = value;
  const bool normal = FMode == TWyborDanychMode::wdm_normal;
  // Deleting is offered only in wdm_normal.
  OpenModeItems[static_cast<std::size_t>(TOpenMode::om_Delete)]->setEnabled(normal);
  c_Ostatnio->setEnabled(normal);
  UpdateControls();
}

// The context as the current user may see it: empty without a card manager or without permission.
// FDataArea itself is kept, so the context comes back once the permission does. Code that acts on
// the context should ask here and not read the field.
QString TWyborDanychForm::DataArea() const {
  if (!GetKartManager() ||
      GetUserPermission(FDataArea) <= TKartotekaUserPermission::kup_noPermission)
    return {};
  return FDataArea;
}

void TWyborDanychForm::SetDataArea(const QString& value) {
  FDataArea = FirstContextOf(value);
  // The caption for all contexts is left to UpdateControls, which calls ShowAllContexts.
  if (DataArea() == u"*"_s)
    return;
  ContextBar->ShowCaptionFor(FDataArea, value);
}

bool TWyborDanychForm::DownloadMissignForm() const {
  return c_DownloadMissing->isChecked();
}
void TWyborDanychForm::SetDownloadMissignForm(bool value) {
  c_DownloadMissing->setChecked(value);
}
bool TWyborDanychForm::DownloadCurrentForm() const {
  return c_DownloadCurrent->isChecked();
}
void TWyborDanychForm::SetDownloadCurrentForm(bool value) {
  c_DownloadCurrent->setChecked(value);
}

// Rebuilds the list at once instead of waiting for the timer; the cache has to go first, as its
// names belong to the old context.
void TWyborDanychForm::ContextChanged() {
  DropAllDataNames();
  UpdateDatasListBox();
  UpdateControls();
  EditFind->setFocus();
}

void TWyborDanychForm::KontekstClick() {
  if (UpdateContextsList(false) == nullptr)
    return;
  QString chosen = DataArea();
  // Choosing the same context again changes nothing, which spares a new query to the store.
  if (ChooseContext(this, chosen, true) && chosen != DataArea()) {
    SetDataArea(chosen);
    ContextChanged();
  }
}

void TWyborDanychForm::KartManagerEventsNotify(void* sender) {
  // The pointer is turned back into the base class first and only then into the derived one. A
  // direct cast from void* would skip any address adjustment between the two.
  auto& events = *static_cast<shell::TKartManagerEventsImpl*>(
      static_cast<core::TKemoLIBEventsManager*>(sender));
  const bool changed = events.Holds(TKartManagerEventID::eid_RecordChange);
  const bool deleted = events.Holds(TKartManagerEventID::eid_Delete);
  const QString context = DataArea();
  // After a deletion the current context is looked up again, and if it is gone the dialog falls
  // back to none. An empty context and "*" do not name a single record, so there is nothing to
  // look up.
  if (deleted && !context.isEmpty() && context != u"*"_s) {
    const IntfPtr<IKarotekaPodmiotowQuickAccess_Intf> access = GetQuickAccess();
    if (!access || access->Locate(reinterpret_cast<const char16_t*>(context.utf16())) == 0) {
      SetDataArea(QString());
      ContextChanged();
      // ContextChanged has already refreshed the controls, so the step for changed records is not
      // needed.
      return;
    }
  }
  if (changed)
    UpdateControls();
}

// Permissions depend on who is logged in and enter through DataArea, so the title and the context
// bar have to be worked out anew.
void TWyborDanychForm::LoginChanged(void*) {
  UpdateControls();
}

// Derives the state of buttons, title and context bar from the fields, and can be called after any
// change to them. Ticking the menu item does not emit triggered, so this does not lead back into
// SetOpenMode.
void TWyborDanychForm::UpdateControls() {
  OpenModeItems[static_cast<std::size_t>(FOpenMode)]->setChecked(true);
  const TOpenModeTexts& texts = TextsOf(FOpenMode);
  OKButton->setText(texts.button);
  OKButton2->setText(texts.button);
  const QString context = DataArea();
  setWindowTitle(MakeLoginCaption(context) + texts.caption);
  // A highlighted row is enough, because OKClick can add it to the selection itself.
  OKButton->setEnabled(!FSelectedDataID.IsEmpty() || DatasListBox->currentItem() != nullptr);
  if (context == u"*"_s)
    ContextBar->ShowAllContexts();
  ContextBar->LayoutFor(context);
  const bool normal = FMode == TWyborDanychMode::wdm_normal;
  p_Mid->setVisible(normal);
  if (normal) {
    // Without a card manager there is no list to choose a context from, so the button is disabled
    // and the quick context panel appears in its place.
    const bool kartManager = static_cast<bool>(GetKartManager());
    ContextBar->b_Kontekst->setEnabled(kartManager);
    ContextBar->p_QKontekst->setVisible(!kartManager);
  }
  p_Bottom->setVisible(normal);
}

// FModal tells OKClick to close the dialog after reporting the choice; shown in any other way, it
// stays open. The OK button is the default one only for the duration of this call.
int TWyborDanychForm::ShowModal() {
  FModal = true;
  OKButton->setDefault(true);
  const int result = exec();
  FModal = false;
  OKButton->setDefault(false);
  return result;
}

void TWyborDanychForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Done before the list is filled, so that Period finds a box ticked. The first showing starts
  // with the year box, later ones with the box used last.
  CheckPeriodBox(Last_Checkbox != nullptr ? Last_Checkbox : c_rok);
  DropAllDataNames();
  FWyborFormularzyForm = nullptr;
  if (FMode == TWyborDanychMode::wdm_normal && OnGetWyborFormularzyForm)
    FWyborFormularzyForm = OnGetWyborFormularzyForm();
  if (FWyborFormularzyForm != nullptr) {
    // The owner's handler is kept aside while the dialog listens in its place; DetachFormsChooser
    // puts it back.
    FOldOnSelect = FWyborFormularzyForm->OnSelect;
    FWyborFormularzyForm->OnSelect = [this](TWyborFormularzyForm*) { EditFindTimer.start(); };
    FWyborFormularzyForm->OnNext = [this](TWyborFormularzyForm*) { NextFromFormsChooser(); };
    FWyborFormularzyForm->SetAsChild(TopLayaut, true);
  }
  TopLayaut->setVisible(FWyborFormularzyForm != nullptr);
  FUpdateFormListNow = false;
  LastSelectID.clear();
  EditFind->setFocus();
  EditFind->selectAll();
  if (DatasListBox->count() == 0) {
    UpdateDatasListBox();
    UpdateAllChecked();
  }
  UpdateControls();
}

// Works in two steps: with the focus inside the chooser, the highlighted form is ticked and the
// focus moves to the search field. From anywhere else the same command presses OK, if that is
// enabled.
void TWyborDanychForm::NextFromFormsChooser() {
  if (FWyborFormularzyForm->isAncestorOf(QApplication::focusWidget())) {
    FWyborFormularzyForm->CheckSelected(true);
    EditFind->setFocus();
  } else if (OKButton->isEnabled()) {
    OKButton->click();
  }
}

// Esc first empties the embedded chooser's search and current form.
void TWyborDanychForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && FWyborFormularzyForm != nullptr &&
      FWyborFormularzyForm->HasSearchOrCurrent()) {
    FWyborFormularzyForm->ClearFilterAndCurrent();
    EditFindTimer.start();
    // The key is used up here, so the dialog stays open. Once the chooser has nothing left to
    // empty, Esc reaches QDialog and closes it.
    return;
  }
  QDialog::keyPressEvent(event);
}

// The forms chooser is the owner's: it leaves with its own handlers back.
void TWyborDanychForm::DetachFormsChooser() {
  // Both done and the destructor call this, and the second call finds nothing left to do.
  if (FWyborFormularzyForm == nullptr)
    return;
  // Has to be read while the chooser is still at hand; the flag then outlasts the chooser's stay
  // in the dialog.
  if (FWyborFormularzyForm->UpdateFormListNow())
    FUpdateFormListNow = true;
  FWyborFormularzyForm->OnSelect = FOldOnSelect;
  FWyborFormularzyForm->OnNext = nullptr;
  FWyborFormularzyForm->SetAsChild(nullptr, false);
  FWyborFormularzyForm = nullptr;
}

void TWyborDanychForm::done(int result) {
  // Both accept and reject pass through here, so the chooser is handed back before the dialog
  // closes, whichever way it ends.
  DetachFormsChooser();
  QDialog::done(result);
  if (OnUserAction)
    OnUserAction(this, TUserAction::ua_CancelClick);
}

bool TWyborDanychForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == EditFind) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
      SetSearchFocusColour(*EditFind, EditFind->hasFocus());
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      // A true result means the key was meant for the list, and returning true keeps the search
      // field from acting on it as well.
      if (SearchFieldKey(*key, *DatasListBox, [this] { ToggleCurrentSelection(); }))
        return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TWyborDanychForm::EditFindChange() {
  SearchTextChanged(*EditFind, LastEditFindText, EditFindTimer);
}

// Looks the ID up in FDataNames through the position stored in the row; empty when no row is
// current.
QString TWyborDanychForm::GetSelectedDataID() const {
  const QListWidgetItem* item = DatasListBox->currentItem();
  return item != nullptr ? FDataNames->ID(item->data(kLineRole).toInt()) : QString();
}

// Rebuilds the main list from the store, the ticked forms, the period and the search text, then
// puts the highlight back on the same document if it is still shown. The lock keeps changes to
// items made meanwhile from being taken for the user's ticks.
void TWyborDanychForm::UpdateDatasListBox() {
  FListBoxChangeCheckLock = true;
  // Read before FDataNames is replaced, since the old rows hold positions in the old names.
  // Without a current row the earlier ID is kept, so a document hidden by one search is
  // highlighted again when a later one shows it.
  if (DatasListBox->currentItem() != nullptr)
    LastSelectID = GetSelectedDataID();
  DatasListBox->setUpdatesEnabled(false);
  DatasListBox->clear();
  QListWidgetItem* current = nullptr;
  if (const IntfPtr<store::IPelvor_DataFileIndex> index = StoreIndex()) {
    QStringList symbols;
    QStringList shortTitles;
    if (FWyborFormularzyForm != nullptr)
      for (const TRFormsList& entry : *FWyborFormularzyForm->FormsList())
        if (entry.Checked) {
          symbols << entry.FParam->GetSymbol();
          shortTitles << entry.FParam->GetShortTitle();
        }
    const TDocsPeriod period = Period();
    // Ticked forms need a query of their own, whose result is not cached. With none ticked, the
    // names for all forms are taken from the shared cache.
    if (!symbols.isEmpty())
      FDataNames = std::make_shared<TDocLines>(
          index->GetDocsNames(symbols, period.start, period.end, DateKind(), true).get());
    else
      FDataNames = AllDataNames(*index);
    const QString context = DataArea();
    l_Node->SetFullText(DocsTitleLine({EditFind->text(), shortTitles, period, DateKind(),
                                       ContextCaption(context), !context.isEmpty()}));
    // Stays null unless a user profile is present and the box for recently opened documents is
    // ticked.
    IntfPtr<store::IPelvor_HistoryList> recent;
    if (FUserProfile && c_Ostatnio->isChecked())
      recent = FUserProfile->GetHistoryOpenedData();
    for (const TDocsListItem& shown :
         FilterDocsList(*FDataNames, EditFind->text().trimmed(), recent.get(), FSelectedDataID)) {
      auto* item = new QListWidgetItem(shown.Text);
      // The row keeps its position in the unfiltered names, not its place in the list. With only
      // the name at index 5 shown, row 0 stores 5.
      item->setData(kLineRole, shown.Index);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(shown.Checked ? Qt::Checked : Qt::Unchecked);
      DatasListBox->addItem(item);
      if (current == nullptr && !LastSelectID.isEmpty() &&
          FDataNames->ID(shown.Index) == LastSelectID)
        current = item;
    }
  }
  DatasListBox->setUpdatesEnabled(true);
  if (current != nullptr)
    DatasListBox->setCurrentItem(current);
  FListBoxChangeCheckLock = false;
  UpdateControls();
  // A rebuild still waiting on the timer would only repeat what has just been done.
  EditFindTimer.stop();
}

void TWyborDanychForm::UpdateAllChecked() {
  if (FUpdateAllCheckedLock)
    return;
  // Focus and row are noted first, because clearing the list loses the row and hiding the panel
  // takes the focus away.
  const bool hadFocus = lbAllChecked->hasFocus();
  const int row = lbAllChecked->currentRow();
  FUpdateAllCheckedLock = true;
  {
    // New rows must not be reported as changes, or AllCheckedChanged would treat them as documents
    // being unticked.
    const QSignalBlocker quiet(lbAllChecked);
    lbAllChecked->clear();
    if (const IntfPtr<store::IPelvor_DataFileIndex> index = StoreIndex()) {
      // Taken from the names for all forms, so a ticked document stays visible here even when the
      // form filter or the search hides it in the main list.
      const std::shared_ptr<const TDocLines> all = AllDataNames(*index);
      for (const TDocsListItem& shown : CheckedDocsList(*all, FSelectedDataID)) {
        auto* item = new QListWidgetItem(shown.Text, lbAllChecked);
        item->setData(kLineRole, shown.Index);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
      }
    }
  }
  pBottom->setVisible(lbAllChecked->count() > 0);
  if (lbAllChecked->count() > 0 && hadFocus) {
    // Keeps the place after an untick. If row 3 of four was removed, three rows remain and min(3,
    // 2) selects the new last one.
    lbAllChecked->setCurrentRow(std::min(row, lbAllChecked->count() - 1));
    lbAllChecked->setFocus();
  } else if (hadFocus) {
    // The panel has just been hidden, so the focus moves to the search field instead of being
    // lost.
    EditFind->setFocus();
  }
  FUpdateAllCheckedLock = false;
  UpdateControls();
}

void TWyborDanychForm::DatasListBoxCheckChanged(QListWidgetItem* item) {
  if (FListBoxChangeCheckLock)
    return;
  const QString& id = FDataNames->ID(item->data(kLineRole).toInt());
  if (item->checkState() == Qt::Checked)
    AddSelectedID(id);
  else
    RemoveSelectedID(id);
  UpdateAllChecked();
}

void TWyborDanychForm::ToggleCurrentSelection() {
  QListWidgetItem* item = DatasListBox->currentItem();
  // Setting the tick emits itemChanged, and DatasListBoxCheckChanged then updates the selection
  // just as for a mouse click.
  item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void TWyborDanychForm::DatasListBoxDblClick() {
  QListWidgetItem* item = DatasListBox->currentItem();
  if (item == nullptr || !(item->flags() & Qt::ItemIsEnabled))
    return;
  // The tick is set under the lock and the ID added by hand, so that the lower list is rebuilt
  // after OK has been handled and not before it.
  FListBoxChangeCheckLock = true;
  item->setCheckState(Qt::Checked);
  FListBoxChangeCheckLock = false;
  AddSelectedID(FDataNames->ID(item->data(kLineRole).toInt()));
  OKButton->click();
  UpdateAllChecked();
}

// The lower list holds ticked documents only, so any change to a row means it was unticked.
void TWyborDanychForm::AllCheckedChanged(QListWidgetItem* item) {
  if (FUpdateAllCheckedLock || !FAllDataNames)
    return;
  const QString id = FAllDataNames->ID(item->data(kLineRole).toInt());
  RemoveSelectedID(id);
  FListBoxChangeCheckLock = true;
  // The same document may or may not be shown in the main list, at a different position, so it is
  // searched for by ID. The lock keeps its untick from being processed a second time.
  for (int row = 0; row < DatasListBox->count(); ++row) {
    QListWidgetItem* shown = DatasListBox->item(row);
    if (FDataNames->ID(shown->data(kLineRole).toInt()) == id)
      shown->setCheckState(Qt::Unchecked);
  }
  FListBoxChangeCheckLock = false;
  // Deferred: the item that reported the change goes with the rebuild.
  core::GuardedSingleShot(0, this, [this] { UpdateAllChecked(); });
}

// Checks the rights for the chosen mode, settles the selection and reports to the owner. With no
// documents from the owner and none ticked, the main button takes the highlighted row: 0 selected
// equals 0 given. Once the user has ticked another document, the highlighted row is left out.
void TWyborDanychForm::OKClick(bool fromOKButton) {
  if (FWyborFormularzyForm != nullptr) {
    SetDownloadMissignForm(FWyborFormularzyForm->DownloadMissignForm());
    SetDownloadCurrentForm(FWyborFormularzyForm->DownloadCurrentForm());
  }
  const QString context = DataArea();
  const TKartotekaUserPermission permission = GetUserPermission(context);
  // The three modes that produce new documents need at least kup_Create; deleting further down
  // needs at least kup_ReadWrite.
  const bool creates = FOpenMode == TOpenMode::om_OpenAs ||
                       FOpenMode == TOpenMode::om_OpenAsOnlyDataLinks ||
                       FOpenMode == TOpenMode::om_OpenNew;
  if (creates && permission < TKartotekaUserPermission::kup_Create) {
    core::MessageBoxByIcon(
        UserDenied(context, u" nie ma uprawnień do tworzenia nowych dokumentów w kontekstach."_s),
        platform::MB_ICONINFORMATION);
    return;
  }
  if (FOpenMode == TOpenMode::om_Delete) {
    if (permission < TKartotekaUserPermission::kup_ReadWrite) {
      core::MessageBoxByIcon(
          UserDenied(context, u" nie ma uprawnień do usuwania danych w kontekstach."_s),
          platform::MB_ICONINFORMATION);
      return;
    }
    // The owner does the deleting, and is called while the mode and the selection still describe
    // the request. Only afterwards does the dialog return to om_Open, forget the selection and
    // read the names again, staying open for further work.
    if (OnUserAction)
      OnUserAction(this, TUserAction::ua_OkClick);
    FOpenMode = TOpenMode::om_Open;
    FSelectedDataID.Clear();
    DropAllDataNames();
    UpdateDatasListBox();
    UpdateAllChecked();
    UpdateControls();
    return;
  }
  // Asked for the main button only, since OKButton2 is visible just when ticked documents are
  // listed beside it.
  if (fromOKButton && FSelectedDataID.IsEmpty() && DatasListBox->currentItem() == nullptr) {
    core::MessageBoxByIcon(u"Nie wybrano dokumentów."_s, platform::MB_ICONINFORMATION);
    return;
  }
  // With only the owner's documents selected, the current one joins them.
  if (fromOKButton && DatasListBox->currentItem() != nullptr &&
      FSelectedDataID.Count() == static_cast<int>(FExtDatasList.size()) &&
      std::all_of(FExtDatasList.begin(), FExtDatasList.end(),
                  [this](const TRDatasList& e) { return FSelectedDataID.Contains(e.DocID); }))
    AddSelectedID(GetSelectedDataID());
  if (OnUserAction)
    OnUserAction(this, TUserAction::ua_OkClick);
  // Outside ShowModal the report to the owner is all that happens, and closing the dialog is left
  // to others.
  if (FModal)
    accept();
}

}  // namespace blankor::dialogs
