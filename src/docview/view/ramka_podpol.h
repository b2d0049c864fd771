// The floating frame under the editor of a field that has sub-fields: a
// faded background and a small page drawing of its own, built from the
// field's sub-field drawing, on which the sub-fields are edited one by one
// like fields of the page. The page creates it once, shows it for each
// edited field with sub-fields and empties it when the editor stops.
#pragma once

#include <memory>
#include <vector>

#include <QGraphicsObject>
#include <QPropertyAnimation>
#include <QTimer>

#include <blankor/intf_ptr.h>

#include "docview/model/field_definitions.h"
#include "docview/view/rysownik.h"

namespace blankor::docview {

class IMainFieldEditor;

// A layout that belongs to a page drawing and may stand out of it; the page
// grows over the visible ones (UpdateSizeWithPodrysownicy).
class TPodrysownik : public QGraphicsObject {
 public:
  explicit TPodrysownik(TFMRysownik& AOwner);
  ~TPodrysownik() override;

  QRectF boundingRect() const override { return {0, 0, FWidth, FHeight}; }
  void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
  void SetSize(qreal width, qreal height);

  TFMRysownik& Owner() const { return FOwner; }
  virtual void Clear() {}
  virtual TFMRysownik* MainRysownik() const { return nullptr; }
  // In the owner page's units.
  QRectF ParentedRectwithPodrysownicy() const;

 private:
  TFMRysownik& FOwner;
  qreal FWidth = 0;
  qreal FHeight = 0;
};

class TRamkaPodpol;

// The page drawing inside the frame: its fields always show, its texts are
// always fitted precisely, and its editor opens with the main field's
// editor saved and hidden behind the frame.
class TFMRysownikForRamkaPodpol : public TFMRysownik {
 public:
  TFMRysownikForRamkaPodpol(TRamkaPodpol& ARamka, QGraphicsItem* parent);

  void SetFieldRectVisible(bool Value) override;
  void SetPreciseFitText(bool Value) override;
  void FieldRectangleClick(TFieldRectangle* AFieldRectangle) override;
  bool StartEditor(IFieldRectangle* AFieldRectangle, bool StartByMouse,
                   bool OpenContextMenu) override;

  // The definitions of the sub-fields live as long as their drawing: a
  // rebuild of the frame removes them from the form definition while a
  // replaced drawing waits to be freed.
  void KeepDefinitions(std::vector<IntfPtr<TGorv5DefinicjaPolaDanych>> definitions) {
    FDefinitions = std::move(definitions);
  }

 private:
  TRamkaPodpol& FRamka;
  std::vector<IntfPtr<TGorv5DefinicjaPolaDanych>> FDefinitions;
};

class TRamkaPodpol : public TPodrysownik {
 public:
  // The margins around the inner drawing, on every side.
  static constexpr qreal kMargin = 10;
  // The frame starts this far below the editor.
  static constexpr qreal kGapBelowEditor = 5;

  explicit TRamkaPodpol(TFMRysownik& AOwner);
  ~TRamkaPodpol() override;

  IMainFieldEditor* FieldEditor() const { return FFieldEditor; }
  // Replaces the drawing for another editor (rebuilt), or empties the frame.
  void SetFieldEditor(IMainFieldEditor* Value);
  void Clear() override { SetFieldEditor(nullptr); }
  TFMRysownik* MainRysownik() const override { return FRysownik.get(); }
  // The background is still fading in.
  bool Fading() const { return fb && fb->state() == QAbstractAnimation::Running; }
  // The editor tells the frame it is being freed.
  void FreeNotification(IMainFieldEditor* AEditor);
  // Replaced drawings waiting to be freed.
  size_t PendingDrawings() const { return FRysownikiDoUsuniecia.size(); }
  QGraphicsObject* Background() const { return rc.get(); }

 protected:
  QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

 private:
  void Build();
  void DropDrawing();
  void FreeDrawings();

  std::unique_ptr<QGraphicsObject> rc;
  std::unique_ptr<QPropertyAnimation> fb;
  IMainFieldEditor* FFieldEditor = nullptr;
  std::unique_ptr<TFMRysownikForRamkaPodpol> FRysownik;
  std::vector<std::unique_ptr<TFMRysownikForRamkaPodpol>> FRysownikiDoUsuniecia;
  std::unique_ptr<QTimer> FTimer1;
};

}  // namespace blankor::docview
