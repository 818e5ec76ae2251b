// An error that reaches the event loop is shown with its text and the program goes on.

#include <QtTest>
#include <stdexcept>

#include "fakes.h"
#include "ui/guarded_application.h"

using namespace ledsign;

namespace {

class Throwing : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User)
      throw std::runtime_error("Stream read error");
    return QObject::event(e);
  }
};

}  // namespace

class GuardedApplicationTest : public QObject {
  Q_OBJECT

 public:
  explicit GuardedApplicationTest(GuardedApplication& app) : app_(app) {}

 private slots:
  void ErrorIsShownAndTheLoopGoesOn() {
    testing::FakePrompter prompter;
    app_.SetPrompter(&prompter);
    Throwing target;
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    bool later = false;
    QTimer::singleShot(0, [&] { later = true; });
    QTRY_VERIFY(later);  // the loop kept running after the error
    QCOMPARE(prompter.shown.size(), 1u);
    QCOMPARE(prompter.shown[0], PlainMessage("Stream read error"));
    app_.SetPrompter(nullptr);
  }

 private:
  GuardedApplication& app_;
};

int main(int argc, char** argv) {
  GuardedApplication app(argc, argv);
  GuardedApplicationTest test(app);
  return QTest::qExec(&test, argc, argv);
}

#include "guarded_application_test.moc"
