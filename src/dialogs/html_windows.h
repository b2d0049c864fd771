// The two read-only HTML windows: the upgrade history ("Historia
// aktualizacji"), whose "Aktualizuj" is the user's consent to an update,
// and the licence agreement ("Warunki licencji"). Without a viewer they show
// "Nie odnaleziono modułu HTML" and still close (Esc, "Zamknij").
#pragma once

#include <optional>

#include <QByteArray>
#include <QDialog>

#include "core/version/list_versions.h"

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace blankor::dialogs {

class THTMLView;

class THTMLWindow : public QDialog {
 public:
  THTMLWindow(QWidget* owner, const QString& caption, QSize clientSize);

  void SetHTMLText(const QString& text) { FHTMLText = text; }
  QString HTMLText() const { return FHTMLText; }
  // Null without a viewer.
  THTMLView* HTMLView() const { return FHTMLView; }
  QLabel* pHTML() const { return FPanel; }
  QPushButton* CloseButton() const { return BitBtn2; }

 protected:
  // A resource the page names; none leaves it unloaded.
  virtual std::optional<QByteArray> OnStreamRequest(const QString& name) = 0;
  void showEvent(QShowEvent* event) override;
  // Buttons placed before "Zamknij".
  void AddButton(QPushButton* button);

 private:
  void CentreOverOwner();
  void CreateView();

  QString FHTMLText;
  QLabel* FPanel;
  THTMLView* FHTMLView = nullptr;
  QPushButton* BitBtn2;
  QHBoxLayout* FButtons;
};

class TAppUpgradeHistory_Form : public THTMLWindow {
 public:
  explicit TAppUpgradeHistory_Form(QWidget* owner = nullptr);

  QPushButton* BitBtn1;

 protected:
  std::optional<QByteArray> OnStreamRequest(const QString& name) override;
};

class TLicenseText_Form : public THTMLWindow {
 public:
  explicit TLicenseText_Form(QWidget* owner = nullptr);

 protected:
  std::optional<QByteArray> OnStreamRequest(const QString& name) override;
};

// The page of the version list: the newest version first, each with its
// description reduced to plain formatting; the server's texts escaped.
QString BuildUpgradeHistoryHtml(const core::TListVersions& Versions);
// The style sheet the page names, "UpgradeHistory.css".
QByteArray UpgradeHistoryStyleSheet();

// True when the user chose "Aktualizuj".
bool ShowUpgradeHistory();
void ShowLicenceAgreement();
// The resource of the application symbol + "_Licencja.htm", lines joined
// with CR LF; empty without one.
QString ReadLicenceAgreementText();

}  // namespace blankor::dialogs
