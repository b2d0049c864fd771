/*
 * Gives the choosers guarded access to the shell's module record and opens two helper windows.
 * Calls go through Rec, which requires the record to exist already. Loading the card-file manager
 * and asking for rights turn a platform exception into a report message and a harmless result, and
 * the functions needing a manager ask for it first and return null or false without one. The
 * contexts list stays in the record and is refreshed on demand.
 */
#include "dialogs/dialog_services.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

#include "core/app/guarded_connect.h"
#include "core/app/message_report_list.h"
#include "core/objects/interfaced_object.h"
#include "platform/date_time.h"
#include "platform/exceptions.h"
#include "shell/global_rec.h"

namespace blankor::dialogs {

using namespace Qt::StringLiterals;

namespace {

shell::TGlobalRec& Rec() {
  shell::TGlobalRec* rec = shell::GlobalRec();
  platform::Assert(rec != nullptr, u"dialog_services", u"Brak rekordu modułów programu.");
  return *rec;
}

// The dates the card file's queries take while the list is built: today,
// within this year.
class TTodayDates
    : public core::Implements<core::TKemoLibInterfacedObject, IKartotekaPodmiotowQAInData> {
 public:
  double GetDateDoc() noexcept override { return Today(); }
  // The range runs from 1 January of the current year to today; the date is read afresh at every
  // call.
  double GetDateDocFrom() noexcept override {
    return platform::DateToDateTime(QDate(QDate::currentDate().year(), 1, 1));
  }
  double GetDateDocTo() noexcept override { return Today(); }
  double GetDateCurrent() noexcept override { return Today(); }

 private:
  static double Today() { return platform::DateToDateTime(QDate::currentDate()); }
};

TShowCardFileParams& CardFileParamsProc() {
  static TShowCardFileParams proc;
  return proc;
}

}  // namespace

// Only platform::Exception is turned into null; other exception types still reach the caller.
IntfPtr<IKartManager_Intf> GetKartManager() {
  try {
    return Rec().GetKartManager();
  } catch (const platform::Exception& error) {
    core::AddRaportMessage(error.Message());
    return nullptr;
  }
}

bool KartManagerOffers(uint16_t capability) {
  const IntfPtr<IKartManager_Intf> manager = GetKartManager();
  // One shared bit is enough: a mask of 6 against capabilities of 2 gives true. To require several
  // capabilities, ask for them separately.
  return manager && (manager->GetCapabilities() & capability) != 0;
}

IntfPtr<IKarotekaPodmiotowQuickAccess_Intf> GetQuickAccess() {
  const IntfPtr<IKartManager_Intf> manager = GetKartManager();
  if (!manager)
    return nullptr;
  return IntfPtr<IKarotekaPodmiotowQuickAccess_Intf>::Attach(manager->GetQuickAccess());
}

IntfPtr<IKarotekaPodmiotowQuickAccess_IntfV02> GetQuickAccessV02() {
  // Asking for the manager first means a failed load is reported and ends in null here, before the
  // second version is requested.
  if (!GetKartManager())
    return nullptr;
  return Rec().GetKartotekaPodmiotowQuickAccessV02();
}

shell::TManagerLogowania& GetManagerLogowania() {
  return Rec().GetManagerLogowania();
}

shell::TKartManagerEventsImpl& GetKartManagerEvents() {
  return Rec().GetKartManagerEvents();
}

TKartotekaUserPermission GetUserPermission(const QString& context) {
  try {
    return Rec().GetUserPermission(context);
  } catch (const platform::Exception& error) {
    core::AddRaportMessage(error.Message());
    // A failed check counts as no permission, so an error cannot grant rights.
    return TKartotekaUserPermission::kup_noPermission;
  }
}

QString MakeLoginCaption(const QString& context) {
  return GetManagerLogowania().MakeLoginCaption(!context.isEmpty());
}

// The returned pointer refers to the record's own list: callers must not delete it, and a later
// update may change its lines. An exception during the update itself is not caught here.
const platform::TStringList* UpdateContextsList(bool force) {
  if (!GetKartManager())
    return nullptr;
  // Held here so that the dates object outlives the update that queries it.
  const IntfPtr<TTodayDates> dates(core::New<TTodayDates>());
  Rec().UpdateContextsList(dates.get(), force);
  return &Rec().ContextsList().Lines();
}

// May rebuild the list when it is stale. Both a missing manager and an unknown context give an
// empty caption.
QString ContextCaption(const QString& context) {
  const platform::TStringList* lines = UpdateContextsList(false);
  if (lines == nullptr)
    return {};
  const qsizetype index = lines->IndexOfName(context);
  return index >= 0 ? lines->ValueFromIndex(index) : QString();
}

void SetShowCardFileParams(TShowCardFileParams show) {
  CardFileParamsProc() = std::move(show);
}

const TShowCardFileParams& CardFileParamsWindow() {
  return CardFileParamsProc();
}

bool ShowCardFileParams(const QString& userID) {
  // The first test keeps an unset function from being called; the result is then false.
  return CardFileParamsProc() && CardFileParamsProc()(userID);
}

void ShowInfoText(QWidget* owner, const QString& html) {
  QDialog window(owner);
  window.setWindowTitle(u"Informacja"_s);
  auto* layout = new QVBoxLayout(&window);
  auto* text = new QTextEdit(&window);
  text->setReadOnly(true);
  // Pictures and other resources the text names are never fetched.
  text->document()->setResourceProvider([](const QUrl&) { return QVariant(); });
  text->setHtml(html);
  layout->addWidget(text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &window);
  // Close has the reject role, so the button box emits rejected for it, not accepted.
  core::GuardedConnect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
  layout->addWidget(buttons);
  window.resize(480, 360);
  window.exec();
}

}  // namespace blankor::dialogs
