/*
 * Tests ProviderClassStore against a fresh TestDatabase in each slot. The slots cover how root and
 * child class codes are handed out, the limit of two levels, the guards on deletion, how names are
 * cut to thirty bytes, and how classTree groups rows. Each slot changes the store through addRoot,
 * addChild, rename and remove, then reads it back through classes() or find(). The two helpers
 * turn results into string lists so a whole outcome, order included, is checked in one comparison.
 */
#include "core/store/providerclassstore.h"
#include "core/store/providerstore.h"
#include "support/testdatabase.h"

#include <QTest>

using namespace lend;
using namespace lend::test;

namespace {

// Gives "code name" for each class in the list's own order, so the order classes() returns is
// checked along with the content.
QStringList codes(const QList<ProviderClass> &classes)
{
    QStringList result;
    for (const ProviderClass &c : classes)
        result << c.typeCode + u' ' + c.typeName;
    return result;
}

// "root: child child" per root, loose children first as "*: ...".
QStringList shape(const ProviderClassTree &tree)
{
    QStringList lines;
    // Children whose first four code characters match no root end up in loose; the "*:" line
    // appears only when there are any.
    if (!tree.loose.isEmpty())
        lines << QStringLiteral("*: ") + codes(tree.loose).join(u',');
    // The root is written by name alone, while its children keep "code name", so one line shows
    // both the grouping and the codes.
    for (const ProviderClassNode &root : tree.roots)
        lines << root.node.typeName + QStringLiteral(": ") + codes(root.children).join(u',');
    return lines;
}

} // namespace

class TestProviderClassStore : public QObject
{
    Q_OBJECT
private slots:
    // Steps: "+name" adds a root, "+PARENT/name" a child, "-CODE" deletes a class.
    void codes_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("first root") << QStringList{"+甲"} << QStringList{"0001 甲"};
        // A new root takes the highest code in use plus one: after deleting 0003 the highest is
        // 0002, so 丁 gets 0003 again; after deleting 0002 the highest stays 0003, so 丁 gets 0004.
        QTest::newRow("freed top code reused") << QStringList{"+甲", "+乙", "+丙", "-0003", "+丁"}
                                               << QStringList{"0001 甲", "0002 乙", "0003 丁"};
        QTest::newRow("freed middle code not reused")
            << QStringList{"+甲", "+乙", "+丙", "-0002", "+丁"}
            << QStringList{"0001 甲", "0003 丙", "0004 丁"};
        // A child code is its parent's code followed by four digits, counted from 0001 separately
        // under each root. The expected list also shows that classes() sorts by code, so each
        // root's children follow it.
        QTest::newRow("first child of 0002") << QStringList{"+甲", "+乙", "+0002/子"}
                                             << QStringList{"0001 甲", "0002 乙", "00020001 子"};
        QTest::newRow("children numbered per root")
            << QStringList{"+甲", "+乙", "+0001/a", "+0002/b", "+0001/c"}
            << QStringList{"0001 甲", "00010001 a", "00010002 c", "0002 乙", "00020001 b"};
    }
    void codes()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, stored);
        TestDatabase t;
        ProviderClassStore store(t.db());
        // "-0003" passes 0003 to remove; "+0001/a" becomes parent 0001 (the part before the slash,
        // without the sign) and name a; anything else passes the text after "+" as a root name.
        for (const QString &step : steps) {
            if (step.startsWith(u'-')) {
                QCOMPARE(store.remove(step.mid(1)), ProviderClassStore::DeleteResult::Deleted);
            } else if (step.contains(u'/')) {
                const auto outcome =
                    store.addChild(step.mid(1).section(u'/', 0, 0), step.section(u'/', 1));
                QVERIFY2(outcome.stored, qPrintable(outcome.refusal));
                // Every added child must be at level 1, and every added root must have an empty
                // parent code.
                QCOMPARE(outcome.stored->level, 1);
            } else {
                const auto outcome = store.addRoot(step.mid(1));
                QVERIFY2(outcome.stored, qPrintable(outcome.refusal));
                QCOMPARE(outcome.stored->parentCode, QString());
            }
        }
        // The :: prefix picks the helper in the anonymous namespace, because inside the class the
        // name codes means this slot.
        QCOMPARE(::codes(store.classes()), stored);
    }

    void exactlyTwoLevels()
    {
        TestDatabase t;
        ProviderClassStore store(t.db());
        store.addRoot(QStringLiteral("甲"));
        QVERIFY(store.addChild(QStringLiteral("0001"), QStringLiteral("子")).stored);
        // 00010001 is itself a child, so adding under it is refused with a message, and the store
        // still holds only the two classes.
        const auto outcome = store.addChild(QStringLiteral("00010001"), QStringLiteral("孙"));
        QCOMPARE(outcome.stored, std::nullopt);
        QCOMPARE(outcome.refusal, QStringLiteral("选择根分类再添加下级"));
        QCOMPARE(store.classes().size(), 2);
    }

    void fourDigitsPerParent()
    {
        TestDatabase t;
        // A root with code 9999 is written straight into the table. No four-digit root code is
        // left, so nextCode for roots gives nullopt and addRoot refuses, yet codes under 9999
        // still start at 99990001.
        t.db()
            .prepare(QStringLiteral("INSERT INTO TProviderClass VALUES ('9999', '末', '', 0)"))
            .exec();
        ProviderClassStore store(t.db());
        QCOMPARE(store.nextCode(QString()), std::nullopt);
        QVERIFY(!store.addRoot(QStringLiteral("多")).refusal.isEmpty());
        QCOMPARE(store.nextCode(QStringLiteral("9999")), QStringLiteral("99990001"));
    }

    void deleteGuards()
    {
        TestDatabase t;
        ProviderClassStore store(t.db());
        // 0001 is given a child and 0002 a provider, so each is guarded for a different reason,
        // while the child 00010001 has no guard.
        store.addRoot(QStringLiteral("甲"));
        store.addChild(QStringLiteral("0001"), QStringLiteral("子"));
        store.addRoot(QStringLiteral("乙"));
        Provider p = newProvider(QStringLiteral("0002"));
        p.name = QStringLiteral("王五");
        QVERIFY(ProviderStore(t.db()).save(p).added());

        // deleteRefusal returns the message when a class is guarded and nullopt when it is not.
        // remove reports the same case as an enum and deletes nothing when refused, so three
        // classes remain. 0001 becomes deletable once its child is gone.
        QCOMPARE(store.deleteRefusal(QStringLiteral("0001")),
                 QStringLiteral("指定分类下有子分类，不能直接删除！请先删除子分类！"));
        QCOMPARE(store.deleteRefusal(QStringLiteral("0002")),
                 QStringLiteral("选定分类下有供应商资料，不能删除！"));
        QCOMPARE(store.deleteRefusal(QStringLiteral("00010001")), std::nullopt);
        QCOMPARE(store.remove(QStringLiteral("0001")),
                 ProviderClassStore::DeleteResult::HasChildren);
        QCOMPARE(store.remove(QStringLiteral("0002")),
                 ProviderClassStore::DeleteResult::HasProviders);
        QCOMPARE(store.classes().size(), 3);
        QCOMPARE(store.remove(QStringLiteral("00010001")),
                 ProviderClassStore::DeleteResult::Deleted);
        QCOMPARE(store.remove(QStringLiteral("0001")), ProviderClassStore::DeleteResult::Deleted);
        QCOMPARE(::codes(store.classes()), QStringList{"0002 乙"});
    }

    void namesShortenedToThirtyBytes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        // Chinese characters count two bytes each: 20 of them make 40 bytes, so 15 are kept (30
        // bytes). 29 letters plus 类 make 31 bytes, and the whole character is dropped rather than
        // half of it; 𠀀 counts four bytes, so 27 + 4 = 31 drops it too.
        QTest::newRow("20 Chinese characters keep 15") << QString(20, u'类') << QString(15, u'类');
        QTest::newRow("30 letters kept") << QString(30, u'a') << QString(30, u'a');
        QTest::newRow("no half character") << QString(29, u'a') + u'类' << QString(29, u'a');
        QTest::newRow("four-byte character whole")
            << QString(27, u'a') + QStringLiteral("𠀀") << QString(27, u'a');
        QTest::newRow("apostrophe") << QStringLiteral("O'Neil 类") << QStringLiteral("O'Neil 类");
    }
    void namesShortenedToThirtyBytes()
    {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        TestDatabase t;
        ProviderClassStore store(t.db());
        QCOMPARE(store.addRoot(name).stored->typeName, stored);
        // rename is checked against shortenedClassName itself, and find reads the class back, so
        // the stored name and the shortening rule must agree.
        QCOMPARE(store.rename(QStringLiteral("0001"), name + name).stored->typeName,
                 shortenedClassName(name + name));
        QCOMPARE(store.find(QStringLiteral("0001"))->typeName, shortenedClassName(name + name));
    }

    void unusableNamesRefused()
    {
        TestDatabase t;
        ProviderClassStore store(t.db());
        // An empty name and a name ending in a lone 0xD800 surrogate are both refused without
        // storing a class. A refused rename keeps the old name.
        QVERIFY(!store.addRoot(QString()).refusal.isEmpty());
        QVERIFY(!store.addRoot(QStringLiteral("类") + QChar(0xD800)).refusal.isEmpty());
        QVERIFY(store.classes().isEmpty());
        store.addRoot(QStringLiteral("甲"));
        QVERIFY(!store.rename(QStringLiteral("0001"), QString()).refusal.isEmpty());
        QCOMPARE(store.find(QStringLiteral("0001"))->typeName, QStringLiteral("甲"));
    }

    void treeShapes()
    {
        // A level-1 class gets the first four characters of its code as its parent; a root gets an
        // empty parent.
        const auto cls = [](const char *code, const char *name, int level) {
            return ProviderClass{QString::fromUtf8(code), QString::fromUtf8(name),
                                 level ? QString::fromUtf8(code).left(4) : QString(), level};
        };
        const QList<ProviderClass> rows{cls("00000001", "散", 1), cls("0001", "乙", 0),
                                        cls("00010001", "b", 1), cls("00010002", "a", 1),
                                        cls("0002", "甲", 0)};
        // classTree keeps the input order, so 乙 comes before 甲 and b before a. The parent of
        // 00000001, 0000, is not in the list, so that class is loose. sortedByName then puts child
        // a first, and loose classes are not counted among the two roots.
        QCOMPARE(shape(classTree(rows)),
                 QStringList({"*: 00000001 散", "乙: 00010001 b,00010002 a", "甲: "}));
        const ProviderClassTree sorted = sortedByName(classTree(rows));
        QCOMPARE(sorted.roots.at(0).children.at(0).typeName, QStringLiteral("a"));
        QCOMPARE(sorted.roots.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestProviderClassStore)
#include "tst_providerclassstore.moc"
