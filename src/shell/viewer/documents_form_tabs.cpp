// The tab strip and the pages viewers of a viewer window: the main viewer
// shows every document, one hidden viewer per document backs each further
// tab. Viewers follow the window's documents, tabs and page captions follow
// the viewers, and the close commands of the tabs run from the caption timer
// once the event that asked for them is over.
#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include <QAction>
#include <QCheckBox>
#include <QFontMetrics>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "calc/doc/value_scope.h"
#include "core/app/guarded_connect.h"
#include "core/app/wait_cursor.h"
#include "core/text/name_templates.h"
#include "core/text/text_utils.h"
#include "docview/editors/fed_words.h"
#include "docview/view/dokument.h"
#include "docview/view/pages_viewer.h"
#include "docview/view/rysownik.h"
#include "docview/view/suggestion_words.h"
#include "platform/exceptions.h"
#include "shell/global_rec.h"
#include "shell/viewer/documents_form.h"
#include "shell/viewer/find_tool_bar.h"
#include "shell/viewer/undo_manager_for_forms.h"
#include "shell/viewer/viewer_menus.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;

namespace {

// A tool bar shows its widgets by their actions: the widget's own
// visibility does not count there.
void ShowOnToolBar(QToolBar& bar, QWidget& widget, bool visible) {
  // A widget not placed directly on the bar has no action there, so its own visibility is set
  // instead.
  for (QAction* action : bar.actions())
    if (bar.widgetForAction(action) == &widget) {
      action->setVisible(visible);
      return;
    }
  widget.setVisible(visible);
}

// Limit for the text of a tab, attachment and parent notes included, as it is applied to the
// finished caption.
constexpr int kTabCaptionMaxLength = 40;
// Also serves as a mark: the strip is reused only if its first tab carries this text and belongs
// to the main viewer.
const QString kAllTabText = u"Razem"_s;

using docview::TFMDokument;
using docview::TFMPagesViewer;

// Null for a missing document and for one without data, so callers test once.
calc::IPelvor_Doc* EngineDocOf(TFMDokument* document) {
  docview::IGorv5DaneDokumentu* data = document ? document->DaneDokumentu() : nullptr;
  return data ? data->GetPelvor_Doc().get() : nullptr;
}

QString DataIDOf(TFMDokument* document) {
  return document && document->DaneDokumentu() ? document->DaneDokumentu()->GetID() : QString();
}

// Compares IDs, not pointers, because the same data is shown by two document objects: one in the
// main viewer and one in the viewer of its own tab.
int32_t IndexByDataID(const TFMPagesViewer& viewer, const QString& ID) {
  for (int32_t i = 0; i < viewer.DokumentyCount(); ++i)
    if (DataIDOf(viewer.GetDokument(i)) == ID)
      return i;
  return -1;
}

// The null test stands in the loop condition, so a null document finds nothing instead of matching
// a page that has no engine document.
TFMDokument* ShownEngineDoc(const TFMPagesViewer& viewer, calc::IPelvor_Doc* doc) {
  for (int32_t i = 0; doc && i < viewer.DokumentyCount(); ++i)
    if (EngineDocOf(viewer.GetDokument(i)) == doc)
      return viewer.GetDokument(i);
  return nullptr;
}

// Heads of sets first, then the rest; within each pass by parent count,
// each document followed at once by its descendants shown in `main`.
std::vector<TFMDokument*> SetOrder(const std::vector<TFMDokument*>& current,
                                   const TFMPagesViewer& main) {
  // The highest parent count among the documents bounds the passes below. A document without an
  // engine document counts as having no parents and no attachments.
  int32_t levels = 0;
  for (TFMDokument* document : current)
    if (calc::IPelvor_Doc* doc = EngineDocOf(document))
      levels = std::max(levels, doc->ParentDocCount());
  std::vector<TFMDokument*> order;
  std::set<TFMDokument*> taken;
  // Lists the direct attachments shown in the main viewer, either those with attachments of their
  // own or those without.
  const auto shownChildren = [&main](calc::IPelvor_Doc* doc, bool withChildren) {
    std::vector<calc::IPelvor_Doc*> children;
    for (int32_t i = 0; i < doc->ChildDocCount(); ++i) {
      calc::IPelvor_Doc* child = doc->GetChildDoc(i).get();
      if (ShownEngineDoc(main, child) && (child->ChildDocCount() > 0) == withChildren)
        children.push_back(child);
    }
    return children;
  };
  // Goes depth first, attachments that have their own attachments before plain ones. If A has B
  // and C, and C has D, all being sorted here, the order is A, C, D, B.
  std::function<void(calc::IPelvor_Doc*)> appendDescendants = [&](calc::IPelvor_Doc* doc) {
    for (bool withChildren : {true, false})
      for (calc::IPelvor_Doc* child : shownChildren(doc, withChildren)) {
        // Matched by engine document, since the list being sorted may hold the objects of the
        // single viewers while the main viewer has others for the same data.
        const auto found = std::find_if(current.begin(), current.end(), [child](TFMDokument* d) {
          return EngineDocOf(d) == child;
        });
        // The taken set places a document once, so an attachment of two forms stays under the
        // first, and a circle of links ends.
        if (found == current.end() || !taken.insert(*found).second)
          continue;
        order.push_back(*found);
        appendDescendants(child);
      }
  };
  for (bool heads : {true, false})
    for (int32_t level = 0; level <= levels; ++level)
      for (TFMDokument* document : current) {
        calc::IPelvor_Doc* doc = EngineDocOf(document);
        const int32_t parents = doc ? doc->ParentDocCount() : 0;
        const bool head = doc && doc->ChildDocCount() > 0;
        // The insertion stands last on purpose: a document that does not fit this pass must not be
        // marked as taken, or its own pass would skip it.
        if (head != heads || parents != level || !taken.insert(document).second)
          continue;
        order.push_back(document);
        if (doc)
          appendDescendants(doc);
      }
  for (TFMDokument* document : current)
    if (taken.insert(document).second)
      order.push_back(document);
  return order;
}

// Text without the part comes back unchanged.
QString RemoveFirst(QString text, const QString& part) {
  const qsizetype at = text.indexOf(part);
  if (at >= 0)
    text.remove(at, part.size());
  return text;
}

// The attachment suffixes of the label caption, afresh.
QString WithAttachmentSuffix(QString caption, calc::IPelvor_Doc* doc) {
  // The plural has to go first, because the singular is the beginning of it: removing the singular
  // from "PIT + załączniki" would leave "PITi".
  caption = RemoveFirst(caption, u" + załączniki"_s);
  caption = RemoveFirst(caption, u" + załącznik"_s);
  // Counts all the attachments the engine knows, whether or not they are shown in the window.
  const int32_t children = doc ? doc->ChildDocCount() : 0;
  if (children > 1)
    caption = caption.trimmed() + u" + załączniki"_s;
  else if (children == 1)
    caption = caption.trimmed() + u" + załącznik"_s;
  return caption;
}

}  // namespace

// Signals are connected before the strip is first filled, but UpdateTabControl blocks the strip's
// signals, so the visible viewer is set by an explicit call at the end.
void TDocumentsForm::BuildTabs() {
  core::GuardedConnect(TabControl, &QTabBar::currentChanged, this, [this] { TabControlChange(); });
  for (QToolButton* button : {bCloseTab, bCloseTab0})
    core::GuardedConnect(button, &QToolButton::clicked, this,
                         [this] { TabControlPopupMenuRemoveClick(); });
  ConnectPagesViewerEvents(*FPagesViewer);
  UpdateTabControl();
  UpdateVisiblePagesViewer();
}

// The dictionary is asked for at first use, once the store is open.
docview::TSuggestionWordsEvents TDocumentsForm::WindowDictionaryEvents() {
  // Each handler looks the hooks up at the time of the call and does nothing if they are missing;
  // the output arguments then keep the values the caller gave them.
  docview::TSuggestionWordsEvents events;
  events.OnGetDictionaryStrings = [this](QObject* sender, const QString& symbols, QString& strings,
                                         bool& separate, bool& exists) {
    if (const auto hooks = docview::DictionaryEventsOf(DictFile()); hooks.OnGetDictionaryStrings)
      hooks.OnGetDictionaryStrings(sender, symbols, strings, separate, exists);
  };
  events.OnSaveNewDictionaryStrings = [this](QObject* sender, const QString& symbol,
                                             const QString& strings) {
    if (const auto hooks = docview::DictionaryEventsOf(DictFile());
        hooks.OnSaveNewDictionaryStrings)
      hooks.OnSaveNewDictionaryStrings(sender, symbol, strings);
  };
  events.OnDeleteDictionaryStrings = [this](QObject* sender, const QString& symbol,
                                            const QString& strings) {
    if (const auto hooks = docview::DictionaryEventsOf(DictFile()); hooks.OnDeleteDictionaryStrings)
      hooks.OnDeleteDictionaryStrings(sender, symbol, strings);
  };
  return events;
}

void TDocumentsForm::ConnectPagesViewerEvents(TFMPagesViewer& Viewer) {
  Viewer.OnAfterCalculate = [this](TFMPagesViewer*, TFMDokument* document,
                                   calc::IPelvor_DataField*) {
    // The engine has checked the values: a refused one is no suggestion.
    docview::FedWords().TakeBackUnkept();
    // After a calculation the error box is filled again, a state is stored for undo, and the
    // captions are asked to follow, as a changed value may show in them.
    WypelnijOknoBledow(false);
    StoreToUndo(true);
    UpdateTabsCaptions(document);
  };
  Viewer.OnErrorsUpdate = [this](TFMDokument*) { WypelnijOknoBledow(false); };
  Viewer.OnCanStopEditor = [](TFMPagesViewer*) { return true; };
  // Editors stop while the window's controls are destroyed.
  const auto updateMenu = [this, alive = QPointer<QObject>(&FAliveGuard)] {
    // The QPointer turns null when the guard object is destroyed, so a late call finds nothing to
    // update.
    if (alive)
      UpdateMenu();
  };
  Viewer.OnAfterStartEditor = [this, updateMenu](TFMPagesViewer*) {
    updateMenu();
    ForgetFocusBeforeFindToolBar();
  };
  Viewer.OnAfterStopEditor = [updateMenu](TFMPagesViewer*) { updateMenu(); };
  Viewer.OnChangeEditorValue = [updateMenu](TFMPagesViewer*, TFMDokument*) { updateMenu(); };
  Viewer.OnEditorMenuUpdate = [updateMenu](TFMPagesViewer*) { updateMenu(); };
  Viewer.SetSuggestionWords(WindowDictionaryEvents());
  // Paired with the removal in DisconnectPagesViewersEvents; the two have to be changed together,
  // as do the handlers set above.
  Viewer.viewport()->installEventFilter(this);
}

// An editor still open commits as its viewer goes, after the window's own
// parts: nothing of that may reach the window.
void TDocumentsForm::DisconnectPagesViewersEvents() {
  const std::vector<docview::TFMPagesViewer*> viewers = EveryPagesViewer();
  // Covers the main viewer and the single ones. The empty suggestion events replace handlers that
  // hold this window's pointer.
  for (TFMPagesViewer* viewer : viewers) {
    viewer->OnAfterCalculate = nullptr;
    viewer->OnErrorsUpdate = nullptr;
    viewer->OnLoadDaneStale = nullptr;
    viewer->OnCanStopEditor = nullptr;
    viewer->OnAfterStartEditor = nullptr;
    viewer->OnAfterStopEditor = nullptr;
    viewer->OnChangeEditorValue = nullptr;
    viewer->OnEditorMenuUpdate = nullptr;
    viewer->SetSuggestionWords({});
    viewer->viewport()->removeEventFilter(this);
  }
}

// Kept after the first success. While there is no database manager the result is null and the next
// call tries again.
IntfPtr<store::IPelvor_DictionaryFile> TDocumentsForm::DictFile() {
  if (!FDictFile)
    if (store::IPelvor_DBManager* manager = DBManager())
      FDictFile = manager->GetDictionaryFile(QString(), QString());
  return FDictFile;
}

// Brings everything in line with the window's documents, in a fixed order: viewers first, then
// their sorting, then the tabs, since a tab's place follows its viewer's place in the list. The
// choice of the tab comes after that, and the visible viewer after the choice.
void TDocumentsForm::UpdateAll(IMojDokument* Selected) {
  if (FLockUpdateAll)
    return;
  core::TWaitCursor busy;
  UpdatePagesViewers();
  SortTabItems();
  UpdateTabControl();
  UpdateTabsCaptions(nullptr);
  if (Selected)
    SetActivePagesViewerByMojDokument(Selected);
  UpdateVisiblePagesViewer();
  FocusActivePage();
  // Only the viewer now shown takes over the check box here; the others do so when their tab is
  // chosen.
  ActivePagesViewer()->SetDetailedErrors(cAllErrors->isChecked());
  WypelnijOknoBledow(false);
  RestartAktualizujTekstyWDokumentach();
  UpdateMenu();
}

// Removes the pages of deleted documents, then adds pages for new ones: one in the main viewer and
// one in a hidden viewer of their own. Existing pages are left in place, so running it again
// without changes adds nothing.
void TDocumentsForm::UpdatePagesViewers() {
  // Gathers every engine document linked to the window's documents, through parents and
  // attachments alike. The insertion test ends the recursion when links lead back to a document
  // already met.
  std::set<calc::IPelvor_Doc*> reachable;
  std::function<void(calc::IPelvor_Doc*)> reach = [&](calc::IPelvor_Doc* doc) {
    if (!doc || !reachable.insert(doc).second)
      return;
    for (int32_t i = 0; i < doc->ParentDocCount(); ++i)
      reach(doc->GetParentDoc(i).get());
    for (int32_t i = 0; i < doc->ChildDocCount(); ++i)
      reach(doc->GetChildDoc(i).get());
  };
  for (const IntfPtr<IMojDokument>& document : FMojeDokumenty)
    if (const auto data = document->GetDaneDokumentu())
      reach(data->GetPelvor_Doc().get());

  const std::vector<docview::TFMPagesViewer*> viewers = EveryPagesViewer();
  bool changed = false;
  for (auto it = FMojeDokumenty.rbegin(); it != FMojeDokumenty.rend(); ++it) {
    if (!(*it)->GetDeleted())
      continue;
    const auto data = (*it)->GetDaneDokumentu();
    const QString id = data ? data->GetID() : QString();
    // The mark is set in each viewer, because the same data has a page in the main viewer and one
    // in its own.
    for (TFMPagesViewer* viewer : viewers)
      if (const int32_t index = IndexByDataID(*viewer, id); index >= 0)
        viewer->GetDokument(index)->SetToDelete(true);
    // Takes out the deleted document alone; its relatives stay, so the set is still non-empty
    // while any of them is left.
    if (data)
      reachable.erase(data->GetPelvor_Doc().get());
    changed = true;
  }
  // The deleted documents leave the list after their pages are marked, as their data IDs were
  // needed to find those pages.
  std::erase_if(FMojeDokumenty, [](const IntfPtr<IMojDokument>& d) { return d->GetDeleted(); });

  FPagesViewer->RemoveMarkedDokuments(false, !reachable.empty());
  for (auto it = FPagesViewers.rbegin(); it != FPagesViewers.rend(); ++it) {
    (*it)->RemoveMarkedDokuments(false, !reachable.empty());
    if ((*it)->DokumentyCount() == 0) {
      // A single viewer left without its document has no tab to serve. The slot is nulled here and
      // erased after the loop, so the running iterator stays valid.
      delete *it;
      *it = nullptr;
    }
  }
  std::erase(FPagesViewers, nullptr);

  for (size_t i = 0; i < FMojeDokumenty.size(); ++i) {
    IMojDokument& document = *FMojeDokumenty[i];
    const auto data = document.GetDaneDokumentu();
    if (!data || IndexByDataID(*FPagesViewer, data->GetID()) >= 0)
      continue;
    // Placed as in the window's list but not beyond the end: the document at index 3, with two
    // pages shown so far, goes in at position 2.
    TFMDokument* shown = FPagesViewer->DodajNowyDokument(
        std::min(static_cast<int32_t>(i), FPagesViewer->DokumentyCount()));
    shown->SetDefFormularza(document.GetDefFormul().get());
    shown->SetDaneDokumentu(data.get());
    changed = true;
  }
  for (const IntfPtr<IMojDokument>& document : FMojeDokumenty) {
    // A document already shown by one of the single viewers keeps it; the others get a viewer
    // below.
    const auto data = document->GetDaneDokumentu();
    if (!data ||
        std::any_of(FPagesViewers.begin(), FPagesViewers.end(), [&data](TFMPagesViewer* viewer) {
          return IndexByDataID(*viewer, data->GetID()) >= 0;
        }))
      continue;
    // Created as a child of the layout widget and hidden at once; UpdateVisiblePagesViewer later
    // decides which viewer is seen.
    auto* viewer = new TFMPagesViewer(FMLayout);
    viewer->hide();
    FMLayout->layout()->addWidget(viewer);
    FPagesViewer->AssignTo(*viewer);
    viewer->SetSuggestionWords(WindowDictionaryEvents());
    viewer->viewport()->installEventFilter(this);
    FPagesViewers.push_back(viewer);
    TFMDokument* shown = viewer->DodajNowyDokument();
    shown->SetDefFormularza(document->GetDefFormul().get());
    shown->SetDaneDokumentu(data.get());
    viewer->Realign();
  }
  // The main viewer is laid out once for all the removals and additions, and not at all if there
  // were none.
  if (changed)
    FPagesViewer->Realign();
  UpdateTabsCaptions(nullptr);
}

void TDocumentsForm::SortTabItems() {
  std::vector<TFMDokument*> current;
  for (int32_t i = 0; i < FPagesViewer->DokumentyCount(); ++i)
    current.push_back(FPagesViewer->GetDokument(i));
  // Both the main viewer and the single ones are sorted by SetOrder with the same main viewer as
  // reference, so the pages and the tabs come out in matching order.
  const std::vector<TFMDokument*> order = SetOrder(current, *FPagesViewer);
  FPagesViewer->SortDokumenty(order);
  if (current.size() <= 1)
    return;
  std::vector<TFMDokument*> singles;
  // SetOrder works on documents, so this map leads back from each document to the viewer that
  // holds it. It relies on every single viewer having its document at index 0.
  std::map<TFMDokument*, TFMPagesViewer*> viewerOf;
  for (TFMPagesViewer* viewer : FPagesViewers) {
    singles.push_back(viewer->GetDokument(0));
    viewerOf[viewer->GetDokument(0)] = viewer;
  }
  // Can be emptied here, because SetOrder returns each document it was given exactly once and the
  // map still knows all the viewers.
  FPagesViewers.clear();
  for (TFMDokument* document : SetOrder(singles, *FPagesViewer))
    FPagesViewers.push_back(viewerOf[document]);
}

// A tab holds nothing but its text, so the tabs of the viewers that stay,
// in their order, serve as they are: each removal or addition lays the
// whole strip out again. False when the strip must be made afresh.
bool TDocumentsForm::DropTabsOfViewersGone() {
  // The items and the strip must agree in number and start with the common tab; otherwise
  // positions in one say nothing about the other.
  if (FTabItems.empty() || static_cast<int32_t>(FTabItems.size()) != TabControl->count() ||
      FTabItems[0].Text() != kAllTabText || FTabItems[0].PagesViewer() != FPagesViewer)
    return false;
  const std::set<const docview::TFMPagesViewer*> staying(FPagesViewers.begin(),
                                                         FPagesViewers.end());
  // Runs from the end, so a removal does not shift the tabs still to be checked. It stops at 1 and
  // leaves the common tab alone.
  for (int32_t i = static_cast<int32_t>(FTabItems.size()) - 1; i >= 1; --i)
    if (!staying.contains(FTabItems[i].PagesViewer())) {
      TabControl->removeTab(i);
      FTabItems.erase(FTabItems.begin() + i);
    }
  // Fewer tabs than viewers will do, as UpdateTabControl appends the missing ones. With tabs for
  // A, B and C, closing B leaves A and C, which fit. A new viewer sorted between A and C does not
  // fit, and the strip is made afresh.
  if (static_cast<int32_t>(FTabItems.size()) > PagesViewerCount() + 1)
    return false;
  for (size_t i = 1; i < FTabItems.size(); ++i)
    if (FTabItems[i].PagesViewer() != FPagesViewers[i - 1])
      return false;
  return true;
}

void TDocumentsForm::UpdateTabControl() {
  // The texts are worked out anew below, so a waiting tick is stopped first.
  TimerUpdateTabsCaption.stop();
  // Qt paints the strip once for all the changes below; switching its
  // updates off and on again would repaint it, and the window behind it,
  // even when no tab changed.
  const QSignalBlocker quiet(TabControl);
  // Both values are read before the strip is changed, because removing tabs moves the current
  // index.
  const bool existed = !FTabItems.empty();
  const int32_t previous = TabControl->currentIndex();
  // Holds when the strip already has the same viewers in the same order; then only texts may
  // change.
  bool reuse = static_cast<int32_t>(FTabItems.size()) == PagesViewerCount() + 1 &&
               FTabItems[0].Text() == kAllTabText && FTabItems[0].PagesViewer() == FPagesViewer;
  for (int32_t i = 0; reuse && i < PagesViewerCount(); ++i)
    reuse = FTabItems[i + 1].PagesViewer() == FPagesViewers[i];
  // The common tab alone is put back here; the loop over the viewers adds the rest.
  if (!reuse && !DropTabsOfViewersGone()) {
    while (TabControl->count() > 0)
      TabControl->removeTab(0);
    FTabItems.assign(1, TMainTabItem(kAllTabText, FPagesViewer));
    TabControl->addTab(kAllTabText);
  }

  QStringList captions;
  for (int32_t i = 0; i < PagesViewerCount(); ++i) {
    TFMDokument* document = FPagesViewers[i]->GetDokument(0);
    // The number has to be set before the caption is made, because MakeTabCaption starts the text
    // with it.
    document->SetLP(i + 1);
    captions << core::ShortenText(MakeTabCaption(document, i + 1), kTabCaptionMaxLength, 0);
  }
  std::map<QString, int32_t> occurrences;
  for (const QString& caption : captions)
    ++occurrences[caption];
  std::map<QString, int32_t> numbered;
  for (int32_t i = 0; i < PagesViewerCount(); ++i) {
    QString text = captions[i];
    // Equal texts are told apart by a counter kept per text, which is why all the captions are
    // gathered before the first tab is written.
    if (occurrences[text] > 1)
      text += u"(...%1)"_s.arg(++numbered[captions[i]]);
    // Tab 0 is the common one, so viewer i belongs to tab i + 1; this shift holds throughout the
    // class.
    if (i + 1 >= TabControl->count()) {
      TabControl->addTab(text);
      FTabItems.emplace_back(text, FPagesViewers[i]);
    } else {
      // Each new text lays the whole strip out again.
      if (TabControl->tabText(i + 1) != text)
        TabControl->setTabText(i + 1, text);
      FTabItems[i + 1] = TMainTabItem(text, FPagesViewers[i]);
    }
  }
  // Keeps the position, not the document: if tab 3 was current and three tabs are left, tab 2
  // becomes current. A strip that had no tabs before starts at the common one.
  TabControl->setCurrentIndex(existed ? std::clamp(previous, 0, TabControl->count() - 1) : 0);
  // Set by hand, as the blocked signals keep TabControlChange from doing it.
  FPreviousTabIndex = TabControl->currentIndex();

  // The start buttons belong to an empty window; each of the four also needs its own flag.
  const bool noViewers = FPagesViewers.empty();
  bNew->setVisible(noViewers && bNewVisible);
  bOpen->setVisible(noViewers && bOpenVisible);
  bFromFile->setVisible(noViewers && bFromFileVisible);
  bForum->setVisible(noViewers && bforumVisible);
  StartButtons->setVisible(noViewers);
}

// The main viewer comes first. The result is a copy, so it is not affected when the list of single
// viewers changes; deleted viewers would still be in it.
std::vector<TFMPagesViewer*> TDocumentsForm::EveryPagesViewer() const {
  std::vector<TFMPagesViewer*> viewers{FPagesViewer};
  viewers.insert(viewers.end(), FPagesViewers.begin(), FPagesViewers.end());
  return viewers;
}

// Any index outside the items gives null, including the -1 that an empty tab bar reports.
TFMPagesViewer* TDocumentsForm::TabViewer(int32_t Index) const {
  return Index >= 0 && Index < static_cast<int32_t>(FTabItems.size())
             ? FTabItems[Index].PagesViewer()
             : nullptr;
}

void TDocumentsForm::UpdateVisiblePagesViewer() {
  TFMPagesViewer* selected = TabViewer(TabControl->currentIndex());
  if (!selected)
    selected = FPagesViewer;
  const std::vector<docview::TFMPagesViewer*> viewers = EveryPagesViewer();
  // At most one viewer is visible. If the chosen one holds no documents, it is hidden too and the
  // window shows none.
  for (TFMPagesViewer* viewer : viewers)
    viewer->setVisible(viewer == selected && viewer->DokumentyCount() > 0);
  // With the common tab alone there is nothing to choose, so the strip goes, and the close button
  // on the status panel takes over if there are documents.
  const bool strip = TabControl->count() > 1;
  TabControl->setVisible(strip);
  TabControlLayout->setVisible(strip);
  ShowOnToolBar(*ErrorStatusPanel, *bCloseTab0, !strip && FPagesViewer->DokumentyCount() > 0);
  UpdateTopAreaHeight();
}

// The keys go to the page shown, not to the first control of the tool bar
// (Space would tick "Wykrywaj wszystkie").
void TDocumentsForm::FocusActivePage() {
  TFMPagesViewer* viewer = ActivePagesViewer();
  // Tests the viewer's own hidden state, so it also works while the window itself is not on screen
  // yet.
  if (viewer->isHidden())
    return;
  viewer->setFocus(Qt::OtherFocusReason);
  // Comes after the viewer's focus, so that an open field editor ends up with the keys.
  if (docview::IMainFieldEditor* editor = viewer->GetFieldEditor())
    editor->SetFocus(true);
}

// Works through the strip, whose signal then runs TabControlChange. A viewer without a tab changes
// nothing.
void TDocumentsForm::SetActivePagesViewer(TFMPagesViewer* Value) {
  for (int32_t i = 0; i < static_cast<int32_t>(FTabItems.size()); ++i)
    if (FTabItems[i].PagesViewer() == Value) {
      if (TabControl->currentIndex() != i)
        TabControl->setCurrentIndex(i);
      return;
    }
}

void TDocumentsForm::SetActivePagesViewerByMojDokument(IMojDokument* ADocument) {
  const auto data = ADocument ? ADocument->GetDaneDokumentu() : nullptr;
  const auto definition = ADocument ? ADocument->GetDefFormul() : nullptr;
  for (TFMPagesViewer* viewer : FPagesViewers) {
    TFMDokument* shown = viewer->GetDokument(0);
    // Data and definition both have to match. No document, no data or no match leads to the common
    // tab.
    if (data && shown->DaneDokumentu() == data.get() &&
        shown->DefFormularza() == definition.get()) {
      SetActivePagesViewer(viewer);
      return;
    }
  }
  SetActivePagesViewer(FPagesViewer);
}

// Finishes the editing on the tab left before the new viewer is shown, then brings the errors, the
// status panel and the menu over to the new one.
void TDocumentsForm::TabControlChange() {
  HideToolBars();
  if (TreeViewToolBar)
    TreeViewToolBar->DropTree();
  // Qt reports the change after it has happened, so the tab left is known only from this field.
  const int32_t previous = FPreviousTabIndex;
  FPreviousTabIndex = TabControl->currentIndex();
  if (TFMPagesViewer* left = TabViewer(previous); left && left->IsEditing()) {
    // The value is saved in any case, but the editor is stopped only when the focused page is
    // controlled by something other than the viewer being left.
    left->SaveEditor();
    if (docview::TFMRysownik* page = left->FocusedRysownik();
        page && page->GetParentEditorControler() != left)
      left->StopEditor(true);
  }
  UpdateVisiblePagesViewer();
  FocusActivePage();
  ActivePagesViewer()->SetDetailedErrors(cAllErrors->isChecked());
  WypelnijOknoBledow(true);
  UpdateErrorsStatusPanel();
  UpdateMenu();
}

// Builds the caption of the page labels. It can also change the data: a user caption equal to the
// standard one is cleared.
QString TDocumentsForm::MakeLabelCaption(TFMDokument* ADocument) {
  docview::IGorv5DaneDokumentu* data = ADocument ? ADocument->DaneDokumentu() : nullptr;
  if (!data)
    return u"Dokument"_s;
  calc::IPelvor_Doc* doc = data->GetPelvor_Doc().get();
  QString caption;
  if (doc->ParentDocCount() > 0) {
    caption = ADocument->GetShortCaption();
  } else {
    caption = data->GetUserCaption();
    const QString standard = doc->DefaultCaption(false);
    // Compared with and without outer spaces. A caption that merely repeats the standard text is
    // not treated as the user's own, and the short caption is shown instead.
    if (caption == standard || caption.trimmed() == standard.trimmed()) {
      data->SetUserCaption(QString());
      caption = ADocument->GetShortCaption();
    }
  }
  bool first = true;
  for (int32_t i = 0; i < doc->ParentDocCount(); ++i) {
    calc::IPelvor_Doc* parent = doc->GetParentDoc(i).get();
    // Only parents with a page in the main viewer are named. With A and B both open, the caption
    // gains " załącznik do: A,B".
    TFMDokument* open = ShownEngineDoc(*FPagesViewer, parent);
    if (!open)
      continue;
    caption += first ? u" załącznik do: "_s : u","_s;
    caption += open->DaneDokumentu()->GetUserCaption();
    first = false;
  }
  return WithAttachmentSuffix(caption, doc);
}

QString TDocumentsForm::MakeTabCaption(TFMDokument* ADocument, int32_t /*Ordinal*/) {
  docview::IGorv5DaneDokumentu* data = ADocument ? ADocument->DaneDokumentu() : nullptr;
  if (!data)
    return u"Dokument"_s;
  // Prefers the name that the top document's attachment list gives to this alias, and falls back
  // on the short caption.
  const auto attachmentCaption = [this](TFMDokument* document) {
    calc::IPelvor_Doc* doc = EngineDocOf(document);
    QString caption = document->GetShortCaption();
    if (!doc || doc->ParentDocCount() == 0)
      return caption;
    calc::IPelvor_Doc* root = doc;
    std::set<calc::IPelvor_Doc*> met;
    // The set of documents met ends the climb if the parent links run in a circle.
    while (root->ParentDocCount() > 0 && met.insert(root).second)
      root = root->GetParentDoc(0).get();
    for (int32_t i = 0; i < root->ChildDocSpecCount(); ++i) {
      const auto spec = root->GetChildDocSpec(i);
      // The first specification whose template matches the alias decides.
      if (core::MatchesNameTemplate(doc->GetAlias(), spec->GetAliasMatrix()))
        return spec->GetCaption();
    }
    return caption;
  };
  calc::IPelvor_Doc* doc = data->GetPelvor_Doc().get();
  QString caption;
  // Without a number the document's own part stays empty; UpdateTabControl therefore numbers the
  // documents before asking for captions.
  if (ADocument->LP() > 0)
    caption = QString::number(ADocument->LP()) + u") "_s + attachmentCaption(ADocument);
  bool opened = false;
  for (int32_t i = 0; i < doc->ParentDocCount(); ++i) {
    TFMDokument* parent = ShownEngineDoc(*FPagesViewer, doc->GetParentDoc(i).get());
    if (!parent)
      continue;
    // A parent is given by its number, or by its caption if it has none. Document 3 attached to
    // open documents 1 and 2 reads "3) name (zał.do: 1,2)".
    caption += opened ? u","_s : u" (zał.do: "_s;
    caption += parent->LP() != 0 ? QString::number(parent->LP()) : attachmentCaption(parent);
    opened = true;
  }
  if (opened)
    caption += u")"_s;
  return WithAttachmentSuffix(caption, doc);
}

void TDocumentsForm::UpdateTabsCaptions(TFMDokument* ADocument) {
  // Two requests in one event for different documents refresh them all.
  if (TimerUpdateTabsCaption.isActive() && FDocumentUpdateCaption != ADocument)
    ADocument = nullptr;
  // Null stands for all documents. A waiting request for all differs from any single document, so
  // a later request for one does not narrow it.
  FDocumentUpdateCaption = ADocument;
  FCaptionRefreshPending = true;
  TimerUpdateTabsCaption.start();
}

// Sets the label captions on the pages, then has the tabs rewritten. For one document it follows
// the links to its relatives; for null it visits every document of the main viewer.
void TDocumentsForm::RefreshCaptions(TFMDokument* ADocument) {
  const std::vector<docview::TFMPagesViewer*> viewers = EveryPagesViewer();
  // Keyed by data, so each document is dealt with once per refresh and linked documents cannot
  // call each other without end.
  std::set<docview::IGorv5DaneDokumentu*> handled;
  std::function<void(TFMDokument*, bool)> refresh = [&](TFMDokument* document, bool family) {
    docview::IGorv5DaneDokumentu* data = document ? document->DaneDokumentu() : nullptr;
    if (!data || !handled.insert(data).second)
      return;
    const QString caption = MakeLabelCaption(document);
    bool changed = false;
    for (TFMPagesViewer* viewer : viewers) {
      bool viewerChanged = false;
      for (int32_t d = 0; d < viewer->DokumentyCount(); ++d) {
        TFMDokument* shown = viewer->GetDokument(d);
        if (shown->DaneDokumentu() != data)
          continue;
        for (int32_t p = 0; p < shown->RysownikCount(); ++p)
          if (shown->GetRysownik(p)->TabCaption() != caption) {
            shown->GetRysownik(p)->SetTabCaption(caption);
            viewerChanged = true;
          }
      }
      // Labels are drawn again only in viewers where a caption really changed.
      if (viewerChanged)
        viewer->UpdateLabels();
      changed |= viewerChanged;
    }
    // Relatives may name this document in their own captions, so they follow when its caption
    // changed. In a full refresh this is not needed, as the outer loop reaches them anyway.
    if (!changed || !family)
      return;
    calc::IPelvor_Doc* doc = data->GetPelvor_Doc().get();
    for (int32_t i = 0; i < doc->ChildDocCount(); ++i)
      refresh(ShownEngineDoc(*FPagesViewer, doc->GetChildDoc(i).get()), true);
    for (int32_t i = 0; i < doc->ParentDocCount(); ++i)
      refresh(ShownEngineDoc(*FPagesViewer, doc->GetParentDoc(i).get()), true);
  };
  if (ADocument) {
    refresh(ADocument, true);
  } else {
    for (int32_t i = 0; i < FPagesViewer->DokumentyCount(); ++i)
      refresh(FPagesViewer->GetDokument(i), false);
  }
  UpdateTabControl();
  FDocumentUpdateCaption = nullptr;
}

// Runs what was put off until the event was over: an import, a close command or a caption refresh.
// One tick does one of these; a refresh still waiting after the others is asked for again and gets
// its own tick.
void TDocumentsForm::TimerUpdateTabsCaptionTimer() {
  TimerUpdateTabsCaption.stop();
  // The requests are taken out of the fields before they run, so a tick arriving during a dialog
  // does not run them a second time.
  const TCloseCommand command = std::exchange(FCloseCommand, TCloseCommand::None);
  TFMDokument* underMouse = std::exchange(FCloseDocument, nullptr);
  if (const std::optional<int32_t> entry = std::exchange(FImportEntry, std::nullopt)) {
    RunImportEntry(*entry);
    UstawCurrentDataArea();
    if (FCaptionRefreshPending)
      UpdateTabsCaptions(nullptr);
    return;
  }
  switch (command) {
    case TCloseCommand::None:
      // The pending mark is cleared here and nowhere else in this method; the other branches read
      // it to decide whether to start the timer again.
      if (std::exchange(FCaptionRefreshPending, false))
        RefreshCaptions(FDocumentUpdateCaption);
      return;
    case TCloseCommand::CloseDocument:
      if (underMouse) {
        CloseDocumentUnderMouse(underMouse);
        break;
      }
      RunCloseCommand(command);
      // A caption refresh follows; the data area stays as it is.
      UpdateTabsCaptions(nullptr);
      return;
    case TCloseCommand::CloseAllButThis:
    case TCloseCommand::CloseAll:
      RunCloseCommand(command);
      break;
  }
  UstawCurrentDataArea();
  if (FCaptionRefreshPending)
    UpdateTabsCaptions(nullptr);
}

// Picks the viewers to close, marks their documents, deletes them, and stores the new state for
// undo.
void TDocumentsForm::RunCloseCommand(TCloseCommand Command) {
  TFMPagesViewer* active = ActivePagesViewer();
  std::vector<TFMPagesViewer*> chosen;
  switch (Command) {
    case TCloseCommand::CloseDocument:
      // On the common tab the active viewer is the main one, so the command then covers all its
      // documents.
      chosen.push_back(active);
      break;
    case TCloseCommand::CloseAllButThis:
      for (TFMPagesViewer* viewer : FPagesViewers)
        if (viewer != active && !PagesViewersRelated(viewer, active))
          chosen.push_back(viewer);
      break;
    case TCloseCommand::CloseAll:
      chosen = FPagesViewers;
      break;
    case TCloseCommand::None:
      return;
  }
  SelectFormulsToDelete(chosen);
  DeleteMojeDokumenty(GetMojeDokumentyToDelete(), true);
  // Runs whether or not the deletion went through, so that no marks are left behind for the next
  // command.
  ClearDeletedMarks();
  RestartAktualizujTekstyWDokumentach();
  StoreToUndo(true);
}

// The set loses the document first; a refused save question takes the
// set back from the snapshot before the close.
void TDocumentsForm::CloseDocumentUnderMouse(TFMDokument* ADocument) {
  // This reference keeps the document alive while the window's list lets go of it.
  IntfPtr<IMojDokument> document =
      ADocument->DaneDokumentu() ? MojDokumentByDaneDokumentuID(ADocument->DaneDokumentu()->GetID())
                                 : nullptr;
  if (!document)
    return;
  document->SetDeleted(true);
  // This stored state is the one StepUndoHistory returns to if the user refuses, so it has to be
  // taken before the links are cut.
  StoreToUndo(false);
  bool deleted = false;
  {
    // The detaching recalculates; its snapshots would stand between this
    // close and the state to go back to.
    const calc::TValueScope noSnapshots(FNoStoreUndo, true);
    const auto data = document->GetDaneDokumentu();
    const IntfPtr<calc::IPelvor_Doc> doc = data->GetPelvor_Doc();
    // The caption is reset as part of the closing and must not count as an edit, so the modified
    // flag is read before and put back after.
    const bool modified = data->GetIsModified();
    data->SetUserCaption(doc->DefaultCaption(false));
    data->SetIsModified(modified);
    // Both loops run from the last link down, because each removal shortens the list they index.
    for (int32_t i = doc->ParentDocCount() - 1; i >= 0; --i)
      doc->GetParentDoc(i)->RemoveChildDoc(doc.get(), true, cAllErrors->isChecked());
    for (int32_t i = doc->ChildDocCount() - 1; i >= 0; --i)
      doc->RemoveChildDoc(doc->GetChildDoc(i).get(), true, cAllErrors->isChecked());
    deleted = DeleteMojeDokumenty({document}, true);
  }
  if (!deleted) {
    StepUndoHistory(true);
    return;
  }
  // The closing went through, so the entry made for going back is dropped, and the state without
  // the document is stored at the end.
  FUndoManager->DropCurrent();
  ClearDeletedMarks();
  RestartAktualizujTekstyWDokumentach();
  StoreToUndo(true);
  UpdateMenu();
}

// The editor must be stopped before the request is made; if it refuses, nothing is closed.
void TDocumentsForm::TabControlPopupMenuRemoveClick() {
  if (StopEditor())
    RequestClose(TCloseCommand::CloseDocument);
}

void TDocumentsForm::TabcontrolPopupMenuBeforePopup() {
  TViewerMenus& m = *FMenus;
  // All three start hidden, and only those that fit the current tab are shown again.
  for (QAction* action : {m.TabControlPopupMenuRemove, m.pmCloseAll, m.pmCloseAll2})
    action->setVisible(false);
  TFMPagesViewer* active = ActivePagesViewer();
  if (FMojeDokumenty.empty() || !active || active->DokumentyCount() == 0)
    return;
  m.TabControlPopupMenuRemove->setVisible(true);
  // More than one document means the common tab, where the command closes everything and gets that
  // text.
  if (active->DokumentyCount() > 1) {
    m.TabControlPopupMenuRemove->setText(u"Zamknij wszystko"_s);
    return;
  }
  calc::IPelvor_Doc* doc = EngineDocOf(active->GetDokument(0));
  // A link in either direction makes it a set: the command then speaks of the whole set, and the
  // separate close-all entry stays hidden.
  const bool linked = doc && (doc->ParentDocCount() > 0 || doc->ChildDocCount() > 0);
  m.TabControlPopupMenuRemove->setText(linked ? u"Zamknij cały zestaw"_s : u"Zamknij"_s);
  m.pmCloseAll->setVisible(!linked);
}

void TDocumentsForm::TabsListItemOnClick(int32_t Tag) {
  // The tag is a tab index; one outside the present strip is ignored.
  if (Tag >= 0 && Tag < TabControl->count())
    TabControl->setCurrentIndex(Tag);
}

void TDocumentsForm::PagesListItemOnClick(int32_t Tag) {
  ScrollActiveViewerToPage(Tag);
}

void TDocumentsForm::SetEditing(bool Value) {
  FPagesViewer->SetEditing(Value);
  for (TFMPagesViewer* viewer : FPagesViewers)
    viewer->SetEditing(Value);
  UpdateMenu();
}

bool TDocumentsForm::EditingReadOnly() const {
  return FPagesViewer->EditingReadOnly();
}

void TDocumentsForm::SetEditingReadOnly(bool Value) {
  // The main viewer stands for all when deciding whether anything changes, just as EditingReadOnly
  // reads it alone. The menu is updated either way.
  if (Value != FPagesViewer->EditingReadOnly()) {
    FPagesViewer->SetEditingReadOnly(Value);
    for (TFMPagesViewer* viewer : FPagesViewers)
      viewer->SetEditingReadOnly(Value);
  }
  UpdateMenu();
}

// The current data area may name several contexts, and the lowest right among them decides. If one
// allows writing and another only reading, the viewers become read-only.
void TDocumentsForm::UpdatePerrmisions() {
  TGlobalRec* rec = GlobalRec();
  if (!rec)
    return;
  QStringList contexts = FCurrentDataArea.split(u',', Qt::SkipEmptyParts);
  contexts.sort();
  contexts.removeDuplicates();
  // A starting value for the minimum below, which each context asked about can only lower.
  TKartotekaUserPermission level = TKartotekaUserPermission::kup_DeleteAndModifyDocApproved;
  // A card file that cannot be reached gives no rights.
  try {
    // With no names in the list the area text is asked about as it stands, so the check is not
    // skipped.
    if (contexts.isEmpty())
      level = rec->GetUserPermission(FCurrentDataArea);
    for (const QString& context : contexts)
      level = std::min(level, rec->GetUserPermission(context));
  } catch (const platform::Exception&) {
    // One failed question is enough: the rights already gathered are dropped and the viewers
    // become read-only.
    level = TKartotekaUserPermission::kup_noPermission;
  }
  const bool readOnly = level < TKartotekaUserPermission::kup_ReadWrite;
  for (TFMPagesViewer* viewer : FPagesViewers)
    viewer->SetEditingReadOnly(readOnly);
}

}  // namespace blankor::shell
