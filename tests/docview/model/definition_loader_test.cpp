// The loader over the vocabulary: attributes in document order and shared,
// names long and short, the after-load linking, and texts that are partly
// wrong.
#include <gtest/gtest.h>

#include "core/xml/simple_xml.h"
#include "docview/definition_loading.h"
#include "docview/model/labels.h"
#include "docview/model/shapes.h"

namespace blankor::docview {
namespace {

using namespace Qt::StringLiterals;
using testing_support::Definition;
using testing_support::ElementAs;
using testing_support::Load;

// Wraps the body in page 1, which is given a size because a page without one is reported as an
// error. The page uses ID 1, so elements in the body are numbered from 2.
QString Page(const QString& body) {
  return Definition(u"<GRAPHICS><PAGEDEF ID=\"1\"><RC><R>0,0,100,100</R></RC>"_s + body +
                    u"</PAGEDEF></GRAPHICS>"_s);
}

TEST(DefinitionLoader, EqualAttributesAreSharedAndTakenInDocumentOrder) {
  const auto definition = Load(Page(
      u"<PL ID=\"2\"><XY>0,0,1,1</XY></PL>"
      "<PEN><W>5</W><C>1</C><S>DASH</S></PEN><PL ID=\"3\"><XY>0,0,1,1</XY></PL>"
      "<LY><CP>a</CP><S>A</S></LY><PL ID=\"4\"><XY>0,0,1,1</XY></PL>"
      "<PEN><W>5</W><C>1</C><S>DASH</S></PEN><LAYER><CAPTION>a</CAPTION><SYMBOL>A</SYMBOL></LAYER>"
      "<POLYLINE ID=\"5\"><XY>0,0,1,1</XY></POLYLINE>"_s));
  ASSERT_TRUE(definition);
  auto* before = ElementAs<TGorv5PolyLine>(*definition, 2);
  auto* first = ElementAs<TGorv5PolyLine>(*definition, 3);
  auto* second = ElementAs<TGorv5PolyLine>(*definition, 4);
  auto* third = ElementAs<TGorv5PolyLine>(*definition, 5);
  ASSERT_TRUE(before && first && second && third);
  EXPECT_EQ(before->GetPen()->GetWidth(), 0);
  EXPECT_EQ(before->GetLayer()->GetSymbol(), u""_s);
  // Pointers are compared, not values: the second, equal pen must lead to the very same object as
  // the first.
  EXPECT_EQ(first->GetPen(), third->GetPen());
  EXPECT_EQ(first->GetPen()->GetWidth(), 5);
  EXPECT_EQ(second->GetLayer(), third->GetLayer());
  EXPECT_NE(before->GetLayer(), second->GetLayer());
  const IGorv5DefinicjaRysunkuFormularza* drawing = definition->GetDefinicjaRysunkuFormularza();
  ASSERT_EQ(drawing->LayerCount(), 1);
  EXPECT_EQ(drawing->LayerBySymbol(u"A"_s), second->GetLayer());
  EXPECT_EQ(drawing->LayerBySymbol(u"a"_s), nullptr);
}

// Elements given the same attributes share them, yet each changes or makes
// its own alone.
TEST(DefinitionLoader, ElementsOfTheSameAttributesChangeThemEachAlone) {
  const auto definition =
      Load(Page(u"<PEN><W>5</W><C>1</C></PEN><PL ID=\"2\"><XY>0,0,1,1</XY></PL>"
                "<PL ID=\"3\"><XY>0,0,1,1</XY></PL>"_s));
  ASSERT_TRUE(definition);
  auto* first = ElementAs<TGorv5PolyLine>(*definition, 2);
  auto* second = ElementAs<TGorv5PolyLine>(*definition, 3);
  ASSERT_TRUE(first && second);
  TGorv5Pen* loaded = first->GetPen();
  EXPECT_EQ(second->GetPen(), loaded);
  EXPECT_NE(first->GetFont(), second->GetFont()) << "an empty font of its own each";
  // The empty font is made on first request and kept, so asking again returns the same object.
  EXPECT_EQ(first->GetFont(), first->GetFont());
  IntfPtr<TGorv5Pen> other(core::New<TGorv5Pen>());
  // Setting a pen replaces the element's own link and leaves the shared object as it was, which is
  // why the second line still has the loaded pen.
  first->SetPen(other.get());
  EXPECT_EQ(first->GetPen(), other.get());
  EXPECT_EQ(second->GetPen(), loaded);
  IntfPtr<TGorv5Brush> brush(core::New<TGorv5Brush>());
  second->SetBrush(brush.get());
  EXPECT_NE(first->GetBrush(), brush.get());
  IntfPtr<TGorv5PolyLine> copy(core::New<TGorv5PolyLine>());
  // Assign takes over the source's links, so the copy shares its brush and font. Giving the copy
  // another pen afterwards must not reach back to the source.
  copy->Assign(second);
  EXPECT_EQ(copy->GetBrush(), brush.get());
  copy->SetPen(other.get());
  EXPECT_EQ(second->GetPen(), loaded) << "the copy's pen is its own";
  EXPECT_EQ(copy->GetFont(), second->GetFont());
}

TEST(DefinitionLoader, HeaderByAttributeOrChildInAnyLetterCaseOfAnAttributeName) {
  struct Case {
    QString text;
    QString symbol;
  };
  // The symbol comes from a short attribute, a long child and a lower-case child in turn. Each
  // text also carries a caption child, since an element without any child gives no definition.
  const Case cases[] = {
      {u"<FDEF S=\"A\"><C>x</C></FDEF>"_s, u"A"_s},
      {u"<FORMULDEFINITION><SYMBOL>B</SYMBOL><C>x</C></FORMULDEFINITION>"_s, u"B"_s},
      {u"<FORMULDEFINITION><symbol>C</symbol><C>x</C></FORMULDEFINITION>"_s, u"C"_s},
  };
  for (const Case& c : cases) {
    const auto definition = Load(c.text);
    ASSERT_TRUE(definition) << c.text.toStdString();
    EXPECT_EQ(definition->GetSymbol(), c.symbol);
  }
}

TEST(DefinitionLoader, ChildInLowerCaseIsFoundButRefused) {
  QStringList errors;
  const auto definition =
      Load(Definition(u"<C>Tytuł</C><formulcaption>x</formulcaption>"_s), &errors);
  ASSERT_TRUE(definition);
  // The caption set by the proper name stays: the lower-case child is reported under its parent's
  // long name, and its x is not used.
  EXPECT_EQ(definition->GetCaption(), u"Tytuł"_s);
  EXPECT_EQ(errors.join(u'\n').toStdString(),
            "Niezdefiniowana gałąź \"formulcaption\" w elemencie \"FORMULDEFINITION\".");
}

TEST(DefinitionLoader, DefaultsAndTheirEmptyTextsIgnored) {
  const auto plain = Load(Definition(u"<C>x</C>"_s));
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->GetDefaultDecimalChar(), u',');
  EXPECT_EQ(plain->GetDefaultThousadChar(), u'.');
  EXPECT_EQ(plain->GetDefaultDateChar(), u'-');
  EXPECT_EQ(plain->GetDefaultDateFormat(), u"dd-MM-yyyy"_s);
  EXPECT_FALSE(plain->GetDefaultUseThousandChar());

  // Of .x only the first character is taken. A quoted empty text gives no character, so the
  // thousand character keeps its default dot, and a test version of 2 does not count as true.
  const auto set = Load(Definition(
      u"<DC>.x</DC><TC>\"\"</TC><DTC>/</DTC><DTF>yyyy/MM/dd</DTF><FV>7</FV><TV>2</TV>"_s));
  ASSERT_TRUE(set);
  EXPECT_EQ(set->GetDefaultDecimalChar(), u'.');
  EXPECT_EQ(set->GetDefaultThousadChar(), u'.');
  EXPECT_EQ(set->GetDefaultDateChar(), u'/');
  EXPECT_EQ(set->GetDefaultDateFormat(), u"yyyy/MM/dd"_s);
  EXPECT_EQ(set->GetFormulInternalVersion(), 7);
  EXPECT_FALSE(set->GetFormulTestVersion());
}

TEST(DefinitionLoader, NoDefinitionWithoutAChildAndOnlyTheFirstUnderRoot) {
  // A symbol alone is not enough: without a child element no definition comes back, just as for an
  // unknown root.
  EXPECT_FALSE(Load(u"<FORMULDEFINITION SYMBOL=\"A\"/>"_s));
  EXPECT_FALSE(Load(u"<OTHER/>"_s));
  const auto first =
      Load(u"<root><FDEF S=\"A\"><C>a</C></FDEF><FDEF S=\"B\"><C>b</C></FDEF></root>"_s);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetSymbol(), u"A"_s);
}

TEST(DefinitionLoader, PageNumbersFromQuotedPairs) {
  // Each pair gives a page's ID and then its number, so page 12 becomes number 1 and page 15
  // number 2. Stray quotes are passed over, 16=x is no pair and leaves page 16 at 0, and 3,4 names
  // a page that does not exist.
  const auto definition =
      Load(Definition(u"<GRAPHICS><PD ID=\"12\"/><PD ID=\"15\"/><PD ID=\"16\"/></GRAPHICS>"
                      "<DP>\"\"12,1\",\"15,2\",16=x,\"3,4\"\"</DP>"_s));
  ASSERT_TRUE(definition);
  EXPECT_EQ(ElementAs<TGorv5DefinicjaRysunkuStrony>(*definition, 12)->GetPageNumber(), 1);
  EXPECT_EQ(ElementAs<TGorv5DefinicjaRysunkuStrony>(*definition, 15)->GetPageNumber(), 2);
  EXPECT_EQ(ElementAs<TGorv5DefinicjaRysunkuStrony>(*definition, 16)->GetPageNumber(), 0);
}

TEST(DefinitionLoader, FieldGetsARectangleOverItsElementsInTheLabelsParent) {
  QStringList errors;
  const auto withFields =
      Load(Definition(u"<GRAPHICS><PAGEDEF ID=\"1\"><RC><R>0,0,100,100</R></RC>"
                      "<LL ID=\"2\"><R>10,10,50,30</R></LL><PL ID=\"3\"><XY>20,40,80,60</XY></PL>"
                      "<PL ID=\"4\"><XY>5,5,5,5</XY></PL></PAGEDEF></GRAPHICS>"
                      "<FIELDSDEF><SF><S>a</S><GID>2,3,2</GID></SF><SF><S>b</S><GID>4</GID></SF>"
                      "<SF><S>c</S></SF></FIELDSDEF>"_s),
           &errors);
  ASSERT_TRUE(withFields);
  EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
  IGorv5DefinicjaPolDanych* fields = withFields->GetDefinicjaPolDanych();
  IGorv5DefinicjaPolaDanych* a = fields->FindBySymbol(u"a"_s);
  // The list 2,3,2 gives two elements because the repeat is dropped. The third is the rectangle
  // the loader makes and adds after them.
  ASSERT_EQ(a->ElementSkojarzonyCount(), 3);
  auto* made = dynamic_cast<TGorv5FieldRectangle*>(a->GetElementSkojarzony(2));
  ASSERT_TRUE(made);
  // The made rectangle spans both elements: left 10 from the label, right 80 and bottom 60 from
  // the line. Its top is 9, one above the label's 10.
  EXPECT_EQ(made->GetRect(), (TRect{10, 9, 80, 60}));
  EXPECT_EQ(made->GetDefinicjaPolaDanych(), a);
  EXPECT_EQ(made->ParentObject(), withFields->ElementByID(1));
  // The made rectangle does not come from the text, so it has ID 0 and no listed element's number
  // is taken by it.
  EXPECT_EQ(made->GetID(), 0);
  // The line of field b runs from 5,5 to 5,5 and covers no area, so it stays the only element.
  // Field c lists nothing and gets nothing.
  EXPECT_EQ(fields->FindBySymbol(u"b"_s)->ElementSkojarzonyCount(), 1);
  EXPECT_EQ(fields->FindBySymbol(u"c"_s)->ElementSkojarzonyCount(), 0);
}

// Past the first few elements a field keeps its elements in a set as well:
// repeats stay out either way.
TEST(DefinitionLoader, ALongGraphicListAssociatesEachElementOnce) {
  QString lines;
  QStringList ids;
  for (int id = 2; id <= 13; ++id) {
    lines += u"<PL ID=\"%1\"><XY>0,%1,50,%1</XY></PL>"_s.arg(id);
    ids.append(QString::number(id));
  }
  // The repeats at the end of the list name both early members, 2 and 3, and late ones, 9, 10 and
  // 13, so they are tried against elements added before and after the set comes into use.
  const auto definition =
      Load(Definition(u"<GRAPHICS><PAGEDEF ID=\"1\"><RC><R>0,0,100,100</R></RC>"_s + lines +
                      u"</PAGEDEF></GRAPHICS><FIELDSDEF><SF><S>a</S><GID>"_s + ids.join(u',') +
                      u",2,9,10,13,3</GID></SF></FIELDSDEF>"_s));
  ASSERT_TRUE(definition);
  IGorv5DefinicjaPolaDanych* a = definition->GetDefinicjaPolDanych()->FindBySymbol(u"a"_s);
  // Flat lines cover no area, so no field rectangle joins them.
  ASSERT_EQ(a->ElementSkojarzonyCount(), 12);
  // The order of first appearance is kept: position 0 holds ID 2 and position 11 holds ID 13.
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(dynamic_cast<TGorv5ElementFormularza*>(a->GetElementSkojarzony(i)),
              definition->ElementByID(i + 2))
        << i;
}

// The loader uses the holders of single values again: an element still gets
// only its own value, and a value an element keeps stays its own.
TEST(DefinitionLoader, ValuesOfOneElementNeverReachTheNext) {
  // Each empty value follows a filled one of the same kind: an empty caption after a, an empty
  // radius after 5,7. A holder that was not cleared would hand the old value on.
  const auto definition = Load(Definition(
      u"<GRAPHICS><PAGEDEF ID=\"1\"><M>5,6</M><RC><R>0,0,100,100</R></RC>"
      "<LY><CP>a</CP><S>A</S></LY><PL ID=\"2\"><XY>0,0,1,1</XY></PL>"
      "<LY><CP></CP><S>B</S></LY><PL ID=\"3\"><XY>0,0,1,1</XY></PL>"
      "<RR ID=\"4\"><R>0,0,9,9</R><RA>5,7</RA></RR><RR ID=\"5\"><R>0,0,9,9</R><RA></RA></RR>"
      "</PAGEDEF><PAGEDEF ID=\"6\"><M>7,8</M><RC><R>0,0,100,100</R></RC></PAGEDEF>"
      "</GRAPHICS>"_s));
  ASSERT_TRUE(definition);
  EXPECT_EQ(ElementAs<TGorv5PolyLine>(*definition, 2)->GetLayer()->GetCaption(), u"a"_s);
  EXPECT_EQ(ElementAs<TGorv5PolyLine>(*definition, 3)->GetLayer()->GetCaption(), u""_s);
  EXPECT_EQ(ElementAs<TGorv5RoundRectangle>(*definition, 4)->GetRadius(), core::TPoint(5, 7));
  EXPECT_EQ(ElementAs<TGorv5RoundRectangle>(*definition, 5)->GetRadius(), core::TPoint(0, 0));
  // Page 1 is read after page 6 has been loaded with another margin, so this fails if both pages
  // were to share one point.
  EXPECT_EQ(ElementAs<TGorv5DefinicjaRysunkuStrony>(*definition, 1)->GetMargin(),
            core::TPoint(5, 6));
  EXPECT_EQ(ElementAs<TGorv5DefinicjaRysunkuStrony>(*definition, 6)->GetMargin(),
            core::TPoint(7, 8));
}

// Each piece of bad input is listed and the rest of the text loads.
TEST(DefinitionLoader, BadInputIsListedAndTheRestLoads) {
  QStringList errors;
  const auto definition = Load(
      Definition(u"<GRAPHICS><PAGEDEF ID=\"1\"><RC><R>0,0,100,100</R></RC>"
                 "<SPLINE ID=\"7\"><XY>1,1</XY></SPLINE>"
                 "<PL ID=\"2\" KIND=\"x\"><XY>0,0,5,5</XY></PL><PL ID=\"2\"><XY>0,0,9,9</XY></PL>"
                 "<PEN><S>SOLID,WAVY</S></PEN><PL ID=\"3\"><XY>1,1,2,2</XY></PL>"
                 "</PAGEDEF><PAGEDEF ID=\"4\"/></GRAPHICS>"
                 "<FIELDSDEF><SF><S>a</S><GID>3,99</GID></SF></FIELDSDEF>"_s),
      &errors);
  ASSERT_TRUE(definition);
  // The whole list is compared, so the number and order of the messages matter too. They do not
  // simply follow the text: the missing element 99 comes before the repeated ID 2, although the
  // repeat stands earlier.
  EXPECT_EQ(
      errors.join(u'\n').toStdString(),
      (QStringList{
          u"Nieznana nazwa \"/root/FORMULDEFINITION/GRAPHICS/PAGEDEF/SPLINE\"."_s,
          u"Niezdefiniowana gałąź \"SPLINE\" w elemencie \"PAGEDEF\"."_s,
          u"Nieznany atrybut \"KIND\" w gałęzi \"/root/FORMULDEFINITION/GRAPHICS/PAGEDEF/PL\"."_s,
          u"Niezdefiniowana gałąź \"S\" w elemencie \"PEN\"."_s,
          u"Pole \"a\" wskazuje element graficzny o ID 99, którego nie ma."_s,
          u"Identyfikator 2 ma więcej niż jeden element; obowiązuje ostatni."_s,
          u"Strona o ID 4 nie ma rozmiaru."_s,
      }
           .join(u'\n')
           .toStdString()));
  // Of the two lines with ID 2 the last one answers, hence 9,9 and not 5,5. The unknown SPLINE is
  // not entered under its ID.
  EXPECT_EQ(ElementAs<TGorv5PolyLine>(*definition, 2)->GetRect(), (TRect{0, 0, 9, 9}));
  EXPECT_EQ(definition->ElementByID(7), nullptr);
  auto* afterBadPen = ElementAs<TGorv5PolyLine>(*definition, 3);
  // The unknown style WAVY is dropped by itself, while SOLID from the same list stays in force.
  EXPECT_EQ(afterBadPen->GetPen()->GetStyle(), PenStyleBit(TGorv5PenStyle::psSolid));
  EXPECT_EQ(definition->GetDefinicjaPolDanych()->FindBySymbol(u"a"_s)->ElementSkojarzonyCount(), 2);
}

TEST(DefinitionLoader, MalformedTextRaisesTheParsersError) {
  // The parser's error passes through the loader to the caller, unlike the faults above, which are
  // listed while loading goes on.
  EXPECT_THROW(Load(u"<FORMULDEFINITION><C>x</FORMULDEFINITION>"_s), core::EXMLParseError);
}

TEST(DefinitionLoader, HundredThousandElementsLoadAndAnswerByID) {
  QString body;
  body.reserve(100000 * 48);
  // The IDs run from 2 to 100001 because the page holds 1. The same number serves as x at both
  // ends, so each line can be told by its rectangle: ID 50001 has x 50001 and y from 0 to 10.
  for (int i = 1; i <= 100000; ++i)
    body += u"<PL ID=\"%1\"><XY>%1,0,%1,10</XY></PL>"_s.arg(i + 1);
  QStringList errors;
  const auto definition = Load(Page(body), &errors);
  ASSERT_TRUE(definition);
  EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
  EXPECT_EQ(definition->Definition()->FlatElementCount(), 100003);
  EXPECT_EQ(ElementAs<TGorv5PolyLine>(*definition, 50001)->GetRect(), (TRect{50001, 0, 50001, 10}));
  // The 100000 lines and the RC that Page() puts before them.
  EXPECT_EQ(PageDefinitions(*definition->GetDefinicjaRysunkuFormularza())[0]->ElementyCount(),
            100001);
}

}  // namespace
}  // namespace blankor::docview
