/*
 * Hands out one interface for each of four modules and keeps them all in a single shared state. A
 * getter answers from that state when it can; otherwise it asks the settings hook again, loads the
 * configured library, calls its exported entry under a guard and keeps the interface the entry
 * gave out. The forms and print managers can also come from an entry inside the program, used when
 * no module name is configured. StartOutsideModules has to run first, because without hooks the
 * settings are empty. ReleaseModules raises a flag that stops further loading, and the state has
 * no lock, so the calls belong on one thread.
 */
#include "shell/outside_modules.h"

#include <QDir>
#include <QFileInfo>

#include "catalogue/forms_manager_source.h"
#include "catalogue/main_form_xjq_man.h"
#include "platform/exceptions.h"
#include "platform/message_box.h"
#include "shell/driver_library.h"

using namespace Qt::StringLiterals;

namespace blankor::shell {
namespace {

using modules::IMainFormXJQMan_Events_ver1_0;
using modules::IMainFormXJQMan_ver1_0;
using modules::TUpdateType;

// The export of an outside forms manager library has the catalogue's short
// argument list; the long one belongs to the program's own entry only.
using TFormsManagerLibraryProc = void (*)(IMainFormXJQMan_ver1_0** Intf, const char16_t* Path,
                                          IMainFormXJQMan_Events_ver1_0* FeedBack);

// Each library stands before the interfaces taken from it. Members are destroyed in reverse order,
// so an interface goes before the library that holds its code, the same order ReleaseModules keeps
// by hand.
struct TUnitState {
  TOutsideModuleHooks Hooks;
  // Raised by ReleaseModules and lowered by StartOutsideModules. While it is up, the manager
  // getters answer what is cached, which is null after a release.
  bool Closing = false;

  TModuleLibrary FormsLibrary;
  IntfPtr<IMainFormXJQMan_ver1_0> FormsManager;
  IntfPtr<IMainFormXJQMan_Events_ver1_0> FormsFeedBack;

  TModuleLibrary PrintLibrary;
  TPrintManagerMainProc PrintEntry = nullptr;
  IntfPtr<IMain_ver1_2> PrintManager;
  IntfPtr<IMainEvents_v1_1> PrintFeedBack;

  TModuleLibrary HTMLViewerLibrary;
  // A count and not a flag, so that scopes may nest: with two TQuietMissingHTMLViewer objects
  // alive it is 2, and the message comes back only at 0.
  int32_t QuietHTMLViewerMissing = 0;
  THTMLViewerMainProc HTMLViewerEntry = nullptr;
  IntfPtr<IHTMLViewerManager> HTMLViewerManager;
  IntfPtr<IHTMLViewerForm> HTMLViewerForm;

  TModuleLibrary EDeklaracjeLibrary;
  TEDeklaracjeMainProc EDeklaracjeEntry = nullptr;
  IntfPtr<IEFormXJQLibMain> EDeklaracjeManager;
};

// The pointer lasts only as long as `text` lives unchanged. The callers here pass strings of a
// local settings object that outlives the call into the entry.
const char16_t* Wide(const QString& text) {
  return reinterpret_cast<const char16_t*>(text.utf16());
}

TUnitState& State() {
  static TUnitState state;
  return state;
}

// Without a hook the default settings apply: no module names and no built-in print entry.
TOutsideModuleSettings Settings() {
  return State().Hooks.Settings ? State().Hooks.Settings() : TOutsideModuleSettings{};
}

void Inform(const TOutsideModuleSettings& settings, const QString& text) {
  platform::ShowMessageBox(text, settings.ApplicationTitle,
                           platform::MB_OK | platform::MB_ICONINFORMATION);
}

// A failing entry is reported and counts as no interface.
bool CallEntry(const TOutsideModuleSettings& settings, const QString& libraryName,
               const std::function<void()>& call) {
  // The getters ignore the result and look at the pointer they passed in, which starts as null. An
  // exception not derived from std::exception is not caught here and reaches the getter's caller.
  try {
    GuardedLibraryCall(libraryName, call);
    return true;
  } catch (const std::exception& error) {
    Inform(settings, QString::fromUtf8(error.what()));
    return false;
  }
}

// Backslashes are turned first, because on Linux they are ordinary file name characters:
// ".\XJQHTMLViewer.dll" becomes "./XJQHTMLViewer.dll" before it is resolved against the program
// folder. A failed load answers a library that tests false; tellMissing decides only about the
// message.
TModuleLibrary LoadConfigured(const TOutsideModuleSettings& settings, const QString& name,
                              const QString& missingText, bool tellMissing = true) {
  // A parameters file of Windows names its modules ".\XJQHTMLViewer.dll".
  const QString path = ResolveLibraryPath(QString(name).replace(u'\\', u'/'), settings.ProgramDir);
  TModuleLibrary lib = LoadModuleLibrary(path);
  // The file looked for, with its folder: the configured name may be a Windows one.
  if (!lib && tellMissing)
    Inform(settings, missingText.arg(path));
  return lib;
}

// Made once and kept in the state, so the raw pointer given to the entry stays good until
// ReleaseModules drops it, which happens after the manager is released. Without a hook the entry
// gets null.
IntfPtr<IMainFormXJQMan_Events_ver1_0> FormsFeedBack() {
  TUnitState& s = State();
  if (!s.FormsFeedBack && s.Hooks.MakeFormsFeedBack)
    s.FormsFeedBack = s.Hooks.MakeFormsFeedBack();
  return s.FormsFeedBack;
}

IntfPtr<IMainEvents_v1_1> PrintFeedBack() {
  TUnitState& s = State();
  if (!s.PrintFeedBack && s.Hooks.MakePrintFeedBack)
    s.PrintFeedBack = s.Hooks.MakePrintFeedBack();
  return s.PrintFeedBack;
}

IMainFormXJQMan_ver1_0* MakeOwnFormsManager(const TOutsideModuleSettings& settings) {
  IMainFormXJQMan_ver1_0* intf = nullptr;
  const QByteArray internet = settings.InternetSettings;
  // Nothing is loaded on this path: the entry is linked into the program, so the program's own
  // name takes the place of a library path.
  CallEntry(settings, u"Blankor32Pro"_s, [&] {
    FormsXJQManagerMainIntfEx(&intf, Wide(settings.KatalogModulowFormularzy),
                              Wide(settings.KatalogTEMP), FormsFeedBack().get(),
                              TUpdateType::ut_none, false, TUpdateType::ut_none,
                              internet.constData(), Wide(settings.UniqueID));
  });
  return intf;
}

// Restores the working folder when it goes, also after a failed load.
class TWorkingFolderScope {
 public:
  // The working folder belongs to the whole process, so keep such a scope as short as the load
  // itself. An empty folder changes nothing on entry.
  explicit TWorkingFolderScope(const QString& folder) : FPrevious(QDir::currentPath()) {
    if (!folder.isEmpty())
      QDir::setCurrent(folder);
  }
  ~TWorkingFolderScope() { QDir::setCurrent(FPrevious); }
  TWorkingFolderScope(const TWorkingFolderScope&) = delete;
  TWorkingFolderScope& operator=(const TWorkingFolderScope&) = delete;

 private:
  QString FPrevious;
};

}  // namespace

// Interfaces already cached are kept, and the new hooks count only from the next load; to start
// again with other settings, call ReleaseModules first.
void StartOutsideModules(TOutsideModuleHooks hooks) {
  State().Hooks = std::move(hooks);
  State().Closing = false;
  modules::FormsManagerGetter = &GetFormsManager;
}

IntfPtr<IMainFormXJQMan_ver1_0> GetFormsManager() {
  TUnitState& s = State();
  if (s.Closing || s.FormsManager)
    return s.FormsManager;
  const TOutsideModuleSettings settings = Settings();
  IMainFormXJQMan_ver1_0* intf = nullptr;
  if (settings.FormManager.isEmpty()) {
    intf = MakeOwnFormsManager(settings);
  } else {
    // The library stays loaded when its entry fails, so the next call tries the entry again
    // without loading the file again.
    if (!s.FormsLibrary) {
      s.FormsLibrary = LoadConfigured(settings, settings.FormManager,
                                      u"Nie znaleziono modułu menadżera formularzy: %1."_s);
      if (!s.FormsLibrary)
        return nullptr;
    }
    if (auto entry = s.FormsLibrary.ExportAs<TFormsManagerLibraryProc>("FormsXJQManagerMainIntf")) {
      CallEntry(settings, s.FormsLibrary.Path(), [&] {
        entry(&intf, Wide(settings.KatalogModulowFormularzy), FormsFeedBack().get());
      });
    }
  }
  // `intf` is still null here when the export is missing or the call failed before setting it, and
  // then the message below is shown.
  s.FormsManager = IntfPtr<IMainFormXJQMan_ver1_0>::Attach(intf);
  if (s.FormsManager)
    s.FormsManager->SetFormBuffer(0);
  else
    Inform(settings, u"Nie znaleziono interfejsu menadżera formularzy."_s);
  return s.FormsManager;
}

IntfPtr<IHTMLViewerManager> GetHTMLViewerManager() {
  TUnitState& s = State();
  if (s.Closing || s.HTMLViewerManager)
    return s.HTMLViewerManager;
  const TOutsideModuleSettings settings = Settings();
  if (s.HTMLViewerEntry == nullptr && !settings.HTMLViewer.isEmpty()) {
    if (!s.HTMLViewerLibrary) {
      s.HTMLViewerLibrary = LoadConfigured(settings, settings.HTMLViewer,
                                           u"Nie znaleziono modułu przeglądarki HTML: %1"_s,
                                           s.QuietHTMLViewerMissing == 0);
      if (!s.HTMLViewerLibrary)
        return nullptr;
    }
    const auto version = s.HTMLViewerLibrary.ExportAs<THTMLViewerVersionProc>(kHTMLViewerVersion);
    // Starting from 0 makes a missing version export or a failed call count as too old. With the
    // minimum of 4, a module answering 3 is refused and one answering 4 goes on to its main entry.
    int32_t found = 0;
    if (version != nullptr)
      CallEntry(settings, s.HTMLViewerLibrary.Path(), [&] { found = version(); });
    if (found < kMinimumHTMLViewerVersion) {
      Inform(settings,
             u"Wersja modułu przeglądarki HTML jest mniejsza od \"%1\" i nie zostanie "
             u"załadowana."_s.arg(kMinimumHTMLViewerVersion));
      return nullptr;
    }
    s.HTMLViewerEntry = s.HTMLViewerLibrary.ExportAs<THTMLViewerMainProc>(kHTMLViewerEntry);
  }
  if (s.HTMLViewerEntry != nullptr) {
    IHTMLViewerManager* manager = nullptr;
    CallEntry(settings, s.HTMLViewerLibrary.Path(), [&] { s.HTMLViewerEntry(&manager); });
    s.HTMLViewerManager = IntfPtr<IHTMLViewerManager>::Attach(manager);
  }
  if (!s.HTMLViewerManager)
    Inform(settings, u"Nie znaleziono interfejsu modułu przeglądarki HTML."_s);
  return s.HTMLViewerManager;
}

TQuietMissingHTMLViewer::TQuietMissingHTMLViewer() {
  ++State().QuietHTMLViewerMissing;
}

TQuietMissingHTMLViewer::~TQuietMissingHTMLViewer() {
  --State().QuietHTMLViewerMissing;
}

// One form is kept and shared by all callers. GetHTMLViewerManager has already told the user when
// there is no manager, so null is answered here without a second message.
IntfPtr<IHTMLViewerForm> GetHTMLViewerForm() {
  TUnitState& s = State();
  if (!s.HTMLViewerForm) {
    if (const IntfPtr<IHTMLViewerManager> manager = GetHTMLViewerManager()) {
      CallEntry(Settings(), s.HTMLViewerLibrary.Path(), [&] {
        s.HTMLViewerForm = IntfPtr<IHTMLViewerForm>::Attach(manager->NewViewerForm(nullptr));
      });
    }
  }
  return s.HTMLViewerForm;
}

IntfPtr<IMain_ver1_2> GetPrintManager() {
  TUnitState& s = State();
  if (s.Closing || s.PrintManager)
    return s.PrintManager;
  const TOutsideModuleSettings settings = Settings();
  if (s.PrintEntry == nullptr) {
    // With no module configured the program's own entry is used; when that is null too, the call
    // ends in the message about the missing interface.
    if (settings.PrintManager.isEmpty()) {
      s.PrintEntry = settings.BuiltInPrintEntry;
    } else {
      s.PrintLibrary = LoadConfigured(settings, settings.PrintManager,
                                      u"Nie znaleziono modułu menadżera wydruku: %1"_s);
      if (!s.PrintLibrary)
        return nullptr;
      s.PrintEntry = s.PrintLibrary.ExportAs<TPrintManagerMainProc>(kPrintManagerEntry);
    }
  }
  if (s.PrintEntry != nullptr) {
    IMain_ver1_2* main = nullptr;
    const QString name = s.PrintLibrary ? s.PrintLibrary.Path() : u"Blankor32Pro"_s;
    CallEntry(settings, name, [&] { s.PrintEntry(PrintFeedBack().get(), &main); });
    s.PrintManager = IntfPtr<IMain_ver1_2>::Attach(main);
  }
  if (!s.PrintManager)
    Inform(settings, u"Nie znaleziono interfejsu menadżera wydruku."_s);
  return s.PrintManager;
}

IntfPtr<IEFormXJQLibMain> GetEDeklaracjeManager() {
  TUnitState& s = State();
  if (s.Closing || s.EDeklaracjeManager)
    return s.EDeklaracjeManager;
  const TOutsideModuleSettings settings = Settings();
  if (s.EDeklaracjeEntry == nullptr && !settings.EDeklaracjeManager.isEmpty()) {
    const QString& name = settings.EDeklaracjeManager;
    const QString path = ResolveLibraryPath(name, settings.ProgramDir);
    {
      // A name with a "/" is loaded with the module's own folder as the working folder; a bare
      // name leaves the folder as it is. The inner block ends the scope before any message box
      // opens.
      const TWorkingFolderScope folder(name.contains(u'/') ? QFileInfo(path).absolutePath()
                                                           : QString());
      s.EDeklaracjeLibrary = LoadModuleLibrary(path);
    }
    if (!s.EDeklaracjeLibrary) {
      Inform(settings, u"Nie znaleziono modułu wysyłania do systemu E-Deklaracje: %1"_s.arg(path));
      return nullptr;
    }
    s.EDeklaracjeEntry = s.EDeklaracjeLibrary.ExportAs<TEDeklaracjeMainProc>(kEDeklaracjeEntry);
  }
  if (s.EDeklaracjeEntry != nullptr) {
    IEFormXJQLibMain* intf = nullptr;
    CallEntry(settings, s.EDeklaracjeLibrary.Path(), [&] { s.EDeklaracjeEntry(&intf); });
    s.EDeklaracjeManager = IntfPtr<IEFormXJQLibMain>::Attach(intf);
  }
  if (!s.EDeklaracjeManager)
    Inform(settings, u"Nie znaleziono interfejsu wysyłki do systemu E-Deklaracje."_s);
  return s.EDeklaracjeManager;
}

void ReleaseModules() {
  TUnitState& s = State();
  // Raised first, so that a manager getter called while the interfaces are being released cannot
  // load a module again.
  s.Closing = true;
  // Form, manager, library, in this order: releasing an interface runs code inside its library,
  // which must still be loaded then. The other modules follow the same rule.
  s.HTMLViewerForm = nullptr;
  s.HTMLViewerManager = nullptr;
  s.HTMLViewerLibrary.Reset();
  // The entry points into the library just reset; left set, it would be called by the next getter
  // without loading the library again.
  s.HTMLViewerEntry = nullptr;
  s.FormsManager = nullptr;
  s.FormsLibrary.Reset();
  s.FormsFeedBack = nullptr;
  s.PrintManager = nullptr;
  s.PrintLibrary.Reset();
  s.PrintEntry = nullptr;
  s.PrintFeedBack = nullptr;
  s.EDeklaracjeManager = nullptr;
  s.EDeklaracjeLibrary.Reset();
  s.EDeklaracjeEntry = nullptr;
}

}  // namespace blankor::shell

extern "C" {

// Loads the manager if none is cached. Detach passes the counted reference on to the caller, and
// `*Intf` becomes null when no manager can be had.
void GetMainFormXJQMan(blankor::modules::IMainFormXJQMan_ver1_0** Intf) {
  if (Intf == nullptr)
    return;
  *Intf = blankor::shell::GetFormsManager().Detach();
}

// The next GetFormsManager answers this object. Setting null makes it load one again, unless the
// modules are closing.
void SetMainFormXJQMan(blankor::modules::IMainFormXJQMan_ver1_0* Intf) {
  blankor::shell::State().FormsManager = Intf;
}
}
