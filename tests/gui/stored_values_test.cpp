// What the window keeps while the user moves through it: the covered read password passed with
// Tab, and a capcode whose typing ends refused.

#include <QLineEdit>
#include <QtTest>

#include "image/image_layout.h"
#include "main_window_fixture.h"

using namespace ledsign;
using ledsign::testing::Fixture;

class StoredValuesTest : public QObject {
  Q_OBJECT

 private slots:
  void ReadPasswordSurvivesATab() {
    Fixture f;
    ConfigImage& image = f.window->form().image();
    image.SetText(layout::kReadPassword, 10, "1234");
    image.SetByte(layout::kReadPassword + 4, 0);
    f.window->form().Refresh();
    f.window->Mirror();
    auto* box = f.Find<QLineEdit>("edtReadPass");

    box->setFocus(Qt::TabFocusReason);
    QCOMPARE(box->text(), QString());  // entering empties the box
    QTest::keyClick(box, Qt::Key_Tab);
    QVERIFY(f.window->form().focused() != "edtReadPass");
    QCOMPARE(image.read_password(), std::string("1234"));
    QCOMPARE(box->text(), QString("1234"));

    // Typed in, the box's text is stored when it is left.
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(box, "42");
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(image.read_password(), std::string("42"));
    QCOMPARE(box->text(), QString("42"));
  }

  void ARefusedCapcodeShowsAndKeepsTheStoredOne() {
    Fixture f;
    auto* box = f.Find<QLineEdit>("Edit1");
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(box, "7654321");
    QCOMPARE(f.prompter.shown.size(), 1u);
    QCOMPARE(f.prompter.shown[0].text,
             std::string("Please insert a number between 0000007 to 2097151"));
    QCOMPARE(f.window->form().image().capcode(0), 1234567u);
    QCOMPARE(box->text(), QString("1234567"));
    QCOMPARE(f.Focused(), static_cast<QWidget*>(box));
    f.Find<QWidget>("Edit2")->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.window->form().image().capcode(0), 1234567u);
  }
};

QTEST_MAIN(StoredValuesTest)
#include "stored_values_test.moc"
