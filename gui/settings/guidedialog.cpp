/*
 * A fixed-size dialog paints the guide bitmap and turns mouse input into GuideAction signals.
 * Moves switch the cursor over areas, and a left press and release on the same area emit
 * actionRequested. guideActionPerformer builds the usual handler, and showGuide wires a handler to
 * a fresh dialog and runs it modally.
 */
#include "gui/settings/guidedialog.h"

#include "gui/services/desktopopener.h"
#include "gui/services/prompter.h"

#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <utility>

namespace lend {

GuideDialog::GuideDialog(const QString &programPath, QWidget *parent)
    : QDialog(parent), m_picture(QDir(programPath).filePath(QStringLiteral("RPT/Guide.bmp")))
{
    setWindowTitle(QStringLiteral("向导图"));
    setFixedSize(kClientSize);
    // Tracking makes mouseMoveEvent arrive with no button down, so the cursor changes on hover.
    setMouseTracking(true);
}

void GuideDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

void GuideDialog::mouseMoveEvent(QMouseEvent *event)
{
    setCursor(guideAreaAt(event->position().toPoint()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void GuideDialog::mousePressEvent(QMouseEvent *event)
{
    m_pressedArea.reset();
    if (event->button() != Qt::LeftButton)
        return;
    if (const auto area = guideAreaAt(event->position().toPoint()))
        m_pressedArea = area->number;
}

void GuideDialog::mouseReleaseEvent(QMouseEvent *event)
{
    // Any release clears the pending press, so one press is acted on at most once.
    const std::optional<int> pressed = std::exchange(m_pressedArea, std::nullopt);
    if (event->button() != Qt::LeftButton || !pressed)
        return;
    const auto area = guideAreaAt(event->position().toPoint());
    if (area && area->number == *pressed)
        emit actionRequested(area->action);
}

GuideActionHandler guideActionPerformer(const QString &programPath, Prompter &prompter,
                                        DesktopOpener &opener)
{
    // programPath is copied, but prompter and opener are held by reference and must outlive the
    // handler.
    return [programPath, &prompter, &opener](const GuideAction &action) {
        switch (action.kind) {
        case GuideAction::Kind::OpenHelp:
            // A missing page or a desktop without a handler is not reported.
            opener.openFile(guideHelpPath(programPath, action.target));
            break;
        case GuideAction::Kind::ShowMessage:
            prompter.information(action.target);
            break;
        }
    };
}

void showGuide(QWidget *parent, const QString &programPath, const GuideActionHandler &onAction)
{
    GuideDialog guide(programPath, parent);
    // An empty handler is not connected, so clicks then do nothing.
    if (onAction)
        QObject::connect(&guide, &GuideDialog::actionRequested, &guide, onAction);
    const QRect screenArea = (parent ? parent->screen() : guide.screen())->availableGeometry();
    // Moves the dialog so its centre meets the centre of the available area of the parent's
    // screen, or of its own screen without a parent.
    guide.move(screenArea.center() - guide.rect().center());
    guide.exec();
}

} // namespace lend
