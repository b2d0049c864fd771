// The printer frame's settings column: the printer orientation and, per
// printed sheet, the drawing's rotation, its size rule, its position and,
// in two-page mode, the offsets of the second form page. A change goes to
// the visible sheet, or to every sheet when the block's "Zastosuj do
// wszystkich" box is ticked, of the page setup the frame hands over.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QList>
#include <QWidget>

#include "print/printers/custom_printer.h"
#include "print/setup/pages_setup.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace blankor::print {

// The sheets the column acts on.
struct TSheetTarget {
  TPagesSetup* Setup = nullptr;
  // -1 when no sheet is shown.
  qsizetype VisibleSheet = -1;
  bool DualPagesMode = false;
};

class TOptionPicture;

class TSheetSettingsColumn : public QWidget {
 public:
  explicit TSheetSettingsColumn(QWidget* Parent = nullptr);

  // Asked before every change (a pending pages edit is applied first).
  std::function<TSheetTarget()> OnGetTarget;
  // A sheet changed: the frame schedules a repaint and refreshes.
  std::function<void()> OnSheetChanged;
  std::function<void(TPrinterOrientation)> OnOrientation;
  // Asked after a move: whether a page of the visible sheet now lies wholly
  // off the paper, which refuses the move.
  std::function<bool()> OnPageOffSheet;

  // Shows the visible sheet's settings; changes are not acted on meanwhile.
  void Show(const TSheetTarget& Target, TPrinterOrientation Orientation, bool CanOrient);
  bool DuoPageParamsOpen() const;
  void SetDuoPageParamsOpen(bool Open);
  // The "&Strona" menu's rotation, size and position items, which act
  // through the controls and mirror them.
  void AddMenuItems(QMenu* Strona);

  // Focuses a control in yellow until it loses the focus; lists drop down.
  static void FocusMarked(QWidget* Control);

  QRadioButton* r_Portrait = nullptr;
  QRadioButton* r_Landscape = nullptr;
  TOptionPicture* i_Portrait = nullptr;
  TOptionPicture* i_landscape = nullptr;
  // Help pictures of the size rules and of the position offsets.
  TOptionPicture* i_SizeHint = nullptr;
  TOptionPicture* i_PositionHint = nullptr;
  QComboBox* cb_PageAngle = nullptr;
  QCheckBox* cb_AnglePageForAll = nullptr;
  QRadioButton* rb_AutoAdjust = nullptr;
  QRadioButton* rb_OrginalSize = nullptr;
  QRadioButton* rb_InScale = nullptr;
  QComboBox* e_Scale = nullptr;
  QRadioButton* rb_fitToPages = nullptr;
  QCheckBox* c_proportional = nullptr;
  QCheckBox* cb_SizePageForAll = nullptr;
  QSpinBox* e_MoveHorz = nullptr;
  QSpinBox* e_MoveVert = nullptr;
  QCheckBox* cb_PositionPageForAll = nullptr;
  QPushButton* b_DuoPageMarg = nullptr;
  QWidget* p_DuoPageParams = nullptr;
  QSpinBox* e_MoveHorzDuoPage = nullptr;
  QSpinBox* e_MoveVertDuoPage = nullptr;
  QList<QAction*> m_AnglePages;
  QAction* m_AnglePageForAll = nullptr;
  QAction* m_AutoAdjust = nullptr;
  QAction* m_OryginalSize = nullptr;
  QAction* m_InScale = nullptr;
  QAction* m_fitToPages = nullptr;
  QAction* m_fitToPagesProportional = nullptr;
  QAction* m_SizePageForAll = nullptr;
  QAction* m_MoveHorz = nullptr;
  QAction* m_MoveVert = nullptr;
  QAction* m_PositionPageForAll = nullptr;
  QAction* m_MoveHorzDuoPage = nullptr;
  QAction* m_MoveVertDuoPage = nullptr;
  QAction* m_CloseDualPageParams = nullptr;

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void BuildOrientation();
  void BuildRotation();
  void BuildSize();
  void BuildPosition();
  void BuildDuoPage();
  QSpinBox* NewMoveEdit(const QString& Name, int Limit);

  // Runs Change on the sheets to change unless a refresh is running.
  void Change(QCheckBox* ForAll, const std::function<void(TPagesSetup&, qsizetype)>& Change);
  void ApplyRotation();
  void ApplyRule(QRadioButton* Radio, TPageScaleMethod Rule, std::optional<TScaleXY> Scale);
  void ApplyAutoAdjust();
  void ApplyOrginalSize();
  void ApplyInScale();
  void ApplyFit();
  void ApplySizeToAll();
  void ApplyMove(bool Horizontal);
  void ApplyDuoPageMove(bool Horizontal);
  // Runs Move, and puts every sheet's page corrections back when it leaves
  // a page wholly off the paper.
  void MoveOrRefuse(QCheckBox* ForAll, const QSpinBox* Edit,
                    const std::function<void(TPagesSetup&, qsizetype)>& Move);
  void ShowSize(const TPagesSetup& Setup, qsizetype Sheet);
  void ShowMenuItems(bool DualPagesMode);
  void AddRotationItems(QMenu* Strona);
  void AddSizeItems(QMenu* Strona);
  void AddPositionItems(QMenu* Strona);
  QAction* AddForAllItem(QMenu* Menu, QCheckBox* Box);
  void OpenDuoPageEdit(QSpinBox* Edit);

  // The sheets' size rules as they were when typing a scale began.
  void KeepRulesBeforeTyping();
  void RestoreRulesBeforeTyping();

  struct TSizeRule {
    TPageScaleMethod Rule;
    TScaleXY Scale;
  };

  bool FShowing = false;
  // The scale edit holds typed text not yet taken up.
  bool FScaleTyped = false;
  // Put back when the typed scale is refused.
  QList<TSizeRule> FRulesBeforeTyping;
  QString FOrgDuoPageMargCaption;
};

}  // namespace blankor::print
