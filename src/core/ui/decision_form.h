// The window that asks to choose one of several options, shown as radio
// buttons under a bold text.
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QTimer>

class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace blankor::core {

class TKemoLIBDecisionForm : public QDialog {
 public:
  TKemoLIBDecisionForm(QWidget* owner, const QStringList& texts);

  int AddItem(const QString& text);
  // The first checked choice, or -1.
  int ItemIndex() const;
  void SetItemIndex(int index);
  QString TopText() const;
  void SetTopText(const QString& text);

  QLabel* TopLabel = nullptr;
  QWidget* RadioPanel = nullptr;
  QWidget* BottomPanel = nullptr;
  QPushButton* bOK = nullptr;
  QPushButton* bCancel = nullptr;
  QTimer Timer1;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UpdateLayout();
  void OKClick();

  QList<QRadioButton*> FItems;
  bool FLayingOut = false;
};

}  // namespace blankor::core
