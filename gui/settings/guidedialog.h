// The guide window "向导图": the workflow picture RPT/Guide.bmp with its clickable areas. The
// window only finds the area under a click and hands its action on; what happens then is the
// caller's handler, normally guideActionPerformer (help page opened, or the explanation shown).
#pragma once

#include "gui/settings/guideareas.h"

#include <QDialog>
#include <QPixmap>

#include <functional>
#include <optional>

namespace lend {

class DesktopOpener;
class Prompter;

using GuideActionHandler = std::function<void(const GuideAction &)>;

class GuideDialog : public QDialog
{
    Q_OBJECT
public:
    // The client area is 738 × 535; the picture sits at its natural size in the top left corner.
    static constexpr QSize kClientSize{738, 535};

    // Loads `programPath` + "RPT/Guide.bmp"; a missing picture leaves the window blank.
    explicit GuideDialog(const QString &programPath, QWidget *parent = nullptr);

    const QPixmap &picture() const { return m_picture; }

signals:
    void actionRequested(const lend::GuideAction &action);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPixmap m_picture;
    std::optional<int> m_pressedArea; // an area acts like a button: press and release on it
};

// Carries out an area's action: a help page is opened with the desktop's default handler
// (without waiting, and silently when the page is missing); an explanation is shown as an
// information box, "\r" separating its lines.
GuideActionHandler guideActionPerformer(const QString &programPath, Prompter &prompter,
                                        DesktopOpener &opener);

// Opens the guide modally, centred on the screen; Esc closes it. Every click on an area is
// passed to `onAction`.
void showGuide(QWidget *parent, const QString &programPath, const GuideActionHandler &onAction);

} // namespace lend
