// What the loan and the financing editor windows build and show alike: labelled inputs, the
// buttons, the attachment group "客户相关附件文件", and the small display helpers that show a
// value only when it differs, so a refresh never moves the cursor of the field being typed in.
#pragma once

#include <QString>

#include <optional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace lend {

class AttachmentList;

// A right-aligned label whose buddy is `input`, so the input is read aloud by its caption.
QLabel *editorLabel(const QString &text, QWidget *input);
QLineEdit *editorLineEdit(const QString &name, bool readOnly = false);
// An editable drop-down of the values already used.
QComboBox *editorSuggestionBox(const QString &name);
QDateEdit *editorDateEdit(const QString &name);
// A named button that is never the dialog's default, so Enter keeps moving between fields.
QPushButton *editorButton(const QString &caption, const QString &name);

// The attachment group with its list and its four buttons; object names start with `prefix`
// ("loan", "financing").
struct AttachmentControls
{
    QGroupBox *group;
    QTableWidget *list;
    QPushButton *add;
    QPushButton *import;
    QPushButton *open;
    QPushButton *remove;
};
AttachmentControls buildAttachmentControls(const QString &prefix);

void showText(QLineEdit *edit, const QString &text);
void showText(QComboBox *box, const QString &text);
// Lists the attachment rows (name and type), keeping the selected row where it can.
void showAttachments(QTableWidget *list, const AttachmentList &attachments);
// The selected attachment row, or -1.
int selectedAttachment(const QTableWidget *list, const AttachmentList &attachments);
// A rate a year as "12.34%"; "—" when there is none.
QString percentText(const std::optional<double> &rate);

} // namespace lend
