/*
 * Builds the customer editor from member pointers: each text member of Customer gets a line edit
 * registered in m_fields, and load, record and followName all walk or search that list, so the
 * form, the read and the write stay in step. load fills the edits and combo boxes from the stored
 * customer or starts a new one. The user then edits the fields and the contact list held in
 * m_contacts, and save writes record() through CustomerStore, accepting only when the store
 * reports the customer added. The region picker and the contact dialog come in through Dialogs;
 * editCustomer wires them with the editor as their parent.
 */
#include "gui/masterdata/customereditdialog.h"

#include "core/common/pinyin.h"
#include "core/store/storeerror.h"
#include "gui/masterdata/contactdialog.h"
#include "gui/masterdata/regionpickerdialog.h"
#include "gui/services/prompter.h"
#include "gui/widgets/bytelimit.h"
#include "gui/widgets/controlnames.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/enterkeys.h"
#include "gui/widgets/listgrid.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lend {

namespace {

// Every button here is made without auto-default, so Enter in a field does not press 确认 or a
// contact button.
QPushButton *button(const QString &caption, const QString &name)
{
    auto *b = new QPushButton(caption);
    nameButton(b, name);
    b->setAutoDefault(false);
    return b;
}

// A double-click on the region field opens the picker while its button is enabled.
class DoubleClickFilter final : public QObject
{
public:
    DoubleClickFilter(QObject *parent, std::function<void()> action)
        : QObject(parent), m_action(std::move(action))
    {
    }
    // Consumes only double-clicks, so other mouse and key events still reach the watched edit; the
    // watched object is not needed because the filter serves one edit.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonDblClick)
            return false;
        m_action();
        return true;
    }

private:
    std::function<void()> m_action;
};

} // namespace

CustomerEditDialog::CustomerEditDialog(const WindowServices &services, Dialogs dialogs,
                                       QWidget *parent)
    : QDialog(parent), m_services(services), m_dialogs(std::move(dialogs))
{
    setWindowTitle(QStringLiteral("新增/修改客户信息"));
    auto *grid = new QGridLayout;
    QList<QWidget *> tabOrder;
    int row = 0;
    int column = 0;
    // Fields run in two columns, left to right, in their tab order.
    const auto place = [&](const QString &label, QWidget *field, QWidget *beside = nullptr) {
        auto *caption = new QLabel(label);
        caption->setBuddy(field);
        grid->addWidget(caption, row, column * 2);
        if (beside) {
            auto *pair = new QHBoxLayout;
            pair->addWidget(field, 1);
            pair->addWidget(beside);
            grid->addLayout(pair, row, column * 2 + 1);
        } else {
            grid->addWidget(field, row, column * 2 + 1);
        }
        tabOrder << field;
        // Only a button beside the field joins the tab order, right after the field: the region
        // button does, but the red required label does not.
        if (beside && qobject_cast<QPushButton *>(beside))
            tabOrder << beside;
        // Alternates between grid columns 0-1 and 2-3, and the row advances after each right-hand
        // field. For example, the name goes to row 0 left, the code to row 0 right and the short
        // name to row 1 left.
        column = 1 - column;
        if (column == 0)
            ++row;
    };
    // Creates and registers the edit, then takes its caption from customerTextFields by matching
    // the member pointer; a member that is not listed there gets an empty caption.
    const auto text = [&](QString Customer::*member, const QString &name) {
        QLineEdit *edit = addField(member, name);
        for (const CustomerTextField &textField : customerTextFields()) {
            if (textField.member == member)
                return std::pair(textField.label, edit);
        }
        return std::pair(QString(), edit);
    };

    auto [nameLabel, nameEdit] = text(&Customer::name, QStringLiteral("customerNameEdit"));
    auto *required = new QLabel(QStringLiteral("<span style='color:red'>*</span> 必须填写项目"));
    place(nameLabel, nameEdit, required);
    auto [codeLabel, codeEdit] = text(&Customer::code, QStringLiteral("customerCodeEdit"));
    place(codeLabel, codeEdit);
    auto [shortLabel, shortEdit] =
        text(&Customer::shortName, QStringLiteral("customerShortNameEdit"));
    place(shortLabel, shortEdit);
    m_area = new QComboBox;
    m_area->setObjectName(QStringLiteral("customerAreaClassBox"));
    // The combo index is the stored area class itself: load sets it from areaClass and record
    // reads it back, so the caption order has to line up with the stored values.
    m_area->addItems(areaClassEditorCaptions());
    place(QStringLiteral("区域类别"), m_area);
    auto [cityLabel, cityEdit] = text(&Customer::city, QStringLiteral("customerCityEdit"));
    m_regionButton = button(QStringLiteral("..."), QStringLiteral("customerRegionButton"));
    m_regionButton->setAccessibleName(QStringLiteral("选择所在地"));
    m_regionButton->setFixedWidth(28);
    place(cityLabel, cityEdit, m_regionButton);
    auto [linkLabel, linkEdit] = text(&Customer::linkName, QStringLiteral("customerLinkNameEdit"));
    place(linkLabel, linkEdit);
    m_sex = new QComboBox;
    m_sex->setObjectName(QStringLiteral("customerSexBox"));
    // As with the area class, the combo index is the stored sex value.
    m_sex->addItems(sexCaptions());
    place(QStringLiteral("性别"), m_sex);
    // The remaining text fields, placed and tabbed in this order after the fields above.
    const std::pair<QString Customer::*, const char *> rest[] = {
        {&Customer::mobile, "customerMobileEdit"},
        {&Customer::idNumber, "customerIdNumberEdit"},
        {&Customer::tel, "customerTelEdit"},
        {&Customer::email, "customerEmailEdit"},
        {&Customer::fax, "customerFaxEdit"},
        {&Customer::address, "customerAddressEdit"},
        {&Customer::postCode, "customerPostCodeEdit"},
        {&Customer::homePage, "customerHomePageEdit"},
        {&Customer::bank, "customerBankEdit"},
        {&Customer::bankNo, "customerBankNoEdit"},
        {&Customer::legalPerson, "customerLegalPersonEdit"},
        {&Customer::capital, "customerCapitalEdit"},
        {&Customer::businessScope, "customerBusinessScopeEdit"},
        {&Customer::remark, "customerRemarkEdit"},
    };
    for (const auto &[member, name] : rest) {
        auto [label, edit] = text(member, QLatin1String(name));
        place(label, edit);
    }

    m_contactGrid = new DataGrid;
    m_contactGrid->setColumns(gridColumns(contactColumns()));
    m_contactGrid->setControlName(QStringLiteral("contactGrid"), QStringLiteral("其他联系人"));
    m_contactGrid->setMinimumHeight(120);
    QPushButton *addContactButton =
        button(QStringLiteral("增加"), QStringLiteral("contactAddButton"));
    QPushButton *editContactButton =
        button(QStringLiteral("修改"), QStringLiteral("contactEditButton"));
    QPushButton *removeContactButton =
        button(QStringLiteral("删除"), QStringLiteral("contactDeleteButton"));
    auto *contactButtons = new QVBoxLayout;
    for (QPushButton *b : {addContactButton, editContactButton, removeContactButton})
        contactButtons->addWidget(b);
    contactButtons->addStretch(1);
    auto *contacts = new QGroupBox(QStringLiteral("其他联系人资料"));
    auto *contactLayout = new QHBoxLayout(contacts);
    contactLayout->addWidget(m_contactGrid, 1);
    contactLayout->addLayout(contactButtons);

    QPushButton *ok = button(QStringLiteral("确认"), QStringLiteral("customerConfirmButton"));
    QPushButton *cancel = button(QStringLiteral("取消"), QStringLiteral("customerCancelButton"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(contacts, 1);
    layout->addLayout(buttons);
    resize(720, 640);

    // Chains the fields, plus the region button, in the order place saw them; the contact grid and
    // the buttons below are not part of this chain.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));
    installEnterAsTab(this);

    // The code follows the name whenever one of these fields changes.
    for (QString Customer::*member :
         {&Customer::name, &Customer::shortName, &Customer::linkName, &Customer::tel,
          &Customer::mobile, &Customer::email, &Customer::fax, &Customer::idNumber})
        connect(field(member), &QLineEdit::textChanged, this, &CustomerEditDialog::followName);
    connect(m_area, &QComboBox::currentIndexChanged, this, &CustomerEditDialog::enablePicker);
    connect(m_regionButton, &QPushButton::clicked, this, &CustomerEditDialog::pickRegion);
    // The filter is parented to the edit, so it lives as long as the edit. Checking the button
    // keeps the double-click from opening the picker when the button is disabled.
    cityEdit->installEventFilter(new DoubleClickFilter(cityEdit, [this] {
        if (m_regionButton->isEnabled())
            pickRegion();
    }));
    connect(addContactButton, &QPushButton::clicked, this, &CustomerEditDialog::addContact);
    connect(editContactButton, &QPushButton::clicked, this, &CustomerEditDialog::editContact);
    connect(m_contactGrid, &DataGrid::rowDoubleClicked, this, &CustomerEditDialog::editContact);
    connect(removeContactButton, &QPushButton::clicked, this, &CustomerEditDialog::removeContact);
    connect(ok, &QPushButton::clicked, this, &CustomerEditDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Sets the button for the initial area index; load calls enablePicker again after it sets the
    // index.
    enablePicker();
    showContacts(-1);
}

QLineEdit *CustomerEditDialog::addField(QString Customer::*member, const QString &objectName)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setMinimumWidth(180);
    // Registration order is the tab order, and record writes back every registered member, just as
    // load fills every one.
    limitBytes(edit, customerFieldLimit(member));
    m_fields.emplace_back(member, edit);
    return edit;
}

QLineEdit *CustomerEditDialog::field(QString Customer::*member) const
{
    // Linear search over the registered members; null for a member that was never passed to
    // addField.
    for (const auto &[fieldMember, edit] : m_fields) {
        if (fieldMember == member)
            return edit;
    }
    return nullptr;
}

void CustomerEditDialog::followName()
{
    // Recomputes the code from the whole current name whenever any watched field changes,
    // replacing whatever is in the code edit. Editing the phone number, for example, also resets
    // the code to pinyinInitials of the name.
    field(&Customer::code)->setText(pinyinInitials(field(&Customer::name)->text()));
}

void CustomerEditDialog::enablePicker()
{
    m_regionButton->setEnabled(m_area->currentIndex() == kAreaClassWithRegion);
}

bool CustomerEditDialog::load(qint64 id)
{
    std::optional<CustomerRecord> stored;
    // A missing connection is reported with the same read error as a load that throws.
    bool failed = !m_services.database;
    if (!failed) {
        try {
            stored = CustomerStore(*m_services.database).load(id);
        } catch (const StoreError &) {
            failed = true;
        }
    }
    if (failed) {
        m_services.prompter.warning(QStringLiteral("读取数据发生错误！"));
        return false;
    }
    // No stored row: only the title, the loaded customer and the contacts are reset, and the edits
    // keep what they held before.
    if (!stored) {
        setWindowTitle(QStringLiteral("新增客户信息"));
        m_loaded = Customer();
        m_contacts.clear();
        showContacts(-1);
        return true;
    }
    setWindowTitle(QStringLiteral("查看/修改客户信息"));
    m_loaded = stored->customer;
    m_contacts = stored->contacts;
    // The code first: filling the other fields makes it follow the name, as typing would.
    field(&Customer::code)->setText(m_loaded.code);
    for (const auto &[member, edit] : m_fields) {
        if (member != &Customer::code)
            edit->setText(m_loaded.*member);
    }
    m_area->setCurrentIndex(m_loaded.areaClass);
    m_sex->setCurrentIndex(m_loaded.sex);
    // Called directly because setCurrentIndex emits no change signal when the stored class equals
    // the current index.
    enablePicker();
    // The first contact becomes current when there is one; -1 leaves the grid's current row as
    // setRows left it.
    showContacts(m_contacts.isEmpty() ? -1 : 0);
    return true;
}

CustomerRecord CustomerEditDialog::record() const
{
    CustomerRecord record;
    // Starts from the loaded customer so that members without an edit or combo box keep their
    // loaded values.
    record.customer = m_loaded;
    for (const auto &[member, edit] : m_fields)
        record.customer.*member = edit->text();
    record.customer.areaClass = m_area->currentIndex();
    record.customer.sex = m_sex->currentIndex();
    record.contacts = m_contacts;
    return record;
}

void CustomerEditDialog::save()
{
    Prompter &prompter = m_services.prompter;
    if (!m_services.database) {
        prompter.warning(CustomerStore::saveFailureText());
        return;
    }
    AddOutcome outcome;
    try {
        // One call saves the customer with its contacts. A thrown StoreError, like a missing
        // connection, gives the save warning and leaves the dialog open.
        outcome = CustomerStore(*m_services.database).save(record());
    } catch (const StoreError &) {
        prompter.warning(CustomerStore::saveFailureText());
        return;
    }
    // A refusal is shown in the store's own words and the focus goes to the name edit; nothing
    // typed is reset.
    if (!outcome.added()) {
        prompter.warning(outcome.refusal);
        field(&Customer::name)->setFocus();
        return;
    }
    m_saved = true;
    accept();
}

void CustomerEditDialog::pickRegion()
{
    if (!m_dialogs.pickRegion)
        return;
    const QString region = m_dialogs.pickRegion();
    // An empty answer means nothing was picked and leaves the city as it was.
    if (!region.isEmpty())
        field(&Customer::city)->setText(region);
}

void CustomerEditDialog::showContacts(int current)
{
    // The grid is refilled from the whole list on each call, so m_contacts stays the only copy of
    // the contacts and the grid rows match its order.
    m_contactGrid->setRows(
        gridRows(contactColumns(), std::vector<Contact>(m_contacts.cbegin(), m_contacts.cend())));
    if (current >= 0)
        m_contactGrid->setCurrentRow(current);
}

void CustomerEditDialog::addContact()
{
    if (!m_dialogs.editContact)
        return;
    // An added contact goes to the end and becomes the current row; cancelling leaves the list
    // unchanged.
    if (const std::optional<Contact> added = m_dialogs.editContact(Contact())) {
        m_contacts.append(*added);
        showContacts(int(m_contacts.size()) - 1);
    }
}

void CustomerEditDialog::editContact()
{
    const int row = m_contactGrid->currentRow();
    // The grid row is used as the list index, which holds because showContacts builds the rows in
    // list order.
    if (row < 0 || !m_dialogs.editContact)
        return;
    if (const std::optional<Contact> changed = m_dialogs.editContact(m_contacts.at(row))) {
        m_contacts[row] = *changed;
        showContacts(row);
    }
}

void CustomerEditDialog::removeContact()
{
    const int row = m_contactGrid->currentRow();
    if (row < 0)
        return;
    // Removal stays in memory until 确认 saves. The selection moves to the row that took its place,
    // or to the new last row. For example, removing row 2 of 3 selects row 1, and removing the
    // only contact gives -1 and no selection.
    m_contacts.removeAt(row);
    showContacts(std::min(row, int(m_contacts.size()) - 1));
}

bool editCustomer(const WindowServices &services, QWidget *parent, qint64 id)
{
    // The lambdas capture editor by reference, and it is set right after the dialog is built, so
    // the picker and the contact dialog are called only after the pointer is set.
    CustomerEditDialog *editor = nullptr;
    CustomerEditDialog::Dialogs dialogs{
        [&services, &editor] { return pickRegion(services, editor); },
        [&services, &editor](const Contact &initial) {
        return lend::editContact(services, editor, initial);
        }};
    CustomerEditDialog dialog(services, std::move(dialogs), parent);
    editor = &dialog;
    // A failed read ends here without showing the dialog and counts as not saved.
    if (!dialog.load(id))
        return false;
    dialog.exec();
    // True only when save accepted after the store added the record.
    return dialog.saved();
}

} // namespace lend
