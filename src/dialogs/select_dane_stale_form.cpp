/*
 * Lets the user pick which fields of a card file are fetched into the open forms, and for which
 * context. LoadSectionsAndFields reads the card file into FSectionList and FFieldList, the Fill
 * methods turn these into rows, and SelectedFields reads the ticks back for the caller. Rows carry
 * indexes into those lists, so a reload must be followed by refilling the rows. The click handlers
 * pass ticks and selections between sections, fields and data, with FFilling set so that changes
 * made by the code do not count as clicks. Documents and card file have to be set before the
 * window is shown.
 */
#include "dialogs/select_dane_stale_form.h"

#include <set>

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/app/events_manager.h"
#include "core/app/guarded_connect.h"
#include "dialogs/dialog_services.h"
#include "dialogs/wybor_kontekstu_form.h"
#include "platform/wide_text.h"
#include "shell/fixed_data_fill.h"
#include "shell/kart_manager_events.h"

namespace blankor::dialogs {

using namespace Qt::StringLiterals;

namespace {

// Remembered for the run of the program, zero at start.
struct TRememberedGeometry {
  // Zero also means that no window has been closed yet, in which case the built sizes are kept.
  int Height = 0;
  int Width = 0;
  int SectionsWidth = 0;
  int FieldsWidth = 0;
  int MidHeight = 0;
  int SekcjaHeight = 0;
  bool SekcjaVisible = false;
};
TRememberedGeometry remembered;

// The data list ignores the keyboard.
class TSwallowKeys : public QObject {
 public:
  using QObject::QObject;
  // Returning true stops the event before the list sees it; events other than key presses and
  // releases pass through.
  bool eventFilter(QObject*, QEvent* event) override {
    return event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
  }
};

// Rows of a fixed height, drawn the standard way.
class TFixedRowHeight : public QStyledItemDelegate {
 public:
  // Only the height is replaced; the width still comes from the standard delegate, so long values
  // keep their full extent.
  TFixedRowHeight(QObject* parent, int height) : QStyledItemDelegate(parent), FHeight(height) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), FHeight};
  }

 private:
  int FHeight;
};

// The window constructed last, or null; it is not owned here.
TSelectDaneStale_Form* openChooser = nullptr;

// The number ends at the first underscore, so keys of different documents cannot collide even when
// a symbol has underscores itself: document 2 with "A_1" gives "2_A_1".
QString DocFieldKey(int32_t docIndex, const QString& symbol) {
  return QString::number(docIndex) + u'_' + symbol;
}

}  // namespace

TSelectDaneStale_Form* SelectDaneStale_Form() {
  return openChooser;
}

// Both parts are compared because two documents may hold sections with the same id; -1 when there
// is no match.
int32_t TSelectDaneStale_Form::TSectionList::IndexOf(const QString& SectionID,
                                                     int32_t DocIndex) const {
  for (size_t i = 0; i < size(); ++i)
    if ((*this)[i].DokumentyIndex == DocIndex && (*this)[i].SectionID == SectionID)
      return static_cast<int32_t>(i);
  return -1;
}

// The controls must exist before RestoreGeometry, which sets the properties panel and its check
// box. The event handler is added after them, since a notification may touch the lists.
TSelectDaneStale_Form::TSelectDaneStale_Form(QWidget* owner) : QDialog(owner) {
  setWindowTitle(u"Pobieranie danych do formularzy"_s);
  QFont font(u"Tahoma"_s);
  font.setPointSize(8);
  setFont(font);
  BuildControls();
  BuildMenus();
  FDesignMinHeight = minimumHeight();
  RestoreGeometry();
  GetKartManagerEvents().AddEvent(
      core::MakeNotifyEvent<&TSelectDaneStale_Form::KartManagerEventsNotify>(this));
  openChooser = this;
}

TSelectDaneStale_Form::~TSelectDaneStale_Form() {
  // A window opened later may have taken the pointer over; its entry is left alone.
  if (openChooser == this)
    openChooser = nullptr;
  // The handler must go with the window, or a later card file event would call into a destroyed
  // object.
  GetKartManagerEvents().RemoveEvent(
      core::MakeNotifyEvent<&TSelectDaneStale_Form::KartManagerEventsNotify>(this));
  // The child widgets still exist here, as QObject deletes them after this body has run.
  RememberGeometry();
}

void TSelectDaneStale_Form::BuildControls() {
  setMinimumSize(680, 480);
  resize(771, 442 + 134);
  auto* layout = new QVBoxLayout(this);
  auto* contextLabel = new QLabel(u"&Ustawienia pobierania danych w kontekście:"_s, this);
  layout->addWidget(contextLabel);
  b_Kontekst = new QPushButton(u"&Kontekst:"_s, this);
  contextLabel->setBuddy(b_Kontekst);
  b_Kontekst->setObjectName(u"b_Kontekst"_s);
  layout->addWidget(b_Kontekst);
  core::GuardedConnect(b_Kontekst, &QPushButton::clicked, this, [this] { b_KontekstClick(); });

  FPanels = new QSplitter(Qt::Vertical, this);
  layout->addWidget(FPanels, 1);
  auto* p_Top = new QWidget(FPanels);
  p_Top->setMinimumHeight(66);
  auto* top = new QHBoxLayout(p_Top);
  top->setContentsMargins(0, 0, 0, 0);
  l_Form = new QLabel(u"&For\nmu\nla\nrze"_s, p_Top);
  clb_form = new QListWidget(p_Top);
  clb_form->setObjectName(u"clb_form"_s);
  l_Form->setBuddy(clb_form);
  top->addWidget(l_Form);
  top->addWidget(clb_form, 1);
  core::GuardedConnect(clb_form, &QListWidget::currentRowChanged, this,
                       [this] { clb_formClick(); });
  core::GuardedConnect(clb_form, &QListWidget::itemChanged, this,
                       [this](QListWidgetItem* item) { clb_formClickCheck(item); });

  p_mid = new QSplitter(Qt::Horizontal, FPanels);
  p_mid->setMinimumHeight(150);
  // Builds one column of the middle splitter and hands the new list back through `list`. The
  // header and button come without a parent and get one when their row joins the box's layout; a
  // null button is left out.
  auto column = [this](QWidget*& header, QToolButton*& button, QListWidget*& list,
                       const QString& name, int minWidth) {
    auto* box = new QWidget(p_mid);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    auto* line = new QHBoxLayout;
    line->addWidget(header);
    if (button != nullptr)
      line->addWidget(button);
    line->addStretch();
    boxLayout->addLayout(line);
    list = new QListWidget(box);
    list->setObjectName(name);
    list->setMinimumWidth(minWidth);
    boxLayout->addWidget(list, 1);
    return boxLayout;
  };
  l_Sections = new QLabel(u"Zdefiniowane sekcje danych formularza"_s);
  sb_Sections = new QToolButton;
  sb_Sections->setText(u"▾"_s);
  // `column` takes its header as a reference to QWidget*, which a QLabel* variable cannot bind to,
  // hence the extra variable.
  QWidget* sectionsHeader = l_Sections;
  QVBoxLayout* sections = column(sectionsHeader, sb_Sections, clb_Sections, u"clb_Sections"_s, 213);
  clb_Sections->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* sectionButtons = new QHBoxLayout;
  cb_SectionParams = new QCheckBox;
  cb_SectionParams->setObjectName(u"cb_SectionParams"_s);
  b_SectionParams = new QPushButton(u"Właściwości sekcji"_s);
  sectionButtons->addWidget(cb_SectionParams);
  sectionButtons->addWidget(b_SectionParams, 1);
  sections->addLayout(sectionButtons);

  cb_Fields = new QCheckBox(u"&Pola danych"_s);
  cb_Fields->setObjectName(u"cb_Fields"_s);
  sb_Fields = new QToolButton;
  sb_Fields->setText(u"▾"_s);
  QWidget* fieldsHeader = cb_Fields;
  QVBoxLayout* fields = column(fieldsHeader, sb_Fields, clb_fields, u"clb_fields"_s, 150);
  clb_fields->setSelectionMode(QAbstractItemView::ExtendedSelection);
  b_FieldsParams = new QPushButton(u"Właściwości pól"_s);
  fields->addWidget(b_FieldsParams);

  l_Dane = new QLabel(u"Dane do pobrania"_s);
  QWidget* daneHeader = l_Dane;
  QToolButton* noButton = nullptr;
  column(daneHeader, noButton, lb_Dane, u"lb_Dane"_s, 100);
  lb_Dane->setSelectionMode(QAbstractItemView::MultiSelection);
  lb_Dane->setFocusPolicy(Qt::NoFocus);
  lb_Dane->setUniformItemSizes(true);
  // The list is the parent of both the delegate and the key filter, so they are freed with it;
  // setItemDelegate takes no ownership.
  lb_Dane->setItemDelegate(new TFixedRowHeight(lb_Dane, 13));
  lb_Dane->installEventFilter(new TSwallowKeys(lb_Dane));
  // Extra width goes to the third column, the data.
  p_mid->setStretchFactor(2, 1);

  // Qt emits these signals for changes made in code as well; without the FFilling test, filling
  // one list would set off the handlers in the middle of the fill.
  core::GuardedConnect(clb_Sections, &QListWidget::itemSelectionChanged, this, [this] {
    if (!FFilling)
      clb_SectionsClick();
  });
  core::GuardedConnect(clb_Sections, &QListWidget::itemChanged, this, [this] {
    if (!FFilling)
      clb_SectionsClickCheck();
  });
  core::GuardedConnect(clb_fields, &QListWidget::itemSelectionChanged, this, [this] {
    if (!FFilling)
      clb_fieldsClick();
  });
  core::GuardedConnect(clb_fields, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (!FFilling)
      clb_fieldsClickCheck(item);
  });
  core::GuardedConnect(lb_Dane, &QListWidget::itemSelectionChanged, this, [this] {
    if (!FFilling)
      lb_DaneClick();
  });
  // clicked, unlike a state change signal, is not emitted by setCheckState, so
  // UpdateFieldsCheckBox can set the box without ticking or clearing all the fields.
  core::GuardedConnect(cb_Fields, &QCheckBox::clicked, this, [this] { cb_FieldsClick(); });
  core::GuardedConnect(cb_SectionParams, &QCheckBox::clicked, this,
                       [this] { cb_SectionParamsClick(); });
  // setChecked emits no clicked signal, so the handler is called by hand after the flip.
  core::GuardedConnect(b_SectionParams, &QPushButton::clicked, this, [this] {
    cb_SectionParams->setChecked(!cb_SectionParams->isChecked());
    cb_SectionParamsClick();
  });
  core::GuardedConnect(b_FieldsParams, &QPushButton::clicked, this,
                       [this] { b_FieldsParamsClick(); });

  p_Sekcja = new QWidget(FPanels);
  p_Sekcja->setObjectName(u"p_Sekcja"_s);
  BuildPropertiesPanel(*p_Sekcja);
  FPanels->setStretchFactor(1, 1);
  FPanels->setSizes({66, 260, p_Sekcja->sizeHint().height()});

  auto* bottom = new QHBoxLayout;
  bOK = new QPushButton(u"Pobierz"_s, this);
  bOK->setObjectName(u"bOK"_s);
  bOK->setDefault(true);
  sb_Menu = new QToolButton(this);
  sb_Menu->setText(u"▾"_s);
  auto* restoreLabel = new QLabel(u"Przywróć ustawienia:"_s, this);
  b_DefaultSetup = new QPushButton(u"Domyślne"_s, this);
  b_UserSetup = new QPushButton(u"Użytkownika"_s, this);
  for (QWidget* hidden :
       {static_cast<QWidget*>(restoreLabel), static_cast<QWidget*>(b_DefaultSetup),
        static_cast<QWidget*>(b_UserSetup)})
    hidden->hide();
  bCancel = new QPushButton(u"Anuluj"_s, this);
  bottom->addWidget(bOK);
  bottom->addWidget(sb_Menu);
  bottom->addWidget(restoreLabel);
  bottom->addWidget(b_DefaultSetup);
  bottom->addWidget(b_UserSetup);
  bottom->addStretch();
  bottom->addWidget(bCancel);
  layout->addLayout(bottom);
  core::GuardedConnect(bOK, &QPushButton::clicked, this, [this] { bOKClick(); });
  core::GuardedConnect(bCancel, &QPushButton::clicked, this, [this] { reject(); });
  core::GuardedConnect(b_DefaultSetup, &QPushButton::clicked, this, [this] { RestoreSetup(true); });
  core::GuardedConnect(b_UserSetup, &QPushButton::clicked, this, [this] { RestoreSetup(false); });
}

void TSelectDaneStale_Form::BuildMenus() {
  const auto item = [this](QMenu* menu, const QString& text, std::function<void()> run) {
    QAction* action = menu->addAction(text);
    if (run)
      core::GuardedConnect(action, &QAction::triggered, this, std::move(run));
    return action;
  };
  pm_Fields = new QMenu(this);
  QMenu* wybrane = pm_Fields->addMenu(u"Wybrane"_s);
  pm_sel = item(wybrane, u"Zaznacz"_s, [this] { SetFieldChecks(false, true); });
  pm_Clear = item(wybrane, u"Wyzeruj"_s, [this] { SetFieldChecks(false, false); });
  wybrane->addSeparator();
  pm_DolaczDoSekcji = item(wybrane, u"Dołącz do sekcji"_s, [this] { pm_DolaczDoSekcjiClick(); });
  pm_UsunZSekcji = item(wybrane, u"Usuń z sekcji"_s, [this] { pm_UsunZSekcjiClick(); });
  pm_Fields->addSeparator();
  pm_SelAll = item(pm_Fields, u"Zaznacz wszystkie"_s, [this] { SetFieldChecks(true, true); });
  pm_ClearAll = item(pm_Fields, u"Wyzeruj wszystkie"_s, [this] { SetFieldChecks(true, false); });
  pm_Fields->addSeparator();
  pm_AllFields = item(pm_Fields, u"Pokaż wszystkie"_s, [this] { cb_AllFieldsClick(); });
  // Qt flips a checkable action before it emits triggered, so cb_AllFieldsClick and the Fill
  // methods read the new state.
  pm_AllFields->setCheckable(true);

  pm_Sections = new QMenu(this);
  pmDodajSekcje = item(pm_Sections, u"Dodaj sekcje"_s, [this] { pmDodajSekcjeClick(); });
  pmUsunSekcje = item(pm_Sections, u"Usuń sekcję"_s, [this] { pmUsunSekcjeClick(); });
  pm_Sections->addSeparator();
  pmAddFieldsToSection =
      item(pm_Sections, u"Dołącz pola do sekcji"_s, [this] { pmAddFieldsToSectionClick(); });
  pmRemoveFieldsFromSection =
      item(pm_Sections, u"Usuń pola z sekcji"_s, [this] { pmRemoveFieldsFromSectionClick(); });

  pm_OK = new QMenu(this);
  // Choosing a ticked entry would untick it; the handler sets the tick again, so the entry stays
  // ticked.
  pm_OK_tylkoRaz =
      item(pm_OK, u"Pobierz tylko teraz"_s, [this] { pm_OK_tylkoRaz->setChecked(true); });
  pm_OK_tylkoRaz->setCheckable(true);
  pm_OK_tylkoRaz->setChecked(true);
  pm_OK_DataArea =
      item(pm_OK, u"Pobierz i zapamiętaj dla kontekstu"_s, [this] { pm_OK_DataAreaClick(); });
  pm_OK_All = item(pm_OK, u"Pobierz i zapamiętaj we wszystkich kontekstach"_s,
                   [this] { pm_OK_AllClick(); });
  pm_OK->addSeparator();
  pm_RestoreDefaultSetup =
      item(pm_OK, u"Przywróć ustawienia domyślne"_s, [this] { RestoreSetup(true); });
  pm_RestoreUserSetup =
      item(pm_OK, u"Przywróć poprzednie ustawienia użytkownika"_s, [this] { RestoreSetup(false); });
  pm_OK->addSeparator();
  pm_Import = item(pm_OK, u"Importuj ustawienia"_s, [this] { pm_ImportClick(); });
  pm_Export = item(pm_OK, u"Eksportuj ustawienia"_s, [this] { pm_ExportClick(); });

  core::GuardedConnect(pm_OK, &QMenu::aboutToShow, this, [this] { pm_OKPopup(); });
  core::GuardedConnect(pm_Sections, &QMenu::aboutToShow, this, [this] { pm_SectionsPopup(); });
  core::GuardedConnect(pm_Fields, &QMenu::aboutToShow, this, [this] { pm_FieldsPopup(); });
  bOK->setContextMenuPolicy(Qt::CustomContextMenu);
  core::GuardedConnect(bOK, &QWidget::customContextMenuRequested, this,
                       [this] { PopupAt(*pm_OK, &TSelectDaneStale_Form::pm_OKPopup); });
  // Both lists open their menu on a right click through the same PopupAt as their small buttons
  // do.
  for (QListWidget* list : {clb_Sections, clb_fields}) {
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    QMenu* menu = list == clb_Sections ? pm_Sections : pm_Fields;
    auto prepare = list == clb_Sections ? &TSelectDaneStale_Form::pm_SectionsPopup
                                        : &TSelectDaneStale_Form::pm_FieldsPopup;
    core::GuardedConnect(list, &QWidget::customContextMenuRequested, this,
                         [this, menu, prepare] { PopupAt(*menu, prepare); });
  }
  core::GuardedConnect(sb_Menu, &QToolButton::clicked, this,
                       [this] { PopupAt(*pm_OK, &TSelectDaneStale_Form::pm_OKPopup); });
  core::GuardedConnect(sb_Sections, &QToolButton::clicked, this,
                       [this] { PopupAt(*pm_Sections, &TSelectDaneStale_Form::pm_SectionsPopup); });
  core::GuardedConnect(sb_Fields, &QToolButton::clicked, this,
                       [this] { PopupAt(*pm_Fields, &TSelectDaneStale_Form::pm_FieldsPopup); });
}

// The menu's aboutToShow signal runs the same prepare method once more, so such a method must bear
// being run twice in a row. popup() returns at once and does not wait for a choice.
void TSelectDaneStale_Form::PopupAt(QMenu& menu, void (TSelectDaneStale_Form::*prepare)()) {
  (this->*prepare)();
  menu.popup(QCursor::pos());
}

// Restores what can be set before the window is laid out; the splitters wait for showEvent. In the
// first window of a run the properties panel starts hidden and the built size stays.
void TSelectDaneStale_Form::RestoreGeometry() {
  p_Sekcja->setVisible(remembered.SekcjaVisible);
  cb_SectionParams->setChecked(remembered.SekcjaVisible);
  if (remembered.Height <= 0)
    return;
  resize(remembered.Width, remembered.Height);
}

void TSelectDaneStale_Form::RestoreSplitters() {
  if (remembered.Height <= 0)
    return;
  // A splitter places its panes by its own sizes, once it has its room.
  const QList<int> columns = p_mid->sizes();
  // The data column gets what the other two leave: of 780 in all, with 213 and 150 remembered, it
  // gets 417. In a narrower window the rest is held at 0 instead of going negative.
  p_mid->setSizes({remembered.SectionsWidth, remembered.FieldsWidth,
                   std::max(0, columns[0] + columns[1] + columns[2] - remembered.SectionsWidth -
                                   remembered.FieldsWidth)});
  const QList<int> rows = FPanels->sizes();
  FPanels->setSizes({rows[0] + rows[1] + rows[2] - remembered.MidHeight - remembered.SekcjaHeight,
                     remembered.MidHeight, remembered.SekcjaHeight});
}

// Writes the file-wide record, so the next window opens as this one was left. isHidden is asked
// because isVisible would be false for any child of a closed window.
void TSelectDaneStale_Form::RememberGeometry() const {
  const QList<int> columns = p_mid->sizes();
  remembered = {height(),
                width(),
                columns[0],
                columns[1],
                p_mid->height(),
                p_Sekcja->height(),
                !p_Sekcja->isHidden()};
}

// Set the card file before the context, since SetDataArea locates the context only when a card
// file is there. Null is accepted and leaves the properties panel as it is.
void TSelectDaneStale_Form::SetKartotekaPodmiotow(
    IntfPtr<IKarotekaPodmiotowQuickAccess_Intf> Value) {
  FKartotekaPodmiotow = std::move(Value);
  if (FKartotekaPodmiotow)
    PreparePropertiesPanel();
}

// Zero, meaning no capability bit, when there is no card file or no manager.
uint16_t TSelectDaneStale_Form::Capabilities() const {
  if (!FKartotekaPodmiotow)
    return 0;
  const IntfPtr<IKartManager_Intf> manager = GetKartManager();
  return manager ? manager->GetCapabilities() : 0;
}

// An equal value changes nothing, which ReapplyContext has to work around. For a new one the card
// file is moved first, so that the opener's handler and the caption already find it on the new
// context.
void TSelectDaneStale_Form::SetDataArea(const QString& Value) {
  if (Value == FDataArea)
    return;
  FDataArea = Value;
  // The values belong to the old context; dropping them makes GetCurrentData open them anew on
  // next use.
  FCurrentData = nullptr;
  if (FKartotekaPodmiotow)
    FKartotekaPodmiotow->Locate(W(Value));
  if (FOnChangeDataArea)
    FOnChangeDataArea(this);
  b_Kontekst->setText(CaptionOf(Value, !Value.isEmpty()));
  QFont bold = b_Kontekst->font();
  bold.setBold(true);
  b_Kontekst->setFont(bold);
}

// The card file's own caption is preferred, with tabs widened to two spaces to suit a button.
// Otherwise the contexts list supplies it, and without such a list the caption is empty.
QString TSelectDaneStale_Form::CaptionOf(const QString& Context, bool AskCardFile) {
  const IntfPtr<IKarotekaPodmiotowQuickAccess_IntfV02> v02 = GetQuickAccessV02();
  if (AskCardFile && v02) {
    BSTR text = nullptr;
    v02->GetCaption(W(Context), &text);
    return platform::TakeBSTR(text).replace(u'\t', u"  "_s);
  }
  return UpdateContextsList(false) != nullptr ? ContextCaption(Context) : QString();
}

// A given section also opens the properties panel; setChecked alone would not, as it emits no
// clicked signal. Null just clears the choice.
void TSelectDaneStale_Form::SetSelectedSection(IntfPtr<calc::IPelvor_DataLinkSection> Value) {
  FSelectedSection = std::move(Value);
  if (FSelectedSection) {
    cb_SectionParams->setChecked(true);
    cb_SectionParamsClick();
  }
}

// A field counts when both it and its form are ticked. The result follows FFieldList, thus
// document by document, and a field ticked under two sections appears twice.
TSelectedFields TSelectDaneStale_Form::SelectedFields() const {
  TSelectedFields result;
  for (const TRFieldList& entry : FFieldList) {
    const TRSelectDaneStale_Dokumenty& document = (*FDokumenty)[entry.DokumentyIndex];
    if (entry.Check && document.Check)
      result.push_back({document.doc, document.FormSymbol, entry.DataField});
  }
  return result;
}

// Opened on first use and kept until SetDataArea drops it. Without a card file a debug build
// asserts, while a release build returns what is held, possibly null, so callers test the result.
IntfPtr<IKarotekaPodmiotowCurrentData_Intf> TSelectDaneStale_Form::GetCurrentData() {
  Q_ASSERT(FKartotekaPodmiotow);
  if (!FCurrentData && FKartotekaPodmiotow)
    FCurrentData = IntfPtr<IKarotekaPodmiotowCurrentData_Intf>::Attach(
        FKartotekaPodmiotow->OpenCurrentData(1, FDataIn.get()));
  return FCurrentData;
}

// An index into FDokumenty, or -1 with no current form; CurrentDoc and CurrentFormSymbol turn that
// into null and an empty text.
int32_t TSelectDaneStale_Form::CurrentDocIndex() const {
  QListWidgetItem* item = clb_form->currentItem();
  return item != nullptr ? RowObject(item) : -1;
}

IntfPtr<calc::IPelvor_Doc> TSelectDaneStale_Form::CurrentDoc() const {
  const int32_t index = CurrentDocIndex();
  return index >= 0 ? (*FDokumenty)[index].doc : nullptr;
}

QString TSelectDaneStale_Form::CurrentFormSymbol() const {
  const int32_t index = CurrentDocIndex();
  return index >= 0 ? (*FDokumenty)[index].FormSymbol : QString();
}

// What the number indexes depends on the list: FDokumenty for clb_form, FSectionList for
// clb_Sections, FFieldList for clb_fields and lb_Dane.
int32_t TSelectDaneStale_Form::RowObject(const QListWidgetItem* item) {
  return item->data(Qt::UserRole).toInt();
}

// Rebuilds both lists from the card file while keeping the user's ticks. They are noted by
// document and symbol, not by section, so a field ticked in one section comes back ticked in all
// sections of that form which hold it.
void TSelectDaneStale_Form::LoadSectionsAndFields() {
  Q_ASSERT(FKartotekaPodmiotow);
  if (!FKartotekaPodmiotow)
    return;
  // Must be gathered before the lists are cleared, as the old ticks live in FFieldList alone.
  std::set<QString> chosen;
  for (const TRFieldList& entry : FFieldList)
    if (entry.Check)
      chosen.insert(DocFieldKey(entry.DokumentyIndex, entry.DataField->Symbol()));
  FSectionList.clear();
  FFieldList.clear();
  GetCurrentData();
  for (size_t d = 0; d < FDokumenty->size(); ++d) {
    const TRSelectDaneStale_Dokumenty& document = (*FDokumenty)[d];
    const auto docIndex = static_cast<int32_t>(d);
    FKartotekaPodmiotow->PrepareSections(1);
    const int32_t count = FKartotekaPodmiotow->SectionCount(W(document.FormSymbol));
    for (int32_t k = 0; k < count; ++k) {
      const auto section = IntfPtr<IKartotekaSection>::Attach(
          FKartotekaPodmiotow->GetSection(W(document.FormSymbol), k));
      if (!section)
        continue;
      const QString id = platform::TakeBSTR(section->SectionID());
      // An inactive section gets no entry, yet its fields are still added below. This is one
      // reason why SectionRowOf can return null for a field's section.
      if (section->IsInactive() == 0)
        FSectionList.push_back({docIndex, id, platform::TakeBSTR(section->SectionName())});
      for (int32_t i = 0; i < section->DataFieldCount(); ++i) {
        const IntfPtr<calc::IPelvor_DataField> field =
            document.doc->DataFieldBySymbol(platform::TakeBSTR(section->GetDataFieldSymbol(i)));
        // The card file may name a symbol this form does not have; such a field is passed over.
        if (!field)
          continue;
        // Ticked when it is the preselected field, when it lies in the preselected section of the
        // preselected document, or when it was ticked before the reload. `field` is not null here,
        // so an unset FSelectedField matches nothing.
        const bool check = field == FSelectedField ||
                           (FSelectedSection && FSelectedSection->GetSectionID() == id &&
                            document.doc == FSelectedDoc) ||
                           chosen.count(DocFieldKey(docIndex, field->Symbol())) != 0;
        FFieldList.push_back({docIndex, id, field, check});
      }
    }
  }
}

// The last ticked form becomes the current row: with forms 0 and 2 ticked of three, row 2. With
// none ticked, no row is current. FFilling keeps clb_formClick quiet meanwhile, so the caller
// fills the other lists itself.
void TSelectDaneStale_Form::FillFormsList() {
  FFilling = true;
  clb_form->clear();
  int current = -1;
  for (size_t d = 0; d < FDokumenty->size(); ++d) {
    TRSelectDaneStale_Dokumenty& document = (*FDokumenty)[d];
    auto* item = new QListWidgetItem(document.Caption, clb_form);
    item->setData(Qt::UserRole, static_cast<int>(d));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    const bool ticked = document.doc == FSelectedDoc || document.Check;
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    if (ticked) {
      // The preselected document is ticked in FDokumenty too, since SelectedFields looks there and
      // not at the rows.
      document.Check = true;
      current = static_cast<int>(d);
    }
  }
  clb_form->setCurrentRow(current);
  FFilling = false;
}

// Rows start unticked, and FieldChecksToSections derives their ticks once the fields are filled.
// Sections for which IsOutside holds come last, under a common text, and only while pm_AllFields
// is ticked.
void TSelectDaneStale_Form::FillSectionsList() {
  FFilling = true;
  clb_Sections->clear();
  const int32_t doc = CurrentDocIndex();
  auto add = [this](const QString& text, size_t index) {
    auto* item = new QListWidgetItem(text, clb_Sections);
    item->setData(Qt::UserRole, static_cast<int>(index));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Qt draws a check box only for an item that has a check state, so even the unticked state is
    // set.
    item->setCheckState(Qt::Unchecked);
  };
  for (size_t i = 0; i < FSectionList.size(); ++i)
    if (FSectionList[i].DokumentyIndex == doc && !IsOutside(FSectionList[i].SectionID))
      add(u"("_s + FSectionList[i].SectionID + u") "_s + FSectionList[i].SectionName, i);
  if (pm_AllFields->isChecked())
    for (size_t i = 0; i < FSectionList.size(); ++i)
      if (FSectionList[i].DokumentyIndex == doc && IsOutside(FSectionList[i].SectionID))
        add(u"<--- poza sekcjami --->"_s, i);
  FFilling = false;
}

void TSelectDaneStale_Form::FillFieldsList() {
  FFilling = true;
  clb_fields->clear();
  const int32_t doc = CurrentDocIndex();
  // Two passes over the same entries put the fields outside sections after all the others. Within
  // a pass the order of FFieldList is kept, which leaves the fields of one section side by side,
  // as FieldChecksToSections and SectionSelectionToFields need.
  for (const bool outside : {false, true}) {
    if (outside && !pm_AllFields->isChecked())
      break;
    for (size_t i = 0; i < FFieldList.size(); ++i) {
      const TRFieldList& entry = FFieldList[i];
      // A symbol with '~' gets no row, but its entry stays in FFieldList, and FillDataList and
      // SelectedFields still take it into account.
      if (entry.DokumentyIndex != doc || IsOutside(entry.SectionID) != outside ||
          entry.DataField->Symbol().contains(u'~'))
        continue;
      auto* item = new QListWidgetItem(
          entry.DataField->UserSymbol() + u" - "_s + entry.DataField->Caption(), clb_fields);
      item->setData(Qt::UserRole, static_cast<int>(i));
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(entry.Check ? Qt::Checked : Qt::Unchecked);
      // After a fill the selection equals the ticks; from then on the two change independently.
      item->setSelected(entry.Check);
    }
  }
  FFilling = false;
  UpdateFieldsCheckBox();
}

// Shows the values of the current form's ticked fields. The ticks are read from FFieldList and not
// from the rows, so a handler has to store a new tick there before calling this.
void TSelectDaneStale_Form::FillDataList() {
  const IntfPtr<calc::IPelvor_Doc> doc = CurrentDoc();
  if (!doc || !GetCurrentData())
    return;
  FFilling = true;
  lb_Dane->clear();
  const int32_t docIndex = CurrentDocIndex();
  for (size_t i = 0; i < FFieldList.size(); ++i) {
    const TRFieldList& entry = FFieldList[i];
    if (entry.DokumentyIndex != docIndex || !entry.Check)
      continue;
    BSTR value = nullptr;
    const QString symbol = entry.DataField->Symbol();
    // Zero means there is no value; the field then gets no row, and a string handed out all the
    // same is freed.
    if (FCurrentData->GetValue(W(doc->GetID()), W(symbol), &value) == 0) {
      SysFreeString(value);
      continue;
    }
    // A value the card file gave damaged or too long is shown as such,
    // never as it came.
    QString text = platform::TakeBSTR(value);
    if (!shell::CheckFixedDataValue(text, entry.DataField->UserSymbol()).isEmpty())
      text = u"<błędna wartość z kartoteki>"_s;
    auto* item = new QListWidgetItem(text, lb_Dane);
    item->setData(Qt::UserRole, static_cast<int>(i));
  }
  // FFilling is a plain flag and not a counter. It is cleared before FieldSelectionToData, which
  // sets and clears it again; a nested call would end the guard too early.
  FFilling = false;
  FieldSelectionToData();
}

void TSelectDaneStale_Form::UpdateFieldsCheckBox() {
  int ticked = 0;
  for (int row = 0; row < clb_fields->count(); ++row)
    ticked += clb_fields->item(row)->checkState() == Qt::Checked ? 1 : 0;
  cb_Fields->setTristate(true);
  // Zero is tested first, so an empty list shows the box unticked although 0 equals its count. Two
  // ticked of five give the partial state.
  cb_Fields->setCheckState(ticked == 0                     ? Qt::Unchecked
                           : ticked == clb_fields->count() ? Qt::Checked
                                                           : Qt::PartiallyChecked);
}

// Null when the current form has no such section in FSectionList, or when the section has no row
// because pm_AllFields is off. Callers must test for it.
QListWidgetItem* TSelectDaneStale_Form::SectionRowOf(const QString& SectionID) {
  const int32_t index = FSectionList.IndexOf(SectionID, CurrentDocIndex());
  if (index < 0)
    return nullptr;
  for (int row = 0; row < clb_Sections->count(); ++row)
    if (RowObject(clb_Sections->item(row)) == index)
      return clb_Sections->item(row);
  return nullptr;
}

// Copies the ticks from the entries to the rows, without the click handler taking them for the
// user's.
void TSelectDaneStale_Form::ShowFieldChecks() {
  FFilling = true;
  for (int row = 0; row < clb_fields->count(); ++row) {
    QListWidgetItem* item = clb_fields->item(row);
    item->setCheckState(FFieldList[RowObject(item)].Check ? Qt::Checked : Qt::Unchecked);
  }
  FFilling = false;
}

// Walks the field rows in runs of equal section id and counts the ticks of each run: 0 of 3
// unticks the section, 3 of 3 ticks it, 2 of 3 shows it partly ticked. Fields of one section must
// stand together, or a later run would overwrite the result of an earlier one.
void TSelectDaneStale_Form::FieldChecksToSections() {
  FFilling = true;
  int row = 0;
  while (row < clb_fields->count()) {
    const QString id = FFieldList[RowObject(clb_fields->item(row))].SectionID;
    int ticked = 0;
    int count = 0;
    // Moves the outer loop's `row` on by at least one, since the row that gave `id` matches
    // itself; the outer loop therefore ends.
    for (;
         row < clb_fields->count() && FFieldList[RowObject(clb_fields->item(row))].SectionID == id;
         ++row, ++count)
      ticked += clb_fields->item(row)->checkState() == Qt::Checked ? 1 : 0;
    if (QListWidgetItem* section = SectionRowOf(id))
      section->setCheckState(ticked == 0       ? Qt::Unchecked
                             : ticked == count ? Qt::Checked
                                               : Qt::PartiallyChecked);
  }
  FFilling = false;
}

// Only a full tick passes down. A partly ticked section, or one without a row, counts as unticked:
// with 2 of 3 fields ticked, all three end up unticked. Both the entry and the row are written.
void TSelectDaneStale_Form::SectionChecksToFields() {
  FFilling = true;
  for (int row = 0; row < clb_fields->count(); ++row) {
    QListWidgetItem* item = clb_fields->item(row);
    TRFieldList& entry = FFieldList[RowObject(item)];
    const QListWidgetItem* section = SectionRowOf(entry.SectionID);
    entry.Check = section != nullptr && section->checkState() == Qt::Checked;
    item->setCheckState(entry.Check ? Qt::Checked : Qt::Unchecked);
  }
  FFilling = false;
}

// With All false just the selected rows change. The entry is written along with the row because
// FFilling keeps clb_fieldsClickCheck from doing so; the data, section ticks and the box above the
// list are then worked out anew.
void TSelectDaneStale_Form::SetFieldChecks(bool All, bool Value) {
  FFilling = true;
  for (int row = 0; row < clb_fields->count(); ++row) {
    QListWidgetItem* item = clb_fields->item(row);
    if (!All && !item->isSelected())
      continue;
    item->setCheckState(Value ? Qt::Checked : Qt::Unchecked);
    FFieldList[RowObject(item)].Check = Value;
  }
  FFilling = false;
  FillDataList();
  FieldChecksToSections();
  UpdateFieldsCheckBox();
}

// Rows of both lists carry field entries: a row of `to` is selected
// exactly when the row of `from` with its entry is.
void TSelectDaneStale_Form::MatchSelection(const QListWidget& from, QListWidget& to) {
  FFilling = true;
  // With entries 4 and 7 selected in `from` and rows for 4 and 9 in `to`, row 4 is selected and
  // row 9 is not; entry 7 has no row there and drops out.
  std::set<int> selected;
  for (const QListWidgetItem* item : from.selectedItems())
    selected.insert(RowObject(item));
  for (int row = 0; row < to.count(); ++row)
    to.item(row)->setSelected(selected.count(RowObject(to.item(row))) != 0);
  FFilling = false;
}

void TSelectDaneStale_Form::FieldSelectionToData() {
  MatchSelection(*clb_fields, *lb_Dane);
}

void TSelectDaneStale_Form::DataSelectionToFields() {
  MatchSelection(*lb_Dane, *clb_fields);
}

// The section is looked up once per run of rows with the same id instead of for each field. Fields
// whose section has no row are deselected.
void TSelectDaneStale_Form::SectionSelectionToFields() {
  FFilling = true;
  QString lastID;
  bool selected = false;
  for (int row = 0; row < clb_fields->count(); ++row) {
    QListWidgetItem* item = clb_fields->item(row);
    const QString& id = FFieldList[RowObject(item)].SectionID;
    // The first row is always looked up, since an empty id would equal the still empty lastID.
    if (row == 0 || id != lastID) {
      const QListWidgetItem* section = SectionRowOf(id);
      selected = section != nullptr && section->isSelected();
      lastID = id;
    }
    item->setSelected(selected);
  }
  FFilling = false;
}

// One selected field is enough to select its section, whereas selecting a section selects all its
// listed fields. The click handlers therefore do not feed a result back into the list it came
// from.
void TSelectDaneStale_Form::FieldSelectionToSections() {
  FFilling = true;
  clb_Sections->clearSelection();
  for (const QListWidgetItem* item : clb_fields->selectedItems())
    if (QListWidgetItem* section = SectionRowOf(FFieldList[RowObject(item)].SectionID))
      section->setSelected(true);
  FFilling = false;
}

void TSelectDaneStale_Form::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous event comes from the window system, for example when a minimized window returns;
  // loading again then would throw away the current form and selection.
  if (event->spontaneous())
    return;
  // The order follows the dependencies: the lists are loaded first, the forms give the current
  // document, and sections and fields must both have rows before ticks and selection can pass
  // between them.
  RestoreSplitters();
  LoadSectionsAndFields();
  FillFormsList();
  FillSectionsList();
  FillFieldsList();
  FillDataList();
  FieldChecksToSections();
  FieldSelectionToSections();
  LoadSectionProperties();
  if (FSelectedSection) {
    cb_SectionParams->setChecked(true);
    cb_SectionParamsClick();
    // The question about a source context is put only for a preselected section and while no
    // source context is set.
    if (FSourceDataArea.isEmpty())
      PostSourceContextQuestion();
  }
}

// Another form has become current, so the lists below are refilled for it. FFieldList is not
// reloaded, and the ticks of the form just left are still there on return.
void TSelectDaneStale_Form::clb_formClick() {
  if (FFilling)
    return;
  FillSectionsList();
  FillFieldsList();
  FillDataList();
  ShowFieldChecks();
  FieldChecksToSections();
  FieldSelectionToSections();
  LoadSectionProperties();
}

// The form's tick goes straight into FDokumenty. The fields' ticks stay untouched, so unticking a
// form and ticking it again brings back the same choice.
void TSelectDaneStale_Form::clb_formClickCheck(QListWidgetItem* item) {
  if (!FFilling)
    (*FDokumenty)[RowObject(item)].Check = item->checkState() == Qt::Checked;
}

// Selection runs from sections to fields and from there to the data; the second step reads the
// rows that the first has set.
void TSelectDaneStale_Form::clb_SectionsClick() {
  SectionSelectionToFields();
  FieldSelectionToData();
  LoadSectionProperties();
}

// The field entries must take the section ticks first, as the data list is built from them. The
// selection is passed down again afterwards because the data rows are new.
void TSelectDaneStale_Form::clb_SectionsClickCheck() {
  SectionChecksToFields();
  FillDataList();
  UpdateFieldsCheckBox();
  SectionSelectionToFields();
  FieldSelectionToData();
}

void TSelectDaneStale_Form::clb_fieldsClick() {
  FieldSelectionToSections();
  FieldSelectionToData();
}

void TSelectDaneStale_Form::clb_fieldsClickCheck(QListWidgetItem* item) {
  // The signal comes after the row has changed, but FillDataList reads the entry, so the entry is
  // brought into line first.
  FFieldList[RowObject(item)].Check = item->checkState() == Qt::Checked;
  FillDataList();
  UpdateFieldsCheckBox();
  FieldChecksToSections();
}

// The opposite way to clb_SectionsClick. Fields without a data row lose their selection, as
// MatchSelection finds no partner for them.
void TSelectDaneStale_Form::lb_DaneClick() {
  DataSelectionToFields();
  FieldSelectionToSections();
}

void TSelectDaneStale_Form::cb_FieldsClick() {
  // A three-state box steps from unticked to partial, then to ticked, then back to unticked. A
  // click on an unticked or partial box therefore ticks all fields, and a click on a full one
  // clears them; the partial state in between is turned into a full tick.
  const bool value = cb_Fields->checkState() != Qt::Unchecked;
  cb_Fields->setCheckState(value ? Qt::Checked : Qt::Unchecked);
  SetFieldChecks(true, value);
}

void TSelectDaneStale_Form::cb_AllFieldsClick() {
  FillSectionsList();
  FillFieldsList();
  FillDataList();
  SectionChecksToFields();
  UpdateFieldsCheckBox();
}

// The forms list is left alone, since FDokumenty does not change here. Section rows come back
// unticked, so their ticks are up to the caller.
void TSelectDaneStale_Form::ReloadAll() {
  LoadSectionsAndFields();
  FillSectionsList();
  FillFieldsList();
  FillDataList();
}

void TSelectDaneStale_Form::b_KontekstClick() {
  if (UpdateContextsList(false) == nullptr)
    return;
  // A copy, because the chooser writes into it: were FDataArea itself passed, SetDataArea would
  // find the new value equal to the old one and do nothing.
  QString context = FDataArea;
  if (ChooseContext(this, context, false))
    ChangeContext(context);
}

// The context is set before the lists are loaded, because SetDataArea moves the card file and
// drops the old values that FillDataList would otherwise show. An empty context is allowed.
void TSelectDaneStale_Form::ChangeContext(const QString& Context) {
  if (FKartotekaPodmiotow)
    FKartotekaPodmiotow->RestoreUserSettings(nullptr);
  SetDataArea(Context);
  LoadSectionsAndFields();
  FillFormsList();
  FillSectionsList();
  FillFieldsList();
  FillDataList();
  FieldChecksToSections();
  SectionChecksToFields();
  FieldSelectionToSections();
  LoadSectionProperties();
}

// The whole change of context runs again: the card file locates it, the
// opener hears of it, the caption is rebuilt.
void TSelectDaneStale_Form::ReapplyContext() {
  // SetDataArea ignores an equal value, so the stored one is first made different: "12" becomes
  // "12*" and an empty one "*". Either way it differs from `old`, which has to be a copy.
  const QString old = FDataArea;
  FDataArea = old + u'*';
  SetDataArea(old);
}

// Saving is offered once the settings have been changed, and saving for the context also needs a
// context to be chosen.
void TSelectDaneStale_Form::pm_OKPopup() {
  pm_OK_DataArea->setEnabled(FModified && !FDataArea.isEmpty());
  pm_OK_All->setEnabled(FModified);
}

void TSelectDaneStale_Form::pm_OK_DataAreaClick() {
  // The settings are saved before the click, because bOK's handler closes the window.
  if (!FDataArea.isEmpty())
    FKartotekaPodmiotow->SaveSettings(W(FDataArea));
  bOK->click();
}

void TSelectDaneStale_Form::pm_OK_AllClick() {
  // Null in place of a context stands for all of them.
  FKartotekaPodmiotow->SaveSettings(nullptr);
  bOK->click();
}

// Works on the current form alone and does nothing without one. The context is applied again so
// that the values are reopened under the restored settings, and FModified then lets the menu offer
// to save them.
void TSelectDaneStale_Form::RestoreSetup(bool Default) {
  const QString form = CurrentFormSymbol();
  if (CurrentDocIndex() < 0)
    return;
  if (Default)
    FKartotekaPodmiotow->RestoreDefaultSettings(W(form));
  else
    FKartotekaPodmiotow->RestoreUserSettings(W(form));
  ReapplyContext();
  ReloadAll();
  SectionChecksToFields();
  LoadSectionProperties();
  FModified = true;
}

void TSelectDaneStale_Form::pm_ImportClick() {
  // Zero means nothing was imported; lists, ticks and FModified then stay as they are.
  if (FKartotekaPodmiotow->ImportSettings(W(CurrentFormSymbol())) == 0)
    return;
  ReapplyContext();
  ReloadAll();
  FieldChecksToSections();
  SectionChecksToFields();
  FieldSelectionToSections();
  LoadSectionProperties();
  FModified = true;
}

void TSelectDaneStale_Form::pm_ExportClick() {
  FKartotekaPodmiotow->ExportSettings(W(CurrentFormSymbol()));
}

// A pending edit of the parameter grid is stored before the window closes.
void TSelectDaneStale_Form::bOKClick() {
  if (GridHasFocus()) {
    // Enter can press the default button while the cell editor still has the focus. Moving the
    // focus away first makes Qt commit the edited text to the cell, where g_ParamsChanged can find
    // it.
    bOK->setFocus();
    g_ParamsChanged();
  }
  accept();
}

// While a cell is being edited, the focus is on an editor inside the grid and not on the grid
// itself, so descendants count as well.
bool TSelectDaneStale_Form::GridHasFocus() const {
  const QWidget* focus = focusWidget();
  return focus != nullptr && (focus == g_Params || g_Params->isAncestorOf(focus));
}

// Escape in the grid only leaves the grid, and a second one closes the window. Closing a dialog
// from its title bar also passes through reject().
void TSelectDaneStale_Form::reject() {
  if (GridHasFocus()) {
    bCancel->setFocus();
    return;
  }
  QDialog::reject();
}

void TSelectDaneStale_Form::KartManagerEventsNotify(void* sender) {
  // A void pointer must first be cast back to the very type it was made from; only then can it be
  // cast down to the derived class, whose address may differ.
  auto& events = *static_cast<shell::TKartManagerEventsImpl*>(
      static_cast<core::TKemoLIBEventsManager*>(sender));
  const bool changed = events.Holds(TKartManagerEventID::eid_RecordChange);
  // Deletion is looked at first: if the card file can no longer locate the context, the window
  // changes to the empty one and reloads, which makes the lighter UpdateEnabled unnecessary.
  const bool deleted = events.Holds(TKartManagerEventID::eid_Delete);
  // After a deletion the window's own context must still be there.
  if (deleted && !FDataArea.isEmpty() && FKartotekaPodmiotow &&
      FKartotekaPodmiotow->Locate(W(FDataArea)) == 0)
    ChangeContext(QString());
  else if (changed)
    UpdateEnabled();
}

}  // namespace blankor::dialogs
