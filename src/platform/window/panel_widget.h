// The graphics area of the main window: one panel, or four in a 2 x 2 grid
// (1 top left, 2 top right, 3 bottom left, 4 bottom right), each painting the
// drawing surface the shell attached to it, with an optional caption above
// its picture. The widgets own no picture: the surfaces belong to the shell.
#pragma once
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/draw_surface.h"
#include "platform/panel_layout.h"

class QLabel;

namespace kest::platform {

class PanelWidget : public QWidget {
  public:
    PanelWidget(int number, QWidget* parent);
    void setSurface(DrawSurface* surface);
    DrawSurface* surface() const { return surface_; }
    void setCaption(const QString& caption);  // empty: no caption
    // The pixels below the caption, where the picture goes.
    QSize drawingSize() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    int captionHeight() const;
    QLabel* caption_ = nullptr;
    DrawSurface* surface_ = nullptr;
};

class GraphicsArea : public QWidget {
  public:
    explicit GraphicsArea(QWidget* parent);
    // Builds the panels of the layout (1 or 4) and places them.
    void setLayoutMode(int count, bool captions);
    int panelCount() const { return int(panels_.size()); }
    PanelWidget* panel(int number) const;  // 1-based
    void placePanels();
    // Called after the area changed size (the panels are placed by then).
    void setResizeHandler(std::function<void()> handler) { onResize_ = std::move(handler); }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    std::vector<PanelWidget*> panels_;
    std::function<void()> onResize_;
};

}  // namespace kest::platform
