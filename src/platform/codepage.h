// The single-byte code page of stored data and Ansi modules: Windows-1250.
#pragma once

#include <QByteArray>
#include <QString>

namespace blankor::platform {

// Characters the code page lacks become '?', as the original system did.
QByteArray ToAnsi(QStringView text);
QString FromAnsi(QByteArrayView bytes);

}  // namespace blankor::platform
