/*
 * Shows two bubbles beside a form field, one with command buttons and one with errors and hints,
 * as widgets embedded in the page's graphics scene. The shared base draws the bubble with its
 * pointer, fades it in and closes it after a delay; each panel measures its own content. Opening
 * runs through Arrange, which sizes the panel, then UpdatePositionByControl, which picks side and
 * place, and last OpenFaded. The field rectangle reaches a panel through a handle that notices
 * when the scene has already destroyed it. InstallFieldPanels registers the factories and must run
 * before panels are wanted.
 */
#include "docview/panels/field_panels.h"

#include <algorithm>

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeySequence>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

#include "core/app/guarded_connect.h"
#include "docview/data/document_data.h"
#include "docview/data/field_format_chars.h"
#include "docview/panels/error_box_fill.h"
#include "docview/panels/field_actions.h"
#include "docview/panels/notes_window.h"
#include "docview/panels/resource_form.h"
#include "docview/view/dokument.h"
#include "docview/view/field_rectangle.h"
#include "docview/view/field_state.h"
#include "docview/view/ramka_podpol.h"

namespace blankor::docview {
namespace {

using calc::TPelvor_ValueType;

// Above every page and field.
constexpr qreal kPanelZ = 1000;
constexpr int kNormalFadeMs = 150;
constexpr int kGhostFadeMs = 900;
// Time the info panel stays after the mouse leaves it, when a close is already pending.
constexpr int kInfoCloseDelayMs = 20;
constexpr int kMinInfoWidth = 100;
constexpr int kGripMinimum = 30;
// Between the bubble's rounded side and its text.
constexpr int kTextSideMargin = 2;

// A field without a value counts as text, which rules out the calendar and leaves the adder to
// fields that already have one.
TPelvor_ValueType ValueTypeOf(calc::IPelvor_DataField& field) {
  const IntfPtr<calc::IPelvor_Value> value = field.GetFieldValue();
  return value ? value->ValueType() : TPelvor_ValueType::vt_Text;
}

// Zoom and visible area are taken from the scene's first view. Null when the item is null, lies in
// no scene, or its scene has no view.
QGraphicsView* ViewOf(QGraphicsItem* item) {
  QGraphicsScene* scene = item != nullptr ? item->scene() : nullptr;
  return scene != nullptr && !scene->views().isEmpty() ? scene->views().first() : nullptr;
}

// The keypad flag is masked out, so it does not spoil a match; the other modifiers must match
// exactly, so Shift+F1 is not F1. A shortcut that cannot be parsed gives an empty sequence and
// matches nothing.
bool Matches(int key, Qt::KeyboardModifiers shift, const char* shortcut) {
  const QKeySequence sequence(QString::fromLatin1(shortcut));
  return !sequence.isEmpty() &&
         sequence[0] == QKeyCombination(shift & ~Qt::KeypadModifier, Qt::Key(key));
}

}  // namespace

// The shared bubble.

TCalloutPanel::TCalloutPanel(TFieldRectangle& control) : FControl(&control) {
  setAttribute(Qt::WA_TranslucentBackground);
  // Together with the non-focusable proxy below, this keeps the keyboard focus in the field's
  // editor when the panel is clicked.
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
  if (QGraphicsScene* scene = control.scene()) {
    // The proxy takes over ownership of this widget. A control outside a scene gets no proxy,
    // which is why the methods test FProxy before using it.
    FProxy = scene->addWidget(this, Qt::Widget);
    FProxy->setZValue(kPanelZ);
    FProxy->setOpacity(0);
    FProxy->setFlag(QGraphicsItem::ItemIsFocusable, false);
    FProxy->hide();
  }
}

TCalloutPanel::~TCalloutPanel() = default;

// The proxy owns the widget, so deleting the proxy deletes the panel too. The object is gone when
// this returns.
void TCalloutPanel::Free() {
  if (FProxy)
    delete FProxy.data();
  else
    delete this;
}

// Divides the view's zoom out, so the panel keeps its size on screen: scale 1 in a view zoomed to
// 2 gives a transform of 0.5. The zoom is read at the time of the call, so a later zoom needs a
// new one.
void TCalloutPanel::SetPanelScale(QPointF scale) {
  FScale = scale;
  if (!FProxy)
    return;
  const QGraphicsView* view = ViewOf(FProxy);
  const qreal sx = view != nullptr ? view->transform().m11() : 1;
  const qreal sy = view != nullptr ? view->transform().m22() : 1;
  FProxy->setTransform(QTransform::fromScale(scale.x() / sx, scale.y() / sy));
}

QRectF TCalloutPanel::SceneRect() const {
  return FProxy ? FProxy->sceneBoundingRect() : QRectF();
}

qreal TCalloutPanel::Opacity() const {
  return FProxy ? FProxy->opacity() : 0;
}

bool TCalloutPanel::Shown() const {
  return FProxy && FProxy->isVisible();
}

QRectF TCalloutPanel::ControlRect() const {
  return FControl ? FControl->sceneBoundingRect() : QRectF();
}

// The part of the page now visible, in scene coordinates; without a view the whole scene counts.
QRectF TCalloutPanel::AvailableArea() const {
  const QGraphicsView* view = FProxy ? ViewOf(FProxy) : nullptr;
  if (view == nullptr)
    return FControl && FControl->scene() != nullptr ? FControl->scene()->sceneRect() : QRectF();
  return view->mapToScene(view->viewport()->rect()).boundingRect();
}

// A panel the user closed counts as not visible even while its field is on screen.
bool TCalloutPanel::ControlVisible() const {
  return FControl && FControl->isVisible() && !FUserClosed;
}

// The panel without the strip reserved for the pointer. The position names the side the pointer is
// on, so Left moves the content to the right by the pointer's length.
QRect TCalloutPanel::ContentRect() const {
  const int L = qRound(kCalloutLength);
  switch (FCallout) {
    case TCalloutPosition::Left:
      return rect().adjusted(L, 0, 0, 0);
    case TCalloutPosition::Right:
      return rect().adjusted(0, 0, -L, 0);
    case TCalloutPosition::Top:
      return rect().adjusted(0, L, 0, 0);
    case TCalloutPosition::Bottom:
      break;
  }
  return rect().adjusted(0, 0, 0, -L);
}

// A negative offset leaves the place of the pointer along its side to paintEvent.
void TCalloutPanel::SetCallout(TCalloutPosition callout, qreal offset) {
  FCallout = callout;
  FCalloutOffset = offset;
  update();
}

void TCalloutPanel::MoveTo(QPointF scenePos) {
  if (FProxy)
    FProxy->setPos(scenePos);
}

// Needs both content (FActive) and a visible control, so calls that move or fade the panel cannot
// bring up an empty one.
void TCalloutPanel::ShowIfWanted() {
  if (FProxy)
    FProxy->setVisible(FActive && ControlVisible());
}

// Cancels a pending close first; otherwise its timer would hide the panel just reopened. The fade
// starts from the present opacity, so reopening a half-faded panel does not flash.
void TCalloutPanel::OpenFaded(bool ghost) {
  FCloseWanted = false;
  FCloseTimer.reset();
  if (!FProxy)
    return;
  if (!FActive || FUserClosed) {
    FProxy->hide();
    return;
  }
  // Two animations running at once would both write the opacity. Each deletes itself when stopped,
  // so it is not deleted here.
  if (FFade)
    FFade->stop();
  auto* fade = new QPropertyAnimation(FProxy, "opacity", FProxy);
  fade->setStartValue(FProxy->opacity());
  // A see-through panel over a caption or a value leaves neither readable,
  // so a ghost only comes in more slowly.
  fade->setEndValue(1.0);
  fade->setDuration(ghost ? kGhostFadeMs : kNormalFadeMs);
  FFade = fade;
  fade->start(QAbstractAnimation::DeleteWhenStopped);
  ShowIfWanted();
}

// Hides by timer instead of at once, which lets enterEvent hold the panel open when the mouse is
// over it. While a timer exists, running or stopped by the mouse, another call leaves it alone.
void TCalloutPanel::Close() {
  FCloseWanted = true;
  if (FCloseTimer)
    return;
  FCloseTimer = std::make_unique<QTimer>();
  FCloseTimer->setSingleShot(true);
  FCloseTimer->setInterval(1);
  core::GuardedConnect(FCloseTimer.get(), &QTimer::timeout, this, [this] {
    // The timer cannot be destroyed inside its own signal, so it is released and deleted later.
    // That also empties the pointer, so the next Close can start a new timer.
    FCloseTimer.release()->deleteLater();
    FCloseWanted = false;
    if (FFade)
      FFade->stop();
    if (FProxy) {
      FProxy->setOpacity(0);
      FProxy->hide();
    }
  });
  FCloseTimer->start();
}

// The timer is stopped but kept: with FCloseWanted it records that a close is still due when the
// mouse leaves. A fade in progress ends at full opacity.
void TCalloutPanel::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  if (FCloseTimer)
    FCloseTimer->stop();
  if (FFade)
    FFade->stop();
  if (FProxy)
    FProxy->setOpacity(1);
}

// Resumes a close that the mouse interrupted; without a pending one the panel stays open.
void TCalloutPanel::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  if (FCloseWanted && FCloseTimer)
    FCloseTimer->start(FCloseDelayAfterLeaveMs);
}

void TCalloutPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Moving the edge in by half a pixel puts the one-pixel outline on pixel centres, so
  // antialiasing does not smear it.
  const QRectF body = QRectF(ContentRect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath bubble;
  bubble.addRoundedRect(body, 4, 4);
  const qreal W = kCalloutWidth;
  const qreal L = kCalloutLength;
  QPolygonF tip;
  switch (FCallout) {
    case TCalloutPosition::Left: {
      // Without a given offset the pointer sits halfway down the side.
      const qreal y = FCalloutOffset >= 0 ? FCalloutOffset : (height() - W) / 2;
      tip << QPointF(body.left() + 1, y) << QPointF(0.5, y + W / 2)
          << QPointF(body.left() + 1, y + W);
      break;
    }
    case TCalloutPosition::Right: {
      const qreal y = FCalloutOffset >= 0 ? FCalloutOffset : (height() - W) / 2;
      tip << QPointF(body.right() - 1, y) << QPointF(width() - 0.5, y + W / 2)
          << QPointF(body.right() - 1, y + W);
      break;
    }
    case TCalloutPosition::Top: {
      // Without a given offset the pointer starts L from the left, or further left when the bubble
      // is too narrow to hold its base of width W.
      const qreal x = FCalloutOffset >= 0 ? FCalloutOffset : std::min<qreal>(L, width() - W);
      tip << QPointF(x, body.top() + 1) << QPointF(x + W / 2, 0.5)
          << QPointF(x + W, body.top() + 1);
      break;
    }
    case TCalloutPosition::Bottom: {
      const qreal x = FCalloutOffset >= 0 ? FCalloutOffset : std::min<qreal>(L, width() - W);
      tip << QPointF(x, body.bottom() - 1) << QPointF(x + W / 2, height() - 0.5)
          << QPointF(x + W, body.bottom() - 1);
      break;
    }
  }
  QPainterPath pointer;
  pointer.addPolygon(tip);
  pointer.closeSubpath();
  painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
  painter.setBrush(QColor(0xFF, 0xFF, 0xF8));
  // The pointer's base reaches one pixel into the bubble, so the united shape has a single outline
  // with no line between the two.
  painter.drawPath(bubble.united(pointer));
}

// The buttons panel.

TButtonsPanel::TButtonsPanel(TFieldRectangle& control) : TCalloutPanel(control) {
  const TResourceForm& resources = GetResourceForm();
  // Copies a button from the resource form and keeps it hidden until Arrange shows it. The field
  // is asked for at each click, so nothing runs once it is gone.
  const auto clone = [&](const char* name, std::function<void(TFieldRectangle&)> action) {
    core::TFMXSpeedButton* button = resources.CloneButton(QString::fromLatin1(name), this);
    core::GuardedConnect(button, &QToolButton::clicked, this, [this, action = std::move(action)] {
      if (TFieldRectangle* field = Control())
        action(*field);
    });
    button->hide();
    return button;
  };
  bHelp = clone("bHelp", FieldHelpClick);
  bList = clone("bList", FieldListClick);
  bSpecFunction = clone("bSpecFunction", [](TFieldRectangle& f) { f.SpecFunctionClick(); });
  bNotes = clone("bNotes", FieldNotesClick);
  bAdder = clone("bAdder", FieldAdderClick);
  // Not made by the helper above, because a click opens a menu on this panel instead of acting on
  // the field directly.
  bLock = resources.CloneButton(QStringLiteral("bLock"), this);
  bLock->hide();
  core::GuardedConnect(bLock, &QToolButton::clicked, this, [this] { LockButtonClick(); });
  bCalendar = clone("bCalendar", FieldCalendarClick);
}

// The Is flags decide which buttons show, the Can flags whether a shortcut works. A writable
// numeric field without an adder shows no button for it, yet F3 opens one. Read-only editing takes
// away what changes the value and leaves help, an existing note and an existing adder. Without a
// data field the earlier flags stay.
void TButtonsPanel::ReadFlags() {
  TFieldRectangle* control = Control();
  calc::IPelvor_DataField* field = control != nullptr ? control->DataField() : nullptr;
  if (field == nullptr)
    return;
  const bool readOnly = control->EditingReadOnly();
  const TPelvor_ValueType type = ValueTypeOf(*field);
  IsHelp = field->HelpExists();
  IsList = field->ListOfTextsToChooseExists(QString()) && !readOnly;
  IsSpecFunction = field->SpecFunctionExists() && !readOnly;
  IsNotes = !FieldNotes(field).isEmpty();
  CanNotes = IsNotes || !readOnly;
  IsAdder = IsAdderField(field);
  IsCalendar = type == TPelvor_ValueType::vt_Date && !readOnly;
  CanAdder = calc::IsNumericValueType(type) && (!readOnly || IsAdder);
  IsCalcLock = field->GetCalcLock() && !readOnly;
}

// Sums the widths of the wanted buttons and takes the tallest height: three buttons 20 wide give a
// row of 60, plus the pointer's length. With no button wanted the panel is inactive and stays
// hidden.
void TButtonsPanel::Arrange() {
  SetCallout(TCalloutPosition::Left);
  const std::pair<core::TFMXSpeedButton*, bool> order[] = {
      {bHelp, IsHelp},        {bList, IsList},     {bNotes, IsNotes},
      {bAdder, IsAdder},      {bLock, IsCalcLock}, {bSpecFunction, IsSpecFunction},
      {bCalendar, IsCalendar}};
  int x = 0;
  int highest = 0;
  for (const auto& [button, shown] : order) {
    button->setVisible(shown);
    if (!shown)
      continue;
    button->move(qRound(kCalloutLength) + x, 0);
    x += button->width();
    highest = std::max(highest, button->height());
  }
  FButtons = QSize(x, highest);
  resize(qRound(x + kCalloutLength), highest);
  SetActive(x > 0);
  UpdatePositionByControl();
}

void TButtonsPanel::UpdatePositionByControl() {
  if (Control() == nullptr)
    return;
  const TButtonsPlacement place =
      PlaceButtonsPanel(ControlRect(), AvailableArea(), FButtons, PanelScale(), kCalloutLength);
  resize(place.Size.toSize());
  SetCallout(place.Callout);
  const QPoint origin = ContentRect().topLeft();
  int x = origin.x();
  // The buttons are placed again, in the order Arrange used, because the chosen pointer side moves
  // the origin of the content.
  for (core::TFMXSpeedButton* button :
       {bHelp, bList, bNotes, bAdder, bLock, bSpecFunction, bCalendar}) {
    // isHidden asks for the button's own state; isVisible would be false for all of them while the
    // panel itself is not yet shown.
    if (button->isHidden())
      continue;
    button->move(x, origin.y());
    x += button->width();
  }
  MoveTo(place.Position);
  ShowIfWanted();
}

// The order matters: the flags decide the buttons, the buttons the size, and the size the place.
void TButtonsPanel::Open(bool ghost) {
  ReadFlags();
  Arrange();
  OpenFaded(ghost);
}

// Works from the flags last read by ReadFlags. The first allowed rule wins, so F2 opens the list,
// else the calendar, else the special function. True means the key was used.
bool TButtonsPanel::KeyDown(int Key, Qt::KeyboardModifiers Shift) {
  struct TRule {
    bool allowed;
    const char* shortcut;
    core::TFMXSpeedButton* button;
  };
  const TRule rules[] = {{IsHelp, "F1", bHelp},
                         {IsList, "F2", bList},
                         {CanAdder, "F3", bAdder},
                         {IsCalendar, "Ctrl+D", bCalendar},
                         {IsCalendar, "F2", bCalendar},
                         {CanNotes, "F4", bNotes},
                         {IsSpecFunction, "F5", bSpecFunction},
                         {IsSpecFunction, "F2", bSpecFunction}};
  for (const TRule& rule : rules)
    if (rule.allowed && Matches(Key, Shift, rule.shortcut)) {
      // click() also works on a hidden button, so F3 and F4 can start an adder or a note that does
      // not exist yet.
      rule.button->click();
      return true;
    }
  return false;
}

// The menu is built at the first click and reused. Its first entry has no handler, so choosing it
// changes nothing.
void TButtonsPanel::LockButtonClick() {
  if (!pmLock) {
    pmLock = std::make_unique<core::TKemoLIBFMXPopupMenu>(this);
    pmLock->addAction(
        new core::TKemoLIBFMXMenuItem(QStringLiteral("Pozostaw bez zmian"), pmLock.get()));
    auto* unlock =
        new core::TKemoLIBFMXMenuItem(QStringLiteral("Odblokuj przeliczanie pola"), pmLock.get());
    unlock->OnClick = [this](core::TKemoLIBFMXMenuItem*) {
      if (TFieldRectangle* field = Control())
        field->LockClick();
    };
    pmLock->addAction(unlock);
  }
  const QPoint corner = bLock->mapToGlobal(QPoint(0, bLock->height()));
  pmLock->Popup(corner.x(), corner.y());
}

// The info panel.

TInfoPanel::TInfoPanel(TFieldRectangle& control) : TCalloutPanel(control) {
  FCloseDelayAfterLeaveMs = kInfoCloseDelayMs;
  Panel = new QScrollArea(this);
  Panel->setFrameShape(QFrame::NoFrame);
  Panel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Arrange sets the error box's size itself; the scroll area must not stretch it.
  Panel->setWidgetResizable(false);
  Panel->setAttribute(Qt::WA_TranslucentBackground);
  Panel->viewport()->setAutoFillBackground(false);
  Panel->verticalScrollBar()->setFixedWidth(8);
  ErrorBox = new TFMErrorBox(this);
  ErrorBox->SetAutoHeight(true);
  // Stores the user's choice in the document's list of hidden errors, then lets the field refresh
  // its panel. Without a document nothing is stored, but the refresh still runs.
  ErrorBox->OnHideError = [this](QObject*, const QString& id, bool hide) {
    TFieldRectangle* field = Control();
    TFMDokument* document = field != nullptr ? field->Dokument() : nullptr;
    if (document != nullptr) {
      if (hide)
        document->AddHideError(id);
      else
        document->RemoveHideError(id);
    }
    if (field != nullptr)
      field->UpdateInfoPanel();
  };
  ErrorBox->OnChangeError = [this](QObject*) { Arrange(); };
  bCloseInfoPanel = GetResourceForm().CloneButton(QStringLiteral("bCloseInfoPanel"), this);
  bCloseInfoPanel->hide();
  // The flag outlasts this click: OpenFaded and ShowIfWanted both keep the panel hidden while it
  // is set.
  core::GuardedConnect(bCloseInfoPanel, &QToolButton::clicked, this, [this] {
    FUserClosed = true;
    ShowIfWanted();
  });
  SizeGrip = new core::TControlSizeGrip(this);
  SizeGrip->SetMinWidth(kGripMinimum);
  SizeGrip->SetMinHeight(kGripMinimum);
  SizeGrip->resize(10, 10);
  SizeGrip->hide();
  SetCallout(TCalloutPosition::Top);
}

void TInfoPanel::AddErr(const QString& AID, const QString& AText, TPelvor_ErrorRange AErrRange,
                        const QString& ATextEx) {
  ErrorBox->AddError(AID, AText, AErrRange, ATextEx, QString(), 0);
}

void TInfoPanel::AddInfo(const QString& AID, const QString& AText, const QString& ATextEx) {
  AddErr(AID, AText, TPelvor_ErrorRange::er_info, ATextEx);
}

// Null and repeated widgets are ignored. The list holds guarded pointers, so a widget destroyed
// later is skipped when the panel is placed.
void TInfoPanel::AddExcludeControl(QWidget* AExcludeControl) {
  if (AExcludeControl == nullptr || std::find(FExcludeControls.begin(), FExcludeControls.end(),
                                              AExcludeControl) != FExcludeControls.end())
    return;
  FExcludeControls.emplace_back(AExcludeControl);
}

void TInfoPanel::Clear() {
  ErrorBox->Clear();
}

// Rebuilds the entries: the field's own errors, then the hints, then the errors of its sub-fields.
// Links, notes and the read-only notice are left out. The panel is not measured here; Arrange does
// that.
void TInfoPanel::Fill(const std::vector<TFieldInfoEntry>& hints) {
  TFieldRectangle* control = Control();
  calc::IPelvor_DataField* field = control != nullptr ? control->DataField() : nullptr;
  if (field == nullptr)
    return;
  TFMDokument* document = control->Dokument();
  IGorv5DefinicjaFormularza* definition = document != nullptr ? document->DefFormularza() : nullptr;
  IGorv5DaneDokumentu* data = document != nullptr ? document->DaneDokumentu() : nullptr;
  Clear();
  if (document != nullptr)
    ErrorBox->SetHideErrors(document->HideErrors());
  FillErrorBoxForField(definition, data, *ErrorBox, field, false, false, false);
  for (const TFieldInfoEntry& hint : hints)
    AddInfo(hint.ID, hint.Text, hint.Extended);
  for (int32_t i = 0; i < field->SubFieldCount(); ++i)
    FillErrorBoxForField(definition, data, *ErrorBox, field->GetSubFields(i).get(), false, false,
                         false);
}

// Measures in two passes. First the box takes its natural width, from which the panel's width is
// chosen to fit the field and the visible area; then it is laid out again at that fixed width to
// learn its height.
void TInfoPanel::Arrange() {
  if (Control() == nullptr)
    return;
  // Keeps resizeEvent from placing the panel by a half-finished size; the placing follows once, at
  // the end.
  FArranging = true;
  const QRectF R = ControlRect();
  const QRectF A = AvailableArea();
  // Measured where it stays: taken out of the scroll box it would not go
  // back (setWidget ignores the widget it already holds) and would sit over
  // the call-out, leaving an empty band below.
  Panel->setWidget(ErrorBox);
  // Not opaque, so the bubble is painted under it too: at a fractional scene
  // position its edge pixels would otherwise let the page through.
  ErrorBox->setAutoFillBackground(false);
  ErrorBox->SetAutoWidth(true);
  ErrorBox->show();
  ErrorBox->Arrange();
  const qreal W = InfoPanelWidth(ErrorBox->width(), R, A, PanelScale().x(), TextInsetWidth());
  // A wanted width of 63.4 becomes 100, one of 240.6 becomes 241. With a close button 20 wide the
  // inset is 2 * 2 + 20 = 24, so the box then gets 217.
  const int width = std::max(kMinInfoWidth, qRound(W));
  ErrorBox->SetAutoWidth(false);
  ErrorBox->resize(width - TextInsetWidth(), ErrorBox->height());
  ErrorBox->Arrange();
  resize(width, qRound(ErrorBox->height() + kCalloutLength + 1));
  SetActive(ErrorBox->Count() > 0);
  FArranging = false;
  UpdatePositionByControl();
}

// Finds a place that keeps clear of the excluded widgets. Their rectangles are joined into one
// bounding rectangle, so the room between two of them is excluded as well.
void TInfoPanel::UpdatePositionByControl() {
  if (Control() == nullptr)
    return;
  QRectF exclude;
  for (const QPointer<QWidget>& widget : FExcludeControls)
    if (widget)
      exclude |= QRectF(widget->geometry());
  // The frame of sub-fields under this field's editor stays uncovered.
  const TFMRysownik* page = Control()->Rysownik();
  const TRamkaPodpol* frame = page != nullptr ? page->RamkaPodpol() : nullptr;
  if (frame != nullptr && frame->isVisible() && frame->FieldEditor() != nullptr &&
      frame->FieldEditor()->Fieldrectangle() == Control())
    exclude |= frame->sceneBoundingRect();
  const TInfoPlacement place =
      PlaceInfoPanel(ControlRect(), AvailableArea(), size(), PanelScale(), kCalloutWidth, exclude);
  FArranging = true;
  // Only shrinks: a place 80 high cuts a panel of 120 down to 80, and the text scrolls; a higher
  // place leaves the size alone. The flag stops the resize from calling this method again.
  if (qRound(place.Height) < height())
    resize(width(), qRound(place.Height));
  FArranging = false;
  SetCallout(place.Callout, place.CalloutOffset);
  // Comes after the resize and SetCallout, because the content rectangle depends on both.
  LayoutChildren();
  MoveTo(place.Position);
  ShowIfWanted();
}

// The width that LayoutChildren takes from the text: both side margins and the close button's
// column. The two must agree, or Arrange wraps the text for a wrong width.
int TInfoPanel::TextInsetWidth() const {
  return 2 * kTextSideMargin + bCloseInfoPanel->width();
}

void TInfoPanel::LayoutChildren() {
  const QRect content = ContentRect();
  SizeGrip->move(content.right() - SizeGrip->width(), content.bottom() - SizeGrip->height());
  const QRect inner = content.adjusted(kTextSideMargin, 0, -kTextSideMargin, 0);
  const QSize close = bCloseInfoPanel->size();
  // The text keeps clear of the close button's column on its side.
  QRect text = inner;
  // With the pointer on top the close button goes to the upper right corner, otherwise to the
  // lower left. QRect's right() is the last pixel inside, hence the + 1: in a content spanning 0
  // to 99, a button 20 wide starts at 80.
  if (Callout() == TCalloutPosition::Top) {
    bCloseInfoPanel->move(inner.right() + 1 - close.width(), inner.top());
    text.setRight(text.right() - close.width());
  } else {
    bCloseInfoPanel->move(inner.left(), inner.bottom() + 1 - close.height());
    text.setLeft(text.left() + close.width());
  }
  Panel->setGeometry(text);
  // Both lie above the scroll area, which could otherwise cover them and take their clicks.
  bCloseInfoPanel->raise();
  SizeGrip->raise();
}

// Reached with the flag clear when the size changes from outside, as by the size grip; the panel
// is then placed anew.
void TInfoPanel::resizeEvent(QResizeEvent* event) {
  TCalloutPanel::resizeEvent(event);
  if (!FArranging)
    UpdatePositionByControl();
}

void TInfoPanel::enterEvent(QEnterEvent* event) {
  TCalloutPanel::enterEvent(event);
  bCloseInfoPanel->show();
}

void TInfoPanel::leaveEvent(QEvent* event) {
  TCalloutPanel::leaveEvent(event);
  // Checked a moment later, when it is settled where the mouse went; the button stays if the mouse
  // is on it.
  core::GuardedSingleShot(1, bCloseInfoPanel, [close = bCloseInfoPanel] {
    if (!close->underMouse())
      close->hide();
  });
}

// A ghost comes without close button and grip; the button appears once the mouse enters.
void TInfoPanel::Open(bool ghost) {
  Arrange();
  bCloseInfoPanel->setVisible(!ghost);
  SizeGrip->setVisible(!ghost);
  OpenFaded(ghost);
}

// The seam.

namespace {

// What the field rectangle holds: the panel lives in the scene, which may
// go first.
template <class TPanel>
class TPanelHandle : public IFieldPanel {
 public:
  explicit TPanelHandle(TFieldRectangle& field) : FPanel(new TPanel(field)) {}
  // Frees the panel unless the scene has destroyed it already, in which case the guarded pointer
  // is null.
  ~TPanelHandle() override {
    if (FPanel)
      FPanel->Free();
  }
  // One handle answers for one panel; a copy would free the panel while the first still uses it.
  TPanelHandle(const TPanelHandle&) = delete;
  TPanelHandle& operator=(const TPanelHandle&) = delete;

  void Open(bool ghost) override {
    if (FPanel)
      FPanel->Open(ghost);
  }
  void Close() override {
    if (FPanel)
      FPanel->Close();
  }
  // A panel waiting for its close timer counts as closed although it can still be seen.
  bool IsOpen() override { return FPanel && FPanel->Shown() && !FPanel->ClosePending(); }
  void SetPanelScale(QPointF scale) override {
    if (FPanel)
      FPanel->SetPanelScale(scale);
  }
  void UpdatePositionByControl() override {
    if (FPanel)
      FPanel->UpdatePositionByControl();
  }
  void ShowHints(const std::vector<TFieldInfoEntry>& hints) override {
    // Resolved at compile time, so Fill is required of the info panel alone; the buttons panel
    // ignores hints.
    if constexpr (std::is_same_v<TPanel, TInfoPanel>)
      if (FPanel)
        FPanel->Fill(hints);
  }
  TPanel* Panel() const { return FPanel.data(); }

 private:
  QPointer<TPanel> FPanel;
};

}  // namespace

// Null when the field has no panel, when its handle is of another kind, or when the scene has
// already taken the panel down.
TInfoPanel* InfoPanelOf(TFieldRectangle& field) {
  auto* handle = dynamic_cast<TPanelHandle<TInfoPanel>*>(field.InfoPanel());
  return handle != nullptr ? handle->Panel() : nullptr;
}

TButtonsPanel* ButtonsPanelOf(TFieldRectangle& field) {
  auto* handle = dynamic_cast<TPanelHandle<TButtonsPanel>*>(field.ButtonsPanel());
  return handle != nullptr ? handle->Panel() : nullptr;
}

// Connects the field rectangles to these panels through factories and callbacks, so the view code
// need not know the panel classes.
void InstallFieldPanels() {
  TFieldPanelFactory factory;
  factory.InfoPanel = [](TFieldRectangle& field) -> std::unique_ptr<IFieldPanel> {
    return std::make_unique<TPanelHandle<TInfoPanel>>(field);
  };
  factory.ButtonsPanel = [](TFieldRectangle& field) -> std::unique_ptr<IFieldPanel> {
    return std::make_unique<TPanelHandle<TButtonsPanel>>(field);
  };
  SetFieldPanelFactory(std::move(factory));
  SetNotesWindow(ShowNotesWindow);
  // Matched by position: notes, calendar, help, list. The four share one signature, so the
  // compiler would not notice two of them swapped.
  SetFieldWindows({FieldNotesClick, FieldCalendarClick, FieldHelpClick, FieldListClick});
}

}  // namespace blankor::docview
