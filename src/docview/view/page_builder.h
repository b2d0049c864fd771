// Builds a page's shapes, field overlays and nested drawings from its
// drawing definition: consecutive compatible lines and rectangles are
// merged into one shape each, repetitions and drawings are expanded, and
// the field overlays are linked to the texts that show their fields.
#pragma once

#include <map>
#include <vector>

#include <QPointF>
#include <QRectF>

#include <blankor/intf_ptr.h>

namespace blankor::docview {

class TFMRysownik;
class TGorv5ElementFormularza;
class TGorv5ElementGraficzny;
class TLines;
class TMainShape;
class TRectangles;

class TPageBuilder {
 public:
  explicit TPageBuilder(TFMRysownik& page) : FPage(page) {}

  // One build pass of the page: Algorithms of the two passes.
  void Run();

 private:
  void BuildShapesFromDrawing(TGorv5ElementFormularza* E, int32_t dx, int32_t dy);
  void BuildFieldRectangle(TGorv5ElementFormularza* E, int32_t dx, int32_t dy);
  void BuildPolyLine(TGorv5ElementGraficzny& E, int32_t dx, int32_t dy);
  void BuildRectangle(TGorv5ElementGraficzny& E, QRectF rect);
  void BuildDraw(TGorv5ElementFormularza* E, int32_t dx, int32_t dy);
  void CloseLines();
  void CloseRectangles();
  void CloseBatches() {
    CloseLines();
    CloseRectangles();
  }
  // Parent, visibility, the paint list and the ID index.
  void Register(TMainShape* shape, bool front = false);
  void Grow(const QRectF& rect);
  void LinkFieldRectangles();
  void MoveToMargins(bool background);

  TFMRysownik& FPage;
  IntfPtr<TLines> FLines;
  IntfPtr<TRectangles> FRectangles;
  // Element ID to positions in the page's element list.
  std::multimap<int32_t, size_t> FIndex;
  qreal FRight = 0;
  qreal FBottom = 0;
  size_t FFillRectCount = 0;
};

}  // namespace blankor::docview
