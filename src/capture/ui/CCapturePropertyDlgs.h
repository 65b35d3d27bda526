#pragma once
// The single and multi property dialogs of capture patterns, frames and parts
// of the current capture document (its current pattern and current frame).
#include <memory>
#include <vector>

#include "capture/ui/CCapturePropertyDlg.h"

class CCaptureFrame;
class CCaptureFramePropertyMultiChild;
class CCaptureFramePropertySingleChild;
class CCapturePart;
class CCapturePartPropertyMultiChild;
class CCapturePartPropertySingleChild;
class CCapturePattern;
class CCapturePatternPropertyMultiChild;
class CCapturePatternPropertySingleChild;

class CCapturePatternPropertySingleDlg : public CCapturePropertyDlg {
public:
    explicit CCapturePatternPropertySingleDlg(QWidget* parent = nullptr);
    ~CCapturePatternPropertySingleDlg() override;
    void accept() override;
    CCapturePatternPropertySingleChild* m_page;

protected:
    void CommitShown() override;
    void ShowIndex(int index) override;

private:
    std::vector<std::unique_ptr<CCapturePattern>> m_copies;
};

class CCapturePatternPropertyMultiDlg : public CCapturePropertyDlg {
public:
    explicit CCapturePatternPropertyMultiDlg(QWidget* parent = nullptr);
    void accept() override;
    CCapturePatternPropertyMultiChild* m_page;

private:
    std::vector<unsigned> m_indices;
};

class CCaptureFramePropertySingleDlg : public CCapturePropertyDlg {
public:
    explicit CCaptureFramePropertySingleDlg(QWidget* parent = nullptr);
    ~CCaptureFramePropertySingleDlg() override;
    void accept() override;
    CCaptureFramePropertySingleChild* m_page;
    CCapturePartPropertyMultiChild* m_partsPage;

protected:
    bool HasParts() const override;
    void CommitShown() override;
    void ShowIndex(int index) override;

private:
    std::vector<std::unique_ptr<CCaptureFrame>> m_copies;
};

class CCaptureFramePropertyMultiDlg : public CCapturePropertyDlg {
public:
    explicit CCaptureFramePropertyMultiDlg(QWidget* parent = nullptr);
    void accept() override;
    CCaptureFramePropertyMultiChild* m_page;
    CCapturePartPropertyMultiChild* m_partsPage;

protected:
    bool HasParts() const override { return m_hasParts; }

private:
    std::vector<unsigned> m_indices;
    bool m_hasParts = false;
};

class CCapturePartPropertySingleDlg : public CCapturePropertyDlg {
public:
    explicit CCapturePartPropertySingleDlg(QWidget* parent = nullptr);
    ~CCapturePartPropertySingleDlg() override;
    void accept() override;
    CCapturePartPropertySingleChild* m_page;

protected:
    void CommitShown() override;
    void ShowIndex(int index) override;

private:
    CCaptureFrame* OpenedFrame() const;

    int m_frameIndex = -1;  // the frame whose parts the dialog opened on
    std::vector<std::unique_ptr<CCapturePart>> m_copies;
};

class CCapturePartPropertyMultiDlg : public CCapturePropertyDlg {
public:
    explicit CCapturePartPropertyMultiDlg(QWidget* parent = nullptr);
    void accept() override;
    CCapturePartPropertyMultiChild* m_page;

private:
    int m_frameIndex = -1;  // the frame whose parts the dialog opened on
    std::vector<unsigned> m_indices;
};

// The document's delay unit becomes the one chosen in a frame dialog; a change
// marks the document modified without an undo step.
void ApplyFrameDialogDelayUnit(int unit);
