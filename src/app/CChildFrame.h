#pragma once
// The frame of one document window inside the main frame's client area. It
// hosts the view the view factory made for its document and takes the
// document's commands (save, save as, close) in the command route. No
// document window can be made narrower than MDIMinWidth.
#include <QMdiSubWindow>

#include "platform/CommandTarget.h"

class CDocTemplate;
class CRuvo2Doc;
class IHostedView;

class CChildFrame : public QMdiSubWindow, public ICommandTarget {
    Q_OBJECT
public:
    enum : int { ID_FILE_CLOSE = 57602 };

    CChildFrame(CDocTemplate& docTemplate, CRuvo2Doc& document, QWidget* parent = nullptr);
    ~CChildFrame() override;

    // Hosts the view (the frame owns its widget from here on).
    void SetView(IHostedView* view);
    IHostedView* GetView() const { return m_view; }
    CRuvo2Doc& GetDocument() const { return m_document; }

    // "MDIMinWidth" of "Config\Window.ini": 200 pixels at 96 DPI unless set.
    static int& MDIMinWidth();
    static void ExchangeMDIMinWidth(bool save);
    // Every open document window takes the current minimum width.
    static void ApplyMDIMinWidthToAll();

    // The rectangle the window has when neither maximised nor minimised.
    QRect GetNormalGeometry() const;

    bool OnCommand(int id) override;
    bool HasCommand(int id) const override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CDocTemplate& m_template;
    CRuvo2Doc& m_document;
    IHostedView* m_view = nullptr;
    QRect m_normalGeometry;
};
