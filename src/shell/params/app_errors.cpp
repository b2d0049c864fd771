/*
 * Builds the application's error records and keeps them in one list, holding one record per ID.
 * Adding and removing both put the prefix before the ID they are given, so callers pass the short
 * ID and not the full one AddAppError answers.
 */
#include "shell/params/app_errors.h"

#include <algorithm>

namespace blankor::shell {

using namespace Qt::StringLiterals;

namespace {

QString WithoutLineEnds(QString text) {
  const auto isLineEnd = [](QChar c) { return c == u'\r' || c == u'\n'; };
  while (!text.isEmpty() && isLineEnd(text.back()))
    text.chop(1);
  qsizetype start = 0;
  while (start < text.size() && isLineEnd(text[start]))
    ++start;
  return text.mid(start);
}

}  // namespace

const QString TAppErrors::kIDPrefix = u"errGlobal!"_s;

TPelvor_Error::TPelvor_Error(QString ID, TPelvor_ErrorRange Range, QString URL)
    : FRange(Range), FID(std::move(ID)), FURL(std::move(URL)) {}

void TPelvor_Error::SetText(const QString& Value) {
  // Without a line feed the index is -1 and left(-1) takes the whole text. "A\r\nB\r\n" gives "A"
  // and "B".
  const qsizetype lineFeed = Value.indexOf(u'\n');
  FText = WithoutLineEnds(Value.left(lineFeed));
  FExtended = lineFeed < 0 ? QString() : WithoutLineEnds(Value.mid(lineFeed + 1));
}

QString TAppErrors::AddAppError(const QString& ID, TPelvor_ErrorRange ErrorRange,
                                const QString& AText, const QString& ATextExt,
                                const QString& ALink) {
  const QString fullID = kIDPrefix + ID;
  IntfPtr<TPelvor_Error> error(core::New<TPelvor_Error>(fullID, ErrorRange, ALink));
  error->SetText(AText);
  // A separate extended text replaces the one split from AText; an empty one leaves it.
  if (!ATextExt.isEmpty())
    error->SetExtended(ATextExt);
  const auto same = std::find_if(FErrors.begin(), FErrors.end(),
                                 [&](const auto& listed) { return listed->ID() == fullID; });
  // Replacing in place keeps the error's position in the list.
  if (same != FErrors.end())
    *same = error;
  else
    FErrors.emplace_back(error);
  return fullID;
}

void TAppErrors::RemoveAppError(const QString& ID) {
  const QString fullID = kIDPrefix + ID;
  std::erase_if(FErrors, [&](const auto& listed) { return listed->ID() == fullID; });
}

}  // namespace blankor::shell
