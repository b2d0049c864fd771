// The viewer window's caption: its contexts, at most two named, and the
// logged user in front.
#include <gtest/gtest.h>

#include "viewer_fixture.h"

namespace blankor::shell::testing_support {
namespace {

class WindowCaption : public ViewerTest {};

TEST_F(WindowCaption, ContextsAreNamedUpToTwoAndTheRestCounted) {
  struct Case {
    QString area;
    QString part;
  };
  // Only the first two contexts can be named. With "7,8,9" the first keeps its name and the
  // remaining two become "2 inne", while "*" gets one fixed text instead of a list.
  const Case cases[] = {
      {u"7"_s, u"Kontekst ID:7"_s},
      {u"*"_s, u"*** różne konteksty ***"_s},
      {u"7,8"_s, u"Kontekst ID:7 i Kontekst ID:8"_s},
      {u"7,8,9"_s, u"Kontekst ID:7 i 2 inne"_s},
  };
  TDocumentsForm* form = NewForm();
  // The caption taken here, before an area is set, is the suffix each case below expects after " -
  // ".
  form->UpdateWindowCaption();
  const QString title = form->windowTitle();
  for (const Case& c : cases) {
    form->SetCurrentDataArea(c.area);
    EXPECT_EQ(form->windowTitle(), c.part + u" - "_s + title) << c.area.toStdString();
  }
  // An empty area must drop both the context part and its " - " separator.
  form->SetCurrentDataArea(QString());
  EXPECT_EQ(form->windowTitle(), title);
}

TEST_F(WindowCaption, TheLoginGoesInFront) {
  TDocumentsForm* form = NewForm();
  form->UpdateWindowCaption();
  // Read before the login is set, so the expected captions can add the prefix themselves.
  const QString title = form->windowTitle();
  TManagerLogowania& logins = GlobalRec()->GetManagerLogowania();
  logins.SetLogin(u"anna"_s);
  form->SetCurrentDataArea(QString());
  EXPECT_EQ(form->windowTitle(), u"(login: anna) "_s + title);
  form->SetCurrentDataArea(u"7"_s);
  EXPECT_EQ(form->windowTitle(), u"(login: anna) Kontekst ID:7 - "_s + title);
}

}  // namespace
}  // namespace blankor::shell::testing_support
