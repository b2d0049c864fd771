/*
 * Checks the base objects of the form engine: reference counting, the process-wide list of live
 * objects, component ownership and notices, ID assignment and the ID list. Objects start with a
 * count of zero; a holder adds a reference, and the release that brings the count back to zero
 * frees the object if asked to. Components are not counted here but belong to an owner that
 * deletes them. The tests observe destruction from outside, through a flag set by the destructor
 * or a log written by components, because the objects themselves are gone by then.
 */
#include <gtest/gtest.h>
#include <limits>

#include <QHash>

#include "formdef/engine/engine_basic.h"
#include "formdef/engine/engine_component.h"
#include "formdef/engine/form_definition_model.h"
#include "formdef/engine/id_basic_list.h"
#include "platform/exceptions.h"
#include "platform/message_box.h"

namespace blankor::formdef {
namespace {

using namespace Qt::StringLiterals;

// Sets the caller's flag when it is destroyed. The flag is only pointed to, so it must outlive the
// object.
class TCounted : public TGorv2IDBasic {
 public:
  explicit TCounted(int32_t id = 0, bool* destroyed = nullptr) : destroyed_(destroyed) {
    SetID(id);
  }
  ~TCounted() override {
    if (destroyed_ != nullptr)
      *destroyed_ = true;
  }

 private:
  bool* destroyed_;
};

TEST(EngineBasic, CountGoesPast65535ReferencesAndTheLastReleaseFrees) {
  bool destroyed = false;
  auto* shared = new TCounted(0, &destroyed);
  EXPECT_EQ(shared->RefCount(), 0);
  constexpr int32_t kHolders = 70'000;
  for (int32_t i = 0; i < kHolders; ++i)
    BasicAddRef(shared);
  EXPECT_EQ(shared->RefCount(), kHolders);
  // Starting at 1 leaves one reference, so every pass must hand the object back alive. A 16-bit
  // counter would have wrapped at 65536 and broken the count.
  for (int32_t i = 1; i < kHolders; ++i)
    ASSERT_EQ(BasicRelease(shared, true), shared);
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(BasicRelease(shared, true), nullptr);
  EXPECT_TRUE(destroyed);
}

TEST(EngineBasic, ReleaseWithoutFreeingKeepsAnUnusedObject) {
  bool destroyed = false;
  // The object lives on the stack, so its last release must be made without freeing. Passing true
  // here would delete memory that did not come from new.
  TCounted kept(0, &destroyed);
  BasicAddRef(&kept);
  EXPECT_EQ(BasicRelease(&kept, false), &kept);
  EXPECT_EQ(kept.RefCount(), 0);
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(BasicRelease(nullptr, true), nullptr);
  BasicAddRef(nullptr);
}

TEST(EngineBasic, ReleasingBelowZeroFailsTheCheckNamingTheClass) {
  TCounted object;
  try {
    object._ReleaseRef();
    FAIL() << "no check failed";
  } catch (const platform::EAssertionFailed& e) {
    EXPECT_TRUE(e.Message().startsWith(u"W TCounted licznik referencji mniejszy od 0"_s))
        << e.Message().toStdString();
    EXPECT_TRUE(e.Message().contains(u"UGorv2Classes"_s));
  }
  // The failed check leaves the count at zero instead of -1.
  EXPECT_EQ(object.RefCount(), 0);
}

TEST(EngineBasic, LiveObjectsAreReportedAtShutDownOldestFirst) {
  // The list is shared by the whole process, so the counts are compared with what was alive when
  // the test began.
  const qsizetype before = LiveEngineObjectsCount();
  platform::ScriptedMessageBoxes boxes;
  StartFormDefinitionModel();
  auto* pen = new TCounted(1);
  auto* manager = new TGorv2BasicManager();
  auto* component = new TGorv2BasicComponent();
  auto* last = new TCounted(2);
  EXPECT_EQ(LiveEngineObjectsCount(), before + 4);
  ShutDownFormDefinitionModel();
  ASSERT_EQ(boxes.shown().size(), 1);
  const platform::ScriptedMessageBoxes::Shown& shown = boxes.shown().first();
  // All four objects are counted, but only the three oldest are named, and the dots stand for the
  // rest. Creation order therefore matters here.
  EXPECT_TRUE(
      shown.text.startsWith(u"Nie usunięto 4 obiektów TBasicGraphic: \nTCounted\nTGorv2BasicManager"
                            u"\nTGorv2BasicComponent ..."_s))
      << shown.text.toStdString();
  EXPECT_TRUE(shown.text.contains(u"UGorv2Classes"_s));
  EXPECT_EQ(shown.flags & platform::MB_ICONERROR, platform::MB_ICONERROR);
  // Objects that outlive the model still leave the list cleanly.
  delete last;
  delete component;
  delete manager;
  delete pen;
  EXPECT_EQ(LiveEngineObjectsCount(), before);
  // With nothing left alive a second shutdown stays silent, so the number of boxes is still one.
  StartFormDefinitionModel();
  ShutDownFormDefinitionModel();
  EXPECT_EQ(boxes.shown().size(), 1);
}

TEST(EngineBasic, ClassNamesLeaveOutTheirNamespaces) {
  EXPECT_EQ(ClassNameOf(typeid(TGorv2BasicManager)), u"TGorv2BasicManager"_s);
  // TCounted sits in an unnamed namespace inside a named one, and both are left out.
  EXPECT_EQ(ClassNameOf(typeid(TCounted)), u"TCounted"_s);
}

// Maps component addresses to names so that a notice can name its sender after the sender's own
// members are gone. Entries are not removed on destruction. Handlers keep a reference to the log,
// so it has to be declared before the components that use it.
struct TEventLog {
  QHash<const TGorv2BasicComponent*, QString> names;
  QStringList lines;
};

// Writes what happens to it into a shared log. The handler holds copies
// only: it still runs while the component's own part is already gone.
class TLogged : public TGorv2BasicComponent {
 public:
  TLogged(const QString& name, TEventLog& log, TGorv2BasicComponent* owner = nullptr)
      : TGorv2BasicComponent(owner), name_(name), log_(log) {
    log.names.insert(this, name);
    OnNotification = [name, &log](TGorv2BasicComponent*, TGorv2BasicComponent* component,
                                  TOperation operation) {
      log.lines.append(u"%1 hears %2 %3"_s.arg(
          name, log.names.value(component),
          operation == TOperation::opRemove ? u"removed"_s : u"inserted"_s));
    };
  }
  // The derived destructor runs before the base one, which sends the notices. That is why
  // "destroyed" comes before the matching "hears ... removed" lines in the expected logs.
  ~TLogged() override { log_.lines.append(name_ + u" destroyed"_s); }

 private:
  QString name_;
  TEventLog& log_;
};

TEST(BasicComponent, DestructionTellsTheRegisteredThenFreesOwnedLastFirst) {
  TEventLog log;
  TLogged watcher(u"watcher"_s, log);
  auto* owner = new TLogged(u"owner"_s, log);
  new TLogged(u"first"_s, log, owner);
  auto* second = new TLogged(u"second"_s, log, owner);
  EXPECT_EQ(second->Owner(), owner);
  // Registering the same watcher twice still yields a single notice, as the expected log shows.
  owner->FreeNotification(&watcher);
  owner->FreeNotification(&watcher);
  delete owner;
  EXPECT_EQ(log.lines, (QStringList{u"owner destroyed"_s, u"watcher hears owner removed"_s,
                                    u"second destroyed"_s, u"owner hears second removed"_s,
                                    u"first destroyed"_s, u"owner hears first removed"_s}));
}

TEST(BasicComponent, AnOwnedComponentFreedFirstLeavesItsOwner) {
  TEventLog log;
  auto* owner = new TLogged(u"owner"_s, log);
  auto* child = new TLogged(u"child"_s, log, owner);
  // The owner hears of this without having asked through FreeNotification. It also forgets the
  // child, otherwise deleting the owner would free the child a second time.
  delete child;
  EXPECT_EQ(log.lines, (QStringList{u"child destroyed"_s, u"owner hears child removed"_s}));
  log.lines.clear();
  delete owner;
  EXPECT_EQ(log.lines, (QStringList{u"owner destroyed"_s}));
}

TEST(BasicComponent, AnOwnedComponentWatchingItsOwnerIsFreedOnce) {
  TEventLog log;
  auto* owner = new TLogged(u"owner"_s, log);
  auto* child = new TLogged(u"child"_s, log, owner);
  // The child is both watcher and owned, so the owner's destructor reaches it by two routes. It
  // hears the notice while still alive and is then freed once. The owner does not hear the child
  // leave in this case, unlike in the tests above.
  owner->FreeNotification(child);
  delete owner;
  EXPECT_EQ(log.lines, (QStringList{u"owner destroyed"_s, u"child hears owner removed"_s,
                                    u"child destroyed"_s}));
}

TEST(BasicComponent, RemovedFreeNotificationIsNotSent) {
  TEventLog log;
  TLogged watcher(u"watcher"_s, log);
  auto* watched = new TLogged(u"watched"_s, log);
  watched->FreeNotification(&watcher);
  watched->RemoveFreeNotification(&watcher);
  delete watched;
  EXPECT_EQ(log.lines, (QStringList{u"watched destroyed"_s}));
}

// Stands for a manager that works out its highest used ID itself. NewID calls the override before
// giving its first number, so 7 leads to 8.
class TRecalculating : public TGorv2BasicManager {
 protected:
  void RecalcMaxID() override { FMaxID = 7; }
};

TEST(BasicManager, HandsOutIDsAboveEveryRegisteredOne) {
  TGorv2BasicManager manager;
  EXPECT_EQ(manager.NewID(), 1);
  manager.RegisterID(40);
  EXPECT_EQ(manager.NewID(), 41);
  // A lower ID does not pull the maximum back: 41 was already handed out, so 42 follows.
  manager.RegisterID(10);
  EXPECT_EQ(manager.NewID(), 42);
  TRecalculating recalculating;
  EXPECT_EQ(recalculating.NewID(), 8);
  TGorv2BasicManager full;
  // There is no number above the largest 32-bit value, so NewID raises instead of wrapping to a
  // negative ID.
  full.RegisterID(std::numeric_limits<int32_t>::max());
  EXPECT_THROW(full.NewID(), platform::EAssertionFailed);
}

TEST(BasicManager, KeepsTheErrorsGivenToIt) {
  TGorv2BasicManager manager;
  manager.AddErr(u"pierwszy"_s);
  manager.AddErr(u"drugi"_s);
  EXPECT_EQ(manager.ErrorsList(), (QStringList{u"pierwszy"_s, u"drugi"_s}));
}

TEST(IDBasicList, FindsByIDTheNewestOfEqualIDsUnderTheIDItWasAddedWith) {
  TGorv2IDBasicList list;
  auto* older = new TCounted(5);
  auto* newer = new TCounted(5);
  auto* moved = new TCounted(9);
  EXPECT_EQ(list.Add(older), 0);
  EXPECT_EQ(list.Add(newer), 1);
  EXPECT_EQ(list.Add(moved), 2);
  // Lookup uses the ID noted when the item was added. Changing it afterwards does not refile the
  // item: 9 still finds it and 10 does not.
  moved->SetID(10);
  EXPECT_EQ(list.ItemByID(5), newer);
  EXPECT_EQ(list.ItemByID(9), moved);
  EXPECT_EQ(list.ItemByID(10), nullptr);
  // Remove returns the index the item had. With the newer one gone, the older item under the same
  // ID can be found again.
  EXPECT_EQ(list.Remove(newer), 1);
  EXPECT_EQ(list.ItemByID(5), older);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.IndexOf(moved), 1);
}

TEST(IDBasicList, LetsGoOfItemsAsTheyLeave) {
  bool removed = false;
  bool deleted = false;
  bool replaced = false;
  bool cleared = false;
  // Never added to the list, so Remove has to answer -1 and leave this stack object alone.
  TCounted outside(8);
  TGorv2IDBasicList list;
  // The list holds the only reference to each of these, so leaving it by any route frees the
  // object at once.
  list.Add(new TCounted(1, &removed));
  list.Add(new TCounted(2, &deleted));
  list.Add(new TCounted(3, &replaced));
  list.Add(new TCounted(4, &cleared));
  EXPECT_EQ(list.Remove(list.Items(0)), 0);
  EXPECT_TRUE(removed);
  EXPECT_EQ(list.Remove(&outside), -1);
  // Indices move down after each removal: place 0 now holds the item with ID 2, and after this
  // call the one with ID 3.
  list.Delete(0);
  EXPECT_TRUE(deleted);
  list.SetItems(0, new TCounted(30));
  EXPECT_TRUE(replaced);
  EXPECT_EQ(list.ItemByID(3), nullptr);
  EXPECT_EQ(list.ItemByID(30), list.Items(0));
  list.Clear();
  EXPECT_TRUE(cleared);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.ItemByID(30), nullptr);
}

TEST(IDBasicList, PuttingAnItemInItsOwnPlaceKeepsItAlive) {
  bool destroyed = false;
  TGorv2IDBasicList list;
  auto* only = new TCounted(1, &destroyed);
  list.Add(only);
  // The list's reference is the only one. Releasing the old item before taking the new one would
  // drop the count to zero and free the very object being stored.
  list.SetItems(0, only);
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(only->RefCount(), 1);
  EXPECT_EQ(list.ItemByID(1), only);
}

TEST(IDBasicList, RefusesMissingItemsAndIndicesOutsideTheList) {
  TGorv2IDBasicList list;
  EXPECT_THROW(list.Add(nullptr), platform::EAssertionFailed);
  EXPECT_THROW(list.Remove(nullptr), platform::EAssertionFailed);
  EXPECT_THROW(list.Items(0), platform::EListError);
  list.Add(new TCounted(1));
  EXPECT_THROW(list.SetItems(0, nullptr), platform::EAssertionFailed);
  EXPECT_THROW(list.Delete(1), platform::EListError);
  TCounted spare(2);
  // The index is checked before a reference is taken, so a refused item keeps its count of zero
  // and stays with the caller.
  EXPECT_THROW(list.SetItems(-1, &spare), platform::EListError);
  EXPECT_EQ(spare.RefCount(), 0);
}

}  // namespace
}  // namespace blankor::formdef
