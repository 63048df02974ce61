// Input limits counted in GBK bytes, as the editors' fields count them: a Chinese character is
// two bytes, a character outside GBK two or four. Typing stops at the limit and a paste that
// would pass it is refused whole, so nothing is ever cut silently when the record is saved.
#pragma once

class QLineEdit;
class QPlainTextEdit;

namespace lend {

// `bytes` 0 leaves the field without a limit.
void limitBytes(QLineEdit *edit, int bytes);
void limitBytes(QPlainTextEdit *edit, int bytes);

} // namespace lend
