/*
 * Runs a caller's SQL on the shared connection with positional parameters, reads only the first
 * column and turns each value into text; every StoreError is caught, so a failure reads as an
 * empty result.
 */
#include "core/store/datamodule.h"

namespace lend {

namespace {
Statement prepared(Database &db, const QString &sql, const QVariantList &params)
{
    Statement st = db.prepare(sql);
    // params[0] binds to ?1, params[1] to ?2 and so on.
    for (int i = 0; i < params.size(); ++i)
        st.bind(i + 1, params[i]);
    return st;
}

QString fieldText(const Statement &st)
{
    const QVariant v = st.value(0);
    // Doubles get 15 significant digits, so 2500.5 reads "2500.5"; other types, NULL included, use
    // QVariant's own text.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}
} // namespace

QString DataModule::valueBySql(const QString &sql, const QVariantList &params) const
{
    try {
        Statement st = prepared(m_db, sql, params);
        return st.step() ? fieldText(st) : QString();
    } catch (const StoreError &) {
        return {}; // a failed lookup reads as "nothing found"
    }
}

void DataModule::listBySql(const QString &sql, const QVariantList &params, QStringList &items,
                           bool clearFirst) const
{
    try {
        Statement st = prepared(m_db, sql, params);
        // The list is cleared only after preparing succeeds, so a bad statement leaves the old
        // list untouched.
        if (clearFirst)
            items.clear();
        while (st.step()) {
            const QString text = fieldText(st);
            if (!text.isEmpty())
                items.append(text);
        }
    } catch (const StoreError &) {
        // The list keeps what it has; the caller shows whatever could be read.
    }
}

} // namespace lend
