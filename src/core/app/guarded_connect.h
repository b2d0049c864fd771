// The only ways our code connects a slot or defers a call: each wraps the
// slot in Guarded, so that none can be connected bare and forgotten. The
// suite's check (tools/guard_connects.py --check) fails on a bare connect,
// singleShot or invokeMethod anywhere in src/ but here.
#pragma once

#include <type_traits>
#include <utility>

#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include "core/app/guarded_slot.h"

namespace blankor::core {

// Senders and receivers are pointers or QPointers.

// A member function of `receiver` is its slot, `receiver` the context.
template <class TSender, class TSignal, class TReceiver, class TMember>
requires std::is_member_function_pointer_v<TMember> QMetaObject::Connection GuardedConnect(
    const TSender& sender, TSignal signal, const TReceiver& receiver, TMember member,
    Qt::ConnectionType type = Qt::AutoConnection) {
  return QObject::connect(sender, signal, receiver, Guarded(&*receiver, member), type);
}

// A functor run while `context` lives.
template <class TSender, class TSignal, class TSlot>
requires(!std::is_member_function_pointer_v<std::decay_t<TSlot>>) QMetaObject::Connection
    GuardedConnect(const TSender& sender, TSignal signal, const QObject* context, TSlot&& slot,
                   Qt::ConnectionType type = Qt::AutoConnection) {
  return QObject::connect(sender, signal, context, Guarded(std::forward<TSlot>(slot)), type);
}

// A functor whose context is the sender.
template <class TSender, class TSignal, class TSlot>
QMetaObject::Connection GuardedConnect(const TSender& sender, TSignal signal, TSlot&& slot) {
  return QObject::connect(sender, signal, Guarded(std::forward<TSlot>(slot)));
}

template <class TSlot>
requires(!std::is_member_function_pointer_v<std::decay_t<TSlot>>) void GuardedSingleShot(
    int msec, const QObject* context, TSlot&& slot) {
  QTimer::singleShot(msec, context, Guarded(std::forward<TSlot>(slot)));
}

template <class TReceiver, class TMember>
requires std::is_member_function_pointer_v<TMember>
void GuardedSingleShot(int msec, const TReceiver& receiver, TMember member) {
  QTimer::singleShot(msec, receiver, Guarded(&*receiver, member));
}

// Without a context: the call runs even when nothing of ours is left.
template <class TSlot>
void GuardedSingleShot(int msec, TSlot&& slot) {
  QTimer::singleShot(msec, Guarded(std::forward<TSlot>(slot)));
}

template <class TSlot>
bool GuardedInvoke(QObject* context, TSlot&& slot, Qt::ConnectionType type = Qt::AutoConnection) {
  return QMetaObject::invokeMethod(context, Guarded(std::forward<TSlot>(slot)), type);
}

}  // namespace blankor::core
