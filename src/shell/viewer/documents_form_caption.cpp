// The window caption: the current context(s) and the logged user.
#include <QCoreApplication>

#include "platform/string_list.h"
#include "platform/wide_text.h"
#include "shell/global_rec.h"
#include "shell/params/application_params.h"
#include "shell/viewer/documents_form.h"

namespace blankor::shell {
namespace {

using namespace Qt::StringLiterals;

// Builds the window title from right to left: the program title first, then the contexts in front
// of it, then the login text in front of both. UpdateWindowCaption drives this and reads the
// current data area, a comma list of context IDs. Each context shown is turned into text on its
// own, with its raw ID as the fallback when the card file gives no caption.
QString ApplicationTitle() {
  const QString title = GetParametryAplikacji()->ApplicationTitle();
  return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

QString CardFileCaption(const QString& context) {
  TGlobalRec* rec = GlobalRec();
  const auto access = rec ? rec->GetKartotekaPodmiotowQuickAccessV02() : nullptr;
  if (!access)
    return {};
  BSTR caption = nullptr;
  access->GetCaption(reinterpret_cast<const char16_t*>(context.utf16()), &caption);
  return platform::TakeBSTR(caption);
}

QString ContextText(const QString& context) {
  if (context == u"*"_s)
    return u"*** różne konteksty ***"_s;
  // Tabs in a card file caption become two spaces, since the title is a single line of text.
  if (const QString name = CardFileCaption(context); !name.isEmpty())
    return u'"' + QString(name).replace(u'\t', u"  "_s) + u'"';
  return u"Kontekst ID:"_s + context;
}

}  // namespace

// Two contexts are both named; from three on, the first is named and the rest are counted. For
// example, four entries give the first text followed by " i 3 inne". An empty list gives an empty
// text.
QString ContextsCaption(const QString& DataArea) {
  platform::TStringList contexts;
  contexts.SetCommaText(DataArea);
  if (contexts.Count() == 0)
    return {};
  QString part = ContextText(contexts.Strings(0));
  if (contexts.Count() == 2)
    part += u" i "_s + ContextText(contexts.Strings(1));
  else if (contexts.Count() > 2)
    part += u" i "_s + QString::number(contexts.Count() - 1) + u" inne"_s;
  return part;
}

void TDocumentsForm::UpdateWindowCaption() {
  QString caption = ApplicationTitle();
  if (!FCurrentDataArea.isEmpty())
    caption = ContextsCaption(FCurrentDataArea) + u" - "_s + caption;
  if (TGlobalRec* rec = GlobalRec())
    caption = rec->GetManagerLogowania().MakeLoginCaption(!FCurrentDataArea.isEmpty()) + caption;
  setWindowTitle(caption);
}

}  // namespace blankor::shell
