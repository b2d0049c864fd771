// The two call-out panels beside a field: the buttons panel with the
// field's actions and their shortcuts, and the info panel, a bubble with
// the field's messages and notes in an error box. Each floats over the
// pages at its own scale, points its call-out at the field, fades in and
// hides when the field is left.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWidget>

#include "core/ui/control_size_grip.h"
#include "core/ui/speed_button.h"
#include "docview/panels/error_box.h"
#include "docview/panels/panel_placement.h"
#include "docview/view/view_seams.h"

class QGraphicsProxyWidget;
class QScrollArea;

namespace blankor::docview {

class TFieldRectangle;

// What both panels share: the bubble with its call-out, the floating over
// the scene, the fade and the deferred close.
class TCalloutPanel : public QWidget {
 public:
  explicit TCalloutPanel(TFieldRectangle& control);
  ~TCalloutPanel() override;

  TFieldRectangle* Control() const { return FControl.data(); }
  bool Active() const { return FActive; }
  TCalloutPosition Callout() const { return FCallout; }
  qreal CalloutOffset() const { return FCalloutOffset; }
  QPointF PanelScale() const { return FScale; }
  void SetPanelScale(QPointF scale);
  // The panel's rectangle in the field's scene.
  QRectF SceneRect() const;
  qreal Opacity() const;
  bool ClosePending() const { return FCloseTimer != nullptr; }
  bool Shown() const;
  // The panel is still fading in.
  bool Fading() const { return FFade && FFade->state() == QAbstractAnimation::Running; }
  // Frees the panel with its place in the scene.
  void Free();
  void Close();
  // Fades in to full, slowly for a ghost.
  void OpenFaded(bool ghost);
  virtual void UpdatePositionByControl() = 0;

 protected:
  // The field and the visible area, in scene coordinates.
  QRectF ControlRect() const;
  QRectF AvailableArea() const;
  bool ControlVisible() const;
  // The area inside the call-out margin.
  QRect ContentRect() const;
  void SetCallout(TCalloutPosition callout, qreal offset = -1);
  void MoveTo(QPointF scenePos);
  void ShowIfWanted();
  void SetActive(bool value) { FActive = value; }
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  int FCloseDelayAfterLeaveMs = 1;
  bool FUserClosed = false;

 private:
  QPointer<TFieldRectangle> FControl;
  QPointer<QGraphicsProxyWidget> FProxy;
  QPointer<QPropertyAnimation> FFade;
  std::unique_ptr<QTimer> FCloseTimer;
  bool FCloseWanted = false;
  bool FActive = false;
  TCalloutPosition FCallout = TCalloutPosition::Left;
  qreal FCalloutOffset = -1;
  QPointF FScale{1, 1};
};

class TButtonsPanel : public TCalloutPanel {
 public:
  explicit TButtonsPanel(TFieldRectangle& control);

  // The flags from the field and its read-only state.
  void ReadFlags();
  void Arrange();
  void Open(bool ghost);
  void UpdatePositionByControl() override;
  // True when the key was one of the buttons' shortcuts.
  bool KeyDown(int Key, Qt::KeyboardModifiers Shift);

  bool IsHelp = false, IsList = false, IsNotes = false, IsAdder = false, IsCalcLock = false,
       IsSpecFunction = false, IsCalendar = false, CanAdder = false, CanNotes = false;
  core::TFMXSpeedButton* bHelp = nullptr;
  core::TFMXSpeedButton* bList = nullptr;
  core::TFMXSpeedButton* bSpecFunction = nullptr;
  core::TFMXSpeedButton* bNotes = nullptr;
  core::TFMXSpeedButton* bAdder = nullptr;
  core::TFMXSpeedButton* bLock = nullptr;
  core::TFMXSpeedButton* bCalendar = nullptr;
  // The lock button's menu, built on first use.
  std::unique_ptr<core::TKemoLIBFMXPopupMenu> pmLock;

 private:
  void LockButtonClick();
  QSize FButtons;
};

class TInfoPanel : public TCalloutPanel {
 public:
  explicit TInfoPanel(TFieldRectangle& control);

  void AddErr(const QString& AID, const QString& AText, TPelvor_ErrorRange AErrRange,
              const QString& ATextEx = {});
  void AddInfo(const QString& AID, const QString& AText, const QString& ATextEx = {});
  void AddExcludeControl(QWidget* AExcludeControl);
  void Clear();
  // The field's errors and notes, its sub-fields' errors and the hints.
  void Fill(const std::vector<TFieldInfoEntry>& hints);
  void Arrange();
  void Open(bool ghost);
  void UpdatePositionByControl() override;
  QString ErrorsAsText() const { return ErrorBox->ErrorsAsText(); }
  bool IsClosed() const { return FUserClosed; }

  TFMErrorBox* ErrorBox = nullptr;
  core::TFMXSpeedButton* bCloseInfoPanel = nullptr;
  core::TControlSizeGrip* SizeGrip = nullptr;
  QScrollArea* Panel = nullptr;

 protected:
  // A size the user gives through the grip places the bubble again.
  void resizeEvent(QResizeEvent* event) override;
  // The close button shows while the mouse is inside.
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  // The width beside the text: its side margins and the close button's column.
  int TextInsetWidth() const;
  void LayoutChildren();
  std::vector<QPointer<QWidget>> FExcludeControls;
  bool FArranging = false;
};

// Binds the page view's seams of the panels, of the notes window and of
// the field windows the editors' menus open.
void InstallFieldPanels();
// The panels a field holds now, or null.
TInfoPanel* InfoPanelOf(TFieldRectangle& field);
TButtonsPanel* ButtonsPanelOf(TFieldRectangle& field);

}  // namespace blankor::docview
