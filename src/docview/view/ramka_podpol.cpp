/*
 * Builds and tears down the floating frame that holds a field's sub-fields, in step with the
 * editor it hangs under. SetFieldEditor drives it: the old editor is detached, the old drawing set
 * aside, and Build then asks the field's source element for a sub-field drawing, wraps the frame
 * around it and places it below the editor. The inner page edits much like an ordinary page, but
 * leaves the main field's editor open and hidden. Replaced drawings are freed later by a timer,
 * because one of them may still be handling the event that replaced it.
 */
#include "docview/view/ramka_podpol.h"

#include <algorithm>
#include <cassert>

#include <QFont>
#include <QGraphicsSceneMouseEvent>
#include <QLinearGradient>
#include <QPainter>

#include "core/app/guarded_connect.h"
#include "docview/model/field_definitions.h"
#include "docview/model/shapes.h"
#include "docview/view/field_rectangle.h"
#include "docview/view/field_state.h"
#include "docview/view/temp_canvas.h"

namespace blankor::docview {
namespace {

constexpr int kFadeInMs = 300;
// Just short of opaque, so what lies under the frame stays faintly visible.
constexpr qreal kFadedInOpacity = 0.95;
// Replaced drawings are freed this long after, once the event that replaced
// them is surely over.
constexpr int kFreeDrawingsMs = 1000;

// The field-state palette's first colour brightened: every component OR $82.
constexpr TAlphaColor kBackgroundEndColor = kSelectedInputColor | 0x00828282;

// The frame's background: a gradient from white, outlined, that takes the
// mouse so that nothing of the page under the frame is hovered or clicked.
class TRamkaBackground : public QGraphicsObject {
 public:
  explicit TRamkaBackground(QGraphicsItem* parent) : QGraphicsObject(parent) {
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::AllButtons);
  }

  // Follows the frame's own rectangle, so Build sizes the frame and the background needs no size
  // of its own.
  QRectF boundingRect() const override {
    return parentItem() != nullptr ? parentItem()->boundingRect() : QRectF();
  }

  void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
    const QRectF box = boundingRect();
    QLinearGradient gradient(box.topLeft(), box.bottomLeft());
    gradient.setColorAt(0, ToQColor(0xFFFFFFFF));
    gradient.setColorAt(1, ToQColor(kBackgroundEndColor));
    painter->setBrush(gradient);
    painter->setPen(QPen(Qt::black, 0));
    painter->drawRect(box);
  }

 protected:
  // The default handler ignores a press on an item that is neither movable nor selectable, which
  // would pass it on to the page below.
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override { event->accept(); }
};

// The definitions that the sub-field drawing's field overlays stand for.
std::vector<IntfPtr<TGorv5DefinicjaPolaDanych>> DefinitionsOf(
    TGorv5ElementGraficznyZlozony& drawing) {
  // Counted references, so the definitions outlive the drawing they were read from. Other
  // elements, and overlays without a definition, are left out.
  std::vector<IntfPtr<TGorv5DefinicjaPolaDanych>> definitions;
  for (int32_t i = 0; i < drawing.ElementyCount(); ++i)
    if (auto* field = dynamic_cast<TGorv5FieldRectangle*>(drawing.GetElementy(i)))
      if (TGorv5DefinicjaPolaDanych* definition = field->GetDefinicjaPolaDanych())
        definitions.emplace_back(definition);
  return definitions;
}

}  // namespace

// --- TPodrysownik ---

TPodrysownik::TPodrysownik(TFMRysownik& AOwner) : QGraphicsObject(&AOwner), FOwner(AOwner) {
  // The owner finds its layouts through this list, and the destructor takes the entry out again,
  // so the owner must outlive the layout.
  FOwner.FPodrysownicy.push_back(this);
}

TPodrysownik::~TPodrysownik() {
  std::vector<TPodrysownik*>& list = FOwner.FPodrysownicy;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void TPodrysownik::SetSize(qreal width, qreal height) {
  if (width == FWidth && height == FHeight)
    return;
  // Must come before the new numbers are stored, because boundingRect reads them and the scene
  // still needs the old area.
  prepareGeometryChange();
  FWidth = width;
  FHeight = height;
}

QRectF TPodrysownik::ParentedRectwithPodrysownicy() const {
  return mapRectToParent(boundingRect());
}

// --- TFMRysownikForRamkaPodpol ---

TFMRysownikForRamkaPodpol::TFMRysownikForRamkaPodpol(TRamkaPodpol& ARamka, QGraphicsItem* parent)
    : TFMRysownik(parent), FRamka(ARamka) {}

// The value is ignored: the owner page passes its own setting down to its sub-drawings, and false
// must not hide the sub-fields.
void TFMRysownikForRamkaPodpol::SetFieldRectVisible(bool) {
  TFMRysownik::SetFieldRectVisible(true);
}

// Ignores the value for the same reason: an owner that switches to fast fitting passes false here
// too.
void TFMRysownikForRamkaPodpol::SetPreciseFitText(bool) {
  TFMRysownik::SetPreciseFitText(true);
}

void TFMRysownikForRamkaPodpol::FieldRectangleClick(TFieldRectangle* AFieldRectangle) {
  if (StopEditor(false))
    StartEditor(AFieldRectangle, true, false);
}

bool TFMRysownikForRamkaPodpol::StartEditor(IFieldRectangle* AFieldRectangle, bool StartByMouse,
                                            bool OpenContextMenu) {
  // The main field's editor stays open behind the frame, its value stored
  // and itself inactive, so that it stores nothing over the sub-fields.
  IMainFieldEditor* main = FRamka.FieldEditor();
  if (main == nullptr || !main->HideMode()) {
    FRamka.Owner().SaveEditor();
    FRamka.Owner().SetHideMode(true);
  }
  // Stops only this page's own editor. The base class stops the top controller's instead, which
  // would close the main field's editor and empty this very frame.
  if (!StopEditor(false))
    return false;
  FreeRamkaPodpolStep();
  return OpenFieldEditor(AsFieldRectangle(AFieldRectangle), StartByMouse, OpenContextMenu);
}

// --- TRamkaPodpol ---

TRamkaPodpol::TRamkaPodpol(TFMRysownik& AOwner) : TPodrysownik(AOwner) {
  // Over the fields and editors of the page.
  setZValue(1);
  rc = std::make_unique<TRamkaBackground>(this);
  rc->setOpacity(0);
  fb = std::make_unique<QPropertyAnimation>(rc.get(), "opacity");
  fb->setStartValue(0.0);
  fb->setEndValue(kFadedInOpacity);
  fb->setDuration(kFadeInMs);
  fb->setEasingCurve(QEasingCurve::Linear);
}

TRamkaPodpol::~TRamkaPodpol() {
  // The editor holds a pointer back to the frame and must lose it first. The animation then goes
  // before the background whose opacity it drives.
  if (FFieldEditor != nullptr)
    FFieldEditor->SetRamkaPodpol(nullptr);
  fb.reset();
  FTimer1.reset();
}

QVariant TRamkaPodpol::itemChange(GraphicsItemChange change, const QVariant& value) {
  // Each change from hidden to visible restarts the fade. The pointer is tested because the
  // animation is gone once the destructor has reset it.
  if (change == ItemVisibleHasChanged && value.toBool() && fb) {
    fb->stop();
    fb->start();
  }
  return TPodrysownik::itemChange(change, value);
}

// The same editor again changes nothing, so showing the frame twice does not rebuild it. Null
// detaches the editor and leaves the frame without a drawing.
void TRamkaPodpol::SetFieldEditor(IMainFieldEditor* Value) {
  if (Value == FFieldEditor)
    return;
  if (FFieldEditor != nullptr)
    FFieldEditor->SetRamkaPodpol(nullptr);
  DropDrawing();
  FFieldEditor = Value;
  if (FFieldEditor == nullptr)
    return;
  FFieldEditor->SetRamkaPodpol(this);
  Build();
}

void TRamkaPodpol::FreeNotification(IMainFieldEditor* AEditor) {
  if (AEditor == FFieldEditor)
    FFieldEditor = nullptr;
}

void TRamkaPodpol::DropDrawing() {
  if (!FRysownik)
    return;
  // The drawing may still be handling the event that replaced it.
  FRysownik->setVisible(false);
  // The move leaves FRysownik null, so MainRysownik reports no drawing from here on and Build
  // makes a new one.
  FRysownikiDoUsuniecia.push_back(std::move(FRysownik));
  if (!FTimer1) {
    FTimer1 = std::make_unique<QTimer>();
    FTimer1->setSingleShot(true);
    FTimer1->setInterval(kFreeDrawingsMs);
    core::GuardedConnect(FTimer1.get(), &QTimer::timeout, this, [this] { FreeDrawings(); });
  }
  // Starting again restarts the wait for all the drawings: with drops at 0 and 600 ms, both are
  // freed at 1600 ms.
  FTimer1->start();
}

void TRamkaPodpol::FreeDrawings() {
  FTimer1->stop();
  FRysownikiDoUsuniecia.clear();
}

void TRamkaPodpol::Build() {
  TFieldRectangle* rectangle = AsFieldRectangle(FFieldEditor->Fieldrectangle());
  TFMRysownik* main = rectangle != nullptr ? rectangle->Rysownik() : nullptr;
  if (main == nullptr)
    return;
  if (!FRysownik) {
    FRysownik = std::make_unique<TFMRysownikForRamkaPodpol>(*this, this);
    FRysownik->SetFontForEditor(main->FontForEditor());
    FRysownik->setPos(kMargin, kMargin);
    FRysownik->SetDokument(main->Dokument());
    // Edits of sub-fields are reported as edits of the main page, with that page as the sender.
    FRysownik->OnChangeEditorValue = [main](TFMRysownik*) {
      if (main->OnChangeEditorValue)
        main->OnChangeEditorValue(main);
    };
    FRysownik->OnEditorMenuUpdate = [main](TFMRysownik*) {
      if (main->OnEditorMenuUpdate)
        main->OnEditorMenuUpdate(main);
    };
    FRysownik->SuggestionWords = main->SuggestionWords;
  }
  IntfPtr<TGorv5ElementGraficznyZlozony> drawing;
  if (TGorv5FieldRectangle* source = rectangle->SourceElement()) {
    QFont canvasFont;
    const IntfPtr<TTempCanvas> canvas(core::New<TTempCanvas>(&canvasFont));
    drawing = source->GetDefinicjaRamkiPodpol(rectangle->DataField(), *canvas);
  }
  TFMRysownikForRamkaPodpol& page = *FRysownik;
  page.SetFieldRectCreating(main->FieldRectCreating());
  page.SetEditing(main->Editing());
  page.SetEditingReadOnly(main->EditingReadOnly());
  page.SetDokument(main->Dokument());
  if (drawing)
    page.KeepDefinitions(DefinitionsOf(*drawing));
  page.SetDefinicjaRysunku(drawing.get());
  page.SetFieldRectVisible(true);
  page.SetPreciseFitText(true);
  page.setOpacity(1);
  page.SetActiveLayers(&main->ActiveLayers());
  page.TworzRysunek();
  // The size equals the original size, so the inner page is drawn at scale 1. It can be read only
  // after the build above.
  page.SetSize(page.OriginalWidth(), page.OriginalHeight());

  // A drawing of 200 by 100 gives a frame of 220 by 120.
  SetSize(page.OriginalWidth() + 2 * kMargin, page.OriginalHeight() + 2 * kMargin);
  const QRectF editor(rectangle->pos(), rectangle->boundingRect().size());
  const qreal width = boundingRect().width();
  // Lines the drawing up with the editor, but keeps the frame within the page. On a page 600 wide,
  // a frame of 220 under an editor at 450 gets min(440, 380) = 380. A frame wider than the page
  // starts at 0.
  const qreal x =
      std::max<qreal>(0, std::min(editor.left() - kMargin, main->OriginalWidth() - width));
  setPos(x, editor.bottom() + kGapBelowEditor);
}

}  // namespace blankor::docview
