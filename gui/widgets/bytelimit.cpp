#include "gui/widgets/bytelimit.h"

#include "core/common/gbk.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QValidator>

namespace lend {

namespace {

class ByteLimitValidator final : public QValidator
{
public:
    ByteLimitValidator(int bytes, QLineEdit *edit) : QValidator(edit), m_bytes(bytes), m_edit(edit)
    {
    }

    State validate(QString &input, int &) const override
    {
        const qsizetype length = gb18030ByteLength(input);
        if (length <= m_bytes)
            return Acceptable;
        // A stored text over the limit may still be shortened, a character at a time.
        return length < gb18030ByteLength(m_edit->text()) ? Intermediate : Invalid;
    }

private:
    int m_bytes;
    QLineEdit *m_edit;
};

} // namespace

void limitBytes(QLineEdit *edit, int bytes)
{
    if (bytes > 0)
        edit->setValidator(new ByteLimitValidator(bytes, edit));
}

void limitBytes(QPlainTextEdit *edit, int bytes)
{
    if (bytes <= 0)
        return;
    // The text before the last change, put back when a change passes the limit.
    auto accepted = std::make_shared<QString>(edit->toPlainText());
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, bytes, accepted] {
        const QString text = edit->toPlainText();
        // Text set by the window (a record loaded) is shown as stored; only typing is limited.
        if (!edit->document()->isModified() || gb18030ByteLength(text) <= bytes) {
            *accepted = text;
            return;
        }
        const int position = edit->textCursor().position();
        const QSignalBlocker blocker(edit);
        edit->setPlainText(*accepted);
        edit->document()->setModified(true);
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(std::min(position, int(accepted->size())));
        edit->setTextCursor(cursor);
    });
}

} // namespace lend
