// The viewer window's menus, pop-up menus and tool buttons with their
// states: every change calls UpdateMenu, the menu timer computes the states
// shortly after, so that many changes in one event cost one update.
#include <functional>

#include <QActionGroup>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include "core/app/guarded_connect.h"
#include "docview/view/dokument.h"
#include "docview/view/pages_viewer.h"
#include "docview/view/rysownik.h"
#include "docview/view/view_seams.h"
#include "shell/global_rec.h"
#include "shell/viewer/documents_form.h"
#include "shell/viewer/undo_manager_for_forms.h"
#include "shell/viewer/viewer_menus.h"
#include "shell/viewer/viewer_options.h"
#include "shell/viewer/viewer_routines.h"

namespace blankor::shell {
namespace {

using namespace Qt::StringLiterals;

// In milliseconds. Each UpdateMenu call starts the wait afresh: calls at 0, 60 and 120 lead to one
// update at about 220.
constexpr int kMenuTimerInterval = 100;

// The menu owns the new action. The object name is what lookups such as the one for "mSave" in
// UpdateMenuStates go by, so it has to stay in step with them.
QAction* AddItem(QMenu* menu, const QString& name, const QString& text, bool visible = true) {
  QAction* action = menu->addAction(text);
  action->setObjectName(name);
  action->setVisible(visible);
  return action;
}

// Name and visibility go to the menu's action, which is the entry seen in the parent menu. Calling
// setVisible on the QMenu itself would open it as a window.
QMenu* AddSubmenu(QMenu* menu, const QString& name, const QString& text, bool visible = true) {
  QMenu* sub = menu->addMenu(text);
  sub->menuAction()->setObjectName(name);
  sub->menuAction()->setVisible(visible);
  return sub;
}

// A menu's item takes the menu's own state whenever a bar above it is
// enabled again, so the state is the menu's as well as the item's.
void SetMenuEnabled(QMenu* menu, bool enabled) {
  menu->setEnabled(enabled);
  menu->menuAction()->setEnabled(enabled);
}

QAction* AddCheckItem(QMenu* menu, const QString& name, const QString& text) {
  QAction* action = AddItem(menu, name, text);
  action->setCheckable(true);
  return action;
}

// "Pozostaw bez zmian" does nothing: the sub-menu itself is the question.
QAction* AddClearItems(QMenu* menu, const QString& clearName) {
  // Just the clearing item is returned, for the caller to connect.
  menu->addAction(u"Pozostaw bez zmian"_s);
  return AddItem(menu, clearName, u"Usuń dane i ustawienia"_s);
}

// What closing would act on. A form with no links is a single, a document with children is a head,
// and sets tells that some linked document is shown. A form with two attachments beside a lone
// form gives one head and one single, so Units() is 2.
struct TCloseCounts {
  int32_t singles = 0;
  int32_t heads = 0;
  bool sets = false;
  int32_t Units() const { return singles + heads; }
};

TCloseCounts CountCloseUnits(docview::TFMPagesViewer& viewer) {
  TCloseCounts counts;
  for (int32_t i = 0; i < viewer.DokumentyCount(); ++i) {
    docview::IGorv5DaneDokumentu* data = viewer.GetDokument(i)->DaneDokumentu();
    const IntfPtr<calc::IPelvor_Doc> doc = data ? data->GetPelvor_Doc() : nullptr;
    // A page set without data or without a calculation document counts as nothing.
    if (!doc)
      continue;
    const bool parents = doc->ParentDocCount() > 0;
    const bool children = doc->ChildDocCount() > 0;
    // An attachment that has no children of its own sets the flag but adds no unit. A viewer
    // showing nothing else has Units() of 0, for which UpdateMenuStates disables the close item.
    if (!parents && !children)
      ++counts.singles;
    else
      counts.sets = true;
    if (children)
      ++counts.heads;
  }
  return counts;
}

// Picks singular, plural or mixed wording. One head and no singles give the text for one set, two
// heads the text for sets, three singles the text for forms, and one head with one single the
// mixed text.
QString CloseFormText(const TCloseCounts& counts) {
  switch (counts.Units()) {
    case 0:
      return u"Zamknij formularz"_s;
    case 1:
      return counts.sets ? u"Zamknij zestaw formularzy"_s : u"Zamknij formularz"_s;
    default:
      if (counts.sets && counts.singles > 0)
        return u"Zamknij zestaw/y i formularz/e"_s;
      return counts.sets ? u"Zamknij zestawy formularzy"_s : u"Zamknij formularze"_s;
  }
}

bool SomeDocumentHasNotes(docview::TFMPagesViewer& viewer) {
  for (int32_t i = 0; i < viewer.DokumentyCount(); ++i)
    if (docview::IGorv5DaneDokumentu* data = viewer.GetDokument(i)->DaneDokumentu();
        data && !data->GetNotes().isEmpty())
      return true;
  return false;
}

// A set among the documents, or a form that takes attachments, or one
// that can still take some.
bool AttachmentsPossible(
    docview::TFMPagesViewer& viewer,
    const std::function<bool(calc::IPelvor_Doc*, docview::TFMDokument*)>& canTakeAttachments) {
  for (int32_t i = 0; i < viewer.DokumentyCount(); ++i) {
    docview::IGorv5DaneDokumentu* data = viewer.GetDokument(i)->DaneDokumentu();
    const IntfPtr<calc::IPelvor_Doc> doc = data ? data->GetPelvor_Doc() : nullptr;
    // The link counts are tested first, so the callback, which builds a list of candidates in
    // UpdateMenuStates, runs just for documents that have no links or child specifications.
    if (doc &&
        (doc->ParentDocCount() > 0 || doc->ChildDocCount() > 0 || doc->ChildDocSpecCount() > 0 ||
         canTakeAttachments(doc.get(), viewer.GetDokument(i))))
      return true;
  }
  return false;
}

// Deletes the actions the menu owns and merely detaches the others, such as a submenu's action,
// whose parent is the submenu. actions() returns a copy of the list, so deleting inside the loop
// is sound.
void ClearSubmenu(QMenu* menu) {
  for (QAction* action : menu->actions())
    if (action->parent() == menu)
      delete action;
  menu->clear();
}

// A copy of an editor's menu item that stays with the menu bar: the click
// goes to the original.
void CopyMenuItems(QMenu& source, QMenu& target) {
  for (QAction* item : source.actions()) {
    if (item->isSeparator()) {
      target.addSeparator();
      continue;
    }
    // Submenus are copied recursively with their enabled state. They need no connection of their
    // own, as their leaf items forward the clicks.
    if (QMenu* sub = item->menu()) {
      QMenu* copy = target.addMenu(item->icon(), item->text());
      copy->setEnabled(item->isEnabled());
      CopyMenuItems(*sub, *copy);
      continue;
    }
    QAction* copy = target.addAction(item->icon(), item->text());
    // States are copied once and not kept in step afterwards. MenuItemOnBeforePopup makes the
    // copies anew each time the Edit menu opens.
    copy->setEnabled(item->isEnabled());
    copy->setCheckable(item->isCheckable());
    copy->setChecked(item->isChecked());
    copy->setData(item->data());
    core::GuardedConnect(copy, &QAction::triggered, item, [item] { item->trigger(); });
  }
}

}  // namespace

// Appends the viewer's entries to the window's existing menus, connects them, and leaves most of
// them for UpdateMenuStates to enable. FMenus is created first because the rest of the menu code
// works through it, and UpdateMenu returns at once while it is null.
void TDocumentsForm::BuildViewerMenus() {
  FMenus = std::make_unique<TViewerMenus>();
  TViewerMenus& m = *FMenus;

  mFormularz->addSeparator();
  // The three print commands get their handlers in BuildViewerPopupMenus, together with their
  // pop-up twins.
  m.mPrint = AddItem(mFormularz, u"mPrint"_s, u"Drukuj"_s);
  m.mPrint->setShortcut(QKeySequence(u"Ctrl+P"_s));
  m.mPDF = AddItem(mFormularz, u"mPDF"_s, u"Twórz PDF"_s);
  m.mPDFVIAreEmail = AddItem(mFormularz, u"mPDFVIAreEmail"_s, u"Wyślij jako PDF"_s);
  m.m_SendToEdek = AddSubmenu(mFormularz, u"m_SendToEdek"_s, u"Wyślij do \"e-Deklaracje\""_s);
  m.mSendEDekalracje_Send = AddItem(m.m_SendToEdek, u"mSendEDekalracje_Send"_s, u"Wyślij >>"_s);
  QMenu* queue = AddSubmenu(m.m_SendToEdek, u"m_KolejkaDoWysylania"_s, u"Kolejka dokumentów"_s);
  m.mAddToQueue = AddItem(queue, u"mAddToQueue"_s, u"Dodaj do kolejki"_s);
  m.mSendQueue = AddItem(queue, u"mSendQueue"_s, u"Wyślij dokumenty z kolejki >>"_s);
  m.mSendEDeklaracje_SendWithWizard = AddItem(m.m_SendToEdek, u"mSendEDeklaracje_SendWithWizard"_s,
                                              u"Otwórz okno wysyłki"_s, false);
  m.m_SendToEdek->addSeparator();
  m.mSendEDeklaracje_OnlySign =
      AddCheckItem(m.m_SendToEdek, u"mSendEDeklaracje_OnlySign"_s, u"Tylko podpis kwalifikowany"_s);
  m.mSendEDeklaracje_OpenOstrevo =
      AddItem(m.m_SendToEdek, u"mSendEDeklaracje_OpenOstrevo"_s, u"Otwórz Ostrevo"_s);
  QMenu* more = AddSubmenu(m.m_SendToEdek, u"mSendEDeklaracje_More"_s, u"Więcej"_s, false);
  m.mSendEDeklaracje_WizardAllOpen =
      AddCheckItem(more, u"mSendEDeklaracje_WizardAllOpen"_s, u"Zawsze otwieraj okno wysyłki"_s);
  mFormularz->addSeparator();
  m.mNoteForForm = AddItem(mFormularz, u"mNoteForForm"_s, u"Notatka do formularza"_s);
  core::GuardedConnect(m.mNoteForForm, &QAction::triggered, this, [this] { mNoteForFormClick(); });
  // Kept apart from the note item at first. MenuItemOnBeforePopup attaches it when the viewer
  // shows at least two documents; otherwise the item itself acts as the command.
  m.mNoteForFormList = new QMenu(mFormularz);
  mFormularz->addSeparator();
  m.mClearForm = AddSubmenu(mFormularz, u"mClearForm"_s, u"Wyczyść formularz"_s);
  core::GuardedConnect(AddClearItems(m.mClearForm, u"mClearDataAndParams"_s), &QAction::triggered,
                       this, [this] { mClearDataAndParamsClick(); });
  m.mAppPArams = AddItem(mFormularz, u"mAppPArams"_s, u"Właściwości programu"_s);
  core::GuardedConnect(m.mAppPArams, &QAction::triggered, this, [this] { OpenAppParams(); });
  // Stays hidden until UpdateMenuStates finds a loaded card manager that reports the Logins
  // capability.
  m.mLogin = AddItem(mFormularz, u"mLogin"_s, u"Logowanie"_s, false);
  core::GuardedConnect(m.mLogin, &QAction::triggered, this, [this] { mLoginClick(); });
  m.mCloseForm = AddItem(mFormularz, u"mCloseForm"_s, u"Zamknij formularz"_s);
  m.mCloseForm->setShortcut(QKeySequence(u"Alt+F3"_s));
  core::GuardedConnect(m.mCloseForm, &QAction::triggered, this,
                       [this] { TabControlPopupMenuRemoveClick(); });
  mFormularz->addSeparator();
  core::GuardedConnect(AddItem(mFormularz, u"mExit"_s, u"Koniec"_s), &QAction::triggered, this,
                       [this] { close(); });

  m.mUndo = AddItem(mEdit, u"mUndo"_s, u"Cofnij"_s);
  m.mUndo->setShortcut(QKeySequence(u"Ctrl+Z"_s));
  core::GuardedConnect(m.mUndo, &QAction::triggered, this, [this] { mUndoClick(); });
  m.mRedo = AddItem(mEdit, u"mRedo"_s, u"Przywróć"_s);
  m.mRedo->setShortcut(QKeySequence(u"Ctrl+Shift+Z"_s));
  core::GuardedConnect(m.mRedo, &QAction::triggered, this, [this] { mRedoClick(); });
  // The section and its two clipboard items start hidden, and the first UpdateMenu call shows
  // them.
  m.mClipBrdSection = mEdit->addSeparator();
  m.mClipBrdSection->setObjectName(u"mClipBrdSection"_s);
  m.mClipBrdSection->setVisible(false);
  m.mClipBrdCopy = AddItem(mEdit, u"mClipBrdCopy"_s, u"Kopiuj dane do schowka"_s, false);
  m.mClipBrdPaste = AddItem(mEdit, u"mClipBrdPaste"_s, u"Wklej dane"_s, false);
  core::GuardedConnect(m.mClipBrdCopy, &QAction::triggered, this, [this] { mClipBrdCopyClick(); });
  core::GuardedConnect(m.mClipBrdPaste, &QAction::triggered, this,
                       [this] { mClipBrdPasteClick(); });
  mEdit->addSeparator();
  m.mGoto2 = AddItem(mEdit, u"mGoto2"_s, u"Szukaj / Idź do ..."_s);
  m.mGoto2->setShortcut(QKeySequence(u"Ctrl+F"_s));
  core::GuardedConnect(m.mGoto2, &QAction::triggered, this, [this] { bGotoClick(); });
  m.mEditField = AddSubmenu(mEdit, u"mEditField"_s, u"Menu edytowanego pola >>"_s);
  // Enabled by UpdateMenuStates while the active viewer has a field editor, whose own menu is then
  // copied into it.
  SetMenuEnabled(m.mEditField, false);
  // Passing mEdit as the sender makes UpdateMenu refresh the paste item at once, before the menu
  // is shown, instead of leaving it to the timer.
  core::GuardedConnect(mEdit, &QMenu::aboutToShow, this, [this] { UpdateMenu(mEdit); });

  // The item presses the tool button, so both share one handler. QToolButton::click does nothing
  // on a disabled button, so the button's state also decides whether the item has an effect.
  const auto clicks = [this](QAction* action, QToolButton* button) {
    core::GuardedConnect(action, &QAction::triggered, button, &QToolButton::click);
  };
  // For these zoom items the keys are just part of the caption; no shortcut is set on the actions
  // here.
  clicks(AddItem(mView, u"mLoupeDec"_s, u"Pomniejsz   Ctrl+\"-\""_s), bLoupeDec);
  m.mScale = AddItem(mView, u"mScale"_s, u"Dopasuj   Ctrl+\"=\""_s);
  clicks(m.mScale, bScaleType);
  clicks(AddItem(mView, u"mLoupeInc"_s, u"Powiększ    Ctrl+\"+\""_s), bLoupeInc);
  QMenu* layout = AddSubmenu(mView, u"mLayout"_s, u"Układ"_s);
  // The group is exclusive, which is Qt's default, so checking one layout unchecks the previous
  // one.
  auto* columns = new QActionGroup(layout);
  const QString columnTexts[7] = {
      u"Formularz w rzędzie"_s, u"1 kolumna"_s, u"2 kolumny"_s, u"3 kolumny"_s,
      u"4 kolumny"_s,           u"5 kolumn"_s,  u"6 kolumn"_s};
  // The tag is the index in mCol, the item's data and the column count in one: 0 puts the form in
  // a row, 1 to 6 are columns. UpdateMenuStates relies on this when it indexes mCol with the
  // viewer's count.
  for (int tag = 0; tag < 7; ++tag) {
    m.mCol[tag] = AddCheckItem(layout, u"mCol"_s + QString::number(tag), columnTexts[tag]);
    m.mCol[tag]->setData(tag);
    columns->addAction(m.mCol[tag]);
    core::GuardedConnect(m.mCol[tag], &QAction::triggered, this, [this, tag] { mColClick(tag); });
  }
  layout->addSeparator();
  m.mPropPages =
      AddCheckItem(layout, u"mPropPages"_s, u"Utrzymaj proporcje stron względem siebie"_s);
  m.mFiToHeight = AddCheckItem(layout, u"mFiToHeight"_s, u"Dopasuj do wysokości"_s);
  // The boxes may still show another tab's viewer.
  for (auto [item, box] :
       {std::pair{m.mPropPages, cRealignProportional}, std::pair{m.mFiToHeight, cRealignVertFit}})
    core::GuardedConnect(item, &QAction::triggered, box, [this, box] {
      // click() toggles the box, so the box must first show the active viewer's state. Were it
      // still checked from another tab while this viewer has the option off, the click would
      // switch it off instead of on.
      SetRealignChecksFromViewer();
      box->click();
    });
  m.mTabsList = AddSubmenu(mView, u"mTabsList"_s, u"Zakładki"_s);
  m.mPagesList = AddSubmenu(mView, u"mPagesList"_s, u"Strony"_s);

  // The Help menu must already hold its first entry when this runs: value(0) gives null for an
  // empty list, and the next line uses the result.
  m.mHelpApp = mHelp->actions().value(0);
  m.mHelpApp->setObjectName(u"mHelpApp"_s);
  m.mHelpApp->setShortcut(QKeySequence(Qt::Key_F1));
  core::GuardedConnect(m.mHelpApp, &QAction::triggered, this, [this] { mHelpAppClick(); });
  m.mHelpForForm =
      AddSubmenu(mHelp, u"mHelpForForm"_s, u"Pomoc merytoryczna do formularza"_s, false);
  // One handler serves the whole submenu. MenuItemOnBeforePopup stores the document's index as the
  // item's data, and an item without data means kOnlyFormHelp.
  core::GuardedConnect(m.mHelpForForm, &QMenu::triggered, this, [this](QAction* item) {
    mHelpForFormClick(item->data().isValid() ? item->data().toInt() : kOnlyFormHelp);
  });
  core::GuardedConnect(AddItem(mHelp, u"mInfo"_s, u"O programie"_s), &QAction::triggered, this,
                       [this] { ShowAbautForm(); });
  core::GuardedConnect(AddItem(mHelp, u"mLic"_s, u"Warunki licencji"_s), &QAction::triggered, this,
                       [this] { mLicClick(); });
  core::GuardedConnect(AddItem(mHelp, u"mForum"_s, u"Forum programu"_s), &QAction::triggered, this,
                       [this] { mForumClick(); });
  core::GuardedConnect(bForum, &QPushButton::clicked, this, [this] { mForumClick(); });

  // Entries that depend on the shown documents are rebuilt when their menu opens, so they need no
  // upkeep while it is closed.
  for (QMenu* menu : {mView, mEdit, mFormularz, mHelp})
    core::GuardedConnect(menu, &QMenu::aboutToShow, this,
                         [this, menu] { MenuItemOnBeforePopup(menu); });
  // Disabled until the first menu update says otherwise.
  for (QMenu* menu : {mFormularz, mEdit, mView})
    SetMenuEnabled(menu, false);
  if (QAction* save = mFormularz->findChild<QAction*>(u"mSave"_s))
    save->setEnabled(false);
  // Has to follow the code above, because it also connects the print items created there.
  BuildViewerPopupMenus();
}

// Builds the page, tab and send pop-ups. The handlers read FMenus->PopupPage when clicked, not
// while the menus are built, so they act on the page that pmDokumentBeforePopup stored for the
// latest right click.
void TDocumentsForm::BuildViewerPopupMenus() {
  TViewerMenus& m = *FMenus;
  m.pmDokument = new QMenu(this);
  m.pmDokument->setObjectName(u"pmDokument"_s);
  m.pmPrint = AddItem(m.pmDokument, u"pmPrint"_s, u"Drukuj"_s);
  m.pmToPDF = AddItem(m.pmDokument, u"pmToPDF"_s, u"Twórz PDF"_s);
  m.pmPDFViaMail = AddItem(m.pmDokument, u"pmPDFViaMail"_s, u"Wyślij jako PDF"_s);
  // Three print types, each offered by a main menu item and a pop-up item.
  const std::pair<QAction*, TPrintType> printItems[] = {
      {m.mPrint, TPrintType::pt_ToPrinter},
      {m.mPDF, TPrintType::pt_ToPDF},
      {m.mPDFVIAreEmail, TPrintType::pt_ToPDFViaEmail},
      {m.pmPrint, TPrintType::pt_ToPrinter},
      {m.pmToPDF, TPrintType::pt_ToPDF},
      {m.pmPDFViaMail, TPrintType::pt_ToPDFViaEmail}};
  for (const auto& [item, type] : printItems) {
    // Pop-up items go through PrintPopupDocumentAs, the main menu's through PrintAs. The flag is
    // worked out here and captured by value, as is the type.
    const bool popup = item == m.pmPrint || item == m.pmToPDF || item == m.pmPDFViaMail;
    core::GuardedConnect(item, &QAction::triggered, this, [this, type, popup] {
      if (popup)
        PrintPopupDocumentAs(type);
      else
        PrintAs(type);
    });
  }
  m.pmDokument->addSeparator();
  m.pmGoto = AddItem(m.pmDokument, u"pmGoto"_s, u"Szukaj / Idź do... "_s);
  core::GuardedConnect(m.pmGoto, &QAction::triggered, this, [this] { bGotoClick(); });
  m.pmNote = AddItem(m.pmDokument, u"pmNote"_s, u"Notatka do formularza"_s);
  core::GuardedConnect(m.pmNote, &QAction::triggered, this,
                       [this] { pmNoteClick(FMenus->PopupPage); });
  m.pmDokument->addSeparator();
  m.pmLoadDaneStale = AddItem(m.pmDokument, u"pmLoadDaneStale"_s, u"Pobierz dane stałe"_s, false);
  core::GuardedConnect(m.pmLoadDaneStale, &QAction::triggered, this, [this] {
    // A right click beside the pages leaves PopupPage null, and LoadDaneStaleOf then gets a null
    // document.
    LoadDaneStaleOf(FMenus->PopupPage ? FMenus->PopupPage->Dokument() : nullptr);
  });
  m.pmAppendForm = AddItem(m.pmDokument, u"pmAppendForm"_s, u"Dołącz / odłącz załącznik"_s, false);
  core::GuardedConnect(m.pmAppendForm, &QAction::triggered, this, [this] {
    OpenSelectFormsLater(TOpenSelectFormsMode::Attach, FMenus->PopupPage);
  });
  m.pmClearForm = AddSubmenu(m.pmDokument, u"pmClearForm"_s, u"Wyczyść"_s);
  core::GuardedConnect(
      AddClearItems(m.pmClearForm, u"pmClearDataAndSettings"_s), &QAction::triggered, this, [this] {
        // Clears all documents the active viewer shows, not just the one under the pointer. The
        // list is completed before ClearData runs, and pages with no data or no open document are
        // left out.
        TMojeDokumenty shown;
        docview::TFMPagesViewer* viewer = ActivePagesViewer();
        for (int32_t i = 0; i < viewer->DokumentyCount(); ++i)
          if (docview::IGorv5DaneDokumentu* data = viewer->GetDokument(i)->DaneDokumentu())
            if (TMojDokument* document = FindMojDok(data->GetID()))
              shown.emplace_back(document);
        ClearData(shown);
        RefreshDocumentTexts();
        WypelnijOknoBledow(false);
      });
  m.pmCloseForm = AddItem(m.pmDokument, u"pmCloseForm"_s, u"Zamknij formularz"_s);
  core::GuardedConnect(m.pmCloseForm, &QAction::triggered, this, [this] {
    // Without a page under the pointer there is nothing to close, so the click is ignored.
    if (FMenus->PopupPage)
      RequestClose(TCloseCommand::CloseDocument, FMenus->PopupPage->Dokument());
  });
  m.pmCloseAll0 =
      AddItem(m.pmDokument, u"pmCloseAll0"_s, u"Zamknij wszystkie oprócz tego"_s, false);
  m.pmCloseForms = AddItem(m.pmDokument, u"pmCloseForms"_s, u"Zamknij wszystkie"_s, false);

  m.TabcontrolPopupMenu = new QMenu(this);
  m.TabcontrolPopupMenu->setObjectName(u"TabcontrolPopupMenu"_s);
  m.pmRename = AddItem(m.TabcontrolPopupMenu, u"pmRename"_s, u"Zmień nazwę"_s, false);
  core::GuardedConnect(m.pmRename, &QAction::triggered, this, [this] { mRenameClick(); });
  m.TabControlPopupMenuRemove =
      AddItem(m.TabcontrolPopupMenu, u"TabControlPopupMenuRemove"_s, u"Zamknij"_s);
  core::GuardedConnect(m.TabControlPopupMenuRemove, &QAction::triggered, this,
                       [this] { TabControlPopupMenuRemoveClick(); });
  m.pmCloseAll =
      AddItem(m.TabcontrolPopupMenu, u"pmCloseAll"_s, u"Zamknij wszystkie oprócz tego"_s, false);
  m.pmCloseAll->setEnabled(false);
  m.pmCloseAll2 = AddItem(m.TabcontrolPopupMenu, u"pmCloseAll2"_s, u"Zamknij wszystkie"_s, false);
  // The page pop-up and the tab pop-up offer the same two closing commands, so each pair shares
  // one request.
  for (QAction* allButThis : {m.pmCloseAll, m.pmCloseAll0})
    core::GuardedConnect(allButThis, &QAction::triggered, this,
                         [this] { RequestClose(TCloseCommand::CloseAllButThis); });
  for (QAction* all : {m.pmCloseAll2, m.pmCloseForms})
    core::GuardedConnect(all, &QAction::triggered, this,
                         [this] { RequestClose(TCloseCommand::CloseAll); });
  core::GuardedConnect(m.TabcontrolPopupMenu, &QMenu::aboutToShow, this,
                       [this] { TabcontrolPopupMenuBeforePopup(); });
  // Only the selected tab has the pop-up: a right click selects its tab.
  TabControl->setContextMenuPolicy(Qt::CustomContextMenu);
  core::GuardedConnect(TabControl, &QTabBar::customContextMenuRequested, this,
                       [this](const QPoint& at) {
                         // tabAt gives -1 beside the tabs, and no menu opens there.
                         const int tab = TabControl->tabAt(at);
                         if (tab < 0)
                           return;
                         // The tab is selected before the menu opens, because the menu's commands
                         // work on the active viewer and not on a remembered tab.
                         TabControl->setCurrentIndex(tab);
                         FMenus->TabcontrolPopupMenu->popup(TabControl->mapToGlobal(at));
                       });
  m.pmLoadDaneStale2 =
      AddItem(m.TabcontrolPopupMenu, u"pmLoadDaneStale2"_s, u"Pobierz dane stałe"_s, false);
  // The tab's document: the one a document tab shows.
  core::GuardedConnect(m.pmLoadDaneStale2, &QAction::triggered, this, [this] {
    docview::TFMPagesViewer* viewer = ActivePagesViewer();
    // FPagesViewer is the shared viewer and stands for no single document, so the command does
    // nothing there or in an empty viewer.
    if (viewer != FPagesViewer && viewer->DokumentyCount() > 0)
      LoadDaneStaleOf(viewer->GetDokument(0));
  });
  m.pmAppendForm2 =
      AddItem(m.TabcontrolPopupMenu, u"pmAppendForm2"_s, u"Dołącz / Odłącz załącznik(i)"_s);
  // A document tab offers its first page; "Razem" all its documents.
  core::GuardedConnect(m.pmAppendForm2, &QAction::triggered, this, [this] {
    docview::TFMPagesViewer* viewer = ActivePagesViewer();
    // A null page stands for all documents. A document tab that has no pages yet gets null as
    // well, since GetRysownik(0) needs at least one.
    OpenSelectFormsLater(
        TOpenSelectFormsMode::Attach,
        viewer == FPagesViewer || viewer->RysownikCount() == 0 ? nullptr : viewer->GetRysownik(0));
  });

  m.pmSendEDeklaracje = new QMenu(this);
  m.pmSendEDeklaracje->setObjectName(u"pmSendEDeklaracje"_s);
  m.pmSendEDekalracje_Send =
      AddItem(m.pmSendEDeklaracje, u"pmSendEDekalracje_Send"_s, u"Wyślij do \"e-Deklaracje\""_s);
  QMenu* queue =
      AddSubmenu(m.pmSendEDeklaracje, u"pm_KolejkaDokumentow"_s, u"Kolejka dokumentów"_s);
  m.pmAddToQueue = AddItem(queue, u"pmAddToQueue"_s, u"Dodaj do kolejki"_s);
  m.pmSendQueue = AddItem(queue, u"pmSendQueue"_s, u"Wyślij dokumenty z kolejki >>"_s);
  m.pmSendEDeklaracje_SendWithWizard = AddItem(
      m.pmSendEDeklaracje, u"pmSendEDeklaracje_SendWithWizard"_s, u"Otwórz okno wysyłki"_s, false);
  m.pmSendEDeklaracje->addSeparator();
  m.pmSendEDeklaracje_OnlySign = AddCheckItem(m.pmSendEDeklaracje, u"pmSendEDeklaracje_OnlySign"_s,
                                              u"Tylko podpis kwalifikowany"_s);
  m.pmOpenOstrevo = AddItem(m.pmSendEDeklaracje, u"pmOpenOstrevo"_s, u"Otwórz Ostrevo"_s);
  QMenu* more = AddSubmenu(m.pmSendEDeklaracje, u"pmSendEDeklaracje_More"_s, u"Więcej"_s, false);
  m.pmSendEDeklaracje_WizardAllOpen =
      AddCheckItem(more, u"pmSendEDeklaracje_WizardAllOpen"_s, u"Zawsze otwieraj okno wysyłki"_s);
  // Computes the states directly, because the timer's delay would let the menu appear with old
  // ones.
  core::GuardedConnect(m.pmSendEDeklaracje, &QMenu::aboutToShow, this,
                       [this] { UpdateMenuStates(); });
  bSend->setMenu(m.pmSendEDeklaracje);
  // With MenuButtonPopup the arrow opens the menu while the button keeps its own click.
  bSend->setPopupMode(QToolButton::MenuButtonPopup);
  // Called last, when the send items of both the main menu and the pop-up exist.
  ConnectSendCommands();
}

void TDocumentsForm::UpdateMenu(QObject* Sender) {
  // Calls that come before BuildViewerMenus has run are ignored.
  if (!FMenus)
    return;
  TViewerMenus& m = *FMenus;
  m.pmAppendForm->setVisible(true);
  m.mClipBrdSection->setVisible(true);
  m.mClipBrdCopy->setVisible(true);
  m.mClipBrdPaste->setVisible(true);
  // The paste item's state is set here and not in UpdateMenuStates, so the clipboard counts as of
  // the moment the Edit menu opens. One open document is enough to enable it, whatever the
  // clipboard holds.
  if (Sender == mEdit)
    m.mClipBrdPaste->setEnabled(MojeDokumentyCount() >= 1 || ClipboardHoldsDocuments());
  // Created on first use. The window is its parent and deletes it.
  if (!m.FTimerMenu) {
    m.FTimerMenu = new QTimer(this);
    m.FTimerMenu->setSingleShot(true);
    m.FTimerMenu->setInterval(kMenuTimerInterval);
    core::GuardedConnect(m.FTimerMenu, &QTimer::timeout, this, [this] { UpdateMenuStates(); });
  }
  // Restarting gives the full interval again, so the update runs once the calls have paused for
  // that long.
  m.FTimerMenu->stop();
  m.FTimerMenu->start();
  // "All but this" needs a tab of its own to keep, so both items are off on the shared viewer.
  // This is set at once, without waiting for the timer.
  const bool notMain = ActivePagesViewer() != FPagesViewer;
  m.pmCloseAll->setEnabled(notMain);
  m.pmCloseAll0->setEnabled(notMain);
}

// Computes the states from the active viewer, the open documents, the undo manager, the clipboard
// and the options. Unlike UpdateMenu it doesn't test FMenus, so the menus must have been built.
void TDocumentsForm::UpdateMenuStates(QObject* /*Sender*/) {
  TViewerMenus& m = *FMenus;
  // A direct call, as from the send menu, makes a pending timer run needless.
  if (m.FTimerMenu)
    m.FTimerMenu->stop();
  docview::TFMPagesViewer& v = *ActivePagesViewer();
  const int32_t d = MojeDokumentyCount();
  const bool any = d >= 1;
  const bool vHasDocuments = v.DokumentyCount() > 0;
  const bool vEditable = v.Editing() && !v.EditingReadOnly();
  docview::IMainFieldEditor* editor = v.GetFieldEditor();
  const bool canUndo = FUndoManager->CanUndo();
  const bool canRedo = FUndoManager->CanRedo();
  const bool clipboard = ClipboardHoldsDocuments();
  // The window's first set-up opens the card file and says why it cannot;
  // until then the menus offer nothing of it.
  TGlobalRec* rec = GlobalRec();
  // A null manager hides the login item and disables both items that load the fixed data.
  const IntfPtr<IKartManager_Intf> kart =
      rec && rec->KartManagerLoaded() ? rec->GetKartManager() : nullptr;
  const TCloseCounts counts = CountCloseUnits(v);
  // An editable viewer can take a new note. A read-only one offers the item just when some
  // document already has a note to show.
  const bool notes = vEditable || SomeDocumentHasNotes(v);
  const bool attachments =
      AttachmentsPossible(v, [this](calc::IPelvor_Doc* doc, docview::TFMDokument* shown) {
        return !ListaDokumentowDoZalaczenia(doc, shown).empty();
      });

  m.mLogin->setVisible(kart && (kart->GetCapabilities() & kart_caps::Logins) != 0);
  // These actions are looked up by name, and a missing one is skipped. Where an action carries a
  // submenu, the menu has to be switched too, not just its action.
  for (const char16_t* name : {u"mSave", u"mSaveAs", u"mSaveToFile"})
    if (QAction* action = mFormularz->findChild<QAction*>(QString::fromUtf16(name))) {
      if (QMenu* sub = action->menu())
        SetMenuEnabled(sub, any);
      else
        action->setEnabled(any);
    }
  // The form and view menus no longer depend on any document once the first update has run; their
  // items do.
  SetMenuEnabled(mFormularz, true);
  SetMenuEnabled(mView, true);
  const bool several = v.DokumentyCount() >= 2;
  m.mClearForm->setTitle(several ? u"Wyczyść formularze"_s : u"Wyczyść formularz"_s);
  // Without documents the Edit menu stays usable as long as there is a step to undo or redo, or
  // documents on the clipboard to paste.
  SetMenuEnabled(mEdit, any || canUndo || canRedo || clipboard);
  m.mClipBrdCopy->setEnabled(any);
  SetMenuEnabled(m.mEditField, editor != nullptr);
  m.mGoto2->setEnabled(any);
  SetMenuEnabled(m.mPagesList, any);
  // A single tab leaves nothing to switch to.
  SetMenuEnabled(m.mTabsList, TabControl->count() > 1);
  m.mCloseForm->setText(CloseFormText(counts));
  m.pmAppendForm->setVisible(true);
  m.pmAppendForm->setEnabled(attachments);
  m.pmAppendForm2->setVisible(true);
  m.pmAppendForm2->setEnabled(attachments);
  for (QAction* load : {m.pmLoadDaneStale, m.pmLoadDaneStale2}) {
    load->setVisible(true);
    load->setEnabled(kart != nullptr);
  }
  // Uses the same counts as the item's text, so a viewer without closable units shows the singular
  // text, disabled.
  m.mCloseForm->setEnabled(counts.Units() >= 1);
  for (QAction* action : {m.mPrint, m.mPDF, m.mPDFVIAreEmail, m.pmPrint, m.pmToPDF, m.pmPDFViaMail})
    action->setEnabled(any);
  m.mNoteForForm->setEnabled(any && notes);
  SetMenuEnabled(m.mClearForm, any && vEditable);
  for (QToolButton* button : {bPrint, bGoto, bLoupeDec, bLoupeInc})
    button->setEnabled(any);
  const int32_t columns = v.PagesColumnsCount();
  // mCol has seven entries, 0 to 6. A count outside that range leaves the checked item as it was.
  if (columns >= 0 && columns <= 6)
    m.mCol[columns]->setChecked(true);
  // The two options combine by value: 1 checks the proportions item, 2 the height item, 3 both.
  // setChecked doesn't emit triggered, so the items' handlers don't run from here.
  const auto realign = static_cast<int>(v.RealignType());
  m.mFiToHeight->setChecked(realign == 2 || realign == 3);
  m.mPropPages->setChecked(realign == 1 || realign == 3);
  m.mScale->setIcon(bScaleType->icon());
  v.setContextMenuPolicy(vHasDocuments ? Qt::CustomContextMenu : Qt::NoContextMenu);
  // The property on the viewer records that it is connected. Without it each update would add
  // another connection, and one right click would run the handler several times.
  if (!v.property("pmDokumentHooked").toBool()) {
    v.setProperty("pmDokumentHooked", true);
    core::GuardedConnect(&v, &QWidget::customContextMenuRequested, this,
                         [this, viewer = &v](QPoint point) {
                           // The page under the pointer has to be known before the menu opens,
                           // since the visible items and their texts depend on it. The point is in
                           // the viewer's coordinates, so it is mapped for popup().
                           pmDokumentBeforePopup(point);
                           FMenus->pmDokument->popup(viewer->mapToGlobal(point));
                         });
  }
  // The scale moves between 1.0 and 1.5: at 1.0 just enlarging is offered, at 1.5 just reducing,
  // and in between both.
  sbSizeInc->setEnabled(FScale.x() < 1.5);
  sbSizeDec->setEnabled(FScale.x() > 1.0);
  // A step can come from the window's undo manager or from the field being edited; either one
  // enables the item.
  m.mUndo->setEnabled(canUndo || (editor && editor->CanUndo()));
  m.mRedo->setEnabled(canRedo || (editor && editor->CanRedo()));
  m.pmNote->setEnabled(notes);
  SetMenuEnabled(m.pmClearForm, vEditable);

  // Both copies of each check item take their state from the stored options, so the main menu and
  // the send button's pop-up agree.
  const TViewerOptions& options = ViewerOptions();
  for (QAction* action : {m.mSendEDeklaracje_OnlySign, m.pmSendEDeklaracje_OnlySign})
    action->setChecked(options.SendEDeklaracje_OnlySign);
  for (QAction* action : {m.mSendEDeklaracje_WizardAllOpen, m.pmSendEDeklaracje_WizardAllOpen})
    action->setChecked(options.SendEDeklaracje_OpenWizard);
  m.pmSendEDekalracje_Send->setEnabled(vHasDocuments);
  for (QAction* action : {m.mSendEDekalracje_Send, m.mAddToQueue, m.pmAddToQueue})
    action->setEnabled(vHasDocuments);
  // Opening the send window by hand is offered just while it isn't set to open every time. This
  // reads the check set a few lines above, so it must come after it.
  m.pmSendEDeklaracje_SendWithWizard->setEnabled(vHasDocuments &&
                                                 !m.pmSendEDeklaracje_WizardAllOpen->isChecked());
  m.mSendEDeklaracje_SendWithWizard->setEnabled(m.pmSendEDeklaracje_SendWithWizard->isEnabled());
}

// Rebuilds what the opening menu shows about the active viewer. Old entries are removed first,
// because the handlers capture indexes that hold just for the tabs and documents present now.
void TDocumentsForm::MenuItemOnBeforePopup(QMenu* MenuItem) {
  TViewerMenus& m = *FMenus;
  docview::TFMPagesViewer& v = *ActivePagesViewer();
  int32_t withHelp = 0;
  if (MenuItem == mView) {
    ClearSubmenu(m.mPagesList);
    FillGotoPageMenu(*m.mPagesList);
    ClearSubmenu(m.mTabsList);
    for (int32_t i = 0; i < TabControl->count(); ++i)
      core::GuardedConnect(m.mTabsList->addAction(TabControl->tabText(i)), &QAction::triggered,
                           this, [this, i] { TabsListItemOnClick(i); });
  } else if (MenuItem == mEdit) {
    ClearSubmenu(m.mEditField);
    // With no editor, or an editor without a menu, the submenu stays empty after the clearing
    // above.
    if (docview::IMainFieldEditor* editor = v.GetFieldEditor())
      if (QMenu* menu = editor->GetContextMenu())
        CopyMenuItems(*menu, *m.mEditField);
  } else if (MenuItem == mFormularz) {
    ClearSubmenu(m.mNoteForFormList);
    // The count test in the loop's condition means that a single document gets no list at all.
    for (int32_t i = 0; v.DokumentyCount() >= 2 && i < v.DokumentyCount(); ++i) {
      QAction* item = m.mNoteForFormList->addAction(v.GetDokument(i)->GetShortCaption());
      item->setData(i);
      core::GuardedConnect(item, &QAction::triggered, this, [this, i] { mNoteForFormClick(i); });
    }
    // With a submenu attached, the item opens the list; detaching it turns the item back into a
    // plain command for the one document.
    m.mNoteForForm->setMenu(v.DokumentyCount() >= 2 ? m.mNoteForFormList : nullptr);
  } else if (MenuItem == mHelp) {
    ClearSubmenu(m.mHelpForForm);
    for (int32_t i = 0; i < v.DokumentyCount(); ++i)
      if (v.GetDokument(i)->HelpExists()) {
        ++withHelp;
        // Documents are listed by name when the viewer shows two or more. With three shown and two
        // of them having help, withHelp is 2, two entries appear, and the help item below gets the
        // plural text.
        if (v.DokumentyCount() >= 2)
          m.mHelpForForm->addAction(v.GetDokument(i)->GetShortCaption())->setData(i);
      }
    SetMenuEnabled(m.mHelpForForm, withHelp > 0);
  }
  // withHelp is counted just for the Help menu, so opening another menu sets the general text.
  // Opening Help counts again before the text is seen.
  m.mHelpApp->setText(withHelp == 1  ? u"Instrukcja obsługi / pomoc do formularza"_s
                      : withHelp > 1 ? u"Instrukcja obsługi / pomoc do formularzy"_s
                                     : u"Instrukcja obsługi programu."_s);
}

// Stores the page under the pointer for the handlers and fits the closing items to its links. The
// closing items are hidden first, so that nothing shown for an earlier page remains on the early
// returns.
void TDocumentsForm::pmDokumentBeforePopup(QPointF Point) {
  TViewerMenus& m = *FMenus;
  m.pmCloseAll0->setVisible(false);
  m.pmCloseForms->setVisible(false);
  m.pmCloseForm->setVisible(false);
  docview::TFMRysownik* page = ActivePagesViewer()->FindRysownikByPoint(Point);
  docview::IGorv5DaneDokumentu* data = page ? page->DaneDokumentu() : nullptr;
  const IntfPtr<calc::IPelvor_Doc> doc = data ? data->GetPelvor_Doc() : nullptr;
  m.PopupDocument = doc;
  // A page without a calculation document is treated like a click beside the pages.
  m.PopupPage = doc ? page : nullptr;
  // Beside the pages there is no document whose note it could be.
  m.pmNote->setVisible(m.PopupPage != nullptr);
  m.pmCloseForm->setVisible(true);
  m.pmCloseForm->setEnabled(doc != nullptr);
  // Beside the pages the close item stays visible but disabled, with a neutral text.
  if (!doc) {
    m.pmCloseForm->setText(u"Zamknij..."_s);
    return;
  }
  const bool parents = doc->ParentDocCount() > 0;
  const int32_t children = doc->ChildDocCount();
  // A form without links needs no command for a whole set, so pmCloseForms stays hidden.
  if (!parents && children == 0) {
    m.pmCloseForm->setText(u"Zamknij formularz"_s);
    return;
  }
  // Parents are tested first, so a document that is an attachment and also has attachments gets
  // the attachment's text. Otherwise the number of children picks the singular or plural wording.
  if (parents)
    m.pmCloseForm->setText(u"Odłącz i zamknij ten załącznik"_s);
  else
    m.pmCloseForm->setText(children == 1 ? u"Odłącz załącznik i zamknij ten formularz"_s
                                         : u"Odłącz załączniki i zamknij ten formularz"_s);
  m.pmCloseForms->setText(u"Zamknij cały zestaw formularzy"_s);
  m.pmCloseForms->setVisible(true);
}

}  // namespace blankor::shell
