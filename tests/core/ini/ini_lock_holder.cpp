// A second process for the INI file tests: changes one value of a table,
// holds the table's writers' lock for a while, then writes and lets go.
// Arguments: file, milliseconds to hold, section, key, value. Prints
// "locked" once it holds the lock.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <QString>

#include "core/ini/fast_mem_ini_file.h"

int main(int argc, char** argv) {
  if (argc != 6)
    return 1;
  using blankor::core::TFastMemIniFile;
  TFastMemIniFile ini(QString::fromLocal8Bit(argv[1]));
  ini.WriteString(QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]),
                  QString::fromLocal8Bit(argv[5]));
  if (!ini.Lock())
    return 2;
  std::fputs("locked\n", stdout);
  std::fflush(stdout);
  std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
  ini.UpdateFile();
  ini.Unlock();
  return 0;
}
