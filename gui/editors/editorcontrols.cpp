/*
 * Factory and display helpers shared by the editor windows. The factories create parentless
 * widgets with object names and the common settings; they get their parent when a layout is
 * installed on a window. The show functions push values into existing widgets. showAttachments and
 * selectedAttachment map between table rows and AttachmentList rows by position.
 */
#include "gui/editors/editorcontrols.h"

#include "core/common/money.h"
#include "core/ledger/records.h"
#include "gui/widgets/controlnames.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace lend {

QLabel *editorLabel(const QString &text, QWidget *input)
{
    // Created without a parent; the layout it is added to reparents it.
    auto *label = new QLabel(text);
    label->setBuddy(input);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit *editorLineEdit(const QString &name, bool readOnly)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setReadOnly(readOnly);
    return edit;
}

QComboBox *editorSuggestionBox(const QString &name)
{
    auto *box = new QComboBox;
    box->setObjectName(name);
    box->setEditable(true);
    // NoInsert means text typed into the box is never added to its drop-down list.
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

QDateEdit *editorDateEdit(const QString &name)
{
    auto *edit = new QDateEdit;
    edit->setObjectName(name);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    return edit;
}

QPushButton *editorButton(const QString &caption, const QString &name)
{
    auto *b = new QPushButton(caption);
    nameButton(b, name);
    b->setAutoDefault(false);
    return b;
}

AttachmentControls buildAttachmentControls(const QString &prefix)
{
    AttachmentControls c;
    // Zero rows and two columns: the name column stretches, there is no row header, and rows are
    // selected whole, one at a time, and cannot be edited in place.
    c.list = new QTableWidget(0, 2);
    nameControl(c.list, prefix + QStringLiteral("AttachmentList"),
                QStringLiteral("客户相关附件文件"));
    c.list->setHorizontalHeaderLabels({QStringLiteral("文件名称"), QStringLiteral("类型")});
    c.list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    c.list->verticalHeader()->hide();
    c.list->setSelectionBehavior(QAbstractItemView::SelectRows);
    c.list->setSelectionMode(QAbstractItemView::SingleSelection);
    c.list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    c.list->setMaximumHeight(110);
    c.add = editorButton(QStringLiteral("新增文档"), prefix + QStringLiteral("AddFileButton"));
    c.import =
        editorButton(QStringLiteral("目录导入"), prefix + QStringLiteral("ImportFolderButton"));
    c.open =
        editorButton(QStringLiteral("查看/修改(&E)"), prefix + QStringLiteral("OpenFileButton"));
    c.remove =
        editorButton(QStringLiteral("删除(&D)"), prefix + QStringLiteral("RemoveFileButton"));
    c.group = new QGroupBox(QStringLiteral("客户相关附件文件"));
    auto *row = new QHBoxLayout(c.group);
    row->addWidget(c.list, 1);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {c.add, c.import, c.open, c.remove})
        buttons->addWidget(b);
    row->addLayout(buttons);
    return c;
}

void showText(QLineEdit *edit, const QString &text)
{
    // The comparison is what spares an unchanged field from setText, which would reset its cursor
    // and selection.
    if (edit->text() != text)
        edit->setText(text);
}

void showText(QComboBox *box, const QString &text)
{
    if (box->currentText() != text)
        box->setCurrentText(text);
}

void showAttachments(QTableWidget *list, const AttachmentList &attachments)
{
    // The old selection is clamped into the new range. For example, row 4 of a list now three rows
    // long selects row 2, and no selection (-1) selects row 0. An empty list gets no selection
    // call.
    const int current = list->currentRow();
    const std::vector<Attachment> &rows = attachments.rows();
    list->setRowCount(int(rows.size()));
    for (int row = 0; row < int(rows.size()); ++row) {
        list->setItem(row, 0, new QTableWidgetItem(rows[row].originalName));
        list->setItem(row, 1, new QTableWidgetItem(rows[row].extension));
    }
    if (!rows.empty())
        list->selectRow(std::clamp(current, 0, int(rows.size()) - 1));
}

int selectedAttachment(const QTableWidget *list, const AttachmentList &attachments)
{
    const int row = list->currentRow();
    // The table row is trusted only if it exists in `attachments`. No current row (-1) stays -1,
    // and a row past the end of the attachment rows also gives -1.
    return row < int(attachments.rows().size()) ? row : -1;
}

QString percentText(const std::optional<double> &rate)
{
    // Two decimals then "%": 12.34 gives "12.34%"; an empty optional gives the dash.
    return rate ? formatFixed(*rate, 2) + QStringLiteral("%") : QStringLiteral("—");
}

} // namespace lend
