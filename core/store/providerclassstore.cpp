/*
 * Reads, adds, renames and deletes the two-level provider class table, and turns the code-ordered
 * class list into the trees the windows show. Adding and renaming first cut the name to its byte
 * limit and refuse an empty or unstorable result. Inside a transaction, adding then takes a new
 * code from nextCode and inserts, and renaming updates the name. Deletion goes through
 * deleteCheck: deleteRefusal uses it to answer before anything is written, and remove repeats it
 * inside its own transaction. The prompts and messages are fixed texts returned by static
 * functions.
 */
#include "core/store/providerclassstore.h"

#include "core/common/gbk.h"
#include "core/store/addoutcome.h"

#include <algorithm>

namespace lend {

namespace {

// Byte limit handed to leftBytes, so a class name keeps at most 30 bytes of whole characters.
constexpr int kNameLimit = 30;
// Each level adds four digits to the code, so the highest sequence under one parent is 9999.
constexpr int kSequenceDigits = 4;
constexpr int kLastSequence = 9999;

// Column order must match the SELECTs in classes and find: code, name, parent code, level.
ProviderClass readClass(const Statement &st)
{
    return {st.text(0), st.text(1), st.text(2), static_cast<int>(st.integer(3))};
}

bool byName(const ProviderClass &a, const ProviderClass &b)
{
    // Compares by locale, not by code point; the callers' stable_sort keeps code order among equal
    // names.
    return a.typeName.localeAwareCompare(b.typeName) < 0;
}

// Checked on the shortened name, so what is refused is what would have been stored.
std::optional<QString> nameRefusal(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("分类名称不能为空！");
    return unstorableTextRefusal(QStringLiteral("分类名称"), name);
}

} // namespace

// Since codes sort as text, a root such as 0001 comes just before its children 00010001, 00010002.
// Example: [00020001, 0001, 00010001, 0002] gives loose [00020001], root 0001 with child 00010001,
// and root 0002 with none.
ProviderClassTree classTree(const QList<ProviderClass> &classesInCodeOrder)
{
    ProviderClassTree tree;
    for (const ProviderClass &c : classesInCodeOrder) {
        if (c.isRoot())
            tree.roots.append({c, {}});
        else if (tree.roots.isEmpty())
            tree.loose.append(c);
        else
            tree.roots.last().children.append(c);
    }
    return tree;
}

// The tree is taken by value and returned sorted: first the loose list, then each root's children,
// then the roots themselves, each by name.
ProviderClassTree sortedByName(ProviderClassTree tree)
{
    std::stable_sort(tree.loose.begin(), tree.loose.end(), byName);
    for (ProviderClassNode &root : tree.roots)
        std::stable_sort(root.children.begin(), root.children.end(), byName);
    std::stable_sort(tree.roots.begin(), tree.roots.end(),
                     [](const ProviderClassNode &a, const ProviderClassNode &b) {
        return byName(a.node, b.node);
    });
    return tree;
}

QString shortenedClassName(const QString &name)
{
    return leftBytes(name, kNameLimit);
}

QList<ProviderClass> ProviderClassStore::classes()
{
    Statement st = m_db.prepare(QStringLiteral(
        "SELECT TypeCode, TypeName, ParTypeCode, nLeveal FROM TProviderClass ORDER BY TypeCode"));
    QList<ProviderClass> result;
    while (st.step())
        result.append(readClass(st));
    return result;
}

// Built once on first call and shared by every caller.
const ListColumns<ProviderClass> &ProviderClassStore::columns()
{
    static const ListColumns<ProviderClass> columns{
        {.field = "TypeCode", .title = "分类编码", .value = &ProviderClass::typeCode},
        {.field = "TypeName", .title = "分类名称", .value = &ProviderClass::typeName},
        {.field = "ParTypeCode", .title = "上级分类", .value = &ProviderClass::parentCode},
        {.field = "nLeveal",
         .title = "级别",
         .kind = ColumnKind::Code,
         .codeCaptions = {"根分类", "下级分类"},
         .value = &ProviderClass::level},
    };
    return columns;
}

// Nothing when no class has that code.
std::optional<ProviderClass> ProviderClassStore::find(const QString &typeCode)
{
    Statement st = m_db.prepare(QStringLiteral("SELECT TypeCode, TypeName, ParTypeCode, nLeveal "
                                               "FROM TProviderClass WHERE TypeCode = ?"));
    st.bind(1, typeCode);
    if (!st.step())
        return std::nullopt;
    return readClass(st);
}

std::optional<QString> ProviderClassStore::nextCode(const QString &parentCode)
{
    Statement st = m_db.prepare(
        QStringLiteral("SELECT Max(TypeCode) FROM TProviderClass WHERE ParTypeCode = ?"));
    st.bind(1, parentCode);
    // An empty result, whether there is no row or the maximum is empty, means the parent has no
    // class yet, so numbering starts at 0001.
    const QString greatest = st.step() ? st.text(0) : QString();
    if (greatest.isEmpty())
        return parentCode + QStringLiteral("0001");
    // A child's code carries its root's four digits first.
    const QString own =
        greatest.size() > kSequenceDigits ? greatest.mid(kSequenceDigits) : greatest;
    const int next = own.toInt() + 1;
    // Once 9999 is taken, next is 10000 and no code is offered.
    if (next > kLastSequence)
        return std::nullopt;
    // The number is padded with zeros to four digits: 8 becomes "0008".
    return parentCode + QStringLiteral("%1").arg(next, kSequenceDigits, 10, QLatin1Char('0'));
}

ProviderClassStore::Outcome ProviderClassStore::add(const QString &parentCode, const QString &name)
{
    const QString shortened = shortenedClassName(name);
    if (auto refusal = nameRefusal(shortened))
        return {std::nullopt, *refusal};
    // Choosing the code and inserting it happen inside one transaction.
    Transaction tx(m_db);
    const std::optional<QString> code = nextCode(parentCode);
    if (!code)
        return {std::nullopt, QStringLiteral("该分类下已有9999个分类，不能再添加！")};
    // Level 0 when there is no parent code, 1 otherwise.
    const ProviderClass added{*code, shortened, parentCode, parentCode.isEmpty() ? 0 : 1};
    Statement st = m_db.prepare(QStringLiteral(
        "INSERT INTO TProviderClass (TypeCode, TypeName, ParTypeCode, nLeveal) VALUES (?, ?, ?, ?)"));
    st.bind(1, added.typeCode).bind(2, added.typeName).bind(3, added.parentCode);
    st.bind(4, added.level);
    st.exec();
    tx.commit();
    return {added, QString()};
}

ProviderClassStore::Outcome ProviderClassStore::addRoot(const QString &name)
{
    return add(QString(), name);
}

ProviderClassStore::Outcome ProviderClassStore::addChild(const QString &rootCode,
                                                         const QString &name)
{
    // An unknown code and a child's code are both refused with the same text, so nothing is added
    // below level 1.
    const std::optional<ProviderClass> root = find(rootCode);
    if (!root || !root->isRoot())
        return {std::nullopt, childOfChildText()};
    return add(rootCode, name);
}

ProviderClassStore::Outcome ProviderClassStore::rename(const QString &typeCode, const QString &name)
{
    const QString shortened = shortenedClassName(name);
    if (auto refusal = nameRefusal(shortened))
        return {std::nullopt, *refusal};
    Transaction tx(m_db);
    // Read inside the transaction; when the class is missing, failureText is returned and nothing
    // is written.
    std::optional<ProviderClass> renamed = find(typeCode);
    if (!renamed)
        return {std::nullopt, failureText()};
    renamed->typeName = shortened;
    // Only the name changes; the code stays, so children and providers filed under it still point
    // to it.
    m_db.prepare(QStringLiteral("UPDATE TProviderClass SET TypeName = ? WHERE TypeCode = ?"))
        .bind(1, shortened)
        .bind(2, typeCode)
        .exec();
    tx.commit();
    return {renamed, QString()};
}

ProviderClassStore::DeleteResult ProviderClassStore::deleteCheck(const QString &typeCode)
{
    // Children are checked first, so a class that has both children and providers reports
    // HasChildren.
    Statement children =
        m_db.prepare(QStringLiteral("SELECT count(*) FROM TProviderClass WHERE ParTypeCode = ?"));
    children.bind(1, typeCode);
    if (children.step() && children.integer(0) > 0)
        return DeleteResult::HasChildren;
    // Every provider filed under the class counts, whatever the list shows, so that no
    // provider is left in a class that no longer exists.
    Statement providers =
        m_db.prepare(QStringLiteral("SELECT count(*) FROM TProvider WHERE TypeCode = ?"));
    providers.bind(1, typeCode);
    if (providers.step() && providers.integer(0) > 0)
        return DeleteResult::HasProviders;
    return DeleteResult::Deleted;
}

std::optional<QString> ProviderClassStore::deleteRefusal(const QString &typeCode)
{
    // Only reports; Deleted from the check means nothing stands in the way, and nothing is deleted
    // here.
    switch (deleteCheck(typeCode)) {
    case DeleteResult::HasChildren:
        return hasChildrenText();
    case DeleteResult::HasProviders:
        return hasProvidersText();
    case DeleteResult::Deleted:
        break;
    }
    return std::nullopt;
}

ProviderClassStore::DeleteResult ProviderClassStore::remove(const QString &typeCode)
{
    Transaction tx(m_db);
    // Checked again inside the transaction, so a child or provider added after deleteRefusal still
    // blocks the delete.
    if (const DeleteResult refused = deleteCheck(typeCode); refused != DeleteResult::Deleted)
        return refused;
    m_db.prepare(QStringLiteral("DELETE FROM TProviderClass WHERE TypeCode = ?"))
        .bind(1, typeCode)
        .exec();
    tx.commit();
    return DeleteResult::Deleted;
}

QString ProviderClassStore::rootPrompt()
{
    return QStringLiteral("输入供应商主分类名称");
}

QString ProviderClassStore::childPrompt()
{
    return QStringLiteral("输入供应商二级分类名称");
}

QString ProviderClassStore::renamePrompt()
{
    return QStringLiteral("输入新的供应商分类名称");
}

QString ProviderClassStore::childOfChildText()
{
    return QStringLiteral("选择根分类再添加下级");
}

QString ProviderClassStore::hasChildrenText()
{
    return QStringLiteral("指定分类下有子分类，不能直接删除！请先删除子分类！");
}

QString ProviderClassStore::hasProvidersText()
{
    return QStringLiteral("选定分类下有供应商资料，不能删除！");
}

QString ProviderClassStore::deleteQuestion()
{
    return QStringLiteral("您确认删除吗？");
}

QString ProviderClassStore::failureText()
{
    return QStringLiteral("读取数据出现错误。");
}

QString ProviderClassStore::deleteFailureText()
{
    return QStringLiteral("删除数据发生错误，可能该分类已经被使用。");
}

QString ProviderClassStore::pickChildText()
{
    return QStringLiteral("请选择下级分类！");
}

} // namespace lend
