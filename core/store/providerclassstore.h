// The class tree of the fund providers (TProviderClass): exactly two levels. A root class has a
// four-digit code (0001, 0002, ...), a child class its root's code followed by four digits of
// its own (00010001); a child names its root in ParTypeCode and has nLeveal 1.
#pragma once

#include "core/store/database.h"
#include "core/store/listcolumn.h"

#include <QList>
#include <QString>

#include <optional>

namespace lend {

struct ProviderClass
{
    QString typeCode;
    QString typeName;
    QString parentCode; // empty for a root class
    int level = 0;      // nLeveal: 0 root, 1 child
    bool isRoot() const { return level == 0; }
    bool operator==(const ProviderClass &) const = default;
};

struct ProviderClassNode
{
    ProviderClass node;
    QList<ProviderClass> children;
};

// The tree as the windows show it, built from the classes in code order: a root starts a new
// top-level node, any other class becomes a child of the last root before it. Children that
// come before any root are `loose`: the provider window hangs them under "全部".
struct ProviderClassTree
{
    QList<ProviderClass> loose;
    QList<ProviderClassNode> roots;
};
ProviderClassTree classTree(const QList<ProviderClass> &classesInCodeOrder);
// The class picker's order: every level sorted by name.
ProviderClassTree sortedByName(ProviderClassTree tree);

// A class name cut to its 30 bytes (GBK, a Chinese character two), whole characters only.
QString shortenedClassName(const QString &name);

class ProviderClassStore
{
public:
    enum class DeleteResult { Deleted, HasChildren, HasProviders };

    // The class as stored, or why nothing was written.
    struct Outcome
    {
        std::optional<ProviderClass> stored;
        QString refusal;
    };

    explicit ProviderClassStore(Database &db) : m_db(db) {}

    // Every class in code order. Throws StoreError.
    QList<ProviderClass> classes();
    // The columns of the class list lendctl prints.
    static const ListColumns<ProviderClass> &columns();
    std::optional<ProviderClass> find(const QString &typeCode);

    // The next free code under `parentCode` (empty for a root): the greatest code there plus
    // one, so numbers freed by a deletion are reused only above the greatest left. Nothing
    // once the four digits are used up (9999 classes under one parent).
    std::optional<QString> nextCode(const QString &parentCode);

    // The name is shortened to 30 bytes first. A child is added under a root class only.
    // An empty name or one that cannot be stored is refused. Throw StoreError.
    Outcome addRoot(const QString &name);
    Outcome addChild(const QString &rootCode, const QString &name);
    // Gives the class a new name, shortened to 30 bytes like a new one's.
    Outcome rename(const QString &typeCode, const QString &name);
    // Why the class cannot be deleted: child classes hang under it, or a provider is filed
    // under it; nothing when it can.
    std::optional<QString> deleteRefusal(const QString &typeCode);
    // Deletes the class, checking the guards again inside the transaction.
    DeleteResult remove(const QString &typeCode);

    static QString rootPrompt();       // "输入供应商主分类名称"
    static QString childPrompt();      // "输入供应商二级分类名称"
    static QString renamePrompt();     // "输入新的供应商分类名称"
    static QString childOfChildText(); // "选择根分类再添加下级"
    static QString hasChildrenText(); // "指定分类下有子分类，不能直接删除！请先删除子分类！"
    static QString hasProvidersText(); // "选定分类下有供应商资料，不能删除！"
    static QString deleteQuestion();   // "您确认删除吗？"
    static QString failureText();      // "读取数据出现错误。"
    static QString deleteFailureText(); // "删除数据发生错误，可能该分类已经被使用。"
    static QString pickChildText(); // "请选择下级分类！"

private:
    DeleteResult deleteCheck(const QString &typeCode);
    Outcome add(const QString &parentCode, const QString &name);

    Database &m_db;
};

} // namespace lend
