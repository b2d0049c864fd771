#include "docview/view/page_navigation.h"

#include <algorithm>
#include <set>
#include <vector>

#include "calc/values/value_interfaces.h"
#include "docview/view/field_rectangle.h"
#include "docview/view/ramka_podpol.h"
#include "docview/view/rysownik.h"

namespace blankor::docview {
namespace {

using calc::IPelvor_DataField;
using calc::TPelvor_ErrorRange;
using calc::TPelvor_ValueType;
using FieldPtr = IntfPtr<IPelvor_DataField>;

TPelvor_ValueType KindOf(IPelvor_DataField& field) {
  const IntfPtr<calc::IPelvor_Value> value = field.GetFieldValue();
  return value ? value->ValueType() : TPelvor_ValueType::vt_Text;
}

FieldPtr Neighbour(IPelvor_DataField& field, bool previous) {
  return previous ? field.GetPrevDataField() : field.GetNextDataField();
}

bool StopsNavigation(IPelvor_DataField& field) {
  return field.ErrorRange() >= TPelvor_ErrorRange::er_Low;
}

// The member of a switch's group next to it: the first with a higher index
// going forward, the nearest with a lower one going back.
FieldPtr GroupNeighbour(IPelvor_DataField& field, bool previous) {
  const IntfPtr<calc::IPelvor_BoolValue> switchValue =
      field.GetFieldValue().Query<calc::IPelvor_BoolValue>();
  if (!switchValue)
    return nullptr;
  const IntfPtr<calc::IPelvor_BitsValue> group = switchValue->BitsValue();
  if (!group)
    return nullptr;
  const int32_t own = switchValue->Index();
  const int32_t count = group->CountBits();
  const auto indexOf = [&group](int32_t i) -> int32_t {
    const FieldPtr member = group->GetBit(i);
    const IntfPtr<calc::IPelvor_BoolValue> value =
        member ? member->GetFieldValue().Query<calc::IPelvor_BoolValue>() : nullptr;
    return value ? value->Index() : -1;
  };
  if (!previous) {
    for (int32_t i = own + 1; i < count; ++i)
      if (indexOf(i) > own)
        return group->GetBit(i);
    return nullptr;
  }
  for (int32_t i = std::min(own, count) - 1; i >= 0; --i)
    if (const int32_t index = indexOf(i); index >= 0 && index < own)
      return group->GetBit(i);
  return nullptr;
}

// The switch group of a group field or of one of its switches.
IntfPtr<calc::IPelvor_BitsValue> GroupOf(IPelvor_DataField& field) {
  const IntfPtr<calc::IPelvor_Value> value = field.GetFieldValue();
  if (!value)
    return nullptr;
  if (IntfPtr<calc::IPelvor_BitsValue> group = value.Query<calc::IPelvor_BitsValue>())
    return group;
  const IntfPtr<calc::IPelvor_BoolValue> switchValue = value.Query<calc::IPelvor_BoolValue>();
  return switchValue ? switchValue->BitsValue() : nullptr;
}

// A switch group is entered from outside at its first member going forward
// and at its last going back. The group and its switches share one order
// index, so the field order may name the group or any of its switches.
FieldPtr EnterGroup(FieldPtr field, IPelvor_DataField* from, bool previous) {
  if (!field)
    return field;
  const IntfPtr<calc::IPelvor_BitsValue> group = GroupOf(*field);
  if (!group)
    return field;
  const bool groupField = KindOf(*field) == TPelvor_ValueType::vt_Bits;
  if (!groupField && from != nullptr && GroupOf(*from).get() == group.get())
    return field;
  const int32_t count = group->CountBits();
  if (count == 0)
    return nullptr;
  return group->GetBit(previous ? count - 1 : 0);
}

enum class TMatch { None, BySymbol, BySubfield };

TMatch MatchOf(TFieldRectangle& rectangle, IPelvor_DataField& field) {
  IPelvor_DataField* shown = rectangle.DataField();
  if (shown == nullptr)
    return TMatch::None;
  if (shown->Symbol() == field.Symbol())
    return TMatch::BySymbol;
  return shown->IsSubfield(&field) ? TMatch::BySubfield : TMatch::None;
}

std::vector<TFieldRectangle*> RectanglesInOrder(TFMRysownik& page, bool previous) {
  std::vector<TFieldRectangle*> list;
  list.reserve(static_cast<size_t>(page.FieldRectangleCount()));
  for (int32_t i = 0; i < page.FieldRectangleCount(); ++i)
    list.push_back(page.GetFieldRectangle(i));
  if (previous)
    std::reverse(list.begin(), list.end());
  return list;
}

TFieldRectangle* FirstMatching(const std::vector<TFieldRectangle*>& list,
                               IPelvor_DataField& field) {
  for (TFieldRectangle* rectangle : list)
    if (MatchOf(*rectangle, field) != TMatch::None)
      return rectangle;
  return nullptr;
}

TFieldRectangle* LastMatching(const std::vector<TFieldRectangle*>& list, IPelvor_DataField& field) {
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (MatchOf(**it, field) != TMatch::None)
      return *it;
  return nullptr;
}

// The field past a group of sub-fields: after its last sub-field, or going
// back, before its first.
FieldPtr FieldPastGroup(IPelvor_DataField& subfield, bool previous) {
  const FieldPtr parent = subfield.ParentField();
  if (!parent)
    return Neighbour(subfield, previous);
  FieldPtr end;
  for (int32_t i = 0; i < parent->SubFieldCount(); ++i) {
    const FieldPtr sub = parent->GetSubFields(i);
    if (sub && (!end || (previous ? sub->OrderIndex() < end->OrderIndex()
                                  : sub->OrderIndex() > end->OrderIndex())))
      end = sub;
  }
  return end ? Neighbour(*end, previous) : nullptr;
}

// The overlays of the visible sub-drawing that shows the sub-fields of the
// rectangle's field, when that field is no sub-field itself.
void AppendFrameRectangles(TFMRysownik& page, TFieldRectangle& rectangle,
                           std::vector<TFieldRectangle*>& list) {
  IPelvor_DataField* field = rectangle.DataField();
  if (field == nullptr || field->SubFieldCount() == 0)
    return;
  if (const FieldPtr parent = field->ParentField(); parent && parent->IsSubfield(field))
    return;
  const FieldPtr first = field->GetSubFields(0);
  if (!first)
    return;
  for (TFMRysownik* sub : page.SubDrawingPages()) {
    if (sub->FieldRectangleByDataField(first.get()) == nullptr)
      continue;
    for (int32_t i = 0; i < sub->FieldRectangleCount(); ++i)
      list.push_back(sub->GetFieldRectangle(i));
    return;
  }
}

// The field the page shows first (last going back) in the document's order.
FieldPtr EndField(const std::vector<TFieldRectangle*>& list, bool previous) {
  FieldPtr best;
  for (TFieldRectangle* rectangle : list) {
    IPelvor_DataField* field = rectangle->DataField();
    if (field == nullptr)
      continue;
    if (!best || (previous ? field->OrderIndex() > best->OrderIndex()
                           : field->OrderIndex() < best->OrderIndex()))
      best = field;
  }
  return best;
}

// The page of the page's sub-field frame while the frame shows a field's
// sub-fields; going back it counts only while it edits.
TFMRysownik* FramePage(TFMRysownik& page, bool previous) {
  TRamkaPodpol* frame = page.RamkaPodpol();
  TFMRysownik* inner = frame != nullptr ? frame->MainRysownik() : nullptr;
  if (inner == nullptr || (previous && !inner->IsEditing()))
    return nullptr;
  return inner;
}

// The frame's page moves its editor (true), or reports the field to go on
// with; going back, a field it reports that cannot be typed in there is
// passed for the one before it.
bool StepInFrame(TFMRysownik& inner, bool previous, FieldPtr& C) {
  FieldPtr reported;
  if (inner.GoToNextEdit(nullptr, previous, false, reported))
    return true;
  if (previous && reported &&
      (reported->IsResultingField() || inner.FieldRectangleByDataField(reported.get()) != nullptr))
    reported = reported->GetPrevDataField();
  C = reported;
  return false;
}

}  // namespace

bool IsEditableForNavigation(IPelvor_DataField& field) {
  return !field.DoNoEdit() && field.DoTabStop() &&
         (!field.IsResultingField() || field.SubFieldCount() > 0);
}

QString BaseSymbol(const QString& symbol) {
  const qsizetype tilde = symbol.indexOf(u'~');
  return tilde < 0 ? symbol : symbol.left(tilde);
}

TFMRysownik* OuterPage(TFieldRectangle& rectangle) {
  TFMRysownik* outer = nullptr;
  for (QGraphicsItem* up = rectangle.parentItem(); up != nullptr; up = up->parentItem())
    if (auto* page = dynamic_cast<TFMRysownik*>(up))
      outer = page;
  return outer;
}

bool GoToNextFieldOnPage(TFMRysownik& page, TFieldRectangle* current, bool Previous,
                         FieldPtr& Found) {
  // Examined in the step's direction; both orders are read from it.
  const std::vector<TFieldRectangle*> list = RectanglesInOrder(page, Previous);
  TFieldRectangle* edited = page.GetFieldEditor() != nullptr
                                ? AsFieldRectangle(page.GetFieldEditor()->Fieldrectangle())
                                : nullptr;
  TFieldRectangle* R = current != nullptr ? current : edited;
  TFMRysownik* frame = FramePage(page, Previous);
  FieldPtr C;
  bool found = false;
  // A chain of fields that leads back to one seen is followed no further.
  std::set<IPelvor_DataField*> seen;
  for (;;) {
    IPelvor_DataField* from = nullptr;
    if (R != nullptr && R == edited && frame != nullptr) {
      // From the field of the frame into it, or on from its sub-fields.
      if (StepInFrame(*frame, Previous, C))
        return true;
    } else if (R != nullptr && R->DataField() != nullptr) {
      from = R->DataField();
      C = KindOf(*from) == TPelvor_ValueType::vt_Bool ? GroupNeighbour(*from, Previous) : nullptr;
      if (!C)
        C = Neighbour(*from, Previous);
    }
    C = EnterGroup(C, from, Previous);
    found = false;
    if (C) {
      for (TFieldRectangle* rectangle : list) {
        const TMatch match = MatchOf(*rectangle, *C);
        if (match == TMatch::None)
          continue;
        found = true;
        if (match == TMatch::BySubfield && frame != nullptr) {
          if (StepInFrame(*frame, Previous, C))
            return true;
          found = false;
        } else if (match == TMatch::BySubfield) {
          C = FieldPastGroup(*C, Previous);
          found = static_cast<bool>(C);
        }
        break;
      }
    }
    if (!C && R == nullptr && !list.empty()) {
      C = EndField(list, Previous);
      found = static_cast<bool>(C);
    }
    if (found)
      R = LastMatching(list, *C);
    if (!found || R == nullptr || !C || IsEditableForNavigation(*C) || StopsNavigation(*C) ||
        !seen.insert(C.get()).second)
      break;
  }
  TFieldRectangle* target = found && C ? FirstMatching(list, *C) : nullptr;
  // A veto on closing the open editor fails the move.
  const bool started = target != nullptr && page.StartEditor(target, false, false);
  Found = C;
  while (Found && !IsEditableForNavigation(*Found) && !StopsNavigation(*Found))
    Found = Neighbour(*Found, Previous);
  return started;
}

TFieldRectangle* NextFieldRectangleByDataField(TFMRysownik& page, TFieldRectangle* current,
                                               IPelvor_DataField* field, bool Previous) {
  if (field == nullptr)
    return nullptr;
  std::vector<TFMRysownik*> pages{&page};
  for (size_t i = 0; i < pages.size(); ++i)
    for (TFMRysownik* nested : pages[i]->NestedPages())
      pages.push_back(nested);
  std::vector<TFieldRectangle*> list;
  for (TFMRysownik* each : pages)
    for (int32_t i = 0; i < each->FieldRectangleCount(); ++i) {
      list.push_back(each->GetFieldRectangle(i));
      // Going forward a field with sub-fields leads into the frame that
      // shows them.
      if (!Previous)
        AppendFrameRectangles(*each, *each->GetFieldRectangle(i), list);
    }
  if (Previous)
    std::reverse(list.begin(), list.end());
  const QString wanted = BaseSymbol(field->Symbol());
  bool passed = current == nullptr;
  for (TFieldRectangle* rectangle : list) {
    if (!passed) {
      passed = rectangle == current;
      continue;
    }
    if (rectangle->DataField() != nullptr && BaseSymbol(rectangle->DataField()->Symbol()) == wanted)
      return rectangle;
  }
  return nullptr;
}

TFieldRectangle* NextFieldRectangleOnPages(int32_t count,
                                           const std::function<TFMRysownik*(int32_t)>& pageAt,
                                           TFieldRectangle* current, IPelvor_DataField* field,
                                           bool Previous) {
  for (int32_t k = 0; k < count; ++k) {
    TFMRysownik* page = pageAt(Previous ? count - 1 - k : k);
    // Before the current overlay's page nothing counts.
    if (current != nullptr && OuterPage(*current) != page)
      continue;
    if (TFieldRectangle* found = page->GetNextFieldRectangleByDataField(current, field, Previous))
      return found;
    current = nullptr;
  }
  return nullptr;
}

}  // namespace blankor::docview
