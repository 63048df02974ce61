// The region picker ("全国区县选择") of the customer editor over the region database
// DB/ZYDBSS.dat: provinces, the cities of the current province and the districts of the
// current city side by side. It gives the province, "province\city" or
// "province\city\district" (the district part empty for a city without districts).
#pragma once

#include "core/store/regiondatabase.h"
#include "gui/services/windowservices.h"

#include <QDialog>

namespace lend {

class DataGrid;

class RegionPickerDialog : public QDialog
{
    Q_OBJECT
public:
    RegionPickerDialog(const WindowServices &services, RegionDatabase &regions,
                       QWidget *parent = nullptr);

    // Loads the provinces (and the first province's cities); false after "读取数据发生错误！".
    bool load();
    void pickProvince(); // "选中省市"
    void pickCity();     // "选中城市"
    void pickArea();     // "选中区县"
    // Empty until a pick closed the dialog.
    const QString &result() const { return m_result; }

private:
    void showCities();
    void showAreas();
    void finish(const QString &result);
    QString current(DataGrid *grid, const QString &field) const;

    const WindowServices &m_services;
    RegionDatabase &m_regions;
    DataGrid *m_provinces;
    DataGrid *m_cities;
    DataGrid *m_areas;
    QString m_result;
};

// Where the region database is: beside the data folder's DB/ZYDB.dat, else in the program's
// own DB folder where the build and the installation put it.
QString regionDatabasePath(const QString &programPath);

// The entry point: opens the region database (a failure is reported with the installation
// message) and runs the picker; empty when nothing was picked.
QString pickRegion(const WindowServices &services, QWidget *parent);

} // namespace lend
