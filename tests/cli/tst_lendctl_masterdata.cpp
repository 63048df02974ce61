/*
 * Drives the lendctl command line in process against a fresh program folder and checks its
 * customer and provider commands through their JSON answers. Each test starts from init, which
 * creates the folder, runs init, and adds three customers and one provider, so customer ids 1 to 3
 * follow the order added and provider 1 is the only provider. lendctl prefixes every call with
 * --dir; json and refusal add --format json and expect exit status 0 and 1; a usage error is
 * expected to give 2. Refusals are compared by their full message text, so changed wording fails
 * these tests.
 */
#include "cli/lendctl.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace lend;

namespace {

// Captured result of one run: the exit status, which stays -1 until cli::run returns, and the text
// written to the output and error streams.
struct Outcome
{
    int status = -1;
    QString out;
    QString err;
};

// On bad JSON it warns with both streams but still returns the null document, so the caller's
// comparison fails with the output visible in the log.
QJsonDocument jsonOf(const Outcome &outcome)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(outcome.out.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        qWarning("no JSON: %s%s", qPrintable(outcome.out), qPrintable(outcome.err));
    return doc;
}

// Collects one string field from each object of a JSON array in row order; a document that is not
// an array yields an empty list, and a row without the key gives an empty string.
QStringList names(const QJsonDocument &list, const char *key)
{
    QStringList result;
    for (const QJsonValue &row : list.array())
        result << row.toObject().value(QLatin1String(key)).toString();
    return result;
}

} // namespace

class TestLendctlMasterData : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // Program folder inside the test's temporary directory; the init command run in init creates
    // it.
    QString folder() const { return m_dir->filePath(QStringLiteral("program")); }

    Outcome lendctl(const QStringList &args)
    {
        Outcome outcome;
        QTextStream out(&outcome.out);
        QTextStream err(&outcome.err);
        // LEND_PROGRAM_DIR is defined by the build, not by this test.
        const cli::Environment environment{QStringLiteral(LEND_PROGRAM_DIR)};
        outcome.status = cli::run(QStringList{"--dir", folder()} + args, out, err, environment);
        return outcome;
    }
    // Runs a command that must succeed and returns its JSON answer.
    QJsonDocument json(const QStringList &args)
    {
        const Outcome outcome = lendctl(args + QStringList{"--format", "json"});
        // The warning does not stop the test; the comparison on the returned document then reports
        // the mismatch.
        if (outcome.status != 0)
            qWarning("%s: %d %s%s", qPrintable(args.join(u' ')), outcome.status,
                     qPrintable(outcome.out), qPrintable(outcome.err));
        return jsonOf(outcome);
    }
    // A refused command: exit status 1 and the window's message.
    QString refusal(const QStringList &args)
    {
        const Outcome outcome = lendctl(args + QStringList{"--format", "json"});
        if (outcome.status != 1)
            qWarning("%s: status %d", qPrintable(args.join(u' ')), outcome.status);
        // The message is read from the refused field of the JSON object; an answer without that
        // field reads as an empty string.
        return jsonOf(outcome).object().value(QStringLiteral("refused")).toString();
    }

private slots:
    // QTest calls init before every test function, so each gets a new folder and fresh ids;
    // XDG_CONFIG_HOME is pointed into the same temporary directory, away from the user's own
    // configuration.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        qputenv("XDG_CONFIG_HOME", m_dir->filePath(QStringLiteral("config")).toUtf8());
        QCOMPARE(lendctl({"init"}).status, 0);
        // The names carry an apostrophe, a percent sign and a character outside the Basic
        // Multilingual Plane, which the filters below must match as plain text.
        for (const char *name : {"张三", "O'Brien 100%", "王𠀀"})
            QCOMPARE(lendctl({"customer", "add", "--name", QString::fromUtf8(name)}).status, 0);
        QCOMPARE(lendctl({"provider", "add", "--name", "甲资金"}).status, 0);
    }

    void customerListFilters_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("all in code order")
            << QStringList{} << QStringList{"O'Brien 100%", "王𠀀", "张三"};
        QTest::newRow("percent literally")
            << QStringList{"--name", "0%"} << QStringList{"O'Brien 100%"};
        QTest::newRow("apostrophe") << QStringList{"--name", "'B"} << QStringList{"O'Brien 100%"};
        // No name contains zs, so this row expects --name to match the customer's code as well.
        QTest::newRow("code") << QStringList{"--name", "zs"} << QStringList{"张三"};
        QTest::newRow("rare character") << QStringList{"--name", "𠀀"} << QStringList{"王𠀀"};
        // No customer was given an area in init, so filtering on other returns nothing.
        QTest::newRow("area") << QStringList{"--area", "other"} << QStringList{};
    }
    void customerListFilters()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, names);
        QCOMPARE(::names(json(QStringList{"customer", "list"} + options), "Name"), names);
    }

    void customerEditFollowsTheEditorsRules()
    {
        // One edit changes several fields; the expected Code follows the new name, and the words
        // other and organisation are stored as 1 and 2.
        const QJsonObject edited =
            json({"customer", "edit", "1", "--name", "张三丰", "--area", "other", "--city",
                  "广东省\\东莞市\\", "--sex", "organisation", "--bank", QString(10, u'银')})
                .object()
                .value(QStringLiteral("Customer"))
                .toObject();
        QCOMPARE(edited.value(QStringLiteral("Name")).toString(), QStringLiteral("张三丰"));
        QCOMPARE(edited.value(QStringLiteral("Code")).toString(), QStringLiteral("ZSF"));
        QCOMPARE(edited.value(QStringLiteral("AreaClass")).toInt(), 1);
        QCOMPARE(edited.value(QStringLiteral("Sex")).toInt(), 2);
        QCOMPARE(edited.value(QStringLiteral("City")).toString(),
                 QStringLiteral("广东省\\东莞市\\"));
        // The limit counts two bytes per character: ten 银 are 10 × 2 = 20 bytes and pass, eleven
        // are 22 and are refused.
        QCOMPARE(refusal({"customer", "edit", "1", "--bank", QString(11, u'银')}),
                 QStringLiteral("开户银行不能超过20个字节（一个汉字算两个）！"));
        QCOMPARE(refusal({"customer", "edit", "1", "--name", "O'Brien 100%"}),
                 QStringLiteral("同名的顾客已经存在，请做一定的区分！"));
        // A name of spaces only counts as empty.
        QCOMPARE(refusal({"customer", "edit", "1", "--name", "  "}),
                 QStringLiteral("客户名称不能为空！"));
        // Reading the record back shows the refused edits left the bank at the ten characters of
        // the first edit.
        QCOMPARE(json({"customer", "show", "1"})
                     .object()
                     .value(QStringLiteral("Customer"))
                     .toObject()
                     .value(QStringLiteral("Bank"))
                     .toString(),
                 QString(10, u'银'));
        QCOMPARE(refusal({"customer", "show", "9"}), QStringLiteral("找不到客户：9"));
    }

    void customerDeleteGuard()
    {
        // --now sets the time the command runs at; the loan ties customer 1 to a contract.
        QCOMPARE(lendctl({"--now", "2011-01-15", "loan", "new", "--customer", "张三", "--amount",
                          "6000", "--start", "2011-01-15", "--end", "2011-04-15", "--rate-type",
                          "month", "--rate", "1", "--plan", "lump-sum"})
                     .status,
                 0);
        // The guard refuses customer 1, used by the loan; customer 2 is unused, so its delete
        // succeeds and answers with the deleted record.
        QCOMPARE(refusal({"customer", "delete", "1"}),
                 QStringLiteral("选定顾客资料已经在合同信息中使用，不能删除！"));
        QCOMPARE(
            json({"customer", "delete", "2"}).object().value(QStringLiteral("Name")).toString(),
            QStringLiteral("O'Brien 100%"));
        QCOMPARE(names(json({"customer", "list"}), "Name"), QStringList({"王𠀀", "张三"}));
    }

    void classTreeAndProviders()
    {
        // Class codes grow by four digits per level: the first root gets 0001 and its first child
        // 00010001.
        QCOMPARE(json({"provider", "class", "add", "--name", "银行"}).object().value("TypeCode"),
                 QJsonValue("0001"));
        QCOMPARE(json({"provider", "class", "add", "--name", "工行", "--parent", "0001"})
                     .object()
                     .value("TypeCode"),
                 QJsonValue("00010001"));
        // Adding under a child is refused, so the tree stops at two levels.
        QCOMPARE(refusal({"provider", "class", "add", "--name", "支行", "--parent", "00010001"}),
                 QStringLiteral("选择根分类再添加下级"));
        // A 20-character name is kept as its first 15 characters instead of being refused.
        QCOMPARE(json({"provider", "class", "rename", "0001", "--name", QString(20, u'类')})
                     .object()
                     .value("TypeName"),
                 QJsonValue(QString(15, u'类')));
        // A class with child classes is no target of a move.
        QCOMPARE(refusal({"provider", "edit", "1", "--type-code", "0001"}),
                 QStringLiteral("请选择下级分类！"));
        QCOMPARE(
            json({"provider", "edit", "1", "--type-code", "00010001"}).object().value("TypeCode"),
            QJsonValue("00010001"));
        // Listing by class shows only providers filed directly under it; the parent 0001 lists
        // none after the move.
        QCOMPARE(names(json({"provider", "list", "--type-code", "00010001"}), "ClientName"),
                 QStringList({"甲资金"}));
        QCOMPARE(names(json({"provider", "list", "--type-code", "0001"}), "ClientName"),
                 QStringList());
        QCOMPARE(refusal({"provider", "class", "delete", "0001"}),
                 QStringLiteral("指定分类下有子分类，不能直接删除！请先删除子分类！"));
        QCOMPARE(refusal({"provider", "class", "delete", "00010001"}),
                 QStringLiteral("选定分类下有供应商资料，不能删除！"));
        QCOMPARE(names(json({"provider", "class", "list"}), "TypeCode"),
                 QStringList({"0001", "00010001"}));
        // provider class without a subcommand is a usage error.
        QCOMPARE(lendctl({"provider", "class"}).status, 2);
    }

    void providerEditAndDeleteGuard()
    {
        QCOMPARE(json({"provider", "edit", "1", "--name", "乙资金", "--class", "own"})
                     .object()
                     .value("MainType"),
                 QJsonValue(1));
        // Six 联 count 6 × 2 = 12 bytes against the 10-byte contact limit.
        QCOMPARE(refusal({"provider", "edit", "1", "--link-name", QString(6, u'联')}),
                 QStringLiteral("联系人不能超过10个字节（一个汉字算两个）！"));
        // The financing names the provider by its new name, so the lookup finds the renamed
        // record.
        QCOMPARE(lendctl({"--now", "2013-01-10", "financing", "new", "--provider", "乙资金",
                          "--amount", "1000", "--start", "2013-01-10", "--end", "2013-02-10",
                          "--rate-type", "month", "--rate", "1", "--plan", "fin-lump-sum"})
                     .status,
                 0);
        QCOMPARE(
            refusal({"provider", "delete", "1"}),
            QStringLiteral("该融资人已经有帐务数据产生，不能直接删除，您只能修改该融资人的名称"));
        // The second provider added gets id 2 and, with no records, can be deleted.
        QCOMPARE(lendctl({"provider", "add", "--name", "丙资金"}).status, 0);
        QCOMPARE(json({"provider", "delete", "2"}).object().value("ClientName"),
                 QJsonValue("丙资金"));
        QCOMPARE(names(json({"provider", "list"}), "ClientName"), QStringList({"乙资金"}));
    }
};

QTEST_GUILESS_MAIN(TestLendctlMasterData)
#include "tst_lendctl_masterdata.moc"
