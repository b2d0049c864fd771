#include "docview/view/page_notes.h"

#include <algorithm>

#include <QRegularExpression>
#include <QStringList>

#include "docview/data/document_data.h"
#include "docview/view/dokument.h"
#include "docview/view/field_rectangle.h"
#include "docview/view/rysownik.h"
#include "docview/view/text_shapes.h"

namespace blankor::docview {
namespace {

QStringList NonEmptyLines(const QString& text) {
  static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
  return text.split(breaks, Qt::SkipEmptyParts);
}

// All switches of a group share the group field's note.
QString NoteKey(calc::IPelvor_DataField& field) {
  const IntfPtr<calc::IPelvor_Value> value = field.GetFieldValue();
  if (value && value->ValueType() == calc::TPelvor_ValueType::vt_Bool)
    if (const IntfPtr<calc::IPelvor_DataField> parent = field.ParentField())
      return parent->Symbol();
  return field.Symbol();
}

bool IsSwitch(calc::IPelvor_DataField* field) {
  const IntfPtr<calc::IPelvor_Value> value = field != nullptr ? field->GetFieldValue() : nullptr;
  return value && value->ValueType() == calc::TPelvor_ValueType::vt_Bool;
}

bool IsMakerAddress(const QString& text) {
  const QString& address = FooterSettings().MakerWebAddress;
  if (address.isEmpty())
    return false;
  QString bare = address;
  if (bare.endsWith(u'/'))
    bare.chop(1);
  return text == bare || text == bare + u'/';
}

const TDictionaryEvents& EventsOf(TFMRysownik& page) {
  const TDictionaryEvents& own = page.DictionaryEvents;
  if (own.OnGetDictionaryStrings || own.OnSaveNewDictionaryStrings ||
      own.OnDeleteDictionaryStrings || page.Dokument() == nullptr)
    return own;
  return page.Dokument()->DictionaryEvents;
}

}  // namespace

TDictionaryEvents DictionaryEventsOf(IntfPtr<store::IPelvor_DictionaryFile> dictionary) {
  TDictionaryEvents events;
  events.OnGetDictionaryStrings = [dictionary](TFMRysownik*, const QString& symbols, QString& words,
                                               bool& wordsSeparate, bool& exists) {
    exists = dictionary->Exists(symbols);
    if (exists)
      words = dictionary->GetStrings(symbols, wordsSeparate);
  };
  events.OnSaveNewDictionaryStrings = [dictionary](TFMRysownik*, const QString& symbol,
                                                   const QString& words) {
    dictionary->AddStrings(symbol, words);
  };
  events.OnDeleteDictionaryStrings = [dictionary](TFMRysownik*, const QString& symbol,
                                                  const QString& words) {
    dictionary->DeleteStrings(symbol, words);
  };
  return events;
}

TFooterSettings& FooterSettings() {
  static TFooterSettings settings;
  return settings;
}

void EditNote(TFMRysownik& page, TFieldRectangle* AFieldRectangle) {
  IGorv5DaneDokumentu* data = page.DaneDokumentu();
  if (data == nullptr)
    return;
  calc::IPelvor_DataField* field =
      AFieldRectangle != nullptr ? AFieldRectangle->DataField() : nullptr;
  const QString key = field != nullptr ? NoteKey(*field) : QString::fromUtf16(DocumentNoteID);
  QStringList symbols{QString::fromUtf16(DocumentNoteID)};
  if (key != symbols.front())
    symbols << key;
  IntfPtr<IGorv5NotesList> notes;
  data->CreateNotesList(symbols, notes, true);
  TFMDokument* document = page.Dokument();
  const QString caption = QStringLiteral("Notatki w: ") +
                          (document != nullptr ? document->GetShortCaption() : QString());
  if (!ShowNotesWindowFor(caption, AFieldRectangle, notes.get(), {key}, page.EditingReadOnly()))
    return;
  if (!data->SaveNotesList(notes.get()) || AFieldRectangle == nullptr)
    return;
  if (IsSwitch(field)) {
    const IntfPtr<calc::IPelvor_DataField> group = field->ParentField();
    for (int32_t i = 0; i < page.FieldRectangleCount(); ++i) {
      TFieldRectangle* other = page.GetFieldRectangle(i);
      calc::IPelvor_DataField* otherField = other->DataField();
      if (otherField != nullptr && group && otherField->ParentField().get() == group.get())
        other->UpdateColors();
    }
  }
  if (document != nullptr)
    document->StartErrorsChangeTimer();
  AFieldRectangle->UpdateColors();
  AFieldRectangle->UpdateFieldPanels(true);
}

QString GetDictionaryStrings(TFMRysownik& page, const QString& DataLinkSymbols, bool& WordsSeparate,
                             bool& Exists) {
  Exists = false;
  QString strings;
  if (const auto& get = EventsOf(page).OnGetDictionaryStrings)
    get(&page, DataLinkSymbols, strings, WordsSeparate, Exists);
  return strings;
}

void SaveDictionaryStrings(TFMRysownik& page, const QString& DataLinkSymbols,
                           const QString& Strings) {
  const auto& save = EventsOf(page).OnSaveNewDictionaryStrings;
  if (!save)
    return;
  const QStringList lines = DataLinkSymbols.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
  if (lines.size() > 1 && !lines.front().contains(u'_'))
    return;
  for (const QString& line : lines)
    if (!line.isEmpty())
      save(&page, line, Strings);
}

void DeleteDictionaryStrings(TFMRysownik& page, const QString& DataLinkSymbols,
                             const QString& Strings) {
  const auto& remove = EventsOf(page).OnDeleteDictionaryStrings;
  if (!remove)
    return;
  for (const QString& line : NonEmptyLines(DataLinkSymbols))
    remove(&page, line, Strings);
}

void UpdateFooter(TFMRysownik& page, const QString& FooterText) {
  TPageFooter& footer = page.Footer;
  if (FooterText == footer.Text)
    return;
  const QString& imprint = FooterSettings().ImprintText;
  const std::vector<IntfPtr<IElementGraficzny>>& elements = page.Elements();
  // Labels of a drawing that was rebuilt since are gone.
  std::erase_if(footer.Labels, [&](const TPageFooter::TLabel& label) {
    return std::none_of(elements.begin(), elements.end(), [&](const auto& element) {
      return dynamic_cast<TMainText*>(element.get()) == label.Shape.get();
    });
  });
  const TMainShape* background =
      page.PaintList().empty() ? nullptr : page.PaintList().front().Shape.get();
  for (const IntfPtr<IElementGraficzny>& element : elements) {
    auto* text = dynamic_cast<TMainText*>(element.get());
    if (text == nullptr)
      continue;
    auto known = std::find_if(footer.Labels.begin(), footer.Labels.end(),
                              [text](const auto& label) { return label.Shape.get() == text; });
    if (known == footer.Labels.end()) {
      if (text->GetText() != imprint) {
        if (IsMakerAddress(text->GetText())) {
          text->SetText(QString());
          text->SetVisible(false);
        }
        continue;
      }
      known = footer.Labels.insert(footer.Labels.end(), {IntfPtr<TMainText>(text), text->Width()});
    }
    // Scaled from the imprint's width, so an empty footer loses nothing.
    const float width =
        std::min(kFooterMostWidth, known->ImprintWidth * static_cast<float>(FooterText.size()) /
                                       static_cast<float>(std::max<qsizetype>(1, imprint.size())));
    text->SetWidth(width);
    if (background != nullptr && background != text) {
      const float right = text->Position().x() + width;
      if (right > background->Width())
        text->SetPosition(
            {text->Position().x() - (right - background->Width()), text->Position().y()});
    }
    text->SetText(FooterText);
  }
  footer.Text = FooterText;
}

}  // namespace blankor::docview
