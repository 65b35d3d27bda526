/*
 * Edits either one element at a time, with a picker to move between them, or a whole selection at
 * once. The dialogs of the first kind hold m_copies, a list parallel to the document's, and
 * override CommitShown and ShowIndex to move values between copy and page. Those of the second
 * kind hold m_indices, the selection taken at construction. In both, the pages only read and write
 * the objects handed to them, while accept compares with the document and builds the command.
 */
#pragma once
// The property dialogs of the capture-group window: the groups and the parts
// of the current group document, the frames of the current sequence. The
// frame page is the capture frame page without the name and with the group
// the frame shows. OK runs one property command through the window, so that
// one OK is one undo step.
#include <memory>
#include <vector>

#include "capture/ui/CCapturePropertyDlg.h"
#include "capture/ui/CCapturePropertyPages.h"

class CCaptureGroupFrame;
class CCaptureGroupGroup;
class CCaptureGroupGroupComboBox;
class CCaptureGroupPart;
class CCaptureGroupPartPropertyMultiChild;
class CCaptureGroupPartPropertySingleChild;

// ShowElement and ApplyTo take group frames and hide the base methods of the same name, which the
// implementation calls by qualified name on converted frames.
class CCaptureGroupFramePropertySingleChild : public CCaptureFramePropertySingleChild {
public:
    explicit CCaptureGroupFramePropertySingleChild(int unit, QWidget* parent = nullptr);
    void ShowElement(const CCaptureGroupFrame& copy, const CCaptureGroupFrame& listFrame);
    void ApplyTo(CCaptureGroupFrame& frame) const;
    // Stands in the row of the hidden name edit. Its index is the frame's group index, and -1
    // leaves the frame's group alone.
    CCaptureGroupGroupComboBox* m_group;
};

class CCaptureGroupFramePropertyMultiChild : public CCaptureFramePropertyMultiChild {
public:
    explicit CCaptureGroupFramePropertyMultiChild(int unit, QWidget* parent = nullptr);
    void Collect(const std::vector<const CCaptureGroupFrame*>& frames);
    void ApplyTo(CCaptureGroupFrame& frame) const;
    CCaptureGroupGroupComboBox* m_group;
    // The group indices gathered by Collect; ApplyTo compares the picker with its value to tell a
    // choice from an untouched picker.
    CMultiComboState m_groupState;
};

class CCaptureGroupFramePropertySingleDlg : public CCapturePropertyDlg {
public:
    explicit CCaptureGroupFramePropertySingleDlg(QWidget* parent = nullptr);
    // Defined in the source file because destroying m_copies needs the complete
    // CCaptureGroupFrame, which is only declared here.
    ~CCaptureGroupFramePropertySingleDlg() override;
    void accept() override;
    CCaptureGroupFramePropertySingleChild* m_page;

protected:
    void CommitShown() override;
    void ShowIndex(int index) override;

private:
    // Slot i belongs to frame i and stays null until that frame is first shown.
    std::vector<std::unique_ptr<CCaptureGroupFrame>> m_copies;
};

class CCaptureGroupFramePropertyMultiDlg : public CCapturePropertyDlg {
public:
    explicit CCaptureGroupFramePropertyMultiDlg(QWidget* parent = nullptr);
    void accept() override;
    CCaptureGroupFramePropertyMultiChild* m_page;

private:
    std::vector<unsigned> m_indices;
};

class CCaptureGroupPartPropertySingleDlg : public CCapturePropertyDlg {
public:
    explicit CCaptureGroupPartPropertySingleDlg(QWidget* parent = nullptr);
    ~CCaptureGroupPartPropertySingleDlg() override;
    void accept() override;
    CCaptureGroupPartPropertySingleChild* m_page;

protected:
    void CommitShown() override;
    void ShowIndex(int index) override;

private:
    std::vector<std::unique_ptr<CCaptureGroupPart>> m_copies;
};

class CCaptureGroupPartPropertyMultiDlg : public CCapturePropertyDlg {
public:
    explicit CCaptureGroupPartPropertyMultiDlg(QWidget* parent = nullptr);
    void accept() override;
    CCaptureGroupPartPropertyMultiChild* m_page;

private:
    // Positions in the current group's part list, checked against the part count again on OK.
    std::vector<unsigned> m_indices;
};

class CCaptureGroupGroupPropertySingleChild : public QWidget {
public:
    explicit CCaptureGroupGroupPropertySingleChild(QWidget* parent = nullptr);
    void ShowElement(const CCaptureGroupGroup& group);
    void ApplyTo(CCaptureGroupGroup& group) const;
    QLineEdit* m_name;
};

class CCaptureGroupGroupPropertyMultiChild : public QWidget {
public:
    explicit CCaptureGroupGroupPropertyMultiChild(QWidget* parent = nullptr);
    void Collect(const std::vector<const CCaptureGroupGroup*>& groups);
    void ApplyTo(CCaptureGroupGroup& group) const;
    QLineEdit* m_name;
    // Filled by Collect and read by ApplyTo, so Collect has to come first.
    CMultiStringState m_nameState;
};

class CCaptureGroupGroupPropertySingleDlg : public CCapturePropertyDlg {
public:
    explicit CCaptureGroupGroupPropertySingleDlg(QWidget* parent = nullptr);
    ~CCaptureGroupGroupPropertySingleDlg() override;
    void accept() override;
    CCaptureGroupGroupPropertySingleChild* m_page;
    // Shows the parts of the group on show as one set; an edit there applies to all of them.
    CCaptureGroupPartPropertyMultiChild* m_partsPage;

protected:
    bool HasParts() const override;
    void CommitShown() override;
    void ShowIndex(int index) override;

private:
    // Slot i holds group i with its parts, or null if that group was never shown.
    std::vector<std::unique_ptr<CCaptureGroupGroup>> m_copies;
};

class CCaptureGroupGroupPropertyMultiDlg : public CCapturePropertyDlg {
public:
    explicit CCaptureGroupGroupPropertyMultiDlg(QWidget* parent = nullptr);
    void accept() override;
    CCaptureGroupGroupPropertyMultiChild* m_page;
    CCaptureGroupPartPropertyMultiChild* m_partsPage;

protected:
    bool HasParts() const override { return m_hasParts; }

private:
    std::vector<unsigned> m_indices;
    // True if at least one selected group has a part; found once, in the constructor.
    bool m_hasParts = false;
};
