// The pages viewer without documents: zooming by the wheel, and the editor
// controller's answers when no page holds an editor.
#include "docview/view/pages_viewer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWheelEvent>

#include "docview/view/field_rectangle.h"

namespace blankor::docview {
namespace {

// The event goes to the viewport, where a scroll area receives its wheel events. sendEvent returns
// after the handling, so the caller can read the new scale at once. The event must be accepted
// even when the zoom is at its limit and doesn't change.
void Wheel(TFMPagesViewer& viewer, int delta, Qt::KeyboardModifiers modifiers) {
  QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton,
                    modifiers, Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewer.viewport(), &event);
  EXPECT_TRUE(event.isAccepted());
}

TEST(PagesViewer, CtrlWheelZoomsInTheWheelsDirectionWithinItsLimits) {
  TFMPagesViewer viewer;
  // A delta of 120 is one notch of the wheel, and 30 is a quarter of it, which must still zoom.
  // The rows with neither flag start at a limit or beyond it, and there the scale has to stay
  // exactly as it was set.
  struct Case {
    double zoom;
    int delta;
    bool grows;
    bool shrinks;
  } cases[] = {{1, 120, true, false},  {1, 30, true, false},   {1, -30, false, true},
               {1, -120, false, true}, {5, 120, false, false}, {0.01, -120, false, false}};
  for (const Case& c : cases) {
    viewer.SetPageScale({c.zoom, 1});
    Wheel(viewer, c.delta, Qt::ControlModifier);
    EXPECT_EQ(viewer.PageScale().x() > c.zoom, c.grows) << c.zoom << " " << c.delta;
    EXPECT_EQ(viewer.PageScale().x() < c.zoom, c.shrinks) << c.zoom << " " << c.delta;
  }
  viewer.SetPageScale({1, 1});
  Wheel(viewer, 120, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(viewer.PageScale().x(), 1.2) << "a notch zooms by a fifth";
  // The way back divides by 1.2. Taking a fifth off 1.2 would give 0.96, and the zoom would drift
  // with each pair of notches.
  Wheel(viewer, -120, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(viewer.PageScale().x(), 1.0);
}

TEST(PagesViewer, AnEmptyViewerHasNoEditorToStopOrStart) {
  TFMPagesViewer viewer;
  viewer.resize(300, 200);
  viewer.Realign();
  EXPECT_EQ(viewer.RysownikCount(), 0);
  EXPECT_EQ(viewer.GetRysownik(0), nullptr);
  EXPECT_EQ(viewer.DokumentByID(QStringLiteral("x")), nullptr);
  // Having nothing to stop counts as success, while a field that lies on no page of the viewer
  // can't be started.
  EXPECT_TRUE(viewer.StopEditor(false));
  TFieldRectangle stray;
  EXPECT_FALSE(viewer.StartEditor(&stray, true, false));
}

}  // namespace
}  // namespace blankor::docview
