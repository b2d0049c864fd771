/*
 * Builds and runs two modal windows that show an HTML page held as text. The text must be set
 * before the first show, because the view is made and given the text there; a text set later does
 * not reach it. Resources the page names are asked of the virtual OnStreamRequest, which the
 * upgrade window answers with its built-in style sheet and the licence window with application
 * resources. The Show functions tie this together: get the page, run the window, and for the
 * upgrade history return the user's answer.
 */
#include "dialogs/html_windows.h"

#include <QApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "core/app/guarded_connect.h"
#include "core/files/resource_loader.h"
#include "dialogs/html_view.h"
#include "dialogs/plain_html.h"
#include "docview/data/document_data.h"
#include "platform/codepage.h"
#include "shell/params/application_params.h"

using namespace Qt::StringLiterals;

namespace blankor::dialogs {
namespace {

// The same name stands in the href written by BuildUpgradeHistoryHtml; the two must change
// together, since OnStreamRequest compares the whole name, letter case included.
constexpr char16_t kStyleSheetName[] = u"UpgradeHistory.css";

// Day 0 of the date system for a text that is no date.
QString ShortDate(const QString& yyyyMmDd) {
  QDate date = QDate::fromString(yyyyMmDd, u"yyyy-MM-dd"_s);
  if (!date.isValid())
    date = QDate(1899, 12, 30);
  return QLocale().toString(date, QLocale::ShortFormat);
}

QString ResourceText(const QString& name) {
  platform::TStringList lines;
  if (!core::LoadResourceStrings(name, lines))
    return {};
  QStringList joined;
  for (qsizetype index = 0; index < lines.Count(); ++index)
    joined.append(lines.Strings(index));
  return joined.join(u"\r\n"_s);
}

}  // namespace

THTMLWindow::THTMLWindow(QWidget* owner, const QString& caption, QSize clientSize)
    : QDialog(owner ? owner : QApplication::activeWindow()),
      FPanel(new QLabel(u"Nie odnaleziono modułu HTML"_s)),
      BitBtn2(new QPushButton(u"Zamknij"_s)),
      FButtons(new QHBoxLayout) {
  setWindowTitle(caption);
  FPanel->setAlignment(Qt::AlignCenter);
  FPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FPanel, 1);
  FButtons->addStretch(1);
  FButtons->addWidget(BitBtn2);
  layout->addLayout(FButtons);
  core::GuardedConnect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  resize(clientSize);
}

void THTMLWindow::AddButton(QPushButton* button) {
  // "Zamknij" is the last item of the row and stays so: with only the stretch and "Zamknij" the
  // count is 2, so the new button goes in at 1, between them.
  FButtons->insertWidget(FButtons->count() - 1, button);
}

void THTMLWindow::showEvent(QShowEvent* event) {
  // Made here and not in the constructor, because the page's resources are asked of
  // OnStreamRequest, which is pure virtual until the derived class is constructed. While there is
  // no view, each show tries again.
  if (FHTMLView == nullptr)
    CreateView();
  CentreOverOwner();
  QDialog::showEvent(event);
}

void THTMLWindow::CreateView() {
  const THTMLViewFactory& factory = HTMLViewFactory();
  FHTMLView = factory
                  ? factory([this](const QString& name) { return OnStreamRequest(name); }, FPanel)
                  : nullptr;
  if (FHTMLView == nullptr)
    return;
  // The view fills the panel, whose caption it covers.
  auto* fill = new QStackedLayout(FPanel);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(FHTMLView);
  FHTMLView->ShowHTML(FHTMLText);
}

void THTMLWindow::CentreOverOwner() {
  const QWidget* owner = parentWidget();
  if (owner == nullptr)
    return;
  const QRect area = owner->frameGeometry();
  // Centred on the owner's frame: an owner 800 wide at left 100 puts a window 495 wide at 100 +
  // 305 / 2 = 252.
  move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

TAppUpgradeHistory_Form::TAppUpgradeHistory_Form(QWidget* owner)
    : THTMLWindow(owner, u"Historia aktualizacji"_s, {495, 331}),
      BitBtn1(new QPushButton(u"Aktualizuj"_s)) {
  setMinimumSize(300, 200);
  AddButton(BitBtn1);
  core::GuardedConnect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

std::optional<QByteArray> TAppUpgradeHistory_Form::OnStreamRequest(const QString& name) {
  if (name == kStyleSheetName)
    return UpgradeHistoryStyleSheet();
  return std::nullopt;
}

TLicenseText_Form::TLicenseText_Form(QWidget* owner)
    : THTMLWindow(owner, u"Warunki licencji"_s, {603, 370}) {}

std::optional<QByteArray> TLicenseText_Form::OnStreamRequest(const QString& name) {
  // A missing resource gives none, while an existing empty one gives empty bytes; ResourceText
  // alone cannot tell the two apart.
  if (!core::ResourceExists(name))
    return std::nullopt;
  return platform::ToAnsi(ResourceText(name));
}

QString BuildUpgradeHistoryHtml(const core::TListVersions& Versions) {
  QString page =
      u"<html><head><title>Co nowego?</title><link rel=\"stylesheet\" "
      u"href=\"UpgradeHistory.css\" type=\"text/css\"></head><body><small>"
      u"<h3>Co nowego w programie?:</h3><ul>"_s;
  for (int index = 0; index < Versions.Count(); ++index) {
    // Nothing is sorted here: the entry at index 0 gets the "Najnowsza wersja" label, so the list
    // must come newest first.
    const core::TRecordVersion entry = Versions.GetItems(index);
    page += u"<li>"_s;
    page += index == 0 ? u"<b>Najnowsza wersja</b> "_s : u"wersja "_s;
    page += EscapeHtml(entry.wersja) + u" z dnia "_s + EscapeHtml(ShortDate(entry.data)) + u": "_s;
    page += u"<ul>"_s;
    // ReduceToPlainHtml drops closing tags that match no open one and closes those left open, so a
    // description cannot end the lists of the page around it.
    if (!entry.opis.isEmpty())
      page += ReduceToPlainHtml(entry.opis);
    page += u"</ul></li>"_s;
  }
  page += u"</ul></body></html>"_s;
  return page;
}

QByteArray UpgradeHistoryStyleSheet() {
  return "body { font-family: Verdana; scrollbar-face-color: #DDE1DF; "
         "scrollbar-track-color: #1D2114; }\r\n"
         "table.all { font-family: Verdana; font-size: 70%; }\r\n"
         "table.menu, td.menu { font-family: Verdana; font-size: 8pt; }\r\n"
         "a { color: #C46200; text-decoration: none; }\r\n"
         "a:hover { color: #474A2F; text-decoration: underline; }\r\n"
         "a.small { font-family: Verdana; font-size: 7pt; }\r\n"
         "li { margin-top: 1mm; margin-bottom: 1mm; }\r\n"
         "h3 { font-family: Verdana; }\r\n"
         "h5 { font-family: Verdana; font-size: 9pt; }\r\n"
         "h6 { font-family: Tahoma; font-size: 8pt; }\r\n"
         "textarea { font-family: Verdana; font-size: 8pt; }\r\n";
}

bool ShowUpgradeHistory() {
  TAppUpgradeHistory_Form form;
  form.SetHTMLText(BuildUpgradeHistoryHtml(docview::GetListVersions()));
  return form.exec() == QDialog::Accepted;
}

void ShowLicenceAgreement() {
  TLicenseText_Form form;
  form.SetHTMLText(ReadLicenceAgreementText());
  form.exec();
}

QString ReadLicenceAgreementText() {
  const shell::TParametryAplikacji* params = shell::GetParametryAplikacji();
  const QString symbol = params ? params->ApplicationSymbol() : QString();
  QString name = symbol + u"_Licencja.htm"_s;
  // The dots are replaced in the whole name, the one before the extension too: symbol "A.B" asks
  // for "A_B_Licencja_htm". Without application parameters the symbol is empty and the name begins
  // with the underscore.
  return ResourceText(name.replace(u'.', u'_'));
}

}  // namespace blankor::dialogs
