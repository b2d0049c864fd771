// The attachment kinds of one parent document: its caption and one row per
// kind, with the rules that tie the rows of the frame together (choice
// groups, kinds that need a parent kind, accepted aliases).
#pragma once

#include <functional>
#include <vector>

#include <QStringList>
#include <QWidget>

#include "dialogs/attachment_row.h"
#include "dialogs/attachments_list.h"

class QLabel;
class QFrame;

namespace blankor::dialogs {

class TWyborZalacznikow_Frame : public QWidget {
 public:
  explicit TWyborZalacznikow_Frame(QWidget* parent = nullptr);
  ~TWyborZalacznikow_Frame() override;

  // Set before the list: which aliases the rows may have; empty for all.
  void SetAcceptedChildsAliases(const QStringList& aliases) { FAcceptedChilds = aliases; }
  void SetOneAppend(bool oneAppend) { FOneAppend = oneAppend; }
  // Builds the rows over the caller's list, which receives the results.
  void SetListaZalacznikow(TListaDokumentowDoZalaczenia& list);
  // A comma text: the parent's description, and in place of
  // "załączniki:" its second item when there is one.
  void SetCaption(const QString& commaText);

  // Every row's count to add: shown count less the used ones.
  void UpdateResult();
  void UpdateByChoiceGroup(TMainPanel* changed);
  void UpdateByParents();
  // The first labels start where the widest count panel ends.
  void AlignLabels();

  int PanelCount() const { return int(FPanels.size()); }
  TMainPanel* GetPanels(int index) const { return FPanels.at(std::size_t(index)); }
  QLabel* ParentDocCaption() const { return l_ParentDocCaption; }
  QLabel* AttachmentsLabel() const { return Label1; }

  // After the frame's own rules ran for a change of `row`.
  std::function<void(TMainPanel* row)> OnChange;

 private:
  void RowChanged(TMainPanel* row);
  void ApplyAcceptedAliases();
  bool IsAccepted(const QString& aliasMatrix) const;

  QLabel* l_ParentDocCaption;
  QLabel* Label1;
  QFrame* Panel2;
  TListaDokumentowDoZalaczenia* FListaZalacznikow = nullptr;
  std::vector<TMainPanel*> FPanels;
  QStringList FAcceptedChilds;
  bool FOneAppend = false;
};

}  // namespace blankor::dialogs
