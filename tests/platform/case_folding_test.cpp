#include "platform/case_folding.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace blankor::platform
