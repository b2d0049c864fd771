/*
 * Gathers distinct texts and shows them in one box once a 100 ms timer runs out undisturbed. Each
 * new text restarts that timer, and the tick joins the whole list, earlier texts included, since
 * showing does not empty it. The free functions keep one shared instance, which is made again if a
 * text arrives after it was freed.
 */
#include "core/app/message_report_list.h"

#include <memory>

#include "core/app/guarded_connect.h"
#include "core/app/message_boxes.h"
#include "platform/message_box.h"

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;

constexpr int32_t MB_TOPMOST = 0x40000;

std::unique_ptr<TRaportList>& GlobalList() {
  static std::unique_ptr<TRaportList> list;
  return list;
}

}  // namespace

TRaportList::TRaportList() {
  FTimer.setInterval(100);
  core::GuardedConnect(&FTimer, &QTimer::timeout, [this] { ShowRaport(); });
}

TRaportList::~TRaportList() {
  // A running timer means that some text has not been shown yet.
  if (FTimer.isActive())
    ShowRaport();
}

void TRaportList::Add(const QString& tx) {
  if (FList.IndexOf(tx) >= 0)
    return;
  FList.Add(tx);
  FTimer.start();  // restarting puts the box 100 ms after the last new text
}

void TRaportList::ShowRaport() {
  // The box's own loop dispatches timer ticks: one box at a time.
  if (FIsOpenMsgBox)
    return;
  // Stopped only past the check above: a text added while the box is open keeps the timer ticking
  // and is shown after the box closes.
  FTimer.stop();
  if (FList.Count() == 0)
    return;
  QString text;
  // A blank line parts the texts: "a" and "b" give "a\r\n\r\nb\r\n".
  for (qsizetype i = 0; i < FList.Count(); ++i)
    text += (i > 0 ? u"\r\n"_s : QString()) + FList.Strings(i) + u"\r\n"_s;
  FIsOpenMsgBox = true;
  AppMessageBox(text, u"UWAGA! Ważna Informacja."_s,
                MB_TOPMOST | platform::MB_TASKMODAL | platform::MB_ICONINFORMATION);
  FIsOpenMsgBox = false;
}

void AddRaportMessage(const QString& text) {
  std::unique_ptr<TRaportList>& list = GlobalList();
  if (!list)
    list = std::make_unique<TRaportList>();
  list->Add(text);
}

void FreeRaportList() {
  GlobalList().reset();
}

}  // namespace blankor::core
