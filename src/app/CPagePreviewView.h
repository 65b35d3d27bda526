#pragma once
// Stands in for the editing view until it exists: shows the document's first
// page, its visible layers drawn from the bottom up with the background
// colour of upper layers letting the lower ones through, enlarged by a whole
// zoom factor. It edits nothing and has no tools.
#include <QImage>
#include <QWidget>

#include "app/IViewFactory.h"

class CRuvo2Data;

class CPagePreviewView : public QWidget, public IHostedView {
    Q_OBJECT
public:
    CPagePreviewView(CRuvo2Doc& document, QWidget* parent);

    QWidget* GetWidget() override { return this; }
    void OnInitialUpdate() override;
    int GetZoom() const override { return m_zoom; }
    bool HasUnfinishedOperation() const override { return false; }
    void FinishOperation() override {}
    void OnDocumentTitleChanged(const std::string& title) override;

    QSize sizeHint() const override;
    // The page as this view shows it, one pixel a pixel; null without pages.
    static QImage RenderPage(const CRuvo2Data& data, int pageIndex);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CRuvo2Doc& m_document;
    QImage m_image;
    int m_zoom = 1;
};

class CPagePreviewViewFactory : public IViewFactory {
public:
    IHostedView* CreateView(CRuvo2Doc& document, QWidget* parent) override;
};
