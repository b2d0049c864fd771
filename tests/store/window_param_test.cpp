/*
 * Checks how a window's placement is read from its section of the table, when it is written and
 * how its scale is rounded. A test either puts raw text on disk with Store() and reads it through
 * the object, or changes the object and looks at the table afterwards. Writing happens on Save()
 * or when the last reference goes, so the blocks and temporaries decide the order of events.
 */
#include "store/window_param.h"

#include <gtest/gtest.h>

#include "store_fixture.h"

namespace blankor::store {
namespace {

using namespace Qt::StringLiterals;
using test::StoreTest;

const QString kTable = u"UserProfile.dta"_s;

IntfPtr<TPelvor_WindowParam> WindowParam(IntfPtr<core::IIniDataBase> db,
                                         TPelvor_CustomParams::TOnDestroy onDestroy = {}) {
  return IntfPtr<TPelvor_WindowParam>(
      core::New<TPelvor_WindowParam>(u"Main"_s, std::move(db), std::move(onDestroy)));
}

TEST_F(StoreTest, AWindowPlacementReadsItsKeysAndMendsUnusableValues) {
  struct Case {
    QByteArray stored;
    TPoint position, size;
    TWindowState state;
    float scale;
  };
  // The first row is sound: 150 reads as 1.5 and 2 as maximized. In the others 40 gives 1.0 and
  // not 0.4, "abc" gives 0, and state 7 gives the normal state, as missing keys do.
  const Case cases[] = {
      {"Left=10\r\nTop=20\r\nWidth=800\r\nHeight=600\r\nState=2\r\nCtrlsScale=150\r\n",
       {10, 20},
       {800, 600},
       TWindowState::wsMaximized,
       1.5F},
      {"CtrlsScale=40\r\n", {}, {}, TWindowState::wsNormal, 1.0F},
      {"Left=abc\r\nState=7\r\nCtrlsScale=x\r\n", {}, {}, TWindowState::wsNormal, 1.0F},
      {"", {}, {}, TWindowState::wsNormal, 1.0F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.toStdString());
    // Each row replaces the table and is read through a newly opened database, so nothing carries
    // over from the row before.
    Store(kTable, "[Window_Main]\r\n" + c.stored);
    const IntfPtr<TPelvor_WindowParam> param = WindowParam(Open());
    EXPECT_EQ(param->GetPosition(), c.position);
    EXPECT_EQ(param->GetSize(), c.size);
    EXPECT_EQ(param->GetState(), c.state);
    EXPECT_EQ(param->GetControlsScale(), c.scale);
  }
}

TEST_F(StoreTest, AWindowPlacementOnlyReadWritesNothing) {
  const QByteArray stored = "[Window_Main]\r\nLeft = 5\r\nState=9\r\nCtrlsScale=40\r\n";
  Store(kTable, stored);
  // The temporary dies at the end of this statement, so any write on release would come before the
  // check below. State 9 reads as normal, hence setting normal changes nothing, and the odd
  // spacing and bad values must survive byte for byte.
  WindowParam(Open())->SetState(TWindowState::wsNormal);  // the value it already has
  EXPECT_EQ(Bytes(kTable), stored);
}

TEST_F(StoreTest, AChangedWindowPlacementIsWrittenWhenReleasedAndThenTellsItsOwner) {
  bool toldAfterSave = false;
  {
    const IntfPtr<TPelvor_WindowParam> param =
        WindowParam(Open(), [&](TPelvor_CustomParams* params) {
          // True only if the save is complete when the owner is told: no changes pending and the
          // new position already in the file.
          toldAfterSave = !params->Modified() && Bytes(kTable).contains("Left=-4");
        });
    param->SetPosition({-4, 7});
    param->SetSize({640, 480});
    param->SetState(TWindowState::wsMinimized);
    param->SetControlsScale(1.25F);
    EXPECT_TRUE(param->Modified());
  }
  EXPECT_TRUE(toldAfterSave);
  const QByteArray bytes = Bytes(kTable);
  for (const char* line :
       {"Left=-4", "Top=7", "Width=640", "Height=480", "State=1", "CtrlsScale=125"})
    EXPECT_TRUE(bytes.contains(line)) << line;
  const IntfPtr<TPelvor_WindowParam> again = WindowParam(Open());
  EXPECT_EQ(again->GetPosition(), TPoint(-4, 7));
  EXPECT_EQ(again->GetControlsScale(), 1.25F);
}

TEST_F(StoreTest, AScaleIsSavedInWholePercentHalvesToEven) {
  const IntfPtr<TPelvor_WindowParam> param = WindowParam(Open());
  // 1.125 and 0.625 are exact in binary, so they give true halves: 112.5 becomes 112 and 62.5
  // becomes 62, where rounding halves up would give 113 and 63.
  for (const auto& [scale, stored] : {std::pair{1.5F, 150}, {1.125F, 112}, {0.625F, 62}}) {
    param->SetControlsScale(scale);
    param->Save();
    EXPECT_EQ(Open()->ReadInteger(kTable, u"Window_Main"_s, u"CtrlsScale"_s, 0), stored) << scale;
  }
}

}  // namespace
}  // namespace blankor::store
