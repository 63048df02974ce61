// The provider editor ("新增／修改拆借人信息"): the provider's fields in their tab order with
// Enter as Tab (Ctrl+Enter inside the multi-line "其他信息"), input limits in GBK bytes, the code
// defaulting to the name's initials when the name is left, and "融资类别". A new provider is filed
// under the class it is opened on; closing unsaved asks first.
#pragma once

#include "core/store/providerstore.h"
#include "gui/services/windowservices.h"

#include <QDialog>

#include <utility>
#include <vector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace lend {

class ProviderEditDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ProviderEditDialog(const WindowServices &services, QWidget *parent = nullptr);

    // The provider with that key, or a new one in `typeCode` for -1; false after
    // "读取本地数据发生错误！".
    bool load(const QString &typeCode, qint64 id);
    // "保存(&S)".
    void save();
    bool saved() const { return m_saved; }
    Provider provider() const;

    // "取消(&X)", Esc and the close box: unsaved, it asks first; No keeps the window open.
    void reject() override;

private:
    QLineEdit *field(QString Provider::*member) const;
    void fillCodeIfEmpty();

    const WindowServices &m_services;
    Provider m_loaded;
    std::vector<std::pair<QString Provider::*, QLineEdit *>> m_fields; // in tab order
    QPlainTextEdit *m_remark;
    QComboBox *m_source;
    bool m_saved = false;
};

// The entry point: true when the provider was saved.
bool editProvider(const WindowServices &services, QWidget *parent, const QString &typeCode,
                  qint64 id);

} // namespace lend
