// The list of errors, warnings and notices beside the pages and under a
// field: one marked-up label per entry, grouped from the most serious range
// down, hidden and shown again by the user, shortened with a longer text on
// demand, following links and counting down entries with a life time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include <QString>
#include <QTimer>
#include <QWidget>

#include "calc/values/engine_types.h"
#include "core/ui/kemo_lib_menus.h"
#include "core/ui/main_text_label.h"
#include "core/ui/speed_button.h"

namespace blankor::docview {

using calc::TPelvor_ErrorRange;

// Texts longer than this show shortened.
inline constexpr int kErrTextMaxShown = 200;

struct TErrRec {
  QString ID;
  QString Text;
  TPelvor_ErrorRange ErrRange = TPelvor_ErrorRange::er_none;
  QString TextExt;
  QString Link;
  bool Hide = false;
  bool UseTextExt = false;
  int32_t TimeInSec = 0;
  int32_t Timer = 0;

  bool IsTextExt() const;
  QString MakeTextExt() const;
};

// The text as a label shows it when it is not expanded.
QString ShortenedErrText(const QString& text);

using TErrorRanges = std::set<TPelvor_ErrorRange>;
using TOnHideErrorEvent = std::function<void(QObject* Sender, const QString& ErrID, bool Hide)>;
using TOnGotoLinkEvent = std::function<void(QObject* Sender, const QString& Link)>;
using TNotifyEvent = std::function<void(QObject* Sender)>;

class TFMErrorBox : public QWidget {
 public:
  class TMainFMXHTMLLabel;

  explicit TFMErrorBox(QWidget* AOwner = nullptr);
  ~TFMErrorBox() override;

  void AddError(const QString& AID, const QString& AText, TPelvor_ErrorRange AErrRange,
                const QString& ATextExt = {}, const QString& ALink = {}, int32_t ATimeInSec = 0);
  void RemoveError(int Index);
  void Clear();
  void Arrange();
  int ErrorCount(bool ExcludeHidden = false, const TErrorRanges& ErrorRanges = {}) const;
  int Count() const { return static_cast<int>(FErrList.size()); }
  TPelvor_ErrorRange ErrorRange() const;
  TErrRec GetErrRec(int index) const;
  QString ErrorsAsText() const;
  QString HideErrors() const;
  void SetHideErrors(const QString& Value);
  bool HidenVisible() const { return FHidenVisible; }
  void SetHidenVisible(bool Value);
  bool AutoHeight() const { return FAutoHeight; }
  void SetAutoHeight(bool Value) { FAutoHeight = Value; }
  bool AutoWidth() const { return FAutoWidth; }
  void SetAutoWidth(bool Value) { FAutoWidth = Value; }
  float FontSize() const { return FFontSize; }
  void SetFontSize(float Value) { FFontSize = Value; }
  // One second of the count-down of entries with a life time.
  void CountDownTick();
  bool ArrangePending() const { return FTimer1 != nullptr; }

  // The labels now shown, in display order.
  const std::vector<TMainFMXHTMLLabel*>& Labels() const { return FLabels; }

  // The user's answers to a label's menu or buttons; Sender's tag (its
  // "tag" property) is the entry index.
  void HideClick(QObject* Sender);
  void MoreClick(QObject* Sender);
  void GotoLinkClick(QObject* Sender);

  TOnHideErrorEvent OnHideError;
  TNotifyEvent OnChangeError;
  TOnGotoLinkEvent OnGotoLink;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ScheduleArrange();
  void ResizeLabels();
  void FreeLabels();

  std::vector<TMainFMXHTMLLabel*> FLabels;
  int ShowExtIndex = -1;
  std::vector<TErrRec> FErrList;
  // The 50 ms rearrangement, the 1000 ms count-down and the 200 ms buttons.
  std::unique_ptr<QTimer> FTimer1;
  std::unique_ptr<QTimer> FTimer2;
  std::unique_ptr<QTimer> FTimer3;
  bool FAutoHeight = false;
  bool FAutoWidth = false;
  float FFontSize = 12.0f;
  bool NoResize = false;
  std::set<QString> FHideErrors;
  bool FHidenVisible = false;
};

class TFMErrorBox::TMainFMXHTMLLabel : public core::TFMXHTMLLabel {
 public:
  TMainFMXHTMLLabel(TFMErrorBox* box, int index, const TErrRec& rec);

  bool TopLine() const { return FTopLine; }
  void SetTopLine(bool value);
  int MyIndex() const { return FMyIndex; }
  const TErrRec& ErrRec() const { return FErrRec; }
  // Shows the more button, and the hide button unless asked not to.
  void PrepareButtons(bool withHideButton);
  core::TFMXSpeedButton* HideButton() const { return FHideButton; }
  core::TFMXSpeedButton* MoreButton() const { return FMoreButton; }
  // The menu built for the last click, or null.
  core::TKemoLIBFMXPopupMenu* PopupMenu() const { return FPopupMenu.get(); }
  // Builds the right-click menu, or the hide button's menu, and opens it.
  void OpenMenu(bool hideButtonMenu, QPoint screenPos);

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaceButtons();
  void TimerTick();
  bool MouseOverButtons() const;

  TFMErrorBox* FBox;
  bool FTopLine = false;
  core::TFMXSpeedButton* FHideButton = nullptr;
  core::TFMXSpeedButton* FMoreButton = nullptr;
  std::unique_ptr<QTimer> FTimer1;
  std::unique_ptr<core::TKemoLIBFMXPopupMenu> FPopupMenu;
  int FMyIndex;
  TErrRec FErrRec;
  bool FNoHideButton = false;
  bool FLinkArmed = false;
};

}  // namespace blankor::docview
