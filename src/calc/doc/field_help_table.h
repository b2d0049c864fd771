// The module's help table: lines of comma-separated field symbols, "=" and
// a target; "nPl" names the help file and "index" turns every target into
// an anchor of that index page.
#pragma once

#include <utility>
#include <vector>

#include <QString>

namespace blankor::calc {

struct THelpTable {
  // The form's own help address; empty without a help file.
  QString formURL;
  // Field symbol and its help address, in the order of the table.
  std::vector<std::pair<QString, QString>> fieldURLs;
};

// `moduleFolder` is put in front of the help file's name.
THelpTable ParseHelpTable(const QString& table, const QString& moduleFolder);

}  // namespace blankor::calc
