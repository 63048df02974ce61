/*
 * Builds the modal About window from labels in a fixed-size layout: the logo on the left, then the
 * display name, the release read from the parameters, the engine versions, and three maker lines
 * under a rule. Each maker line is a ClickableLabel whose click asks the desktop opener for the
 * maker's web site, stored once in m_webSite. Failures to read the release or decode the logo
 * leave that part blank instead of stopping the window. showAbout centres the window on its screen
 * and runs it until closed.
 */
#include "gui/settings/aboutdialog.h"

#include "core/common/appsettings.h"
#include "core/store/engineversion.h"
#include "core/store/parameterstore.h"
#include "core/store/runtimevalues.h"
#include "core/store/storeerror.h"
#include "gui/services/desktopopener.h"
#include "gui/services/jpegdecoder.h"
#include "gui/widgets/controlnames.h"

#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace lend {

namespace {

// A label that acts as a link: a left click (press and release on it) calls `onClick`.
class ClickableLabel : public QLabel
{
public:
    // The pointing-hand cursor is the only hint that the label is a link; it draws as plain text.
    ClickableLabel(const QString &text, std::function<void()> onClick, QWidget *parent)
        : QLabel(text, parent), m_onClick(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Only a left-button release inside the label counts: pressing on it and dragging off
        // before releasing calls nothing, as with a push button.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

// The release as "Select ClientVer from TPara" gives it; empty when it cannot be read.
QString clientVersion(Database *database)
{
    // Without a connection there is nothing to read, and the release line shows only its prefix.
    if (!database)
        return QString();
    try {
        // No stored parameters and a read error both end in an empty release, so the window still
        // opens.
        const std::optional<Parameters> parameters = ParameterStore(*database).load();
        return parameters ? parameters->release : QString();
    } catch (const StoreError &) {
        return QString();
    }
}

} // namespace

AboutDialog::AboutDialog(const RunTimeValues &values, Database *database, DesktopOpener &opener,
                         QWidget *parent)
    : QDialog(parent), m_opener(opener), m_webSite(AppSettings::makerWebSite())
{
    setWindowTitle(QStringLiteral("关于衡昱"));

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // The logo path is relative to the program folder; a refused picture leaves the label without
    // a pixmap and its error is not shown.
    const DecodedJpeg decoded =
        decodeJpegFile(QDir(values.programPath).filePath(QStringLiteral("RPT/Logo.jpg")));
    if (decoded.ok())
        logo->setPixmap(QPixmap::fromImage(decoded.image));

    auto *title = new QLabel(values.displayName, this);
    title->setObjectName(QStringLiteral("title"));
    QFont titleFont = title->font();
    // 1.6 times the label's default size, e.g. 9 points becomes 14.4.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setBold(true);
    title->setFont(titleFont);

    auto *release = new QLabel(QStringLiteral("版本：") + clientVersion(database), this);
    release->setObjectName(QStringLiteral("release"));

    auto *engine = new QLabel(QStringLiteral("数据库引擎：SQLite %1，SQLCipher %2")
                                  .arg(EngineVersion::sqlite(), EngineVersion::sqlcipher()),
                              this);
    engine->setObjectName(QStringLiteral("engine"));

    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    auto *close = new QPushButton(QStringLiteral("关闭(&X)"), this);
    nameButton(close, QStringLiteral("closeButton"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(release);
    texts->addWidget(engine);
    texts->addSpacing(6);
    texts->addWidget(rule);
    texts->addSpacing(6);
    // The notice, telephone and web-site lines all open the web site, whatever their own text
    // says.
    texts->addWidget(makerLine(AppSettings::makerNotice(), QStringLiteral("notice")));
    texts->addWidget(makerLine(AppSettings::makerTelephone(), QStringLiteral("telephone")));
    texts->addWidget(makerLine(QStringLiteral("网址：") + m_webSite, QStringLiteral("webSite")));
    texts->addStretch();

    auto *body = new QHBoxLayout;
    body->addWidget(logo);
    body->addSpacing(12);
    body->addLayout(texts, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addLayout(body);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // The window takes the layout's size and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QLabel *AboutDialog::makerLine(const QString &text, const QString &name)
{
    // The click calls back into the dialog, which also parents the label, so it cannot outlive the
    // dialog it uses.
    auto *label = new ClickableLabel(
        text, [this] { m_opener.openUrl(m_webSite); }, this);
    // A link to the web site, read as its text.
    nameControl(label, name, text);
    // The tooltip shows where a click goes, since the notice and telephone lines do not say.
    label->setToolTip(m_webSite);
    return label;
}

void showAbout(QWidget *parent, const RunTimeValues &values, Database *database,
               DesktopOpener &opener)
{
    AboutDialog about(values, database, opener, parent);
    // The parent's screen is used when there is one, otherwise the dialog's own; the available
    // area leaves out the desktop's taskbars.
    const QRect screenArea = (parent ? parent->screen() : about.screen())->availableGeometry();
    about.move(screenArea.center() - about.rect().center());
    // exec blocks until the window closes; the dialog lives on the stack and goes with this call.
    about.exec();
}

} // namespace lend
