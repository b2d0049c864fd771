// The form definition model started around each test, with a check that the
// test leaves no engine object alive (the model reports one in a box).
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include "formdef/engine/form_definition_model.h"
#include "platform/message_box.h"
#include "platform/string_list.h"

namespace blankor::print::testing {

class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override { formdef::StartFormDefinitionModel(); }
  void TearDown() override {
    formdef::ShutDownFormDefinitionModel();
    for (const platform::ScriptedMessageBoxes::Shown& shown : boxes_.shown())
      ADD_FAILURE() << shown.text.toStdString();
  }

 private:
  platform::ScriptedMessageBoxes boxes_;
};

inline platform::TStringList Lines(const QString& text) {
  platform::TStringList lines;
  lines.SetText(text);
  return lines;
}

inline QString Rooted(const QString& children) {
  return QStringLiteral("<?xml version=\"1.0\" encoding=\"UNICODE\"?><root>") + children +
         QStringLiteral("</root>");
}

// The second-generation definition of the sample declaration "PIT-PROBNY".
inline QString SampleDefinition() {
  QFile file(QStringLiteral(SAMPLE_DEFINITION));
  if (!file.open(QIODevice::ReadOnly))
    ADD_FAILURE() << "no sample definition";
  return QString::fromUtf8(file.readAll());
}

}  // namespace blankor::print::testing
