#pragma once
// Text boxes whose typing limit refuses new characters but never cuts a longer text that was put
// there by the program (a loaded file). Every way of typing goes through the limit: keys, paste
// by shortcut or context menu, drops and input methods. QLineEdit's max length would cut loaded
// text, so it is not used.

#include <QLineEdit>
#include <QPlainTextEdit>

namespace ledsign {

// One-line box; limit 0 means no limit.
class LimitedLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit LimitedLineEdit(int typing_limit, QWidget* parent = nullptr);
  int TypingLimit() const { return typing_limit_; }
  // Inserts text at the cursor as typing does: as much of it as the limit leaves room for.
  void InsertTyped(const QString& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  qsizetype Room() const;
  int typing_limit_;
};

// The multi-line message box: typing limited, and Enter starts no new line (a pasted line break
// becomes a blank), since the message is one line of the sign's text.
class MessageMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit MessageMemo(int typing_limit, QWidget* parent = nullptr);
  int TypingLimit() const { return typing_limit_; }
  void InsertTyped(const QString& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  qsizetype Room() const;
  int typing_limit_;
};

}  // namespace ledsign
