#include "view/ui/CPositionDlg.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <cstring>

#include "core/CIniFile.h"
#include "engine/ZoomScrollBars.h"
#include "platform/CCmdUI.h"
#include "view/ZoomFunctions.h"

class CPositionPane : public QWidget {
public:
    CPositionPane(CPositionImageWnd& image, QWidget* parent) : QWidget(parent), m_image(image) {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_image.SetClientSize(CSize(width(), height()));
        if (!m_image.Render()) {
            painter.fillRect(rect(), palette().window());
            return;
        }
        painter.drawImage(0, 0, ToImage(m_image.GetBackBuffer()));
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(Qt::NoBrush);
        auto outline = [&](const CRect& image) {
            if (image.IsRectEmpty()) return;
            const CRect r = m_image.ImageRectToClient(image);
            painter.drawRect(r.left, r.top, std::max(0, r.Width() - 1), std::max(0, r.Height() - 1));
        };
        outline(m_image.GetShownFrameRect());
        outline(m_image.GetRubberRect());
    }
    void mousePressEvent(QMouseEvent* event) override {
        const CPoint p = At(event);
        if (event->button() == Qt::LeftButton) m_image.OnLButtonDown(p);
        if (event->button() == Qt::RightButton) m_image.OnRButtonDown(p);
        update();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        m_image.OnMouseMove(At(event));
        if (m_image.IsDragging()) update();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        const CPoint p = At(event);
        if (event->button() == Qt::LeftButton) m_image.OnLButtonUp(p);
        if (event->button() == Qt::RightButton) m_image.OnRButtonUp(p);
        update();
    }
    void leaveEvent(QEvent*) override {}

private:
    static CPoint At(const QMouseEvent* event) {
        const QPoint p = event->position().toPoint();
        return CPoint(p.x(), p.y());
    }
    // The back buffer is a 24-bit section, blue first.
    static QImage ToImage(const CDibSection& dib) {
        QImage image(dib.GetWidth(), dib.GetHeight(), QImage::Format_RGB32);
        for (int y = 0; y < dib.GetHeight(); ++y) {
            const uint8_t* bgr = dib.GetRow(y);
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < dib.GetWidth(); ++x, bgr += 3) line[x] = qRgb(bgr[2], bgr[1], bgr[0]);
        }
        return image;
    }

    CPositionImageWnd& m_image;
};

CPositionDlg::CPositionDlg(QWidget* parent) : CFloatingWnd(kTemplateId, parent) {
    m_pane = new CPositionPane(m_image, this);
    resize(160, 160);
    UpdateCaption();
}

CPositionDlg::~CPositionDlg() = default;

QWidget* CPositionDlg::GetPane() const { return m_pane; }

void CPositionDlg::AttachView(CRuvo2View* view) {
    if (!view) {
        DetachView();
        return;
    }
    std::unique_ptr<CPositionWndInfo>& info = m_infos[view];
    if (!info) info = std::make_unique<CPositionWndInfo>();
    m_image.AttachToView(view, info.get());
    UpdateCaption();
    m_pane->update();
}

void CPositionDlg::DetachView() {
    m_image.Detach();
    UpdateCaption();
    m_pane->update();
}

void CPositionDlg::LayoutChildren(bool) {
    m_pane->setGeometry(rect());
    m_image.SetClientSize(CSize(m_pane->width(), m_pane->height()));
}

void CPositionDlg::resizeEvent(QResizeEvent* event) {
    CFloatingWnd::resizeEvent(event);
    LayoutChildren(true);
}

void CPositionDlg::ExchangeSettings(bool save) {
    const CIniFile ini("FloatWnd\\Position.ini");
    ini.ExchangeBool(save, {}, "UpdateOnDragging", CPositionImageWnd::UpdateOnDragging());
    if (save) return;
    char fixed = char(CPositionWndInfo::InitZoomFixed());
    ini.ExchangeChar(false, "InitZoomFixed", fixed);
    CPositionWndInfo::InitZoomFixed() = static_cast<signed char>(fixed);
}

void CPositionDlg::UpdateCaption() {
    QString caption = QString::fromUtf8("ポジション");
    if (GetView()) {
        const int zoom = m_image.GetZoomFactor();
        caption += zoom < 0 ? QString(" [ x1/%1 ]").arg(-zoom) : QString(" [ x%1 ]").arg(zoom);
    }
    setWindowTitle(caption);
}

bool CPositionDlg::OnCommand(int id) {
    if (GetView() && (id == ID_ZOOM_IN || id == ID_ZOOM_OUT || (id >= 32774 && id <= 32794))) {
        if (id == ID_ZOOM_IN || id == ID_ZOOM_OUT)
            m_image.StepZoom(id == ID_ZOOM_IN ? 1 : -1);
        else
            m_image.SetZoom(ZoomFromCommand(id));
        UpdateCaption();
        m_pane->update();
        return true;
    }
    return CFloatingWnd::OnCommand(id);
}

void CPositionDlg::UpdateCommandUI(CCmdUI& ui) {
    const int id = int(ui.m_nID);
    if (id == ID_ZOOM_IN || id == ID_ZOOM_OUT || (id >= 32774 && id <= 32794)) {
        const int index = FindZoomLevelIndex(m_image.GetZoomFactor());
        bool enabled = GetView() != nullptr;
        if (id == ID_ZOOM_IN) enabled = enabled && index + 1 < int(kZoomTable.size());
        if (id == ID_ZOOM_OUT) enabled = enabled && index > 0;
        ui.Enable(enabled);
        if (id != ID_ZOOM_IN && id != ID_ZOOM_OUT) ui.SetCheck(ZoomFromCommand(id) == m_image.GetZoomFactor() ? 1 : 0);
        return;
    }
    CFloatingWnd::UpdateCommandUI(ui);
}

void CPositionDlg::OnChange(const ChangeEvent& event) {
    CFloatingWnd::OnChange(event);
    if (event.kind == ChangeKind::viewClosed) {
        if (event.view == GetView()) DetachView();
        m_infos.erase(static_cast<const CRuvo2View*>(event.view));
    } else if ((event.kind == ChangeKind::viewRect || event.kind == ChangeKind::pixels) && event.view == GetView()) {
        m_pane->update();
    }
}
