// Every slot of ours is connected through Guarded, so that what it throws
// never reaches an event loop that is not ours. Under the program's own
// application object its delivery reports such a failure (see
// reported_call.h) and Guarded lets it pass, as before; under a calling
// program's application object the slot of ours that an event loop called
// reports it and the calling program goes on. A slot that another slot of
// ours called lets the failure pass up to the code that called it, which
// may catch it.
#pragma once

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

namespace blankor::core {

// Marks a slot of ours on this thread's stack while it runs.
class TGuardedCall {
 public:
  TGuardedCall();
  ~TGuardedCall();
  TGuardedCall(const TGuardedCall&) = delete;
  TGuardedCall& operator=(const TGuardedCall&) = delete;

  // Inside a catch block: true when this call is to report the failure
  // (and end it) rather than let it pass.
  bool ReportsHere() const;

 private:
  int FOuterLevel;
  int FLevel;
};

// Runs `call` as a slot of ours.
template <class TCall>
void RunGuarded(TCall&& call) {
  const TGuardedCall guarded;
  try {
    std::forward<TCall>(call)();
  } catch (...) {
    if (!guarded.ReportsHere())
      throw;
  }
}

template <class TSlot>
class TGuardedSlot {
 public:
  explicit TGuardedSlot(TSlot slot) : FSlot(std::move(slot)) {}

  // Takes as many of a signal's arguments as the slot does.
  template <class... TArgs>
  requires std::invocable<TSlot&, TArgs...>
  void operator()(TArgs&&... args) {
    RunGuarded([&] { std::invoke(FSlot, std::forward<TArgs>(args)...); });
  }

 private:
  TSlot FSlot;
};

template <class TObject, class TMember>
class TMemberSlot {
 public:
  TMemberSlot(TObject* object, TMember member) : FObject(object), FMember(member) {}

  template <class... TArgs>
  requires std::invocable<TMember, TObject*, TArgs...>
  void operator()(TArgs&&... args) const {
    std::invoke(FMember, FObject, std::forward<TArgs>(args)...);
  }

 private:
  TObject* FObject;
  TMember FMember;
};

template <class TSlot>
auto Guarded(TSlot&& slot) {
  return TGuardedSlot<std::decay_t<TSlot>>(std::forward<TSlot>(slot));
}

// A member function of `object` as a slot; `object` stays the
// connection's context as well.
template <class TObject, class TMember>
requires std::is_member_function_pointer_v<TMember>
auto Guarded(TObject* object, TMember member) {
  return Guarded(TMemberSlot<TObject, TMember>(object, member));
}

}  // namespace blankor::core
