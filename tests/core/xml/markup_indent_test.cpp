#include "core/xml/markup_indent.h"

#include <gtest/gtest.h>

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;

struct IndentCase {
  QString text;
  bool expandEmpty;
  bool joinLines;
  QString expected;
};

TEST(MarkupIndent, IndentMarkupText) {
  const IndentCase cases[] = {
      {u"<r><a>x</a><b/></r>"_s, false, true, u"<r>\r\n  <a>x</a>\r\n  <b/>\r\n</r>\r\n"_s},
      {u"<a><b><c/></b></a>"_s, false, false, u"<a>\r\n  <b>\r\n    <c/>\r\n  </b>\r\n</a>\r\n"_s},
      // Blank text between the tags of laid-out input goes; the layout is redone.
      {u"<r>\n    <a/>\n</r>\n"_s, false, false, u"<r>\r\n  <a/>\r\n</r>\r\n"_s},
      {u"<?xml version=\"1.0\"?><r><!-- c --><a/></r>"_s, false, false,
       u"<?xml version=\"1.0\"?>\r\n<r>\r\n  <!-- c -->\r\n  <a/>\r\n</r>\r\n"_s},
      // Text before an element breaks the line but the element is not indented.
      {u"<r>hello<a/></r>"_s, false, false, u"<r>hello\r\n<a/>\r\n</r>\r\n"_s},
      // An expanded empty element counts as an opening tag.
      {u"<a><b x=\"1\"/></a>"_s, true, false, u"<a>\r\n  <b x=\"1\"></b></a>\r\n"_s},
      {u"<a>x\r\ny</a>"_s, false, false, u"<a>x\r\ny</a>\r\n"_s},
      {u"<a>x\r\ny</a>"_s, false, true, u"<a>x y</a>\r\n"_s},
      {u"<a>x > y</a>"_s, false, false, u"<a>x > y</a>\r\n"_s},
      {u"  plain\r\ntext \r\n"_s, false, false, u"plain\r\ntext"_s},
      {u" a < b "_s, false, false, u"a < b"_s},
      {QString(), false, true, QString()},
  };
  for (const IndentCase& c : cases)
    EXPECT_EQ(IndentMarkupText(c.text, c.expandEmpty, c.joinLines), c.expected)
        << c.text.toStdString();
}

TEST(MarkupIndent, TrailingTextFollowsTheDocument) {
  EXPECT_EQ(IndentMarkupText(u"<r><a/></r> tail"_s, false, true),
            u"<r>\r\n  <a/>\r\n</r>\r\n tail"_s);
  EXPECT_EQ(IndentMarkupText(u"<r/>x <y"_s, false, false), u"<r/>\r\nx <y"_s);
}

}  // namespace
}  // namespace blankor::core
