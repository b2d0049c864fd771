// The one-line comma text in which a field's state is stored inside a
// document: items divided by commas, an item with a space, a control
// character, a quote or a comma enclosed in quotes with its quotes doubled
// (and an empty item as two quotes, so that it reads back).
#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace blankor::calc {

QString JoinFieldTextItems(const QStringList& items);
// Items divided by commas and, outside quotes, by spaces and control
// characters; nothing for a text whose quote is never closed.
std::optional<QStringList> SplitFieldTextItems(const QString& text);

}  // namespace blankor::calc
