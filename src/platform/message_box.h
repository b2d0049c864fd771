// The one seam through which every message box and modal question passes.
// Flags and answers keep the Windows values: callers combine them and stored
// settings hold them.
#pragma once

#include <cstdint>
#include <deque>

#include <QList>
#include <QString>

namespace blankor::platform {

inline constexpr int32_t MB_OK = 0x0;
inline constexpr int32_t MB_OKCANCEL = 0x1;
inline constexpr int32_t MB_ABORTRETRYIGNORE = 0x2;
inline constexpr int32_t MB_YESNOCANCEL = 0x3;
inline constexpr int32_t MB_YESNO = 0x4;
inline constexpr int32_t MB_RETRYCANCEL = 0x5;
inline constexpr int32_t MB_ICONERROR = 0x10;
inline constexpr int32_t MB_ICONQUESTION = 0x20;
inline constexpr int32_t MB_ICONWARNING = 0x30;
inline constexpr int32_t MB_ICONINFORMATION = 0x40;
inline constexpr int32_t MB_DEFBUTTON1 = 0x0;
inline constexpr int32_t MB_DEFBUTTON2 = 0x100;
inline constexpr int32_t MB_DEFBUTTON3 = 0x200;
inline constexpr int32_t MB_SYSTEMMODAL = 0x1000;
inline constexpr int32_t MB_TASKMODAL = 0x2000;

inline constexpr int32_t IDOK = 1;
inline constexpr int32_t IDCANCEL = 2;
inline constexpr int32_t IDABORT = 3;
inline constexpr int32_t IDRETRY = 4;
inline constexpr int32_t IDIGNORE = 5;
inline constexpr int32_t IDYES = 6;
inline constexpr int32_t IDNO = 7;

// The answers a box with these flags offers, in the order shown.
QList<int32_t> MessageBoxButtons(int32_t flags);
// The answer of the default button (the first when the flags name none).
int32_t MessageBoxDefaultButton(int32_t flags);

class MessageBoxPresenter {
 public:
  virtual ~MessageBoxPresenter() = default;
  // Shows the box modally and answers the identifier of the pressed button.
  virtual int32_t Show(const QString& text, const QString& caption, int32_t flags) = 0;
};

// Installs the process-wide presenter (null for none) and answers the one
// it replaces. Without a presenter no box can be shown and every box answers 0.
MessageBoxPresenter* SetMessageBoxPresenter(MessageBoxPresenter* presenter);
int32_t ShowMessageBox(const QString& text, const QString& caption, int32_t flags);

// Answers boxes from a script and records what was shown, so that no test
// ever waits on a window. Installed for its lifetime; a box with no scripted
// answer left gets its default button.
class ScriptedMessageBoxes : public MessageBoxPresenter {
 public:
  struct Shown {
    QString text;
    QString caption;
    int32_t flags = 0;
  };

  ScriptedMessageBoxes();
  ~ScriptedMessageBoxes() override;
  ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
  ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

  void Answer(int32_t buttonId) { answers_.push_back(buttonId); }
  const QList<Shown>& shown() const { return shown_; }

  int32_t Show(const QString& text, const QString& caption, int32_t flags) override;

 private:
  MessageBoxPresenter* previous_ = nullptr;
  std::deque<int32_t> answers_;
  QList<Shown> shown_;
};

}  // namespace blankor::platform
