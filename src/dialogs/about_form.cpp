/*
 * Builds the About dialog and its motto window in code and gives the two credit labels their
 * clicks. The constructor lays out the widgets and then calls ReadVersions, which turns FFiles
 * into a report and fills the labels and the memo from it. The labels get text only when the
 * program's own version information is valid, and eventFilter takes an empty label as one that
 * can't be clicked. TAbautForm_ adds the drawn logo to what the base constructor has already set
 * up.
 */
#include "dialogs/about_form.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app/guarded_connect.h"
#include "core/files/shell_open.h"
#include "dialogs/html_windows.h"
#include "shell/maker_contacts.h"
#include "shell/shell_utils.h"

using namespace Qt::StringLiterals;

namespace blankor::dialogs {
namespace {

constexpr int kTextPointSize = 12;

// Reads up to the terminating zero, so the array passed in must end with one.
QString Text(const char16_t* text) {
  return QString::fromUtf16(text);
}

// Changes a copy of the widget's own font, so that family and weight stay as they are.
void SetPointSize(QWidget* widget, int size) {
  QFont font = widget->font();
  font.setPointSize(size);
  widget->setFont(font);
}

// Drawn at 53 x 54 pixels, the fixed size of ImageViewer1; a change here needs the same change
// there.
QPixmap Logo() {
  QPixmap logo(53, 54);
  logo.fill(Qt::transparent);
  QPainter painter(&logo);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(0x1D, 0x21, 0x14));
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(QRectF(1, 1, 51, 52), 8, 8);
  painter.setPen(QColor(0xC4, 0x62, 0x00));
  QFont font(u"Liberation Sans"_s);
  font.setBold(true);
  font.setPixelSize(24);
  painter.setFont(font);
  painter.drawText(QRect(0, 2, 53, 32), Qt::AlignCenter, u"B"_s);
  font.setPixelSize(13);
  // The painter keeps its own copy of the font, so the smaller size takes effect only through a
  // second setFont.
  painter.setFont(font);
  painter.drawText(QRect(0, 30, 53, 20), Qt::AlignCenter, u"32"_s);
  return logo;
}

// A fixed text of the program's own in four stanzas.
constexpr char16_t kPsalm[] =
    u"Szczęśliwy, kto nie chodzi drogą nieprawych,\n"
    u"kto nie staje w gromadzie szyderców\n"
    u"i nie siada tam, gdzie drwią z dobrego,\n"
    u"lecz w prawie Pana ma upodobanie.\n"
    u"\n"
    u"Jest jak drzewo zasadzone nad wodą,\n"
    u"które w swoim czasie wydaje owoc;\n"
    u"liście jego nigdy nie więdną,\n"
    u"a wszystko, co czyni, dobrze się darzy.\n"
    u"\n"
    u"Nie tak jest z tymi, co zło wybrali:\n"
    u"są jak plewa, którą wiatr rozwiewa;\n"
    u"nie ostoją się na sądzie,\n"
    u"nie znajdą miejsca wśród sprawiedliwych.\n"
    u"\n"
    u"Bo Pan zna drogę tych, którzy są prawi,\n"
    u"a droga występnych zaginie w mroku,\n"
    u"jak ślad na wodzie, co nie zostaje.";

}  // namespace

TAbautForm::TAbautForm(QWidget* owner, TAboutFiles files)
    : QDialog(owner),
      ImageViewer1(new QLabel),
      Label1(new QLabel),
      Label2(new QLabel),
      Memo1(new QPlainTextEdit),
      Button1(new QPushButton(u"Zamknij"_s)),
      bLic(new QPushButton(u"Warunki licencji"_s)),
      FFiles(std::move(files)) {
  setWindowTitle(u"O programie"_s);
  ImageViewer1->setFixedSize(53, 54);
  for (QLabel* label : {Label1, Label2}) {
    label->setTextFormat(Qt::PlainText);
    label->setCursor(Qt::PointingHandCursor);
    // QLabel has no click signal; the mouse releases reach eventFilter this way.
    label->installEventFilter(this);
  }
  SetPointSize(Label1, kTextPointSize);
  QFont underlined = Label2->font();
  underlined.setUnderline(true);
  Label2->setFont(underlined);
  Label2->setStyleSheet(u"color: #C46200"_s);
  Memo1->setReadOnly(true);
  SetPointSize(Memo1, kTextPointSize);
  Button1->setDefault(true);

  auto* credits = new QVBoxLayout;
  credits->addWidget(Label1);
  credits->addWidget(Label2);
  auto* top = new QHBoxLayout;
  top->addWidget(ImageViewer1, 0, Qt::AlignTop);
  top->addLayout(credits, 1);
  // "Zamknij" stays in the middle of the bottom panel, the licence beside.
  auto* bottom = new QGridLayout;
  bottom->addWidget(bLic, 0, 0, Qt::AlignLeft);
  // Both buttons share cell (0, 0) and are set apart by alignment alone; in a row, the width of
  // bLic would push this one off centre.
  bottom->addWidget(Button1, 0, 0, Qt::AlignHCenter);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(Memo1, 1);
  layout->addLayout(bottom);

  core::GuardedConnect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  core::GuardedConnect(bLic, &QPushButton::clicked, this, [] { ShowLicenceAgreement(); });
  resize(453, 398);
  shell::CenterOverActiveForm(this);
  ReadVersions();
}

void TAbautForm::ReadVersions() {
  const TAboutReport report = AboutVersionReport(FFiles);
  // Cleared first, so that a second call with an invalid program leaves no old text that
  // eventFilter would still answer.
  Label1->clear();
  Label2->clear();
  if (report.ProgramValid) {
    Label1->setText(u"Autor:\n"_s + Text(shell::kMakerAuthorName) + u'\n' +
                    Text(shell::kMakerName));
    Label2->setText(Text(shell::kMakerWebAddress));
  }
  Memo1->setPlainText(report.Memo);
  Memo1->moveCursor(QTextCursor::Start);
}

bool TAbautForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == Label1 && !Label1->text().isEmpty()) {
      TPsalm_Form motto(this);
      motto.exec();
      return true;
    }
    if (watched == Label2 && !Label2->text().isEmpty()) {
      // The label's text is itself the address to open, so it must hold nothing else.
      core::ShellOpen(Label2->text());
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

TAbautForm_::TAbautForm_(QWidget* owner, TAboutFiles files) : TAbautForm(owner, std::move(files)) {
  ImageViewer1->setPixmap(Logo());
  resize(460, 400);
}

TPsalm_Form::TPsalm_Form(QWidget* owner)
    : QDialog(owner),
      Label1(new QLabel(Text(kPsalm))),
      Label2(new QLabel(u"Ten czuwa przy Bogu, kto odrzuca ciemne uczynki."_s)),
      Button1(new QPushButton(u"OK"_s)) {
  setWindowTitle(u"motto ..."_s);
  SetPointSize(Label1, kTextPointSize);
  SetPointSize(Label2, kTextPointSize);
  Label2->setWordWrap(true);
  Button1->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label2);
  layout->addWidget(Label1, 1);
  layout->addWidget(Button1, 0, Qt::AlignHCenter);
  core::GuardedConnect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  // The text at its size decides when the fonts are larger than planned.
  const int width = std::max(306, layout->totalMinimumSize().width());
  // Label2 wraps, so the height needed depends on the width and is asked for at the width just
  // chosen. 306 x 414 is the least size: a layout that needs 340 x 450 gets that instead.
  resize(width, std::max(414, layout->totalHeightForWidth(width)));
  // Uses the new size, so it comes after resize; without an owner the placing is left to the
  // window system.
  if (owner != nullptr)
    move(owner->frameGeometry().center() - rect().center());
}

}  // namespace blankor::dialogs
