// SPDX-License-Identifier: MIT
#include "CaptionBar.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWindow>

#include <wayland-client.h>

#include <cstring>
#include <functional>

namespace {

bool g_ownCaptions = false;

// The caption's colours, as the web page draws them: white on a blue of 6.6:1.
constexpr QRgb kCaptionBackground = 0x2f5f94;
constexpr QRgb kCaptionText = 0xffffff;

// Whether the compositor offers server-side decorations (the xdg-decoration protocol, which
// Qt uses when it is there). A short connection of its own, before Qt's first window.
bool CompositorDecorates() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr)
        return true; // cannot tell: Qt's own connection decides, and its decoration stays
    bool found = false;
    static const wl_registry_listener listener = {
        [](void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
            if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
                *static_cast<bool*>(data) = true;
        },
        [](void*, wl_registry*, std::uint32_t) {},
    };
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &found);
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return !answered || found;
}

} // namespace

bool DialogsDrawTheirCaption() {
    return g_ownCaptions;
}

void DecideCaptions() {
    if (QGuiApplication::platformName() != QLatin1String("wayland") || CompositorDecorates())
        return;
    // Read by Qt's Wayland plugin when it makes the first window.
    qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
    g_ownCaptions = true;
}

CaptionBar::CaptionBar(QWidget* dialog, const QString& title, std::function<void()> onOk)
    : QWidget(dialog), m_title(new QLabel(title, this)) {
    QFont bold = dialog->font();
    bold.setBold(true);
    setFont(bold);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, QColor(kCaptionText));
    palette.setColor(QPalette::Window, QColor(kCaptionBackground));
    m_title->setPalette(palette);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 2, 2);
    layout->addWidget(m_title, 1);
    if (onOk) {
        m_ok = new CaptionButton(QStringLiteral("OK"), this);
        connect(m_ok, &QPushButton::clicked, this, std::move(onOk));
        layout->addWidget(m_ok);
    }
    setFixedHeight(sizeHint().height());
}

CaptionButton::CaptionButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setFocusPolicy(Qt::NoFocus); // like a caption's button: the tab stops stay the dialog's
    setAutoDefault(false);
    setFixedWidth(fontMetrics().horizontalAdvance(text) + 16);
}

void CaptionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Pressed, a white veil over the blue (the text still 4:1 on it).
    painter.setBrush(isDown() ? QColor(255, 255, 255, 56) : QColor(Qt::transparent));
    painter.setPen(QPen(QColor(kCaptionText), 1));
    painter.drawRoundedRect(outline, 2, 2);
    painter.setPen(QColor(kCaptionText));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

void CaptionBar::SetTitle(const QString& title) {
    m_title->setText(title);
}

void CaptionBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && window()->windowHandle() != nullptr &&
        window()->windowHandle()->startSystemMove()) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void CaptionBar::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), QColor(kCaptionBackground));
}
