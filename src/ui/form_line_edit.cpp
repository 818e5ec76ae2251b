/*
 * Sends every non-key way of putting text into a box through Typed, which hands it to
 * on_typed_text with a drop position or -1. In a masked box, Delete and Cut go through Delete to
 * on_delete. Each event handler first picks its path: read-only boxes and events it does not claim
 * go to the plain QLineEdit. Claimed events are accepted, so the line edit never also applies
 * them. When a callback is unset, the text or deletion simply goes nowhere.
 */
#include "ui/form_line_edit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

namespace ledsign {

FormLineEdit::FormLineEdit(bool masked, QWidget* parent) : QLineEdit(parent), masked_(masked) {}

void FormLineEdit::Typed(const QString& text, int at) {
  // An empty clipboard, drop or commit string never reaches the handler.
  if (on_typed_text && !text.isEmpty())
    on_typed_text(text, at);
}

void FormLineEdit::Delete() {
  if (on_delete)
    on_delete();
}

// The key's platform bindings are checked with matches() first, so combinations such as Shift+End
// are caught; the switch then lets plain cursor keys, Return, Enter and Escape through.
bool FormLineEdit::LeavesTextAlone(const QKeyEvent* event) {
  static const QKeySequence::StandardKey kMoves[] = {
      QKeySequence::MoveToNextChar,     QKeySequence::MoveToPreviousChar,
      QKeySequence::MoveToNextWord,     QKeySequence::MoveToPreviousWord,
      QKeySequence::MoveToStartOfLine,  QKeySequence::MoveToEndOfLine,
      QKeySequence::MoveToStartOfBlock, QKeySequence::MoveToEndOfBlock,
      QKeySequence::SelectNextChar,     QKeySequence::SelectPreviousChar,
      QKeySequence::SelectNextWord,     QKeySequence::SelectPreviousWord,
      QKeySequence::SelectStartOfLine,  QKeySequence::SelectEndOfLine,
      QKeySequence::SelectStartOfBlock, QKeySequence::SelectEndOfBlock,
      QKeySequence::SelectAll,          QKeySequence::Copy};
  for (const auto key : kMoves) {
    if (event->matches(key))
      return true;
  }
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      return true;
    default:
      return false;
  }
}

void FormLineEdit::keyPressEvent(QKeyEvent* event) {
  if (isReadOnly()) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  // Paste is tested before the masked branch, so plain and masked boxes alike give the clipboard
  // text to the handler at the cursor (-1).
  if (event->matches(QKeySequence::Paste)) {
    Typed(QGuiApplication::clipboard()->text());
    event->accept();
    return;
  }
  if (masked_) {
    if (event->matches(QKeySequence::Cut)) {
      copy();
      Delete();
    } else if (event->matches(QKeySequence::Delete) || event->key() == Qt::Key_Delete) {
      Delete();
    } else if (LeavesTextAlone(event)) {
      QLineEdit::keyPressEvent(event);
      return;
    }
    // Any other key, including Backspace and undo shortcuts, stops here in a masked box.
    event->accept();  // nothing else edits a masked box behind the form's back
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void FormLineEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  for (QAction* action : menu->actions()) {
    const QString name = action->objectName();
    // Entries are found by the object names Qt gives its standard menu actions.
    if (name == QLatin1String("edit-paste")) {
      // Dropping every receiver of the entry removes the line edit's own paste, so the text is not
      // inserted twice.
      QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
      connect(action, &QAction::triggered, this,
              [this] { Typed(QGuiApplication::clipboard()->text()); });
    } else if (masked_ &&
               (name == QLatin1String("edit-cut") || name == QLatin1String("edit-delete"))) {
      QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
      const bool cut = name == QLatin1String("edit-cut");
      connect(action, &QAction::triggered, this, [this, cut] {
        if (cut)
          copy();
        Delete();
      });
    } else if (masked_ &&
               (name == QLatin1String("edit-undo") || name == QLatin1String("edit-redo"))) {
      // A masked box has no undo of its own, so these entries would act on text the form set.
      action->setEnabled(false);
    }
  }
  // popup() returns at once, so the menu deletes itself when it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void FormLineEdit::dropEvent(QDropEvent* event) {
  if (isReadOnly() || !event->mimeData()->hasText()) {
    QLineEdit::dropEvent(event);
    return;
  }
  // The position under the drop point is passed on, so the text goes where it fell rather than at
  // the old cursor.
  Typed(event->mimeData()->text(), cursorPositionAt(event->position().toPoint()));
  event->acceptProposedAction();
}

void FormLineEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (isReadOnly() || event->commitString().isEmpty()) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  Typed(event->commitString());
  // The composition still shows; what was committed went through the form.
  QInputMethodEvent preedit(event->preeditString(), event->attributes());
  QLineEdit::inputMethodEvent(&preedit);
  event->accept();
}

void FormLineEdit::mouseReleaseEvent(QMouseEvent* event) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // The selection clipboard exists only on some platforms; elsewhere a middle release is the line
  // edit's as usual.
  if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()) {
    Typed(clipboard->text(QClipboard::Selection), cursorPositionAt(event->position().toPoint()));
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

}  // namespace ledsign
