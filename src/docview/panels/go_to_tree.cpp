/*
 * Builds a tree of forms, pages and fields from open documents, shows it filtered by a phrase in a
 * tree widget, and selects the entry for the edited field or the page in view. BuildGoToTreeNodes
 * makes plain nodes that carry raw pointers to their document, page or field. FillGoToTreeView
 * turns these into items that point back at the nodes, and SelectInGoToTreeView goes from a field
 * or page to its node and then to its item. Build, fill and select therefore run in that order on
 * one root, which must outlive the items in the view, as the documents must outlive the root.
 */
#include "docview/panels/go_to_tree.h"

#include <algorithm>

#include <QTreeWidget>

#include "calc/values/value_interfaces.h"
#include "core/text/hex_text.h"
#include "core/text/text_utils.h"
#include "docview/data/document_data.h"
#include "docview/view/dokument.h"
#include "docview/view/field_rectangle.h"
#include "docview/view/pages_viewer.h"
#include "docview/view/rysownik.h"
#include "docview/view/view_seams.h"

namespace blankor::docview {

using core::TKemoLibTreeNode;
using namespace Qt::StringLiterals;

namespace {

constexpr TAlphaColor kTabStopColor = 0xFF000000;
constexpr TAlphaColor kNoTabStopColor = 0xFF808080;
constexpr int kMaxNumericPhrase = 3;

bool IsSwitch(calc::IPelvor_DataField& field) {
  const IntfPtr<calc::IPelvor_Value> value = field.GetFieldValue();
  return value && value->ValueType() == calc::TPelvor_ValueType::vt_Bool;
}

// Key 2 with the caption "2. Nazwisko" and the output ABC gives: 2 - "ABC" - Nazwisko. With
// neither caption nor output the key stands alone, without the dash.
QString FieldNodeText(calc::IPelvor_DataField& field, const QString& key) {
  QString caption = field.Caption();
  const QString out = field.GetOutputText().trimmed();
  if ((caption + out).isEmpty())
    return key;
  // "2. Nazwisko" under the key 2 reads "Nazwisko", with no stray full stop.
  if (caption.startsWith(key)) {
    caption.remove(0, key.size());
    while (!caption.isEmpty() && (caption.front() == u'.' || caption.front().isSpace()))
      caption.remove(0, 1);
  }
  QStringList parts;
  if (!out.isEmpty())
    parts << u'"' + out + u'"';
  if (!caption.isEmpty())
    parts << caption;
  QString description = u"- "_s + parts.join(u" - "_s);
  description.replace(u"\r\n"_s, u" "_s);
  return key + u' ' + description;
}

struct TKeyedField {
  QString key;
  TFieldRectangle* field;
  // The key padded on the left, so that a plain text comparison puts 2 before 10.
  QString sortText;
};

void AddFieldNodes(TKemoLibTreeNode& parent, const TFMRysownik& page, bool allFields) {
  QList<TKeyedField> keyed;
  qsizetype width = 0;
  for (int32_t i = 0; i < page.FieldRectangleCount(); ++i) {
    TFieldRectangle* field = page.GetFieldRectangle(i);
    // Fields without data are left out even when all fields are wanted, because the steps below
    // dereference DataField() unchecked.
    if (field == nullptr || (!allFields && field->NoEdit()) || field->DataField() == nullptr)
      continue;
    const QString userSymbol = field->DataField()->UserSymbol();
    // A leading hyphen is not part of the key: the symbol -12 gives the key 12. The width below
    // still counts it, which leaves the order alone because the keys on a page are padded from the
    // same width.
    const QString key = userSymbol.startsWith(u'-') ? userSymbol.mid(1) : userSymbol;
    keyed.append({key, field, {}});
    width = std::max(width, userSymbol.size());
  }
  for (TKeyedField& entry : keyed) {
    // With a width of 4, the switch 7[1] is padded to 4 + 4 - 1 = 7 characters. Its 7 then stands
    // in the fourth column, under the 2 of a padded 12, and it sorts before 12.
    const qsizetype bracket = entry.key.indexOf(u'[');
    // A switch's part before "[" lines up with the other keys.
    entry.sortText = IsSwitch(*entry.field->DataField()) && bracket >= 0
                         ? core::PadLeft(entry.key, width + entry.key.size() - bracket)
                         : core::PadLeft(entry.key, width);
  }
  // Stable, so fields with equal sort texts keep the page's own order.
  std::stable_sort(keyed.begin(), keyed.end(), [](const TKeyedField& a, const TKeyedField& b) {
    return QString::compare(a.sortText, b.sortText, Qt::CaseInsensitive) < 0;
  });
  // The element is stored as an untyped pointer and MakeItem casts it back to TFieldRectangle, so
  // a node with the field symbol must be given exactly that pointer type.
  for (const TKeyedField& entry : keyed)
    parent.NewChildNode(kGoToFieldNode, FieldNodeText(*entry.field->DataField(), entry.key),
                        entry.field);
}

// Restores the document's crossing of blank fields also when the build throws.
class TCrossingGuard {
 public:
  explicit TCrossingGuard(IGorv5DaneDokumentu* data) : FData(data) {
    if (FData != nullptr) {
      FSaved = FData->GetCrossedFieldsBlank();
      // The old setting has to be read before this line, since the destructor puts back what was
      // saved.
      FData->SetCrossedFieldsBlank(false);
    }
  }
  ~TCrossingGuard() {
    if (FData != nullptr)
      FData->SetCrossedFieldsBlank(FSaved);
  }
  // A copy would restore the setting a second time, at the end of its own life.
  TCrossingGuard(const TCrossingGuard&) = delete;
  TCrossingGuard& operator=(const TCrossingGuard&) = delete;

 private:
  IGorv5DaneDokumentu* FData;
  bool FSaved = false;
};

TKemoLibTreeNode* AddChild(TKemoLibTreeNode& parent, const QString& symbol, const QString& text,
                           void* element) {
  // NewChildNode answers the new child's index, which ChildNodes turns into the node.
  return parent.ChildNodes(parent.NewChildNode(symbol, text, element));
}

void AddDocumentNodes(TKemoLibTreeNode& root, TFMDokument& document, bool formNodes, bool pageNodes,
                      bool allFields) {
  // Must stay a named local: it holds the setting off until the function ends, while AddFieldNodes
  // reads the field texts.
  const TCrossingGuard guard(document.DaneDokumentu());
  TKemoLibTreeNode* parent = &root;
  if (formNodes)
    parent = AddChild(root, kGoToFormNode, document.GetShortCaption(), &document);
  for (int32_t i = 0; i < document.RysownikCount(); ++i) {
    TFMRysownik* page = document.GetRysownik(i);
    if (page == nullptr)
      continue;
    // Without page nodes the fields hang directly under the form, or under the root when form
    // nodes are off too. They are sorted within a page, so they still follow page by page.
    TKemoLibTreeNode* pageParent = parent;
    if (pageNodes)
      pageParent =
          AddChild(*parent, kGoToPageNode, u"str."_s + QString::number(page->PageNumber()), page);
    AddFieldNodes(*pageParent, *page, allFields);
  }
}

// A trimmed phrase; numeric (whole words) when it is a short number, else
// upper-cased for a substring search.
struct TPhrase {
  explicit TPhrase(const QString& phrase) : text(phrase.trimmed()) {
    int32_t number = 0;
    // 12 is taken as a number and finds whole words, while 1234 is too long and is searched as a
    // substring.
    numeric =
        !text.isEmpty() && text.size() <= kMaxNumericPhrase && core::TryStrToIntHex(text, number);
    if (!numeric)
      text = text.toUpper();
  }

  bool Matches(const QString& itemText, bool topItem) const {
    if (text.isEmpty())
      return true;
    if (!numeric)
      return itemText.toUpper().contains(text);
    // The hyphen separates words in top-level items only. The phrase 7 finds a top item "ABC-7",
    // but in a lower item "ABC-7" stays one word and does not match.
    static const platform::CharSet topSeparators(u" ,-./;[\\]");
    static const platform::CharSet lowerSeparators(u" ,./;[\\]");
    const QStringList words =
        core::SplitByChars(itemText, topItem ? topSeparators : lowerSeparators);
    return std::any_of(words.cbegin(), words.cend(),
                       [&](const QString& word) { return word.toUpper() == text; });
  }

  QString text;
  bool numeric = false;
};

struct TFillOptions {
  // Held by reference, so the phrase must live as long as the options.
  const TPhrase& phrase;
  bool expandPages;
  bool expandForms;
};

// Answers the item when it stays, else null (it is then freed).
TMainTreeViewItem* MakeItem(TKemoLibTreeNode& node, TMainTreeViewItem* parentItem,
                            const TFillOptions& options) {
  auto* item = new TMainTreeViewItem;
  item->SetTreeNode(&node);
  item->setText(0, node.Text().isEmpty() ? u">>>"_s : node.Text());
  if (node.Symbol() == kGoToFieldNode) {
    auto* field = static_cast<TFieldRectangle*>(node.Element());
    const bool tabStop = field->DataField() != nullptr && field->DataField()->DoTabStop();
    item->setForeground(0, ToQColor(tabStop ? kTabStopColor : kNoTabStopColor));
    item->SetColor(field->BackgroundColor());
    item->SetBrushKind(field->BackgroundKind());
  }
  // The match runs on the shown text, including the >>> that stands in for an empty one.
  const bool matched = options.phrase.Matches(item->text(0), parentItem == nullptr);
  // Children are tried even when the item itself does not match, since one kept descendant keeps
  // its whole chain of parents. A matching parent does not keep its children: they have to match
  // by themselves.
  for (qsizetype i = 0; i < node.ChildNodeCount(); ++i) {
    if (TMainTreeViewItem* child = MakeItem(*node.ChildNodes(i), item, options))
      item->addChild(child);
  }
  // The item is not yet attached to a parent or a view here, so nothing else holds the deleted
  // pointer.
  if (!matched && item->childCount() == 0) {
    delete item;
    return nullptr;
  }
  return item;
}

// Expanding needs the item in its view.
void ExpandKept(TMainTreeViewItem& item, const TFillOptions& options) {
  const QString& symbol = item.TreeNode()->Symbol();
  if (symbol == kGoToPageNode && options.expandPages)
    item.ExpandedSelfOnly();
  else if (symbol == kGoToFormNode && options.expandForms)
    item.ExpandedSelfOnly();
  // The cast relies on MakeItem having created the whole branch.
  for (int i = 0; i < item.childCount(); ++i)
    ExpandKept(static_cast<TMainTreeViewItem&>(*item.child(i)), options);
}

// Searches depth first and compares addresses. Callers pass a non-null element, because a null one
// would match the first node that has none.
TKemoLibTreeNode* FindNodeOf(TKemoLibTreeNode& node, const void* element) {
  if (node.Element() == element)
    return &node;
  for (qsizetype i = 0; i < node.ChildNodeCount(); ++i) {
    if (TKemoLibTreeNode* found = FindNodeOf(*node.ChildNodes(i), element))
      return found;
  }
  return nullptr;
}

// Answers null when the phrase filtered the node's item out of the view.
TMainTreeViewItem* FindItemOf(QTreeWidgetItem& item, const TKemoLibTreeNode* node) {
  auto* own = dynamic_cast<TMainTreeViewItem*>(&item);
  if (own != nullptr && own->TreeNode() == node)
    return own;
  for (int i = 0; i < item.childCount(); ++i) {
    if (TMainTreeViewItem* found = FindItemOf(*item.child(i), node))
      return found;
  }
  return nullptr;
}

}  // namespace

void TMainTreeViewItem::SetBrushKind(TBrushKind value) {
  FBrushKind = value;
  ApplyBackground();
}

void TMainTreeViewItem::SetColor(TAlphaColor value) {
  FColor = value;
  ApplyBackground();
}

// The view paints the selection over the background, so a selected item
// shows as selected.
void TMainTreeViewItem::ApplyBackground() {
  // An empty brush removes the background. Both setters come through here, so colour and kind can
  // be set in either order.
  setBackground(0, FBrushKind == TBrushKind::bkSolid ? QBrush(ToQColor(FColor)) : QBrush());
}

void TMainTreeViewItem::ExpandedSelfOnly() {
  if (isExpanded())
    return;
  // The collapsed children are noted before expanding and collapsed again afterwards; children
  // already open stay open.
  QList<QTreeWidgetItem*> collapsed;
  for (int i = 0; i < childCount(); ++i) {
    if (!child(i)->isExpanded())
      collapsed.append(child(i));
  }
  setExpanded(true);
  for (QTreeWidgetItem* item : collapsed)
    item->setExpanded(false);
}

std::unique_ptr<TKemoLibTreeNode> CreateGoToTree(const TFMPagesViewer& Viewer, bool FormNodes,
                                                 bool PageNodes, bool AllFields) {
  QList<TFMDokument*> documents;
  // Null documents may enter the list, as BuildGoToTreeNodes skips them.
  for (int32_t i = 0; i < Viewer.DokumentyCount(); ++i)
    documents.append(Viewer.GetDokument(i));
  return BuildGoToTreeNodes(documents, FormNodes, PageNodes, AllFields);
}

std::unique_ptr<TKemoLibTreeNode> BuildGoToTreeNodes(const QList<TFMDokument*>& Documents,
                                                     bool FormNodes, bool PageNodes,
                                                     bool AllFields) {
  // The root is given no text here, and FillGoToTreeView shows the children of such a root as the
  // top items.
  auto root = std::make_unique<TKemoLibTreeNode>();
  for (TFMDokument* document : Documents) {
    if (document != nullptr)
      AddDocumentNodes(*root, *document, FormNodes, PageNodes, AllFields);
  }
  return root;
}

void FillGoToTreeView(QTreeWidget& View, TKemoLibTreeNode* Root, const QString& Phrase,
                      bool ExpandPages, bool ExpandForms) {
  View.setUpdatesEnabled(false);
  // Clearing comes before the null check, so a null root leaves an empty view.
  View.clear();
  if (Root != nullptr) {
    const TPhrase phrase(Phrase);
    const TFillOptions options{phrase, ExpandPages, ExpandForms};
    QList<TKemoLibTreeNode*> tops;
    if (!Root->Text().isEmpty())
      tops.append(Root);
    else
      for (qsizetype i = 0; i < Root->ChildNodeCount(); ++i)
        tops.append(Root->ChildNodes(i));
    for (TKemoLibTreeNode* node : tops) {
      if (TMainTreeViewItem* item = MakeItem(*node, nullptr, options)) {
        View.addTopLevelItem(item);
        ExpandKept(*item, options);
      }
    }
  }
  View.setUpdatesEnabled(true);
}

void SelectInGoToTreeView(TFMPagesViewer& Viewer, QTreeWidget& View, TKemoLibTreeNode* Root,
                          bool ByPage, bool ByEditor) {
  if (Root == nullptr)
    return;
  TKemoLibTreeNode* found = nullptr;
  if (ByEditor) {
    if (IMainFieldEditor* editor = Viewer.GetFieldEditor()) {
      if (TFieldRectangle* field = AsFieldRectangle(editor->Fieldrectangle()))
        found = FindNodeOf(*Root, field);
    }
  }
  // The page is the fallback when no editor is open or its field has no node, for example a field
  // left out as not editable.
  if (found == nullptr && ByPage) {
    if (TFMRysownik* page = Viewer.FindRysownikInView())
      found = FindNodeOf(*Root, page);
  }
  if (found == nullptr)
    return;
  // If the phrase has hidden the item of the node found, the current selection stays as it is; a
  // hidden field does not fall back to its page.
  for (int i = 0; i < View.topLevelItemCount(); ++i) {
    if (TMainTreeViewItem* item = FindItemOf(*View.topLevelItem(i), found)) {
      View.setCurrentItem(item);
      item->setSelected(true);
      return;
    }
  }
}

}  // namespace blankor::docview
