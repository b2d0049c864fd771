// The refresh of the forms catalogue from a documents window: the forms
// manager reports its progress here; the first time it is about to use the
// internet the user (or the profile) says what to fetch, the program's
// version is checked, and the outcome is posted as notices in every error
// box, with links to the commands that act on them.
#pragma once

#include <cstdint>
#include <functional>

#include <QString>

#include "catalogue/forms_xjq_man_intf.h"
#include "core/objects/interfaced_object.h"
#include "core/version/list_versions.h"

namespace blankor::shell {

// The user profile's download options.
struct TDownloadChoices {
  bool FormulList = false;
  bool FormulListNotAsk = false;
  bool News = false;
};

// What the refresh needs of the documents window that runs it.
class IUpdateProgressWindow {
 public:
  // The information strip: green when ok; `time` below 0 keeps it until
  // its "OK" is pressed.
  virtual void ShowFastInfo(const QString& text, bool ok, int32_t time) = 0;
  virtual void HideFastInfoPanel(bool always, bool isButton) = 0;
  virtual void OpenErrorBox(bool visible) = 0;
  virtual QString MakeUniqueID() = 0;
  // Of the window's user profile; nothing is kept without one.
  virtual TDownloadChoices DownloadChoices() = 0;
  virtual void SetDownloadChoices(const TDownloadChoices& choices) = 0;

 protected:
  ~IUpdateProgressWindow() = default;
};

// The outside parts of the refresh; tests replace what would block.
struct TUpdateServices {
  // The question which internet data to fetch; false when cancelled.
  std::function<bool(bool& saveResult, bool& formsList, bool& appNews, bool& serviceNews)>
      AskLoadFormsList;
  std::function<bool(const QString& appSymbol, const QString& uniqueID,
                     core::TListVersions& versions, const QByteArray& settings, QString& failure)>
      DownloadVersionList;
  // Milliseconds of a steady clock.
  std::function<int64_t()> Now;
};
TUpdateServices& UpdateServices();

class TUpdateProgress
    : public core::Implements<core::TKemoLibInterfacedObject, modules::IPelvor_UpdateProgress> {
 public:
  explicit TUpdateProgress(IUpdateProgressWindow* ADocForm);

  void Work(bool OffLineUpdate, bool UnZIP, bool& InternetUpdate, int32_t MaxValue,
            int32_t Progress, bool& BreakAll) override;

 private:
  // False when the refresh is to end.
  bool PrepareInternet(bool& InternetUpdate, bool& BreakAll);
  // False when the download failed and the refresh is to end.
  bool CheckProgramVersion(bool& BreakAll);
  void ShowProgress(bool& started, int64_t interval, bool showFirst, const QString& message,
                    int32_t MaxValue, int32_t Progress, bool BreakAll);

  IUpdateProgressWindow* DocForm;
  bool NextWorkInternet = false;
  bool NextWorkOffline = false;
  bool NextUnZIP = false;
  int64_t StartTime = 0;
  int64_t StartTime0 = 0;
  int64_t dTime = 0;
};

// Refreshes the catalogue through the forms manager; empty when it reported
// no error, else its error texts, one a line (CR LF). With `ignoreParams`
// the forms list is fetched without asking, and the profile's options are
// given back afterwards.
QString UpdateFormList(IUpdateProgressWindow& window, modules::TUpdateType offline,
                       modules::TUpdateType internet, bool ignoreParams);
// What the catalogue still reports once an update has read its errors, one
// a line: the problems of its forms folder, kept until its next load (an
// archive it refused, a file that is no module), the one-time ones already
// delivered; empty without a catalogue.
QString KeptCatalogueProblems();

// The notices' commands, registered when a notice needs them.
bool AppUpgradeErrorCommand(const QString& param);
bool AppUpgradeExistsCommand();
bool AppUpgradeNoExistsCommand();

}  // namespace blankor::shell
