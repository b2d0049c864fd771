#!/usr/bin/env python3
"""The conversion to the guarded helpers: the shapes it converts, a second
run that changes nothing, the calls it leaves and reports, and the check."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "tools" / "guard_connects.py"

BEFORE = '''#include "shell/viewer/some_form.h"

#include <QTimer>

#include "core/app/guarded_slot.h"
#include "docview/view/rysownik.h"

void TSomeForm::Wire() {
  connect(bOK, &QPushButton::clicked, this, core::Guarded(this, &QDialog::accept));
  QObject::connect(FTimer.get(), &QTimer::timeout, this,
                   core::Guarded([this] {
                     Step(u"a, (b"_s, ',');  // connect(in a comment
                   }),
                   Qt::QueuedConnection);
  connect(list, &QListWidget::currentRowChanged, this, &TSomeForm::RowChanged);
  QTimer::singleShot(0, this, [this] { Later(std::pair<int, int>{1, 2}.first); });
  QMetaObject::invokeMethod(this, core::Guarded([this] { Post(); }), Qt::QueuedConnection);
  this->connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
  QWidget::connect(edit, &QLineEdit::textChanged, this, [this] { Changed(); });
  FTimers[0].get()->singleShot(5, this, &TSomeForm::Later);
  FTimer->callOnTimeout(this, [this] { Step(); });
  FPoll.callOnTimeout(this, &TSomeForm::Poll, Qt::QueuedConnection);
  callOnTimeout([this] { Tick(); });
  manager->disconnect(this);
  FModel.connect(x);
  ::connect(socket, address, size);
}
'''

AFTER = '''#include "shell/viewer/some_form.h"

#include <QTimer>

#include "core/app/guarded_connect.h"
#include "docview/view/rysownik.h"

void TSomeForm::Wire() {
  core::GuardedConnect(bOK, &QPushButton::clicked, this, &QDialog::accept);
  core::GuardedConnect(FTimer.get(), &QTimer::timeout, this, [this] {
                     Step(u"a, (b"_s, ',');  // connect(in a comment
                   }, Qt::QueuedConnection);
  core::GuardedConnect(list, &QListWidget::currentRowChanged, this, &TSomeForm::RowChanged);
  core::GuardedSingleShot(0, this, [this] { Later(std::pair<int, int>{1, 2}.first); });
  core::GuardedInvoke(this, [this] { Post(); }, Qt::QueuedConnection);
  core::GuardedConnect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
  core::GuardedConnect(edit, &QLineEdit::textChanged, this, [this] { Changed(); });
  core::GuardedSingleShot(5, this, &TSomeForm::Later);
  core::GuardedConnect(FTimer, &QTimer::timeout, this, [this] { Step(); });
  core::GuardedConnect(&FPoll, &QTimer::timeout, this, &TSomeForm::Poll, Qt::QueuedConnection);
  core::GuardedConnect(this, &QTimer::timeout, [this] { Tick(); });
  manager->disconnect(this);
  FModel.connect(x);
  ::connect(socket, address, size);
}
'''

LEFT = '''void F() {
  QMetaObject::invokeMethod(object, "refresh", Qt::QueuedConnection);
  connect(a, SIGNAL(clicked()), b, SLOT(close()));
  connect(a, &A::done, other, core::Guarded(this, &T::Done));
  FTimer.callOnTimeout([this] { Step(); }, Qt::QueuedConnection);
  QTimer{}.singleShot(0, this, [] {});
}
'''


def run(*args):
    return subprocess.run([sys.executable, str(SCRIPT), *args], capture_output=True, text=True)


class GuardConnects(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.folder.name)

    def tearDown(self):
        self.folder.cleanup()

    def write(self, name, text):
        path = self.root / name
        path.write_text(text, encoding="utf-8")
        return path

    def test_the_known_shapes_are_converted_once(self):
        path = self.write("some_form.cpp", BEFORE)
        self.assertEqual(run("--check", str(self.root)).returncode, 1)
        self.assertEqual(run(str(self.root)).returncode, 0)
        self.assertEqual(path.read_text(encoding="utf-8"), AFTER)
        self.assertEqual(run(str(self.root)).stdout, "", "a second run changes nothing")
        self.assertEqual(path.read_text(encoding="utf-8"), AFTER)
        self.assertEqual(run("--check", str(self.root)).returncode, 0)

    def test_calls_it_cannot_convert_safely_are_reported_and_left(self):
        path = self.write("left.cpp", LEFT)
        result = run(str(self.root))
        self.assertEqual(result.returncode, 1)
        self.assertEqual(path.read_text(encoding="utf-8"), LEFT)
        for line in (2, 3, 4, 5, 6):
            self.assertIn(f"left.cpp:{line}:", result.stderr)
        check = run("--check", str(self.root)).stdout
        self.assertIn("left.cpp:2: bare invokeMethod(", check)
        self.assertIn("left.cpp:5: bare callOnTimeout(", check)
        self.assertIn("left.cpp:6: bare singleShot(", check)


if __name__ == "__main__":
    unittest.main()
