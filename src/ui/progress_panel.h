#pragma once
// A slim progress bar with the overall progress of a device operation written beside it ("Writing
// bank 1 of 2 - 45 %, about 6 s left"). It stays hidden until the first operation reports, and
// keeps the end of the last one (100 %, or where it stopped) until the next one starts.

#include <QWidget>

#include "protocol/overall_progress.h"

class QLabel;
class QProgressBar;

namespace ledsign {

class OverallProgressPanel : public QWidget {
  Q_OBJECT

 public:
  // The bar is named `name`, the text `name` + "Text", so that tests and tools find them.
  explicit OverallProgressPanel(const QString& name, QWidget* parent = nullptr);

  void Show(const OverallProgress& progress);

  QProgressBar* bar() const { return bar_; }
  QLabel* text() const { return text_; }

 private:
  QProgressBar* bar_;
  QLabel* text_;
};

}  // namespace ledsign
