// The window's Pager commands against a virtual module on a pseudo-terminal: the demo module reads,
// writes and verifies without a word of complaint, and a frequency the rule refuses (typed, or
// read from a module) stops Write before anything on the module changes.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QtTest>
#include <algorithm>

#include "main_window_fixture.h"
#include "sim/pty_module_server.h"

using namespace ledsign;
using ledsign::testing::Fixture;

namespace {

std::vector<std::string> Texts(const std::vector<Message>& messages) {
  std::vector<std::string> texts;
  for (const Message& m : messages)
    texts.push_back(m.text);
  return texts;
}

int FramesReceived(const sim::PtyModuleServer& module) {
  int frames = 0;
  module.Inspect([&](const sim::VirtualModule& m) { frames = m.frames_received(); });
  return frames;
}

}  // namespace

class MainWindowDeviceTest : public QObject {
  Q_OBJECT

 private slots:
  // The status bar's overall indicator runs once from 0 to 100 % over the whole Write, never
  // back, while the progress bar beside it restarts with every transfer.
  void TheOverallProgressOnlyMovesForwardDuringAWrite() {
    sim::PtyModuleServer module(sim::DemoSetup());
    module.Start();
    Fixture f({module.device_path()});
    auto* bar = f.Find<QProgressBar>("OverallProgress");
    auto* text = f.Find<QLabel>("OverallProgressText");
    QVERIFY(bar != nullptr && text != nullptr);
    f.Action("Read1")->trigger();
    QTRY_COMPARE(text->text(), QString("Read complete - 100 %"));

    std::vector<int> values;
    QStringList texts;
    const auto follow = connect(bar, &QProgressBar::valueChanged, [&](int value) {
      values.push_back(value);
      texts.push_back(text->text());
    });
    f.Action("Write1")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(text->text(), QString("Write complete - 100 %"), 30000);
    disconnect(follow);
    QCOMPARE(Texts(f.prompter.shown),
             (std::vector<std::string>{"Read Sucess!", "Transmit Success!"}));
    QVERIFY(values.size() >= 10);  // it moved along the way, not only at the end
    QCOMPARE(values.front(), 0);
    QCOMPARE(values.back(), 100);
    QVERIFY2(std::is_sorted(values.begin(), values.end()), qPrintable(texts.join(" / ")));
    QVERIFY2(!texts
                  .filter(QRegularExpression("^Writing bank 1 of 2 - [0-9]+ %, about [0-9]+ s "
                                             "left$"))
                  .isEmpty(),
             qPrintable(texts.join(" / ")));
    module.Stop();
  }

  void DemoModuleReadsWritesAndVerifies() {
    sim::PtyModuleServer module(sim::DemoSetup());
    module.Start();
    Fixture f({module.device_path()});
    f.Trigger("Read1");
    QCOMPARE(f.Find<QLineEdit>("edtFreq")->text(), QString("4620000"));
    QCOMPARE(f.Find<QComboBox>("cboDft")->currentText(), QString("400-499MHz(Auto)"));
    QCOMPARE(f.Find<QLabel>("lblCHANNEL")->text(), QString("CHANNEL: 12.5KHz"));
    f.Trigger("Write1");
    f.Trigger("Verify1");
    QCOMPARE(Texts(f.prompter.shown),
             (std::vector<std::string>{"Read Sucess!", "Transmit Success!", "Verify Success!"}));
    module.Stop();
  }

  void ATypedFrequencyThatIsNoWholeNumberStopsWriteBeforeTheSearch() {
    sim::PtyModuleServer module(sim::DemoSetup());
    module.Start();
    Fixture f({module.device_path()});
    auto* freq = f.Find<QLineEdit>("edtFreq");
    freq->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(freq, "462.125");
    f.Trigger("Write1");
    QCOMPARE(Texts(f.prompter.shown),
             std::vector<std::string>{"'462.125' is not a valid integer value"});
    QCOMPARE(FramesReceived(module), 0);
    QVERIFY(f.Action("Write1")->isEnabled());
    module.Stop();
  }

  void WordsTheModulesFirmwareCannotDecodeStopWriteBeforeAnErase() {
    // A new-firmware module holding old-format words: read, they show far outside the band.
    sim::ModuleSetup setup = sim::DemoSetup();
    setup.banks[0] = sim::SealedBank(sim::DefaultConfiguration(/*new_firmware=*/false));
    setup.banks[1] = setup.banks[0];
    sim::PtyModuleServer module(setup);
    module.Start();
    Fixture f({module.device_path()});
    f.Trigger("Read1");
    const TransferBlock before = module.Bank(0);
    f.Trigger("Write1");
    QCOMPARE(Texts(f.prompter.shown),
             (std::vector<std::string>{
                 "Read Sucess!", "Frequency setting error( 4000000 < = Frequency < = 4990000 )"}));
    QVERIFY(module.Bank(0) == before);
    QVERIFY(module.Bank(1) == before);
    QCOMPARE(f.Focused(), f.Find<QWidget>("edtFreq"));
    QVERIFY(f.Action("Write1")->isEnabled());
    module.Stop();
  }
};

QTEST_MAIN(MainWindowDeviceTest)
#include "main_window_device_test.moc"
