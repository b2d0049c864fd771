// Help paragraphs shown in a balloon over the controls that carry them:
// the balloon comes up a short pause after the mouse enters a control and
// stays until the mouse leaves it.
#pragma once

#include <memory>

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QLabel;
class QWidget;

namespace blankor::print {

class TBalloonHint : public QObject {
 public:
  static constexpr int kHintPauseMs = 50;

  explicit TBalloonHint(QObject* Parent = nullptr);
  ~TBalloonHint() override;

  void Add(QWidget* Control, const QString& Hint);
  // Empty for a control without a hint.
  QString Hint(const QWidget* Control) const { return FHints.value(Control); }
  // The balloon's window; visible while a hint is shown.
  QLabel* Balloon() const { return FBalloon.get(); }
  const QTimer& Pause() const { return FPause; }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void ShowPending();
  void HideBalloon();

  QHash<const QWidget*, QString> FHints;
  QTimer FPause;
  QPointer<QWidget> FControl;
  std::unique_ptr<QLabel> FBalloon;
};

}  // namespace blankor::print
