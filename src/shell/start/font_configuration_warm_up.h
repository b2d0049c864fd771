// The system's font configuration, read on a thread of its own while the
// program starts, so that the first window's text does not wait for it.
#pragma once

#include <thread>

namespace blankor::shell {

// Reading the font configuration is the largest part of the first text a
// process lays out. Qt's font database reads it through fontconfig, which
// keeps one configuration per process and lets any thread make it: made
// here first, Qt's database finds it ready. Where the program's Qt does not
// use fontconfig, there is nothing to read and no thread.
class TFontConfigurationWarmUp {
 public:
  TFontConfigurationWarmUp();
  ~TFontConfigurationWarmUp();
  TFontConfigurationWarmUp(const TFontConfigurationWarmUp&) = delete;
  TFontConfigurationWarmUp& operator=(const TFontConfigurationWarmUp&) = delete;

  // Until the configuration is read; before the first text is laid out, so
  // that Qt does not read it a second time beside the thread.
  void Wait();

 private:
  std::thread FReading;
};

}  // namespace blankor::shell
