// An error thrown by a handler stops at the slot it started from: it is shown as a message and
// the window goes on, instead of unwinding through Qt's signal dispatch.

#include <QAction>
#include <QComboBox>
#include <QtTest>
#include <cerrno>
#include <stdexcept>

#include "fakes.h"
#include "link/comm_error.h"
#include "main_window_fixture.h"
#include "support/files.h"
#include "ui/slot_guard.h"

using namespace ledsign;
using ledsign::testing::FakePrompter;
using ledsign::testing::Fixture;

class SlotGuardTest : public QObject {
  Q_OBJECT

 private slots:
  // The signal's arguments reach the handler; what it throws becomes the message.
  void AThrowingHandlerIsReportedWithItsText() {
    FakePrompter prompter;
    QComboBox combo;
    combo.addItems({"a", "b"});
    int thrown_at = -1;
    QObject::connect(&combo, &QComboBox::activated, &combo, Guarded(prompter, [&](int index) {
      thrown_at = index;
      throw ECommError(CommErrorCode::kReadFailed, EIO);
    }));
    QObject::connect(&combo, &QComboBox::activated, &combo, Guarded(prompter, [] { throw 42; }));
    emit combo.activated(1);
    QCOMPARE(thrown_at, 1);
    QCOMPARE(prompter.shown.size(), 2u);
    QCOMPARE(prompter.shown[0].text,
             std::string(ECommError(CommErrorCode::kReadFailed, EIO).what()));
    QCOMPARE(prompter.shown[1], PlainMessage("Unknown error"));
  }

  // A menu command whose dialog fails reports it; the next command works as usual.
  void TheMainWindowGoesOnAfterAFailingMenuCommand() {
    Fixture f;
    f.dialogs.failure = "the file dialog cannot be shown";
    f.Action("Open1")->trigger();
    QCOMPARE(f.prompter.shown.size(), 1u);
    QCOMPARE(f.prompter.shown[0], PlainMessage("the file dialog cannot be shown"));
    QVERIFY(f.window->isVisible());

    f.dialogs.failure.clear();
    f.dialogs.save_answer = f.Path("after.tbl");
    f.Action("SaveAs1")->trigger();
    QCOMPARE(f.prompter.shown.size(), 1u);
    QCOMPARE(testing::ReadFileBytes(f.Path("after.tbl")).size(), std::size_t{4096});
  }
};

QTEST_MAIN(SlotGuardTest)
#include "slot_guard_test.moc"
