/*
 * Builds the column's controls and carries values between them and a TPagesSetup in both
 * directions. A size, rotation or offset edit runs an Apply method, which hands a small function
 * to Change; Change fetches the target through OnGetTarget, runs the function on the visible sheet
 * or on all of them, and calls OnSheetChanged. Show goes the other way and copies the setup into
 * the controls and menu items with FShowing set, so the signals this raises write nothing back.
 * Offsets pass through MoveOrRefuse and typed scales through FRulesBeforeTyping, so that a refused
 * value can be undone. Orientation bypasses the setup and leaves through OnOrientation.
 */
#include "print/frame/sheet_settings_column.h"

#include <utility>

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/app/guarded_connect.h"
#include "core/app/message_boxes.h"
#include "platform/message_box.h"
#include "platform/number_conversion.h"
#include "print/frame/frame_pictures.h"

namespace blankor::print {

using namespace Qt::StringLiterals;

namespace {

// In millimetres, the unit of the spin boxes, and applied to both sides of zero: -500 to 500.
constexpr int kMoveLimit = 500;
// The second page's offsets have no limits of their own.
constexpr int kDuoMoveLimit = 100000;
// The edits hold whole millimetres and the setup holds hundredths, so 12 mm is stored as 1200.
// Even the widest limit, 100000 mm, gives 10000000 and fits an int32_t.
constexpr int32_t kHundredthsPerMM = 100;
const TScaleXY kOrginalScale{100, 100};
// The two fit rules store these negative pairs in place of a percentage. They lie outside the
// range a typed scale may have, so no typed scale can equal them.
const TScaleXY kJustifyScale{-1, -1};
const TScaleXY kProportionalScale{-2, -2};
// Beyond these a scale shows nothing of the drawing: a point of it, or the
// white margin in a page's corner filling the sheet.
constexpr double kSmallestScale = 1;
constexpr double kLargestScale = 400;

// A click on a caption with a control focuses that control.
QLabel* Caption(const QString& Text, QWidget* Parent, QWidget* Control = nullptr) {
  auto* label = new QLabel(Text, Parent);
  label->setWordWrap(true);
  label->setBuddy(Control);
  return label;
}

// The returned row has no parent yet: the caller must add it to a layout, which then owns it. The
// label and the picture belong to Parent from the start.
QLayout* CaptionWithPicture(const QString& Text, QWidget* Picture, QWidget* Parent) {
  auto* row = new QHBoxLayout;
  row->addWidget(Caption(Text, Parent), 1);
  row->addWidget(Picture);
  return row;
}

}  // namespace

TSheetSettingsColumn::TSheetSettingsColumn(QWidget* Parent) : QWidget(Parent) {
  setObjectName(u"SheetSettingsColumn"_s);
  // Must exist before the Build methods run, since they add to layout() and cast it to
  // QVBoxLayout. Their order below is the order of the blocks from top to bottom, and the final
  // stretch takes the spare height so that the blocks stay together at the top.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 0, 0, 0);
  layout->setSpacing(3);
  BuildOrientation();
  BuildRotation();
  BuildSize();
  BuildPosition();
  BuildDuoPage();
  layout->addStretch(1);
}

void TSheetSettingsColumn::BuildOrientation() {
  layout()->addWidget(Caption(u"Orientacja\nwydruku:"_s, this));
  r_Portrait = new QRadioButton(u"Pionowa"_s, this);
  r_Portrait->setObjectName(u"r_Portrait"_s);
  r_Landscape = new QRadioButton(u"Pozioma"_s, this);
  r_Landscape->setObjectName(u"r_Landscape"_s);
  // A picture checks its radio.
  i_Portrait = new TOptionPicture(TFramePictureKind::Portrait, u"i_Portrait"_s, this);
  i_landscape = new TOptionPicture(TFramePictureKind::Landscape, u"i_landscape"_s, this);
  i_Portrait->OnClick = [this] { r_Portrait->click(); };
  i_landscape->OnClick = [this] { r_Landscape->click(); };
  auto* group = new QButtonGroup(this);
  auto* row = new QHBoxLayout;
  for (const auto& [picture, radio] :
       {std::pair{i_Portrait, r_Portrait}, std::pair{i_landscape, r_Landscape}}) {
    group->addButton(radio);
    row->addWidget(picture);
    row->addWidget(radio);
    // clicked comes from the user or from click(), not from setChecked, so the ticks set by Show
    // do not arrive here. A picture's click() does arrive, and does nothing while its radio is
    // disabled.
    core::GuardedConnect(radio, &QRadioButton::clicked, this, [this, radio] {
      if (FShowing || !radio->isChecked() || !OnOrientation)
        return;
      OnOrientation(radio == r_Portrait ? TPrinterOrientation::poPortrait
                                        : TPrinterOrientation::poLandscape);
    });
  }
  row->addStretch(1);
  // The cast is needed because QLayout itself has no addLayout; the constructor installed a
  // QVBoxLayout.
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void TSheetSettingsColumn::BuildRotation() {
  auto* row = new QHBoxLayout;
  cb_PageAngle = new QComboBox(this);
  cb_PageAngle->setObjectName(u"cb_PageAngle"_s);
  layout()->addWidget(Caption(u"Obrót rysunku strony:"_s, this, cb_PageAngle));
  // Filled before the signal is connected: the first entry added becomes the current one, and that
  // change should not run ApplyRotation. The position in this list matters, as ApplyRotation and
  // Show convert between it and the stored angle.
  cb_PageAngle->addItems({u"0"_s, u"90"_s, u"180"_s, u"270"_s});
  core::GuardedConnect(cb_PageAngle, &QComboBox::currentIndexChanged, this,
                       [this] { ApplyRotation(); });
  row->addWidget(cb_PageAngle);
  row->addWidget(new QLabel(u"st."_s, this));
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
  cb_AnglePageForAll = new QCheckBox(u"Zastosuj do wszystkich"_s, this);
  cb_AnglePageForAll->setObjectName(u"cb_AnglePageForAll"_s);
  // Ticking the box spreads the angle now shown to all sheets at once. Unticking changes no sheet
  // and just asks for a refresh.
  core::GuardedConnect(cb_AnglePageForAll, &QCheckBox::toggled, this, [this](bool on) {
    if (on)
      ApplyRotation();
    else if (!FShowing && OnSheetChanged)
      OnSheetChanged();
  });
  layout()->addWidget(cb_AnglePageForAll);
}

void TSheetSettingsColumn::BuildSize() {
  auto* panel = new QWidget(this);
  panel->setObjectName(u"p_sizepanel"_s);
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setVerticalSpacing(1);
  i_SizeHint = new TOptionPicture(TFramePictureKind::Help, u"i_SizeHint"_s, panel);
  grid->addLayout(CaptionWithPicture(u"Rozmiar rysunku:"_s, i_SizeHint, panel), 0, 0, 1, 3);
  rb_AutoAdjust = new QRadioButton(u"Automatyczny"_s, panel);
  rb_AutoAdjust->setObjectName(u"rb_AutoAdjust"_s);
  rb_OrginalSize = new QRadioButton(u"Oryginalny rozmiar"_s, panel);
  rb_OrginalSize->setObjectName(u"rb_OrginalSize"_s);
  rb_InScale = new QRadioButton(u"Według skali:"_s, panel);
  rb_InScale->setObjectName(u"rb_InScale"_s);
  e_Scale = new QComboBox(panel);
  e_Scale->setObjectName(u"e_Scale"_s);
  e_Scale->setEditable(true);
  e_Scale->setInsertPolicy(QComboBox::NoInsert);
  e_Scale->addItems({u"200"_s, u"150"_s, u"100"_s, u"90"_s, u"50"_s, u"30"_s});
  rb_fitToPages = new QRadioButton(u"Dopasowany"_s, panel);
  rb_fitToPages->setObjectName(u"rb_fitToPages"_s);
  c_proportional = new QCheckBox(u"Zachowaj proporcje"_s, panel);
  c_proportional->setObjectName(u"c_proportional"_s);
  // Ticked before its toggled signal is connected further down, so the default does not pick the
  // fit rule by itself.
  c_proportional->setChecked(true);
  cb_SizePageForAll = new QCheckBox(u"Zastosuj do wszystkich"_s, panel);
  cb_SizePageForAll->setObjectName(u"cb_SizePageForAll"_s);
  grid->addWidget(rb_AutoAdjust, 1, 0, 1, 3);
  grid->addWidget(rb_OrginalSize, 2, 0, 1, 3);
  grid->addWidget(rb_InScale, 3, 0);
  grid->addWidget(e_Scale, 3, 1);
  grid->addWidget(new QLabel(u"%"_s, panel), 3, 2);
  grid->addWidget(rb_fitToPages, 4, 0, 1, 3);
  grid->addWidget(c_proportional, 5, 0, 1, 3);
  grid->addWidget(cb_SizePageForAll, 6, 0, 1, 3);
  auto* group = new QButtonGroup(panel);
  for (QRadioButton* radio : {rb_AutoAdjust, rb_OrginalSize, rb_InScale, rb_fitToPages})
    group->addButton(radio);
  // In an exclusive group one choice raises toggled twice, once for the radio going off and once
  // for the one coming on. Acting on the second alone applies the new rule once, and keeps the
  // radio left behind from running its own rule.
  core::GuardedConnect(rb_AutoAdjust, &QRadioButton::toggled, this, [this](bool on) {
    if (on)
      ApplyAutoAdjust();
  });
  core::GuardedConnect(rb_OrginalSize, &QRadioButton::toggled, this, [this](bool on) {
    if (on)
      ApplyOrginalSize();
  });
  core::GuardedConnect(rb_InScale, &QRadioButton::toggled, this, [this](bool on) {
    if (on)
      ApplyInScale();
  });
  core::GuardedConnect(rb_fitToPages, &QRadioButton::toggled, this, [this](bool on) {
    if (on)
      ApplyFit();
  });
  core::GuardedConnect(c_proportional, &QCheckBox::toggled, this, [this] {
    if (FShowing)
      return;
    // Either branch applies the fit once. A radio already ticked raises no toggled signal, so
    // ApplyFit has to be called directly; otherwise ticking the radio raises the signal that calls
    // it.
    if (rb_fitToPages->isChecked())
      ApplyFit();
    else
      rb_fitToPages->setChecked(true);
  });
  // Choosing or typing a scale takes up the scale rule.
  const auto takeScale = [this] {
    if (FShowing)
      return;
    // Same pattern as for the proportions box: a direct call when the radio is already ticked, and
    // the radio's own signal when it is not.
    if (rb_InScale->isChecked())
      ApplyInScale();
    else
      rb_InScale->setChecked(true);
  };
  core::GuardedConnect(e_Scale, &QComboBox::textActivated, this, takeScale);
  core::GuardedConnect(e_Scale->lineEdit(), &QLineEdit::textEdited, this, [this, takeScale] {
    // The first keystroke of an edit finds FScaleTyped false and saves the rules; later ones find
    // it true and leave the saved copy alone. The saving has to come before takeScale, which may
    // already overwrite the rules with the first digit.
    if (!std::exchange(FScaleTyped, true))
      KeepRulesBeforeTyping();
    takeScale();
  });
  // What typing left unapplied is taken, or refused, when the edit is left.
  core::GuardedConnect(e_Scale->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    // The flag is lowered before the call, so ApplyInScale treats the text as final instead of
    // waiting for more. It also keeps a second editingFinished, such as one raised when a message
    // box takes the focus, from judging the same text again.
    if (std::exchange(FScaleTyped, false))
      ApplyInScale();
    // The saved rules serve a single edit; by now they have been put back or are no longer wanted.
    FRulesBeforeTyping.clear();
  });
  core::GuardedConnect(cb_SizePageForAll, &QCheckBox::toggled, this, [this](bool on) {
    if (on)
      ApplySizeToAll();
  });
  layout()->addWidget(panel);
}

// Makes an offset edit with the column as its parent and connects nothing; the caller connects
// valueChanged and places the edit.
QSpinBox* TSheetSettingsColumn::NewMoveEdit(const QString& Name, int Limit) {
  auto* edit = new QSpinBox(this);
  edit->setObjectName(Name);
  edit->setRange(-Limit, Limit);
  edit->setSuffix(u" mm"_s);
  // A typed offset is taken, or refused, whole.
  edit->setKeyboardTracking(false);
  return edit;
}

void TSheetSettingsColumn::BuildPosition() {
  i_PositionHint = new TOptionPicture(TFramePictureKind::Help, u"i_PositionHint"_s, this);
  static_cast<QVBoxLayout*>(layout())->addLayout(
      CaptionWithPicture(u"Pozycja rysunku:"_s, i_PositionHint, this));
  e_MoveHorz = NewMoveEdit(u"e_MoveHorz"_s, kMoveLimit);
  e_MoveVert = NewMoveEdit(u"e_MoveVert"_s, kMoveLimit);
  layout()->addWidget(Caption(u"Przesunięcie: (-) lewo, (+) prawo:"_s, this, e_MoveHorz));
  layout()->addWidget(e_MoveHorz);
  layout()->addWidget(Caption(u"Przesunięcie: (-) góra, (+) dół:"_s, this, e_MoveVert));
  layout()->addWidget(e_MoveVert);
  core::GuardedConnect(e_MoveHorz, &QSpinBox::valueChanged, this, [this] { ApplyMove(true); });
  core::GuardedConnect(e_MoveVert, &QSpinBox::valueChanged, this, [this] { ApplyMove(false); });
  cb_PositionPageForAll = new QCheckBox(u"Zastosuj do wszystkich"_s, this);
  cb_PositionPageForAll->setObjectName(u"cb_PositionPageForAll"_s);
  core::GuardedConnect(cb_PositionPageForAll, &QCheckBox::toggled, this, [this](bool on) {
    if (!on)
      return;
    // ApplyMove writes one axis at a time, so two calls are needed to bring both offsets to all
    // sheets. Each is checked, and refused if need be, on its own.
    ApplyMove(true);
    ApplyMove(false);
  });
  layout()->addWidget(cb_PositionPageForAll);
}

void TSheetSettingsColumn::BuildDuoPage() {
  b_DuoPageMarg = new QPushButton(u"strona obok ->"_s, this);
  b_DuoPageMarg->setObjectName(u"b_DuoPageMarg"_s);
  // Inside a dialog an auto-default button can be pressed by Enter, which would open or close the
  // panel when the user merely confirms a value in an edit.
  b_DuoPageMarg->setAutoDefault(false);
  core::GuardedConnect(b_DuoPageMarg, &QPushButton::clicked, this,
                       [this] { SetDuoPageParamsOpen(!DuoPageParamsOpen()); });
  layout()->addWidget(b_DuoPageMarg);
  // Lies over the column while open.
  p_DuoPageParams = new QWidget(this);
  p_DuoPageParams->setObjectName(u"p_DuoPageParams"_s);
  // A child widget is transparent by default, and the controls underneath would show through the
  // panel.
  p_DuoPageParams->setAutoFillBackground(true);
  auto* panel = new QVBoxLayout(p_DuoPageParams);
  panel->addWidget(Caption(u"Korekta strony obok:"_s, p_DuoPageParams));
  e_MoveHorzDuoPage = NewMoveEdit(u"e_MoveHorzDuoPage"_s, kDuoMoveLimit);
  // Moves the edit from the column to the panel, so that it is shown and hidden along with it.
  e_MoveHorzDuoPage->setParent(p_DuoPageParams);
  e_MoveVertDuoPage = NewMoveEdit(u"e_MoveVertDuoPage"_s, kDuoMoveLimit);
  e_MoveVertDuoPage->setParent(p_DuoPageParams);
  panel->addWidget(Caption(u"(-) lewo, (+) prawo:"_s, p_DuoPageParams, e_MoveHorzDuoPage));
  panel->addWidget(e_MoveHorzDuoPage);
  panel->addWidget(Caption(u"(-) góra, (+) dół:"_s, p_DuoPageParams, e_MoveVertDuoPage));
  panel->addWidget(e_MoveVertDuoPage);
  panel->addStretch(1);
  core::GuardedConnect(e_MoveHorzDuoPage, &QSpinBox::valueChanged, this,
                       [this] { ApplyDuoPageMove(true); });
  core::GuardedConnect(e_MoveVertDuoPage, &QSpinBox::valueChanged, this,
                       [this] { ApplyDuoPageMove(false); });
  // An explicit hide is what makes DuoPageParamsOpen answer false from the start; a child never
  // hidden would count as visible in its parent even before the window is shown.
  p_DuoPageParams->hide();
}

void TSheetSettingsColumn::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  // From the column's top down to just above the duo-page button, which
  // stays in front to close the panel.
  p_DuoPageParams->setGeometry(0, 0, width(), b_DuoPageMarg->geometry().top() - 1);
}

bool TSheetSettingsColumn::DuoPageParamsOpen() const {
  // Asks whether the panel would be visible if the column were, so an open panel still counts as
  // open while the column itself is hidden. isVisibleTo takes a non-const pointer, hence the cast.
  return p_DuoPageParams->isVisibleTo(const_cast<TSheetSettingsColumn*>(this));
}

void TSheetSettingsColumn::SetDuoPageParamsOpen(bool Open) {
  // More than a shortcut: opening an open panel again would save the closing caption as the
  // original one, and the button could never get its own caption back.
  if (Open == DuoPageParamsOpen())
    return;
  if (Open) {
    FOrgDuoPageMargCaption = b_DuoPageMarg->text();
    b_DuoPageMarg->setText(u"<< schowaj"_s);
    // Placed again here, since the button may have moved without the column being resized. With
    // the button's top at 300 the height is 299, which covers rows 0 to 298 and leaves one row
    // free.
    p_DuoPageParams->setGeometry(0, 0, width(), b_DuoPageMarg->geometry().top() - 1);
    p_DuoPageParams->show();
    p_DuoPageParams->raise();
    // Raised after the panel, because the last widget raised lies on top of its siblings.
    b_DuoPageMarg->raise();
  } else {
    p_DuoPageParams->hide();
    b_DuoPageMarg->setText(FOrgDuoPageMargCaption);
  }
}

// The common path for writing to sheets. Inside the body the name Change means the parameter, not
// this method, so the calls below do not recurse. The function may run many times, once per sheet,
// and must not depend on which sheet comes first.
void TSheetSettingsColumn::Change(QCheckBox* ForAll,
                                  const std::function<void(TPagesSetup&, qsizetype)>& Change) {
  if (FShowing || !OnGetTarget)
    return;
  // Fetched anew for each change and not kept, as the setup and the visible sheet can differ from
  // one call to the next.
  const TSheetTarget target = OnGetTarget();
  if (target.Setup == nullptr)
    return;
  // A null box means the setting has no version for all sheets. With a ticked box all sheets are
  // written even when none is visible; without one, a VisibleSheet of -1 leaves the setup
  // untouched, though OnSheetChanged is still called.
  if (ForAll != nullptr && ForAll->isChecked()) {
    for (qsizetype sheet = 0; sheet < target.Setup->Count(); ++sheet)
      Change(*target.Setup, sheet);
  } else if (target.VisibleSheet >= 0) {
    Change(*target.Setup, target.VisibleSheet);
  }
  if (OnSheetChanged)
    OnSheetChanged();
}

void TSheetSettingsColumn::ApplyRotation() {
  // Angles are stored in tenths of a degree: the entry "180" is at index 2 and gives 1800.
  const int32_t angle = cb_PageAngle->currentIndex() * 900;
  Change(cb_AnglePageForAll,
         [angle](TPagesSetup& Setup, qsizetype Sheet) { Setup.SetLargePageAngle(Sheet, angle); });
}

// The rules without a scale of their own empty the scale edit, and act
// only when their radio is ticked.
void TSheetSettingsColumn::ApplyRule(QRadioButton* Radio, TPageScaleMethod Rule,
                                     std::optional<TScaleXY> Scale) {
  if (FShowing)
    return;
  e_Scale->setEditText(QString());
  if (!Radio->isChecked())
    return;
  // Rule and Scale are captured by value and written to each sheet together. With no Scale, as for
  // the automatic rule, just the method is set here.
  Change(cb_SizePageForAll, [Rule, Scale](TPagesSetup& Setup, qsizetype Sheet) {
    Setup.SetPageScaleMethod(Sheet, Rule);
    if (Scale)
      Setup.SetLargePageScale(Sheet, *Scale);
  });
}

void TSheetSettingsColumn::ApplyAutoAdjust() {
  ApplyRule(rb_AutoAdjust, TPageScaleMethod::psm_auto, std::nullopt);
}

void TSheetSettingsColumn::ApplyOrginalSize() {
  ApplyRule(rb_OrginalSize, TPageScaleMethod::psm_orginal, kOrginalScale);
}

void TSheetSettingsColumn::ApplyInScale() {
  if (FShowing || !rb_InScale->isChecked())
    return;
  // An empty or blank edit stands for 100 percent. setEditText does not raise textEdited, so
  // filling in the text does not start this method again through the typing handler.
  if (e_Scale->currentText().trimmed().isEmpty())
    e_Scale->setEditText(u"100"_s);
  const QString typed = e_Scale->currentText();
  platform::Extended number = 0;
  const bool isNumber = platform::TryStrToFloat(typed, number);
  // Text that is no number counts as 100. While typing it is left waiting by the check below; once
  // the edit is left, "abc" passes as 100, whereas "0.5" is a number under the lower limit and is
  // refused.
  const double scale = isNumber ? double(number) : 100;
  const bool fits = scale >= kSmallestScale && scale <= kLargestScale;
  // While typing, a text is taken up as it goes only where it is a scale that
  // fits; the rest waits for the edit to be left.
  if (FScaleTyped && !(isNumber && fits))
    return;
  // Example: typing 1500 applies 1, 15 and 150 on the way, since each of them fits, and leaves
  // 1500 waiting. When the edit is left, 1500 is refused and the sheets must return to the rules
  // they had before the 1, not to 150.
  if (!fits) {
    // The scales taken up while typing go too; the edit shows the sheet's
    // rule again before the user is told.
    RestoreRulesBeforeTyping();
    if (OnSheetChanged)
      OnSheetChanged();
    core::MessageBoxByIcon(
        u"Skala \"%1\" nie pokaże rysunku na kartce. Wpisz liczbę od %2 do %3 "
        "(w procentach)."_s.arg(typed)
            .arg(kSmallestScale)
            .arg(kLargestScale),
        platform::MB_OK | platform::MB_ICONWARNING);
    return;
  }
  // Written directly and not through ApplyRule, which would empty the scale edit. Both axes get
  // the same percentage, so a typed scale never distorts the drawing.
  Change(cb_SizePageForAll, [scale](TPagesSetup& Setup, qsizetype Sheet) {
    Setup.SetPageScaleMethod(Sheet, TPageScaleMethod::psm_scale);
    Setup.SetLargePageScale(Sheet, {scale, scale});
  });
}

void TSheetSettingsColumn::KeepRulesBeforeTyping() {
  FRulesBeforeTyping.clear();
  const TSheetTarget target = OnGetTarget ? OnGetTarget() : TSheetTarget{};
  if (target.Setup == nullptr)
    return;
  // All sheets are saved, not just the visible one, because the keystrokes that follow may write
  // to all of them when the box is ticked.
  for (qsizetype sheet = 0; sheet < target.Setup->Count(); ++sheet)
    FRulesBeforeTyping.append(
        {target.Setup->GetPageScaleMethod(sheet), target.Setup->GetLargePageScale(sheet)});
}

void TSheetSettingsColumn::RestoreRulesBeforeTyping() {
  const TSheetTarget target = OnGetTarget ? OnGetTarget() : TSheetTarget{};
  // Saved rules are matched to sheets by index. If the number of sheets has changed since typing
  // began, the indexes may mean other sheets, so nothing is put back. The same test covers an
  // empty list when there are sheets.
  if (target.Setup == nullptr || target.Setup->Count() != FRulesBeforeTyping.size())
    return;
  for (qsizetype sheet = 0; sheet < target.Setup->Count(); ++sheet) {
    target.Setup->SetPageScaleMethod(sheet, FRulesBeforeTyping[sheet].Rule);
    target.Setup->SetLargePageScale(sheet, FRulesBeforeTyping[sheet].Scale);
  }
}

void TSheetSettingsColumn::ApplyFit() {
  const bool proportional = c_proportional->isChecked();
  // The method and its marker scale are chosen by the same flag, so the two always agree in the
  // setup.
  ApplyRule(
      rb_fitToPages,
      proportional ? TPageScaleMethod::psm_ProportionalJustify : TPageScaleMethod::psm_Justify,
      proportional ? kProportionalScale : kJustifyScale);
}

// The ticked rule goes to every sheet.
void TSheetSettingsColumn::ApplySizeToAll() {
  ApplyAutoAdjust();
  ApplyOrginalSize();
  ApplyInScale();
  ApplyFit();
}

void TSheetSettingsColumn::ApplyMove(bool Horizontal) {
  QSpinBox* edit = Horizontal ? e_MoveHorz : e_MoveVert;
  const int32_t move = edit->value() * kHundredthsPerMM;
  MoveOrRefuse(cb_PositionPageForAll, edit,
               [Horizontal, move](TPagesSetup& Setup, qsizetype Sheet) {
                 // Reads the stored point first and replaces one coordinate, so moving along one
                 // axis keeps the offset along the other. Page 0 is the sheet's first page; the
                 // pages after it belong to ApplyDuoPageMove.
                 TPoint correct = Setup.GetPagePosCorrect(Sheet, 0);
                 (Horizontal ? correct.rx() : correct.ry()) = move;
                 Setup.SetPagePosCorrect(Sheet, 0, correct);
               });
}

void TSheetSettingsColumn::ApplyDuoPageMove(bool Horizontal) {
  QSpinBox* edit = Horizontal ? e_MoveHorzDuoPage : e_MoveVertDuoPage;
  const int32_t move = edit->value() * kHundredthsPerMM;
  // The null box limits this to the visible sheet. The loop starts at page 1 and gives the pages
  // from there on the same offset along this axis; a sheet with a single page is left as it is.
  MoveOrRefuse(nullptr, edit, [Horizontal, move](TPagesSetup& Setup, qsizetype Sheet) {
    for (qsizetype page = 1; page < Setup.PageCount(Sheet); ++page) {
      TPoint correct = Setup.GetPagePosCorrect(Sheet, page);
      (Horizontal ? correct.rx() : correct.ry()) = move;
      Setup.SetPagePosCorrect(Sheet, page, correct);
    }
  });
}

// Tries the move on the real setup and undoes it if needed: save the corrections, run Change, ask
// OnPageOffSheet, restore. Without an OnPageOffSheet callback a move is never refused. The setup
// must keep its sheets and pages throughout, since the restore goes by their indexes.
void TSheetSettingsColumn::MoveOrRefuse(QCheckBox* ForAll, const QSpinBox* Edit,
                                        const std::function<void(TPagesSetup&, qsizetype)>& Move) {
  if (FShowing || !OnGetTarget)
    return;
  // Kept for the message: by the time it is shown, the refresh may have put the old offset back in
  // the edit.
  const int typed = Edit->value();
  TPagesSetup* setup = OnGetTarget().Setup;
  if (setup == nullptr)
    return;
  // Outer index is the sheet, inner index the page. The copy covers all sheets whatever the box
  // says, so the restore need not know which ones Change wrote to.
  QList<QList<TPoint>> before;
  for (qsizetype sheet = 0; sheet < setup->Count(); ++sheet) {
    QList<TPoint>& pages = before.emplace_back();
    for (qsizetype page = 0; page < setup->PageCount(sheet); ++page)
      pages.append(setup->GetPagePosCorrect(sheet, page));
  }
  // Change calls OnSheetChanged itself, so a refused move is announced twice: once when made and
  // once when undone.
  Change(ForAll, Move);
  if (!OnPageOffSheet || !OnPageOffSheet())
    return;
  for (qsizetype sheet = 0; sheet < before.size(); ++sheet)
    for (qsizetype page = 0; page < before[sheet].size(); ++page)
      setup->SetPagePosCorrect(sheet, page, before[sheet][page]);
  // The edit shows the sheet's offset again before the user is told.
  if (OnSheetChanged)
    OnSheetChanged();
  core::MessageBoxByIcon(
      u"Przesunięcie %1 mm wysunie rysunek strony całkiem poza kartkę. Wpisz mniejsze "
      "przesunięcie."_s.arg(typed),
      platform::MB_OK | platform::MB_ICONWARNING);
}

void TSheetSettingsColumn::FocusMarked(QWidget* Control) {
  Control->setFocus();
  // Works on a copy of the palette and changes the Base role alone; the other colours stay as they
  // were.
  QPalette marked = Control->palette();
  marked.setColor(QPalette::Base, Qt::yellow);
  Control->setPalette(marked);
  // The window colour comes back with the focus gone.
  auto* restore = new QObject(Control);
  // Null for anything but a list, which then skips both the drop-down test and the popup at the
  // end.
  auto* list = qobject_cast<QComboBox*>(Control);
  // The focus going to the list's own drop-down does not count.
  core::GuardedConnect(qApp, &QApplication::focusChanged, restore,
                       [Control, list, restore](QWidget*, QWidget* Now) {
                         if (Now == Control || (list != nullptr && Now == list->view()))
                           return;
                         // An empty palette sets no colour of its own, so the control goes back to
                         // the inherited ones.
                         Control->setPalette(QPalette());
                         // restore is the context of this connection, so removing it ends the
                         // watching. deleteLater is used because the slot tied to it is still
                         // running.
                         restore->deleteLater();
                       });
  if (list != nullptr)
    list->showPopup();
}

QAction* TSheetSettingsColumn::AddForAllItem(QMenu* Menu, QCheckBox* Box) {
  // Triggering the item flips its own tick while click() flips the box, so the two stay in step;
  // the box's toggled handler does the actual work.
  QAction* item = Menu->addAction(u"Zastosuj do wszystkich stron"_s, Box, &QCheckBox::click);
  item->setCheckable(true);
  return item;
}

void TSheetSettingsColumn::AddRotationItems(QMenu* Strona) {
  QMenu* menu = Strona->addMenu(u"Obrót rysunku strony"_s);
  auto* group = new QActionGroup(menu);
  for (int i = 0; i < 4; ++i) {
    // The item sets the list's index and lets currentIndexChanged apply the angle, so choosing the
    // angle already shown changes nothing.
    QAction* item = menu->addAction(u"%1 st."_s.arg(i * 90), this,
                                    [this, i] { cb_PageAngle->setCurrentIndex(i); });
    item->setCheckable(true);
    group->addAction(item);
    // Appended in the order of the list's entries; ShowMenuItems uses the list's index to find the
    // item to tick.
    m_AnglePages.append(item);
  }
  menu->addSeparator();
  m_AnglePageForAll = AddForAllItem(menu, cb_AnglePageForAll);
}

void TSheetSettingsColumn::AddSizeItems(QMenu* Strona) {
  QMenu* menu = Strona->addMenu(u"Rozmiar rysunku"_s);
  m_AutoAdjust = menu->addAction(u"Automatyczny"_s, rb_AutoAdjust, &QRadioButton::click);
  m_OryginalSize = menu->addAction(u"Oryginalny"_s, rb_OrginalSize, &QRadioButton::click);
  m_InScale = menu->addAction(u"Według skali"_s, this, [this] {
    // Ticking the rule first means an empty edit has already been filled with 100 when it takes
    // the focus.
    rb_InScale->click();
    FocusMarked(e_Scale);
  });
  m_fitToPages = menu->addAction(u"Dopasowany"_s, this, [this] {
    // Set before the click. If the box changes, its handler applies the fit and ticks the radio,
    // and the click adds nothing; if it does not, the click ticks the radio, which applies the
    // fit. setChecked also works while the box is disabled under another rule, where click() would
    // not.
    c_proportional->setChecked(false);
    rb_fitToPages->click();
  });
  m_fitToPagesProportional = menu->addAction(u"Dopasowany z zachowaniem proporcji"_s, this, [this] {
    c_proportional->setChecked(true);
    rb_fitToPages->click();
  });
  auto* group = new QActionGroup(menu);
  for (QAction* item :
       {m_AutoAdjust, m_OryginalSize, m_InScale, m_fitToPages, m_fitToPagesProportional}) {
    item->setCheckable(true);
    group->addAction(item);
  }
  menu->addSeparator();
  m_SizePageForAll = AddForAllItem(menu, cb_SizePageForAll);
}

void TSheetSettingsColumn::OpenDuoPageEdit(QSpinBox* Edit) {
  // The panel must be open first, as an edit inside a hidden panel cannot take the focus. Opening
  // it raises no callback, so OnSheetChanged is called at the end to refresh what depends on the
  // panel.
  SetDuoPageParamsOpen(true);
  FocusMarked(Edit);
  if (OnSheetChanged)
    OnSheetChanged();
}

void TSheetSettingsColumn::AddPositionItems(QMenu* Strona) {
  QMenu* menu = Strona->addMenu(u"Pozycja rysunku"_s);
  m_MoveHorz = menu->addAction(u"W poziomie"_s, this, [this] { FocusMarked(e_MoveHorz); });
  m_MoveVert = menu->addAction(u"W pionie"_s, this, [this] { FocusMarked(e_MoveVert); });
  m_PositionPageForAll = AddForAllItem(menu, cb_PositionPageForAll);
  menu->addSeparator();
  m_MoveHorzDuoPage = menu->addAction(u"Drugiej strony w poziomie"_s, this,
                                      [this] { OpenDuoPageEdit(e_MoveHorzDuoPage); });
  m_MoveVertDuoPage = menu->addAction(u"Drugiej strony w pionie"_s, this,
                                      [this] { OpenDuoPageEdit(e_MoveVertDuoPage); });
  m_CloseDualPageParams = menu->addAction(u"Zamknij ustawienia drugiej strony"_s, this, [this] {
    SetDuoPageParamsOpen(false);
    if (OnSheetChanged)
      OnSheetChanged();
  });
}

void TSheetSettingsColumn::AddMenuItems(QMenu* Strona) {
  AddRotationItems(Strona);
  AddSizeItems(Strona);
  AddPositionItems(Strona);
}

void TSheetSettingsColumn::ShowMenuItems(bool DualPagesMode) {
  // The items exist only once AddMenuItems has run. It creates them all together, so testing one
  // pointer is enough, and the column also works without a menu.
  if (m_AnglePageForAll == nullptr)
    return;
  // Needs a list index from 0 to 3, as the item is used without a null test.
  m_AnglePages.value(cb_PageAngle->currentIndex())->setChecked(true);
  const std::pair<QAction*, QCheckBox*> forAll[] = {{m_AnglePageForAll, cb_AnglePageForAll},
                                                    {m_SizePageForAll, cb_SizePageForAll},
                                                    {m_PositionPageForAll, cb_PositionPageForAll}};
  // setChecked on an action does not raise triggered, so mirroring a box here does not click it.
  for (const auto& [item, box] : forAll)
    item->setChecked(box->isChecked());
  // One radio and this box stand for two menu items, of which at most one can be on.
  const bool proportional = c_proportional->isChecked();
  const std::pair<QAction*, bool> rules[] = {
      {m_AutoAdjust, rb_AutoAdjust->isChecked()},
      {m_OryginalSize, rb_OrginalSize->isChecked()},
      {m_InScale, rb_InScale->isChecked()},
      {m_fitToPages, rb_fitToPages->isChecked() && !proportional},
      {m_fitToPagesProportional, rb_fitToPages->isChecked() && proportional}};
  // Only ticks are set: the action group is exclusive and removes the previous tick itself.
  for (const auto& [item, on] : rules)
    if (on)
      item->setChecked(true);
  m_MoveHorz->setEnabled(e_MoveHorz->isEnabled());
  m_MoveVert->setEnabled(e_MoveVert->isEnabled());
  m_MoveHorzDuoPage->setEnabled(DualPagesMode);
  m_MoveVertDuoPage->setEnabled(DualPagesMode);
  m_CloseDualPageParams->setEnabled(DuoPageParamsOpen());
}

void TSheetSettingsColumn::ShowSize(const TPagesSetup& Setup, qsizetype Sheet) {
  const TPageScaleMethod rule = Setup.GetPageScaleMethod(Sheet);
  const bool fit =
      rule == TPageScaleMethod::psm_Justify || rule == TPageScaleMethod::psm_ProportionalJustify;
  switch (rule) {
    case TPageScaleMethod::psm_auto:
      rb_AutoAdjust->setChecked(true);
      break;
    case TPageScaleMethod::psm_orginal:
      rb_OrginalSize->setChecked(true);
      break;
    case TPageScaleMethod::psm_scale:
      rb_InScale->setChecked(true);
      break;
    case TPageScaleMethod::psm_Justify:
    case TPageScaleMethod::psm_ProportionalJustify:
      rb_fitToPages->setChecked(true);
      // Set for the two fit rules alone; under the others the box keeps its last state, ready for
      // the next fit.
      c_proportional->setChecked(rule == TPageScaleMethod::psm_ProportionalJustify);
      break;
  }
  c_proportional->setEnabled(fit);
  // Text being typed stays as typed.
  if (!FScaleTyped)
    e_Scale->setEditText(rule == TPageScaleMethod::psm_scale
                             ? QString::number(Setup.GetLargePageScale(Sheet).scaleX)
                             : QString());
}

void TSheetSettingsColumn::Show(const TSheetTarget& Target, TPrinterOrientation Orientation,
                                bool CanOrient) {
  // Setting the controls below raises their toggled and valueChanged signals. The handlers return
  // while this is set; without it, showing one sheet would write its values into the setup again,
  // and to all sheets where a box is ticked.
  FShowing = true;
  r_Landscape->setEnabled(CanOrient);
  i_landscape->setEnabled(CanOrient);
  (Orientation == TPrinterOrientation::poLandscape && CanOrient ? r_Landscape : r_Portrait)
      ->setChecked(true);
  // The index is checked at both ends before any setup call uses it. With no valid sheet the
  // offset edits are disabled and the values last shown are left standing.
  const bool sheet = Target.Setup != nullptr && Target.VisibleSheet >= 0 &&
                     Target.VisibleSheet < Target.Setup->Count();
  for (QSpinBox* edit : {e_MoveHorz, e_MoveVert})
    edit->setEnabled(sheet);
  for (QSpinBox* edit : {e_MoveHorzDuoPage, e_MoveVertDuoPage})
    edit->setEnabled(sheet && Target.DualPagesMode);
  b_DuoPageMarg->setEnabled(Target.DualPagesMode);
  // The panel's own button is disabled outside two-page mode, so an open panel could not be closed
  // with it.
  if (!Target.DualPagesMode)
    SetDuoPageParamsOpen(false);
  if (sheet) {
    const TPagesSetup& setup = *Target.Setup;
    const qsizetype index = Target.VisibleSheet;
    ShowSize(setup, index);
    // Reverses ApplyRotation: a stored 1800 gives index 2, the entry "180". The angle has to lie
    // between 0 and 2700 to match an entry.
    cb_PageAngle->setCurrentIndex(setup.GetLargePageAngle(index) / 900);
    const TPoint first = setup.GetPagePosCorrect(index, 0);
    // The division drops the fraction: a stored 1250 is shown as 12 mm. The setup keeps 1250,
    // because FShowing stops the edit from writing 12 mm back.
    e_MoveHorz->setValue(first.x() / kHundredthsPerMM);
    e_MoveVert->setValue(first.y() / kHundredthsPerMM);
    const TPoint second = setup.GetPagePosCorrect(index, 1);
    e_MoveHorzDuoPage->setValue(Target.DualPagesMode ? second.x() / kHundredthsPerMM : 0);
    e_MoveVertDuoPage->setValue(Target.DualPagesMode ? second.y() / kHundredthsPerMM : 0);
  }
  // Comes last since the menu copies the controls, which must already show the new sheet.
  ShowMenuItems(Target.DualPagesMode);
  FShowing = false;
}

}  // namespace blankor::print
