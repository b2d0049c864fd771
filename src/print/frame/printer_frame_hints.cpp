/*
 * Supplies the help paragraphs of the printer frame and attaches them, with a few one-line hints,
 * to its controls. FrameHintText maps a topic to its Polish text, and AddHints hands widget and
 * text pairs to a single balloon object. Several pictures may share a topic, so a paragraph has to
 * explain all the options beside each of its pictures.
 */
#include "print/frame/printer_frame_hints.h"

#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

#include "print/frame/balloon_hint.h"
#include "print/frame/frame_pictures.h"
#include "print/frame/printer_frame.h"
#include "print/frame/sheet_settings_column.h"

namespace blankor::print {

// Has no default case, so a compiler that warns about unhandled enumerators can point out a new
// topic without a text.
QString FrameHintText(TFrameHint Hint) {
  switch (Hint) {
    // Shown over two pictures, page pairs and odd pages first, so it covers both, along with
    // reversed even pages, copies and sorting.
    case TFrameHint::PageOrder:
      return QStringLiteral(
          "„Dwie strony razem” drukuje na jednym arkuszu obok siebie dwie strony formularza. "
          "„Najpierw nieparzyste” drukuje najpierw strony nieparzyste, a po nich parzyste; "
          "„Parzyste w odwrotnej kolejności” drukuje strony parzyste od ostatniej do pierwszej. "
          "Obie te opcje działają tylko przy drukowaniu pojedynczych stron. „Ile egz.” to liczba "
          "drukowanych egzemplarzy, a „Sortuj” drukuje egzemplarze kolejno, każdy w całości.");
    case TFrameHint::Layers:
      return QStringLiteral(
          "Zaznacz warstwy formularza, które mają być drukowane. Wyłączenie warstwy „Tło” "
          "oszczędza tusz. Przy drukowaniu na gotowych, wcześniej wydrukowanych formularzach "
          "należy drukować samą warstwę „Dane”.");
    // Also explains the field corrections list, for which the table in AddHints has no entry of
    // its own.
    case TFrameHint::Position:
      return QStringLiteral(
          "Przesunięcie przesuwa rysunek strony na arkuszu o podaną liczbę milimetrów: "
          "wartość ujemna w lewo lub w górę, dodatnia w prawo lub w dół. Przycisk „strona "
          "obok ->” otwiera przesunięcie drugiej strony formularza na arkuszu, w trybie „Dwie "
          "strony razem”. „Korekta rozmieszczenia pól formularza” wybiera zapamiętaną korektę "
          "położenia pól wybranego formularza.");
    case TFrameHint::Profile:
      return QStringLiteral(
          "Profil to drukarka razem z ustawieniami wydruku. Dla jednej drukarki można mieć "
          "kilka profili. Profili wbudowanych nie można usunąć ani zmienić ich nazwy. Pozycja "
          "„=> Do pliku PDF” zapisuje wydruk do pliku PDF.");
    case TFrameHint::Orientation:
      return QStringLiteral(
          "Orientacja wydruku ustawia położenie kartki w drukarce: pionowe lub poziome. Obrót "
          "rysunku strony obraca sam rysunek formularza na kartce i nie zmienia orientacji "
          "wydruku.");
    // In the sample 1,2,s,3..6 the mark stands before 3, so pages 1 and 2 are sent and the printer
    // waits before page 3.
    case TFrameHint::Pages:
      return QStringLiteral(
          "Numery stron podaje się w kolejności, w jakiej mają być wysyłane do drukarki, np. "
          "1..3,4,5. Litera „s” przed numerem strony zatrzymuje wysyłanie przed tą stroną, np. "
          "1,2,s,3..6.");
    // Covers two options because one help picture stands beside both boxes in the bottom strip.
    case TFrameHint::StopPages:
      return QStringLiteral(
          "„Stop po stronie” zatrzymuje wysyłanie po każdej stronie. „Separuj formularze” "
          "sprawia, że każdy formularz zaczyna się na nowym arkuszu; w pliku PDF wstawiana jest "
          "wtedy pusta strona, tak aby nowy formularz zaczynał się od strony nieparzystej.");
    case TFrameHint::Size:
      return QStringLiteral(
          "„Automatyczny” nie zmienia rozmiaru rysunku przy drukowaniu na gotowych "
          "formularzach. „Oryginalny rozmiar” drukuje w prawdziwej wielkości (100 %). „Według "
          "skali” drukuje w dowolnej skali podanej w procentach. „Dopasowany” dopasowuje "
          "rysunek do kartki, z zachowaniem proporcji („Zachowaj proporcje”) albo bez.");
  }
  // Reached only by a value outside the enumerators; the result is then an empty text.
  return {};
}

// The widget pointers are read into the tables during this call, so the controls, those of
// SettingsColumn included, must be built before it.
void TGorv2VCLCustomPrinterFrame::AddHints() {
  BalloonHint1 = new TBalloonHint(this);
  // Ten pictures share eight topics: PageOrder and Orientation each appear twice, and the text is
  // made anew for each picture.
  const std::pair<QWidget*, TFrameHint> hints[] = {
      {i_DuoPageMode, TFrameHint::PageOrder},
      {i_OddFirst, TFrameHint::PageOrder},
      {i_LayersHint, TFrameHint::Layers},
      {SettingsColumn->i_PositionHint, TFrameHint::Position},
      {i_ProfileHint, TFrameHint::Profile},
      {SettingsColumn->i_Portrait, TFrameHint::Orientation},
      {SettingsColumn->i_landscape, TFrameHint::Orientation},
      {i_PagesHint, TFrameHint::Pages},
      {i_StopPagesHint, TFrameHint::StopPages},
      {SettingsColumn->i_SizeHint, TFrameHint::Size}};
  for (const auto& [picture, hint] : hints)
    BalloonHint1->Add(picture, FrameHintText(hint));
  // The plain hints come and stay the same way.
  const std::pair<QWidget*, QString> plain[] = {
      {c_Printers, QStringLiteral("Wybór drukarki lub pliku PDF.")},
      {b_maximize, QStringLiteral("Na cały ekran")},
      {b_Apply, QStringLiteral("Zapisuje dokonane ustawienia")}};
  for (const auto& [control, hint] : plain)
    BalloonHint1->Add(control, hint);
}

}  // namespace blankor::print
