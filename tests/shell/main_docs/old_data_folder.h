// Files of an old data folder as the older programs wrote them:
// Windows-1250, CR LF.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/codepage.h"

namespace blankor::shell::testing_support {

using namespace Qt::StringLiterals;

inline void WriteOldFile(const QString& path, const QString& text) {
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(platform::ToAnsi(QString(text).replace(u"\n"_s, u"\r\n"_s)));
}

}  // namespace blankor::shell::testing_support
