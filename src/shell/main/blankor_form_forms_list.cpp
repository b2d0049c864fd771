// The forms-list update of the main window: the catalogue's progress and
// notices go to this window's information strip and error box, the
// download options to its user profile.
#include "shell/forms_update/update_progress.h"
#include "shell/main/blankor_form.h"

namespace blankor::shell {
namespace {

// Connects the main window to the interface through which the shared update routine reports:
// messages, the error box and identifiers go straight to the window, and download options are read
// from and written to whatever user profile the window has at that moment.
// TBlankorForm::UpdateFormList creates one for the length of a single update.
class TWindowUpdateProgress : public IUpdateProgressWindow {
 public:
  explicit TWindowUpdateProgress(TBlankorForm& window) : FWindow(window) {}

  void ShowFastInfo(const QString& text, bool ok, int32_t time) override {
    FWindow.ShowFastInfo(text, ok, time);
  }
  void HideFastInfoPanel(bool always, bool isButton) override {
    FWindow.HideFastInfoPanel(always, isButton);
  }
  void OpenErrorBox(bool visible) override { FWindow.OpenErrorBox(visible); }
  QString MakeUniqueID() override { return FWindow.MakeUniqueID(); }
  TDownloadChoices DownloadChoices() override {
    const IntfPtr<store::IPelvor_UserProfile> profile = FWindow.UserProfile();
    if (!profile)
      return {};
    // The values are matched by position, so their order must follow TDownloadChoices.
    return {profile->GetDownloadFormulList(), profile->GetDownloadFormulListNotAsk(),
            profile->GetDownloadNews()};
  }
  void SetDownloadChoices(const TDownloadChoices& choices) override {
    // Without a profile the choices are dropped silently.
    if (const IntfPtr<store::IPelvor_UserProfile> profile = FWindow.UserProfile()) {
      profile->SetDownloadFormulList(choices.FormulList);
      profile->SetDownloadFormulListNotAsk(choices.FormulListNotAsk);
      profile->SetDownloadNews(choices.News);
    }
  }

 private:
  TBlankorForm& FWindow;
};

}  // namespace

QString TBlankorForm::UpdateFormList(modules::TUpdateType OffLineUpdate,
                                     modules::TUpdateType UseInternet, bool IgnoreParams) {
  TWindowUpdateProgress progress(*this);
  // The shell:: prefix is needed: inside the class the plain name finds this method and hides the
  // free function.
  return shell::UpdateFormList(progress, OffLineUpdate, UseInternet, IgnoreParams);
}

}  // namespace blankor::shell
