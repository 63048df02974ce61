// Enter as Tab: in an editor window Enter moves the focus to the next control, as the ledger's
// windows have always done; in a memo Enter starts a new line and only Ctrl+Enter moves on.
// Buttons keep Enter for themselves.
#pragma once

class QWidget;

namespace lend {

// Watches every input of `window` (line edits, boxes, date boxes, memos) created so far.
void installEnterAsTab(QWidget *window);

} // namespace lend
