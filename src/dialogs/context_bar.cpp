/*
 * Lays out the context strip and passes its clicks and menu choices to the OnChoose, OnClear,
 * OnInfo and OnQuick handlers. The bar decides nothing about the context itself: the methods that
 * depend on it receive it as an argument, and captions and details come from the card file's quick
 * access or the contexts list. ShowCaptionFor and ShowAllContexts set the main button's text,
 * while LayoutFor separately sets which controls are available, so an owner changing the context
 * has to call both kinds.
 */
#include "dialogs/context_bar.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "core/app/guarded_connect.h"
#include "core/app/message_boxes.h"
#include "dialogs/dialog_services.h"
#include "platform/message_box.h"
#include "platform/wide_text.h"

namespace blankor::dialogs {

using namespace Qt::StringLiterals;

namespace {

QToolButton* SmallButton(QWidget* parent, QStyle::StandardPixmap icon, const QString& hint) {
  auto* button = new QToolButton(parent);
  button->setIcon(parent->style()->standardIcon(icon));
  button->setToolTip(hint);
  button->setAutoRaise(true);
  return button;
}

}  // namespace

// With the strict delimiter blanks do not split, so "Firma A,Firma B" gives "Firma A". An empty
// text gives an empty result.
QString FirstContextOf(const QString& commaText) {
  platform::TStringList items;
  items.SetStrictDelimiter(true);
  items.SetDelimitedText(commaText);
  return items.Count() > 0 ? items.Strings(0) : QString();
}

TContextBar::TContextBar(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(1);
  b_KontekstInfo = SmallButton(this, QStyle::SP_MessageBoxInformation, u"Pokaż"_s);
  b_Kontekst = new QPushButton(u"&Kontekst:"_s, this);
  b_Kontekst->setStyleSheet(u"text-align: left; padding: 2px 6px;"_s);
  b_KontekstClear = SmallButton(this, QStyle::SP_DialogCloseButton, u"Ustawia \"bez kontekstu\""_s);
  p_QKontekst = new QWidget(this);
  auto* quick = new QHBoxLayout(p_QKontekst);
  quick->setContentsMargins(0, 0, 0, 0);
  b_QKontekst = SmallButton(p_QKontekst, QStyle::SP_FileDialogContentsView,
                            u"Wybór \"dostawcy\" kartoteki"_s);
  quick->addWidget(b_QKontekst);
  row->addWidget(b_KontekstInfo);
  // The stretch factor lets the main button take the spare width, while the small buttons keep
  // their size.
  row->addWidget(b_Kontekst, 1);
  row->addWidget(b_KontekstClear);
  row->addWidget(p_QKontekst);

  pm_Kontekst = new QMenu(this);
  pm_KontekstView = pm_Kontekst->addAction(u"Pokaż"_s);
  pm_KontekstClear = pm_Kontekst->addAction(u"bez kontestu"_s);
  // customContextMenuRequested is emitted only under this policy. Its point is relative to the
  // button, hence the mapping to global coordinates for the popup.
  b_Kontekst->setContextMenuPolicy(Qt::CustomContextMenu);
  core::GuardedConnect(
      b_Kontekst, &QWidget::customContextMenuRequested, this,
      [this](const QPoint& at) { pm_Kontekst->popup(b_Kontekst->mapToGlobal(at)); });

  // The lambdas below capture the bar, not the handlers, so each handler is looked up at the
  // click. It may therefore be assigned after construction, and an empty one is skipped.
  const auto call = [](const std::function<void()>& handler) {
    if (handler)
      handler();
  };
  core::GuardedConnect(b_Kontekst, &QPushButton::clicked, this, [this, call] { call(OnChoose); });
  core::GuardedConnect(b_KontekstClear, &QToolButton::clicked, this,
                       [this, call] { call(OnClear); });
  // The menu entry and the small button share one handler, so clearing behaves the same from
  // either; the same holds for "Pokaż".
  core::GuardedConnect(pm_KontekstClear, &QAction::triggered, this,
                       [this, call] { call(OnClear); });
  core::GuardedConnect(b_KontekstInfo, &QToolButton::clicked, this, [this, call] { call(OnInfo); });
  core::GuardedConnect(pm_KontekstView, &QAction::triggered, this, [this, call] { call(OnInfo); });
  core::GuardedConnect(b_QKontekst, &QToolButton::clicked, this, [this, call] { call(OnQuick); });
}

// Tries two sources. A non-empty `context` is captioned by quick access when that is available;
// otherwise `given` is looked up by name in the contexts list.
void TContextBar::ShowCaptionFor(const QString& context, const QString& given) {
  QFont bold = b_Kontekst->font();
  bold.setBold(true);
  b_Kontekst->setFont(bold);
  if (!context.isEmpty())
    if (const IntfPtr<IKarotekaPodmiotowQuickAccess_IntfV02> access = GetQuickAccessV02()) {
      BSTR caption = nullptr;
      access->GetCaption(reinterpret_cast<const char16_t*>(context.utf16()), &caption);
      // Tabs inside the caption become two blanks. The return makes this answer final: the list is
      // not consulted even if the caption came back empty.
      b_Kontekst->setText(u"&Kontekst: "_s + platform::TakeBSTR(caption).replace(u'\t', u"  "_s));
      return;
    }
  // Without a list the button keeps its former text. With a list that lacks the name, it shows the
  // bare "Kontekst: ".
  if (const platform::TStringList* lines = UpdateContextsList(false)) {
    const qsizetype index = lines->IndexOfName(given);
    b_Kontekst->setText(u"&Kontekst: "_s + (index >= 0 ? lines->ValueFromIndex(index) : QString()));
  }
}

void TContextBar::ShowAllContexts() {
  QFont bold = b_Kontekst->font();
  bold.setBold(true);
  b_Kontekst->setFont(bold);
  b_Kontekst->setText(u"... wszystkie &konteksty ..."_s);
}

void TContextBar::LayoutFor(const QString& context) {
  // An empty context and "*" both count as none: the clear and info buttons are hidden and the
  // menu's "Pokaż" is disabled. With a real context the info button also needs the card file
  // manager to offer viewing; the menu entry does not.
  const bool with = !context.isEmpty() && context != u"*"_s;
  b_KontekstClear->setVisible(with);
  b_KontekstInfo->setVisible(with && KartManagerOffers(kart_caps::Viewing));
  pm_KontekstView->setEnabled(with);
}

// Shows nothing, and reports nothing, when the context is empty, quick access is missing, the
// context cannot be located or its text is empty.
void TContextBar::ShowInfo(const QString& context) {
  if (context.isEmpty())
    return;
  const IntfPtr<IKarotekaPodmiotowQuickAccess_Intf> access = GetQuickAccess();
  if (!access || access->Locate(reinterpret_cast<const char16_t*>(context.utf16())) == 0)
    return;
  // Kept in a local variable because utf16() points into the string, which has to live until
  // GetInfoText returns.
  const QString caption = ContextCaption(context);
  const QString text = platform::TakeBSTR(
      access->GetInfoText(reinterpret_cast<const char16_t*>(caption.utf16()), 3));
  if (!text.isEmpty())
    ShowInfoText(window(), text);
}

// True only when the user answers Yes and ShowCardFileParams then succeeds. Without a parameters
// window the user just gets a notice and the result is false.
bool TContextBar::AskForCardFileParams() {
  if (!CardFileParamsWindow()) {
    core::MessageBoxByIcon(
        u"Wyboru \"dostawcy\" kartoteki dokonuje się we właściwościach "
        u"programu w zakładce \"Kartoteka\".\n\nOkno właściwości programu "
        u"nie jest jeszcze dostępne w tej wersji programu."_s,
        platform::MB_ICONINFORMATION);
    return false;
  }
  const int32_t answer = core::MessageBoxByIcon(
      u"Wyboru \"dostawcy\" kartoteki dokonuje się we właściwościach programu w zakładce "
      u"\"Kartoteka\"\n\nCzy otworzyć właściwości programu?"_s,
      platform::MB_ICONQUESTION | platform::MB_YESNO);
  // The && keeps the window closed on any answer but Yes.
  return answer == platform::IDYES && ShowCardFileParams(QString());
}

}  // namespace blankor::dialogs
