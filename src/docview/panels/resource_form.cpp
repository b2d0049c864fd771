/*
 * Builds popup menus, speed buttons and pictures by name from constant tables. CloneMenu and
 * CloneButton look a name up and create a new object for each call, so a caller can change its own
 * without touching another's. The icons are not stored but drawn by GlyphPixmap on request, in the
 * ink passed to it. An unknown name gives null or an empty pixmap. Menu entries carry a tag, by
 * which FindControl finds them again in a cloned menu.
 */
#include "docview/panels/resource_form.h"

#include <span>

#include <QPainter>
#include <QPainterPath>

namespace blankor::docview {
namespace {

struct TMenuItemDef {
  // A lone "-" makes a separator, and its tag is then ignored.
  const char16_t* text;
  // Becomes the action's "tag" property, the key FindControl searches by. 0 is not unique: in
  // kTextEditor every entry has it, so a search for 0 yields the first.
  int tag;
};

struct TMenuDef {
  const char16_t* name;
  std::span<const TMenuItemDef> items;
};

// The paired menus differ just in the wording of the entry with tag 2, so the same tag lookup
// serves both.
constexpr TMenuItemDef kHideError[] = {{u"Pozostaw bez zmian", 0}, {u"Ukryj tę wiadomość", 2}};
constexpr TMenuItemDef kHideError2[] = {{u"Pozostaw bez zmian", 0}, {u"Przywróć tę wiadomość", 2}};
constexpr TMenuItemDef kErrorMenu[] = {
    {u"Idź do pola", 4}, {u"Więcej >>", 3}, {u"-", 0}, {u"Ukryj tę wiadomość", 2}};
constexpr TMenuItemDef kErrorMenu2[] = {
    {u"Idź do pola", 4}, {u"Więcej >>", 3}, {u"-", 0}, {u"Przywróć tę wiadomość", 2}};
constexpr TMenuItemDef kCheckbox[] = {{u"Zaznacz", 0},
                                      {u"-", 0},
                                      {u"Edytuj notatkę", 0},
                                      {u"Blokada przeliczania", 0},
                                      {u"Otwórz funkcję specjalną", 0},
                                      {u"Pomoc merytoryczna", 0},
                                      {u"Zamknij edycję pola", 0}};
constexpr TMenuItemDef kTextEditor[] = {{u"Cofnij", 0},
                                        {u"Ponów", 0},
                                        {u"-", 0},
                                        {u"Wytnij", 0},
                                        {u"Kopiuj", 0},
                                        {u"Wklej", 0},
                                        {u"Usuń", 0},
                                        {u"Zaznacz wszystko", 0},
                                        {u"Użyj \"autopodpowiedzi\"", 0},
                                        {u"-", 0},
                                        {u"Wybierz zdefiniowaną wartość pola", 0},
                                        {u"Pobierz dane stałe", 0},
                                        {u"-", 0},
                                        {u"Otwórz sumator", 0},
                                        {u"Edytuj notatkę", 0},
                                        {u"Otwórz kalendarz", 0},
                                        {u"Blokada przeliczania pola", 0},
                                        {u"Otwórz funkcję specjalną", 0},
                                        {u"-", 0},
                                        {u"Pomoc merytoryczna", 0},
                                        {u"Zamknij edycję pola", 0}};

// Names are matched exactly, case included. An item array not listed here can't be cloned.
constexpr TMenuDef kMenus[] = {{u"pm_HideError", kHideError}, {u"pm_HideError2", kHideError2},
                               {u"pm_ErrorMenu", kErrorMenu}, {u"pm_ErrorMenu2", kErrorMenu2},
                               {u"pm_checkbox", kCheckbox},   {u"pm_TextEditor", kTextEditor}};

// A value added here needs a case in GlyphPixmap, or it gives a blank picture.
enum class TGlyph { Help, List, Notes, Adder, Lock, SpecFunction, Calendar, Close, Restore };

struct TButtonDef {
  const char16_t* name;
  TGlyph glyph;
  const char16_t* hint;
};

// The shortcuts in the hints are text alone; CloneButton binds no keys.
constexpr TButtonDef kButtons[] = {
    {u"bHelp", TGlyph::Help, u"Pomoc merytoryczna (F1)"},
    {u"bList", TGlyph::List, u"Wybierz zdefiniowaną wartość pola (F2)"},
    {u"bNotes", TGlyph::Notes, u"Edytuj notatkę (F4)"},
    {u"bAdder", TGlyph::Adder, u"Otwórz sumator (F3)"},
    {u"bLock", TGlyph::Lock, u"Blokada przeliczania pola"},
    {u"bSpecFunction", TGlyph::SpecFunction, u"Otwórz funkcję specjalną (F5)"},
    {u"bCalendar", TGlyph::Calendar, u"Otwórz kalendarz (Ctrl+D)"},
    {u"bClose1", TGlyph::Close, u"Ukryj tę wiadomość"},
    {u"bCloseInfoPanel", TGlyph::Close, u"Zamknij"}};

struct TPictureDef {
  const char16_t* name;
  TGlyph glyph;
  // Picture reads it with QColor::fromRgb, which ignores the alpha and gives an opaque colour.
  QRgb ink;
};

// The restore mark of a hidden entry, at rest and under the mouse.
constexpr TPictureDef kPictures[] = {{u"IOKDisabled", TGlyph::Restore, 0xFF303030},
                                     {u"iOKEnabled", TGlyph::Restore, 0xFF005AB4}};

// Side in logical units. The shapes in GlyphPixmap are laid out for 20, so a change here doesn't
// scale them.
constexpr int kGlyphSize = 20;

// Drawn at twice the size, so that the panels stay sharp at 200 %.
QPixmap GlyphPixmap(TGlyph glyph, QColor ink) {
  QPixmap pixmap(kGlyphSize * 2, kGlyphSize * 2);
  // Set before the painter starts, so the coordinates below run from 0 to 20 over 40 real pixels.
  pixmap.setDevicePixelRatio(2);
  // A new pixmap holds undefined pixels until it is filled.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  QFont font(QStringLiteral("Arial"));
  font.setBold(true);
  font.setPixelSize(14);
  p.setFont(font);
  const QRectF box(3, 3, 14, 14);
  switch (glyph) {
    case TGlyph::Help:
      p.drawEllipse(box);
      p.drawText(box, Qt::AlignCenter, QStringLiteral("?"));
      break;
    case TGlyph::List:
      for (int row = 0; row < 3; ++row)
        p.drawLine(QPointF(4, 6 + row * 4), QPointF(16, 6 + row * 4));
      break;
    case TGlyph::Notes:
      p.drawRect(QRectF(4, 3, 12, 14));
      p.drawLine(QPointF(6.5, 7), QPointF(13.5, 7));
      p.drawLine(QPointF(6.5, 10), QPointF(13.5, 10));
      p.drawLine(QPointF(6.5, 13), QPointF(11, 13));
      break;
    case TGlyph::Adder:
      p.drawText(box, Qt::AlignCenter, QStringLiteral("Σ"));
      break;
    case TGlyph::Lock:
      p.drawRect(QRectF(5, 9, 10, 8));
      // Angles are in sixteenths of a degree, counter-clockwise from three o'clock: this is the
      // upper half, ending at y 8.5, just above the body's top at 9.
      p.drawArc(QRectF(7, 4, 6, 9), 0, 180 * 16);
      break;
    case TGlyph::SpecFunction:
      p.drawText(box, Qt::AlignCenter, QStringLiteral("f"));
      break;
    case TGlyph::Calendar:
      p.drawRect(QRectF(3.5, 5, 13, 12));
      p.drawLine(QPointF(3.5, 8.5), QPointF(16.5, 8.5));
      p.drawLine(QPointF(7, 3), QPointF(7, 6));
      p.drawLine(QPointF(13, 3), QPointF(13, 6));
      // The pen's round cap turns each point into a dot.
      p.drawPoint(QPointF(7, 12));
      p.drawPoint(QPointF(10, 12));
      p.drawPoint(QPointF(13, 12));
      break;
    case TGlyph::Close:
      p.drawLine(QPointF(6, 6), QPointF(14, 14));
      p.drawLine(QPointF(14, 6), QPointF(6, 14));
      break;
    case TGlyph::Restore: {
      // Runs from twelve o'clock counter-clockwise to three, leaving the upper right quarter open;
      // the arrow head below points into that gap.
      p.drawArc(QRectF(5, 5, 10, 10), 90 * 16, 270 * 16);
      QPainterPath head;
      head.moveTo(10, 2.5);
      head.lineTo(13, 5);
      head.lineTo(10, 7.5);
      p.drawPath(head);
      break;
    }
  }
  return pixmap;
}

}  // namespace

std::unique_ptr<core::TKemoLIBFMXPopupMenu> TResourceForm::CloneMenu(const QString& name,
                                                                     QWidget* owner) const {
  for (const TMenuDef& def : kMenus) {
    if (name != QStringView(def.name))
      continue;
    auto menu = std::make_unique<core::TKemoLIBFMXPopupMenu>(owner);
    menu->setObjectName(name);
    for (const TMenuItemDef& item : def.items) {
      const QString text = QString::fromUtf16(item.text);
      if (text == u"-") {
        menu->addSeparator();
        continue;
      }
      auto* action = new core::TKemoLIBFMXMenuItem(text, menu.get());
      action->setProperty("tag", item.tag);
      menu->addAction(action);
    }
    return menu;
  }
  return nullptr;
}

core::TFMXSpeedButton* TResourceForm::CloneButton(const QString& name, QWidget* parent) const {
  for (const TButtonDef& def : kButtons) {
    if (name != QStringView(def.name))
      continue;
    auto* button = new core::TFMXSpeedButton(parent);
    button->setObjectName(name);
    button->setToolTip(QString::fromUtf16(def.hint));
    // A click leaves the keyboard focus where it is, for instance in a field being edited.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(kGlyphSize + 4, kGlyphSize + 4);
    // The same two inks as in kPictures; change them together, or buttons and pictures no longer
    // match.
    button->SetBitmap(GlyphPixmap(def.glyph, QColor(0x30, 0x30, 0x30)));
    button->SetBitmapMouseEnter(GlyphPixmap(def.glyph, QColor(0x00, 0x5A, 0xB4)));
    return button;
  }
  return nullptr;
}

QPixmap TResourceForm::Picture(const QString& name) const {
  for (const TPictureDef& def : kPictures)
    if (name == QStringView(def.name))
      return GlyphPixmap(def.glyph, QColor::fromRgb(def.ink));
  return {};
}

core::TKemoLIBFMXMenuItem* TResourceForm::FindControl(core::TKemoLIBFMXPopupMenu* menu, int tag) {
  if (menu == nullptr)
    return nullptr;
  // The cast passes over actions that are no TKemoLIBFMXMenuItem. toInt gives 0 for an item
  // without a tag property, so such an item would match 0.
  for (QAction* action : menu->actions())
    if (auto* item = dynamic_cast<core::TKemoLIBFMXMenuItem*>(action);
        item != nullptr && item->property("tag").toInt() == tag)
      return item;
  return nullptr;
}

const TResourceForm& GetResourceForm() {
  // Built on the first call and shared from then on; the language makes this initialization
  // thread-safe.
  static const TResourceForm form;
  return form;
}

}  // namespace blankor::docview
