/*
 * Breaks a text into lines, measures them with a font and places them in a rectangle according to
 * DT_ flags. LayoutText splits the text into paragraphs, wraps each one when asked, strips the "&"
 * marks and measures what is left. Positions come in a second pass, because alignment needs the
 * line count and the widths first.
 */
#include "formdef/drawing/text_layout.h"

#include <algorithm>
#include <numeric>

#include <QStringList>

namespace blankor::formdef {

namespace {

int32_t WidthOf(const TSelectedFont& font, const QString& text) {
  const QList<int32_t> advances = font.Advances(text);
  return std::accumulate(advances.begin(), advances.end(), 0);
}

// "&&" stands for "&"; "&x" draws x underlined.
TTextLine StripPrefixes(const QString& text) {
  TTextLine line;
  // A marked position counts characters of the stripped text: "a&bc" gives "abc" with MarkedChar
  // 1, and "a&&b" gives "a&b" with no mark. A later mark replaces an earlier one, and an "&" at
  // the very end stays as text.
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != u'&')
        line.MarkedChar = line.Text.size();
    }
    line.Text.append(text[i]);
  }
  return line;
}

QStringList Paragraphs(const QString& text, uint32_t format) {
  if (format & DT_SINGLELINE)
    return {text};
  // The pair is replaced before the lone "\r", so that "\r\n" makes one break and not two.
  QString normalised = text;
  normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  return normalised.split(u'\n');
}

// Greedy wrapping at blanks; a word wider than the rectangle keeps a line of
// its own, and blanks at a break are dropped.
QStringList Wrap(const TSelectedFont& font, const QString& paragraph, int32_t width) {
  const QStringList words = paragraph.split(u' ');
  QStringList lines;
  QString line;
  for (const QString& word : words) {
    const QString candidate = line.isEmpty() ? word : line + u' ' + word;
    if (!line.isEmpty() && WidthOf(font, candidate) > width) {
      lines.append(line);
      line = word;
    } else {
      line = candidate;
    }
  }
  // Also runs for an empty paragraph, whose one empty word gives one empty line, so a blank line
  // keeps its height.
  lines.append(line);
  return lines;
}

}  // namespace

TTextLayout LayoutText(const TSelectedFont& font, const QString& text, const TRect& rect,
                       uint32_t format) {
  TTextLayout layout;
  layout.Bounds = {rect.Left, rect.Top, rect.Left, rect.Top};
  if (text.isEmpty())
    return layout;
  const TEXTMETRICW tm = font.TextMetrics();
  const int32_t lineHeight =
      tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  for (const QString& paragraph : Paragraphs(text, format)) {
    const QStringList pieces = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE)
                                   ? Wrap(font, paragraph, rect.Right - rect.Left)
                                   : QStringList{paragraph};
    for (const QString& piece : pieces) {
      TTextLine line = (format & DT_NOPREFIX) ? TTextLine{piece} : StripPrefixes(piece);
      line.Width = WidthOf(font, line.Text);
      layout.Lines.push_back(line);
    }
  }
  layout.Height = lineHeight * int32_t(layout.Lines.size());
  int32_t top = rect.Top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      top = rect.Top + (rect.Bottom - rect.Top - layout.Height) / 2;
    else if (format & DT_BOTTOM)
      top = rect.Bottom - layout.Height;
  }
  int32_t widest = 0;
  for (TTextLine& line : layout.Lines) {
    line.X = rect.Left;
    if (format & DT_CENTER)
      line.X = rect.Left + (rect.Right - rect.Left - line.Width) / 2;
    else if (format & DT_RIGHT)
      line.X = rect.Right - line.Width;
    line.Y = top;
    top += lineHeight;
    widest = std::max(widest, line.Width);
  }
  // Alignment moves the lines, not this rectangle: it starts at rect's left even when the lines
  // are centred.
  layout.Bounds.Right = rect.Left + widest;
  layout.Bounds.Bottom = rect.Top + layout.Height;
  return layout;
}

}  // namespace blankor::formdef
