/*
 * Shows the region database as three grids side by side: provinces, the cities of the current
 * province, and the districts of the current city. Each grid has a hidden "Key" column holding the
 * province or city ID that is used to read the next level. Moving the current row re-runs the
 * cascade: showCities then showAreas. A pick joins the chosen names with a backslash and closes
 * the dialog through finish, and pickRegion reads that text back after exec.
 */
#include "gui/masterdata/regionpickerdialog.h"

#include "core/common/appsettings.h"
#include "core/store/datafolder.h"
#include "core/store/runtimevalues.h"
#include "core/store/storeerror.h"
#include "gui/services/prompter.h"
#include "gui/widgets/controlnames.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/enterkeys.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lend {

namespace {

// Shared by load, showCities and showAreas; only load turns a failed read into a false return.
const QString kReadError = QStringLiteral("读取数据发生错误！");
// A single backslash between path parts.
const QString kSeparator = QStringLiteral("\\");

// The hidden "Key" column comes first and the visible name column second, the same field order
// that keyedRows builds.
DataGrid *listGrid(const QString &field, const QString &title, const QString &name)
{
    auto *grid = new DataGrid;
    grid->setColumns({{.field = QStringLiteral("Key"), .visible = false},
                      {.field = field, .title = title, .width = 150}});
    grid->setControlName(name, title);
    return grid;
}

// Builds rows in listGrid's column order, for example {("11", "北京")} becomes one row with Key=11
// and province=北京.
RowSet keyedRows(const QString &field, const QList<std::pair<QString, QString>> &values)
{
    RowSet rows({QStringLiteral("Key"), field});
    for (const auto &[key, text] : values)
        rows.appendRow({key, text});
    return rows;
}

// Auto-default is off, so no focused button takes Enter; Enter in the city and district grids is
// bound to the picks instead.
QPushButton *button(const QString &caption, const QString &name)
{
    auto *b = new QPushButton(caption);
    nameButton(b, name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

RegionPickerDialog::RegionPickerDialog(const WindowServices &services, RegionDatabase &regions,
                                       QWidget *parent)
    : QDialog(parent), m_services(services), m_regions(regions)
{
    setWindowTitle(QStringLiteral("全国区县选择"));
    m_provinces = listGrid(QStringLiteral("province"), QStringLiteral("省/市/自治区"),
                           QStringLiteral("regionProvinceGrid"));
    m_cities = listGrid(QStringLiteral("city"), QStringLiteral("城市/地区"),
                        QStringLiteral("regionCityGrid"));
    m_areas = listGrid(QStringLiteral("area"), QStringLiteral("城市/地区"),
                       QStringLiteral("regionAreaGrid"));
    auto *cityGroup = new QGroupBox(QStringLiteral("选定区域对应的地级市/区"));
    (new QVBoxLayout(cityGroup))->addWidget(m_cities);
    auto *areaGroup = new QGroupBox(QStringLiteral("选定城市对应的区县"));
    (new QVBoxLayout(areaGroup))->addWidget(m_areas);
    auto *lists = new QHBoxLayout;
    lists->addWidget(m_provinces);
    lists->addWidget(cityGroup);
    lists->addWidget(areaGroup);

    QPushButton *province =
        button(QStringLiteral("选中省市"), QStringLiteral("regionProvinceButton"));
    QPushButton *city = button(QStringLiteral("选中城市"), QStringLiteral("regionCityButton"));
    QPushButton *area = button(QStringLiteral("选中区县"), QStringLiteral("regionAreaButton"));
    QPushButton *cancel = button(QStringLiteral("取消"), QStringLiteral("regionCancelButton"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {province, city, area, cancel})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    resize(620, 420);

    connect(province, &QPushButton::clicked, this, &RegionPickerDialog::pickProvince);
    connect(city, &QPushButton::clicked, this, &RegionPickerDialog::pickCity);
    connect(area, &QPushButton::clicked, this, &RegionPickerDialog::pickArea);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Double-clicking a row, or pressing Enter in the city and district grids, picks the same as
    // the matching button.
    connect(m_provinces, &DataGrid::rowDoubleClicked, this, &RegionPickerDialog::pickProvince);
    connect(m_cities, &DataGrid::rowDoubleClicked, this, &RegionPickerDialog::pickCity);
    onEnterKey(m_cities->view(), [this] { pickCity(); });
    connect(m_areas, &DataGrid::rowDoubleClicked, this, &RegionPickerDialog::pickArea);
    onEnterKey(m_areas->view(), [this] { pickArea(); });
    // A new current province reloads the cities, and a new current city reloads the districts.
    connect(m_provinces, &DataGrid::currentRowChanged, this, &RegionPickerDialog::showCities);
    connect(m_cities, &DataGrid::currentRowChanged, this, &RegionPickerDialog::showAreas);
}

bool RegionPickerDialog::load()
{
    // Only the province read is guarded here; a failure returns false, so pickRegion never shows
    // the dialog.
    try {
        QList<std::pair<QString, QString>> provinces;
        for (const RegionProvince &p : m_regions.provinces())
            provinces.append({p.provinceID, p.province});
        m_provinces->setRows(keyedRows(QStringLiteral("province"), provinces));
    } catch (const StoreError &) {
        m_services.prompter.warning(kReadError);
        return false;
    }
    // Fills the cities for whichever province row is current after setRows, or an empty list when
    // none is.
    showCities();
    return true;
}

QString RegionPickerDialog::current(DataGrid *grid, const QString &field) const
{
    // Returns an empty string when the grid has no current row, so the pick paths can concatenate
    // without a check.
    return grid->currentRow() < 0 ? QString() : grid->currentValue(field).toString();
}

void RegionPickerDialog::showCities()
{
    // A new province: its cities, and no districts until a city is current.
    m_areas->closeRows();
    QList<std::pair<QString, QString>> cities;
    if (m_provinces->currentRow() >= 0) {
        // On a failed read the warning is shown, and the cities read before the failure are still
        // put in the grid.
        try {
            for (const RegionCity &c :
                 m_regions.cities(current(m_provinces, QStringLiteral("Key"))))
                cities.append({c.cityID, c.city});
        } catch (const StoreError &) {
            m_services.prompter.warning(kReadError);
        }
    }
    m_cities->setRows(keyedRows(QStringLiteral("city"), cities));
    // Called directly so the districts follow the new city list even when no city is current.
    showAreas();
}

void RegionPickerDialog::showAreas()
{
    QList<std::pair<QString, QString>> areas;
    if (m_cities->currentRow() >= 0) {
        try {
            for (const QString &area : m_regions.areas(current(m_cities, QStringLiteral("Key"))))
                areas.append({QString(), area});
        } catch (const StoreError &) {
            m_services.prompter.warning(kReadError);
        }
    }
    m_areas->setRows(keyedRows(QStringLiteral("area"), areas));
}

void RegionPickerDialog::finish(const QString &result)
{
    // Stored before accept, so the caller of exec can read it afterwards.
    m_result = result;
    accept();
}

void RegionPickerDialog::pickProvince()
{
    // With no current province the button does nothing and the dialog stays open.
    if (m_provinces->currentRow() >= 0)
        finish(current(m_provinces, QStringLiteral("province")));
}

void RegionPickerDialog::pickCity()
{
    if (m_cities->currentRow() >= 0)
        finish(current(m_provinces, QStringLiteral("province")) + kSeparator +
               current(m_cities, QStringLiteral("city")));
}

void RegionPickerDialog::pickArea()
{
    // A city without districts still gives its path, with an empty district part.
    if (m_cities->currentRow() >= 0)
        finish(current(m_provinces, QStringLiteral("province")) + kSeparator +
               current(m_cities, QStringLiteral("city")) + kSeparator +
               current(m_areas, QStringLiteral("area")));
}

// The data folder derived from programPath wins when its file exists; otherwise the file is looked
// for under the application's own directory, even if it is not there either.
QString regionDatabasePath(const QString &programPath)
{
    const QString beside = DataFolder(programPath).regionDatabaseFile();
    if (QFileInfo::exists(beside))
        return beside;
    return DataFolder(QCoreApplication::applicationDirPath()).regionDatabaseFile();
}

QString pickRegion(const WindowServices &services, QWidget *parent)
{
    // An optional because the database is built inside the try but must outlive the picker that
    // refers to it.
    std::optional<RegionDatabase> regions;
    try {
        regions.emplace(regionDatabasePath(services.values.programPath),
                        AppSettings::databaseKey());
    } catch (const StoreError &) {
        // Any StoreError from opening gets this installation message and an empty result.
        services.prompter.warning(
            QStringLiteral("请确认您的程序是否安装正确，或者没有安装MDAC数据访问组件！"));
        return {};
    }
    RegionPickerDialog picker(services, *regions, parent);
    if (!picker.load())
        return {};
    // The exec return is not needed: m_result is set only by finish, so cancelling leaves it
    // empty.
    picker.exec();
    return picker.result();
}

} // namespace lend
