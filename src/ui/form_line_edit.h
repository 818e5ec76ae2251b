#pragma once
// The edit boxes of the main window. Text that reaches a box other than by single keys (paste by
// shortcut, context menu or middle click, drops, input methods) goes to the window's handler as
// typed text, so that it passes the same key filters and typing limits as typed keys. A masked box
// leaves every change of its text to the form model: Delete and Cut blank its fields through the
// handler, and it has no undo of its own.

#include <QLineEdit>
#include <functional>

namespace ledsign {

class FormLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit FormLineEdit(bool masked, QWidget* parent = nullptr);
  bool masked() const { return masked_; }

  // Text put in by other means than keys; `at` is where it was dropped, or -1 for the cursor.
  std::function<void(const QString& text, int at)> on_typed_text;
  // Delete (and the blanking half of Cut) in a masked box.
  std::function<void()> on_delete;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Typed(const QString& text, int at = -1);
  void Delete();
  // Keys that only move the cursor, select or copy: a masked box lets the line edit have them.
  static bool LeavesTextAlone(const QKeyEvent* event);

  bool masked_;
};

}  // namespace ledsign
