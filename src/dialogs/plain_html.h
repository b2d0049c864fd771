// Descriptions the server sends in HTML, reduced to plain formatting before
// they are shown: only a few formatting tags stay, without any attribute,
// so that no script, event handler, style or outside resource is left.
// Whatever else is text comes out escaped.
#pragma once

#include <QString>

namespace blankor::dialogs {

// Kept tags: b, i, u, em, strong, small, big, sub, sup, br, p, ul, ol, li,
// h1 to h6; "script" and "style" go with their content, other tags go and
// leave their content. Every open tag is closed at the end.
QString ReduceToPlainHtml(const QString& html);

// "&", "<", ">" and the quotes as entities.
QString EscapeHtml(const QString& text);

}  // namespace blankor::dialogs
