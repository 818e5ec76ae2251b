/*
 * Enforces a typing limit in a line box and in the message memo. Keys, paste, context-menu paste,
 * drops and input methods each ask Room() how many characters fit, counting the text without its
 * selection, and insert only that many. Input that fits goes on to Qt's own handling; only an
 * insertion that is too long is cut here.
 */
#include "ui/typing_boxes.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <functional>

#include "sysmenu/typing_limit.h"

namespace ledsign {
namespace {

qsizetype RoomFor(qsizetype length, qsizetype selected, int limit) {
  const std::size_t room =
      TypingRoom(static_cast<std::size_t>(length), static_cast<std::size_t>(selected),
                 static_cast<std::size_t>(limit));
  // When TypingRoom reports kNoTypingLimit, the room is length + 2^24: with 10 characters it is
  // 16777226, so left() keeps an insertion of up to 2^24 characters whole.
  return room == kNoTypingLimit ? length + (1 << 24) : static_cast<qsizetype>(room);
}

bool IsTypedText(const QKeyEvent* event) {
  const QString text = event->text();
  // Backspace, arrows and shortcuts carry no printable text, so they reach Qt without a check.
  return !text.isEmpty() && text.at(0).isPrint();
}

bool IsEnter(const QKeyEvent* event) {
  return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// The same commit, cut to `room` characters.
void SendCutInputMethodEvent(QInputMethodEvent* event, qsizetype room,
                             const std::function<void(QInputMethodEvent*)>& deliver) {
  if (event->commitString().size() <= room) {
    deliver(event);
    return;
  }
  // A commit that is too long is sent again as a new event with the same preedit, attributes and
  // replacement range. With room 2, a four-character commit arrives as its first two characters;
  // the original event is then accepted.
  QInputMethodEvent cut(event->preeditString(), event->attributes());
  cut.setCommitString(event->commitString().left(room), event->replacementStart(),
                      event->replacementLength());
  deliver(&cut);
  event->accept();
}

}  // namespace

LimitedLineEdit::LimitedLineEdit(int typing_limit, QWidget* parent)
    : QLineEdit(parent), typing_limit_(typing_limit) {}

qsizetype LimitedLineEdit::Room() const {
  // The selection counts as room, since typing replaces it.
  return RoomFor(text().size(), selectedText().size(), typing_limit_);
}

void LimitedLineEdit::InsertTyped(const QString& text) {
  const QString cut = text.left(Room());
  if (!cut.isEmpty())
    insert(cut);
}

void LimitedLineEdit::keyPressEvent(QKeyEvent* event) {
  if (!isReadOnly() && event->matches(QKeySequence::Paste)) {
    InsertTyped(QGuiApplication::clipboard()->text());
    event->accept();
    return;
  }
  // Only when room is short, for example 0 at the limit, is the key's text cut here.
  if (!isReadOnly() && IsTypedText(event) && Room() < event->text().size()) {
    InsertTyped(event->text());
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void LimitedLineEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  for (QAction* action : menu->actions()) {
    if (action->objectName() == QLatin1String("edit-paste")) {
      // Every receiver of the standard Paste is disconnected first, so the clipboard is not
      // inserted twice.
      QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
      connect(action, &QAction::triggered, this,
              [this] { InsertTyped(QGuiApplication::clipboard()->text()); });
    }
  }
  // The menu pops up without blocking and frees itself when it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void LimitedLineEdit::dropEvent(QDropEvent* event) {
  if (isReadOnly() || event->source() == this || !event->mimeData()->hasText()) {
    QLineEdit::dropEvent(event);
    return;
  }
  // Deselecting first makes the text land at the drop point instead of replacing a selection.
  deselect();
  setCursorPosition(cursorPositionAt(event->position().toPoint()));
  InsertTyped(event->mimeData()->text());
  event->acceptProposedAction();
}

void LimitedLineEdit::inputMethodEvent(QInputMethodEvent* event) {
  SendCutInputMethodEvent(event, Room(),
                          [this](QInputMethodEvent* e) { QLineEdit::inputMethodEvent(e); });
}

MessageMemo::MessageMemo(int typing_limit, QWidget* parent)
    : QPlainTextEdit(parent), typing_limit_(typing_limit) {
  // Tab moves focus instead of inserting a tab character.
  setTabChangesFocus(true);
}

qsizetype MessageMemo::Room() const {
  return RoomFor(toPlainText().size(), textCursor().selectedText().size(), typing_limit_);
}

void MessageMemo::InsertTyped(const QString& text) {
  QString line = text;
  // The CR LF pair is replaced first so that it gives one blank, not two: a, CR, LF, b becomes "a
  // b".
  line.replace(QLatin1String("\r\n"), QLatin1String(" "));
  line.replace(QLatin1Char('\r'), QLatin1Char(' '));
  line.replace(QLatin1Char('\n'), QLatin1Char(' '));
  const QString cut = line.left(Room());
  if (!cut.isEmpty())
    insertPlainText(cut);
}

void MessageMemo::keyPressEvent(QKeyEvent* event) {
  // Enter is swallowed, even when the memo is read-only.
  if (IsEnter(event)) {
    event->accept();
    return;
  }
  if (!isReadOnly() && IsTypedText(event) && Room() < event->text().size()) {
    InsertTyped(event->text());
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void MessageMemo::insertFromMimeData(const QMimeData* source) {
  // Paste and drop in QPlainTextEdit both arrive here; data without text inserts nothing.
  if (source->hasText())
    InsertTyped(source->text());
}

void MessageMemo::inputMethodEvent(QInputMethodEvent* event) {
  SendCutInputMethodEvent(event, Room(),
                          [this](QInputMethodEvent* e) { QPlainTextEdit::inputMethodEvent(e); });
}

}  // namespace ledsign
