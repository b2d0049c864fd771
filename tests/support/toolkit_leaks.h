// A child program that ends without its application object's end (an exit
// inside the loop, a start that fails) leaves fontconfig's configuration
// unfreed: that leak is the toolkit's, not the program's.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QProcessEnvironment>

namespace blankor::test {

inline void SuppressFontconfigLeak(QProcessEnvironment& environment, const QString& file) {
  QFile suppressions(file);
  ASSERT_TRUE(suppressions.open(QIODevice::WriteOnly));
  suppressions.write("leak:libfontconfig.so\n");
  suppressions.close();
  const QString options = environment.value(QStringLiteral("LSAN_OPTIONS"));
  environment.insert(QStringLiteral("LSAN_OPTIONS"),
                     (options.isEmpty() ? QString() : options + u':') +
                         QStringLiteral("suppressions=") + suppressions.fileName());
}

}  // namespace blankor::test
