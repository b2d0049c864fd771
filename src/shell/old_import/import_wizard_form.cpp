/*
 * Shows old taxpayers beside the contexts they can go to, gathers a choice of mode, pair, years
 * and replacing, and runs the import inside the click handler of bOK. SetDir loads a folder's
 * taxpayers, and FillTrees rebuilds both trees from that list and the contexts service. Each node
 * carries an index into its list, which bOKClick and ItemChanged read back. FSyncing mutes the
 * tree handlers while code edits the trees, and FImporting turns bOK into a stop button. The
 * store, the card file and the file dialogs are reached through callbacks, which the functions at
 * the end fill in for the program.
 */
#include "shell/old_import/import_wizard_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTextStream>
#include <QToolButton>
#include <QTreeWidget>

#include "core/app/guarded_connect.h"
#include "core/app/message_boxes.h"
#include "dialogs/dialog_services.h"
#include "platform/message_box.h"
#include "shell/global_rec.h"
#include "shell/main/blankor_form.h"
#include "shell/viewer/documents_forms_list.h"
#include "store/pelvor_db_intf.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;

namespace {

const QString kCaption = u"Import formularzy ze \"starych\" programów XJQ"_s;
// Holds a node's index in FListaPodatnikow (left tree) or FListaKontekstow (right tree); a root
// holds -1.
constexpr int kIndexRole = Qt::UserRole;
const QColor kSkyBlue(0xA6, 0xCA, 0xF0);

// An empty folder stays empty instead of becoming "/", so callers can still test for it. "old" and
// "old/" both give "old/", which lets folders be compared as plain text.
QString WithSlash(const QString& Folder) {
  return Folder.isEmpty() || Folder.endsWith(u'/') ? Folder : Folder + u'/';
}

// A bar of nothing stays empty rather than turning busy.
void SetBar(QProgressBar* Bar, int32_t Maximum, int32_t Position) {
  // Qt draws a busy bar when minimum and maximum are both 0, hence a maximum of at least 1. With
  // Maximum 10 and Position 12 the bar stands at 10; with Maximum 0 it stands at 0 of 1.
  Bar->setMaximum(std::max(Maximum, 1));
  Bar->setValue(Maximum > 0 ? std::clamp(Position, 0, Maximum) : 0);
}

// The selected node stays marked, in sky blue, while its tree has no focus.
void MarkSelection(QTreeWidget& Tree, bool Focused) {
  // Starts from the application's palette each time, so gaining focus drops the blue set earlier.
  QPalette palette = QApplication::palette(&Tree);
  if (!Focused)
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      // Both groups are set because the window may be active while the focus sits on another
      // control.
      palette.setColor(group, QPalette::Highlight, kSkyBlue);
      palette.setColor(group, QPalette::HighlightedText, Qt::black);
    }
  Tree.setPalette(palette);
}

}  // namespace

TImportFormulFromTarnex_Form::TImportFormulFromTarnex_Form(QWidget* owner,
                                                           TImportWizardServices Services)
    : QWidget(owner, Qt::Window), FServices(std::move(Services)) {
  // Closing the window also deletes it, so a pointer to the wizard is not valid after close;
  // closeEvent depends on this too.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(u"Import danych ze \"starych\" programów XJQ"_s);
  BuildControls();
  const QString stored = TarnexDataPath();
  // SetDir fills the trees itself when it takes the folder. When it refuses, FillTrees must still
  // run to load the contexts list.
  if (!SetDir(stored))
    FillTrees();
  // Both boxes get the same years in the same order, so an index means the same year in each (0 is
  // 1996) and comparing indexes compares years.
  const int thisYear = QDate::currentDate().year();
  for (int year = 1996; year <= thisYear; ++year) {
    cb_FromYear->addItem(QString::number(year));
    cb_ToYear->addItem(QString::number(year));
  }
  cb_FromYear->setCurrentIndex(cb_FromYear->count() - 1);
  cb_ToYear->setCurrentIndex(cb_ToYear->count() - 1);
  // Comes after the years are added, since it may clear the choice again for a folder with a
  // single taxpayer.
  UpdateControls();
}

// Makes the controls, lays them out, sets the tab order and connects the signals last, so that
// setting up the controls here does not run the handlers.
void TImportFormulFromTarnex_Form::BuildControls() {
  resize(599, 419);
  Label1 = new QLabel(u"Folder z danymi programu BLANKOR Ex, Pelvor, Tarnex"_s, this);
  bFolderSelect = new QPushButton(u"Wybierz folder"_s, this);
  lDir = new QLabel(this);
  rb_ToAnyPodmiot = new QRadioButton(u"Do &dowolnego kontekstu"_s, this);
  rb_ToImportedPodmiotow = new QRadioButton(u"Do &skojarzonych kontekstów"_s, this);
  bImportPodatnikow = new QPushButton(u"Importuj podatników (konteksty)"_s, this);
  bRaportHide = new QToolButton(this);
  bRaportHide->setText(u"Raport"_s);
  bRaportHide->setCheckable(true);
  bRaportHide->hide();
  TreesSplitter = new QSplitter(this);
  tv_Tarnex = new QTreeWidget(TreesSplitter);
  tv_KP = new QTreeWidget(TreesSplitter);
  for (QTreeWidget* tree : {tv_Tarnex, tv_KP}) {
    tree->setHeaderHidden(true);
    // Focus changes of the trees reach eventFilter, which repaints their selection; neither has
    // focus yet, so both start as unfocused.
    tree->installEventFilter(this);
    MarkSelection(*tree, false);
    TreesSplitter->setStretchFactor(TreesSplitter->indexOf(tree), 1);
  }
  TreesSplitter->setChildrenCollapsible(false);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->hide();
  bOK = new QPushButton(u"Importuj formularze"_s, this);
  c_ReplaceData = new QCheckBox(u"Zastępuj istniejące"_s, this);
  cb_FromYear = new QComboBox(this);
  cb_ToYear = new QComboBox(this);
  bRaportSave = new QPushButton(u"Zapisz raport"_s, this);
  bRaportSave->setEnabled(false);
  bClose = new QPushButton(u"Zamknij"_s, this);
  ProgressBar0 = new QProgressBar(this);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar2 = new QProgressBar(this);

  auto* grid = new QGridLayout(this);
  grid->addWidget(Label1, 0, 0, 1, 3);
  grid->addWidget(bFolderSelect, 0, 3);
  grid->addWidget(lDir, 1, 0, 1, 4);
  grid->addWidget(rb_ToAnyPodmiot, 2, 0);
  grid->addWidget(rb_ToImportedPodmiotow, 2, 1);
  grid->addWidget(bImportPodatnikow, 2, 3);
  grid->addWidget(TreesSplitter, 3, 0, 1, 4);
  // The report shares the grid cell of the trees: when shown and raised it covers them, and hiding
  // it brings them back.
  grid->addWidget(Memo1, 3, 0, 1, 4);
  auto* years = new QHBoxLayout;
  years->addWidget(c_ReplaceData);
  years->addStretch();
  years->addWidget(new QLabel(u"z lat od:"_s, this));
  years->addWidget(cb_FromYear);
  years->addWidget(new QLabel(u"do:"_s, this));
  years->addWidget(cb_ToYear);
  grid->addLayout(years, 4, 0, 1, 4);
  grid->addWidget(ProgressBar0, 5, 0, 1, 4);
  grid->addWidget(ProgressBar1, 6, 0, 1, 4);
  grid->addWidget(ProgressBar2, 7, 0, 1, 4);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(bRaportHide);
  buttons->addWidget(bRaportSave);
  buttons->addStretch();
  buttons->addWidget(bOK);
  buttons->addWidget(bClose);
  grid->addLayout(buttons, 8, 0, 1, 4);
  for (QProgressBar* bar : {ProgressBar0, ProgressBar1, ProgressBar2})
    SetBar(bar, 0, 0);
  // Tab goes as the window reads, not as the controls were made.
  QWidget* const order[] = {bFolderSelect,
                            rb_ToAnyPodmiot,
                            rb_ToImportedPodmiotow,
                            bImportPodatnikow,
                            tv_Tarnex,
                            tv_KP,
                            Memo1,
                            c_ReplaceData,
                            cb_FromYear,
                            cb_ToYear,
                            bRaportHide,
                            bRaportSave,
                            bOK,
                            bClose};
  for (size_t i = 1; i < std::size(order); ++i)
    setTabOrder(order[i - 1], order[i]);

  core::GuardedConnect(bFolderSelect, &QPushButton::clicked, this,
                       [this] { bFolderSelectClick(); });
  // A radio button also signals when it goes off; only the one going on sets the mode, so one
  // click does not set it twice.
  core::GuardedConnect(rb_ToAnyPodmiot, &QRadioButton::toggled, this, [this](bool on) {
    if (on)
      SetMode(TImportMode::im_ToAnyPodmiot);
  });
  core::GuardedConnect(rb_ToImportedPodmiotow, &QRadioButton::toggled, this, [this](bool on) {
    if (on)
      SetMode(TImportMode::im_ToImportedPodmiotow);
  });
  core::GuardedConnect(bImportPodatnikow, &QPushButton::clicked, this,
                       [this] { bImportPodatnikowClick(); });
  // The share is taken of the window's width, not the splitter's, and KeepTreesProportion
  // multiplies by the same width. A left tree 240 wide in a window of 600 gives 0.4, and so 360
  // once the window is 900 wide.
  core::GuardedConnect(TreesSplitter, &QSplitter::splitterMoved, this, [this] {
    if (width() > 0)
      FTreesProportion = static_cast<double>(tv_Tarnex->width()) / width();
  });
  core::GuardedConnect(bRaportHide, &QToolButton::toggled, this,
                       [this](bool shown) { Memo1->setVisible(shown); });
  core::GuardedConnect(bOK, &QPushButton::clicked, this, [this] { bOKClick(); });
  core::GuardedConnect(bRaportSave, &QPushButton::clicked, this, [this] { bRaportSaveClick(); });
  core::GuardedConnect(bClose, &QPushButton::clicked, this, &QWidget::close);
  // Keeps the range from turning round: choosing 2005 here while the other box says 2001 moves
  // that one to 2005. The signal comes from the user's choice only, so setting the other index
  // does not call back.
  core::GuardedConnect(cb_FromYear, &QComboBox::activated, this, [this] {
    if (cb_FromYear->currentIndex() > cb_ToYear->currentIndex())
      cb_ToYear->setCurrentIndex(cb_FromYear->currentIndex());
  });
  core::GuardedConnect(cb_ToYear, &QComboBox::activated, this, [this] {
    if (cb_ToYear->currentIndex() < cb_FromYear->currentIndex())
      cb_FromYear->setCurrentIndex(cb_ToYear->currentIndex());
  });
  for (QTreeWidget* tree : {tv_Tarnex, tv_KP}) {
    core::GuardedConnect(tree, &QTreeWidget::itemChanged, this,
                         [this](QTreeWidgetItem* item) { ItemChanged(item); });
    // Each tree drives the other one; FSyncing stops the echo.
    QTreeWidget* other = tree == tv_Tarnex ? tv_KP : tv_Tarnex;
    core::GuardedConnect(tree, &QTreeWidget::currentItemChanged, this,
                         [this, tree, other] { SyncSelection(tree, other); });
  }
}

// A refused folder changes nothing: the directory, the taxpayers and the trees stay as they were.
bool TImportFormulFromTarnex_Form::SetDir(const QString& Folder) {
  if (Folder.isEmpty() || !IsOldDataFolder(Folder))
    return false;
  FDir = WithSlash(Folder);
  lDir->setText(FDir);
  // The taxpayers are loaded before FillTrees, which reads them and stores their indexes in the
  // nodes.
  FListaPodatnikow.LoadFromFolder(FDir);
  FillTrees();
  return true;
}

// Called by the radio buttons and from code. Checking a button here may signal and enter this
// method again, but the inner call finds the button already checked, so it goes no deeper.
void TImportFormulFromTarnex_Form::SetMode(TImportMode Value) {
  FMode = Value;
  rb_ToAnyPodmiot->setChecked(Value == TImportMode::im_ToAnyPodmiot);
  rb_ToImportedPodmiotow->setChecked(Value == TImportMode::im_ToImportedPodmiotow);
  FillTrees();
  UpdateControls();
}

bool TImportFormulFromTarnex_Form::ReplaceData() const {
  return c_ReplaceData->isChecked();
}

// No year is selected while the folder holds a single taxpayer, as UpdateControls clears both
// boxes. The number returned then only fills the choice, which carries SingleTaxpayerOnly beside
// it.
uint16_t TImportFormulFromTarnex_Form::YearFrom() const {
  return cb_FromYear->currentIndex() < 0 ? 2000 : cb_FromYear->currentText().toUShort();
}

uint16_t TImportFormulFromTarnex_Form::YearTo() const {
  return cb_ToYear->currentIndex() < 0 ? 2000 : cb_ToYear->currentText().toUShort();
}

// A year missing from the list gives index -1 and clears the choice; the next UpdateControls then
// selects the last year, unless the folder is a single-taxpayer one.
void TImportFormulFromTarnex_Form::SetYearFrom(uint16_t Value) {
  cb_FromYear->setCurrentIndex(
      FListaPodatnikow.SingleTaxpayerOnly() ? -1 : cb_FromYear->findText(QString::number(Value)));
}

void TImportFormulFromTarnex_Form::SetYearTo(uint16_t Value) {
  cb_ToYear->setCurrentIndex(
      FListaPodatnikow.SingleTaxpayerOnly() ? -1 : cb_ToYear->findText(QString::number(Value)));
}

// Must be called after a change of folder or of FImporting, since the state of the year boxes
// depends on both.
void TImportFormulFromTarnex_Form::UpdateControls() {
  const bool single = FListaPodatnikow.SingleTaxpayerOnly();
  for (QComboBox* years : {cb_FromYear, cb_ToYear}) {
    years->setEnabled(!single && !FImporting);
    // A cleared choice comes back as the newest year once a folder with several taxpayers is
    // loaded; a year the user has chosen is left alone.
    if (single)
      years->setCurrentIndex(-1);
    else if (years->currentIndex() < 0)
      years->setCurrentIndex(years->count() - 1);
  }
}

// Rebuilds both trees from nothing, so selections and ticks in them are lost. FSyncing is held
// throughout because clearing and filling send the same signals as the user's clicks; each way out
// has to release it.
void TImportFormulFromTarnex_Form::FillTrees() {
  FSyncing = true;
  tv_Tarnex->clear();
  tv_KP->clear();
  // Loaded before the mode is looked at, so Konteksty() is current even when no mode is chosen and
  // the trees stay empty.
  FListaKontekstow.LoadFromStrings(FServices.Contexts ? FServices.Contexts() : QStringList());
  if (FMode == TImportMode::im_None) {
    FSyncing = false;
    return;
  }
  const bool associated = FMode == TImportMode::im_ToImportedPodmiotow;
  auto node = [associated](QTreeWidgetItem* parent, const QString& text, int index) {
    auto* item = new QTreeWidgetItem(parent, {text});
    item->setData(0, kIndexRole, index);
    // Qt draws a check box only on items given a check state, so the nodes have boxes in the
    // associated mode alone.
    if (associated)
      item->setCheckState(0, Qt::Unchecked);
    return item;
  };
  auto* left = new QTreeWidgetItem(tv_Tarnex, {u"Podatnicy Tarnex"_s});
  auto* right = new QTreeWidgetItem(
      tv_KP, {associated ? u"Konteksty skojarzone (importowane)"_s : u"Konteksty wszystkie"_s});
  for (QTreeWidgetItem* root : {left, right}) {
    root->setData(0, kIndexRole, -1);
    if (associated)
      root->setCheckState(0, Qt::Unchecked);
  }
  for (int32_t i = 0; i < FListaPodatnikow.Count(); ++i) {
    // The data area ties an old taxpayer to a context; a negative index means that no context has
    // it.
    const int32_t context = FListaKontekstow.FindByDataArea(FListaPodatnikow.GetDataArea(i));
    // A taxpayer without a context is left out of both trees, which keeps equal rows paired. With
    // taxpayers 0, 1, 2 and contexts 4, none, 7, row 0 holds 0 and 4, and row 1 holds 2 and 7.
    // ItemChanged and SyncSelection rely on this and go by row, not by index.
    if (associated && context < 0)
      continue;
    node(left, FListaPodatnikow.GetCaption(i), i);
    if (associated)
      node(right, FListaKontekstow.GetCaption(context), context);
  }
  // In the other mode the right tree lists all the contexts in their own order, and its rows have
  // nothing to do with the left ones.
  if (!associated)
    for (int32_t i = 0; i < FListaKontekstow.Count(); ++i)
      node(right, FListaKontekstow.GetCaption(i), i);
  for (QTreeWidget* tree : {tv_Tarnex, tv_KP}) {
    // A root with no children is removed, so topLevelItem(0) can be null and the handlers check
    // for it. Taking an item out passes its ownership here, hence the delete.
    if (tree->topLevelItem(0)->childCount() == 0)
      delete tree->takeTopLevelItem(0);
    tree->expandAll();
  }
  FSyncing = false;
}

// Carries one tick through both trees: a root's tick goes to all children, a child's to the same
// row opposite, and the roots are worked out again from the children.
void TImportFormulFromTarnex_Form::ItemChanged(QTreeWidgetItem* Item) {
  if (FSyncing || FMode != TImportMode::im_ToImportedPodmiotow)
    return;
  // Each setCheckState below sends itemChanged again; without the flag this method would call
  // itself.
  FSyncing = true;
  const Qt::CheckState state = Item->checkState(0);
  QTreeWidget* tree = Item->treeWidget();
  QTreeWidget* other = tree == tv_Tarnex ? tv_KP : tv_Tarnex;
  QTreeWidgetItem* otherRoot = other->topLevelItem(0);
  QTreeWidgetItem* root = tree->topLevelItem(0);
  if (!Item->parent()) {
    for (QTreeWidgetItem* r : {root, otherRoot})
      for (int i = 0; r && i < r->childCount(); ++i)
        r->child(i)->setCheckState(0, state);
    if (otherRoot)
      otherRoot->setCheckState(0, state);
  } else {
    // Rows are paired by FillTrees, so the row number alone finds the partner in the other tree.
    const int row = root->indexOfChild(Item);
    if (otherRoot && row < otherRoot->childCount())
      otherRoot->child(row)->setCheckState(0, state);
    // A root is ticked only while every child is: unticking one of three unticks both roots, and
    // ticking it again restores them.
    bool all = true;
    for (int i = 0; i < root->childCount(); ++i)
      all = all && root->child(i)->checkState(0) == Qt::Checked;
    for (QTreeWidgetItem* r : {root, otherRoot})
      if (r)
        r->setCheckState(0, all ? Qt::Checked : Qt::Unchecked);
  }
  // The flags live in the contexts list: the right tree's nodes name them.
  for (int i = 0; tv_KP->topLevelItem(0) && i < tv_KP->topLevelItem(0)->childCount(); ++i) {
    // All flags are written anew, not just the changed one, because a root's tick changes many at
    // a time. The stored index is used since rows and list indexes differ once taxpayers were
    // skipped.
    QTreeWidgetItem* child = tv_KP->topLevelItem(0)->child(i);
    FListaKontekstow.SetChecked(child->data(0, kIndexRole).toInt(),
                                child->checkState(0) == Qt::Checked);
  }
  FSyncing = false;
}

// Makes the same row, or the root, current in the other tree. It works in the associated mode
// only, where rows are paired; in the other mode the two choices are independent.
void TImportFormulFromTarnex_Form::SyncSelection(QTreeWidget* From, QTreeWidget* To) {
  if (FSyncing || FMode != TImportMode::im_ToImportedPodmiotow)
    return;
  QTreeWidgetItem* current = From->currentItem();
  if (!current || !To->topLevelItem(0))
    return;
  // Setting the current item signals from the other tree, which would otherwise come straight back
  // here.
  FSyncing = true;
  if (!current->parent())
    To->setCurrentItem(To->topLevelItem(0));
  else if (const int row = current->parent()->indexOfChild(current);
           row < To->topLevelItem(0)->childCount())
    To->setCurrentItem(To->topLevelItem(0)->child(row));
  FSyncing = false;
}

// Asks again until a valid folder is taken, the chooser is given up or the warning is not answered
// with OK. In the last two cases the earlier folder stays.
void TImportFormulFromTarnex_Form::bFolderSelectClick() {
  if (!FServices.ChooseFolder)
    return;
  while (true) {
    const QString chosen = FServices.ChooseFolder(
        this, u"Wybór katalogu danych programów BLANKOR, Pelvor, Tarnex"_s, FDir);
    if (chosen.isEmpty())
      return;
    if (SetDir(chosen)) {
      // The trees of the new folder show, not the report of the last run.
      bRaportHide->setChecked(false);
      // Kept for the next opening.
      SetTarnexDataPath(FDir);
      // The new folder may differ from the last in holding one taxpayer or several, which decides
      // whether years can be chosen.
      UpdateControls();
      return;
    }
    if (core::AppMessageBox(
            u"Wybrany folder nie jest poprawnym katalogiem danych programów "
            u"BLANKOR lub Formularze czy Tarnex\n\nProszę wybrać prawidłowy folder."_s,
            kCaption, platform::MB_OKCANCEL | platform::MB_ICONWARNING) != platform::IDOK)
      return;
  }
}

// An absent service counts as a failed import and gives the same message.
void TImportFormulFromTarnex_Form::bImportPodatnikowClick() {
  if (!FServices.ImportTaxpayers || !FServices.ImportTaxpayers(this, FDir)) {
    core::AppMessageBox(u"Import podatników jest niemożliwy. Brak dostępu do Kartoteki Podmiotów"_s,
                        u"Import..."_s, platform::MB_OK | platform::MB_ICONWARNING);
    return;
  }
  // The driver may have taken its taxpayers from another folder.
  const QString stored = WithSlash(TarnexDataPath());
  // SetDir reloads the taxpayers and fills the trees, so it is enough for a changed folder. With
  // no stored path, the same folder or a refused one, the trees are still refilled to show the
  // contexts just added.
  if (stored.isEmpty() || stored == FDir || !SetDir(stored))
    FillTrees();
  UpdateControls();
}

void TImportFormulFromTarnex_Form::Report(const QString& Line) {
  Memo1->appendPlainText(Line);
}

void TImportFormulFromTarnex_Form::SetRunning(bool Running) {
  FImporting = Running;
  bOK->setText(Running ? u"Przerwij"_s : u"Importuj"_s);
  // bOK is not in this list: it has to stay clickable to stop the run.
  for (QWidget* control : {static_cast<QWidget*>(bFolderSelect), static_cast<QWidget*>(bClose),
                           static_cast<QWidget*>(bImportPodatnikow),
                           static_cast<QWidget*>(bRaportSave), static_cast<QWidget*>(bRaportHide)})
    control->setEnabled(!Running);
  UpdateControls();
}

// The whole run takes place inside this call. A second click can arrive while it lasts, because
// the progress callbacks process events, and it enters here again with FImporting set.
void TImportFormulFromTarnex_Form::bOKClick() {
  if (FImporting) {
    // Only raises the flag and returns to the run still underway lower on the call stack; that
    // outer call resets the controls when Run ends.
    FBreak = true;
    return;
  }
  TOldImportChoice choice;
  choice.Mode = FMode;
  choice.Dir = FDir;
  choice.YearFrom = YearFrom();
  choice.YearTo = YearTo();
  choice.ReplaceData = ReplaceData();
  choice.SingleTaxpayerOnly = FListaPodatnikow.SingleTaxpayerOnly();
  // Gives the list index of the selected node, or -1 when nothing or just the root is selected.
  auto chosen = [](QTreeWidget* tree) {
    QTreeWidgetItem* item = tree->currentItem();
    return item && item->parent() ? item->data(0, kIndexRole).toInt() : -1;
  };
  choice.Taxpayer = chosen(tv_Tarnex);
  choice.Context = chosen(tv_KP);
  if (FMode == TImportMode::im_None)
    return;
  // An empty text means the choice can be run; otherwise the text is shown and nothing has been
  // started.
  if (const QString error = OldImportChoiceError(choice, FListaKontekstow); !error.isEmpty()) {
    core::AppMessageBox(error, kCaption, platform::MB_OK | platform::MB_ICONWARNING);
    return;
  }
  // Cleared before each run, or a stop asked for in the last one would still be set.
  FBreak = false;
  SetRunning(true);
  bRaportHide->show();
  // Going on shows the report through the toggled signal; if the button was on already no signal
  // comes, and the report is visible anyway.
  bRaportHide->setChecked(true);
  Memo1->show();
  Memo1->raise();
  // A blank line parts this run's report from the earlier ones, which are kept.
  if (!Memo1->toPlainText().isEmpty())
    Report(QString());
  // The callbacks are given by position, so their order must follow the fields of
  // TOldImportServices. Through them the run asks, reports and shows progress without knowing the
  // widgets.
  TOldImportServices services{
      FServices.NewImport,
      FServices.Permission,
      [] {
        return core::AppMessageBox(
                   u"Aby import formularzy w zestawach był pełen należy zaimportować niektóre "
                   u"dane formularzy zapisane w niewybranych latach lub podatnikach.\n\nCzy "
                   u"pobrać te dane?"_s,
                   kCaption, platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES;
      },
      [this](const QString& line) { Report(line); },
      [this](int32_t documents, int32_t document, int32_t forms, int32_t form) {
        SetBar(ProgressBar0, documents, document);
        SetBar(ProgressBar1, forms, form);
        // Repaints the bars and delivers a click on bOK. Without it the window would stand still
        // and the run could not be stopped from it.
        QApplication::processEvents();
      },
      [this](int32_t maximum, int32_t position) {
        SetBar(ProgressBar2, maximum, position);
        QApplication::processEvents();
      }};
  TOldImportRun run(choice, FListaPodatnikow, FListaKontekstow, std::move(services), FBreak);
  run.Run();
  SetRunning(false);
}

void TImportFormulFromTarnex_Form::bRaportSaveClick() {
  const QString fileName =
      FServices.ChooseReportFile ? FServices.ChooseReportFile(this) : QString();
  if (fileName.isEmpty())
    return;
  QFile file(fileName);
  // Writing is tried only once the file is open, so errorString() tells of whichever step failed.
  // The text is stored as UTF-8.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text) ||
      file.write(Memo1->toPlainText().toUtf8() + '\n') < 0) {
    core::AppMessageBox(file.errorString(), u"Zapis raportu"_s,
                        platform::MB_OK | platform::MB_ICONERROR);
  }
}

// Watches without consuming: the event still goes on to the tree.
bool TImportFormulFromTarnex_Form::eventFilter(QObject* watched, QEvent* event) {
  if (auto* tree = qobject_cast<QTreeWidget*>(watched);
      tree && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
    MarkSelection(*tree, event->type() == QEvent::FocusIn);
  return QWidget::eventFilter(watched, event);
}

void TImportFormulFromTarnex_Form::keyPressEvent(QKeyEvent* event) {
  // Goes through close(), so closeEvent can refuse it during a run.
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TImportFormulFromTarnex_Form::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  KeepTreesProportion();
}

// Called on every resize to give the left tree its kept share of the window.
void TImportFormulFromTarnex_Form::KeepTreesProportion() {
  const int total = TreesSplitter->width() - TreesSplitter->handleWidth();
  // With a share of 0.5, a window 600 wide, a splitter of 582 and a handle of 4, total is 578 and
  // the trees get 300 and 278. The upper limit keeps the right tree's size from going below 0.
  const int left = std::clamp(static_cast<int>(FTreesProportion * width()), 0, total);
  TreesSplitter->setSizes({left, total - left});
}

// Closing would delete the form while bOKClick is still running on it, so it is refused until the
// run ends.
void TImportFormulFromTarnex_Form::closeEvent(QCloseEvent* event) {
  if (FImporting)
    event->ignore();
  else
    QWidget::closeEvent(event);
}

// `Window` is captured by reference and must outlive the services. The wizard made below is its
// child, so Qt deletes the wizard with the window at the latest.
TImportWizardServices ProgramImportWizardServices(TDocumentsForm& Window) {
  TImportWizardServices services;
  // The dialogs' update is tried first and the global record's own is used if that reports false;
  // either way the lines are then copied from the global record.
  services.Contexts = [] {
    // With today's dates, as every chooser of a context asks the card file.
    if (!dialogs::UpdateContextsList(false))
      GlobalRec()->UpdateContextsList(nullptr, false);
    const platform::TStringList& lines = GlobalRec()->ContextsList().Lines();
    QStringList result;
    for (qsizetype i = 0; i < lines.Count(); ++i)
      result.append(lines.Strings(i));
    return result;
  };
  services.Permission = [](const QString& context) {
    return GlobalRec()->GetUserPermission(context);
  };
  services.NewImport = [&Window] {
    // The cast is not checked at run time, so the manager has to be an IPelvor_DBManager. A null
    // one stays null, and ImportData then returns without importing.
    const IntfPtr<IInterface> manager = GlobalRec()->GetDBManager();
    return std::make_unique<TImportYearFromOldXJQ>(
        static_cast<store::IPelvor_DBManager*>(manager.get()), ViewerNewDocument(Window),
        ViewerSaveDocument(Window));
  };
  services.ChooseFolder = [](QWidget* owner, const QString& caption, const QString& start) {
    return QFileDialog::getExistingDirectory(owner, caption, start);
  };
  services.ChooseReportFile = [](QWidget* owner) {
    QFileDialog dialog(owner,
                       u"Zapis raportu z importowania danych ze \"starych\" programów XJQ"_s);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(u"Pliki tekstowe (*.txt)"_s);
    dialog.setDefaultSuffix(u"TXT"_s);
    // Giving up yields an empty name, which bRaportSaveClick takes as nothing to save.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
  };
  // The owner's native window handle is passed as a plain number.
  services.ImportTaxpayers = [](QWidget* owner, const QString& dir) {
    return ImportPodmiotowTarnex(static_cast<uintptr_t>(owner->winId()), dir);
  };
  return services;
}

void InstallImportWizard() {
  TBlankorForm::SetImportWizardFactory([](QWidget* owner) -> QWidget* {
    // The services need the documents window; for any other owner no wizard is made and the caller
    // gets null.
    auto* window = dynamic_cast<TDocumentsForm*>(owner);
    if (!window)
      return nullptr;
    return new TImportFormulFromTarnex_Form(owner, ProgramImportWizardServices(*window));
  });
}

}  // namespace blankor::shell
