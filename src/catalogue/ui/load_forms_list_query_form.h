// The question which internet data to fetch: the forms list, news of the
// program's newest version, service news, and whether to remember the choice.
#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace blankor::modules {

class TLoadFormsListQueryForm : public QDialog {
 public:
  explicit TLoadFormsListQueryForm(QWidget* owner = nullptr);

  // Sets the boxes, asks, and copies them back; true when closed with OK.
  static bool AskLoadFormsList(bool& SaveResult, bool& FormsList, bool& AppNews, bool& ServiceNews);

  QCheckBox* c_FormsList;
  QCheckBox* c_AppNews;
  QCheckBox* c_ServiceNews;
  QCheckBox* cSaveResult;
  QPushButton* bOK;

 private:
  void c_Change();
};

}  // namespace blankor::modules
