/*
 * Shows a device operation's overall progress as a slim 0–100 bar with its text beside it. The
 * panel is hidden at construction. Show hides it again for an idle state; otherwise it updates the
 * text, then the bar, and makes the panel visible.
 */
#include "ui/progress_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

namespace ledsign {

OverallProgressPanel::OverallProgressPanel(const QString& name, QWidget* parent)
    : QWidget(parent), bar_(new QProgressBar(this)), text_(new QLabel(this)) {
  setObjectName(name + QStringLiteral("Panel"));
  bar_->setObjectName(name);
  // The range 0–100 lets `percent` be used as the value directly.
  bar_->setRange(0, 100);
  bar_->setValue(0);
  bar_->setTextVisible(false);
  bar_->setMaximumHeight(10);
  bar_->setFixedWidth(120);
  text_->setObjectName(name + QStringLiteral("Text"));
  auto* layout = new QHBoxLayout(this);
  // With no margins, the panel takes no more height than the bar and the label.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bar_);
  layout->addWidget(text_, 1);
  setVisible(false);
}

void OverallProgressPanel::Show(const OverallProgress& progress) {
  if (progress.state == OverallProgress::State::kIdle) {
    setVisible(false);
    return;
  }
  // The text first: whoever follows the bar finds the text that belongs to its value.
  text_->setText(QString::fromStdString(progress.Text()));
  bar_->setValue(progress.percent);
  setVisible(true);
}

}  // namespace ledsign
