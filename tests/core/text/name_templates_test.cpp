/*
 * Checks templates that number names with a placeholder: %N for digits, %S for a letter and %T for
 * a Polish ordinal. The tests go both ways, from template and index to a name, and from names back
 * to a number or to the template itself. Letter case is ignored when a name is compared with a
 * template.
 */
#include "core/text/name_templates.h"

#include <gtest/gtest.h>

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;

// Ordinals come as words, as for 20, or as digits with a point, as for 25 and -3. Index 0 gives an
// empty ordinal.
TEST(NameTemplates, ExpandNameTemplate) {
  const struct {
    QString nameTemplate;
    int32_t index;
    QString name;
  } cases[] = {
      {u"Kopia %n"_s, 3, u"Kopia 3"_s},
      {u"Załącznik %S"_s, 2, u"Załącznik B"_s},
      {u"%T egzemplarz"_s, 25, u"25. egzemplarz"_s},
      {u"%T egzemplarz"_s, 2, u"drugi egzemplarz"_s},
      {u"%t egzemplarz"_s, 16, u"szesnasty egzemplarz"_s},
      {u"%T egzemplarz"_s, 20, u"dwudziesty egzemplarz"_s},
      {u"%T egzemplarz"_s, 0, u" egzemplarz"_s},
      {u"%T"_s, -3, u"-3."_s},
      {u"%N-%N"_s, 2, u"2-%N"_s},      // the first placeholder only
      {u"%N i %S"_s, 1, u"%N i A"_s},  // of several kinds only the last
      {u"Kopia"_s, 5, u"Kopia"_s},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExpandNameTemplate(c.nameTemplate, c.index), c.name) << c.name.toStdString();
    // Both functions are held to the same table, so a change to one must be matched in the other.
    EXPECT_EQ(NameFromTemplate(c.nameTemplate, c.index), c.name) << c.name.toStdString();
  }
}

// Zero means that no number was found. A letter counts from "A" as 1, so "C" gives 3. Ordinal
// words are not read back: "drugi" gives 0 although expansion writes it for 2.
TEST(NameTemplates, ExtractTemplateNumber) {
  const struct {
    QString nameTemplate;
    QString name;
    int32_t number;
  } cases[] = {
      {u"Kopia %N.pdf"_s, u"Kopia 12.pdf"_s, 12},
      {u"kopia %n.pdf"_s, u"Kopia 7.PDF"_s, 7},
      {u"Kopia %N.pdf"_s, u"Kopia x.pdf"_s, 0},
      {u"Kopia %N.pdf"_s, u"Kop"_s, 0},
      {u"Zał %S"_s, u"Zał C"_s, 3},
      {u"Zał %S"_s, u"Zał "_s, 0},
      {u"Zał %S"_s, u"Zał !"_s, 0},  // below "A"
      {u"%T egzemplarz"_s, u"drugi egzemplarz"_s, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ExtractTemplateNumber(c.nameTemplate, c.name), c.number) << c.name.toStdString();
}

// The parts before and after the placeholder must fit side by side. For "ab%Nb" they need three
// characters, and "ab" has only two.
TEST(NameTemplates, MatchesNameTemplate) {
  const struct {
    QString name;
    QString nameTemplate;
    bool matches;
  } cases[] = {
      {u"Kopia 12.pdf"_s, u"Kopia %N.pdf"_s, true},
      {u"Kopia 12.doc"_s, u"Kopia %N.pdf"_s, false},
      {u"KOPIA x.PDF"_s, u"kopia %n.pdf"_s, true},  // the middle is not examined
      {u"Zał B"_s, u"Zał %S"_s, true},
      {u"kopia"_s, u"Kopia"_s, true},
      {u"Kopia 1"_s, u"Kopia"_s, false},
      {u"ab"_s, u"ab%Nb"_s, false},  // both ends may not share the last "b"
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchesNameTemplate(c.name, c.nameTemplate), c.matches) << c.name.toStdString();
}

// The two names must carry neighbouring numbers, so 1 and 3 give no template. "Kopia 10" and
// "Kopia 11" share "Kopia 1", but that digit belongs to the number and returns to it, leaving
// "Kopia %N".
TEST(NameTemplates, GuessNameTemplate) {
  const struct {
    QString name1;
    QString name2;
    // When false, a shared beginning is enough and is returned without its trailing " - ".
    bool numbered;
    // A similar name that can settle doubtful cases: "Formx1" and "Formx2" give a template only
    // with the hint "Formx".
    QString hint;
    QString nameTemplate;
  } cases[] = {
      {u"Kopia 1"_s, u"Kopia 2"_s, true, {}, u"Kopia %N"_s},
      {u"Kopia 10"_s, u"Kopia 11"_s, true, {}, u"Kopia %N"_s},  // the shared "1" moves back
      {u"Kopia 1.pdf"_s, u"Kopia 2.pdf"_s, true, {}, u"Kopia %N.pdf"_s},
      {u"Kopia 1"_s, u"Kopia 3"_s, true, {}, QString()},
      {u"Zał A"_s, u"Zał B"_s, true, {}, u"Zał %S"_s},
      {u"Zał A"_s, u"Zał C"_s, true, {}, QString()},
      {u"Raport pierwszy"_s, u"Raport drugi"_s, true, {}, u"Raport %T"_s},
      {u"Kopia - 1"_s, u"Kopia - 2"_s, false, {}, u"Kopia"_s},
      {u"1 kopia"_s, u"2 kopia"_s, false, {}, u"%N kopia"_s},  // accepted by its ending
      {u"ab1"_s, u"ab2"_s, true, {}, u"ab%N"_s},
      {u"IFT 11"_s, u"IFT 12"_s, true, {}, u"IFT %N"_s},
      {u"IFT 11"_s, u"IFT 12"_s, true, u"IFT1_2024"_s, u"IFT 1%N"_s},  // the hint's digit stays
      {u"Formx1"_s, u"Formx2"_s, true, {}, QString()},
      {u"Formx1"_s, u"Formx2"_s, true, u"Formx"_s, u"Formx%N"_s},
      {u"Kopia 1"_s, u"Kopia 1"_s, true, {}, QString()},
      {u"Kopia 2"_s, u"Kopia"_s, true, {}, QString()},
      {u"x ab"_s, u" ab"_s, true, {}, QString()},
      {u"Kopia 1"_s, QString(), true, {}, QString()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GuessNameTemplate(c.name1, c.name2, c.numbered, c.hint), c.nameTemplate)
        << c.name1.toStdString() << " / " << c.name2.toStdString();
}

}  // namespace
}  // namespace blankor::core
