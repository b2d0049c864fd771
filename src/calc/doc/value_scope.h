// Gives a variable a value for a scope and puts the old one back, so that
// the flags a calculation sets are cleared however it ends.
#pragma once

namespace blankor::calc {

template <class T>
class TValueScope {
 public:
  TValueScope(T& variable, T value) : variable_(variable), kept_(variable) { variable_ = value; }
  TValueScope(const TValueScope&) = delete;
  TValueScope& operator=(const TValueScope&) = delete;
  ~TValueScope() { variable_ = kept_; }

 private:
  T& variable_;
  T kept_;
};

}  // namespace blankor::calc
