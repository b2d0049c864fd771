#include "platform/case_folding.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace blankor::platform {
namespace {

using namespace Qt::StringLiterals;

TEST(CaseFolding, FoldsAsQt) {
  for (const QString& text : {u""_s, u"doc12"_s, u"DOC12"_s, u"Doc_@[Z]`{"_s, u"ŁÓDŹ doc"_s,
                              u"\u212Aelvin"_s, u"STRASSE \u00DF"_s, u"\U0001D400x"_s}) {
    const QString shared = text;  // folding a copy leaves the original alone
    EXPECT_EQ(CaseFolded(shared), text.toCaseFolded()) << text.toStdString();
    EXPECT_EQ(shared, text);
  }
}

// Names are the same exactly when their folded texts are, and the same ones
// hash alike: ASCII against a sign that folds to an ASCII letter, final and
// other sigma, letters outside the basic plane, other lengths.
TEST(CaseFolding, NamesMatchAsTheirFoldedTexts) {
  const QStringList names = {
      u"doc12"_s,       u"DOC12"_s,      u"Doc13"_s,  u"doc1"_s,   u"kelvin"_s,
      u"\u212Aelvin"_s, u"\u03C3"_s,     u"\u03C2"_s, u"\u03A3"_s, u"\U0001D400"_s,
      u"\U00010400"_s,  u"\U00010428"_s, u"\u00DF"_s, u"ss"_s,     u""_s};
  for (const QString& a : names)
    for (const QString& b : names) {
      const bool same = a.toCaseFolded() == b.toCaseFolded();
      const std::string pair = (a + u'|' + b).toStdString();
      EXPECT_EQ(TNoCaseName(a) == TNoCaseName(b), same) << pair;
      if (same) {
        EXPECT_EQ(qHash(TNoCaseName(a), 0), qHash(TNoCaseName(b), 0)) << pair;
      }
    }
}

}  // namespace
}  // namespace blankor::platform
