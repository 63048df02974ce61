/*
 * Edits one provider in a form: a line edit for each QString member listed in kFieldNames, a
 * remark box and a fund source combo. load reads the stored provider, or starts a new one on the
 * class, and fills the widgets. provider() copies the widgets back over the loaded record, and
 * save hands it to ProviderStore, accepting only when the store added it. editProvider runs load,
 * exec and saved in that order for its callers.
 */
#include "gui/masterdata/providereditdialog.h"

#include "core/store/storeerror.h"
#include "gui/services/prompter.h"
#include "gui/widgets/bytelimit.h"
#include "gui/widgets/controlnames.h"
#include "gui/widgets/enterkeys.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lend {

namespace {

// Pairs each provider member with the object name of its edit. The order is the form's row order,
// and each label and byte limit is looked up by member in providerTextFields.
const std::pair<QString Provider::*, const char *> kFieldNames[] = {
    {&Provider::name, "providerNameEdit"},         {&Provider::code, "providerCodeEdit"},
    {&Provider::tel, "providerTelEdit"},           {&Provider::fax, "providerFaxEdit"},
    {&Provider::mobile, "providerMobileEdit"},     {&Provider::address, "providerAddressEdit"},
    {&Provider::linkName, "providerLinkNameEdit"}, {&Provider::postCode, "providerPostCodeEdit"},
    {&Provider::homePage, "providerHomePageEdit"}, {&Provider::email, "providerEmailEdit"},
    {&Provider::taxCode, "providerTaxCodeEdit"},   {&Provider::bank, "providerBankEdit"},
    {&Provider::bankNo, "providerBankNoEdit"},
};

} // namespace

ProviderEditDialog::ProviderEditDialog(const WindowServices &services, QWidget *parent)
    : QDialog(parent), m_services(services)
{
    setWindowTitle(QStringLiteral("新增／修改拆借人信息"));
    auto *form = new QFormLayout;
    for (const auto &[member, name] : kFieldNames) {
        auto *edit = new QLineEdit;
        edit->setObjectName(QLatin1String(name));
        edit->setMinimumWidth(260);
        QString label;
        // A member missing from providerTextFields gets an empty label and no byte limit.
        for (const ProviderTextField &textField : providerTextFields()) {
            if (textField.member == member) {
                label = textField.label;
                limitBytes(edit, textField.limit);
            }
        }
        if (member == &Provider::code)
            edit->setToolTip(QStringLiteral("缺省为客户名称的拼音首字母简写"));
        form->addRow(label, edit); // the label becomes the edit's buddy
        // m_fields keeps the member-to-edit pairs that field, load and provider walk.
        m_fields.emplace_back(member, edit);
    }
    m_remark = new QPlainTextEdit;
    m_remark->setObjectName(QStringLiteral("providerRemarkEdit"));
    m_remark->setTabChangesFocus(true);
    m_remark->setFixedHeight(70);
    limitBytes(m_remark, providerFieldLimit(&Provider::remark));
    form->addRow(QStringLiteral("其他信息"), m_remark);
    m_source = new QComboBox;
    m_source->setObjectName(QStringLiteral("providerSourceBox"));
    m_source->addItems(fundSourceCaptions());
    form->addRow(QStringLiteral("融资类别"), m_source);

    auto *ok = new QPushButton(QStringLiteral("保存(&S)"));
    nameButton(ok, QStringLiteral("providerSaveButton"));
    auto *cancel = new QPushButton(QStringLiteral("取消(&X)"));
    nameButton(cancel, QStringLiteral("providerCancelButton"));
    for (QPushButton *b : {ok, cancel})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    installEnterAsTab(this);
    connect(field(&Provider::name), &QLineEdit::editingFinished, this,
            &ProviderEditDialog::fillCodeIfEmpty);
    connect(ok, &QPushButton::clicked, this, &ProviderEditDialog::save);
    connect(cancel, &QPushButton::clicked, this, &ProviderEditDialog::reject);
}

// A linear lookup over m_fields that returns null for a member not in kFieldNames; the callers
// here pass only name and code, which are in it.
QLineEdit *ProviderEditDialog::field(QString Provider::*member) const
{
    for (const auto &[fieldMember, edit] : m_fields) {
        if (fieldMember == member)
            return edit;
    }
    return nullptr;
}

// Runs when editing of the name finishes. A code that was typed or loaded is kept, and only an
// empty code gets defaultProviderCode of the name.
void ProviderEditDialog::fillCodeIfEmpty()
{
    QLineEdit *code = field(&Provider::code);
    if (code->text().isEmpty())
        code->setText(defaultProviderCode(field(&Provider::name)->text()));
}

// A missing database and a failed read share one warning. A read that finds no record means a new
// provider, titled as such and built by newProvider on the class.
bool ProviderEditDialog::load(const QString &typeCode, qint64 id)
{
    std::optional<Provider> stored;
    bool failed = !m_services.database;
    if (!failed) {
        try {
            stored = ProviderStore(*m_services.database).load(id);
        } catch (const StoreError &) {
            failed = true;
        }
    }
    if (failed) {
        m_services.prompter.warning(QStringLiteral("读取本地数据发生错误！"));
        return false;
    }
    setWindowTitle(stored ? QStringLiteral("修改拆借人记录") : QStringLiteral("新增拆借人纪录"));
    m_loaded = stored.value_or(newProvider(typeCode));
    // A provider keeps the class it is opened on.
    m_loaded.typeCode = typeCode;
    for (const auto &[member, edit] : m_fields)
        edit->setText(m_loaded.*member);
    m_remark->setPlainText(m_loaded.remark);
    // The combo is set with the FundSource value as its index, while provider() maps index 1 back
    // to Own and every other index to Outside.
    m_source->setCurrentIndex(static_cast<int>(m_loaded.source));
    return true;
}

Provider ProviderEditDialog::provider() const
{
    // Starts from the loaded record, so members without a widget, the class code among them, carry
    // through unchanged.
    Provider p = m_loaded;
    for (const auto &[member, edit] : m_fields)
        p.*member = edit->text();
    p.remark = m_remark->toPlainText();
    p.source = m_source->currentIndex() == 1 ? FundSource::Own : FundSource::Outside;
    return p;
}

void ProviderEditDialog::save()
{
    Prompter &prompter = m_services.prompter;
    AddOutcome outcome;
    try {
        if (!m_services.database)
            throw StoreError(QStringLiteral("no database"));
        outcome = ProviderStore(*m_services.database).save(provider());
    } catch (const StoreError &) {
        prompter.warning(ProviderStore::saveFailureText());
        return;
    }
    // A refusal from the store is shown and focus returns to the name edit, so the dialog stays
    // open for another try.
    if (!outcome.added()) {
        prompter.warning(outcome.refusal);
        field(&Provider::name)->setFocus();
        return;
    }
    // m_saved is set before accept, so the reject override does not ask, and editProvider returns
    // this value.
    m_saved = true;
    accept();
}

void ProviderEditDialog::reject()
{
    // Cancel, and the other ways QDialog rejects such as Escape, ask before leaving unless a save
    // already happened; answering no keeps the dialog open.
    if (!m_saved &&
        !m_services.prompter.question(QStringLiteral("可能有数据没有保存，您确认不保存退出吗？")))
        return;
    QDialog::reject();
}

bool editProvider(const WindowServices &services, QWidget *parent, const QString &typeCode,
                  qint64 id)
{
    ProviderEditDialog dialog(services, parent);
    // A failed load has already warned, so the dialog is never shown and false is returned.
    if (!dialog.load(typeCode, id))
        return false;
    dialog.exec();
    // True only if save succeeded before the dialog closed.
    return dialog.saved();
}

} // namespace lend
