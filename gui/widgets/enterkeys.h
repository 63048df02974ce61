// The Enter key in the editors and lists: in an editor Enter moves to the next field as Tab
// does (EnterAsTab), inside a multi-line field it starts a new line and Ctrl+Enter moves on;
// on a list grid or a tree, Enter acts as a double-click. Either way the key never reaches the
// dialog's default button.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace lend {

// Enter in any input of `container` (line edits, boxes, date fields) moves the focus on.
void installEnterAsTab(QWidget *container);
// Enter (or Return) on `control` runs `action` instead of anything else.
void onEnterKey(QWidget *control, std::function<void()> action);

} // namespace lend
