/*
 * Edits the notes of a document or field, and swaps a page's printed imprint for a footer text.
 * EditNote loads a notes list, shows it in the notes window and, once it is saved, restarts the
 * document's error timer and recolours the overlays concerned. UpdateFooter knows its labels by
 * the imprint text the first time and by the list in page.Footer from then on, because their text
 * has changed by then. The imprint and the maker address come from one settings object shared by
 * the whole process.
 */
#include "docview/view/page_notes.h"

#include <algorithm>

#include <QStringList>

#include "docview/data/document_data.h"
#include "docview/view/dokument.h"
#include "docview/view/field_rectangle.h"
#include "docview/view/rysownik.h"
#include "docview/view/text_shapes.h"

namespace blankor::docview {
namespace {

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
  // Without this an empty address would match labels that have no text, and UpdateFooter would
  // hide them.
  if (address.isEmpty())
    return false;
  QString bare = address;
  if (bare.endsWith(u'/'))
    bare.chop(1);
  return text == bare || text == bare + u'/';
}

}  // namespace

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
  // A call without a field has the document's own symbol as its key, which must not go in twice.
  if (key != symbols.front())
    symbols << key;
  IntfPtr<IGorv5NotesList> notes;
  data->CreateNotesList(symbols, notes, true);
  TFMDokument* document = page.Dokument();
  const QString caption = QStringLiteral("Notatki w: ") +
                          (document != nullptr ? document->GetShortCaption() : QString());
  if (!ShowNotesWindowFor(caption, AFieldRectangle, notes.get(), {key}, page.EditingReadOnly()))
    return;
  if (!data->SaveNotesList(notes.get()))
    return;
  // The strip counts notes: it tells the note now, not at the next edit.
  if (document != nullptr)
    document->StartErrorsChangeTimer();
  if (AFieldRectangle == nullptr)
    return;
  if (IsSwitch(field)) {
    const IntfPtr<calc::IPelvor_DataField> group = field->ParentField();
    for (int32_t i = 0; i < page.FieldRectangleCount(); ++i) {
      TFieldRectangle* other = page.GetFieldRectangle(i);
      calc::IPelvor_DataField* otherField = other->DataField();
      // Two fields without a parent would compare equal here, so a null group matches nothing.
      if (otherField != nullptr && group && otherField->ParentField().get() == group.get())
        other->UpdateColors();
    }
  }
  AFieldRectangle->UpdateColors();
  AFieldRectangle->UpdateFieldPanels(true);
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
  // The first painted shape serves as the background, whose right edge bounds the labels.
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
          // Emptied as well as hidden, the label no longer matches the address on the next call.
          text->SetText(QString());
          text->SetVisible(false);
        }
        continue;
      }
      // The width is noted before SetWidth changes it, so later footers scale from the imprint and
      // not from one another.
      known = footer.Labels.insert(footer.Labels.end(), {IntfPtr<TMainText>(text), text->Width()});
    }
    // Scaled from the imprint's width, so an empty footer loses nothing.
    const float width =
        std::min(kFooterMostWidth, known->ImprintWidth * static_cast<float>(FooterText.size()) /
                                       static_cast<float>(std::max<qsizetype>(1, imprint.size())));
    // With a 30-character imprint 300 wide, 45 characters get 450; 150 characters would get 1500
    // and are held to 1350.
    text->SetWidth(width);
    if (background != nullptr && background != text) {
      // A label at x 500, now 450 wide on a background of 800, would end at 950, so it moves left
      // to x 350.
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
