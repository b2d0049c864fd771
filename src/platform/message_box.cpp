/*
 * Passes each box to the one installed presenter and works out from the flags which buttons it
 * offers and which is the default. The scripted presenter installs itself on construction and puts
 * the former one back on destruction, so nested ones must end in the reverse order of their
 * making.
 */
#include "platform/message_box.h"

#include <utility>

namespace blankor::platform {
namespace {

MessageBoxPresenter* currentPresenter = nullptr;

}  // namespace

QList<int32_t> MessageBoxButtons(int32_t flags) {
  switch (flags & 0xF) {
    case MB_OKCANCEL:
      return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
      return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
      return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
      return {IDYES, IDNO};
    case MB_RETRYCANCEL:
      return {IDRETRY, IDCANCEL};
    default:
      return {IDOK};
  }
}

int32_t MessageBoxDefaultButton(int32_t flags) {
  const QList<int32_t> buttons = MessageBoxButtons(flags);
  // Bits 8 to 11 hold the position: MB_YESNO | MB_DEFBUTTON2 is 0x104, position 1, so IDNO. A
  // position past the last button gives the first.
  const qsizetype position = (flags & 0xF00) >> 8;
  return buttons.value(position, buttons.first());
}

MessageBoxPresenter* SetMessageBoxPresenter(MessageBoxPresenter* presenter) {
  return std::exchange(currentPresenter, presenter);
}

int32_t ShowMessageBox(const QString& text, const QString& caption, int32_t flags) {
  return currentPresenter != nullptr ? currentPresenter->Show(text, caption, flags) : 0;
}

ScriptedMessageBoxes::ScriptedMessageBoxes() : previous_(SetMessageBoxPresenter(this)) {}

ScriptedMessageBoxes::~ScriptedMessageBoxes() {
  SetMessageBoxPresenter(previous_);
}

int32_t ScriptedMessageBoxes::Show(const QString& text, const QString& caption, int32_t flags) {
  shown_.append({text, caption, flags});
  if (answers_.empty())
    return MessageBoxDefaultButton(flags);
  const int32_t answer = answers_.front();
  answers_.pop_front();
  return answer;
}

}  // namespace blankor::platform
