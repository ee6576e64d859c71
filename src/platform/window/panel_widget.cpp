/*
 * Paints the graphics panels. GraphicsArea owns one PanelWidget per panel, rebuilds them in
 * setLayoutMode and places them from panelRects on each resize, after which the resize handler
 * runs. Each PanelWidget fills itself with the area colour and draws its attached surface's image
 * below an optional caption label. When the caption is empty, the label's height counts as zero.
 * Surfaces are only pointed at and never owned here.
 */
#include "platform/window/panel_widget.h"

#include <QLabel>
#include <QPainter>
#include <algorithm>

#include "platform/draw_surface_qt.h"
#include "platform/program_fonts.h"

namespace kest::platform {
namespace {
// Serves as the area's palette background and as each panel's fill, so gaps between panels and
// room beside a smaller picture look alike.
const QColor kAreaColour(96, 96, 96);  // behind and between the pictures
}  // namespace

PanelWidget::PanelWidget(int number, QWidget* parent) : QWidget(parent) {
    setObjectName(QString("panel%1").arg(number));
    // paintEvent fills the whole rectangle itself, so Qt need not clear the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    caption_ = new QLabel(this);
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setFont(widgetFont(Face::Sans));
    caption_->setAutoFillBackground(true);
    QPalette pal = caption_->palette();
    pal.setColor(QPalette::Window, QColor(225, 225, 225));
    pal.setColor(QPalette::WindowText, Qt::black);
    caption_->setPalette(pal);
    caption_->hide();
}

void PanelWidget::setSurface(DrawSurface* surface) {
    surface_ = surface;
    update();
}

void PanelWidget::setCaption(const QString& caption) {
    caption_->setText(caption);
    caption_->setVisible(!caption.isEmpty());
    // The label spans the top at the panel's width; with an empty caption captionHeight is 0 and
    // the label takes no room.
    caption_->setGeometry(0, 0, width(), captionHeight());
    update();
}

int PanelWidget::captionHeight() const {
    // Follows the text rather than the label's visibility, so setCaption, resizeEvent and
    // drawingSize all agree.
    return caption_->text().isEmpty() ? 0 : platform::captionHeight();
}

QSize PanelWidget::drawingSize() const {
    // Clamped to at least 1 x 1, so a panel squeezed to nothing, or shorter than its caption,
    // still reports a usable size; a panel as high as its caption gives height 1.
    return QSize(std::max(width(), 1), std::max(height() - captionHeight(), 1));
}

void PanelWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kAreaColour);
    // The image is drawn unscaled below the caption; whatever lies past the panel is clipped, and
    // room it leaves keeps the area colour.
    if (surface_) p.drawImage(QPoint(0, captionHeight()), surfaceImage(*surface_));
}

void PanelWidget::resizeEvent(QResizeEvent*) { caption_->setGeometry(0, 0, width(), captionHeight()); }

GraphicsArea::GraphicsArea(QWidget* parent) : QWidget(parent) {
    setObjectName("graphicsArea");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kAreaColour);
    setPalette(pal);
    setMinimumSize(200, 150);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void GraphicsArea::setLayoutMode(int count, bool captions) {
    // The new panels start with no surface, so surfaces must be attached again after each layout
    // change.
    for (PanelWidget* p : panels_) delete p;
    panels_.clear();
    for (int k = 1; k <= count; ++k) {
        auto* p = new PanelWidget(k, this);
        if (captions) p->setCaption(QString("Window %1").arg(k));
        panels_.push_back(p);
        p->show();
    }
    placePanels();
}

PanelWidget* GraphicsArea::panel(int number) const {
    // Numbers outside 1..panelCount(), including 0, give null.
    return number >= 1 && number <= panelCount() ? panels_[size_t(number - 1)] : nullptr;
}

void GraphicsArea::placePanels() {
    const std::vector<PanelRect> rects = panelRects(panelCount(), width(), height());
    // When the rectangles do not match the panels one for one, the panels stay where they were.
    if (rects.size() != panels_.size()) return;
    for (size_t k = 0; k < rects.size(); ++k)
        panels_[k]->setGeometry(rects[k].x, rects[k].y, rects[k].width, rects[k].height);
}

void GraphicsArea::resizeEvent(QResizeEvent*) {
    // Panels are placed first, so the handler sees their new sizes.
    placePanels();
    if (onResize_) onResize_();
}

}  // namespace kest::platform
