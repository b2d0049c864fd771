/*
 * Builds a modal list for picking a context, stored in lines of the form "id=caption", and hands
 * back the id. Lines come from the shared contexts list, rebuilt when the window is shown, or are
 * given by ShowInternal for a list of related entries. FDataArea carries the id in both
 * directions: SetDataArea stores it and looks for its row, while DataArea reads it back from the
 * current row. Login and card manager events refresh the open window, and UpdateControls then
 * brings actions, button and title in line with the login state and the current row.
 */
#include "dialogs/wybor_kontekstu_form.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/app/events_manager.h"
#include "core/app/guarded_connect.h"
#include "core/app/wait_cursor.h"
#include "dialogs/dialog_services.h"
#include "platform/wide_text.h"
#include "shell/kart_manager_events.h"
#include "shell/login_manager.h"

namespace blankor::dialogs {

using namespace Qt::StringLiterals;

// The id is the part before "=", so choosing this row makes DataArea() return "*".
const QString TWyborKontekstuForm::kAllContextsLine = u"*= ... wszystkie konteksty ..."_s;

namespace {

const QString kNamesCaption = u" Nazwy"_s;

// Two columns: the caption up to its first tab under "Nazwy", the rest,
// tabs as blanks, under "Numery".
class TContextRowDelegate : public QStyledItemDelegate {
 public:
  TContextRowDelegate(QObject* parent, std::function<int()> namesWidth)
      : QStyledItemDelegate(parent), FNamesWidth(std::move(namesWidth)) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // The style draws the row with its text removed, which leaves background and selection. The
    // text is then painted by hand in two columns; otherwise it would appear twice.
    QStyleOptionViewItem row = option;
    initStyleOption(&row, index);
    const QString text = row.text;
    row.text.clear();
    row.widget->style()->drawControl(QStyle::CE_ItemViewItem, &row, painter, row.widget);
    painter->save();
    painter->setPen(row.palette.color(row.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                         : QPalette::Text));
    const QRect area = option.rect.adjusted(2, 0, -2, 0);
    const qsizetype tab = text.indexOf(u'\t');
    const int flags = Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine;
    if (tab < 0) {
      painter->drawText(area, flags, text);
    } else {
      QRect names = area;
      // The area starts 2 pixels in, so taking 2 off the width ends the names exactly where the
      // numbers begin: with a column of 330, names run from 2 to 330 and numbers start at 330.
      names.setWidth(FNamesWidth() - 2);
      painter->drawText(names, flags, text.left(tab));
      QRect numbers = area;
      numbers.setLeft(option.rect.left() + FNamesWidth());
      // A row "Jan\t12\t34" shows "Jan" in the first column and "12 34" in the second.
      painter->drawText(numbers, flags, text.mid(tab + 1).replace(u'\t', u' '));
    }
    painter->restore();
  }

 private:
  std::function<int()> FNamesWidth;
};

// Copies the lines, so the caller can add to the result without changing the source list.
QStringList LinesOf(const platform::TStringList& list) {
  QStringList lines;
  lines.reserve(list.Count());
  for (qsizetype i = 0; i < list.Count(); ++i)
    lines << list.Strings(i);
  return lines;
}

// The id of a line, cut at the first "=": "7=A=B" gives "7". A line without "=" is an id as a
// whole.
QString NamePart(const QString& line) {
  const qsizetype equals = line.indexOf(u'=');
  return equals < 0 ? line : line.left(equals);
}

// What follows the first "=": "7=A=B" gives "A=B", and a line without "=" gives an empty string.
QString ValuePart(const QString& line) {
  const qsizetype equals = line.indexOf(u'=');
  return equals < 0 ? QString() : line.mid(equals + 1);
}

}  // namespace

TWyborKontekstuForm::TWyborKontekstuForm(QWidget* owner) : TKemoLIBListBoxForm(owner) {
  setWindowTitle(u"Wybór kontekstu"_s);
  // The plain title is kept because UpdateControls puts a login prefix before it on each call;
  // building on the current title would pile the prefixes up.
  FOrgCaption = windowTitle();
  // The controls must exist before the events are registered, since both handlers end up in
  // UpdateControls, which uses them unchecked.
  BuildControls();
  GetManagerLogowania().AddEvent(core::MakeNotifyEvent<&TWyborKontekstuForm::LoginNotify>(this));
  GetKartManagerEvents().AddEvent(
      core::MakeNotifyEvent<&TWyborKontekstuForm::KartManagerEventsNotify>(this));
}

// Takes back both registrations, with the same methods and object as in the constructor, so that
// no later event calls a destroyed window.
TWyborKontekstuForm::~TWyborKontekstuForm() {
  GetManagerLogowania().RemoveEvent(core::MakeNotifyEvent<&TWyborKontekstuForm::LoginNotify>(this));
  GetKartManagerEvents().RemoveEvent(
      core::MakeNotifyEvent<&TWyborKontekstuForm::KartManagerEventsNotify>(this));
}

void TWyborKontekstuForm::BuildControls() {
  setMinimumWidth(530);
  resize(560, 360);
  setSizeGripEnabled(true);
  FindLabel->setText(u" Szukaj:"_s);
  SetInfoPanelVisible(false);
  SetSortedList(true);

  pm_Kartoteka = new QMenu(this);
  pm_Log = pm_Kartoteka->addAction(u"&Loguj"_s);
  pm_View = pm_Kartoteka->addAction(u"&Pokaż"_s);
  for (QAction* radio : {pm_Log, pm_View})
    radio->setCheckable(true);
  pm_Edit = pm_Kartoteka->addAction(u"&Edytuj"_s);
  pm_Kartoteka->addSeparator();
  pm_ListaPrac = pm_Kartoteka->addAction(u"Lista pracowników"_s);
  pm_ListaKontr = pm_Kartoteka->addAction(u"Lista kontrahentów"_s);
  core::GuardedConnect(pm_Log, &QAction::triggered, this, [this] { LogClick(); });
  core::GuardedConnect(pm_View, &QAction::triggered, this, [this] { ViewClick(); });
  core::GuardedConnect(pm_Edit, &QAction::triggered, this, [this] { EditClick(); });
  core::GuardedConnect(pm_ListaPrac, &QAction::triggered, this, [this] { RelatedListClick(0); });
  core::GuardedConnect(pm_ListaKontr, &QAction::triggered, this, [this] { RelatedListClick(1); });

  b_Log = new QPushButton(u"&Kartoteka"_s, FindPanel);
  sb_Fields = new QToolButton(FindPanel);
  sb_Fields->setArrowType(Qt::DownArrow);
  // The cast is unchecked: the base form has to give FindPanel a horizontal box layout. The same
  // goes for the vertical layout of the window below.
  auto* find = static_cast<QHBoxLayout*>(FindPanel->layout());
  find->addWidget(b_Log);
  find->addWidget(sb_Fields);
  // The button runs whichever action is ticked in the menu, and editing when neither logging in
  // nor viewing is ticked.
  core::GuardedConnect(b_Log, &QPushButton::clicked, this, [this] {
    if (pm_Log->isChecked())
      LogClick();
    else if (pm_View->isChecked())
      ViewClick();
    else
      EditClick();
  });
  core::GuardedConnect(sb_Fields, &QToolButton::clicked, this,
                       [this] { pm_Kartoteka->popup(QCursor::pos()); });

  // The column header above the list; its splitter moves the boundary.
  auto* header = new QSplitter(Qt::Horizontal, this);
  pCol1 = new QLabel(kNamesCaption, header);
  pCol1->setMinimumWidth(100);
  pCol2 = new QLabel(u" Numery"_s, header);
  for (QLabel* column : {pCol1, pCol2})
    column->setFrameShape(QFrame::StyledPanel);
  header->addWidget(pCol1);
  header->addWidget(pCol2);
  header->setSizes({330, 200});
  header->setChildrenCollapsible(false);
  // The rows take their column boundary from the header while painting, so moving the splitter
  // needs a repaint of the list.
  core::GuardedConnect(header, &QSplitter::splitterMoved, ListBox->viewport(),
                       [this] { ListBox->viewport()->update(); });
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  layout->insertWidget(1, header);

  // The view doesn't own its delegate, hence ListBox as the parent. The width is passed as a
  // function so that painting uses the header's present width.
  ListBox->setItemDelegate(new TContextRowDelegate(ListBox, [this] { return NamesColumnWidth(); }));
  ListBox->setContextMenuPolicy(Qt::CustomContextMenu);
  // A right press first selects the row under it.
  core::GuardedConnect(ListBox, &QListWidget::customContextMenuRequested, this,
                       [this](const QPoint& at) {
                         // A press below the last row finds no item and leaves the current one as
                         // it was.
                         if (QListWidgetItem* item = ListBox->itemAt(at))
                           ListBox->setCurrentItem(item);
                         UpdateControls();
                       });
  core::GuardedConnect(ListBox, &QListWidget::currentItemChanged, this,
                       [this] { UpdateControls(); });
}

int TWyborKontekstuForm::NamesColumnWidth() const {
  return pCol1->width();
}

// Not a plain getter: with a current row it first stores that row's id in FDataArea. Without one
// it returns the id stored last, which may have no row in the list.
QString TWyborKontekstuForm::DataArea() {
  const int index = ItemIndex();
  if (index >= 0 && index < FStrings.size())
    FDataArea = NamePart(FStrings[index]);
  return FDataArea;
}

void TWyborKontekstuForm::SetDataArea(const QString& value) {
  // The id is kept even if no row matches yet, as when ChooseContext sets it before the lines are
  // loaded; showEvent repeats the search.
  FDataArea = value;
  SelectCurrentDataArea();
}

void TWyborKontekstuForm::SelectCurrentDataArea() {
  if (FDataArea == u"*"_s)
    return;
  for (int i = 0; i < FStrings.size(); ++i)
    if (NamePart(FStrings[i]) == FDataArea) {
      SetItemIndex(i);
      return;
    }
}

void TWyborKontekstuForm::SetKartoteka(IntfPtr<IKarotekaPodmiotowQuickAccess_Intf> value) {
  FKartoteka = std::move(value);
  // FKartotekaV02 is null without a card file or when it lacks the newer interface; the related
  // lists are then disabled.
  FKartotekaV02 = FKartoteka ? FKartoteka.Query<IKarotekaPodmiotowQuickAccess_IntfV02>() : nullptr;
}

// The lines for the window, empty when there is no shared list. The line for all contexts comes
// first, if the caller asked for it, a card manager exists and logins aren't barred. Permission
// counts against it only where the manager offers logins.
QStringList TWyborKontekstuForm::ContextLines(bool force) {
  const platform::TStringList* shared = UpdateContextsList(force);
  QStringList lines = shared != nullptr ? LinesOf(*shared) : QStringList();
  // The line is this window's own: other windows never see it.
  const bool loginsBarred =
      KartManagerOffers(kart_caps::Logins) &&
      GetManagerLogowania().Permission() == TKartotekaUserPermission::kup_noPermission;
  if (FCzyWszystkieKonteksty && GetKartManager() && !loginsBarred)
    lines.prepend(kAllContextsLine);
  return lines;
}

void TWyborKontekstuForm::showEvent(QShowEvent* event) {
  // In internal mode the lines came from ShowInternal and must not be replaced by the contexts.
  if (!FModeInternal) {
    const QStringList lines = ContextLines(false);
    SetStrings(&lines);
    SelectCurrentDataArea();
    // Has to precede UpdateControls, which derives the button's text and state from the ticks.
    TickDefaultAction();
  }
  UpdateControls();
  TKemoLIBListBoxForm::showEvent(event);
}

// Picks the button's first action. Logged in, viewing is preferred, then editing, then logins;
// logged out, logging in is the sole candidate.
void TWyborKontekstuForm::TickDefaultAction() {
  QAction* tick = nullptr;
  if (GetManagerLogowania().Logged()) {
    if (KartManagerOffers(kart_caps::Viewing))
      tick = pm_View;
    else if (KartManagerOffers(kart_caps::Editing))
      tick = pm_Edit;
    else if (KartManagerOffers(kart_caps::Logins))
      tick = pm_Log;
  } else if (KartManagerOffers(kart_caps::Logins)) {
    tick = pm_Log;
  }
  pm_Log->setChecked(tick == pm_Log);
  pm_View->setChecked(tick == pm_View);
}

void TWyborKontekstuForm::UpdateControls() {
  const bool logged = GetManagerLogowania().Logged();
  const bool logins = KartManagerOffers(kart_caps::Logins);
  const bool viewing = KartManagerOffers(kart_caps::Viewing);
  const bool selected = ListBox->currentItem() != nullptr;
  pm_Log->setText(logged ? u"Wy&loguj"_s : u"&Loguj"_s);
  pm_View->setEnabled(viewing && selected);
  pm_Edit->setEnabled(KartManagerOffers(kart_caps::Editing));
  pm_Log->setEnabled(logins);
  // Once logged in with a row selected, viewing takes over the tick, even from an action ticked
  // before. This also happens on a mere change of row.
  if (pm_View->isEnabled() && logged) {
    pm_View->setChecked(true);
    pm_Log->setChecked(false);
  }
  QAction* shown = nullptr;
  if (pm_Log->isChecked() && logins)
    shown = pm_Log;
  else if (pm_View->isChecked() && viewing)
    shown = pm_View;
  else if (pm_Edit->isChecked() && pm_Edit->isEnabled())
    shown = pm_Edit;
  b_Log->setText(shown != nullptr ? shown->text() : u"&Kartoteka"_s);
  b_Log->setEnabled(shown != nullptr && (shown == pm_Log || shown->isEnabled()));
  const bool related = FKartotekaV02 && selected;
  pm_ListaPrac->setEnabled(related);
  pm_ListaKontr->setEnabled(related);
  // DataArea() also stores the current row's id here, so FDataArea follows the selection as it
  // moves.
  setWindowTitle(MakeLoginCaption(DataArea()) + FOrgCaption);
}

void TWyborKontekstuForm::RefreshContexts(bool force) {
  if (!FKartoteka)
    return;
  // A copy is needed: replacing the lines can change the current row, and UpdateControls would
  // then overwrite FDataArea with another id.
  const QString remembered = DataArea();
  {
    const core::TWaitCursor busy;
    const QStringList lines = ContextLines(force);
    SetStrings(&lines);
  }
  SetDataArea(remembered);
  UpdateControls();
}

void TWyborKontekstuForm::LogClick() {
  UpdateControls();
  if (GetManagerLogowania().RunLogin(true)) {
    FLoginChanged = true;
    RefreshContexts(true);
    // An empty login after a successful run closes the window as accepted with no context. The
    // current item is cleared too, because done() calls DataArea(), which would otherwise bring
    // the row's id back.
    if (GetManagerLogowania().Login().isEmpty()) {
      FDataArea.clear();
      ListBox->setCurrentItem(nullptr);
      accept();
      return;
    }
  }
  if (FindEdit->isEnabled())
    FindEdit->setFocus();
  UpdateControls();
}

void TWyborKontekstuForm::ViewClick() {
  UpdateControls();
  const int index = ItemIndex();
  if (index <= 0 || index >= FStrings.size() || !FKartoteka)
    return;
  // Both strings stay in locals because the calls below receive bare pointers into them.
  const QString id = NamePart(FStrings[index]);
  const QString caption = ValuePart(FStrings[index]);
  // The entry has to be located before its text is requested; a result of 0 ends the action
  // quietly.
  if (id.isEmpty() || FKartoteka->Locate(reinterpret_cast<const char16_t*>(id.utf16())) == 0)
    return;
  const QString text = platform::TakeBSTR(
      FKartoteka->GetInfoText(reinterpret_cast<const char16_t*>(caption.utf16()), 3));
  if (!text.isEmpty())
    ShowInfoText(this, text);
}

void TWyborKontekstuForm::EditClick() {
  UpdateControls();
  if (const IntfPtr<IKartManager_Intf> manager = GetKartManager())
    manager->Edit(static_cast<uintptr_t>(winId()), 0);
}

// Shows the list related to the current context in a second window of this class: kind 0 for
// employees, 1 for contractors. Cancelling it leaves this window open; accepting it closes both
// with the chosen id.
void TWyborKontekstuForm::RelatedListClick(int32_t kind) {
  const QString current = DataArea();
  if (!FKartotekaV02 || current.isEmpty() ||
      FKartotekaV02->Locate(reinterpret_cast<const char16_t*>(current.utf16())) == 0)
    return;
  platform::TStringList related;
  {
    const core::TWaitCursor busy;
    related.SetText(platform::TakeBSTR(FKartotekaV02->GetRelatedList(kind)));
  }
  TWyborKontekstuForm sub(this);
  sub.SetKartoteka(FKartoteka);
  // The lines go in before the id, since SetDataArea searches those already loaded.
  sub.ShowInternal(LinesOf(related));
  sub.SetDataArea(current);
  if (sub.ShowModal() != QDialog::Accepted)
    return;
  const QString chosen = sub.DataArea();
  // This window takes over the related lines so that the chosen id has a row here. done() reads
  // the id from the current row again, and a row of the old list would replace the choice.
  ShowInternal(LinesOf(related));
  SetDataArea(chosen);
  FDataArea = chosen;
  accept();
}

void TWyborKontekstuForm::ShowInternal(const QStringList& lines) {
  FModeInternal = true;
  SetStrings(&lines);
}

void TWyborKontekstuForm::KartManagerEventsNotify(void* sender) {
  // A void pointer must first be cast back to the type it was made from, here the events base
  // class, and only then down to the derived one.
  auto& events = *static_cast<shell::TKartManagerEventsImpl*>(
      static_cast<core::TKemoLIBEventsManager*>(sender));
  if (events.LastEventCount() > 0)
    RefreshContexts(false);
}

void TWyborKontekstuForm::LoginNotify(void*) {
  UpdateControls();
}

void TWyborKontekstuForm::done(int result) {
  // The chosen row is read before the lines go.
  if (result == QDialog::Accepted)
    DataArea();
  TKemoLIBListBoxForm::done(result);
}

// Returns false on cancel and leaves the caller's DataArea untouched. On true it may be empty,
// after a logout, or "*" when AllContexts allowed that row.
bool ChooseContext(QWidget* owner, QString& DataArea, bool AllContexts) {
  TWyborKontekstuForm window(owner);
  window.SetKartoteka(GetQuickAccess());
  window.SetDataArea(DataArea);
  window.SetCzyWszystkieKonteksty(AllContexts);
  if (window.ShowModal() != QDialog::Accepted)
    return false;
  DataArea = window.DataArea();
  if (owner != nullptr)
    owner->activateWindow();
  return true;
}

}  // namespace blankor::dialogs
