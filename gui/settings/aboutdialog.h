// The About window "关于衡昱": the program's display name, its release as recorded in TPara,
// the maker's notice, telephone and web-site lines (from the settings; a click on any of them
// opens the web site) and the logo RPT/Logo.jpg, decoded with libjpeg.
#pragma once

#include <QDialog>

class QLabel;

namespace lend {

class Database;
class DesktopOpener;
struct RunTimeValues;

class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    // `database` may be null (no data folder): the release is then left empty.
    AboutDialog(const RunTimeValues &values, Database *database, DesktopOpener &opener,
                QWidget *parent = nullptr);

private:
    QLabel *makerLine(const QString &text, const QString &name);

    DesktopOpener &m_opener;
    QString m_webSite;
};

// Opens the About window modally, centred on the screen; "关闭(&X)", Enter or Esc close it.
void showAbout(QWidget *parent, const RunTimeValues &values, Database *database,
               DesktopOpener &opener);

} // namespace lend
