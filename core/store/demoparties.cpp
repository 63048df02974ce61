/*
 * Makes the fictitious customers and fund providers of the demo book from fixed tables of names,
 * towns, roads, banks and trades, with every choice drawn from the shared DemoRandom. customer()
 * picks an area class, then a town and district within it, and builds either a firm or a person
 * whose identity number follows the 18-digit layout. provider() gives the first five providers one
 * kind each and draws the rest. Names are kept unique within each DemoParties instance through
 * uniqueName and two sets, one for customers and one for providers, which grow with every call.
 * providerClasses() returns the fixed class tree whose codes provider() assigns.
 */
#include "core/store/demoparties.h"

#include "core/common/date.h"
#include "core/common/pinyin.h"

namespace lend {

namespace {

using Words = std::vector<QString>;

QString ch(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

Words words(std::initializer_list<const char *> list)
{
    Words result;
    for (const char *w : list)
        result.push_back(ch(w));
    return result;
}

// Single characters, so that a table is one literal.
Words characters(const char *utf8)
{
    Words result;
    for (QChar c : QString::fromUtf8(utf8))
        result.push_back(QString(c));
    return result;
}

const Words &surnames()
{
    static const Words list =
        characters("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹"
                   "彭曾肖田董袁潘于蒋蔡余杜叶程苏魏吕丁任沈姚卢姜崔钟谭陆汪范金");
    return list;
}

const Words &givenCharacters()
{
    static const Words list =
        characters("伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂英华建文玉兰辉飞"
                   "红鹏斌波宇浩凯健俊帆帅旭宁龙林欣婷雪琳晨亮峰博鑫彬颖倩玲萍燕"
                   "志国海新春荣德成永慧佳");
    return list;
}

const Words &roads()
{
    static const Words list =
        words({"文三路", "延安路", "解放路", "中山路", "人民路", "建设路", "学院路", "环城北路",
               "凤起路", "庆春路", "湖墅南路", "莫干山路", "天目山路", "体育场路", "秋涛路",
               "长江路", "黄河路", "新华路"});
    return list;
}

const Words &banks()
{
    static const Words list = words({"中国工商银行", "中国农业银行", "中国银行", "中国建设银行",
                                     "交通银行", "招商银行", "杭州银行", "浙江农商银行"});
    return list;
}

const Words &tradeWords()
{
    static const Words list =
        words({"恒达", "鑫源", "华泰", "宏远", "永盛", "金诚", "顺发", "瑞丰", "嘉禾", "东升",
               "汇通", "广厦", "天成", "正兴", "万隆", "富通", "锦程", "中和"});
    return list;
}

// Every suffix contains 有限公司, which customer() relies on when it cuts a firm's short name at that
// word.
struct Trade
{
    const char *suffix; // 贸易有限公司
    const char *scope;  // 经营范围
};

const std::vector<Trade> &trades()
{
    static const std::vector<Trade> list{
        {"贸易有限公司", "五金、建材、日用百货批发零售"},
        {"建材有限公司", "建筑材料、装饰材料销售"},
        {"服饰有限公司", "服装、鞋帽、针纺织品制造销售"},
        {"机械制造有限公司", "通用机械设备制造、加工"},
        {"餐饮管理有限公司", "餐饮服务、食品销售"},
        {"物流有限公司", "普通货运、仓储服务"},
        {"电子科技有限公司", "电子产品研发、销售"},
        {"农业开发有限公司", "蔬菜、水果种植销售"},
    };
    return list;
}

const Words &contactDuties()
{
    static const Words list =
        words({"配偶", "担保人", "父亲", "母亲", "子女", "朋友", "财务", "总经理"});
    return list;
}

const Words &clerks()
{
    static const Words list = words({"王芳", "李强", "张敏", "刘洋", "陈静", "赵磊"});
    return list;
}

const Words &mobilePrefixes()
{
    // Three-digit prefixes; mobile() appends eight digits, giving an eleven-digit number.
    static const Words list = words({"130", "131", "132", "133", "135", "136", "137", "138", "139",
                                     "150", "151", "152", "155", "156", "158", "159", "177", "180",
                                     "181", "182", "186", "187", "188", "189", "199"});
    return list;
}

// A code inside the 18-digit identity number: ISO 7064 MOD 11-2 over the first 17 digits.
QChar idCheckDigit(const QString &first17)
{
    // The weighted sum of the first 17 digits modulo 11 picks the check character from the string.
    // A remainder of 0 gives '1' and 2 gives 'X'; e.g. a sum of 200 leaves 200 % 11 = 2, so 'X'.
    static const int weights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    int sum = 0;
    for (int i = 0; i < 17; ++i)
        sum += first17.at(i).digitValue() * weights[i];
    return QStringLiteral("10X98765432").at(sum % 11);
}

} // namespace

// The districts array has three entries to match the district draws of 0 to 2. areaClass is 0 for
// the home province, 1 for the rest of the mainland and 2 for Hong Kong and Taiwan. townFor
// depends on the order of kTowns: index 0, then 1–3, 4–11 and 12–13.
struct DemoTown
{
    const char *province;
    const char *city;
    const char *districts[3];
    const char *areaCode; // telephone
    const char *postCode;
    const char *idPrefix; // first four digits of an identity number issued there
    int areaClass;
};

namespace {

// The business sits in Hangzhou: its own province is 本省市, the rest of the mainland 其他省市,
// Hong Kong and Taiwan 境外.
const DemoTown kTowns[] = {
    {"浙江省", "杭州市", {"西湖区", "拱墅区", "余杭区"}, "0571", "310000", "3301", 0},
    {"浙江省", "宁波市", {"海曙区", "鄞州区", "北仑区"}, "0574", "315000", "3302", 0},
    {"浙江省", "温州市", {"鹿城区", "龙湾区", "瓯海区"}, "0577", "325000", "3303", 0},
    {"浙江省", "绍兴市", {"越城区", "柯桥区", "上虞区"}, "0575", "312000", "3306", 0},
    {"江苏省", "苏州市", {"姑苏区", "吴中区", "相城区"}, "0512", "215000", "3205", 1},
    {"江苏省", "南京市", {"玄武区", "鼓楼区", "江宁区"}, "025", "210000", "3201", 1},
    {"上海市", "上海市", {"浦东新区", "徐汇区", "闵行区"}, "021", "200000", "3101", 1},
    {"安徽省", "合肥市", {"蜀山区", "包河区", "庐阳区"}, "0551", "230000", "3401", 1},
    {"江西省", "南昌市", {"东湖区", "西湖区", "青山湖区"}, "0791", "330000", "3601", 1},
    {"福建省", "福州市", {"鼓楼区", "台江区", "仓山区"}, "0591", "350000", "3501", 1},
    {"广东省", "广州市", {"天河区", "越秀区", "海珠区"}, "020", "510000", "4401", 1},
    {"河南省", "郑州市", {"金水区", "二七区", "中原区"}, "0371", "450000", "4101", 1},
    {"香港特别行政区", "香港", {"油尖旺区", "湾仔区", "九龙城区"}, "00852", "999077", "8100", 2},
    {"台湾省", "台北市", {"大安区", "信义区", "中山区"}, "00886", "100", "8300", 2},
};

// "杭州市" is called "杭州" in firm names.
QString shortCity(const DemoTown &town)
{
    // Drops a trailing 市, so 杭州市 becomes 杭州 while 香港 stays as it is.
    const QString city = ch(town.city);
    return city.endsWith(u'市') ? city.chopped(1) : city;
}

} // namespace

// Class 0 has weight 85 in customer(), and 80 % of it goes to kTowns[0]: 0.85 × 0.8 = 0.68.
const DemoTown &DemoParties::townFor(int areaClass)
{
    // Seven in ten customers live in the home city itself.
    if (areaClass == 0)
        return m_random.chance(0.8) ? kTowns[0] : kTowns[m_random.between(1, 3)];
    if (areaClass == 1)
        return kTowns[m_random.between(4, 11)];
    return kTowns[m_random.between(12, 13)];
}

// Tries up to 40 fresh names. After that, it numbers the last attempt from 2 upward: if 王伟 and 王伟2
// are taken, it returns 王伟3. The loop always ends because the set is finite, and the returned name
// is recorded in `used`.
QString DemoParties::uniqueName(QSet<QString> &used, const std::function<QString()> &make)
{
    QString name;
    for (int attempt = 0; attempt < 40; ++attempt) {
        name = make();
        if (!used.contains(name)) {
            used.insert(name);
            return name;
        }
    }
    // The tables are exhausted for very large books: number the name as people do.
    for (int n = 2;; ++n) {
        const QString numbered = name + QString::number(n);
        if (!used.contains(numbered)) {
            used.insert(numbered);
            return numbered;
        }
    }
}

// A surname plus one given character, with a second given character 70 % of the time.
QString DemoParties::personName()
{
    QString name = m_random.pick(surnames()) + m_random.pick(givenCharacters());
    if (m_random.chance(0.7))
        name += m_random.pick(givenCharacters());
    return name;
}

QString DemoParties::mobile()
{
    return m_random.pick(mobilePrefixes()) + m_random.digits(8);
}

QString DemoParties::clerk()
{
    return m_random.pick(clerks());
}

// The birth day stops at 28 so every month gives a valid date. The 17 digits are the four-digit
// prefix, the district as 01–03, the birth date as yyyyMMdd and a three-digit sequence. In the
// sequence, the hundreds digit is 0–9 and the last two digits are an even 0–98 plus 1 for a man,
// e.g. 3 × 100 + 17 × 2 + 1 = 335.
QString DemoParties::idNumber(const DemoTown &town, int district, bool male)
{
    const Date birth = Date::fromYmd(m_random.between(1955, 2000), m_random.between(1, 12),
                                     m_random.between(1, 28))
                           .value();
    // The last digit of the sequence is odd for a man.
    const int sequence =
        m_random.between(0, 9) * 100 + m_random.between(0, 49) * 2 + (male ? 1 : 0);
    const QString first17 = ch(town.idPrefix) +
                            QStringLiteral("%1").arg(district + 1, 2, 10, QChar(u'0')) +
                            birth.toString(QStringLiteral("yyyyMMdd")) +
                            QStringLiteral("%1").arg(sequence, 3, 10, QChar(u'0'));
    return first17 + idCheckDigit(first17);
}

// The area code, a dash, then a local number whose first digit is 5 to 8 followed by seven more
// digits.
QString DemoParties::landline(const DemoTown &town)
{
    return ch(town.areaCode) + u'-' + QString::number(m_random.between(5, 8)) + m_random.digits(7);
}

// The city is skipped when it equals the province, as for 上海市. The optional room number is floor ×
// 100 + unit, e.g. 12 and 3 give 1203.
QString DemoParties::address(const DemoTown &town, int district)
{
    QString text = ch(town.province);
    if (ch(town.city) != ch(town.province))
        text += ch(town.city);
    text += ch(town.districts[district]) + m_random.pick(roads()) +
            QString::number(m_random.between(1, 399)) + QStringLiteral("号");
    if (m_random.chance(0.5))
        text += QStringLiteral("%1幢%2室")
                    .arg(m_random.between(1, 30))
                    .arg(m_random.between(1, 28) * 100 + m_random.between(1, 4));
    return text;
}

// 62 followed by 17 digits makes a 19-digit account number.
QString DemoParties::bankAccount()
{
    return QStringLiteral("62") + m_random.digits(17);
}

QString DemoParties::firmName(const DemoTown &town, const QString &trade)
{
    return shortCity(town) + m_random.pick(tradeWords()) + trade;
}

// The area class comes from weights 85, 13 and 2. The city field joins province, city and district
// with backslashes. The number and order of draws here decide every later customer.
DemoCustomer DemoParties::customer()
{
    DemoCustomer c;
    c.areaClass = m_random.weighted({85, 13, 2});
    const DemoTown &town = townFor(c.areaClass);
    const int district = m_random.between(0, 2);
    c.city = ch(town.province) + u'\\' + ch(town.city) + u'\\' + ch(town.districts[district]);
    c.address = address(town, district);
    c.postCode = ch(town.postCode);
    c.tel = m_random.chance(0.6) ? landline(town) : QString();
    c.mobile = mobile();
    c.bank = m_random.pick(banks());
    c.bankNo = bankAccount();
    if (m_random.chance(0.1)) {
        const Trade &trade =
            trades()[static_cast<size_t>(m_random.between(0, int(trades().size()) - 1))];
        c.name = uniqueName(m_customerNames, [&] { return firmName(town, ch(trade.suffix)); });
        // The short name is the text before 有限公司, e.g. 杭州恒达贸易有限公司 gives 杭州恒达贸易.
        c.nameJC = c.name.left(c.name.indexOf(QStringLiteral("有限公司")));
        c.sex = 2;
        c.kind = QStringLiteral("企业");
        c.fr = personName();
        c.linkName = m_random.chance(0.5) ? c.fr : personName();
        c.zczb =
            QStringLiteral("%1万元").arg(m_random.pick(std::vector<int>{50, 100, 200, 500, 1000}));
        c.jyfw = ch(trade.scope);
        c.fax = c.tel;
        c.sfCode = QString();
    } else {
        c.name = uniqueName(m_customerNames, [&] { return personName(); });
        // Sex 0 is drawn 62 % of the time and is passed to idNumber as male; firms get sex 2 and
        // no identity number.
        c.sex = m_random.chance(0.62) ? 0 : 1;
        c.kind = m_random.chance(0.3) ? QStringLiteral("个体工商户") : QStringLiteral("个人");
        c.linkName = c.name;
        c.sfCode = idNumber(town, district, c.sex == 0);
    }
    c.code = pinyinInitials(c.name);
    if (m_random.chance(0.35))
        c.email = m_random.chance(0.5)
                      ? QString::number(m_random.between(10000, 99999)) + m_random.digits(4) +
                            QStringLiteral("@qq.com")
                      : c.code.toLower() + m_random.digits(4) + QStringLiteral("@163.com");
    if (m_random.chance(0.05))
        c.remark = QStringLiteral("老客户介绍");
    // The drawn index is the number of contacts: 0, 1 or 2, with weights 75, 18 and 7. Half of the
    // contacts get an identity number from the customer's own town; the rest get a single space.
    const int contacts = m_random.weighted({75, 18, 7});
    for (int i = 0; i < contacts; ++i) {
        DemoContact contact;
        contact.name = personName();
        contact.duty = m_random.pick(contactDuties());
        contact.sfCode = m_random.chance(0.5) ? idNumber(town, district, m_random.chance(0.5))
                                              : QStringLiteral(" ");
        contact.mobile = mobile();
        contact.workTel = m_random.chance(0.3) ? landline(town) : QString();
        c.contacts.push_back(contact);
    }
    return c;
}

std::vector<DemoProviderClass> DemoParties::providerClasses()
{
    // Codes grow by four digits per level, and each child's code starts with its parent's. A node
    // gets level 1 when it names a parent and level 0 when the parent is empty. Every typeCode
    // that provider() assigns appears in this list.
    const auto node = [](const char *code, const char *name, const char *parent) {
        return DemoProviderClass{ch(code), ch(name), ch(parent), parent[0] ? 1 : 0};
    };
    return {
        node("0001", "银行", ""),
        node("00010001", "国有商业银行", "0001"),
        node("00010002", "股份制及城商银行", "0001"),
        node("0002", "小额贷款公司", ""),
        node("0003", "个人", ""),
        node("00030001", "亲友", "0003"),
        node("00030002", "社会出资人", "0003"),
        node("0004", "企业", ""),
        node("0005", "自有资金", ""),
        node("00050001", "股东借款", "0005"),
        node("00050002", "公司资本金", "0005"),
    };
}

DemoProvider DemoParties::provider()
{
    DemoProvider p;
    // The home city 70 % of the time, otherwise one of the other three towns in the province. For
    // banks, the district is drawn again inside the name maker, so the address below matches the
    // branch named.
    const DemoTown &town = kTowns[m_random.chance(0.7) ? 0 : m_random.between(1, 3)];
    int district = m_random.between(0, 2);
    p.postCode = ch(town.postCode);
    p.tele = landline(town);
    p.homePage = QStringLiteral("http://");
    p.bank = m_random.pick(banks());
    p.bankNo = bankAccount();
    // The first five providers are one of each kind, so that every class shows up even in a
    // small book; the rest are drawn.
    const int kind = m_providerNames.size() < 5 ? int(m_providerNames.size())
                                                : m_random.weighted({25, 10, 30, 15, 20});
    switch (kind) {
    case 0: {
        const bool stateBank = m_random.chance(0.6);
        p.typeCode = stateBank ? QStringLiteral("00010001") : QStringLiteral("00010002");
        const Words &names = banks();
        p.clientName = uniqueName(m_providerNames, [&] {
            const QString bank = names[static_cast<size_t>(stateBank ? m_random.between(0, 3)
                                                                     : m_random.between(4, 7))];
            district = m_random.between(0, 2);
            return bank + shortCity(town) + ch(town.districts[district]).chopped(1) +
                   QStringLiteral("支行");
        });
        p.bank = p.clientName;
        p.linkName = personName();
        p.mobileCode = mobile();
        break;
    }
    case 1:
        p.typeCode = QStringLiteral("0002");
        p.clientName = uniqueName(
            m_providerNames, [&] { return firmName(town, QStringLiteral("小额贷款有限公司")); });
        p.linkName = personName();
        p.mobileCode = mobile();
        // 91330 followed by 13 digits gives an 18-character code.
        p.taxCode = QStringLiteral("91330") + m_random.digits(13);
        break;
    case 2:
        p.typeCode = m_random.chance(0.5) ? QStringLiteral("00030001") : QStringLiteral("00030002");
        p.clientName = uniqueName(m_providerNames, [&] { return personName(); });
        p.linkName = p.clientName;
        p.mobileCode = mobile();
        break;
    case 3:
        p.typeCode = QStringLiteral("0004");
        p.clientName = uniqueName(m_providerNames,
                                  [&] { return firmName(town, QStringLiteral("投资有限公司")); });
        p.linkName = personName();
        p.mobileCode = mobile();
        p.taxCode = QStringLiteral("91330") + m_random.digits(13);
        break;
    default:
        // Only self-funded providers set mainType; the other kinds keep the default.
        p.mainType = 1;
        if (m_random.chance(0.8)) {
            p.typeCode = QStringLiteral("00050001");
            p.clientName = uniqueName(m_providerNames, [&] { return personName(); });
            p.linkName = p.clientName;
            p.remark = QStringLiteral("股东");
        } else {
            p.typeCode = QStringLiteral("00050002");
            p.clientName = uniqueName(m_providerNames, [&] {
                return QStringLiteral("公司资本金账户") + QString::number(m_random.between(1, 99));
            });
            p.linkName = m_random.pick(clerks());
        }
        p.mobileCode = mobile();
        break;
    }
    p.address = address(town, district).left(25); // the editor takes at most 50 GBK bytes
    // The code is the name's pinyin initials, cut to 30 characters.
    p.clientCode = pinyinInitials(p.clientName).left(30);
    return p;
}

} // namespace lend
