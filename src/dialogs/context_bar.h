// The context row both choosers share: the button that shows and chooses the
// context, its details and clear buttons with their pop-up menu, and the
// quick button offered instead when no card-file driver is loaded.
#pragma once

#include <functional>

#include <QString>
#include <QWidget>

class QAction;
class QMenu;
class QPushButton;
class QToolButton;

namespace blankor::dialogs {

// The first item of a comma text (strict delimiters), empty for none.
QString FirstContextOf(const QString& commaText);

class TContextBar : public QWidget {
 public:
  explicit TContextBar(QWidget* parent);

  // "&Kontekst: " and the caption the card file or the contexts list gives
  // `given` (the whole text that was passed in), in bold.
  void ShowCaptionFor(const QString& context, const QString& given);
  void ShowAllContexts();
  // Shows or hides the details and clear buttons for `context`.
  void LayoutFor(const QString& context);
  // The card file's description of `context`, when it has one.
  void ShowInfo(const QString& context);
  // Offers the program parameters; True when they were changed.
  bool AskForCardFileParams();

  std::function<void()> OnChoose;
  std::function<void()> OnClear;
  std::function<void()> OnInfo;
  std::function<void()> OnQuick;

  QToolButton* b_KontekstInfo = nullptr;
  QPushButton* b_Kontekst = nullptr;
  QToolButton* b_KontekstClear = nullptr;
  QWidget* p_QKontekst = nullptr;
  QToolButton* b_QKontekst = nullptr;
  QMenu* pm_Kontekst = nullptr;
  QAction* pm_KontekstView = nullptr;
  QAction* pm_KontekstClear = nullptr;
};

}  // namespace blankor::dialogs
